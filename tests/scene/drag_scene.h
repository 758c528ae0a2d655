#pragma once
// A scene for drag-and-drop: the extended scene container (or the plain one) under the engine's
// root, a 50 x 50 draggable object at (100, 100), and the mouse moves and clicks that carry and
// drop objects.
#include <type_traits>

#include "engine/zgl_mouse.h"
#include "scene/phxHiddenObject_container.h"
#include "scene/phxHiddenObject_dragable.h"
#include "tests/scene/scene_fixture.h"

namespace scene_test {

using namespace phxHiddenObject;

struct DragScene : SceneFixture {
  explicit DragScene(bool WithPlay = true) {
    zgl::mouse_ResetState();
    if (WithPlay)
      scene = NewControl<TPHXGameContainerEX>(engine.get(), engine->GetRoot());
    else
      scene = NewControl<TPHXGameContainer>(engine.get(), engine->GetRoot());
    object = Place<TDragableObject>(100, 100);
  }
  // A control of that size at (X, Y) with a box polygon; a draggable one is at home there.
  template <class T>
  T* Place(float X, float Y, float W = 50, float H = 50) {
    T* control = NewControl<T>(engine.get(), scene);
    control->SetSize({W, H});
    control->GetLocalPolygon().CreateBox(W, H);
    control->SetLeft(X);
    control->SetTop(Y);
    if constexpr (std::is_base_of_v<TDragableObject, T>) control->SetOriginalPos({X, Y});
    return control;
  }
  void MoveMouse(int32_t X, int32_t Y) {
    phxEvents::TPHXEvent e{};
    e.Event = phxEvents::PHX_MOUSE_MOVED;
    e.Mouse = {X, Y, 0};
    engine->HandleEvent(e);
  }
  // A press and its release at once (a quick click) at (X, Y).
  void Click(TDragableObject* Object, int32_t X, int32_t Y) {
    MoveMouse(X, Y);
    Object->mousePressed({X, Y, 0});
    Object->mouseReleased({X, Y, 0});
  }
  // Carries the held object with the mouse to (X, Y).
  void Carry(int32_t X, int32_t Y) {
    MoveMouse(X, Y);
    scene->Update(0.1f);
  }
  // Runs the object's updates for about that long.
  void Fly(TDragableObject* Object, float Seconds) {
    for (float t = 0; t < Seconds; t += 0.1f) Object->Update(0.1f);
  }
  TPHXGameContainer* scene;
  TDragableObject* object;
};

}  // namespace scene_test

#pragma once
// What the GUI engine asks of the scene engine's classes. The scene layer stands above this
// library, so the GUI never names its classes: each scene class that the GUI tests for also
// derives from the matching interface here, and the GUI finds it with dynamic_cast.
#include <string>

namespace phxGuiEngine {

class TPHXControl;

// The scene's extended GUI engine (every engine the program creates is one).
class IPHXGuiEngineEX {
 public:
  virtual ~IPHXGuiEngineEX() = default;
  // While set, lookups hit-test camera controls with the plain mouse position.
  virtual bool GetDesignMode() const = 0;
  // When set, picture references load their image on demand while a GUI file is read.
  virtual bool GetAutoLoadImages() const = 0;
  virtual void PlaySfx(const std::string& AName, bool ALooped, float ADelay, float AVolume) = 0;
  virtual void LoadSfx(const std::string& AName) = 0;
};

// The scene's root container.
class IPHXGameContainer {
 public:
  virtual ~IPHXGameContainer() = default;
  // The scene object the player has selected or holds; nullptr when none.
  virtual TPHXControl* GetObjectSelected() const = 0;
};

// The scene's game dialog (a window).
class IPHXGameDialog {
 public:
  virtual ~IPHXGameDialog() = default;
  virtual bool GetModal() const = 0;
};

// The scene's inventory item; tested by kind only.
class IPHXInventoryObject {
 public:
  virtual ~IPHXInventoryObject() = default;
};

// The scene's font button (a button).
class IPHXButtonFont {
 public:
  virtual ~IPHXButtonFont() = default;
  virtual bool GetFocusableWithGameDialog() const = 0;
};

// The scene's picture layer.
class IPHXLayer {
 public:
  virtual ~IPHXLayer() = default;
  virtual bool GetFocusable() const = 0;
  virtual void SetFocusable(bool Value) = 0;
};

// The scene's draggable object (a layer).
class IPHXDragableObject {
 public:
  virtual ~IPHXDragableObject() = default;
  virtual bool GetDragable() const = 0;
  virtual void SetDragable(bool Value) = 0;
};

// The scene's keyframe animation object (a container).
class IPHXAnimationObject {
 public:
  virtual ~IPHXAnimationObject() = default;
  // The control the animation drives; nullptr when none.
  virtual TPHXControl* GetControl() const = 0;
};

// The scene's keyframe control, whose parent is an animation object; tested by kind only.
class IPHXAnimationFrame {
 public:
  virtual ~IPHXAnimationFrame() = default;
};

// The scene's particle layer.
class IPHXLayerParticle {
 public:
  virtual ~IPHXLayerParticle() = default;
  // Starts the effect after ADelay seconds and shows the layer.
  virtual void Play(float ADelay) = 0;
};

// The scene interface an object implements, or nullptr.
template <class TInterface, class TObject>
TInterface* SceneAs(TObject* Object) {
  return dynamic_cast<TInterface*>(Object);
}

}  // namespace phxGuiEngine

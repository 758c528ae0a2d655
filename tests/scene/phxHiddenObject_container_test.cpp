/*
 * Tests of the game container and the scene classes around it: its record and an older record's
 * load, the camera's return and the shake's timing, which dragged object is held, how drop-target
 * script answers decide, inventory removal, the class registry and the cursor pattern. Each test
 * builds its own SceneFixture engine and puts new containers under its root. FakeDragable stands
 * in for a held object and FakeTarget for a polygon drop target.
 */
#include "scene/phxHiddenObject_container.h"

#include <gtest/gtest.h>

#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxGuiProject.h"
#include "scene/phxHiddenObject_dragable.h"
#include "scene/phxHiddenObject_droptargets.h"
#include "scene/phxHiddenObject_layer.h"
#include "tests/DevuredLib/phxGuiBytes.h"
#include "tests/scene/scene_fixture.h"

using namespace phxHiddenObject;
using scene_test::SceneFixture;

namespace {

// An inventory object (no position limits) that grips at (5, 5) and counts its flights home.
class FakeDragable : public TInventoryObject {
  PHX_GUI_CLASS(FakeDragable, TInventoryObject)

 public:
  FakeDragable(TPHXGuiEngine* AEngine, TPHXContainer* AParent) : TInventoryObject(AEngine, AParent) {
    // With this grip, a mouse at (105, 205) puts the held object at (100, 200) in the selection
    // test.
    SetClickOffSet({5, 5});
  }
  // Replaces the return home with a counter, so the tests see how often a container sends the
  // object back while it never moves.
  void BackToOrigin() override { ++sentHome; }
  int sentHome = 0;
};

class FakeTarget : public TDragToPolygon {
  PHX_GUI_CLASS(FakeTarget, TDragToPolygon)

 public:
  using TDragToPolygon::TDragToPolygon;
};

}  // namespace

TEST(PhxGameContainer_Stream, EmptyLevelNameTakesTheProjectNameAndOldRecordsStayLocked) {
  SceneFixture f;
  f.engine->GetProject()->SetFileName("gui/level.phxgui");
  auto* container = NewControl<TPHXGameContainer>(f.engine.get(), f.engine->GetRoot());
  container->SetBackToLevelName("map");
  container->SetPositionLocked(false);
  TMemoryStream out;
  container->SaveToStream(out);
  // Saving fills the empty level name from the project's file name without folder or extension:
  // "gui/level.phxgui" gives "level".
  EXPECT_EQ(container->GetLevelName(), "level");

  auto* back = NewControl<TPHXGameContainer>(f.engine.get(), f.engine->GetRoot());
  out.SetPosition(0);
  back->LoadFromStream(out);
  EXPECT_EQ(back->GetLevelName(), "level");
  EXPECT_EQ(back->GetBackToLevelName(), "map");
  EXPECT_FALSE(back->GetPositionLocked());

  // The same record as version 41: no PositionLocked byte, and no pivot in the control record.
  std::string bytes = out.ToString();
  const uint32_t version = 41;
  // Byte 6 of the record holds its 32-bit version; overwriting it makes the reader take the
  // version 41 layout.
  std::memcpy(bytes.data() + 6, &version, 4);
  // Dropping the last byte removes the PositionLocked byte; the old reader must then consume
  // exactly what remains and leave PositionLocked at its default, true.
  bytes.pop_back();
  auto* old = NewControl<TPHXGameContainer>(f.engine.get(), f.engine->GetRoot());
  TMemoryStream in = phxGuiBytes::StreamOf(bytes);
  old->LoadFromStream(in);
  EXPECT_TRUE(old->GetPositionLocked());
  EXPECT_EQ(in.Remaining(), 0);
}

TEST(PhxGameContainer_Update, CameraAtZoomOneReturnsHomeAndShakeWaitsThenEnds) {
  SceneFixture f;
  auto* container = NewControl<TPHXGameContainer>(f.engine.get(), f.engine->GetRoot());
  f.engine->Camera.X = 40;
  f.engine->Camera.Y = -7;
  // At zoom one a single update brings the camera from (40, -7) back to (0, 0).
  container->Update(0.1f);
  EXPECT_FLOAT_EQ(f.engine->Camera.X, 0);
  EXPECT_FLOAT_EQ(f.engine->Camera.Y, 0);

  // After Treme(1, 0.5f) the two 0.25 s updates cover the wait with Left unmoved, a Left of -4
  // must show within the next four 0.05 s updates, and a further second ends the shake with the
  // tick count and Left back at 0.
  container->Treme(1, 0.5f);
  bool movedWhileWaiting = false, shook = false;
  for (int i = 0; i < 2; ++i) {
    container->Update(0.25f);
    movedWhileWaiting |= container->GetLeft() != 0;
  }
  for (int i = 0; i < 4; ++i) {
    container->Update(0.05f);
    shook |= container->GetLeft() == -4;
  }
  for (int i = 0; i < 20; ++i) container->Update(0.05f);
  EXPECT_FALSE(movedWhileWaiting);
  EXPECT_TRUE(shook);
  EXPECT_FLOAT_EQ(container->GetTremeTickCount(), 0);
  EXPECT_FLOAT_EQ(container->GetLeft(), 0);
}

TEST(PhxGameContainer_Selection, AnotherObjectSendsTheFirstHomeAModalWindowDropsIt) {
  SceneFixture f;
  auto* container = NewControl<TPHXGameContainer>(f.engine.get(), f.engine->GetRoot());
  auto* a = NewControl<FakeDragable>(f.engine.get(), container);
  auto* b = NewControl<FakeDragable>(f.engine.get(), container);
  container->SetObjectSelected(a);
  EXPECT_TRUE(a->GetSendoArrastado());
  // Selecting b sends a home once and clears its dragged flag before b is held.
  container->SetObjectSelected(b);
  EXPECT_EQ(a->sentHome, 1);
  EXPECT_FALSE(a->GetSendoArrastado());
  EXPECT_TRUE(b->GetSendoArrastado());
  f.engine->HandleEvent([] {
    phxEvents::TPHXEvent e{};
    e.Event = phxEvents::PHX_MOUSE_MOVED;
    e.Mouse = {105, 205, 0};
    return e;
  }());
  // The update glues the held object to the mouse less its grip: 105 - 5 = 100 and 205 - 5 = 200.
  container->Update(0.1f);
  EXPECT_FLOAT_EQ(b->GetLeft(), 100);  // glued to the mouse less the grip
  EXPECT_FLOAT_EQ(b->GetTop(), 200);

  auto* window = NewControl<phxGuiControls::TPHXWindow>(f.engine.get(), f.engine->GetRoot());
  f.engine->SetModal(window, true);
  // With a modal window open, the update drops the selection without sending the object home.
  container->Update(0.1f);
  EXPECT_EQ(container->GetObjectSelected(), nullptr);
  EXPECT_EQ(b->sentHome, 0);
}

TEST(PhxGameContainer_Drops, ScriptAnswersDecideAndTheNextTargetIsTried) {
  SceneFixture f;
  auto* container = NewControl<TPHXGameContainerEX>(f.engine.get(), f.engine->GetRoot());
  auto* first = NewControl<FakeTarget>(f.engine.get(), container);
  auto* second = NewControl<FakeTarget>(f.engine.get(), container);
  auto* object = NewControl<FakeDragable>(f.engine.get(), container);
  for (TPHXControl* c : {static_cast<TPHXControl*>(first), static_cast<TPHXControl*>(second)}) {
    c->GetLocalPolygon().CreateBox(100, 100);
    // The polygons are transformed before Loaded, which collects both targets into the container's
    // list.
    c->Transform();
  }
  container->Loaded();
  ASSERT_EQ(container->GetDragToObjects().size(), 2u);
  f.engine->ExecuteScript(
      "function Refuse(s) return 3 end function Keep(s) return 2 end function Take(s) return 1 end");

  first->SetOnObjectDragged("Refuse");
  second->SetOnObjectDragged("Keep");
  container->SetObjectSelected(object);
  // The first target's script answers 3, a refusal, so the second is tried; its answer 2 accepts
  // while the object stays selected and both of its flags are cleared.
  EXPECT_TRUE(container->VerifyDraggedToSomePolygon(object));
  EXPECT_EQ(container->GetObjectSelected(), object);  // 2: accepted, still held
  EXPECT_FALSE(object->GetSendoArrastado());
  EXPECT_FALSE(object->GetFoiSoltoEmCimadeDragableObject());

  second->SetOnObjectDragged("Refuse");
  // When every target refuses, the check is false and the object is marked as dropped on a
  // dragable object.
  EXPECT_FALSE(container->VerifyDraggedToSomePolygon(object));
  EXPECT_TRUE(object->GetFoiSoltoEmCimadeDragableObject());

  second->SetOnObjectDragged("Take");
  // An answer of 1 accepts the object and clears the selection.
  EXPECT_TRUE(container->VerifyDraggedToSomePolygon(object));
  EXPECT_EQ(container->GetObjectSelected(), nullptr);

  object->SetOnReleasedOnSomeObject("Take");
  // This check runs the object's own script; once both targets are hidden it returns false.
  EXPECT_TRUE(container->VerifyReleasedOnSomeObject(object));
  second->SetVisible(false);
  first->SetVisible(false);
  EXPECT_FALSE(container->VerifyReleasedOnSomeObject(object));
}

TEST(PhxGameContainer_Inventory, UsedItemLeavesEveryMatchingEntryAndDies) {
  SceneFixture f;
  auto* container = NewControl<TPHXGameContainer>(f.engine.get(), f.engine->GetRoot());
  auto* item = NewControl<FakeDragable>(f.engine.get(), container);
  item->SetName("coin");
  item->GetImage().SetImageName("objs");
  item->GetImage().SetPatternName("coin");
  f.engine->GetItemsInventario() = {"objs|coin", "objs|key", "objs|coin"};
  // Entries read "image|pattern"; using "coin" removes both matching entries, keeps the key, and
  // kills and hides the item, while an unknown name leaves everything as it is.
  container->UsouItemInventario("coin");
  EXPECT_EQ(f.engine->GetItemsInventario(), std::vector<std::string>{"objs|key"});
  EXPECT_TRUE(item->GetisDead());
  EXPECT_FALSE(item->GetVisible());
  container->UsouItemInventario("nobody");
}

TEST(PhxGameContainer_Registry, SceneClassesAreFoundInAnyLetterCase) {
  SceneFixture f;
  const int32_t before = TPHXControlFactory::Count();
  RegisterSceneControls();
  // Registering adds 72 classes; the lookup ignores letter case, and the extended container is not
  // among them.
  EXPECT_EQ(TPHXControlFactory::Count(), before + 72);
  std::unique_ptr<TPHXControl> layer(TPHXControlFactory::CreateControl("tphxlayer", f.engine.get(), nullptr));
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->GetClassName(), "TPHXLayer");
  EXPECT_EQ(TPHXControlFactory::CreateControl("TPHXGameContainerEX", f.engine.get(), nullptr), nullptr);
  EXPECT_FLOAT_EQ(DefaultBackColor.Alpha, 0.6f);
  EXPECT_TRUE(OverlayGameDialog);
}

namespace {
class RecordingCursor : public TCustomCursorBase {
 public:
  void Update(float) override {}
  // Keeps only the last pattern the container asked for.
  void SetCursor(const std::string& APattern) override { pattern = APattern; }
  std::string pattern;
};
}  // namespace

TEST(PhxGameContainer_Cursor, HoverAndSelectionChooseThePattern) {
  SceneFixture f;
  RecordingCursor cursor;
  f.engine->SetCursor(&cursor);
  auto* container = NewControl<TPHXGameContainer>(f.engine.get(), f.engine->GetRoot());
  auto* layer = NewControl<TPHXLayer>(f.engine.get(), container);
  layer->SetCursor("cursor-porta");
  container->Update(0);
  // With nothing hovered and nothing held the arrow pattern is chosen.
  EXPECT_EQ(cursor.pattern, "cursor-seta");
  f.engine->SetHover(layer);
  layer->SetCursorEye(true);
  container->Update(0);
  // A hovered layer with its eye flag set asks for the eye pattern.
  EXPECT_EQ(cursor.pattern, "cursor-olho");
  layer->SetCursorEye(false);
  container->SetObjectSelected(NewControl<FakeDragable>(f.engine.get(), container));
  container->Update(0);
  // A held object asks for the hand pattern.
  EXPECT_EQ(cursor.pattern, "cursor-mao");
  container->SetNewCursor(true);
  container->Update(0);
  // With the new-cursor switch on, the hovered layer's own cursor name wins over the hand.
  EXPECT_EQ(cursor.pattern, "cursor-porta");
  f.engine->SetHover(nullptr);
  container->Update(0);
  // With nothing hovered the plain "cursor" pattern is chosen even while an object is held.
  EXPECT_EQ(cursor.pattern, "cursor");
}

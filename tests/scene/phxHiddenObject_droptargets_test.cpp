/*
 * Exercises the four drop-target kinds: the plain TDragToPolygon, the slot TDragToPolygonAttach,
 * the plate TDragToPolygonBalanca and the consumer TDragToPolygonObject. The stream test feeds
 * hand-built records through LoadFromStream. It checks which fields each version gate reads and
 * that nothing is left over. The play tests build a SlotScene, whose RecordingScene container
 * collects hint-bar and found-item calls. They then call ObjectDragged directly or drive a click,
 * carry and click through DragScene, finish the flight with Fly or Update, and check positions and
 * the two-way attachment between object and slot.
 */
#include "scene/phxHiddenObject_droptargets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DevuredLib/phxGuiControls.h"
#include "scene/phxHiddenObject_sceneplay.h"
#include "tests/scene/drag_scene.h"
#include "tests/scene/scene_records.h"
#include "tests/scene/scene_widgets_fixture.h"

using namespace phxHiddenObject;
using namespace scene_records;
using scene_test::DragScene;
using scene_test::SceneFixture;

namespace {

// The extended scene container that writes down its hint bars and found items.
class RecordingScene : public TPHXGameContainerEX {
  PHX_GUI_CLASS(RecordingScene, TPHXGameContainerEX)

 public:
  using TPHXGameContainerEX::TPHXGameContainerEX;
  // Joins text and number with a space, so the consumer's hint test expects the form "Locked. -1".
  void BlackHint(const std::string& AText, int32_t ANumber) override {
    hints.push_back(AText + " " + std::to_string(ANumber));
  }
  // Records the found item as image/name, then the target's name, then the target's own
  // image/pattern, which is the order the consumer test checks.
  void AchouItemInventario(const std::string& AImage, const std::string& AName,
                           const std::string& AControlName, const std::string& AAnimImage,
                           const std::string& AAnimPattern) override {
    found.push_back(AImage + "/" + AName + " for " + AControlName + " " + AAnimImage + "/" + AAnimPattern);
  }
  std::vector<std::string> hints, found;
};

// A scene whose container records, with two slots S and T.
struct SlotScene : DragScene {
  SlotScene() : DragScene(false) {
    delete scene;  // the recording container takes the plain one's place
    object = nullptr;
    scene = NewControl<RecordingScene>(engine.get(), engine->GetRoot());
    // S sits at (200, 200) and T at (400, 200); the landing and swap tests compare object
    // positions with these corners.
    s = Place<TDragToPolygonAttach>(200, 200);
    s->SetName("S");
    t = Place<TDragToPolygonAttach>(400, 200);
    t->SetName("T");
  }
  // The cast holds because the constructor always replaces the container with a RecordingScene.
  RecordingScene& Recorder() { return *static_cast<RecordingScene*>(scene); }
  // Puts the object into the slot as a finished drop would.
  void Settle(TDragableObject* Object, TDragToPolygonAttach* Slot) {
    // ObjectDragged starts the flight and Fly runs the object for one second, which the landing
    // tests show is enough for it to arrive and be attached.
    Slot->ObjectDragged(Object);
    Fly(Object, 1);
  }
  TDragToPolygonAttach *s, *t;
};

// Builds a drop-target record: the layer record, the drag event name and, from version 22 on, an
// effect name; below 22 loading leaves the effect at its default.
std::string TargetRecord(TPHXGuiEngine* Engine, uint32_t Version) {
  std::string bytes = LayerRecord(Engine, Version) + Wide("OnDrag");
  if (Version >= 22) bytes += Wide("drop");
  return bytes;
}

}  // namespace

TEST(PhxDropTarget_Stream, EachKindReadsItsGates) {
  SceneFixture f;
  // Versions 21 and 22 straddle the effect-name gate; the default "place" stays when the record
  // has no effect name.
  for (uint32_t version : {21u, 22u}) {
    auto* target = NewControl<TDragToPolygon>(f.engine.get(), f.engine->GetRoot());
    TMemoryStream in = StreamOf(TargetRecord(f.engine.get(), version));
    target->LoadFromStream(in);
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(target->GetOnObjectDragged(), "OnDrag");
    EXPECT_EQ(target->GetSfxName(), version >= 22 ? "drop" : "place");
  }
  // Versions 15 and 16 straddle the slot's correct-object-name gate, which adds one more string
  // after the target record.
  for (uint32_t version : {15u, 16u}) {
    auto* slot = NewControl<TDragToPolygonAttach>(f.engine.get(), f.engine->GetRoot());
    std::string bytes = TargetRecord(f.engine.get(), version);
    if (version >= 16) bytes += Wide("gold");
    TMemoryStream in = StreamOf(bytes);
    slot->LoadFromStream(in);
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(slot->GetCorrectObjectName(), version >= 16 ? "gold" : "");
  }
  auto* plate = NewControl<TDragToPolygonBalanca>(f.engine.get(), f.engine->GetRoot());
  // The plate reads a 32-bit index after the target record.
  TMemoryStream plateIn = StreamOf(TargetRecord(f.engine.get(), 30) + Le32(3));
  plate->LoadFromStream(plateIn);
  EXPECT_EQ(plateIn.Remaining(), 0);
  EXPECT_EQ(plate->GetBalancaIndex(), 3);

  // The consumer record adds six strings after the target record and, from version 80, a byte for
  // GastaItemInventario; an older record leaves that flag true.
  const auto consumer = [&](uint32_t version) {
    std::string bytes = TargetRecord(f.engine.get(), version) + Wide("Use the key") + Wide("Opened") +
                        Wide("objs") + Wide("key") + Wide("objs") + Wide("coin");
    if (version >= 80) bytes += OneByte(0);
    return bytes;
  };
  for (uint32_t version : {79u, 80u}) {
    auto* target = NewControl<TDragToPolygonObject>(f.engine.get(), f.engine->GetRoot());
    TMemoryStream in = StreamOf(consumer(version));
    target->LoadFromStream(in);
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(target->GetBlackBarText(), "Use the key");
    EXPECT_EQ(target->GetObjectToDrag().GetPattern(), "key");
    EXPECT_EQ(target->GetObjectToWinAfterDrag().GetPattern(), "coin");
    EXPECT_EQ(target->GetGastaItemInventario(), version < 80);
    // Only the version-80 load is saved and compared: its GastaItemInventario is false, matching
    // the 0 byte that consumer writes, while the version-79 load holds true.
    if (version < 80) continue;
    TMemoryStream out;
    target->SaveToStream(out);
    // Saving writes the record as it is built for version 90, so a version-80 load comes back out
    // in that layout with the same field values.
    EXPECT_EQ(out.ToString(), consumer(90));
  }
}

TEST(PhxDropTarget_Slot, ADropIntoAnEmptySlotFliesThereAndMakesItHome) {
  SlotScene s;
  auto* a = s.Place<TDragableObject>(100, 100);
  s.scene->Loaded();
  // Click picks the object up inside its box, Carry moves the pointer over T, and the second Click
  // drops it there.
  s.Click(a, 110, 110);
  s.Carry(420, 220);
  s.Click(a, 420, 220);
  // Dropping ends the selection before the flight has finished.
  EXPECT_EQ(TScenePlay(s.engine.get()).SelectedObject(), nullptr);
  s.Fly(a, 1);
  EXPECT_FLOAT_EQ(a->GetLeft(), 400);
  EXPECT_FLOAT_EQ(a->GetTop(), 200);
  // Attachment is recorded both ways and by name, and the original position moves to the slot, so
  // a later return home goes to T rather than to (100, 100).
  EXPECT_EQ(s.t->GetAttachedObject(), a);
  EXPECT_EQ(a->GetAttachedIn(), s.t);
  EXPECT_EQ(a->GetAttachedInName(), "T");
  EXPECT_FLOAT_EQ(a->GetOriginalPos().X, 400);
}

TEST(PhxDropTarget_Slot, ObjectsFromTwoSlotsSwapPlaces) {
  SlotScene s;
  auto* a = s.Place<TDragableObject>(0, 0);
  auto* b = s.Place<TDragableObject>(0, 0);
  s.Settle(a, s.s);
  s.Settle(b, s.t);
  ASSERT_EQ(a->GetAttachedIn(), s.s);
  ASSERT_EQ(b->GetAttachedIn(), s.t);

  // T is held by b, so dropping a there sends b to a's old slot S; ten updates of 0.1 s give both
  // flights a full second.
  EXPECT_TRUE(s.t->ObjectDragged(a));
  for (int i = 0; i < 10; ++i) {
    a->Update(0.1f);
    b->Update(0.1f);
  }
  EXPECT_FLOAT_EQ(a->GetLeft(), 400);
  EXPECT_FLOAT_EQ(b->GetLeft(), 200);
  EXPECT_EQ(s.t->GetAttachedObject(), a);
  EXPECT_EQ(s.s->GetAttachedObject(), b);
  EXPECT_EQ(a->GetAttachedInName(), "T");
  EXPECT_EQ(b->GetAttachedInName(), "S");
  // Both original positions follow the swap, so each object now treats its new slot as home.
  EXPECT_FLOAT_EQ(a->GetOriginalPos().X, 400);
  EXPECT_FLOAT_EQ(b->GetOriginalPos().X, 200);
}

TEST(PhxDropTarget_Slot, AFlightOverInOneLongFrameStillLandsInTheSlot) {
  SlotScene s;
  auto* a = s.Place<TDragableObject>(0, 0);
  EXPECT_TRUE(s.t->ObjectDragged(a));
  a->Update(1.0f);  // the whole flight in one frame
  // Even when one update covers the whole flight, the landing is handled in that update: the
  // flight ends and the attachment is made.
  EXPECT_FALSE(a->GetVoltandoParaOrigem());
  EXPECT_EQ(a->GetAttachedIn(), s.t);
  EXPECT_EQ(a->GetAttachedInName(), "T");
  // No slot is left pending for a later flight home.
  a->BackToOrigin();
  // Sending the object home after it has landed leaves its attachment to T unchanged.
  a->Update(0.1f);
  EXPECT_EQ(a->GetAttachedIn(), s.t);
}

TEST(PhxDropTarget_Slot, AnObjectSentHomeFromItsSlotIsNoLongerSavedInIt) {
  SlotScene s;
  auto* a = s.Place<TDragableObject>(0, 0);
  auto* b = s.Place<TDragableObject>(600, 600);
  s.Settle(a, s.t);
  EXPECT_TRUE(s.t->ObjectDragged(b));  // a has no other slot: it flies home and leaves T
  // a is detached at once, as b's drop begins, not when b lands.
  EXPECT_EQ(a->GetAttachedIn(), nullptr);
  EXPECT_EQ(a->GetAttachedInName(), "");
  s.Fly(b, 1);
  EXPECT_EQ(s.t->GetAttachedObject(), b);
}

TEST(PhxDropTarget_Slot, DroppingIntoItsOwnSlotFliesBackThere) {
  SlotScene s;
  auto* a = s.Place<TDragableObject>(100, 100);
  s.scene->Loaded();
  s.Settle(a, s.t);
  // A drop into the slot the object already holds is refused, yet the mouse drop still sends it
  // flying back to the slot's corner, because its home is now T.
  EXPECT_FALSE(s.t->ObjectDragged(a));
  s.Click(a, 410, 210);
  s.Carry(430, 230);
  s.Click(a, 430, 230);
  EXPECT_TRUE(a->GetVoltandoParaOrigem());
  s.Fly(a, 1);
  EXPECT_FLOAT_EQ(a->GetLeft(), 400);
  EXPECT_FLOAT_EQ(a->GetTop(), 200);
}

TEST(PhxDropTarget_Slot, TheRightObjectLocksInOnceAndANamePartCounts) {
  SlotScene s;
  s.Data("musicsfx/sfx/tec2.ogg");
  auto* a = s.Place<TDragableObject>(0, 0);
  // Matching image patterns make a the right object for T.
  a->GetImage().SetPatternName("gear_small");
  s.t->GetImage().SetPatternName("gear_small");
  s.Settle(a, s.t);
  EXPECT_TRUE(s.t->GetCorrectObjectAttached());
  // Clearing the calls lets the count below show that three updates play the lock-in sound only
  // once.
  s.sound.calls.clear();
  for (int i = 0; i < 3; ++i) s.t->Update(0.1f);
  EXPECT_FALSE(s.t->GetVisible());
  EXPECT_FALSE(a->GetFocusable());
  EXPECT_EQ(s.sound.Count("play"), 1);

  auto* b = s.Place<TDragableObject>(0, 0);
  b->GetImage().SetPatternName("gear_big_gold");
  s.s->GetImage().SetPatternName("gear_slot");
  // With a correct-object name set, a pattern that contains that name counts, even though the two
  // patterns differ.
  s.s->SetCorrectObjectName("gold");
  s.Settle(b, s.s);
  // One 0.1 s update does not yet hide this slot or unfocus b.
  s.s->Update(0.1f);
  EXPECT_TRUE(s.s->GetCorrectObjectAttached());
  EXPECT_TRUE(s.s->GetVisible());
  EXPECT_TRUE(b->GetFocusable());
}

TEST(PhxDropTarget_Plate, WeighsWhatLiesOnItButNotWhatIsCarried) {
  SlotScene s;
  // The plate covers 500 to 700 across and 500 to 600 down, so heavy and big lie on it and away
  // does not.
  auto* plate = s.Place<TDragToPolygonBalanca>(500, 500, 200, 100);
  plate->SetBalancaIndex(3);
  auto* label = NewControl<phxGuiControls::TPHXLabel>(s.engine.get(), s.scene);
  // The label is found by name from the plate's index: Plate, then the index, then Label.
  label->SetName("Plate3Label");
  auto* heavy = s.Place<TDragableObject>(510, 510);
  heavy->GetImage().SetPatternName("mg10_piece03_red");
  auto* big = s.Place<TDragableObject>(600, 520);
  big->GetImage().SetPatternName("stone_big");
  auto* carried = s.Place<TDragableObject>(550, 520);
  carried->GetImage().SetPatternName("stone_med");
  auto* away = s.Place<TDragableObject>(0, 0);
  away->GetImage().SetPatternName("stone_big");
  // The selected object counts as carried and is left out of the weight even though it lies on the
  // plate.
  TScenePlay(s.engine.get()).Select(carried);
  plate->Update(0.1f);
  // 22 is what heavy and big weigh together; the label's caption shows the same number.
  EXPECT_EQ(plate->GetPesoAtual(), 22);
  EXPECT_EQ(label->GetCaption(), u"22");
}

TEST(PhxDropTarget_Plate, AControlOfTheLabelsNameThatIsNoLabelIsPassedOver) {
  SlotScene s;
  auto* plate = s.Place<TDragToPolygonBalanca>(500, 500, 200, 100);
  plate->SetBalancaIndex(4);
  auto* picture = NewControl<phxGuiControls::TPHXPicture>(s.engine.get(), s.scene);
  // A picture that carries the label's name is not taken as the label, but the weighing still
  // runs.
  picture->SetName("Plate4Label");
  auto* small = s.Place<TDragableObject>(510, 510);
  small->GetImage().SetPatternName("small");
  plate->Update(0.1f);
  EXPECT_EQ(plate->GetPesoAtual(), 1);
  EXPECT_EQ(plate->GetLabel(), nullptr);
}

TEST(PhxDropTarget_Consumer, TheExpectedObjectIsUsedUpAndDoesNotFlyHome) {
  SlotScene s;
  // The target expects objs/key and gives objs/coin, and its own picture is scene/door.
  auto* target = s.Place<TDragToPolygonObject>(400, 400, 100, 100);
  target->SetName("door");
  target->GetImage().SetImageName("scene");
  target->GetImage().SetPatternName("door");
  target->GetObjectToDrag().SetImageName("objs");
  target->GetObjectToDrag().SetPatternName("key");
  target->GetObjectToWinAfterDrag().SetImageName("objs");
  target->GetObjectToWinAfterDrag().SetPatternName("coin");
  // The script counts its calls so the test can check that the correct-drop event runs exactly
  // once.
  s.engine->ExecuteScript(
      "opened = 0 function Opened(sender) opened = opened + 1 end function Count() return opened end");
  target->SetOnCorrectObjectDragged("Opened");
  auto* key = s.Place<TInventoryObject>(100, 100);
  key->SetName("key1");
  key->GetImage().SetImageName("objs");
  key->GetImage().SetPatternName("key");
  s.scene->Loaded();

  s.Click(key, 110, 110);
  s.Carry(420, 420);
  s.Click(key, 420, 420);
  EXPECT_EQ(s.engine->ExecuteEvent(nullptr, "Count"), 1);
  // The consumed object dies instead of flying home, and the selection ends.
  EXPECT_TRUE(key->GetisDead());
  EXPECT_FALSE(key->GetVoltandoParaOrigem());
  EXPECT_EQ(TScenePlay(s.engine.get()).SelectedObject(), nullptr);
  EXPECT_EQ(s.Recorder().found, (std::vector<std::string>{"objs/coin for door scene/door"}));
}

TEST(PhxDropTarget_Consumer, AnObjectKeptOrAnotherObjectFliesHome) {
  SlotScene s;
  auto* target = s.Place<TDragToPolygonObject>(400, 400, 100, 100);
  target->GetObjectToDrag().SetImageName("objs");
  target->GetObjectToDrag().SetPatternName("key");
  // With GastaItemInventario off, even the matching key is refused and stays alive.
  target->SetGastaItemInventario(false);
  auto* key = s.Place<TDragableObject>(100, 100);
  key->GetImage().SetImageName("objs");
  key->GetImage().SetPatternName("key");
  auto* coin = s.Place<TDragableObject>(0, 0);
  coin->GetImage().SetImageName("objs");
  coin->GetImage().SetPatternName("coin");
  EXPECT_FALSE(target->ObjectDragged(key));
  // An object that does not match is refused as well.
  EXPECT_FALSE(target->ObjectDragged(coin));
  EXPECT_FALSE(key->GetisDead());
}

TEST(PhxDropTarget_Consumer, AClickShowsItsHintBarText) {
  SlotScene s;
  auto* target = s.Place<TDragToPolygonObject>(400, 400);
  target->SetBlackBarText("Locked.");
  // A release inside the target shows its black-bar text, with -1 passed as the number.
  target->mouseReleased({410, 410, 0});
  EXPECT_EQ(s.Recorder().hints, (std::vector<std::string>{"Locked. -1"}));
}

// The slot is an editor's mark: drawn, faintly, only in design mode.
TEST(PhxDropTarget_Slot, DrawsNothingOutsideDesignMode) {
  SceneFixture f;
  scene_widgets_fixture::SpriteRecorder sprites;
  auto image = sprites.Image({{"slot", 40, 40}});
  auto* slot = NewControl<TDragToPolygonAttach>(f.engine.get(), f.engine->GetRoot());
  slot->GetImage().SetImage(image.get());
  // Outside design mode the slot draws nothing, even when it has an image.
  slot->Render(nullptr);
  EXPECT_TRUE(sprites.sprites.empty());
  f.engine->SetDesignMode(true);
  slot->Render(nullptr);
  ASSERT_EQ(sprites.sprites.size(), 1u);
  EXPECT_EQ(sprites.sprites[0].Alpha, 64);  // a quarter of its alpha
}

// The scale plate weighs in its update and runs no layer update of its own.
TEST(PhxDropTarget_Plate, ItsUpdateSkipsTheLayersOwn) {
  SceneFixture f;
  auto* plate = NewControl<TDragToPolygonBalanca>(f.engine.get(), f.engine->GetRoot());
  // A layer update would count this time down; the plate's update leaves both it and the dead flag
  // alone.
  plate->TimeToDie(0.5f);
  plate->Update(1);
  EXPECT_FLOAT_EQ(plate->GetTimeToDie(), 0.5f);
  EXPECT_FALSE(plate->GetisDead());
}

/*
 * Tests for draggable scene objects: a polygon-overlap helper, record loading across stream
 * versions, and the pick-up, carry, drop and fly-home cycle driven by DragScene's simulated clicks
 * and mouse moves. The stream tests build records with DragableRecord at a chosen version and
 * check which fields each version gate reads. The drag tests follow TScenePlay's selected object,
 * the object's corner position, drops onto targets or its own destination, gluing with gruda, and
 * BeforeSave, which puts objects back home before saving. Inventory objects are not clamped to the
 * project and swell before flying home.
 */
#include "scene/phxHiddenObject_dragable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/zgl_mouse.h"
#include "scene/phxHiddenObject_droptargets.h"
#include "scene/phxHiddenObject_sceneplay.h"
#include "tests/scene/drag_scene.h"
#include "tests/scene/scene_fixture.h"
#include "tests/scene/scene_records.h"

using namespace phxHiddenObject;
using namespace scene_records;
using scene_test::DragScene;
using scene_test::SceneFixture;

namespace {

// The four corners in order around the rectangle, starting at (X, Y); Box(10, 10, 5, 5) gives
// (10,10), (15,10), (15,15), (10,15).
FastGEO::TPolygon2D Box(double X, double Y, double W, double H) {
  return {{X, Y}, {X + W, Y}, {X + W, Y + H}, {X, Y + H}};
}

}  // namespace

// In the crossing-bars case no corner of either box lies inside the other, so the overlap can only
// be found where the edges cross.
TEST(PhxDragable_Overlap, InsideCrossingAndApart) {
  struct Case {
    FastGEO::TPolygon2D a, b;
    bool overlap;
  };
  const Case cases[] = {
      {Box(10, 10, 5, 5), Box(0, 0, 100, 100), true},    // a point of the first inside the second
      {Box(0, 0, 100, 100), Box(10, 10, 5, 5), true},    // a point of the second inside the first
      {Box(0, 40, 100, 20), Box(40, 0, 20, 100), true},  // crossing bars: only the edges meet
      {Box(0, 0, 10, 10), Box(50, 50, 10, 10), false},
  };
  for (const Case& c : cases) EXPECT_EQ(PolygonInPolygon(c.a, c.b), c.overlap);
}

// Each record is written at one version, and fields that the version predates keep their defaults.
// Reading the table: the released-on name arrives at 6, the slot name at 13, drop-by-centre at 15,
// and the flight-home flag at 17, whose record holds false.
TEST(PhxDragable_Stream, EachVersionGateReadsItsFields) {
  SceneFixture f;
  struct Case {
    uint32_t version;
    const char* released;
    const char* slot;
    bool byCentre, backHome;
  };
  const Case cases[] = {
      {5, "", "", false, true},
      {6, "OnSome", "", false, true},
      {12, "OnSome", "", false, true},
      {13, "OnSome", "slot1", false, true},
      {14, "OnSome", "slot1", false, true},
      {15, "OnSome", "slot1", true, true},
      {16, "OnSome", "slot1", true, true},
      {17, "OnSome", "slot1", true, false},
  };
  for (const Case& c : cases) {
    auto* object = NewControl<TDragableObject>(f.engine.get(), f.engine->GetRoot());
    TMemoryStream in = StreamOf(DragableRecord(f.engine.get(), c.version));
    object->LoadFromStream(in);
    // Nothing left over shows that the reader took exactly the fields that version wrote, no more
    // and no fewer.
    EXPECT_EQ(in.Remaining(), 0) << c.version;
    EXPECT_EQ(object->GetDestinationPolygon().GetSize(), 3);
    EXPECT_EQ(object->GetOnDraggedToDestination(), "OnDest");
    EXPECT_FALSE(object->GetDragable());
    EXPECT_EQ(object->GetOnReleasedOnSomeObject(), c.released) << c.version;
    EXPECT_EQ(object->GetAttachedInName(), c.slot) << c.version;
    EXPECT_EQ(object->GetDropByCenter(), c.byCentre) << c.version;
    EXPECT_EQ(object->GetCanBacktoOrigin(), c.backHome) << c.version;
  }
  // The writer writes the newest layout: an old record comes back with every field.
  auto* object = NewControl<TDragableObject>(f.engine.get(), f.engine->GetRoot());
  TMemoryStream in = StreamOf(DragableRecord(f.engine.get(), 90));
  object->LoadFromStream(in);
  TMemoryStream out;
  object->SaveToStream(out);
  // Version 90 is above every gate in the table, so a byte-for-byte match shows the round trip
  // drops and reorders nothing.
  EXPECT_EQ(out.ToString(), DragableRecord(f.engine.get(), 90));
}

// Home is taken from Left and Top as the record is read, so the saved corner (120, 80) becomes the
// loaded object's original position.
TEST(PhxDragable_Stream, HomeIsWhereTheRecordPutsTheObject) {
  SceneFixture f;
  auto* object = NewControl<TDragableObject>(f.engine.get(), f.engine->GetRoot());
  object->SetLeft(120);
  object->SetTop(80);
  TMemoryStream out;
  object->SaveToStream(out);
  auto* back = NewControl<TDragableObject>(f.engine.get(), f.engine->GetRoot());
  out.SetPosition(0);
  back->LoadFromStream(out);
  EXPECT_FLOAT_EQ(back->GetOriginalPos().X, 120);
  EXPECT_FLOAT_EQ(back->GetOriginalPos().Y, 80);
}

// The object's corner starts at (100, 100), so a click at (110, 120) stores an offset of (10, 20).
// Carrying to (300, 320) subtracts that offset and gives a corner of (290, 300).
TEST(PhxDragable_Drag, QuickClickPicksUpSecondClickSendsHome) {
  DragScene s;
  s.Click(s.object, 110, 120);
  TScenePlay play(s.engine.get());
  EXPECT_EQ(play.SelectedObject(), s.object);
  EXPECT_EQ(s.object->GetClickOffSet().X, 10);
  EXPECT_EQ(s.object->GetClickOffSet().Y, 20);
  s.Carry(300, 320);
  EXPECT_FLOAT_EQ(s.object->GetLeft(), 290);
  EXPECT_FLOAT_EQ(s.object->GetTop(), 300);

  // The second click drops it over nothing: it flies home in one 0.5 s segment.
  s.Click(s.object, 300, 320);
  EXPECT_EQ(play.SelectedObject(), nullptr);
  EXPECT_TRUE(s.object->GetVoltandoParaOrigem());
  s.object->Update(0.25f);
  // A quarter second of the 0.5 s segment from (290, 300) toward (100, 100) gives (195, 200).
  EXPECT_FLOAT_EQ(s.object->GetLeft(), 195);  // half way
  EXPECT_FLOAT_EQ(s.object->GetTop(), 200);
  // The extra 0.3 s runs past the end of the segment, and the object lands exactly at home.
  s.object->Update(0.3f);
  EXPECT_FALSE(s.object->GetVoltandoParaOrigem());
  EXPECT_FLOAT_EQ(s.object->GetLeft(), 100);
  EXPECT_FLOAT_EQ(s.object->GetTop(), 100);
}

// A held press counts as a drop on release only after 0.6 s. The threshold falls between the two
// updates, so the first release keeps the object and the second one drops it.
TEST(PhxDragable_Drag, APressHeldLongerThanSixTenthsDropsOnRelease) {
  DragScene s;
  s.MoveMouse(110, 110);
  s.object->mousePressed({110, 110, 0});
  s.Carry(200, 200);
  zgl::mouseUp[zgl::M_BLEFT] = true;
  s.scene->Update(0.4f);  // released after 0.5 s: still held
  EXPECT_EQ(TScenePlay(s.engine.get()).SelectedObject(), s.object);
  s.scene->Update(0.3f);  // released after 0.8 s
  EXPECT_EQ(TScenePlay(s.engine.get()).SelectedObject(), nullptr);
  EXPECT_TRUE(s.object->GetVoltandoParaOrigem());
}

// With flight home off, the drop at (300, 300) less the click offset (10, 10) leaves the corner at
// (290, 290), even after a second of flying.
TEST(PhxDragable_Drag, WithoutFlightHomeTheObjectStaysWhereReleased) {
  DragScene s;
  s.object->SetCanBacktoOrigin(false);
  s.Click(s.object, 110, 110);
  s.Carry(300, 300);
  s.Click(s.object, 300, 300);
  s.Fly(s.object, 1);
  EXPECT_EQ(TScenePlay(s.engine.get()).SelectedObject(), nullptr);
  EXPECT_FLOAT_EQ(s.object->GetLeft(), 290);
  EXPECT_FLOAT_EQ(s.object->GetTop(), 290);
}

// The target covers 400 to 500 on both axes. A drop at (200, 200) misses it, and Fly brings the
// object home before the second pick-up.
TEST(PhxDragable_Drag, PolygonTargetTakesTheObjectInsideAndNotOutside) {
  DragScene s;
  auto* target = s.Place<TDragToPolygon>(400, 400, 100, 100);
  s.scene->Loaded();
  s.engine->ExecuteScript("function Take(sender) taken = sender.Name return 1 end");
  target->SetOnObjectDragged("Take");

  // Outside: home again.
  s.Click(s.object, 110, 110);
  s.Carry(200, 200);
  s.Click(s.object, 200, 200);
  EXPECT_TRUE(s.object->GetVoltandoParaOrigem());
  s.Fly(s.object, 1);

  // Inside: the target's script takes it, and it stays where it was dropped.
  s.Click(s.object, 110, 110);
  // The drop point (430, 430) lies inside the target; less the offset of 10, the corner stays at
  // 420.
  s.Carry(430, 430);
  s.Click(s.object, 430, 430);
  EXPECT_EQ(TScenePlay(s.engine.get()).SelectedObject(), nullptr);
  EXPECT_FALSE(s.object->GetVoltandoParaOrigem());
  EXPECT_FLOAT_EQ(s.object->GetLeft(), 420);
}

// The destination is the square from 600 to 700 by 400 to 500, so the drop at (630, 440) runs the
// Arrived event.
TEST(PhxDragable_Drag, TheDestinationRunsItsEventAndGluedObjectsAreSavedInPlace) {
  DragScene s;
  TPHXGuiPolygon& destination = s.object->GetDestinationPolygon();
  for (auto [x, y] : {std::pair{600.f, 400.f}, {700.f, 400.f}, {700.f, 500.f}, {600.f, 500.f}})
    destination.Add(x, y);
  s.engine->ExecuteScript("function Arrived(sender) arrived = sender.Name end");
  s.object->SetOnDraggedToDestination("Arrived");
  s.Click(s.object, 110, 110);
  s.Carry(630, 440);
  s.Click(s.object, 630, 440);
  EXPECT_EQ(TScenePlay(s.engine.get()).SelectedObject(), s.object);  // the script decides
  // Value returns 1 only when the event received this object as its sender.
  s.engine->ExecuteScript("function Value() return arrived == '" + s.object->GetName() + "' and 1 or 0 end");
  EXPECT_EQ(s.engine->ExecuteEvent(nullptr, "Value"), 1);

  // gruda moves the object to the destination's first corner (600, 400), disables dragging and
  // clears the selection.
  s.object->gruda();
  EXPECT_FALSE(s.object->GetDragable());
  EXPECT_EQ(TScenePlay(s.engine.get()).SelectedObject(), nullptr);
  EXPECT_FLOAT_EQ(s.object->GetLeft(), 600);  // the destination's corner, as the world polygon was
  EXPECT_FLOAT_EQ(s.object->GetTop(), 400);

  // Saving puts every object at home; the glued place is home now.
  s.object->BeforeSave();
  EXPECT_FLOAT_EQ(s.object->GetLeft(), 600);
  TMemoryStream out;
  s.object->SaveToStream(out);
  auto* back = NewControl<TDragableObject>(s.engine.get(), s.scene);
  out.SetPosition(0);
  back->LoadFromStream(out);
  EXPECT_FLOAT_EQ(back->GetLeft(), 600);
  EXPECT_FLOAT_EQ(back->GetTop(), 400);
  EXPECT_FALSE(back->GetDragable());
}

// With an empty destination polygon, gruda has no corner to move to but still disables dragging.
TEST(PhxDragable_Drag, GluingWithoutADestinationLeavesTheObjectInPlace) {
  DragScene s;
  s.object->gruda();
  EXPECT_FLOAT_EQ(s.object->GetLeft(), 100);
  EXPECT_FALSE(s.object->GetDragable());
}

// BeforeSave on a carried object puts it back at (100, 100) rather than saving the carried
// position.
TEST(PhxDragable_Drag, SavingWhileCarriedOrFlyingSavesAtHomeWithTheFlightOver) {
  DragScene s;
  s.Click(s.object, 110, 110);
  s.Carry(300, 300);
  s.object->BeforeSave();
  EXPECT_FLOAT_EQ(s.object->GetLeft(), 100);
  EXPECT_FLOAT_EQ(s.object->GetTop(), 100);

  // The inventory item is on its way from 400 back to 50. BeforeSave returns true, ends the flight
  // at home, and a later update leaves it there.
  auto* item = s.Place<TInventoryObject>(50, 600);
  item->SetLeft(400);
  item->BackToOrigin();  // five keys
  item->Update(0.1f);
  EXPECT_TRUE(item->BeforeSave());
  EXPECT_FALSE(item->GetVoltandoParaOrigem());
  EXPECT_FLOAT_EQ(item->GetLeft(), 50);
  item->Update(0.1f);
  EXPECT_FLOAT_EQ(item->GetLeft(), 50);
}

// Picking up records the object's list index, 2. Once both siblings are deleted that index is past
// the end, so the drop clamps it to 0 and the object lands first in the list.
TEST(PhxDragable_Drag, HomeAfterSiblingsLeftGoesToAPlaceInsideTheList) {
  DragScene s;
  auto* a = s.Place<TPHXLayer>(0, 0);
  auto* b = s.Place<TPHXLayer>(0, 0);
  a->SendToBack();
  b->SendToBack();  // b, a, object
  ASSERT_EQ(s.scene->GetControls()->IndexOf(s.object), 2);
  s.Click(s.object, 110, 110);
  EXPECT_EQ(s.object->GetOldIndex(), 2);
  s.engine->ForgetInteraction();
  delete a;
  delete b;
  s.Carry(300, 300);
  s.Click(s.object, 300, 300);
  EXPECT_EQ(s.object->GetOldIndex(), 0);
  EXPECT_EQ(s.scene->GetControls()->IndexOf(s.object), 0);
}

// DragScene(false) builds the scene without the extended container, so TScenePlay is inactive.
// Clicks select nothing and reorder nothing, carrying moves nothing, and Select is ignored.
TEST(PhxDragable_NoScenePlay, WithoutTheExtendedContainerNothingIsPickedUp) {
  DragScene s(false);
  auto* other = s.Place<TPHXLayer>(0, 0);
  ASSERT_EQ(s.scene->GetControls()->IndexOf(other), 1);
  TScenePlay play(s.engine.get());
  EXPECT_FALSE(play.Active());
  s.Click(s.object, 110, 110);
  EXPECT_EQ(play.SelectedObject(), nullptr);
  EXPECT_EQ(s.scene->GetObjectSelected(), nullptr);
  EXPECT_FALSE(s.object->GetSelecionado());
  EXPECT_EQ(s.scene->GetControls()->IndexOf(other), 1);  // not brought to the front
  s.Carry(300, 300);
  EXPECT_FLOAT_EQ(s.object->GetLeft(), 100);
  // Released while marked as carried: no target takes it, so it flies home.
  s.object->SetSendoArrastado(true);
  s.object->mouseReleased({300, 300, 0});
  EXPECT_TRUE(s.object->GetVoltandoParaOrigem());
  EXPECT_FALSE(play.VerifyDraggedToSomePolygon(s.object));
  EXPECT_FALSE(play.CheatMode());
  play.Select(s.object);
  EXPECT_EQ(play.SelectedObject(), nullptr);
}

// SetLeft clamps ordinary objects: -30 becomes 0 and 790 becomes 750. Inventory items skip the
// clamp and keep -30.
TEST(PhxDragable_Limits, InsideTheProjectUnlessInventory) {
  DragScene s;
  s.object->SetLeft(-30);
  EXPECT_FLOAT_EQ(s.object->GetLeft(), 0);
  s.object->SetLeft(790);
  EXPECT_FLOAT_EQ(s.object->GetLeft(), 750);  // the project is 800 wide
  auto* item = s.Place<TInventoryObject>(0, 0);
  item->SetLeft(-30);
  EXPECT_FLOAT_EQ(item->GetLeft(), -30);
}

// Inventory items are not saveable. A drop over nothing queues one "place" sound delayed 1.2 s.
// For 0.4 s the item swells to scale 1.2 and shrinks back at its drop corner (400 - 10 = 390),
// then flies home to (50, 600) at scale 1.
TEST(PhxInventory_Drag, FailedDropSwellsWaitsFliesHomeAndPlacesLater) {
  DragScene s;
  auto* item = s.Place<TInventoryObject>(50, 600);
  EXPECT_FALSE(item->GetSaveable());
  s.Click(item, 60, 610);
  EXPECT_EQ(TScenePlay(s.engine.get()).SelectedObject(), item);
  s.Carry(400, 300);
  s.engine->GetSonsATocar().clear();
  s.Click(item, 400, 300);
  ASSERT_EQ(s.engine->GetSonsATocar().size(), 1u);
  EXPECT_EQ(s.engine->GetSonsATocar()[0]->FName, "place");
  EXPECT_FLOAT_EQ(s.engine->GetSonsATocar()[0]->GetDelay(), 1.2f);

  float largest = 0;
  for (int i = 0; i < 4; ++i) {  // 0.4 s: swells to 1.2 and back, in place
    item->Update(0.1f);
    largest = std::max(largest, item->GetScaleX());
    EXPECT_FLOAT_EQ(item->GetLeft(), 390);
  }
  EXPECT_FLOAT_EQ(largest, 1.2f);
  s.Fly(item, 1.2f);
  EXPECT_FLOAT_EQ(item->GetLeft(), 50);
  EXPECT_FLOAT_EQ(item->GetTop(), 600);
  EXPECT_FLOAT_EQ(item->GetScaleX(), 1);
}

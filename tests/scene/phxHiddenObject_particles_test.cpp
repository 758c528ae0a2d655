/*
 * Checks the particle layer, the particle-number control and the three sparkle kinds under a
 * ParticleScene. Its data folder holds sample effects, and its script counts the endings reported
 * through the layer's OnParticleEnded name. Records are built per stream version, read with
 * LoadFromStream, must be consumed in full and are saved back in the version-90 layout. A layer
 * takes its system from the engine's manual particle manager on Play or AutoPlay, and Update
 * places it at the layer's left and top plus its particle offset. The tests check that the system
 * goes back when it ends, before a save, when the layer is deleted and when the engine is reset.
 */
#include "scene/phxHiddenObject_particles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/zgl_timers.h"
#include "scene/phxHiddenObject_random.h"
#include "scene/phxHiddenObject_sceneplay.h"
#include "tests/scene/drag_scene.h"
#include "tests/scene/scene_records.h"
#include "tools/lib/particle_samples.h"

using namespace phxHiddenObject;
using namespace scene_records;
using scene_test::DragScene;
using scene_test::SceneFixture;

namespace {

// Writes the sample effect Sample as the data folder's particle effect Name.
void WriteEffect(SceneFixture& F, const std::string& Sample, const std::string& Name) {
  // Writing empty content creates the file and yields its path, which the effect is then saved
  // over. The name set here is the one that layers and the engine look up.
  phxParticle::TPHXParticleEffect effect;
  tools::BuildSampleEffect(Sample, effect);
  effect.SetName(Name);
  const std::string file = F.dir.write("data/particles/" + Name + ".phxpar", "");
  effect.SaveToFile(file);
}

// A fixture whose data folder holds a burst ("burst", a finite emission), a stream ("stream",
// endless) and the sparkles' effect, and whose script counts the endings it is told of.
struct ParticleScene : SceneFixture {
  ParticleScene() {
    // Layers read "burst" and "stream", and "sparkle" is the effect named in every sparkle record.
    WriteEffect(*this, "mapexplode", "burst");
    WriteEffect(*this, "blue", "stream");
    WriteEffect(*this, "greenunlock", "sparkle");
    // The script keeps a global count that Ended raises, and Endings() hands it back through
    // ExecuteEvent.
    engine->ExecuteScript(
        "ended = 0 function Ended(s) ended = ended + 1 end function Endings() return ended end");
  }
  int32_t Endings() { return engine->ExecuteEvent(nullptr, "Endings"); }
  // A layer read from a record that names the effect and does not play it yet.
  TPHXLayerParticle* Layer(const std::string& Effect, float X, float Y);
  // Layers take their systems from this manager, and its alive and dead counts show whether each
  // system went back.
  phxParticle::TPHXParticleManager& Manual() { return *engine->GetParticlesManuais(); }
};

std::string ParticleLayerRecord(TPHXGuiEngine* Engine, uint32_t Version, bool AutoPlay,
                                const std::string& Effect) {
  // After the dragable block come particle x 12, y 8, the effect name, the auto-play byte, the
  // ending callback "Ended", speed 1.5 and a closing byte that the reader must consume.
  return DragableRecord(Engine, Version) + Le32(12) + Le32(8) + Wide(Effect) + OneByte(AutoPlay) +
         Wide("Ended") + F32(1.5f) + OneByte(0x74);
}

std::string SparkleRecord(TPHXGuiEngine* Engine, uint32_t Version, const std::string& Owner) {
  // A sparkle appends its wait time 3.5, its owner's name and one more byte to a non-playing
  // particle block for "sparkle".
  return ParticleLayerRecord(Engine, Version, false, "sparkle") + F32(3.5f) + Wide(Owner) + OneByte(1);
}

std::string HintSparkleRecord(TPHXGuiEngine* Engine, uint32_t Version) {
  // Hint sparkles add the hint position 7. Later versions add an active byte at 49 (written as 0,
  // so the read leaves the sparkle inactive), the inventory item at 57, the scene item at 61 and
  // the OnHint callback at 62.
  std::string bytes = SparkleRecord(Engine, Version, "") + Le32(7);
  if (Version >= 49) bytes += OneByte(0);
  if (Version >= 57) bytes += Wide("inv");
  if (Version >= 61) bytes += Wide("scene");
  if (Version >= 62) bytes += Wide("OnHint");
  return bytes;
}

std::string SuperSparkleRecord(TPHXGuiEngine* Engine, uint32_t Version) {
  // Super sparkles add an active byte of 0, then counted lists: one inventory item and two scene
  // items. Version 78 adds a counted list of variables that must be zero, then come the bar text
  // (79), the level (83) and the pop-up (85).
  std::string bytes = SparkleRecord(Engine, Version, "") + OneByte(0);
  bytes += Le32(1) + Wide("coin") + Le32(2) + Wide("door") + Wide("chest");
  if (Version >= 78) bytes += Le32(1) + Wide("opened");
  if (Version >= 79) bytes += Wide("bar");
  if (Version >= 83) bytes += Wide("cave");
  if (Version >= 85) bytes += Wide("popup");
  return bytes;
}

// The record's offset 12, 8 and speed 1.5 are overridden after the read. A layer at 200, 100
// therefore places its system at 210, 110.
TPHXLayerParticle* ParticleScene::Layer(const std::string& Effect, float X, float Y) {
  auto* layer = NewControl<TPHXLayerParticle>(engine.get(), engine->GetRoot());
  TMemoryStream in = StreamOf(ParticleLayerRecord(engine.get(), 90, false, Effect));
  layer->LoadFromStream(in);
  layer->SetLeft(X);
  layer->SetTop(Y);
  layer->SetParticleX(10);
  layer->SetParticleY(10);
  layer->SetSpeed(1);
  return layer;
}

}  // namespace

TEST(PhxLayerParticle_Stream, TheBlockEndsWithItsLetterAndAutoPlayStartsOnRead) {
  ParticleScene f;
  auto* layer = NewControl<TPHXLayerParticle>(f.engine.get(), f.engine->GetRoot());
  TMemoryStream in = StreamOf(ParticleLayerRecord(f.engine.get(), 90, false, "burst"));
  layer->LoadFromStream(in);
  // Remaining() is 0 only if the closing byte was read, and saving the read layer must give back
  // the same bytes.
  EXPECT_EQ(in.Remaining(), 0);
  EXPECT_EQ(layer->GetParticleX(), 12);
  EXPECT_EQ(layer->GetParticleY(), 8);
  EXPECT_EQ(layer->GetParticleName(), "burst");
  EXPECT_EQ(layer->GetOnParticleEnded(), "Ended");
  EXPECT_FLOAT_EQ(layer->GetSpeed(), 1.5f);
  EXPECT_EQ(layer->GetParticle(), nullptr);
  TMemoryStream out;
  layer->SaveToStream(out);
  EXPECT_EQ(out.ToString(), ParticleLayerRecord(f.engine.get(), 90, false, "burst"));

  auto* playing = NewControl<TPHXLayerParticle>(f.engine.get(), f.engine->GetRoot());
  playing->SetLeft(300);
  TMemoryStream autoIn = StreamOf(ParticleLayerRecord(f.engine.get(), 90, true, "burst"));
  playing->LoadFromStream(autoIn);
  // With auto-play, the read alone takes a system and starts it, parked at x -1000. The first
  // Update, even of zero seconds, moves it to the layer's corner plus 12, 8.
  ASSERT_NE(playing->GetParticle(), nullptr);
  EXPECT_TRUE(playing->GetParticle()->GetActive());
  EXPECT_FLOAT_EQ(playing->GetParticle()->GetPosition().X, -1000);  // out of sight until placed
  playing->Update(0);
  EXPECT_FLOAT_EQ(playing->GetParticle()->GetPosition().X, playing->GetLeft() + 12);
  EXPECT_FLOAT_EQ(playing->GetParticle()->GetPosition().Y, playing->GetTop() + 8);
}

TEST(PhxLayerParticle_Play, PlaysEndsOnceAndGivesItsSystemBack) {
  ParticleScene f;
  auto* layer = f.Layer("burst", 200, 100);
  layer->Play(0);
  f.engine->Update(0.05f);
  TPHXParticleSystem* system = layer->GetParticle();
  ASSERT_NE(system, nullptr);
  EXPECT_GT(system->GetParticles().GetCount(), 0);
  EXPECT_FLOAT_EQ(system->GetPosition().X, 210);
  EXPECT_FLOAT_EQ(system->GetPosition().Y, 110);
  // Played at once and updated through the engine, the burst counts as alive in the manual
  // manager. The loop then waits up to 3 s for the layer to drop it.
  EXPECT_EQ(f.Manual().GetSystemsAliveCount(), 1);
  for (int i = 0; i < 60 && layer->GetParticle(); ++i) f.engine->Update(0.05f);
  EXPECT_EQ(layer->GetParticle(), nullptr);
  // The ending is told once, and later updates do not tell it again. Every system is back in the
  // pool, so the dead count equals the manager's quota.
  EXPECT_EQ(f.Endings(), 1);
  for (int i = 0; i < 10; ++i) f.engine->Update(0.05f);
  EXPECT_EQ(f.Endings(), 1);
  EXPECT_EQ(f.Manual().GetSystemsAliveCount(), 0);
  EXPECT_EQ(f.Manual().GetSystemsDeadCount(), f.Manual().GetQuota());
}

TEST(PhxLayerParticle_Play, ADelayedStartWaitsForVisibleTime) {
  ParticleScene f;
  auto* layer = f.Layer("stream", 0, 0);
  layer->Play(2);
  // Three half-second updates leave 0.5 s of the 2 s delay to run.
  for (int i = 0; i < 3; ++i) layer->Update(0.5f);
  layer->SetVisible(false);  // hiding stops the layer: the countdown is cancelled
  EXPECT_FLOAT_EQ(layer->GetPlayIn(), -1);
  EXPECT_TRUE(layer->GetEnded());
  EXPECT_FALSE(layer->GetAutoPlay());
  // When played again, 1.5 s is not enough, but the further 0.6 s reaches 2.1 s and the system
  // starts. The stream is endless, so the layer turns AutoPlay on and is not marked ended.
  layer->Play(2);
  for (int i = 0; i < 3; ++i) layer->Update(0.5f);
  EXPECT_EQ(layer->GetParticle(), nullptr);
  layer->Update(0.6f);
  ASSERT_NE(layer->GetParticle(), nullptr);
  EXPECT_TRUE(layer->GetParticle()->GetActive());
  EXPECT_TRUE(layer->GetAutoPlay());  // an endless effect plays on by itself
  EXPECT_FALSE(layer->GetEnded());
}

TEST(PhxLayerParticle_Save, ASavedSceneHoldsNoEffectAndEachEndingIsToldOnce) {
  ParticleScene f;
  auto* burst = f.Layer("burst", 0, 0);
  auto* stream = f.Layer("stream", 0, 0);
  for (TPHXLayerParticle* layer : {burst, stream}) {
    layer->Play(0);
    layer->Update(0.05f);
    ASSERT_NE(layer->GetParticle(), nullptr);
  }
  // BeforeSave drops both systems. Only the burst, a finite effect, reports its ending, and no
  // later update reports it again.
  EXPECT_TRUE(burst->BeforeSave());
  stream->BeforeSave();
  EXPECT_EQ(burst->GetParticle(), nullptr);
  EXPECT_EQ(stream->GetParticle(), nullptr);
  EXPECT_EQ(f.Endings(), 1);  // the finite burst only
  for (int i = 0; i < 5; ++i) f.engine->Update(0.05f);
  EXPECT_EQ(f.Endings(), 1);
  EXPECT_EQ(f.Manual().GetSystemsAliveCount(), 0);
}

TEST(PhxLayerParticle_Life, DestroyingTheLayerGivesItsSystemBack) {
  ParticleScene f;
  auto* layer = f.Layer("stream", 0, 0);
  layer->Play(0);
  layer->Update(0.2f);
  TPHXParticleSystem* system = layer->GetParticle();
  ASSERT_NE(system, nullptr);
  // Deleting the layer kills its system at once and clears its particles. The next manager update
  // removes it from the alive count.
  delete layer;
  EXPECT_FALSE(system->GetAlive());
  EXPECT_EQ(system->GetParticles().GetCount(), 0);
  f.engine->Update(0);
  EXPECT_EQ(f.Manual().GetSystemsAliveCount(), 0);
}

TEST(PhxParticle_Control, ANewEffectNumberGivesTheOldSystemBack) {
  ParticleScene f;
  WriteEffect(f, "blue", "sparkle1");
  WriteEffect(f, "red", "sparkle2");
  // Both effects are loaded into the engine so that the control can be given numbers 1 and 2.
  f.engine->loadParticleEffect("sparkle1");
  f.engine->loadParticleEffect("sparkle2");
  auto* control = NewControl<TPHXParticle>(f.engine.get(), f.engine->GetRoot());
  control->SetTipoParticula(1);
  TPHXParticleSystem* first = control->GetSystem();
  ASSERT_NE(first, nullptr);
  // Changing the number gives the first system back, and after the manager updates, only the new
  // one is alive.
  control->SetTipoParticula(2);
  ASSERT_NE(control->GetSystem(), nullptr);
  EXPECT_FALSE(first->GetAlive());
  f.engine->GetParticles()->Update(0);
  EXPECT_EQ(f.engine->GetParticles()->GetSystemsAliveCount(), 1);

  control->SetLeft(40);
  // Update places the control's system at the control's left edge, 40.
  control->Update(0.1f);
  EXPECT_FLOAT_EQ(control->GetSystem()->GetPosition().X, 40);

  // A system that ended went back to the pool: the control no longer moves it.
  TPHXParticleSystem* second = control->GetSystem();
  // The killed system returns to the pool, and AdicionaParticula may hand it out for another
  // effect at 500, 500. The control's Update then drops its pointer instead of moving that system,
  // which stays at x 500.
  second->SetAlive(false);
  f.engine->GetParticles()->Update(0);
  TPHXParticleSystem* other = f.engine->AdicionaParticula("sparkle1", 500, 500);
  control->Update(0.1f);
  EXPECT_EQ(control->GetSystem(), nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_FLOAT_EQ(other->GetPosition().X, 500);
  TMemoryStream out;
  // The saved block still ends with the number 2 as Le32, even after the system is gone.
  control->SaveToStream(out);
  EXPECT_EQ(out.ToString().substr(out.ToString().size() - 4), Le32(2));
}

TEST(PhxSparkle_Stream, GatesOfTheHintAndTheClickableSparkles) {
  ParticleScene f;
  // Each hint-sparkle gate is read on both sides of its version. The whole record must be consumed
  // each time, and the fields before the gates read the same in every version.
  for (uint32_t version : {48u, 49u, 56u, 57u, 60u, 61u, 62u}) {
    auto* sparkle = NewControl<TPHXSparkleNew>(f.engine.get(), f.engine->GetRoot());
    TMemoryStream in = StreamOf(HintSparkleRecord(f.engine.get(), version));
    sparkle->LoadFromStream(in);
    EXPECT_EQ(in.Remaining(), 0) << version;
    EXPECT_FLOAT_EQ(sparkle->GetWaitTime(), 3.5f);
    EXPECT_EQ(sparkle->GetHintPos(), 7);
    EXPECT_EQ(sparkle->GetActive(), version < 49) << version;
    EXPECT_EQ(sparkle->GetItemInventario(), version >= 57 ? "inv" : "") << version;
    EXPECT_EQ(sparkle->GetItemNaCena(), version >= 61 ? "scene" : "") << version;
    EXPECT_EQ(sparkle->GetOnHint(), version >= 62 ? "OnHint" : "") << version;
  }
  // Super sparkles are read the same way. Only the version-85 read, the newest gate, is saved
  // back, and it must equal the version-90 record.
  for (uint32_t version : {77u, 78u, 79u, 82u, 83u, 84u, 85u}) {
    auto* sparkle = NewControl<TPHXSparkleSuper>(f.engine.get(), f.engine->GetRoot());
    TMemoryStream in = StreamOf(SuperSparkleRecord(f.engine.get(), version));
    sparkle->LoadFromStream(in);
    EXPECT_EQ(in.Remaining(), 0) << version;
    EXPECT_FALSE(sparkle->GetActive());
    EXPECT_EQ(sparkle->GetCondicoes().GetItemsInventario(), std::vector<std::string>{"coin"});
    EXPECT_EQ(sparkle->GetCondicoes().GetItemsNaCena(), (std::vector<std::string>{"door", "chest"}));
    EXPECT_EQ(sparkle->GetCondicoes().GetVariaveisIntegerValendoZero().size(), version >= 78 ? 1u : 0u);
    EXPECT_EQ(sparkle->GetBlackBarText(), version >= 79 ? "bar" : "") << version;
    EXPECT_EQ(sparkle->GetLevelToLoad(), version >= 83 ? "cave" : "") << version;
    EXPECT_EQ(sparkle->GetPopUp(), version >= 85 ? "popup" : "") << version;
    if (version != 85) continue;
    TMemoryStream out;
    sparkle->SaveToStream(out);
    EXPECT_EQ(out.ToString(), SuperSparkleRecord(f.engine.get(), 90));
  }
  // A version-62 hint record holds every hint gate, so its saved form equals the version-90
  // record.
  auto* hint = NewControl<TPHXSparkleNew>(f.engine.get(), f.engine->GetRoot());
  TMemoryStream in = StreamOf(HintSparkleRecord(f.engine.get(), 62));
  hint->LoadFromStream(in);
  TMemoryStream out;
  hint->SaveToStream(out);
  EXPECT_EQ(out.ToString(), HintSparkleRecord(f.engine.get(), 90));
}

TEST(PhxSparkle_Create, NumbersWaitTimesAndOwners) {
  ParticleScene f;
  // A fixed seed keeps the random wait times reproducible.
  SceneRandomize(7);
  auto* container = NewControl<TPHXGameContainer>(f.engine.get(), f.engine->GetRoot());
  auto* first = NewControl<TPHXSparkle>(f.engine.get(), container);
  auto* hint = NewControl<TPHXSparkleNew>(f.engine.get(), container);
  auto* second = NewControl<TPHXSparkle>(f.engine.get(), container);
  // The plain sparkles here are numbered 1 and 3, while the hint sparkle created between them is
  // numbered 1.
  EXPECT_EQ(first->SparkleIndex, 1);
  EXPECT_EQ(hint->SparkleIndex, 1);  // hint sparkles count among themselves
  EXPECT_EQ(second->SparkleIndex, 3);
  // Each new plain sparkle draws a wait time from 2 to 5.99 seconds and is not dragable.
  for (int i = 0; i < 50; ++i) {
    auto* sparkle = NewControl<TPHXSparkle>(f.engine.get(), container);
    EXPECT_GE(sparkle->GetWaitTime(), 2.0f);
    EXPECT_LE(sparkle->GetWaitTime(), 5.99f + 1e-5f);
    EXPECT_FALSE(sparkle->GetDragable());
  }
  // The owner is looked up while the block is read: it must come first.
  auto* owner = NewControl<TPHXLayer>(f.engine.get(), container);
  owner->SetName("chest");
  auto* owned = NewControl<TPHXSparkle>(f.engine.get(), container);
  TMemoryStream in = StreamOf(SparkleRecord(f.engine.get(), 90, "chest"));
  // "chest" exists before the read, so the sparkle attaches to it and is renamed "sparkle" plus
  // the owner's name.
  owned->LoadFromStream(in);
  EXPECT_EQ(owned->GetAttachedToControl(), owner);
  EXPECT_EQ(owned->GetName(), "sparklechest");
  auto* orphan = NewControl<TPHXSparkle>(f.engine.get(), container);
  TMemoryStream later = StreamOf(SparkleRecord(f.engine.get(), 90, "latecomer"));
  // "latecomer" appears only after the read, so the sparkle stays unattached and is not hidden by
  // an owner.
  orphan->LoadFromStream(later);
  NewControl<TPHXLayer>(f.engine.get(), container)->SetName("latecomer");
  EXPECT_EQ(orphan->GetAttachedToControl(), nullptr);
  EXPECT_FALSE(orphan->HiddenByOwner());
}

TEST(PhxSparkle_Cycle, PlaysWaitsAfterTheEffectDiedAndPlaysAgain) {
  ParticleScene f;
  auto* sparkle = NewControl<TPHXSparkle>(f.engine.get(), f.engine->GetRoot());
  // With a wait time of 1, an idle visible sparkle sets PlayIn to 1 on its first update.
  sparkle->SetWaitTime(1);
  sparkle->Update(0.1f);
  EXPECT_FLOAT_EQ(sparkle->GetPlayIn(), 1);  // idle and visible: it waits
  int starts = 0;
  bool wasRunning = false;
  for (int i = 0; i < 120; ++i) {
    f.engine->Update(0.05f);
    // starts counts the updates where a system appears after none. Two starts within 6 s show that
    // the wait-and-play cycle repeats.
    const bool running = sparkle->GetParticle() != nullptr;
    if (running && !wasRunning) ++starts;
    wasRunning = running;
  }
  EXPECT_GE(starts, 2);
}

TEST(PhxSparkle_Owner, ACarriedOrHeldOrHiddenOwnerHidesTheSparkle) {
  DragScene s;
  s.object->SetName("gem");
  auto* sparkle = NewControl<TPHXSparkle>(s.engine.get(), s.scene);
  sparkle->SetAttachedTo("gem");
  EXPECT_FALSE(sparkle->HiddenByOwner());
  // Being dragged, being the scene's selection or being invisible: each of these in the owner
  // hides the sparkle.
  s.object->SetSendoArrastado(true);
  EXPECT_TRUE(sparkle->HiddenByOwner());
  s.object->SetSendoArrastado(false);
  TScenePlay(s.engine.get()).Select(s.object);
  EXPECT_TRUE(sparkle->HiddenByOwner());
  TScenePlay(s.engine.get()).Drop();
  s.object->SetVisible(false);
  EXPECT_TRUE(sparkle->HiddenByOwner());
}

TEST(PhxSparkle_Hint, FollowsItsOwnerAndAHiddenOneDoesNotStopEveryFrame) {
  ParticleScene f;
  auto* owner = NewControl<TPHXLayer>(f.engine.get(), f.engine->GetRoot());
  owner->SetName("vase");
  auto* hint = NewControl<TPHXSparkleNew>(f.engine.get(), f.engine->GetRoot());
  hint->SetAttachedTo("vase");
  hint->Update(0.1f);
  EXPECT_TRUE(hint->GetVisible());
  // An owner that is not focusable hides the hint sparkle on the next update.
  owner->SetFocusable(false);
  hint->Update(0.1f);
  EXPECT_FALSE(hint->GetVisible());
  const uint32_t resets = zgl::timerResets;
  // Ten more updates while hidden leave zgl::timerResets unchanged.
  for (int i = 0; i < 10; ++i) hint->Update(0.1f);
  EXPECT_EQ(zgl::timerResets, resets);
  owner->SetFocusable(true);
  // The sparkle's own Active flag also hides and shows it.
  hint->SetActive(false);
  hint->Update(0.1f);
  EXPECT_FALSE(hint->GetVisible());
  hint->SetActive(true);
  hint->Update(0.1f);
  EXPECT_TRUE(hint->GetVisible());
}

TEST(PhxSparkle_Conditions, CheckedPastHalfASecondSceneItemsFirst) {
  ParticleScene f;
  auto* door = NewControl<TPHXLayer>(f.engine.get(), f.engine->GetRoot());
  door->SetName("door");
  auto* sparkle = NewControl<TPHXSparkleSuper>(f.engine.get(), f.engine->GetRoot());
  TPHXSparkleSuperCondicoes& conditions = sparkle->GetCondicoes();
  // "nothing" names no control, while "door" does. The variable "opened" holds 3, not zero.
  conditions.GetItemsNaCena() = {"nothing", "door"};
  conditions.GetVariaveisIntegerValendoZero() = {"opened"};
  f.engine->getInteger("opened", 3);
  door->SetFocusable(false);
  // The check runs only once more than 0.5 s has gathered. 0.25 + 0.25 is not enough, the extra
  // 0.01 is, and the unfocusable door then hides the sparkle.
  conditions.VerificaCondicoes(0.25f);
  conditions.VerificaCondicoes(0.25f);  // exactly 0.5: not yet
  EXPECT_TRUE(sparkle->GetVisible());
  conditions.VerificaCondicoes(0.01f);
  EXPECT_FALSE(sparkle->GetVisible());
  door->SetFocusable(true);
  conditions.VerificaCondicoes(0.6f);
  EXPECT_TRUE(sparkle->GetVisible());  // the scene items decide; the variable is not asked

  // With no scene items, the variables decide. "fresh" is made with 0 and "opened" holds 3, so the
  // sparkle is hidden.
  conditions.GetItemsNaCena().clear();
  conditions.GetVariaveisIntegerValendoZero() = {"fresh", "opened"};
  conditions.VerificaCondicoes(0.6f);
  EXPECT_FALSE(sparkle->GetVisible());
  EXPECT_EQ(f.engine->getInteger("fresh", 9)->GetValue(), 0);  // made with 0 by the check
}

namespace {

class HintBarScene : public TPHXGameContainer {
  PHX_GUI_CLASS(HintBarScene, TPHXGameContainer)

 public:
  using TPHXGameContainer::TPHXGameContainer;
  void BlackHint(const std::string& AText, int32_t ANumber) override {
    // Only the last call is kept.
    shown = AText + " " + std::to_string(ANumber);
  }
  std::string shown;
};

}  // namespace

TEST(PhxSparkle_Click, ShowsItsBarAsksForItsSceneAndOpensItsPopUp) {
  ParticleScene f;
  auto* scene = NewControl<HintBarScene>(f.engine.get(), f.engine->GetRoot());
  auto* popup = NewControl<TPHXControl>(f.engine.get(), f.engine->GetRoot());
  popup->SetName("note");
  auto* sparkle = NewControl<TPHXSparkleSuper>(f.engine.get(), scene);
  // Super sparkles are focusable and show the "lupa" cursor.
  EXPECT_TRUE(sparkle->GetFocusable());
  EXPECT_EQ(sparkle->GetCursor(), "lupa");
  sparkle->SetBlackBarText("A loose stone.");
  sparkle->SetLevelToLoad("cave");
  sparkle->SetPopUp("note");
  f.Run(1);  // level requests are taken only after half a second
  // A release shows the bar text with -1 and requests the level name exactly as given. It also
  // starts the animation of the control named by PopUp.
  sparkle->mouseReleased({0, 0, 0});
  EXPECT_EQ(scene->shown, "A loose stone. -1");
  EXPECT_EQ(f.engine->GetLevelToLoad(), "cave");
  EXPECT_TRUE(popup->GetAnimation().GetActive());
}

TEST(PhxLayerParticle_Life, AnEngineFreesTheLayersBurningInItBeforeItsParticles) {
  ParticleScene f;
  auto* layer = f.Layer("stream", 0, 0);
  // The layer holds a live system when the engine is reset, and the test passes if the teardown
  // completes.
  layer->Play(0);
  layer->Update(0.1f);
  ASSERT_NE(layer->GetParticle(), nullptr);
  f.engine.reset();  // the layer gives its system back while the managers still stand
  SUCCEED();
}

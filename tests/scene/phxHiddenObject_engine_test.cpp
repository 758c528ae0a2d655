/*
 * Tests TPHXGuiEngineEX through SceneFixture, which provides the engine, recording sound and music
 * backends, Data to put files under the data folders and Run to advance time. The cases cover
 * effect queueing and delays, stream lookup and volume, and stream fade-outs. They also cover
 * lower-case music names, the half-second throttle on level requests, ambience saving and loading,
 * and window hide and centre animations. The rest check returning a held inventory item with the
 * right button, the global engine pointer and delayed hint-bar jobs. A delay that ends exactly on
 * zero behaves differently by kind: a delayed effect plays in that update, while a delayed hint
 * bar waits for the next one.
 */
#include "scene/phxHiddenObject_engine.h"

#include <gtest/gtest.h>

#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxGuiProject.h"
#include "scene/phxHiddenObject_ambience.h"
#include "scene/phxHiddenObject_container.h"
#include "tests/DevuredLib/phxGuiBytes.h"
#include "tests/scene/scene_fixture.h"

using namespace phxHiddenObject;
using scene_test::SceneFixture;

TEST(PhxEngineEX_Sound, SilentEffectVolumeQueuesAndStreamsNothing) {
  SceneFixture f;
  f.Data("musicsfx/sfx/boom.ogg");
  // At zero effect volume PlaySfx queues nothing, and PlayStream refuses with 0 without opening a
  // stream.
  f.engine->SetSFXVolume(0);
  f.engine->PlaySfx("boom", false, 1.5f, 1);
  EXPECT_TRUE(f.engine->GetSonsATocar().empty());
  EXPECT_EQ(f.engine->PlayStream("boom", 0, 100, false), 0);
  EXPECT_EQ(f.sound.Count("stream"), 0);
}

TEST(PhxEngineEX_Sound, DelayedEffectPlaysWhenItsDelayReachesZero) {
  SceneFixture f;
  f.Data("musicsfx/sfx/boom.ogg");
  f.engine->LoadSfx("boom");
  ASSERT_TRUE(f.music.SfxLoaded("boom"));
  // The 1.5 s delay queues the effect instead of playing it.
  f.engine->PlaySfx("boom", false, 1.5f, 0.3f);
  ASSERT_EQ(f.engine->GetSonsATocar().size(), 1u);
  EXPECT_EQ(f.engine->GetSonsATocar()[0]->FVolume, 100);  // the factor is not kept
  // 1.25 s leaves 0.25 s of the delay, so nothing has played yet.
  f.Run(1.25f);
  EXPECT_EQ(f.sound.Count("play"), 0);
  f.engine->Update(0.25f);  // exactly 0 left: it plays in this frame
  EXPECT_EQ(f.sound.Count("play"), 1);
  EXPECT_TRUE(f.engine->GetSonsATocar().empty());
  f.engine->PlaySfx("missing", false, 0, 1);  // not loaded: nothing plays
  EXPECT_EQ(f.sound.Count("play"), 1);
}

TEST(PhxEngineEX_Sound, StreamsSearchTheSoundFoldersAndScaleByTheEffectVolume) {
  SceneFixture f;
  f.Data("musicsfx/voice over/hello.ogg");
  f.Data("videos/intro.ogg");
  // A name found in none of the sound folders gives 0.
  EXPECT_EQ(f.engine->PlayStream("absent", 0, 100, false), 0);
  // The first stream gets id 1 and the global StreamId follows it; 50 percent of the fixture's
  // effect volume of 0.8 gives 0.4.
  const int32_t id = f.engine->PlayStream("hello", 0, 50, false);
  EXPECT_EQ(id, 1);
  EXPECT_EQ(StreamId, 1);
  ASSERT_EQ(f.sound.Count("stream"), 1);
  EXPECT_NE(f.sound.calls.back().file.find("voice over/hello.ogg"), std::string::npos);
  EXPECT_FLOAT_EQ(f.sound.calls.back().volume, 0.4f);

  // A delayed stream returns 0 at once; after 0.25 s it has not started, and after 0.75 s in total
  // it has.
  EXPECT_EQ(f.engine->PlayStream("intro", 0.5f, 100, true), 0);  // delayed
  f.Run(0.25f);
  EXPECT_EQ(f.sound.Count("stream"), 1);
  f.Run(0.5f);
  ASSERT_EQ(f.sound.Count("stream"), 2);
  EXPECT_FLOAT_EQ(f.sound.calls.back().volume, 0.8f);  // the effect volume, not the percent
  EXPECT_EQ(StreamId, 2);
  // Ambience does not look in the videos folder, so the same name fails there.
  EXPECT_EQ(f.engine->PlaySomAmbiente("intro", 0, 100, true), 0);  // no videos for ambience
}

TEST(PhxEngineEX_Sound, StreamFadeOutReachesSilenceAfterTwoSeconds) {
  SceneFixture f;
  // Fades stream 3, pushed straight into the fade-out list.
  f.engine->GetSonsAFadeOut().push_back(std::make_unique<TStreamAFadeOut>(f.engine.get(), 3));
  f.Run(1.75f);
  // After 1.75 s the fade is still running and not yet silent; its first volume was the music
  // volume of 0.5 scaled by 0.875.
  ASSERT_EQ(f.engine->GetSonsAFadeOut().size(), 1u);
  EXPECT_GT(f.sound.calls.back().volume, 0);
  EXPECT_FLOAT_EQ(f.sound.calls.front().volume, 0.5f * 0.875f);  // from the music volume
  f.engine->Update(0.25f);
  // At 2 s the fade ends: the last call sets stream 3 to 0 and the entry is removed.
  EXPECT_TRUE(f.engine->GetSonsAFadeOut().empty());
  EXPECT_EQ(f.sound.calls.back().id, 3);
  EXPECT_FLOAT_EQ(f.sound.calls.back().volume, 0);
}

TEST(PhxEngineEX_Sound, MusicIsKnownByItsLowerCaseName) {
  SceneFixture f;
  f.Data("musicsfx/music/theme.ogg");
  // A mixed-case request loads the music and names it in lower case.
  f.engine->PlayMusic("ThEmE", true);
  EXPECT_TRUE(f.music.MusicLoaded("theme"));
  ASSERT_EQ(f.music.Musics().size(), 1u);
  EXPECT_EQ(f.music.Musics()[0]->GetName(), "theme");
  // With no file for the name, nothing is added.
  f.engine->PlayMusic("nothing", true);
  EXPECT_EQ(f.music.Musics().size(), 1u);
}

TEST(PhxEngineEX_Levels, RequestsWithinHalfASecondAreRefusedButStopAmbience) {
  SceneFixture f;
  f.Data("musicsfx/sfx/wind.ogg");
  auto* ambience = NewControl<TPHXSFXAmbience>(f.engine.get(), f.engine->GetRoot());
  ambience->SetSfxName("wind");
  ambience->SetActive(true);
  // After one update the active ambience runs a stream with an expected volume of 75.
  f.engine->Update(0.25f);
  ASSERT_EQ(f.music.Ambients().size(), 1u);
  EXPECT_FLOAT_EQ(f.music.Ambients()[0]->GetVolumeEsperado(), 75);

  f.engine->SetLevelToLoad("a");  // 0.25 s after creation: refused
  EXPECT_EQ(f.engine->GetLevelToLoad(), "");
  EXPECT_FLOAT_EQ(f.music.Ambients()[0]->GetVolumeEsperado(), 0);  // but the ambience stops
  // A request 0.75 s after creation is taken; the next one, 0.25 s later, is refused and b stays;
  // 0.5 s after that, d is taken.
  f.Run(0.5f);
  f.engine->SetLevelToLoad("b");
  EXPECT_EQ(f.engine->GetLevelToLoad(), "b");
  f.Run(0.25f);
  f.engine->SetLevelToLoad("c");
  EXPECT_EQ(f.engine->GetLevelToLoad(), "b");
  f.Run(0.5f);
  f.engine->SetLevelToLoad("d");
  EXPECT_EQ(f.engine->GetLevelToLoad(), "d");
  // An empty request is accepted at once, even right after d.
  f.engine->SetLevelToLoad("");
  EXPECT_EQ(f.engine->GetLevelToLoad(), "");
}

TEST(PhxEngineEX_Ambience, StreamBlockRoundTripAndInactiveLoadStartsNothing) {
  SceneFixture f;
  auto* ambience = NewControl<TPHXSFXAmbience>(f.engine.get(), f.engine->GetRoot());
  // A new ambience starts at (1300, 10).
  EXPECT_EQ(ambience->GetLeft(), 1300);
  EXPECT_EQ(ambience->GetTop(), 10);
  ambience->SetSfxName("rain");
  ambience->SetVolume(40);
  phxStreams::TMemoryStream stream;
  ambience->SaveToStream(stream);

  auto* back = NewControl<TPHXSFXAmbience>(f.engine.get(), f.engine->GetRoot());
  stream.SetPosition(0);
  back->LoadFromStream(stream);
  EXPECT_EQ(back->GetSfxName(), "rain");
  EXPECT_FLOAT_EQ(back->GetVolume(), 40);
  // The loaded copy is inactive, so even with the file now present an update starts no ambient
  // stream and the index stays -1.
  EXPECT_FALSE(back->GetActive());
  f.Data("musicsfx/sfx/rain.ogg");
  f.engine->Update(0.1f);
  EXPECT_TRUE(f.music.Ambients().empty());
  EXPECT_EQ(back->GetStreamIndex(), -1);
}

TEST(PhxEngineEX_Windows, FadeHideKeepsThePlaceAndLeavesTheWindowAtAlphaZero) {
  SceneFixture f;
  auto* window = NewControl<phxGuiControls::TPHXWindow>(f.engine.get(), f.engine->GetRoot());
  window->SetName("dlg");
  window->SetLeft(100);
  window->SetTop(50);
  // Four 0.25 s updates cover the 0.5 s fade twice; the window keeps its place, ends at alpha 0
  // and stays in the tree.
  f.engine->HideWindow("dlg", 0.5f, anFade);
  for (int i = 0; i < 4; ++i) window->Update(0.25f);
  EXPECT_FLOAT_EQ(window->GetLeft(), 100);
  EXPECT_FLOAT_EQ(window->GetTop(), 50);
  EXPECT_FLOAT_EQ(window->GetAlpha(), 0);
  EXPECT_EQ(f.engine->GetRoot()->ComponentByName("dlg"), window);
}

TEST(PhxEngineEX_Windows, CenteredShowPlacesFocusesAndSlidesIn) {
  SceneFixture f;
  f.engine->GetProject()->SetWidth(1024);
  f.engine->GetProject()->SetHeight(768);
  auto* window = NewControl<phxGuiControls::TPHXWindow>(f.engine.get(), f.engine->GetRoot());
  window->SetName("dlg");
  window->SetSize({200, 100});
  // Centring a 200 by 100 window on 1024 by 768 gives (1024 − 200) / 2 = 412 and (768 − 100) / 2 =
  // 334, and showing it focuses the window.
  f.engine->CenterWindow("dlg", true, 0.5f, anMove, true);
  EXPECT_EQ(f.engine->GetFocused(), window);
  for (int i = 0; i < 4; ++i) window->Update(0.25f);
  EXPECT_FLOAT_EQ(window->GetLeft(), 412);
  EXPECT_FLOAT_EQ(window->GetTop(), 334);
  EXPECT_FLOAT_EQ(window->GetAlpha(), 1);
  // An unknown name still clears the focus.
  f.engine->CenterWindow("nothing", true, 0.5f, anMove, true);
  EXPECT_EQ(f.engine->GetFocused(), nullptr);
}

TEST(PhxEngineEX_Mouse, RightReleasePutsTheHeldItemBack) {
  SceneFixture f;
  f.engine->GetItemsInventario() = {"a|1", "b|2"};
  f.engine->mousePressed({10, 10, 0});
  EXPECT_TRUE(f.engine->GetMouseLeftDown());
  // Picking up the first item ends the left press.
  f.engine->PegouItemInventario(0);
  EXPECT_FALSE(f.engine->GetMouseLeftDown());
  f.engine->mousePressed({10, 10, 1});
  EXPECT_TRUE(f.engine->GetMouseRightDown());
  // The right release returns the held item to the end of the list and empties the hand.
  f.engine->mouseReleased({10, 10, 1});
  EXPECT_FALSE(f.engine->GetMouseRightDown());
  EXPECT_EQ(f.engine->GetItemsInventario(), (std::vector<std::string>{"b|2", "a|1"}));
  EXPECT_EQ(f.engine->GetItemInventarioNaMao(), "");
}

TEST(PhxEngineEX_Globals, LastConstructedEngineIsTheGlobalOneUntilItGoes) {
  SceneFixture f;
  EXPECT_EQ(GlobalGuiEngineEX, f.engine.get());
  {
    // Each engine that is constructed becomes the global one and gets a game object that points
    // back at it.
    TPHXGuiEngineEX other(nullptr, nullptr, true);
    EXPECT_EQ(GlobalGuiEngineEX, &other);
    ASSERT_NE(other.GetHOGame(), nullptr);
    EXPECT_EQ(other.GetHOGame()->GetEngine(), &other);
  }
  // Destroying the newest engine leaves the global null rather than returning it to the fixture's
  // engine.
  EXPECT_EQ(GlobalGuiEngineEX, nullptr);
}

namespace {
class HintContainer : public TPHXGameContainerEX {
  PHX_GUI_CLASS(HintContainer, TPHXGameContainerEX)

 public:
  using TPHXGameContainerEX::TPHXGameContainerEX;
  void BlackHint(const std::string& AText, int32_t ANumber) override {
    hints.push_back(AText + "/" + std::to_string(ANumber));
  }
  std::vector<std::string> hints;
};
}  // namespace

TEST(PhxEngineEX_Jobs, DelayedHintBarNeedsItsTimeToDropBelowZero) {
  SceneFixture f;
  auto* container = NewControl<HintContainer>(f.engine.get(), f.engine->GetRoot());
  EXPECT_EQ(f.engine->GetContainerEX(), container);
  f.engine->GetDelayedEvents().push_back(std::make_unique<TDelayedBlackBar>(0.5f, "Look up"));
  // After exactly 0.5 s the bar's time is 0, not below it, so nothing shows yet.
  f.Run(0.5f);
  EXPECT_TRUE(container->hints.empty());
  // This update takes the time below zero: the bar shows with -1 and the job is removed.
  f.engine->Update(0.25f);
  EXPECT_EQ(container->hints, std::vector<std::string>{"Look up/-1"});
  EXPECT_TRUE(f.engine->GetDelayedEvents().empty());
}

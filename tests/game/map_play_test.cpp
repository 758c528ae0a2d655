// The screens between the levels played headless as a person plays them, over a data folder
// written by the tools: the story after the choice of a game mode, the map with its road of levels
// (the head that pulses and glides, the previous level's point that bursts, the hold that starts a
// level, the way back to the menu), the ending and the credits after the last level; and the map
// fed a damaged project and out-of-range levels. Frames are checked by pixels where the map and
// the pages draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxLibrary.h"
#include "DevuredLib/phxPath.h"
#include "game/Game.h"
#include "game/GameRoutines.h"
#include "game/GameScreens.h"
#include "game/MapScreen.h"
#include "game/Player.h"
#include "game/StoryScreens.h"
#include "scene/phxHiddenObject_container.h"
#include "scene/phxHiddenObject_engine.h"
#include "scene/phxHiddenObject_particles.h"
#include "scene/phxHiddenObject_pathimage.h"
#include "tests/common/temp_dir.h"
#include "tests/game/frame_pixels.h"
#include "tests/game/play_test.h"
#include "tools/lib/art_worldmap.h"
#include "tools/lib/game_data.h"
#include "tools/lib/game_data_names.h"
#include "tools/lib/game_driver.h"
#include "tools/lib/gui_project_writer.h"

namespace {

using play_test::MapPlace;
using play_test::ToTheMenuWithAPlayer;

using namespace game_driver;
using GameScreens::ScreenCredits;
using GameScreens::ScreenEnding;
using GameScreens::ScreenHistory;
using GameScreens::ScreenLevel;
using GameScreens::ScreenMainMenu;
using GameScreens::ScreenMap;
using MapScreen::FMap;

using namespace game_testing;
using play_test::Append;

template <class T>
T* Screen(uint32_t Ident) {
  phxTemplate::TPHXGameScreen* screen = nullptr;
  Game_Main::Game->GetScreenManager()->Find(Ident, screen);
  return dynamic_cast<T*>(screen);
}

template <class T>
T* MapControl(const char* Name) {
  return dynamic_cast<T*>(FMap->GetGuiEngine()->ComponentByName(Name));
}

std::string Caption(GameScreenEX::TPHXGameScreenEX* Screen, const char* Name) {
  auto* label = dynamic_cast<phxGuiControls::TPHXLabel*>(Screen->GetGuiEngine()->ComponentByName(Name));
  return label ? label->GetCaptionLocalized() : "<none>";
}

Player::TPlayer& Atual() { return *Game_Main::Game->GetPlayer(); }

// Where the screens' buttons stand (virtual pixels).
constexpr int32_t ContinueX = 640, ContinueY = 632;  // the story's and the ending's Continue

Step HoldLeftButton(bool Held) {
  return [Held](Driver& D) {
    D.SetLeftButton(Held);
    return true;
  };
}

class MapPlay : public play_test::PlayFixture {
 protected:
  // The levels the map leads into here.
  game_data::DataParts Parts() const override {
    game_data::DataParts parts = PlayFixture::Parts();
    parts.Levels = 3;
    return parts;
  }
  void SetUp() override {
    PlayFixture::SetUp();
    LeaveOutTheSplash();
    options.FrameMilliseconds = 100;
  }

  // The player, in relaxed play at that level, presses Play: the menu leads to the map (or, after
  // the last level, to the ending).
  std::vector<Step> PlayAtLevel(int32_t Level) {
    std::vector<Step> s = {Do([Level](Driver&) {
      Atual().SetTipoJogo(Player::tjRelaxed);
      Atual().SetActiveLevel(Level);
    })};
    Append(s, ClickControl("btPlay"));
    return s;
  }
};

// The graph's edges of these screens: 2 -> 18 -> 4 (a new game: mode, story, map), 4 -> 2 (the
// map's Menu), 2 -> 4 -> 3 (Play, then the button held on the map).
TEST_F(MapPlay, FromTheMenuThroughTheStoryToTheMapAndIntoALevel) {
  std::vector<Step> s = ToTheMenuWithAPlayer();
  // A hud picture comes into the list after the map was made (as when the map is made before
  // anything loads it): the map takes the one the list holds when shown. The first stays in the
  // list under another name, since the cursor draws with it.
  s.push_back(Do([](Driver&) {
    ASSERT_NE(FMap, nullptr);
    EXPECT_FALSE(Atual().GetIntro());
    phxImage::TPHXImage* first = Game_Main::Game->GetImages()->Find("hud");
    ASSERT_NE(first, nullptr);
    first->SetName("hud_first");
    GameRoutines::CarregaImagem("images/hud.png", "hud");
    EXPECT_NE(Game_Main::Game->GetImages()->Find("hud"), first);
  }));
  Append(s, ClickControl("btPlay"));
  s.push_back(WaitSeconds(0.5));
  Append(s, ClickControl("btGameModeStart"));
  s.push_back(WaitForScreen(ScreenHistory));
  s.push_back(Do([](Driver&) {
    auto* story = Screen<StoryScreens::TScreen_history>(ScreenHistory);
    EXPECT_EQ(Atual().GetTipoJogo(), Player::tjRelaxed);
    EXPECT_EQ(Caption(story, "storyTitle"), "The Tale of Velkaris");
    EXPECT_NE(story->GetGameRoot(), nullptr);
    EXPECT_EQ(story->GetGuiEngine()->GetHOGame(), story->GetGameRoot());
  }));
  Append(s, ClickControl("btStoryContinue"));
  s.push_back(WaitForScreen(ScreenMap));
  s.push_back(Do([](Driver&) {
    EXPECT_TRUE(Atual().GetIntro()) << "leaving the story";
    EXPECT_EQ(FMap->GetHud(), Game_Main::Game->GetImages()->Find("hud")) << "looked up again when shown";
    EXPECT_NE(FMap->GetHud(), nullptr);
    EXPECT_EQ(FMap->GetActiveLevel(), 1);
    EXPECT_EQ(Caption(FMap, "lbLevel"), "Level 1");
    EXPECT_EQ(Caption(FMap, "lbLevelBack"), "Level 1");
  }));
  // The map's Menu goes back to the menu, even pressed after the map's first two seconds: the
  // press starts the level, the button's click on letting go names the menu instead.
  s.push_back(WaitUntil([](Driver&) { return FMap->GetTickCount() > 2.5f; }));
  Append(s, ClickControl("btMapMenu"));
  s.push_back(WaitForScreen(ScreenMainMenu));
  // The game mode's window closed when it was used: Play, under no window, goes to the map.
  s.push_back(Do([](Driver&) { play_test::ExpectTheMenuAsAReturningPlayerMeetsIt(); }));
  Append(s, PlayAtLevel(3));
  s.push_back(WaitForScreen(ScreenMap));
  // A press within the map's first two seconds starts nothing; held past them, it starts the level.
  s.push_back(HoldLeftButton(true));
  s.push_back(WaitSeconds(0.5));
  s.push_back(Do([](Driver& D) {
    EXPECT_LT(FMap->GetTickCount(), 2.0f);
    EXPECT_NE(FMap->GetState(), phxTemplate::scTransitionOff);
    EXPECT_EQ(D.TopScreen(), int32_t(ScreenMap));
  }));
  s.push_back(WaitSeconds(0.6));
  s.push_back(Do([](Driver&) {
    EXPECT_EQ(FMap->GetState(), phxTemplate::scTransitionOff);
    EXPECT_EQ(FMap->GetNextIdent(), ScreenLevel);
  }));
  s.push_back(HoldLeftButton(false));
  s.push_back(WaitForScreen(ScreenLevel));
  ASSERT_TRUE(Driver::Run(options, std::move(s)));
}

// A double click on the map's Menu goes to the menu. Its first click leaves for the menu; its
// second press, held into the next frame, lands on the map while it fades out, and its release
// comes too soon after the first for the button to take it: a screen on its way out takes no
// press, nor a hold that would start the level instead.
TEST_F(MapPlay, ADoubleClickOnTheMapsMenuGoesToTheMenu) {
  options.FrameMilliseconds = 50;
  std::vector<Step> s = ToTheMenuWithAPlayer();
  Append(s, PlayAtLevel(2));
  s.push_back(WaitForScreen(ScreenMap));
  s.push_back(WaitUntil([](Driver&) { return FMap->GetTickCount() > 2.5f; }));
  s.push_back(Do([](Driver& D) {
    const phxTypes::TRectf r = MapControl<phxGuiEngine::TPHXControl>("btMapMenu")->GetClientRect();
    D.MoveTo(int32_t((r.Left + r.Right) / 2), int32_t((r.Top + r.Bottom) / 2));
  }));
  s.push_back(WaitFrames(1));
  s.push_back(Do([](Driver& D) { D.TapLeftButton(); }));
  s.push_back(WaitUntil([](Driver&) { return FMap->GetState() == phxTemplate::scTransitionOff; }));
  s.push_back(Do([](Driver&) {
    ASSERT_EQ(FMap->GetNextIdent(), ScreenMainMenu) << "the first click leaves for the menu";
  }));
  s.push_back(HoldLeftButton(true));
  s.push_back(WaitFrames(1));
  s.push_back(HoldLeftButton(false));
  s.push_back(WaitUntil([](Driver& D) { return D.TopScreen() != int32_t(ScreenMap); }));
  s.push_back(Do([](Driver& D) { EXPECT_EQ(D.TopScreen(), int32_t(ScreenMainMenu)); }));
  ASSERT_TRUE(Driver::Run(options, std::move(s)));
}

// The map at level 7, in frames taken twice a second: the head pulses on level 6, the points from
// level 6 on are drawn; six seconds in, level 6's point bursts and the head glides to level 7.
TEST_F(MapPlay, CapturedFramesOfTheMapAtLevelSeven) {
  testing_support::ScopedEnv capture("TESSARY_CAPTURE", (dir.path() + "frames").c_str());
  options.FrameMilliseconds = 500;
  std::vector<Step> s = ToTheMenuWithAPlayer();
  Append(s, PlayAtLevel(7));
  s.push_back(WaitForScreen(ScreenMap));
  // The frame drawn once the map's fade-in is over.
  s.push_back(WaitFrames(1));
  s.push_back(Do([](Driver& D) {
    const tools::SamplePicture frame = D.LastCapturedFrame();
    ASSERT_EQ(frame.width, 1280);
    EXPECT_EQ(FMap->GetActiveLevel(), 7);
    EXPECT_EQ(FMap->FirstPointKey(), 5);
    EXPECT_EQ(Caption(FMap, "lbLevel"), "Level 7");
    // The head shines on level 6, a gold point stands on level 9, and the sea lies in the corner.
    const Rgb head = Mean(frame, int32_t(MapPlace(6).X), int32_t(MapPlace(6).Y));
    EXPECT_GT(head.r, 200);
    EXPECT_GT(head.g, 170);
    const Rgb point = Mean(frame, int32_t(MapPlace(9).X), int32_t(MapPlace(9).Y));
    EXPECT_GT(point.r, point.b + 60) << "a gold point";
    const Rgb sea = Mean(frame, 12, 12);
    EXPECT_GT(sea.b, sea.r) << "the sea";
    // The particle layer waits on level 6's point.
    auto* burst = MapControl<phxHiddenObject::TPHXLayerParticle>("levelparticle");
    ASSERT_NE(burst, nullptr);
    EXPECT_FLOAT_EQ(burst->GetLeft(), float(MapPlace(6).X) - 5);
    EXPECT_FLOAT_EQ(burst->GetTop(), float(MapPlace(6).Y) - 5);
    EXPECT_EQ(burst->GetParticle(), nullptr);
  }));
  // Six seconds of the map's time are twelve frames, and the countdown lands on 0 exactly: the
  // point bursts all the same.
  s.push_back(WaitUntil([](Driver&) { return FMap->GetTickCount() >= 5.0f; }));
  s.push_back(Do([](Driver&) {
    EXPECT_FLOAT_EQ(FMap->GetExplodeTickCount(), 1.0f);
    EXPECT_EQ(FMap->GetActiveLevel(), 7);
  }));
  s.push_back(WaitUntil([](Driver&) { return FMap->GetTickCount() >= 6.0f; }));
  s.push_back(Do([](Driver&) {
    EXPECT_EQ(FMap->GetActiveLevel(), 8) << "level 6's point burst";
    EXPECT_EQ(FMap->FirstPointKey(), 6);
  }));
  // The layer starts its effect at its next frame.
  s.push_back(WaitFrames(1));
  s.push_back(Do([](Driver&) {
    EXPECT_NE(MapControl<phxHiddenObject::TPHXLayerParticle>("levelparticle")->GetParticle(), nullptr);
  }));
  // The head's keys advance one a frame at most: at two frames a second its way takes longer.
  s.push_back(WaitUntil([](Driver&) { return FMap->GetPathCabeca().Status().GetDone(); }));
  s.push_back(Do([](Driver& D) {
    const tools::SamplePicture frame = D.LastCapturedFrame();
    const phxTypes::TVector3f head = FMap->GetPathCabeca().Status().GetPosition();
    EXPECT_NEAR(head.X, MapPlace(7).X, 0.01) << "the head rests on level 7";
    EXPECT_NEAR(head.Y, MapPlace(7).Y, 0.01);
    const Rgb glow = Mean(frame, int32_t(MapPlace(7).X), int32_t(MapPlace(7).Y));
    EXPECT_GT(glow.r, 200);
  }));
  ASSERT_TRUE(Driver::Run(options, std::move(s)));
}

// The head's path at the first level and at a later one: 14 beats of 0.3 s between full and 0.8
// alpha on the previous level, 2 s at rest, then the level to play.
TEST_F(MapPlay, TheHeadPulsesThenGlidesToTheLevelToPlay) {
  std::vector<Step> s = ToTheMenuWithAPlayer();
  Append(s, PlayAtLevel(1));
  s.push_back(WaitForScreen(ScreenMap));
  s.push_back(Do([](Driver&) {
    phxPath::TPathObject& head = FMap->GetPathCabeca();
    ASSERT_EQ(head.getTotalKeys(), 16);
    EXPECT_FALSE(head.getLooped());
    EXPECT_EQ(head.getInterpolation(), phxPath::ipLinear);
    for (int i = 0; i < 14; ++i) {
      EXPECT_FLOAT_EQ(head.Key(i).Time, 0.3f) << i;
      EXPECT_FLOAT_EQ(head.Key(i).Color.Alpha, i % 2 == 0 ? 1.0f : 0.8f) << i;
      EXPECT_FLOAT_EQ(head.Key(i).Position.X, float(MapPlace(1).X));
    }
    EXPECT_FLOAT_EQ(head.Key(14).Time, 2.0f);
    EXPECT_FLOAT_EQ(head.Key(15).Position.X, float(MapPlace(1).X)) << "level 1 stays on its own point";
    EXPECT_EQ(FMap->GetExplodeTickCount(), 0);
  }));
  // Nothing bursts at level 1.
  s.push_back(WaitSeconds(6.5));
  s.push_back(Do([](Driver&) {
    EXPECT_EQ(FMap->GetActiveLevel(), 1);
    EXPECT_EQ(FMap->FirstPointKey(), 0);
  }));
  ASSERT_TRUE(Driver::Run(options, std::move(s)));
}

// A map left before its point burst, then shown at level 1 (another player): the countdown left
// over bursts nothing.
TEST_F(MapPlay, ACountdownLeftOverBurstsNothingAtLevelOne) {
  std::vector<Step> s = ToTheMenuWithAPlayer();
  Append(s, PlayAtLevel(7));
  s.push_back(WaitForScreen(ScreenMap));
  Append(s, ClickControl("btMapMenu"));
  s.push_back(WaitForScreen(ScreenMainMenu));
  s.push_back(Do([](Driver&) { EXPECT_GT(FMap->GetExplodeTickCount(), 0); }));
  Append(s, PlayAtLevel(1));
  s.push_back(WaitForScreen(ScreenMap));
  s.push_back(WaitSeconds(6.5));
  s.push_back(Do([](Driver&) {
    EXPECT_EQ(FMap->GetActiveLevel(), 1) << "no point burst";
    EXPECT_EQ(MapControl<phxHiddenObject::TPHXLayerParticle>("levelparticle")->GetParticle(), nullptr);
  }));
  ASSERT_TRUE(Driver::Run(options, std::move(s)));
}

// The last level won: 2 -> 16 (Play with the road done), 16 -> 9 (Continue), 9 -> 2 (a press).
TEST_F(MapPlay, AfterTheLastLevelTheEndingLeadsToTheCreditsAndBackToTheMenu) {
  testing_support::ScopedEnv capture("TESSARY_CAPTURE", (dir.path() + "frames").c_str());
  options.FrameMilliseconds = 250;
  std::vector<Step> s = ToTheMenuWithAPlayer();
  Append(s, PlayAtLevel(111));
  s.push_back(WaitForScreen(ScreenEnding));
  s.push_back(WaitSeconds(0.3));
  s.push_back(Do([](Driver& D) {
    const tools::SamplePicture frame = D.LastCapturedFrame();
    ASSERT_EQ(frame.width, 1280);
    auto* ending = Screen<StoryScreens::TScreen_ending>(ScreenEnding);
    EXPECT_EQ(Caption(ending, "endingTitle"), "Velkaris Restored");
    EXPECT_GT(Brightness(Mean(frame, 1040, 620)), 150) << "the parchment scroll";
    const Rgb button = Mean(frame, ContinueX - 60, ContinueY);
    EXPECT_GT(button.b, button.r + 40) << "the blue Continue button";
  }));
  // Leaving the page saves the game: the profile's file comes back.
  s.push_back(Do([this](Driver&) { std::filesystem::remove(SaveFolder() + Atual().GetFileName()); }));
  Append(s, ClickControl("btEndingContinue"));
  s.push_back(WaitForScreen(ScreenCredits));
  s.push_back(Do([this](Driver&) {
    EXPECT_EQ(Game_Main::TelaVoltaCreditos, int32_t(ScreenMainMenu));
    EXPECT_TRUE(Atual().GetIntro());
    EXPECT_TRUE(std::filesystem::exists(SaveFolder() + Atual().GetFileName()));
  }));
  Append(s, Click(640, 360));
  s.push_back(WaitForScreen(ScreenMainMenu));
  ASSERT_TRUE(Driver::Run(options, std::move(s)));
}

// The story's page is read from its file every time it is shown: what the last showing changed is
// gone, and the page is translated again. Its frame shows the scroll, its gold title and the button.
TEST_F(MapPlay, TheStoryIsLoadedAnewAtEveryShowing) {
  testing_support::ScopedEnv capture("TESSARY_CAPTURE", (dir.path() + "frames").c_str());
  options.FrameMilliseconds = 250;
  std::vector<Step> s = ToTheMenuWithAPlayer();
  s.push_back(Do([](Driver&) {
    auto* story = Screen<StoryScreens::TScreen_history>(ScreenHistory);
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->GetGuiFile(), "gui/story.phxgui");
    Game_Main::Game->GetScreenManager()->ShowScreen(ScreenHistory);
  }));
  s.push_back(WaitForScreen(ScreenHistory));
  s.push_back(WaitFrames(1));
  s.push_back(Do([](Driver& D) {
    const tools::SamplePicture frame = Captured(D);
    EXPECT_GT(Brightness(Mean(frame, 1040, 620)), 150) << "the parchment scroll";
    const Rgb title = Mean(frame, 640 - 90, 372 + 39);
    EXPECT_LT(Brightness(title), Brightness(Mean(frame, 1040, 620))) << "the title's letters on the scroll";
    const Rgb button = Mean(frame, ContinueX - 60, ContinueY);
    EXPECT_GT(button.b, button.r + 40) << "the blue Continue button";
    const Rgb gem = Mean(frame, 422, 200);
    EXPECT_GT(gem.g, gem.r + 40) << "the forest's green gem above";
  }));
  s.push_back(Do([](Driver&) {
    auto* story = Screen<StoryScreens::TScreen_history>(ScreenHistory);
    auto* title =
        dynamic_cast<phxGuiControls::TPHXLabel*>(story->GetGuiEngine()->ComponentByName("storyTitle"));
    ASSERT_NE(title, nullptr);
    title->SetCaption(u"changed");
    story->GetGuiEngine()->ComponentByName("btStoryContinue")->SetVisible(false);
  }));
  Append(s, Click(ContinueX, ContinueY));
  s.push_back(WaitFrames(3));
  s.push_back(Do([](Driver& D) {
    EXPECT_EQ(D.TopScreen(), int32_t(ScreenHistory)) << "the hidden button leads nowhere";
    auto* story = Screen<StoryScreens::TScreen_history>(ScreenHistory);
    story->StartGame();
  }));
  s.push_back(WaitForScreen(ScreenMap));
  s.push_back(Do([](Driver&) { FMap->ExitScreen(ScreenHistory); }));
  s.push_back(WaitForScreen(ScreenHistory));
  s.push_back(Do([](Driver&) {
    auto* story = Screen<StoryScreens::TScreen_history>(ScreenHistory);
    EXPECT_EQ(Caption(story, "storyTitle"), "The Tale of Velkaris");
    EXPECT_TRUE(story->GetGuiEngine()->ComponentByName("btStoryContinue")->GetVisible());
    phxScripting::TPHXStringList functions;
    story->GetGuiEngine()->GetScript()->ListFunctions(functions);
    EXPECT_GE(functions.IndexOf("StartGame"), 0) << "registered on the project loaded anew";
  }));
  Append(s, ClickControl("btStoryContinue"));
  s.push_back(WaitForScreen(ScreenMap));
  ASSERT_TRUE(Driver::Run(options, std::move(s)));
}

// ---- a damaged map ------------------------------------------------------------------------------

// A map project whose path holds only three places, written over the data folder's.
void WriteShortMap(const std::string& FileName) {
  phxLibrary::StartUp();
  phxHiddenObject::RegisterSceneControls();
  {
    tools::GuiProjectWriter gui(1280, 720);
    auto& path = gui.Add<phxHiddenObject::TPHXImagem>("path", {0, 0, 16, 16});
    path.SetVisible(false);
    for (int i = 0; i < 3; ++i)
      path.GetPath().Items().Add(1, {100.0f + 200 * i, 300, 1}, phxTypes::clrWhite, {0, 0, 0});
    gui.Add<phxHiddenObject::TPHXLayerParticle>("levelparticle", {0, 0, 10, 10}).SetAutoPlay(false);
    gui.Save(FileName);
  }
  phxLibrary::ShutDown();
}

TEST_F(MapPlay, AShortPathKeepsTheHeadOnItsLastPlace) {
  WriteShortMap(dir.path() + "program/data/gui/map.phxgui");
  std::vector<Step> s = ToTheMenuWithAPlayer();
  Append(s, PlayAtLevel(7));
  s.push_back(WaitForScreen(ScreenMap));
  s.push_back(Do([](Driver&) {
    phxPath::TPathObject& head = FMap->GetPathCabeca();
    ASSERT_EQ(head.getTotalKeys(), 16);
    EXPECT_FLOAT_EQ(head.Key(0).Position.X, 500) << "the previous level stands on the last place";
    EXPECT_FLOAT_EQ(head.Key(15).Position.X, 500) << "so does the level to play";
    EXPECT_FLOAT_EQ(head.Key(15).Position.Y, 300);
    EXPECT_FLOAT_EQ(MapControl<phxHiddenObject::TPHXLayerParticle>("levelparticle")->GetLeft(), 495);
  }));
  s.push_back(WaitSeconds(7.0));
  s.push_back(Do([](Driver&) {
    EXPECT_EQ(FMap->GetActiveLevel(), 8);
    const phxTypes::TVector3f at = FMap->GetPathCabeca().Status().GetPosition();
    EXPECT_FLOAT_EQ(at.X, 500);
    EXPECT_FLOAT_EQ(at.Y, 300);
  }));
  ASSERT_TRUE(Driver::Run(options, std::move(s)));
  EXPECT_NE(Log().find("The map's path holds 3 places for 110 levels"), std::string::npos) << Log();
}

TEST_F(MapPlay, ActiveLevelsOutsideTheRoadAreShownWithinIt) {
  struct Case {
    int32_t active, shown;
    const char* label;
  };
  const std::vector<Case> cases = {{0, 1, "Level 1"},
                                   {-4, 1, "Level 1"},
                                   {111, 111, "Level 111"},
                                   {500, 111, "Level 111"},
                                   {110, 110, "Level 110"}};
  std::vector<Step> s = ToTheMenuWithAPlayer();
  for (const Case& c : cases) {
    s.push_back(Do([c](Driver&) {
      Atual().SetActiveLevel(c.active);
      FMap->Show();
      EXPECT_EQ(FMap->GetActiveLevel(), c.shown) << c.active;
      EXPECT_EQ(Caption(FMap, "lbLevel"), c.label) << c.active;
      phxPath::TPathObject& head = FMap->GetPathCabeca();
      const art::MapPoint target = MapPlace(std::min(c.shown, 110));
      EXPECT_FLOAT_EQ(head.Key(15).Position.X, float(target.X)) << c.active;
      EXPECT_FLOAT_EQ(head.Key(15).Position.Y, float(target.Y)) << c.active;
    }));
  }
  s.push_back(Do([](Driver&) { FMap->Hide(); }));
  ASSERT_TRUE(Driver::Run(options, std::move(s)));
  EXPECT_NE(Log().find("The map shows level 111 for the active level 500"), std::string::npos);
}

TEST(MapScreen_Levels, LevelKeysStayWithinThePath) {
  struct Case {
    int32_t level, keys, key;
  } cases[] = {{1, 110, 0}, {7, 110, 6}, {110, 110, 109}, {111, 110, 109},
               {7, 3, 2},   {1, 3, 0},   {0, 3, 0},       {5, 0, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(MapScreen::LevelKey(c.level, c.keys), c.key) << c.level << " " << c.keys;
  EXPECT_EQ(MapScreen::ShownLevel(-1), 1);
  EXPECT_EQ(MapScreen::ShownLevel(55), 55);
  EXPECT_EQ(MapScreen::ShownLevel(112), 111);
}

}  // namespace

// A won level is the player's whatever stops the game afterwards. The whole program is played
// headless over a data folder written by the tools: a new player wins a small level with one goal,
// and the game is stopped at each moment that follows the winning match (the board settling
// before the win is declared, with or without the credits opened over it, "Level completed!" opening, its
// count of the time left, its Continue offered, the fade to the map or to the ending) by each way a game is
// stopped (SIGTERM, a closed window, a lost display, a closed terminal). Started again on the same save
// folder, the game has the next level open (the map leads there; after the last level, Play leads to the
// ending), the win's achievements and its score, counted once. A restart asked for from the level's
// menu as the win comes leads on as Continue does, at no life's cost.
#include <gtest/gtest.h>

#include <signal.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/Board.h"
#include "game/BoardGame.h"
#include "game/Game.h"
#include "game/GameScreens.h"
#include "game/LevelCompletedDialog.h"
#include "game/LevelFile.h"
#include "game/LevelScreen.h"
#include "game/MapScreen.h"
#include "game/Player.h"
#include "game/achievements.h"
#include "platform/stop_signals.h"
#include "tests/game/level_steps.h"
#include "tests/game/play_test.h"
#include "tools/lib/game_data_names.h"
#include "tools/lib/game_driver.h"
#include "tools/lib/level_writer.h"

namespace {

using namespace game_driver;
using namespace game_testing;
using achievements::TAchievementKind;
using play_test::Append;

// When, after the winning match, the game is stopped.
enum class Moment {
  Settling,         // the last goal is broken, the board settles: the win is not declared yet
  SettlingCredits,  // the same, with the credits opened over the level from its options
  WindowOpening,    // "Level completed!" has opened and waits before its count
  CountingTime,     // it counts the seconds left of a timed level into the bonus
  ContinueOffered,  // the count is over, Continue is offered
  FadeOut,          // Continue was pressed: the level fades out towards the map or the ending
};

// How it is stopped: all of them take the game's orderly stop.
enum class Stop { Sigterm, Sighup, WindowClosed, DisplayLost };

struct StopCase {
  const char* name;
  Moment moment;
  Stop stop;
  int32_t level;
  Player::TGameType type;
  std::vector<TAchievementKind> awards;  // the win's
};

// Counted without a power for nine levels in a row: the win is the tenth.
constexpr int32_t LevelsWithoutAPowerBefore = 9;

const std::vector<StopCase>& Cases() {
  using achievements::akBookofQuorin;
  using achievements::akMardukCrystal;
  using achievements::akPathtotheCastle;
  using achievements::akPowerofMind;
  static const std::vector<StopCase> cases = {
      {"settling, SIGTERM", Moment::Settling, Stop::Sigterm, 1, Player::tjRelaxed, {akPowerofMind}},
      {"settling under the credits, SIGTERM",
       Moment::SettlingCredits,
       Stop::Sigterm,
       1,
       Player::tjRelaxed,
       {akPowerofMind}},
      {"window opening, closed",
       Moment::WindowOpening,
       Stop::WindowClosed,
       1,
       Player::tjRelaxed,
       {akPowerofMind}},
      {"counting the time, display lost",
       Moment::CountingTime,
       Stop::DisplayLost,
       1,
       Player::tjTimed,
       {akPowerofMind}},
      {"Continue offered, terminal closed",
       Moment::ContinueOffered,
       Stop::Sighup,
       1,
       Player::tjRelaxed,
       {akPowerofMind}},
      {"fade to the map, closed", Moment::FadeOut, Stop::WindowClosed, 1, Player::tjRelaxed, {akPowerofMind}},
      {"last level, window opening, SIGTERM",
       Moment::WindowOpening,
       Stop::Sigterm,
       110,
       Player::tjRelaxed,
       {akPowerofMind, akPathtotheCastle, akBookofQuorin}},
      {"last level, fade to the ending, closed",
       Moment::FadeOut,
       Stop::WindowClosed,
       110,
       Player::tjTimed,
       {akPowerofMind, akPathtotheCastle, akMardukCrystal}},
  };
  return cases;
}

Board::TLevelCompletedDialog* Window() {
  Board::TBoard* board = LevelBoard();
  return board ? dynamic_cast<Board::TLevelCompletedDialog*>(board->GetLevelCompletedDialog()) : nullptr;
}

// The last goal is broken and the board rests, counting down to its win.
bool Settling() {
  Board::TBoard* board = LevelBoard();
  return board && board->GetSpecialTokenAEncontrar() == 0 && !board->GetLevelCompleted() &&
         board->TaTudoParado() && board->PodeJogarAgora();
}

Step WaitFor(Moment When) {
  switch (When) {
    case Moment::Settling:
    case Moment::SettlingCredits:
      return WaitUntil([](Driver&) { return Settling(); });
    case Moment::WindowOpening:
      return WaitUntil(
          [](Driver&) { return Window() && Window()->GetDelay() > 0 && Visible("formLevelCompleted"); });
    case Moment::CountingTime:
      return WaitUntil([](Driver&) {
        return Window() && Window()->GetMatches() == 0 && Window()->GetTime() > 100 &&
               Window()->GetBonus() > 0;
      });
    case Moment::ContinueOffered:
    case Moment::FadeOut:
      // The button stands visible in the project until the window takes it.
      return WaitUntil(
          [](Driver&) { return Window() && Window()->GetDelay() <= 0 && Visible("btContinue"); });
  }
  return WaitFrames(0);
}

void RequestStop(Stop How) {
  switch (How) {
    case Stop::Sigterm:
      raise(SIGTERM);
      return;
    case Stop::Sighup:
      raise(SIGHUP);
      return;
    case Stop::WindowClosed:
      platform::RequestStop(platform::StopCause::WindowClosed);
      return;
    case Stop::DisplayLost:
      platform::RequestStop(platform::StopCause::DisplayLost);
      return;
  }
}

// What the player holds after the win, whenever the game stops: the score the level-completed
// window leaves once its count is over, in the profile that won.
struct Expected {
  float score = 0;
  std::string profile;
};

class WinKept : public play_test::PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    LeaveOutTheSplash();
    options.FrameMilliseconds = 100;
    // One goal, which the swap of (2, 2) and (2, 3) breaks with the two 1s beside it; the spawn
    // cells along the top refill the board. The same level stands first and last on the map.
    tools::LevelSketch sketch;
    sketch.rows = {"SSSSS", "27827", "78178", "11282"};
    sketch.background = game_data::LevelBackgrounds()[0];
    LevelFile::TLevelFile level = tools::BuildLevel(sketch);
    level.Cell(0, 3).TokenSpecial = 1;
    std::filesystem::create_directories(dir.path() + "program/data/levels");
    for (int32_t number : {1, LevelFile::MapLevelCount})
      LevelFile::SaveLevelFile(dir.path() + "program/data/levels/" + LevelFile::MapLevelFileName(number),
                               level);
  }

  // From the start to the stop: a new player at the case's level, the level won, the stop.
  static std::vector<Step> WinAndStop(const StopCase& Case, const std::shared_ptr<Expected>& Held) {
    std::vector<Step> s = play_test::ToTheMenuWithAPlayer();
    s.push_back(Do([Case](Driver&) {
      Player::TPlayer& anna = ThePlayer();
      anna.SetTipoJogo(Case.type);
      anna.SetActiveLevel(Case.level);
      anna.SetMostraHints(false);
      anna.GetStatistics()->SetLevelsWithOutElementalPower(LevelsWithoutAPowerBefore);
      Board::BoardLink().Randomize(3);
    }));
    s.push_back(StartLevelFromHere());
    s.push_back(PlayUntilWon([] { return LevelBoard()->GetSpecialTokenAEncontrar() == 0; }));
    s.push_back(WaitFor(Case.moment));
    if (Case.moment == Moment::SettlingCredits) {
      // Menu, Options, Credits: the level stands still under them, its win not declared.
      for (const char* button : {"btLevelMenu", "btLevelOptions", "btOptionsCredits"}) {
        Append(s, ClickControl(button));
        s.push_back(WaitFrames(3));
      }
      s.push_back(WaitForScreen(GameScreens::ScreenCredits));
    }
    if (Case.moment == Moment::FadeOut) {
      Append(s, ClickControl("btContinue"));
      s.push_back(
          WaitUntil([](Driver&) { return LevelScreen::FLevel->GetState() == phxTemplate::scTransitionOff; }));
    }
    s.push_back([Case, Held](Driver& D) {
      EXPECT_EQ(D.TopScreen(), int32_t(Case.moment == Moment::SettlingCredits ? GameScreens::ScreenCredits
                                                                              : GameScreens::ScreenLevel));
      // The bonus still to count: the matches and, in a timed game, the seconds left; before the
      // window opens, what it will count.
      const Board::TBoard& board = *LevelBoard();
      const bool timed = Case.type == Player::tjTimed;
      float bonus = 0;
      if (Board::TLevelCompletedDialog* window = Window()) {
        bonus = window->GetMatches() + (timed ? window->GetTime() : 0);
      } else {
        bonus = float(board.GetLevelStatistics()->Matches);
        if (timed)
          bonus += float(std::lround(float(board.GetLevelTime()) - board.GetLevelStatistics()->Time));
      }
      Held->score = ThePlayer().GetScore() + bonus;
      Held->profile = ThePlayer().GetFileName();
      RequestStop(Case.stop);
      return true;
    });
    return s;
  }

  // Started again: the menu takes the player up, Play leads to the next level's map or to the
  // ending.
  static std::vector<Step> StartAgain(const StopCase& Case, const std::shared_ptr<Expected>& Held) {
    std::vector<Step> s = {WaitForScreen(GameScreens::ScreenLoading), WaitFrames(2)};
    Append(s, Click(640, 600));
    s.push_back(WaitForScreen(GameScreens::ScreenMainMenu));
    s.push_back(Do([Case, Held](Driver&) {
      const Player::TPlayer& anna = ThePlayer();
      EXPECT_EQ(anna.GetFileName(), Held->profile);
      EXPECT_EQ(anna.GetActiveLevel(), Case.level + 1) << "the next level is open";
      EXPECT_NEAR(anna.GetScore(), Held->score, 0.01) << "the win's score, bonus and all, once";
      for (TAchievementKind award : Case.awards)
        EXPECT_TRUE(anna.GetAchievementsSave()->Flags[award]) << achievements::Info(award).TitleTag;
      EXPECT_EQ(anna.GetStatistics()->GetLevelsWithOutElementalPower(), LevelsWithoutAPowerBefore + 1)
          << "the win counted once";
    }));
    Append(s, ClickControl("btPlay"));
    if (Case.level < LevelFile::MapLevelCount) {
      s.push_back(WaitForScreen(GameScreens::ScreenMap));
      s.push_back(Do([Case](Driver&) { EXPECT_EQ(MapScreen::FMap->GetActiveLevel(), Case.level + 1); }));
    } else {
      // The game is finished: the ending comes, whether the stop came before it was shown or not.
      s.push_back(WaitForScreen(GameScreens::ScreenEnding));
    }
    s.push_back(Do([Held](Driver&) {
      EXPECT_NEAR(ThePlayer().GetScore(), Held->score, 0.01) << "nothing counted again";
    }));
    return s;
  }
};

// Each case plays in a home folder of its own, over the one data folder.
TEST_F(WinKept, AStopAtAnyMomentAfterTheWinningMatchKeepsTheWin) {
  for (size_t i = 0; i < Cases().size(); ++i) {
    const StopCase& c = Cases()[i];
    SCOPED_TRACE(c.name);
    options.HomeFolder = dir.path() + "home" + std::to_string(i);
    auto held = std::make_shared<Expected>();
    ASSERT_TRUE(Driver::Run(options, WinAndStop(c, held))) << Log();
    ASSERT_FALSE(held->profile.empty());
    ASSERT_TRUE(Driver::Run(options, StartAgain(c, held))) << Log();
  }
}

// A Restart asked for from the level's menu as the win comes: the Menu clicked in the frame the board
// declares the win (which is kept then, the next level open) or while the board settles before it.
struct RestartCase {
  const char* name;
  int32_t level;
  Player::TGameType type;
  int32_t lives;
  bool declared;  // the menu opens as the win is declared; otherwise while the board settles
};

const std::vector<RestartCase>& RestartCases() {
  static const std::vector<RestartCase> cases = {
      {"relaxed, as the win is declared", 1, Player::tjRelaxed, 99, true},
      {"timed, two lives, as the win is declared", 1, Player::tjTimed, 2, true},
      {"timed, no life left, as the win is declared", 1, Player::tjTimed, 0, true},
      {"timed, two lives, as the board settles", 1, Player::tjTimed, 2, false},
      {"last level, as the win is declared", LevelFile::MapLevelCount, Player::tjRelaxed, 99, true},
  };
  return cases;
}

// A player of the case at its level, played until the last goal breaks; the level's Menu is clicked
// in the frame the board declares the win, or at once while it settles, and its menu opens.
std::vector<Step> ToTheLevelMenuAsTheWinComes(const RestartCase& c) {
  std::vector<Step> s = play_test::ToTheMenuWithAPlayer();
  s.push_back(Do([c](Driver&) {
    Player::TPlayer& anna = ThePlayer();
    anna.SetTipoJogo(c.type);
    anna.SetActiveLevel(c.level);
    anna.SetLives(c.lives);
    anna.SetMostraHints(false);
    Board::BoardLink().Randomize(3);
  }));
  s.push_back(StartLevelFromHere());
  s.push_back(PlayUntilWon([] { return LevelBoard()->GetSpecialTokenAEncontrar() == 0; }));
  s.push_back(WaitUntil([](Driver&) { return Settling(); }));
  s.push_back(Do([](Driver& D) {
    const phxTypes::TRectf r = LevelGui()->ComponentByName("btLevelMenu")->GetClientRect();
    D.MoveTo(int32_t(std::lround((r.Left + r.Right) / 2)), int32_t(std::lround((r.Top + r.Bottom) / 2)));
  }));
  // The board rests 2 s before it declares the win: the click comes as it does, or at once.
  s.push_back(WaitUntil([c](Driver& D) {
    if (c.declared && LevelBoard()->GetLevelCompletedTickCount() + D.FrameSeconds() <= 2) return false;
    D.TapLeftButton();
    return true;
  }));
  s.push_back(WaitUntil([](Driver&) { return Visible("formLevelMenu") || Visible("formLevelCompleted"); }));
  s.push_back(Do([c](Driver&) {
    EXPECT_EQ(LevelGui()->GetModal(), LevelGui()->ComponentByName("formLevelMenu")) << "the menu on top";
    EXPECT_EQ(ThePlayer().GetActiveLevel(), c.declared ? c.level + 1 : c.level)
        << "the win is kept once declared";
  }));
  return s;
}

// The won level is not played again: the restart leads on as the won level's Continue does, at no
// life's cost. "Level completed!" opens with its count, and its Continue leads to the map with the
// next level (after the last level, to the ending). It used to load the next level at once, for a
// life, skipping the window (with no life left, to end the game); after the last level, to show a
// level screen with no board, then the map offering level 111.
TEST_F(WinKept, ARestartAsTheWinComesLeadsOnForNoLife) {
  // A restart that plays a level again never shows the window: the run ends well before the
  // scenario's own steps would run out.
  options.MaxFrames = 3000;
  for (size_t i = 0; i < RestartCases().size(); ++i) {
    const RestartCase& c = RestartCases()[i];
    SCOPED_TRACE(c.name);
    options.HomeFolder = dir.path() + "home" + std::to_string(i);
    const bool timed = c.type == Player::tjTimed;
    auto score = std::make_shared<float>(0);
    std::vector<Step> s = ToTheLevelMenuAsTheWinComes(c);
    Append(s, ClickControl("btLevelRestart"));
    // Until the window opens, or the level screen leaves or shows a level again.
    s.push_back(WaitUntil([](Driver& D) {
      return (Window() && Visible("formLevelCompleted")) ||
             D.TopScreen() != int32_t(GameScreens::ScreenLevel) ||
             LevelScreen::FLevel->GetState() != phxTemplate::scActive;
    }));
    s.push_back(Do([c, timed, score](Driver& D) {
      ASSERT_TRUE(Window() && Visible("formLevelCompleted")) << "\"Level completed!\" opens";
      EXPECT_EQ(D.TopScreen(), int32_t(GameScreens::ScreenLevel));
      EXPECT_EQ(ThePlayer().GetActiveLevel(), c.level + 1);
      if (timed) {
        EXPECT_EQ(ThePlayer().GetLives(), c.lives) << "no life spent";
      }
      *score = ThePlayer().GetScore() + Window()->GetMatches() + (timed ? Window()->GetTime() : 0);
    }));
    // Its count, then its Continue.
    s.push_back(
        WaitUntil([](Driver&) { return Window() && Window()->GetDelay() <= 0 && Visible("btContinue"); }));
    Append(s, ClickControl("btContinue"));
    s.push_back(WaitUntil(
        [](Driver& D) { return D.TopScreen() != int32_t(GameScreens::ScreenLevel) && D.TopScreenShown(); }));
    s.push_back(Do([c, timed, score](Driver& D) {
      const bool last = c.level == LevelFile::MapLevelCount;
      EXPECT_EQ(D.TopScreen(), int32_t(last ? GameScreens::ScreenEnding : GameScreens::ScreenMap));
      if (!last) {
        ASSERT_NE(MapScreen::FMap, nullptr);
        EXPECT_EQ(MapScreen::FMap->GetActiveLevel(), c.level + 1) << "the map leads to the next level";
      }
      EXPECT_EQ(Game_Main::Game->GetSaveNotice().GetLine(), "") << "nothing to tell the player";
      const Player::TPlayer& anna = ThePlayer();
      EXPECT_EQ(anna.GetActiveLevel(), c.level + 1);
      if (timed) {
        EXPECT_EQ(anna.GetLives(), c.lives) << "no life spent";
      }
      EXPECT_NEAR(anna.GetScore(), *score, 0.01) << "the win's score, bonus and all, once";
      EXPECT_EQ(anna.GetStatistics()->GetLevelsWithOutElementalPower(), 1) << "the win counted once";
    }));
    ASSERT_TRUE(Driver::Run(options, std::move(s))) << Log();
  }
}

// "Main menu" chosen from the level's menu while the board settles after its last goal: the win is
// the player's as at a stop. It used to be dropped, the player sent back to play the level again.
TEST_F(WinKept, TheMainMenuAsTheBoardSettlesKeepsTheWin) {
  const RestartCase c = {"timed, two lives, as the board settles", 1, Player::tjTimed, 2, false};
  std::vector<Step> s = ToTheLevelMenuAsTheWinComes(c);
  auto score = std::make_shared<float>(0);
  s.push_back(Do([score](Driver&) { *score = ThePlayer().GetScore(); }));
  Append(s, ClickControl("btLevelQuit"));
  s.push_back(WaitUntil(
      [](Driver& D) { return D.TopScreen() == int32_t(GameScreens::ScreenMainMenu) && D.TopScreenShown(); }));
  s.push_back(Do([c, score](Driver&) {
    const Player::TPlayer& anna = ThePlayer();
    EXPECT_EQ(anna.GetActiveLevel(), c.level + 1) << "the next level is open";
    EXPECT_EQ(anna.GetLives(), c.lives);
    EXPECT_GE(anna.GetScore() + anna.GetPontosAContar(), *score) << "nothing taken back";
    EXPECT_EQ(anna.GetStatistics()->GetLevelsWithOutElementalPower(), 1) << "the win counted once";
  }));
  ASSERT_TRUE(Driver::Run(options, std::move(s))) << Log();
}

}  // namespace

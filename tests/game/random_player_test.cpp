// The seeded random player (tools/lib/random_player.h) plays the whole game over a few fixed seeds
// and over the seeds kept in random_player_seeds.txt, each of which once found a fault: no game
// ends in one, and each reaches what it reached when it was written down, so that a seed whose game
// drifts elsewhere is noticed; the g++ and clang trees replay each alike. It also finds the faults
// put in by hand here: every control that acts disabled while the labels stay, the GUI's input lock
// held, a fade that stands still, a window whose buttons are disabled while its edit answers,
// another player's profile after a stop, a won level that does not count, the options and the
// credits leading to each other, Create doing nothing for a name holding a space, every level
// leading back to the map as it shows, nothing falling into a column of the board, Continue doing
// nothing after a win, the last golden cell of a level that never breaks, and a frame that never
// ends. scripts/random-play plays it for longer with new seeds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxTemplate.h"
#include "game/Board.h"
#include "game/BoardTab.h"
#include "game/Game.h"
#include "game/GameScreens.h"
#include "game/Player.h"
#include "scene/phxHiddenObject_engine.h"
#include "tests/common/temp_dir.h"
#include "tools/lib/game_driver.h"
#include "tools/lib/random_player.h"
#include "tools/lib/random_player_view.h"

namespace {

// A seed, the frames it plays and what it reaches in them: every screen it shows (no more, no
// fewer), the windows and stops named with them, and the highest level it enters. A seed whose
// game drifts elsewhere no longer tests what it was kept for.
struct Seed {
  uint64_t seed = 0;
  int frames = 0;
  int highest = 0;
  std::set<std::string> reaches;
};

// Within the CI's budget: a game that starts near the map's end, wins a level, unlocks powers and
// reaches the ending; a game stopped by SIGTERM and by a close request and started again, whose
// player comes back each time. Both play alike in the g++ and the clang trees.
std::vector<Seed> FixedSeeds() {
  return {{55,
           2500,
           110,
           {"splash", "loading", "menu", "story", "map", "level", "credits", "ending", "start near the end",
            "level won", "power unlocked", "stop: a close request", "player back"}},
          {27,
           1500,
           1,
           {"splash", "loading", "menu", "story", "map", "level", "options", "stop: SIGTERM",
            "stop: a close request", "player back"}}};
}

std::string Trimmed(const std::string& Text) {
  const size_t first = Text.find_first_not_of(' '), last = Text.find_last_not_of(' ');
  return first == std::string::npos ? "" : Text.substr(first, last - first + 1);
}

// "seed frames highest=N reaches=a;b;c  # why it is kept"
std::vector<Seed> KeptSeeds() {
  std::ifstream file(std::string(QUORIN_SOURCE_DIR) + "/tests/game/random_player_seeds.txt");
  std::vector<Seed> seeds;
  for (std::string line; std::getline(file, line);) {
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    Seed seed{};
    if (!(fields >> seed.seed >> seed.frames)) continue;
    seed.highest = -1;
    if (const size_t at = line.find("highest="); at != std::string::npos)
      seed.highest = std::atoi(&line[at + 8]);
    if (const size_t at = line.find("reaches="); at != std::string::npos) {
      std::istringstream names(line.substr(at + 8));
      for (std::string name; std::getline(names, name, ';');)
        if (!Trimmed(name).empty()) seed.reaches.insert(Trimmed(name));
    }
    seeds.push_back(seed);
  }
  return seeds;
}

bool IsAScreen(const std::string& Name) {
  static const std::set<std::string> screens = {"splash",  "loading", "menu",  "level",    "map",
                                                "credits", "ending",  "story", "game over"};
  return screens.count(Name) > 0;
}

// What the seed was to reach and did not, and the screens it showed beyond them.
std::string Drift(const Seed& Seed, const random_play::Report& Report) {
  std::string drift;
  for (const std::string& what : Seed.reaches)
    if (!Report.Reached.count(what)) drift += " " + what + " not reached;";
  for (const auto& [what, times] : Report.Reached)
    if (IsAScreen(what) && !Seed.reaches.count(what)) drift += " " + what + " reached too;";
  if (Report.HighestLevel != Seed.highest)
    drift += " highest level " + std::to_string(Report.HighestLevel) + ", not " +
             std::to_string(Seed.highest) + ";";
  return drift;
}

// Plays the seed and ends the process: status 0 when it played its frames without a fault and
// reached what it did, else 1 with what went wrong on standard error.
[[noreturn]] void ReplayAndExit(const Seed& Seed, const std::string& Folder) {
  random_play::Options options;
  options.Seed = Seed.seed;
  options.Frames = Seed.frames;
  options.ProgramFolder = Folder + "program";
  options.HomeFolder = Folder + "home-" + std::to_string(Seed.seed);
  const random_play::Report report = random_play::Play(options);
  std::string wrong;
  if (report.Fault) wrong += random_play::Details(report);
  if (report.Frames != Seed.frames) wrong += "played " + std::to_string(report.Frames) + " frames\n";
  if (const std::string drift = Drift(Seed, report); !drift.empty()) wrong += "drifted:" + drift + "\n";
  if (!wrong.empty()) std::fprintf(stderr, "%s%s\n", wrong.c_str(), random_play::Summary(report).c_str());
  std::fflush(stderr);
  std::_Exit(wrong.empty() ? 0 : 1);
}

// Each seed plays in a process of its own, forked from one that has played nothing, as the tool
// plays it: what one game leaves in the game's globals does not steer the next.
TEST(RandomPlayer, FixedAndKeptSeedsPlayWithoutAFaultAndReachWhatTheyDid) {
  GTEST_FLAG_SET(death_test_style, "fast");
  const std::vector<Seed> kept = KeptSeeds();
  EXPECT_FALSE(kept.empty()) << "the list of kept seeds is read";
  testing_support::TempDir dir;
  random_play::WriteData(dir.path() + "program");
  std::vector<Seed> seeds = FixedSeeds();
  seeds.insert(seeds.end(), kept.begin(), kept.end());
  for (const Seed& seed : seeds)
    EXPECT_EXIT(ReplayAndExit(seed, dir.path()), testing::ExitedWithCode(0), "") << "seed " << seed.seed;
}

// ---- faults put in by hand ----------------------------------------------------------------------

// The menu's GUI, once the menu is on top.
phxHiddenObject::TPHXGuiEngineEX* MenuGui() {
  phxTemplate::TPHXGameScreen* top = game_driver::ActiveScreen();
  return top && top->GetIdent() == GameScreens::ScreenMainMenu ? random_play::GuiOf(top) : nullptr;
}

// Every control under From for which Which holds, disabled.
void DisableEvery(phxGuiEngine::TPHXControl* From,
                  const std::function<bool(phxGuiEngine::TPHXControl*)>& Which) {
  if (auto* container = dynamic_cast<phxGuiEngine::TPHXContainer*>(From)) {
    for (phxGuiEngine::TPHXControl* child : container->GetControls()->GetList()) DisableEvery(child, Which);
    return;
  }
  if (Which(From)) From->SetEnabled(false);
}

// Every control under From but the labels, the pictures and the containers that hold them.
void DisableAllButWhatShows(phxGuiEngine::TPHXControl* From) {
  DisableEvery(From, [](phxGuiEngine::TPHXControl* Control) {
    return !dynamic_cast<phxGuiControls::TPHXLabel*>(Control) &&
           !dynamic_cast<phxGuiControls::TPHXPicture*>(Control);
  });
}

// The buttons of the named window, disabled whenever it is shown: its other controls stay.
void DisableTheButtonsOf(const char* Window) {
  phxHiddenObject::TPHXGuiEngineEX* gui = random_play::GuiOf(game_driver::ActiveScreen());
  phxGuiEngine::TPHXControl* window = gui ? gui->GetRoot()->ComponentByName(Window) : nullptr;
  if (!window || !window->GetVisible()) return;
  DisableEvery(window, [](phxGuiEngine::TPHXControl* Control) {
    return dynamic_cast<phxGuiControls::TPHXButton*>(Control) != nullptr;
  });
}

// Once the program has stopped, the player the new start loads is renamed: another player's
// profile in the file of the one who was current.
std::function<void()> ReplaceTheProfileAfterAStop() {
  return [stopped = false, replaced = false]() mutable {
    if (!Game_Main::Game) return;
    if (Game_Main::Game->GetSaiDoJogo()) stopped = true;
    Player::TPlayer* player = Game_Main::Game->GetPlayer();
    if (!stopped || replaced || Game_Main::Game->GetSaiDoJogo() || !player) return;
    player->SetName(player->GetName() + " the second");
    replaced = true;
  };
}

// Once the board declares its level won, the player's level is put back: the win does not count.
std::function<void()> AWinThatDoesNotCount() {
  return [] {
    Board::TBoard* board = random_play::LevelBoard();
    Player::TPlayer* player = random_play::ThePlayer();
    if (board && player && board->GetLevelCompleted() && player->GetActiveLevel() > board->GetNumeroDoLevel())
      player->SetActiveLevel(board->GetNumeroDoLevel());
  };
}

// The options window's OK and Cancel open the credits, and the menu the credits go back to opens
// the options again: every press leads somewhere, none back to the menu or the board.
std::function<void()> OptionsAndCreditsInARound() {
  return [creditsShown = false]() mutable {
    phxTemplate::TPHXGameScreen* top = game_driver::ActiveScreen();
    if (!top) return;
    if (top->GetIdent() == GameScreens::ScreenCredits) creditsShown = true;
    phxHiddenObject::TPHXGuiEngineEX* gui = random_play::GuiOf(top);
    if (!gui) return;
    for (const char* name : {"btOptionsOk", "btOptionsCancel"})
      if (auto* button = dynamic_cast<phxGuiControls::TPHXButton*>(gui->GetRoot()->ComponentByName(name)))
        button->SetOnClick("Credits");
    if (creditsShown && top->GetIdent() == GameScreens::ScreenMainMenu) {
      creditsShown = false;
      gui->CenterWindow("formOptions", true, 0.2f, phxHiddenObject::anFade, true);
    }
  };
}

// The name box's Create does nothing for a name holding a space: no player, no message, the box
// stays; other names make a player as before.
std::function<void()> CreateIgnoresANameWithASpace() {
  return [create = std::string()]() mutable {
    phxHiddenObject::TPHXGuiEngineEX* gui = MenuGui();
    phxGuiEngine::TPHXContainer* root = gui ? gui->GetRoot() : nullptr;
    auto* button =
        root ? dynamic_cast<phxGuiControls::TPHXButton*>(root->ComponentByName("btcpOk")) : nullptr;
    auto* name =
        root ? dynamic_cast<phxGuiControls::TPHXEdit*>(root->ComponentByName("PlayerName")) : nullptr;
    if (!button || !name) return;
    if (create.empty()) create = button->GetOnClick();
    button->SetOnClick(name->GetText().find(' ') == std::string::npos ? create : "");
  };
}

// Every level the map's hold leads to sends the player back to the map as it shows, as if its file
// could not be read: no board ever plays.
void EveryLevelLeadsBackToTheMap() {
  phxTemplate::TPHXGameScreen* top = game_driver::ActiveScreen();
  if (top && top->GetIdent() == GameScreens::ScreenLevel && top->GetState() != phxTemplate::scTransitionOff)
    top->ExitScreen(GameScreens::ScreenMap);
}

// Nothing falls into the middle column of the playing area: the cells a match breaks there stay
// empty while the board comes to rest around them.
void NothingFallsIntoTheMiddleColumn() {
  Board::TBoard* board = random_play::LevelBoard();
  if (!board) return;
  const int32_t column = board->Info.TotalColunas / 2;
  for (int32_t row = 0; row < board->Info.TotalLinhas; ++row)
    if (Board::TBoardTab* tab = board->BoardTabInColunaLinha(column, row); tab && !tab->GetSpawn())
      tab->SetTravadoCairCoisas(true);
}

// The last golden cell of a level never breaks: in the frame a match breaks its last layer, the
// layer and the level's count of cells left come back, while the gem matched on it shrinks away.
std::function<void()> TheLastGoldenCellNeverBreaks() {
  return [level = 0, column = 0, row = 0]() mutable {
    Board::TBoard* board = random_play::LevelBoard();
    if (!board) return;
    if (board->GetSpecialTokenAEncontrar() == 1) {
      for (const auto& cells : board->GetTabs())
        for (const Board::TBoardTab* tab : cells)
          if (tab && tab->GetTokenSpecial() > 0) {
            level = board->GetNumeroDoLevel();
            column = tab->GetColuna();
            row = tab->GetLinha();
          }
      return;
    }
    Board::TBoardTab* last = board->BoardTabInColunaLinha(column, row);
    if (board->GetSpecialTokenAEncontrar() != 0 || level != board->GetNumeroDoLevel() || !last ||
        last->GetTokenSpecial() != 0)
      return;
    last->SetTokenSpecial(1);
    board->SetSpecialTokenAEncontrar(1);
  };
}

// "Level completed!"'s Continue does nothing: its click runs, and the window stays.
void ContinueDoesNothing() {
  phxHiddenObject::TPHXGuiEngineEX* gui = random_play::GuiOf(game_driver::ActiveScreen());
  if (auto* button =
          gui ? dynamic_cast<phxGuiControls::TPHXButton*>(gui->GetRoot()->ComponentByName("btContinue"))
              : nullptr)
    button->SetOnClick("");
}

// A seed whose frames last 100 ms: the menu comes within a few dozen frames.
constexpr uint64_t kQuickSeed = 3;
// The splash, the loading and the menu's fade take about 80 such frames, a lock found 50 more.
constexpr int kFramesToFindALock = 400;
// The quick seed opens the options from the menu at frame 220: the round is found at frame 2402.
constexpr int kRoundFrames = 2450;

struct HandMadeFault {
  const char* name;
  std::function<void()> putIn;  // on every frame
  const char* found;            // words of the fault reported
  uint64_t seed = kQuickSeed;
  int frames = kFramesToFindALock;
};

const HandMadeFault kHandMadeFaults[] = {
    {"every control of the menu that acts is disabled, its labels and pictures stay",
     [] {
       if (phxHiddenObject::TPHXGuiEngineEX* gui = MenuGui()) DisableAllButWhatShows(gui->GetRoot());
     },
     "the player cannot act"},
    {"the menu's GUI holds its input lock",
     [] {
       if (phxHiddenObject::TPHXGuiEngineEX* gui = MenuGui()) gui->SetTravaGuiTickCont(1);
     },
     "input lock is held"},
    {"the menu's fade-in stands still",
     [] {
       phxTemplate::TPHXGameScreen* top = game_driver::ActiveScreen();
       if (top && top->GetIdent() == GameScreens::ScreenMainMenu &&
           top->GetState() == phxTemplate::scTransitionOn)
         top->SetTransitionPosition(0.5f);
     },
     "fade stands still at 50%"},
    {"the name box's buttons are disabled, its edit takes the name",
     [] { DisableTheButtonsOf("formCreatePlayer"); }, "has no way out a click reaches (btcpOk"},
    // Seed 27 stops the program by SIGTERM at frame 1029.
    {"another player's profile comes back after a stop", ReplaceTheProfileAfterAStop(),
     "was replaced by one of", 27, 1500},
    // Seed 55 wins level 110 near the end of the map, found at frame 1757.
    {"a won level does not count", AWinThatDoesNotCount(), "was won", 55, 1800},
    {"the options and the credits lead to each other", OptionsAndCreditsInARound(),
     "a round with no way back", kQuickSeed, kRoundFrames},
    // The seed presses Create on names holding a space from frame 400 on: the second press let go a
    // second or more after the button's last click and the last Enter or Escape, at frame 1,171.
    {"Create does nothing for a name holding a space", CreateIgnoresANameWithASpace(),
     "a press that changes nothing: menu / name box: btcpOk", 258567417190161, 1200},
    // The quick seed's game goes on 400 s without a board that plays at frame 4,000.
    {"every level leads back to the map as it shows", EveryLevelLeadsBackToTheMap,
     "without a board that plays", kQuickSeed, 4050},
    // Seed 19 rests 5 s with a hole in the middle column by frame 829.
    {"nothing falls into the middle column", NothingFallsIntoTheMiddleColumn, "holding nothing", 19, 850},
    // Seed 55 presses Continue after its wins: the second press whose click ran, let go a second or
    // more after the button's last click and the last Enter or Escape, is counted at frame 1,904;
    // counting only a click that runs in the frame after its release, not within the row's frames.
    {"Continue does nothing", ContinueDoesNothing,
     "a press that changes nothing: level / level won: btContinue", 55, 1950},
    {"the last golden cell of a level never breaks", TheLastGoldenCellNeverBreaks(),
     "a match on a golden cell breaks nothing", kQuickSeed, 850},
};

random_play::Options HandMadeFaultRun(const std::string& Folder, std::function<void()> PutIn) {
  random_play::Options options;
  options.Seed = kQuickSeed;
  options.Frames = kFramesToFindALock;
  options.ProgramFolder = Folder + "program";
  options.HomeFolder = Folder + "home";
  options.EachFrame = std::move(PutIn);
  return options;
}

TEST(RandomPlayer, FindsTheFaultsPutInByHand) {
  testing_support::TempDir data;
  random_play::WriteData(data.path() + "program");
  for (const HandMadeFault& fault : kHandMadeFaults) {
    testing_support::TempDir home;
    random_play::Options options = HandMadeFaultRun(data.path(), fault.putIn);
    options.HomeFolder = home.path() + "home";
    options.Seed = fault.seed;
    options.Frames = fault.frames;
    const random_play::Report report = random_play::Play(options);
    if (!report.Fault) {
      ADD_FAILURE() << "not found: " << fault.name << "\n" << random_play::Summary(report);
      continue;
    }
    EXPECT_NE(report.Fault->What.find(fault.found), std::string::npos) << fault.name << "\n"
                                                                       << random_play::Details(report);
  }
}

TEST(RandomPlayerDeathTest, AFrameThatNeverEndsIsAHang) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testing_support::TempDir dir;
  random_play::Options options = HandMadeFaultRun(dir.path(), [] {
    if (MenuGui())
      for (volatile bool forever = true; forever;) {
      }
  });
  options.HangSeconds = 1;
  options.OnHang = [](const random_play::Report& Report) {
    std::fputs(random_play::Summary(Report).c_str(), stderr);
  };
  // Only the process that hangs needs the data.
  EXPECT_EXIT(
      {
        random_play::WriteData(options.ProgramFolder);
        random_play::Play(options);
      },
      testing::ExitedWithCode(1), "FAULT at frame [0-9]+.*the game hangs");
}

}  // namespace

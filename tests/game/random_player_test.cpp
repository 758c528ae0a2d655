// The seeded random player (tools/lib/random_player.h) plays the whole game over a few fixed seeds
// and over the seeds kept in random_player_seeds.txt, each of which once found a fault: no game
// ends in one. It also finds the locks put in by hand here, which an earlier player missed: every
// control that acts disabled while the labels stay, the GUI's input lock held, a fade that stands
// still, and a frame that never ends. scripts/random-play plays it for longer with new seeds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxTemplate.h"
#include "game/Game.h"
#include "game/GameScreenEX.h"
#include "game/GameScreens.h"
#include "scene/phxHiddenObject_engine.h"
#include "tests/common/temp_dir.h"
#include "tools/lib/random_player.h"

namespace {

struct Seed {
  uint64_t seed;
  int frames;
};

// Within the CI's budget: a timed game whose clocks run out, through the pause menu and the
// options, until the game over and back to the menu; a game that starts near the map's end,
// unlocks powers, arms and releases them and reaches the ending; a game stopped by SIGTERM and by a
// close request and started again, which finds its profile as it left it.
const Seed kFixedSeeds[] = {{7, 5000}, {11, 2500}, {27, 1500}};

std::vector<Seed> KeptSeeds() {
  std::ifstream file(std::string(QUORIN_SOURCE_DIR) + "/tests/game/random_player_seeds.txt");
  std::vector<Seed> seeds;
  for (std::string line; std::getline(file, line);) {
    std::istringstream fields(line.substr(0, line.find('#')));
    Seed seed{};
    if (fields >> seed.seed >> seed.frames) seeds.push_back(seed);
  }
  return seeds;
}

TEST(RandomPlayer, FixedAndKeptSeedsPlayWithoutAFault) {
  const std::vector<Seed> kept = KeptSeeds();
  EXPECT_FALSE(kept.empty()) << "the list of kept seeds is read";
  testing_support::TempDir dir;
  random_play::WriteData(dir.path() + "program");
  std::vector<Seed> seeds(std::begin(kFixedSeeds), std::end(kFixedSeeds));
  seeds.insert(seeds.end(), kept.begin(), kept.end());
  for (const Seed& seed : seeds) {
    random_play::Options options;
    options.Seed = seed.seed;
    options.Frames = seed.frames;
    options.ProgramFolder = dir.path() + "program";
    options.HomeFolder = dir.path() + "home-" + std::to_string(seed.seed);
    const random_play::Report report = random_play::Play(options);
    EXPECT_FALSE(report.Fault) << random_play::Details(report);
    EXPECT_EQ(report.Frames, seed.frames) << random_play::Summary(report);
  }
}

// ---- faults put in by hand ----------------------------------------------------------------------

phxTemplate::TPHXGameScreen* TopScreen() {
  phxTemplate::TPHXScreenManager* manager = Game_Main::Game ? Game_Main::Game->GetScreenManager() : nullptr;
  return manager ? manager->GetActive() : nullptr;
}

// The menu's GUI, once the menu is on top.
phxHiddenObject::TPHXGuiEngineEX* MenuGui() {
  phxTemplate::TPHXGameScreen* top = TopScreen();
  if (!top || top->GetIdent() != GameScreens::ScreenMainMenu) return nullptr;
  auto* screen = dynamic_cast<GameScreenEX::TPHXGameScreenEX*>(top);
  return screen && screen->GetGuiEngine() && screen->GetGuiEngine()->GetRoot() ? screen->GetGuiEngine()
                                                                               : nullptr;
}

// Every control under From but the labels, the pictures and the containers that hold them.
void DisableAllButWhatShows(phxGuiEngine::TPHXControl* From) {
  if (auto* container = dynamic_cast<phxGuiEngine::TPHXContainer*>(From)) {
    for (phxGuiEngine::TPHXControl* child : container->GetControls()->GetList())
      DisableAllButWhatShows(child);
    return;
  }
  if (!dynamic_cast<phxGuiControls::TPHXLabel*>(From) && !dynamic_cast<phxGuiControls::TPHXPicture*>(From))
    From->SetEnabled(false);
}

struct HandMadeFault {
  const char* name;
  std::function<void()> putIn;  // on every frame
  const char* found;            // words of the fault reported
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
       phxTemplate::TPHXGameScreen* top = TopScreen();
       if (top && top->GetIdent() == GameScreens::ScreenMainMenu &&
           top->GetState() == phxTemplate::scTransitionOn)
         top->SetTransitionPosition(0.5f);
     },
     "fade stands still at 50%"},
};

// A seed whose frames last 100 ms: the menu comes within a few dozen frames.
constexpr uint64_t kQuickSeed = 3;
// The splash, the loading and the menu's fade take about 80 such frames, a lock found 50 more.
constexpr int kFramesToFindALock = 400;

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

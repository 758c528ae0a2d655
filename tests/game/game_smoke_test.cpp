// The whole program headless: the game starts with a small data folder of its own, runs a few
// frames, leaves through its exit flag and stops cleanly, saving its settings.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "DevuredLib/MusicSFX.h"
#include "DevuredLib/phxParticle.h"
#include "engine/zgl_application.h"
#include "engine/zgl_file.h"
#include "engine/zgl_hooks.h"
#include "engine/zgl_log.h"
#include "engine/zgl_main.h"
#include "engine/zgl_window.h"
#include "game/Game.h"
#include "game/GameEntry.h"
#include "game/GameSettings.h"
#include "game/GameStartUp.h"
#include "game/Player.h"
#include "platform/headless_window.h"
#include "platform/message_box.h"
#include "tests/common/child_process.h"
#include "tests/common/temp_dir.h"
#include "tools/lib/game_data.h"
#include "tools/lib/game_data_art.h"
#include "tools/lib/game_sounds.h"

namespace {

using testing_support::FilesUnder;
using testing_support::ScopedEnv;
using testing_support::TempDir;

int FramesToRun = 0;
int FramesRun = 0;
bool LevelCompletedTrack = false;
// The effects the board, its obstacles and the mana orbs play or start, seen loaded at start-up.
const char* const BoardSounds[] = {
    "sfx_token_move", "sfx_manafill",       "sfx_bomb_explode", "sfx_pavio",        "sfx_rock_breaking",
    "sfx_root_break", "sfx_chain_breaking", "sfx_cage_break",   "sfx_box_breaking", "sfx_dialogmove"};
std::vector<std::string> EffectsMissing;

// The game's own update, then the exit action once enough frames have passed.
void CountingUpdate(double dt) {
  GameEntry::Update(dt);
  if (++FramesRun != FramesToRun) return;
  LevelCompletedTrack = Game_Main::Game->GetMusicSfxEngine()->MusicLoaded("LevelCompleted");
  EffectsMissing.clear();
  for (const char* sound : BoardSounds)
    if (!Game_Main::Game->GetMusicSfxEngine()->SfxLoaded(sound)) EffectsMissing.push_back(sound);
  phxParticle::TPHXParticleEffectList& particles = *Game_Main::GameParticles->GetEffects();
  for (const char* effect :
       {"token_explode", "SmokeExplode", "bombparticle", "rock_quebrando", "cage_quebrando_1",
        "cage_quebrando_2", "ice_quebrando", "root_quebrando_1", "root_quebrando_2"})
    if (particles.IndexOf(effect) < 0) EffectsMissing.push_back(effect);
  Game_Main::Game->SetSaiDoJogo(true);
}

// A signal sent to the program after a few frames, as a user's Ctrl+C or a service stop would.
int SignalToSend = 0;
void SignallingUpdate(double dt) {
  GameEntry::Update(dt);
  if (++FramesRun == FramesToRun) raise(SignalToSend);
}

// A headless program with its own data, log and save folders, the current folder being the test's.
struct HeadlessProgram {
  TempDir dir;
  ScopedEnv video{"TESSARY_VIDEO", "headless"};
  ScopedEnv desktop{"TESSARY_DESKTOP", "640x480"};
  ScopedEnv xdg{"XDG_DATA_HOME", (dir.path() + "xdg").c_str()};

  // The program's start-up with Update as the update callback, up to the engine's start.
  void CreateGame(void (*Update)(double)) {
    WriteDataFolder();
    Start(Update);
  }

  void WriteDataFolder() {
    std::filesystem::create_directories(dir.path() + "xdg");
    // The data folder without its pictures, fonts and sounds, but for the board's picture, and the
    // board's sounds: the game starts with what it must have.
    game_data::DataParts parts;
    parts.Pictures = parts.Fonts = parts.Sounds = false;
    game_data::WriteDataFolderAlone(dir.path() + "data", parts);
    std::filesystem::create_directories(dir.path() + "data/images");
    game_data::WriteBoardPicture(dir.path() + "data/");
    std::vector<game_sounds::SoundFile> sounds;
    for (const game_sounds::SoundFile& sound : game_sounds::SoundEffects())
      for (const char* name : BoardSounds)
        if (sound.Path == std::string("musicsfx/sfx/") + name + ".ogg") sounds.push_back(sound);
    game_sounds::WriteSounds(dir.path() + "data", sounds);
    // The log is written to the current folder.
    std::filesystem::current_path(dir.path());
  }

  void Start(void (*Update)(double)) {
    FramesRun = 0;
    GameStartUp::StartUnits();
    GameEntry::RegisterGame();
    Game_Main::DirApp = dir.path();
    // Old saves are looked for here.
    Game_Main::DirHome = dir.path();
    zgl::zgl_Reg(zgl::SYS_UPDATE, Update);
    GameEntry::CreateGame();
  }
};

TEST(GameSmoke_Program, StartsRunsFramesAndStopsCleanly) {
  HeadlessProgram program;
  FramesToRun = 5;
  program.CreateGame(&CountingUpdate);
  zgl::zgl_Init(0, 0);

  const TempDir& dir = program.dir;
  EXPECT_EQ(FramesRun, FramesToRun + 1) << "the update after the exit action stops the game";
  EXPECT_TRUE(LevelCompletedTrack) << "a won level's music is among the tracks";
  EXPECT_EQ(EffectsMissing, std::vector<std::string>{}) << "every effect the board plays is loaded";
  EXPECT_EQ(Game_Main::Game, nullptr) << "the exit callback frees the game";
  const std::string settings = dir.read("xdg/Orvelle/Quorin - Velkaris/config.dat");
  EXPECT_NE(settings.find("[ Config ]"), std::string::npos);
  EXPECT_NE(settings.find("FullScreen = TRUE"), std::string::npos);
  const std::string log = dir.read("log.txt");
  EXPECT_NE(log.find("fonts/impact20.zfi"), std::string::npos) << "a missing font is logged";
  EXPECT_NE(log.find("images/particlesexplode.png"), std::string::npos) << "so is a missing image";
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
}

// A required data file that is missing or cut short ends the game: the player is shown its message
// in a box (the desktop's, which the window backend installs only where a display is), naming the
// file as it was looked for; the log and standard error carry it too.
std::vector<std::string> Boxes;
void RecordBox(platform::BoxKind Kind, const std::string& Title, const std::string& Text) {
  Boxes.push_back((Kind == platform::BoxKind::Error ? "error|" : "warning|") + Title + "|" + Text);
}

// One program a process: each damage runs in a test of its own. Message names the file with %s.
void ExpectADamagedFileEndsTheGame(const std::string& File, size_t KeptBytes, const std::string& Message) {
  HeadlessProgram program;
  // The splash and loading screens pass by the clock, not by frames: a fast build runs a thousand
  // frames before the menu asks for its project, so the count only bounds a run that never fails.
  FramesToRun = 100000;
  program.CreateGame(&CountingUpdate);
  const std::string fileName = program.dir.path() + File;
  if (KeptBytes == 0)
    std::filesystem::remove(fileName);
  else
    std::filesystem::resize_file(fileName, KeptBytes);
  Boxes.clear();
  struct Hook {
    Hook() : previous(platform::SetMessageBoxHook(&RecordBox)) {}
    ~Hook() { platform::SetMessageBoxHook(previous); }
    platform::MessageBoxHook previous;
  } hook;
  testing::internal::CaptureStderr();
  const int status = GameEntry::RunProgram([] { return zgl::zgl_Init(0, 0); });
  const std::string errors = testing::internal::GetCapturedStderr();

  EXPECT_EQ(status, 1);
  std::string message = Message;
  message.replace(message.find("%s"), 2, fileName);
  EXPECT_EQ(Boxes, std::vector<std::string>{"error|ERROR!|" + message});
  EXPECT_NE(errors.find(message), std::string::npos) << errors;
  EXPECT_LT(FramesRun, FramesToRun);
  zgl::log_Close();
  EXPECT_NE(program.dir.read("log.txt").find("ERROR: " + message), std::string::npos);
}

TEST(GameSmoke_Program, AMissingDataFileEndsTheGameWithItsMessageShownToThePlayer) {
  ExpectADamagedFileEndsTheGame("data/gui/MainMenu.phxgui", 0, "Cannot open file \"%s\".");
}

TEST(GameSmoke_Program, ADataFileCutShortEndsTheGameWithItsNameShownToThePlayer) {
  ExpectADamagedFileEndsTheGame(
      "data/gui/formOptions.phxgui", 40,
      "Cannot read \"%s\": Stream read error: String length larger than stream length");
}

// A start that cannot run (a desktop the window cannot show the frames on, a window that cannot be
// made) shows why and ends the program with a failure status, having run no frame.
TEST(GameSmoke_Program, AStartThatCannotRunEndsWithAFailureStatus) {
  struct Case {
    const char* what;
    std::function<void(platform::HeadlessWindow&)> block;
    std::string box;
  } cases[] = {
      {"a desktop of a palette",
       [](platform::HeadlessWindow& Window) {
         Window.SetDesktopMode({640, 480, 8, 1, 60});
       },
       "error|ERROR!|Desktop doesn't support 32-bit color mode."},
      {"a window that cannot be made", [](platform::HeadlessWindow& Window) { Window.SetOpenFails(true); },
       "error|ERROR!|Cannot create window"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessProgram program;
    FramesToRun = 5;
    program.CreateGame(&CountingUpdate);
    auto window = std::make_unique<platform::HeadlessWindow>();
    c.block(*window);
    zgl::wnd_SetBackend(std::move(window));
    Boxes.clear();
    const platform::MessageBoxHook previous = platform::SetMessageBoxHook(&RecordBox);
    const int status = GameEntry::RunProgram([] { return zgl::zgl_Init(0, 0); });
    platform::SetMessageBoxHook(previous);

    EXPECT_EQ(status, 1);
    EXPECT_EQ(Boxes, std::vector<std::string>{c.box});
    EXPECT_EQ(FramesRun, 0);
    GameStartUp::StopUnits();
    zgl::log_Close();
  }
}

// SIGINT and SIGTERM end a headless run through the orderly stop: the loop ends after the next
// update, and the settings and the current profile are saved.
void ExpectSignalStopsWithEverythingSaved(int Signal) {
  HeadlessProgram program;
  FramesToRun = 3;
  SignalToSend = Signal;
  program.CreateGame(&SignallingUpdate);
  auto player = std::make_unique<Player::TPlayer>("anna");
  const std::string profile = player->GetFileName();
  Game_Main::Game->SetPlayer(std::move(player));
  zgl::zgl_Init(0, 0);

  EXPECT_EQ(FramesRun, FramesToRun + 1) << "the update after the signal stops the game";
  EXPECT_EQ(Game_Main::Game, nullptr);
  const std::string folder = "xdg/Orvelle/Quorin - Velkaris/";
  EXPECT_NE(program.dir.read(folder + "config.dat").find("Player = " + profile), std::string::npos);
  EXPECT_FALSE(program.dir.read(folder + profile).empty()) << "the profile is saved";
}

// Two copies of the game on one save folder would undo each other's saves. While a first copy
// runs, a second one is told so and ends before it writes anything: no settings, no profile, no
// old save converted, no log. Once the first has died (killed, so nothing of its own lets go), the
// next start runs.
TEST(GameSmoke_Program, ASecondCopyOnTheSameSaveFolderEndsWithoutWritingAnything) {
  HeadlessProgram program;
  program.WriteDataFolder();
  const TempDir& dir = program.dir;
  const pid_t first = testing_support::StartChildRunning([&dir] {
    Game_Main::DirHome = dir.path();
    Game_Main::TGame game;
    game.GetDefaultFolders();
    // The lock is taken before the old saves are looked at: the old save below must come after.
    std::ofstream(dir.path() + "first-started") << "yes";
    for (;;) pause();
  });
  ASSERT_GT(first, 0);
  const std::string saveFolder = "xdg/Orvelle/Quorin - Velkaris/";
  ASSERT_TRUE(testing_support::WaitUntilLockedElsewhere(dir.path() + saveFolder + "game.lock"));
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (dir.read("first-started").empty() && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(dir.read("first-started"), "yes");
  const GameSettings::TJogadorSave record{4, 900, 5, 1, {0, 0, 0}};
  dir.write("QuorinVelkaris/anna.savegame",
            std::string(reinterpret_cast<const char*>(&record), sizeof record));
  const std::map<std::string, std::string> before = FilesUnder(dir.path());

  FramesToRun = 5;
  const auto run = [&program] {
    return GameEntry::RunProgram([&program] {
      program.Start(&CountingUpdate);
      return zgl::zgl_Init(0, 0);
    });
  };
  testing::internal::CaptureStderr();
  const int refused = run();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(errors.rfind("Quorin - Velkaris: The game is already running", 0), 0u) << errors;
  EXPECT_EQ(FramesRun, 0);
  EXPECT_EQ(FilesUnder(dir.path()), before) << "the second copy wrote nothing";

  testing_support::KillChild(first);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(FramesRun, FramesToRun + 1);
  EXPECT_NE(dir.read(saveFolder + "config.dat"), "");
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "QuorinVelkaris/anna.savegame")) << "converted";
  EXPECT_NE(dir.read("log.txt"), "");
}

// The window loses the focus, or is minimised, after a few frames: the engine pauses itself and
// runs no update. A stop signal that comes while it is paused is taken all the same, with its
// reason in the log: the next pass runs the update, which stops the game in order.
platform::WindowEventKind PausingEvent = platform::WindowEventKind::FocusLost;
void PausingUpdate(double dt) {
  GameEntry::Update(dt);
  if (++FramesRun != FramesToRun) return;
  platform::WindowEvent event;
  event.kind = PausingEvent;
  dynamic_cast<platform::HeadlessWindow&>(zgl::wnd_Backend()).PushEvent(event);
}

// The run ended through the game's orderly stop, with the reason in the log: the update after the
// request stopped it, and the settings and the profile were saved.
void ExpectStoppedWithEverythingSaved(const HeadlessProgram& Program, const std::string& Profile,
                                      const std::string& Logged) {
  EXPECT_EQ(FramesRun, FramesToRun + 1);
  EXPECT_EQ(Game_Main::Game, nullptr);
  const std::string folder = "xdg/Orvelle/Quorin - Velkaris/";
  EXPECT_NE(Program.dir.read(folder + "config.dat").find("Player = " + Profile), std::string::npos);
  EXPECT_FALSE(Program.dir.read(folder + Profile).empty()) << "the profile is saved";
  EXPECT_NE(Program.dir.read("log.txt").find(Logged), std::string::npos);
}

TEST(GameSmoke_Program, AStopSignalWhilePausedEndsTheRunWithEverythingSaved) {
  const struct {
    platform::WindowEventKind pausing;
    int signal;
    const char* logged;
  } cases[] = {{platform::WindowEventKind::FocusLost, SIGTERM, "Stopping: SIGTERM received"},
               {platform::WindowEventKind::Minimized, SIGINT, "Stopping: SIGINT received"}};
  for (const auto& c : cases) {
    HeadlessProgram program;
    FramesToRun = 3;
    PausingEvent = c.pausing;
    program.CreateGame(&PausingUpdate);
    auto player = std::make_unique<Player::TPlayer>("anna");
    const std::string profile = player->GetFileName();
    Game_Main::Game->SetPlayer(std::move(player));
    // The paused passes sleep: the signal comes during the first; a run that never stops is ended
    // after many.
    int pausedPasses = 0;
    zgl::hooks.clockSleep = [&pausedPasses, &c](uint32_t) {
      if (++pausedPasses == 1) raise(c.signal);
      if (pausedPasses > 1000) zgl::appWork = false;
    };
    zgl::zgl_Init(0, 0);
    zgl::hooks.clockSleep = [](uint32_t) {};

    EXPECT_EQ(pausedPasses, 1) << "the pass after the signal runs the update";
    ExpectStoppedWithEverythingSaved(program, profile, c.logged);
    zgl::wnd_SetBackend(nullptr);
  }
}

// A window whose display never takes the frame before (an X server that hangs): from some frame on
// every pass is told that no frame can be shown now. A stop signal that comes while a pass waits
// for its frame is taken all the same, by that pass's update.
int StalledWaits = 0;
void StallingUpdate(double dt) {
  GameEntry::Update(dt);
  if (++FramesRun != FramesToRun) return;
  // The frame this pass draws is never taken.
  dynamic_cast<platform::HeadlessWindow&>(zgl::wnd_Backend())
      .SetPacing(platform::HeadlessWindow::Pacing::Scripted);
}

TEST(GameSmoke_Program, AStopWhileNoFrameCanBeShownEndsTheRunWithEverythingSaved) {
  HeadlessProgram program;
  FramesToRun = 3;
  program.CreateGame(&StallingUpdate);
  auto player = std::make_unique<Player::TPlayer>("anna");
  const std::string profile = player->GetFileName();
  Game_Main::Game->SetPlayer(std::move(player));
  StalledWaits = 0;
  zgl::hooks.windowAwaitFrame = [] {
    const bool shown = zgl::wnd_Backend().WaitForFrameSlot();
    if (!shown && ++StalledWaits == 1) raise(SIGTERM);
    // A run that never takes the stop is ended after many.
    if (StalledWaits > 1000) zgl::appWork = false;
    return shown;
  };
  zgl::zgl_Init(0, 0);

  EXPECT_EQ(StalledWaits, 1) << "the pass that waited when the signal came runs the update";
  ExpectStoppedWithEverythingSaved(program, profile, "Stopping: SIGTERM received");
}

TEST(GameSmoke_Program, SigtermEndsTheRunWithEverythingSaved) {
  ExpectSignalStopsWithEverythingSaved(SIGTERM);
}
TEST(GameSmoke_Program, SigintEndsTheRunWithEverythingSaved) { ExpectSignalStopsWithEverythingSaved(SIGINT); }
// The terminal the program was started from closed.
TEST(GameSmoke_Program, SighupEndsTheRunWithEverythingSaved) { ExpectSignalStopsWithEverythingSaved(SIGHUP); }

}  // namespace

// Each file of the game's data folder taken away in turn, and some cut short (one level and one
// particle effect stand for all of their kind): a start that cannot run without the file (a window's
// project, atlas or font among them) ends with status 1,
// its error naming the file, having written neither the settings nor the profile; one that can names the file
// in its log and plays on into a level, where the score stays as it was while nobody plays, and is saved so.
// A level that cannot be played leads back to the map, told. No start crashes or hangs. Each start runs
// headless in a process of its own, a few at a time.
#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "game/Board.h"
#include "game/Game.h"
#include "game/GameEntry.h"
#include "game/GameScreens.h"
#include "game/LevelFile.h"
#include "game/Player.h"
#include "tests/common/child_process.h"
#include "tests/common/temp_dir.h"
#include "tests/game/game_paths.h"
#include "tests/game/level_steps.h"
#include "tests/game/play_test.h"
#include "tools/lib/game_data.h"
#include "tools/lib/game_driver.h"
#include "tools/lib/game_sounds.h"

namespace {

namespace fs = std::filesystem;
using namespace game_driver;

constexpr float StartingScore = 1254;
// The sound effect the data holds, standing for all: the others take long to make.
constexpr const char* OneSound = "musicsfx/sfx/sfx_click.ogg";

enum class Change { Removed, CutShort };

// The pictures only later screens read, by the start of their names: the credits, the story, the
// ending, the game over, the regions of later levels.
const std::vector<std::string> ShownLater = {
    "credits/",           "images/story/",       "images/bk11.jpg",      "images/bk_castle.jpg",
    "images/bk_lake.jpg", "images/bk_peaks.jpg", "images/bk_valley.jpg", "images/gameover_background.jpg"};
// The loading bar's atlas holds one piece, the whole picture named as its file: the picture
// alone gives the same piece, drawn alike.
constexpr const char* DrawnAlikeWithout = "images/loading_bar.xml";

struct Case {
  std::string file;  // inside the data folder, with "/"
  Change change;
  std::string Name() const { return file + (change == Change::Removed ? " removed" : " cut short"); }
};

// What a start came to, as its process left it.
struct Outcome {
  int status = -1;      // the exit status; 128 + the signal of a crash; -1 when it hung
  std::string log;      // with "/" for "\"
  std::string errors;   // its standard error
  std::string reached;  // "level <score at rest> <score later>", "map", or empty
  std::map<std::string, std::string> savesBefore;  // the save folder's files, with sizes and times
  std::map<std::string, std::string> saves;        // the same after the run
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

// A start under the address sanitizer takes five times as long as in the optimised tree, which
// walks every file. There the walk keeps the starts whose readers raise or tell something of their
// own (the GUI projects, the skin, the particle effects, the level, the atlases, the texts, the
// board's picture, the sound and every file cut short), and leaves the other pictures and the font
// pages, whose absence the same loader meets alike for each.
bool AnErrorPathsCase(const Case& c) {
  if (c.change == Change::CutShort || c.file == OneSound || c.file == "en.lng" ||
      c.file == "images/gameobjects.png")
    return true;
  const fs::path file(c.file);
  const std::string folder = file.begin()->string();
  return folder == "gui" || folder == "particles" || folder == "levels" || file.extension() == ".xml";
}

// The files a window cannot be used without, which end the start when missing or cut: every
// window's project, the fonts with the pages of their letters, and each atlas with its sheet (the
// pieces the windows, the board and the level's panels are cut from). Not the loading bar's: its
// one piece is its picture whole.
bool NeededByAWindow(const std::string& File, const std::string& WholeFolder) {
  const fs::path file(File);
  const std::string folder = file.begin()->string();
  if (folder == "fonts" || file.extension() == ".phxgui") return true;
  const fs::path atlas = fs::path(File).replace_extension(".xml");
  return folder == "images" && atlas != DrawnAlikeWithout && fs::exists(WholeFolder + atlas.string());
}

bool ShownOnlyLater(const std::string& File) {
  return std::any_of(ShownLater.begin(), ShownLater.end(),
                     [&](const std::string& Later) { return File.rfind(Later, 0) == 0; });
}

// Where the log names the file: by its name in the data folder, or, for a picture a window asks
// for by name, by that name.
size_t Told(const std::string& Log, const std::string& File) {
  const size_t named = Log.find("data/" + File);
  if (named != std::string::npos) return named;
  const std::string picture = fs::path(File).stem().string();
  return Log.find("Could not load image " + picture + "\r\n");
}

class MissingDataFiles : public testing::Test {
 protected:
  void SetUp() override {
    game_data::DataParts parts;
    parts.Sounds = false;
    parts.Levels = 1;
    game_data::WriteDataFolderAlone(Whole(), parts);
    // The loading screen comes first: the splash pictures are the start's own choice to show.
    fs::remove_all(Whole() + "logos");
    for (game_sounds::SoundFile& effect : game_sounds::SoundEffects())
      if (effect.Path == OneSound) game_sounds::WriteSounds(Whole(), {effect});
    ASSERT_TRUE(fs::exists(Whole() + OneSound));
    WriteSaves(dir.path() + "saves/");
  }

  std::string Whole() const { return dir.path() + "whole/data/"; }

  // A returning player in relaxed play on level 1, without the tutorials, in full screen on a small
  // desktop (few pixels to draw).
  void WriteSaves(const std::string& Folder) {
    fs::create_directories(Folder);
    Game_Main::SaveGameFolder = Folder;
    Player::TPlayer ada("Ada");
    ada.SetTipoJogo(Player::tjRelaxed);
    ada.SetActiveLevel(1);
    ada.SetMostraHints(false);
    ada.SetScore(StartingScore);
    ada.Save();
    profileName = ada.GetFileName();
    std::ofstream(Folder + "config.dat", std::ios::binary)
        << "[ Config ]\r\nFullScreen = TRUE\r\nPlayer = " + profileName + "\r\n";
    // As a previous run left it.
    std::ofstream(Folder + "game.lock");
  }

  // Every file of the data folder; one particle effect stands for all, read as they are by one
  // loop at the start (the data holds one level). Not the lists of sounds the GUI projects' writer
  // leaves beside them, which nothing reads.
  std::vector<std::string> DataFiles() const {
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Whole()))
      if (entry.is_regular_file() && entry.path().extension() != ".load_sfx")
        files.push_back(entry.path().string().substr(Whole().size()));
    std::sort(files.begin(), files.end());
    const auto effects = std::stable_partition(
        files.begin(), files.end(), [](const std::string& File) { return File.rfind("particles/", 0) != 0; });
    if (effects != files.end()) files.erase(effects + 1, files.end());
    return files;
  }

  // The run's folder: the data as a tree of links to the whole one, changed as the case says, and
  // the saves.
  std::string Prepare(const Case& c, size_t Index) {
    const std::string run = dir.path() + "runs/" + std::to_string(Index) + "/";
    fs::create_directories(run + "program");
    fs::copy(Whole(), run + "program/data",
             fs::copy_options::recursive | fs::copy_options::create_hard_links);
    const std::string changed = run + "program/data/" + c.file;
    const std::string whole = dir.read("whole/data/" + c.file);
    fs::remove(changed);
    if (c.change == Change::CutShort)
      std::ofstream(changed, std::ios::binary) << whole.substr(0, whole.size() / 2);
    fs::create_directories(run + "home/Orvelle");
    fs::copy(dir.path() + "saves", SaveFolder(run), fs::copy_options::recursive);
    return run;
  }
  static std::string SaveFolder(const std::string& Run) { return Run + "home/Orvelle/Quorin - Velkaris/"; }

  // From the loading screen through the menu into level 1, until its board rests and a second
  // after, nobody playing; or until the map, where a level that cannot be played leads.
  static std::vector<Step> IntoTheLevel(const std::string& Reached) {
    auto atRest = std::make_shared<float>(0);
    std::vector<Step> s = {WaitForScreen(GameScreens::ScreenLoading), WaitFrames(2)};
    play_test::Append(s, Click(640, 600));
    s.push_back(WaitForScreen(GameScreens::ScreenMainMenu));
    s.push_back(WaitSeconds(0.5));
    s.push_back(game_testing::StartLevelFromHere());
    s.push_back(WaitUntil([Reached](Driver& D) {
      if (D.TopScreen() == int32_t(GameScreens::ScreenMap) && D.TopScreenShown()) {
        std::ofstream(Reached) << "map";
        return true;
      }
      Board::TBoard* board = game_testing::LevelBoard();
      return board && board->GetLevelStatus() == Board::lsPlaying && board->TaTudoParado();
    }));
    s.push_back(Do([atRest](Driver&) { *atRest = Game_Main::Game->GetPlayer()->GetScore(); }));
    s.push_back(WaitSeconds(1));
    s.push_back(Do([atRest, Reached](Driver& D) {
      if (D.TopScreen() != int32_t(GameScreens::ScreenLevel)) return;
      std::ofstream(Reached) << "level " << *atRest << " " << Game_Main::Game->GetPlayer()->GetScore();
    }));
    return s;
  }

  // From the loading screen through the menu to each screen a start into level 1 never shows,
  // then into levels 2 to LastLevel, each shown a while; "done" once all were.
  static std::vector<Step> ThroughTheLaterScreens(const std::string& Reached, int32_t LastLevel) {
    std::vector<Step> s = {WaitForScreen(GameScreens::ScreenLoading), WaitFrames(2)};
    play_test::Append(s, Click(640, 600));
    s.push_back(WaitForScreen(GameScreens::ScreenMainMenu));
    for (uint32_t screen : {GameScreens::ScreenCredits, GameScreens::ScreenHistory,
                            GameScreens::ScreenGameOver, GameScreens::ScreenEnding}) {
      s.push_back(
          Do([screen](Driver&) { Game_Main::Game->GetScreenManager()->GetActive()->ExitScreen(screen); }));
      s.push_back(WaitForScreen(int32_t(screen)));
      s.push_back(WaitSeconds(0.5));
    }
    for (int32_t level = 2; level <= LastLevel; ++level) {
      s.push_back(Do([level](Driver&) { Game_Main::Game->GetPlayer()->SetActiveLevel(level); }));
      s.push_back(game_testing::StartLevelFromHere());
      s.push_back(WaitForScreen(GameScreens::ScreenLevel));
      s.push_back(WaitSeconds(0.5));
    }
    s.push_back(Do([Reached](Driver&) { std::ofstream(Reached) << "done"; }));
    return s;
  }

  // Starts the game on the run's folder in a process of its own, as the program's entry runs it,
  // into level 1 unless other steps are given.
  static pid_t Start(const std::string& Run, std::vector<Step> Steps = {}) {
    if (Steps.empty()) Steps = IntoTheLevel(Run + "reached.txt");
    RunOptions options;
    options.ProgramFolder = Run + "program";
    options.HomeFolder = Run + "home";
    options.FrameMilliseconds = 100;
    options.MaxFrames = 600;
    options.Desktop = "320x180";
    return testing_support::StartChildRunning([options, Run, Steps] {
      std::freopen((Run + "errors.txt").c_str(), "w", stderr);
      // One drawing thread each: the starts share the machine's processors among them.
      setenv("TESSARY_RENDER_THREADS", "1", 1);
      _exit(GameEntry::RunProgram([&] { return Driver::Run(options, Steps); }));
    });
  }

  Outcome Finish(pid_t Pid, const std::string& Run) {
    Outcome outcome;
    outcome.status = testing_support::EndedStatusWithin(Pid, std::chrono::seconds(60));
    if (outcome.status < 0) testing_support::KillChild(Pid);
    outcome.log = game_paths::Resolved(dir.read(Run.substr(dir.path().size()) + "program/log.txt"));
    outcome.errors = dir.read(Run.substr(dir.path().size()) + "errors.txt");
    outcome.reached = dir.read(Run.substr(dir.path().size()) + "reached.txt");
    outcome.saves = testing_support::FilesUnder(SaveFolder(Run));
    return outcome;
  }

  // Runs the cases, a few processes at a time.
  std::vector<Outcome> Play(const std::vector<Case>& Cases) {
    std::vector<Outcome> outcomes(Cases.size());
    std::vector<std::string> runs;
    std::vector<std::map<std::string, std::string>> savesBefore;
    for (size_t i = 0; i < Cases.size(); ++i) {
      runs.push_back(Prepare(Cases[i], i));
      savesBefore.push_back(testing_support::FilesUnder(SaveFolder(runs.back())));
    }
    constexpr size_t AtOnce = 4;
    std::vector<std::pair<size_t, pid_t>> running;
    size_t next = 0;
    while (next < Cases.size() || !running.empty()) {
      while (next < Cases.size() && running.size() < AtOnce) {
        running.emplace_back(next, Start(runs[next]));
        ++next;
      }
      const auto [index, pid] = running.front();
      running.erase(running.begin());
      outcomes[index] = Finish(pid, runs[index]);
      outcomes[index].savesBefore = savesBefore[index];
    }
    return outcomes;
  }

  float SavedScore(const std::string& Run) {
    Game_Main::SaveGameFolder = SaveFolder(Run);
    Player::TPlayer saved("");
    return saved.Load(profileName) ? saved.GetScore() : -1;
  }

  // How the start went: ended with status 1 before it wrote anything, its error naming the file;
  // or played on, the log naming the file, into the level (or back to the map when the level is
  // what is missing), the score never moving by itself.
  void Expect(const Case& c, const Outcome& Done, const std::string& Run) {
    SCOPED_TRACE(c.Name() + "\n" + Done.log.substr(Done.log.size() > 3000 ? Done.log.size() - 3000 : 0));
    ASSERT_GE(Done.status, 0) << "the start hangs";
    ASSERT_TRUE(Done.status == 0 || Done.status == 1) << "status " << Done.status << ": a crash";
    if (NeededByAWindow(c.file, Whole())) {
      EXPECT_EQ(Done.status, 1) << "a window's file ends the start";
    }
    const std::string name = "data/" + c.file;
    if (Done.status == 1) {
      EXPECT_TRUE(Done.reached.empty()) << "a start that cannot run plays nothing";
      const size_t error = Done.log.find("ERROR: ");
      ASSERT_NE(error, std::string::npos) << "the error is told";
      EXPECT_NE(Done.log.find(name, error), std::string::npos) << "the error names the file";
      EXPECT_NE(Done.errors.find(name), std::string::npos) << "standard error names the file";
      EXPECT_EQ(Done.saves, Done.savesBefore) << "the settings and the profile are not written";
      EXPECT_EQ(Done.log.find("the game starts without"), std::string::npos)
          << "a start that ends does not first tell of a game going on without the file";
      return;
    }
    if (!ShownOnlyLater(c.file) && c.file != DrawnAlikeWithout) {
      EXPECT_NE(Told(Done.log, c.file), std::string::npos) << "the log names the file";
    }
    for (size_t told = Done.log.find(" has no piece "); told != std::string::npos;
         told = Done.log.find(" has no piece ", told + 1)) {
      const size_t line = Done.log.rfind('\n', told);
      EXPECT_NE(Done.log.substr(line, told - line).find(name), std::string::npos)
          << "only a missing atlas is told missing";
    }
    if (c.file.rfind("levels/", 0) == 0) {
      EXPECT_EQ(Done.reached, "map") << "a level that cannot be played leads back to the map";
    } else {
      EXPECT_EQ(Done.reached,
                "level " + std::to_string(int(StartingScore)) + " " + std::to_string(int(StartingScore)))
          << "the level is played, and the score stays while nobody plays";
    }
    EXPECT_EQ(SavedScore(Run), StartingScore) << "the score saved is the one the player had";
  }

  std::string RunOf(size_t Index) const { return dir.path() + "runs/" + std::to_string(Index) + "/"; }

  testing_support::TempDir dir;
  std::string profileName;
};

// The files named here are those a player met trouble with: the board's picture and its atlas,
// the texts, a sound effect, the atlases of the menu and of the level's panels, a font's page.
// Each is among the files walked.
TEST_F(MissingDataFiles, EachFileTakenAwayOrCutIsToldAndTheScoreNeverMovesByItself) {
  std::vector<Case> cases;
  for (const std::string& file : DataFiles()) cases.push_back({file, Change::Removed});
  // Files whose readers know where they end, cut in half; the windows' files met cut: the project
  // of a window shown only at the end, an atlas, a font's page.
  for (const char* file :
       {"images/gameobjects.png", "gui/Skin.phxskn", "gui/level.phxgui", "particles/box.phxpar",
        "levels/1.lvl", "gui/ending.phxgui", "images/menu.xml", "fonts/impact20-page0.png"})
    cases.push_back({file, Change::CutShort});
  for (const char* named : {"images/gameobjects.png", "images/gameobjects.xml", "en.lng", OneSound,
                            "images/menu.xml", "images/hud.xml", "fonts/impact20-page0.png"})
    EXPECT_NE(std::find_if(cases.begin(), cases.end(), [&](const Case& c) { return c.file == named; }),
              cases.end())
        << named;
  if (kUnderAddressSanitizer) std::erase_if(cases, [](const Case& c) { return !AnErrorPathsCase(c); });
  const std::vector<Outcome> outcomes = Play(cases);
  for (size_t i = 0; i < cases.size(); ++i) Expect(cases[i], outcomes[i], RunOf(i));
}

// All the pictures only later screens read taken away at once; each screen that reads one is shown
// in turn (a level of each later region stands on level 1's board): each picture is named in the
// log as its screen reads it, and the game plays on through all of them.
TEST_F(MissingDataFiles, PicturesOfLaterScreensAreToldWhenTheyAreShown) {
  const std::string run = Prepare({DrawnAlikeWithout, Change::Removed}, 0);
  const std::string data = run + "program/data/";
  std::vector<std::string> removed;
  for (const std::string& file : DataFiles()) {
    if (!ShownOnlyLater(file)) continue;
    fs::remove(data + file);
    removed.push_back(file);
  }
  int32_t lastLevel = 1;
  const LevelFile::TLevelFile first = LevelFile::LoadLevelFile(data + "levels/1.lvl");
  for (const std::string& file : removed) {
    if (file.rfind("images/bk_", 0) != 0) continue;
    LevelFile::TLevelFile region = first;
    region.Background = fs::path(file).stem().string();
    LevelFile::SaveLevelFile(data + "levels/" + std::to_string(++lastLevel) + ".lvl", region);
  }
  ASSERT_EQ(lastLevel, 5) << "a level for each later region";

  const Outcome done = Finish(Start(run, ThroughTheLaterScreens(run + "reached.txt", lastLevel)), run);
  SCOPED_TRACE(done.log.substr(done.log.size() > 3000 ? done.log.size() - 3000 : 0));
  ASSERT_EQ(done.status, 0);
  EXPECT_EQ(done.reached, "done") << "every screen was shown";
  for (const std::string& file : removed) EXPECT_NE(Told(done.log, file), std::string::npos) << file;
  EXPECT_EQ(done.log.find(" has no piece "), std::string::npos) << "every atlas is there";
}

// A settings file cut short (its last line lost its line feed; every value whole, the player's too), then
// a start that cannot run (a window's project missing): that start leaves the save folder as it
// found it, so the next, good one takes what the file holds (the player, the volumes) and keeps the
// file aside as it saves the settings anew.
TEST_F(MissingDataFiles, AStartThatCannotRunLeavesADamagedSettingsFileToTheNext) {
  const std::string cut =
      "[ Config ]\r\nFullScreen = TRUE\r\nSFXVolume = 15\r\nMusicVolume = 25\r\nPlayer = " + profileName +
      "\r";
  std::ofstream(dir.path() + "saves/config.dat", std::ios::binary) << cut;
  const Case failing{"gui/ending.phxgui", Change::Removed};
  const std::string run = Prepare(failing, 0);
  const auto savesBefore = testing_support::FilesUnder(SaveFolder(run));

  const Outcome failed = Finish(Start(run), run);
  ASSERT_EQ(failed.status, 1) << failed.log;
  EXPECT_EQ(failed.saves, savesBefore) << "the save folder is left as it was found";

  fs::copy_file(Whole() + failing.file, run + "program/data/" + failing.file);
  const Outcome good = Finish(Start(run), run);
  SCOPED_TRACE(good.log.substr(good.log.size() > 3000 ? good.log.size() - 3000 : 0));
  ASSERT_EQ(good.status, 0);
  EXPECT_EQ(good.reached,
            "level " + std::to_string(int(StartingScore)) + " " + std::to_string(int(StartingScore)))
      << "the player the settings name plays on, asked for no name";
  const std::string saved = dir.read(SaveFolder(run).substr(dir.path().size()) + "config.dat");
  for (const std::string& value : {"Player = " + profileName, std::string("SFXVolume = 15"),
                                   std::string("MusicVolume = 25"), std::string("FullScreen = TRUE")})
    EXPECT_NE(saved.find(value + "\r\n"), std::string::npos) << value << " is kept:\n" << saved;
  EXPECT_EQ(dir.read(SaveFolder(run).substr(dir.path().size()) + "config.damaged"), cut)
      << "the damaged file is kept aside as it was";
}

}  // namespace

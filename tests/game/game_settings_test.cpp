// The settings file "config.dat", the player profile file and the import of old saves, each in a
// save folder of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "DevuredLib/phxTemplate.h"
#include "engine/zgl_file.h"
#include "game/BoardGame.h"
#include "game/Game.h"
#include "game/GameLog.h"
#include "game/GameRoutines.h"
#include "game/GameSettings.h"
#include "game/Player.h"
#include "game/SaveNotice.h"
#include "game/achievements.h"
#include "tests/common/file_size_limit.h"
#include "tests/common/temp_dir.h"
#include "tests/engine/log_capture.h"
#include "tests/game/game_paths.h"

namespace {

using namespace Game_Main;
using testing_support::LogCapture;
using testing_support::TempDir;

// Bytes no writer of ours makes, the same in every run.
std::string Noise(size_t Size, uint32_t Seed) {
  std::string bytes(Size, '\0');
  for (char& byte : bytes) {
    Seed = Seed * 1664525u + 1013904223u;
    byte = static_cast<char>(Seed >> 24);
  }
  return bytes;
}

using game_paths::Resolved;

class GameSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGlobals();
    SaveGameFolder = dir.path() + "save/";
    zgl::file_MakeDir(SaveGameFolder);
  }
  std::string Settings() const { return dir.read("save/config.dat"); }
  void WriteSettings(const std::string& text) const { dir.write("save/config.dat", text); }

  TempDir dir;
};

TEST_F(GameSettingsTest, WithoutAFileTheStartValuesStand) {
  TGame game;
  game.Load();
  EXPECT_TRUE(game.GameSave.FullScreen);
  EXPECT_EQ(game.GameSave.SfxVolume, 70);
  EXPECT_EQ(game.GameSave.MusicVolume, 70);
  EXPECT_TRUE(game.GameSave.CustomCursor);
  EXPECT_EQ(game.GameSave.MusicaTocando, 0);
  EXPECT_EQ(game.GetPlayer(), nullptr);
}

TEST_F(GameSettingsTest, MissingKeysTakeTheFilesOwnDefaults) {
  WriteSettings("[ Config ]\r\n");
  TGame game;
  game.GameSave.SfxVolume = 3;
  game.Load();
  EXPECT_TRUE(game.GameSave.FullScreen);
  EXPECT_EQ(game.GameSave.SfxVolume, 70);
  EXPECT_EQ(game.GameSave.MusicVolume, 70);
  EXPECT_FALSE(game.GameSave.CustomCursor);
  EXPECT_EQ(game.GameSave.MusicaTocando, 1);
  EXPECT_EQ(game.GameSave.DeviceWidth, 0);
  EXPECT_EQ(game.GetPlayer(), nullptr);
}

TEST_F(GameSettingsTest, ValuesAreReadAsTheIniRoutinesRead) {
  struct Case {
    const char* line;
    bool fullScreen;
    int32_t sfx;
  } cases[] = {
      {"FullScreen = 1\r\nSFXVolume = 40", true, 40},
      {"FullScreen = tRuE\r\nSFXVolume = abc", true, 0},
      {"FullScreen = yes\r\nSFXVolume = 100", false, 100},
  };
  for (const Case& c : cases) {
    WriteSettings(std::string("[Config]\r\n") + c.line + "\r\n");
    TGame game;
    game.Load();
    EXPECT_EQ(game.GameSave.FullScreen, c.fullScreen) << c.line;
    EXPECT_EQ(game.GameSave.SfxVolume, c.sfx) << c.line;
  }
}

// A new account may have no ~/.local/share (here: a data home none of whose folders exists); the
// save folder is made with every folder above it, so the first save of settings and profile lands.
TEST_F(GameSettingsTest, TheSaveFolderIsMadeWhereTheDataHomeDoesNotExistYet) {
  const std::string dataHome = dir.path() + "fresh/.local/share";
  testing_support::ScopedEnv xdg("XDG_DATA_HOME", dataHome.c_str());
  const std::string home = DirHome;
  DirHome = dir.path();
  TGame game;
  game.GetDefaultFolders();
  DirHome = home;
  EXPECT_EQ(Resolved(SaveGameFolder), dataHome + "/Orvelle/Quorin - Velkaris/");
  game.SetPlayer(std::make_unique<Player::TPlayer>("anna"));
  game.Save();
  EXPECT_TRUE(std::filesystem::exists(dir.file("fresh/.local/share/Orvelle/Quorin - Velkaris/config.dat")));
  EXPECT_TRUE(std::filesystem::exists(
      dir.file("fresh/.local/share/Orvelle/Quorin - Velkaris/" + game.GetPlayer()->GetFileName())));
}

// The temporary files of saves a crash cut short go at the next start; nothing else does.
TEST_F(GameSettingsTest, TheStartRemovesTheTemporaryFilesOfSavesCutShort) {
  const std::string dataHome = dir.path() + "share";
  testing_support::ScopedEnv xdg("XDG_DATA_HOME", dataHome.c_str());
  const std::string folder = "share/Orvelle/Quorin - Velkaris/";
  for (const char* name :
       {"config.dat.~4242-0", "01012026101010100.sav.~17-3", "config.dat", "notes.~x-1", "a.~-1", "b.~12-"})
    dir.write(folder + name, "x");
  DirHome = dir.path();
  TGame game;
  game.GetDefaultFolders();
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.file(folder)))
    left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"a.~-1", "b.~12-", "config.dat", "game.lock", "notes.~x-1"}));
}

TEST_F(GameSettingsTest, SaveWritesEveryKeyInOrderAndTheProfile) {
  TGame game;
  game.GameSave = TGameSave{false, 10, 20, true, 3, 800, 600};
  game.Save();
  EXPECT_EQ(Settings(),
            "[ Config ]\r\nDeviceWidth = 800\r\nDeviceHeight = 600\r\nFullScreen = FALSE\r\n"
            "CustomCursom = TRUE\r\nSFXVolume = 10\r\nMusicVolume = 20\r\nMusicPlaying = 3\r\n"
            "Player = \r\n");

  auto player = std::make_unique<Player::TPlayer>("anna");
  const std::string profile = player->GetFileName();
  player->SetActiveLevel(9);
  game.SetPlayer(std::move(player));
  game.Save();
  EXPECT_NE(Settings().find("Player = " + profile + "\r\n"), std::string::npos);

  TGame again;
  again.Load();
  EXPECT_FALSE(again.GameSave.FullScreen);
  EXPECT_EQ(again.GameSave.MusicaTocando, 3);
  ASSERT_NE(again.GetPlayer(), nullptr);
  EXPECT_EQ(again.GetPlayer()->GetName(), "anna");
  EXPECT_EQ(again.GetPlayer()->GetActiveLevel(), 9);
}

TEST_F(GameSettingsTest, APlayerNamingNoFileLeavesNoPlayer) {
  // A valid profile just outside the save folder.
  SaveGameFolder = dir.path();
  Player::TPlayer outside("x");
  outside.SetFileName("outside.sav");
  outside.Save();
  SaveGameFolder = dir.path() + "save/";
  for (const char* value : {"nobody.sav", "", "../outside.sav", ".."}) {
    WriteSettings(std::string("[ Config ]\r\nPlayer = ") + value + "\r\n");
    TGame game;
    game.Load();
    EXPECT_EQ(game.GetPlayer(), nullptr) << value;
  }
}

TEST_F(GameSettingsTest, ProfileFileHoldsEveryStoredFieldInOrder) {
  Player::TPlayer player("ab");
  player.SetScore(1.5f);
  player.SetTipoJogo(Player::tjTimed);
  player.SetActiveLevel(7);
  player.GetAchievementsSave()->SetMardukCrystal(true);
  player.GetPowers()->SetRedMana(33);
  player.GetStatistics()->SetFireTokens(44);
  player.Save();
  const std::string bytes = dir.read("save/" + player.GetFileName());
  // Name (9 + 4 bytes), score, 13 help flags, type, story, hints, levels, passed, level,
  // 9 achievements, 4 locks, 4 manas, 5 statistics.
  ASSERT_EQ(bytes.size(), 13u + 4 + 13 + 1 + 1 + 1 + 4 + 1 + 4 + 9 + 4 + 16 + 20);
  EXPECT_EQ(bytes.substr(0, 6), "PHXSTR");
  EXPECT_EQ(bytes[6], 2);
  EXPECT_EQ(bytes[30], Player::tjTimed);
  int32_t level = 0;
  std::memcpy(&level, bytes.data() + 38, 4);
  EXPECT_EQ(level, 7);
  EXPECT_EQ(bytes[50], 1) << "the last achievement flag";
  int32_t redMana = 0;
  std::memcpy(&redMana, bytes.data() + 55 + 4, 4);
  EXPECT_EQ(redMana, 33);

  Player::TPlayer loaded("");
  EXPECT_TRUE(loaded.Load(player.GetFileName()));
  EXPECT_EQ(loaded.GetName(), "ab");
  EXPECT_FLOAT_EQ(loaded.GetScore(), 1.5f);
  EXPECT_EQ(loaded.GetStatistics()->GetFireTokens(), 44);
  EXPECT_FALSE(loaded.Load("missing.sav"));
}

TEST_F(GameSettingsTest, OldSavesBecomeProfilesAndAreDeleted) {
  const auto oldSave = [this](const std::string& name, int32_t lives, uint8_t relaxed) {
    GameSettings::TJogadorSave record{4, 900, lives, relaxed, {0, 0, 0}};
    dir.write("old/" + name + ".savegame",
              std::string(reinterpret_cast<const char*>(&record), sizeof record));
  };
  oldSave("anna", 5, 1);
  oldSave("bob", 2, 0);
  dir.write("old/short.savegame", "1234");
  dir.write("old/folder.savegame/keep.txt", "mine");
  // The log opens only after the import has run (as at the program's start).
  GameSettings::ImportOldSaves(dir.path() + "old");
  LogCapture log;
  GameLog::Flush();

  std::vector<std::string> left;
  GameRoutines::SearchFile(dir.path() + "old", "*", false, left);
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"folder", "short"}))
      << "only what was read and imported is deleted; a folder is never touched";
  EXPECT_EQ(dir.read("old/folder.savegame/keep.txt"), "mine");
  EXPECT_TRUE(log.Has("Old save could not be read: ")) << "the trouble reaches the log once it is open";
  EXPECT_TRUE(log.Has("short.savegame"));

  std::vector<std::string> profiles;
  GameRoutines::SearchFile(SaveGameFolder, "*.sav", false, profiles);
  ASSERT_EQ(profiles.size(), 2u) << "two profiles made within one millisecond both survive";
  std::vector<std::string> names;
  for (const std::string& profile : profiles) {
    Player::TPlayer player("");
    ASSERT_TRUE(player.Load(profile + ".sav"));
    names.push_back(player.GetName());
    EXPECT_FALSE(player.GetPowers()->GetBlueLocked());
    EXPECT_FALSE(player.GetPowers()->GetGreenLocked());
    EXPECT_EQ(player.GetActiveLevel(), 1) << "level and score are not carried over";
    EXPECT_EQ(player.GetTipoJogo(), player.GetName() == "anna" ? Player::tjRelaxed : Player::tjTimed);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"anna", "bob"}));
}

// Values outside what the game can use fall back to their defaults, each with a log line; the
// edges of each range are kept.
// The level music read is used at once: the next level plays the track after it.
TEST_F(GameSettingsTest, OutOfRangeValuesFallBackWithALogLine) {
  LogCapture log;
  struct Case {
    const char* line;
    int32_t sfx;
    int32_t music;
    int32_t playing;
    bool logged;
  } cases[] = {
      {"SFXVolume = 250\r\nMusicVolume = -1", 70, 70, 1, true},
      {"SFXVolume = 0\r\nMusicVolume = 100\r\nMusicPlaying = 7", 0, 100, 7, false},
      {"SFXVolume = 101\r\nMusicVolume = 5\r\nMusicPlaying = 0", 70, 5, 0, true},
      {"MusicPlaying = 2147483647", 70, 70, 1, true},
      {"MusicPlaying = 8", 70, 70, 1, true},
      {"MusicPlaying = -1", 70, 70, 1, true},
  };
  for (const Case& c : cases) {
    WriteSettings(std::string("[ Config ]\r\n") + c.line + "\r\n");
    const size_t before = log.Lines().size();
    TGame game;
    game.Load();
    EXPECT_EQ(game.GameSave.SfxVolume, c.sfx) << c.line;
    EXPECT_EQ(game.GameSave.MusicVolume, c.music) << c.line;
    EXPECT_EQ(game.GameSave.MusicaTocando, c.playing) << c.line;
    EXPECT_EQ(log.Lines().size() > before, c.logged) << c.line;
    game.ChangeMusicaTocando();
    EXPECT_EQ(game.GameSave.MusicaTocando, c.playing % 7 + 1) << c.line;
  }
}

// A settings file our writer did not write (no section) is damaged: it is logged, and the game
// starts as a fresh install does, its own cursor on. The next save keeps it aside as it was and
// writes the file anew; until then it is left where it is.
TEST_F(GameSettingsTest, ADamagedSettingsFileGivesTheSettingsOfAFreshInstall) {
  LogCapture log;
  TGame fresh;
  fresh.Load();
  const std::string cases[] = {Noise(300, 7), "", "FullScreen = FALSE\r\nCustomCursom = FALSE\r\n",
                               "[ Settings ]\r\nMusicPlaying = 3\r\n"};
  for (const std::string& bytes : cases) {
    WriteSettings(bytes);
    const size_t before = log.Lines().size();
    TGame game;
    game.Load();
    EXPECT_EQ(game.GameSave.FullScreen, fresh.GameSave.FullScreen);
    EXPECT_EQ(game.GameSave.CustomCursor, fresh.GameSave.CustomCursor) << "the game's own cursor stays on";
    EXPECT_EQ(game.GameSave.SfxVolume, fresh.GameSave.SfxVolume);
    EXPECT_EQ(game.GameSave.MusicVolume, fresh.GameSave.MusicVolume);
    EXPECT_EQ(game.GameSave.MusicaTocando, fresh.GameSave.MusicaTocando);
    EXPECT_EQ(game.GetPlayer(), nullptr);
    ASSERT_EQ(log.Lines().size(), before + 1);
    EXPECT_NE(log.Lines().back().find("Settings file " + Resolved(SaveGameFolder) + "config.dat is damaged"),
              std::string::npos)
        << log.Lines().back();
    EXPECT_EQ(dir.read("save/config.dat"), bytes) << "left where it is by the read";
    EXPECT_FALSE(zgl::file_Exists(SaveGameFolder + "config.damaged"));
    game.Save();
    EXPECT_EQ(dir.read("save/config.damaged"), bytes) << "kept aside as it was";
    EXPECT_TRUE(log.Has("config.dat is kept as config.damaged")) << log.Lines().back();
    TGame again;
    again.Load();
    EXPECT_TRUE(again.GameSave.CustomCursor) << "the file is replaced by the fresh settings";
    std::remove(dir.file("save/config.damaged").c_str());
  }
}

// A settings file cut short (its last line without its end) is told in the log; what its whole
// lines hold is taken, the current player too, and what it may have lost is as a fresh install has
// it. The read leaves it where it is (a start that ends before it can run reads it again); the next
// save keeps it aside as it was, under the name a damaged profile takes, and writes the file anew.
TEST_F(GameSettingsTest, ACutSettingsFileIsKeptAsideAndWhatItHoldsWholeIsTaken) {
  LogCapture log;
  Player::TPlayer anna("anna");
  anna.Save();
  TGame writer;
  writer.GameSave = TGameSave{false, 10, 20, true, 3, 800, 600};
  auto current = std::make_unique<Player::TPlayer>("");
  ASSERT_TRUE(current->Load(anna.GetFileName()));
  writer.SetPlayer(std::move(current));
  writer.Save();
  const std::string whole = Settings();
  // Each value read differs from a fresh install's (full screen, volumes 70, no music played yet).
  struct Case {
    std::string bytes;
    bool cut;
    int32_t sfxVolume;      // 10 when read
    int32_t musicaTocando;  // 3 when read
    bool player;
  } cases[] = {
      {whole.substr(0, whole.find("CustomCursom = TR") + 17), true, 70, 0, false},
      {whole.substr(0, whole.find("SFXVolume = 1") + 13), true, 70, 0, false},
      {whole.substr(0, whole.size() - 3), true, 10, 3, false},
      {whole.substr(0, whole.size() - 1), true, 10, 3, true},  // only the last LF lost
      {whole, false, 10, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("the file cut to \"" + c.bytes.substr(c.bytes.rfind('\n') + 1) + "\"");
    WriteSettings(c.bytes);
    const size_t before = log.Lines().size();
    TGame game;
    game.Load();
    EXPECT_FALSE(game.GameSave.FullScreen);
    EXPECT_TRUE(game.GameSave.CustomCursor) << "a value cut short does not switch the game's cursor off";
    EXPECT_EQ(game.GameSave.SfxVolume, c.sfxVolume);
    EXPECT_EQ(game.GameSave.MusicaTocando, c.musicaTocando);
    EXPECT_EQ(game.GameSave.DeviceWidth, 800);
    EXPECT_EQ(game.GetPlayer() != nullptr, c.player);
    if (!c.cut) {
      EXPECT_EQ(log.Lines().size(), before) << "a whole file is taken without a word";
      EXPECT_FALSE(zgl::file_Exists(SaveGameFolder + "config.damaged"));
      continue;
    }
    EXPECT_TRUE(log.Has("Settings file " + Resolved(SaveGameFolder) +
                        "config.dat is damaged (it is cut short): what it holds whole is taken"))
        << log.Lines().back();
    EXPECT_EQ(dir.read("save/config.dat"), c.bytes) << "left where it is by the read";
    EXPECT_FALSE(zgl::file_Exists(SaveGameFolder + "config.damaged"));
    TGame readAgain;
    readAgain.Load();
    EXPECT_EQ(readAgain.GameSave.SfxVolume, c.sfxVolume)
        << "a start that saves nothing leaves it to the next";
    EXPECT_EQ(readAgain.GetPlayer() != nullptr, c.player);
    game.Save();
    EXPECT_EQ(dir.read("save/config.damaged"), c.bytes) << "kept aside as it was";
    game.Save();
    EXPECT_EQ(dir.read("save/config.damaged"), c.bytes) << "never written over";
    EXPECT_FALSE(zgl::file_Exists(SaveGameFolder + "config.2.damaged")) << "kept aside once";
    TGame again;
    again.Load();
    EXPECT_EQ(again.GameSave.SfxVolume, c.sfxVolume) << "what was taken is saved";
    EXPECT_EQ(again.GetPlayer() != nullptr, c.player);
    std::remove(dir.file("save/config.damaged").c_str());
  }
}

TEST_F(GameSettingsTest, OutOfRangeProfileValuesFallBackWithALogLine) {
  LogCapture log;
  // Offsets in the file of a profile named "ab": game type at 30, active level at 38.
  struct Case {
    uint8_t type;
    int32_t level;
    Player::TGameType loadedType;
    int32_t loadedLevel;
  } cases[] = {
      {2, 111, Player::tjTimed, 111},  // 111: the game is finished
      {1, 1, Player::tjRelaxed, 1},        {3, 0, Player::tjMustDefine, 1},
      {255, 112, Player::tjMustDefine, 1}, {0, -5, Player::tjMustDefine, 1},
  };
  for (const Case& c : cases) {
    Player::TPlayer player("ab");
    player.Save();
    std::string bytes = dir.read("save/" + player.GetFileName());
    bytes[30] = static_cast<char>(c.type);
    std::memcpy(bytes.data() + 38, &c.level, 4);
    dir.write("save/" + player.GetFileName(), bytes);
    const size_t before = log.Lines().size();
    Player::TPlayer loaded("");
    ASSERT_TRUE(loaded.Load(player.GetFileName()));
    EXPECT_EQ(loaded.GetTipoJogo(), c.loadedType) << int(c.type);
    EXPECT_EQ(loaded.GetActiveLevel(), c.loadedLevel) << c.level;
    const bool refused = c.loadedType != c.type || c.loadedLevel != c.level;
    EXPECT_EQ(log.Lines().size() > before, refused) << int(c.type) << " " << c.level;
  }
}

// A profile that cannot be read whole (cut short, its name broken, random bytes) is never written
// over: it is renamed aside with its bytes as they were, the log says which file and why, and the
// name it is kept under is handed on to tell the player. A second one of the same name does not
// take the place of the first.
TEST_F(GameSettingsTest, ADamagedProfileIsKeptAsideAndNeverWrittenOver) {
  LogCapture log;
  Player::TPlayer anna("anna");
  anna.SetActiveLevel(30);
  anna.Save();
  const std::string whole = dir.read("save/" + anna.GetFileName());
  struct Case {
    std::string bytes;
    const char* why;
  } cases[] = {
      {whole.substr(0, 40), "it ends after 40 bytes"},
      {whole.substr(0, 12), "its name cannot be read"},
      {Noise(400, 3), "its name cannot be read"},
      {whole.substr(0, whole.size() - 1), "before its last field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    dir.write("save/cut.sav", c.bytes);
    Player::TPlayer loaded("");
    EXPECT_FALSE(loaded.Load("cut.sav"));
    EXPECT_FALSE(zgl::file_Exists(SaveGameFolder + "cut.sav"));
    EXPECT_EQ(dir.read("save/cut.damaged"), c.bytes);
    EXPECT_TRUE(log.Has("Profile " + SaveGameFolder + "cut.sav is damaged (")) << log.Lines().back();
    EXPECT_TRUE(log.Has(c.why)) << log.Lines().back();
    EXPECT_EQ(Player::TakeDamagedProfiles(), std::vector<std::string>{"cut.damaged"});
    EXPECT_TRUE(Player::TakeDamagedProfiles().empty()) << "each is told once";
    std::remove(dir.file("save/cut.damaged").c_str());
  }

  dir.write("save/cut.damaged", "kept from before");
  dir.write("save/cut.sav", whole.substr(0, 40));
  Player::TPlayer loaded("");
  EXPECT_FALSE(loaded.Load("cut.sav"));
  EXPECT_EQ(dir.read("save/cut.damaged"), "kept from before");
  EXPECT_EQ(dir.read("save/cut.2.damaged"), whole.substr(0, 40));
  EXPECT_EQ(Player::TakeDamagedProfiles(), std::vector<std::string>{"cut.2.damaged"});

  // A whole profile, or one that is missing, is nothing of the kind.
  EXPECT_TRUE(loaded.Load(anna.GetFileName()));
  EXPECT_EQ(loaded.GetActiveLevel(), 30);
  EXPECT_FALSE(loaded.Load("missing.sav"));
  EXPECT_TRUE(Player::TakeDamagedProfiles().empty());
  EXPECT_EQ(dir.read("save/" + anna.GetFileName()), whole);
}

// The profile the settings name, cut short, leaves the game without a player at start: the save
// that follows writes the settings and nothing over what the profile held.
TEST_F(GameSettingsTest, ADamagedProfileNamedByTheSettingsIsNotLoadedNorSavedOver) {
  Player::TPlayer anna("anna");
  anna.SetActiveLevel(30);
  anna.Save();
  const std::string cut = dir.read("save/" + anna.GetFileName()).substr(0, 40);
  dir.write("save/" + anna.GetFileName(), cut);
  WriteSettings("[ Config ]\r\nPlayer = " + anna.GetFileName() + "\r\n");
  TGame game;
  game.Load();
  EXPECT_EQ(game.GetPlayer(), nullptr);
  EXPECT_EQ(dir.read("save/" + anna.GetFileName()), cut) << "the read leaves it where it is";
  EXPECT_TRUE(Player::TakeDamagedProfiles().empty());
  game.Save();
  const std::string stem = anna.GetFileName().substr(0, anna.GetFileName().size() - 4);
  EXPECT_EQ(dir.read("save/" + stem + ".damaged"), cut);
  EXPECT_FALSE(zgl::file_Exists(SaveGameFolder + anna.GetFileName()));
  EXPECT_EQ(Player::TakeDamagedProfiles(), std::vector<std::string>{stem + ".damaged"});

  // A settings file naming one of its own files, or anything that is no profile, loads nothing
  // and renames nothing.
  for (const char* name : {"config.dat", "notes.txt"}) {
    dir.write("save/notes.txt", "mine");
    WriteSettings(std::string("[ Config ]\r\nPlayer = ") + name + "\r\n");
    TGame other;
    other.Load();
    EXPECT_EQ(other.GetPlayer(), nullptr) << name;
    EXPECT_EQ(dir.read("save/notes.txt"), "mine");
    EXPECT_NE(Settings(), "") << name;
    EXPECT_TRUE(Player::TakeDamagedProfiles().empty()) << name;
  }
}

// The play counters of a profile (one field changed in a file our writer made) are held to what
// play can count, so that the game counting on from them never overflows: a level won without a
// power, a token of each element broken.
TEST_F(GameSettingsTest, CountersReadFromAProfileAreHeldSoThatCountingOnNeverOverflows) {
  LogCapture log;
  using Player::TPlayerStatistics;
  struct Counter {
    size_t fromEnd;  // the field's offset counted from the end of the file
    int32_t (TPlayerStatistics::*read)() const;
    std::function<void(Player::TPlayer&)> countOne;
  } counters[] = {
      {20, &TPlayerStatistics::GetTreesTokens,
       [](Player::TPlayer&) { Board::BoardLink().ContaTokenDestruido("token1"); }},
      {16, &TPlayerStatistics::GetWaterTokens,
       [](Player::TPlayer&) { Board::BoardLink().ContaTokenDestruido("token7"); }},
      {12, &TPlayerStatistics::GetFireTokens,
       [](Player::TPlayer&) { Board::BoardLink().ContaTokenDestruido("token8"); }},
      {8, &TPlayerStatistics::GetMountainTokens,
       [](Player::TPlayer&) { Board::BoardLink().ContaTokenDestruido("token2"); }},
      {4, &TPlayerStatistics::GetLevelsWithOutElementalPower,
       [](Player::TPlayer& P) { achievements::PremiaLevelCompletado(P, false); }},
  };
  struct Value {
    int32_t stored;
    int32_t held;
  } values[] = {{std::numeric_limits<int32_t>::max(), Player::MaxCount},
                {Player::MaxCount, Player::MaxCount},
                {-1, 0},
                {std::numeric_limits<int32_t>::min(), 0},
                {12, 12}};
  Board::SetBoardLink(nullptr);
  TGame game;
  struct Current {
    explicit Current(TGame& AGame) { Game_Main::Game = &AGame; }
    ~Current() { Game_Main::Game = nullptr; }
  } current(game);
  for (const Counter& counter : counters) {
    for (const Value& value : values) {
      SCOPED_TRACE(testing::Message() << "field at end - " << counter.fromEnd << ", stored " << value.stored);
      Player::TPlayer player("ab");
      player.Save();
      std::string bytes = dir.read("save/" + player.GetFileName());
      std::memcpy(bytes.data() + bytes.size() - counter.fromEnd, &value.stored, 4);
      dir.write("save/" + player.GetFileName(), bytes);
      const size_t before = log.Lines().size();
      ASSERT_TRUE(game.LoadPlayer(player.GetFileName()));
      Player::TPlayer& loaded = *game.GetPlayer();
      EXPECT_EQ((loaded.GetStatistics()->*counter.read)(), value.held);
      EXPECT_EQ(log.Lines().size() > before, value.held != value.stored);
      counter.countOne(loaded);
      EXPECT_EQ((loaded.GetStatistics()->*counter.read)(), value.held + 1);
    }
  }
}

// A damaged profile chosen in the menu is kept aside at once; a damaged settings file read at the
// start waits for the settings to be written anew, so a game that then ends without saving still
// finds what it held.
TEST_F(GameSettingsTest, ADamagedProfileChosenLeavesADamagedSettingsFileToTheNextSave) {
  LogCapture log;
  const std::string cut = "[ Config ]\r\nSFXVolume = 10\r\nMusicVolume = 2";
  WriteSettings(cut);
  TGame game;
  game.Load();
  dir.write("save/bad.sav", "PHXSTR\x02\xff\x7f");
  EXPECT_FALSE(game.LoadPlayer("bad.sav"));
  EXPECT_EQ(dir.read("save/bad.damaged"), "PHXSTR\x02\xff\x7f");
  EXPECT_EQ(Settings(), cut) << "not renamed before it is written anew";
  game.Save();
  EXPECT_EQ(dir.read("save/config.damaged"), cut);
  EXPECT_NE(Settings().find("SFXVolume = 10\r\n"), std::string::npos);
}

// A damaged profile chosen while another player plays never takes that player's place: the next
// save still writes the player playing now into its own file.
TEST_F(GameSettingsTest, ADamagedProfileLeavesTheCurrentPlayerInPlace) {
  LogCapture log;
  TGame game;
  auto anna = std::make_unique<Player::TPlayer>("anna");
  const std::string annaFile = anna->GetFileName();
  anna->SetActiveLevel(9);
  game.SetPlayer(std::move(anna));
  dir.write("save/bad.sav", "PHXSTR\x02\xff\x7f");  // a name running past the end of the file

  EXPECT_FALSE(game.LoadPlayer("bad.sav"));
  ASSERT_NE(game.GetPlayer(), nullptr);
  EXPECT_EQ(game.GetPlayer()->GetFileName(), annaFile);
  EXPECT_EQ(game.GetPlayer()->GetName(), "anna");
  game.Save();
  EXPECT_EQ(dir.read("save/bad.damaged"), "PHXSTR\x02\xff\x7f") << "kept aside as it was";
  Player::TPlayer reread("");
  ASSERT_TRUE(reread.Load(annaFile));
  EXPECT_EQ(reread.GetActiveLevel(), 9);
  EXPECT_TRUE(log.Has("bad.sav is damaged (its name cannot be read"));
  Player::TakeDamagedProfiles();

  ASSERT_TRUE(game.LoadPlayer(annaFile));
  EXPECT_EQ(game.GetPlayer()->GetFileName(), annaFile);
}

// A save that cannot be written is logged and the game goes on.
TEST_F(GameSettingsTest, AFailedSaveIsLoggedAndNotRaised) {
  LogCapture log;
  dir.write("plain", "a file where the save folder should be");
  TGame game;
  game.SetPlayer(std::make_unique<Player::TPlayer>("anna"));
  SaveGameFolder = dir.path() + "plain/";
  EXPECT_NO_THROW(game.Save());
  EXPECT_TRUE(log.Has("Game could not be saved: "));
}

// Each way a save fails reaches the log with the system's reason and the player in one line, for a
// few seconds; the same failure at the next saves is not told again, the old files stay whole, and
// once a save goes through, a failure is news again.
TEST_F(GameSettingsTest, AFailedSaveIsToldOnceWithItsReasonAndKeepsTheOldFiles) {
  struct Case {
    const char* what;
    std::function<void(TempDir&, const std::string& Profile)> block;
    std::string line;
    std::vector<std::string> logged;
  } cases[] = {
      {"a folder holds the settings file's name",
       [](TempDir& D, const std::string&) {
         std::remove(D.file("save/config.dat").c_str());
         D.write("save/config.dat/inside", "");
       },
       "Your settings could not be saved: Is a directory",
       {"Cannot save INI file: ", "config.dat (Is a directory)"}},
      {"a folder holds the profile's name",
       [](TempDir& D, const std::string& Profile) {
         std::remove(D.file("save/" + Profile).c_str());
         D.write("save/" + Profile + "/inside", "");
       },
       "Your progress could not be saved: Is a directory",
       {"Game could not be saved: Cannot create file \"", ".sav\". Is a directory"}},
      {"the save folder is a file",
       [](TempDir& D, const std::string&) {
         std::filesystem::rename(D.file("save"), D.file("kept"));
         D.write("save", "a file where the save folder should be");
       },
       "The game could not be saved: Not a directory",
       {"config.dat (Not a directory)", "Game could not be saved: Cannot create file"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir own;
    SaveGameFolder = own.path() + "save/";
    zgl::file_MakeDir(SaveGameFolder);
    LogCapture log;
    TGame game;
    game.SetPlayer(std::make_unique<Player::TPlayer>("anna"));
    const std::string profile = game.GetPlayer()->GetFileName();
    game.Save();
    EXPECT_EQ(game.GetSaveNotice().GetLine(), "") << "nothing to tell";
    const std::string settings = own.read("save/config.dat");
    const std::string profileBytes = own.read("save/" + profile);

    c.block(own, profile);
    game.GetPlayer()->SetActiveLevel(5);
    game.Save();
    EXPECT_EQ(game.GetSaveNotice().GetLine(), c.line);
    for (const std::string& text : c.logged) EXPECT_TRUE(log.Has(text)) << text;
    game.Update(SaveNotice::TSaveNotice::ShownSeconds + 0.1f);
    EXPECT_EQ(game.GetSaveNotice().GetLine(), "") << "it goes after a few seconds";
    game.Save();
    EXPECT_EQ(game.GetSaveNotice().GetLine(), "") << "the same failure is told once";

    // Unblocked: the files written before the failure are as they were.
    if (std::filesystem::is_directory(own.file("kept"))) {
      EXPECT_EQ(own.read("kept/config.dat"), settings);
      EXPECT_EQ(own.read("kept/" + profile), profileBytes);
      std::filesystem::remove(own.file("save"));
      std::filesystem::rename(own.file("kept"), own.file("save"));
    }
    for (const std::string& name : {std::string("config.dat"), profile})
      if (std::filesystem::is_directory(own.file("save/" + name)))
        std::filesystem::remove_all(own.file("save/" + name));
    game.Save();
    EXPECT_EQ(game.GetSaveNotice().GetLine(), "");
    c.block(own, profile);
    game.Save();
    EXPECT_EQ(game.GetSaveNotice().GetLine(), c.line) << "after a save that went through, it is news again";
  }
}

// A disk that fills up under a save: the reason is the system's, and the old files stay whole.
TEST_F(GameSettingsTest, ADiskFullUnderASaveKeepsTheOldFilesWhole) {
  TGame game;
  game.SetPlayer(std::make_unique<Player::TPlayer>("anna"));
  const std::string profile = game.GetPlayer()->GetFileName();
  game.Save();
  const std::string settings = Settings();
  const std::string profileBytes = dir.read("save/" + profile);
  game.GetPlayer()->SetName(std::string(300, 'a'));
  game.GameSave.DeviceWidth = 1234567;
  {
    testing_support::ScopedFileSizeLimit diskFull(10);
    game.Save();
  }
  EXPECT_EQ(game.GetSaveNotice().GetLine(), "The game could not be saved: File too large");
  EXPECT_EQ(Settings(), settings);
  EXPECT_EQ(dir.read("save/" + profile), profileBytes);
  std::vector<std::string> files;
  GameRoutines::SearchFile(SaveGameFolder, "*", false, files);
  EXPECT_EQ(files.size(), 2u) << "no temporary file is left";
}

// A profile read whole that cannot be written back at once (the disk is full) would not take the
// player's progress either: loaded at start (the settings name it, and it is written back once the
// start can run) or chosen in the list, it is told to the player as a failed save, and logged once,
// though the menu's list reads it again. The player plays on with it. (The log opens after the
// load, as at start: the game keeps its lines.)
TEST_F(GameSettingsTest, AProfileThatCannotBeWrittenBackIsToldOnce) {
  for (const bool atStart : {true, false}) {
    SCOPED_TRACE(atStart ? "at start" : "chosen in the list");
    TGame game;
    Player::TPlayer anna("anna");
    anna.SetActiveLevel(7);
    anna.Save();
    WriteSettings("[ Config ]\r\nPlayer = " + anna.GetFileName() + "\r\n");
    {
      testing_support::ScopedFileSizeLimit diskFull(10);
      if (atStart) {
        game.Load();
        game.WriteBackStartingPlayer();
      } else {
        EXPECT_TRUE(game.LoadPlayer(anna.GetFileName()));
      }
      Player::TPlayer listed("");
      EXPECT_TRUE(listed.Load(anna.GetFileName()));
    }
    LogCapture log;
    GameLog::Flush();

    ASSERT_NE(game.GetPlayer(), nullptr);
    EXPECT_EQ(game.GetPlayer()->GetActiveLevel(), 7);
    EXPECT_EQ(game.GetSaveNotice().GetLine(), "Your progress could not be saved: File too large");
    const std::vector<std::string> lines = log.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& Line) {
                              return Line.find(" could not be written back: Cannot create file") !=
                                     std::string::npos;
                            }),
              1)
        << testing::PrintToString(lines);
  }
}

// The orderly stop frees the screens before the lists they draw with, and so does the destructor.
TEST_F(GameSettingsTest, ScreensGoBeforeTheImageAndFontLists) {
  struct ListWatcher : phxTemplate::TPHXGameScreen {
    ListWatcher(phxTemplate::TPHXScreenManager* Manager, uint32_t Ident, void* Data)
        : TPHXGameScreen(Manager, Ident), Owner(static_cast<TGame*>(Data)) {}
    ~ListWatcher() override { *Saw = Owner->GetImages() != nullptr && Owner->GetFonts() != nullptr; }
    void Render() override {}
    TGame* Owner;
    bool* Saw = nullptr;
  };
  for (bool orderlyStop : {true, false}) {
    bool sawLists = false;
    {
      TGame game;
      game.CreateLists();
      game.GetScreenManager()->Add<ListWatcher>(2, &game)->Saw = &sawLists;
      if (orderlyStop) game.Shutdown();
    }
    EXPECT_TRUE(sawLists) << (orderlyStop ? "orderly stop" : "destructor only");
  }
}

}  // namespace

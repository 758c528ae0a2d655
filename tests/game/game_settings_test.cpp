// The settings file "config.dat", the player profile file and the import of old saves, each in a
// save folder of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/zgl_file.h"
#include "game/Game.h"
#include "game/GameRoutines.h"
#include "game/GameSettings.h"
#include "game/Player.h"
#include "tests/common/temp_dir.h"

namespace {

using namespace Game_Main;
using testing_support::TempDir;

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
  GameSettings::ImportOldSaves(dir.path() + "old");

  std::vector<std::string> left;
  GameRoutines::SearchFile(dir.path() + "old", "*", false, left);
  EXPECT_TRUE(left.empty()) << "every old save is deleted, the unreadable one too";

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

}  // namespace

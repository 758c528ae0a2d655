#pragma once
// The game as the in-level display, the achievements and the tutorials meet it: the engine started
// on a 1280 x 720 software screen with the PNG reader and the engine fonts, a data folder holding
// the display's, the achievements' and the tutorials' pictures and the pop-up's form (written by the
// tools' writers), a save folder, and a game object with its lists, a recording sound manager, a
// current player and its achievement pop-ups.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "DevuredLib/MusicSFX.h"
#include "DevuredLib/phxGuiControls.h"
#include "engine/zgl_font.h"
#include "engine/zgl_textures.h"
#include "engine/zgl_textures_png.h"
#include "game/Game.h"
#include "game/GameObjects.h"
#include "game/GameScreens.h"
#include "game/Player.h"
#include "game/achievements.h"
#include "tests/common/temp_dir.h"
#include "tests/engine/engine_fixture.h"
#include "tests/game/recording_sound.h"
#include "tools/lib/hud_art.h"
#include "tools/lib/level_windows.h"

namespace game_testing {

class GameWithPlayer : public ::testing::Test {
 protected:
  GameWithPlayer()
      : engine(1280, 720,
               {.texturePNG = zgl::png_Register, .textures = zgl::tex_StartUp, .fonts = zgl::font_StartUp}) {}
  void SetUp() override {
    phxGuiControls::RegisterGuiControls();
    Game_Main::InitGlobals();
    Game_Main::DataFolder = dir.path() + "data/";
    Game_Main::SaveGameFolder = dir.path() + "saves/";
    std::filesystem::create_directories(Game_Main::SaveGameFolder);
    std::filesystem::create_directories(Game_Main::DataFolder + "gui");
    art::WriteHudImages(Game_Main::DataFolder + "images");
    tools::SaveAchievementForm(Game_Main::DataFolder + "gui/formachievement.phxgui", "none");
    game = std::make_unique<Game_Main::TGame>();
    Game_Main::Game = game.get();
    game->CreateLists();
    game->MusicSfxEngine = std::make_unique<MusicSFX::TMusicSFXEngine>(sound);
    for (const char* effect : {"achievement", "sfx_powerfull", "closemenu", "sfx_extralife"})
      game->MusicSfxEngine->LoadSfx(effect, effect);
    game->SetPlayer(std::make_unique<Player::TPlayer>("Current"));
    GameScreens::CreateAchievements(*game);
  }
  void TearDown() override {
    Game_Main::GameObjects().Achievements.Free();
    Game_Main::GuiEngineEX = nullptr;
    Game_Main::Game = nullptr;
    game.reset();
  }

  Player::TPlayer& atual() { return *game->GetPlayer(); }
  achievements::TAchievements& popups() { return *Game_Main::FAchievements; }
  // Lets the sound manager's clock run, so that the same effect may play again.
  void Passa() { game->MusicSfxEngine->Update(1); }
  // The profile's file in the save folder exists.
  bool Salvo(const Player::TPlayer& APlayer) {
    return std::filesystem::exists(Game_Main::SaveGameFolder + APlayer.GetFileName());
  }

  testing_support::TempDir dir;
  engine_testing::EngineFixture engine;
  RecordingSound sound;
  std::unique_ptr<Game_Main::TGame> game;
};

}  // namespace game_testing

#pragma once
// A test of the game's screens in a game object of its own: the engine started as the program
// starts it, and a data folder holding the screens' GUI projects, the translations and the skin as
// the tools write them, beside an empty save folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "DevuredLib/phxGuiControls.h"
#include "engine/zgl_textures.h"
#include "engine/zgl_textures_png.h"
#include "game/Game.h"
#include "scene/phxHiddenObject_container.h"
#include "tests/common/temp_dir.h"
#include "tests/engine/engine_fixture.h"
#include "tools/lib/game_data_art.h"
#include "tools/lib/game_data_gui.h"
#include "tools/lib/game_data_text.h"

namespace game_testing {

class ScreenFixture : public ::testing::Test {
 protected:
  ScreenFixture() : engine(1280, 720, {.texturePNG = zgl::png_Register, .textures = zgl::tex_StartUp}) {}

  // The game's globals afresh, pointing at the test's data and save folders, which it fills.
  void SetUpFolders() {
    phxGuiControls::RegisterGuiControls();
    phxHiddenObject::RegisterSceneControls();
    Game_Main::InitGlobals();
    Game_Main::DataFolder = dir.path() + "data/";
    Game_Main::SaveGameFolder = dir.path() + "saves/";
    std::filesystem::create_directories(Game_Main::SaveGameFolder);
    std::filesystem::create_directories(Game_Main::DataFolder);
    game_data::WriteTranslations(Game_Main::DataFolder);
    game_data::WriteSkin(Game_Main::DataFolder);
    game_data::WriteGuiProjects(Game_Main::DataFolder);
  }

  testing_support::TempDir dir;
  engine_testing::EngineFixture engine;
};

}  // namespace game_testing

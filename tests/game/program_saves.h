#pragma once
// The saves a previous run of the program left in the test folder's home folder: the settings,
// which name the player Ada and keep the music's volume at 33, and Ada's profile at level 5.
#include <filesystem>
#include <string>

#include "game/Game.h"
#include "game/Player.h"
#include "tests/common/temp_dir.h"

namespace program_saves {

// The save folder the program finds with XDG_DATA_HOME set to Dir's "home".
inline std::string SaveFolder(const testing_support::TempDir& Dir) {
  return Dir.path() + "home/Orvelle/Quorin - Velkaris/";
}

// Writes the settings and the profile; returns the profile's file name.
inline std::string WriteSaves(const testing_support::TempDir& Dir) {
  std::filesystem::create_directories(SaveFolder(Dir));
  Game_Main::SaveGameFolder = SaveFolder(Dir);
  Player::TPlayer ada("Ada");
  ada.SetActiveLevel(5);
  ada.Save();
  Dir.write("home/Orvelle/Quorin - Velkaris/config.dat",
            "[ Config ]\r\nPlayer = " + ada.GetFileName() + "\r\nMusicVolume = 33\r\n");
  return ada.GetFileName();
}

}  // namespace program_saves

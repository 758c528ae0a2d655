// "config.dat" on any bytes: the settings are read from the save folder with the profile they name
// (a profile is written there too), then written back as the game does when it stops.
#include "fuzz/fuzz_support.h"
#include "game/Game.h"
#include "game/GameSettings.h"
#include "game/Player.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::OpenLog();
  Game_Main::InitGlobals();
  Game_Main::SaveGameFolder = fuzz_support::Folder();
  Player::TPlayer player("anna");
  player.SetFileName("anna.sav");
  player.Save();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  fuzz_support::WriteInput(GameSettings::SettingsFileName, Data, Size);
  Game_Main::TGame game;
  game.Load();
  game.ActiveLevelTexto(3);
  game.Save();
  return 0;
}

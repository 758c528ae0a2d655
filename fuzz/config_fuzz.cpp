// "config.dat" on any bytes: the settings are read from the save folder with the profile they name
// (a profile is written there too) and used as the game uses them (the next level's music starts,
// the volumes are set), then written back as the game does when it stops.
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
  // A level starts: the track after the one that played last.
  game.ChangeMusicaTocando();
  game.PlayMusic("levelmusic" + std::to_string(game.GameSave.MusicaTocando), true, false, 3.0f, 1.0f);
  game.SetMusicVolume(game.GameSave.MusicVolume);
  game.Save();
  // Only a profile the settings name is read; anna's is whole, so nothing is ever kept aside.
  Player::TakeDamagedProfiles();
  return 0;
}

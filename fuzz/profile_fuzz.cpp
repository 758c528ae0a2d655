// The player profile on any bytes: the profile is read from the save folder (and, as the game
// does, written back), then the values the game shows and counts with are used.
#include <filesystem>

#include "fuzz/fuzz_support.h"
#include "game/Game.h"
#include "game/Player.h"
#include "platform/rounding.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::OpenLog();
  Game_Main::InitGlobals();
  Game_Main::SaveGameFolder = fuzz_support::Folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  fuzz_support::WriteInput("profile.sav", Data, Size);
  Player::TPlayer player("");
  if (!player.Load("profile.sav")) return 0;
  Game_Main::TGame::FormataNumero(player.GetActiveLevel(), 3);
  Game_Main::TGame::FormataNumero(platform::RoundToInt(player.GetScore()), 9);
  player.SetScore(player.GetScore() + 100);
  player.GetPowers()->SetRedMana(player.GetPowers()->GetRedMana() ^ 1);  // changed, whatever the file held
  player.Save();
  return 0;
}

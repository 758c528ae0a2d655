// The player profile on any bytes: the profile is read from the save folder (and, as the game
// does, written back), then played with as the current player: the values the game shows and
// counts with are used, a level is won and a token of each element breaks. A profile that cannot
// be read whole is kept aside; that copy goes with the input.
#include <filesystem>

#include "fuzz/fuzz_support.h"
#include "game/BoardGame.h"
#include "game/Game.h"
#include "game/Player.h"
#include "game/achievements.h"
#include "platform/rounding.h"

namespace {
Game_Main::TGame* PlayingGame = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::OpenLog();
  Game_Main::InitGlobals();
  Game_Main::SaveGameFolder = fuzz_support::Folder();
  PlayingGame = new Game_Main::TGame;
  Game_Main::Game = PlayingGame;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  fuzz_support::WriteInput("profile.sav", Data, Size);
  if (!PlayingGame->LoadPlayer("profile.sav")) {
    for (const std::string& aside : Player::TakeDamagedProfiles())
      std::filesystem::remove(fuzz_support::Folder() + aside);
    return 0;
  }
  Player::TPlayer& player = *PlayingGame->GetPlayer();
  Game_Main::TGame::FormataNumero(player.GetActiveLevel(), 3);
  Game_Main::TGame::FormataNumero(platform::RoundToInt(player.GetScore()), 9);
  player.SetScore(player.GetScore() + 100);
  player.GetPowers()->SetRedMana(player.GetPowers()->GetRedMana() ^ 1);  // changed, whatever the file held
  achievements::PremiaLevelCompletado(player, false);
  for (const char* token : {"token1", "token2", "token7", "token8"})
    Board::BoardLink().ContaTokenDestruido(token);
  PlayingGame->Save();
  PlayingGame->SetPlayer(nullptr);
  return 0;
}

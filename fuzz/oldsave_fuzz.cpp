// The import of old saves on any bytes: the first byte gives the length (0 to 31) of the old save's
// name, which follows it; the rest is the "<name>.savegame" file, alone in its folder. The import
// turns it into a profile of the save folder, which is then loaded as the game's list of players
// does and its values formatted; both folders are emptied for the next input.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "fuzz/fuzz_support.h"
#include "game/Game.h"
#include "game/GameLog.h"
#include "game/GameSettings.h"
#include "game/Player.h"

namespace {

std::string OldFolder() { return fuzz_support::Folder() + "old/"; }
std::string SaveFolder() { return fuzz_support::Folder() + "saves/"; }

void MakeEmpty(const std::string& Folder) {
  std::error_code ignored;
  std::filesystem::remove_all(Folder, ignored);
  std::filesystem::create_directories(Folder);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::OpenLog();
  Game_Main::InitGlobals();
  Game_Main::SaveGameFolder = SaveFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  MakeEmpty(OldFolder());
  MakeEmpty(SaveFolder());
  const size_t nameLength = Size > 0 ? std::min<size_t>(Data[0] % 32, Size - 1) : 0;
  std::string name(reinterpret_cast<const char*>(Data) + (Size > 0 ? 1 : 0), nameLength);
  // The name stays one file of the folder (a backslash stays: the game takes it for a separator).
  std::replace(name.begin(), name.end(), '/', '_');
  std::replace(name.begin(), name.end(), '\0', '_');
  if (name.empty() || name == "." || name == "..") name = "player";
  const size_t skip = Size > 0 ? 1 + nameLength : 0;
  fuzz_support::WriteInput("old/" + name + ".savegame", Data + skip, Size - skip);

  GameSettings::ImportOldSaves(fuzz_support::Folder() + "old");
  GameLog::Flush();
  for (const auto& entry : std::filesystem::directory_iterator(SaveFolder())) {
    Player::TPlayer player("");
    if (!player.Load(entry.path().filename().string())) continue;
    Game_Main::TGame::FormataNumero(player.GetActiveLevel(), 3);
    Game_Main::TGame::FormataNumero(player.GetLives(), 2);
  }
  return 0;
}

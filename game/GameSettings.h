#pragma once
// The settings file "config.dat" (section "Config") and the one-time import of saves of the older
// format ("*.savegame") into player profiles. TGame's GetDefaultFolders, Load and Save are here.
#include <cstdint>
#include <string>

#include "platform/exception.h"

namespace GameSettings {

constexpr const char* SettingsFileName = "config.dat";
constexpr const char* SettingsSection = "Config";
// The file of the save folder the running game holds locked.
constexpr const char* LockFileName = "game.lock";

// Another copy of the game holds the save folder: this one ends before writing anything.
class EGameRunning : public platform::Exception {
 public:
  using platform::Exception::Exception;
};

#pragma pack(push, 1)
// The record at the start of an old save.
struct TJogadorSave {
  int32_t FLevel;
  int32_t FScore;
  int32_t FLifes;
  uint8_t FRelaxedPlay;  // 0 timed play, other relaxed play
  uint8_t Padding[3];
};
#pragma pack(pop)
static_assert(sizeof(TJogadorSave) == 16);

// True when the engine's ini store holds the section.
bool HasSection(const std::string& Section);

// Converts every "*.savegame" file of OldSavesFolder (last listed first) into a new profile of the
// save folder, with the four powers unlocked. A file is deleted only once it became a profile: one
// that cannot be read (a folder of that name, a file too short) or whose profile cannot be written
// stays where it is, the log names it, and the next start tries it again.
void ImportOldSaves(const std::string& OldSavesFolder);

}  // namespace GameSettings

#pragma once
// The settings file "config.dat" (section "Config") and the one-time import of saves of the older
// format ("*.savegame") into player profiles. TGame's GetDefaultFolders, Load and Save are here.
#include <cstdint>
#include <string>

namespace GameSettings {

constexpr const char* SettingsFileName = "config.dat";
constexpr const char* SettingsSection = "Config";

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

// Converts every "*.savegame" file of OldSavesFolder (last listed first) into a new profile of the
// save folder, with the four powers unlocked; each file is deleted once its conversion was tried,
// whether or not it could be read.
void ImportOldSaves(const std::string& OldSavesFolder);

}  // namespace GameSettings

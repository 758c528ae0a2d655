#pragma once
// The whole data folder of the game, written by our own tools: skin, GUI projects, fonts,
// pictures, translations, particle effects and sounds.
#include <cstdint>
#include <string>

namespace game_data {

struct DataParts {
  bool Pictures = true;
  bool Fonts = true;
  bool Sounds = true;
  // The first this many levels of the map; each is played to a win before it is kept, which takes
  // about a minute for the whole map, so the default is none.
  int32_t Levels = 0;
};

// Writes the data folder (made where missing; the name may lack its trailing "/"). Raises
// std::runtime_error naming the first file that cannot be written.
void WriteDataFolder(const std::string& Folder, const DataParts& Parts = {});
// Levels 1 to Count of the map into the folder's "levels" folder, under the names the level screen
// reads, with the backgrounds of their regions.
void WriteLevels(const std::string& Folder, int32_t Count);
// The same from a program that has not started the library: starts it with the scene engine's
// control classes for the writing and ends it afterwards, also when the writing fails.
void WriteDataFolderAlone(const std::string& Folder, const DataParts& Parts = {});

}  // namespace game_data

#pragma once
// The whole data folder of the game, written by our own tools: skin, GUI projects, fonts,
// pictures, translations, particle effects and sounds.
#include <string>

namespace game_data {

struct DataParts {
  bool Pictures = true;
  bool Fonts = true;
  bool Sounds = true;
};

// Writes the data folder (made where missing; the name may lack its trailing "/"). Raises
// std::runtime_error naming the first file that cannot be written.
void WriteDataFolder(const std::string& Folder, const DataParts& Parts = {});
// The same from a program that has not started the library: starts it with the scene engine's
// control classes for the writing and ends it afterwards, also when the writing fails.
void WriteDataFolderAlone(const std::string& Folder, const DataParts& Parts = {});

}  // namespace game_data

// Writes the game's whole data folder:
//   quorin_data <data folder> [--no-sounds] [--no-levels | --levels-only]
// Everything in it (skin, GUI projects, fonts, pictures, translations, particle effects, music,
// sound effects and the map's levels) is made here by our own writers. The levels take about two
// minutes (each is played to a win before it is kept): the build writes them apart from the rest.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>

#include "game/LevelFile.h"
#include "tools/lib/game_data.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: quorin_data <data folder> [--no-sounds] [--no-levels | --levels-only]\n");
    return 2;
  }
  game_data::DataParts parts;
  parts.Levels = LevelFile::MapLevelCount;
  bool levelsOnly = false;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-sounds") == 0) parts.Sounds = false;
    if (std::strcmp(argv[i], "--no-levels") == 0) parts.Levels = 0;
    if (std::strcmp(argv[i], "--levels-only") == 0) levelsOnly = true;
  }
  const auto start = std::chrono::steady_clock::now();
  try {
    if (levelsOnly)
      game_data::WriteLevels(argv[1], LevelFile::MapLevelCount);
    else
      game_data::WriteDataFolderAlone(argv[1], parts);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "quorin_data: %s\n", error.what());
    return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("quorin_data: wrote %s in %.1f s\n", argv[1], seconds);
  return 0;
}

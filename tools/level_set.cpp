// Writes the game's levels, each checked to be winnable by a seeded player, and lists them:
//   level_set <levels folder> [first last]
#include <cstdio>
#include <exception>
#include <string>

#include "tools/lib/level_set.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: level_set <levels folder> [first last]\n");
    return 2;
  }
  tools::LevelSetOptions options;
  if (argc == 4) {
    options.first = std::stoi(argv[2]);
    options.last = std::stoi(argv[3]);
  }
  try {
    for (const tools::LevelOutcome& level : tools::WriteLevelSet(argv[1], options))
      std::printf("level %3d  variant %2u  %3d swaps  %6.1f s  clock %3d s\n", level.number, level.variant,
                  level.swaps, double(level.seconds), level.levelTime);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "level_set: %s\n", e.what());
    return 1;
  }
  return 0;
}

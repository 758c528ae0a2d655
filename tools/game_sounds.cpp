// Writes the game's music and sound effects into a data folder:
//   game_sounds <data folder> [part of a file name]
// With a second argument only the files whose path holds it are written.
#include <cstdio>
#include <exception>
#include <string>

#include "tools/lib/game_sounds.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: game_sounds <data folder> [part of a file name]\n");
    return 2;
  }
  const std::string only = argc > 2 ? argv[2] : "";
  std::vector<game_sounds::SoundFile> files;
  for (auto& list : {game_sounds::MusicTracks(), game_sounds::SoundEffects(), game_sounds::Narrations()})
    for (const auto& file : list)
      if (only.empty() || file.Path.find(only) != std::string::npos) files.push_back(file);
  try {
    for (const std::string& path : game_sounds::WriteSounds(argv[1], files))
      std::printf("%s\n", path.c_str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "game_sounds: %s\n", error.what());
    return 1;
  }
  return 0;
}

// Writes the game's whole data folder:
//   quorin_data <data folder> [--no-sounds]
// Everything in it (skin, GUI projects, fonts, pictures, translations, particle effects, music and
// sound effects) is made here by our own writers.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>

#include "tools/lib/game_data.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: quorin_data <data folder> [--no-sounds]\n");
    return 2;
  }
  game_data::DataParts parts;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-sounds") == 0) parts.Sounds = false;
  }
  const auto start = std::chrono::steady_clock::now();
  try {
    game_data::WriteDataFolderAlone(argv[1], parts);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "quorin_data: %s\n", error.what());
    return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("quorin_data: wrote %s in %.1f s\n", argv[1], seconds);
  return 0;
}

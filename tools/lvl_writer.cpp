// Writes a level file from a sketch, or shows the sketch of a level file:
//   lvl_writer <sketch file> <level file>
//   lvl_writer --show <level file>
// The sketch's form and legend are in tools/lib/level_writer.h.
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>

#include "game/LevelFile.h"
#include "tools/lib/level_writer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: lvl_writer <sketch file> <level file>\n       lvl_writer --show <level file>\n");
    return 2;
  }
  try {
    if (std::string(argv[1]) == "--show") {
      const LevelFile::TLevelFile level = LevelFile::LoadLevelFile(argv[2]);
      std::printf("background %s\ntime %d\nvalue %d\ntokens", level.Background.c_str(), level.LevelTime,
                  level.TotalCaveira);
      for (const std::string& token : level.TokenNames) std::printf(" %s", token.c_str());
      std::printf("\n");
      for (const std::string& row : tools::SketchRows(level)) std::printf("row %s\n", row.c_str());
      return 0;
    }
    std::ifstream input(argv[1], std::ios::binary);
    if (!input) {
      std::fprintf(stderr, "lvl_writer: cannot read %s\n", argv[1]);
      return 1;
    }
    std::ostringstream text;
    text << input.rdbuf();
    tools::WriteLevel(argv[2], tools::ParseSketch(text.str()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lvl_writer: %s\n", e.what());
    return 1;
  }
  return 0;
}

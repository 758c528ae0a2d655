// Bakes a library font: phxfnt_font <out file.phxfnt> <font name> [pixel size] [TrueType file]
// The TrueType file defaults to DejaVu Sans.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "tools/lib/phxfnt_baker.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: phxfnt_font <out file.phxfnt> <font name> [pixel size] [TrueType file]\n");
    return 2;
  }
  tools::BakeOptions options;
  if (argc > 3) options.pixelSize = std::atoi(argv[3]);
  // Latin-1 letters as well, for accented text.
  for (uint32_t c = 32; c < 127; ++c) options.codes.push_back(c);
  for (uint32_t c = 0xA0; c < 0x100; ++c) options.codes.push_back(c);
  options.codes.push_back(0x20AC);
  options.codes.push_back(0x2026);
  std::string source = argc > 4 ? argv[4] : tools::FindDejaVuSans();
  if (source.empty() || options.pixelSize <= 0) {
    std::fprintf(stderr, "phxfnt_font: no TrueType font (install fonts-dejavu-core) or bad size\n");
    return 1;
  }
  try {
    if (!tools::SavePhxFnt(source, argv[2], options, argv[1])) {
      std::fprintf(stderr, "phxfnt_font: cannot write %s\n", argv[1]);
      return 1;
    }
    std::printf("%s: %s baked\n", argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "phxfnt_font: %s\n", e.what());
    return 1;
  }
  return 0;
}

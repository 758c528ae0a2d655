// Bakes an engine bitmap font: zfi_font <out folder> <name> [pixel size] [TrueType file]
// writes <name>.zfi and <name>-page<n>.png; the TrueType file defaults to DejaVu Sans.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "tools/lib/font_baker.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: zfi_font <out folder> <name> [pixel size] [TrueType file]\n");
    return 2;
  }
  std::string folder = argv[1];
  if (!folder.empty() && folder.back() != '/') folder += '/';
  tools::BakeOptions options;
  if (argc > 3) options.pixelSize = std::atoi(argv[3]);
  std::string source = argc > 4 ? argv[4] : tools::FindDejaVuSans();
  if (source.empty() || options.pixelSize <= 0) {
    std::fprintf(stderr, "zfi_font: no TrueType font (install fonts-dejavu-core) or bad size\n");
    return 1;
  }
  try {
    tools::ZfiFont font = tools::BakeFont(source, options);
    if (!tools::SaveZfiFont(font, folder, argv[2])) {
      std::fprintf(stderr, "zfi_font: cannot write into %s\n", folder.c_str());
      return 1;
    }
    std::printf("%s%s.zfi: %zu glyphs on %zu pages\n", folder.c_str(), argv[2], font.glyphs.size(),
                font.pages.size());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zfi_font: %s\n", e.what());
    return 1;
  }
  return 0;
}

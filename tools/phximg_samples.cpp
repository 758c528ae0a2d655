// Writes sample images: phximg_samples <out folder>
// writes cards.phximg (a picture with named patterns and its embedded PNG texture) and
// cards.png with the atlas cards.xml beside it, both holding the same three patterns.
#include <cstdio>
#include <string>

#include "tools/lib/image_samples.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: phximg_samples <out folder>\n");
    return 2;
  }
  std::string folder = argv[1];
  if (!folder.empty() && folder.back() != '/') folder += '/';
  std::vector<tools::SamplePattern> patterns = {
      {"red", 0, 0, 32, 32, 16, 16}, {"green", 32, 0, 32, 32, 16, 16}, {"blue", 0, 32, 64, 32, 32, 16}};
  tools::SamplePicture picture = tools::PaintPatterns(64, 64, patterns, {0xFF0000FF, 0x00FF00FF, 0x0000FFFF});
  if (!tools::SavePhxImage(folder + "cards.phximg", "cards", picture, patterns) ||
      !tools::SaveAtlas(folder + "cards.png", picture, patterns)) {
    std::fprintf(stderr, "phximg_samples: cannot write into %s\n", folder.c_str());
    return 1;
  }
  std::printf("%scards.phximg, %scards.png, %scards.xml\n", folder.c_str(), folder.c_str(), folder.c_str());
  return 0;
}

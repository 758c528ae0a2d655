/*
 * Bakes the game's fonts from outline font files and writes them into the data folder's "fonts/"
 * folder. Three fonts go out in the engine's format, one of them recoloured gold after baking.
 * Three more go out in the library's format under names from the shared name list. Every font
 * covers the same characters at its own pixel size, and a failed write raises std::runtime_error.
 */
#include "tools/lib/game_data_fonts.h"

#include <filesystem>
#include <stdexcept>

#include "engine/zgl_font.h"
#include "tools/lib/art_canvas.h"
#include "tools/lib/font_baker.h"
#include "tools/lib/game_data_names.h"
#include "tools/lib/phxfnt_baker.h"

namespace game_data {

namespace {

// Printable ASCII and the Latin-1 letters, so players' names may carry accents, and the
// placeholder that stands for any other letter.
tools::BakeOptions Options(int PixelSize) {
  tools::BakeOptions options;
  options.pixelSize = PixelSize;
  options.pageSize = 512;
  // Codes 32 to 126 and 160 to 255 give 95 + 96 = 191 characters, and the placeholder is appended
  // after them.
  for (uint32_t code = 32; code <= 126; ++code) options.codes.push_back(code);
  for (uint32_t code = 160; code <= 255; ++code) options.codes.push_back(code);
  options.codes.push_back(zgl::FONT_PLACEHOLDER);
  return options;
}

// Glyphs that are gold rather than white: light at the top of the page's rows, deep below.
void Gild(tools::ZfiFont& Font) {
  for (tools::ZfiPage& page : Font.pages) {
    for (uint32_t y = 0; y < page.height; ++y) {
      // Only the colour bytes are overwritten, and alpha, byte 3, keeps the glyph shapes. The
      // shade restarts every 32 rows: row 0 gets (255, 236, 150), row 31 gets (255, 166, 40), and
      // row 32 starts over.
      const double t = static_cast<double>(y % 32) / 31;
      const uint8_t r = 255, g = static_cast<uint8_t>(236 - 70 * t), b = static_cast<uint8_t>(150 - 110 * t);
      for (uint32_t x = 0; x < page.width; ++x) {
        uint8_t* pixel = &page.rgba[(size_t(y) * page.width + x) * 4];
        pixel[0] = r;
        pixel[1] = g;
        pixel[2] = b;
      }
    }
  }
}

void SaveEngineFont(tools::ZfiFont Font, const std::string& Folder, const std::string& Name) {
  if (!tools::SaveZfiFont(Font, Folder + "fonts/", Name))
    throw std::runtime_error("Cannot write font " + Name);
}

void SaveLibraryFont(const std::string& File, const std::string& Name, int PixelSize,
                     const std::string& Folder) {
  if (!tools::SavePhxFnt(art::FontFile(File), Name, Options(PixelSize),
                         Folder + "fonts/" + Name + ".phxfnt")) {
    throw std::runtime_error("Cannot write font " + Name);
  }
}

}  // namespace

void WriteFonts(const std::string& Folder) {
  std::filesystem::create_directories(Folder + "fonts");
  const std::string narrow = art::FontFile("NimbusSansNarrow-Bold.otf");
  SaveEngineFont(tools::BakeFont(narrow, Options(26)), Folder, "impact20");
  // A second bake is gilded, so impact20 keeps its white glyphs while impact20Color gets the gold
  // ones.
  tools::ZfiFont gilded = tools::BakeFont(narrow, Options(26));
  Gild(gilded);
  SaveEngineFont(gilded, Folder, "impact20Color");
  SaveEngineFont(tools::BakeFont(art::FontFile("URWBookman-Demi.otf"), Options(65)), Folder,
                 "foo_regular_65");
  SaveLibraryFont("URWBookman-Demi.otf", TitleFont, 34, Folder);
  SaveLibraryFont("NimbusSansNarrow-Bold.otf", ButtonFont, 26, Folder);
  SaveLibraryFont("URWBookman-Light.otf", TextFont, 21, Folder);
}

}  // namespace game_data

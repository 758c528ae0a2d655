#pragma once
// The engine's bitmap fonts: a ".zfi" description and its page pictures ("<name>-page<n>.png"),
// baked from a TrueType font through FreeType, or written from a description made by hand.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct ZfiGlyph {
  uint32_t code = 0;
  uint32_t page = 0;
  uint8_t width = 0;
  uint8_t height = 0;
  int32_t shiftX = 0;
  int32_t shiftY = 0;
  int32_t shiftP = 0;
  // s, t of the corners top-left, top-right, bottom-right, bottom-left (t grows upwards).
  std::array<float, 8> texCoords{};
};

struct ZfiPage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgba;  // top row first
};

struct ZfiFont {
  int32_t maxHeight = 0;
  int32_t maxShiftY = 0;
  std::array<uint8_t, 4> padding{};  // left, top, right, bottom
  std::vector<ZfiGlyph> glyphs;
  std::vector<ZfiPage> pages;
};

struct BakeOptions {
  int pixelSize = 16;
  uint32_t pageSize = 256;  // pages are square, a power of two
  std::array<uint8_t, 4> padding{1, 1, 1, 1};
  std::vector<uint32_t> codes;  // empty: printable ASCII 32..126
};

// One glyph rendered by FreeType onto a page: white pixels whose alpha is the coverage.
struct RenderedGlyph {
  uint32_t code = 0;
  uint32_t page = 0;
  uint32_t x = 0, y = 0;  // top-left corner of the glyph's pixels on its page
  uint32_t width = 0, height = 0;
  int32_t left = 0;     // pen to the glyph's left edge
  int32_t top = 0;      // baseline up to the glyph's top edge
  int32_t advance = 0;  // pen advance, whole pixels
};

struct KerningPair {
  uint32_t first = 0, second = 0;
  int32_t amount = 0;  // whole pixels
};

struct RenderedFont {
  int32_t ascender = 0;   // pixels above the baseline
  int32_t descender = 0;  // pixels below it
  std::vector<RenderedGlyph> glyphs;
  std::vector<ZfiPage> pages;
  std::vector<KerningPair> kernings;  // non-zero pairs among the glyphs
};

// Renders the glyphs of a TrueType font onto pages, each glyph in a cell with the padding
// around it; throws std::runtime_error when FreeType cannot read the font.
RenderedFont RenderGlyphs(const std::string& trueTypeFile, const BakeOptions& options);

// The ".zfi" bytes of a font description.
std::string EncodeZfi(const ZfiFont& font);
// Writes folder + name + ".zfi" and one "<name>-page<n>.png" per page; false on a write failure.
bool SaveZfiFont(const ZfiFont& font, const std::string& folder, const std::string& name);
// Bakes a TrueType font; throws std::runtime_error when FreeType cannot read it.
ZfiFont BakeFont(const std::string& trueTypeFile, const BakeOptions& options);
// The DejaVu Sans file of the system's fonts; empty when it is not installed.
std::string FindDejaVuSans();

}  // namespace tools

/*
 * Turns a TrueType font into the engine's bitmap fonts. RenderGlyphs opens the font through
 * FreeType and renders each requested code (printable ASCII by default). GlyphPages packs each
 * glyph into a padded cell on square RGBA pages through ShelfPacker and records its place; kerning
 * pairs between the rendered glyphs are collected last. BakeFont turns the rendered metrics into
 * ZfiGlyph shifts and texture coordinates. EncodeZfi writes them little-endian after a text tag,
 * and SaveZfiFont writes that description and one PNG per page. Small owner types release
 * FreeType's library and face, even when a later step throws.
 */
#include "tools/lib/font_baker.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "engine/zgl_font.h"
#include "platform/png_writer.h"

namespace tools {

namespace {

// Appends the value's bytes in memory order.
template <typename T>
void AppendLittleEndian(std::string& out, T value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));  // the machines we build for are little-endian
  out.append(bytes, sizeof(T));
}

// Truncates any existing file; the stream's state after the write reports a failure to open as
// well as a failure to write.
bool WriteBytes(const std::string& fileName, const std::string& bytes) {
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Owns the FreeType library for one RenderGlyphs call; construction throws rather than leave a
// null handle.
struct FreeTypeLibrary {
  FT_Library handle = nullptr;
  FreeTypeLibrary() {
    if (FT_Init_FreeType(&handle) != 0) throw std::runtime_error("FreeType cannot start");
  }
  ~FreeTypeLibrary() { FT_Done_FreeType(handle); }
};

// Declared after the library in RenderGlyphs, so the face is destroyed first, while its library
// still exists.
struct FreeTypeFace {
  FT_Face handle = nullptr;
  FreeTypeFace(FT_Library library, const std::string& file) {
    if (FT_New_Face(library, file.c_str(), 0, &handle) != 0)
      throw std::runtime_error("FreeType cannot read " + file);
  }
  ~FreeTypeFace() { FT_Done_Face(handle); }
};

// Rounds a 26.6 fixed-point FreeType value up to whole pixels, at 64 units a pixel: 65 gives (65 +
// 63) >> 6 = 2.
int CeilPixels(FT_Pos value) { return static_cast<int>((value + 63) >> 6); }

// Places cells in rows across square pages, opening a new page when one is full.
class ShelfPacker {
 public:
  // x_ and y_ are the next free spot on the current page, and shelf_ is the current row's height:
  // its tallest cell plus one.
  explicit ShelfPacker(uint32_t pageSize) : size_(pageSize) {}

  // Position of a cell of w x h pixels: page, x, y (from the top).
  void Place(uint32_t w, uint32_t h, uint32_t& page, uint32_t& x, uint32_t& y) {
    // A cell larger than a page could never fit, however many pages were opened.
    if (w > size_ || h > size_) throw std::runtime_error("glyph larger than a font page");
    // A cell that does not fit across starts a new row below the tallest one. On 256-pixel pages,
    // cells 20 wide land at x = 0, 21, ... 231, and the thirteenth goes to the next row.
    if (x_ + w > size_) {
      x_ = 0;
      y_ += shelf_;
      shelf_ = 0;
    }
    // A cell that does not fit below opens a fresh page and starts it at its top-left corner.
    if (y_ + h > size_) {
      ++page_;
      x_ = y_ = shelf_ = 0;
    }
    page = page_;
    x = x_;
    y = y_;
    // The added 1 leaves a pixel between neighbouring cells, sideways and down.
    x_ += w + 1;
    shelf_ = std::max(shelf_, h + 1);
  }
  // Counts the current page, so it is 1 even before any cell is placed.
  uint32_t pages() const { return page_ + 1; }

 private:
  uint32_t size_;
  uint32_t page_ = 0, x_ = 0, y_ = 0, shelf_ = 0;
};

// A glyph's coverage, one byte a pixel, top row first, and where it stands against the pen.
struct GlyphPicture {
  RenderedGlyph metrics;  // code, size, bearings and advance; the page place is given later
  std::vector<uint8_t> coverage;
};

// Copies FreeType's rendered bitmap, one coverage byte a pixel, into a tightly packed picture with
// its metrics.
GlyphPicture Rendered(uint32_t code, FT_GlyphSlot slot) {
  const FT_Bitmap& bitmap = slot->bitmap;
  GlyphPicture picture;
  RenderedGlyph& glyph = picture.metrics;
  glyph.code = code;
  // Sides are clamped to 255 because ZfiGlyph keeps its width and height in a byte.
  glyph.width = std::min<unsigned>(bitmap.width, 255);
  glyph.height = std::min<unsigned>(bitmap.rows, 255);
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  // The advance is rounded to the nearest pixel: 600 units (9.375 pixels) become (600 + 32) >> 6 =
  // 9.
  glyph.advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
  picture.coverage.resize(size_t{glyph.width} * glyph.height);
  for (unsigned r = 0; r < glyph.height; ++r)
    for (unsigned c = 0; c < glyph.width; ++c)
      picture.coverage[size_t{r} * glyph.width + c] = bitmap.buffer[r * bitmap.pitch + c];
  return picture;
}

// The placeholder a font without one of its own gets: an empty box as tall as a capital and
// somewhat narrower, standing on the baseline, its advance that of a letter.
GlyphPicture PlaceholderBox(int pixelSize) {
  // Rounds a share of the pixel size to the nearest pixel, never below 1.
  const auto part = [pixelSize](double share) {
    return std::max(1, static_cast<int>(pixelSize * share + 0.5));
  };
  // At 14 pixels, stroke = 1, width = 7, height = 10 and bearing = 1, giving an advance of 9.
  // Keeping each side at least 2 * stroke + 1 leaves a hollow of one pixel or more.
  const int stroke = part(1.0 / 14), width = std::max(part(0.5), 2 * stroke + 1),
            height = std::max(part(0.7), 2 * stroke + 1), bearing = part(1.0 / 12);
  GlyphPicture picture;
  RenderedGlyph& glyph = picture.metrics;
  glyph.code = zgl::FONT_PLACEHOLDER;
  glyph.width = static_cast<uint32_t>(width);
  glyph.height = static_cast<uint32_t>(height);
  glyph.left = bearing;
  // top equal to height puts the box's bottom edge on the baseline.
  glyph.top = height;
  glyph.advance = width + 2 * bearing;
  picture.coverage.assign(size_t(width) * size_t(height), 0);
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) {
      const bool edge = r < stroke || r >= height - stroke || c < stroke || c >= width - stroke;
      if (edge) picture.coverage[size_t(r) * size_t(width) + size_t(c)] = 255;
    }
  return picture;
}

// Puts glyph pictures onto square pages, each in a cell with the padding around it: white
// pixels whose alpha is the coverage.
class GlyphPages {
 public:
  // Writes into the caller's RenderedFont, which must outlive this object; pad_ holds left, top,
  // right and bottom.
  GlyphPages(const BakeOptions& options, RenderedFont& font)
      : size_(options.pageSize), pad_(options.padding), packer_(options.pageSize), font_(font) {}

  void Add(const GlyphPicture& picture) {
    RenderedGlyph glyph = picture.metrics;
    uint32_t cellX = 0, cellY = 0;
    // The cell holds the padding on all sides, and the glyph's pixels start inside it, pad_[0]
    // across and pad_[1] down.
    packer_.Place(glyph.width + pad_[0] + pad_[2], glyph.height + pad_[1] + pad_[3], glyph.page, cellX,
                  cellY);
    glyph.x = cellX + pad_[0];
    glyph.y = cellY + pad_[1];
    // Pages are made as the packer reaches them, each starting with every byte zero (transparent).
    while (font_.pages.size() <= glyph.page)
      font_.pages.push_back(ZfiPage{size_, size_, std::vector<uint8_t>(size_t{size_} * size_ * 4, 0)});
    std::vector<uint8_t>& rgba = font_.pages[glyph.page].rgba;
    for (unsigned r = 0; r < glyph.height; ++r)
      for (unsigned c = 0; c < glyph.width; ++c) {
        uint8_t* p = rgba.data() + ((size_t{glyph.y} + r) * size_ + glyph.x + c) * 4;
        p[0] = p[1] = p[2] = 255;
        p[3] = picture.coverage[size_t{r} * glyph.width + c];
      }
    // Glyphs are kept in the order they were added, which is the order of the codes.
    font_.glyphs.push_back(glyph);
  }

 private:
  uint32_t size_;
  std::array<uint8_t, 4> pad_;
  ShelfPacker packer_;
  RenderedFont& font_;
};

}  // namespace

// The layout is a 13-byte tag, the page and glyph counts as uint16, maxHeight and maxShiftY as
// int32 and four padding bytes, 29 bytes in all. Each glyph then takes 54 bytes: code and page,
// width and height bytes, three int32 shifts and eight floats.
std::string EncodeZfi(const ZfiFont& font) {
  std::string out = "ZGL_FONT_INFO";
  AppendLittleEndian<uint16_t>(out, static_cast<uint16_t>(font.pages.size()));
  AppendLittleEndian<uint16_t>(out, static_cast<uint16_t>(font.glyphs.size()));
  AppendLittleEndian<int32_t>(out, font.maxHeight);
  AppendLittleEndian<int32_t>(out, font.maxShiftY);
  for (uint8_t p : font.padding) out.push_back(static_cast<char>(p));
  for (const ZfiGlyph& g : font.glyphs) {
    AppendLittleEndian<uint32_t>(out, g.code);
    AppendLittleEndian<uint32_t>(out, g.page);
    out.push_back(static_cast<char>(g.width));
    out.push_back(static_cast<char>(g.height));
    AppendLittleEndian<int32_t>(out, g.shiftX);
    AppendLittleEndian<int32_t>(out, g.shiftY);
    AppendLittleEndian<int32_t>(out, g.shiftP);
    for (float f : g.texCoords) AppendLittleEndian<float>(out, f);
  }
  return out;
}

// folder is joined to the name as it stands, so it must end in a separator. Writing stops at the
// first failure, leaving any files written before it.
bool SaveZfiFont(const ZfiFont& font, const std::string& folder, const std::string& name) {
  if (!WriteBytes(folder + name + ".zfi", EncodeZfi(font))) return false;
  for (size_t n = 0; n < font.pages.size(); ++n) {
    const ZfiPage& page = font.pages[n];
    if (!platform::SavePngRgba(folder + name + "-page" + std::to_string(n) + ".png", page.width, page.height,
                               page.rgba.data(), static_cast<size_t>(page.width) * 4))
      return false;
  }
  return true;
}

RenderedFont RenderGlyphs(const std::string& trueTypeFile, const BakeOptions& options) {
  FreeTypeLibrary library;
  FreeTypeFace face(library.handle, trueTypeFile);
  // A width of 0 tells FreeType to use the height for both.
  FT_Set_Pixel_Sizes(face.handle, 0, static_cast<FT_UInt>(options.pixelSize));
  std::vector<uint32_t> codes = options.codes;
  if (codes.empty())
    for (uint32_t c = 32; c < 127; ++c) codes.push_back(c);

  RenderedFont font;
  font.ascender = CeilPixels(face.handle->size->metrics.ascender);
  // FreeType's descender is negative below the baseline, so it is negated to give a positive pixel
  // count.
  font.descender = CeilPixels(-face.handle->size->metrics.descender);
  GlyphPages pages(options, font);
  for (uint32_t code : codes) {
    // The placeholder code gets the drawn box only when the font has no glyph of its own for it.
    if (code == zgl::FONT_PLACEHOLDER && FT_Get_Char_Index(face.handle, code) == 0) {
      pages.Add(PlaceholderBox(options.pixelSize));
      continue;
    }
    // Codes FreeType cannot load are skipped, so there may be fewer glyphs than codes.
    if (FT_Load_Char(face.handle, code, FT_LOAD_RENDER) != 0) continue;
    pages.Add(Rendered(code, face.handle->glyph));
  }
  // Every ordered pair is asked, a glyph with itself too: 95 glyphs make 9025 lookups. Amounts are
  // rounded to the nearest pixel.
  if (FT_HAS_KERNING(face.handle)) {
    for (const RenderedGlyph& a : font.glyphs)
      for (const RenderedGlyph& b : font.glyphs) {
        FT_Vector delta{};
        FT_Get_Kerning(face.handle, FT_Get_Char_Index(face.handle, a.code),
                       FT_Get_Char_Index(face.handle, b.code), FT_KERNING_DEFAULT, &delta);
        int32_t amount = static_cast<int32_t>((delta.x + 32) >> 6);
        if (amount != 0) font.kernings.push_back(KerningPair{a.code, b.code, amount});
      }
  }
  return font;
}

ZfiFont BakeFont(const std::string& trueTypeFile, const BakeOptions& options) {
  RenderedFont rendered = RenderGlyphs(trueTypeFile, options);
  ZfiFont font;
  font.padding = options.padding;
  // The line height is the ascender plus the descender, e.g. 12 + 4 = 16.
  font.maxHeight = rendered.ascender + rendered.descender;
  font.maxShiftY = 0;
  font.pages = std::move(rendered.pages);
  const float size = static_cast<float>(options.pageSize);
  const auto& pad = options.padding;
  for (const RenderedGlyph& r : rendered.glyphs) {
    ZfiGlyph glyph;
    glyph.code = r.code;
    glyph.page = r.page;
    glyph.width = static_cast<uint8_t>(r.width);
    glyph.height = static_cast<uint8_t>(r.height);
    glyph.shiftX = r.left;
    // The glyph's bottom edge lands at the line top + maxHeight + shiftY; the baseline sits
    // ascender pixels below the line top.
    glyph.shiftY = glyph.height - r.top - rendered.descender;
    glyph.shiftP = r.advance;
    // The texture corners span the whole cell, padding included, so the glyph's position is moved
    // back to the cell's corner.
    const uint32_t cellX = r.x - pad[0];
    const uint32_t cellY = r.y - pad[1];
    const uint32_t cellW = r.width + pad[0] + pad[2];
    const uint32_t cellH = r.height + pad[1] + pad[3];
    float left = static_cast<float>(cellX) / size;
    float right = static_cast<float>(cellX + cellW) / size;
    // t is flipped so that the page's top row is t = 1: on a 256 page, a cell at y = 0 and 16 tall
    // runs from t = 1 to 1 - 16 / 256 = 0.9375.
    float top = 1.0f - static_cast<float>(cellY) / size;
    float bottom = 1.0f - static_cast<float>(cellY + cellH) / size;
    glyph.texCoords = {left, top, right, top, right, bottom, left, bottom};
    font.glyphs.push_back(glyph);
  }
  return font;
}

std::string FindDejaVuSans() {
  const char* candidates[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/dejavu/DejaVuSans.ttf",
      "/usr/local/share/fonts/DejaVuSans.ttf",
  };
  // The three paths are tried in order, and the first that is a regular file is returned.
  for (const char* file : candidates)
    if (std::filesystem::is_regular_file(file)) return file;
  return {};
}

}  // namespace tools

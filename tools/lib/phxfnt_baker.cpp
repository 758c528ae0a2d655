#include "tools/lib/phxfnt_baker.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "DevuredLib/phxDevice.h"
#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxGraphics.h"
#include "platform/png_writer.h"

namespace tools {

namespace {

// Writes the texture's RGBA pixels as PNG, the compressor a font's texture block names.
class PngCompressor : public phxGraphics::TPHXGraphicExporter {
 public:
  std::string GetName() const override { return "PNG"; }
  std::string GetDefaultExt() const override { return ".png"; }
  void RegisterFormats(phxGraphics::TPHXGraphicFormatList&) override {}
  void Read(phxClasses::TStream&, phxGraphics::TPHXGraphic&) override {
    throw std::runtime_error("the font baker only writes PNG");
  }
  void Write(phxClasses::TStream& Stream, const phxGraphics::TPHXGraphic& Graphic) override {
    std::string png =
        platform::EncodePngRgba(static_cast<uint32_t>(Graphic.Width), static_cast<uint32_t>(Graphic.Height),
                                Graphic.Pixels, static_cast<size_t>(Graphic.Width) * 4);
    Stream.WriteBuffer(png.data(), static_cast<int64_t>(png.size()));
  }
};

// Renders on one page, doubling its size until every glyph fits.
RenderedFont RenderOnOnePage(const std::string& trueTypeFile, BakeOptions options) {
  for (;;) {
    RenderedFont font = RenderGlyphs(trueTypeFile, options);
    if (font.pages.size() <= 1 || options.pageSize >= 4096) return font;
    options.pageSize *= 2;
  }
}

// Library fonts draw every glyph's picture from the line's top and never apply its Y offset, so
// each glyph is baked into a cell as tall as the line: its picture sits in the cell where it
// sits on the line. Cells reach above the line or below it only as far as some glyph does.
// A text's measure counts its first glyph by its width less its X offset and the others by their
// advances: a cell as wide as the glyph's picture measured a text starting with a narrow glyph
// ("13" after "1") short by the bearings, and a right-aligned text ran past its column by them. A
// cell therefore spans the glyph's advance from the pen (and its picture where that reaches
// further), blank where the picture is not, so that every text measures as the pen advances.
struct LineCells {
  int32_t top = 0;                    // from the line's top to the cells' top (0 or less)
  int32_t height = 0;                 // of every cell
  std::vector<RenderedGlyph> glyphs;  // the glyphs' cells on the page
  ZfiPage page;
};

// A glyph's cell across: from the pen (or the picture's left edge, left of it) over the advance.
int32_t CellLeft(const RenderedGlyph& glyph) { return std::min(0, glyph.left); }
uint32_t CellWidth(const RenderedGlyph& glyph) {
  const int32_t left = CellLeft(glyph);
  return static_cast<uint32_t>(
      std::max(glyph.advance + left, glyph.left + static_cast<int32_t>(glyph.width) - left));
}

LineCells BakeIntoLineCells(const RenderedFont& font, uint32_t pageSize) {
  LineCells cells;
  int32_t bottom = font.ascender + font.descender;
  for (const RenderedGlyph& glyph : font.glyphs) {
    if (glyph.page != 0) continue;
    const int32_t glyphTop = font.ascender - glyph.top;
    cells.top = std::min(cells.top, glyphTop);
    bottom = std::max(bottom, glyphTop + static_cast<int32_t>(glyph.height));
  }
  cells.height = bottom - cells.top;
  const uint32_t cellHeight = static_cast<uint32_t>(cells.height);
  // Rows of cells, one pixel apart; the square page doubles until they fit.
  for (;;) {
    cells.glyphs.clear();
    uint32_t x = 1, y = 1;
    bool fits = true;
    for (const RenderedGlyph& glyph : font.glyphs) {
      if (glyph.page != 0) continue;
      const uint32_t width = CellWidth(glyph);
      if (x + width + 1 > pageSize) {
        x = 1;
        y += cellHeight + 1;
      }
      if (y + cellHeight + 1 > pageSize) {
        fits = false;
        break;
      }
      RenderedGlyph cell = glyph;
      cell.x = x;
      cell.y = y;
      cell.width = width;
      cell.left = CellLeft(glyph);
      cell.height = cellHeight;
      cells.glyphs.push_back(cell);
      x += width + 1;
    }
    if (fits || pageSize >= 4096) break;
    pageSize *= 2;
  }
  cells.page = ZfiPage{pageSize, pageSize, std::vector<uint8_t>(size_t{pageSize} * pageSize * 4, 0)};
  const ZfiPage& source = font.pages.at(0);
  size_t n = 0;
  for (const RenderedGlyph& glyph : font.glyphs) {
    if (glyph.page != 0 || n >= cells.glyphs.size()) continue;
    const RenderedGlyph& cell = cells.glyphs[n++];
    const uint32_t rowInCell = static_cast<uint32_t>(font.ascender - glyph.top - cells.top);
    const uint32_t columnInCell = static_cast<uint32_t>(glyph.left - cell.left);
    for (uint32_t r = 0; r < glyph.height; ++r) {
      const uint8_t* from = &source.rgba[((size_t{glyph.y} + r) * source.width + glyph.x) * 4];
      uint8_t* to =
          &cells.page.rgba[((size_t{cell.y} + rowInCell + r) * pageSize + cell.x + columnInCell) * 4];
      std::copy(from, from + size_t{glyph.width} * 4, to);
    }
  }
  return cells;
}

}  // namespace

std::string BakePhxFnt(const std::string& trueTypeFile, const std::string& fontName,
                       const BakeOptions& options) {
  RenderedFont rendered = RenderOnOnePage(trueTypeFile, options);
  LineCells cells = BakeIntoLineCells(rendered, options.pageSize);
  phxFont::TPHXFont font;
  font.SetName(fontName);
  font.SetSize(options.pixelSize);
  font.GetMetric().SetHeight(rendered.ascender + rendered.descender);
  font.GetMetric().SetAscent(rendered.ascender);
  font.GetMetric().SetDescent(rendered.descender);
  for (const RenderedGlyph& cell : cells.glyphs) {
    font.GetCharacters().Add(phxFont::TPHXCharacter{
        cell.code, static_cast<int32_t>(cell.x), static_cast<int32_t>(cell.y),
        static_cast<int32_t>(cell.width), cells.height, cell.left, cells.top, cell.advance});
  }
  for (const KerningPair& pair : rendered.kernings) {
    if (pair.first > 0xFFFF || pair.second > 0xFFFF) continue;
    font.GetKernings().Add(phxFont::TPHXKerning{static_cast<uint16_t>(pair.first),
                                                static_cast<uint16_t>(pair.second),
                                                static_cast<int8_t>(std::clamp(pair.amount, -128, 127))});
  }
  phxClasses::TMemoryStream stream;
  font.SaveToStream(stream);

  const ZfiPage& page = cells.page;
  PngCompressor compressor;
  phxDevice::TPHXTexture texture;
  texture.SetName(fontName);
  texture.Import(static_cast<int32_t>(page.width), static_cast<int32_t>(page.height), phxGraphics::pfRGBA,
                 page.rgba.data());
  texture.SetCompressor(&compressor);
  texture.SaveToStream(stream);
  return stream.ToString();
}

bool SavePhxFnt(const std::string& trueTypeFile, const std::string& fontName, const BakeOptions& options,
                const std::string& fileName) {
  std::string bytes = BakePhxFnt(trueTypeFile, fontName, options);
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace tools

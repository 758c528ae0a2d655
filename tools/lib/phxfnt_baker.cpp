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
    std::string png = platform::EncodePngRgba(static_cast<uint32_t>(Graphic.Width),
                                              static_cast<uint32_t>(Graphic.Height),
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

}  // namespace

std::string BakePhxFnt(const std::string& trueTypeFile, const std::string& fontName,
                       const BakeOptions& options) {
  RenderedFont rendered = RenderOnOnePage(trueTypeFile, options);
  phxFont::TPHXFont font;
  font.SetName(fontName);
  font.SetSize(options.pixelSize);
  font.GetMetric().SetHeight(rendered.ascender + rendered.descender);
  font.GetMetric().SetAscent(rendered.ascender);
  font.GetMetric().SetDescent(rendered.descender);
  for (const RenderedGlyph& glyph : rendered.glyphs) {
    if (glyph.page != 0) continue;
    // The glyph's top hangs from the line's top by the ascender less its height above the
    // baseline.
    font.GetCharacters().Add(phxFont::TPHXCharacter{
        glyph.code, static_cast<int32_t>(glyph.x), static_cast<int32_t>(glyph.y),
        static_cast<int32_t>(glyph.width), static_cast<int32_t>(glyph.height), glyph.left,
        rendered.ascender - glyph.top, glyph.advance});
  }
  for (const KerningPair& pair : rendered.kernings) {
    if (pair.first > 0xFFFF || pair.second > 0xFFFF) continue;
    font.GetKernings().Add(phxFont::TPHXKerning{
        static_cast<uint16_t>(pair.first), static_cast<uint16_t>(pair.second),
        static_cast<int8_t>(std::clamp(pair.amount, -128, 127))});
  }
  phxClasses::TMemoryStream stream;
  font.SaveToStream(stream);

  const ZfiPage& page = rendered.pages.at(0);
  PngCompressor compressor;
  phxDevice::TPHXTexture texture;
  texture.SetName(fontName);
  texture.Import(static_cast<int32_t>(page.width), static_cast<int32_t>(page.height),
                 phxGraphics::pfRGBA, page.rgba.data());
  texture.SetCompressor(&compressor);
  texture.SaveToStream(stream);
  return stream.ToString();
}

bool SavePhxFnt(const std::string& trueTypeFile, const std::string& fontName,
                const BakeOptions& options, const std::string& fileName) {
  std::string bytes = BakePhxFnt(trueTypeFile, fontName, options);
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace tools

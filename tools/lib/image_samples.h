#pragma once
// Sample images written through the library's own writers: a PNG exporter for the library's
// graphic format list (so that the texture block writer stores PNG data), ".phximg" images with
// named patterns and their embedded texture, and XML atlases beside their PNG picture.
#include <cstdint>
#include <string>
#include <vector>

#include "DevuredLib/phxGraphics.h"

namespace tools {

// Writes graphics of any pixel format as 8-bit RGBA PNG files. Reading PNG data is the engine
// texture readers' business, so Read refuses.
class PngExporter : public phxGraphics::TPHXGraphicExporter {
 public:
  std::string GetName() const override { return "PNG"; }
  std::string GetDefaultExt() const override { return ".png"; }
  void RegisterFormats(phxGraphics::TPHXGraphicFormatList& FormatList) override;
  void Read(phxStreams::TStream& Stream, phxGraphics::TPHXGraphic& Graphic) override;
  void Write(phxStreams::TStream& Stream, const phxGraphics::TPHXGraphic& Graphic) override;
};

// The one exporter registered with the library's format list (registered on first use).
PngExporter& RegisteredPngExporter();

struct SamplePattern {
  std::string name;  // UTF-8
  int32_t x = 0, y = 0, width = 0, height = 0;
  int32_t pivotX = 0, pivotY = 0;
};

struct SamplePicture {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgba;  // rows top first
};

// A picture of width x height in which each pattern's rectangle is filled with its own colour
// (patternColors[i], RGBA) over a transparent background.
SamplePicture PaintPatterns(int32_t width, int32_t height, const std::vector<SamplePattern>& patterns,
                            const std::vector<uint32_t>& patternColors);

// The bytes of a ".phximg" file: the image (named imageName) with the patterns and an embedded
// texture block holding the picture as PNG.
std::string EncodePhxImage(const std::string& imageName, const SamplePicture& picture,
                           const std::vector<SamplePattern>& patterns);
// A "PHXTEX" block holding the picture as PNG, as images, fonts and skins embed it.
std::string EncodeTextureBlock(const std::string& name, const SamplePicture& picture);
bool SavePhxImage(const std::string& fileName, const std::string& imageName, const SamplePicture& picture,
                  const std::vector<SamplePattern>& patterns);

// The text of an XML atlas with one SubTexture line per pattern.
std::string EncodeAtlasXml(const std::string& imagePath, const std::vector<SamplePattern>& patterns);
// Writes pngFileName and, beside it, the atlas with the extension ".xml".
bool SaveAtlas(const std::string& pngFileName, const SamplePicture& picture,
               const std::vector<SamplePattern>& patterns);

}  // namespace tools

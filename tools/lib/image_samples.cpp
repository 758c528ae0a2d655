/*
 * Writes sample pictures as the library's image files and as PNG atlases with XML descriptors.
 * PaintPatterns fills an RGBA buffer with one solid colour per pattern rectangle. EncodePhxImage
 * serialises the image header with its patterns, then appends a texture block whose pixels are
 * compressed through a PNG exporter that this file registers on first use. The Save functions
 * write these encodings to disk and report failure by returning false instead of raising.
 */
#include "tools/lib/image_samples.h"

#include <exception>

#include "DevuredLib/phxDevice.h"
#include "DevuredLib/phxImage.h"
#include "platform/png_writer.h"

namespace tools {

using namespace phxGraphics;

// Claims the ".png" extension in the format list.
void PngExporter::RegisterFormats(TPHXGraphicFormatList& FormatList) { FormatList.Add(this, ".png"); }

void PngExporter::Read(phxStreams::TStream&, TPHXGraphic&) {
  throw platform::Exception("The PNG exporter does not read PNG data");
}

// Converting to RGBA gives the encoder four bytes per pixel, passed with the bitmap's own stride.
void PngExporter::Write(phxStreams::TStream& Stream, const TPHXGraphic& Graphic) {
  TPHXBitmap bitmap(Graphic);
  bitmap.Convert(pfRGBA);
  std::string png = platform::EncodePngRgba(uint32_t(bitmap.GetWidth()), uint32_t(bitmap.GetHeight()),
                                            bitmap.GetPixels(), size_t(bitmap.GetStride()));
  Stream.WriteBuffer(png.data(), int64_t(png.size()));
}

PngExporter& RegisteredPngExporter() {
  static PngExporter exporter;
  // The single static exporter is registered only when a lookup for a file name ending in ".png"
  // does not already return it, so repeated calls register it once.
  if (GraphicFormats.FindExporter("x.png") != &exporter) TPHXGraphicExporter::Register(exporter);
  return exporter;
}

SamplePicture PaintPatterns(int32_t width, int32_t height, const std::vector<SamplePattern>& patterns,
                            const std::vector<uint32_t>& patternColors) {
  // The picture starts as all zero bytes. Only as many patterns as there are colours are painted,
  // later ones paint over earlier ones, and each rectangle is clipped to the picture, so a
  // negative or overhanging one paints only its visible part.
  SamplePicture picture{width, height, std::vector<uint8_t>(size_t(width) * height * 4, 0)};
  for (size_t i = 0; i < patterns.size() && i < patternColors.size(); ++i) {
    const SamplePattern& p = patterns[i];
    for (int32_t y = std::max(p.y, 0); y < std::min(p.y + p.height, height); ++y) {
      for (int32_t x = std::max(p.x, 0); x < std::min(p.x + p.width, width); ++x) {
        uint8_t* px = &picture.rgba[(size_t(y) * width + x) * 4];
        // Colours are read as 0xRRGGBBAA: 0xFF000080 gives red 255, green 0, blue 0 and alpha 128.
        uint32_t c = patternColors[i];
        px[0] = uint8_t(c >> 24);
        px[1] = uint8_t(c >> 16);
        px[2] = uint8_t(c >> 8);
        px[3] = uint8_t(c);
      }
    }
  }
  return picture;
}

std::string EncodePhxImage(const std::string& imageName, const SamplePicture& picture,
                           const std::vector<SamplePattern>& patterns) {
  phxImage::TPHXImage image;
  image.SetName(imageName);
  image.SetWidth(picture.width);
  image.SetHeight(picture.height);
  for (const SamplePattern& p : patterns) {
    image.GetPatterns().Add(p.name, p.x, p.y, p.width, p.height, p.pivotX, p.pivotY);
  }
  phxStreams::TMemoryStream stream;
  image.SaveToStream(stream);
  // The reader takes the block's name as the image's.
  return stream.ToString() + EncodeTextureBlock(image.GetName(), picture);
}

std::string EncodeTextureBlock(const std::string& name, const SamplePicture& picture) {
  phxDevice::TPHXTexture texture;
  texture.SetName(name);
  texture.Import(picture.width, picture.height, pfRGBA, picture.rgba.data());
  // With the PNG exporter set as compressor, the saved texture block holds PNG data rather than
  // raw pixels.
  texture.SetCompressor(&RegisteredPngExporter());
  phxStreams::TMemoryStream stream;
  texture.SaveToStream(stream);
  return stream.ToString();
}

bool SavePhxImage(const std::string& fileName, const std::string& imageName, const SamplePicture& picture,
                  const std::vector<SamplePattern>& patterns) {
  try {
    phxStreams::TBytesStream bytes(EncodePhxImage(imageName, picture, patterns));
    bytes.SaveToFile(fileName);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::string EncodeAtlasXml(const std::string& imagePath, const std::vector<SamplePattern>& patterns) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TextureAtlas imagePath=\"" + imagePath + "\">\n";
  // Writes one SubTexture per pattern, in the patterns' order; pivots are not written.
  for (const SamplePattern& p : patterns) {
    xml += "  <SubTexture name=\"" + p.name + "\" x=\"" + std::to_string(p.x) + "\" y=\"" +
           std::to_string(p.y) + "\" width=\"" + std::to_string(p.width) + "\" height=\"" +
           std::to_string(p.height) + "\"/>\n";
  }
  return xml + "</TextureAtlas>\n";
}

bool SaveAtlas(const std::string& pngFileName, const SamplePicture& picture,
               const std::vector<SamplePattern>& patterns) {
  // The PNG is written first; if that fails, no XML is written.
  if (!platform::SavePngRgba(pngFileName, uint32_t(picture.width), uint32_t(picture.height),
                             picture.rgba.data(), size_t(picture.width) * 4)) {
    return false;
  }
  // The XML shares the PNG's base name, and the extension is cut only when its dot follows the
  // last slash: "out/hud.png" gives "out/hud.xml", while "out/a.b/img" gives "out/a.b/img.xml".
  // The XML refers to the image by its file name alone, such as "hud.png".
  size_t dot = pngFileName.rfind('.');
  size_t slash = pngFileName.find_last_of("/\\");
  std::string base = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                         ? pngFileName
                         : pngFileName.substr(0, dot);
  std::string imagePath = slash == std::string::npos ? pngFileName : pngFileName.substr(slash + 1);
  try {
    phxStreams::TBytesStream xml(EncodeAtlasXml(imagePath, patterns));
    xml.SaveToFile(base + ".xml");
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace tools

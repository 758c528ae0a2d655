// Seeds and regression inputs of the engine's readers: pictures, fonts, settings, sound and video.
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/seeds/seed_writer.h"
#include "platform/png_writer.h"
#include "tools/lib/damaged_media.h"
#include "tools/lib/font_baker.h"
#include "tools/lib/jpeg_writer.h"
#include "tools/lib/media_writer.h"
#include "tools/lib/tga_writer.h"
#include "tools/lib/vorbis_writer.h"

namespace fuzz_seeds {

namespace {

std::vector<uint8_t> Gradient(uint32_t width, uint32_t height, uint32_t channels) {
  std::vector<uint8_t> pixels;
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x)
      for (uint32_t c = 0; c < channels; ++c)
        pixels.push_back(static_cast<uint8_t>(x * 37 + y * 11 + c * 70));
  return pixels;
}

void WritePngSeeds(const SeedWriter& out) {
  struct Form {
    const char* name;
    uint8_t colorType, bitDepth;
    std::vector<uint8_t> filters;
    uint32_t idatSize;
  };
  const Form forms[] = {{"rgba", platform::kPngRgba, 8, {}, 0},
                        {"rgb-filters", platform::kPngRgb, 8, {0, 1, 2, 3, 4}, 0},
                        {"gray-alpha-split", platform::kPngGrayAlpha, 8, {4}, 7},
                        {"gray1", platform::kPngGray, 1, {}, 0},
                        {"gray4", platform::kPngGray, 4, {2}, 0},
                        {"palette8", platform::kPngPalette, 8, {1}, 0},
                        {"palette4", platform::kPngPalette, 4, {}, 0}};
  for (const Form& form : forms) {
    platform::PngImage image;
    image.width = 9;
    image.height = 6;
    image.colorType = form.colorType;
    image.bitDepth = form.bitDepth;
    image.rows.assign(platform::PngRowBytes(9, form.colorType, form.bitDepth) * 6, 0);
    for (size_t i = 0; i < image.rows.size(); ++i) image.rows[i] = static_cast<uint8_t>(i * 29);
    platform::PngOptions options;
    options.rowFilters = form.filters;
    options.idatSize = form.idatSize;
    if (form.colorType == platform::kPngPalette) {
      options.palette = Gradient(16, 1, 3);
      options.transparency = {0, 128, 255};
    }
    if (form.colorType == platform::kPngRgb) options.transparency = {0, 1, 0, 2, 0, 3};
    out.Seed("png", std::string(form.name) + ".png", platform::EncodePng(image, options));
  }
  // The sizes that once passed 32 bits in W x H x 4, and a header alone asking for gigabytes.
  const std::string data = platform::PngCompress(std::string(3 * 5, '\0'));
  out.Regression("png", "32768x32769.png",
                 platform::PngSignature() + platform::PngHeaderChunk(32768, 32769, 8, platform::kPngRgba) +
                     platform::PngChunk("IDAT", data) + platform::PngChunk("IEND", ""));
  out.Regression("png", "header-only-23000.png",
                 platform::PngSignature() + platform::PngHeaderChunk(23000, 23000, 8, platform::kPngRgba) +
                     platform::PngChunk("IEND", ""));
}

void WriteTgaSeeds(const SeedWriter& out) {
  auto trueColour = [](uint8_t type, uint8_t depth, bool topToBottom) {
    tools::TgaImage image;
    image.width = 7;
    image.height = 4;
    image.imageType = type;
    image.depth = depth;
    image.topToBottom = topToBottom;
    image.imageId = "seed";
    image.pixels = Gradient(7, 4, 4);
    return image;
  };
  out.Seed("tga", "bgra32.tga", tools::EncodeTga(trueColour(2, 32, false)));
  out.Seed("tga", "bgr24-top.tga", tools::EncodeTga(trueColour(2, 24, true)));
  out.Seed("tga", "rle32.tga", tools::EncodeTga(trueColour(10, 32, false)));
  auto flipped = trueColour(10, 24, true);
  flipped.rightToLeft = true;
  flipped.overrunPixels = 5;
  out.Seed("tga", "rle24-flipped.tga", tools::EncodeTga(flipped));
  for (uint8_t type : {1, 3, 9, 11}) {
    tools::TgaImage image;
    image.width = 5;
    image.height = 3;
    image.imageType = type;
    image.depth = 8;
    image.pixels = Gradient(5, 3, 1);
    for (uint8_t& p : image.pixels) p %= 4;
    if (type == 1 || type == 9) {
      image.colorMap = Gradient(4, 1, 3);
      image.firstEntry = 0;
    }
    out.Seed("tga", "type" + std::to_string(type) + ".tga", tools::EncodeTga(image));
  }
  // A run-length pixel wider than four bytes, and sizes past 32 bits in W x H x 4.
  out.Regression("tga", "rle-depth255.tga", tools::EncodeTga(trueColour(10, 255, false)));
  out.Regression("tga", "32768x32769.tga",
                 tools::WithTgaSize(tools::EncodeTga(trueColour(2, 32, false)), 32768, 32769).substr(0, 18));
}

void WriteJpegSeeds(const SeedWriter& out) {
  tools::JpegImage image;
  image.width = 24;
  image.height = 16;
  image.pixels = Gradient(24, 16, 3);
  out.Seed("jpg", "baseline.jpg", tools::EncodeJpeg(image));
  image.progressive = true;
  const std::string progressive = tools::EncodeJpeg(image);
  out.Seed("jpg", "progressive.jpg", progressive);
  tools::JpegImage gray;
  gray.width = 17;
  gray.height = 9;
  gray.samples = tools::JpegSamples::kGray;
  gray.pixels = Gradient(17, 9, 1);
  out.Seed("jpg", "gray.jpg", tools::EncodeJpeg(gray));
  out.Regression("jpg", "endless-scans.jpg", tools::RepeatFirstJpegScan(progressive, 2000));
}

void WriteFontSeeds(const SeedWriter& out) {
  tools::ZfiFont font;
  font.maxHeight = 12;
  font.maxShiftY = 3;
  font.padding = {1, 1, 1, 1};
  for (uint32_t code : {32u, 65u, 66u, 0x416u}) {
    tools::ZfiGlyph glyph;
    glyph.code = code;
    glyph.width = 6;
    glyph.height = 10;
    glyph.shiftY = 2;
    glyph.shiftP = 7;
    glyph.texCoords = {0, 1, 0.5f, 1, 0.5f, 0, 0, 0};
    font.glyphs.push_back(glyph);
  }
  font.pages.push_back({8, 8, std::vector<uint8_t>(8 * 8 * 4, 255)});
  out.Seed("zfi", "font.zfi", tools::EncodeZfi(font));
  // Metrics far beyond a page: a line height laid out as 1 - INT32_MIN, a glyph shifted as far.
  tools::ZfiFont far = font;
  far.maxHeight = INT32_MIN;
  out.Regression("zfi", "line-height-int32-min.zfi", tools::EncodeZfi(far));
  far = font;
  far.glyphs[1].shiftX = INT32_MIN;
  far.glyphs[2].shiftP = INT32_MAX;
  out.Regression("zfi", "glyph-shifts-beyond-a-page.zfi", tools::EncodeZfi(far));
}

void WriteIniSeeds(const SeedWriter& out) {
  out.Seed("ini", "settings.ini",
           "[Game]\r\nName = Quorin\r\nFullScreen=true\r\n\r\n[Screen]\r\nWidth=1024\r\n; remark\r\nHeight = "
           "768\r\n");
  out.Seed("ini", "unix.ini", "[Screen]\nWidth=-12\nFullScreen=false\n[Empty]\n");
}

void WriteSoundSeeds(const SeedWriter& out) {
  const std::string mono = vorbis_writer::Encode(tools::Tone(440, 3000, 22050), 1, 22050);
  out.Seed("ogg", "mono.ogg", mono);
  out.Seed("ogg", "stereo.ogg", vorbis_writer::Encode(tools::Tone(300, 5000, 44100, 2), 2, 44100));
  // Chained files: links one after another, each with a serial number of its own; the second chain
  // changes its format from one link to the next.
  out.Seed("ogg", "chain.ogg",
           mono + vorbis_writer::Encode(tools::Tone(660, 2000, 22050), 1, 22050, 0.5f, 1235));
  out.Seed("ogg", "chain-of-formats.ogg",
           mono + vorbis_writer::Encode(tools::Tone(300, 2000, 44100, 2), 2, 44100, 0.5f, 1235));
  // The sample count comes from the last page; the first page of sound must tell where it starts.
  const std::string pages = vorbis_writer::Encode(tools::Noise(30000), 1, 22050);
  out.Regression("ogg", "claims-4g-samples.ogg", tools::WithLastGranule(pages, (int64_t{1} << 31) + 7));
  out.Regression("ogg", "claims-int64-max.ogg", tools::WithLastGranule(pages, INT64_MAX));
  out.Regression("ogg", "codebook-without-dimensions.ogg", tools::WithFlatFirstCodebook(mono));
  // One byte of the setup header changed, its page's checksum made anew: the lengths of a codebook
  // no longer fill its tree, the decoder's set-up fails, and the next read divided by zero.
  out.Regression("ogg", "incomplete-codebook.ogg", tools::ToneWithIncompleteCodebook());
}

void WriteVideoSeeds(const SeedWriter& out) {
  tools::TheoraClip clip;
  clip.frameWidth = 32;
  clip.frameHeight = 32;
  clip.picX = 2;
  clip.picY = 4;
  clip.picWidth = 27;
  clip.picHeight = 25;
  clip.colours = {{81, 90, 240}, {145, 54, 34}, {41, 240, 110}};
  out.Seed("theora", "clip.ogv", tools::EncodeTheora(clip));
  // A chained file: a second clip of its own serial number after the first.
  tools::TheoraClip next = clip;
  next.serial = clip.serial + 1;
  next.colours = {{200, 120, 60}, {30, 200, 140}};
  out.Seed("theora", "chain.ogv", tools::EncodeTheora(clip) + tools::EncodeTheora(next));
  // A picture wider than 65535 was cut to 16 bits for the frame block but converted at full width.
  tools::TheoraClip wide;
  wide.frameWidth = 65552;
  wide.frameHeight = 16;
  wide.picX = wide.picY = 0;
  wide.picWidth = 65537;
  wide.picHeight = 16;
  wide.colours = {{81, 90, 240}};
  out.Regression("theora", "picture-65537-wide.ogv", tools::EncodeTheora(wide));
}

}  // namespace

void WriteEngineSeeds(const SeedWriter& out) {
  WritePngSeeds(out);
  WriteTgaSeeds(out);
  WriteJpegSeeds(out);
  WriteFontSeeds(out);
  WriteIniSeeds(out);
  WriteSoundSeeds(out);
  WriteVideoSeeds(out);
}

}  // namespace fuzz_seeds

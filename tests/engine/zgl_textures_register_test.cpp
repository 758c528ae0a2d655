// The readers registered in the engine's order, and the file readers over real files.
#include <gtest/gtest.h>

#include "engine/zgl_formats.h"
#include "engine/zgl_main.h"
#include "engine/zgl_startup.h"
#include "engine/zgl_textures_jpg.h"
#include "engine/zgl_textures_png.h"
#include "engine/zgl_textures_tga.h"
#include "platform/png_writer.h"
#include "tests/common/temp_dir.h"
#include "tools/lib/jpeg_writer.h"
#include "tools/lib/tga_writer.h"

namespace {

// Setting the three reader steps registers four extensions: the JPEG reader covers both JPG and
// JPEG.
TEST(ZglTexReaders_Register, TgaPngJpgJpegInThatOrder) {
  zgl::zglTStartUpSteps steps;
  steps.textureTGA = zgl::tga_Register;
  steps.texturePNG = zgl::png_Register;
  steps.textureJPG = zgl::jpg_Register;
  zgl::zgl_StartUp(steps);
  ASSERT_EQ(zgl::texFormats.Count, 4);
  const char* order[] = {"TGA", "PNG", "JPG", "JPEG"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(zgl::texFormats.Formats[i].Extension, order[i]);
  // Lookups given "png", "Jpeg" and "tga" find upper-case entries, so the extension match ignores
  // case here.
  EXPECT_EQ(zgl::tex_FindFormat("png")->MemLoader, &zgl::png_LoadFromMemory);
  EXPECT_EQ(zgl::tex_FindFormat("Jpeg")->FileLoader, &zgl::jpg_LoadFromFile);
  EXPECT_EQ(zgl::tex_FindFormat("tga")->FileLoader, &zgl::tga_LoadFromFile);
  // Start-up runs again with default steps after the checks.
  zgl::zgl_StartUp();
}

TEST(ZglTexReaders_Files, EachReaderLoadsItsFileAndRefusesAMissingOne) {
  testing_support::TempDir dir;
  std::vector<uint8_t> rgba = {1, 2, 3, 255, 4, 5, 6, 255};
  tools::TgaImage tga;
  tga.width = 2;
  tga.height = 1;
  tga.pixels = rgba;
  platform::PngImage png;
  png.width = 2;
  png.height = 1;
  png.rows = rgba;
  tools::JpegImage jpeg;
  jpeg.width = 2;
  jpeg.height = 1;
  // JPEG pixels are three bytes each (RGB); the TGA and PNG pictures take the four-byte RGBA
  // samples.
  jpeg.pixels = {1, 2, 3, 4, 5, 6};
  struct Case {
    zgl::zglTTextureFileLoader loader;
    std::string file;
  };
  const Case cases[] = {
      {zgl::tga_LoadFromFile, dir.write("a.tga", tools::EncodeTga(tga))},
      {zgl::png_LoadFromFile, dir.write("a.png", platform::EncodePng(png))},
      {zgl::jpg_LoadFromFile, dir.write("a.jpg", tools::EncodeJpeg(jpeg))},
  };
  for (const Case& c : cases) {
    void* data = nullptr;
    uint16_t w = 0, h = 0, format = 0;
    c.loader(c.file, data, w, h, format);
    // Each reader hands back an engine block and the sides it read.
    ASSERT_NE(data, nullptr) << c.file;
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 1);
    // The block comes from engine memory, so it goes back through zgl_FreeMem.
    zgl::zgl_FreeMem(data);
    // A missing file must leave data null; data still holds the freed pointer, so a reader that
    // did nothing would fail this check.
    c.loader(dir.file("missing"), data, w, h, format);
    EXPECT_EQ(data, nullptr) << c.file;
  }
}

}  // namespace

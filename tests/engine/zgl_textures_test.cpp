// The texture manager over the recording software device.
#include "engine/zgl_textures.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/zgl_direct3d.h"
#include "engine/zgl_formats.h"
#include "engine/zgl_main.h"
#include "engine/zgl_resources.h"
#include "engine/zgl_textures_jpg.h"
#include "engine/zgl_textures_png.h"
#include "engine/zgl_textures_tga.h"
#include "platform/png_writer.h"
#include "tests/common/temp_dir.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/reader_support.h"
#include "tools/lib/jpeg_writer.h"
#include "tools/lib/tga_writer.h"

namespace {

using reader_support::LogCapture;

// An engine with the PNG reader, a small device and the shared white texture; everything is freed
// again at the end.
class TextureEngine : public engine_testing::EngineFixture {
 public:
  // A 64 x 64 device that only starts the PNG reader and the texture manager. The 1024 texture
  // limit makes a 2000-wide picture (enlarged to 2048) fail.
  TextureEngine()
      : EngineFixture(64, 64, {.texturePNG = zgl::png_Register, .textures = zgl::tex_StartUp}, Config()) {}
  static platform::SoftwareDeviceConfig Config() {
    platform::SoftwareDeviceConfig config;
    config.maxTextureSize = 1024;
    return config;
  }
};

// Reads back the full stored block: dividing the picture sides by U and V gives the enlarged
// sides, e.g. 100 / 0.78125 = 128, with + 0.5 rounding away float error. Returns empty when
// tex_GetData gives no data.
std::vector<uint8_t> ReadBack(zgl::zglPTexture texture) {
  void* data = nullptr;
  zgl::tex_GetData(texture, data);
  std::vector<uint8_t> out;
  if (!data) return out;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  size_t w = static_cast<size_t>(texture->Width / texture->U + 0.5f);
  size_t h = static_cast<size_t>(texture->Height / texture->V + 0.5f);
  out.assign(p, p + w * h * 4);
  zgl::zgl_FreeMem(data);
  return out;
}

std::string PngOf(uint32_t w, uint32_t h, const std::vector<uint8_t>& rgbaTopFirst) {
  // Rows are given top first with a stride of four bytes per pixel.
  return platform::EncodePngRgba(w, h, rgbaTopFirst.data(), size_t{w} * 4);
}

zgl::zglPTexture FromMemory(const std::string& bytes, uint32_t key = zgl::TEX_NO_COLORKEY,
                            uint32_t flags = zgl::TEX_DEFAULT_2D) {
  // Position 0, so the reader starts at the first byte; the "png" extension chooses the reader.
  zgl::zglTMemory memory{const_cast<char*>(bytes.data()), static_cast<uint32_t>(bytes.size()), 0};
  return zgl::tex_LoadFromMemory(memory, "png", key, flags);
}

TEST(ZglTextures_Zero, WhiteFourByFourSharedAndNeverDeletedThroughAHolder) {
  TextureEngine engine;
  // The manager's white texture exists once the fixture has started the manager.
  zgl::zglPTexture zero = zgl::managerZeroTexture;
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->Width, 4);
  EXPECT_EQ(zero->Height, 4);
  // 4 x 4 x 4 bytes = 64, the zero texture's whole share of the VRAM count.
  EXPECT_EQ(zgl::oglVRAMUsed, 64u);
  EXPECT_EQ(ReadBack(zero), std::vector<uint8_t>(64, 255));
  // zgl_Get hands back the manager's address as an integer.
  EXPECT_EQ(zgl::zgl_Get(zgl::MANAGER_TEXTURE), reinterpret_cast<uintptr_t>(&zgl::managerTexture));
  zgl::zglPTexture holder = zero;
  // Deleting through a copy of the zero texture only clears that copy: the manager keeps its one
  // item and the VRAM count does not move.
  zgl::tex_Del(holder);
  EXPECT_EQ(holder, nullptr);
  EXPECT_EQ(zgl::managerTexture.Count.Items, 1);
  EXPECT_EQ(zgl::oglVRAMUsed, 64u);
}

TEST(ZglTextures_Load, PowerOfTwoEnlargementRepeatsTheEdges) {
  TextureEngine engine;
  std::vector<uint8_t> rgba;
  for (uint32_t y = 0; y < 50; ++y)
    for (uint32_t x = 0; x < 100; ++x) rgba.insert(rgba.end(), {uint8_t(x), uint8_t(y), 9, 255});
  LogCapture log;
  zgl::zglPTexture texture = FromMemory(PngOf(100, 50, rgba));
  ASSERT_NE(texture, zgl::managerZeroTexture);
  EXPECT_EQ(texture->Width, 100);
  EXPECT_EQ(texture->Height, 50);
  EXPECT_FLOAT_EQ(texture->U, 0.78125f);
  EXPECT_FLOAT_EQ(texture->V, 0.78125f);
  // VRAM counts the enlarged 128 x 64 block, 32768 bytes, not the picture's 100 x 50.
  EXPECT_EQ(zgl::tex_GetVRAM(texture), 128u * 64u * 4u);
  EXPECT_EQ(zgl::oglVRAMUsed, 64u + 128u * 64u * 4u);
  // The default 2D flags include linear filtering.
  EXPECT_TRUE(texture->Flags & zgl::TEX_FILTER_LINEAR);
  auto pixels = ReadBack(texture);
  ASSERT_EQ(pixels.size(), 128u * 64u * 4u);
  // Memory rows are bottom first: memory row r is picture row 49 - r (rows 50..63 repeat row 49
  // of memory, the picture's top row 0).
  for (uint32_t r : {0u, 49u, 50u, 63u})
    for (uint32_t c : {0u, 99u, 100u, 127u}) {
      const uint8_t* p = pixels.data() + (size_t{r} * 128 + c) * 4;
      // Columns 100..127 repeat column 99.
      EXPECT_EQ(p[0], std::min(c, 99u)) << r << "," << c;
      EXPECT_EQ(p[1], 49 - std::min(r, 49u)) << r << "," << c;
    }
  // A load from memory that succeeds logs nothing.
  EXPECT_TRUE(log.Lines().empty());
  zgl::tex_Del(texture);
  // Deleting returns the count to the zero texture's 64 bytes.
  EXPECT_EQ(zgl::oglVRAMUsed, 64u);
}

TEST(ZglTextures_Load, FailuresFallBackToTheWhiteTextureWithTheirLogLines) {
  TextureEngine engine;
  testing_support::TempDir dir;
  std::string good = dir.write("good.png", PngOf(2, 2, std::vector<uint8_t>(16, 200)));
  std::string broken = dir.write("broken.png", "not a picture");
  std::string huge = dir.write("huge.png", PngOf(2000, 1, std::vector<uint8_t>(8000, 1)));
  std::string unknown = dir.write("a.xyz", "whatever");
  struct Case {
    std::string file;
    bool loads;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {good, true, {"Texture loaded: \"" + good + "\""}},
      {dir.file("missing.png"), false, {"Cannot read \"" + dir.file("missing.png") + "\""}},
      {broken, false, {"PNG - Invalid header", "Unable to load texture: \"" + broken + "\""}},
      {unknown, false, {"Unable to load texture: \"" + unknown + "\""}},
      // The device refuses 2048 x 1: the white texture stands in and the count does not move.
      {huge, false, {"Unable to load texture: \"" + huge + "\""}},
  };
  for (const Case& c : cases) {
    uint32_t vramBefore = zgl::oglVRAMUsed;
    LogCapture log;
    zgl::zglPTexture texture = zgl::tex_LoadFromFile(c.file);
    EXPECT_EQ(texture != zgl::managerZeroTexture, c.loads) << c.file;
    EXPECT_EQ(log.Lines(), c.log) << c.file;
    if (!c.loads) {
      EXPECT_EQ(zgl::oglVRAMUsed, vramBefore) << c.file;
    }
    zgl::tex_Del(texture);
    EXPECT_EQ(zgl::oglVRAMUsed, vramBefore) << c.file;
  }
  LogCapture log;
  // From memory there is no file name, so the log says "From Memory".
  EXPECT_EQ(FromMemory("junk"), zgl::managerZeroTexture);
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"PNG - Invalid header", "Unable to load texture: From Memory"}));
  // Every texture made here was deleted again, leaving only the zero texture.
  EXPECT_EQ(zgl::managerTexture.Count.Items, 1);
}

// A picture whose file ends early is drawn with what could be read and the rest filled in (grey for
// JPEG, zero for TGA); the log says so, naming the file, ahead of the line of every load. PNG
// refuses a cut file outright, also naming it.
TEST(ZglTextures_Load, APictureReadOnlyInPartIsLoggedAsSuch) {
  // All three readers, with the device's default configuration.
  engine_testing::EngineFixture engine(64, 64,
                                       {.textureTGA = zgl::tga_Register,
                                        .texturePNG = zgl::png_Register,
                                        .textureJPG = zgl::jpg_Register,
                                        .textures = zgl::tex_StartUp});
  testing_support::TempDir dir;
  const std::vector<uint8_t> rgba = reader_support::SamplePicture(64, 64, false);
  tools::JpegImage jpeg;
  jpeg.width = jpeg.height = 64;
  // The JPEG takes the first three bytes (RGB) of each RGBA pixel.
  for (size_t i = 0; i < rgba.size(); i += 4) jpeg.pixels.insert(jpeg.pixels.end(), &rgba[i], &rgba[i + 3]);
  tools::JpegImage progressive = jpeg;
  progressive.progressive = true;
  tools::TgaImage tga;
  tga.width = tga.height = 64;
  tga.pixels = rgba;
  tools::TgaImage rle = tga;
  // TGA image type 10 is run-length-encoded true colour.
  rle.imageType = 10;
  // Keeps the first third of the bytes, cutting every format well inside its pixel data.
  auto third = [](const std::string& Bytes) { return Bytes.substr(0, Bytes.size() / 3); };
  const std::string jpegEnds = "Premature end of JPEG file";
  const std::string tgaEnds = "TGA - Data end before the picture";
  struct Case {
    std::string file;
    std::string bytes;
    std::string whyNotWhole;  // empty: read whole, or refused when Refused
    bool refused = false;
  };
  const Case cases[] = {
      {"whole.jpg", tools::EncodeJpeg(jpeg), ""},
      {"cut.jpg", third(tools::EncodeJpeg(jpeg)), jpegEnds},
      {"cut_progressive.jpeg", third(tools::EncodeJpeg(progressive)), jpegEnds},
      {"whole.tga", tools::EncodeTga(tga), ""},
      {"cut.tga", third(tools::EncodeTga(tga)), tgaEnds},
      {"cut_rle.tga", third(tools::EncodeTga(rle)), tgaEnds},
      {"cut.png", third(PngOf(64, 64, rgba)), "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string fileName = dir.write(c.file, c.bytes);
    LogCapture log;
    zgl::zglPTexture texture = zgl::tex_LoadFromFile(fileName);
    EXPECT_EQ(texture == zgl::managerZeroTexture, c.refused);
    std::vector<std::string> lines;
    if (!c.whyNotWhole.empty())
      lines.push_back("Texture read only in part: \"" + fileName + "\" (" + c.whyNotWhole + ")");
    lines.push_back((c.refused ? "Unable to load texture: \"" : "Texture loaded: \"") + fileName + "\"");
    std::vector<std::string> logged = log.Lines();
    // For a refused PNG, only the manager's last line is compared; the reader's own lines before
    // it are dropped.
    if (c.refused) logged.erase(logged.begin(), logged.end() - 1);  // the reader's own lines first
    EXPECT_EQ(logged, lines);
    zgl::tex_Del(texture);
  }
  // From memory, with no file to name.
  const std::string cut = third(tools::EncodeTga(tga));
  zgl::zglTMemory memory{const_cast<char*>(cut.data()), static_cast<uint32_t>(cut.size()), 0};
  LogCapture log;
  // A cut TGA from memory still loads in part, and its line names "From Memory".
  zgl::zglPTexture texture = zgl::tex_LoadFromMemory(memory, "tga");
  EXPECT_EQ(log.Lines(),
            std::vector<std::string>{"Texture read only in part: From Memory (" + tgaEnds + ")"});
  zgl::tex_Del(texture);
}

TEST(ZglTextures_Create, FormatsTheDeviceCannotHold) {
  TextureEngine engine;
  // RGBA 4444 is expanded to 8 bits a channel; the count keeps two bytes a pixel.
  uint16_t packed[4] = {0xF00F, 0x0F0F, 0x00FF, 0x1234};
  void* data = nullptr;
  zgl::zgl_GetMem(data, sizeof(packed));
  std::memcpy(data, packed, sizeof(packed));
  zgl::zglPTexture texture = zgl::tex_Create(data, 2, 2, zgl::TEX_FORMAT_RGBA_4444, zgl::TEX_COMPRESS);
  // The caller's block is freed before the read-back, so the texture cannot depend on it.
  zgl::zgl_FreeMem(data);
  ASSERT_NE(texture, zgl::managerZeroTexture);
  // TEX_COMPRESS is cleared from the stored flags.
  EXPECT_FALSE(texture->Flags & zgl::TEX_COMPRESS);
  // 4 pixels at two bytes each.
  EXPECT_EQ(zgl::tex_GetVRAM(texture), 8u);
  EXPECT_EQ(ReadBack(texture),
            (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 17, 34, 51, 68}));
  zgl::tex_Del(texture);
  // Compressed data is refused with a log line.
  for (uint16_t format : {zgl::TEX_FORMAT_RGBA_DXT1, zgl::TEX_FORMAT_RGBA_DXT5, zgl::TEX_FORMAT_RGBA_PVR2}) {
    LogCapture log;
    void* block = nullptr;
    zgl::zgl_GetMem(block, 64);
    uint32_t vram = zgl::oglVRAMUsed;
    EXPECT_EQ(zgl::tex_Create(block, 4, 4, format, 0), zgl::managerZeroTexture);
    zgl::zgl_FreeMem(block);
    EXPECT_EQ(zgl::oglVRAMUsed, vram);
    EXPECT_EQ(log.Lines().size(), 1u);
  }
  EXPECT_EQ(zgl::managerTexture.Count.Items, 1);
}

TEST(ZglTextures_Filter, StoredFilterFollowsWhatWasSet) {
  TextureEngine engine;
  struct Case {
    uint32_t flags;
    uint32_t stored;
  };
  const Case cases[] = {
      {0, zgl::TEX_FILTER_NEAREST},
      {zgl::TEX_FILTER_TRILINEAR, zgl::TEX_FILTER_LINEAR},
      {zgl::TEX_MIPMAP | zgl::TEX_FILTER_BILINEAR, zgl::TEX_FILTER_BILINEAR},
      {zgl::TEX_MIPMAP | zgl::TEX_FILTER_ANISOTROPY,
       zgl::oglCanAnisotropy ? zgl::TEX_FILTER_ANISOTROPY : zgl::TEX_FILTER_TRILINEAR},
      {zgl::TEX_MIPMAP | zgl::TEX_FILTER_NEAREST, zgl::TEX_FILTER_NEAREST},
  };
  // Mask over the filter flags compared in each case.
  const uint32_t filters = 0x3E00;
  for (const Case& c : cases) {
    zgl::zglPTexture texture = zgl::tex_CreateZero(4, 4, 0xFF00FF00, c.flags);
    ASSERT_NE(texture, zgl::managerZeroTexture);
    EXPECT_EQ(texture->Flags & filters, c.stored) << std::hex << c.flags;
    zgl::tex_Del(texture);
  }
}

TEST(ZglTextures_Data, SetDataCountsRowsFromTheTopAndFramesDivideTheImage) {
  TextureEngine engine;
  zgl::zglPTexture texture = zgl::tex_CreateZero(4, 4, 0xFF000000, 0);
  const uint8_t red[4] = {255, 0, 0, 255};
  zgl::tex_SetData(texture, red, 1, 0, 1, 1, 1);  // top row of the picture, second column
  auto pixels = ReadBack(texture);
  // The picture's top row is the last row in memory.
  EXPECT_EQ(pixels[(3 * 4 + 1) * 4], 255);
  EXPECT_EQ(pixels[(0 * 4 + 1) * 4], 0);
  zgl::tex_Del(texture);

  void* data = nullptr;
  zgl::zgl_GetMem(data, 100 * 64 * 4);
  texture = zgl::tex_Create(data, 100, 64, zgl::TEX_FORMAT_RGBA, zgl::TEX_DEFAULT_2D);
  zgl::zgl_FreeMem(data);
  // 100 / 32 gives 3 columns and 64 / 32 gives 2 rows, so 6 frames plus frame 0 for the whole
  // image make 7.
  zgl::tex_SetFrameSize(texture, 32, 32);
  ASSERT_EQ(texture->FramesCoord.size(), 7u);
  // Frame 4 is the left frame of the lower row; each frame is 100 / 3 pixels wide.
  EXPECT_FLOAT_EQ(texture->FramesCoord[4][0].X, 0);
  EXPECT_FLOAT_EQ(texture->FramesCoord[4][0].Y, 0.5f);
  EXPECT_FLOAT_EQ(texture->FramesCoord[4][1].X, texture->U / 3);
  // A null texture is ignored by tex_SetFrameSize.
  zgl::zglPTexture none = nullptr;
  zgl::tex_SetFrameSize(none, 1, 1);
  void* nothing = &none;
  // tex_GetData on a null texture sets the out pointer to null.
  zgl::tex_GetData(nullptr, nothing);
  EXPECT_EQ(nothing, nullptr);
  zgl::tex_Del(texture);
}

}  // namespace

namespace {

// While the queue is switched on, loads hand everything the worker needs to it and return an
// empty texture at once; frame sizes are queued as asked (at least 1).
TEST(ZglTextures_Queue, LoadsAndFrameSizesCarryTheirParametersThroughTheQueue) {
  TextureEngine engine;
  testing_support::TempDir dir;
  std::string file = dir.write("queued.png", PngOf(2, 2, std::vector<uint8_t>(16, 200)));
  // Three bytes of prefix, skipped by the memory's Position of 3.
  std::string bytes = "..." + PngOf(1, 1, {1, 2, 3, 4});
  // Empties the queue so that only the items made here are counted.
  zgl::res_Free();
  zgl::resUseThreaded = true;

  zgl::zglPTexture fromFile = zgl::tex_LoadFromFile(file, 0x00FF00FF, zgl::TEX_FILTER_NEAREST);
  zgl::zglTMemory memory{bytes.data(), static_cast<uint32_t>(bytes.size()), 3};
  zgl::zglPTexture fromMemory = zgl::tex_LoadFromMemory(memory, "png", 0x00123456, zgl::TEX_DEFAULT_2D);
  // The queued item must hold its own copy; overwriting the caller's bytes must not change it.
  bytes.assign(bytes.size(), '\0');  // the caller's block may change once the call returned
  // A frame height of 0 is queued as 1.
  zgl::tex_SetFrameSize(fromFile, 32, 0);
  zgl::resUseThreaded = false;

  EXPECT_NE(fromFile, zgl::managerZeroTexture);
  EXPECT_NE(fromMemory, zgl::managerZeroTexture);
  // Queuing does not move the caller's read position.
  EXPECT_EQ(memory.Position, 3u);
  const std::vector<zgl::zglTResourceItem>& items = zgl::resQueue[0].Items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].Type, zgl::RES_TEXTURE);
  EXPECT_EQ(items[0].Resource, fromFile);
  EXPECT_EQ(items[0].FileName, file);
  EXPECT_EQ(items[0].TransparentColor, 0x00FF00FFu);
  EXPECT_EQ(items[0].Flags, zgl::TEX_FILTER_NEAREST);

  EXPECT_EQ(items[1].Type, zgl::RES_TEXTURE);
  EXPECT_EQ(items[1].Resource, fromMemory);
  EXPECT_EQ(items[1].Extension, "png");
  const std::string png = PngOf(1, 1, {1, 2, 3, 4});
  // Only the bytes from Position onward were copied, without the prefix.
  EXPECT_EQ(items[1].Memory, std::vector<uint8_t>(png.begin(), png.end()));
  EXPECT_EQ(items[1].TransparentColor, 0x00123456u);
  EXPECT_EQ(items[1].Flags, zgl::TEX_DEFAULT_2D);

  EXPECT_EQ(items[2].Type, zgl::RES_TEXTURE_FRAMESIZE);
  EXPECT_EQ(items[2].Resource, fromFile);
  EXPECT_EQ(items[2].FrameWidth, 32);
  EXPECT_EQ(items[2].FrameHeight, 1);

  zgl::resUseThreaded = true;
  // Both items queued for fromFile (the load and the frame size) go, leaving only the load of
  // fromMemory.
  zgl::tex_Del(fromFile);  // deleting a texture takes its queued work away
  zgl::resUseThreaded = false;
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].Resource, fromMemory);
  zgl::tex_Del(fromMemory);
  // Empties the queue again so later tests start with none.
  zgl::res_Free();
}

}  // namespace

// The sample scenes drawn through the engine and the library (pictures from every reader,
// primitives, a deformed grid, text in both kinds of font, polygon sprites) give exactly the same
// pixels whether the software device draws them on one thread or on many.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DevuredLib/CoolSprite.h"
#include "DevuredLib/phxFont.h"
#include "engine/zgl_main.h"
#include "engine/zgl_screen.h"
#include "engine/zgl_text.h"
#include "engine/zgl_textures_jpg.h"
#include "engine/zgl_textures_png.h"
#include "engine/zgl_textures_tga.h"
#include "tests/common/temp_dir.h"
#include "tests/engine/engine_fixture.h"
#include "tests/platform/raster_test_scenes.h"
#include "tools/lib/font_baker.h"
#include "tools/lib/frame_scene.h"
#include "tools/lib/sprite_scene.h"

namespace {

using raster_testing::FirstDifference;
using raster_testing::PixelsOf;

// The engine with its picture readers, textures and fonts on a recording software device that
// draws with the given threads.
class ThreadedEngine : public engine_testing::EngineFixture {
 public:
  ThreadedEngine(int32_t width, int32_t height, uint32_t threads)
      : EngineFixture(width, height,
                      {.textureTGA = zgl::tga_Register,
                       .texturePNG = zgl::png_Register,
                       .textureJPG = zgl::jpg_Register,
                       .textures = zgl::tex_StartUp,
                       .fonts = zgl::font_StartUp},
                      Config(threads)) {
    zgl::text_ResetState();
    zgl::scr_Clear();
  }
  ~ThreadedEngine() { zgl::text_ResetState(); }
  std::vector<uint32_t> Screen() { return PixelsOf(Dev().BackBuffer()); }

 private:
  static platform::SoftwareDeviceConfig Config(uint32_t threads) {
    platform::SoftwareDeviceConfig config;
    config.threads = threads;
    return config;
  }
};

std::vector<uint32_t> FrameScene(const std::string& folder, uint32_t threads) {
  ThreadedEngine engine(tools::kSceneWidth, tools::kSceneHeight, threads);
  tools::FrameScene scene;
  EXPECT_TRUE(tools::LoadScene(folder, scene));
  tools::DrawScene(scene);
  zgl::batch2d_Flush();
  std::vector<uint32_t> pixels = engine.Screen();
  tools::FreeScene(scene);
  return pixels;
}

// The sprite library keeps its pictures by file name for the whole program: each run draws from
// files of its own.
std::vector<uint32_t> SpriteScene(const std::string& folder, uint32_t threads) {
  const tools::SpriteSceneFiles files = tools::WriteSpriteScene(folder);
  ThreadedEngine engine(tools::kSpriteSceneWidth, tools::kSpriteSceneHeight, threads);
  phxFont::TPHXFont font;
  font.LoadFont(files.font);
  CoolSprite::clTSprite* robot = CoolSprite::clSprite_LoadFromFile(files.sprite);
  tools::DrawSpriteScene(font, robot, tools::kRobotFrame);
  zgl::batch2d_Flush();
  CoolSprite::clSprite_Free(robot);
  return engine.Screen();
}

TEST(PlatSceneThreads, FrameSampleSceneIsTheSameOnOneThreadAndOnMany) {
  if (tools::FindDejaVuSans().empty()) GTEST_SKIP() << "no TrueType font installed";
  testing_support::TempDir dir;
  ASSERT_TRUE(tools::WriteSceneFiles(dir.path()));
  std::vector<uint32_t> one = FrameScene(dir.path(), 1);
  for (uint32_t threads : {3u, 8u})
    EXPECT_EQ(FirstDifference(one, FrameScene(dir.path(), threads), tools::kSceneWidth), "") << threads;
}

TEST(PlatSceneThreads, SpriteSampleSceneIsTheSameOnOneThreadAndOnMany) {
  if (tools::FindDejaVuSans().empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
  testing_support::TempDir dir;
  std::vector<uint32_t> one = SpriteScene(dir.path(), 1);
  for (uint32_t threads : {2u, 8u}) {
    std::string own = dir.path() + std::to_string(threads) + "/";
    std::filesystem::create_directories(own);
    EXPECT_EQ(FirstDifference(one, SpriteScene(own, threads), tools::kSpriteSceneWidth), "") << threads;
  }
}

}  // namespace

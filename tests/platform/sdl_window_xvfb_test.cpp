// The SDL window on an X server of the test's own (Xvfb, whose GL is drawn by the processor): the
// window shows its frames through its own surface rather than through SDL's GL texture, and the
// texture path, where it is asked for, shows them alike.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/sdl_window.h"
#include "tests/common/temp_dir.h"
#include "tests/common/xvfb_server.h"

// SDL reaches the session bus through libdbus, which keeps a buffer for the whole run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

using namespace platform;
using testing_support::ScopedEnv;
using testing_support::XvfbServer;

class PlatformSdlWindow_Xvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    if (server_.display().empty()) GTEST_SKIP() << "Xvfb is not available (scripts/deps installs it)";
  }

  // A frame of four coloured quarters.
  static std::vector<uint32_t> Quarters(int32_t width, int32_t height) {
    std::vector<uint32_t> pixels(size_t(width) * height);
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x)
        pixels[size_t(y) * width + x] = x < width / 2 ? (y < height / 2 ? 0x00FF0000u : 0x8000FF00u)
                                                      : (y < height / 2 ? 0xFF0000FFu : 0x40336699u);
    return pixels;
  }

  XvfbServer server_;
  ScopedEnv display_{"DISPLAY", server_.display().empty() ? nullptr : server_.display().c_str()};
  ScopedEnv video_{"TESSARY_VIDEO", nullptr};
  ScopedEnv driver_{"SDL_VIDEODRIVER", "x11"};
  ScopedEnv acceleration_{"SDL_FRAMEBUFFER_ACCELERATION", nullptr};
};

uint32_t Rgb(const SDL_PixelFormat* format, uint32_t value) {
  uint8_t r = 0, g = 0, b = 0;
  SDL_GetRGB(value, format, &r, &g, &b);
  return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}

TEST_F(PlatformSdlWindow_Xvfb, ShowsFramesThroughItsSurfaceWhenTheAcceleratedRendererIsSoftware) {
  std::unique_ptr<SdlWindow> sdl = SdlWindow::Create();
  ASSERT_NE(sdl, nullptr);
  ASSERT_TRUE(sdl->Open("Surface", WindowPlacement{0, 0, 64, 48, false, false}));
  EXPECT_EQ(sdl->PresentPath(), SdlPresentPath::Surface);
  const std::vector<uint32_t> frame = Quarters(64, 48);
  sdl->Present(frame.data(), 64, 48, 64 * 4);
  // No renderer of SDL's stands between the window and its surface.
  EXPECT_EQ(SDL_GetRenderer(sdl->Handle()), nullptr);
  SDL_Surface* surface = SDL_GetWindowSurface(sdl->Handle());
  ASSERT_NE(surface, nullptr);
  auto at = [&](int x, int y) {
    return Rgb(surface->format,
               *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                  y * surface->pitch + x * 4));
  };
  EXPECT_EQ(at(3, 3), 0xFF0000u);
  EXPECT_EQ(at(3, 40), 0x00FF00u);
  EXPECT_EQ(at(60, 3), 0x0000FFu);
  EXPECT_EQ(at(60, 40), 0x336699u);
  sdl->Close();
  EXPECT_EQ(sdl->PresentPath(), SdlPresentPath::Choose);
}

// The texture path where a GPU draws, asked for here on the software GL: the frame, at the
// window's size and stretched, is what the window shows, whatever its alpha.
TEST_F(PlatformSdlWindow_Xvfb, TexturePathShowsTheFrame) {
#ifdef __SANITIZE_ADDRESS__
  // The GL driver SDL loads for the renderer keeps memory of its own, which can no longer be told
  // from ours once SDL has unloaded it.
  __lsan::ScopedDisabler glDriver;
#endif
  std::unique_ptr<SdlWindow> sdl = SdlWindow::Create(SdlPresentPath::Texture);
  ASSERT_NE(sdl, nullptr);
  ASSERT_TRUE(sdl->Open("Texture", WindowPlacement{0, 0, 64, 48, false, false}));
  if (sdl->PresentPath() != SdlPresentPath::Texture) GTEST_SKIP() << "no accelerated renderer on this server";
  SDL_Renderer* renderer = SDL_GetRenderer(sdl->Handle());
  ASSERT_NE(renderer, nullptr);
  struct Case {
    int32_t width, height;
  } cases[] = {{64, 48}, {32, 24}};
  for (const Case& c : cases) {
    const std::vector<uint32_t> frame = Quarters(c.width, c.height);
    sdl->Present(frame.data(), c.width, c.height, c.width * 4);
    // The shown picture is read back from the renderer's target after the present, as it stands.
    std::vector<uint32_t> shown(64 * 48);
    ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.data(), 64 * 4), 0);
    EXPECT_EQ(shown[3 * 64 + 3] & 0xFFFFFFu, 0xFF0000u) << c.width;
    EXPECT_EQ(shown[40 * 64 + 3] & 0xFFFFFFu, 0x00FF00u) << c.width;
    EXPECT_EQ(shown[3 * 64 + 60] & 0xFFFFFFu, 0x0000FFu) << c.width;
    EXPECT_EQ(shown[40 * 64 + 60] & 0xFFFFFFu, 0x336699u) << c.width;
  }
  sdl->Close();
}

}  // namespace

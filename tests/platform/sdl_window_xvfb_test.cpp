// The SDL window on an X server of the test's own (Xvfb, whose GL is drawn by the processor): the
// window shows its frames through images in memory it shares with the server rather than through
// SDL's GL texture, the device draws its frames in that memory, and every path (the shared images,
// SDL's surface, the texture where it is asked for) shows the frames as they were; with no window
// manager to grant it, full screen still covers the display.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/sdl_window.h"
#include "platform/software_device.h"
#include "platform/stop_signals.h"
#include "tests/common/child_process.h"
#include "tests/common/needed_tool.h"
#include "tests/common/temp_dir.h"
#include "tests/common/window_manager.h"
#include "tests/common/x_test_input.h"
#include "tests/common/xvfb_server.h"
#include "tests/platform/raster_test_scenes.h"

// Last: Xlib's headers define names (None, Status, ...) that the others use for their own.
#include <SDL_syswm.h>
#include <X11/Xutil.h>

// SDL reaches the session bus through libdbus, which keeps a buffer for the whole run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

using namespace platform;
using raster_testing::FirstDifference;
using testing_support::ScopedEnv;
using testing_support::WindowManager;
using testing_support::XTestInput;
using testing_support::XvfbServer;

class PlatformSdlWindow_Xvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    NEED_TOOL(!server_.display().empty(), "Xvfb is not available (scripts/deps installs it)");
  }

  // A frame of pixels at random, alpha included.
  static std::vector<uint32_t> Noise(int32_t width, int32_t height, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint32_t> pixels(size_t(width) * height);
    for (uint32_t& p : pixels) p = uint32_t(random());
    return pixels;
  }
  // The frame at twice its size, each pixel four times.
  static std::vector<uint32_t> Doubled(const std::vector<uint32_t>& frame, int32_t width, int32_t height) {
    std::vector<uint32_t> pixels(size_t(width) * height * 4);
    for (int32_t y = 0; y < height * 2; ++y)
      for (int32_t x = 0; x < width * 2; ++x)
        pixels[size_t(y) * width * 2 + x] = frame[size_t(y / 2) * width + x / 2];
    return pixels;
  }
  // The colours of the pixels, without their alpha.
  static std::vector<uint32_t> Rgb(std::vector<uint32_t> pixels) {
    for (uint32_t& p : pixels) p &= 0xFFFFFFu;
    return pixels;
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

  // A device that draws in the memory the window lends and presents through it, keeping a copy of
  // the frame it presented last.
  static SoftwareDeviceConfig DrawnInTheWindowsMemory(SdlWindow& sdl, std::vector<uint32_t>& presented) {
    SoftwareDeviceConfig config;
    config.presenter = [&sdl, &presented](const SharedFrame& frame) {
      presented.assign(frame.Data(), frame.Data() + size_t(frame.width) * frame.height);
      sdl.Present(frame);
    };
    config.frameMemory.lend = [&sdl](uint32_t width, uint32_t height) {
      return sdl.FrameMemory(width, height);
    };
    config.frameMemory.withdraw = [&sdl](const Pixels32& pixels) { return sdl.WithdrawFrame(pixels); };
    return config;
  }
  // A window that shows its frames through the shared images, every image it will lend made
  // already, for a test that holds the server (making one waits for it); nullptr when it cannot.
  static std::unique_ptr<SdlWindow> SharedWindow(const char* caption, int32_t width, int32_t height) {
    std::unique_ptr<SdlWindow> sdl = SdlWindow::Create(SdlPresentPath::SharedMemory);
    if (!sdl || !sdl->Open(caption, WindowPlacement{0, 0, width, height, false, false}) ||
        sdl->PresentPath() != SdlPresentPath::SharedMemory)
      return nullptr;
    std::vector<std::shared_ptr<Pixels32>> images;
    for (int i = 0; i < 4; ++i) images.push_back(sdl->FrameMemory(uint32_t(width), uint32_t(height)));
    return images.back() ? std::move(sdl) : nullptr;
  }
  // A frame of turned, shaded and blended sprites over a colour of the seed's, drawn and presented.
  static void DrawAndPresent(Device& device, uint32_t seed, int32_t width, int32_t height) {
    device.Clear(0, nullptr, kDevClearTarget, 0xFF000000u | seed * 0x203040u, 1, 0);
    raster_testing::Look look;
    look.shape = raster_testing::Shape::Rotated;
    look.tint = raster_testing::Tint::Gouraud;
    look.blend = true;
    raster_testing::DrawLook(device, look, seed, 12, 0, 0, float(width), float(height));
    device.Present(nullptr);
  }

  XvfbServer server_;
  ScopedEnv display_{"DISPLAY", server_.display().empty() ? nullptr : server_.display().c_str()};
  ScopedEnv video_{"TESSARY_VIDEO", nullptr};
  ScopedEnv driver_{"SDL_VIDEODRIVER", "x11"};
  ScopedEnv acceleration_{"SDL_FRAMEBUFFER_ACCELERATION", nullptr};
};

TEST_F(PlatformSdlWindow_Xvfb, ShowsFramesThroughSharedMemoryWhenTheAcceleratedRendererIsSoftware) {
  std::unique_ptr<SdlWindow> sdl = SdlWindow::Create();
  ASSERT_NE(sdl, nullptr);
  ASSERT_TRUE(sdl->Open("Shared", WindowPlacement{0, 0, 64, 48, false, false}));
  EXPECT_EQ(sdl->PresentPath(), SdlPresentPath::SharedMemory);
  // No renderer of SDL's stands between the window and the server.
  EXPECT_EQ(SDL_GetRenderer(sdl->Handle()), nullptr);
  sdl->Close();
  EXPECT_EQ(sdl->PresentPath(), SdlPresentPath::Choose);
}

// Frames handed over as pixels of the caller's, through the shared images and through SDL's
// surface where they are asked for: the server shows each frame as it was, pixel for pixel (its
// alpha aside), the one before it no more; a frame of another size than the window is stretched
// over it through the surface.
TEST_F(PlatformSdlWindow_Xvfb, TheServerShowsEachFrameAsItWas) {
  XTestInput screen(server_.display());
  ASSERT_TRUE(screen.Ready());
  struct Case {
    SdlPresentPath path;
    int32_t width, height;
  } cases[] = {{SdlPresentPath::SharedMemory, 64, 48},
               {SdlPresentPath::Surface, 64, 48},
               {SdlPresentPath::SharedMemory, 32, 24}};
  for (const Case& c : cases) {
    std::unique_ptr<SdlWindow> sdl = SdlWindow::Create(c.path);
    ASSERT_NE(sdl, nullptr);
    ASSERT_TRUE(sdl->Open("Frames", WindowPlacement{0, 0, 64, 48, false, false}));
    ASSERT_EQ(sdl->PresentPath(), c.path);
    for (uint32_t seed = 1; seed <= 3; ++seed) {
      const std::vector<uint32_t> frame = Noise(c.width, c.height, seed);
      sdl->Present(frame.data(), c.width, c.height, c.width * 4);
      sdl->Settle();
      const std::vector<uint32_t> shown = screen.Screen(0, 0, 64, 48);
      ASSERT_EQ(shown.size(), 64u * 48u);
      const std::vector<uint32_t> expected = c.width == 64 ? frame : Doubled(frame, c.width, c.height);
      EXPECT_EQ(FirstDifference(Rgb(expected), shown, 64), "")
          << "path " << int(c.path) << ", " << c.width << " x " << c.height << ", frame " << seed;
    }
    EXPECT_EQ(sdl->CopiedFrames(), 3u);  // handed over as the caller's own pixels
  }
}

// The device draws its frames in the memory the window lends: through the shared images no frame
// is copied on its way, and the server shows each exactly as the device drew it, frame after frame
// and after the window changed size; SDL's surface, where it is asked for, shows them alike.
TEST_F(PlatformSdlWindow_Xvfb, TheServerShowsTheDevicesFramesDrawnWhereItReadsThem) {
  XTestInput screen(server_.display());
  ASSERT_TRUE(screen.Ready());
  for (SdlPresentPath path : {SdlPresentPath::SharedMemory, SdlPresentPath::Surface}) {
    std::unique_ptr<SdlWindow> sdl = SdlWindow::Create(path);
    ASSERT_NE(sdl, nullptr);
    ASSERT_TRUE(sdl->Open("Device", WindowPlacement{0, 0, 96, 64, false, false}));
    ASSERT_EQ(sdl->PresentPath(), path);
    std::vector<uint32_t> presented;
    const SoftwareDeviceConfig config = DrawnInTheWindowsMemory(*sdl, presented);
    struct Size {
      int32_t width, height;
    } sizes[] = {{96, 64}, {80, 56}};
    for (const Size& size : sizes) {
      if (size.width != 96) sdl->Place(WindowPlacement{0, 0, size.width, size.height, false, false});
      std::unique_ptr<Device> device = raster_testing::MakeDevice(
          uint32_t(size.width), uint32_t(size.height), raster_testing::kDefaultPaths, false, config);
      const uint64_t presents = sdl->PresentCount(), copies = sdl->CopiedFrames();
      for (uint32_t seed = 1; seed <= 4; ++seed) {
        DrawAndPresent(*device, seed, size.width, size.height);
        // Every other frame is looked at only after the next is drawn and shown.
        if (seed % 2 == 1) continue;
        sdl->Settle();
        const std::vector<uint32_t> shown = screen.Screen(0, 0, size.width, size.height);
        EXPECT_EQ(FirstDifference(Rgb(presented), shown, uint32_t(size.width)), "")
            << "path " << int(path) << ", " << size.width << " x " << size.height << ", frame " << seed;
      }
      EXPECT_EQ(sdl->PresentCount() - presents, 4u);
      EXPECT_EQ(sdl->CopiedFrames() - copies, path == SdlPresentPath::SharedMemory ? 0u : 4u)
          << size.width << " x " << size.height;
    }
  }
}

// Frames come faster than the server puts them (it serves another client alone for a while):
// presenting never waits for it, and each frame handed over meanwhile takes the place of the one
// waiting, which the device draws the next frame over, in the same memory. Once the server is free,
// the newest frame is put on its own, with no later present or settle to push it out, and the
// frames between are never put.
TEST_F(PlatformSdlWindow_Xvfb, FramesHandedOverWhileTheServerIsBusyLeaveTheNewestToBePut) {
  XTestInput screen(server_.display());
  ASSERT_TRUE(screen.Ready());
  constexpr int32_t kWidth = 64, kHeight = 48;
  std::unique_ptr<SdlWindow> sdl = SharedWindow("Busy", kWidth, kHeight);
  ASSERT_NE(sdl, nullptr);
  std::vector<uint32_t> presented;
  SoftwareDeviceConfig config = DrawnInTheWindowsMemory(*sdl, presented);
  std::vector<const uint32_t*> drawnIn;
  config.presenter = [&drawnIn, inner = config.presenter](const SharedFrame& frame) {
    drawnIn.push_back(frame.Data());
    inner(frame);
  };
  std::unique_ptr<Device> device =
      raster_testing::MakeDevice(kWidth, kHeight, raster_testing::kDefaultPaths, false, config);
  DrawAndPresent(*device, 1, kWidth, kHeight);
  sdl->Settle();
  const uint64_t putBefore = sdl->SharedFramesPut(), copiesBefore = sdl->CopiedFrames();

  // The server is let go of by a thread of its own, at once when the frames are presented, or
  // after a while when presenting waits for the server, so that the test ends either way.
  XTestInput holder(server_.display());
  ASSERT_TRUE(holder.Ready());
  holder.HoldServer(true);
  std::mutex mutex;
  std::condition_variable presentedAll;
  bool done = false, presentedWhileHeld = false;
  std::thread release([&] {
    std::unique_lock<std::mutex> lock(mutex);
    presentedWhileHeld = presentedAll.wait_for(lock, std::chrono::seconds(20), [&] { return done; });
    holder.HoldServer(false);
  });
  constexpr uint32_t kFrames = 8;
  for (uint32_t seed = 2; seed < 2 + kFrames; ++seed) DrawAndPresent(*device, seed, kWidth, kHeight);
  {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
  }
  presentedAll.notify_all();
  release.join();
  EXPECT_TRUE(presentedWhileHeld);
  // The frames drawn meanwhile went to other memory at most once: when the one waiting was taken
  // to be put.
  int moves = 0;
  for (size_t i = 2; i < drawnIn.size(); ++i) moves += drawnIn[i] != drawnIn[i - 1] ? 1 : 0;
  EXPECT_LE(moves, 1) << "of " << kFrames << " frames";

  // No present or settle from here: the newest frame gets to the window by itself.
  std::vector<uint32_t> shown;
  for (int tries = 0; tries < 500; ++tries) {
    shown = screen.Screen(0, 0, kWidth, kHeight);
    if (FirstDifference(Rgb(presented), shown, kWidth).empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(FirstDifference(Rgb(presented), shown, kWidth), "") << "the newest frame";
  sdl->Settle();
  // The one put when the server was held, if it was taken before the next came, and the newest.
  EXPECT_LE(sdl->SharedFramesPut() - putBefore, 2u);
  EXPECT_GE(sdl->SharedFramesPut() - putBefore, 1u);
  // The frames that never went were given back: each was drawn in lent memory, none copied.
  EXPECT_EQ(sdl->CopiedFrames(), copiesBefore);
  EXPECT_EQ(sdl->PresentCount(), 1u + kFrames);
}

// A drawer that waits for its slot before each frame (as the main loop does) draws no frame the
// window would throw away: each is taken to be put before the next is drawn, so over a stretch the
// frames drawn run at most one ahead of those put. While the server puts nothing (another client
// holds it) the slot does not come: the wait gives up after about a refresh, and nothing more is
// drawn until the frame before has been put.
TEST_F(PlatformSdlWindow_Xvfb, AFrameDrawnWhenItsSlotComesIsPut) {
  constexpr int32_t kWidth = 64, kHeight = 48;
  std::unique_ptr<SdlWindow> sdl = SharedWindow("Paced", kWidth, kHeight);
  ASSERT_NE(sdl, nullptr);
  XTestInput holder(server_.display());
  ASSERT_TRUE(holder.Ready());
  std::vector<uint32_t> presented;
  std::unique_ptr<Device> device = raster_testing::MakeDevice(
      kWidth, kHeight, raster_testing::kDefaultPaths, false, DrawnInTheWindowsMemory(*sdl, presented));
  const uint64_t putBefore = sdl->SharedFramesPut();
  uint64_t drawn = 0, ahead = 0;
  for (uint32_t seed = 1; sdl->SharedFramesPut() - putBefore < 20; ++seed) {
    if (!sdl->WaitForFrameSlot()) continue;
    DrawAndPresent(*device, seed, kWidth, kHeight);
    ++drawn;
    ahead = std::max<uint64_t>(ahead, drawn - (sdl->SharedFramesPut() - putBefore));
  }
  EXPECT_LE(ahead, 1u) << drawn << " frames drawn";

  // The server held: the frame drawn first is taken, and its put waits for the server; no slot
  // comes after it.
  sdl->Settle();
  holder.HoldServer(true);
  int slots = 0;
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    if (!sdl->WaitForFrameSlot()) continue;
    ++slots;
    DrawAndPresent(*device, seed, kWidth, kHeight);
  }
  holder.HoldServer(false);
  EXPECT_EQ(slots, 1);
}

// The texture path where a GPU draws, asked for here on the software GL: the frame, at the
// window's size and stretched, is what the window shows, whatever its alpha.
// Keeps the GL driver SDL's renderer loaded until the process ends. Unloaded with the renderer, the
// driver leaves its threads' local storage behind in the loader's tables, where the leak check at
// exit now and then read freed memory and crashed ("Tracer caught signal 11").
void KeepTheGlDriverLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* Info, size_t, void*) {
        const std::string name = Info->dlpi_name ? Info->dlpi_name : "";
        if (name.find("/dri/") != std::string::npos)
          dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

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
  KeepTheGlDriverLoaded();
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

// Another client destroys the window, time after time: while its frames are put (the putting
// connection's error) and while the program only reads its events (paused, nothing drawn: the
// server's word that the window went, and SDL's own errors about it). Where Xlib and SDL would end
// the process (from the putting thread, whose end the window's close then waited for for ever),
// the window is lost: the program is asked to stop, nothing more is asked about the window, and its
// close returns.
TEST_F(PlatformSdlWindow_Xvfb, AWindowDestroyedByAnotherClientIsLostAndTheProcessGoesOn) {
  XTestInput other(server_.display());
  ASSERT_TRUE(other.Ready());
  const std::vector<uint32_t> frame = Quarters(160, 120);
  for (int round = 0; round < 8; ++round) {
    const bool drawing = round % 2 == 0;
    CatchStopSignals();
    std::unique_ptr<SdlWindow> sdl = SdlWindow::Create(SdlPresentPath::SharedMemory);
    ASSERT_NE(sdl, nullptr);
    const std::string caption = "Destroyed " + std::to_string(round);
    ASSERT_TRUE(sdl->Open(caption, WindowPlacement{0, 0, 160, 120, false, false}));
    ASSERT_EQ(sdl->PresentPath(), SdlPresentPath::SharedMemory);
    sdl->Present(frame.data(), 160, 120, 160 * 4);
    sdl->Settle();
    const unsigned long id = other.TopWindowNamed(caption);
    ASSERT_NE(id, 0u) << round;
    other.DestroyWindow(id);
    // The game's loop goes on: frames presented (or not, while paused) and events read.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!sdl->WindowLost() && std::chrono::steady_clock::now() < giveUp) {
      if (drawing) sdl->Present(frame.data(), 160, 120, 160 * 4);
      WindowEvent event;
      while (sdl->PollEvent(event)) {
      }
      if (!drawing) SDL_WaitEventTimeout(nullptr, 5);
    }
    EXPECT_TRUE(sdl->WindowLost()) << round;
    EXPECT_EQ(StopRequestCause(), StopCause::WindowLost) << round;
    EXPECT_FALSE(SdlWindow::DisplayLost()) << round;
    const uint64_t put = sdl->SharedFramesPut();
    sdl->Present(frame.data(), 160, 120, 160 * 4);
    sdl->Settle();
    EXPECT_EQ(sdl->SharedFramesPut(), put) << round;
    sdl->Close();
    EXPECT_FALSE(sdl->IsOpen());
  }
  // Stop signals end the test's process again.
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
}

// The window's place and size as the X server has them (SDL's own figures for a full-screen window
// are the display's, whatever the server made of the request), asked through the Xlib SDL loaded.
SDL_Rect ServerGeometry(SDL_Window* Window) {
  SDL_Rect rect{-1, -1, -1, -1};
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib || !SDL_GetWindowWMInfo(Window, &info) || info.subsystem != SDL_SYSWM_X11) return rect;
  using GetGeometry =
      int (*)(Display*, ::Window, ::Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);
  auto getGeometry = reinterpret_cast<GetGeometry>(dlsym(xlib, "XGetGeometry"));
  ::Window root = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (getGeometry && getGeometry(info.info.x11.display, info.info.x11.window, &root, &rect.x, &rect.y, &width,
                                 &height, &border, &depth))
    rect = {rect.x, rect.y, int(width), int(height)};
  dlclose(xlib);
  return rect;
}

// Reads the window's events, a few at a time, until Done holds (or long past when it would have):
// the server and its window manager carry requests out in their own time.
bool ReadEventsUntil(SdlWindow& Sdl, const std::function<bool()>& Done,
                     std::vector<WindowEventKind>* Kinds = nullptr) {
  for (int pass = 0; pass < 150; ++pass) {
    WindowEvent event;
    while (Sdl.PollEvent(event))
      if (Kinds) Kinds->push_back(event.kind);
    if (Done()) return true;
    SDL_WaitEventTimeout(nullptr, 20);
  }
  return false;
}

// Waits until the server has the window where Stands says it should be.
bool WaitUntilTheWindow(SdlWindow& Sdl, const std::function<bool(const SDL_Rect&)>& Stands) {
  SDL_Rect now{};
  if (ReadEventsUntil(Sdl, [&] { return Stands(now = ServerGeometry(Sdl.Handle())); })) return true;
  ADD_FAILURE() << "the window stands at " << now.x << ", " << now.y << ", " << now.w << " x " << now.h;
  return false;
}

bool At(const SDL_Rect& Now, const SDL_Rect& Asked) { return SDL_RectEquals(&Now, &Asked); }

// Without a window manager nobody answers a window's request for full screen on X11: the window
// covers its display all the same (it kept its 800 x 600 and showed the frame's top-left corner),
// and back in a window it takes its size and place again.
TEST_F(PlatformSdlWindow_Xvfb, FullScreenCoversTheDisplayWithoutAWindowManager) {
  std::unique_ptr<SdlWindow> sdl = SdlWindow::Create();
  ASSERT_NE(sdl, nullptr);
  const WindowPlacement windowed{240, 60, 800, 600, false, false};
  ASSERT_TRUE(sdl->Open("Full screen", windowed));
  ASSERT_TRUE(WaitUntilTheWindow(*sdl, [](const SDL_Rect& Now) { return At(Now, {240, 60, 800, 600}); }));
  WindowPlacement full = windowed;
  full.fullScreen = true;
  sdl->Place(full);
  EXPECT_TRUE(WaitUntilTheWindow(*sdl, [](const SDL_Rect& Now) { return At(Now, {0, 0, 1920, 1080}); }));
  EXPECT_TRUE(sdl->Placement().fullScreen);
  sdl->Place(windowed);
  EXPECT_TRUE(WaitUntilTheWindow(*sdl, [](const SDL_Rect& Now) { return At(Now, {240, 60, 800, 600}); }));
  EXPECT_FALSE(sdl->Placement().fullScreen);
  sdl->Close();
}

// Under a window manager full screen is the manager's to grant, and the window leaves it alone:
// full screen, back to a window (the manager's frame around it, so only its size is known), and full
// screen again, as a player switches in the options.
TEST_F(PlatformSdlWindow_Xvfb, FullScreenComesAndGoesUnderAWindowManager) {
  WindowManager manager(server_.display());
  NEED_TOOL(manager.Ready(), "openbox is missing or did not manage the screen (scripts/deps installs it)");
  std::unique_ptr<SdlWindow> sdl = SdlWindow::Create();
  ASSERT_NE(sdl, nullptr);
  const WindowPlacement windowed{240, 60, 800, 600, false, false};
  ASSERT_TRUE(sdl->Open("Full screen", windowed));
  auto windowSized = [](const SDL_Rect& Now) { return Now.w == 800 && Now.h == 600; };
  auto wholeDisplay = [](const SDL_Rect& Now) { return At(Now, {0, 0, 1920, 1080}); };
  ASSERT_TRUE(WaitUntilTheWindow(*sdl, windowSized));
  WindowPlacement full = windowed;
  full.fullScreen = true;
  for (int round = 0; round < 2; ++round) {
    sdl->Place(full);
    EXPECT_TRUE(WaitUntilTheWindow(*sdl, wholeDisplay)) << round;
    EXPECT_TRUE(sdl->Placement().fullScreen) << round;
    sdl->Place(windowed);
    EXPECT_TRUE(WaitUntilTheWindow(*sdl, windowSized)) << round;
    EXPECT_FALSE(sdl->Placement().fullScreen) << round;
  }
  sdl->Close();
}

// The fixture's frames, for tests on servers of their own.
class Frames : public PlatformSdlWindow_Xvfb {
 public:
  using PlatformSdlWindow_Xvfb::DrawAndPresent;
  using PlatformSdlWindow_Xvfb::DrawnInTheWindowsMemory;
  using PlatformSdlWindow_Xvfb::Noise;
  using PlatformSdlWindow_Xvfb::Rgb;
};

// The largest difference of a channel between two frames of 0xRRGGBB pixels, as text with the
// pixel where it lies.
std::string FarthestChannel(const std::vector<uint32_t>& expected, const std::vector<uint32_t>& shown,
                            int& farthest) {
  farthest = -1;
  std::string where = "no pixels";
  if (expected.size() != shown.size()) return "sizes differ";
  for (size_t i = 0; i < expected.size(); ++i) {
    for (int shift : {16, 8, 0}) {
      const int difference = std::abs(int((expected[i] >> shift) & 0xFF) - int((shown[i] >> shift) & 0xFF));
      if (difference <= farthest) continue;
      farthest = difference;
      std::ostringstream text;
      text << "pixel " << i << ": " << std::hex << expected[i] << " shown as " << shown[i];
      where = text.str();
    }
  }
  return where;
}

// On desktops of 16 bits (5, 6 and 5 bits a channel, which SDL's surface converts to) and of 30
// (10 bits a channel, which SDL does not tell, and the shared images convert to) the window shows
// the device's 32-bit frames, each colour to the desktop's precision: frames of the caller's and
// frames the device drew. A desktop of 8 bits (a palette) cannot show them, nor one of 30 bits
// whose server shares no memory, which the window tells apart.
TEST(PlatformSdlWindow_XvfbDepths, ShowsTheFramesOnDesktopsOfOtherDepths) {
  struct Case {
    const char* screen;
    std::vector<std::string> server;  // Xvfb's further arguments
    DesktopFrames frames;
    SdlPresentPath path;
    int precision;  // the most a channel can be off
  } cases[] = {
      {"320x240x16", {}, DesktopFrames::Shown, SdlPresentPath::Surface, 8},
      {"320x240x30", {}, DesktopFrames::Shown, SdlPresentPath::SharedMemory, 1},
      {"320x240x8", {}, DesktopFrames::NotTaken, SdlPresentPath::Choose, 0},
      {"320x240x30", {"-extension", "MIT-SHM"}, DesktopFrames::NoSharedMemory, SdlPresentPath::Choose, 0}};
  constexpr int32_t kWidth = 64, kHeight = 48;
  for (const Case& c : cases) {
    XvfbServer server(c.screen, c.server);
    NEED_TOOL(!server.display().empty(), "Xvfb is not available (scripts/deps installs it)");
    ScopedEnv display("DISPLAY", server.display().c_str());
    ScopedEnv video("TESSARY_VIDEO", nullptr);
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    ScopedEnv acceleration("SDL_FRAMEBUFFER_ACCELERATION", nullptr);
    XTestInput screen(server.display());
    ASSERT_TRUE(screen.Ready()) << c.screen;
    std::unique_ptr<SdlWindow> sdl = SdlWindow::Create();
    ASSERT_NE(sdl, nullptr) << c.screen;
    EXPECT_NE(sdl->DesktopMode().bytesPerPixel, 4) << c.screen;
    ASSERT_EQ(sdl->FramesOnDesktop(), c.frames) << c.screen;
    EXPECT_EQ(sdl->ShowsFramesOnDesktop(), c.frames == DesktopFrames::Shown) << c.screen;
    if (c.frames != DesktopFrames::Shown) continue;
    ASSERT_TRUE(sdl->Open("Depth", WindowPlacement{0, 0, kWidth, kHeight, false, false})) << c.screen;
    EXPECT_EQ(sdl->PresentPath(), c.path) << c.screen;
    std::vector<uint32_t> presented;
    std::unique_ptr<Device> device =
        raster_testing::MakeDevice(kWidth, kHeight, raster_testing::kDefaultPaths, false,
                                   Frames::DrawnInTheWindowsMemory(*sdl, presented));
    for (uint32_t seed = 1; seed <= 4; ++seed) {
      if (seed % 2 == 1) {
        presented = Frames::Noise(kWidth, kHeight, seed);
        sdl->Present(presented.data(), kWidth, kHeight, kWidth * 4);
      } else {
        Frames::DrawAndPresent(*device, seed, kWidth, kHeight);
      }
      sdl->Settle();
      int farthest = 0;
      const std::string where =
          FarthestChannel(Frames::Rgb(presented), screen.Screen(0, 0, kWidth, kHeight), farthest);
      EXPECT_GE(farthest, 0) << c.screen << ", frame " << seed << ": " << where;
      EXPECT_LE(farthest, c.precision) << c.screen << ", frame " << seed << ": " << where;
    }
    device.reset();
    sdl->Close();
  }
}

// Another program on the desktop, on a connection of its own: it sees how the windows are stacked
// and answers a box as a person does.
class OtherClient {
 public:
  explicit OtherClient(const std::string& DisplayName) : input_(DisplayName) {
    xlib_ = dlopen("libX11.so.6", RTLD_NOW);
    if (!xlib_) return;
    Display* (*open)(const char*) = nullptr;
    Get(open, "XOpenDisplay");
    Get(queryTree_, "XQueryTree");
    Get(transientFor_, "XGetTransientForHint");
    Get(free_, "XFree");
    Get(close_, "XCloseDisplay");
    Get(internAtom_, "XInternAtom");
    Get(sendEvent_, "XSendEvent");
    Get(sync_, "XSync");
    Get(createWindow_, "XCreateSimpleWindow");
    Get(storeName_, "XStoreName");
    Get(map_, "XMapWindow");
    if (open && queryTree_ && transientFor_ && free_ && internAtom_ && sendEvent_ && sync_ && close_ &&
        createWindow_ && storeName_ && map_ && input_.Ready())
      display_ = open(DisplayName.c_str());
  }
  ~OtherClient() {
    if (display_) close_(display_);
    if (xlib_) dlclose(xlib_);
  }
  bool Ready() const { return display_ != nullptr; }

  // Where the frame (the window manager's) holding a box owned by the window, and the one holding
  // the window, stand in the stack from the bottom up; -1 for one not there.
  void Stacked(::Window Owner, int& BoxAt, ::Window& Box, int& OwnerAt) {
    BoxAt = OwnerAt = -1;
    const std::vector<::Window> frames = Children(DefaultRootWindow(display_));
    for (size_t i = 0; i < frames.size(); ++i) {
      for (::Window client : Children(frames[i])) {
        ::Window owner = 0;
        if (client == Owner) OwnerAt = int(i);
        if (transientFor_(display_, client, &owner) && owner == Owner) BoxAt = int(i), Box = client;
      }
    }
  }
  // Asks every window but the one kept and the frame holding it to close (a box of no window's own
  // is not told from the window manager's own windows).
  void AskAllToClose(::Window Kept) {
    for (::Window frame : Children(DefaultRootWindow(display_))) {
      const std::vector<::Window> clients = Children(frame);
      if (std::find(clients.begin(), clients.end(), Kept) != clients.end()) continue;
      for (::Window client : clients) AskToClose(client);
    }
  }
  // A window of this program's own, shown.
  ::Window OpenWindow(const char* Name) {
    const ::Window window = createWindow_(display_, DefaultRootWindow(display_), 100, 100, 320, 200, 0, 0, 0);
    storeName_(display_, window, Name);
    map_(display_, window);
    sync_(display_, False);
    return window;
  }
  // Asks the window manager to switch to the window, as a pager, a task bar or Alt+Tab does.
  void Activate(::Window Client) {
    const long fromAPager = 2;
    Send(DefaultRootWindow(display_), SubstructureRedirectMask | SubstructureNotifyMask, Client,
         "_NET_ACTIVE_WINDOW", fromAPager);
  }
  // Whether the window manager stacks the window above the other (_NET_CLIENT_LIST_STACKING lists
  // its windows from the bottom up).
  bool StackedAbove(::Window Upper, ::Window Lower) {
    const std::vector<unsigned long> stack =
        input_.Property(DefaultRootWindow(display_), "_NET_CLIENT_LIST_STACKING");
    const auto upper = std::find(stack.begin(), stack.end(), Upper),
               lower = std::find(stack.begin(), stack.end(), Lower);
    return upper != stack.end() && lower != stack.end() && upper > lower;
  }
  bool Iconic(::Window Client) { return input_.Iconic(Client); }
  // The window manager's own window that names it (_NET_SUPPORTING_WM_CHECK); openbox gives it the
  // focus when it focuses nothing, as at a click on the desktop.
  ::Window ManagersOwnWindow() {
    const std::vector<unsigned long> named =
        input_.Property(DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK");
    return named.empty() ? 0 : named[0];
  }
  // Returns once the window manager has read every request the server had before: it answers a
  // request for the frame it would put around a window of this program's own, never shown. False
  // when no answer came.
  bool AwaitTheManager() {
    const ::Window asking = createWindow_(display_, DefaultRootWindow(display_), 0, 0, 10, 10, 0, 0, 0);
    Send(DefaultRootWindow(display_), SubstructureRedirectMask | SubstructureNotifyMask, asking,
         "_NET_REQUEST_FRAME_EXTENTS", 0);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (input_.Property(asking, "_NET_FRAME_EXTENTS").empty()) {
      if (std::chrono::steady_clock::now() >= giveUp) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }
  bool InState(::Window Client, const char* State) { return input_.InState(Client, State); }
  // Asks the window to close, as a window manager's close button does.
  void AskToClose(::Window Client) { input_.AskToClose(Client); }

 private:
  template <typename F>
  void Get(F& function, const char* name) {
    function = reinterpret_cast<F>(dlsym(xlib_, name));
  }
  std::vector<::Window> Children(::Window Parent) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    std::vector<::Window> list;
    if (queryTree_(display_, Parent, &root, &parent, &children, &count) && children) {
      list.assign(children, children + count);
      free_(children);
    }
    return list;
  }

  // Speaks to the other windows as a window manager would.
  XTestInput input_;

  // Sends a client message of that type about the window (its first item given, its second the
  // time) to a window, for the clients that asked for the events of the mask.
  void Send(::Window To, long Mask, ::Window About, const char* Type, long First) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = About;
    event.xclient.message_type = internAtom_(display_, Type, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = First;
    event.xclient.data.l[1] = CurrentTime;
    sendEvent_(display_, To, False, Mask, &event);
    sync_(display_, False);
  }
  void* xlib_ = nullptr;
  Display* display_ = nullptr;
  Status (*queryTree_)(Display*, ::Window, ::Window*, ::Window*, ::Window**, unsigned*) = nullptr;
  Status (*transientFor_)(Display*, ::Window, ::Window*) = nullptr;
  int (*free_)(void*) = nullptr;
  Atom (*internAtom_)(Display*, const char*, Bool) = nullptr;
  Status (*sendEvent_)(Display*, ::Window, Bool, long, XEvent*) = nullptr;
  int (*sync_)(Display*, Bool) = nullptr;
  int (*close_)(Display*) = nullptr;
  ::Window (*createWindow_)(Display*, ::Window, int, int, unsigned, unsigned, unsigned, unsigned long,
                            unsigned long) = nullptr;
  int (*storeName_)(Display*, ::Window, const char*) = nullptr;
  int (*map_)(Display*, ::Window) = nullptr;
};

// A game's window under a window manager, placed as the engine places a full-screen one (full
// screen and above the others), and another program on the desktop.
class FullScreenUnderAManager : public PlatformSdlWindow_Xvfb {
 protected:
  void SetUp() override {
    PlatformSdlWindow_Xvfb::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    manager_ = std::make_unique<WindowManager>(server_.display());
    NEED_TOOL(manager_->Ready(),
              "openbox is missing or did not manage the screen (scripts/deps installs it)");
    ASSERT_TRUE(other.Ready());
    sdl = SdlWindow::Create();
    ASSERT_NE(sdl, nullptr);
    ASSERT_TRUE(sdl->Open("The game", WindowPlacement{0, 0, 1920, 1080, true, true}));
    ASSERT_TRUE(WaitUntilTheWindow(*sdl, WholeDisplay));
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(sdl->Handle(), &info));
    game = info.info.x11.window;
  }
  void TearDown() override {
    if (sdl) sdl->Close();
  }
  static bool WholeDisplay(const SDL_Rect& Now) { return At(Now, {0, 0, 1920, 1080}); }

  std::unique_ptr<WindowManager> manager_;
  OtherClient other{server_.display()};
  std::unique_ptr<SdlWindow> sdl;
  ::Window game = 0;  // the window's own on the server
};

// The error box of a full-screen game under a window manager: a box of no window's own opened
// behind the game's window, kept above the others, and the player saw the game stand still. The
// box is the window's own and opens above it; once it is answered, the window is full screen again
// (and not minimised as one that lost the focus to another program).
TEST_F(FullScreenUnderAManager, AnErrorBoxOpensAboveTheFullScreenWindow) {
  // The person waits for the box and answers it once the window manager has stacked it (or, when
  // time is up, answers whatever box there is, to end the test).
  int boxAt = -1, gameAt = -1;
  std::thread person([&] {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    ::Window box = 0;
    do {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      other.Stacked(game, boxAt, box, gameAt);
    } while ((boxAt < 0 || boxAt < gameAt) && std::chrono::steady_clock::now() < giveUp);
    if (box)
      other.AskToClose(box);
    else
      other.AskAllToClose(game);
  });
  ShowSdlMessageBox(false, "ERROR!", "Cannot open file \"gui/MainMenu.phxgui\".");
  person.join();
  EXPECT_GE(gameAt, 0);
  EXPECT_GT(boxAt, gameAt) << "the box is stacked above the game's window";
  // Full screen again, and for half a second more. The manager took the window out of full screen
  // for the box and back: no change the player asked for, which the program would follow.
  std::vector<WindowEventKind> kinds;
  int settled = 0;
  EXPECT_TRUE(ReadEventsUntil(
      *sdl, [&] { return WholeDisplay(ServerGeometry(sdl->Handle())) && ++settled > 25; }, &kinds))
      << "full screen again";
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), WindowEventKind::FullScreenAsked), 0);
}

// Switched away from (Alt+Tab, a pager, a click on another window), a full-screen window kept above
// the others left the window the player chose under a still game. It gets out of the way, and once
// switched to again it is full screen and shows its frames. The manager's state changes on the way
// (SDL takes the window out of full screen as it minimises it, and back in as it is shown again)
// are none of the player's: the program is never told that the player asked for a window.
TEST_F(FullScreenUnderAManager, AFullScreenWindowSwitchedAwayFromGetsOutOfTheWay) {
  XTestInput screen(server_.display());
  ASSERT_TRUE(screen.Ready());
  ASSERT_TRUE(ReadEventsUntil(*sdl, [&] { return sdl->HasFocus(); }));

  std::vector<WindowEventKind> kinds;
  const ::Window chosen = other.OpenWindow("The window switched to");
  other.Activate(chosen);
  EXPECT_TRUE(ReadEventsUntil(
      *sdl, [&] { return other.Iconic(game) || other.StackedAbove(chosen, game); }, &kinds))
      << "the window switched to is under the game";
  EXPECT_FALSE(sdl->HasFocus());

  other.Activate(game);
  EXPECT_TRUE(ReadEventsUntil(
      *sdl,
      [&] {
        return sdl->HasFocus() && !other.Iconic(game) && other.InState(game, "_NET_WM_STATE_FULLSCREEN");
      },
      &kinds))
      << "the game is full screen again";
  EXPECT_TRUE(WaitUntilTheWindow(*sdl, WholeDisplay));
  EXPECT_TRUE(other.StackedAbove(game, chosen));
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), WindowEventKind::FullScreenAsked), 0);
  // The game presents a frame every pass: the manager may still be settling the window it gave full
  // screen back to when the first one comes, so frames are presented until one shows (a bounded
  // number, a second's worth).
  const std::vector<uint32_t> frame = Noise(64, 48, 7);
  std::vector<uint32_t> shown;
  for (int pass = 0; pass < 60; ++pass) {
    sdl->Present(frame.data(), 64, 48, 64 * 4);
    sdl->Settle();
    shown = screen.Screen(0, 0, 1920, 1080);
    ASSERT_EQ(shown.size(), 1920u * 1080u);
    if (shown[0] == (frame[0] & 0xFFFFFFu) && shown[1080u * 1920u - 1] == (frame[48u * 64u - 1] & 0xFFFFFFu))
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  EXPECT_EQ(shown[0], frame[0] & 0xFFFFFFu) << "the frame shows";
  EXPECT_EQ(shown[1080u * 1920u - 1], frame[48u * 64u - 1] & 0xFFFFFFu) << "the frame shows";
}

// A focus that goes to no other program's window is no switch away: the window stays full screen
// and in front, paused, and takes the focus back at a click. A click on the desktop made as the
// game's window showed, which the manager read only once it had given the window the focus, sent
// the focus to the manager's own window: the game minimised itself at its first splash and sat
// there, paused, until switched to.
TEST_F(FullScreenUnderAManager, AFocusGoneToNoOtherProgramLeavesTheWindowFullScreen) {
  XTestInput person(server_.display());
  ASSERT_TRUE(person.Ready());
  const ::Window managers = other.ManagersOwnWindow();
  ASSERT_NE(managers, 0u);
  ASSERT_TRUE(ReadEventsUntil(*sdl, [&] { return sdl->HasFocus(); }));
  // Where openbox sends the focus at a click on the desktop.
  person.Focus(managers);
  std::vector<WindowEventKind> kinds;
  ASSERT_TRUE(ReadEventsUntil(
      *sdl, [&] { return !sdl->HasFocus(); }, &kinds));
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), WindowEventKind::FocusLost), 1) << "the program is told";
  ASSERT_TRUE(other.AwaitTheManager());
  EXPECT_FALSE(other.Iconic(game)) << "not minimised";
  EXPECT_TRUE(other.InState(game, "_NET_WM_STATE_FULLSCREEN"));
  EXPECT_TRUE(WholeDisplay(ServerGeometry(sdl->Handle())));
  // A click on the game, and the manager gives it the focus again.
  person.Move(960, 540);
  person.Left(true);
  person.Left(false);
  EXPECT_TRUE(ReadEventsUntil(*sdl, [&] { return sdl->HasFocus() && !other.Iconic(game); }));
}

// The manager's own switch (its shortcut, a pager's button: the _NET_WM_STATE message) made on the
// full-screen window in front is the player's: the program is told, once for each way.
TEST_F(FullScreenUnderAManager, TheManagersOwnSwitchOnTheWindowInFrontReachesTheProgram) {
  XTestInput person(server_.display());
  ASSERT_TRUE(person.Ready());
  ASSERT_TRUE(ReadEventsUntil(*sdl, [&] { return sdl->HasFocus(); }));
  for (const bool fullScreen : {false, true}) {
    SCOPED_TRACE(fullScreen ? "full screen" : "a window");
    person.AskFullScreen(game, fullScreen);
    bool told = false;
    for (int pass = 0; pass < 150 && !told; ++pass) {
      WindowEvent event;
      while (sdl->PollEvent(event))
        told = told || (event.kind == WindowEventKind::FullScreenAsked && event.fullScreen == fullScreen);
      if (!told) SDL_WaitEventTimeout(nullptr, 20);
    }
    EXPECT_TRUE(told) << "the program is told";
    // The program answers as the game does: the window takes the placement asked for.
    sdl->Place(WindowPlacement{0, 0, 800, 600, fullScreen, fullScreen});
    EXPECT_TRUE(
        ReadEventsUntil(*sdl, [&] { return other.InState(game, "_NET_WM_STATE_FULLSCREEN") == fullScreen; }));
  }
}

// What the screen shows of an error box.
struct ErrorBoxSeen {
  std::set<uint32_t> colours;   // each distinct colour of its pixels
  int32_t left = 0, right = 0;  // its columns on the screen, the right one past its last
};

// The error box showing Text, on a screen of that size with no other window and no window
// manager, as the screen shows it once it is drawn and still; the box is then answered as a person
// does (Enter). No colours when no box showed. SDL shows its box from a copy of the process: the
// box is shown from a process of its own, where no other thread of the test's can hold a lock the
// copy would wait for.
ErrorBoxSeen SeeTheErrorBox(const std::string& DisplayName, int32_t ScreenWidth, int32_t ScreenHeight,
                            const std::string& Text) {
  XTestInput person(DisplayName);
  ErrorBoxSeen seen;
  if (!person.Ready()) return seen;
  const pid_t shower = testing_support::StartChildRunning([&Text] {
    std::unique_ptr<SdlWindow> sdl = SdlWindow::Create();
    if (sdl) ShowSdlMessageBox(false, "ERROR!", Text);
  });
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  unsigned long box = 0;
  std::vector<uint32_t> before, now;
  int still = 0;  // looks in a row that found it drawn and as it was
  while (still < 3 && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    int32_t x = 0, y = 0, width = 0, height = 0;
    box = person.TopWindowNamed("ERROR!");
    if (!box || !person.Place(box, x, y, width, height)) continue;
    seen.left = x, seen.right = x + width;
    // SDL places the box after it shows it: the place goes into what is compared.
    now = {uint32_t(x), uint32_t(y)};
    x = std::clamp(x, 0, ScreenWidth - 1), y = std::clamp(y, 0, ScreenHeight - 1);
    const std::vector<uint32_t> pixels =
        person.Screen(x, y, std::min(width, ScreenWidth - x), std::min(height, ScreenHeight - y));
    now.insert(now.end(), pixels.begin(), pixels.end());
    const bool drawn = std::set<uint32_t>(pixels.begin(), pixels.end()).size() > 1;
    still = drawn && now == before ? still + 1 : 0;
    before = now;
  }
  if (box && now.size() > 2) seen.colours.insert(now.begin() + 2, now.end());
  bool ended = false;
  person.AnswerBoxUntil(
      "ERROR!",
      [&] {
        ended = testing_support::EndedStatus(shower) >= 0;
        return ended;
      },
      std::chrono::seconds(20));
  if (!ended) testing_support::KillChild(shower);
  return seen;
}

// SDL writes each colour of its box as the pixel 0xRRGGBB, whatever the desktop's pixels are: on a
// palette its OK button came out black on black. On desktops of 8 bits (a palette), 16 and 30 the
// box shows the colours it shows on a desktop of 24 bits (light text, a grey button, on dark grey),
// each to the desktop's precision; but red on 30 bits, whose field starts above the 24 bits SDL
// writes: there the box is drawn without it.
TEST(PlatformSdlWindow_XvfbDepths, TheErrorBoxShowsItsColoursOnDesktopsOfOtherDepths) {
  struct Case {
    const char* depth;
    int precision;  // the most a channel can be off
    bool red;       // red is shown
  } cases[] = {{"24", 0, true}, {"8", 1, true}, {"16", 8, true}, {"30", 1, false}};
  std::set<uint32_t> onTwentyFourBits;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    XvfbServer server(std::string("640x480x") + c.depth);
    NEED_TOOL(!server.display().empty(), "Xvfb is not available (scripts/deps installs it)");
    ScopedEnv display("DISPLAY", server.display().c_str());
    ScopedEnv video("TESSARY_VIDEO", nullptr);
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    const std::set<uint32_t> colours =
        SeeTheErrorBox(server.display(), 640, 480, "Desktop doesn't support 32-bit color mode.").colours;
    EXPECT_GT(colours.size(), 2u) << "text and a button on the box";
    if (onTwentyFourBits.empty()) {
      onTwentyFourBits = colours;
      continue;
    }
    for (const uint32_t wanted : onTwentyFourBits) {
      const auto near = [&](uint32_t shown) {
        for (const int shift : {16, 8, 0}) {
          if (shift == 16 && !c.red) continue;
          if (std::abs(int(shown >> shift & 0xFF) - int(wanted >> shift & 0xFF)) > c.precision) return false;
        }
        return true;
      };
      EXPECT_TRUE(std::any_of(colours.begin(), colours.end(), near))
          << std::hex << "0x" << wanted << " is not shown";
    }
  }
}

// The long messages a start that cannot run shows (a damaged file named with the window that reads
// it, the save folder of a second copy) stand whole on the smallest desktop the game runs on: SDL
// draws each line of a box as it is given, so a single line wider than the screen hid their end.
TEST(PlatformSdlWindow_XvfbBox, ALongMessageFitsTheSmallestDesktop) {
  XvfbServer server("640x480x24");
  NEED_TOOL(!server.display().empty(), "Xvfb is not available (scripts/deps installs it)");
  ScopedEnv display("DISPLAY", server.display().c_str());
  ScopedEnv video("TESSARY_VIDEO", nullptr);
  ScopedEnv driver("SDL_VIDEODRIVER", "x11");
  const std::string folder = "/home/player/games/quorin/data/";
  for (const std::string& message : std::vector<std::string>{
           "Cannot read \"" + folder + "gui/level.phxgui\": Cannot read \"" + folder +
               "images/hud.xml\": '' is not a valid integer value",
           "The game is already running: only one copy at a time can use the save folder "
           "/home/player/.local/share/Orvelle/Quorin - Velkaris/.",
           "Cannot open file "
           "\"/home/player/games/quorin/a_folder_whose_name_is_longer_than_a_line_of_the_box/"
           "data/gui/Skin.png\".",
           "Cannot open file \"/home/" +
               [] {
                 std::string euros;
                 for (int i = 0; i < 40; ++i) euros += "\u20ac";
                 return euros;
               }() +
               "/data/gui/Skin.png\"."}) {
    SCOPED_TRACE(message);
    const ErrorBoxSeen box = SeeTheErrorBox(server.display(), 640, 480, message);
    ASSERT_FALSE(box.colours.empty()) << "the box showed";
    EXPECT_GE(box.left, 0);
    EXPECT_LE(box.right, 640);
  }
}

}  // namespace

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/frame_pacing.h"
#include "platform/headless_window.h"
#include "platform/sdl_window.h"
#include "platform/software_device.h"
#include "platform/window.h"
#include "tests/common/temp_dir.h"

using namespace platform;
using testing_support::ScopedEnv;

TEST(PlatformHeadlessWindow_Desktop, SizeComesFromTheEnvironmentOrDefaults) {
  struct Case {
    const char* value;
    int32_t width, height;
  } cases[] = {
      {nullptr, 1920, 1080}, {"1280x1024", 1280, 1024}, {"800x600", 800, 600},     {"garbage", 1920, 1080},
      {"0x600", 1920, 1080}, {"1024x", 1920, 1080},     {"1024x768x", 1920, 1080},
  };
  for (const Case& c : cases) {
    ScopedEnv env("TESSARY_DESKTOP", c.value);
    HeadlessWindow window;
    DisplayMode mode = window.DesktopMode();
    EXPECT_EQ(mode.width, c.width) << (c.value ? c.value : "unset");
    EXPECT_EQ(mode.height, c.height) << (c.value ? c.value : "unset");
    EXPECT_EQ(mode.bytesPerPixel, 4);
    // The default mode list ends with the desktop's own size and holds nothing larger.
    std::vector<DisplayMode> modes = window.DisplayModes();
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.back().width, c.width);
    for (const DisplayMode& m : modes) EXPECT_LE(m.width, c.width);
  }
}

// Frames shown on a display's beat: one a refresh, however late within its refresh each comes (a
// display at 100 a second here); a frame later than that starts the beat again from itself.
TEST(PlatformFramePacing, FramesStayOnTheDisplaysBeat) {
  using std::chrono::milliseconds;
  RefreshBeat beat(RefreshPeriod(100));
  const RefreshBeat::Clock::time_point start = RefreshBeat::Clock::now();
  EXPECT_LE(beat.Due(), start);  // the first frame at once
  struct Case {
    int shownAt, dueAfter;  // milliseconds from the start
  } cases[] = {{0, 10}, {13, 20}, {20, 30}, {39, 40}, {75, 85}, {86, 95}};
  for (const Case& c : cases) {
    beat.Shown(start + milliseconds(c.shownAt));
    EXPECT_EQ(beat.Due(), start + milliseconds(c.dueAfter)) << "shown at " << c.shownAt;
  }
  EXPECT_EQ(RefreshPeriod(0), RefreshPeriod(60));  // a display that does not tell
}

TEST(PlatformFramePacing, TheEnvironmentTurnsPacingOnOrOff) {
  struct Case {
    const char* value;
    PacingAsked asked;
  } cases[] = {{nullptr, PacingAsked::Default}, {"on", PacingAsked::On}, {"1", PacingAsked::On},
               {"off", PacingAsked::Off},       {"0", PacingAsked::Off}, {"fast", PacingAsked::Default}};
  for (const Case& c : cases) {
    ScopedEnv env("TESSARY_PACING", c.value);
    EXPECT_EQ(PacingFromEnvironment(), c.asked) << (c.value ? c.value : "unset");
  }
}

TEST(PlatformHeadlessWindow_Script, EventsComeOutInOrderAndPointerAndButtonsAreSettable) {
  HeadlessWindow window;
  WindowEvent key;
  key.kind = WindowEventKind::KeyDown;
  key.key = Key::A;
  key.repeat = true;
  WindowEvent text;
  text.kind = WindowEventKind::Text;
  text.text = "a";
  window.PushEvent(key);
  window.PushEvent(text);
  WindowEvent out;
  ASSERT_TRUE(window.PollEvent(out));
  EXPECT_EQ(out.kind, WindowEventKind::KeyDown);
  EXPECT_EQ(out.key, Key::A);
  EXPECT_TRUE(out.repeat);
  ASSERT_TRUE(window.PollEvent(out));
  EXPECT_EQ(out.text, "a");
  EXPECT_FALSE(window.PollEvent(out));

  window.SetPointer(-5, 700);
  int32_t x = 0, y = 0;
  window.GlobalPointer(x, y);
  EXPECT_EQ(x, -5);
  EXPECT_EQ(y, 700);
  window.SetButton(Button::Right, true);
  EXPECT_TRUE(window.ButtonHeld(Button::Right));
  EXPECT_FALSE(window.ButtonHeld(Button::Left));
  window.SetButton(Button::Right, false);
  EXPECT_FALSE(window.ButtonHeld(Button::Right));
}

TEST(PlatformHeadlessWindow_Window, PlacementFullScreenAndPresent) {
  ScopedEnv env("TESSARY_DESKTOP", "1366x768");
  HeadlessWindow window;
  window.SetCaption("ignored while closed");
  EXPECT_EQ(window.Caption(), "");
  WindowPlacement placement{10, 20, 640, 480, false, false};
  ASSERT_TRUE(window.Open("first", placement));
  EXPECT_EQ(window.Caption(), "first");
  EXPECT_EQ(window.Placement().x, 10);
  EXPECT_EQ(window.Placement().width, 640);
  placement.fullScreen = true;
  placement.topmost = true;
  window.Place(placement);
  EXPECT_EQ(window.Placement().x, 0);
  EXPECT_EQ(window.Placement().width, 1366);
  EXPECT_EQ(window.Placement().height, 768);
  EXPECT_TRUE(window.Placement().topmost);

  // Rows with padding at their ends: the kept frame is tightly packed.
  const int32_t w = 3, h = 2, pitch = 5 * 4;
  std::vector<uint32_t> pixels(10, 0xDEADBEEF);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) pixels[static_cast<size_t>(y * 5 + x)] = 0xFF000000u | (y << 8) | x;
  window.Present(pixels.data(), w, h, pitch);
  ASSERT_EQ(window.FrameWidth(), 3);
  ASSERT_EQ(window.FrameHeight(), 2);
  EXPECT_EQ(window.Frame()[4], 0xFF000101u);
  EXPECT_EQ(window.PresentCount(), 1);

  window.SetOpenFails(true);
  window.Close();
  EXPECT_FALSE(window.IsOpen());
  EXPECT_FALSE(window.Open("again", placement));
}

namespace {

// A software device of the configuration, with a back buffer of that size.
std::unique_ptr<Device> MakeDevice(const SoftwareDeviceConfig& config, uint32_t width, uint32_t height) {
  SoftwareDeviceFactory factory(config);
  DevPresentParameters params;
  params.backBufferWidth = width;
  params.backBufferHeight = height;
  params.backBufferFormat = DevFormat::A8R8G8B8;
  return factory.CreateDevice(kDevCreateHardwareVertexProcessing, params);
}

const uint32_t* BackOf(Device& device) {
  return static_cast<const DevSurface&>(*device.GetRenderTarget(0)).Pixels();
}

// A software device presenting to the headless window.
struct PresentingDevice {
  HeadlessWindow window;
  std::unique_ptr<Device> device;

  PresentingDevice(uint32_t width, uint32_t height) {
    SoftwareDeviceConfig config;
    config.presenter = [this](const SharedFrame& frame) { window.Present(frame); };
    device = MakeDevice(config, width, height);
  }
  const uint32_t* Back() const { return BackOf(*device); }
};

}  // namespace

TEST(PlatformHeadlessWindow_Present, KeepsTheDevicesFrameItselfAndTheDeviceDrawsOnElsewhere) {
  PresentingDevice p(4, 3);
  p.device->Clear(0, nullptr, kDevClearTarget, 0xFF112233u, 1, 0);
  p.device->Present(nullptr);
  ASSERT_EQ(p.window.FrameWidth(), 4);
  EXPECT_EQ(p.window.Frame().data(), p.Back());  // the device's pixels, not a copy
  EXPECT_EQ(p.window.Frame()[11], 0xFF112233u);

  // A part of the screen cleared: the shown frame stays, the back buffer keeps the rest.
  DevRect corner{0, 0, 1, 1};
  p.device->Clear(1, &corner, kDevClearTarget, 0xFF445566u, 1, 0);
  EXPECT_NE(p.window.Frame().data(), p.Back());
  EXPECT_EQ(p.window.Frame()[0], 0xFF112233u);
  EXPECT_EQ(p.Back()[0], 0xFF445566u);
  EXPECT_EQ(p.Back()[11], 0xFF112233u);

  // Frame after frame, cleared whole, two sets of pixels take turns: nothing is made anew.
  std::vector<const uint32_t*> seen;
  for (int frame = 0; frame < 6; ++frame) {
    p.device->Clear(0, nullptr, kDevClearTarget, 0xFF000000u | uint32_t(frame), 1, 0);
    p.device->Present(nullptr);
    EXPECT_EQ(p.window.Frame()[5], 0xFF000000u | uint32_t(frame));
    if (std::find(seen.begin(), seen.end(), p.window.Frame().data()) == seen.end())
      seen.push_back(p.window.Frame().data());
  }
  EXPECT_LE(seen.size(), 3u);
}

namespace {

// Memory lent for a device's frames as a window lends it: blocks of one size, each given back
// when its pixels go, at most two out at once.
struct Lender {
  std::vector<std::unique_ptr<uint32_t[]>> blocks;
  std::vector<bool> out;
  size_t limit = 2;
  uint32_t width, height;

  Lender(uint32_t Width, uint32_t Height) : width(Width), height(Height) {}
  std::shared_ptr<Pixels32> Lend(uint32_t w, uint32_t h) {
    if (w != width || h != height) return nullptr;
    size_t i = 0;
    while (i < out.size() && out[i]) ++i;
    if (i == out.size()) {
      if (out.size() == limit) return nullptr;
      blocks.push_back(std::make_unique<uint32_t[]>(size_t(w) * h));
      out.push_back(false);
    }
    out[i] = true;
    return std::make_shared<Pixels32>(blocks[i].get(), size_t(w) * h, [this, i] { out[i] = false; });
  }
  bool Owns(const uint32_t* pixels) const {
    for (const auto& b : blocks)
      if (b.get() == pixels) return true;
    return false;
  }
  size_t Out() const { return size_t(std::count(out.begin(), out.end(), true)); }
};

}  // namespace

// A window that keeps each frame shown until the next one, and lends the memory it shows: the
// device draws every frame in lent memory, two blocks taking turns; what it keeps of a frame is
// carried into lent memory; when no more is lent it draws in memory of its own, and takes lent
// memory again once there is some. Everything lent is given back when the device goes.
TEST(PlatformHeadlessWindow_Present, TheDeviceDrawsItsFramesInTheMemoryTheWindowLends) {
  Lender lender(4, 3);
  std::vector<SharedFrame> kept;
  {
    HeadlessWindow window;
    SoftwareDeviceConfig config;
    config.presenter = [&](const SharedFrame& frame) { window.Present(frame); };
    config.frameMemory.lend = [&](uint32_t w, uint32_t h) { return lender.Lend(w, h); };
    std::unique_ptr<Device> device = MakeDevice(config, 4, 3);
    auto back = [&] { return BackOf(*device); };

    for (uint32_t frame = 1; frame <= 5; ++frame) {
      device->Clear(0, nullptr, kDevClearTarget, 0xFF000000u | frame, 1, 0);
      EXPECT_TRUE(lender.Owns(back())) << "frame " << frame;
      device->Present(nullptr);
      EXPECT_EQ(window.Frame().data(), back());
      EXPECT_EQ(window.Frame()[11], 0xFF000000u | frame);
      EXPECT_LE(lender.Out(), 2u);
    }
    // A corner drawn over the frame shown: the rest of it is carried into the other lent block.
    DevRect corner{0, 0, 1, 1};
    device->Clear(1, &corner, kDevClearTarget, 0xFF445566u, 1, 0);
    EXPECT_TRUE(lender.Owns(back()));
    EXPECT_NE(window.Frame().data(), back());
    EXPECT_EQ(back()[0], 0xFF445566u);
    EXPECT_EQ(back()[11], 0xFF000005u);
    EXPECT_EQ(window.Frame()[0], 0xFF000005u);
    device->Present(nullptr);

    // Frames kept by someone else besides: with both blocks out the device draws in memory of
    // its own, and takes lent memory again once a block comes back.
    kept.push_back(window.FrameShared());
    device->Clear(0, nullptr, kDevClearTarget, 0xFF0000AAu, 1, 0);
    EXPECT_TRUE(lender.Owns(back()));
    device->Present(nullptr);
    kept.push_back(window.FrameShared());
    device->Clear(0, nullptr, kDevClearTarget, 0xFF0000BBu, 1, 0);
    EXPECT_FALSE(lender.Owns(back()));
    device->Present(nullptr);
    EXPECT_EQ(window.Frame()[7], 0xFF0000BBu);
    kept.clear();
    device->Clear(0, nullptr, kDevClearTarget, 0xFF0000CCu, 1, 0);
    EXPECT_TRUE(lender.Owns(back()));
    device->Present(nullptr);
    EXPECT_EQ(window.Frame()[7], 0xFF0000CCu);
  }
  EXPECT_EQ(lender.Out(), 0u);
}

// A window shown less often than the device draws lets go of a presented frame it has not begun
// to show: the device draws the next frame over it, in the same memory, keeping what it does not
// draw over. A frame the window has begun to show stays as it is, and the next is drawn elsewhere.
TEST(PlatformSoftwareDevice_WindowMemory, TheDeviceDrawsOverAFrameTheWindowLetsGoOf) {
  Lender lender(4, 3);
  SharedFrame held;  // the frame the window keeps
  bool showing = false;
  int withdrawn = 0;
  SoftwareDeviceConfig config;
  config.presenter = [&](const SharedFrame& frame) { held = frame; };
  config.frameMemory.lend = [&](uint32_t w, uint32_t h) { return lender.Lend(w, h); };
  config.frameMemory.withdraw = [&](const Pixels32& pixels) {
    if (showing || held.Data() != pixels.data()) return false;
    held = SharedFrame{};
    ++withdrawn;
    return true;
  };
  std::unique_ptr<Device> device = MakeDevice(config, 4, 3);
  auto back = [&] { return BackOf(*device); };

  // Frames cleared whole, and one drawn over in a corner only: all in one lent block.
  device->Clear(0, nullptr, kDevClearTarget, 0xFF000001u, 1, 0);
  device->Present(nullptr);
  const uint32_t* first = held.Data();
  ASSERT_TRUE(lender.Owns(first));
  for (uint32_t frame = 2; frame <= 4; ++frame) {
    device->Clear(0, nullptr, kDevClearTarget, 0xFF000000u | frame, 1, 0);
    EXPECT_EQ(back(), first) << "frame " << frame;
    device->Present(nullptr);
  }
  DevRect corner{0, 0, 1, 1};
  device->Clear(1, &corner, kDevClearTarget, 0xFF445566u, 1, 0);
  EXPECT_EQ(back(), first);
  EXPECT_EQ(back()[0], 0xFF445566u);
  EXPECT_EQ(back()[11], 0xFF000004u);
  EXPECT_EQ(held.Data(), nullptr);
  EXPECT_EQ(withdrawn, 4);
  EXPECT_EQ(lender.Out(), 1u);
  device->Present(nullptr);

  // Once the window shows the frame it keeps it: the device draws on in the other block, the rest
  // of the frame carried over.
  showing = true;
  device->Clear(1, &corner, kDevClearTarget, 0xFF778899u, 1, 0);
  EXPECT_NE(back(), first);
  EXPECT_TRUE(lender.Owns(back()));
  EXPECT_EQ(back()[0], 0xFF778899u);
  EXPECT_EQ(back()[11], 0xFF000004u);
  EXPECT_EQ(held.Data(), first);
  EXPECT_EQ(held.pixels->data()[0], 0xFF445566u);
  EXPECT_EQ(withdrawn, 4);
}

TEST(PlatformWindowBackend_Choice, HeadlessWhenAskedEvenWithoutADisplay) {
  ScopedEnv video("TESSARY_VIDEO", "headless");
  ScopedEnv display("DISPLAY", nullptr);
  std::string unreachable;
  EXPECT_NE(dynamic_cast<HeadlessWindow*>(CreateWindowBackend(&unreachable).get()), nullptr);
  EXPECT_EQ(unreachable, "");
}

// A display that cannot be reached is never taken for a run without a window, which would play on
// unseen (SDL itself falls back to its driver without a display): no backend, and the reason says
// what to set.
TEST(PlatformWindowBackend_Choice, NoBackendWhenTheDisplayCannotBeReached) {
  struct Case {
    const char* display;  // nullptr: not set
    const char* driver;   // SDL_VIDEODRIVER; nullptr: SDL's choice
    const char* why;
  } cases[] = {
      {nullptr, nullptr, "(DISPLAY is not set)"},
      {"50", nullptr, "(the display \"50\" cannot be opened)"},  // the colon forgotten
      {nullptr, "x11", "(DISPLAY is not set)"},
      {":0", "no-such-driver", "(the display \":0\" cannot be opened)"},
  };
  for (const Case& c : cases) {
    ScopedEnv video("TESSARY_VIDEO", nullptr);
    ScopedEnv display("DISPLAY", c.display);
    ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
    std::string unreachable;
    EXPECT_EQ(CreateWindowBackend(&unreachable), nullptr) << c.why;
    EXPECT_EQ(unreachable.rfind("No display can be reached ", 0), 0u) << unreachable;
    EXPECT_NE(unreachable.find(c.why), std::string::npos) << unreachable;
    EXPECT_NE(unreachable.find("set DISPLAY"), std::string::npos) << unreachable;
    EXPECT_NE(unreachable.find("TESSARY_VIDEO=headless"), std::string::npos) << unreachable;
  }
}

// SDL's dummy driver needs no display but has a window frame buffer, so the real backend runs.
class PlatformSdlWindow_Dummy : public ::testing::Test {
 protected:
  ScopedEnv video_{"TESSARY_VIDEO", nullptr};
  ScopedEnv driver_{"SDL_VIDEODRIVER", "dummy"};
};

TEST_F(PlatformSdlWindow_Dummy, OpensPresentsAndCloses) {
  std::unique_ptr<Window> backend = CreateWindowBackend();
  auto* sdl = dynamic_cast<SdlWindow*>(backend.get());
  ASSERT_NE(sdl, nullptr);
  EXPECT_EQ(SdlWindow::DriverName(), "dummy");
  DisplayMode desktop = sdl->DesktopMode();
  EXPECT_GT(desktop.width, 0);
  EXPECT_GT(desktop.height, 0);
  EXPECT_FALSE(sdl->DisplayModes().empty());

  ASSERT_TRUE(sdl->Open("Caption", WindowPlacement{0, 0, 64, 32, false, false}));
  EXPECT_TRUE(sdl->IsOpen());
  EXPECT_EQ(sdl->Placement().width, 64);
  EXPECT_EQ(sdl->Placement().height, 32);
  sdl->SetCaption("Another");
  EXPECT_STREQ(SDL_GetWindowTitle(sdl->Handle()), "Another");
  sdl->Place(WindowPlacement{5, 6, 80, 40, false, false});
  EXPECT_EQ(sdl->Placement().width, 80);

  std::vector<uint32_t> pixels(80 * 40, 0xFF336699u);
  sdl->Present(pixels.data(), 80, 40, 80 * 4);
  SDL_Surface* surface = SDL_GetWindowSurface(sdl->Handle());
  ASSERT_NE(surface, nullptr);
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(*static_cast<Uint32*>(surface->pixels), surface->format, &r, &g, &b);
  EXPECT_EQ(r, 0x33);
  EXPECT_EQ(g, 0x66);
  EXPECT_EQ(b, 0x99);
  sdl->Present(pixels.data(), 40, 20, 40 * 4);  // stretched, must not fail
  sdl->SetCursor(CursorShape::Hidden);
  sdl->SetCursor(CursorShape::Hand);

  // A pushed quit request arrives as a close event.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  bool closeSeen = false;
  WindowEvent event;
  while (sdl->PollEvent(event))
    if (event.kind == WindowEventKind::Close) closeSeen = true;
  EXPECT_TRUE(closeSeen);
  sdl->Close();
  EXPECT_FALSE(sdl->IsOpen());
}

TEST_F(PlatformSdlWindow_Dummy, TranslatesInputEvents) {
  std::unique_ptr<SdlWindow> sdl = SdlWindow::Create();
  ASSERT_NE(sdl, nullptr);
  ASSERT_TRUE(sdl->Open("Input", WindowPlacement{0, 0, 32, 32, false, false}));
  WindowEvent drained;
  while (sdl->PollEvent(drained)) {
  }

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_F4;
  key.key.keysym.mod = KMOD_LALT;
  key.key.repeat = 1;
  SDL_PushEvent(&key);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -1;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  SDL_PushEvent(&wheel);
  SDL_Event button{};
  button.type = SDL_MOUSEBUTTONDOWN;
  button.button.button = SDL_BUTTON_RIGHT;
  button.button.clicks = 2;
  SDL_PushEvent(&button);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "\xF0\x9F\x98\x80", sizeof(text.text.text));
  SDL_PushEvent(&text);

  std::vector<WindowEvent> events;
  WindowEvent event;
  while (sdl->PollEvent(event)) events.push_back(event);
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].kind, WindowEventKind::KeyDown);
  EXPECT_EQ(events[0].key, Key::F4);
  EXPECT_TRUE(events[0].alt);
  EXPECT_TRUE(events[0].repeat);
  EXPECT_EQ(events[1].kind, WindowEventKind::Wheel);
  EXPECT_EQ(events[1].wheel, 1);
  EXPECT_EQ(events[2].kind, WindowEventKind::ButtonDown);
  EXPECT_EQ(events[2].button, Button::Right);
  EXPECT_EQ(events[2].clicks, 2);
  EXPECT_EQ(events[3].kind, WindowEventKind::Text);
  EXPECT_EQ(events[3].text, "\xF0\x9F\x98\x80");
}

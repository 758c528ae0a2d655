#pragma once
// An engine on a headless window of the given client size, 2D mode, a scene open, drawing through
// a software device (a recording one for the tests); everything the device modules keep is reset
// when it ends.
#include <cstdint>
#include <memory>

#include "engine/zgl_application.h"
#include "engine/zgl_direct3d.h"
#include "engine/zgl_direct3d_all.h"
#include "engine/zgl_main.h"
#include "engine/zgl_render.h"
#include "engine/zgl_render_2d.h"
#include "engine/zgl_screen.h"
#include "engine/zgl_window.h"
#include "platform/headless_window.h"
#include "platform/recording_device.h"

namespace device_testing {

// The engine on the devices of any factory: for what draws without looking at the calls made.
class HeadlessScreen {
 public:
  HeadlessScreen(int32_t width, int32_t height, std::unique_ptr<platform::DeviceFactory> factory,
                 bool create = true) {
    zgl::wnd_ResetState();
    zgl::wnd_SetBackend(std::make_unique<platform::HeadlessWindow>());
    zgl::wndWidth = zgl::scrWidth = width;
    zgl::wndHeight = zgl::scrHeight = height;
    zgl::appFlags &= ~zgl::CORRECT_RESOLUTION;
    zgl::d3d_StartUp();
    factory_ = factory.get();
    zgl::d3d_SetFactory(std::move(factory));
    zgl::oglWidth = zgl::oglTargetW = width;
    zgl::oglHeight = zgl::oglTargetH = height;
    if (!create) return;
    created = zgl::d3d_Create();
    zgl::SetCurrentMode();
    zgl::d3d_BeginScene();
  }
  ~HeadlessScreen() {
    zgl::d3d_Destroy();
    zgl::d3d_ResetDeviceState();
    zgl::wnd_ResetState();
  }
  HeadlessScreen(const HeadlessScreen&) = delete;
  HeadlessScreen& operator=(const HeadlessScreen&) = delete;

  bool created = false;

 protected:
  platform::DeviceFactory* factory_ = nullptr;
};

// The engine on a recording software device.
class DeviceFixture : public HeadlessScreen {
 public:
  explicit DeviceFixture(int32_t width, int32_t height, platform::SoftwareDeviceConfig config = {},
                         bool create = true)
      : HeadlessScreen(width, height, std::make_unique<platform::RecordingDeviceFactory>(std::move(config)),
                       create) {}

  platform::RecordingDevice& Dev() { return *Factory().last; }
  platform::RecordingDeviceFactory& Factory() {
    return static_cast<platform::RecordingDeviceFactory&>(*factory_);
  }
  uint32_t Pixel(uint32_t x, uint32_t y) {
    platform::DevSurfacePtr back = Dev().BackBuffer();
    return back->Pixels()[y * back->Width() + x];
  }
  int CountPixels(uint32_t color) {
    platform::DevSurfacePtr back = Dev().BackBuffer();
    int n = 0;
    for (uint32_t i = 0; i < back->Width() * back->Height(); ++i) n += back->Pixels()[i] == color;
    return n;
  }
};

// An untextured quad in logical coordinates.
inline void DrawRect(float x, float y, float w, float h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  zgl::glColor4ub(r, g, b, a);
  zgl::glBegin(zgl::GL_QUADS);
  zgl::glVertex2f(x, y);
  zgl::glVertex2f(x + w, y);
  zgl::glVertex2f(x + w, y + h);
  zgl::glVertex2f(x, y + h);
  zgl::glEnd();
}

}  // namespace device_testing

#pragma once
// The engine started for one test the way the program starts it: the start-up steps the test
// names, then a recording software device on a headless window (2D mode, a scene open), then the
// shared white texture when the textures step is among the steps. When it ends it frees what the
// managers still hold (fonts, textures), shuts the device and the window down and puts the
// start-up state back, so the next engine in the same test starts afresh.
//
//   engine_testing::EngineFixture engine(64, 64, {.texturePNG = zgl::png_Register,
//                                                 .textures = zgl::tex_StartUp});
#include <cstdint>

#include "engine/zgl_hooks.h"
#include "engine/zgl_startup.h"
#include "platform/recording_device.h"
#include "tests/engine/device_fixture.h"

namespace engine_testing {

// The channels of a pixel read off the screen, for tests that look at what was drawn.
struct Rgb {
  int r, g, b;
};
inline Rgb RgbOf(uint32_t pixel) {
  return Rgb{int((pixel >> 16) & 255), int((pixel >> 8) & 255), int(pixel & 255)};
}

// Runs the start-up steps first and puts the start-up state back last.
class EngineStartUp {
 public:
  explicit EngineStartUp(const zgl::zglTStartUpSteps& steps) { zgl::zgl_StartUp(steps); }
  ~EngineStartUp() { zgl::zgl_StartUp(); }
  EngineStartUp(const EngineStartUp&) = delete;
  EngineStartUp& operator=(const EngineStartUp&) = delete;
};

class EngineFixture : private EngineStartUp, public device_testing::DeviceFixture {
 public:
  EngineFixture(int32_t width, int32_t height, const zgl::zglTStartUpSteps& steps,
                platform::SoftwareDeviceConfig config = {})
      : EngineStartUp(steps), DeviceFixture(width, height, std::move(config)) {
    zgl::hooks.textureCreateZero();
  }
  // The managers' lists are emptied while the device that owns their textures still stands.
  ~EngineFixture() {
    zgl::hooks.fontManager.FreeAll();
    zgl::hooks.textureForgetZero();
    zgl::hooks.textureManager.FreeAll();
  }
};

}  // namespace engine_testing

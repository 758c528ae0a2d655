#include "fuzz/library_support.h"

#include <memory>

#include "engine/zgl_direct3d.h"
#include "engine/zgl_render_2d.h"
#include "platform/software_device.h"
#include "tests/engine/device_fixture.h"

namespace fuzz_support {

namespace {

std::unique_ptr<device_testing::HeadlessScreen>& Screen() {
  static std::unique_ptr<device_testing::HeadlessScreen> screen;
  return screen;
}

}  // namespace

void StartScreen() {
  if (Screen()) return;
  // A plain software device: a recording one would log every call of every input, at a cost
  // beyond the drawing's own. One drawing thread: an input draws little, so handing its rows to a
  // pool costs more than it saves, and a campaign already runs a target on every processor.
  platform::SoftwareDeviceConfig config;
  config.threads = 1;
  Screen() = std::make_unique<device_testing::HeadlessScreen>(
      320, 240, std::make_unique<platform::SoftwareDeviceFactory>(std::move(config)));
}

InputFrame::~InputFrame() {
  if (!Screen()) return;
  // Quads wait in the batch until the next draw of another kind, and the device queues what it is
  // given until a frame ends: the input's frame is ended here, so that everything it drew is
  // carried out (and the pictures the queue holds let go) before the next input, instead of piling
  // up across inputs. What stays behind would make libFuzzer take every input for a leak and scan
  // the heap after it.
  zgl::batch2d_Flush();
  zgl::d3d_EndScene();
  zgl::d3d_BeginScene();
}

}  // namespace fuzz_support

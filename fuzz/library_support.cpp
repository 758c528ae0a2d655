#include "fuzz/library_support.h"

#include <memory>

#include "engine/zgl_direct3d.h"
#include "engine/zgl_render_2d.h"
#include "tests/engine/device_fixture.h"

namespace fuzz_support {

namespace {

std::unique_ptr<device_testing::DeviceFixture>& Screen() {
  static std::unique_ptr<device_testing::DeviceFixture> screen;
  return screen;
}

}  // namespace

void StartScreen() {
  if (!Screen()) Screen() = std::make_unique<device_testing::DeviceFixture>(320, 240);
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
  Screen()->Dev().ClearLog();
}

}  // namespace fuzz_support

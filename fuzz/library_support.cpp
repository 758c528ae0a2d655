#include "fuzz/library_support.h"

#include <memory>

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

void ForgetDrawing() {
  if (!Screen()) return;
  // Quads wait in the batch until the next draw of another kind: drawn now, they are logged now
  // and forgotten with the rest, instead of filling the log during the next input (which would
  // make libFuzzer take every input for a leak and scan the heap after it).
  zgl::batch2d_Flush();
  Screen()->Dev().ClearLog();
}

}  // namespace fuzz_support

#include "fuzz/library_support.h"

#include <memory>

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
  if (Screen()) Screen()->Dev().ClearLog();
}

}  // namespace fuzz_support

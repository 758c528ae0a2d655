#pragma once
// The engine the library's targets draw with: a software device on a headless window, started
// once for the process. What one input drew is carried out before the next.
namespace fuzz_support {

// Starts the screen the first time; later calls do nothing.
void StartScreen();

// The frame one input draws in, ended when it goes (on every way out of the input, after the
// input's own objects are gone): what waits in the 2D batch is drawn and the device carries out
// what it queued.
class InputFrame {
 public:
  InputFrame() = default;
  ~InputFrame();
  InputFrame(const InputFrame&) = delete;
  InputFrame& operator=(const InputFrame&) = delete;
};

}  // namespace fuzz_support

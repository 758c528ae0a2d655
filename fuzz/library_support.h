#pragma once
// The engine the library's targets draw with: a recording software device on a headless window,
// started once for the process. What one input drew is forgotten before the next.
namespace fuzz_support {

// Starts the screen the first time; later calls do nothing.
void StartScreen();
// Draws what waits in the 2D batch, then forgets the calls the device recorded for the input.
void ForgetDrawing();

}  // namespace fuzz_support

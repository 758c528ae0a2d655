#pragma once
// The start-up steps of a program that only draws: the engine's own steps for the picture
// readers, window, device, textures, fonts, render targets and 2D engines; no sound or video.
#include "engine/zgl_startup.h"

namespace tools {

zgl::zglTStartUpSteps DrawingSteps();

// Runs the engine on a Width x Height screen without a log, with the load, draw and exit
// callbacks, until a callback ends it (zgl_Exit); the start-up steps are set before. The frames
// show in a window where a display can be reached, else they are drawn headless.
void RunDrawing(int Width, int Height, void (*Load)(), void (*Draw)(), void (*Exit)());

}  // namespace tools

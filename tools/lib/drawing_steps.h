#pragma once
// The start-up steps of a program that only draws: the engine's own steps for the picture
// readers, window, device, textures, fonts, render targets and 2D engines; no sound or video.
#include "engine/zgl_startup.h"

namespace tools {

zgl::zglTStartUpSteps DrawingSteps();

}  // namespace tools

#pragma once
// The joystick poll. No joystick is ever registered, so the poll has nothing to read.
#include <cstdint>

namespace zgl {

extern int32_t joyCount;  // registered joysticks

// Called on every pass of the main loop; returns at once while no joystick is registered.
void joy_Proc();

}  // namespace zgl

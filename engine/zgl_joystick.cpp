#include "engine/zgl_joystick.h"

namespace zgl {

int32_t joyCount = 0;

// Nothing registers a joystick, so there is never one to read.
void joy_Proc() {}

}  // namespace zgl

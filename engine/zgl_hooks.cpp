/*
 * Defines the hook table and its default sleep.
 */
#include "engine/zgl_hooks.h"

#include "platform/clock.h"

namespace zgl {

void hook_Sleep(uint32_t Milliseconds) { platform::SleepMs(Milliseconds); }

zglTHooks hooks;

}  // namespace zgl

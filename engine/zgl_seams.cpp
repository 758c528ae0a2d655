/*
 * Holds the hook table in use and its default sleep.
 */
#include "engine/zgl_seams.h"

#include "engine/zgl_utils.h"

namespace zgl {

void seam_Sleep(uint32_t Milliseconds) { u_Sleep(Milliseconds); }

zglTSeams seams;

}  // namespace zgl

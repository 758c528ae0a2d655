#pragma once
// Projection modes (2D orthographic, 3D perspective) and the scissor stack.
#include <cstdint>

namespace zgl {

void Set2DMode();
void Set3DMode(float FOVY = 45.0f);
// Re-applies the current projection mode.
void SetCurrentMode();

// Clips drawing to the rectangle (logical units) until the matching scissor_End; nested regions
// restore the outer one.
void scissor_Begin(int32_t X, int32_t Y, int32_t Width, int32_t Height, bool ConsiderCamera = true);
void scissor_End();

}  // namespace zgl

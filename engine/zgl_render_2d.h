#pragma once
// State every 2D draw shares: the batch that merges consecutive draws of one kind and texture,
// the clip rectangle and the off-screen tests.
#include <cstdint>
#include <vector>

namespace zgl {

struct zglTTexture;
using zglPTexture = zglTTexture*;

// 2D clip state.
extern bool render2dClip;
extern int32_t render2dClipX, render2dClipY, render2dClipW, render2dClipH;
extern int32_t render2dClipXW, render2dClipYH;
extern int32_t render2dClipR;

using zglTInScreen = bool (*)(float X, float Y, float W, float H, float Angle);
extern zglTInScreen sprite2d_InScreen;

struct zglTScissorRect {
  int32_t X, Y, W, H;
};
extern std::vector<zglTScissorRect> tScissor;
extern int32_t tSCount;

// Batch state.
extern bool b2dStarted;
extern bool b2dNew;
extern uint32_t b2dBatches;
extern uint32_t b2dCurMode;
extern uint32_t b2dCurFX;
extern uint32_t b2dCurBlend;
extern uint32_t b2dCurSmooth;
extern zglPTexture b2dCurTex;
extern uint32_t b2dCurBlendMode;
extern uint32_t b2dCurColorMode;

void batch2d_Begin();
void batch2d_End();
void batch2d_Flush();
// True when the caller must set its states and begin a new primitive.
bool batch2d_Check(uint32_t Mode, uint32_t FX, zglPTexture Texture);

bool sprite2d_InScreenSimple(float X, float Y, float W, float H, float Angle);
bool sprite2d_InScreenCamera(float X, float Y, float W, float H, float Angle);

// Sets the clip rectangle's size (its right and bottom edges follow).
void render2d_SetClipSize(int32_t Width, int32_t Height);
void render2d_ResetState();

}  // namespace zgl

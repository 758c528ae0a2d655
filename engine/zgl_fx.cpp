/*
 * Stores the 2D effect state and switches the GL blend and texture-environment state. A change of
 * blend or colour mode first flushes the 2D batch, so quads already queued draw with the old
 * state. The fx2d setters only write globals that drawing code reads later, and fx_ResetState
 * returns them to opaque white and zeros.
 */
#include "engine/zgl_fx.h"

#include "engine/zgl_direct3d.h"
#include "engine/zgl_direct3d_all.h"
#include "engine/zgl_render_2d.h"

namespace zgl {

zglTColorBytes fx2dColor = {255, 255, 255, 255};
// Points into fx2dColor itself, so writing through it changes the effect colour's alpha in place;
// reassigning the array keeps the pointer valid.
uint8_t* fx2dAlpha = &fx2dColor[3];
zglTColorBytes fx2dColorDef = {255, 255, 255, 255};
uint8_t* fx2dAlphaDef = &fx2dColorDef[3];
zglTColorBytes fx2dVCA1 = {255, 255, 255, 255}, fx2dVCA2 = {255, 255, 255, 255},
               fx2dVCA3 = {255, 255, 255, 255}, fx2dVCA4 = {255, 255, 255, 255};
float fx2dVX1 = 0, fx2dVX2 = 0, fx2dVX3 = 0, fx2dVX4 = 0;
float fx2dVY1 = 0, fx2dVY2 = 0, fx2dVY3 = 0, fx2dVY4 = 0;
float fx2dSX = 0, fx2dSY = 0;
float fx2dRPX = 0, fx2dRPY = 0;

namespace {

struct BlendFactors {
  GLenum src, dst;
};

BlendFactors FactorsOf(uint8_t mode) {
  switch (mode) {
    case FX_BLEND_ADD:
      return {GL_SRC_ALPHA, GL_ONE};
    case FX_BLEND_MULT:
      return {GL_ZERO, GL_SRC_COLOR};
    case FX_BLEND_BLACK:
      return {GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR};
    case FX_BLEND_WHITE:
      return {GL_ONE_MINUS_SRC_COLOR, GL_SRC_COLOR};
    case FX_BLEND_MASK:
      // Mask uses the same factors as multiply.
      return {GL_ZERO, GL_SRC_COLOR};
    default:
      return {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
  }
}

// Color is 0xRRGGBB: 0xFF8000 gives {255, 128, 0, alpha}, and bits above the lowest 24 are
// dropped.
zglTColorBytes ColorBytes(uint32_t color, uint8_t alpha) {
  return {static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8), static_cast<uint8_t>(color),
          alpha};
}

}  // namespace

void fx_SetBlendMode(uint8_t Mode, bool SeparateAlpha) {
  // The cached key packs mode and flag, e.g. ADD with separate alpha is 1 + 256 = 257, so toggling
  // only the flag also flushes.
  uint32_t key = Mode + 256u * (SeparateAlpha ? 1u : 0u);
  if (key != b2dCurBlendMode) {
    batch2d_Flush();
    b2dCurBlendMode = key;
  }
  // The GL factors are set on every call, even when the cached key did not change.
  BlendFactors f = FactorsOf(Mode);
  // Without oglSeparate, alpha is blended with the same factors as colour.
  if (SeparateAlpha && oglSeparate)
    glBlendFuncSeparate(f.src, f.dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  else
    glBlendFunc(f.src, f.dst);
}

void fx_SetColorMode(uint8_t Mode) {
  if (Mode != b2dCurColorMode) {
    batch2d_Flush();
    b2dCurColorMode = Mode;
  }
  // Any other mode value updates the cached mode but leaves the texture environment as it was.
  if (Mode == FX_COLOR_MIX) {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  } else if (Mode == FX_COLOR_SET) {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_PRIMARY_COLOR_ARB);
  }
}

// Only red, green and blue change; the current alpha is kept.
void fx2d_SetColor(uint32_t Color) { fx2dColor = ColorBytes(Color, fx2dColor[3]); }

void fx2d_SetVCA(uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, uint8_t a1, uint8_t a2, uint8_t a3,
                 uint8_t a4) {
  fx2dVCA1 = ColorBytes(c1, a1);
  fx2dVCA2 = ColorBytes(c2, a2);
  fx2dVCA3 = ColorBytes(c3, a3);
  fx2dVCA4 = ColorBytes(c4, a4);
}

void fx2d_SetScale(float scaleX, float scaleY) {
  fx2dSX = scaleX;
  fx2dSY = scaleY;
}

void fx2d_SetRotatingPivot(float X, float Y) {
  fx2dRPX = X;
  fx2dRPY = Y;
}

void fx_ResetState() {
  fx2dColor = {255, 255, 255, 255};
  fx2dColorDef = {255, 255, 255, 255};
  fx2dVCA1 = fx2dVCA2 = fx2dVCA3 = fx2dVCA4 = {255, 255, 255, 255};
  fx2dVX1 = fx2dVX2 = fx2dVX3 = fx2dVX4 = 0;
  fx2dVY1 = fx2dVY2 = fx2dVY3 = fx2dVY4 = 0;
  // Scale and pivot go back to zero, not one.
  fx2dSX = fx2dSY = 0;
  fx2dRPX = fx2dRPY = 0;
}

}  // namespace zgl

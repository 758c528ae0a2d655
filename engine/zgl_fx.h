/*
 * Declares the flag bits a 2D draw's FX word combines, the blend and colour mode numbers, and the
 * effect globals defined in zgl_fx.cpp.
 */
#pragma once
// The effect state every 2D draw reads: blend mode, colour mode, effect colour, per-vertex colours
// and alphas, per-vertex offsets, scale and rotation pivot.
#include <array>
#include <cstdint>

namespace zgl {

// Each flag is a single distinct bit so they can be or-ed: the FX2D bits are in the lowest byte,
// PR2D in the third, FX_BLEND and FX_COLOR above.
constexpr uint32_t FX2D_FLIPX = 0x000001;
constexpr uint32_t FX2D_FLIPY = 0x000002;
constexpr uint32_t FX2D_VCA = 0x000004;
constexpr uint32_t FX2D_VCHANGE = 0x000008;
constexpr uint32_t FX2D_SCALE = 0x000010;
constexpr uint32_t FX2D_RPIVOT = 0x000020;
constexpr uint32_t PR2D_FILL = 0x010000;
constexpr uint32_t PR2D_SMOOTH = 0x020000;
constexpr uint32_t FX_BLEND = 0x100000;
constexpr uint32_t FX_COLOR = 0x200000;

constexpr uint8_t FX_BLEND_NORMAL = 0;
constexpr uint8_t FX_BLEND_ADD = 1;
constexpr uint8_t FX_BLEND_MULT = 2;
constexpr uint8_t FX_BLEND_BLACK = 3;
constexpr uint8_t FX_BLEND_WHITE = 4;
constexpr uint8_t FX_BLEND_MASK = 5;

constexpr uint8_t FX_COLOR_MIX = 0;
constexpr uint8_t FX_COLOR_SET = 1;

// Red, green, blue, alpha.
using zglTColorBytes = std::array<uint8_t, 4>;

// fx2dAlpha and fx2dAlphaDef point at the alpha bytes of fx2dColor and fx2dColorDef.
extern zglTColorBytes fx2dColor;
extern uint8_t* fx2dAlpha;
extern zglTColorBytes fx2dColorDef;
extern uint8_t* fx2dAlphaDef;
extern zglTColorBytes fx2dVCA1, fx2dVCA2, fx2dVCA3, fx2dVCA4;
extern float fx2dVX1, fx2dVX2, fx2dVX3, fx2dVX4;
extern float fx2dVY1, fx2dVY2, fx2dVY3, fx2dVY4;
extern float fx2dSX, fx2dSY;
extern float fx2dRPX, fx2dRPY;

// SeparateAlpha defaults to true, so a plain call blends destination alpha separately where
// oglSeparate allows.
void fx_SetBlendMode(uint8_t Mode, bool SeparateAlpha = true);
void fx_SetColorMode(uint8_t Mode);
void fx2d_SetColor(uint32_t Color);
void fx2d_SetVCA(uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, uint8_t a1, uint8_t a2, uint8_t a3,
                 uint8_t a4);
void fx2d_SetScale(float scaleX, float scaleY);
void fx2d_SetRotatingPivot(float X, float Y);

void fx_ResetState();

}  // namespace zgl

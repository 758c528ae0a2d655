#pragma once
// Text with engine fonts: single lines aligned on a point, text laid out in a rectangle with word
// wrap, justification and clipping, and a typewriter limit on the characters drawn.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/zgl_font.h"
#include "engine/zgl_types.h"

namespace zgl {

inline constexpr uint32_t TEXT_HALIGN_LEFT = 0x1;
inline constexpr uint32_t TEXT_HALIGN_CENTER = 0x2;
inline constexpr uint32_t TEXT_HALIGN_RIGHT = 0x4;
inline constexpr uint32_t TEXT_HALIGN_JUSTIFY = 0x8;
inline constexpr uint32_t TEXT_VALIGN_TOP = 0x10;
inline constexpr uint32_t TEXT_VALIGN_CENTER = 0x20;
inline constexpr uint32_t TEXT_VALIGN_BOTTOM = 0x40;
inline constexpr uint32_t TEXT_CLIP_RECT = 0x80;
inline constexpr uint32_t TEXT_FX_VCA = 0x100;
inline constexpr uint32_t TEXT_FX_LENGTH = 0x200;

struct zglTTextWord {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t W = 0;
  std::string Str;
};

// The text state (main thread only).
extern uint8_t textRGBA[4];
extern float textScale;
extern float textStep;
extern int32_t textLength;
extern zglTPoint2D* textLCoord;
extern zglTCharDesc* textLCharDesc;
extern std::vector<zglTTextWord> textWords;  // the last layout
extern int32_t textWordsCount;
extern int32_t textLinesCount;

void text_Draw(zglPFont Font, float X, float Y, const std::string& Text, uint32_t Flags = 0);
void text_DrawEx(zglPFont Font, float X, float Y, float Scale, float Step, const std::string& Text,
                 uint8_t Alpha = 255, uint32_t Color = 0xFFFFFF, uint32_t Flags = 0);
void text_DrawInRect(zglPFont Font, const zglTRect& Rect, const std::string& Text, uint32_t Flags = 0);
void text_DrawInRectEx(zglPFont Font, const zglTRect& Rect, float Scale, float Step, const std::string& Text,
                       uint8_t Alpha = 255, uint32_t Color = 0xFFFFFF, uint32_t Flags = 0);
void text_CalcRect(zglPFont Font, const zglTRect& Rect, const std::string& Text, uint32_t Flags = 0);
// Width of the widest line in font pixels, unscaled.
float text_GetWidth(zglPFont Font, const std::string& Text, float Step = 0);
float text_GetHeight(zglPFont Font, float Width, const std::string& Text, float Scale = 1, float Step = 0);
void textFx_SetLength(int32_t Length, zglTPoint2D* LastCoord = nullptr, zglTCharDesc* LastCharDesc = nullptr);

// Back to white, scale 1, step 0, no limit, and an empty layout.
void text_ResetState();

}  // namespace zgl

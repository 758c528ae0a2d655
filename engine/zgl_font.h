#pragma once
// Engine bitmap fonts: a ".zfi" description (metrics and texture coordinates of every glyph) and
// its page pictures "<name>-page<n>.<ext>" beside it. The loaded fonts are kept in a list that the
// engine empties at shutdown.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/zgl_textures.h"
#include "engine/zgl_types.h"

namespace zgl {

inline constexpr const char* ZGL_FONT_INFO = "ZGL_FONT_INFO";

// The glyph a font shows for a character it has no glyph of: the replacement character. A text
// with a letter the font lacks keeps that letter's place and shows that something is there.
inline constexpr uint32_t FONT_PLACEHOLDER = 0xFFFD;

// Whether a character without a glyph stands in the text as the placeholder: every character
// but the controls, the invisible format marks and the second half of a UTF-16 pair (whose
// first half already stands for the pair).
bool font_ShowsPlaceholder(uint32_t Code);

struct zglTCharDesc {
  uint16_t Page = 0;
  uint8_t Width = 0;
  uint8_t Height = 0;
  int32_t ShiftX = 0;
  int32_t ShiftY = 0;
  int32_t ShiftP = 0;             // advance of the pen
  zglTPoint2D TexCoords[4] = {};  // top-left, top-right, bottom-right, bottom-left
};
using zglPCharDesc = zglTCharDesc*;

struct zglTFont;
using zglPFont = zglTFont*;

struct zglTFont {
  struct {
    uint16_t Pages = 0;
    uint16_t Chars = 0;
  } Count;
  std::vector<zglPTexture> Pages;              // nil where a page picture was not found
  std::array<zglPCharDesc, 65536> CharDesc{};  // by code point; nil: no glyph
  int32_t MaxHeight = 0;
  int32_t MaxShiftY = 0;
  uint8_t Padding[4] = {};  // left, top, right, bottom
  zglPFont prev = nullptr;
  zglPFont next = nullptr;
};

struct zglTFontManager {
  int32_t Count = 0;
  zglTFont First;  // sentinel: First.next is the first font
};

extern zglTFontManager managerFont;

zglPFont font_Add();
// Deletes the page textures, the glyphs and the record, and clears the pointer; nil: nothing.
void font_Del(zglPFont& Font);
// A font with its pages, or nil (logged) when the file is missing or not a font description.
zglPFont font_LoadFromFile(const std::string& FileName);
// The name of a page's picture without its extension: "<folder><name>-page<n>" beside the font
// description FileName (a page not found is told as this name with ".png").
std::string font_PageStem(const std::string& FileName, int Page);
// Reads a description from the block's position into Font (a new font when nil). When the data do
// not start with ZGL_FONT_INFO, a font made here is deleted again and Font is nil.
void font_Load(zglPFont& Font, zglTMemory& Memory);

// Fills the application core's font hooks: the shutdown count and freeing of fonts and the
// MANAGER_FONT query.
void font_StartUp();

}  // namespace zgl

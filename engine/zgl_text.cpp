/*
 * Draws text with a bitmap font and lays it out in rectangles. text_Draw walks the UTF-8 string by
 * 1-based positions, emitting one quad per glyph and switching page textures as needed, and
 * text_GetWidth measures lines the same way. text_CalcRect splits text into words and lines in the
 * shared textWords array, which text_DrawInRect then draws word by word. The colour, scale and
 * step globals are set by the Ex variants for one call only.
 */
#include "engine/zgl_text.h"

#include <algorithm>

#include "engine/zgl_direct3d_all.h"
#include "engine/zgl_fx.h"
#include "engine/zgl_render_2d.h"
#include "engine/zgl_sprite_2d.h"
#include "engine/zgl_utils.h"
#include "platform/rounding.h"

namespace zgl {

uint8_t textRGBA[4] = {255, 255, 255, 255};
float textScale = 1;
float textStep = 0;
int32_t textLength = 0;
zglTPoint2D* textLCoord = nullptr;
zglTCharDesc* textLCharDesc = nullptr;
// Grows by 1024 entries when a layout needs more; only the first textWordsCount entries are valid
// after text_CalcRect.
std::vector<zglTTextWord> textWords(1024);
int32_t textWordsCount = 0;
int32_t textLinesCount = 0;

namespace {

// The glyph of a character, or the font's placeholder for one it lacks (none when the font has
// no placeholder either, or the character stands for nothing visible).
zglPCharDesc GlyphOf(const zglTFont& font, uint32_t code) {
  // Codes beyond the table or without a glyph fall back to the placeholder only when
  // font_ShowsPlaceholder allows it.
  zglPCharDesc glyph = code < font.CharDesc.size() ? font.CharDesc[code] : nullptr;
  if (glyph == nullptr && font_ShowsPlaceholder(code)) glyph = font.CharDesc[FONT_PLACEHOLDER];
  return glyph;
}

bool PagesReady(const zglTFont& font) {
  return std::none_of(font.Pages.begin(), font.Pages.end(), [](zglPTexture p) { return p == nullptr; });
}

void ResetDrawState() {
  textRGBA[0] = textRGBA[1] = textRGBA[2] = textRGBA[3] = 255;
  textScale = 1;
  textStep = 0;
}

void SetDrawColour(uint32_t color, uint8_t alpha) {
  textRGBA[0] = static_cast<uint8_t>(color >> 16);
  textRGBA[1] = static_cast<uint8_t>(color >> 8);
  textRGBA[2] = static_cast<uint8_t>(color);
  textRGBA[3] = alpha;
}

int32_t Round(double value) { return platform::RoundToInt(value); }

}  // namespace

float text_GetWidth(zglPFont Font, const std::string& Text, float Step) {
  if (!Font) return 0;
  float widest = 0, line = 0;
  int32_t pos = 1;
  const int32_t length = static_cast<int32_t>(Text.size());
  // Step is added after every glyph, a line's last included; line feeds start a new line, and the
  // widest line is returned, so "ab\nc" measures the wider of ab and c.
  while (pos <= length) {
    int32_t next = pos + 1;
    uint32_t code = utf8_GetID(Text, pos, &next);
    pos = next;
    if (code == 10) {
      widest = std::max(widest, line);
      line = 0;
      continue;
    }
    if (zglPCharDesc glyph = GlyphOf(*Font, code)) line += glyph->ShiftP + Step;
  }
  return std::max(widest, line);
}

void text_Draw(zglPFont Font, float X, float Y, const std::string& Text, uint32_t Flags) {
  if (Text.empty() || !Font || !PagesReady(*Font)) return;
  const float s = textScale;
  Y -= Font->MaxShiftY * s;
  // Alignment uses the widest line, rounded before scaling, so every line of a multi-line text
  // shifts by the same amount.
  if (Flags & (TEXT_HALIGN_CENTER | TEXT_HALIGN_RIGHT)) {
    float width = text_GetWidth(Font, Text, textStep);
    if (Flags & TEXT_HALIGN_CENTER)
      X -= Round(width / 2) * s;
    else
      X -= Round(width) * s;
  }
  if (Flags & TEXT_VALIGN_CENTER)
    Y -= (Font->MaxHeight / 2) * s;
  else if (Flags & TEXT_VALIGN_BOTTOM)
    Y -= Font->MaxHeight * s;
  const float lineStart = X;
  const uint8_t* P = Font->Padding;
  const float m = static_cast<float>(Font->MaxHeight);
  const zglTColorBytes* vca[4] = {&fx2dVCA1, &fx2dVCA2, &fx2dVCA3, &fx2dVCA4};

  zglPTexture bound = nullptr;
  int32_t count = 0;
  bool drawnAny = false, lastHadGlyph = false;
  zglPCharDesc lastGlyph = nullptr;
  zglTPoint2D lastCorner{};
  int32_t pos = 1;
  const int32_t length = static_cast<int32_t>(Text.size());
  while (pos <= length) {
    // The raw byte is tested before decoding, so X and Y move to the next line before the line
    // feed itself is counted.
    if (Text[pos - 1] == '\n') {
      X = lineStart;
      Y += Font->MaxHeight * s;
    }
    int32_t next = pos + 1;
    uint32_t code = utf8_GetID(Text, pos, &next);
    pos = next;
    ++count;
    // Every decoded character counts, glyph or not. The first one past textLength reports the last
    // drawn glyph's top-left corner plus left and top padding, and its description only if the
    // character just before had a glyph.
    if ((Flags & TEXT_FX_LENGTH) && count > textLength) {
      if (!drawnAny) break;
      if (textLCoord) *textLCoord = {lastCorner.X + P[0] * s, lastCorner.Y + P[1] * s};
      if (textLCharDesc && lastHadGlyph) *textLCharDesc = *lastGlyph;
      break;
    }
    zglPCharDesc glyph = GlyphOf(*Font, code);
    lastHadGlyph = glyph != nullptr;
    if (!glyph) continue;
    zglPTexture page = Font->Pages[glyph->Page];
    // A glyph on another page closes the current list and opens one bound to that page.
    if (page != bound) {
      if (bound) sprite2d_EndQuads();
      sprite2d_BeginQuads(page, FX_BLEND);
      bound = page;
    }
    // Padding widens the quad on the left, top, right and bottom; MaxHeight - Height puts every
    // glyph's bottom at MaxHeight before ShiftY moves it.
    const float left = X + (glyph->ShiftX - P[0]) * s;
    const float right = X + (glyph->Width + glyph->ShiftX + P[2]) * s;
    const float top = Y + (m - glyph->Height + glyph->ShiftY - P[1]) * s;
    const float bottom = Y + (m + glyph->ShiftY + P[3]) * s;
    const zglTPoint2D corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (int k = 0; k < 4; ++k) {
      if (Flags & TEXT_FX_VCA)
        glColor4ubv(vca[k]->data());
      else
        glColor4ubv(textRGBA);
      glTexCoord2f(glyph->TexCoords[k].X, glyph->TexCoords[k].Y);
      glVertex2f(corners[k].X, corners[k].Y);
    }
    drawnAny = true;
    lastGlyph = glyph;
    lastCorner = corners[0];
    X += (glyph->ShiftP + textStep) * s;
  }
  if (bound) sprite2d_EndQuads();
}

void text_DrawEx(zglPFont Font, float X, float Y, float Scale, float Step, const std::string& Text,
                 uint8_t Alpha, uint32_t Color, uint32_t Flags) {
  SetDrawColour(Color, Alpha);
  textScale = Scale;
  textStep = Step;
  text_Draw(Font, X, Y, Text, Flags);
  // Restores the defaults (white, scale 1, step 0), not values the caller may have set earlier.
  ResetDrawState();
}

void text_CalcRect(zglPFont Font, const zglTRect& Rect, const std::string& Text, uint32_t Flags) {
  if (Text.empty() || !Font) return;
  const float s = textScale;
  // Lines lie in a 1-pixel inset: words start at Rect.X + 1 and lines end at Rect.X + Rect.W - 1.
  // y starts one line above because endLine adds a line before placing words.
  const int32_t lineHeight = Round(Font->MaxHeight * s);
  const int32_t right = Round(Rect.X + Rect.W - 1);
  const int32_t x0 = Round(Rect.X) + 1;
  int32_t y = Round(Rect.Y) + 1 - lineHeight;
  textWordsCount = 0;
  textLinesCount = 0;
  int32_t lineFirst = 0;
  int32_t lineWidth = 0;
  bool stop = false;

  auto alignLine = [&](bool wrapped) {
    const int32_t count = textWordsCount - lineFirst;
    if (count == 0) return;
    zglTTextWord& last = textWords[textWordsCount - 1];
    // Free pixels are spread over the gaps: 3 words with 5 free pixels shift words 1 and 2 by 1
    // and 2, then again (free 1), and the last word takes the final pixel, ending flush right.
    if ((Flags & TEXT_HALIGN_JUSTIFY) && wrapped && count >= 2) {
      const int32_t gaps = count - 1;
      int32_t free = right - (last.X + last.W);
      while (gaps < free) {
        for (int32_t k = 1; k <= gaps; ++k) textWords[lineFirst + k].X += k;
        free = right - (last.X + last.W);
      }
      last.X += free;
    } else if (Flags & (TEXT_HALIGN_CENTER | TEXT_HALIGN_RIGHT)) {
      int32_t shift = right - (last.X + last.W);
      if (Flags & TEXT_HALIGN_CENTER) shift /= 2;
      for (int32_t i = lineFirst; i < textWordsCount; ++i) textWords[i].X += shift;
    }
  };
  auto endLine = [&](bool wrapped) {
    y += lineHeight;
    int32_t x = x0;
    for (int32_t i = lineFirst; i < textWordsCount; ++i) {
      textWords[i].X = x;
      textWords[i].Y = y;
      x += textWords[i].W;
    }
    alignLine(wrapped);
    ++textLinesCount;
    lineFirst = textWordsCount;
    lineWidth = 0;
    // With TEXT_CLIP_RECT, layout stops once another line would no longer fit in Rect.H.
    if ((Flags & TEXT_CLIP_RECT) && (textLinesCount + 1) * Font->MaxHeight * s > Rect.H) stop = true;
  };

  const size_t n = Text.size();
  size_t start = 0;
  while (!stop && start < n) {
    size_t body = start;
    while (body < n && Text[body] == ' ') ++body;
    size_t end = body;
    while (end < n && Text[end] != ' ' && Text[end] != '\n') ++end;
    if (end + 1 == n && Text[end] == '\n') end = n;  // the last word keeps a final line feed
    if (end > start) {
      const std::string word = Text.substr(start, end - start);
      const int32_t width = Round(text_GetWidth(Font, word, textStep) * s);
      // A word that overflows Rect.W - 2 moves to a new line without its leading spaces; a word
      // too wide for an empty line is kept there anyway.
      if (lineWidth + width > Rect.W - 2 && textWordsCount > lineFirst) {
        endLine(true);
        start = body;
        continue;
      }
      if (textWordsCount >= static_cast<int32_t>(textWords.size())) textWords.resize(textWords.size() + 1024);
      textWords[textWordsCount++] = zglTTextWord{0, 0, width, word};
      lineWidth += width;
    }
    if (end >= n) {
      endLine(false);
      break;
    }
    if (Text[end] == '\n') {
      endLine(false);
      start = end + 1;
    } else {
      start = end;
    }
  }

  if (textWordsCount > 0 && (Flags & (TEXT_VALIGN_CENTER | TEXT_VALIGN_BOTTOM))) {
    // dy moves the last line's bottom to the rectangle's bottom edge; centring takes half of it.
    int32_t dy = Round(Rect.Y + Rect.H - 1 - (Font->MaxHeight * s + textWords[textWordsCount - 1].Y));
    if (Flags & TEXT_VALIGN_CENTER) dy /= 2;
    for (int32_t i = 0; i < textWordsCount; ++i) textWords[i].Y += dy;
  }
}

void text_DrawInRect(zglPFont Font, const zglTRect& Rect, const std::string& Text, uint32_t Flags) {
  if (Text.empty() || !Font) return;
  text_CalcRect(Font, Rect, Text, Flags);
  const int32_t limit = textLength;
  int32_t used = 0;
  for (int32_t i = 0; i < textWordsCount; ++i) {
    const zglTTextWord& word = textWords[i];
    if (Flags & TEXT_FX_LENGTH) {
      // Each word gets the characters still left under the limit; used counts characters through
      // utf8_Length, and the words past the limit are skipped.
      if (used > limit) break;
      textLength = limit - used;
    }
    text_Draw(Font, static_cast<float>(word.X), static_cast<float>(word.Y), word.Str,
              Flags & (TEXT_FX_VCA | TEXT_FX_LENGTH));
    used += utf8_Length(word.Str);
  }
}

void text_DrawInRectEx(zglPFont Font, const zglTRect& Rect, float Scale, float Step, const std::string& Text,
                       uint8_t Alpha, uint32_t Color, uint32_t Flags) {
  SetDrawColour(Color, Alpha);
  textScale = Scale;
  textStep = Step;
  text_DrawInRect(Font, Rect, Text, Flags);
  ResetDrawState();
}

float text_GetHeight(zglPFont Font, float Width, const std::string& Text, float Scale, float Step) {
  if (!Font || Text.empty()) return 0;
  textScale = Scale;
  textStep = Step;
  // Layout at zero height and left alignment; the height is one line plus the distance from the
  // first line's Y to the last line's.
  text_CalcRect(Font, zglTRect{0, 0, Width, 0}, Text, TEXT_HALIGN_LEFT);
  float height = Scale * Font->MaxHeight;
  if (textWordsCount > 0) height += textWords[textWordsCount - 1].Y - textWords[0].Y;
  textScale = 1;
  textStep = 0;
  return height;
}

void textFx_SetLength(int32_t Length, zglTPoint2D* LastCoord, zglTCharDesc* LastCharDesc) {
  // Later draws that reach the limit write through these pointers, so their targets must stay
  // valid until they are replaced.
  textLength = Length;
  textLCoord = LastCoord;
  textLCharDesc = LastCharDesc;
}

void text_ResetState() {
  ResetDrawState();
  textLength = 0;
  textLCoord = nullptr;
  textLCharDesc = nullptr;
  textWords.assign(1024, zglTTextWord{});
  textWordsCount = 0;
  textLinesCount = 0;
}

}  // namespace zgl

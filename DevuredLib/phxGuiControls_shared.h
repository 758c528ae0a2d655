#pragma once
// What the standard controls' files share; only those files include it.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxSkin.h"

namespace phxGuiControls {

// Draws a skin element stretched over Size at the rectangle's top-left corner, then flushes.
void DrawElement(phxSkin::TPHXSkinElement* Element, TPHXGuiRenderer* Renderer, float X, float Y,
                 const TVector2f& Size, float Alpha);

// The longest start of Text that is at most Width wide in the font: whole characters (a surrogate
// pair is never split). Text itself when it fits.
std::u16string StartThatFits(phxFont::TPHXFont& Font, const std::u16string& Text, float Width);
// Text when it fits in Width; else its longest start that fits with "..." after it (only "..."
// where not even one character does). Names and items longer than their frame end so.
std::u16string CutToFit(phxFont::TPHXFont& Font, const std::u16string& Text, float Width);

// Value + Delta, held within the 32-bit range: positions, carets and selections read from files
// may lie at its very ends.
inline int32_t AddSaturated(int32_t Value, int64_t Delta) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{Value} + Delta, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace phxGuiControls

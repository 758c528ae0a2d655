#pragma once
// What the standard controls' files share; only those files include it.
#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxSkin.h"

namespace phxGuiControls {

// Draws a skin element stretched over Size at the rectangle's top-left corner, then flushes.
void DrawElement(phxSkin::TPHXSkinElement* Element, TPHXGuiRenderer* Renderer, float X, float Y,
                 const TVector2f& Size, float Alpha);

}  // namespace phxGuiControls

/*
 * Thin wrappers over the image's Draw at scale 1, angle 0, white, with normal blending; they
 * differ only in the boolean that selects top-left or centred placement. A stretched draw goes
 * through the engine's cut sprite.
 */
#include "scene/phxHiddenObject_patterns.h"
#include "DevuredLib/phxEngineLink.h"

namespace phxHiddenObject {

void DrawPatternAt(phxImage::TPHXImage* Image, int32_t Index, float X, float Y, int32_t Alpha) {
  Image->Draw(X, Y, Index, 1, 0, Alpha, 0xFFFFFF, true, phxImage::dfNormal, phxImage::FX_BLEND, 1, 1);
}

void DrawPatternCentred(phxImage::TPHXImage* Image, int32_t Index, float X, float Y, int32_t Alpha) {
  Image->Draw(X, Y, Index, 1, 0, Alpha, 0xFFFFFF, false, phxImage::dfNormal, phxImage::FX_BLEND, 1, 1);
}

void StretchPattern(phxImage::TPHXImage* Image, int32_t Index, float X, float Y, float W, float H,
                    int32_t Alpha, uint32_t FX) {
  // Alpha is masked to its low byte, so 256 draws as 0.
  phxEngineLink::EngineLink().DrawCutSprite(Image->GetTexture(), X, Y, W, H, 0, Image->PatternRect(Index),
                                            uint8_t(Alpha & 0xFF), FX);
}

}  // namespace phxHiddenObject

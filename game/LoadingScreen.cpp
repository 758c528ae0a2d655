#include "game/LoadingScreen.h"

#include <algorithm>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxImage.h"
#include "game/Game.h"
#include "platform/rounding.h"
#include "scene/phxHiddenObject_translations.h"

namespace LoadingScreen {

using namespace Game_Main;

TLoadingBar::TLoadingBar(AsphyreSprite::TSprite* AParent, phxImage::TPHXImage* AImage) : TSprite(AParent) {
  SetImage(AImage);
  SetPatternName("loading_bar");
  SetPos(421, 385);
  SetDrawSempre(true);
}

void TLoadingBar::doMove(float MoveCount) {
  TSprite::doMove(MoveCount);
  TColor4f color = GetColor();
  color.Alpha = FAlpha;
  SetColor(color);
}

int32_t TLoadingBar::FilledWidth(int32_t Percent) const {
  if (!GetImage()) return 0;
  const int32_t width = GetImage()->GetWidth();
  return platform::RoundToInt(width * std::clamp(Percent, 0, 100) / 100.0);
}

void TLoadingBar::doDraw() {
  phxImage::TPHXImage* image = GetImage();
  if (!image) return;
  const int32_t percent = (Game && Game->GetLoading()) ? LoadingQtde : 100;
  const TRecti area{0, FilledWidth(percent), 1, image->GetHeight()};
  image->DrawArea(platform::RoundToInt(GetX()), platform::RoundToInt(GetY()), area, GetPatternIndex(),
                  0xFFFFFF, static_cast<uint8_t>(platform::RoundToInt(FAlpha * 255)));
}

TClickToContinueText::TClickToContinueText(AsphyreSprite::TSprite* AParent, TLoadingBar* ALoadingBar)
    : TSprite(AParent), FLoadingBar(ALoadingBar) {}

void TClickToContinueText::doMove(float MoveCount) {
  TSprite::doMove(MoveCount);
  if (FSome && FLoadingBar->GetColor().Alpha <= 0) Dead();
}

const char* TClickToContinueText::Tag() {
  return (Game && Game->GetLoading()) ? "loading" : "clicktocontinue";
}

void TClickToContinueText::doDraw() {
  if (!DefaultFont || !FLoadingBar->GetImage()) return;
  const std::u16string text = phxClasses::Utf8ToUtf16(
      phxHiddenObject::TPHXGuiTranslations::TranslateTag(Game ? Game->GetTranslations() : nullptr, Tag()));
  const float alpha = FLoadingBar->GetColor().Alpha * FLoadingBar->GetColor().Alpha;
  const float width = static_cast<float>(FLoadingBar->GetImage()->GetWidth());
  const float height = static_cast<float>(FLoadingBar->GetImage()->GetHeight());
  const float x = FLoadingBar->GetX(), y = FLoadingBar->GetY();
  DefaultFont->TextOut(TRectf{x + 2, x + 2 + width, y + 2, y + 2 + height}, text, taCenter,
                       TColor4f{0, 0, 0, alpha}, 1.0f);
  DefaultFont->TextOut(TRectf{x, x + width, y, y + height}, text, taCenter, TColor4f{1, 1, 1, alpha}, 1.0f);
}

}  // namespace LoadingScreen

#pragma once
// The sprites of the loading screen: the loading bar, which fills with the count of loaded items,
// and the text under it ("loading", then "click to continue").
#include <cstdint>

#include "DevuredLib/AsphyreSprite.h"

namespace LoadingScreen {

class TLoadingBar : public AsphyreSprite::TSprite {
 public:
  // Shows the pattern "loading_bar" of the image AImage at (421, 385).
  TLoadingBar(AsphyreSprite::TSprite* AParent, phxImage::TPHXImage* AImage);

  void doMove(float MoveCount) override;
  // The part of the image from (0, 1) to the loaded fraction of its width; the whole image once
  // loading is over. LoadingQtde is read as a percentage and capped at 100.
  void doDraw() override;
  void Some() { FSome = true; }
  bool GetSome() const { return FSome; }
  float GetAlpha() const { return FAlpha; }
  void SetAlpha(float Value) { FAlpha = Value; }
  // The width of the area drawn for a loaded percentage.
  int32_t FilledWidth(int32_t Percent) const;

 private:
  bool FSome = false;
  float FAlpha = 1.0f;
};

class TClickToContinueText : public AsphyreSprite::TSprite {
 public:
  TClickToContinueText(AsphyreSprite::TSprite* AParent, TLoadingBar* ALoadingBar);

  // Dies when told to and the bar has faded out.
  void doMove(float MoveCount) override;
  // The translation of "loading" while loading, else of "clicktocontinue", centred on the bar
  // with a black shadow 2 pixels below right, at the square of the bar's alpha.
  void doDraw() override;
  // The tag shown now.
  static const char* Tag();
  void SetSome(bool Value) { FSome = Value; }

 private:
  bool FSome = false;
  TLoadingBar* FLoadingBar;
};

}  // namespace LoadingScreen

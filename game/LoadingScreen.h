#pragma once
// The sprites of the loading screen: the loading bar, which fills with the count of loaded items,
// and the text under it ("loading", then "click to continue").
#include <cstdint>

#include <memory>

#include "DevuredLib/AsphyreSprite.h"
#include "engine/zgl_textures.h"
#include "game/GameScreenEX.h"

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

// The loading screen (screen 1): the game finishes its start-up loading behind it, the bar filling
// as items load; then a click leads to the main menu.
class TScreen_Loading : public GameScreenEX::TPHXGameScreenEX {
 public:
  TScreen_Loading(phxTemplate::TPHXScreenManager* Manager, uint32_t Ident, void* Data = nullptr);
  ~TScreen_Loading() override;

  void Init() override;
  void Update(float MoveCount) override;
  void Render() override;
  void Show() override;
  void Hide() override;
  // Any button leads to the main menu once loading is over.
  void MousePressed(int32_t X, int32_t Y, phxEvents::TPHXShiftStates Shift, int32_t Button) override;

  TLoadingBar* GetLoadingBar() const { return FLoadingBar; }
  TClickToContinueText* GetClickToContinueText() const { return FClickToContinueText; }

 private:
  TLoadingBar* FLoadingBar = nullptr;
  TClickToContinueText* FClickToContinueText = nullptr;
  std::unique_ptr<AsphyreSprite::TSpriteEngine> FSpriteEngine;
  bool JaBrilhou = false;
  zgl::zglPTexture FBackground = nullptr;
};

// The loading screen shown now, and the images it shows.
extern TScreen_Loading* FLoading;
extern phxImage::TPHXImage* FLoadingBarImage;
extern phxImage::TPHXImage* FLoadingLogo;

}  // namespace LoadingScreen

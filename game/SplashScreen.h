#pragma once
// The splash screen (screen 0): the logo pictures "logos/splash1.jpg", "splash2.jpg", ... one
// after another, each fading in for a second, held for three and fading out for one; a click
// makes the rest of the picture ten times faster. Then the loading screen follows.
#include <cstdint>

#include "engine/zgl_textures.h"
#include "game/GameScreenEX.h"

namespace SplashScreen {

class TScreen_Splash : public GameScreenEX::TPHXGameScreenEX {
 public:
  TScreen_Splash(phxTemplate::TPHXScreenManager* Manager, uint32_t Ident, void* Data = nullptr);
  ~TScreen_Splash() override;

  void Init() override;
  void Update(float MoveCount) override;
  void Render() override;
  void Show() override;
  // Frees the picture and registers the loading screen, which the manager then shows.
  void Hide() override;

  int32_t GetLogo() const { return FLogo; }
  float GetSpeed() const { return FSpeed; }
  float GetAlpha() const { return FAlpha; }
  // 1 fading in, 3 holding, 2 fading out, 0 done.
  int32_t GetAlphaUD() const { return FAlphaUD; }
  bool GetCompletou() const { return FCompletou; }
  zgl::zglPTexture GetSplash() const { return FSplash; }

 private:
  void NextPicture();

  zgl::zglPTexture FSplash = nullptr;
  float FTickCount = 0;
  bool FSplashSaindo = false;
  int32_t FLogo = 1;
  float FSpeed = 1;
  float FAlpha = 0;
  int32_t FAlphaUD = 1;
  bool FCompletou = false;
  float FFirstTick = 0;
};

}  // namespace SplashScreen

/*
 * Shows the logos through a small state machine held in FAlphaUD. Update raises FAlpha to 255
 * (state 1), holds while FTickCount reaches 3 (state 3), then lowers FAlpha to 0 (state 2). After
 * that, NextPicture loads the next numbered file, or sets state 0 and exits when there is none.
 * FSpeed scales every step: a click sets it to 10, and NextPicture puts it back to 1 for each new
 * picture. Render draws the current texture with FAlpha as its opacity.
 */
#include "game/SplashScreen.h"

#include <string>

#include "engine/zgl_file.h"
#include "engine/zgl_fx.h"
#include "engine/zgl_mouse.h"
#include "engine/zgl_sprite_2d.h"
#include "engine/zgl_timers.h"
#include "game/Game.h"
#include "game/GameScreens.h"
#include "game/LoadingScreen.h"
#include "platform/rounding.h"

namespace SplashScreen {

using namespace Game_Main;

namespace {
std::string SplashFile(int32_t ALogo) { return DataFolder + "logos/splash" + std::to_string(ALogo) + ".jpg"; }
}  // namespace

TScreen_Splash::TScreen_Splash(phxTemplate::TPHXScreenManager* Manager, uint32_t Ident, void* Data)
    : TPHXGameScreenEX(Manager, Ident, Data) {}

TScreen_Splash::~TScreen_Splash() {
  if (FSplash) zgl::tex_Del(FSplash);
}

void TScreen_Splash::Init() {
  TPHXGameScreenEX::Init();
  FLogo = 1;
  FSpeed = 1.0f;
  FFirstTick = 0;
  // Picture 1 is loaded here, so NextPicture starts its search at number 2.
  FSplash = zgl::tex_LoadFromFile(DataFolder + "logos/" + Splash1, zgl::TEX_NO_COLORKEY, zgl::TEX_DEFAULT_2D);
  FAlpha = 0;
  FAlphaUD = 1;
  FCompletou = false;
  SetTransitionOffTime(0);
  zgl::timer_Reset();
}

void TScreen_Splash::Show() {
  TPHXGameScreenEX::Show();
  FTickCount = 0;
  FSplashSaindo = false;
  zgl::timer_Reset();
  SetTransitionOnTime(4.0f);
}

void TScreen_Splash::NextPicture() {
  FLogo += 1;
  const std::string next = SplashFile(FLogo);
  if (zgl::file_Exists(next)) {
    if (FSplash) zgl::tex_Del(FSplash);
    FSplash = zgl::tex_LoadFromFile(next, zgl::TEX_NO_COLORKEY, zgl::TEX_DEFAULT_2D);
    FAlphaUD = 1;
    FSpeed = 1.0f;
    return;
  }
  // Example: with only splash1 to splash3, FLogo becomes 4 after the third fades out. No file
  // exists, so state 0 stops all fading in Update, and the screen leaves for the loading screen.
  FAlphaUD = 0;
  FCompletou = true;
  FSplashSaindo = true;
  ExitScreen(GameScreens::ScreenLoading);
}

void TScreen_Splash::Update(float MoveCount) {
  TPHXGameScreenEX::Update(MoveCount);
  FFirstTick += MoveCount;
  switch (FAlphaUD) {
    case 1:
      // At FSpeed 1 a fade spans one unit of MoveCount, and at 10 it spans a tenth. For example,
      // 250 + 0.05 × 255 gives 262.75, which is cut to 255, and the hold begins.
      FAlpha += MoveCount * 255 * FSpeed;
      if (FAlpha > 255) {
        FAlpha = 255;
        FAlphaUD = 3;
      }
      break;
    case 2:
      FAlpha -= MoveCount * 255 * FSpeed;
      if (FAlpha < 0) {
        FAlpha = 0;
        NextPicture();
      }
      break;
    case 3:
      FTickCount += MoveCount * FSpeed;
      if (FTickCount >= 3.0f) {
        FAlphaUD = 2;
        FTickCount = 0;
      }
      break;
    default:
      break;
  }
  if (zgl::mouse_Click(0)) FSpeed = 10.0f;
}

// The picture follows its fade value, so each logo fades in from black and out to it.
void TScreen_Splash::Render() {
  // Nothing is drawn until a little time has passed since Init, nor while there is no texture.
  if (!(FFirstTick > 0.01f) || !FSplash) return;
  zgl::asprite2d_Draw(FSplash, 160, 0, 1024, 768, 0, 1, static_cast<uint8_t>(platform::RoundToInt(FAlpha)),
                      zgl::FX_BLEND);
}

void TScreen_Splash::Hide() {
  TPHXGameScreenEX::Hide();
  if (FSplash) zgl::tex_Del(FSplash);
  if (GetManager()) GetManager()->Add<LoadingScreen::TScreen_Loading>(GameScreens::ScreenLoading);
}

}  // namespace SplashScreen

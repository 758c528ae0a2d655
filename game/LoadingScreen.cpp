/*
 * Runs the loading screen: Init builds a sprite engine holding the bar and its text, loads the
 * background texture and makes the three particle managers of the game objects share the effects
 * of GameParticles. Show reloads the bar and logo images that Hide removes, so every showing has
 * its own copies. Update moves the sprites and then removes the ones that died. Render draws the
 * background, the sprites, the logo and then a black cover whose opacity follows the transition. A
 * press leaves for the main menu only once the game's loading is over.
 */
#include "game/LoadingScreen.h"

#include <algorithm>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxImage.h"
#include "DevuredLib/phxParticle.h"
#include "engine/zgl_fx.h"
#include "engine/zgl_primitives_2d.h"
#include "engine/zgl_sprite_2d.h"
#include "game/Game.h"
#include "game/GameObjects.h"
#include "game/GameScreens.h"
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
  // The percentage is clamped before scaling: a 200-pixel image at 37 gives 74 pixels, 150 gives
  // the full 200, and -5 gives 0.
  return platform::RoundToInt(width * std::clamp(Percent, 0, 100) / 100.0);
}

void TLoadingBar::doDraw() {
  phxImage::TPHXImage* image = GetImage();
  if (!image) return;
  // While the game is loading, LoadingQtde sets the fill; after that, or with no game, the bar is
  // drawn full.
  const int32_t percent = (Game && Game->GetLoading()) ? LoadingQtde : 100;
  const TRecti area{0, FilledWidth(percent), 1, image->GetHeight()};
  // FAlpha is scaled to a byte, so 0.2 gives 51.
  image->DrawArea(platform::RoundToInt(GetX()), platform::RoundToInt(GetY()), area, GetPatternIndex(),
                  0xFFFFFF, static_cast<uint8_t>(platform::RoundToInt(FAlpha * 255)));
}

TClickToContinueText::TClickToContinueText(AsphyreSprite::TSprite* AParent, TLoadingBar* ALoadingBar)
    : TSprite(AParent), FLoadingBar(ALoadingBar) {}

void TClickToContinueText::doMove(float MoveCount) {
  TSprite::doMove(MoveCount);
  // The text waits for the bar to fade, reading the bar's colour alpha, which the bar's doMove
  // copies from its FAlpha each frame.
  if (FSome && FLoadingBar->GetColor().Alpha <= 0) Dead();
}

const char* TClickToContinueText::Tag() {
  return (Game && Game->GetLoading()) ? "loading" : "clicktocontinue";
}

void TClickToContinueText::doDraw() {
  if (!DefaultFont || !FLoadingBar->GetImage()) return;
  const std::u16string text = phxClasses::Utf8ToUtf16(
      phxHiddenObject::TPHXGuiTranslations::TranslateTag(Game ? Game->GetTranslations() : nullptr, Tag()));
  // Squaring makes the text fade faster than the bar: at a bar alpha of 0.5 the text is at 0.25.
  const float alpha = FLoadingBar->GetColor().Alpha * FLoadingBar->GetColor().Alpha;
  const float width = static_cast<float>(FLoadingBar->GetImage()->GetWidth());
  const float height = static_cast<float>(FLoadingBar->GetImage()->GetHeight());
  const float x = FLoadingBar->GetX(), y = FLoadingBar->GetY();
  // The shadow is drawn first so that the white text lies over it.
  DefaultFont->TextOut(TRectf{x + 2, x + 2 + width, y + 2, y + 2 + height}, text, taCenter,
                       TColor4f{0, 0, 0, alpha}, 1.0f);
  DefaultFont->TextOut(TRectf{x, x + width, y, y + height}, text, taCenter, TColor4f{1, 1, 1, alpha}, 1.0f);
}

// ---- the screen -----------------------------------------------------------------------------------

TScreen_Loading* FLoading = nullptr;
phxImage::TPHXImage* FLoadingBarImage = nullptr;
phxImage::TPHXImage* FLoadingLogo = nullptr;

namespace {

// A particle manager that shares the effects GameParticles owns.
phxParticle::TPHXParticleManager& Share(phxParticle::TPHXParticleManager& Manager) {
  // With no GameParticles, the manager keeps whatever effects it already had.
  if (GameParticles) Manager.SetEffects(GameParticles->GetEffects());
  return Manager;
}

void RemoveImage(phxImage::TPHXImage*& Image) {
  // The image list frees what it removes.
  if (Image && Game && Game->GetImages()) Game->GetImages()->Remove(Image);
  // The pointer is cleared even when nothing was removed, so a second call removes nothing.
  Image = nullptr;
}

}  // namespace

TScreen_Loading::TScreen_Loading(phxTemplate::TPHXScreenManager* Manager, uint32_t Ident, void* Data)
    : TPHXGameScreenEX(Manager, Ident, Data) {}

TScreen_Loading::~TScreen_Loading() {
  // The global is cleared only while it still names this screen.
  if (FLoading == this) FLoading = nullptr;
  if (FBackground) zgl::tex_Del(FBackground);
}

void TScreen_Loading::Init() {
  TPHXGameScreenEX::Init();
  FLoading = this;
  FSpriteEngine = std::make_unique<AsphyreSprite::TSpriteEngine>();
  FSpriteEngine->SetImages(Game ? Game->GetImages() : nullptr);
  if (Game)
    FLoadingBarImage = Game->GetImages()->LoadImage(DataFolder + "images/loading_bar.png", "loading_bar");
  FBackground = zgl::tex_LoadFromFile(DataFolder + "images/loading_background.jpg", zgl::TEX_NO_COLORKEY,
                                      zgl::TEX_DEFAULT_2D);
  TGameObjects& objects = GameObjects();
  Share(objects.FrontLayerParticles.Make(nullptr, 500));
  Share(objects.ParticlesManuais.Make(nullptr, 500)).SetQuota(2000);
  Share(objects.ParticlesBoard.Make(nullptr, 500));
  FLoadingBar = new TLoadingBar(FSpriteEngine.get(), FLoadingBarImage);
  FClickToContinueText = new TClickToContinueText(FSpriteEngine.get(), FLoadingBar);
  JaBrilhou = false;
  // MainMenu::Show reads this flag to start its fade-in from position 0, then clears it.
  VindoDoLoading = true;
  // With an off time of 0, leaving this screen takes no transition.
  SetTransitionOffTime(0);
}

void TScreen_Loading::Show() {
  TPHXGameScreenEX::Show();
  if (Game) {
    // Hide removes this image from the list, so each Show loads it again and hands the new image
    // to the bar.
    FLoadingBarImage = Game->GetImages()->LoadImage(DataFolder + "images/loading_bar.png", "loading_bar");
    if (FLoadingBar) FLoadingBar->SetImage(FLoadingBarImage);
    FLoadingLogo = Game->GetImages()->LoadImage(DataFolder + "credits/logo.png", "logo");
    Game->SetPrecisaLoading(true);
  }
}

void TScreen_Loading::Update(float MoveCount) {
  TPHXGameScreenEX::Update(MoveCount);
  if (FSpriteEngine) {
    FSpriteEngine->Move(MoveCount);
    // Removing the dead sprites right after moving them drops the text once its doMove has called
    // Dead().
    FSpriteEngine->Dead();
  }
  if (GameParticles) GameParticles->Update(MoveCount);
}

void TScreen_Loading::Render() {
  if (FBackground) zgl::asprite2d_Draw(FBackground, 0, 0, VirtualWidth, VirtualHeight, 0, 1, 255);
  if (FSpriteEngine) {
    FSpriteEngine->Draw();
    FSpriteEngine->DrawFrente();
  }
  if (FLoadingLogo) {
    FLoadingLogo->Draw(640 - FLoadingLogo->GetWidth() / 2.0f, 70, 0, 1, 0, 255, 0xFFFFFF, true,
                       phxImage::dfNormal, zgl::FX_BLEND, 1, 1);
  }
  // Transition position 0 gives a fully black cover (255), 0.25 gives 191, and 1 gives none.
  const int alpha = platform::RoundToInt((1 - GetTransitionPosition()) * 255);
  zgl::pr2d_Rect(0, 0, VirtualWidth, VirtualHeight, 0x000000, static_cast<uint8_t>(std::clamp(alpha, 0, 255)),
                 zgl::PR2D_FILL);
}

void TScreen_Loading::MousePressed(int32_t X, int32_t Y, phxEvents::TPHXShiftStates Shift, int32_t Button) {
  TPHXGameScreenEX::MousePressed(X, Y, Shift, Button);
  if (Game && !Game->GetLoading()) ExitScreen(GameScreens::ScreenMainMenu);
}

void TScreen_Loading::Hide() {
  RemoveImage(FLoadingBarImage);
  RemoveImage(FLoadingLogo);
  if (FSpriteEngine) FSpriteEngine->Clear();
  FSpriteEngine.reset();
  // The sprites were made under the engine that was just cleared and reset, so these pointers are
  // dropped with it.
  FLoadingBar = nullptr;
  FClickToContinueText = nullptr;
  TPHXGameScreenEX::Hide();
}

}  // namespace LoadingScreen

#pragma once
// Text sprites that decorate play: the floating "+N" that rises and fades where points were won,
// and the banner that crosses the screen (the level's start messages). Both draw with a font of
// the game's list and remove themselves when they are done.
#include <cstdint>
#include <memory>
#include <string>

#include "DevuredLib/AsphyreSprite.h"
#include "DevuredLib/phxPath.h"
#include "DevuredLib/phxTypes.h"
#include "game/BoardGame.h"

namespace phxFont {
class TPHXFont;
}

namespace FontEffects {

using namespace phxTypes;
using AsphyreSprite::TSprite;
using Board::TTipoTextFadeOut;

// A text that rises and fades out: its scale, start alpha, fade and rise follow its kind.
class TTextFadeOut : public TSprite {
 public:
  // Posicao is the centre of the text.
  TTextFadeOut(const TVector2f& Posicao, TSprite* AParent, phxFont::TPHXFont* AFont, const std::string& AText,
               TTipoTextFadeOut ATipoTextFadeOut);

  void doDraw() override;
  void doMove(float MoveCount) override;

  float GetAlpha() const { return FAlpha; }
  float GetMorreSpeed() const { return FMorreSpeed; }
  const std::string& GetText() const { return FText; }
  TTipoTextFadeOut GetTipoTextFadeOut() const { return FTipoTextFadeOut; }
  // The kind's drawing scale and colour (with full alpha).
  float Escala() const;
  TColor4f Cor() const;

 private:
  float FAlpha = 1;
  phxFont::TPHXFont* FFont = nullptr;
  float FMorreSpeed = 1;
  TTipoTextFadeOut FTipoTextFadeOut;
  std::string FText;
};

enum TFontAnim { fan1 = 0, fan2 = 1 };

// A banner that drops in from the top and slides out to the left (fan1), or grows from nothing
// and slides out to the right (fan2), after a delay.
class TMensagemAnimada : public TSprite {
 public:
  TMensagemAnimada(TSprite* AParent, phxFont::TPHXFont* AFont, const std::string& AText, TFontAnim AFontAnim,
                   float ADelay, const TColor4f& AColor1, const TColor4f& AColor2);
  ~TMensagemAnimada() override;

  void doDrawFrente() override;
  void doMove(float MoveCount) override;

  float GetDelay() const { return FDelay; }
  const std::string& GetText() const { return FText; }
  TVector2i GetTextSize() const { return FTextSize; }
  phxPath::TPathObject& GetPath() { return *FPath; }

 private:
  // Kept with the message as its record has them; nothing reads them yet.
  [[maybe_unused]] float FAlpha = 1;
  phxFont::TPHXFont* FFont = nullptr;
  [[maybe_unused]] float FMorreSpeed = 0;
  std::string FText;
  [[maybe_unused]] TFontAnim FFontAnim;
  std::unique_ptr<phxPath::TPathObject> FPath;
  TVector2i FTextSize{0, 0};
  TColor4f FColor1;
  TColor4f FColor2;
  float FDelay = 0;
};

}  // namespace FontEffects

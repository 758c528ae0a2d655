/*
 * Draws two kinds of text sprite from a style table and a key path, measuring the text with the
 * font and drawing nothing without one. TTextFadeOut reads its kind's style through Estilo
 * whenever it needs it, rises and fades on each move, and dies once its alpha reaches zero.
 * TMensagemAnimada builds a four-key path when it is made, with Z as its drawing scale. It waits
 * out its delay, then plays the path and dies when the path is done.
 */
#include "game/FontEffects.h"

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxFont.h"
#include "engine/zgl_fx.h"

namespace FontEffects {

using Board::tfoExtraFile;
using Board::tfoPowerToken;
using Board::tfoScoreSimples;
using Board::tfoSpecialToken;

namespace {

// Wide enough that a text never wraps when measured.
constexpr int32_t SemQuebra = 1000000;

struct TEstiloTexto {
  float Escala, Alpha, Perda, Subida;
  TColor4f Cor;
};

const TColor4f Especial = Color4f(1.0f, 201.0f / 255, 14.0f / 255, 1);

// tfoExtraFile and any kind not listed fall through to the final style.
TEstiloTexto Estilo(TTipoTextFadeOut ATipo) {
  switch (ATipo) {
    case tfoScoreSimples:
      return {0.8f, 0.8f, 1.0f, 20, clrWhite};
    case tfoPowerToken:
      return {0.9f, 1, 0.4f, 40, clrYellow};
    case tfoSpecialToken:
      return {0.9f, 1, 0.3f, 30, Especial};
    case tfoExtraFile:
      break;
  }
  return {0.9f, 1, 0.1f, 30, Especial};
}

int32_t Largura(phxFont::TPHXFont* AFont, const std::string& AText) {
  return AFont != nullptr ? AFont->TextWidth(AText) : 0;
}

int32_t Altura(phxFont::TPHXFont* AFont, const std::string& AText) {
  return AFont != nullptr ? AFont->TextHeight(AText, SemQuebra) : 0;
}

}  // namespace

// ---- TTextFadeOut -----------------------------------------------------------------------------

TTextFadeOut::TTextFadeOut(const TVector2f& Posicao, TSprite* AParent, phxFont::TPHXFont* AFont,
                           const std::string& AText, TTipoTextFadeOut ATipoTextFadeOut)
    : TSprite(AParent), FFont(AFont), FTipoTextFadeOut(ATipoTextFadeOut), FText(AText) {
  const TEstiloTexto estilo = Estilo(ATipoTextFadeOut);
  FAlpha = estilo.Alpha;
  FMorreSpeed = estilo.Perda;
  SetZ(1000);
  // The corner that centres the scaled text on Posicao, less 5: a text 100 pixels wide at scale
  // 0.8 starts 45 pixels left of it.
  SetX(Posicao.X - 5 - float(Largura(AFont, AText)) * estilo.Escala / 2);
  SetY(Posicao.Y - float(Altura(AFont, AText)) * estilo.Escala / 2);
}

float TTextFadeOut::Escala() const { return Estilo(FTipoTextFadeOut).Escala; }

TColor4f TTextFadeOut::Cor() const { return Estilo(FTipoTextFadeOut).Cor; }

void TTextFadeOut::doMove(float MoveCount) {
  TSprite::doMove(MoveCount);
  // For tfoScoreSimples, an alpha of 0.8 lost at 1.0 per unit of MoveCount lasts 0.8 units, and
  // the text rises 20 × 0.8 = 16 pixels.
  FAlpha -= MoveCount * FMorreSpeed;
  SetY(FY - MoveCount * Estilo(FTipoTextFadeOut).Subida);
  if (FAlpha <= 0) Dead();
}

void TTextFadeOut::doDraw() {
  TSprite::doDraw();
  if (FFont == nullptr) return;
  const float escala = Escala();
  // The scale is set to 1 again after this text, so later drawing is not scaled.
  zgl::fx2d_SetScale(escala, escala);
  FFont->TextOut(FX, FY, phxClasses::Utf8ToUtf16(FText), Color4f(Cor(), FAlpha));
  zgl::fx2d_SetScale(1, 1);
}

// ---- TMensagemAnimada -------------------------------------------------------------------------

TMensagemAnimada::TMensagemAnimada(TSprite* AParent, phxFont::TPHXFont* AFont, const std::string& AText,
                                   TFontAnim AFontAnim, float ADelay, const TColor4f& AColor1,
                                   const TColor4f& AColor2)
    : TSprite(AParent),
      FFont(AFont),
      FText(AText),
      FFontAnim(AFontAnim),
      FPath(std::make_unique<phxPath::TPathObject>(false, phxPath::ipLinear)),
      FColor1(AColor1),
      FColor2(AColor2),
      FDelay(ADelay) {
  SetZ(276447231);
  FTextSize = Vector2i(Largura(AFont, AText), Altura(AFont, AText));
  const float w = float(FTextSize.X), h = float(FTextSize.Y);
  // centro centres the text across the 1280-pixel screen, and meio puts its bottom on the 360
  // middle line.
  const float centro = 640 - w / 2, meio = 360 - h;
  auto chave = [this](float ATime, float AX, float AY, float AZ) {
    FPath->AddKey(ATime, Vector3f(AX, AY, AZ), Vector3f_Zero, clrWhite);
  };
  // fan1 keeps the scale at 1 and drops from the top; fan2 grows from scale 0 in place.
  if (AFontAnim == fan1) {
    chave(0.5f, centro, h / 2, 1);
    chave(0.5f, centro, meio, 1);
    chave(2, centro, meio, 1);
    chave(0.5f, -w, meio, 1);
  } else {
    chave(0.5f, centro, meio, 0);
    chave(0.5f, centro, meio, 1);
    chave(1, centro, meio, 1);
    chave(0.5f, 1280, meio, 1);
  }
  FPath->Reset();
}

TMensagemAnimada::~TMensagemAnimada() = default;

void TMensagemAnimada::doMove(float MoveCount) {
  TSprite::doMove(MoveCount);
  if (FDelay > 0) {
    // Clamped at zero because doDrawFrente draws only once the delay is exactly 0.
    FDelay = std::max(0.0f, FDelay - MoveCount);
    return;
  }
  FPath->doMove(MoveCount);
  if (FPath->Status().GetDone()) Dead();
}

void TMensagemAnimada::doDrawFrente() {
  if (FDelay != 0 || FFont == nullptr) return;
  const TVector3f posicao = FPath->Status().GetPosition();
  const float s = posicao.Z;
  // Shifting by (1 - s) times half the size keeps the scaled text centred: at s = 0.5, a text 200
  // pixels wide moves 50 pixels right.
  FFont->TextOut(posicao.X + (1 - s) * float(FTextSize.X) / 2, posicao.Y + (1 - s) * float(FTextSize.Y) / 2,
                 phxClasses::Utf8ToUtf16(FText), FColor1, FColor2, 0, s);
}

}  // namespace FontEffects

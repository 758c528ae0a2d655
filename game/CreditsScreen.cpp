#include "game/CreditsScreen.h"

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxFont.h"
#include "engine/zgl_sprite_2d.h"
#include "game/Game.h"
#include "platform/rounding.h"

namespace CreditsScreen {

using namespace phxTypes;
using Game_Main::DefaultFont;
using platform::RoundToInt;

double CreditsY = 0;
double PosicaoY = 0;

namespace {
int32_t TextWidth(const std::string& Text) { return DefaultFont ? DefaultFont->TextWidth(Text) : 0; }
}  // namespace

TCreditsTexto::TCreditsTexto(int32_t AY, TCreditsAlign Align, const std::string& ATexto)
    : FTexto(ATexto), FY(AY + 718) {
  const size_t star = FTexto.find('*');
  FColor = star != std::string::npos ? 1 : 2;
  if (star != std::string::npos) FTexto.erase(star, 1);
  const int32_t width = TextWidth(FTexto);
  switch (Align) {
    case caCenter:
      FScale = 1.0f;
      while (width * FScale > 1280) FScale -= 0.01f;
      FX = RoundToInt(640 - width * FScale / 2);
      break;
    case caLeft:
      FX = RoundToInt(320 - width / 2.0);
      break;
    case caRight:
      FX = RoundToInt(960 - width / 2.0);
      break;
    default:
      break;
  }
}

int32_t TCreditsTexto::GetY() const { return RoundToInt(FY + CreditsY); }

void TCreditsTexto::Draw() {
  if (!DefaultFont) return;
  const std::u16string text = phxClasses::Utf8ToUtf16(FTexto);
  const float x = static_cast<float>(FX), y = static_cast<float>(GetY());
  const TColor4f black{0, 0, 0, 1};
  const TColor4f color = FColor == 1 ? TColor4f{1, 1, 1, 1} : TColor4f{1, 1, 0, 1};
  DefaultFont->TextOut(x + 1, y + 1, text, black, black, 0, FScale);
  DefaultFont->TextOut(x, y, text, color, color, 0, FScale);
}

TCreditsImagem::TCreditsImagem(int32_t AY, uint8_t AType, zgl::zglPTexture ATexture)
    : FImagem(ATexture), FY(AY + 768) {
  static const int32_t columns[] = {256, 512, 832, 128, 384, 640, 896};
  const int32_t column = columns[AType < 7 ? AType : 0];
  const double width = ATexture ? ATexture->Width : 0;
  FX = RoundToInt(column - width / 2) + 128;
}

void TCreditsImagem::Draw() {
  if (!FImagem) return;
  zgl::asprite2d_Draw(FImagem, static_cast<float>(FX), static_cast<float>(FY + CreditsY),
                      static_cast<float>(FImagem->Width), static_cast<float>(FImagem->Height), 0, 1, 255);
}

void AdicionaCredito(std::vector<std::unique_ptr<TCredits>>& List, std::unique_ptr<TCreditsTexto> Entry,
                     int32_t AGap) {
  PosicaoY += AGap;
  Entry->SetY(RoundToInt(PosicaoY));
  List.push_back(std::move(Entry));
}

}  // namespace CreditsScreen

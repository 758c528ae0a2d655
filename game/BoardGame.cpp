#include "game/BoardGame.h"

#include "engine/zgl_mouse.h"

namespace Board {

TBoardGameLink::TBoardGameLink() : FRandom(std::random_device{}()) {}

void TBoardGameLink::PlaySfx(const std::string& AName, float AX, float AY) {}

void TBoardGameLink::AdicionaScore(int32_t AScore) {}

TVector2f TBoardGameLink::MousePos() { return Vector2f(-1, -1); }

bool TBoardGameLink::MouseLeftDown() { return zgl::mouse_Down(0); }

bool TBoardGameLink::MouseLeftClick() { return zgl::mouse_Click(0); }

void TBoardGameLink::SetMouseLeftDown(bool Value) {}

phxImage::TPHXImage* TBoardGameLink::FindImage(const std::string& AName) { return nullptr; }

void TBoardGameLink::CarregaImagem(const std::string& AImageName, const std::string& AName) {}

phxParticle::TPHXParticleSystem* TBoardGameLink::AdicionaParticulas(const std::string& AName, float AX, float AY,
                                                                    const std::string& ATextureName,
                                                                    phxParticle::TPHXParticleManager* AManager) {
  return nullptr;
}

void TBoardGameLink::TextFadeOut(TBoard* ABoard, const TVector2f& Posicao, const std::string& AText,
                                 TTipoTextFadeOut ATipo) {}

void TBoardGameLink::CriaMana(TBoard* ABoard, TBoardTab* ATab, int32_t ATipo, int32_t AQtdeMana) {}

void TBoardGameLink::CriaSpecialTokenQuebrando(TBoard* ABoard, TBoardTab* ATab, const std::string& APatternName) {}

void TBoardGameLink::CriaObjetoDerrubando(TBoard* ABoard, phxImage::TPHXImage* AImage,
                                          const std::string& APatternName, float AX, float AY) {}

void TBoardGameLink::ContaTokenDestruido(const std::string& APatternName) {}

int32_t TBoardGameLink::Random(int32_t Range) {
  if (Range <= 0) return 0;
  return std::uniform_int_distribution<int32_t>(0, Range - 1)(FRandom);
}

namespace {
TBoardGameLink* InstalledLink = nullptr;
}

TBoardGameLink& BoardLink() {
  static TBoardGameLink GameLink;
  return InstalledLink ? *InstalledLink : GameLink;
}

void SetBoardLink(TBoardGameLink* ALink) { InstalledLink = ALink; }

int32_t OnlyNumbers(const std::string& AText) {
  // Long digit runs wrap as a 32-bit integer would.
  uint32_t Value = 0;
  for (char C : AText)
    if (C >= '0' && C <= '9') Value = Value * 10 + uint32_t(C - '0');
  return static_cast<int32_t>(Value);
}

}  // namespace Board

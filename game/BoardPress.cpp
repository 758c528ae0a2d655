#include "game/BoardPress.h"

#include <cmath>

namespace Board {

void TPressaoDoTabuleiro::Atualiza(float MoveCount, bool AHeld, const phxTypes::TVector2f& APonto,
                                   bool APodeSerDoTabuleiro) {
  FDesdeAlheia += MoveCount;
  if (AHeld && !FSegurado) {
    const bool duplo = FDesdeAlheia <= DuploCliqueSegundos &&
                       std::hypot(APonto.X - FOndeAlheia.X, APonto.Y - FOndeAlheia.Y) <= DuploCliqueDistancia;
    FAlheia = duplo || !APodeSerDoTabuleiro;
    if (FAlheia) {
      FDesdeAlheia = 0;
      FOndeAlheia = APonto;
    }
  } else if (!AHeld && !FSegurado) {
    // Let go a frame ago: the frame of the release still kept it from the board.
    FAlheia = false;
  }
  FSegurado = AHeld;
}

void TPressaoDoTabuleiro::ComecaSegurado() {
  FAlheia = true;
  FSegurado = true;
}

}  // namespace Board

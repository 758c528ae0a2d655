#pragma once
// Whose the left button's press is: the board reads the button itself, every frame, while the GUI
// of its screen takes the same press as an event. A press that began while a window held the board
// is the GUI's; so is the second click of a double click whose first was the GUI's, since the
// first may have closed the window and the second then falls on the board that lay under it. The
// board must see such a press neither held, nor clicked, nor let go.
#include "DevuredLib/phxTypes.h"

namespace Board {

class TPressaoDoTabuleiro {
 public:
  // Two presses this close in time (seconds) and place (virtual pixels) make a double click.
  static constexpr float DuploCliqueSegundos = 0.5f;
  static constexpr float DuploCliqueDistancia = 8;

  // One frame, before the board reads the button: AHeld is the left button as the board reads it,
  // APonto the pointer, and APodeSerDoTabuleiro whether a press that begins now may be the board's
  // (no window holds the board).
  void Atualiza(float MoveCount, bool AHeld, const phxTypes::TVector2f& APonto, bool APodeSerDoTabuleiro);
  // A press still held from the screen before: it is not the board's either.
  void ComecaSegurado();
  // The press now held, or let go this frame, is not the board's.
  bool GetAlheia() const { return FAlheia; }

 private:
  bool FAlheia = false;
  bool FSegurado = false;
  // Since the last press that was not the board's, and where it was.
  float FDesdeAlheia = DuploCliqueSegundos + 1;
  phxTypes::TVector2f FOndeAlheia{-1000, -1000};
};

}  // namespace Board

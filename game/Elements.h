#pragma once
// The four elements and everything the game ties to each: the token colour, the power's gauge on
// the in-level display, the mana that arms and the mana that unlocks it, its particle effects, the
// hint shown over a locked gauge, and the two one-time tutorials (the power unlocked, the gauge
// full). One table, read by the profile's powers, the board and the display alike.
#include <cstdint>

#include "game/Player.h"

namespace Elements {

using Player::TElemento;
using Player::THelpInfo;

// One of the two tutorials of a power: its help flag, the text tag, the window's place, the delay
// before it shows and the narration.
struct TTutorialPoder {
  bool THelpInfo::*Flag;
  const char* TextTag;
  int32_t Left, Top;
  float Delay;
  const char* Narration;
};

struct TElementoInfo {
  const char* Token;       // pattern of the element's token in "gameobjects"
  int32_t Poder;           // the board's power (TTipoPoder)
  int32_t Tipo;            // orb and strike type, 1..4
  int32_t GaugeX, GaugeY;  // the gauge's centre on the 1280 x 720 screen
  int32_t Custo;           // displayed mana that fills the gauge and arms the power
  int32_t Desbloqueio;     // stored mana that unlocks the power
  const char* Gauge;       // the gauge's pattern in "hud"
  const char* Glow;        // its glow when full
  const char* Particula;   // the orb's and the strike's effect
  const char* ParticulaUso;
  const char* ParticulaDesbloqueio;
  int32_t HoverLeft, HoverTop, HoverRight, HoverBottom;  // the box the mouse rests in
  int32_t HintTag;                                       // the hint window's Tag
  const char* NomeTag;                                   // the power's name in the hint window
  uint32_t CorFonte;            // the hint window's font colour, packed with red in the low byte
  TTutorialPoder Desbloqueado;  // when the power unlocks
  TTutorialPoder Cheio;         // when the gauge fills
};

const TElementoInfo& Elemento(TElemento AElemento);
// The element of an orb or strike type (1..4); green for any other.
TElemento ElementoDoTipo(int32_t ATipo);
// The element of a board's power (TTipoPoder); green for any other.
TElemento ElementoDoPoder(int32_t APoder);

constexpr TElemento Todos[] = {Player::elGreen, Player::elYellow, Player::elRed, Player::elBlue};

}  // namespace Elements

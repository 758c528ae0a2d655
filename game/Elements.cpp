#include "game/Elements.h"

namespace Elements {

namespace {

// A power's tutorial stays shown once it has come: it stands left of the board, whose cells
// never reach so far, just above the in-level display's bar with the gauges it tells of.
constexpr int32_t TutorialLeft = 60, TutorialTop = 450;

// Green = tree, yellow = fire, red = mountain, blue = water; the board's powers are red 1,
// blue 2, yellow 3, green 4.
const TElementoInfo Tabela[] = {
    {"token1",
     4,
     1,
     481,
     651,
     40,
     180,
     "green",
     "green_glow",
     "green",
     "greenuse",
     "greenunlock",
     461,
     631,
     501,
     671,
     1,
     "greenpower",
     0x41C600,
     {&THelpInfo::helptreemana, "helptreemana", TutorialLeft, TutorialTop, 4, "tuto6"},
     {&THelpInfo::helptreefull, "helptreefull", TutorialLeft, TutorialTop, 1, "tuto7"}},
    {"token8",
     3,
     4,
     573,
     651,
     50,
     260,
     "yellow",
     "yellow_glow",
     "yellow",
     "yellowuse",
     "yellowunlock",
     553,
     631,
     593,
     671,
     2,
     "yellowpower",
     0x88FFF1,
     {&THelpInfo::helpfiremana, "helpfiremana", TutorialLeft, TutorialTop, 1, "tuto12"},
     {&THelpInfo::helpfirefull, "helpfirefull", TutorialLeft, TutorialTop, 1, "tuto13"}},
    {"token2",
     1,
     2,
     527,
     679,
     60,
     220,
     "red",
     "red_glow",
     "red",
     "reduse",
     "redunlock",
     507,
     659,
     547,
     699,
     3,
     "redpower",
     0x8C8CFE,
     {&THelpInfo::helpmountainmana, "helpmountainmana", TutorialLeft, TutorialTop, 1, "tuto8"},
     {&THelpInfo::helpmoutainfull, "helpmountainfull", TutorialLeft, TutorialTop, 1, "tuto9"}},
    {"token7",
     2,
     3,
     527,
     623,
     70,
     300,
     "blue",
     "blue_glow",
     "blue",
     "blueuse",
     "blueunlock",
     507,
     603,
     547,
     643,
     4,
     "bluepower",
     0xEFE988,
     {&THelpInfo::helpwatermana, "helpwatermana", TutorialLeft, TutorialTop, 1, "tuto10"},
     {&THelpInfo::helpwaterfull, "helpwaterfull", TutorialLeft, TutorialTop, 1, "tuto11"}},
};

}  // namespace

const TElementoInfo& Elemento(TElemento AElemento) {
  return Tabela[AElemento <= Player::elBlue ? AElemento : 0];
}

namespace {

// The element whose entry holds AValor in ACampo; green for none.
TElemento ElementoCom(int32_t TElementoInfo::*ACampo, int32_t AValor) {
  for (TElemento elemento : Todos)
    if (Elemento(elemento).*ACampo == AValor) return elemento;
  return Player::elGreen;
}

}  // namespace

TElemento ElementoDoTipo(int32_t ATipo) { return ElementoCom(&TElementoInfo::Tipo, ATipo); }

TElemento ElementoDoPoder(int32_t APoder) { return ElementoCom(&TElementoInfo::Poder, APoder); }

}  // namespace Elements

// The four elemental powers on the board: mana orbs that fly from a match to their gauge and
// unlock a power once enough mana is stored, arming a power on its full gauge, and releasing it
// over a token, which sends strikes onto the cells of its area.
#include <utility>
#include <vector>

#include "game/BoardInterface.h"
#include "game/BoardPowers.h"
#include "game/Elements.h"
#include "game/Game.h"
#include "tests/game/board_fixture.h"

namespace board_test {
namespace {

using Player::TElemento;

// Rows without a match, with a hole at the bottom right.
const std::vector<std::string> Tabuleiro = {"1278", "7812", "1278", "781."};

struct BoardPowers : BoardFixture {
  void SetUp() override {
    BoardFixture::SetUp();
    link.Player = &jogador;
    Game_Main::UsouElemental = false;
  }
  void TearDown() override {
    BoardFixture::TearDown();
    Game_Main::UsouElemental = false;
  }
  Player::TPowers& poderes() { return *jogador.GetPowers(); }
  // Unlocks a power and fills its gauge.
  void Carrega(TElemento AElemento) {
    poderes().SetLocked(AElemento, false);
    poderes().SetManaNow(AElemento, Elements::Elemento(AElemento).Custo);
  }
  // The strikes in flight, as the cells they aim at.
  std::vector<std::pair<int32_t, int32_t>> Golpes() {
    std::vector<std::pair<int32_t, int32_t>> alvos;
    for (int32_t i = 0; i < host.Sprites.GetCount(); ++i)
      if (auto* golpe = dynamic_cast<TPoderExplode*>(host.Sprites.GetItem(i));
          golpe && golpe->GetBoard() == board.get())
        alvos.emplace_back(golpe->GetTab()->GetColuna(), golpe->GetTab()->GetLinha());
    return alvos;
  }
  // Releases the armed power over the token of a cell.
  bool Solta(int32_t c, int32_t r) {
    board->SetTokenMouseEmCima(TokenAt(c, r));
    link.Up = true;
    const bool disparou = board->VerificaClicouPoderes();
    link.Up = false;
    return disparou;
  }
  TGuiInterface& Display() {
    return *dynamic_cast<TBoardInterface&>(*board->GetInterface()).GetGuiInterface();
  }
  // An orb of that type and mana from cell (0, 0), flown until it has arrived.
  void Orbe(int32_t ATipo, int32_t AQtde) {
    new TSpecialTokenMana(&host.Sprites, board.get(), board->BoardTabInColunaLinha(0, 0), ATipo, AQtde);
    Frames(150);
  }

  Player::TPlayer jogador{"Powers"};
};

TEST_F(BoardPowers, EachPowerStrikesItsAreaFromItsGaugeAndSpendsItsGauge) {
  using Cells = std::vector<std::pair<int32_t, int32_t>>;
  struct Case {
    TElemento elemento;
    TTipoPoder poder;
    int32_t c, r;
    Cells alvos;
    const char* som;
  } cases[] = {
      {Player::elGreen, tpGreen, 1, 1, {{1, 1}}, "sfx_use_magic"},
      // At the corner only the neighbours inside the board: the target first, then the cells above
      // and below, the column to the left, the column to the right.
      {Player::elRed, tpRed, 0, 0, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, "sfx_use_magic"},
      {Player::elYellow, tpYellow, 2, 1, {{2, 0}, {2, 1}, {2, 2}, {2, 3}}, "sfx_fire"},
      // The row (the hole skipped), then the column: the target is struck twice.
      {Player::elBlue, tpBlue, 1, 3, {{0, 3}, {1, 3}, {2, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}}, "sfx_water"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.poder));
    Build(Tabuleiro);
    link.Sons.clear();
    Game_Main::UsouElemental = false;
    Carrega(c.elemento);
    board->SetPoderAtivo(c.poder);
    ASSERT_TRUE(Solta(c.c, c.r));
    EXPECT_EQ(Golpes(), c.alvos);
    EXPECT_EQ(board->GetPoderAtivo(), tpNone) << "one release fires once";
    EXPECT_EQ(poderes().GetManaNow(c.elemento), 0);
    EXPECT_TRUE(Game_Main::UsouElemental);
    EXPECT_EQ(link.Count(c.som), 1);
  }
}

TEST_F(BoardPowers, ReleasingOverNoTokenOrWithoutAReleaseKeepsThePowerArmed) {
  Build(Tabuleiro);
  Carrega(Player::elGreen);
  board->SetPoderAtivo(tpGreen);
  board->SetTokenMouseEmCima(nullptr);
  link.Up = true;
  EXPECT_FALSE(board->VerificaClicouPoderes());
  link.Up = false;
  board->SetTokenMouseEmCima(TokenAt(0, 0));
  EXPECT_FALSE(board->VerificaClicouPoderes()) << "the button is still held";
  EXPECT_EQ(board->GetPoderAtivo(), tpGreen);
  EXPECT_EQ(poderes().GetManaNow(Player::elGreen), 40);
  EXPECT_TRUE(Golpes().empty());
  board->SetPoderAtivo(tpNone);
  EXPECT_FALSE(Solta(0, 0)) << "nothing armed";
}

TEST_F(BoardPowers, AStrikeKillsItsTargetWhenItArrives) {
  Build(Tabuleiro);
  Carrega(Player::elBlue);
  board->SetPoderAtivo(tpBlue);
  ASSERT_TRUE(Solta(0, 1));
  link.Sons.clear();
  Frames(40);
  EXPECT_TRUE(link.Contados.empty()) << "still on its way";
  Frames(120);
  // Row 1 and column 0: eight strikes onto seven cells, the target twice; a token dies once.
  EXPECT_EQ(link.Contados.size(), 7u);
  EXPECT_EQ(link.Count("sfx_water"), 8) << "each blue strike splashes as it lands";
  EXPECT_TRUE(Golpes().empty());
}

TEST_F(BoardPowers, AStrikeWhoseBoardIsGoneHitsNothing) {
  Build(Tabuleiro);
  Carrega(Player::elYellow);
  board->SetPoderAtivo(tpYellow);
  ASSERT_TRUE(Solta(1, 1));
  Build(Tabuleiro);  // the level starts over while the strikes fly
  for (int i = 0; i < 160; ++i) host.Sprites.Move(0.02f);
  EXPECT_EQ(link.Contados, std::vector<std::string>{});
  EXPECT_EQ(Snapshot(), Tabuleiro);
}

TEST_F(BoardPowers, AFullGaugeArmsItsPowerWhileTheButtonIsHeldOnItAndTheRightButtonDisarms) {
  Build(Tabuleiro);
  poderes().SetLocked(Player::elGreen, false);
  poderes().SetManaNow(Player::elGreen, 39);
  link.Mouse = Vector2f(481, 651);
  link.Down = true;
  board->GetInterface()->DoMove(0.02f);
  EXPECT_EQ(board->GetPoderAtivo(), tpNone) << "one short of the cost";
  poderes().SetManaNow(Player::elGreen, 40);
  link.Mouse = Vector2f(462, 670);  // inside the box, near its corner
  board->GetInterface()->DoMove(0.02f);
  EXPECT_EQ(board->GetPoderAtivo(), tpGreen);
  EXPECT_EQ(link.Particulas.back(), "greenuse");
  link.Mouse = Vector2f(527, 623);  // the blue gauge, still locked
  board->GetInterface()->DoMove(0.02f);
  EXPECT_EQ(board->GetPoderAtivo(), tpGreen);
  link.Down = false;
  link.RightDown = true;
  board->GetInterface()->DoMove(0.02f);
  EXPECT_EQ(board->GetPoderAtivo(), tpNone);
}

TEST_F(BoardPowers, TheStrikeAreaFollowsTheFocusedToken) {
  Build(Tabuleiro);
  board->SetTokenEmFoco(TokenAt(1, 1));
  struct Case {
    TTipoPoder poder;
    int32_t c, r;
    bool area;
  } cases[] = {
      {tpRed, 0, 0, true},     {tpRed, 1, 1, false},   {tpRed, 2, 2, true},   {tpRed, 3, 1, false},
      {tpBlue, 3, 1, true},    {tpBlue, 1, 3, true},   {tpBlue, 2, 2, false}, {tpYellow, 1, 0, true},
      {tpYellow, 0, 1, false}, {tpGreen, 1, 1, false}, {tpNone, 1, 2, false},
  };
  for (const Case& c : cases) {
    board->SetPoderAtivo(c.poder);
    EXPECT_EQ(board->GetEstaNoFocoDoPoder(board->BoardTabInColunaLinha(c.c, c.r)), c.area)
        << int(c.poder) << " at " << c.c << "," << c.r;
  }
  board->LimpaTokenEmFoco();
  board->SetPoderAtivo(tpBlue);
  EXPECT_FALSE(board->GetEstaNoFocoDoPoder(board->BoardTabInColunaLinha(1, 1))) << "no focused token";
  EXPECT_FALSE(board->PoderExplodir(3, 3)) << "a hole";
  EXPECT_FALSE(board->PoderExplodir(4, 0)) << "outside";
  EXPECT_TRUE(board->PoderExplodir(0, 0));
}

TEST_F(BoardPowers, OrbsUnlockAPowerOnceItsStoredManaReachesTheUnlockAmount) {
  struct Case {
    TElemento elemento;
    int32_t tipo, desbloqueio;
    const char* particulas;
  } cases[] = {{Player::elGreen, 1, 180, "greenunlock"},
               {Player::elRed, 2, 220, "redunlock"},
               {Player::elBlue, 3, 300, "blueunlock"},
               {Player::elYellow, 4, 260, "yellowunlock"}};
  Build(Tabuleiro);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tipo);
    link.Sons.clear();
    link.Particulas.clear();
    poderes().SetMana(c.elemento, c.desbloqueio - 6);
    Orbe(c.tipo, 5);
    EXPECT_TRUE(poderes().GetLocked(c.elemento)) << "one short";
    EXPECT_EQ(poderes().GetMana(c.elemento), c.desbloqueio - 1);
    EXPECT_EQ(poderes().GetManaNow(c.elemento), 0) << "a locked gauge stays empty";
    EXPECT_EQ(link.Count("sfx_manafill"), 1);

    Orbe(c.tipo, 5);
    EXPECT_FALSE(poderes().GetLocked(c.elemento));
    EXPECT_EQ(poderes().GetMana(c.elemento), c.desbloqueio + 4) << "counted once";
    EXPECT_EQ(poderes().GetManaNow(c.elemento), 0) << "the unlocking orb fills nothing";
    EXPECT_EQ(link.Count("sfx_powerfull"), 1);
    EXPECT_EQ(link.Particulas.back(), c.particulas);

    Orbe(c.tipo, 7);
    EXPECT_EQ(poderes().GetManaNow(c.elemento), 7);
    EXPECT_EQ(poderes().GetMana(c.elemento), c.desbloqueio + 11);
  }
}

// A damaged profile can hold the largest mana there is: an orb arriving keeps it there.
TEST_F(BoardPowers, AnOrbOnTheLargestStoredManaKeepsIt) {
  Build(Tabuleiro);
  const int32_t largest = std::numeric_limits<int32_t>::max();
  poderes().SetMana(Player::elRed, largest);
  Orbe(2, 5);
  EXPECT_EQ(poderes().GetMana(Player::elRed), largest);
  EXPECT_FALSE(poderes().GetLocked(Player::elRed));
  Orbe(2, 5);
  EXPECT_EQ(poderes().GetMana(Player::elRed), largest);
}

TEST_F(BoardPowers, AnOrbReachingALockedGaugeFlashesItsLock) {
  Build(Tabuleiro);
  Frames(100);
  ASSERT_TRUE(Display().GetLockGlow(Player::elRed).Status().GetDone()) << "the level's first flash is over";
  new TSpecialTokenMana(&host.Sprites, board.get(), board->BoardTabInColunaLinha(0, 0), 2, 3);
  int32_t frames = 0;
  while (poderes().GetMana(Player::elRed) == 0 && frames++ < 200) board->doMove(0.02f);
  EXPECT_EQ(poderes().GetMana(Player::elRed), 3);
  EXPECT_FALSE(Display().GetLockGlow(Player::elRed).Status().GetDone());
  EXPECT_TRUE(Display().GetLockGlow(Player::elGreen).Status().GetDone()) << "only its own lock";
}

TEST_F(BoardPowers, AMatchSendsAnOrbOfItsColourWithItsSizeToTheGauge) {
  link.RealMana = true;
  Build({"o1o", "o1o", "o1o"});
  Frames(200);
  ASSERT_EQ(link.Manas.size(), 1u);
  EXPECT_EQ(link.Manas[0].Tipo, 1);
  EXPECT_EQ(link.Manas[0].Qtde, 3);
  EXPECT_EQ(poderes().GetMana(Player::elGreen), 3);
  EXPECT_EQ(link.Count("sfx_manafill"), 1);
}

}  // namespace
}  // namespace board_test

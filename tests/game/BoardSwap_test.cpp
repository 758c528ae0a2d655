// Selection and exchange by mouse, the exchange back, hints, the no-moves bookkeeping and the
// shuffle, on small boards with a scripted mouse.
#include "tests/game/board_fixture.h"

namespace board_test {
namespace {

using BoardSwap_Mouse = BoardFixture;

TEST_F(BoardSwap_Mouse, ClickThenClickANeighbourWithoutARunSwapsBackOnce) {
  Build({"12", "78"});
  TBoardObject* a = At(0, 0);
  TBoardObject* b = At(1, 0);
  MouseFrame(0, 0, true, true);
  EXPECT_EQ(board->GetTokenSelecionado(), a);
  EXPECT_EQ(link.Count("sfx_click"), 1);
  MouseFrame(0, 0, false, false);
  MouseFrame(1, 0, true, true);
  EXPECT_EQ(link.Count("sfx_token_move"), 1);
  EXPECT_EQ(At(1, 0), a);
  EXPECT_EQ(At(0, 0), b);
  EXPECT_EQ(a->GetFazendoSwapCom(), b);
  EXPECT_EQ(board->GetTokenSelecionado(), nullptr);
  link.Down = false;
  Settle();
  Frames(5);
  Settle();
  EXPECT_EQ(link.Count("sfx_swap_back"), 1);
  EXPECT_EQ(At(0, 0), a);
  EXPECT_EQ(At(1, 0), b);
  EXPECT_EQ(a->GetX(), 212);
  EXPECT_EQ(a->GetFazendoSwapCom(), nullptr);
  EXPECT_EQ(b->GetFazendoSwapCom(), nullptr);
}

TEST_F(BoardSwap_Mouse, ASwapThatMakesARunStandsAndTheRunIsResolved) {
  Build({"1211", "7827"});
  MouseFrame(0, 0, true, true);
  MouseFrame(0, 0, false, false);
  MouseFrame(1, 0, true, true);
  link.Down = false;
  Settle();
  Frames(10);
  EXPECT_EQ(link.Count("sfx_swap_back"), 0);
  EXPECT_EQ(board->GetLevelStatistics()->Matches, 1);
  EXPECT_EQ(Snapshot()[0], "2ooo");
}

TEST_F(BoardSwap_Mouse, DraggingOntoANeighbourSwaps) {
  Build({"12", "78"});
  TBoardObject* a = At(0, 0);
  MouseFrame(0, 0, true, true);
  MouseFrame(0, 1, true, false);
  EXPECT_EQ(At(0, 1), a);
  EXPECT_EQ(link.Count("sfx_token_move"), 1);
}

TEST_F(BoardSwap_Mouse, DraggingOntoADiagonalNeighbourMovesTheSelection) {
  Build({"12", "78"});
  MouseFrame(0, 0, true, true);
  MouseFrame(1, 1, true, false);
  EXPECT_EQ(board->GetTokenSelecionado(), At(1, 1));
  EXPECT_EQ(link.Count("sfx_token_move"), 0);
  EXPECT_EQ(Snapshot(), (std::vector<std::string>{"12", "78"}));
}

TEST_F(BoardSwap_Mouse, ACagedTokenRefusesFocusAndComplainsOnlyOnTheClickFrame) {
  Build({"12", "78"});
  TokenAt(0, 0)->SetCage(1);
  MouseFrame(0, 0, true, true);
  MouseFrame(0, 0, true, false);
  MouseFrame(0, 0, true, false);
  EXPECT_EQ(link.Count("sfx_wrong"), 1);
  EXPECT_EQ(board->GetTokenSelecionado(), nullptr);
  // Nor can a token fully held by a lock take part in an exchange.
  TokenAt(0, 0)->SetCage(0);
  TokenAt(1, 0)->SetIce(1);
  MouseFrame(0, 0, false, false);
  MouseFrame(0, 0, true, true);
  MouseFrame(1, 0, true, false);
  EXPECT_EQ(link.Count("sfx_token_move"), 0);
}

TEST_F(BoardSwap_Mouse, AfterASwapTheButtonMustBeReleasedBeforeANewSelection) {
  Build({"127", "782"});
  MouseFrame(0, 0, true, true);
  MouseFrame(1, 0, true, false);
  ASSERT_EQ(link.Count("sfx_token_move"), 1);
  Settle();
  MouseFrame(2, 1, true, false);
  EXPECT_EQ(board->GetTokenSelecionado(), nullptr);
  MouseFrame(2, 1, false, false);
  MouseFrame(2, 1, true, true);
  EXPECT_EQ(board->GetTokenSelecionado(), At(2, 1));
}

TEST_F(BoardSwap_Mouse, WhileTheLevelWaitsToStopNothingIsSelected) {
  Build({"12", "78"});
  board->SetLevelStatus(lsCompletedWaitingStopEverything);
  MouseFrame(0, 0, true, true);
  EXPECT_EQ(board->GetTokenSelecionado(), nullptr);
}

TEST_F(BoardSwap_Mouse, ASwapRequestWithAMovingOrMissingObjectIsRefused) {
  Build({"12"});
  EXPECT_FALSE(board->SwapObjetos(At(0, 0), nullptr, false, false));
  At(1, 0)->SetEmMovimento(true);
  EXPECT_FALSE(board->SwapObjetos(At(0, 0), At(1, 0), false, false));
  At(1, 0)->SetEmMovimento(false);
  EXPECT_FALSE(board->SwapObjetos(At(0, 0), At(1, 0), false, true));
  board->BoardTabInColunaLinha(1, 0)->SetTokenSpecial(1);
  EXPECT_TRUE(board->SwapObjetos(At(0, 0), At(1, 0), false, true));
}

using BoardSwap_Hints = BoardFixture;

TEST_F(BoardSwap_Hints, EachPatternPutsTheArrowOnTheEdgeOfTheMove) {
  const struct {
    std::vector<std::string> rows;
    int32_t c, r;
    int32_t x, y;
    TBoardTokenHintPosition kind;
  } cases[] = {
      // 1: T(c,r), T(c-2,r), T(c-3,r); the move cell is c-1.
      {{"1121"}, 3, 0, 212 + 2 * 44 + 22, 0, bthLeft},
      // 2: T(c,r), T(c+2,r), T(c+3,r).
      {{"1211"}, 0, 0, 212 + 44 - 22, 0, bthRight},
      // 3: the same upwards.
      {{"1", "1", "2", "1"}, 0, 3, 212, 2 * 44 + 22, bthTop},
      // 4: T(c,r), T(c,r+1) and T(c-1,r+2); the move cell is (c, r+2).
      {{"21", "71", "12"}, 1, 0, 212 + 22, 88, bthRight},
      // 5: T(c+1,r), T(c,r+1), T(c,r+2); the move cell is (c, r).
      {{"21", "17", "12"}, 0, 0, 212 + 44 - 22, 0, bthLeft},
      // 6: the same downwards.
      {{"1", "2", "1", "1"}, 0, 0, 212, 44 - 22, bthBottom},
      // 7: T(c,r) with T(c-1,r-1) and T(c-1,r+1).
      {{"12", "21", "12"}, 1, 1, 212 + 22, 44, bthLeft},
      // 8: T(c,r) with T(c+1,r-1) and T(c+1,r+1).
      {{"71", "12", "71"}, 0, 1, 212 + 44 - 22, 44, bthRight},
      // 9: T(c,r) with T(c-1,r-1) and T(c+1,r-1); the arrow is on the cell's own top edge.
      {{"121", "717"}, 1, 1, 212 + 44, 44 - 22, bthTop},
      // 10: T(c,r) with T(c-1,r+1) and T(c+1,r+1).
      {{"717", "121"}, 1, 0, 212 + 44, 44 - 22, bthBottom},
  };
  for (const auto& c : cases) {
    Build(c.rows);
    ASSERT_TRUE(board->VerificaHintSwap(c.c, c.r)) << c.rows[0];
    TBoardTokenHint* hint = board->GetHint();
    ASSERT_NE(hint, nullptr);
    const float dx = c.kind == bthLeft || c.kind == bthRight ? 10.0f : 15.0f;
    const float dy = c.kind == bthLeft || c.kind == bthRight ? 15.0f : 10.0f;
    EXPECT_EQ(hint->TokenPosition.X, float(c.x) + dx) << c.rows[0];
    EXPECT_EQ(hint->TokenPosition.Y, float(c.y) + dy) << c.rows[0];
    EXPECT_TRUE(board->GetTemAlgumMovimentoValido());
  }
}

TEST_F(BoardSwap_Hints, ABoardWithoutAMoveShowsNoArrow) {
  Build({"12", "78"});
  board->SetTemAlgumMovimentoValido(true);
  board->MostraHint();
  EXPECT_EQ(board->GetHint(), nullptr);
  EXPECT_FALSE(board->GetTemAlgumMovimentoValido());
}

TEST_F(BoardSwap_Hints, TenIdleSecondsShowTheArrowWhichPlaysOnceThenFadesAndGoes) {
  Build({"1121", "7878"});
  Frames(20, 0.5f);
  EXPECT_EQ(board->GetHint(), nullptr);
  Frames(1, 0.5f);
  TBoardTokenHint* hint = board->GetHint();
  ASSERT_NE(hint, nullptr);
  float vida = 0;
  while (board->GetHint() != nullptr && vida < 10) {
    board->doMove(0.05f);
    vida += 0.05f;
  }
  // Half a second had passed in the frame that made it: 2.5 s more of play, then 1 s of fading.
  EXPECT_GT(vida, 3.4f);
  EXPECT_LT(vida, 3.75f);
}

TEST_F(BoardSwap_Hints, ASwapAttemptRestartsTheHintTimer) {
  // A board with a move left, so that no reshuffle restarts the timer first.
  Build({"1121"});
  Frames(10, 0.5f);
  EXPECT_GT(board->GetPrecisaHintTime(), 4.0f);
  board->SwapObjetos(At(0, 0), nullptr, false, false);
  EXPECT_EQ(board->GetPrecisaHintTime(), 0);
}

using BoardSwap_Moves = BoardFixture;

TEST_F(BoardSwap_Moves, TheNoMovesBookkeepingFollowsTheBoardsStillness) {
  Build({"12", "78"});
  board->VerificaNoMoreMovesLeft();
  EXPECT_TRUE(board->GetPrecisaShuffle());
  board->SetTemAlgumMovimentoValido(false);
  board->VerificaNoMoreMovesLeft();
  EXPECT_TRUE(board->GetTemAlgumMovimentoValido());
  At(0, 0)->SetEmMovimento(true);
  board->VerificaNoMoreMovesLeft();
  EXPECT_FALSE(board->GetPrecisaShuffle());
}

TEST_F(BoardSwap_Moves, AShuffleFliesEveryMovableTokenToAnotherCell) {
  Build({"1278", "8721"});
  std::vector<TBoardObject*> antes;
  for (int32_t c = 0; c < 4; ++c)
    for (int32_t r = 0; r < 2; ++r) antes.push_back(At(c, r));
  board->FazShuffle(false);
  int32_t mudaram = 0;
  size_t i = 0;
  for (int32_t c = 0; c < 4; ++c)
    for (int32_t r = 0; r < 2; ++r) {
      mudaram += At(c, r) != antes[i++];
      EXPECT_TRUE(At(c, r)->GetFazendoShuffle());
    }
  EXPECT_EQ(mudaram, 8);
  // The flight ends within a second and a half; this board never has a move, so a second after it
  // has settled it would be reshuffled.
  Frames(75, 0.02f);
  for (int32_t c = 0; c < 4; ++c)
    for (int32_t r = 0; r < 2; ++r) {
      TBoardObject* o = At(c, r);
      if (o == nullptr || o->GetMorrendo()) continue;
      EXPECT_FALSE(o->GetFazendoShuffle());
      EXPECT_EQ(o->GetX(), board->BoardXToX(c));
      EXPECT_EQ(o->GetY(), board->BoardYToY(r));
    }
}

}  // namespace
}  // namespace board_test

namespace board_test {
namespace {

using BoardSwap_Play = BoardFixture;

// A whole board played by mouse: spawns fill it, swaps, matches and cascades run their course,
// and the board settles full and without a run every time.
TEST_F(BoardSwap_Play, ASeededGameOfSwapsAlwaysSettlesFullAndWithoutRuns) {
  for (uint32_t seed : {99u, 5u, 31u, 2026u}) {
    SCOPED_TRACE(seed);
    link.Randomize(seed);
    link.Sons.clear();
    Build({"SSSSSS", "oooooo", "oooooo", "oooooo", "oooooo", "oooooo"});
    phxImage::TPHXPatternList cores;
    for (const char* t : {"token1", "token2", "token7", "token8"}) cores.Add(t, 0, 0, 44, 44);
    board->SetUsableTokens(cores);
    // Settled: every cell full of a resting, opaque token with no run, for ten frames running.
    auto quieto = [&] {
      for (int32_t c = 0; c < 6; ++c)
        for (int32_t r = 0; r < 6; ++r) {
          TBoardObject* o = At(c, r);
          if (o == nullptr || o->GetEmMovimento() || o->GetMorrendo() || o->GetQuicando() ||
              o->GetAlpha() < 255 || o->GetFazendoSwapCom() != nullptr)
            return false;
        }
      return board->VerificaCombinandoCom() == 0;
    };
    auto settle = [&] {
      int32_t seguidos = 0;
      for (int i = 0; i < 3000 && seguidos < 10; ++i) {
        board->doMove(0.02f);
        seguidos = quieto() ? seguidos + 1 : 0;
      }
    };
    settle();
    for (int32_t jogada = 0; jogada < 25; ++jogada) {
      const int32_t c = link.Random(5), r = link.Random(6);
      MouseFrame(c, r, true, true);
      MouseFrame(c, r, false, false);
      MouseFrame(c + 1, r, true, true);
      link.Down = false;
      settle();
      ASSERT_TRUE(board->TaTudoParado()) << jogada;
      for (const std::string& row : Snapshot()) ASSERT_EQ(row.find('o'), std::string::npos) << jogada;
      ASSERT_EQ(board->VerificaCombinandoCom(), 0) << jogada;
    }
    EXPECT_GT(board->GetLevelStatistics()->Matches, 0);
    EXPECT_GT(link.Count("sfx_swap_back"), 0);
  }
}

}  // namespace
}  // namespace board_test

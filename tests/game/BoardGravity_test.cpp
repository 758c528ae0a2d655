// Falls, slides, spawns, the match finder, the one-group-per-frame resolution, the initial fill
// and the stillness test, each on a small board built from code.
#include "tests/game/board_fixture.h"

namespace board_test {
namespace {

// An occupant that is not a token, of a chosen kind.
class TTestObstacle : public TBoardObject {
 public:
  // Hands the board, sprite parent and cell to TBoardObject and keeps the kind that GetKind
  // reports, so one class can stand for a box, a bomb box, metal or rock as the side-slide cases
  // need.
  TTestObstacle(TBoard* B, TSprite* P, int32_t C, int32_t R, TBoardObjectKind K)
      : TBoardObject(B, P, C, R), Kind(K) {}
  TBoardObjectKind GetKind() const override { return Kind; }
  // Never falls, so an obstacle placed above a tested cell stays where it is.
  bool GetPodeCair() const override { return false; }
  // Counts each call in Hits and always answers that it broke.
  bool QuebraObstaculo() override {
    ++Hits;
    return true;
  }
  TBoardObjectKind Kind;
  int32_t Hits = 0;
};

using BoardGravity_Matches = BoardFixture;

TEST_F(BoardGravity_Matches, AVerticalRunOfThreeListsTheOtherTwoAndResolvesInOneCall) {
  // Column 0 from the top: a 2, three 1s and a 7, so only rows 1 to 3 form a run.
  Build({"2", "1", "1", "1", "7"});
  // Each of the three run members lists the two others along its line: 3 × 2 = 6.
  EXPECT_EQ(board->VerificaCombinandoCom(), 6);
  for (int32_t r = 1; r <= 3; ++r) {
    EXPECT_EQ(At(0, r)->CombinandoComLinha().size(), 2u) << r;
    EXPECT_TRUE(At(0, r)->CombinandoComColuna().empty());
  }
  EXPECT_TRUE(At(0, 0)->CombinandoComLinha().empty());
  EXPECT_TRUE(board->VerificaCombinacoes(true));
  for (int32_t r = 1; r <= 3; ++r) EXPECT_TRUE(At(0, r)->GetMorrendo()) << r;
  EXPECT_FALSE(At(0, 0)->GetMorrendo());
  // The combo starts at 1 (see the test of pairs below) and one resolved group raises it to 2.
  EXPECT_EQ(board->GetBonusMatch(), 2);
  EXPECT_EQ(board->GetLevelStatistics()->Matches, 1);
  // Three dead tokens times the combo value of 2.
  EXPECT_EQ(link.Score, 3 * 2);
  // One match sound per dead token.
  EXPECT_EQ(link.Count("sfx_match"), 3);
  EXPECT_EQ(link.Contados, (std::vector<std::string>{"token1", "token1", "token1"}));
}

TEST_F(BoardGravity_Matches, ARowOfFourAddsTwelveAndTheComboRisesByOne) {
  Build({"1111", "2727"});
  // Each of the four 1s lists the three others: 4 × 3 = 12.
  EXPECT_EQ(board->VerificaCombinandoCom(), 12);
  EXPECT_TRUE(board->VerificaCombinacoes(true));
  for (int32_t c = 0; c < 4; ++c) EXPECT_TRUE(At(c, 0)->GetMorrendo());
  EXPECT_EQ(board->GetBonusMatch(), 2);
  // One mana event for the whole run, carrying its token type 1 and its length 4.
  ASSERT_EQ(link.Manas.size(), 1u);
  EXPECT_EQ(link.Manas[0].Tipo, 1);
  EXPECT_EQ(link.Manas[0].Qtde, 4);
}

TEST_F(BoardGravity_Matches, AnLShapeIsTwoRunsSharingATokenKilledAsOneGroup) {
  // Row 0 has 1s at columns 0 to 2 and column 0 has 1s at rows 0 to 2; the two runs cross at (0,
  // 0).
  Build({"1112", "1272", "1727"});
  // (0, 0) lists 2 along each line and the four other members 2 each along their own line: 4 + 4 ×
  // 2 = 12.
  EXPECT_EQ(board->VerificaCombinandoCom(), 12);
  EXPECT_EQ(At(0, 0)->CombinandoComColuna().size(), 2u);
  EXPECT_EQ(At(0, 0)->CombinandoComLinha().size(), 2u);
  EXPECT_TRUE(board->VerificaCombinacoes(true));
  const std::pair<int, int> grupo[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}};
  for (auto [c, r] : grupo) EXPECT_TRUE(At(c, r)->GetMorrendo()) << c << "," << r;
  EXPECT_FALSE(At(3, 0)->GetMorrendo());
  EXPECT_FALSE(At(1, 1)->GetMorrendo());
  // The shared token joins both runs into one group, so Matches grows by one only.
  EXPECT_EQ(board->GetLevelStatistics()->Matches, 1);
}

TEST_F(BoardGravity_Matches, PairsAndLockedTokensMakeNoRun) {
  // The 2 in column 2 splits the top row into pairs, and the lower row has only a pair of 7s.
  Build({"11211", "27727"});
  EXPECT_EQ(board->VerificaCombinandoCom(), 0);
  Build({"11111"});
  // Locking the middle of five 1s leaves two pairs, which make no run.
  TokenAt(2, 0)->SetTravadoFazendoOperacao(true);
  EXPECT_EQ(board->VerificaCombinandoCom(), 0);
  EXPECT_FALSE(board->VerificaCombinacoes(true));
  // With nothing resolved the combo stays at its base of 1.
  EXPECT_EQ(board->GetBonusMatch(), 1);
}

TEST_F(BoardGravity_Matches, MovingOrDyingTokensNeitherJoinNorContinueRuns) {
  Build({"111"});
  // A moving middle token breaks the only run of three.
  At(1, 0)->SetEmMovimento(true);
  EXPECT_EQ(board->VerificaCombinandoCom(), 0);
  At(1, 0)->SetEmMovimento(false);
  // A dying end token shortens the run to two.
  At(2, 0)->SetMorrendo(true);
  EXPECT_EQ(board->VerificaCombinandoCom(), 0);
}

TEST_F(BoardGravity_Matches, TwoSeparateRunsAreResolvedInTwoSuccessiveFrames) {
  // Row 0 has 1s at columns 0 to 2 and row 1 has 7s at columns 1 to 3: two runs with no token in
  // common.
  Build({"1112", "2777"});
  auto dying = [&] {
    int n = 0;
    for (int32_t c = 0; c < 4; ++c)
      for (int32_t r = 0; r < 2; ++r) n += At(c, r) != nullptr && At(c, r)->GetMorrendo();
    return n;
  };
  // One doMove resolves one group, so only three tokens die in the first frame.
  board->doMove(0.01f);
  EXPECT_EQ(dying(), 3);
  EXPECT_EQ(board->GetBonusMatch(), 2);
  board->doMove(0.01f);
  EXPECT_EQ(dying(), 6);
  // The second group raises the combo again, to 3, which MaxCombo records.
  EXPECT_EQ(board->GetBonusMatch(), 3);
  EXPECT_EQ(board->GetLevelStatistics()->Matches, 2);
  EXPECT_EQ(board->GetLevelStatistics()->MaxCombo, 3);
  // The combo decays by time alone.
  Frames(80, 0.02f);
  // Eighty frames of 0.02 s, 1.6 s in all, bring the combo back to 1 without any further match.
  EXPECT_EQ(board->GetBonusMatch(), 1);
}

using BoardGravity_Falls = BoardFixture;

TEST_F(BoardGravity_Falls, ATokenOverThreeFreeCellsIsAttachedToTheLowestInOnePass) {
  Build({"1", "o", "o", "o"});
  TBoardObject* token = At(0, 0);
  // One call links the token straight to the lowest free cell instead of one step at a time.
  board->VerificaQuedas();
  EXPECT_EQ(At(0, 3), token);
  EXPECT_EQ(At(0, 0), nullptr);
  EXPECT_TRUE(token->GetEmMovimento());
  EXPECT_EQ(token->GetY(), 0);  // the sprite travels there afterwards
  Settle();
  // Only Settle's frames move the sprite: row 3 × cell height 44 = 132.
  EXPECT_EQ(token->GetY(), 3 * 44);
  EXPECT_EQ(Snapshot(), (std::vector<std::string>{"o", "o", "o", "1"}));
}

TEST_F(BoardGravity_Falls, AStackFallsTogetherKeepingItsOrder) {
  // After one pass the 7, 2 and 1 fill the three bottom cells in the order they had.
  Build({"7", "2", "o", "1", "o"});
  board->VerificaQuedas();
  EXPECT_EQ(Snapshot(), (std::vector<std::string>{"o", "o", "7", "2", "1"}));
}

TEST_F(BoardGravity_Falls, ATokenOverAHoleSlidesDownLeftBeforeDownRight) {
  // The 1 at (1, 0) has a hole below it and free cells at both lower corners.
  Build({".1.", "o.o"});
  TBoardObject* token = At(1, 0);
  board->VerificaQuedas();
  EXPECT_EQ(At(0, 1), token);
  EXPECT_EQ(At(2, 1), nullptr);
  // One slide plays one move sound.
  EXPECT_EQ(link.Count("sfx_token_move"), 1);
}

TEST_F(BoardGravity_Falls, AFreeCellFedFromAboveInItsOwnColumnReceivesNoSlide) {
  // The token over the hole could slide down-left, but column 0 has its own token above the
  // free cell (still fading in, so it has not fallen yet): the free cell waits for it.
  Build({"21", "o."});
  // An alpha under 255 keeps the 2 from falling for now.
  At(0, 0)->SetAlpha(100);
  TBoardObject* overHole = At(1, 0);
  board->VerificaQuedas();
  EXPECT_EQ(At(1, 0), overHole);
  EXPECT_EQ(At(0, 1), nullptr);
  TBoardTab* cell = board->BoardTabInColunaLinha(0, 1);
  EXPECT_FALSE(cell->getPodeReceberEscorrendoLaterais());
  EXPECT_EQ(cell->MotivoEscorrer, "A");
  At(0, 0)->SetAlpha(255);
  // At full alpha the 2 falls into the cell that was kept for it.
  board->VerificaQuedas();
  EXPECT_EQ(At(0, 1)->GetTipoToken(), 2);
}

TEST_F(BoardGravity_Falls, ASideCellTellsWhyItAcceptsOrRefusesASlide) {
  // The cell tested is (0, 2); what sits above it in column 0 decides.
  const struct {
    // Two characters, for rows 1 and 0: '.' hides the cell, 'T' adds a token, 'X' adds an obstacle
    // of the case's kind, 'S' makes a spawn and 'o' leaves the cell free.
    const char* above;  // (0, 1) then (0, 0)
    TBoardObjectKind kind;
    bool ice;
    bool expected;
    const char* reason;
  } cases[] = {
      {".o", bokObjeto, false, true, "1"},  {"To", bokToken, true, true, "2"},
      {"To", bokToken, false, false, "A"},  {"Xo", bokBox, false, true, "5"},
      {"Xo", bokBoxBomb, false, true, "5"}, {"Xo", bokMetal, false, true, "6"},
      {"Xo", bokRock, false, true, "7"},    {"oS", bokObjeto, false, false, "B"},
      {"oo", bokObjeto, false, false, ""},
  };
  // Each case rebuilds a fresh three-cell column before changing it.
  for (const auto& c : cases) {
    Build({"o", "o", "o"});
    const char a1 = c.above[0], a0 = c.above[1];
    if (a1 == '.') board->BoardTabInColunaLinha(0, 1)->SetVisible(false);
    if (a0 == 'S') board->BoardTabInColunaLinha(0, 0)->SetSpawn(true);
    if (a1 == 'T') {
      // A type-1 token at (0, 1); with ice the cell below accepts the slide (reason "2"), without
      // it the cell refuses (reason "A").
      auto* t = new TBoardToken(board.get(), &host.Sprites, 0, 1, 1);
      if (c.ice) t->SetIce(1);
    }
    if (a1 == 'X') new TTestObstacle(board.get(), &host.Sprites, 0, 1, c.kind);
    TBoardTab* cell = board->BoardTabInColunaLinha(0, 2);
    // The reason is checked whether the cell accepts or refuses; the all-free column gives an
    // empty reason.
    EXPECT_EQ(cell->getPodeReceberEscorrendoLaterais(), c.expected) << c.above << " " << c.reason;
    EXPECT_EQ(cell->MotivoEscorrer, c.reason) << c.above;
  }
}

TEST_F(BoardGravity_Falls, CellQuestionsOfTheFallingRules) {
  // Row 0: a spawn, a free cell and a hole; rows 1 and 2 are free except for a 1 at (0, 1).
  Build({"So.", "1oo", "ooo"});
  TBoardTab* spawn = board->BoardTabInColunaLinha(0, 0);
  TBoardTab* withToken = board->BoardTabInColunaLinha(0, 1);
  TBoardTab* free = board->BoardTabInColunaLinha(1, 1);
  TBoardTab* underHole = board->BoardTabInColunaLinha(2, 1);
  EXPECT_TRUE(spawn->GetPodeCairAqui());
  EXPECT_FALSE(withToken->GetPodeCairAqui());
  // The occupied cell answers GetPodeCairMaisJaTemObjeto with true even though GetPodeCairAqui is
  // false.
  EXPECT_TRUE(withToken->GetPodeCairMaisJaTemObjeto());
  EXPECT_TRUE(free->GetPodeCairAqui());
  free->SetTravadoCairCoisas(true);
  EXPECT_FALSE(free->GetPodeCairAqui());
  EXPECT_TRUE(free->getNaoPodeCairCoisasAgora());
  // The hole at (2, 0) takes no fall.
  EXPECT_FALSE(board->BoardTabInColunaLinha(2, 0)->GetPodeCairAqui());
  EXPECT_TRUE(board->BoardTabInColunaLinha(0, 2)->GetPodeCairObjetoVerticalmente());
  // (2, 1) lies under the hole and gets nothing vertically, while (1, 2) under free cells can.
  EXPECT_FALSE(underHole->GetPodeCairObjetoVerticalmente());
  EXPECT_TRUE(board->BoardTabInColunaLinha(1, 2)->GetPodeCairObjetoVerticalmente());
  EXPECT_TRUE(withToken->TemSpawnAcima(0, 1));
  // The top of column 1 is a free cell, not a spawn.
  EXPECT_FALSE(board->BoardTabInColunaLinha(1, 2)->TemSpawnAcima(1, 2));
  // Ice on the token at (0, 1) hides the spawn above from that cell and marks its token as one
  // that cannot fall.
  TokenAt(0, 1)->SetIce(1);
  EXPECT_FALSE(withToken->TemSpawnAcima(0, 1));
  EXPECT_TRUE(withToken->getTemTokenNaoPodeCair());
  EXPECT_FALSE(board->TemObjetoPodeCair(0, 1));
}

using BoardGravity_Spawns = BoardFixture;

TEST_F(BoardGravity_Spawns, ASpawnCellRefillsItsColumnWithFadingTokens) {
  Build({"S", "o", "o"});
  // The spawn creates one token at alpha 0 and records it as the cell's last creation.
  board->VerificaSpawn();
  TBoardObject* first = At(0, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetAlpha(), 0);
  EXPECT_EQ(board->BoardTabInColunaLinha(0, 0)->GetUltimoObjetoCriado(), first);
  // A second call while that token still sits in the spawn adds nothing.
  board->VerificaSpawn();
  EXPECT_EQ(At(0, 0), first);
  Frames(200);
  for (int32_t r = 0; r < 3; ++r) EXPECT_NE(At(0, r), nullptr) << r;
  // After 200 frames the column is full and its new tokens made no run.
  EXPECT_EQ(board->VerificaCombinandoCom(), 0);
}

TEST_F(BoardGravity_Spawns, ATokenFallingOutOfASpawnIsReplacedInTheSameFrame) {
  Build({"S", "o"});
  board->VerificaSpawn();
  TBoardObject* first = At(0, 0);
  // At full alpha the token falls at once, and the same doMove refills the spawn with a new token.
  first->SetAlpha(255);
  board->doMove(0.001f);
  EXPECT_EQ(At(0, 1), first);
  EXPECT_NE(At(0, 0), nullptr);
  EXPECT_NE(At(0, 0), first);
}

TEST_F(BoardGravity_Spawns, AnEmptySpawnKeepsTheBoardFromBeingStillUnlessAShuffleIsPending) {
  Build({"S", "1"});
  // The spawn cell is empty, so the board is not still.
  EXPECT_FALSE(board->TaTudoParado());
  board->SetPrecisaShuffle(true);
  // A pending shuffle overrides the empty spawn.
  EXPECT_TRUE(board->TaTudoParado());
  Build({"o", "1"});
  EXPECT_TRUE(board->TaTudoParado());
  At(0, 1)->SetEmMovimento(true);
  board->SetPrecisaShuffle(true);
  board->SetShuffleTickCount(3);
  // A moving token makes the board not still and also clears the pending shuffle and its tick
  // count.
  EXPECT_FALSE(board->TaTudoParado());
  EXPECT_FALSE(board->GetPrecisaShuffle());
  EXPECT_EQ(board->GetShuffleTickCount(), 0);
  board->SetLevelStatus(lsStart);
  // The start status also counts as not still.
  EXPECT_FALSE(board->TaTudoParado());
}

TEST_F(BoardGravity_Spawns, FreeSpawnsAndFreeNeighbours) {
  Build({"12", "71"});
  EXPECT_FALSE(board->TemSpawnLivre());
  Build({"1o", "72"});
  // One free cell is enough, and so is a spawn.
  EXPECT_TRUE(board->TemSpawnLivre());
  Build({"S1"});
  EXPECT_TRUE(board->TemSpawnLivre());
}

TEST_F(BoardGravity_Spawns, AWalkOverTheGridLocksWhatItPassesAndStopsAtTheLastVisibleCell) {
  Build({"o12.7"});
  // Walking right from (0, 0) stops at (2, 0), before the hole at (3, 0), locking the tokens it
  // passed but not the 7 beyond the hole.
  TBoardTab* end = board->pegaTabAteOndeVai(pDireita, board->BoardTabInColunaLinha(0, 0), false);
  EXPECT_EQ(end, board->BoardTabInColunaLinha(2, 0));
  EXPECT_TRUE(At(1, 0)->GetTravadoFazendoOperacao());
  EXPECT_TRUE(At(2, 0)->GetTravadoFazendoOperacao());
  EXPECT_FALSE(At(4, 0)->GetTravadoFazendoOperacao());
  // Walking left from column 0 finds no cell and returns the start itself.
  EXPECT_EQ(board->pegaTabAteOndeVai(pEsquerda, board->BoardTabInColunaLinha(0, 0), true),
            board->BoardTabInColunaLinha(0, 0));
}

using BoardGravity_Fill = BoardFixture;

TEST_F(BoardGravity_Fill, AFreshBoardIsFilledWithoutRunsUnderASeededRandomSource) {
  // Under every seed the fill must leave no run, no free cell and no token in motion.
  for (uint32_t seed : {1u, 7u, 42u, 1000u}) {
    link.Randomize(seed);
    Build({"oooooooo", "oooooooo", "oooooooo", "oooooooo", "oooooooo", "oooooooo", "oooooooo", "oooooooo"});
    // The fill draws only from the usable tokens, so these are set first.
    board->SetUsableTokens(board->GetAvailableTokens());
    board->FillWithTokens();
    EXPECT_EQ(board->VerificaCombinandoCom(), 0) << seed;
    for (const std::string& row : Snapshot()) EXPECT_EQ(row.find('o'), std::string::npos) << seed;
    for (int32_t c = 0; c < 8; ++c) EXPECT_FALSE(At(c, 0)->GetEmMovimento());
  }
}

TEST_F(BoardGravity_Fill, TheFillLeavesHolesBordersEmptyCellsAndColouredTokensAlone) {
  Build({"7o.", "7oo", "7oo"});
  // The column of 7s marked as born with tokens is kept even though it forms a run.
  board->BoardTabInColunaLinha(0, 0)->SetNasceuComToken(true);
  board->BoardTabInColunaLinha(0, 1)->SetNasceuComToken(true);
  board->BoardTabInColunaLinha(0, 2)->SetNasceuComToken(true);
  // A cell marked empty at start stays free.
  board->BoardTabInColunaLinha(2, 2)->SetEmptyAtStart(true);
  board->SetUsableTokens(board->GetAvailableTokens());
  board->FillWithTokens();
  const auto rows = Snapshot();
  EXPECT_EQ(rows[0][0], '7');
  EXPECT_EQ(rows[0][2], '.');
  EXPECT_EQ(rows[2][2], 'o');
  // The run that the level file gave stays.
  EXPECT_GT(board->VerificaCombinandoCom(), 0);
}

}  // namespace
}  // namespace board_test

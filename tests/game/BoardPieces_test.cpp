// Cells, board objects and tokens: special layers, the appear ripple, colour changes, landing
// and bouncing, kills and score pop-ups, the colour roll, lock hits and the eyes.
#include "tests/game/board_fixture.h"

namespace board_test {
namespace {

using BoardTab_Cell = BoardFixture;

// Level 3 is refused, leaving the layer at 0 and the hole hidden; once a border is set, level 2 is
// accepted, shows the hole and wipes that border.
TEST_F(BoardTab_Cell, SpecialLayersNeedTheirPatternAndMakeTheCellVisible) {
  Build({".o"});
  TBoardTab* hole = board->BoardTabInColunaLinha(0, 0);
  hole->SetTokenSpecial(3);
  EXPECT_EQ(hole->GetTokenSpecial(), 0);
  EXPECT_FALSE(hole->GetVisible());
  hole->SetBorda1("b4");
  hole->SetTokenSpecial(2);
  EXPECT_EQ(hole->GetTokenSpecial(), 2);
  EXPECT_TRUE(hole->GetVisible());
  EXPECT_TRUE(hole->GetBorda1().empty());
}

// With two layers and a goal of one, the first break pays 50 and plays the metal sound but leaves
// the goal; the second plays the wood sound, emits the "box" particle and counts the goal down to
// 0, and a third call on the bare cell keeps it at 0.
TEST_F(BoardTab_Cell, BreakingTwoLayersGivesPointsFirstAndCountsTheGoalLast) {
  Build({"o"});
  TBoardTab* tab = board->BoardTabInColunaLinha(0, 0);
  tab->SetTokenSpecial(2);
  board->SetSpecialTokenAEncontrar(1);
  tab->QuebraSpecialTokenSeTiver();
  EXPECT_EQ(tab->GetTokenSpecial(), 1);
  EXPECT_EQ(link.Score, 50);
  EXPECT_EQ(link.Count("sfx_metal_break"), 1);
  EXPECT_EQ(board->GetSpecialTokenAEncontrar(), 1);
  tab->QuebraSpecialTokenSeTiver();
  EXPECT_EQ(tab->GetTokenSpecial(), 0);
  EXPECT_EQ(link.Count("sfx_break_wood"), 1);
  EXPECT_EQ(board->GetSpecialTokenAEncontrar(), 0);
  EXPECT_EQ(link.Particulas, (std::vector<std::string>{"box"}));
  tab->QuebraSpecialTokenSeTiver();
  EXPECT_EQ(board->GetSpecialTokenAEncontrar(), 0);
  // Nothing breaks in a cell where something was already broken this frame.
  tab->SetTokenSpecial(1);
  tab->SetQuebrouAlgoAgora(true);
  tab->QuebraSpecialTokenSeTiver();
  EXPECT_EQ(tab->GetTokenSpecial(), 1);
}

TEST_F(BoardTab_Cell, CellsAppearAsARippleFromTheCentre) {
  const struct {
    int32_t size, c, r;
    float transparentUntil;
  } cases[] = {{10, 5, 5, 0.0f}, {9, 0, 0, 0.636f}, {9, 4, 4, 0.0707f}};
  for (const auto& c : cases) {
    Build(std::vector<std::string>(size_t(c.size), std::string(size_t(c.size), 'o')));
    TBoardTab* tab = board->BoardTabInColunaLinha(c.c, c.r);
    tab->SetAparecendo(true);
    float t = 0;
    tab->Move(0);
    // Stopping 0.02 s short of the limit keeps float rounding of t from crossing it; six more 0.01
    // s steps must then show some alpha, and one more second finishes the ripple at full alpha.
    while (t < c.transparentUntil - 0.02f) {
      tab->Move(0.01f);
      t += 0.01f;
      ASSERT_EQ(tab->GetAlpha(), 0) << c.c << "," << c.r << " at " << t;
    }
    for (int i = 0; i < 6; ++i) tab->Move(0.01f);
    EXPECT_GT(tab->GetAlpha(), 0) << c.c << "," << c.r;
    for (int i = 0; i < 100; ++i) tab->Move(0.01f);
    EXPECT_EQ(tab->GetAlpha(), 255);
    EXPECT_FALSE(tab->GetAparecendo());
  }
}

// With the usable list equal to the available one, a change steps the colour on: 1 goes to 2
// keeping its ice, 8 comes round to 1, and the empty cell gets 1. With an empty usable list the
// change leaves the object in place.
TEST_F(BoardTab_Cell, TheEditorsColourChangeTakesTheNextUsablePatternAndKeepsTheLocks) {
  Build({"1", "8", "o"});
  board->SetUsableTokens(board->GetAvailableTokens());
  TokenAt(0, 0)->SetIce(1);
  board->BoardTabInColunaLinha(0, 0)->ChangePecaPadrao(false);
  board->BoardTabInColunaLinha(0, 1)->ChangePecaPadrao(false);
  board->BoardTabInColunaLinha(0, 2)->ChangePecaPadrao(false);
  EXPECT_EQ(Cor(0, 0), 2);
  EXPECT_EQ(At(0, 0)->GetIce(), 1);
  EXPECT_EQ(Cor(0, 1), 1);
  EXPECT_EQ(Cor(0, 2), 1);
  board->SetUsableTokens(phxImage::TPHXPatternList());
  TBoardObject* kept = At(0, 0);
  board->BoardTabInColunaLinha(0, 0)->ChangePecaPadrao(true);
  EXPECT_EQ(At(0, 0), kept);
}

// 0.05 s brings the highlight to 0.5, a full fade in 0.1 s, and the next 0.1 s holds it at 1;
// focusing the other token unfocuses this one, and 0.2 s takes the highlight back to 0.
TEST_F(BoardTab_Cell, TheFocusHighlightFadesInAndOutWithTheFocus) {
  Build({"12"});
  TBoardTab* tab = board->BoardTabInColunaLinha(0, 0);
  At(0, 0)->SetEmFoco(true);
  EXPECT_EQ(board->GetTokenEmFoco(), At(0, 0));
  tab->Move(0.05f);
  EXPECT_FLOAT_EQ(tab->GetFocusedAlpha(), 0.5f);
  tab->Move(0.1f);
  EXPECT_EQ(tab->GetFocusedAlpha(), 1);
  At(1, 0)->SetEmFoco(true);
  EXPECT_FALSE(At(0, 0)->GetEmFoco());
  tab->Move(0.2f);
  EXPECT_EQ(tab->GetFocusedAlpha(), 0);
}

// With the mouse at the centre of (1, 0), a board update makes that cell the focused one; with the
// mouse at (0, 0), the next update clears the focus.
TEST_F(BoardTab_Cell, TheMouseOverACellMakesItTheBoardsFocusedCell) {
  Build({"oo"});
  link.Mouse = Centre(1, 0);
  board->doMove(0.01f);
  EXPECT_EQ(board->GetEmFoco(), board->BoardTabInColunaLinha(1, 0));
  link.Mouse = Vector2f(0, 0);
  board->doMove(0.01f);
  EXPECT_EQ(board->GetEmFoco(), nullptr);
}

// ---- objects ----

using BoardObject_Life = BoardFixture;

// '.' marks a hole and 'o' an empty cell. The token at (1, 4) has only holes below and diagonally
// below, so it can't land; on the last board the hole right under (1, 0) is bypassed through the
// empty cell at (2, 1).
TEST_F(BoardObject_Life, TheLandingTestLooksBelowAndDiagonallyBelow) {
  Build({"o1o", "o.o", "...", "oo.", "o1.", "..."});
  EXPECT_TRUE(At(1, 0)->TemOndeCair());  // diagonal cells below are free
  EXPECT_FALSE(At(1, 4)->TemOndeCair());
  Build({"1"});
  EXPECT_FALSE(At(0, 0)->TemOndeCair());  // no row below
  Build({".1.", "..o"});
  EXPECT_TRUE(At(1, 0)->TemOndeCair());
}

// Each case sets the cell height, the number of empty cells below the token and the expected
// bounce height. The token lands at cellHeight × cells, for 80 × 2 that is 160, and its bounce
// peaks at 160 − 30 = 130; the same two cells at 75 give 14, and one cell gives 7 at either
// height.
TEST_F(BoardObject_Life, ALongerFallBouncesHigher) {
  const struct {
    int32_t cellHeight, cells;
    float height;
  } cases[] = {{80, 2, 30}, {75, 2, 14}, {75, 1, 7}, {44, 1, 7}};
  for (const auto& c : cases) {
    std::vector<std::string> rows(size_t(c.cells) + 1, "o");
    rows[0] = "1";
    Build(rows, c.cellHeight);
    TBoardObject* token = At(0, 0);
    board->VerificaQuedas();
    bool bounced = false;
    // The search stops at the first frame that reports a bounce, capped at 400 steps of 1/64 s,
    // 6.25 s.
    for (int i = 0; i < 400 && !bounced; ++i) {
      token->Move(1.0f / 64);
      bounced = token->GetQuicando();
    }
    ASSERT_TRUE(bounced) << c.cellHeight << "x" << c.cells;
    const float landing = float(c.cellHeight * c.cells);
    EXPECT_EQ(token->GetQuica().Key(1).Position.Y, landing - c.height) << c.cellHeight << "x" << c.cells;
    // Twenty more 1/64 s steps, about 0.31 s, settle the token on the landing line at rest.
    for (int i = 0; i < 20; ++i) token->Move(1.0f / 64);
    EXPECT_FALSE(token->GetQuicando());
    EXPECT_EQ(token->GetY(), landing);
    EXPECT_FALSE(token->GetEmMovimento());
  }
}

// With the match bonus at 3, a kill plays the match sound, pops "+3" and scores 3; a second kill
// of the same dying token adds nothing, and eleven 0.01 s steps, 0.11 s, finish it and empty its
// cell.
TEST_F(BoardObject_Life, AKillShrinksTheObjectAwayAndScoresTheCombo) {
  Build({"12", "78"});
  board->SetBonusMatch(3);
  TBoardObject* token = At(0, 0);
  token->Mata(0, true, false, false);
  EXPECT_TRUE(token->GetMorrendo());
  EXPECT_EQ(link.Count("sfx_match"), 1);
  EXPECT_EQ(link.Textos, (std::vector<std::string>{"+3"}));
  EXPECT_EQ(link.Score, 3);
  token->Mata(0, true, false, false);
  EXPECT_EQ(link.Score, 3);
  for (int i = 0; i < 11; ++i) token->Move(0.01f);
  EXPECT_TRUE(token->GetMorto());
  EXPECT_EQ(At(0, 0), nullptr);

  // Killed with 2 as the first argument, the second token adds a pop-up but no second match sound.
  At(1, 0)->Mata(2, true, false, false);
  EXPECT_EQ(link.Count("sfx_match"), 1);
  // Left its cell with no remembered cell: no pop-up, no score.
  TBoardObject* loose = At(0, 1);
  loose->Desanexa();
  loose->Mata(0, true, false, false);
  // Two pop-ups in all, one from each of the first two kills.
  EXPECT_EQ(link.Textos.size(), 2u);
}

// A detached token is still alive after 0.05 s and gone after 0.11 s, so it lasts about a tenth of
// a second.
TEST_F(BoardObject_Life, ADetachedTokenDisappearsAfterATenthOfASecond) {
  Build({"1"});
  TBoardObject* token = At(0, 0);
  token->Desanexa();
  token->Move(0.05f);
  EXPECT_FALSE(token->GetMorto());
  token->Move(0.06f);
  EXPECT_TRUE(token->GetMorto());
}

// Starting at alpha 0 the token can't fall; after ten 0.01 s steps it is still fading, and the
// eleventh, at 0.11 s, makes it opaque and free to fall.
TEST_F(BoardObject_Life, ANewTokenFadesInAndOnlyThenMayFall) {
  Build({"o", "o"});
  auto* token = new TBoardToken(board.get(), &host.Sprites, 0, 0, 1);
  token->SetAlpha(0);
  EXPECT_FALSE(token->GetPodeCair());
  for (int i = 0; i < 10; ++i) token->Move(0.01f);
  EXPECT_LT(token->GetAlpha(), 255);
  token->Move(0.01f);
  EXPECT_EQ(token->GetAlpha(), 255);
  EXPECT_TRUE(token->GetPodeCair());
}

// The token's cell is locked against falls during its update, then the cell below is locked too,
// and a fall check leaves the token at (0, 0).
TEST_F(BoardObject_Life, ACellLockedAgainstFallsHoldsItsObject) {
  Build({"1", "o"});
  board->BoardTabInColunaLinha(0, 0)->SetTravadoCairCoisas(true);
  At(0, 0)->Move(0.01f);
  TBoardObject* token = At(0, 0);
  // The object update takes the lock; the token drops it at the end of its own update.
  EXPECT_FALSE(token->GetTravadoFazendoOperacao());
  board->BoardTabInColunaLinha(0, 1)->SetTravadoCairCoisas(true);
  board->VerificaQuedas();
  EXPECT_EQ(At(0, 0), token);
}

// A token built in an occupied cell takes the cell; the old one starts dying and is detached from
// it.
TEST_F(BoardObject_Life, AnObjectCreatedInAnOccupiedCellReplacesTheOccupant) {
  Build({"1"});
  TBoardObject* old = At(0, 0);
  auto* novo = new TBoardToken(board.get(), &host.Sprites, 0, 0, 2);
  EXPECT_EQ(At(0, 0), novo);
  EXPECT_TRUE(old->GetMorrendo());
  EXPECT_EQ(old->GetAnexadoEm(), nullptr);
}

// Cage 2 is accepted and cage 3 refused, which leaves 0; in the editor, ice 5 comes out as 1; a
// force field of 2 is kept and makes the token count as trapped.
TEST_F(BoardObject_Life, LockStagesNeedTheirPatterns) {
  Build({"1"});
  TBoardObject* token = At(0, 0);
  token->SetCage(2);
  EXPECT_EQ(token->GetCage(), 2);
  token->SetCage(3);
  EXPECT_EQ(token->GetCage(), 0);
  host.Editor = true;
  token->SetIce(5);
  EXPECT_EQ(token->GetIce(), 1);
  host.Editor = false;
  token->SetForceField(2);
  EXPECT_EQ(token->GetForceField(), 2);
  EXPECT_TRUE(token->GetEstaPreso());
}

// ---- tokens ----

using BoardToken_Colour = BoardFixture;

// Only token1 and token2 are usable, and each of 40 seeds re-rolls both cells: (1, 0) must come
// out as 1 every time, while (2, 2) must give 1 at least once.
TEST_F(BoardToken_Colour, TheColourRollAvoidsThreeInARowWithTheNeighbours) {
  Build({"o1o", "o2o", "o1o", "ooo"});
  board->GetUsableTokens().Add("token1", 0, 0, 44, 44);
  board->GetUsableTokens().Add("token2", 0, 0, 44, 44);
  bool leftOnlyGaveOne = false;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    link.Randomize(seed);
    // Below (1, 1) is colour 2: a new token at (1, 0) is never 2.
    delete At(1, 0);
    // A colour of -1 makes the token roll its own.
    auto* top = new TBoardToken(board.get(), &host.Sprites, 1, 0, -1);
    EXPECT_EQ(top->GetTipoToken(), 1) << seed;
    // Only the left neighbour (1, 2) shares colour 1: 1 may come.
    delete At(2, 2);
    // On the first seed (2, 2) is an empty cell, so the delete above gets a null pointer and does
    // nothing; later seeds delete the token made the round before.
    auto* side = new TBoardToken(board.get(), &host.Sprites, 2, 2, -1);
    leftOnlyGaveOne |= side->GetTipoToken() == 1;
  }
  EXPECT_TRUE(leftOnlyGaveOne);
}

// Only token1 is usable and the token below is 1, so no roll can avoid it and the token still ends
// as 1.
TEST_F(BoardToken_Colour, ARollThatCannotAvoidItsNeighboursEndsAnyway) {
  Build({"o", "1"});
  board->GetUsableTokens().Add("token1", 0, 0, 44, 44);
  auto* token = new TBoardToken(board.get(), &host.Sprites, 0, 0, -1);
  EXPECT_EQ(token->GetTipoToken(), 1);
}

// A roll with an empty usable list first copies the available tokens into it; the chosen colour n
// shows as the pattern "token" followed by n.
TEST_F(BoardToken_Colour, AnEmptyUsableListIsFilledFromTheAvailableTokens) {
  Build({"o"});
  auto* token = new TBoardToken(board.get(), &host.Sprites, 0, 0, -1);
  EXPECT_EQ(board->GetUsableTokens().GetCount(), board->GetAvailableTokens().GetCount());
  EXPECT_EQ(token->GetPatternName(), "token" + std::to_string(token->GetTipoToken()));
}

using BoardToken_Locks = BoardFixture;

// Cage 1 and ice 1 on the middle of a three-token match: the match breaks one stage, taking the
// cage from 1 to 2 with the chain sound and a "+1" pop-up, leaves the ice and the token, and kills
// both ends.
TEST_F(BoardToken_Locks, AMatchBreaksOneLockStageInsteadOfKillingTheToken) {
  Build({"111"});
  TBoardToken* caged = TokenAt(1, 0);
  caged->SetCage(1);
  caged->SetIce(1);
  caged->SetVerificaQuebraTickCount(2);
  board->VerificaCombinandoCom();
  ASSERT_TRUE(board->VerificaCombinacoes(true));
  EXPECT_FALSE(caged->GetMorrendo());
  EXPECT_EQ(caged->GetCage(), 2);
  EXPECT_EQ(caged->GetIce(), 1);
  EXPECT_TRUE(caged->GetQuebrouAlgoAgora());
  EXPECT_EQ(link.Count("sfx_chain_breaking"), 1);
  EXPECT_NE(std::find(link.Textos.begin(), link.Textos.end(), "+1"), link.Textos.end());
  EXPECT_TRUE(At(0, 0)->GetMorrendo());
  EXPECT_TRUE(At(2, 0)->GetMorrendo());

  // A second hit needs a new match and more than a second since the last check.
  caged->SetQuebrouAlgoAgora(false);
  // A new break index and 1.5 s since the last check let the next hit take the cage from 2 to 0
  // with the cage sound.
  board->SetQuebraIndex(board->GetQuebraIndex() + 1);
  caged->SetVerificaQuebraTickCount(1.5f);
  EXPECT_TRUE(caged->QuebraAlgumaCoisa());
  EXPECT_EQ(caged->GetCage(), 0);
  EXPECT_EQ(link.Count("sfx_cage_break"), 1);
  // Under the same break index a further hit is refused.
  EXPECT_FALSE(caged->QuebraAlgumaCoisa());
  board->SetQuebraIndex(board->GetQuebraIndex() + 1);
  // A new index without setting the tick count again is refused too, and the ice stays.
  EXPECT_FALSE(caged->QuebraAlgumaCoisa());
  EXPECT_EQ(caged->GetIce(), 1);
  board->SetQuebraIndex(board->GetQuebraIndex() + 1);
  caged->SetVerificaQuebraTickCount(1.5f);
  // With both renewed the ice goes to 0.
  EXPECT_TRUE(caged->QuebraAlgumaCoisa());
  EXPECT_EQ(caged->GetIce(), 0);
}

// Each hit here gets a fresh break index and 2 s since the last check. The force field steps 2, 1,
// 0 with orange then blue particles; the root steps 1, 2, 0 with the stage 1 then stage 2
// particles; each of the four hits pays 1, giving 4.
TEST_F(BoardToken_Locks, ForceFieldAndRootStepsTheirOwnWay) {
  Build({"1"});
  TBoardToken* token = TokenAt(0, 0);
  token->SetForceField(2);
  token->SetVerificaQuebraTickCount(2);
  board->SetQuebraIndex(1);
  EXPECT_TRUE(token->QuebraAlgumaCoisa());
  EXPECT_EQ(token->GetForceField(), 1);
  EXPECT_EQ(link.Particulas.back(), "orangeforce");
  token->SetVerificaQuebraTickCount(2);
  board->SetQuebraIndex(2);
  EXPECT_TRUE(token->QuebraAlgumaCoisa());
  EXPECT_EQ(token->GetForceField(), 0);
  EXPECT_EQ(link.Particulas.back(), "blueforce");
  token->SetRoot(1);
  token->SetVerificaQuebraTickCount(2);
  board->SetQuebraIndex(3);
  EXPECT_TRUE(token->QuebraAlgumaCoisa());
  EXPECT_EQ(token->GetRoot(), 2);
  EXPECT_EQ(link.Particulas.back(), "root_quebrando_1");
  token->SetVerificaQuebraTickCount(2);
  board->SetQuebraIndex(4);
  EXPECT_TRUE(token->QuebraAlgumaCoisa());
  EXPECT_EQ(token->GetRoot(), 0);
  EXPECT_EQ(link.Particulas.back(), "root_quebrando_2");
  EXPECT_EQ(link.Score, 4);
}

// Each case gives a row, the orb kind expected and the group size: colours 1, 2, 7 and 8 each
// launch one orb, kinds 1 to 4, carrying the match length, and colour 3 launches none.
TEST_F(BoardToken_Locks, EveryElementLaunchesItsOrbWithTheGroupSize) {
  const struct {
    const char* row;
    int32_t tipo, qtde;
  } cases[] = {{"1111", 1, 4}, {"222", 2, 3}, {"77777", 3, 5}, {"888", 4, 3}, {"333", 0, 0}};
  for (const auto& c : cases) {
    link.Manas.clear();
    Build({c.row});
    board->VerificaCombinandoCom();
    board->VerificaCombinacoes(true);
    if (c.tipo == 0) {
      EXPECT_TRUE(link.Manas.empty()) << c.row;
      continue;
    }
    ASSERT_EQ(link.Manas.size(), 1u) << c.row;
    EXPECT_EQ(link.Manas[0].Tipo, c.tipo);
    EXPECT_EQ(link.Manas[0].Qtde, c.qtde);
  }
}

// 19 steps of 0.1 s, 1.9 s, keep the eye at 0; a 0.2 s step crossing 2 s opens it to 1 or 2.
TEST_F(BoardToken_Locks, TheEyeOpensAfterTwoSeconds) {
  Build({"1"});
  TBoardToken* token = TokenAt(0, 0);
  EXPECT_EQ(token->GetEye(), 0);
  for (int i = 0; i < 19; ++i) token->Move(0.1f);
  EXPECT_EQ(token->GetEye(), 0);
  token->Move(0.2f);
  EXPECT_TRUE(token->GetEye() == 1 || token->GetEye() == 2);
}

}  // namespace
}  // namespace board_test

namespace board_test {
namespace {

// An obstacle for the editor's placements: it records its kind, strength and hits.
class TPlacedObstacle : public TBoardObject {
 public:
  // Builds the obstacle on the cell's board and that board's sprite list at the cell's column and
  // row, keeping the type and strength it was placed with.
  TPlacedObstacle(TBoardTab* ATab, TTipoObstaculo ATipo, int32_t AForca)
      : TBoardObject(ATab->GetBoard(), ATab->GetBoard()->GetBoardSprites(), ATab->GetColuna(),
                     ATab->GetLinha()),
        Tipo(ATipo),
        Forca(AForca) {}
  // Reports the kind matching the placed type; any type other than box, bomb box or rock reports
  // metal.
  TBoardObjectKind GetKind() const override {
    switch (Tipo) {
      case toBox:
        return bokBox;
      case toBoxBomb:
        return bokBoxBomb;
      case toRock:
        return bokRock;
      default:
        return bokMetal;
    }
  }
  // Counts the hit on this obstacle and in the shared total, and always reports the hit as taken.
  bool QuebraObstaculo() override {
    ++Hits;
    ++TotalHits;
    return true;
  }
  TTipoObstaculo Tipo;
  int32_t Forca;
  int32_t Hits = 0;
  // Shared by every instance; the placement test sets it to 0 before building.
  static inline int32_t TotalHits = 0;
};

// Obstacle factory for these tests: builds a TPlacedObstacle of the asked type and strength in the
// given cell.
TBoardObject* Place(TTipoObstaculo ATipo, TBoardTab* ATab, int32_t AForca) {
  return new TPlacedObstacle(ATab, ATipo, AForca);
}

using BoardTab_Editor = BoardFixture;

TEST_F(BoardTab_Editor, PlacementsClearTheCellAndAskTheObstacleFactory) {
  ScopedObstacleFactory placing(&Place);
  TPlacedObstacle::TotalHits = 0;
  Build({"1.", ".."});
  TBoardTab* cell = board->BoardTabInColunaLinha(0, 0);
  cell->SetTokenSpecial(1);
  // ChangeBox(2) swaps the token for a strength 2 box from the factory and keeps the special
  // layer.
  cell->ChangeBox(2);
  auto* box = dynamic_cast<TPlacedObstacle*>(cell->GetBoardToken());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Forca, 2);
  EXPECT_EQ(cell->GetTokenSpecial(), 1);
  cell->ChangeBoxBomb();  // a box that is not a bomb box is replaced
  auto* bomb = dynamic_cast<TPlacedObstacle*>(cell->GetBoardToken());
  ASSERT_NE(bomb, nullptr);
  EXPECT_EQ(bomb->Tipo, toBoxBomb);
  cell->ChangeBoxBomb();  // a bomb box takes a hit and stays
  EXPECT_EQ(cell->GetBoardToken(), bomb);
  EXPECT_EQ(bomb->Hits, 1);
  cell->ChangeBox(1);  // a box of any kind takes a hit, then is replaced
  EXPECT_EQ(TPlacedObstacle::TotalHits, 2);
  EXPECT_EQ(dynamic_cast<TPlacedObstacle*>(cell->GetBoardToken())->Tipo, toBox);
  // A hole with a border gets metal: it becomes visible, loses its border and holds a metal
  // obstacle.
  TBoardTab* hole = board->BoardTabInColunaLinha(1, 1);
  hole->SetBorda1("b9");
  hole->ChangeMetal();
  EXPECT_TRUE(hole->GetVisible());
  EXPECT_TRUE(hole->GetBorda1().empty());
  EXPECT_EQ(dynamic_cast<TPlacedObstacle*>(hole->GetBoardToken())->Tipo, toMetal);
  EXPECT_TRUE(hole->QuebraOuExploderSePrecisar());
  // Placing metal in the cell that has a special layer clears the layer.
  cell->ChangeMetal();
  EXPECT_EQ(cell->GetTokenSpecial(), 0);
  // With no factory set, a stone placement leaves the hole empty but still makes it visible.
  SetCriaObstaculo(nullptr);
  hole->ChangePedra();
  EXPECT_EQ(hole->GetBoardToken(), nullptr);
  EXPECT_TRUE(hole->GetVisible());
}

TEST_F(BoardTab_Editor, AVanishingCellFadesOutAndAMovedCellIsFiledAtItsTarget) {
  Build({"oo", "oo"});
  TBoardTab* cell = board->BoardTabInColunaLinha(0, 0);
  cell->SetSumindo(true);
  cell->Move(0);
  for (int i = 0; i < 10; ++i) cell->Move(0.1f);
  // The alpha shown is the one of the previous frame: 0.9 s into the 2 s fade.
  EXPECT_NEAR(cell->GetAlpha(), 255 * 0.55f, 1);
  // Twelve more steps, 2.2 s in all, pass the 2 s fade and leave alpha at 0.
  for (int i = 0; i < 12; ++i) cell->Move(0.1f);
  EXPECT_EQ(cell->GetAlpha(), 0);

  TBoardTab* moving = board->BoardTabInColunaLinha(1, 0);
  // Twelve 0.5 s steps, 6 s, end the move; the cell then reports row 1 and the board finds it at
  // (1, 1).
  moving->MoveTo(1, 1);
  EXPECT_TRUE(moving->GetMovendo());
  for (int i = 0; i < 12; ++i) moving->Move(0.5f);
  EXPECT_FALSE(moving->GetMovendo());
  EXPECT_EQ(moving->GetLinha(), 1);
  EXPECT_EQ(board->BoardTabInColunaLinha(1, 1), moving);
}

// Glow(0.2) sets the scale to 0.5 and holds it through 0.4 s of steps; by 0.6 s it has shrunk to
// 0.4, and half a second more ends the glow with its time at 0.
TEST_F(BoardTab_Editor, AGlowShrinksAfterItsWaitAndEnds) {
  Build({"o"});
  TBoardTab* cell = board->BoardTabInColunaLinha(0, 0);
  cell->Glow(0.2f);
  EXPECT_EQ(cell->GetGlowEscalaValue(), 0.5f);
  cell->Move(0.1f);
  cell->Move(0.1f);
  EXPECT_EQ(cell->GetGlowEscalaValue(), 0.5f);
  cell->Move(0.2f);
  EXPECT_EQ(cell->GetGlowEscalaValue(), 0.5f);
  cell->Move(0.2f);
  EXPECT_FLOAT_EQ(cell->GetGlowEscalaValue(), 0.4f);
  for (int i = 0; i < 5; ++i) cell->Move(0.1f);
  EXPECT_EQ(cell->GetGlowTime(), 0);
}

}  // namespace
}  // namespace board_test

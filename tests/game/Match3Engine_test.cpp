// The match-3 engine: its speed factor, the mouse in play, and the level editor that nothing in
// the game switches on.
#include "game/Match3Engine.h"

#include "game/BoardToken.h"
#include "tests/game/level_fixture.h"

namespace level_test {
namespace {

using namespace Match3Engine;

using Match3Engine_Play = LevelFixture;

// With a speed factor of 2, a DoMove of 0.5 s advances the board as one full second, so the
// one-second fade-in has finished after this single step.
TEST_F(Match3Engine_Play, TheSpeedFactorRunsTheBoardFaster) {
  tools::LevelSketch sketch;
  sketch.rows = {"1121", "7878"};
  Load(sketch);
  engine->SetVelocidade(2);
  engine->DoMove(0.5f);
  EXPECT_FLOAT_EQ(board().GetAparecendoPath()->Status().GetColor().Alpha, 1.0f);  // a 1 s fade-in, done
  EXPECT_EQ(board().GetSpecialTokenHint(), 29);
  // Without a board the engine does nothing.
  TMatch3Engine empty(nullptr, nullptr, false, false);
  empty.DoMove(1);
  empty.DoDraw();
  // With no board, MousePressed returns no tab, and DoMove and DoDraw return without failing.
  EXPECT_EQ(empty.MousePressed(10, 10, 0), nullptr);
}

TEST_F(Match3Engine_Play, InPlayTheOperationIsIgnoredAndOnlyALeftPressReachesTheBoard) {
  tools::LevelSketch sketch;
  sketch.rows = {"1121", "7878"};
  Load(sketch);
  StartPlay();
  // This engine was not built as an editor, so the editor operation set here must change nothing
  // on the board.
  engine->SetOperation(loDeleteTile);
  // The link's mouse is held down at the same point as the press: 212 + 22 lies 22 pixels into the
  // first column, which the asserts below resolve to cell (0, 0).
  link.Mouse = Vector2f(212 + 22, 22);
  link.Down = true;
  // In play the press returns nullptr even though it selects the token under the mouse, as the
  // next asserts show.
  EXPECT_EQ(engine->MousePressed(212 + 22, 22, 0), nullptr);
  EXPECT_TRUE(board().BoardTabInColunaLinha(0, 0)->GetVisible());
  EXPECT_EQ(board().GetTokenSelecionado(), board().BoardTokenInColunaLinha(0, 0));
  EXPECT_EQ(engine->getBoardTabAt(212 + 22, 22), board().BoardTabInColunaLinha(0, 0));
}

// Replaces the fixture's engine with one built with the editor flag set before the level loads, so
// Load runs through the editor engine.
class Match3Engine_Editor : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    engine = std::make_unique<TMatch3Engine>(nullptr, nullptr, true, false);
    tools::LevelSketch sketch;
    // The sketch is a 5 by 4 board: its outer ring is made of dots, with a 3 by 2 block of cells
    // inside it.
    sketch.rows = {".....", ".ooo.", ".ooo.", "....."};
    Load(sketch);
  }
  // A press and release of a button on a cell.
  TBoardTab* Press(int32_t c, int32_t r, int32_t button = 0) {
    // Adding 22 to the cell's left and top edges aims at a point well inside the cell rather than
    // on its border.
    const int32_t x = board().BoardXToX(c) + 22, y = board().BoardYToY(r) + 22;
    // The press and the release go to the same point, like a single click, and the tab returned by
    // the press is handed back to the test.
    TBoardTab* tab = engine->MousePressed(x, y, button);
    engine->MouseReleased(x, y, button);
    return tab;
  }
};

TEST_F(Match3Engine_Editor, TheEditorLeavesTheBoardEmptyAndShowsItAtOnce) {
  EXPECT_TRUE(engine->GetLevelEditor());
  EXPECT_EQ(board().BoardTokenInColunaLinha(1, 1), nullptr);  // no initial fill
  EXPECT_EQ(board().GetAparecendoPath()->Status().GetColor().Alpha, 1);
  EXPECT_FALSE(engine->GetPrecisaAparecerBarra());
  // Turning the editor on again also turns on the grid.
  engine->SetLevelEditor(true);
  EXPECT_TRUE(engine->GetShowGrid());
}

TEST_F(Match3Engine_Editor, CagePressesMakeACagedTokenAndRaiseTheStageUntilItWrapsToOne) {
  engine->SetOperation(loTokenCage);
  EXPECT_EQ(Press(1, 1), board().BoardTabInColunaLinha(1, 1));
  auto* token = dynamic_cast<TBoardToken*>(board().BoardTokenInColunaLinha(1, 1));
  ASSERT_NE(token, nullptr);
  EXPECT_EQ(token->GetCage(), 1);
  Press(1, 1);
  EXPECT_EQ(token->GetCage(), 2);
  Press(1, 1);  // no "token_cage_3": back to stage 1 in the editor
  EXPECT_EQ(token->GetCage(), 1);
  Press(1, 1, 2);  // the right button removes the token
  EXPECT_EQ(board().BoardTokenInColunaLinha(1, 1), nullptr);
}

TEST_F(Match3Engine_Editor, TilesAreMadeOnlyAwayFromTheOuterRingAndTheFrameFollows) {
  engine->SetOperation(loCreateTile);
  // Column 0 belongs to the outer ring, so a create there leaves the tile hidden.
  Press(0, 1);
  EXPECT_FALSE(board().BoardTabInColunaLinha(0, 1)->GetVisible());
  engine->SetOperation(loDeleteTile);
  Press(2, 2);
  EXPECT_FALSE(board().BoardTabInColunaLinha(2, 2)->GetVisible());
  EXPECT_EQ(board().BoardTabInColunaLinha(2, 2)->GetBorda1(), "b15");  // play on three sides
  engine->SetOperation(loCreateTile);
  Press(2, 2);
  EXPECT_TRUE(board().BoardTabInColunaLinha(2, 2)->GetVisible());
  // Recreating the tile clears its border name again.
  EXPECT_EQ(board().BoardTabInColunaLinha(2, 2)->GetBorda1(), "");
  engine->SetOperation(loTokenSpecial2);
  Press(3, 2);
  EXPECT_EQ(board().BoardTabInColunaLinha(3, 2)->GetTokenSpecial(), 2);
  engine->SetOperation(loTokenBox2);
  Press(1, 2);
  ASSERT_NE(board().BoardTokenInColunaLinha(1, 2), nullptr);
  EXPECT_EQ(board().BoardTokenInColunaLinha(1, 2)->GetKind(), bokBox);
  engine->SetOperation(loSpawn);
  Press(1, 1);
  EXPECT_TRUE(board().BoardTabInColunaLinha(1, 1)->GetSpawn());
}

TEST_F(Match3Engine_Editor, ReleasingOutsideTheSelectorClosesItAndRemovesColoursNoLongerUsable) {
  engine->SetOperation(loTokenStandard);
  Press(1, 1);  // the first usable colour
  Press(2, 1);
  Press(2, 1);  // the next one
  EXPECT_EQ(board().BoardTokenInColunaLinha(1, 1)->GetPatternName(), "token1");
  EXPECT_EQ(board().BoardTokenInColunaLinha(2, 1)->GetPatternName(), "token2");
  // This opens the colour selector, whose boxes are read back below.
  engine->SetSelectAvailabeTokens(true);
  const auto caixas = engine->CaixasDoSeletor();
  ASSERT_EQ(caixas.size(), 2u);  // "token1", "token2" and no "token3" in the image
  // The boxes start at x 150, and each one is 44 wide with a gap of 6, so the second box starts at
  // 200.
  EXPECT_EQ(caixas[0].second.Left, 150);
  EXPECT_EQ(caixas[1].second.Left, 150 + 44 + 6);
  // A release inside a box toggles its colour: "token2" is no longer usable.
  engine->MouseReleased(int32_t(caixas[1].second.Left) + 5, int32_t(caixas[1].second.Top) + 5, 0);
  EXPECT_TRUE(engine->GetSelectAvailabeTokens());
  // The point (1000, 600) lies outside every box, so this release closes the selector and applies
  // the colour choices.
  engine->MouseReleased(1000, 600, 0);
  EXPECT_FALSE(engine->GetSelectAvailabeTokens());
  // The token whose colour was switched off is marked dead, while the token of the colour that is
  // still usable is not.
  EXPECT_TRUE(board().BoardTokenInColunaLinha(2, 1)->GetMorto());
  EXPECT_FALSE(board().BoardTokenInColunaLinha(1, 1)->GetMorto());
}

TEST_F(Match3Engine_Editor, AShiftMovesEveryCellAndObjectOneColumnAndHidesTheLineLeft) {
  engine->SetOperation(loTokenStandard);
  Press(1, 1);
  TBoardObject* token = board().BoardTokenInColunaLinha(1, 1);
  // Everything shifts one column right, so the token moves from column 1 to column 2, the tile
  // pushed to column 4 becomes visible, and column 0 is hidden.
  board().MoveRight();
  EXPECT_EQ(board().BoardTokenInColunaLinha(2, 1), token);
  EXPECT_EQ(board().BoardTokenInColunaLinha(1, 1), nullptr);
  EXPECT_TRUE(board().BoardTabInColunaLinha(4, 1)->GetVisible());
  EXPECT_FALSE(board().BoardTabInColunaLinha(0, 1)->GetVisible());
  // Moving up takes row 1 to row 0, and that cell becomes visible.
  board().MoveUp();
  EXPECT_EQ(board().BoardTokenInColunaLinha(2, 0), token);
  EXPECT_TRUE(board().BoardTabInColunaLinha(2, 0)->GetVisible());
}

}  // namespace
}  // namespace level_test

// The board's grid: coordinate maps, lookups, the frame pieces around the playing area, the
// statistics, the token lists of the board image, and the board's lifetime.
#include "tests/game/board_fixture.h"

namespace board_test {
namespace {

using Board_Grid = BoardFixture;

// Column c covers x from 212 + 44c + 1 up to 212 + 44(c + 1), so the left edge belongs to the cell
// before: 256 is the last x of column 0 and 257 the first of column 1. Rows map the same way from
// y 0.
TEST_F(Board_Grid, ScreenPositionsMapToCellsWithTheLeftEdgeInTheCellBefore) {
  Build({"ooooooooo", "ooooooooo"});
  const struct {
    int32_t x, column;
  } cases[] = {{212, -1}, {213, 0}, {256, 0}, {257, 1}, {212 + 9 * 44, 8}, {212 + 9 * 44 + 1, 9}};
  // XToBoardX does not clamp to the grid: one pixel past the ninth column answers 9, a column this
  // board lacks, so callers must check the range themselves.
  for (const auto& c : cases) EXPECT_EQ(board->XToBoardX(c.x), c.column) << c.x;
  EXPECT_EQ(board->YToBoardY(0), -1);
  EXPECT_EQ(board->YToBoardY(1), 0);
  EXPECT_EQ(board->YToBoardY(45), 1);
  // x 212 maps to column -1, so the lookup finds no cell even though y 10 lies in row 0.
  EXPECT_EQ(board->BoardTabIn(212, 10), nullptr);
  EXPECT_EQ(board->BoardTabIn(213, 10), board->BoardTabInColunaLinha(0, 0));
  EXPECT_EQ(board->BoardXToX(2), 212 + 88);
  EXPECT_EQ(board->BoardYToY(1), 44);
  // The centre is the middle of the nine-by-two grid: 212 + 9 * 44 / 2 = 410 across and 2 * 44 / 2
  // = 44 down.
  EXPECT_EQ(board->GetCenterX(), 410);
  EXPECT_EQ(board->GetCenterY(), 44);
}

TEST_F(Board_Grid, LookupsOutsideTheGridAnswerNothing) {
  Build({"1o", "oo"});
  // The far negative column checks that a lookup rejects any out-of-range index rather than only
  // the ones next to the edge.
  for (auto [c, r] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {-100000, 7}}) {
    EXPECT_EQ(board->BoardTabInColunaLinha(c, r), nullptr);
    EXPECT_EQ(board->BoardTokenInColunaLinha(c, r), nullptr);
    EXPECT_FALSE(board->temBoardTabValido(c, r));
    // Outside the grid counts as empty, so code that looks for free cells treats the edge like a
    // hole.
    EXPECT_TRUE(board->EmptyTab(c, r));
    EXPECT_FALSE(board->TemEstaBorda("b1", c, r));
  }
  EXPECT_NE(board->BoardTokenInColunaLinha(0, 0), nullptr);
  // An 'o' cell exists but holds no token, so its token lookup is null while its cell lookup is
  // not.
  EXPECT_EQ(board->BoardTokenInColunaLinha(1, 0), nullptr);
  // Pixel (213, 1) is the first pixel of cell (0, 0), by the same edge rule as above.
  EXPECT_EQ(board->BoardTokenInXY(213, 1), board->BoardTokenInColunaLinha(0, 0));
}

TEST_F(Board_Grid, ACellSizeOfZeroMapsEveryPositionOutside) {
  Build({"oo"});
  // With a zero cell width every x answers -1, so no position finds a cell.
  board->Info.TabWidth = 0;
  EXPECT_EQ(board->XToBoardX(500), -1);
  EXPECT_EQ(board->BoardTabIn(500, 10), nullptr);
}

TEST_F(Board_Grid, ANewGridIsAllHolesWithoutBorders) {
  // The old board is freed first, so the new one is the one left registered as BoardMestre.
  board.reset();
  // Three columns, two rows of 44 by 44 cells, the grid starting at x 72 and y 0, as the position
  // checks below confirm.
  board = std::make_unique<TBoardSwap>(&host, 3, 2, 44, 44, 72, 0);
  EXPECT_EQ(BoardMestre, board.get());
  for (int32_t c = 0; c < 3; ++c)
    for (int32_t r = 0; r < 2; ++r) {
      TBoardTab* tab = board->BoardTabInColunaLinha(c, r);
      ASSERT_NE(tab, nullptr);
      EXPECT_FALSE(tab->GetVisible());
      EXPECT_TRUE(tab->GetBorda1().empty());
      EXPECT_TRUE(tab->GetBorda2().empty());
      EXPECT_EQ(tab->GetX(), 72 + c * 44);
      EXPECT_EQ(tab->GetY(), r * 44);
    }
  EXPECT_EQ(board->Info.MoveXSpeed, 150);
  EXPECT_EQ(board->GetLevelTime(), 600);
  EXPECT_EQ(board->GetBonusMatch(), 1);
}

TEST_F(Board_Grid, ResizingRebuildsTheCellsAndFreesTheOldOnes) {
  Build({"12", "78"});
  // Growing to four by three must leave no dead sprites: the old cells and tokens are freed at
  // once, and twelve new cells are made with no objects on them.
  board->setBoardSize(4, 3);
  EXPECT_EQ(host.Sprites.GetDeadCount(), 0);
  int32_t tabs = 0, objects = 0;
  for (int32_t i = 0; i < host.Sprites.GetCount(); ++i) {
    tabs += dynamic_cast<TBoardTab*>(host.Sprites.GetItem(i)) != nullptr;
    objects += dynamic_cast<TBoardObject*>(host.Sprites.GetItem(i)) != nullptr;
  }
  EXPECT_EQ(tabs, 12);
  EXPECT_EQ(objects, 0);
  EXPECT_NE(board->BoardTabInColunaLinha(3, 2), nullptr);
}

TEST_F(Board_Grid, TheImageGivesTheTokenPatternsInOrderAndNothingWithoutPatterns) {
  Build({"o"});
  phxImage::TPHXImage withTokens;
  // The names are added out of order and mixed with other patterns, to check that only the token
  // names pass and keep the image's order.
  for (const char* n : {"token2", "tab", "Token9", "token_special_1", "token1"})
    withTokens.GetPatterns().Add(n, 0, 0, 1, 1);
  board->SetImageInterface(&withTokens);
  std::vector<std::string> names;
  for (int32_t i = 0; i < board->GetAvailableTokens().GetCount(); ++i)
    names.push_back(board->GetAvailableTokens()[i].Name);
  // Only "token" and a number names a colour: a layer such as "token_special_1" is none.
  EXPECT_EQ(names, (std::vector<std::string>{"token2", "token1"}));

  phxImage::TPHXImage empty;
  // An image without patterns empties both the available and the usable token lists.
  board->SetImageInterface(&empty);
  EXPECT_EQ(board->GetAvailableTokens().GetCount(), 0);
  EXPECT_EQ(board->GetUsableTokens().GetCount(), 0);
}

// ---- borders ----

using Board_Borders = BoardFixture;

// Each case sets which of the four neighbours of the middle hole exist; the hole takes its frame
// piece from that set, two pieces when the neighbours face each other, and none when no neighbour
// exists.
TEST_F(Board_Borders, AHoleTakesItsFramePieceFromItsNeighbours) {
  // The hole in the middle of each 3 x 3 fixture, with the neighbours present as drawn.
  const struct {
    std::vector<std::string> rows;
    std::string borda1, borda2;
  } cases[] = {
      {{".o.", "o.o", ".o."}, "b9", ""},   {{".o.", "o..", ".o."}, "b16", ""},
      {{"...", "o..", ".o."}, "b12", ""},  {{".o.", "..o", ".o."}, "b17", ""},
      {{"...", "..o", ".o."}, "b13", ""},  {{".o.", "o.o", "..."}, "b15", ""},
      {{".o.", "..o", "..."}, "b10", ""},  {{".o.", "o..", "..."}, "b11", ""},
      {{"...", "o.o", ".o."}, "b14", ""},  {{".o.", "...", ".o."}, "b1", "b2"},
      {{".o.", "...", "..."}, "b1", ""},   {{"...", "...", ".o."}, "b2", ""},
      {{"...", "o.o", "..."}, "b4", "b3"}, {{"...", "o..", "..."}, "b4", ""},
      {{"...", "..o", "..."}, "b3", ""},   {{"...", "...", "..."}, "", ""},
  };
  for (const auto& c : cases) {
    Build(c.rows);
    board->CreateBorders();
    TBoardTab* middle = board->BoardTabInColunaLinha(1, 1);
    EXPECT_EQ(middle->GetBorda1(), c.borda1) << c.rows[0] << "/" << c.rows[1] << "/" << c.rows[2];
    EXPECT_EQ(middle->GetBorda2(), c.borda2) << c.rows[0] << "/" << c.rows[1] << "/" << c.rows[2];
    // A hole between neighbours sharing a side takes edge pieces only, never a corner.
    EXPECT_FALSE(middle->GetQuina1() || middle->GetQuina2() || middle->GetQuina3() || middle->GetQuina4());
    EXPECT_FALSE(middle->GetVisible());
    EXPECT_FALSE(middle->GetSpawn());
  }
}

TEST_F(Board_Borders, CornersSitWhereTwoFramePiecesMeet) {
  // A single cell at (1, 1): its diagonal holes take the corner pieces.
  Build({"...", ".o.", "..."});
  board->CreateBorders();
  EXPECT_EQ(board->BoardTabInColunaLinha(1, 0)->GetBorda1(), "b2");
  EXPECT_EQ(board->BoardTabInColunaLinha(0, 1)->GetBorda1(), "b3");
  EXPECT_TRUE(board->BoardTabInColunaLinha(0, 0)->GetQuina1());
  EXPECT_TRUE(board->BoardTabInColunaLinha(2, 0)->GetQuina4());
  EXPECT_TRUE(board->BoardTabInColunaLinha(2, 2)->GetQuina3());
  EXPECT_TRUE(board->BoardTabInColunaLinha(0, 2)->GetQuina2());
  EXPECT_FALSE(board->BoardTabInColunaLinha(0, 0)->GetQuina2());
  EXPECT_TRUE(board->BoardTabInColunaLinha(1, 1)->GetVisible());
}

// ---- statistics ----

using Board_Statistics = BoardFixture;

TEST_F(Board_Statistics, CountsCellsSpawnsSpecialLayersAndLocks) {
  // Nine cells with two holes give seven tiles; the 'S' cell is the one spawn.
  Build({"S1o", "o2.", ".7o"});
  board->BoardTabInColunaLinha(2, 0)->SetTokenSpecial(2);
  board->BoardTabInColunaLinha(1, 1)->SetTokenSpecial(1);
  board->BoardTabInColunaLinha(2, 2)->SetTipo(btH);
  TokenAt(1, 0)->SetCage(1);
  TokenAt(1, 1)->SetIce(1);
  TokenAt(1, 2)->SetRoot(1);
  TokenAt(1, 2)->SetForceField(2);
  TBoardStatistics s;
  board->GetBoardStatistics(s);
  EXPECT_EQ(s.Tile, 7);
  EXPECT_EQ(s.Spawn, 1);
  EXPECT_EQ(s.SpecialToken1, 2);
  EXPECT_EQ(s.SpecialToken2, 1);
  EXPECT_EQ(s.TilePath, 1);
  EXPECT_EQ(s.Cage, 1);
  EXPECT_EQ(s.Ice, 1);
  EXPECT_EQ(s.Root, 1);
  EXPECT_EQ(s.Chain, 1);
  EXPECT_EQ(s.Box + s.BoxBomb + s.Rock + s.Rocket, 0);
}

TEST_F(Board_Statistics, EditorFillsSpawnsAndSpecialLayersOverTheInnerCells) {
  // Spawns go on the top cell of each column: (1, 1) and (3, 1), and (2, 2) because the hole above
  // it at (2, 1) does not count; (1, 2) sits below a cell and gets none.
  Build({".....", ".o.o.", ".ooo.", "....."});
  board->CreateSpawns();
  EXPECT_TRUE(board->BoardTabInColunaLinha(1, 1)->GetSpawn());
  EXPECT_TRUE(board->BoardTabInColunaLinha(2, 2)->GetSpawn());
  EXPECT_TRUE(board->BoardTabInColunaLinha(3, 1)->GetSpawn());
  EXPECT_FALSE(board->BoardTabInColunaLinha(1, 2)->GetSpawn());
  board->FillWithSpecial();
  // Only cells receive the special layer, so the hole at (2, 1) keeps zero.
  EXPECT_EQ(board->BoardTabInColunaLinha(2, 2)->GetTokenSpecial(), 1);
  EXPECT_EQ(board->BoardTabInColunaLinha(2, 1)->GetTokenSpecial(), 0);
}

TEST_F(Board_Statistics, ARandomCellIsNeverInTheLastColumnOrRowAndNoneWhenNothingQualifies) {
  Build({"121", "212", "121"});
  // Twenty draws give the range rule below a fair chance to fail if it were broken.
  for (int i = 0; i < 20; ++i) {
    TBoardTab* tab = board->GetRandomBoardTab(false);
    ASSERT_NE(tab, nullptr);
    EXPECT_LT(tab->GetColuna(), 2);
    EXPECT_LT(tab->GetLinha(), 2);
  }
  Build({"oo1", "oo2", "121"});
  // With the flag set no cell of this board qualifies, and the answer is null rather than some
  // cell.
  EXPECT_EQ(board->GetRandomBoardTab(true), nullptr);
}

// ---- lifetime ----

using Board_Lifetime = BoardFixture;

TEST_F(Board_Lifetime, SpritesFreedAfterTheBoardDoNotReachBackIntoIt) {
  Build({"S12", "712"});
  TokenAt(1, 0)->SetEmFoco(true);
  board->SetTokenSelecionado(At(2, 1));
  board->MostraHint();
  // Freeing the board also unregisters it, so BoardMestre is null before the sprites go.
  board.reset();
  EXPECT_EQ(BoardMestre, nullptr);
  // The cells and objects were only declared dead; freeing them now must not touch the board.
  host.Sprites.Dead();
  // A dead count of zero shows that every sprite the board left behind was freed.
  EXPECT_EQ(host.Sprites.GetDeadCount(), 0);
}

TEST_F(Board_Lifetime, AnObjectFreedBeforeItsCellLeavesNoPointerBehind) {
  Build({"S1"});
  // The spawn makes a token on its own cell, which is then recorded as the last object it created.
  board->VerificaSpawn();
  TBoardTab* spawn = board->BoardTabInColunaLinha(0, 0);
  ASSERT_NE(spawn->GetUltimoObjetoCriado(), nullptr);
  TBoardObject* made = spawn->GetBoardToken();
  board->SetTokenSelecionado(made);
  // Deleting the token must clear the cell's token, the spawn's record and the board's selection,
  // so no pointer to it is left anywhere.
  delete made;
  EXPECT_EQ(spawn->GetBoardToken(), nullptr);
  EXPECT_EQ(spawn->GetUltimoObjetoCriado(), nullptr);
  EXPECT_EQ(board->GetTokenSelecionado(), nullptr);
}

}  // namespace
}  // namespace board_test

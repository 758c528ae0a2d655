// The board's own link to the game: without a game object it stays silent and finds nothing; the
// mouse comes from the game cursor once there is one.
#include <gtest/gtest.h>

#include "game/Board.h"
#include "game/BoardGame.h"
#include "game/Game.h"
#include "game/GameRoutines.h"
#include "tests/game/board_fixture.h"

namespace board_test {
namespace {

TEST(BoardGame_Link, WithoutAGameTheLinkIsSilentAndTheMouseComesFromTheCursor) {
  SetBoardLink(nullptr);
  ASSERT_EQ(Game_Main::Game, nullptr);
  TBoardGameLink& link = BoardLink();
  link.PlaySfx("sfx_match", 0, 0);
  link.AdicionaScore(10);
  link.SetMouseLeftDown(false);
  link.ContaTokenDestruido("token1");
  link.CarregaImagem("images\\hud.png", "hud");
  EXPECT_EQ(link.FindImage("gameobjects"), nullptr);
  EXPECT_EQ(link.AdicionaParticulas("box", 1, 2, "particles", nullptr), nullptr);
  EXPECT_EQ(link.MousePos().X, -1);

  GameRoutines::TMatch3GameMouse cursor(nullptr);
  cursor.SetMousePos(Vector2f(300, 40));
  Game_Main::GameMouse = &cursor;
  EXPECT_EQ(link.MousePos().X, 300);
  EXPECT_EQ(link.MousePos().Y, 40);
  Game_Main::GameMouse = nullptr;

  for (int i = 0; i < 50; ++i) {
    const int32_t n = link.Random(3);
    EXPECT_GE(n, 0);
    EXPECT_LT(n, 3);
  }
  EXPECT_EQ(link.Random(0), 0);
}

TEST(BoardGame_Link, ABoardWithoutTheGamesImagesStillBuildsItsGridAndRuns) {
  SetBoardLink(nullptr);
  TTestHost host;
  {
    TBoardSwap board(&host, 3, 3, 44, 44, 212, 0);
    EXPECT_EQ(board.GetImageInterface(), nullptr);
    EXPECT_EQ(board.GetAvailableTokens().GetCount(), 0);
    board.BoardTabInColunaLinha(1, 1)->SetVisible(true);
    board.BoardTabInColunaLinha(1, 1)->SetSpawn(true);
    board.SetLevelStatus(lsPlaying);
    for (int i = 0; i < 10; ++i) board.doMove(0.02f);
    // The spawn still makes its token; without patterns it has no picture.
    ASSERT_NE(board.BoardTokenInColunaLinha(1, 1), nullptr);
    EXPECT_EQ(board.BoardTokenInColunaLinha(1, 1)->GetPatternIndex(), -1);
  }
  host.Sprites.Dead();
}

}  // namespace
}  // namespace board_test

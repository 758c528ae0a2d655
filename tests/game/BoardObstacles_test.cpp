// Obstacles breaking by their rules, the bomb's fuse and blast, and the effect sprites' lives.
#include "game/BoardObstacles.h"

#include "game/BoardEffects.h"
#include "game/FontEffects.h"
#include "tests/game/board_fixture.h"

namespace board_test {
namespace {

using FontEffects::TMensagemAnimada;
using FontEffects::TTextFadeOut;

// Fixture that registers 44x44 patterns for the obstacle and bomb sprites before each test; a box
// whose next level has no pattern in this list dies, so tests add stronger levels only where they
// need them.
class BoardObstacles : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    for (const char* n : {"stone1", "stone2", "token_rock1", "token_box_bomb1", "token_metal1", "Bomb"})
      image->GetPatterns().Add(n, 0, 0, 44, 44);
  }
  // Builds an obstacle of type T at column c, row r, on the board and the host sprite list, then
  // sets its strength; forca defaults to 1.
  template <class T>
  T* Put(int32_t c, int32_t r, int32_t forca = 1) {
    auto* o = new T(board.get(), &host.Sprites, c, r);
    o->SetForca(forca);
    return o;
  }
  // True only while s is still in the host's sprite list and not flagged dead; s is compared by
  // address and dereferenced only once found, so a sprite already swept from the list gives false.
  bool Alive(TSprite* s) {
    for (int32_t i = 0; i < host.Sprites.GetCount(); ++i)
      if (host.Sprites.GetItem(i) == s) return !s->GetMorto();
    return false;
  }
};

// Strength 1 shows "stone1"; the hit would need a level-0 pattern the fixture never adds, so the
// box dies and pays 2 points with one "+2" pop-up and one breaking sound.
TEST_F(BoardObstacles, ABoxLosesOneLevelPerHitAndGoesWhenItsPatternIsMissing) {
  Build({"o"});
  auto* box = Put<TBoardTokenBox>(0, 0);
  Frames(1);
  EXPECT_EQ(box->GetPatternName(), "stone1");
  board->BoardTabInColunaLinha(0, 0)->QuebraOuExploderSePrecisar();
  EXPECT_TRUE(box->GetMorto());  // no "stone0"
  EXPECT_EQ(link.Score, 2);
  EXPECT_EQ(link.Textos, (std::vector<std::string>{"+2"}));
  EXPECT_EQ(link.Count("sfx_box_breaking"), 1);

  // Build gives a fresh board, so a strength 2 box survives its first hit at level 1 and dies on
  // the second.
  Build({"o"});
  auto* strong = Put<TBoardTokenBox>(0, 0, 2);
  board->BoardTabInColunaLinha(0, 0)->QuebraOuExploderSePrecisar();
  EXPECT_FALSE(strong->GetMorto());
  EXPECT_EQ(strong->GetPatternName(), "stone1");
  board->BoardTabInColunaLinha(0, 0)->QuebraOuExploderSePrecisar();
  EXPECT_TRUE(strong->GetMorto());
}

TEST_F(BoardObstacles, TwoDyingNeighboursOfOneMatchBreakTwoBoxLevelsButOneRockLevel) {
  // A cross of green tokens: the box at the top left and the rock at the top right each touch two
  // of its tokens.
  Build({"o1o", "111", "717"});
  // The stronger starting levels need their own patterns: stone3 for the box at 3 and token_rock2
  // for the rock at 2.
  image->GetPatterns().Add("token_rock2", 0, 0, 44, 44);
  image->GetPatterns().Add("stone3", 0, 0, 44, 44);
  auto* box = Put<TBoardTokenBox>(0, 0, 3);
  auto* rock = Put<TBoardTokenRock>(2, 0, 2);
  // The neighbour check runs before the match check, the order every match test here follows.
  board->VerificaCombinandoCom();
  ASSERT_TRUE(board->VerificaCombinacoes(true));
  EXPECT_EQ(box->GetForca(), 1);
  EXPECT_EQ(rock->GetForca(), 1);
  EXPECT_EQ(link.Count("sfx_rock_breaking"), 1);
  EXPECT_EQ(link.Count("sfx_box_breaking"), 2);
  // Another hit under the same break counter leaves the rock alone and takes the box's last level.
  board->BoardTabInColunaLinha(0, 0)->QuebraOuExploderSePrecisar();
  board->BoardTabInColunaLinha(2, 0)->QuebraOuExploderSePrecisar();
  EXPECT_TRUE(box->GetMorto());
  EXPECT_EQ(rock->GetForca(), 1);
  // Only the rock's break emitted a particle; the box's breaks added none.
  EXPECT_EQ(link.Particulas, (std::vector<std::string>{"rock_quebrando"}));
}

// A hit on metal changes nothing: it can't fall and counts as fully trapped; 30 frames later it
// still holds (0, 0) with its pattern, and a right turn sets its angle to 90.
TEST_F(BoardObstacles, AMetalBlockNextToAMatchIsUntouchedAndNeverFalls) {
  Build({"o11", "o2o"});
  auto* metal = Put<TBoardTokenMetal>(0, 0);
  board->BoardTabInColunaLinha(0, 0)->QuebraOuExploderSePrecisar();
  EXPECT_FALSE(metal->GetMorto());
  EXPECT_FALSE(metal->GetPodeCair());
  EXPECT_TRUE(metal->GetEstaPresoCompleto());
  Frames(30);
  EXPECT_EQ(At(0, 0), metal);
  EXPECT_EQ(metal->GetPatternName(), "token_metal1");
  metal->RotacionaDireita();
  EXPECT_EQ(metal->GetAngle(), 90);
}

// With the editor flag set, a hit on a strength 2 bomb box only drops it to 1: it stays in its
// cell, scores nothing, and a left turn leaves its angle at 0.
TEST_F(BoardObstacles, ABombBoxHitInTheEditorOnlyLosesStrength) {
  host.Editor = true;
  Build({"o"});
  auto* bombBox = Put<TBoardTokenBoxBomb>(0, 0, 2);
  bombBox->Quebra();
  EXPECT_EQ(bombBox->GetForca(), 1);
  EXPECT_EQ(At(0, 0), bombBox);
  EXPECT_EQ(link.Score, 0);
  bombBox->RotacionaEsquerda();
  EXPECT_EQ(bombBox->GetAngle(), 0);
}

// Breaking the bomb box puts a TBomb in its cell and plays the fuse sound.
TEST_F(BoardObstacles, ABombBoxLeavesABombThatExplodesAfterTwoSecondsAndLocksItsCell) {
  Build({"7", "o", "o"});
  auto* bombBox = Put<TBoardTokenBoxBomb>(0, 1);
  board->BoardTabInColunaLinha(0, 1)->QuebraOuExploderSePrecisar();
  auto* bomb = dynamic_cast<TBomb*>(At(0, 1));
  ASSERT_NE(bomb, nullptr);
  EXPECT_TRUE(bombBox->GetMorto());
  EXPECT_EQ(link.Count("sfx_pavio"), 1);
  EXPECT_FALSE(board->TaTudoParado());  // a lit bomb keeps the board from being still
  // 99 frames of 0.02 s are 1.98 s, short of the two-second fuse; two more frames reach 2.02 s and
  // it blows.
  Frames(99, 0.02f);
  EXPECT_FALSE(bomb->GetMorrendo());
  Frames(2, 0.02f);
  EXPECT_TRUE(bomb->GetMorrendo());
  EXPECT_EQ(link.Count("sfx_bomb_explode"), 1);
  // 2 points from breaking the box plus 3 from the blast.
  EXPECT_EQ(link.Score, 2 + 3);
  EXPECT_TRUE(board->BoardTabInColunaLinha(0, 1)->GetTravadoCairCoisas());
  // Twenty default frames let the dying bomb leave the cell empty.
  Frames(20);
  EXPECT_EQ(At(0, 1), nullptr);
  // Nothing falls into the cell for the rest of the level: the token above stays where it is.
  TBoardObject* above = At(0, 0);
  ASSERT_NE(above, nullptr);
  Frames(50);
  EXPECT_EQ(At(0, 0), above);
  EXPECT_EQ(At(0, 1), nullptr);
}

// Seven 0.1 s steps, 0.7 s, raise the text 14 pixels, 20 pixels a second; 0.15 s more passes 0.8 s
// and it dies, which at that speed is 16 pixels of rise.
TEST_F(BoardObstacles, AFloatingScoreFadesOutInEightTenthsOfASecondHavingRisenSixteenPixels) {
  Build({"o"});
  auto* text = new TTextFadeOut(Vector2f(100, 100), &host.Sprites, nullptr, "+1", tfoScoreSimples);
  EXPECT_EQ(text->GetZ(), 1000);
  const float y0 = text->GetY();
  for (int i = 0; i < 7; ++i) host.Sprites.Move(0.1f);
  EXPECT_FALSE(text->GetMorto());
  EXPECT_NEAR(y0 - text->GetY(), 14, 0.01f);
  host.Sprites.Move(0.15f);
  EXPECT_TRUE(text->GetMorto());
  // Dead sweeps the finished text from the sprite list; the two texts below get no sprite list and
  // live on the stack.
  host.Sprites.Dead();
  // The kinds' colours and fades.
  TTextFadeOut power(Vector2f(0, 0), nullptr, nullptr, "+2", tfoPowerToken);
  EXPECT_EQ(power.Cor().Blue, 0);
  EXPECT_FLOAT_EQ(power.GetMorreSpeed(), 0.4f);
  TTextFadeOut extra(Vector2f(0, 0), nullptr, nullptr, "+9", tfoExtraFile);
  EXPECT_FLOAT_EQ(extra.GetMorreSpeed(), 0.1f);
  EXPECT_FLOAT_EQ(extra.Cor().Green, 201.0f / 255);
}

// Four 0.25 s steps make one second, enough to run the delay down to 0 while the path's Z is still
// 0; at 2.5 s the banner is alive and by 4.5 s it is dead.
TEST_F(BoardObstacles, ABannerWaitsForItsDelayThenPlaysItsPathAndGoes) {
  Build({"o"});
  auto* banner =
      new TMensagemAnimada(&host.Sprites, nullptr, "Level 1", FontEffects::fan2, 1, clrWhite, clrWhite);
  EXPECT_EQ(banner->GetZ(), 276447231);
  for (int i = 0; i < 4; ++i) host.Sprites.Move(0.25f);
  EXPECT_EQ(banner->GetDelay(), 0);
  EXPECT_EQ(banner->GetPath().Status().GetPosition().Z,
            0);  // the path has not started: it grows from nothing
  for (int i = 0; i < 6; ++i) host.Sprites.Move(0.25f);
  EXPECT_FALSE(banner->GetMorto());
  for (int i = 0; i < 8; ++i) host.Sprites.Move(0.25f);
  EXPECT_TRUE(banner->GetMorto());
}

// 24 steps of 0.1 s, 2.4 s, keep the piece flying with nothing paid; by 4 s it has landed, died
// and paid 25 with one "+25" pop-up.
TEST_F(BoardObstacles, ABrokenSecondSpecialLayerFliesOffAndPaysTwentyFiveWhenItLands) {
  Build({"o"});
  board->BoardTabInColunaLinha(0, 0)->SetTokenSpecial(2);
  auto* piece = new TSpecialTokenQuebrando(&host.Sprites, board.get(), board->BoardTabInColunaLinha(0, 0),
                                           "token_special_2");
  EXPECT_EQ(piece->GetZ(), 2);
  EXPECT_EQ(piece->GetPatternName(), "token_special_2");
  for (int i = 0; i < 24; ++i) host.Sprites.Move(0.1f);
  EXPECT_FALSE(piece->GetMorto());
  EXPECT_TRUE(link.Textos.empty());
  for (int i = 0; i < 16; ++i) host.Sprites.Move(0.1f);
  EXPECT_TRUE(piece->GetMorto());
  EXPECT_EQ(link.Score, 25);
  EXPECT_EQ(link.Textos, (std::vector<std::string>{"+25"}));
}

// After Cai, a 1.2 s step has carried the path right of the starting X of 300, and three more
// seconds finish the object.
TEST_F(BoardObstacles, AKnockedDownObjectFallsOffAndGoes) {
  Build({"o"});
  auto* copia = new TBoardObjectDerrubando(&host.Sprites);
  copia->SetX(300);
  copia->SetY(100);
  copia->Cai();
  host.Sprites.Move(1.2f);
  EXPECT_GT(copia->GetPath().Status().GetPosition().X, 300);
  for (int i = 0; i < 30; ++i) host.Sprites.Move(0.1f);
  EXPECT_TRUE(copia->GetMorto());
}

}  // namespace
}  // namespace board_test

// A whole level played headless: a level file written by the tools' level writer, loaded by the
// match-3 engine, played by scripted swaps through the board's own mouse handling until it is
// won, the completed window's count-up, then the score and the statistics.
#include "game/LevelCompletedDialog.h"
#include "tests/game/level_fixture.h"
#include "tools/lib/level_player.h"

namespace level_test {
namespace {

// Adds up the points play gives, on top of giving them to the player.
class TScoreLink : public TLevelLink {
 public:
  void AdicionaScore(int32_t AScore) override {
    Pontos += AScore;
    TLevelLink::AdicionaScore(AScore);
  }
  int32_t Pontos = 0;
};

class LevelPlay : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    score.Image = image.get();
    score.Randomize(2024);
    SetBoardLink(&score);
  }

  void Mouse(const TVector2i& ACell, bool ADown, bool AClick) {
    score.Mouse = Vector2f(float(board().BoardXToX(ACell.X) + 22), float(board().BoardYToY(ACell.Y) + 22));
    score.Down = ADown;
    score.Click = AClick;
    Frame(0.02f);
    score.Click = false;
  }
  // Click a token, release, click its neighbour, release; then frames until the board settles.
  void Troca(const TMovimentoValido& ASwap) {
    Mouse(ASwap.A, true, true);
    Mouse(ASwap.A, false, false);
    Mouse(ASwap.B, true, true);
    Mouse(ASwap.B, false, false);
    for (int32_t i = 0; i < 200; ++i) {
      Frame(0.02f);
      if (board().GetLevelStatus() == lsCompleted || board().TaTudoParado()) break;
    }
  }

  TScoreLink score;
};

TEST_F(LevelPlay, ALevelWrittenByTheLevelWriterIsWonBySwapsAndPaysItsBonus) {
  tools::LevelSketch sketch;
  sketch.rows = {".......", ".SSSSS.", ".ooooo.", ".o*o*o.", ".o#ooo.", ".ooooo.", "......."};
  Load(sketch);
  EXPECT_EQ(board().GetSpecialTokenAEncontrar(), 3);
  StartPlay();
  int32_t trocas = 0;
  while (board().GetLevelStatus() == lsPlaying && trocas < 200) {
    const std::optional<TMovimentoValido> swap = tools::ChooseMove(board());
    if (!swap) {
      Frame(0.1f);  // a board without a move is reshuffled
      continue;
    }
    Troca(*swap);
    ++trocas;
  }
  for (int32_t i = 0; i < 300 && !board().GetLevelCompleted(); ++i) Frame(0.02f);
  ASSERT_TRUE(board().GetLevelCompleted()) << trocas << " swaps";
  EXPECT_EQ(board().GetSpecialTokenAEncontrar(), 0);
  EXPECT_EQ(score.Count("sfx_token_move") > 0, true);
  EXPECT_GT(score.Count("sfx_match"), 0);
  EXPECT_EQ(score.Count("sfx_metal_break"), 1);  // the double layer's first break
  EXPECT_EQ(score.Count("sfx_break_wood"), 3);   // each goal's last layer

  const TLevelStatistics statistics = *board().GetLevelStatistics();
  EXPECT_GE(statistics.Matches, trocas / 2);
  EXPECT_GE(statistics.MaxCombo, 2);
  EXPECT_EQ(statistics.Time, 0);  // a relaxed game keeps no clock
  EXPECT_EQ(statistics.Score, 0);

  // The window counts the matches up; the flying piece of the double layer pays its 25 meanwhile.
  Frame(0.02f);
  auto* dialog = dynamic_cast<TLevelCompletedDialog*>(board().GetLevelCompletedDialog());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetMatches(), float(statistics.Matches));
  for (int32_t i = 0; i < 600 && (dialog->GetMatches() > 0 || dialog->GetDelay() > 0); ++i) Frame(0.05f);
  Frames(100, 0.05f);
  const std::string bonus = std::to_string(statistics.Matches);
  EXPECT_EQ(Caption("lbBonus"), std::u16string(bonus.begin(), bonus.end()));
  // Every point of play, then one per matched group.
  EXPECT_FLOAT_EQ(score.Player.GetScore(), float(score.Pontos + statistics.Matches));
  EXPECT_TRUE(score.Player.GetPassouLevel());
}

TEST_F(LevelPlay, ATimedLevelLeftAloneIsLostWhenItsTimeRunsOut) {
  score.Player.SetTipoJogo(Player::tjTimed);
  score.Player.SetLives(3);
  tools::LevelSketch sketch;
  sketch.rows = {"......", ".SSSS.", ".o*oo.", ".oooo.", "......"};
  sketch.levelTime = 90;
  Load(sketch);
  StartPlay();
  for (int32_t i = 0; i < 2000 && board().GetLevelStatus() != lsCompleted; ++i) Frame(0.05f);
  EXPECT_EQ(board().GetLevelStatus(), lsCompleted);
  EXPECT_FALSE(board().GetLevelCompleted());
  EXPECT_GT(board().GetLevelStatistics()->Time, 90);
  EXPECT_LT(board().GetLevelStatistics()->Time, 90.1f);
  EXPECT_EQ(score.Count("sfx_timeending"), 2);
  EXPECT_TRUE(Control("fmTimeOver")->GetVisible());
  EXPECT_EQ(board().GetLevelCompletedDialog(), nullptr);
  EXPECT_EQ(score.Player.GetLives(), 3);  // the time-over window's restart takes the life
}

}  // namespace
}  // namespace level_test

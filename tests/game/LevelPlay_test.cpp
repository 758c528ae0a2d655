// A whole level played headless: a level file written by the tools' level writer, loaded by the
// match-3 engine, played by scripted swaps through the board's own mouse handling until it is
// won, the completed window's count-up, then the score and the statistics.
#include "game/LevelCompletedDialog.h"
#include "tests/game/level_fixture.h"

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

  struct TSwap {
    TVector2i a, b;
    bool especial;
  };

  int32_t Cor(int32_t c, int32_t r) {
    TBoardTab* tab = board().BoardTabInColunaLinha(c, r);
    TBoardObject* o = tab != nullptr && tab->GetVisible() ? tab->GetBoardToken() : nullptr;
    return o != nullptr && o->IsToken() ? o->GetTipoToken() : -1;
  }
  // A swap that makes a run, one whose run lies on a special cell first.
  bool EscolheSwap(TSwap& ASwap) {
    const int32_t W = board().Info.TotalColunas, H = board().Info.TotalLinhas;
    bool achou = false;
    for (int32_t c = 0; c < W; ++c)
      for (int32_t r = 0; r < H; ++r)
        for (const TVector2i& d : {Vector2i(1, 0), Vector2i(0, 1)}) {
          const TVector2i a = Vector2i(c, r), b = Vector2i(c + d.X, r + d.Y);
          if (Cor(a.X, a.Y) < 0 || Cor(b.X, b.Y) < 0 || Cor(a.X, a.Y) == Cor(b.X, b.Y)) continue;
          auto apos = [&](int32_t x, int32_t y) {
            if (x == a.X && y == a.Y) return Cor(b.X, b.Y);
            if (x == b.X && y == b.Y) return Cor(a.X, a.Y);
            return Cor(x, y);
          };
          bool run = false, especial = false;
          for (const TVector2i& p : {a, b})
            for (const TVector2i& e : {Vector2i(1, 0), Vector2i(0, 1)}) {
              std::vector<TVector2i> cells = {p};
              for (int32_t k = 1; apos(p.X + k * e.X, p.Y + k * e.Y) == apos(p.X, p.Y); ++k)
                cells.push_back(Vector2i(p.X + k * e.X, p.Y + k * e.Y));
              for (int32_t k = 1; apos(p.X - k * e.X, p.Y - k * e.Y) == apos(p.X, p.Y); ++k)
                cells.push_back(Vector2i(p.X - k * e.X, p.Y - k * e.Y));
              if (cells.size() < 3) continue;
              run = true;
              for (const TVector2i& q : cells)
                especial |= board().BoardTabInColunaLinha(q.X, q.Y)->GetTokenSpecial() > 0;
            }
          if (!run || (achou && (ASwap.especial || !especial))) continue;
          ASwap = {a, b, especial};
          achou = true;
        }
    return achou;
  }
  void Mouse(const TVector2i& ACell, bool ADown, bool AClick) {
    score.Mouse = Vector2f(float(board().BoardXToX(ACell.X) + 22), float(board().BoardYToY(ACell.Y) + 22));
    score.Down = ADown;
    score.Click = AClick;
    Frame(0.02f);
    score.Click = false;
  }
  // Click a token, release, click its neighbour, release; then frames until the board settles.
  void Troca(const TSwap& ASwap) {
    Mouse(ASwap.a, true, true);
    Mouse(ASwap.a, false, false);
    Mouse(ASwap.b, true, true);
    Mouse(ASwap.b, false, false);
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
  TSwap swap;
  while (board().GetLevelStatus() == lsPlaying && trocas < 200) {
    if (!EscolheSwap(swap)) {
      Frame(0.1f);  // a board without a move is reshuffled
      continue;
    }
    Troca(swap);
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

// Level play through the match-3 engine on a fake clock: the status from start to win, the
// completed window and its count-up, who frees it, the timed clock, the glow over the special
// cells and the reshuffle of a board without moves.
#include "game/LevelCompletedDialog.h"
#include "tests/game/level_fixture.h"
#include "tools/lib/level_player.h"

namespace level_test {
namespace {

using LevelFile::TLevelFile;

class BoardLevel : public LevelFixture {
 protected:
  // A level of preset colours (no random fill), with special layers on the cells listed.
  TBoard& LoadPreset(const std::vector<std::string>& ARows, const std::vector<TVector2i>& ASpecials = {},
                     int32_t ALevelTime = 600) {
    tools::LevelSketch sketch;
    sketch.rows = ARows;
    sketch.levelTime = ALevelTime;
    TLevelFile level = tools::BuildLevel(sketch);
    for (const TVector2i& p : ASpecials) level.Cell(p.X, p.Y).TokenSpecial = 1;
    LevelFile::SaveLevelFile(dir.file("preset.lvl"), level);
    engine->LoadLevel(dir.file("preset.lvl"));
    return board();
  }
  bool Shown(const std::string& AName) {
    phxGuiEngine::TPHXControl* c = Control(AName);
    return c != nullptr && c->GetVisible() && c->GetFinalAlpha() > 0.99f;
  }
};

TEST_F(BoardLevel, PlayStartsWhenTheBoardHasAppearedAndFiveSecondsHavePassed) {
  LoadPreset({"1121", "7878"}, {{0, 1}});
  Frames(240, 0.02f);  // 4.8 s
  EXPECT_EQ(board().GetLevelStatus(), lsStart);
  EXPECT_EQ(board().GetTickCountPlaying(), 0);
  Frames(11, 0.02f);
  EXPECT_EQ(board().GetLevelStatus(), lsPlaying);
  // While the level starts nothing takes the mouse.
  EXPECT_EQ(link.Count("sfx_click"), 0);
}

TEST_F(BoardLevel, ALevelWithoutSpecialCellsIsWonAfterTwoStillSecondsAndItsWindowOpensOnce) {
  LoadPreset({"1121", "7878"});
  StartPlay();  // its last frame is the first of play
  Frames(3, 0.5f);
  EXPECT_EQ(board().GetLevelStatus(), lsPlaying);
  Frame(0.5f);  // more than two seconds still
  EXPECT_EQ(board().GetLevelStatus(), lsCompleted);
  EXPECT_TRUE(board().GetLevelCompleted());
  EXPECT_TRUE(link.Player.GetPassouLevel());
  EXPECT_EQ(link.Musicas, (std::vector<std::string>{"LevelCompleted"}));
  EXPECT_EQ(link.Saves, 1);
  EXPECT_TRUE(Game_Main::CompletouLevelMasFaltaMudarPlayer);
  EXPECT_EQ(board().GetLevelCompletedDialog(), nullptr);
  Frame(0.02f);
  TSprite* dialog = board().GetLevelCompletedDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(link.Count("sfx_levelcompleted"), 1);
  EXPECT_TRUE(Game_Main::AcabouCompletarLevel);
  // Winning again opens no second window.
  board().CompletouLevel();
  Frames(5);
  EXPECT_EQ(board().GetLevelCompletedDialog(), dialog);
  EXPECT_EQ(link.Count("sfx_levelcompleted"), 1);
}

TEST_F(BoardLevel, AMovingBoardWaitsToStopBeforeTheWin) {
  LoadPreset({"1121", "7878"});
  StartPlay();
  const float contado = board().GetLevelCompletedTickCount();
  board().BoardTokenInColunaLinha(0, 0)->SetEmMovimento(true);
  board().VerificaSeCompletouLevel(0.5f);
  EXPECT_EQ(board().GetLevelStatus(), lsCompletedWaitingStopEverything);
  EXPECT_EQ(board().GetLevelCompletedTickCount(), contado);  // kept, not restarted
  // No swap is taken while the level waits; the rules still run.
  EXPECT_FALSE(board().getJogando());
  EXPECT_TRUE(board().getPodeMover());
}

TEST_F(BoardLevel, TheCompletedWindowCountsTheMatchesUpIntoTheScoreThenShowsContinue) {
  LoadPreset({"1121", "7878"});
  StartPlay();
  board().GetLevelStatistics()->Matches = 40;
  link.Player.SetScore(1000);
  Frames(4, 0.5f);
  ASSERT_EQ(board().GetLevelStatus(), lsCompleted);
  Frame(0.02f);
  auto* dialog = dynamic_cast<TLevelCompletedDialog*>(board().GetLevelCompletedDialog());
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(Control("formLevelCompleted")->GetVisible());
  EXPECT_EQ(Caption("lbMatches"), u"40");
  EXPECT_EQ(Caption("lbTimeLeft"), u"[relaxed]");
  EXPECT_EQ(Caption("lbBonus"), u"0");
  EXPECT_FALSE(Control("btContinue")->GetVisible());
  EXPECT_FLOAT_EQ(dialog->GetDelay(), 1.5f - 0.02f);
  while (dialog->GetDelay() > 0) Frame(0.02f);
  EXPECT_EQ(dialog->GetMatches(), 40);
  Frame(0.5f);  // 40 / 4 + 25 = 35 a second
  EXPECT_FLOAT_EQ(dialog->GetMatches(), 22.5f);
  EXPECT_EQ(Caption("lbMatches"), u"22");
  EXPECT_EQ(Caption("lbBonus"), u"18");
  Frames(20, 0.25f);
  EXPECT_EQ(dialog->GetMatches(), 0);
  EXPECT_EQ(Caption("lbMatches"), u"40") << "counted, the row shows what was counted";
  EXPECT_EQ(Caption("lbBonus"), u"40");
  EXPECT_FLOAT_EQ(link.Player.GetScore(), 1040);
  EXPECT_GT(link.Count("sfx_points"), 2);
  Frames(5, 0.25f);
  EXPECT_TRUE(Shown("btContinue"));
}

TEST_F(BoardLevel, InATimedGameTheSecondsLeftAreCountedTooAndTheButtonHurriesTheCount) {
  link.Player.SetTipoJogo(Player::tjTimed);
  LoadPreset({"1121", "7878"}, {}, 600);
  StartPlay();
  board().GetLevelStatistics()->Matches = 10;
  Frames(4, 0.5f);
  ASSERT_EQ(board().GetLevelStatus(), lsCompleted);
  board().GetLevelStatistics()->Time = 99.6f;  // 500 s remain, rounded
  Frame(0.02f);
  auto* dialog = dynamic_cast<TLevelCompletedDialog*>(board().GetLevelCompletedDialog());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetTime(), 500);
  EXPECT_EQ(Caption("lbTimeLeft"), u"00:08:20");
  while (dialog->GetDelay() > 0) Frame(0.02f);
  link.Down = true;  // at 50000 a second: the matches in one frame, the time in the next
  Frame(0.02f);
  EXPECT_EQ(dialog->GetMatches(), 0);
  EXPECT_EQ(Caption("lbMatches"), u"10");
  EXPECT_EQ(Caption("lbTimeLeft"), u"00:08:20");
  Frame(0.02f);
  EXPECT_EQ(dialog->GetTime(), 0);
  EXPECT_EQ(Caption("lbTimeLeft"), u"00:08:20") << "counted, the row shows what was counted";
  EXPECT_EQ(Caption("lbBonus"), u"510");
  EXPECT_FLOAT_EQ(dialog->GetBonus(), 510);
}

TEST_F(BoardLevel, TheBoardOwnsItsCompletedWindowAndFreesItWithItself) {
  // Run under the leak checker: the window, made without a parent sprite, is freed exactly once
  // by a new level's load and by the engine's end.
  LoadPreset({"1121", "7878"});
  StartPlay();
  Frames(6, 0.5f);
  ASSERT_NE(board().GetLevelCompletedDialog(), nullptr);
  EXPECT_EQ(board().GetLevelCompletedDialog()->GetParent(), nullptr);
  LoadPreset({"1121", "7878"});
  EXPECT_EQ(board().GetLevelCompletedDialog(), nullptr);
  StartPlay();
  Frames(6, 0.5f);
  ASSERT_NE(board().GetLevelCompletedDialog(), nullptr);
  engine.reset();
}

TEST_F(BoardLevel, ATimedLevelWarnsAMinuteBeforeItsEndAndIsLostWhenTimeRunsOut) {
  link.Player.SetTipoJogo(Player::tjTimed);
  link.Player.SetLives(2);
  LoadPreset({"1121", "7878"}, {{0, 1}}, 120);
  StartPlay();
  Frames(119, 0.5f);  // 59.5 s
  EXPECT_EQ(link.Count("sfx_timeending"), 0);
  Frame(0.5f);
  EXPECT_EQ(link.Count("sfx_timeending"), 1);
  Frames(121, 0.5f);
  EXPECT_EQ(board().GetLevelStatus(), lsCompleted);
  EXPECT_FALSE(board().GetLevelCompleted());
  EXPECT_EQ(link.Count("sfx_timeending"), 2);
  EXPECT_TRUE(Shown("fmTimeOver"));
  EXPECT_EQ(Caption("lbTimeOverTitle"), u"[timeover]");
  EXPECT_EQ(Caption("lbTimeOverText"), u"[timeovertext]");
  EXPECT_EQ(board().GetLevelCompletedDialog(), nullptr);
  EXPECT_TRUE(link.Telas.empty());
}

// The level is the player's from the match or the power's strike that breaks its last goal: a clock
// a few frames from its end stands still from then on while the board settles towards the win, so
// it neither opens the time-over window nor ends the game of a player without lives.
TEST_F(BoardLevel, TheClockStopsAtTheLastGoalSoAWinAsTimeEndsIsKept) {
  enum class Breaker { Match, PowerStrike };
  const struct {
    const char* name;
    Breaker breaker;
    int32_t lives;
  } cases[] = {{"a match, lives left", Breaker::Match, 2},
               {"a power's strike, no life left", Breaker::PowerStrike, 0}};
  constexpr int32_t LevelTime = 120;
  constexpr float Left = 0.05f;  // under three frames
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    link.Player.SetTipoJogo(Player::tjTimed);
    link.Player.SetLives(c.lives);
    link.Player.SetActiveLevel(9);
    link.Sons.clear();
    link.Telas.clear();
    Control("fmTimeOver")->SetVisible(false);
    // The goal under the top left 1, in the run the swap of the 2 and the 1 beside it makes.
    LoadPreset({"1121", "7878"}, {{0, 0}}, LevelTime);
    StartPlay();
    if (c.breaker == Breaker::Match) {
      board().SwapObjetos(board().BoardTokenInColunaLinha(2, 0), board().BoardTokenInColunaLinha(3, 0), false,
                          false);
    } else {
      board().SetPoderAtivo(tpGreen);
      board().SetTokenMouseEmCima(dynamic_cast<TBoardToken*>(board().BoardTokenInColunaLinha(0, 0)));
      link.Up = true;
      ASSERT_TRUE(board().VerificaClicouPoderes());
      link.Up = false;
    }
    for (int32_t i = 0; i < 300 && board().GetSpecialTokenAEncontrar() > 0; ++i) Frame(0.02f);
    ASSERT_EQ(board().GetSpecialTokenAEncontrar(), 0);
    board().GetLevelStatistics()->Time = float(LevelTime) - Left;
    for (int32_t i = 0; i < 300 && board().GetLevelStatus() != lsCompleted; ++i) Frame(0.02f);
    EXPECT_TRUE(board().GetLevelCompleted());
    EXPECT_EQ(board().GetLevelStatistics()->Time, float(LevelTime) - Left) << "the clock stood still";
    EXPECT_FALSE(Control("fmTimeOver")->GetVisible());
    EXPECT_EQ(link.Count("sfx_timeending"), 0);
    EXPECT_TRUE(link.Telas.empty()) << "no game over";
    EXPECT_EQ(link.Player.GetLives(), c.lives);
    EXPECT_EQ(link.Player.GetActiveLevel(), 9);
  }
  Game_Main::UsouElemental = false;
}

TEST_F(BoardLevel, WithoutLivesTimeRunningOutResetsThePlayerAndEndsTheGame) {
  link.Player.SetTipoJogo(Player::tjTimed);
  link.Player.SetLives(0);
  link.Player.SetActiveLevel(9);
  LoadPreset({"1121", "7878"}, {{0, 1}}, 10);
  StartPlay();
  Frames(25, 0.5f);
  // Once: the level screen goes on running the board while it fades out.
  EXPECT_EQ(link.Telas, (std::vector<uint32_t>{19}));
  EXPECT_EQ(link.Player.GetActiveLevel(), 1);
  EXPECT_FALSE(Control("fmTimeOver")->GetVisible());
}

TEST_F(BoardLevel, TheSpecialCellsGlowOnlyOnceAtMostFiveRemain) {
  phxParticle::TPHXParticleManager particles(nullptr, 8);
  Game_Main::ParticlesBoard = &particles;
  std::vector<TVector2i> especiais;
  for (int32_t c = 0; c < 6; ++c) especiais.push_back({c, 1});
  LoadPreset({"112127", "787878"}, especiais);
  StartPlay();
  Frames(60, 0.5f);
  EXPECT_TRUE(link.Particulas.empty());
  board().SetSpecialTokenAEncontrar(5);
  Frame(0.02f);
  Game_Main::ParticlesBoard = nullptr;
  EXPECT_EQ(link.Particulas, std::vector<std::string>(6, "specialhint"));
}

TEST_F(BoardLevel, AStillBoardWithoutAMoveIsReshuffledAfterASecond) {
  LoadPreset({"12121"}, {{2, 0}});
  EXPECT_FALSE(board().TemMovimentoValido());
  StartPlay();
  bool voou = false;
  for (int32_t i = 0; i < 150 && !voou; ++i) {
    Frame(0.02f);
    for (int32_t c = 0; c < 5; ++c)
      if (TBoardObject* o = board().BoardTokenInColunaLinha(c, 0)) voou |= o->GetFazendoShuffle();
  }
  EXPECT_TRUE(voou);
  EXPECT_EQ(board().GetShufflesSemMovimento(), 1);
}

// The window that offers another try says why the level was lost: no move left, whatever the
// game type, and after a clock that ran out the clock's words again.
TEST_F(BoardLevel, ABoardOnWhichNoArrangementHasAMoveIsLostAfterThreeReshuffles) {
  for (Player::TGameType tipo : {Player::tjRelaxed, Player::tjTimed}) {
    SCOPED_TRACE(tipo);
    link.Player.SetTipoJogo(tipo);
    link.Player.SetLives(2);
    Control("fmTimeOver")->SetVisible(false);
    LoadPreset({"1278", "7812"}, {{0, 0}});
    StartPlay();
    for (int32_t i = 0; i < 1500 && board().GetLevelStatus() == lsPlaying; ++i) Frame(0.02f);
    EXPECT_EQ(board().GetLevelStatus(), lsCompleted);
    EXPECT_EQ(board().GetShufflesSemMovimento(), 3);
    EXPECT_FALSE(board().GetLevelCompleted());
    EXPECT_TRUE(Control("fmTimeOver")->GetVisible());
    EXPECT_EQ(Caption("lbTimeOverTitle"), u"[nomoves]");
    EXPECT_EQ(Caption("lbTimeOverText"), u"[nomovestext]");
  }
  // The same window, shown next for a clock that ran out.
  Control("fmTimeOver")->SetVisible(false);
  LoadPreset({"1121", "7878"}, {{0, 1}}, 2);
  StartPlay();
  Frames(6, 0.5f);
  EXPECT_TRUE(Control("fmTimeOver")->GetVisible());
  EXPECT_EQ(Caption("lbTimeOverTitle"), u"[timeover]");
  EXPECT_EQ(Caption("lbTimeOverText"), u"[timeovertext]");
}

TEST_F(BoardLevel, TheCompleteSearchFindsMovesTheHintPatternsMiss) {
  // The lower 1 moving up beside the pair in the row above: a shape none of the ten patterns knows.
  LoadPreset({"112", "781"});
  auto* swap = dynamic_cast<TBoardSwap*>(&board());
  ASSERT_NE(swap, nullptr);
  bool hint = false;
  for (int32_t c = 0; c < 4; ++c)
    for (int32_t r = 0; r < 2; ++r) hint |= swap->VerificaHintSwap(c, r);
  EXPECT_FALSE(hint);
  EXPECT_TRUE(board().TemMovimentoValido());
}

TEST_F(BoardLevel, EveryValidSwapIsListedWithItsRunsAndTheSeededPlayerPrefersAGoal) {
  // Two swaps make runs: the 8 and 7 of the lower row (7s at columns 1 to 3), and the 2 and 1 of
  // the upper row (1s at columns 0 to 2).
  const std::vector<std::string> rows = {"1121", "7877"};
  LoadPreset(rows);
  const std::vector<TMovimentoValido> moves = board().MovimentosValidos();
  ASSERT_EQ(moves.size(), 2u);
  auto cells = [](const std::vector<TVector2i>& ACells) {
    std::string text;
    for (const TVector2i& c : ACells) text += std::to_string(c.X) + std::to_string(c.Y) + " ";
    return text;
  };
  EXPECT_EQ(cells({moves[0].A, moves[0].B}), "01 11 ");
  EXPECT_EQ(cells(moves[0].Corrida), "11 21 31 ");
  EXPECT_EQ(cells({moves[1].A, moves[1].B}), "20 30 ");
  EXPECT_EQ(cells(moves[1].Corrida), "00 10 20 ");
  TVector2i a, b;
  ASSERT_TRUE(board().TemMovimentoValido(&a, &b));
  EXPECT_EQ(cells({a, b}), "01 11 ");

  // Without goals the player takes the lower run; a goal under the upper run draws it there.
  EXPECT_EQ(cells({tools::ChooseMove(board())->A}), "01 ");
  LoadPreset(rows, {{0, 0}});
  EXPECT_EQ(cells({tools::ChooseMove(board())->A}), "20 ");
}

}  // namespace
}  // namespace level_test

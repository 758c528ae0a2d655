// The game object's services that need no engine: texts, sound positions, music rotation and the
// camera fit to the virtual screen.
#include "game/Game.h"

#include <gtest/gtest.h>

#include "game/Player.h"

namespace {

using namespace Game_Main;

TEST(Game_Texts, NumbersArePaddedWithZerosInFront) {
  struct Case {
    int32_t number, width;
    const char* text;
  } cases[] = {{5, 3, "005"}, {1234, 3, "1234"}, {-5, 3, "0-5"}, {0, 0, "0"}, {7, 1, "7"}};
  for (const Case& c : cases) EXPECT_EQ(TGame::FormataNumero(c.number, c.width), c.text) << c.number;
}

TEST(Game_Texts, WithoutAPlayerEveryTextIsZero) {
  TGame game;
  EXPECT_EQ(game.ScoreTexto(6), "000000");
  EXPECT_EQ(game.ActiveLevelTexto(3), "000");
  EXPECT_EQ(game.LivesTexto(2), "00");
}

TEST(Game_Texts, ScoreRoundsHalvesToEven) {
  InitGlobals();
  TGame game;
  auto player = std::make_unique<Player::TPlayer>("anna");
  player->SetScore(2.5f);
  player->SetActiveLevel(12);
  game.SetPlayer(std::move(player));
  EXPECT_EQ(game.ScoreTexto(3), "002");
  EXPECT_EQ(game.ActiveLevelTexto(3), "012");
  EXPECT_EQ(game.LivesTexto(1), "5");
}

TEST(Game_Sound, ScreenPositionsBecomeStereoPositions) {
  EXPECT_FLOAT_EQ(CalcX2D(512), 0);
  EXPECT_FLOAT_EQ(CalcY2D(384), 0);
  EXPECT_FLOAT_EQ(CalcX2D(1024), 0.25f);
  EXPECT_FLOAT_EQ(CalcY2D(768), 0.25f);
  EXPECT_FLOAT_EQ(CalcX2D(0), -0.25f);
}

TEST(Game_Music, LevelMusicTurnsFromSevenBackToOne) {
  TGame game;
  struct Case {
    int32_t before, after;
  } cases[] = {{7, 1}, {0, 1}, {3, 4}};
  for (const Case& c : cases) {
    game.GameSave.MusicaTocando = c.before;
    game.ChangeMusicaTocando();
    EXPECT_EQ(game.GameSave.MusicaTocando, c.after) << c.before;
  }
}

// The engine's correction fits the virtual screen to the window or the desktop; the camera then
// zooms by a hundredth about the screen's middle, and the mouse mapping takes that zoom's offset
// off on both axes.
TEST(Game_Camera, ZoomsAHundredthAboutTheMiddle) {
  InitGlobals();
  TGame game;
  ScreenWidth = 1280;
  ScreenHeight = 720;
  game.AjustaCamera();
  EXPECT_FLOAT_EQ(Camera.Zoom.X, 1.01f);
  EXPECT_FLOAT_EQ(Camera.Zoom.Y, 1.01f);
  EXPECT_FLOAT_EQ(Camera.X, 0);
  EXPECT_FLOAT_EQ(Camera.Y, 0);
  EXPECT_NEAR(Off, 6.4, 0.001);
  EXPECT_NEAR(OffY, 3.6, 0.001);
}

}  // namespace

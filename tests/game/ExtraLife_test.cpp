// The extra life of timed play: every 50000 points a life, announced over the display on the board
// being played.
#include "tests/game/level_fixture.h"

namespace level_test {
namespace {

TEST_F(LevelFixture, AnExtraLifeIsAnnouncedOnTheBoardInTimedPlayOnly) {
  tools::LevelSketch sketch;
  sketch.rows = {"......", ".SSSS.", ".o*oo.", ".oooo.", "......"};
  Load(sketch);
  link.Player.SetTipoJogo(Player::tjTimed);
  link.Player.SetScore(50000);
  EXPECT_EQ(link.Player.GetLives(), 5) << "the counter is exactly 0";
  link.Textos.clear();
  link.Player.SetScore(50000.5f);
  EXPECT_EQ(link.Player.GetLives(), 6);
  EXPECT_EQ(link.Textos, std::vector<std::string>{"[extralife]"});
  EXPECT_EQ(link.Player.GetNextExtraLife(), 50000);

  link.Player.SetTipoJogo(Player::tjRelaxed);
  link.Player.SetScore(200000);
  EXPECT_EQ(link.Player.GetLives(), 6);
  EXPECT_EQ(link.Textos.size(), 1u);
}

}  // namespace
}  // namespace level_test

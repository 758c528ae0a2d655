// Whose a left-button press is: the board's, or the GUI's over it.
#include <gtest/gtest.h>

#include "game/BoardPress.h"

namespace {

using Board::TPressaoDoTabuleiro;

constexpr float Frame = 0.05f;

// A click of two frames held and one let go at a point, as the board's frames see it; answers
// whether the board saw it as its own while it was held.
bool Click(TPressaoDoTabuleiro& Press, phxTypes::TVector2f At, bool MayBeTheBoards) {
  Press.Atualiza(Frame, true, At, MayBeTheBoards);
  const bool theBoards = !Press.GetAlheia();
  Press.Atualiza(Frame, true, At, MayBeTheBoards);
  Press.Atualiza(Frame, false, At, MayBeTheBoards);
  EXPECT_EQ(Press.GetAlheia(), !theBoards) << "its release goes where its press went";
  Press.Atualiza(Frame, false, At, MayBeTheBoards);
  return theBoards;
}

void Wait(TPressaoDoTabuleiro& Press, float Seconds) {
  for (float t = 0; t < Seconds; t += Frame) Press.Atualiza(Frame, false, {0, 0}, true);
}

// A click on a window closes it; a second click follows, after a while and a way off.
TEST(BoardPress, TheSecondClickOfADoubleClickOnAWindowIsNotTheBoards) {
  struct Case {
    float after;     // seconds from the end of the first click to the second
    float distance;  // pixels between them
    bool theBoards;
  };
  for (const Case& c : {Case{0, 0, false}, Case{0.2f, 6, false}, Case{0.2f, 12, true}, Case{0.6f, 0, true}}) {
    SCOPED_TRACE(testing::Message() << c.after << " s, " << c.distance << " px");
    TPressaoDoTabuleiro press;
    EXPECT_FALSE(Click(press, {300, 300}, false)) << "on the window";
    Wait(press, c.after);
    EXPECT_EQ(Click(press, {300 + c.distance, 300}, true), c.theBoards);
  }
}

TEST(BoardPress, ADoubleClickOnTheBoardIsTheBoardsAndAPressHeldFromBeforeIsNot) {
  TPressaoDoTabuleiro press;
  EXPECT_TRUE(Click(press, {300, 300}, true));
  EXPECT_TRUE(Click(press, {300, 300}, true));
  press.ComecaSegurado();
  press.Atualiza(Frame, true, {300, 300}, true);
  EXPECT_TRUE(press.GetAlheia()) << "held from the screen before";
  press.Atualiza(Frame, false, {300, 300}, true);
  EXPECT_TRUE(press.GetAlheia()) << "and let go";
  press.Atualiza(Frame, false, {300, 300}, true);
  EXPECT_FALSE(press.GetAlheia());
  EXPECT_TRUE(Click(press, {300, 300}, true)) << "the next press is the board's";
}

}  // namespace

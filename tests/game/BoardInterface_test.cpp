// The in-level display drawn on the software screen from the data folder's "hud" picture and a
// baked font: the level, lives and score values, the gauges, and the clock bar of timed play with
// its word above it in the game's own font; and a gauge that becomes full, which sounds and opens
// its tutorial once.

#include "game/BoardInterface.h"

#include <algorithm>
#include <utility>

#include "DevuredLib/phxFont.h"
#include "game/BoardGame.h"
#include "game/BoardSwap.h"
#include "game/Elements.h"
#include "game/Tutorials.h"
#include "scene/phxHiddenObject_engine.h"
#include "tests/game/board_fixture.h"
#include "tests/game/hud_fixture.h"
#include "tools/lib/game_data_fonts.h"
#include "tools/lib/phxfnt_baker.h"

namespace {

using Player::TElemento;

struct BoardInterface_Draw : game_testing::GameWithPlayer {
  void SetUp() override {
    GameWithPlayer::SetUp();
    Board::SetBoardLink(&link);
    const std::string dejaVu = tools::FindDejaVuSans();
    if (dejaVu.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
    tools::BakeOptions options;
    options.pixelSize = 28;
    ASSERT_TRUE(tools::SavePhxFnt(dejaVu, "hud", options, dir.file("hud.phxfnt")));
    phxFont::TPHXFont* font = game->GetFonts()->LoadFont(dir.file("hud.phxfnt"), "hud");
    Game_Main::Impact20Font = Game_Main::Impact20ColorFont = font;
    board = std::make_unique<Board::TBoardSwap>(&host, 4, 4, 44, 44, 212, 0);
  }
  void TearDown() override {
    board.reset();
    host.Sprites.KillAll();
    host.Sprites.Dead();
    Board::SetBoardLink(nullptr);
    GameWithPlayer::TearDown();
  }
  Board::TBoardInterface& Display() { return dynamic_cast<Board::TBoardInterface&>(*board->GetInterface()); }
  void Desenha() {
    zgl::glClear(zgl::GL_COLOR_BUFFER_BIT);
    Display().DoDraw();
  }
  // The light pixels (text is white) of a rectangle, row by row.
  std::vector<bool> Claros(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
    std::vector<bool> claros;
    for (int32_t y = Top; y < Bottom; ++y)
      for (int32_t x = Left; x < Right; ++x) {
        const uint32_t p = engine.Pixel(uint32_t(x), uint32_t(y));
        claros.push_back(((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200);
      }
    return claros;
  }
  static int32_t Conta(const std::vector<bool>& APixels) {
    int32_t n = 0;
    for (bool b : APixels) n += b;
    return n;
  }
  // Whether the pixel is the clock bar's amber (red well above blue).
  bool Ambar(int32_t x, int32_t y) {
    const uint32_t p = engine.Pixel(uint32_t(x), uint32_t(y));
    return ((p >> 16) & 0xFF) > 150 && int32_t((p >> 16) & 0xFF) - int32_t(p & 0xFF) > 80;
  }

  Board::TBoardGameLink link;
  board_test::TTestHost host;
  std::unique_ptr<Board::TBoardSwap> board;
};

TEST_F(BoardInterface_Draw, LivesScoreAndLevelShowTheirValuesInTheirSlots) {
  ASSERT_NE(Display().GetImage(), nullptr) << "the board loads the display's picture";
  EXPECT_EQ(Display().GetGuiInterface()->GetTop(), 720 - art::kHudBarHeight);
  struct Slot {
    int32_t left, right;
  } slots[] = {{600, 682}, {710, 790}, {820, 965}};
  atual().SetLives(5);
  atual().SetActiveLevel(1);
  Desenha();
  std::vector<bool> antes[3];
  for (int i = 0; i < 3; ++i) {
    antes[i] = Claros(slots[i].left, 645, slots[i].right, 690);
    EXPECT_GT(Conta(antes[i]), 20) << "slot " << i << " shows its value";
    EXPECT_GT(Conta(Claros(slots[i].left, 628, slots[i].right, 642)), 5) << "and its caption above it";
  }
  EXPECT_EQ(Conta(Claros(700, 560, 960, 590)), 0) << "nothing above the bar";

  atual().SetLives(12);
  Desenha();
  EXPECT_NE(Claros(710, 645, 790, 690), antes[1]) << "05 became 12";
  EXPECT_EQ(Claros(600, 645, 682, 690), antes[0]);
  EXPECT_EQ(Claros(820, 645, 965, 690), antes[2]);
  atual().SetScore(1234567);
  atual().SetActiveLevel(47);
  Desenha();
  EXPECT_NE(Claros(820, 645, 965, 690), antes[2]);
  EXPECT_NE(Claros(600, 645, 682, 690), antes[0]);
}

// A won level moves the player on while its board still fades out: the display keeps the number of
// the level on the board.
TEST_F(BoardInterface_Draw, TheLevelSlotShowsTheLevelOnTheBoard) {
  atual().SetActiveLevel(1);
  Desenha();
  const std::vector<bool> one = Claros(600, 645, 682, 690);
  atual().SetActiveLevel(2);
  Desenha();
  ASSERT_NE(Claros(600, 645, 682, 690), one) << "02 differs from 01";
  board->SetNumeroDoLevel(1);
  Desenha();
  EXPECT_EQ(Claros(600, 645, 682, 690), one) << "the board's level 1";
}

TEST_F(BoardInterface_Draw, TheClockBarShortensFromTheRightAsTheLevelTimePasses) {
  const int32_t topo = Display().GetTimeInterface()->GetTop() + 16 + 20;  // the middle of the bar
  Desenha();
  EXPECT_FALSE(Ambar(190, topo)) << "no clock in relaxed play";
  atual().SetTipoJogo(Player::tjTimed);
  board->SetLevelTime(600);
  board->GetLevelStatistics()->Time = 0;
  Desenha();
  EXPECT_TRUE(Ambar(188, topo));
  EXPECT_TRUE(Ambar(360, topo));
  board->GetLevelStatistics()->Time = 300;
  Desenha();
  EXPECT_TRUE(Ambar(188, topo));
  EXPECT_TRUE(Ambar(183 + 85, topo));
  EXPECT_FALSE(Ambar(183 + 100, topo)) << "half the bar is gone";
  board->GetLevelStatistics()->Time = 600;
  Desenha();
  EXPECT_FALSE(Ambar(188, topo)) << "time is up";
}

// The word "Time" in the game's own font stands over the clock's bar, not on it: every pixel the
// word adds to the picture lies above the first row the bar adds. (The clock's picture once put
// the bar where the word's lower half falls.)
TEST_F(BoardInterface_Draw, TheWordTimeStandsAboveTheClockBar) {
  game_data::WriteFonts(dir.path() + "data/");
  phxFont::TPHXFont* gold = game->GetFonts()->LoadFont(dir.path() + "data/fonts/impact20Color.zfi");
  ASSERT_NE(gold, nullptr);
  ASSERT_EQ(gold->GetFontType(), phxFont::ftEngine);
  atual().SetTipoJogo(Player::tjTimed);
  board->SetLevelTime(600);
  const int32_t left = 160, right = 160 + 236, top = 560;
  // The clock's corner of the screen, drawn with the bar full (time 0) or gone (time up).
  auto canto = [&](float Tempo, phxFont::TPHXFont* Fonte) {
    board->GetLevelStatistics()->Time = Tempo;
    Game_Main::Impact20ColorFont = Fonte;
    Desenha();
    std::vector<uint32_t> pixels;
    for (int32_t y = top; y < 720; ++y)
      for (int32_t x = left; x < right; ++x) pixels.push_back(engine.Pixel(uint32_t(x), uint32_t(y)));
    return pixels;
  };
  // The first and last rows where two pictures of the corner differ.
  auto linhas = [&](const std::vector<uint32_t>& A, const std::vector<uint32_t>& B) {
    std::pair<int32_t, int32_t> rows{720, -1};
    for (size_t i = 0; i < A.size(); ++i)
      if (A[i] != B[i]) {
        const int32_t y = top + int32_t(i / size_t(right - left));
        rows = {std::min(rows.first, y), std::max(rows.second, y)};
      }
    return rows;
  };
  const std::vector<uint32_t> cheia = canto(0, nullptr);
  const auto barra = linhas(cheia, canto(600, nullptr));
  const auto palavra = linhas(cheia, canto(0, gold));
  ASSERT_GE(barra.second, 0) << "the bar is drawn";
  ASSERT_GE(palavra.second, 0) << "the word is drawn";
  EXPECT_GT(palavra.second - palavra.first, 8) << "in letters of the game's size";
  EXPECT_LT(palavra.second, barra.first)
      << "the word's foot at " << palavra.second << ", the bar's top at " << barra.first;
}

TEST_F(BoardInterface_Draw, AnUnlockedGaugeFillsFromTheBottom) {
  Player::TPowers& poderes = *atual().GetPowers();
  poderes.SetLocked(Player::elBlue, false);
  const int32_t x = 527, y = 623;  // the blue gauge's centre
  auto brilho = [&](int32_t py) {
    const uint32_t p = engine.Pixel(uint32_t(x), uint32_t(py));
    return int32_t((p >> 16) & 0xFF) + int32_t((p >> 8) & 0xFF) + int32_t(p & 0xFF);
  };
  Desenha();
  const int32_t vazioAlto = brilho(y - 18), vazioBaixo = brilho(y + 18);
  poderes.SetBlueManaNow(35);  // half the cost
  Desenha();
  EXPECT_EQ(brilho(y - 18), vazioAlto) << "the top half stays empty";
  EXPECT_NE(brilho(y + 18), vazioBaixo) << "the bottom half is filled";
  poderes.SetBlueManaNow(70);
  Desenha();
  EXPECT_NE(brilho(y - 18), vazioAlto);
}

TEST_F(BoardInterface_Draw, AGaugeBecomingFullSoundsAndOpensItsTutorialOncePerProfile) {
  phxHiddenObject::TPHXGuiEngineEX tela(nullptr, nullptr, false);
  tools::BuildPowerWindows(tela, tela.GetRoot(), "hud");
  Game_Main::GuiEngineEX = &tela;
  Player::TPowers& poderes = *atual().GetPowers();
  poderes.SetBlueManaNow(69);
  EXPECT_EQ(sound.Count("sfx_powerfull"), 0);
  poderes.SetBlueManaNow(75);
  EXPECT_EQ(poderes.GetBlueManaNow(), 70) << "cut to the cost";
  EXPECT_EQ(sound.Count("sfx_powerfull"), 1);
  EXPECT_TRUE(atual().HelpInfo.helpwaterfull) << "not seen yet";
  auto* texto = dynamic_cast<phxGuiControls::TPHXLabel*>(tela.GetRoot()->ComponentByName("lbUnlockText"));
  EXPECT_EQ(texto->GetCaption(), u"helpwaterfull");
  const Elements::TTutorialPoder& cheio = Elements::Elemento(Player::elBlue).Cheio;
  EXPECT_EQ(tela.GetRoot()->ComponentByName("fmUnlockPower")->GetLeft(), cheio.Left);
  EXPECT_EQ(tela.GetRoot()->ComponentByName("fmUnlockPower")->GetTop(), cheio.Top);
  tela.Update(2);
  Tutorials::ContaTutorialVisto(atual());
  EXPECT_FALSE(atual().HelpInfo.helpwaterfull) << "seen";
  Passa();
  poderes.SetBlueManaNow(75);
  EXPECT_EQ(sound.Count("sfx_powerfull"), 1) << "already full";
  poderes.SetBlueManaNow(0);
  texto->SetCaption(u"");
  Passa();
  poderes.SetBlueManaNow(70);
  EXPECT_EQ(sound.Count("sfx_powerfull"), 2) << "full again";
  EXPECT_EQ(texto->GetCaption(), u"") << "the tutorial only once";
  Game_Main::GuiEngineEX = nullptr;
}

}  // namespace

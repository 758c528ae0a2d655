// The loading bar and its text, and the entries of the credits roll.
#include <gtest/gtest.h>

#include "DevuredLib/phxImage.h"
#include "engine/zgl_textures.h"
#include "game/CreditsScreen.h"
#include "game/Game.h"
#include "game/LoadingScreen.h"

namespace {

using namespace Game_Main;

// The bar's place is (421, 385) regardless of image. FilledWidth scales the percentage to the
// image width of 200 and clamps it: 25 gives 50, 150 gives 200 and -3 gives 0.
TEST(GameScreens_Loading, BarFillsWithTheLoadedCountAndIsWholeAfterwards) {
  InitGlobals();
  AsphyreSprite::TSpriteEngine engine;
  phxImage::TPHXImage image;
  image.SetWidth(200);
  image.SetHeight(20);
  auto* bar = new LoadingScreen::TLoadingBar(&engine, &image);
  EXPECT_EQ(bar->GetX(), 421);
  EXPECT_EQ(bar->GetY(), 385);
  EXPECT_TRUE(bar->GetDrawSempre());
  struct Case {
    int32_t percent, width;
  } cases[] = {{0, 0}, {25, 50}, {100, 200}, {150, 200}, {-3, 0}};
  for (const Case& c : cases) EXPECT_EQ(bar->FilledWidth(c.percent), c.width) << c.percent;
  // After the engine moves, the bar's colour alpha follows the value set.
  bar->SetAlpha(0.25f);
  engine.Move(0.1f);
  EXPECT_FLOAT_EQ(bar->GetColor().Alpha, 0.25f);
}

// The tag reads the global Game's loading flag. It is "clicktocontinue" before any game is set and
// whenever loading is off.
TEST(GameScreens_Loading, TextInvitesAClickOnceLoadingIsOver) {
  InitGlobals();
  EXPECT_STREQ(LoadingScreen::TClickToContinueText::Tag(), "clicktocontinue");
  TGame game;
  Game = &game;
  game.SetLoading(true);
  EXPECT_STREQ(LoadingScreen::TClickToContinueText::Tag(), "loading");
  game.SetLoading(false);
  EXPECT_STREQ(LoadingScreen::TClickToContinueText::Tag(), "clicktocontinue");
  Game = nullptr;
}

// A trailing "*" is cut from the text and gives colour 1, while a plain line gets colour 2. Y is
// PosicaoY plus the entry's offset plus CreditsY, so 950 + 0 - 55.5 = 894.5, which rounds to 894.
TEST(GameScreens_Credits, EntriesAreLaidOutDownTheRollAndScrollTogether) {
  InitGlobals();
  CreditsScreen::CreditsY = 0;
  CreditsScreen::PosicaoY = 950;
  std::vector<std::unique_ptr<CreditsScreen::TCredits>> list;
  auto title =
      std::make_unique<CreditsScreen::TCreditsTexto>(0, CreditsScreen::caCenter, "Quorin - Velkaris*");
  EXPECT_EQ(title->GetTexto(), "Quorin - Velkaris");
  EXPECT_EQ(title->GetColor(), 1);
  EXPECT_EQ(title->GetX(), 640) << "no font: zero width, centred";
  CreditsScreen::TCreditsTexto* first = title.get();
  CreditsScreen::AdicionaCredito(list, std::move(title), 0);
  CreditsScreen::AdicionaCredito(
      list, std::make_unique<CreditsScreen::TCreditsTexto>(0, CreditsScreen::caLeft, "line"), 50);
  auto* second = static_cast<CreditsScreen::TCreditsTexto*>(list.back().get());
  EXPECT_EQ(second->GetColor(), 2);
  EXPECT_EQ(first->GetY(), 950);
  EXPECT_EQ(second->GetY(), 1000);
  CreditsScreen::CreditsY = -55.5;
  EXPECT_EQ(first->GetY(), 894) << "rounded halves to even";

  // An image entry's X is worked out from its texture width as shown, and its Y is its first
  // argument plus 768.
  zgl::zglTTexture texture{};
  texture.Width = 100;
  const CreditsScreen::TCreditsImagem picture(10, 2, &texture);
  EXPECT_EQ(picture.GetX(), 832 - 50 + 128);
  EXPECT_EQ(picture.GetY(), 10 + 768);
}

}  // namespace

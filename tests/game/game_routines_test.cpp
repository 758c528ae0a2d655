// The routines every game module shares and the game cursor.
#include "game/GameRoutines.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "DevuredLib/phxParticle.h"
#include "engine/zgl_timers.h"
#include "game/Game.h"
#include "tests/common/temp_dir.h"
#include "tools/lib/particle_samples.h"

namespace {

using namespace GameRoutines;
using namespace Game_Main;

// OnlyNumbers keeps the digits of a text in order and reads them as one number. For example,
// "a1b2" gives 12 and "007" gives 7, while a text without digits, or an empty one, gives 0.
TEST(GameRoutines_Numbers, DigitsOfATextMakeANumber) {
  struct Case {
    const char* text;
    int32_t number;
  } cases[] = {{"token12", 12}, {"a1b2", 12}, {"none", 0}, {"", 0}, {"007", 7}};
  for (const Case& c : cases) EXPECT_EQ(OnlyNumbers(c.text), c.number) << c.text;
}

// The pattern matches regardless of case, since "B.SaveGame" is found by "*.savegame". Names come
// back without folder or extension, and their order is not fixed, hence the sorts.
TEST(GameRoutines_Files, SearchListsBareNamesAndDescendsOnlyWhenAsked) {
  testing_support::TempDir dir;
  dir.write("a.savegame", "");
  dir.write("B.SaveGame", "");
  dir.write("c.txt", "");
  dir.write("sub/d.savegame", "");
  std::vector<std::string> flat;
  SearchFile(dir.path(), "*.savegame", false, flat);
  std::sort(flat.begin(), flat.end());
  EXPECT_EQ(flat, (std::vector<std::string>{"B", "a"}));
  std::vector<std::string> deep;
  // Here the folder is passed without its closing slash. With descent on, the file in sub/ is
  // found too, and its name comes back bare like the rest.
  SearchFile(dir.path().substr(0, dir.path().size() - 1), "*.savegame", true, deep);
  std::sort(deep.begin(), deep.end());
  EXPECT_EQ(deep, (std::vector<std::string>{"B", "a", "d"}));
}

// A key given a rotation gets it as Z only, with X left at 0. A key built without one has zero
// rotation, Green 1 in its colour and no pattern name.
TEST(GameRoutines_Paths, KeysCarryTimePositionZRotationAndColour) {
  const TColor4f red{1, 0, 0, 1};
  const phxPath::TPHXPathKey full = phxPathKey(0.5f, {1, 2, 3}, 45, red);
  EXPECT_EQ(full.Time, 0.5f);
  EXPECT_EQ(full.Position.Z, 3);
  EXPECT_EQ(full.Rotation.Z, 45);
  EXPECT_EQ(full.Rotation.X, 0);
  EXPECT_EQ(full.Color.Green, 0);
  const phxPath::TPHXPathKey plain = phxPathKey(1, {4, 5, 6});
  EXPECT_EQ(plain.Rotation.Z, 0);
  EXPECT_EQ(plain.Color.Green, 1);
  EXPECT_TRUE(plain.PatternName.empty());
}

// The value starts at the low limit of 0.8. At 1/64 s per frame, 32 frames carry it up to 1.2, 32
// more back to 0.8, and 16 more halfway to 1.0.
TEST(GameRoutines_Swing, ValueRisesAndFallsBetweenItsLimits) {
  TValorSobeDesce swing(0.8f, 1.2f, 0.5f);
  swing.doMove(0);
  EXPECT_NEAR(swing.GetValor(), 0.8f, 1e-4);
  // Frames of 1/64 s; the path drops a frame's overshoot at each key, hence the tolerance.
  struct Step {
    int frames;
    float value;
  } steps[] = {{32, 1.2f}, {32, 0.8f}, {16, 1.0f}};
  for (const Step& s : steps) {
    for (int i = 0; i < s.frames; ++i) swing.doMove(1.0f / 64);
    EXPECT_NEAR(swing.GetValor(), s.value, 0.03) << s.frames;
  }
  // Reset returns the swing to its start, so the next zero-time move reads the low limit again.
  swing.Reset();
  swing.doMove(0);
  EXPECT_NEAR(swing.GetValor(), 0.8f, 1e-4);
}

// Game is pointed at the fixture's game before CreateLists, so routines that reach for the global
// find this one. TearDown clears the pointer once the game is gone.
class GameRoutinesWithGame : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGlobals();
    DataFolder = dir.path();
    game = std::make_unique<TGame>();
    Game = game.get();
    game->CreateLists();
  }
  void TearDown() override {
    game.reset();
    Game = nullptr;
  }
  testing_support::TempDir dir;
  std::unique_ptr<TGame> game;
};

// A missing image adds nothing but is still counted during start-up loading. An image already
// listed, found here although its case differs, is neither added nor counted, yet the clock is
// reset.
TEST_F(GameRoutinesWithGame, LoadingAnImageTwiceOrAMissingOneLoadsNothingMore) {
  game->SetLoading(true);
  CarregaImagem("images/missing.png", "missing");
  EXPECT_EQ(game->GetImages()->GetCount(), 0);
  EXPECT_EQ(LoadingQtde, 1) << "counted during the start-up loading";
  game->GetImages()->Add("present");
  const uint32_t resets = zgl::timerResets;
  CarregaImagem("images/present.png", "Present");
  EXPECT_EQ(game->GetImages()->GetCount(), 1);
  EXPECT_EQ(LoadingQtde, 1) << "already there: not counted";
  EXPECT_EQ(zgl::timerResets, resets + 1) << "the clock is reset all the same";
  game->SetLoading(false);
  CarregaImagem("images/other.png", "other");
  EXPECT_EQ(LoadingQtde, 1) << "outside the start-up loading nothing is counted";
  EXPECT_FALSE(game->GetLoadingInGame());
  // DescarregaImagem takes the image out of the list; a null pointer changes nothing.
  DescarregaImagem(game->GetImages()->Find("present"));
  DescarregaImagem(nullptr);
  EXPECT_EQ(game->GetImages()->GetCount(), 0);
}

TEST_F(GameRoutinesWithGame, ParticlesStartAtThePointInGameParticlesByDefault) {
  phxParticle::TPHXParticleEffect* effect = GameParticles->GetEffects()->Add();
  tools::BuildSampleEffect("box", *effect);
  game->GetImages()->Add("particles");
  phxParticle::TPHXParticleSystem* system = nullptr;
  // When the texture name has no image in the list, no system is made and the out-parameter stays
  // null.
  AdicionaParticulas("nosuchtexture", 10, 20, system, "missing", nullptr);
  EXPECT_EQ(system, nullptr);
  AdicionaParticulas(effect->GetName(), 10, 20, system, "particles", nullptr);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->GetPosition().X, 10);
  EXPECT_EQ(system->GetPosition().Y, 20);
  // The system is placed at the given X and Y, with Z of 1.
  EXPECT_EQ(system->GetPosition().Z, 1);
  EXPECT_TRUE(system->GetAlive());
  EXPECT_EQ(GameParticles->GetSystemsAliveCount(), 1);
  // This overload hands back no system; an unknown effect name leaves the live count at 1.
  AdicionaParticulas("unknown effect", 0, 0, "particles", nullptr);
  EXPECT_EQ(GameParticles->GetSystemsAliveCount(), 1);
}

// The cursor starts at X of -1 with no cursor kind. It finds its picture at its first move after a
// "hud" image exists, taking the "cursor" pattern, which is the second, so index 1.
TEST_F(GameRoutinesWithGame, CursorTakesItsPictureOnceTheHudImageIsThere) {
  TMatch3GameMouse cursor(nullptr);
  EXPECT_EQ(cursor.GetMousePos().X, -1);
  EXPECT_EQ(cursor.GetCursor(), mpNenhum);
  cursor.doMove(0.1f);
  EXPECT_EQ(cursor.GetImage(), nullptr);
  cursor.DoDraw();  // nothing to draw yet
  phxImage::TPHXImage* hud = game->GetImages()->Add("hud");
  hud->GetPatterns().Add("other", 0, 0, 4, 4);
  hud->GetPatterns().Add("cursor", 4, 0, 8, 8);
  cursor.doMove(0.1f);
  EXPECT_EQ(cursor.GetImage(), hud);
  EXPECT_EQ(cursor.GetPatternIndex(), 1);
  EXPECT_EQ(cursor.Pattern.Width, 8);
}

}  // namespace

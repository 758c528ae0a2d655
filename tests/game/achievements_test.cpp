// Achievements: each award's condition, given once and to the profile that earned it (with its
// sound, pop-up and save only for the current player), and the pop-ups, queued and shown one at a
// time, each with its own picture.
#include <vector>

#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxImage.h"
#include "scene/phxHiddenObject_engine.h"
#include "tests/game/hud_fixture.h"

namespace {

using achievements::TAchievementKind;
using Player::TPlayerStatistics;

// Test fixture on top of GameWithPlayer. Its helpers read a profile's award flags and the pop-up
// form's title label and picture, and run the pop-ups' frames.
struct Achievements : game_testing::GameWithPlayer {
  // Reads the profile's achievements save at the award's index, so it turns true once that award
  // is given.
  bool Tem(const Player::TPlayer& APlayer, TAchievementKind AKind) {
    return APlayer.GetAchievementsSave()->Flags[AKind];
  }
  // Looks up "acPattern" in the pop-ups' GUI root. The dynamic_cast yields null when no control by
  // that name is a picture.
  phxGuiControls::TPHXPicture* Figura() {
    return dynamic_cast<phxGuiControls::TPHXPicture*>(
        popups().GetGuiEngine()->GetRoot()->ComponentByName("acPattern"));
  }
  std::u16string Titulo() {
    auto* label = dynamic_cast<phxGuiControls::TPHXLabel*>(
        popups().GetGuiEngine()->GetRoot()->ComponentByName("lbacname"));
    // Gives an empty string when the label is not found, so the comparison fails instead of
    // reading through null.
    return label != nullptr ? label->GetCaption() : u"";
  }
  // Runs the pop-ups' frames for that many seconds.
  void Frames(float ASeconds) {
    // Updates in steps of 0.05 s. For example, 7 seconds runs about 140 updates and 1.5 seconds
    // about 30.
    for (float t = 0; t < ASeconds; t += 0.05f) popups().Update(0.05f);
  }
};

TEST_F(Achievements, EachTokenCounterAwardsItsAchievementOnceAtItsThreshold) {
  struct Case {
    // Pointer to the statistics setter for this counter, called through `.*` so that one loop body
    // covers all four token kinds.
    void (TPlayerStatistics::*Conta)(int32_t);
    int32_t limite;
    TAchievementKind kind;
    const char* pattern;
  } cases[] = {
      {&TPlayerStatistics::SetTreesTokens, 5000, achievements::akPowerofForest, "power_of_forest"},
      {&TPlayerStatistics::SetWaterTokens, 7000, achievements::akPowerofOcean, "power_of_ocean"},
      {&TPlayerStatistics::SetFireTokens, 9000, achievements::akPowerofFire, "power_of_fire"},
      {&TPlayerStatistics::SetMountainTokens, 12000, achievements::akPowerofMountains, "power_of_mountains"}};
  // Pop-ups and award sounds seen so far. Earlier cases stay in the list, so the fire case (third)
  // expects 2 sounds before its threshold and 3 pop-ups after it.
  size_t fila = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    TPlayerStatistics& estatisticas = *atual().GetStatistics();
    Passa();
    (estatisticas.*c.Conta)(c.limite - 1);
    // One token below the threshold (for example 4999 forest tokens) gives no flag and no extra
    // sound.
    EXPECT_FALSE(Tem(atual(), c.kind));
    EXPECT_EQ(sound.Count("achievement"), int32_t(fila));
    (estatisticas.*c.Conta)(c.limite);
    EXPECT_TRUE(Tem(atual(), c.kind));
    EXPECT_EQ(sound.Count("achievement"), int32_t(fila) + 1);
    // Exactly one new pop-up per award. The assert stops the case before back() could be read from
    // a list that is too short.
    ASSERT_EQ(popups().GetList().size(), ++fila);
    EXPECT_EQ(popups().GetList().back()->GetPattern(), c.pattern);
    EXPECT_EQ(popups().GetList().back()->GetImage(), "achievements");
    // An award to the current player is followed by a save of that profile.
    EXPECT_TRUE(Salvo(atual()));
    Passa();
    (estatisticas.*c.Conta)(c.limite + 1);
    // Passing the threshold again (threshold + 1) plays no second sound and queues no second
    // pop-up.
    EXPECT_EQ(sound.Count("achievement"), int32_t(fila)) << "awarded once";
    EXPECT_EQ(popups().GetList().size(), fila);
  }
  // Only the counter's own award: 8999 fire tokens on top of the others give nothing.
  EXPECT_FALSE(Tem(atual(), achievements::akPowerofElements));
}

// A separate profile, not the fixture's current player, earns awards when its statistics and
// powers change.
TEST_F(Achievements, AProfileThatIsNotTheCurrentPlayerEarnsSilently) {
  Player::TPlayer outro("Other");
  outro.SetFileName("other.sav");
  outro.GetStatistics()->SetFireTokens(9000);
  // Unlocking all four elements on this profile is what earns it the elements award.
  for (Player::TElemento elemento : {Player::elBlue, Player::elRed, Player::elYellow, Player::elGreen})
    outro.GetPowers()->SetLocked(elemento, false);
  EXPECT_TRUE(Tem(outro, achievements::akPowerofFire));
  EXPECT_TRUE(Tem(outro, achievements::akPowerofElements));
  EXPECT_FALSE(Tem(atual(), achievements::akPowerofFire)) << "not the current player's";
  EXPECT_FALSE(Tem(atual(), achievements::akPowerofElements));
  EXPECT_EQ(sound.Count("achievement"), 0);
  EXPECT_TRUE(popups().GetList().empty());
  // Neither profile is written: saving on award happens only for the current player.
  EXPECT_FALSE(Salvo(outro));
  EXPECT_FALSE(Salvo(atual()));
}

// Powers are unlocked red, yellow and blue first, so green is the fourth and the one that
// completes the set.
TEST_F(Achievements, PowerOfElementsComesWithTheFourthPowerInAnyOrderAndStays) {
  Player::TPowers& poderes = *atual().GetPowers();
  poderes.SetRedLocked(false);
  poderes.SetYellowLocked(false);
  poderes.SetBlueLocked(false);
  EXPECT_FALSE(Tem(atual(), achievements::akPowerofElements));
  poderes.SetGreenLocked(false);
  EXPECT_TRUE(Tem(atual(), achievements::akPowerofElements));
  EXPECT_EQ(sound.Count("achievement"), 1);
  ASSERT_EQ(popups().GetList().size(), 1u);
  EXPECT_EQ(popups().GetList()[0]->GetName(), "acPowerofElements");
  // Locking a power again leaves the flag set.
  poderes.SetGreenLocked(true);
  EXPECT_TRUE(Tem(atual(), achievements::akPowerofElements)) << "never taken away";
  Passa();
  // Unlocking green a second time gives no new sound or pop-up: the flag is already set.
  poderes.SetGreenLocked(false);
  EXPECT_EQ(sound.Count("achievement"), 1);
  EXPECT_EQ(popups().GetList().size(), 1u);
}

// PremiaLevelCompletado takes the profile and whether an elemental power was used on the won
// level.
TEST_F(Achievements, AWonLevelAwardsTheMindTheCastleAndTheEnd) {
  Player::TPlayer& jogador = atual();
  jogador.SetTipoJogo(Player::tjRelaxed);
  jogador.SetActiveLevel(10);
  // Nine wins without a power bring the counter to 9, still short of the mind award.
  for (int i = 0; i < 9; ++i) achievements::PremiaLevelCompletado(jogador, false);
  EXPECT_EQ(jogador.GetStatistics()->GetLevelsWithOutElementalPower(), 9);
  EXPECT_FALSE(Tem(jogador, achievements::akPowerofMind));
  // A win with a power resets the streak to 0, so the next run must start again from zero.
  achievements::PremiaLevelCompletado(jogador, true);
  EXPECT_EQ(jogador.GetStatistics()->GetLevelsWithOutElementalPower(), 0) << "a power used starts over";
  // Ten wins in a row bring the counter to 10, which gives the mind award; level 10 alone does not
  // reach the castle.
  for (int i = 0; i < 10; ++i) achievements::PremiaLevelCompletado(jogador, false);
  EXPECT_TRUE(Tem(jogador, achievements::akPowerofMind)) << "more than nine in a row";
  EXPECT_FALSE(Tem(jogador, achievements::akPathtotheCastle));

  // Winning level 55 gives the castle award. Levels 110 and 111 below show that the book award
  // comes at 111 and not at 110.
  jogador.SetActiveLevel(55);
  achievements::PremiaLevelCompletado(jogador, true);
  EXPECT_TRUE(Tem(jogador, achievements::akPathtotheCastle));
  jogador.SetActiveLevel(110);
  achievements::PremiaLevelCompletado(jogador, true);
  EXPECT_FALSE(Tem(jogador, achievements::akBookofQuorin));
  jogador.SetActiveLevel(111);
  achievements::PremiaLevelCompletado(jogador, true);
  EXPECT_TRUE(Tem(jogador, achievements::akBookofQuorin));
  EXPECT_FALSE(Tem(jogador, achievements::akMardukCrystal)) << "relaxed play";
  // Same level 111, now in timed play: the crystal award needs this mode and was withheld in
  // relaxed play.
  jogador.SetTipoJogo(Player::tjTimed);
  achievements::PremiaLevelCompletado(jogador, true);
  EXPECT_TRUE(Tem(jogador, achievements::akMardukCrystal));
  // Pop-ups queue in the order their awards were given.
  std::vector<std::string> patterns;
  for (const auto& entrada : popups().GetList()) patterns.push_back(entrada->GetPattern());
  EXPECT_EQ(patterns, (std::vector<std::string>{"power_of_mind", "path_to_castle", "book_of_quorin",
                                                "marduk_crystal"}));
}

TEST_F(Achievements, PopUpsShowOneAtATimeInOrderEachWithItsOwnPicture) {
  ASSERT_NE(popups().GetForm(), nullptr);
  EXPECT_FALSE(popups().GetForm()->GetVisible());
  // The form's picture has already loaded "achievements" into the game's images before any pop-up
  // is added.
  phxImage::TPHXImage* imagem = game->GetImages()->Find("achievements");
  ASSERT_NE(imagem, nullptr) << "the form's picture brought it with the form";
  // The first pop-up is shown at once; the second waits in the list behind it.
  popups().Add("first", "achievements", "First", "power_of_fire");
  popups().Add("second", "achievements", "Second", "book_of_quorin");
  EXPECT_TRUE(popups().GetForm()->GetVisible());
  EXPECT_EQ(Titulo(), u"First");
  EXPECT_EQ(Figura()->GetImage().GetphxImage(), imagem);
  EXPECT_EQ(Figura()->GetImage().GetPattern(), "power_of_fire");

  // After 5.5 s both are still listed; by 7 s the first has left. So each pop-up lasts between 5.5
  // and 7 seconds.
  Frames(5.5f);
  EXPECT_EQ(popups().GetList().size(), 2u) << "slides in, stays, slides out: about six seconds";
  Frames(1.5f);
  ASSERT_EQ(popups().GetList().size(), 1u);
  EXPECT_EQ(Titulo(), u"Second");
  EXPECT_EQ(Figura()->GetImage().GetPattern(), "book_of_quorin") << "its own picture, not the image's name";
  // The pattern name resolved to an index within the image, which is not -1.
  EXPECT_NE(Figura()->GetImage().GetphxPattern(), -1);

  Frames(7);
  EXPECT_TRUE(popups().GetList().empty());
  EXPECT_FALSE(popups().GetForm()->GetVisible());
  // The pop-ups did not load "achievements", so its leaving does not free it.
  EXPECT_EQ(game->GetImages()->Find("achievements"), imagem) << "shared: the form's picture was bound to it";
  // Rendering with an empty list and a hidden form is exercised as well.
  popups().Render();
}

// A one-pattern atlas is saved as medals.png so that Add must load "medals" itself.
TEST_F(Achievements, ThePopUpsFreeOnlyAnImageTheyLoadedAndNoPictureShows) {
  art::Atlas medalhas;
  art::Canvas ouro(16, 16);
  medalhas.Add("gold", std::move(ouro));
  medalhas.Save(Game_Main::DataFolder + "images/medals.png");
  popups().Add("first", "medals", "First", "gold");
  ASSERT_NE(game->GetImages()->Find("medals"), nullptr) << "loaded from the data folder";
  Frames(7);
  EXPECT_TRUE(popups().GetList().empty());
  EXPECT_EQ(game->GetImages()->Find("medals"), nullptr) << "its own image leaves with the pop-up";

  // The current screen binds a picture to the image while the pop-up has it loaded.
  phxHiddenObject::TPHXGuiEngineEX tela(nullptr, nullptr, false);
  // This screen becomes the current GUI engine, sharing the game's images, so a picture on it can
  // hold "medals".
  tela.SetImages(game->GetImages());
  Game_Main::GuiEngineEX = &tela;
  popups().Add("second", "medals", "Second", "gold");
  auto* figura = phxGuiEngine::NewControl<phxGuiControls::TPHXPicture>(&tela, tela.GetRoot());
  figura->GetImage().SetImageName("medals");
  figura->GetImage().SetPatternName("gold");
  ASSERT_NE(figura->GetImage().GetphxImage(), nullptr);
  Frames(7);
  EXPECT_TRUE(popups().GetList().empty());
  // The image stays in the list while a picture on the current screen is still bound to it.
  EXPECT_EQ(game->GetImages()->Find("medals"), figura->GetImage().GetphxImage()) << "still shown there";
  tela.Render();

  // An image someone else put in the list is never the pop-ups' to free.
  phxImage::TPHXImage* outra = game->GetImages()->Add("others");
  outra->GetPatterns().Add("silver", 0, 0, 8, 8);
  popups().Add("third", "others", "Third", "silver");
  Frames(7);
  EXPECT_EQ(game->GetImages()->Find("others"), outra);
  // Clears the global, because `tela` is a local that is destroyed when the test ends.
  Game_Main::GuiEngineEX = nullptr;
}

// Adds a pop-up whose image does not exist and whose pattern is empty.
TEST_F(Achievements, AMissingPictureStillShowsTheText) {
  popups().Add("first", "nosuchimage", "Only text", "");
  EXPECT_TRUE(popups().GetForm()->GetVisible());
  EXPECT_EQ(Titulo(), u"Only text");
  EXPECT_EQ(Figura()->GetImage().GetphxImage(), nullptr);
  // With no image, the picture's pattern falls back to the image name given to Add.
  EXPECT_EQ(Figura()->GetImage().GetPattern(), "nosuchimage") << "an empty pattern takes the image's name";
  popups().Render();
  Frames(7);
  EXPECT_TRUE(popups().GetList().empty());
}

}  // namespace

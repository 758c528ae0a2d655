// The tutorials: the help window of the first levels, opened once per player and tutorial while
// hints are on, the hint over a locked gauge, a power's tutorial window, and closing them, which
// stops their narration whether it still waits for its delay or already plays.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "game/Elements.h"
#include "game/Tutorials.h"
#include "tests/game/level_fixture.h"
#include "tests/game/recording_sound.h"
#include "tools/lib/level_set.h"

namespace level_test {
namespace {

struct Tutorials_Help : LevelFixture {
  void SetUp() override {
    LevelFixture::SetUp();
    sketch.rows = {"......", ".SSSS.", ".o*oo.", ".oooo.", "......"};
  }
  // The level screen's frames: the board waits while a modal window or a game dialog is open.
  void Segundos(float ASeconds) {
    for (float t = 0; t < ASeconds; t += 0.02f) {
      board().SetLevelStartTickCount(board().GetLevelStartTickCount() + 0.02f);
      if (gui->GetModal() == nullptr && gui->GetGameDialog() == nullptr) engine->DoMove(0.02f);
      gui->Update(0.02f);
    }
  }
  bool Aberta() { return Control("formHelp")->GetVisible(); }
  // The player reads, then closes the window once it has come in.
  void Fecha() {
    gui->Update(0.5f);
    Tutorials::CloseHelp(*gui);
  }
  std::string Figura() {
    return dynamic_cast<phxGuiControls::TPHXPicture*>(Control("imgHelp"))->GetImage().GetPattern();
  }
  // The tutorials a level shows in its first seconds of play, closing each as it opens; the level
  // ends early once AMaximo have opened.
  std::vector<std::u16string> Mostradas(float ASeconds, size_t AMaximo = 5) {
    std::vector<std::u16string> textos;
    for (float t = 0; t < ASeconds && textos.size() < AMaximo; t += 0.5f) {
      Segundos(0.5f);
      if (!Aberta()) continue;
      textos.push_back(Caption("lbHelp"));
      Fecha();
    }
    return textos;
  }

  tools::LevelSketch sketch;
};

TEST_F(Tutorials_Help, TheFirstLevelShowsItsTutorialsOnceEachAfterThreeSecondsOfPlay) {
  Load(sketch);
  StartPlay();
  Segundos(2.9f);
  EXPECT_FALSE(Aberta());
  Segundos(0.2f);
  ASSERT_TRUE(Aberta());
  EXPECT_EQ(Caption("lbHelp"), u"[helpmatch3]");
  EXPECT_EQ(Figura(), "help1");
  EXPECT_FALSE(link.Player.HelpInfo.helpmatch3);
  EXPECT_EQ(gui->GetModal(), Control("formHelp")) << "the board waits";
  Fecha();
  EXPECT_FALSE(Aberta());
  EXPECT_TRUE(link.Player.GetMostraHints()) << "the check box was left on";

  Segundos(2.9f);
  EXPECT_FALSE(Aberta()) << "three seconds again from the previous one";
  Segundos(0.2f);
  ASSERT_TRUE(Aberta());
  EXPECT_EQ(Caption("lbHelp"), u"[helpwood]");
  EXPECT_EQ(Figura(), "help2");
  Fecha();
  EXPECT_TRUE(Mostradas(10).empty()) << "iron waits for a level above 3";

  Load(sketch);
  StartPlay();
  EXPECT_TRUE(Mostradas(10).empty()) << "not again on the next level";

  link.Player.SetActiveLevel(6);
  Load(sketch);
  StartPlay();
  EXPECT_EQ(Mostradas(15),
            (std::vector<std::u16string>{u"[helpiron]", u"[helpblueforcefield]", u"[helporangeforcefield]"}));
}

// What a board tutorial explains, as a level's cell holds it: golden cells, frosted golden cells,
// a gem held by a blue or by a yellow force field.
bool Explica(const std::u16string& ATutorial, const LevelFile::TLevelCell& ACelula) {
  if (ATutorial == u"[helpmatch3]" || ATutorial == u"[helpwood]") return ACelula.TokenSpecial > 0;
  if (ATutorial == u"[helpiron]") return ACelula.TokenSpecial == 2;
  if (ATutorial == u"[helpblueforcefield]") return ACelula.Token.ForceField == 1;
  if (ATutorial == u"[helporangeforcefield]") return ACelula.Token.ForceField == 2;
  ADD_FAILURE() << "no subject known for the tutorial " << phxClasses::Utf16ToUtf8(ATutorial);
  return false;
}

bool TemOQueExplica(const LevelFile::TLevelFile& ANivel, const std::u16string& ATutorial) {
  return std::any_of(ANivel.Cells.begin(), ANivel.Cells.end(),
                     [&](const LevelFile::TLevelCell& celula) { return Explica(ATutorial, celula); });
}

// A new player goes through the map's levels in order, closing each tutorial as it opens: one who
// stays on every level until no tutorial is due, and one who wins a level as soon as a tutorial
// has opened on it (so the next one opens on the next level). Whichever design of a level the
// level writer keeps, each level a tutorial opens on holds what that tutorial explains.
TEST_F(Tutorials_Help, EveryBoardTutorialOpensOverALevelThatHoldsWhatItExplains) {
  const auto todasVistas = [this] {
    const Player::THelpInfo& vistas = link.Player.HelpInfo;
    return !vistas.helpmatch3 && !vistas.helpwood && !vistas.helpiron && !vistas.helpblueforcefield &&
           !vistas.helporangeforcefield;
  };
  std::map<std::u16string, std::set<int32_t>> niveisDe;
  for (const size_t porNivel : {size_t(5), size_t(1)}) {
    link.Player.HelpInfo = Player::THelpInfo{};
    for (int32_t nivel = 1; nivel <= 12 && !todasVistas(); ++nivel) {
      link.Player.SetActiveLevel(nivel);
      Load(sketch);  // when a tutorial opens hangs on the level's number, not on its board
      StartPlay();
      for (const std::u16string& tutorial : Mostradas(10, porNivel)) niveisDe[tutorial].insert(nivel);
    }
    EXPECT_TRUE(todasVistas());
  }
  EXPECT_EQ(niveisDe.size(), 5u);
  for (const auto& [tutorial, niveis] : niveisDe)
    for (const int32_t nivel : niveis)
      for (uint32_t variante = 0; variante < tools::kLevelVariants; ++variante)
        EXPECT_TRUE(TemOQueExplica(tools::BuildLevel(tools::DesignLevel(nivel, variante)), tutorial))
            << phxClasses::Utf16ToUtf8(tutorial) << " opens on level " << nivel << ", design " << variante;
}

TEST_F(Tutorials_Help, NoTutorialWhileHintsAreOffAndTheCheckBoxTurnsThemOff) {
  link.Player.SetMostraHints(false);
  Load(sketch);
  StartPlay();
  EXPECT_TRUE(Mostradas(6).empty());
  EXPECT_TRUE(link.Player.HelpInfo.helpmatch3);

  link.Player.SetMostraHints(true);
  Segundos(3.2f);
  ASSERT_TRUE(Aberta());
  dynamic_cast<phxGuiControls::TPHXCheckbox*>(Control("cbShowHelp"))->SetChecked(false);
  Fecha();
  EXPECT_FALSE(Aberta());
  EXPECT_FALSE(link.Player.GetMostraHints());
  EXPECT_TRUE(Mostradas(6).empty());
}

TEST_F(Tutorials_Help, TheHintOverALockedGaugeNamesThePowerAndItsUnlockAmount) {
  Load(sketch);
  link.Player.GetPowers()->SetMana(Player::elRed, 57);
  link.Mouse = Vector2f(527, 679);
  board().GetInterface()->DoMove(0.02f);
  phxGuiEngine::TPHXControl* hint = Control("fmHintPower");
  EXPECT_EQ(hint->GetTag(), 3);
  EXPECT_EQ(hint->GetLeft(), 527);
  EXPECT_EQ(hint->GetTop(), 679 - hint->GetHeight());
  EXPECT_EQ(Caption("lbPowerName"), u"[redpower]");
  EXPECT_EQ(Caption("lbMana"), u"57");
  EXPECT_EQ(Caption("lbUnlockWith"), u"220");
  EXPECT_EQ(dynamic_cast<phxGuiControls::TPHXLabel*>(Control("lbMana"))->GetFont().GetColor1(), 0x8C8CFEu);
  EXPECT_EQ(dynamic_cast<phxGuiControls::TPHXPicture*>(Control("manaLocked"))->GetImage().GetPattern(),
            "token2");
  gui->Update(0.3f);
  EXPECT_TRUE(hint->GetVisible()) << "fades in while the mouse rests there";
  link.Mouse = Vector2f(100, 100);
  for (int i = 0; i < 60; ++i) {
    board().GetInterface()->DoMove(0.02f);
    gui->Update(0.02f);
  }
  EXPECT_FALSE(hint->GetVisible()) << "and fades out once it leaves";
}

// The narration of a power's tutorial through a recording sound manager.
struct Tutorials_Narration : LevelFixture {
  void SetUp() override {
    LevelFixture::SetUp();
    Game_Main::InitGlobals();
    Game_Main::GuiEngineEX = gui.get();
    Game_Main::Game = &game;
    game.MusicSfxEngine = std::make_unique<MusicSFX::TMusicSFXEngine>(sound);
    std::filesystem::create_directories(dir.path() + "musicsfx/sfx");
    for (const char* voz : {"tuto6", "tuto8", "tuto7"})
      std::ofstream(dir.file(std::string("musicsfx/sfx/") + voz + ".ogg"));
    gui->SetDataFolder(dir.path());
    gui->SetSoundEngine(game.MusicSfxEngine.get());
    gui->SetSFXVolume(1);
  }
  void TearDown() override {
    Game_Main::Game = nullptr;
    LevelFixture::TearDown();
  }
  void MostraDesbloqueio(Player::TElemento AElemento) {
    Tutorials::MostraTutorialPoder(link.Player, Elements::Elemento(AElemento).Desbloqueado, AElemento, false);
  }

  game_testing::RecordingSound sound;
  Game_Main::TGame game;
};

TEST_F(Tutorials_Narration, APowersTutorialOpensOnceWithItsNarrationAfterItsDelay) {
  MostraDesbloqueio(Player::elGreen);
  EXPECT_TRUE(link.Player.HelpInfo.helptreemana) << "until the player has seen it";
  EXPECT_EQ(Caption("lbUnlockText"), u"helptreemana") << "the game's table; none here";
  phxGuiEngine::TPHXControl* janela = Control("fmUnlockPower");
  EXPECT_EQ(janela->GetLeft(), Elements::Elemento(Player::elGreen).Desbloqueado.Left);
  EXPECT_EQ(janela->GetTop(), Elements::Elemento(Player::elGreen).Desbloqueado.Top);
  EXPECT_EQ(Game_Main::QuorinStreamId, 0) << "waits for its delay";
  gui->Update(3.9f);
  EXPECT_TRUE(sound.streamVolumes.empty());
  EXPECT_FALSE(janela->GetVisible());
  gui->Update(0.2f);
  ASSERT_EQ(sound.streamVolumes.size(), 1u) << "green speaks after 4 s";
  EXPECT_EQ(Game_Main::QuorinStreamId, 1) << "the tutorial's stream once it plays";
  gui->Update(0.3f);
  EXPECT_TRUE(janela->GetVisible());
  Tutorials::ContaTutorialVisto(link.Player);
  EXPECT_TRUE(link.Player.HelpInfo.helptreemana) << "still fading in";
  gui->Update(0.3f);
  Tutorials::ContaTutorialVisto(link.Player);
  EXPECT_FALSE(link.Player.HelpInfo.helptreemana) << "seen";

  MostraDesbloqueio(Player::elGreen);
  gui->Update(5);
  EXPECT_EQ(sound.streamVolumes.size(), 1u) << "once per profile";
  link.Player.SetMostraHints(false);
  MostraDesbloqueio(Player::elRed);
  EXPECT_TRUE(link.Player.HelpInfo.helpmountainmana) << "not while hints are off";
}

TEST_F(Tutorials_Narration, ClosingStopsANarrationThatStillWaitsOrAlreadyPlays) {
  MostraDesbloqueio(Player::elGreen);
  Tutorials::CloseModalAndStopStream(*gui);
  gui->Update(5);
  EXPECT_TRUE(sound.streamVolumes.empty()) << "the waiting narration never starts";
  EXPECT_TRUE(sound.stopped.empty()) << "and no stream id was made up for it";

  MostraDesbloqueio(Player::elRed);
  gui->Update(1.1f);
  ASSERT_EQ(sound.streamVolumes.size(), 1u);
  Tutorials::CloseHelp(*gui);
  EXPECT_EQ(sound.stopped, std::vector<int32_t>{1});

  // The help window's narration starts at once through the game's streams.
  Tutorials::TocaNarracaoArquivo("musicsfx\\sfx\\tuto1.ogg");
  EXPECT_EQ(Game_Main::QuorinStreamId, 2);
  Tutorials::CloseModalAndStopStream(*gui);
  EXPECT_EQ(sound.stopped, (std::vector<int32_t>{1, 2}));
}

}  // namespace
}  // namespace level_test

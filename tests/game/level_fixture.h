#pragma once
// Levels played through the match-3 engine as the level screen plays them: a level file written
// by the tools' level writer, a link to the game that keeps a real player, scripts the mouse and
// writes down sounds, music, saves and screen changes (while the board's effect sprites are made
// for real), and a small GUI project with the level's windows, written with the GUI project's
// own writer and loaded into an extended GUI engine.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxGuiProject.h"
#include "game/Board.h"
#include "game/BoardGame.h"
#include "game/Game.h"
#include "game/Match3Engine.h"
#include "game/Player.h"
#include "scene/phxHiddenObject_engine.h"
#include "tests/common/temp_dir.h"
#include "tests/game/board_fixture.h"
#include "tools/lib/level_windows.h"
#include "tools/lib/level_writer.h"

namespace level_test {

using namespace Board;
using Match3Engine::TMatch3Engine;

class TLevelLink : public TBoardGameLink {
 public:
  TLevelLink() : Player("Tester") {}

  void PlaySfx(const std::string& AName, float, float) override { Sons.push_back(AName); }
  TVector2f MousePos() override { return Mouse; }
  bool MouseLeftDown() override { return Down; }
  bool MouseLeftClick() override { return Click; }
  bool MouseLeftUp() override { return Up; }
  void SetMouseLeftDown(bool) override {}
  phxImage::TPHXImage* FindImage(const std::string& AName) override {
    return AName == "gameobjects" ? Image : nullptr;
  }
  void CarregaImagem(const std::string&, const std::string&) override {}
  phxParticle::TPHXParticleSystem* AdicionaParticulas(const std::string& AName, float, float,
                                                      const std::string&,
                                                      phxParticle::TPHXParticleManager*) override {
    Particulas.push_back(AName);
    return nullptr;
  }
  void TextFadeOut(TBoard* ABoard, const TVector2f& Posicao, const std::string& AText,
                   TTipoTextFadeOut ATipo) override {
    Textos.push_back(AText);
    TBoardGameLink::TextFadeOut(ABoard, Posicao, AText, ATipo);
  }
  Player::TPlayer* Jogador() override { return &Player; }
  void PlayMusic(const std::string& AName, bool, bool, float, float) override { Musicas.push_back(AName); }
  void Save() override { ++Saves; }
  void SaiParaTela(uint32_t AIdent) override { Telas.push_back(AIdent); }
  std::string TranslateTag(const std::string& ATag) override { return "[" + ATag + "]"; }

  int32_t Count(const std::string& Som) const {
    int32_t n = 0;
    for (const auto& s : Sons) n += s == Som;
    return n;
  }

  Player::TPlayer Player;
  std::vector<std::string> Sons, Textos, Musicas, Particulas;
  std::vector<uint32_t> Telas;
  int32_t Saves = 0;
  TVector2f Mouse{-1, -1};
  bool Down = false;
  bool Click = false;
  bool Up = false;
  phxImage::TPHXImage* Image = nullptr;
};

// Writes "level.phxgui" with the windows the level's play drives: "formLevelCompleted" with its
// labels and its continue button, "fmTimeOver", the editor test's "LevelCompleted", and the
// windows of the powers and of the tutorials (tools/lib/level_windows.h).
inline std::string WriteLevelGui(const std::string& AFileName) {
  using namespace phxGuiControls;
  phxGuiEngine::TPHXGuiEngine engine;
  phxGuiProject::TPHXGuiProject& project = *engine.GetProject();
  project.SetWidth(1280);
  project.SetHeight(720);
  auto* completed = phxGuiEngine::NewControl<TPHXWindow>(&engine, project.GetRoot());
  completed->SetName("formLevelCompleted");
  completed->SetWidth(400);
  completed->SetHeight(300);
  completed->SetVisible(false);
  int32_t top = 40;
  for (const char* nome : {"lbMatches", "lbTimeLeft", "lbBonus"}) {
    auto* label = phxGuiEngine::NewControl<TPHXLabel>(&engine, completed);
    label->SetName(nome);
    label->SetLeft(40);
    label->SetTop(float(top));
    label->SetWidth(320);
    label->SetHeight(40);
    top += 60;
  }
  auto* continua = phxGuiEngine::NewControl<TPHXButton>(&engine, completed);
  continua->SetName("btContinue");
  continua->SetLeft(140);
  continua->SetTop(240);
  auto* timeOver = phxGuiEngine::NewControl<TPHXWindow>(&engine, project.GetRoot());
  timeOver->SetName("fmTimeOver");
  timeOver->SetWidth(300);
  timeOver->SetHeight(200);
  timeOver->SetVisible(false);
  for (const char* nome : {"lbTimeOverTitle", "lbTimeOverText"})
    phxGuiEngine::NewControl<TPHXLabel>(&engine, timeOver)->SetName(nome);
  auto* editorCompleted = phxGuiEngine::NewControl<TPHXLabel>(&engine, project.GetRoot());
  editorCompleted->SetName("LevelCompleted");
  editorCompleted->SetVisible(false);
  tools::BuildPowerWindows(engine, project.GetRoot(), "none");
  tools::BuildHelpWindow(engine, project.GetRoot(), "none");
  project.SaveToFile(AFileName, false);
  return AFileName;
}

class LevelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    phxGuiControls::RegisterGuiControls();
    image = board_test::BoardImage();
    for (const char* n : {"token_special_1", "stone0", "stone2", "token_box_bomb1", "token_rock1",
                          "token_metal1", "Bomb", "token_cage_1"})
      if (image->GetPatterns().IndexOf(n) < 0) image->GetPatterns().Add(n, 0, 0, 44, 44);
    link.Image = image.get();
    link.Randomize(4321);
    SetBoardLink(&link);
    gui = std::make_unique<phxHiddenObject::TPHXGuiEngineEX>(nullptr, nullptr, false);
    gui->GetProject()->LoadFromFile(WriteLevelGui(dir.file("level.phxgui")), true, false);
    Game_Main::GuiEngineEX = gui.get();
    engine = std::make_unique<TMatch3Engine>(nullptr, nullptr, false, false);
    engine->SetGuiEngine(gui.get());
  }
  void TearDown() override {
    engine.reset();
    Game_Main::GuiEngineEX = nullptr;
    gui.reset();
    SetBoardLink(nullptr);
  }

  // Writes the sketch as a level file and loads it into the engine.
  TBoard& Load(const tools::LevelSketch& ASketch) {
    const std::string file = dir.file("level.lvl");
    tools::WriteLevel(file, ASketch);
    engine->LoadLevel(file);
    return *engine->GetBoard();
  }
  TBoard& board() { return *engine->GetBoard(); }
  // Frames of the level screen: the engine's frame, then the level-completed window's.
  void Frames(int32_t N, float Dt = 0.02f) {
    for (int32_t i = 0; i < N; ++i) Frame(Dt);
  }
  void Frame(float Dt) {
    board().SetLevelStartTickCount(board().GetLevelStartTickCount() + Dt);
    engine->DoMove(Dt);
    if (TSprite* dialog = board().GetLevelCompletedDialog()) dialog->doMove(Dt);
    gui->Update(Dt);
  }
  // Runs frames until play starts (the board has appeared and 5 s have passed).
  void StartPlay() {
    for (int32_t i = 0; i < 400 && board().GetLevelStatus() == lsStart; ++i) Frame(0.02f);
    ASSERT_EQ(board().GetLevelStatus(), lsPlaying);
  }
  phxGuiEngine::TPHXControl* Control(const std::string& AName) {
    return gui->GetRoot()->ComponentByName(AName);
  }
  std::u16string Caption(const std::string& AName) {
    auto* label = dynamic_cast<phxGuiControls::TPHXLabel*>(Control(AName));
    return label != nullptr ? label->GetCaption() : u"";
  }

  testing_support::TempDir dir;
  TLevelLink link;
  std::unique_ptr<phxImage::TPHXImage> image;
  std::unique_ptr<phxHiddenObject::TPHXGuiEngineEX> gui;
  std::unique_ptr<TMatch3Engine> engine;
};

}  // namespace level_test

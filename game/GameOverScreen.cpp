#include "game/GameOverScreen.h"

#include "engine/zgl_camera_2d.h"
#include "game/Game.h"
#include "game/GameRoutines.h"
#include "game/GameScreens.h"
#include "game/Player.h"
#include "scene/phxHiddenObject_engine.h"
#include "scene/phxHiddenObject_game.h"
#include "scene/phxHiddenObject_translations.h"

namespace GameOverScreen {

using namespace Game_Main;

TScreen_gameover::TScreen_gameover(phxTemplate::TPHXScreenManager* Manager, uint32_t Ident, void* Data)
    : TPHXGameScreenEX(Manager, Ident, Data) {}

TScreen_gameover::~TScreen_gameover() = default;

void TScreen_gameover::Init() {
  TPHXGameScreenEX::Init();
  FGameRoot = std::make_unique<phxHiddenObject::TPHXHiddenObjectGame>("", DataFolder, FGuiEngine.get());
  FGuiEngine->SetHOGame(FGameRoot.get());
}

void TScreen_gameover::Shutdown() {
  if (FGuiEngine) FGuiEngine->SetHOGame(nullptr);
  FGameRoot.reset();
  TPHXGameScreenEX::Shutdown();
}

void TScreen_gameover::Show() {
  TPHXGameScreenEX::Show();
  FGuiEngine->SetSFXVolume(Game != nullptr ? Game->GameSave.SfxVolume / 100.0f : 0);
  if (Game != nullptr) Game->PlayMusic("GameHistoryMusic", true, true, 4.0f, 10.0f);
  GameRoutines::CarregaGUI(*FGuiEngine, DataFolder + "gui/gameover.phxgui", true);
  FGuiEngine->Init(true);
  if (Game != nullptr && Game->GetTranslations() != nullptr)
    Game->GetTranslations()->TranslateEngine(FGuiEngine->GetRoot());
  RegisterFunction("StartGame", {[](void* Self, lua_State*) -> int {
                                   static_cast<TScreen_gameover*>(Self)->StartGame();
                                   return 0;
                                 },
                                 this});
}

void TScreen_gameover::Update(float MoveCount) {
  TPHXGameScreenEX::Update(MoveCount);
  if (GameMouse != nullptr) FGuiEngine->SetMousePos(GameMouse->GetMousePos());
}

void TScreen_gameover::Render() {
  FGuiEngine->Render();
  zgl::cam2d_Set(&Camera);
  DrawTransition();
}

void TScreen_gameover::Hide() {
  TPHXGameScreenEX::Hide();
  if (Game != nullptr && Game->GetPlayer() != nullptr) Game->GetPlayer()->SetIntro(true);
  GameScreenEX::SaveGame();
}

void TScreen_gameover::StartGame() { ExitScreen(GameScreens::ScreenMainMenu); }

}  // namespace GameOverScreen

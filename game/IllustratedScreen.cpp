/*
 * Base for the pages between levels. It owns a scene-engine game root that is bound to the
 * screen's GUI engine. Init creates the root and binds it, while Shutdown and the destructor
 * unbind it. Show plays the music, loads and translates the page, and registers "StartGame". Hide
 * marks the introduction as seen and saves the game.
 */
#include "game/IllustratedScreen.h"

#include "engine/zgl_camera_2d.h"
#include "game/Game.h"
#include "game/GameRoutines.h"
#include "game/Player.h"
#include "scene/phxHiddenObject_engine.h"
#include "scene/phxHiddenObject_game.h"
#include "scene/phxHiddenObject_translations.h"

namespace IllustratedScreen {

using namespace Game_Main;

TIllustratedScreen::TIllustratedScreen(phxTemplate::TPHXScreenManager* Manager, uint32_t Ident, void* Data,
                                       std::string AGuiFile, bool ASetsSfxVolume)
    : TPHXGameScreenEX(Manager, Ident, Data), FGuiFile(std::move(AGuiFile)), FSetsSfxVolume(ASetsSfxVolume) {}

TIllustratedScreen::~TIllustratedScreen() {
  // Unbinds the engine so it keeps no pointer to FGameRoot, which the member destructors free
  // after this body.
  if (FGuiEngine) FGuiEngine->SetHOGame(nullptr);
}

void TIllustratedScreen::Init() {
  TPHXGameScreenEX::Init();
  FGameRoot = std::make_unique<phxHiddenObject::TPHXHiddenObjectGame>("", DataFolder, FGuiEngine.get());
  FGuiEngine->SetHOGame(FGameRoot.get());
}

void TIllustratedScreen::Shutdown() {
  // The root is unbound before it is freed, so the engine never points at a freed root.
  if (FGuiEngine) FGuiEngine->SetHOGame(nullptr);
  FGameRoot.reset();
  TPHXGameScreenEX::Shutdown();
}

void TIllustratedScreen::Show() {
  TPHXGameScreenEX::Show();
  // The setting is a percentage: 70 becomes 0.7. With no game, the volume is 0.
  if (FSetsSfxVolume) FGuiEngine->SetSFXVolume(Game ? Game->GameSave.SfxVolume / 100.0f : 0);
  if (Game) Game->PlayMusic("GameHistoryMusic", true, true, 4.0f, 10.0f);
  GameRoutines::CarregaGUI(*FGuiEngine, DataFolder + FGuiFile, true);
  FGuiEngine->Init(true);
  if (Game && Game->GetTranslations()) Game->GetTranslations()->TranslateEngine(FGuiEngine->GetRoot());
  // The engine calls the lambda with this as Self; the lambda forwards to the virtual StartGame,
  // so each derived page decides where it leads.
  RegisterFunction("StartGame", {[](void* Self, lua_State*) -> int {
                                   static_cast<TIllustratedScreen*>(Self)->StartGame();
                                   return 0;
                                 },
                                 this});
}

void TIllustratedScreen::Update(float MoveCount) {
  TPHXGameScreenEX::Update(MoveCount);
  if (GameMouse) FGuiEngine->SetMousePos(GameMouse->GetMousePos());
}

void TIllustratedScreen::Render() {
  FGuiEngine->Render();
  // Set after the GUI has drawn, so the transition is drawn with the screen's own camera.
  zgl::cam2d_Set(&Camera);
  DrawTransition();
}

void TIllustratedScreen::Hide() {
  TPHXGameScreenEX::Hide();
  if (Player::TPlayer* player = Game ? Game->GetPlayer() : nullptr) player->SetIntro(true);
  GameScreenEX::SaveGame();
}

}  // namespace IllustratedScreen

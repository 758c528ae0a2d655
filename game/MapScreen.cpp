#include "game/MapScreen.h"

#include <algorithm>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxImage.h"
#include "DevuredLib/phxParticle.h"
#include "DevuredLib/phxPath.h"
#include "engine/zgl_camera_2d.h"
#include "engine/zgl_log.h"
#include "engine/zgl_mouse.h"
#include "game/Game.h"
#include "game/GameRoutines.h"
#include "game/GameScreens.h"
#include "game/GameText.h"
#include "game/LevelScreen.h"
#include "game/Player.h"
#include "platform/rounding.h"
#include "scene/phxHiddenObject_engine.h"
#include "scene/phxHiddenObject_particles.h"
#include "scene/phxHiddenObject_pathimage.h"
#include "scene/phxHiddenObject_translations.h"

namespace MapScreen {

using namespace Game_Main;
using phxHiddenObject::TPHXImagem;
using phxHiddenObject::TPHXLayerParticle;
using phxPath::TPHXPathKey;

Tgamescreen_map* FMap = nullptr;

namespace {

// The head pulses on the previous level for 14 beats, rests, then glides to the level to play.
constexpr int32_t HeadPulses = 14;
constexpr float HeadPulseTime = 0.3f;
constexpr float HeadGlideTime = 2.0f;
constexpr float HeadPulseAlpha = 0.8f;
// Seconds after showing until the previous level's point bursts, and until a held button starts
// the level.
constexpr float ExplodeDelay = 6.0f;
constexpr float HoldToStartAfter = 2.0f;

template <class T>
T* Control(phxHiddenObject::TPHXGuiEngineEX* Engine, const char* AName) {
  return Engine ? dynamic_cast<T*>(Engine->ComponentByName(AName)) : nullptr;
}

phxImage::TPHXImage* HudImage() { return Game ? Game->GetImages()->Find("hud") : nullptr; }

}  // namespace

int32_t ShownLevel(int32_t AActiveLevel) { return std::clamp(AActiveLevel, 1, UltimoLevel + 1); }

int32_t LevelKey(int32_t ALevel, int32_t AKeyCount) {
  if (AKeyCount <= 0) return -1;
  return std::clamp(ALevel - 1, 0, AKeyCount - 1);
}

Tgamescreen_map::Tgamescreen_map(phxTemplate::TPHXScreenManager* Manager, uint32_t Ident, void* Data)
    : TPHXGameScreenEX(Manager, Ident, Data) {}

Tgamescreen_map::~Tgamescreen_map() {
  if (FMap == this) FMap = nullptr;
}

void Tgamescreen_map::Init() {
  TPHXGameScreenEX::Init();
  FMap = this;
  FPathCabeca = std::make_unique<phxPath::TPathObject>(false, phxPath::ipLinear);
  GameRoutines::CarregaGUI(*FGuiEngine, DataFolder + "gui/map.phxgui", true);
  FGuiEngine->Init(true);
  if (Game && Game->GetTranslations()) Game->GetTranslations()->TranslateEngine(FGuiEngine->GetRoot());
  RegisterFunction("QuitSave", {[](void* Self, lua_State*) -> int {
                                  static_cast<Tgamescreen_map*>(Self)->QuitSave();
                                  return 0;
                                },
                                this});
  FHud = HudImage();
  FGuiEngine->Camera = Camera;
}

void Tgamescreen_map::Shutdown() {
  TPHXGameScreenEX::Shutdown();
  FPath = nullptr;
  FPathCabeca.reset();
}

int32_t Tgamescreen_map::KeyCount() const { return FPath ? FPath->GetPath().Items().GetCount() : 0; }

void Tgamescreen_map::Show() {
  TPHXGameScreenEX::Show();
  // A release that went to another screen never reached this one.
  FMouseIsDown = false;
  FTickCount = 0;
  FGuiEngine->SetSFXVolume(Game ? Game->GameSave.SfxVolume / 100.0f : 0);
  if (GameParticles) {
    FGuiEngine->GetParticles()->SetEffects(GameParticles->GetEffects());
    FGuiEngine->GetParticlesManuais()->SetEffects(GameParticles->GetEffects());
  }
  FPathCabeca->Limpa();
  GameScreenEX::SaveGame();
  LevelScreen::CarregaImagensDoTabuleiro();
  if (Game) Game->PlayMusic("MapMusic", true, true, 4.0f, 4.0f);
  // The map was made before the menu loaded the hud's picture: it is looked up again now.
  FHud = HudImage();

  FPath = Control<TPHXImagem>(FGuiEngine.get(), "path");
  FPathCabeca->Limpa();
  const Player::TPlayer* player = Game ? Game->GetPlayer() : nullptr;
  const int32_t active = player ? player->GetActiveLevel() : 1;
  ActiveLevel = ShownLevel(active);
  if (ActiveLevel != active) {
    zgl::log_Add("The map shows level " + std::to_string(ActiveLevel) + " for the active level " +
                 std::to_string(active));
  }
  // Level 1 has no previous level: nothing bursts, whatever a map shown before left counting.
  ExplodeTickCount = 0;
  const int32_t keys = KeyCount();
  if (keys < UltimoLevel) {
    zgl::log_Add("The map's path holds " + std::to_string(keys) + " places for " +
                 std::to_string(UltimoLevel) + " levels");
  }
  int32_t startKey = LevelKey(1, keys);
  if (ActiveLevel > 1) {
    startKey = LevelKey(ActiveLevel - 1, keys);
    ExplodeTickCount = ExplodeDelay;
  }
  if (startKey >= 0) {
    const TPHXPathKey start = FPath->GetPath().Items()[startKey];
    if (auto* particle = Control<TPHXLayerParticle>(FGuiEngine.get(), "levelparticle")) {
      particle->SetLeft(start.Position.X - 5);
      particle->SetTop(start.Position.Y - 5);
    }
    StartHead(startKey, LevelKey(ActiveLevel, keys));
  }
  ShowLevelLabels();
  for (const char* name : {"lbClickStart", "lbClickStartFundo"}) {
    if (auto* label = Control<phxGuiEngine::TPHXControl>(FGuiEngine.get(), name))
      label->GetAnimation().AnimateAlpha(0, 1, 2.0f, 0.5f, false);
  }
}

void Tgamescreen_map::StartHead(int32_t AStartKey, int32_t ATargetKey) {
  const TPHXPathKey start = FPath->GetPath().Items()[AStartKey];
  TColor4f faded = start.Color;
  faded.Alpha = HeadPulseAlpha;
  for (int32_t i = 0; i < HeadPulses; ++i) {
    FPathCabeca->AddKey(HeadPulseTime, start.Position, start.Rotation, i % 2 == 0 ? start.Color : faded);
  }
  FPathCabeca->AddKey(HeadGlideTime, start.Position, start.Rotation, start.Color);
  FPathCabeca->AddKey(FPath->GetPath().Items()[ATargetKey]);
  FPathCabeca->Reset();
}

void Tgamescreen_map::ShowLevelLabels() {
  const std::u16string text =
      phxClasses::Utf8ToUtf16(GameText::TranslateFormat("levelnumber", std::to_string(ActiveLevel)));
  for (const char* name : {"lbLevel", "lbLevelBack"}) {
    if (auto* label = Control<phxGuiControls::TPHXLabel>(FGuiEngine.get(), name)) label->SetCaption(text);
  }
}

void Tgamescreen_map::Update(float MoveCount) {
  TPHXGameScreenEX::Update(MoveCount);
  FTickCount += MoveCount;
  if (GameMouse) FGuiEngine->SetMousePos(GameMouse->GetMousePos());
  FPathCabeca->doMove(MoveCount);
  if (ExplodeTickCount > 0) {
    ExplodeTickCount -= MoveCount;
    // A countdown that lands on 0 exactly bursts too.
    if (ExplodeTickCount <= 0) BurstPreviousLevel();
  }
  // A hold is a press the map took and still held: a later leave (the quit button's, run when the
  // button is let go) still wins, and a press the map did not take (the second of a double click
  // on its Menu, once the first has it leaving; one begun on the screen before) starts nothing.
  if (!Leaving() && FTickCount > HoldToStartAfter && FMouseIsDown && zgl::mouse_Down(0))
    LeaveTo(GameScreens::ScreenLevel, false);
}

void Tgamescreen_map::BurstPreviousLevel() {
  ActiveLevel += 1;
  if (auto* particle = Control<TPHXLayerParticle>(FGuiEngine.get(), "levelparticle")) particle->Play(0);
  if (Game) Game->PlaySfx("sfx_break_map", 0, 0);
}

int32_t Tgamescreen_map::FirstPointKey() const { return std::max(ActiveLevel - 2, 0); }

void Tgamescreen_map::Render() {
  FGuiEngine->Render();
  zgl::cam2d_Set(&Camera);
  if (FHud && FPath) {
    const phxPath::TPHXPathKeyList& keys = FPath->GetPath().Items();
    for (int32_t i = FirstPointKey(); i < keys.GetCount(); ++i) {
      FHud->Draw(keys[i].Position.X, keys[i].Position.Y, "map-point", 1, 0, 255, 0xFFFFFF, true,
                 phxImage::dfNormal);
    }
  }
  if (FHud && FPathCabeca->getTotalKeys() > 0) {
    const phxPath::TPHXPathState& head = FPathCabeca->Status();
    FHud->Draw(head.GetPosition().X, head.GetPosition().Y, "map-head", 1, 0,
               platform::RoundToInt(head.GetColor().Alpha * 255), 0xFFFFFF, true, phxImage::dfNormal);
  }
  DrawTransition();
}

void Tgamescreen_map::Hide() {
  TPHXGameScreenEX::Hide();
  GameScreenEX::SaveGame();
}

void Tgamescreen_map::QuitSave() {
  FGuiEngine->CloseModal(nullptr);
  LeaveTo(GameScreens::ScreenMainMenu, false);
}

}  // namespace MapScreen

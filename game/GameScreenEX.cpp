/*
 * Gives every game screen its own GUI engine, fed the game's image, font, animation and sound
 * lists and one skin shared by all engines, and publishes it through the global GuiEngineEX from
 * Init and each Show. Leaving is guarded twice: LeaveTo refuses a screen the game does not
 * register, and once a screen is leaving, presses are dropped. A stopping leave also withholds
 * frames and events from the engine until Show lifts it.
 */
#include "game/GameScreenEX.h"

#include <algorithm>

#include "DevuredLib/phxLuaLibrary.h"
#include "DevuredLib/phxSkin.h"
#include "engine/zgl_file.h"
#include "engine/zgl_fx.h"
#include "engine/zgl_log.h"
#include "engine/zgl_primitives_2d.h"
#include "game/Game.h"
#include "game/GameObjects.h"
#include "game/GameScreens.h"
#include "platform/rounding.h"
#include "scene/phxHiddenObject_engine.h"

namespace GameScreenEX {

using namespace Game_Main;
using phxHiddenObject::TPHXGuiEngineEX;

void SaveGame() {
  if (!Game) return;
  // Only errors derived from std::exception are caught and logged.
  try {
    Game->Save();
  } catch (const std::exception& error) {
    zgl::log_Add(std::string("The game could not be saved: ") + error.what());
  }
}

std::string SkinFileName() {
  // The file system finds either spelling; a missing skin is told by the name the data gives it.
  return DataFolder + "gui" + "\\" + "Skin.phxskn";
}

std::string ScriptText(lua_State* L, int Index) {
  const phxScripting::TLuaApi& lua = phxScripting::Lua();
  if (lua.lua_gettop(L) < Index) return "";
  const int type = lua.lua_type(L, Index);
  // Strings and numbers pass, converted by toText; any other type, or an index past the stack top,
  // gives an empty text.
  if (type != LUA_TSTRING && type != LUA_TNUMBER) return "";
  return lua.toText(L, Index);
}

TPHXGameScreenEX::TPHXGameScreenEX(phxTemplate::TPHXScreenManager* Manager, uint32_t Ident, void* Data)
    : TPHXGameScreen(Manager, Ident, Data) {
  FMouseIsDown = false;
}

TPHXGameScreenEX::~TPHXGameScreenEX() {
  // Cleared only when it still names this screen's engine, so another screen's engine stays
  // published.
  if (GuiEngineEX == FGuiEngine.get()) GuiEngineEX = nullptr;
}

void TPHXGameScreenEX::Init() {
  CriaGuiEngine();
  GuiEngineEX = FGuiEngine.get();
}

void TPHXGameScreenEX::CriaGuiEngine() {
  FGuiEngine = std::make_unique<TPHXGuiEngineEX>(nullptr, nullptr, false);
  if (Game) {
    FGuiEngine->SetImages(Game->GetImages());
    FGuiEngine->SetFonts(Game->GetFonts());
    FGuiEngine->SetAnimations(Game->GetAnimations());
    FGuiEngine->SetSoundEngine(Game->GetMusicSfxEngine());
  }
  // The first engine made loads the shared skin; later engines reuse it.
  if (!GlobalSkin) GameObjects().GlobalSkin.Make().LoadFromFile(SkinFileName());
  FGuiEngine->SetSkin(GlobalSkin);
  FGuiEngine->SetLocale("");
  RegisterFunction("PlaySFX", phxScripting::ScriptMethod<&TPHXGameScreenEX::LuaPlaySFX>(this));
}

void TPHXGameScreenEX::RegisterFunction(const std::string& AName, phxScripting::TPHXScriptMethod Method) {
  FGuiEngine->GetScript()->RegisterFunction(AName, Method);
}

bool TPHXGameScreenEX::LeaveTo(uint32_t AIdent, bool AStopEngine) {
  // Without a game object, or for an ident the game does not register, nothing changes but the log
  // line.
  if (!Game || !GameScreens::IsRegistered(*Game, AIdent)) {
    zgl::log_Add("Screen " + std::to_string(GetIdent()) + " stays: screen " + std::to_string(AIdent) +
                 " is not part of the game");
    return false;
  }
  // Only a stopping leave sets FSaindo, which Update and HandleEvent check.
  if (AStopEngine) FSaindo = true;
  ExitScreen(AIdent);
  return true;
}

void TPHXGameScreenEX::DrawTransition() const {
  // Transition position 0 gives alpha 255, 1 gives 0, and 0.25 gives about 191; the clamp keeps
  // positions outside 0..1 within a byte.
  const int alpha = platform::RoundToInt((1 - GetTransitionPosition()) * 255);
  zgl::pr2d_Rect(0, 0, VirtualWidth, VirtualHeight, 0x000000, static_cast<uint8_t>(std::clamp(alpha, 0, 255)),
                 zgl::PR2D_FILL);
}

void TPHXGameScreenEX::Shutdown() {
  if (GuiEngineEX == FGuiEngine.get()) GuiEngineEX = nullptr;
  FGuiEngine.reset();
}

void TPHXGameScreenEX::Show() {
  // Clears a stop left by an earlier leave, so a reshown screen gets frames and events again.
  FSaindo = false;
  if (FGuiEngine) {
    FGuiEngine->SetFocused(nullptr);
    FGuiEngine->SetHover(nullptr);
    FGuiEngine->SetDataFolder(DataFolder);
  }
  GuiEngineEX = FGuiEngine.get();
  TPHXGameScreen::Show();
}

void TPHXGameScreenEX::Update(float MoveCount) {
  if (FSaindo || !FGuiEngine) return;
  FGuiEngine->Update(MoveCount);
}

bool TPHXGameScreenEX::Leaving() const { return FSaindo || GetState() == phxTemplate::scTransitionOff; }

namespace {

bool IsPress(const TPHXEvent& Event) {
  using namespace phxEvents;
  switch (Event.Event) {
    case PHX_MOUSE_PRESSED:
    case PHX_MOUSE_WHEELUP:
    case PHX_MOUSE_WHEELDOWN:
    case PHX_KEY_PRESSED:
    case PHX_KEY_TEXT:
      return true;
    default:
      return false;
  }
}

}  // namespace

void TPHXGameScreenEX::HandleEvent(const TPHXEvent& Event) {
  // The player has already chosen where this screen leads: a second click (or key) meant for it
  // would act on a screen no longer theirs and overrule that choice.
  if (Leaving() && IsPress(Event)) return;
  TPHXGameScreen::HandleEvent(Event);
  // FSaindo is read after the screen's own handlers, so a stopping leave they start keeps this
  // event from the engine.
  if (!FSaindo && FGuiEngine) FGuiEngine->HandleEvent(Event);
}

void TPHXGameScreenEX::MousePressed(int32_t X, int32_t Y, TPHXShiftStates Shift, int32_t Button) {
  TPHXGameScreen::MousePressed(X, Y, Shift, Button);
  // Only button 0 is tracked.
  if (Button == 0) FMouseIsDown = true;
}

void TPHXGameScreenEX::MouseReleased(int32_t X, int32_t Y, TPHXShiftStates Shift, int32_t Button) {
  TPHXGameScreen::MouseReleased(X, Y, Shift, Button);
  if (Button == 0) FMouseIsDown = false;
}

void TPHXGameScreenEX::KeyPressed(int32_t Key, TPHXShiftStates Shift) {
  TPHXGameScreen::KeyPressed(Key, Shift);
  if (FGuiEngine) FGuiEngine->keyPressed(phxEvents::TPHXKeyboardEvent{Key, Shift});
}

void TPHXGameScreenEX::KeyReleased(int32_t Key, TPHXShiftStates Shift) {
  TPHXGameScreen::KeyReleased(Key, Shift);
  if (FGuiEngine) FGuiEngine->keyReleased(phxEvents::TPHXKeyboardEvent{Key, Shift});
}

int TPHXGameScreenEX::LuaPlaySFX(lua_State* L) {
  if (Game) Game->PlaySfx(ScriptText(L, 1), 0, 0);
  return 0;
}

}  // namespace GameScreenEX

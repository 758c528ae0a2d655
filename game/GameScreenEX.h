#pragma once
// The base of every game screen: a screen of the screen manager that owns one extended GUI engine
// and hands it its frames, events and drawing. The engines of all screens share one skin.
#include <cstdint>
#include <memory>
#include <string>

#include "DevuredLib/phxScripting.h"
#include "DevuredLib/phxTemplate.h"

struct lua_State;

namespace phxHiddenObject {
class TPHXGuiEngineEX;
}

namespace GameScreenEX {

using phxEvents::TPHXEvent;
using phxEvents::TPHXShiftStates;

class TPHXGameScreenEX : public phxTemplate::TPHXGameScreen {
 public:
  TPHXGameScreenEX(phxTemplate::TPHXScreenManager* Manager, uint32_t Ident, void* Data = nullptr);
  ~TPHXGameScreenEX() override;

  // Creates the engine; GuiEngineEX then names it.
  void Init() override;
  // Frees the engine.
  void Shutdown() override;
  // Nothing while the screen is leaving; else the engine's frame.
  void Update(float MoveCount) override;
  // Forgets the engine's focus and hover and makes it GuiEngineEX.
  void Show() override;
  void MousePressed(int32_t X, int32_t Y, TPHXShiftStates Shift, int32_t Button) override;
  void MouseReleased(int32_t X, int32_t Y, TPHXShiftStates Shift, int32_t Button) override;
  // The screen's own handlers, then (unless leaving) the engine's. A screen on its way out takes
  // no press, of a button, the wheel or a key.
  void HandleEvent(const TPHXEvent& Event) override;
  void KeyPressed(int32_t Key, TPHXShiftStates Shift) override;
  void KeyReleased(int32_t Key, TPHXShiftStates Shift) override;

  // The engine with the game's lists, sound manager and the shared skin, and the script
  // function "PlaySFX".
  void CriaGuiEngine();

  bool GetSaindo() const { return FSaindo; }
  // Leaving: stopped by its own leave, or fading out towards the next screen.
  bool Leaving() const;
  void SetSaindo(bool Value) { FSaindo = Value; }
  bool GetMouseIsDown() const { return FMouseIsDown; }
  phxHiddenObject::TPHXGuiEngineEX* GetGuiEngine() const { return FGuiEngine.get(); }

 protected:
  // Registers a script function on the engine's script; it returns no values to the script.
  void RegisterFunction(const std::string& AName, phxScripting::TPHXScriptMethod Method);
  // Leaves to the screen AIdent once this one has faded out (with AStopEngine, the engine gets no
  // more frames or events meanwhile). A screen the game does not hold is never named: the screen
  // stays, and the log says so.
  bool LeaveTo(uint32_t AIdent, bool AStopEngine);
  // The black veil over the whole virtual screen that fades the screen in and out: opaque at the
  // transition's start, gone once the screen is shown.
  void DrawTransition() const;

  bool FSaindo = false;
  bool FMouseIsDown = false;
  std::unique_ptr<phxHiddenObject::TPHXGuiEngineEX> FGuiEngine;

 private:
  int LuaPlaySFX(lua_State* L);
};

// Saves the settings and the current profile; a failure is written to the log and the game goes
// on (a screen never stops on a save).
void SaveGame();
// The skin file in the data folder: "Skin.phxskn", else "skin.phxskn".
std::string SkinFileName();
// The first argument of a script function call as text; empty when there is none.
std::string ScriptText(lua_State* L, int Index);

}  // namespace GameScreenEX

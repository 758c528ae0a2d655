#pragma once
// The script functions of the options window, shared by the main menu and the level screen: one
// instance, reached through Instance, registers them on the engine of the screen shown last.
#include <cstdint>

struct lua_State;

namespace LuaEvents {

class TLuaEvents {
 public:
  // Raises "Access class TLuaEvents through Instance only" unless Instance is creating it.
  TLuaEvents();
  ~TLuaEvents();
  TLuaEvents(const TLuaEvents&) = delete;
  TLuaEvents& operator=(const TLuaEvents&) = delete;

  // The instance, created on first use.
  static TLuaEvents* Instance();
  static void ReleaseInstance();
  // 0 reads the instance, 1 creates it when missing, 2 forgets it; any other request raises
  // "Illegal request <n> in AccessInstance".
  static TLuaEvents* AccessInstance(int32_t Request);

  // "LoadOptions", "OptionsOk", "OptionsCancel", "OptionsShow", "ChangeFullScreen",
  // "ChangeMusicVolume", "ChangeSfxVolume", "ChangeCustomCursor" and "Credits", on the script of
  // GuiEngineEX.
  void RegisterDefaultEvents();

  void LoadOptions();
  void OptionsOk();
  void OptionsCancel();
  void OptionsShow();
  void ChangeFullScreen();
  void ChangeMusicVolume();
  void ChangeSfxVolume();
  void ChangeCustomCursor();
  void Credits();
  // Ticks the Options' Full screen as the setting stands, after a change the Options did not make
  // (the window manager's switch): their OK would otherwise undo it.
  void FullScreenChanged();
};

}  // namespace LuaEvents

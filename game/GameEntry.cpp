#include "game/GameEntry.h"

#include <cstdlib>
#include <ctime>
#include <exception>

#include "engine/zgl_camera_2d.h"
#include "engine/zgl_keyboard.h"
#include "engine/zgl_log.h"
#include "engine/zgl_main.h"
#include "engine/zgl_mouse.h"
#include "engine/zgl_timers.h"
#include "engine/zgl_utils.h"
#include "engine/zgl_window.h"
#include "game/Game.h"
#include "game/GameObjects.h"
#include "game/GameScreenEX.h"
#include "game/GameSettings.h"
#include "game/LuaEvents.h"
#include "platform/stop_signals.h"
#include "platform/window.h"

namespace GameEntry {

using namespace Game_Main;

namespace {
std::string FolderPart(const std::string& Path) {
  const size_t separator = Path.find_last_of("/\\");
  return separator == std::string::npos ? std::string() : Path.substr(0, separator + 1);
}

// A close asked of the window (its close button, Alt+F4, the window manager's menu) is the
// player's way out as much as the menu's exit: the loop goes on until the next update takes the
// orderly stop, which saves the settings and the profile.
bool CloseQuery() {
  platform::RequestStop(platform::StopCause::WindowClosed);
  return false;
}

// The window manager's own switch between full screen and a window (its shortcut, a pager's
// button) is the Options' Full screen: the window takes the game's size for it and the setting,
// changed, is saved as the Options save it.
void FullScreenAsked(bool FullScreen) {
  if (!Game) return;
  // The same as the setting (the window was left as it is while the game had no focus): the window
  // takes the setting's placement again.
  const bool change = Game->GameSave.FullScreen != FullScreen;
  Game->ChangeFullScreen(change);
  if (!change) return;
  if (LuaEvents::TLuaEvents* events = LuaEvents::TLuaEvents::AccessInstance(0)) events->FullScreenChanged();
  GameScreenEX::SaveGame();
}
}  // namespace

void Init() {
  Game->Comeca();
  zgl::cam2d_Init(Camera);
}

void Draw() {
  if (NeedResetTimer) {
    zgl::timer_Reset();
    NeedResetTimer = false;
  }
  zgl::cam2d_Set(&Camera);
  Game->Render();
  zgl::cam2d_Set(nullptr);
}

void Update(double dt) {
  // A stop asked for by a signal, by the window being closed, or by the display or the window going
  // away, takes the way of the menu's exit: settings and profile are saved.
  if (platform::StopSignalled() && !Game->GetSaiDoJogo()) {
    zgl::log_Add("Stopping: " + platform::StopReason());
    Game->SetSaiDoJogo(true);
  }
  Game->Update(static_cast<float>(dt / 1000));
  zgl::key_ClearState();
  zgl::mouse_ClearState();
  Game->AjustaCamera();
}

void Quit() { GameObjects().FreeAll(); }

void RegisterGame() {
  DirApp = FolderPart(zgl::zgl_GetPointer<const char>(zgl::DIRECTORY_APPLICATION));
  DirHome = zgl::zgl_GetPointer<const char>(zgl::DIRECTORY_HOME);
  zgl::zgl_Reg(zgl::SYS_LOAD, &Init);
  zgl::zgl_Reg(zgl::SYS_DRAW, &Draw);
  zgl::zgl_Reg(zgl::SYS_UPDATE, &Update);
  zgl::zgl_Reg(zgl::SYS_EXIT, &Quit);
  zgl::zgl_Reg(zgl::SYS_CLOSE_QUERY, &CloseQuery);
  zgl::zgl_Reg(zgl::SYS_FULL_SCREEN, &FullScreenAsked);
  platform::CatchStopSignals();
  zgl::wnd_SetCaption("Quorin - Velkaris");
  zgl::wnd_ShowCursor(true);
}

void CreateGame() {
  TGame& game = GameObjects().Game.Make();
  game.Init();
  game.ChangeFullScreen(false);
  std::srand(static_cast<unsigned>(std::time(nullptr)));
}

int RunProgram(const std::function<bool()>& Body) {
  try {
    if (!Body()) return 1;
  } catch (const GameSettings::EGameRunning& refused) {
    // Before the window and the log: the player is told in a box of its own.
    platform::ShowMessageBoxBeforeWindow(platform::BoxKind::Warning, "Quorin - Velkaris", refused.what());
    return 1;
  } catch (const std::exception& error) {
    zgl::u_Error(error.what());
    return 1;
  }
  return 0;
}

bool StartWindowsMac() {
  RegisterGame();
  CreateGame();
  return zgl::zgl_Init(0, 0);
}

}  // namespace GameEntry

/*
 * Binds the options window's script calls to one shared object. Creation is allowed only inside
 * AccessInstance, which raises FCreating around its new. RegisterDefaultEvents wraps each member
 * function as a script method that receives the object as Self and returns no values. The handlers
 * find controls by name, and when a control is missing they fall back to the saved setting.
 * OptionsShow records the volumes so that OptionsCancel can restore them after the sliders have
 * changed them live.
 */
#include "game/LuaEvents.h"

#include <string>

#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxScripting.h"
#include "game/Game.h"
#include "game/GameScreenEX.h"
#include "game/GameScreens.h"
#include "game/Player.h"
#include "platform/exception.h"
#include "platform/rounding.h"
#include "scene/phxHiddenObject_engine.h"

namespace LuaEvents {

using namespace Game_Main;
using phxGuiControls::TPHXCheckbox;
using phxGuiControls::TPHXSlider;

namespace {

TLuaEvents* FInstance = nullptr;
bool FCreating = false;

template <class T>
T* Find(const char* AName) {
  if (!GuiEngineEX) return nullptr;
  // A missing component, or one of another type, gives null, and the callers then fall back to
  // their defaults.
  return dynamic_cast<T*>(GuiEngineEX->ComponentByName(AName));
}

void SetChecked(const char* AName, bool AValue) {
  if (TPHXCheckbox* box = Find<TPHXCheckbox>(AName)) box->SetChecked(AValue);
}

bool Checked(const char* AName, bool ADefault) {
  TPHXCheckbox* box = Find<TPHXCheckbox>(AName);
  return box ? box->GetChecked() : ADefault;
}

// The slider's position rounded, or ADefault without the slider.
int32_t SliderValue(const char* AName, int32_t ADefault) {
  TPHXSlider* slider = Find<TPHXSlider>(AName);
  return slider ? platform::RoundToInt(slider->GetPosition()) : ADefault;
}

template <void (TLuaEvents::*Member)()>
phxScripting::TPHXScriptMethod Method(TLuaEvents* Object) {
  // The lambda captures nothing, so it can serve as a plain function; the member to call is fixed
  // by the template argument and the object is passed as Self.
  return {[](void* Self, lua_State*) -> int {
            (static_cast<TLuaEvents*>(Self)->*Member)();
            return 0;
          },
          Object};
}

}  // namespace

TLuaEvents::TLuaEvents() {
  if (!FCreating) throw platform::Exception("Access class TLuaEvents through Instance only");
}

TLuaEvents::~TLuaEvents() {
  if (FInstance == this) FInstance = nullptr;
}

TLuaEvents* TLuaEvents::AccessInstance(int32_t Request) {
  switch (Request) {
    case 0:
      break;
    case 1:
      if (!FInstance) {
        FCreating = true;
        try {
          FInstance = new TLuaEvents();
        } catch (...) {
          // The flag is reset before rethrowing, so a failed creation does not leave later direct
          // constructions allowed.
          FCreating = false;
          throw;
        }
        FCreating = false;
      }
      break;
    case 2:
      // Request 2 forgets the instance without deleting it.
      FInstance = nullptr;
      break;
    default:
      throw platform::Exception("Illegal request " + std::to_string(Request) + " in AccessInstance");
  }
  return FInstance;
}

TLuaEvents* TLuaEvents::Instance() { return AccessInstance(1); }

// Request 0 only reads the instance; the destructor then clears FInstance. With no instance, this
// deletes null.
void TLuaEvents::ReleaseInstance() { delete AccessInstance(0); }

void TLuaEvents::RegisterDefaultEvents() {
  if (!GuiEngineEX) return;
  phxScripting::TPHXScript* script = GuiEngineEX->GetScript();
  script->RegisterFunction("LoadOptions", Method<&TLuaEvents::LoadOptions>(this));
  script->RegisterFunction("OptionsOk", Method<&TLuaEvents::OptionsOk>(this));
  script->RegisterFunction("OptionsCancel", Method<&TLuaEvents::OptionsCancel>(this));
  script->RegisterFunction("OptionsShow", Method<&TLuaEvents::OptionsShow>(this));
  script->RegisterFunction("ChangeFullScreen", Method<&TLuaEvents::ChangeFullScreen>(this));
  script->RegisterFunction("ChangeMusicVolume", Method<&TLuaEvents::ChangeMusicVolume>(this));
  script->RegisterFunction("ChangeSfxVolume", Method<&TLuaEvents::ChangeSfxVolume>(this));
  script->RegisterFunction("ChangeCustomCursor", Method<&TLuaEvents::ChangeCustomCursor>(this));
  script->RegisterFunction("Credits", Method<&TLuaEvents::Credits>(this));
}

void TLuaEvents::OptionsShow() {
  if (!Game || !GuiEngineEX) return;
  // The sliders apply volume changes as they move, so these values are what Cancel goes back to.
  oldMusicVolume = Game->GameSave.MusicVolume;
  oldSfxVolume = Game->GameSave.SfxVolume;
  SetChecked("cbCustomCursor", Game->GameSave.CustomCursor);
  SetChecked("cbFullScreen", Game->GameSave.FullScreen);
  GuiEngineEX->CenterWindow("formOptions", true, 0.2f, phxHiddenObject::anFade, true);
}

void TLuaEvents::FullScreenChanged() {
  if (Game) SetChecked("cbFullScreen", Game->GameSave.FullScreen);
}

void TLuaEvents::LoadOptions() {
  if (!Game) return;
  SetChecked("cbFullScreen", Game->GameSave.FullScreen);
  if (Player::TPlayer* player = Game->GetPlayer()) SetChecked("cbOptionsShowHints", player->GetMostraHints());
  if (TPHXSlider* slider = Find<TPHXSlider>("SfxVolume")) {
    slider->SetPosition(static_cast<float>(Game->GameSave.SfxVolume));
  }
  if (TPHXSlider* slider = Find<TPHXSlider>("MusicVolume")) {
    slider->SetPosition(static_cast<float>(Game->GameSave.MusicVolume));
  }
}

void TLuaEvents::OptionsOk() {
  if (!Game) return;
  // The current setting is the default, so a missing checkbox counts as unchanged and the switch
  // is not made.
  if (Checked("cbFullScreen", Game->GameSave.FullScreen) != Game->GameSave.FullScreen) {
    Game->ChangeFullScreen(true);
  }
  if (Player::TPlayer* player = Game->GetPlayer()) {
    player->SetMostraHints(Checked("cbOptionsShowHints", player->GetMostraHints()));
  }
  if (GuiEngineEX) GuiEngineEX->HideWindow("formOptions", 0.2f, phxHiddenObject::anFade);
  GameScreenEX::SaveGame();
}

void TLuaEvents::OptionsCancel() {
  if (!Game) return;
  Game->SetSFXVolume(oldSfxVolume);
  Game->SetMusicVolume(oldMusicVolume);
  if (GuiEngineEX) GuiEngineEX->HideWindow("formOptions", 0.2f, phxHiddenObject::anFade);
}

void TLuaEvents::ChangeFullScreen() {
  if (Game) Game->ChangeFullScreen(true);
}

void TLuaEvents::ChangeMusicVolume() {
  if (Game) Game->SetMusicVolume(SliderValue("MusicVolume", Game->GameSave.MusicVolume));
}

void TLuaEvents::ChangeSfxVolume() {
  if (!Game) return;
  const int32_t volume = SliderValue("SfxVolume", Game->GameSave.SfxVolume);
  // An unchanged position returns early, so repeated calls at the same value play no click.
  if (volume == Game->GameSave.SfxVolume) return;
  Game->SetSFXVolume(volume);
  Game->PlaySfx("sfx_click", 0, 0);
  // The GUI engine takes volume as a fraction: 75 becomes 0.75.
  if (GuiEngineEX) GuiEngineEX->SetSFXVolume(volume / 100.0f);
}

void TLuaEvents::ChangeCustomCursor() {
  if (Game) Game->ShowCustomCursor(Checked("cbCustomCursor", Game->GameSave.CustomCursor));
}

void TLuaEvents::Credits() {
  if (!Game) return;
  // The game is saved before the screen changes.
  GameScreenEX::SaveGame();
  phxTemplate::TPHXScreenManager* screens = Game->GetScreenManager();
  phxTemplate::TPHXGameScreen* top = screens ? screens->GetActive() : nullptr;
  if (!top) return;
  // The active screen's ident is kept so the credits know which screen to go back to.
  TelaVoltaCreditos = static_cast<int32_t>(top->GetIdent());
  if (top->GetIdent() == GameScreens::ScreenLevel) {
    // A level shown again starts afresh: it stays under the credits as it stands, paused with its
    // windows open, and the credits return to it there.
    screens->ShowScreen(GameScreens::ScreenCredits);
    return;
  }
  // Any other screen exits and leaves the credits in its place.
  top->ExitScreen(GameScreens::ScreenCredits);
}

}  // namespace LuaEvents

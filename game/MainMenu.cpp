#include "game/MainMenu.h"

#include <algorithm>

#include "DevuredLib/AsphyreSprite.h"
#include "DevuredLib/MusicSFX.h"
#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxImage.h"
#include "DevuredLib/phxParticle.h"
#include "engine/zgl_camera_2d.h"
#include "engine/zgl_file.h"
#include "engine/zgl_fx.h"
#include "engine/zgl_log.h"
#include "game/Game.h"
#include "game/GameRoutines.h"
#include "game/GameScreenEX.h"
#include "game/GameScreens.h"
#include "game/GameText.h"
#include "game/LuaEvents.h"
#include "game/Player.h"
#include "platform/rounding.h"
#include "scene/phxHiddenObject_engine.h"
#include "scene/phxHiddenObject_game.h"
#include "scene/phxHiddenObject_translations.h"

namespace MainMenu {

using namespace Game_Main;
using namespace phxGuiControls;
using phxGuiEngine::TPHXControl;
using phxHiddenObject::anFade;
using phxHiddenObject::anMove;

void TPlayerList::Add(const std::string& AName, const std::string& AFileName) {
  FPlayerList.push_back(TPlayerRecord{AName, AFileName});
}

std::string TPlayerList::getFileName(const std::string& AName) const {
  for (const TPlayerRecord& record : FPlayerList) {
    if (record.Name == AName) return record.FileName;
  }
  return "";
}

namespace {

// The game root of the menu's scene; the engine does not own it.
std::unique_ptr<phxHiddenObject::TPHXHiddenObjectGame> MenuGameRoot;

template <void (TMainMenu::*Member)()>
phxScripting::TPHXScriptMethod Method(TMainMenu* Object) {
  return {[](void* Self, lua_State*) -> int {
            (static_cast<TMainMenu*>(Self)->*Member)();
            return 0;
          },
          Object};
}

bool SameTextIgnoringCase(const std::string& A, const std::string& B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
           auto lower = [](char C) { return (C >= 'A' && C <= 'Z') ? char(C - 'A' + 'a') : C; };
           return lower(X) == lower(Y);
         });
}

std::string Trimmed(const std::string& Text) {
  const size_t first = Text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return Text.substr(first, Text.find_last_not_of(' ') - first + 1);
}

// A file name of the save folder, and nothing that reaches outside it.
bool IsPlainFileName(const std::string& Name) {
  return !Name.empty() && Name.find_first_of("/\\") == std::string::npos && Name != "." && Name != "..";
}

}  // namespace

TMainMenu::TMainMenu(phxTemplate::TPHXScreenManager* Manager, uint32_t Ident, void* Data)
    : TPHXGameScreenEX(Manager, Ident, Data) {}

TMainMenu::~TMainMenu() = default;

// ---- control lookups ----------------------------------------------------------------------------

namespace {

template <class T>
T* Control(phxHiddenObject::TPHXGuiEngineEX* Engine, const char* AName) {
  return Engine ? dynamic_cast<T*>(Engine->ComponentByName(AName)) : nullptr;
}

bool IsVisible(phxHiddenObject::TPHXGuiEngineEX* Engine, const char* AName) {
  TPHXControl* control = Control<TPHXControl>(Engine, AName);
  return control && control->GetVisible();
}

void SetEnabled(phxHiddenObject::TPHXGuiEngineEX* Engine, const char* AName, bool AValue) {
  if (TPHXControl* control = Control<TPHXControl>(Engine, AName)) control->SetEnabled(AValue);
}

void FadeOut(phxHiddenObject::TPHXGuiEngineEX* Engine, const char* AName) {
  if (TPHXControl* control = Control<TPHXControl>(Engine, AName)) {
    control->GetAnimation().AnimateAlpha(1, 0, 0, 0.2f, false);
  }
}

}  // namespace

// ---- screen ---------------------------------------------------------------------------------------

void TMainMenu::Init() {
  TPHXGameScreenEX::Init();
  FPlayerList = std::make_unique<TPlayerList>();
  LogoX = 150;
  LogoY = 75;
  SorvaneTitleAlpha = 0;
  if (GameParticles) {
    FGuiEngine->GetParticles()->SetEffects(GameParticles->GetEffects());
    FGuiEngine->GetParticlesManuais()->SetEffects(GameParticles->GetEffects());
  }
  TickCountCreatePlayer = 0;
  GameRoutines::CarregaGUI(*FGuiEngine, DataFolder + "gui/MainMenu.phxgui", true);
  GameRoutines::CarregaGUI(*FGuiEngine, DataFolder + "gui/formOptions.phxgui", false);
  // A player's name keeps its spaces and any letter: a project file does not hold an edit box's
  // filter, and the filter an edit box starts with keeps ASCII letters and digits only.
  if (TPHXEdit* name = Control<TPHXEdit>(FGuiEngine.get(), "PlayerName")) name->SetOnlyASCII(false);
  FGuiEngine->Init(true);
  FGuiEngine->Camera = Camera;
  if (Game && Game->GetTranslations()) Game->GetTranslations()->TranslateEngine(FGuiEngine->GetRoot());

  RegisterFunction("StartGame", Method<&TMainMenu::StartGame>(this));
  RegisterFunction("GameModeStartGame", Method<&TMainMenu::GameModeStartGame>(this));
  RegisterFunction("ExitGame", Method<&TMainMenu::ExitGame>(this));
  RegisterFunction("ChangeFullScreen", Method<&TMainMenu::ChangeFullScreen>(this));
  RegisterFunction("CreateNewPlayer",
                   {[](void* Self, lua_State* L) -> int {
                      static_cast<TMainMenu*>(Self)->CreateNewPlayer(GameScreenEX::ScriptText(L, 1));
                      return 0;
                    },
                    this});
  RegisterFunction("DeletePlayer", Method<&TMainMenu::DeletePlayer>(this));
  RegisterFunction("LoadPlayers", Method<&TMainMenu::LoadPlayers>(this));
  RegisterFunction("SelectPlayer", Method<&TMainMenu::SelectPlayer>(this));
  RegisterFunction("DeletePlayerClick", Method<&TMainMenu::DeletePlayerClick>(this));
  RegisterFunction("ChangeMusicVolume", Method<&TMainMenu::ChangeMusicVolume>(this));
  RegisterFunction("ChangeSFXVolume", Method<&TMainMenu::ChangeSfxVolume>(this));
  LuaEvents::TLuaEvents::Instance()->RegisterDefaultEvents();

  if (Game && Game->GetPlayer()) SetPlayerName(Game->GetPlayer()->GetName());
  FGameWindow = Control<TPHXWindow>(FGuiEngine.get(), "formMenu_Down");
  KeepTheBadgesLook();
  FGameModeBoxes.clear();
  for (const char* name : {"cbRelaxed", "cbTimed"}) {
    if (TPHXCheckbox* box = Control<TPHXCheckbox>(FGuiEngine.get(), name))
      FGameModeBoxes.emplace_back(box, box->GetChecked());
  }
  FilePlayers.clear();
  FPlayerList->Clear();
  ListPlayers();
  // A damaged profile is told first, on its own: the window the menu then opens (for a new player
  // or the list) waits until the message is closed, so that the message covers none of it and its
  // name box does not take typing meant for the message.
  FFirstWindowWaits = TellDamagedProfiles();
  if (!FFirstWindowWaits) ShowFirstWindow();

  FSpriteEngine = std::make_unique<AsphyreSprite::TSpriteEngine>();
  FSpriteEngine->SetImages(Game ? Game->GetImages() : nullptr);

  MenuGameRoot = std::make_unique<phxHiddenObject::TPHXHiddenObjectGame>("", DataFolder, nullptr);
  FGuiEngine->SetHOGame(MenuGameRoot.get());
  if (Game) MenuGameRoot->SetTranslations(Game->GetTranslations());
}

void TMainMenu::ShowFirstWindow() {
  phxHiddenObject::TPHXGuiEngineEX* engine = FGuiEngine.get();
  if (Game && Game->GetPlayer()) {
    if (!engine->GetModal() && !IsVisible(engine, "formPlayer")) {
      SetPlayerName(Game->GetPlayer()->GetName());
      engine->CenterWindow("formPlayer", true, 1.0f, anMove, true);
    }
  } else {
    AskForAPlayer(1.0f);
  }
}

void TMainMenu::AskForAPlayer(float ShowTime) {
  phxHiddenObject::TPHXGuiEngineEX* engine = FGuiEngine.get();
  if (!FilePlayers.empty()) {
    if (!IsVisible(engine, "formSelectPlayer"))
      engine->CenterWindow("formSelectPlayer", true, ShowTime, anMove, true);
  } else if (!IsVisible(engine, "formCreatePlayer")) {
    if (TPHXEdit* edit = Control<TPHXEdit>(engine, "PlayerName")) edit->SetText("");
    SetPlayerName("");
    engine->CenterWindow("formCreatePlayer", true, ShowTime, anMove, true);
    FocusNameBox();
  }
}

void TMainMenu::FocusNameBox() {
  if (!IsVisible(FGuiEngine.get(), "formCreatePlayer")) return;
  if (TPHXEdit* edit = Control<TPHXEdit>(FGuiEngine.get(), "PlayerName")) FGuiEngine->SetFocused(edit);
}

void TMainMenu::KeepTheNameBoxFocused() {
  // While the new player's window is open and nothing holds the focus (a click beside its
  // controls, or one the screen before left behind, takes it away) or only the window itself does,
  // typing still fills the box.
  TPHXControl* focused = FGuiEngine->GetFocused();
  if (focused == nullptr || focused == Control<TPHXControl>(FGuiEngine.get(), "formCreatePlayer"))
    FocusNameBox();
}

void TMainMenu::ShowFirstWindowAfterTheMessage() {
  if (!FFirstWindowWaits) return;
  TPHXControl* message = Control<TPHXControl>(FGuiEngine.get(), "formErrorDialog");
  if (message != nullptr && (message->GetVisible() || message->GetAnimation().GetActive())) return;
  FFirstWindowWaits = false;
  ShowFirstWindow();
}

void TMainMenu::SetPlayerName(const std::string& AName) {
  if (TPHXLabel* label = Control<TPHXLabel>(FGuiEngine.get(), "lbPlayerName")) {
    label->SetCaption(phxClasses::Utf8ToUtf16(AName));
  }
}

void TMainMenu::GreetThePlayer() {
  SetPlayerName(Game && Game->GetPlayer() ? Game->GetPlayer()->GetName() : "");
  TPHXControl* form = Control<TPHXControl>(FGuiEngine.get(), "formPlayer");
  // Shown and staying: nothing to bring in. A corner still fading out (its player was just
  // deleted) comes back.
  if (!form || (form->GetVisible() && !form->GetAnimation().GetActive())) return;
  form->GetAnimation().AnimateAlpha(1, 1, 0, 0.2f, false);
}

void TMainMenu::SendTheGreetingAway() {
  SetPlayerName("");
  if (IsVisible(FGuiEngine.get(), "formPlayer")) FadeOut(FGuiEngine.get(), "formPlayer");
}

void TMainMenu::Shutdown() {
  FilePlayers.clear();
  FPlayerList.reset();
  FSpriteEngine.reset();
  if (FGuiEngine) FGuiEngine->SetHOGame(nullptr);
  MenuGameRoot.reset();
  TPHXGameScreenEX::Shutdown();
}

void TMainMenu::Show() {
  TPHXGameScreenEX::Show();
  FSaindo = false;
  GameRoutines::CarregaImagem("images/mainscreen_background.jpg", "mainscreen_background");
  GameRoutines::CarregaImagem("images/hud.png", "hud");
  FGuiEngine->SetSFXVolume(Game ? Game->GameSave.SfxVolume / 100.0f : 0);
  if (Game) Game->PlayMusic("MainMenuMusic", true, false, 1.0f, 1.0f);
  SorvaneTitleAlpha = 0;
  if (GameParticles) GameParticles->KillAlive();
  SetTransitionOnTime(1.0f);
  if (VindoDoLoading) {
    SetTransitionOnTime(1.0f);
    SetTransitionPosition(0);
    VindoDoLoading = false;
  }
  SetTransitionOffTime(1.0f);
  cbFullScreen = Control<TPHXCheckbox>(FGuiEngine.get(), "cbFullScreen");
  if (FGuiEngine->GetRoot()) FGuiEngine->GetRoot()->Loaded();
  ShowAchievementBadges();
  // Showing the screen clears the focus; the new player's window, open from the start, takes it.
  FocusNameBox();
}

void TMainMenu::KeepTheBadgesLook() {
  FBadges.clear();
  for (int i = 0; i < BadgeCount; ++i) {
    const std::string name = "ac" + std::to_string(i + 1);
    if (TPHXControl* badge = Control<TPHXControl>(FGuiEngine.get(), name.c_str()))
      FBadges.push_back({i, badge, badge->GetAlpha()});
  }
}

void TMainMenu::ShowAchievementBadges() {
  Player::TPlayer* player = Game ? Game->GetPlayer() : nullptr;
  const Player::TAchievementsSave* held = player ? player->GetAchievementsSave() : nullptr;
  // A picture control draws in its picture's own colours, which is the white tint; a badge not
  // held has the look the project gives it, whoever held it before.
  for (const TBadge& badge : FBadges)
    badge.Control->SetAlpha(held && held->Flags[badge.Index] ? 1.0f : badge.ProjectAlpha);
}

void TMainMenu::Update(float MoveCount) {
  if (GameMouse) FGuiEngine->SetMousePos(GameMouse->GetMousePos());
  TPHXGameScreenEX::Update(MoveCount);
  if (FSaindo) return;
  ShowFirstWindowAfterTheMessage();
  KeepTheNameBoxFocused();
  if (GameParticles) GameParticles->Update(MoveCount);
  TickCountCreatePlayer += MoveCount;
  if (SorvaneTitleAlpha < 1) SorvaneTitleAlpha += MoveCount;
  if (FSpriteEngine) FSpriteEngine->Move(MoveCount);
}

void TMainMenu::Render() {
  zgl::cam2d_Set(&Camera);
  phxImage::TPHXImage* background = Game ? Game->GetImages()->Find("mainscreen_background") : nullptr;
  if (background) phxImage::DrawCompleto(background, 0, 0, 0, clrWhite, 0, 1, true, phxImage::dfNormal);
  FGuiEngine->Render();
  zgl::cam2d_Set(&Camera);
  if (FSpriteEngine) {
    FSpriteEngine->Draw();
    FSpriteEngine->DrawFrente();
  }
  DrawTransition();
}

void TMainMenu::Hide() {
  if (GameParticles) GameParticles->KillAlive();
  if (Game) GameRoutines::DescarregaImagem(Game->GetImages()->Find("mainscreen_background"));
  TPHXGameScreenEX::Hide();
}

// ---- script functions ---------------------------------------------------------------------------

void TMainMenu::StartGame() {
  Player::TPlayer* player = Game ? Game->GetPlayer() : nullptr;
  if (!player) {
    // The windows that ask for a player were closed without one: Play asks again, so that the
    // menu never stands with nothing but Exit leading on.
    AskForAPlayer(0.2f);
    return;
  }
  if (player->GetTipoJogo() != Player::tjMustDefine) {
    const uint32_t next =
        player->GetActiveLevel() <= 110 ? GameScreens::ScreenMap : GameScreens::ScreenEnding;
    if (!LeaveTo(next, true)) return;
    if (Game->GetMusicSfxEngine()) Game->GetMusicSfxEngine()->FadeOutMusicas(1.0f);
  } else {
    ShowGameModeWindow();
  }
}

void TMainMenu::ShowGameModeWindow() {
  for (const auto& [box, ticked] : FGameModeBoxes) box->SetChecked(ticked);
  FGuiEngine->CenterWindow("formGameMode", true, 0.2f, anFade, true);
}

void TMainMenu::GameModeStartGame() {
  Player::TPlayer* player = Game ? Game->GetPlayer() : nullptr;
  if (!player) return;
  TPHXCheckbox* relaxed = Control<TPHXCheckbox>(FGuiEngine.get(), "cbRelaxed");
  player->SetTipoJogo(relaxed && relaxed->GetChecked() ? Player::tjRelaxed : Player::tjTimed);
  if (!LeaveTo(GameScreens::ScreenHistory, true)) return;
  // The choice is made: the window goes with the menu, which shows a returning player only their
  // corner. Closed at once, since the menu's engine stands still while it fades out.
  if (TPHXControl* mode = Control<TPHXControl>(FGuiEngine.get(), "formGameMode")) mode->SetVisible(false);
}

void TMainMenu::ExitGame() {
  if (!Game) return;
  if (Player::TPlayer* player = Game->GetPlayer()) {
    try {
      player->Save();
    } catch (const std::exception& error) {
      zgl::log_Add(std::string("The player could not be saved: ") + error.what());
    }
  }
  Game->SetSaiDoJogo(true);
}

void TMainMenu::ChangeFullScreen() {
  if (Game) Game->ChangeFullScreen(true);
}

void TMainMenu::ShowError(const std::string& AText) {
  if (TPHXLabel* label = Control<TPHXLabel>(FGuiEngine.get(), "ErrorLabel")) {
    label->SetCaption(phxClasses::Utf8ToUtf16(AText));
  }
  FGuiEngine->CenterWindow("formErrorDialog", true, 0.2f, anMove, true);
}

void TMainMenu::CreateNewPlayer(const std::string& ATyped) {
  if (TickCountCreatePlayer < 1.0f) return;
  TickCountCreatePlayer = 0;
  // Spaces typed before or after the name are no part of it; those inside it are.
  const std::string AName = Trimmed(ATyped);
  if (AName.empty()) {
    ShowError(GameText::Translate("playernameblank"));
    return;
  }
  if (TPHXListBox* list = Control<TPHXListBox>(FGuiEngine.get(), "playerList")) {
    for (const std::string& entry : list->GetItems().Items()) {
      if (SameTextIgnoringCase(entry, AName)) {
        ShowError(GameText::TranslateFormat("alreadyexista", AName));
        return;
      }
    }
  }
  if (!Game) return;
  Game->SetPlayer(nullptr);
  Game->SetPlayer(std::make_unique<Player::TPlayer>(AName));
  FadeOut(FGuiEngine.get(), "formCreatePlayer");
  GreetThePlayer();
  ShowAchievementBadges();
  if (TPHXControl* select = Control<TPHXControl>(FGuiEngine.get(), "formSelectPlayer"))
    select->SetVisible(false);
  SetEnabled(FGuiEngine.get(), "btspCancel", true);
  SetEnabled(FGuiEngine.get(), "btspOk", true);
  SetEnabled(FGuiEngine.get(), "btcpOk", true);
  GameScreenEX::SaveGame();
}

void TMainMenu::SearchPlayers() {
  FilePlayers.clear();
  GameRoutines::SearchFile(SaveGameFolder, "*.sav", false, FilePlayers);
  std::sort(FilePlayers.begin(), FilePlayers.end());
}

void TMainMenu::LoadPlayers() {
  ListPlayers();
  TellDamagedProfiles();
}

bool TMainMenu::TellDamagedProfiles() {
  const std::vector<std::string> damaged = Player::TakeDamagedProfiles();
  if (damaged.empty()) return false;
  std::string names;
  for (const std::string& name : damaged) names += (names.empty() ? "" : ", ") + name;
  ShowError(GameText::TranslateFormat("damagedprofile", names));
  return true;
}

void TMainMenu::ListPlayers() {
  TPHXListBox* list = Control<TPHXListBox>(FGuiEngine.get(), "playerList");
  try {
    SearchPlayers();
    // Rebuilt from the files there are now, so a name never leads to a file that is gone.
    FPlayerList->Clear();
    if (list) list->GetItems().Clear();
    std::vector<std::string> readable;
    for (const std::string& name : FilePlayers) {
      Player::TPlayer profile("");
      // A profile that cannot be read (a damaged one is renamed aside as it is read) is no player
      // to choose: the menu asks for a new one when none is left.
      if (!profile.Load(name + ".sav")) continue;
      readable.push_back(name);
      if (Game) Game->LogWriteBackFailure(profile);
      if (profile.GetName().empty()) continue;
      FPlayerList->Add(profile.GetName(), name + ".sav");
      if (!list) continue;
      list->GetItems().Add(profile.GetName());
      Player::TPlayer* current = Game ? Game->GetPlayer() : nullptr;
      if (current && current->GetName() == profile.GetName())
        list->SetItemIndex(list->GetItems().Count() - 1);
    }
    FilePlayers = std::move(readable);
  } catch (const std::exception& error) {
    zgl::log_Add(std::string("The player list could not be read: ") + error.what());
  }
  SetEnabled(FGuiEngine.get(), "btspCreate", !list || list->GetItems().Count() < MaxPlayers);
  // What a delete greyed comes back once its reason is gone: Delete with more than one player
  // listed, Cancel with a current player to go back to.
  if (list && list->GetItems().Count() > 1) SetEnabled(FGuiEngine.get(), "btspDelete", true);
  if (Game && Game->GetPlayer()) SetEnabled(FGuiEngine.get(), "btspCancel", true);
}

void TMainMenu::SelectPlayer() {
  TPHXListBox* list = Control<TPHXListBox>(FGuiEngine.get(), "playerList");
  const int32_t index = list ? list->GetItemIndex() : -1;
  if (!list || index < 0 || index >= list->GetItems().Count()) {
    ShowError(GameText::TranslateFormat("youmustselectplayer", ""));
    return;
  }
  if (!Game) return;
  const std::string name = list->GetItems().Get(index);
  // The chosen profile is read whole before it replaces the current one: a file that cannot be
  // read leaves the current player (and its file) as it was.
  const std::string fileName = FPlayerList->getFileName(name);
  if (fileName.empty() || !Game->LoadPlayer(fileName)) {
    zgl::log_Add("The profile of " + name + " could not be loaded");
    LoadPlayers();
    return;
  }
  GreetThePlayer();
  ShowAchievementBadges();
  FGuiEngine->HideWindow("formSelectPlayer", 0.2f, anMove);
  GameScreenEX::SaveGame();
}

void TMainMenu::DeletePlayerClick() {
  TPHXListBox* list = Control<TPHXListBox>(FGuiEngine.get(), "playerList");
  if (TPHXLabel* label = Control<TPHXLabel>(FGuiEngine.get(), "ConfirmationMessage")) {
    label->SetCaption(phxClasses::Utf8ToUtf16(
        GameText::TranslateFormat("areyousuredeleteplayer", list ? list->GetText() : "")));
  }
  FGuiEngine->CenterWindow("formConfirmation", true, 0.2f, anMove, true);
}

void TMainMenu::DeletePlayer() {
  TPHXListBox* list = Control<TPHXListBox>(FGuiEngine.get(), "playerList");
  const int32_t index = list ? list->GetItemIndex() : -1;
  if (!list || index < 0 || index >= list->GetItems().Count()) return;
  const std::string name = list->GetItems().Get(index);
  SendTheGreetingAway();
  if (Game) Game->SetPlayer(nullptr);
  ShowAchievementBadges();
  // Only the chosen player's own file goes: a name no longer listed names no file.
  const std::string fileName = FPlayerList->getFileName(name);
  if (IsPlainFileName(fileName)) {
    zgl::file_Remove(SaveGameFolder + "/" + fileName);
  } else {
    zgl::log_Add("No profile file is listed for " + name);
  }
  LoadPlayers();
  const int32_t left = list->GetItems().Count();
  SetEnabled(FGuiEngine.get(), "btspDelete", left > 1);
  FadeOut(FGuiEngine.get(), "formConfirmation");
  if (left == 0) {
    SetEnabled(FGuiEngine.get(), "btspCancel", false);
    SetEnabled(FGuiEngine.get(), "btspOk", false);
  } else {
    list->SetItemIndex(0);
    SetEnabled(FGuiEngine.get(), "btspCancel", false);
  }
}

void TMainMenu::ChangeMusicVolume() {
  if (!Game) return;
  if (TPHXSlider* slider = Control<TPHXSlider>(FGuiEngine.get(), "MusicVolume")) {
    Game->GameSave.MusicVolume = platform::RoundToInt(slider->GetPosition());
  }
  Game->PlayMusic("MainMenuMusic", true, false, 1.0f, 1.0f);
}

void TMainMenu::ChangeSfxVolume() {
  if (!Game) return;
  TPHXSlider* slider = Control<TPHXSlider>(FGuiEngine.get(), "SfxVolume");
  const int32_t volume = slider ? platform::RoundToInt(slider->GetPosition()) : Game->GameSave.SfxVolume;
  if (volume == Game->GameSave.SfxVolume) return;
  Game->SetSFXVolume(volume);
  Game->PlaySfx("sfx_click", 0, 0);
  FGuiEngine->SetSFXVolume(volume / 100.0f);
}

}  // namespace MainMenu

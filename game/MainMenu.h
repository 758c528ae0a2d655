#pragma once
// The main menu (screen 2): the current player, the list of stored profiles with creating,
// choosing and deleting players, the choice of relaxed or timed play, the options window and the
// way out; and its list of stored player profiles.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/GameScreenEX.h"

namespace AsphyreSprite {
class TSpriteEngine;
}
namespace phxGuiEngine {
class TPHXControl;
}
namespace phxGuiControls {
class TPHXWindow;
class TPHXCheckbox;
}  // namespace phxGuiControls

namespace MainMenu {

struct TPlayerRecord {
  std::string Name;      // the profile's player name
  std::string FileName;  // the profile's file name, with ".sav"
};

class TPlayerList {
 public:
  virtual ~TPlayerList() = default;
  void Add(const std::string& AName, const std::string& AFileName);
  void Clear() { FPlayerList.clear(); }
  // The file of the first record whose name equals AName exactly; empty when none.
  std::string getFileName(const std::string& AName) const;
  int32_t GetCount() const { return static_cast<int32_t>(FPlayerList.size()); }

 private:
  std::vector<TPlayerRecord> FPlayerList;
};

// The most profiles the list offers to create.
constexpr int32_t MaxPlayers = 7;
// The badges on the menu's shelf, one per achievement.
constexpr int BadgeCount = 9;

class TMainMenu : public GameScreenEX::TPHXGameScreenEX {
 public:
  TMainMenu(phxTemplate::TPHXScreenManager* Manager, uint32_t Ident, void* Data = nullptr);
  ~TMainMenu() override;

  void Init() override;
  void Shutdown() override;
  void Update(float MoveCount) override;
  void Render() override;
  void Show() override;
  void Hide() override;

  // The script functions (each returns no values to the script).
  void StartGame();
  void GameModeStartGame();
  void ExitGame();
  void ChangeFullScreen();
  void CreateNewPlayer(const std::string& AName);
  void DeletePlayer();
  void LoadPlayers();
  void SelectPlayer();
  void DeletePlayerClick();
  void ChangeMusicVolume();
  void ChangeSfxVolume();

  const std::vector<std::string>& GetFilePlayers() const { return FilePlayers; }
  const TPlayerList& GetPlayerList() const { return *FPlayerList; }
  float GetTickCountCreatePlayer() const { return TickCountCreatePlayer; }
  void SetTickCountCreatePlayer(float Value) { TickCountCreatePlayer = Value; }
  float GetSorvaneTitleAlpha() const { return SorvaneTitleAlpha; }
  phxGuiControls::TPHXWindow* GetGameWindow() const { return FGameWindow; }

 private:
  // The profile files of the save folder, without extension, sorted.
  void SearchPlayers();
  // Fills the list of players from the profile files; LoadPlayers is this and then the telling of
  // damaged profiles.
  void ListPlayers();
  void ShowFirstWindow();
  // Without a current player: the list of stored players to choose from, or the new player's
  // window when none is stored; shown in ShowTime seconds.
  void AskForAPlayer(float ShowTime);
  // Gives the name box the focus while the new player's window is open, so that typing fills it.
  void FocusNameBox();
  void KeepTheNameBoxFocused();
  void ShowError(const std::string& AText);
  // Profiles found damaged (and kept aside) since the player was last told: one line saying so.
  // True when there were some.
  bool TellDamagedProfiles();
  // The first window, held back while the message about damaged profiles is shown.
  void ShowFirstWindowAfterTheMessage();
  void SetPlayerName(const std::string& AName);
  // The current player's name in the corner, which comes in when it is not shown: the greeting
  // and its Change player follow every player made or chosen.
  void GreetThePlayer();
  // With no current player the corner has no one to greet: it fades out with its name emptied,
  // and GreetThePlayer brings it back for the player chosen or made next.
  void SendTheGreetingAway();
  // The shelf's badges as the project gives them, kept before any player lights one.
  void KeepTheBadgesLook();
  // The current player's badges lit, the others as the project gives them; shown with the menu
  // and at every change of player.
  void ShowAchievementBadges();
  // The game-mode window with its boxes ticked as the menu's project has them: each player who
  // must choose meets it as the first one did, never with another player's choice.
  void ShowGameModeWindow();

  float SorvaneTitleAlpha = 0;
  std::vector<std::string> FilePlayers;
  std::unique_ptr<AsphyreSprite::TSpriteEngine> FSpriteEngine;
  phxGuiControls::TPHXWindow* FGameWindow = nullptr;
  float TickCountCreatePlayer = 0;
  bool FFirstWindowWaits = false;
  std::unique_ptr<TPlayerList> FPlayerList;
  phxGuiControls::TPHXCheckbox* cbFullScreen = nullptr;
  struct TBadge {
    int Index;  // of the achievement
    phxGuiEngine::TPHXControl* Control;
    float ProjectAlpha;
  };
  std::vector<TBadge> FBadges;
  // The game-mode window's check boxes and whether the project ticks them.
  std::vector<std::pair<phxGuiControls::TPHXCheckbox*, bool>> FGameModeBoxes;
};

}  // namespace MainMenu

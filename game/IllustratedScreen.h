#pragma once
// The base of the illustrated screens told between the levels (the story, the game over and the
// ending): a page of the screen's own GUI project, loaded anew every time the screen is shown,
// over the story's music, with one button that runs "StartGame". Leaving such a page means the
// player has seen the game's introduction.
#include <cstdint>
#include <memory>
#include <string>

#include "game/GameScreenEX.h"

namespace phxHiddenObject {
class TPHXHiddenObjectGame;
}

namespace IllustratedScreen {

class TIllustratedScreen : public GameScreenEX::TPHXGameScreenEX {
 public:
  // AGuiFile: the page's project, relative to the data folder. ASetsSfxVolume: the page sets its
  // engine's effect volume from the settings when shown.
  TIllustratedScreen(phxTemplate::TPHXScreenManager* Manager, uint32_t Ident, void* Data,
                     std::string AGuiFile, bool ASetsSfxVolume);
  ~TIllustratedScreen() override;

  // The engine, with a game root of its own for the scene engine.
  void Init() override;
  void Shutdown() override;
  void Update(float MoveCount) override;
  void Render() override;
  // The music, then the page's project loaded again, translated, with "StartGame" registered.
  void Show() override;
  // The player has seen the introduction; the game is saved.
  void Hide() override;

  // The script function "StartGame": where the page leads.
  virtual void StartGame() = 0;

  const std::string& GetGuiFile() const { return FGuiFile; }
  phxHiddenObject::TPHXHiddenObjectGame* GetGameRoot() const { return FGameRoot.get(); }

 private:
  std::string FGuiFile;
  bool FSetsSfxVolume;
  std::unique_ptr<phxHiddenObject::TPHXHiddenObjectGame> FGameRoot;
};

}  // namespace IllustratedScreen

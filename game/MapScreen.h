#pragma once
// The map (screen 4): the road of the 110 levels over the world's picture. Each level has a point
// on the road; the head that marks the player pulses on the level just won, its point bursts, and
// the head glides on to the level to play. Holding the left button starts that level.
#include <cstdint>
#include <memory>

#include "game/GameScreenEX.h"

namespace phxHiddenObject {
class TPHXImagem;
}
namespace phxImage {
class TPHXImage;
}
namespace phxPath {
class TPathObject;
}

namespace MapScreen {

// The last level on the map; the active level after it means the whole road is done.
constexpr int32_t UltimoLevel = 110;

// The level the map shows for a player's active level: 1 to 110, or 111 once the road is done.
int32_t ShownLevel(int32_t AActiveLevel);
// The key of a path of AKeyCount keys that stands for level ALevel: key ALevel - 1, or the last
// key when the path holds fewer keys than levels; -1 for a path without keys.
int32_t LevelKey(int32_t ALevel, int32_t AKeyCount);

class Tgamescreen_map : public GameScreenEX::TPHXGameScreenEX {
 public:
  Tgamescreen_map(phxTemplate::TPHXScreenManager* Manager, uint32_t Ident, void* Data = nullptr);
  ~Tgamescreen_map() override;

  void Init() override;
  void Shutdown() override;
  void Update(float MoveCount) override;
  void Render() override;
  void Show() override;
  void Hide() override;

  // The script function "QuitSave": closes the top modal window and leaves to the main menu.
  void QuitSave();

  phxHiddenObject::TPHXImagem* GetPath() const { return FPath; }
  phxImage::TPHXImage* GetHud() const { return FHud; }
  phxPath::TPathObject& GetPathCabeca() const { return *FPathCabeca; }
  float GetExplodeTickCount() const { return ExplodeTickCount; }
  int32_t GetActiveLevel() const { return ActiveLevel; }
  float GetTickCount() const { return FTickCount; }
  // The first key drawn as a level's point: the points of the levels won before the previous one
  // are gone.
  int32_t FirstPointKey() const;

 private:
  int32_t KeyCount() const;
  void StartHead(int32_t AStartKey, int32_t ATargetKey);
  void ShowLevelLabels();
  void BurstPreviousLevel();

  phxHiddenObject::TPHXImagem* FPath = nullptr;
  phxImage::TPHXImage* FHud = nullptr;
  std::unique_ptr<phxPath::TPathObject> FPathCabeca;
  float ExplodeTickCount = 0;
  int32_t ActiveLevel = 1;
  float FTickCount = 0;
};

// The map screen, once it is registered.
extern Tgamescreen_map* FMap;

}  // namespace MapScreen

#pragma once
// What the level screen holds of the match-3 game: the engine owns the board and the sprite
// engine in which every board sprite lives, advances and draws the board each frame with a speed
// factor, and loads and saves levels. The same class carries a level editor that the game never
// switches on: tile and object placement by mouse, a grid overlay, the token-set selector and
// board shifts.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DevuredLib/AsphyreSprite.h"
#include "DevuredLib/phxParticle.h"
#include "DevuredLib/phxTypes.h"
#include "game/Board.h"

namespace phxFont {
class TPHXFontList;
}
namespace phxImage {
class TPHXImageList;
}

namespace Match3Engine {

using namespace phxTypes;
using Board::TBoard;
using Board::TBoardTab;

enum TLevelEditorOperation {
  loCreateTile = 0,
  loDeleteTile = 1,
  loTokenSpecial1 = 2,
  loTokenSpecial2 = 3,
  loSpawn = 4,
  loTokenStandard = 5,
  loTokenPuzzle = 6,
  loTokenCage = 7,
  loTokenChain = 8,
  loTokenRoot = 9,
  loTokenIce = 10,
  loTokenRock = 11,
  loTokenBox1 = 12,
  loTokenBox2 = 13,
  loTokenBoxBomb = 14,
  loTokenMetal = 15,
  loTokenPowerBonus = 16,
  loEmpty = 17
};

class TMatch3Engine : public Board::TBoardHost {
 public:
  TMatch3Engine(phxFont::TPHXFontList* AFonts, phxImage::TPHXImageList* AImages, bool ALevelEditor,
                bool ALevelEditorTest);
  ~TMatch3Engine() override;
  TMatch3Engine(const TMatch3Engine&) = delete;
  TMatch3Engine& operator=(const TMatch3Engine&) = delete;

  // ---- the frame ----
  // The board's frame and the particles, with MoveCount x the speed factor.
  void DoMove(float MoveCount);
  void DoDraw();
  void DoDrawFrente();
  void DrawLevelEditor();

  // ---- levels ----
  // Reads a ".lvl" file into a new board. A file that cannot be opened or read, or that the game
  // cannot play, raises its error and leaves the board that was there.
  void LoadLevel(const std::string& ALevelName);
  // Writes the board as a ".lvl" file (through a temporary file).
  void SaveLevel(const std::string& ALevelName);
  // Loads "levels/level<n>.lvl" (or "levels/Level<n>.lvl") of the data folder for the active level.
  void StartGame();

  TBoardTab* getBoardTabAt(int32_t AX, int32_t AY) const;

  // ---- the editor's mouse ----
  virtual void MouseMoved(int32_t X, int32_t Y);
  // Left button 0, any other the right; the cell acted on, or none.
  virtual TBoardTab* MousePressed(int32_t X, int32_t Y, int32_t MouseButton);
  void MouseReleased(int32_t X, int32_t Y, int32_t Button);
  // The token-set selector's boxes: each token pattern of the board image and its box.
  std::vector<std::pair<std::string, TRectf>> CaixasDoSeletor() const;

  // ---- TBoardHost ----
  AsphyreSprite::TSpriteEngine* GetMatch3SpriteEngine() override { return FMatch3SpriteEngine.get(); }
  bool GetLevelEditor() const override { return FLevelEditor; }
  bool GetLevelEditorTest() const override { return FLevelEditorTest; }
  bool GetHideToken() const override { return FHideToken; }
  bool GetHidePath() const override { return FHidePath; }
  bool GetHideSpecial() const override { return FHideSpecial; }
  phxHiddenObject::TPHXGuiEngineEX* GetGuiEngine() const override { return FGuiEngine; }
  // Hides the cell and clears its borders, spawn, special layers, shape and object; the board's
  // frame is then chosen again.
  void DeleteBoardTab(TBoardTab* ABoardTab) override;
  void DrawBoardTabLevelEditor(TBoardTab* ABoardTab) override;

  // ---- properties ----
  int32_t GetActiveLevel() const { return FActiveLevel; }
  void SetActiveLevel(int32_t Value) { FActiveLevel = Value; }
  TBoard* GetBoard() const { return FBoard.get(); }
  void SetBoard(std::unique_ptr<TBoard> Value) { FBoard = std::move(Value); }
  TVector2i GetMousePos() const { return FMousePos; }
  phxFont::TPHXFontList* GetFonts() const { return FFonts; }
  void SetFonts(phxFont::TPHXFontList* Value) { FFonts = Value; }
  phxImage::TPHXImageList* GetImages() const { return FImages; }
  void SetImages(phxImage::TPHXImageList* Value) { FImages = Value; }
  void SetGuiEngine(phxHiddenObject::TPHXGuiEngineEX* Value) { FGuiEngine = Value; }
  phxParticle::TPHXParticleManager* GetParticles() const { return FParticles; }
  void SetMatch3SpriteEngine(std::unique_ptr<AsphyreSprite::TSpriteEngine> Value) {
    FMatch3SpriteEngine = std::move(Value);
  }
  float GetVelocidade() const { return FVelocidade; }
  void SetVelocidade(float Value) { FVelocidade = Value; }
  void SetHideToken(bool Value) { FHideToken = Value; }
  void SetHidePath(bool Value) { FHidePath = Value; }
  void SetHideSpecial(bool Value) { FHideSpecial = Value; }
  bool GetPaused() const { return FPaused; }
  void SetPaused(bool Value) { FPaused = Value; }
  // Also switches the grid on.
  void SetLevelEditor(bool Value);
  void SetLevelEditorTest(bool Value) { FLevelEditorTest = Value; }
  TLevelEditorOperation GetOperation() const { return FOperation; }
  void SetOperation(TLevelEditorOperation Value) { FOperation = Value; }
  bool GetShowGrid() const { return FShowGrid; }
  void SetShowGrid(bool Value) { FShowGrid = Value; }
  bool GetSelectAvailabeTokens() const { return FSelectAvailabeTokens; }
  // Closing the selector removes the board's tokens whose colour is no longer usable.
  void SetSelectAvailabeTokens(bool Value);
  bool GetMouseLeftDown() const { return FMouseLeftDown; }
  void SetMouseLeftDown(bool Value) { FMouseLeftDown = Value; }
  bool GetMouseLeftReleased() const { return FMouseLeftReleased; }
  void SetMouseLeftReleased(bool Value) { FMouseLeftReleased = Value; }
  bool GetMouseRightDown() const { return FMouseRightDown; }
  void SetMouseRightDown(bool Value) { FMouseRightDown = Value; }
  const std::string& GetPath() const { return FPath; }
  void SetPath(const std::string& Value) { FPath = Value; }
  void* GetLevel() const { return FLevel; }
  void SetLevel(void* Value) { FLevel = Value; }
  bool GetPrecisaAparecerBarra() const { return FPrecisaAparecerBarra; }
  void SetPrecisaAparecerBarra(bool Value) { FPrecisaAparecerBarra = Value; }

 private:
  // A cell away from the grid's outer ring.
  bool CelulaInterna(const TBoardTab* ATab) const;
  void RecalculaBordas();
  void LiberaMortos();
  // The press of an editor operation on a cell.
  void Aplica(TBoardTab* ATab, bool AEsquerdo);
  // The lock operations: a token made when needed, then the lock one stage up.
  void AplicaTrava(TBoardTab* ATab, TLevelEditorOperation AOperacao);
  void ArrastaEm(TBoardTab* ATab, bool AEsquerdo);

  int32_t FActiveLevel = 1;
  // The sprite engine outlives the board: the board's sprites are freed through it.
  std::unique_ptr<AsphyreSprite::TSpriteEngine> FMatch3SpriteEngine;
  std::unique_ptr<TBoard> FBoard;
  TVector2i FMousePos{0, 0};
  phxFont::TPHXFontList* FFonts = nullptr;
  phxImage::TPHXImageList* FImages = nullptr;
  phxHiddenObject::TPHXGuiEngineEX* FGuiEngine = nullptr;
  phxParticle::TPHXParticleManager* FParticles = nullptr;
  std::unique_ptr<phxParticle::TPHXParticleManager> FOwnParticles;
  float FVelocidade = 1.0f;
  bool FHideToken = false;
  bool FHidePath = false;
  bool FHideSpecial = false;
  bool FPaused = false;
  bool FLevelEditor = false;
  bool FLevelEditorTest = false;
  TLevelEditorOperation FOperation = loCreateTile;
  bool FShowGrid = false;
  bool FSelectAvailabeTokens = false;
  bool FMouseLeftDown = false;
  bool FMouseLeftReleased = true;
  bool FMouseRightDown = false;
  TBoardTab* FUltimoOperacaoMouseMoveTab = nullptr;
  std::string FPath;
  void* FLevel = nullptr;
  bool FPrecisaAparecerBarra = false;
};

}  // namespace Match3Engine

#pragma once
// The entries of the credits roll: translated lines and logo pictures, laid out one under another
// and moved up together by the scroll offset CreditsY.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/zgl_grid_2d.h"
#include "engine/zgl_textures.h"
#include "game/GameScreenEX.h"

namespace CreditsScreen {

enum TCreditsAlign : uint8_t { caLeft = 0, caCenter = 1, caRight = 2, ca1 = 3, ca2 = 4, ca3 = 5, ca4 = 6 };

// The vertical scroll offset added to every entry, and the layout position while entries are added.
extern double CreditsY;
extern double PosicaoY;

class TCredits {
 public:
  virtual ~TCredits() = default;
  virtual void Draw() {}
  int32_t GetX() const { return FX; }

 protected:
  int32_t FX = 0;
};

class TCreditsTexto : public TCredits {
 public:
  // A "*" in the text makes it white instead of yellow (the first one is removed); lines are
  // measured with DefaultFont and a centred line wider than the screen is shrunk to fit.
  TCreditsTexto(int32_t AY, TCreditsAlign Align, const std::string& ATexto);
  void Draw() override;
  // The line's position with the scroll offset, rounded.
  int32_t GetY() const;
  void SetY(int32_t Value) { FY = Value; }
  const std::string& GetTexto() const { return FTexto; }
  int32_t GetColor() const { return FColor; }
  float GetScale() const { return FScale; }

 private:
  std::string FTexto;
  int32_t FColor = 2;  // 1 white, 2 yellow
  int32_t FY = 0;
  float FScale = 1.0f;
};

class TCreditsImagem : public TCredits {
 public:
  // Type 0..6 chooses the picture's column.
  TCreditsImagem(int32_t AY, uint8_t AType, zgl::zglPTexture ATexture);
  void Draw() override;
  int32_t GetY() const { return FY; }
  void SetY(int32_t Value) { FY = Value; }

 private:
  zgl::zglPTexture FImagem;
  int32_t FY = 0;
};

// Moves the layout position down by AGap, puts the entry there and appends it to the list.
void AdicionaCredito(std::vector<std::unique_ptr<TCredits>>& List, std::unique_ptr<TCreditsTexto> Entry,
                     int32_t AGap);

// The credits screen (screen 9): translated lines and logo pictures roll up over a waving logo at
// 55 pixels a second, between black bands; a press of the left button returns to the screen that
// opened it, which is shown anew or, when the credits were opened over it, uncovered as it stood.
// It has no GUI engine.
class TSCREEN_CREDITS : public GameScreenEX::TPHXGameScreenEX {
 public:
  TSCREEN_CREDITS(phxTemplate::TPHXScreenManager* Manager, uint32_t Ident, void* Data = nullptr);
  ~TSCREEN_CREDITS() override;

  void Init() override;
  void Shutdown() override;
  void Update(float MoveCount) override;
  void Render() override;
  // Builds the roll anew: the pictures and the entries, from the top.
  void Show() override;
  void Hide() override;

  const std::vector<std::unique_ptr<TCredits>>& GetCreditsLists() const { return FCreditsLists; }
  TCreditsTexto* GetUltimoCredito() const { return FUltimoCredito; }
  float GetAlpha() const { return FAlpha; }
  int32_t GetAlphaUD() const { return FAlphaUD; }

 private:
  void FreeTextures();
  // Back to the screen that opened the credits (TelaVoltaCreditos).
  void ReturnToTheOpener();
  // Once the credits have left: the screen they were opened over, when it is the one on top.
  void UncoverTheOpener();

  zgl::zglPTexture bk = nullptr;
  zgl::zglPTexture Logo = nullptr;
  // The credit pictures A to F.
  zgl::zglPTexture FPictures[6] = {};
  std::vector<std::unique_ptr<TCredits>> FCreditsLists;
  float FTickCount = 0;
  float FTickCountAnimacao = 0;
  int32_t FImagem = 1;
  zgl::zglTGrid2D Grid;
  float FAlpha = 0;
  TCreditsTexto* FUltimoCredito = nullptr;
  int32_t FAlphaUD = 1;
};

}  // namespace CreditsScreen

#pragma once
// A cell of the board and the sprite base every board sprite shares.
//
// TBufferSprite knows its board and keeps the bottom-right corner of its cell (its position plus
// one cell), where patterns are drawn from so that a pattern larger than a cell overhangs up and
// to the left. TBoardTab is one cell: part of the playing area (visible) or a hole; a hole next
// to the playing area draws the board's frame. A visible cell may hold one board object, be a
// spawn cell, carry special layers the player must break, and plays its appear, vanish and focus
// animations. It also answers the questions the falling rules ask.
#include <cstdint>
#include <memory>
#include <string>

#include "DevuredLib/AsphyreSprite.h"
#include "DevuredLib/phxParticle.h"
#include "DevuredLib/phxPath.h"
#include "DevuredLib/phxTypes.h"
#include "game/Board.h"
#include "game/GameRoutines.h"

namespace phxStreams {
class TStream;
}
namespace LevelFile {
struct TLevelCell;
}

namespace Board {

class TBufferSprite : public TSprite {
 public:
  TBufferSprite(TSprite* AParent, TBoard* ABoard) : TSprite(AParent), FBoard(ABoard) {}

  void doMove(float MoveCount) override;

  TBoard* GetBoard() const { return FBoard; }
  void SetBoard(TBoard* Value) { FBoard = Value; }
  float GetBufferX() const { return FBufferX; }
  float GetBufferY() const { return FBufferY; }
  // Truncate(X + pattern width / 2), truncate(Y + pattern height / 2).
  int32_t GetCenterX() const;
  int32_t GetCenterY() const;
  // The game cursor inside (round(X), round(Y), pattern width, pattern height).
  bool getMouseInRect() const;

 protected:
  // Recomputes the buffered corner from the current position.
  void AtualizaBuffer();

  TBoard* FBoard = nullptr;
  float FBufferX = 0;
  float FBufferY = 0;
};

// The shape of a path cell; any value but btNormal counts as a path cell.
enum TTipoBoardTab {
  btNormal = 0,
  btH = 1,
  btV = 2,
  btL1 = 3,
  btL2 = 4,
  btL3 = 5,
  btL4 = 6,
  btI1 = 7,
  btI2 = 8,
  btI3 = 9,
  btI4 = 10,
  btU1 = 11,
  btU2 = 12,
  btU3 = 13,
  btU4 = 14,
  btE = 15
};
enum TTabPathState { tsNone = 0, tsKey = 1, tsChest = 2, tsTeleport1 = 3, tsTeleport2 = 4 };

// Makes the obstacle an editor operation places in a cell: the game's own obstacles
// (BoardObstacles) unless another factory is set; none places nothing.
enum TTipoObstaculo { toBox, toBoxBomb, toRock, toMetal };
using TCriaObstaculo = TBoardObject* (*)(TTipoObstaculo ATipo, TBoardTab* ATab, int32_t AForca);
// Sets the factory and gives back the one it replaces, so that whoever sets one can put it back.
TCriaObstaculo SetCriaObstaculo(TCriaObstaculo AFactory);
// The obstacle through the factory in use; none without a factory.
TBoardObject* FabricaObstaculo(TTipoObstaculo ATipo, TBoardTab* ATab, int32_t AForca);

class TBoardTab : public TBufferSprite {
 public:
  TBoardTab(TSprite* ASprite, int32_t ALinha, int32_t AColuna, TBoard* ABoard);
  ~TBoardTab() override;

  void doDraw() override;
  void doDrawFrente() override;
  void doDrawCamera() override;
  void doDrawCameraFrente() override;
  void doMove(float MoveCount) override;

  // The cell record of a level file: its kind, frame pieces, special layers and preset object.
  void LoadFromStream(phxStreams::TStream& AStream);
  void SaveToStream(phxStreams::TStream& AStream) const;
  void AplicaRegistro(const LevelFile::TLevelCell& ACell);
  LevelFile::TLevelCell Registro() const;

  // Contents: only the cell's side of the link.
  void AnexaBoardToken(TBoardObject* ABoardToken) { FBoardToken = ABoardToken; }
  void DesanexaBoardToken() { FBoardToken = nullptr; }
  bool GetTemObjeto() const { return FBoardToken != nullptr; }
  bool GetTemBoardObject() const { return FBoardToken != nullptr; }
  bool GetTemBoardToken() const;

  void GetCentro(TVector2f& ACentro) const;
  void GetPosicao(TVector2i& APosicao) const { APosicao = Vector2i(FColuna, FLinha); }
  void GetPosicaoXY(TVector2f& APosicao) const;
  void GetTabBounds(TRectf& ABounds) const;

  // The game cursor inside (truncate(X), truncate(Y), pattern width, pattern height).
  bool GetMouseEmCima() const;
  bool MouseEstaEmCima() const { return GetMouseEmCima(); }
  void SetMouseInside(bool Value);

  void SetColuna(int32_t Value);
  void SetLinha(int32_t Value);
  void SetBorda1(const std::string& Value);
  void SetBorda2(const std::string& Value);
  void SetTipo(TTipoBoardTab Value);
  void ChangeTipoPattern();
  // Keeps the count only when the image has its "token_special_" pattern, else 0.
  void SetTokenSpecial(int32_t Value);
  void SetEmptyAtStart(bool Value) { FEmptyAtStart = Value; }
  void SetFocoAlpha(std::unique_ptr<GameRoutines::TValorSobeDesce> Value) { FFocoAlpha = std::move(Value); }
  void SetFocusedAlpha(float Value) { FFocusedAlpha = Value; }
  void SetMostrouPath(bool Value) { FMostrouPath = Value; }
  void SetPathTabStart(TTabPathState Value) { FPathTabStart = Value; }
  void SetQuebrouAlgoAgora(bool Value) { FQuebrouAlgoAgora = Value; }
  void SetQuina1(bool Value) { FQuina1 = Value; }
  void SetQuina2(bool Value) { FQuina2 = Value; }
  void SetQuina3(bool Value) { FQuina3 = Value; }
  void SetQuina4(bool Value) { FQuina4 = Value; }
  void SetSpawn(bool Value) { FSpawn = Value; }
  void SetTravadoCairCoisas(bool Value) { FTravadoCairCoisas = Value; }
  void SetEstaFocadoEspecial(bool Value) { FEstaFocadoEspecial = Value; }
  void SetUltimoObjetoCriado(TBoardObject* Value) { FUltimoObjetoCriado = Value; }
  void SetNasceuComToken(bool Value) { FNasceuComToken = Value; }
  void SetParticulasAtiva(TPHXParticleSystem* Value) { FParticulasAtiva = Value; }

  // Takes the other cell's visibility, frame pieces, special layers, spawn, empty-at-start and
  // shape, as they are (the editor's board shifts).
  void CopiaPropriedades(const TBoardTab& AOutra);
  void Aparece() { FAlpha = 0; }
  void Glow(float AWait);
  void Limpa();
  void LimpaTokenBorda();
  void ChangeBox(int32_t AForca);
  void ChangeBoxBomb();
  void ChangePedra();
  void ChangeMetal();
  void ChangePecaPadrao(bool ARandomToken);
  void CriaObjeto();
  bool QuebraOuExploderSePrecisar();
  void QuebraSpecialTokenSeTiver();
  void SetAparecendo(bool Value);
  void SetSumindo(bool Value);
  void MoveTo(int32_t AColuna, int32_t ALinha);
  void MostraPath();
  void DrawFoco();
  void CriaTokenPoder();

  // ---- falling questions ----
  bool getTemTokenNaoPodeCair() const;
  bool getNaoPodeCairCoisasAgora() const;
  bool GetPodeCairAqui() const;
  bool GetPodeCairMaisJaTemObjeto() const;
  bool GetPodeCairObjetoVerticalmente() const;
  bool getPodeReceberEscorrendoLaterais();
  bool TemSpawnAcima(int32_t AColuna, int32_t ALinha) const;
  bool GetEstaNoFocoDoPoder() const { return FBoard && FBoard->GetEstaNoFocoDoPoder(this); }

  int32_t GetColuna() const { return FColuna; }
  int32_t GetLinha() const { return FLinha; }
  int32_t GetColunaPara() const { return FColunaPara; }
  int32_t GetLinhaPara() const { return FLinhaPara; }
  TBoardObject* GetBoardToken() const { return FBoardToken; }
  bool GetSpawn() const { return FSpawn; }
  bool GetEmptyAtStart() const { return FEmptyAtStart; }
  bool GetNasceuComToken() const { return FNasceuComToken; }
  TTipoBoardTab GetTipo() const { return FTipo; }
  TTabPathState GetPathTabStart() const { return FPathTabStart; }
  int32_t GetTokenSpecial() const { return FTokenSpecial; }
  bool GetTravadoCairCoisas() const { return FTravadoCairCoisas; }
  TPHXParticleSystem* GetParticulasAtiva() const { return FParticulasAtiva; }
  TBoardObject* GetUltimoObjetoCriado() const { return FUltimoObjetoCriado; }
  bool GetQuebrouAlgoAgora() const { return FQuebrouAlgoAgora; }
  const std::string& GetBorda1() const { return FBorda1; }
  const std::string& GetBorda2() const { return FBorda2; }
  bool GetQuina1() const { return FQuina1; }
  bool GetQuina2() const { return FQuina2; }
  bool GetQuina3() const { return FQuina3; }
  bool GetQuina4() const { return FQuina4; }
  float GetAlpha() const { return FAlpha; }
  bool GetAparecendo() const { return FAparecendo; }
  bool GetSumindo() const { return FSumindo; }
  bool GetMovendo() const { return FMovendo; }
  TPathObject& GetTabAparecePath() { return *FTabAparecePath; }
  float GetRotacao() const { return FRotacao; }
  bool GetMostrouPath() const { return FMostrouPath; }
  bool GetMouseInside() const { return FMouseInside; }
  bool GetEstaFocadoEspecial() const { return FEstaFocadoEspecial; }
  float GetFocusedAlpha() const { return FFocusedAlpha; }
  float GetGlowTime() const { return FGlowTime; }
  float GetGlowEscalaValue() const { return FGlowEscalaValue; }
  int32_t GetBorda1Index() const { return Borda1Index; }
  int32_t GetBorda2Index() const { return Borda2Index; }

  // The one-character reason of the last sliding test.
  std::string MotivoEscorrer;

 private:
  // Whether the focus highlight counts this cell as focused.
  bool EstaFocado() const;
  int32_t IndiceDoPadrao(const std::string& AName) const;
  // Draws a pattern of the board image with its bottom-right corner at the buffered corner.
  void DesenhaNoCanto(int32_t APatternIndex, const TColor4f& AColor, float AAngle,
                      phxImage::TDrawEffect AEffect) const;
  void ReiniciaPath();

  int32_t FColuna = 0;
  int32_t FLinha = 0;
  int32_t FColunaPara = 0;
  int32_t FLinhaPara = 0;
  TBoardObject* FBoardToken = nullptr;
  bool FSpawn = false;
  bool FEmptyAtStart = false;
  bool FNasceuComToken = false;
  TTipoBoardTab FTipo = btNormal;
  TTabPathState FPathTabStart = tsNone;
  int32_t FTokenSpecial = 0;
  bool FTravadoCairCoisas = false;
  TPHXParticleSystem* FParticulasAtiva = nullptr;
  TBoardObject* FUltimoObjetoCriado = nullptr;
  bool FQuebrouAlgoAgora = false;
  std::string FBorda1;
  std::string FBorda2;
  bool FQuina1 = false, FQuina2 = false, FQuina3 = false, FQuina4 = false;
  float FAlpha = 255;
  bool FAparecendo = false;
  bool FSumindo = false;
  bool FMovendo = false;
  std::unique_ptr<TPathObject> FTabAparecePath;
  float FRotacao = 0;
  float FRotacaoAntesMostraPath = 0;
  bool FMostrouPath = false;
  bool FMouseInside = false;
  bool FEstaFocadoEspecial = false;
  float FFocusedAlpha = 0;
  std::unique_ptr<GameRoutines::TValorSobeDesce> FFocoAlpha;
  float FGlowTime = 0;
  float FGlowTickCount = 0;
  float FGlowEscalaValue = 0;
  float FAcabouEntrarRotacao = 0;

  int32_t FTokenStdPatternIndex = -1;
  int32_t FTabFocusedPatternIndex = -1;
  int32_t TokenSpecial1Index = -1;
  int32_t TokenSpecial2Index = -1;
  int32_t TokenForceField1Index = -1;
  int32_t TokenForceField2Index = -1;
  int32_t Quina1Index = -1;
  int32_t Quina2Index = -1;
  int32_t Quina3Index = -1;
  int32_t Quina4Index = -1;
  int32_t Borda1Index = -1;
  int32_t Borda2Index = -1;
};

}  // namespace Board

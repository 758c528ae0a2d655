#pragma once
// Everything that occupies a board cell: a sprite of the board's sprite engine attached to one
// cell, which glides into the cell it is given, bounces when it lands, may carry locks, dies with
// a shrink and leaves a score pop-up. Tokens and obstacles derive from it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/AsphyreSprite.h"
#include "DevuredLib/phxParticle.h"
#include "DevuredLib/phxPath.h"
#include "game/BoardTab.h"

namespace phxStreams {
class TStream;
}

namespace Board {

// What an object is, for the rules that treat kinds of occupant differently. Each class answers
// its own kind; a bomb box is also a box.
enum TBoardObjectKind {
  bokObjeto,
  bokToken,
  bokBox,
  bokBoxBomb,
  bokRock,
  bokMetal,
  bokPathObstaculo,
  bokBomb,
  bokObstaculo
};

class TBoardObject : public TBufferSprite {
 public:
  TBoardObject(TBoard* ABoard, TSprite* AParent, int32_t AColuna, int32_t ALinha);
  ~TBoardObject() override;

  void doDraw() override;
  void doDrawFrente() override {}
  void doDrawCamera() override {}
  void doDrawCameraFrente() override {}
  void doMove(float MoveCount) override;

  // ---- virtual operations ----
  virtual bool GetEstaPreso() const { return FForceField > 0 || FRoot > 0 || FIce > 0; }
  virtual bool GetEstaPresoCompleto() const { return GetEstaPreso() || FCage > 0; }
  virtual bool GetPodeCair() const;
  virtual bool GetPodeFormarPares() const { return false; }
  virtual bool GetPodeFormarParesENaoEstaPreso() const;
  virtual bool GetPodeMorrer() const { return !FMorrendo && !FFazendoShuffle; }
  virtual bool GetPodeSelecionar() const { return !FMorrendo && !FMorrendoComPedra && !FFazendoShuffle; }
  virtual void SetMorrendo(bool Value);
  virtual void Explode();
  virtual void Mata(int32_t ATipoExplosao, bool ACriaMana, bool AQuebraCoisasPerto, bool AQuebraCoisa);
  virtual void MorreAgora();
  virtual bool PodeFocar() const;
  virtual void RotacionaDireita() {}
  virtual void RotacionaEsquerda() {}
  virtual bool QuebraAlgumaCoisa() { return false; }
  // The object's kind (see TBoardObjectKind).
  virtual TBoardObjectKind GetKind() const { return bokObjeto; }
  // One hit on an obstacle; false (and nothing) for an object that is not one.
  virtual bool QuebraObstaculo() { return false; }
  // The object's own record in a level file; the base object has none.
  virtual void LoadFromStream(phxStreams::TStream& AStream) {}
  virtual void SaveToStream(phxStreams::TStream& AStream) const {}

  bool IsToken() const { return GetKind() == bokToken; }
  bool IsBox() const { return GetKind() == bokBox || GetKind() == bokBoxBomb; }

  // ---- non-virtual queries ----
  bool GetPrecisaCair() const;
  // Both run lists without repeats, without dead or shuffling members; empty while shuffling.
  std::vector<TBoardObject*> GetTodosCombinados() const;
  float GetAlphaMaster() const;
  bool TemOndeCair() const;

  // ---- operations ----
  void SetTipoToken(int32_t N);
  // No colour and no pattern: a token of random colour, which a level file does not store.
  void SetCorAleatoria() {
    FTipoToken = -1;
    SetPatternName("");
  }
  void SetAnexadoEm(TBoardTab* ATab);
  // Drops every link to a cell that is going away.
  void EsqueceCelula(TBoardTab* ATab);
  void Desanexa();
  void MovePara(int32_t AColuna, int32_t ALinha);
  void SetEmMovimento(bool V);
  void SetAcabouDeParar(bool V);
  void SetEmFoco(bool V);
  void SetFazendoSwapCom(TBoardObject* P);
  void SetTravadoFazendoOperacao(bool V) { FTravadoFazendoOperacao = V; }
  // Clears the focus flag without telling the board.
  void LimpaFoco() { FEmFoco = false; }
  void SetCage(int32_t N);
  void SetIce(int32_t N);
  void SetRoot(int32_t N);
  void SetForceField(int32_t N);
  void Derruba();
  void VerifcaCoisasPertoquePrecisaQuebrar(bool AQuebraSpecialToken);
  void CriaAnimacaoScore();

  void SetAlpha(float Value) { FAlpha = Value; }
  void SetAngle(float Value) { FAngle = Value; }
  void SetEscala(float Value) { FEscala = Value; }
  void SetMorrendoSpeed(float Value) { FMorrendoSpeed = Value; }
  void SetOffSet(const TVector3f& Value) { FOffSet = Value; }
  void SetCriadoPor(TBoardTab* Value) { FCriadoPor = Value; }
  void SetCombinandoComColuna(const std::vector<TBoardObject*>& Value) { FCombinandoComColuna = Value; }
  void SetCombinandoComLinha(const std::vector<TBoardObject*>& Value) { FCombinandoComLinha = Value; }
  void SetCreateScoreAnimation(bool Value) { FCreateScoreAnimation = Value; }
  void SetFazendoShuffle(bool Value) { FFazendoShuffle = Value; }
  void SetMorrendoComPedra(bool Value) { FMorrendoComPedra = Value; }
  void SetPodeFazerShuffle(bool Value) { FPodeFazerShuffle = Value; }
  void SetUtimoQuebraIndex(int32_t Value) { FUtimoQuebraIndex = Value; }
  void SetAlphaMaster(float Value) {}
  // Replaces the pattern: the sprite's name and index in the board image.
  void SetPattern(const std::string& AName) { SetPatternName(AName); }

  TBoardTab* GetAnexadoEm() const { return FAnexadoEm; }
  TBoardTab* GetAnexadoEmAntesMorrer() const { return FAnexadoEmAntesMorrer; }
  bool GetAcabouDeParar() const { return FAcabouDeParar; }
  float GetAlpha() const { return FAlpha; }
  float GetAngle() const { return FAngle; }
  bool GetArrumaRotacao() const { return FArrumaRotacao; }
  float GetArrumaRotacaoAngulo() const { return FArrumaRotacaoAngulo; }
  int32_t GetCage() const { return FCage; }
  int32_t GetForceField() const { return FForceField; }
  int32_t GetIce() const { return FIce; }
  int32_t GetRoot() const { return FRoot; }
  int32_t GetTokenCageIndex() const { return FTokenCageIndex; }
  std::vector<TBoardObject*>& CombinandoComColuna() { return FCombinandoComColuna; }
  std::vector<TBoardObject*>& CombinandoComLinha() { return FCombinandoComLinha; }
  TBoardTab* GetCriadoPor() const { return FCriadoPor; }
  bool GetEmFoco() const { return FEmFoco; }
  bool GetEmMovimento() const { return FEmMovimento; }
  float GetEscala() const { return FEscala; }
  bool GetFazendoShuffle() const { return FFazendoShuffle; }
  TBoardObject* GetFazendoSwapCom() const { return FFazendoSwapCom; }
  bool GetMorrendo() const { return FMorrendo; }
  bool GetMorrendoComPedra() const { return FMorrendoComPedra; }
  float GetMorrendoSpeed() const { return FMorrendoSpeed; }
  int32_t GetMoveXSpeed() const { return FMoveXSpeed; }
  int32_t GetMoveYSpeed() const { return FMoveYSpeed; }
  TPathObject& GetPath() { return *FPath; }
  const TPathObject& GetPath() const { return *FPath; }
  bool GetQuicando() const { return FQuicando; }
  TPathObject& GetQuica() { return *FQuica; }
  float GetTamanhoQuedaY() const { return FTamanhoQuedaY; }
  int32_t GetTipoToken() const { return FTipoToken; }
  bool GetTravadoFazendoOperacao() const { return FTravadoFazendoOperacao; }
  bool GetPodeFazerShuffle() const { return FPodeFazerShuffle; }
  bool GetCreateScoreAnimation() const { return FCreateScoreAnimation; }
  int32_t GetUtimoQuebraIndex() const { return FUtimoQuebraIndex; }
  AsphyreSprite::TShineSprite* GetShineSprite() const { return FShineSprite; }
  void SetShineSprite(AsphyreSprite::TShineSprite* Value) { FShineSprite = Value; }

  TPHXParticleSystem* Particulas = nullptr;

 protected:
  // Sets a lock stage: kept when the image has PatternPrefix + stage, else 1 in the editor and 0
  // in play; returns the stage kept.
  int32_t AjustaTrava(int32_t N, const std::string& PatternPrefix) const;
  // Glides towards the attached cell at the glide speed, snapping and landing on arrival.
  void DeslizaVertical(float MoveCount);
  void DeslizaHorizontal(float MoveCount);

  TBoardTab* FAnexadoEm = nullptr;
  TBoardTab* FAnexadoEmAntesMorrer = nullptr;
  bool FAcabouDeParar = false;
  float FAlpha = 255;
  float FAngle = 0;
  bool FArrumaRotacao = false;
  float FArrumaRotacaoAngulo = 0;
  int32_t FCage = 0, FForceField = 0, FIce = 0, FRoot = 0;
  int32_t FTokenCageIndex = -1, FTokenChainIndex = -1, FTokenIceIndex = -1, FTokenRootIndex = -1;
  std::vector<TBoardObject*> FCombinandoComColuna;
  std::vector<TBoardObject*> FCombinandoComLinha;
  TBoardTab* FCriadoPor = nullptr;
  bool FEmFoco = false;
  bool FEmMovimento = false;
  float FEscala = 1;
  bool FFazendoShuffle = false;
  TBoardObject* FFazendoSwapCom = nullptr;
  bool FMorrendo = false;
  bool FMorrendoComPedra = false;
  float FMorrendoSpeed = 10;
  float FAparecendoSpeed = 30;
  int32_t FMoveXSpeed = 0, FMoveYSpeed = 0;
  TVector3f FOffSet{0, 0, 1};
  std::unique_ptr<TPathObject> FPath;
  std::unique_ptr<TPathObject> FQuica;
  bool FQuicando = false;
  float FTamanhoQuedaY = 0;
  int32_t FTipoToken = 0;
  bool FTravadoFazendoOperacao = false;
  float FTravadoFazendoOperadoTickCount = 0;
  bool FCreateScoreAnimation = true;
  bool FPodeFazerShuffle = true;
  AsphyreSprite::TShineSprite* FShineSprite = nullptr;
  int32_t FUtimoQuebraIndex = -1;
};

}  // namespace Board

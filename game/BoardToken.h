#pragma once
// The coloured, matchable piece of the board: a colour from its pattern name ("token" and a
// number; 1 green, 2 red, 7 blue and 8 yellow are the four elements), blinking eyes, up to four
// lock layers (cage, force field, ice, root) that break one stage per match, a force-field blast,
// and the group kill that resolves a match and launches the mana orbs.
#include <cstdint>
#include <string>

#include "game/BoardObject.h"

namespace LevelFile {
struct TLevelToken;
}

namespace Board {

class TBoardToken : public TBoardObject {
 public:
  // ATokenIndex -1 rolls a colour that does not line up with the neighbours.
  TBoardToken(TBoard* ABoard, TSprite* AParent, int32_t AColuna, int32_t ALinha, int32_t ATokenIndex);

  void doDraw() override;
  void doDrawFrente() override {}
  void doDrawCamera() override {}
  void doDrawCameraFrente() override;
  void doMove(float MoveCount) override;

  bool GetPodeCair() const override { return TBoardObject::GetPodeCair() && !GetEstaPreso(); }
  bool GetPodeFormarPares() const override { return !FEmMovimento && !FMorrendo; }
  bool GetPodeFormarParesENaoEstaPreso() const override {
    return GetPodeFormarPares() && !GetEstaPresoFillToken();
  }
  bool GetPodeMorrer() const override { return !FMorrendo; }
  void Explode() override;
  void Mata(int32_t ATipoExplosao, bool ACriaMana, bool AQuebraCoisasPerto, bool AQuebraCoisa) override;
  bool PodeFocar() const override { return TBoardObject::PodeFocar() && FCage == 0; }
  bool QuebraAlgumaCoisa() override;
  TBoardObjectKind GetKind() const override { return bokToken; }
  // The token record of a level file: its pattern and its four lock stages.
  void LoadFromStream(phxStreams::TStream& AStream) override;
  void SaveToStream(phxStreams::TStream& AStream) const override;
  void AplicaRegistro(const LevelFile::TLevelToken& AToken);
  LevelFile::TLevelToken Registro() const;

  bool GetEstaPresoFillToken() const { return FCage > 0 || FForceField > 0 || FIce > 0 || FRoot > 0; }
  void MataCombinadosCom();
  void ShuffleFalso();
  void SetFazendoMatch(bool Value) { FFazendoMatch = Value; }
  void SetQuebrouAlgoAgora(bool Value) { FQuebrouAlgoAgora = Value; }

  bool GetQuebrouAlgoAgora() const { return FQuebrouAlgoAgora; }
  bool GetFazendoMatch() const { return FFazendoMatch; }
  float GetVerificaQuebraTickCount() const { return FVerificaQuebraTickCount; }
  void SetVerificaQuebraTickCount(float Value) { FVerificaQuebraTickCount = Value; }
  float GetAnexadoEmTickCount() const { return FAnexadoEmTickCount; }
  float GetMudaOlhoTickCount() const { return FMudaOlhoTickCount; }
  int32_t GetEye() const { return FEye; }
  float GetBlastIndex() const { return FBlastIndex; }

 private:
  // Picks a usable colour until neither both side neighbours nor the one below share it.
  void SorteiaCor(int32_t AColuna, int32_t ALinha);
  void DrawToken();
  // Whether a lock at AStage may take this counter's hit; if so takes the counter and gives the
  // "+1" pop-up and the point.
  bool PodeQuebrarTrava(int32_t AStage);
  void LancaParticulas(const std::string& AName, const std::string& ATexture);
  bool TemPadrao(const std::string& AName) const;
  bool QuebraCage();
  bool QuebraForceField();
  bool QuebraIce();
  bool QuebraRoot();

  bool FQuebrouAlgoAgora = false;
  float FVerificaQuebraTickCount = 0;
  float FAnexadoEmTickCount = 0;
  float FMudaOlhoTickCount = 2;
  int32_t FEye = 0;
  float FBlastIndex = 0;
  bool FFazendoMatch = false;
};

}  // namespace Board

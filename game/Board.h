#pragma once
// The match-3 board: a grid of cells addressed by column (0 at the left) and row (0 at the top),
// the objects that sit in the cells, the level's settings record, the level status and timers,
// the hint, the armed power and the level statistics. Cells, objects and board effects are all
// sprites of the match-3 engine's sprite engine; the board reaches them through its grid.
//
// The rules that run every frame live beside this file: falls, spawns and matches in
// BoardGravity.cpp, swapping and hints in BoardSwap.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/AsphyreSprite.h"
#include "DevuredLib/phxImage.h"
#include "DevuredLib/phxParticle.h"
#include "DevuredLib/phxPath.h"
#include "DevuredLib/phxTypes.h"
#include "game/GameRoutines.h"
#include "game/Player.h"

namespace phxStreams {
class TStream;
}
namespace phxHiddenObject {
class TPHXGuiEngineEX;
}
namespace phxGuiEngine {
class TPHXControl;
}

namespace LevelFile {
struct TLevelFile;
}

namespace Board {

using namespace phxTypes;
using AsphyreSprite::TSprite;
using AsphyreSprite::TSpriteEngine;
using phxImage::TPHXImage;
using phxImage::TPHXPatternList;
using phxParticle::TPHXParticleSystem;
using phxPath::TPathObject;

class TBoardTab;
class TBoardObject;
class TBoardToken;
class TBoardTokenHint;

enum TTipoLevel : uint8_t { tlSwap = 0, tlPop = 1, tlTokenInHand = 2, tlChain = 3 };
enum TLevelStatus { lsStart = 0, lsPlaying = 1, lsCompletedWaitingStopEverything = 2, lsCompleted = 3 };
enum TRotacionando { rParado = 0, rEsquerda = 1, rDireita = 2 };
enum TTipoPoder { tpNone = 0, tpRed = 1, tpBlue = 2, tpYellow = 3, tpGreen = 4 };
enum TBoardMouseOperation { moMove = 0, moClick = 1 };
// Directions of a walk over the grid: towards lower columns, higher columns, lower rows, higher rows.
enum TPosicao { pEsquerda = 0, pDireita = 1, pCima = 2, pBaixo = 3 };
// Why a level is lost: its clock ran out, or its board kept no move through its reshuffles.
enum TMotivoDerrota { mdTempoAcabou = 0, mdSemMovimento = 1 };

// The board's settings; stored raw in the level file, so packed and laid out as it stands.
#pragma pack(push, 1)
struct TBoardInfo {
  int32_t MoveXSpeed;
  int32_t MoveYSpeed;
  int32_t OffSetX;
  int32_t OffSetY;
  int32_t TotalColunas;
  int32_t TotalLinhas;
  int32_t TabWidth;
  int32_t TabHeight;
  TTipoLevel TipoLevel;
  bool NoEscuro;
  bool Rotativo;
  bool GoldenCat;
  bool SilverCat;
  bool Gift;
  bool Obstacle;
  // The record is 40 bytes in the level file; its last byte is padding, written as 0.
  uint8_t Padding;
};
#pragma pack(pop)
static_assert(sizeof(TBoardInfo) == 40);

struct TBoardStatistics {
  int32_t Tile, TilePath, SpecialToken1, SpecialToken2, Box, BoxBomb, Rock, Ice, Chain, Root, Cage, Rocket,
      Spawn;
};

// The frame pieces of one cell: the border names and the four corners.
// An exchange of two neighbouring tokens that makes a run, and the cells of every run of three
// or more it makes (a cell can be in two runs).
struct TMovimentoValido {
  TVector2i A, B;
  std::vector<TVector2i> Corrida;
};

struct TMolduraCelula {
  std::string Borda1, Borda2;
  bool Quina1 = false, Quina2 = false, Quina3 = false, Quina4 = false;
};
// The board's frame: for a grid of AColunas x ALinhas whose cells APresente tells part of the
// playing area, the pieces every hole carries (column by column, each column from row 0); cells
// of the playing area carry none. The board's CreateBorders and the level writer share it.
std::vector<TMolduraCelula> CalculaMoldura(int32_t AColunas, int32_t ALinhas,
                                           const std::function<bool(int32_t, int32_t)>& APresente);

// Counts of one level's play.
class TLevelStatistics {
 public:
  void Reset() {
    Matches = 0;
    Time = 0;
    Score = 0;
    MaxCombo = 0;
  }
  void SomaScore(float AScore) { Score += AScore; }
  void VerificaMaxCombo(int32_t ACombo) {
    if (ACombo > MaxCombo) MaxCombo = ACombo;
  }

  int32_t Matches = 0;
  float Time = 0;
  float Score = 0;
  int32_t MaxCombo = 0;
};

// What the board needs of the match-3 engine that owns it.
class TBoardHost {
 public:
  virtual ~TBoardHost() = default;
  // The sprite engine that owns every cell, object and board effect.
  virtual TSpriteEngine* GetMatch3SpriteEngine() = 0;
  virtual bool GetLevelEditor() const = 0;
  virtual bool GetHideToken() const = 0;
  virtual bool GetHidePath() const = 0;
  virtual bool GetHideSpecial() const = 0;
  // The editor's cell reset: hidden, no borders, spawn, special layers or shape; object gone;
  // borders recomputed.
  virtual void DeleteBoardTab(TBoardTab* ABoardTab) = 0;
  // The editor's overlay of one cell.
  virtual void DrawBoardTabLevelEditor(TBoardTab* ABoardTab) = 0;
  // The level-editor test mode: winning only shows the editor's "LevelCompleted" control.
  virtual bool GetLevelEditorTest() const { return false; }
  // The level screen's GUI engine, whose windows the level-completed window drives.
  virtual phxHiddenObject::TPHXGuiEngineEX* GetGuiEngine() const { return nullptr; }
};

// The in-level display (score, gauges, clock) that the board advances and draws every frame
// (game/BoardInterface.h); the board makes its own and owns it.
class TBoardDisplay {
 public:
  virtual ~TBoardDisplay() = default;
  virtual void DoMove(float MoveCount) = 0;
  virtual void DoDraw() = 0;
  // Flashes the lock of a locked gauge (an orb reached it).
  virtual void LockGlow(Player::TElemento AElemento) {}
};

class TBoard {
 public:
  // AWidth x AHeight cells of ATabWidth x ATabHeight pixels, column 0's left edge at AOffSetX
  // and row 0's top edge at AOffSetY; every cell starts as a hole.
  TBoard(TBoardHost* AParent, int32_t AWidth, int32_t AHeight, int32_t ATabWidth, int32_t ATabHeight,
         int32_t AOffSetX, int32_t AOffSetY);
  virtual ~TBoard();
  TBoard(const TBoard&) = delete;
  TBoard& operator=(const TBoard&) = delete;

  // ---- virtual operations ----
  // The no-moves bookkeeping, run last in every frame the board may move.
  virtual void VerificaNoMoreMovesLeft();
  // Selection and swapping of a rule set; this board takes no part.
  virtual bool ControlaLogica(double X, double Y) { return true; }
  // Clears every cell's special focus and every token's focus, then the board's focus.
  virtual void DesmarcaTudoEmFoco();
  virtual void doDraw();
  virtual void doDrawFrente() {}
  // The board's frame.
  virtual void doMove(float MoveCount);
  // Exchanges every movable object with another one, flying.
  virtual void FazShuffle(bool AShuffleMessage);
  // Removes the hint arrow; a rule set then looks for a move to show.
  virtual void MostraHint();
  // The mouse handling of the frame; the position is read from the game cursor.
  virtual void MouseMoveorClick(TBoardMouseOperation AOperation, int32_t x, int32_t y);
  // A hook for rule sets with special tokens.
  virtual bool VerificaCliqueTokenEspeciais(TBoardObject* AToken) { return false; }
  // Fills the run lists of every token; returns the sum of their sizes.
  virtual int32_t VerificaCombinandoCom();

  // ---- settings ----
  void setBoardOffSet(int32_t AOffSetX, int32_t AOffSetY);
  void setBoardSize(int32_t AColunas, int32_t ALinhas);
  void setBoardTabSize(int32_t AWidth, int32_t AHeight);
  void setBoardMoveXSpeed(int32_t ASpeed) { Info.MoveXSpeed = ASpeed; }
  void setBoardMoveYSpeed(int32_t ASpeed) { Info.MoveYSpeed = ASpeed; }
  void setTipoLevel(TTipoLevel ATipoLevel) { Info.TipoLevel = ATipoLevel; }
  // Takes the image and lists every token colour pattern ("token" and a number) as available.
  void SetImageInterface(TPHXImage* Value);

  // ---- geometry ----
  int32_t BoardXToX(int32_t AX) const { return AX * Info.TabWidth + Info.OffSetX; }
  int32_t BoardYToY(int32_t AY) const { return AY * Info.TabHeight + Info.OffSetY; }
  int32_t XToBoardX(int32_t x) const;
  int32_t YToBoardY(int32_t y) const;
  int32_t GetCenterX() const { return (Info.TotalColunas * Info.TabWidth) / 2 + Info.OffSetX; }
  int32_t GetCenterY() const { return (Info.TotalLinhas * Info.TabHeight) / 2 + Info.OffSetY; }

  // ---- lookups (none or false outside the grid) ----
  TBoardTab* BoardTabInColunaLinha(int32_t AX, int32_t AY) const;
  TBoardObject* BoardTokenInColunaLinha(int32_t AColuna, int32_t ALinha) const;
  TBoardTab* BoardTabIn(int32_t AX, int32_t AY) const;
  TBoardObject* BoardTokenInXY(int32_t AX, int32_t AY) const;
  bool temBoardTabValido(int32_t AColuna, int32_t ALinha) const;
  // Outside the grid, or a hole.
  bool EmptyTab(int32_t AColuna, int32_t ALinha) const;
  bool TemEstaBorda(const std::string& ABorda, int32_t AColuna, int32_t ALinha) const;
  // Every destructible token of the sprite engine, from the last sprite to the first.
  std::vector<TBoardToken*> ListaBoardTokens() const;
  // A random cell holding a token that may fall (never the last column or row); none when no
  // cell qualifies.
  TBoardTab* GetRandomBoardTab(bool APodeTerMadeirinha);
  void GetBoardStatistics(TBoardStatistics& AStatistics) const;

  // ---- grid building ----
  void CreateBoardTabs();
  void CreateBorders();
  void CreateSpawns();
  void FillWithSpecial();
  void FillWithTab();
  // The editor's shifts of the whole grid by one cell: every cell takes the properties and the
  // object of its neighbour on the other side; the line left behind is emptied and hidden (all
  // but its first cell).
  void MoveRight();
  void MoveLeft();
  void MoveDown();
  void MoveUp();
  // Kills every cell and object of the grid, the hint, and releases the lists.
  void LimpaTudo();

  // ---- falls, spawns and matches ----
  bool TemObjetoPodeCair(int32_t AColuna, int32_t ALinha) const;
  bool TemObjetoPodeEscorrerLaterais(int32_t AColuna, int32_t ALinha) const {
    return TemObjetoPodeCair(AColuna, ALinha);
  }
  // Moves the object to the cell at BoardPosicao (column, row).
  void DerrubaObjeto(TBoardObject* AObjeto, const TVector2i& BoardPosicao);
  void VerificaQuedas();
  void VerificaSpawn();
  // Resolves at most one matched group; true when one was found.
  bool VerificaCombinacoes(bool AFazCombinacoes);
  void FezMatch();
  void FillWithTokens();
  bool TaTudoParado();
  bool TemSpawnLivre() const;
  TBoardTab* pegaTabAteOndeVai(TPosicao APosicao, TBoardTab* ABoardTab, bool AMarcaTravadoFazendoOperacao);

  // ---- swapping ----
  bool PodeJogarAgora() const {
    return FLevelStatus == lsPlaying || FLevelStatus == lsCompletedWaitingStopEverything;
  }
  bool getPodeMover() const { return PodeJogarAgora() && !FLevelCompleted; }
  bool getJogando() const { return FLevelStatus == lsPlaying; }
  bool SwapObjetos(TBoardObject* AObject1, TBoardObject* AObject2, bool AVoltando,
                   bool ABortaSeNaoTiverSpecialToken);
  void SwapObjetosShuffle(TBoardObject* AObject1, TBoardObject* AObject2);
  void ControlaParticulasHint();

  // ---- level file ----
  // The level's body (everything after the level type byte): a file that cannot be read whole,
  // or that describes a board the game cannot play, raises LevelFile::ELevelFileError or the
  // stream's error before the board is touched.
  void LoadLevel(phxStreams::TStream& AStream);
  void LoadLevel(const LevelFile::TLevelFile& ALevel);
  void SaveLevel(phxStreams::TStream& AStream) const;
  // The level as the file holds it, from the board's current state.
  LevelFile::TLevelFile DescreveLevel() const;
  // Reads the older pair of files: AFileName's ".opt" options and AFileName's cell records.
  void ImportOldQuorin(const std::string& AFileName);
  // Raises platform::Exception when the board's picture holds no token colour to fill with.
  void RequireTokenColours() const;

  // ---- level play ----
  void InicializaAparecendo();
  // Replaces the appear path by a fade-out over two seconds, or a vanish at once.
  void Some(bool ADeUmaVez);
  // Wins the level.
  void CompletouLevel();
  // Every goal of the level broken in play: the win only waits for the board to settle.
  bool ObjetivosCumpridos() const {
    return PodeJogarAgora() && FSpecialTokenAEncontrar == 0 && !GetLevelEditor();
  }
  // The win test of the frame.
  void VerificaSeCompletouLevel(float MoveCount);
  // Opens the level-completed window once after a win; true in the frame it opens.
  bool VerificaCompletouLevel();
  void MostraLevelCompletedDialog();
  // The tutorials of the first levels, one at a time in the level screen's help window.
  void ControlaHelp();
  // Makes the special cells glow after 20 s while at most five remain.
  void ControlaHintSpecialToken(float MoveCount);
  void ControlaTickCountBonusMatch(float MoveCount) {}
  void ControlaBotoesRotacao() {}
  void MostraSpecialTokenHint();
  // The clock of a timed game: the warning a minute before the end, then time over.
  void ControlaRelogio(float MoveCount);
  // A level lost: the time-over window, telling why, while the player has lives, else game over.
  void PerdeuLevel(TMotivoDerrota AMotivo);
  // Starts a particle effect of the board's manager at (AX, AY) and lists it with the hints.
  void AdicionaParticulasBoard(const std::string& AName, float AX, float AY);
  void SkipLevel();
  // Whether any exchange of two neighbouring tokens the player may swap makes a run of three;
  // the first one found goes to ACelulaA and ACelulaB (columns and rows) when given.
  bool TemMovimentoValido(TVector2i* ACelulaA = nullptr, TVector2i* ACelulaB = nullptr) const;
  // Every such exchange, in the order the search above meets them.
  std::vector<TMovimentoValido> MovimentosValidos() const;
  // The search itself: each exchange found goes to AAchou, which answers whether to go on;
  // true when it stopped the search.
  bool ProcuraMovimentos(const std::function<bool(const TMovimentoValido&)>& AAchou) const;
  // Whether an object of the grid is flying for a shuffle or dying (the board is not settled,
  // although such objects do not count as moving).
  bool TemObjetoEmVoo() const;
  // A still board without a valid exchange is reshuffled after a short wait; after a few
  // reshuffles in a row that leave no exchange, the level is lost.
  void ControlaShuffle();
  // Starts play once the board has appeared and the level screen has been shown for 5 s.
  void ControlaPrecisaMostrarLevelStart();
  // The play timers: combo decay and the hint timer.
  void ControlaTickCounts(float MoveCount);
  void AdicionaScore(int32_t AScore);
  // Whether the cell lies in the strike area of the armed power around the focused token.
  virtual bool GetEstaNoFocoDoPoder(const TBoardTab* ATab) const;
  // Fires the armed power when the left button is released over a token; true when one fired.
  virtual bool VerificaClicouPoderes();
  // Whether (column AX, row AY) is a visible cell of the board, which a strike may hit.
  bool PoderExplodir(int32_t AX, int32_t AY) const;
  bool GetLevelEditor() const { return FParent && FParent->GetLevelEditor(); }

  // ---- fields with plain accessors ----
  TBoardInfo Info{};

  TBoardHost* GetParent() const { return FParent; }
  void SetParent(TBoardHost* Value) { FParent = Value; }
  TSpriteEngine* GetBoardSprites() const { return FBoardSprites; }
  TPHXImage* GetImageInterface() const { return FImageInterface; }
  TPHXPatternList& GetUsableTokens() { return *FUsableTokens; }
  TPHXPatternList& GetAvailableTokens() { return *FAvailableTokens; }
  void SetUsableTokens(const TPHXPatternList& Value) { FUsableTokens->Assign(Value); }
  void SetAvailableTokens(const TPHXPatternList& Value) { FAvailableTokens->Assign(Value); }
  const std::vector<std::vector<TBoardTab*>>& GetTabs() const { return FTabs; }
  void SetTabs(const std::vector<std::vector<TBoardTab*>>& Value) { FTabs = Value; }
  // Files a cell at a position of the grid (nothing outside it).
  void SetTab(int32_t AColuna, int32_t ALinha, TBoardTab* ATab) {
    if (temBoardTabValido(AColuna, ALinha)) FTabs[size_t(AColuna)][size_t(ALinha)] = ATab;
  }
  const std::string& GetBackgroundName() const { return FBackgroundName; }
  void SetBackgroundName(const std::string& Value) { FBackgroundName = Value; }
  int32_t GetLevelTime() const { return FLevelTime; }
  void SetLevelTime(int32_t Value) { FLevelTime = Value; }
  int32_t GetTotalCaveira() const { return FTotalCaveira; }
  void SetTotalCaveira(int32_t Value) { FTotalCaveira = Value; }
  int32_t GetSpecialTokenTotal() const { return FSpecialTokenTotal; }
  void SetSpecialTokenTotal(int32_t Value) { FSpecialTokenTotal = Value; }
  int32_t GetSpecialTokenAEncontrar() const { return FSpecialTokenAEncontrar; }
  void SetSpecialTokenAEncontrar(int32_t Value) { FSpecialTokenAEncontrar = Value; }
  TBoardDisplay* GetInterface() const { return FInterface.get(); }
  TLevelStatistics* GetLevelStatistics() const { return FLevelStatistics.get(); }
  void SetLevelStatistics(std::unique_ptr<TLevelStatistics> Value) { FLevelStatistics = std::move(Value); }

  TLevelStatus GetLevelStatus() const { return FLevelStatus; }
  void SetLevelStatus(TLevelStatus Value);
  bool GetLevelCompleted() const { return FLevelCompleted; }
  void SetLevelCompleted(bool Value) { FLevelCompleted = Value; }
  bool GetJaMostrouLevelCompletedDialog() const { return FJaMostrouLevelCompletedDialog; }
  void SetJaMostrouLevelCompletedDialog(bool Value) { FJaMostrouLevelCompletedDialog = Value; }
  bool GetFinalizando() const { return FFinalizando; }
  void SetFinalizando(bool Value) { FFinalizando = Value; }
  bool GetLoading() const { return FLoading; }
  void SetLoading(bool Value) { FLoading = Value; }
  // The level-completed window is made without a parent sprite, so no sprite engine frees it:
  // the board owns it and frees it with itself.
  TSprite* GetLevelCompletedDialog() const { return FLevelCompletedDialog.get(); }
  void SetLevelCompletedDialog(std::unique_ptr<TSprite> Value) { FLevelCompletedDialog = std::move(Value); }
  phxGuiEngine::TPHXControl* GetSkipWindow() const { return FSkipWindow; }
  void SetSkipWindow(phxGuiEngine::TPHXControl* Value) { FSkipWindow = Value; }
  std::vector<TSprite*>& GetListaSpritesAnimadosQuePrecisamTerminar() {
    return FListaSpritesAnimadosQuePrecisamTerminar;
  }
  TPathObject* GetAparecendoPath() const { return FAparecendoPath.get(); }

  float GetTickCount() const { return FTickCount; }
  void SetTickCount(float Value) { FTickCount = Value; }
  float GetTickCountHelp() const { return FTickCountHelp; }
  void SetTickCountHelp(float Value) { FTickCountHelp = Value; }
  float GetTickCountPlaying() const { return FTickCountPlaying; }
  void SetTickCountPlaying(float Value) { FTickCountPlaying = Value; }
  float GetPrecisaHintTime() const { return FPrecisaHintTime; }
  void SetPrecisaHintTime(float Value) { FPrecisaHintTime = Value; }
  float GetBonusMatchTickCount() const { return FBonusMatchTickCount; }
  void SetBonusMatchTickCount(float Value) { FBonusMatchTickCount = Value; }
  float GetLevelCompletedTickCount() const { return FLevelCompletedTickCount; }
  void SetLevelCompletedTickCount(float Value) { FLevelCompletedTickCount = Value; }
  // The number of the map's level this board plays; 0 when no screen gave one (the display then
  // shows the player's active level).
  int32_t GetNumeroDoLevel() const { return FNumeroDoLevel; }
  void SetNumeroDoLevel(int32_t Value) { FNumeroDoLevel = Value; }
  float GetLevelStartTickCount() const { return FLevelStartTickCount; }
  void SetLevelStartTickCount(float Value) { FLevelStartTickCount = Value; }
  float GetTokenSpecialTickCount() const { return FTokenSpecialTickCount; }
  void SetTokenSpecialTickCount(float Value) { FTokenSpecialTickCount = Value; }
  float GetSpecialTokenHint() const { return FSpecialTokenHint; }
  void SetSpecialTokenHint(float Value) { FSpecialTokenHint = Value; }
  float GetShuffleTickCount() const { return FShuffleTickCount; }
  void SetShuffleTickCount(float Value) { FShuffleTickCount = Value; }
  float GetCatTime() const { return FCatTime; }
  void SetCatTime(float Value) { FCatTime = Value; }
  float GetObstaculoTime() const { return FObstaculoTime; }
  void SetObstaculoTime(float Value) { FObstaculoTime = Value; }
  float GetPresenteTime() const { return FPresenteTime; }
  void SetPresenteTime(float Value) { FPresenteTime = Value; }
  int32_t GetTickCountVelocidade() const { return FTickCountVelocidade; }
  int32_t GetShufflesSemMovimento() const { return FShufflesSemMovimento; }

  int32_t GetBonusMatch() const { return FBonusMatch; }
  void SetBonusMatch(int32_t Value);

  TBoardObject* GetTokenSelecionado() const { return FTokenSelecionado; }
  void SetTokenSelecionado(TBoardObject* Value) { FTokenSelecionado = Value; }
  TBoardObject* GetTokenEmFoco() const { return FTokenEmFoco; }
  void SetTokenEmFoco(TBoardObject* Value);
  // Clears the focused object without telling it.
  void LimpaTokenEmFoco() { FTokenEmFoco = nullptr; }
  TBoardToken* GetTokenMouseEmCima() const { return FTokenMouseEmCima; }
  void SetTokenMouseEmCima(TBoardToken* Value) { FTokenMouseEmCima = Value; }
  TBoardTab* GetTabSelecionado() const { return FTabSelecionado; }
  void SetTabSelecionado(TBoardTab* Value) { FTabSelecionado = Value; }
  TBoardTab* GetEmFoco() const { return FEmFoco; }
  void SetEmFoco(TBoardTab* Value) { FEmFoco = Value; }
  TBoardTokenHint* GetHint() const { return FHint; }
  void SetHint(TBoardTokenHint* Value) { FHint = Value; }
  std::vector<TBoardObject*>& GetListaTokensHint() { return FListaTokensHint; }
  std::vector<TPHXParticleSystem*>& GetListaParticulasHint() { return FListaParticulasHint; }
  bool GetTemAlgumMovimentoValido() const { return FTemAlgumMovimentoValido; }
  void SetTemAlgumMovimentoValido(bool Value) { FTemAlgumMovimentoValido = Value; }
  bool GetPrecisaShuffle() const { return FPrecisaShuffle; }
  void SetPrecisaShuffle(bool Value) { FPrecisaShuffle = Value; }
  bool GetPodeUsarOMouse() const { return FPodeUsarOMouse; }
  void SetPodeUsarOMouse(bool Value) { FPodeUsarOMouse = Value; }

  TTipoPoder GetPoderAtivo() const { return FPoderAtivo; }
  // Arms a power (its use particles follow the mouse) or disarms with tpNone.
  void SetPoderAtivo(TTipoPoder Value);
  TPHXParticleSystem* ParticulaPoder = nullptr;
  GameRoutines::TValorSobeDesce& GetFireAlpha() { return *FFireAlpha; }
  GameRoutines::TValorSobeDesce& GetEscalaFoco() { return *FEscalaFoco; }
  GameRoutines::TValorSobeDesce& GetGlowScale() { return *FGlowScale; }
  GameRoutines::TValorSobeDesce& GetGlowScaleForceField() { return *FGlowScaleForceField; }

  float GetAngle() const { return FAngle; }
  void SetAngle(float Value) { FAngle = Value; }
  TRotacionando Rotacionando = rParado;
  bool JaVirouFisicamente = false;
  int32_t GetPosicaoRotacao() const { return FPosicaoRotacao; }
  void SetPosicaoRotacao(int32_t Value) { FPosicaoRotacao = Value; }
  int32_t GetCorrigeX() const { return FCorrigeX; }
  void SetCorrigeX(int32_t Value) { FCorrigeX = Value; }
  int32_t GetCorrigeY() const { return FCorrigeY; }
  void SetCorrigeY(int32_t Value) { FCorrigeY = Value; }
  bool GetGlow() const { return FGlow; }
  void SetGlow(bool Value) { FGlow = Value; }
  bool AcabouSoltar = false;
  bool DerrubaAoAcabarParecendoPath = false;
  int32_t DerrubaAoAcabarQual = -1;
  int32_t GetQuebraIndex() const { return FQuebraIndex; }
  void SetQuebraIndex(int32_t Value) { FQuebraIndex = Value; }
  TBoardTab* FBoardTabTsTEnd = nullptr;
  float AngleTeste = 0;

 protected:
  // Gives the sprite engine's dead sprites back at once.
  void LiberaMortos();
  // A shift by (ADeltaColuna, ADeltaLinha), one of them 0 and the other 1 or -1.
  void Desloca(int32_t ADeltaColuna, int32_t ADeltaLinha);

  TBoardHost* FParent = nullptr;
  TSpriteEngine* FBoardSprites = nullptr;
  std::vector<std::vector<TBoardTab*>> FTabs;
  std::string FBackgroundName;
  std::unique_ptr<TPHXPatternList> FUsableTokens;
  std::unique_ptr<TPHXPatternList> FAvailableTokens;
  TPHXImage* FImageInterface = nullptr;
  int32_t FLevelTime = 600;
  int32_t FTotalCaveira = 0;
  int32_t FSpecialTokenTotal = 0;
  int32_t FSpecialTokenAEncontrar = 0;
  std::unique_ptr<TBoardDisplay> FInterface;
  std::unique_ptr<TLevelStatistics> FLevelStatistics;

  TLevelStatus FLevelStatus = lsStart;
  bool FLevelCompleted = false;
  bool FJaMostrouLevelCompletedDialog = false;
  bool FFinalizando = false;
  bool FLoading = false;
  std::unique_ptr<TSprite> FLevelCompletedDialog;
  phxGuiEngine::TPHXControl* FSkipWindow = nullptr;
  std::vector<TSprite*> FListaSpritesAnimadosQuePrecisamTerminar;
  std::unique_ptr<TPathObject> FAparecendoPath;

  float FTickCount = 0;
  float FTickCountHelp = 0;
  float FTickCountPlaying = 0;
  float FPrecisaHintTime = 0;
  float FBonusMatchTickCount = 0;
  float FLevelCompletedTickCount = 0;
  float FLevelStartTickCount = 0;
  int32_t FNumeroDoLevel = 0;
  float FTokenSpecialTickCount = 0;
  float FSpecialTokenHint = 30;
  float FShuffleTickCount = 0;
  float FCatTime = 0;
  float FObstaculoTime = 0;
  float FPresenteTime = 0;
  int32_t FTickCountVelocidade = 0;
  // Reshuffles made since the board last had a valid exchange.
  int32_t FShufflesSemMovimento = 0;

  int32_t FBonusMatch = 1;

  TBoardObject* FTokenSelecionado = nullptr;
  TBoardObject* FTokenEmFoco = nullptr;
  TBoardToken* FTokenMouseEmCima = nullptr;
  TBoardTab* FTabSelecionado = nullptr;
  TBoardTab* FEmFoco = nullptr;
  TBoardTokenHint* FHint = nullptr;
  std::vector<TBoardObject*> FListaTokensHint;
  std::vector<TPHXParticleSystem*> FListaParticulasHint;
  bool FTemAlgumMovimentoValido = false;
  bool FPrecisaShuffle = false;
  bool FPodeUsarOMouse = true;

  TTipoPoder FPoderAtivo = tpNone;
  std::unique_ptr<GameRoutines::TValorSobeDesce> FFireAlpha;
  std::unique_ptr<GameRoutines::TValorSobeDesce> FEscalaFoco;
  std::unique_ptr<GameRoutines::TValorSobeDesce> FGlowScale;
  std::unique_ptr<GameRoutines::TValorSobeDesce> FGlowScaleForceField;

  float FAngle = 0;
  int32_t FPosicaoRotacao = 1;
  int32_t FCorrigeX = 0;
  int32_t FCorrigeY = 0;
  bool FGlow = false;
  int32_t FQuebraIndex = 0;
};

// The current board (set by its constructor, cleared when it goes).
extern TBoard* BoardMestre;
// The board object under the mouse this frame.
extern TBoardObject* MouseEmcimaDoQue;

}  // namespace Board

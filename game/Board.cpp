/*
 * The match-three board is a grid of TBoardTab cells stored as FTabs[column][row], and each cell
 * can hold one TBoardObject. Tabs and objects all live as sprites in the host's sprite engine.
 * Changing the offset, size or tab size rebuilds the grid, which kills every tab and object
 * sprite. Screen pixels map to cells through ScreenToCell, and every lookup goes through
 * temBoardTabValido, so a cell outside the grid gives null. CalculaMoldura works out the frame
 * pieces of the holes from which of their neighbours are present, and CreateBorders copies those
 * pieces onto the tabs.
 */
#include "game/Board.h"

#include <cmath>
#include <functional>

#include "game/BoardGame.h"
#include "game/BoardInterface.h"
#include "game/BoardObject.h"
#include "game/BoardSwap.h"
#include "game/BoardTab.h"
#include "game/BoardToken.h"
#include "game/LevelFile.h"

namespace Board {

// Each constructor points this at the newest board, and the destructor clears it only while it
// still points at that board.
TBoard* BoardMestre = nullptr;
TBoardObject* MouseEmcimaDoQue = nullptr;

namespace {

// Column or row of a screen coordinate: cell c covers the values above Offset + c * Size up to
// and including Offset + (c + 1) * Size. A cell size of 0 maps everything outside the grid.
int32_t ScreenToCell(int32_t Value, int32_t Offset, int32_t Size) {
  // A zero size would divide by zero below.
  if (Size == 0) return -1;
  // With Offset 10 and Size 40, a value of 50 gives ceil(1) - 1 = 0, a value of 51 gives 1, and a
  // value of 10 gives -1, which the lookups reject.
  double cell = std::ceil(double(Value - Offset) / double(Size)) - 1;
  // Results outside this range return -1, so the cast to int32_t is always given a value that
  // fits.
  if (!(cell >= -1e9 && cell <= 1e9)) return -1;
  return static_cast<int32_t>(cell);
}

}  // namespace

TBoard::TBoard(TBoardHost* AParent, int32_t AWidth, int32_t AHeight, int32_t ATabWidth, int32_t ATabHeight,
               int32_t AOffSetX, int32_t AOffSetY)
    : FParent(AParent) {
  FPoderAtivo = tpNone;
  // Without a host there is no sprite engine, so CreateBoardTabs leaves every cell null and every
  // lookup returns null.
  FBoardSprites = AParent ? AParent->GetMatch3SpriteEngine() : nullptr;
  BoardMestre = this;

  FFireAlpha = std::make_unique<GameRoutines::TValorSobeDesce>(0.1f, 0.4f, 0.3f);
  FSpecialTokenHint = 30;
  FLevelStatistics = std::make_unique<TLevelStatistics>();

  FBonusMatchTickCount = 0;
  FTickCountVelocidade = 0;
  FTickCount = 0;
  FTickCountHelp = 0;
  FPrecisaHintTime = 0;
  FTokenSpecialTickCount = 0;
  FAngle = 0;
  // The flag stays true while the constructor runs and is set to false near its end.
  FLoading = true;
  FPodeUsarOMouse = true;
  FLevelCompleted = false;
  FGlow = false;
  AcabouSoltar = false;
  JaVirouFisicamente = false;
  Rotacionando = rParado;
  FCorrigeX = 0;
  FCorrigeY = 0;
  FLevelTime = 600;
  FListaTokensHint.clear();
  FTotalCaveira = 0;

  Info.OffSetX = AOffSetX;
  Info.OffSetY = AOffSetY;
  Info.TabWidth = ATabWidth;
  Info.TabHeight = ATabHeight;
  Info.TotalColunas = AWidth;
  Info.TotalLinhas = AHeight;
  Info.MoveXSpeed = 150;
  Info.MoveYSpeed = 150;
  Info.NoEscuro = Info.Rotativo = Info.GoldenCat = Info.SilverCat = Info.Gift = Info.Obstacle = false;
  FShuffleTickCount = 0;
  FPrecisaShuffle = false;

  // Both pattern lists must exist before SetImageInterface, which clears them.
  FUsableTokens = std::make_unique<TPHXPatternList>();
  FAvailableTokens = std::make_unique<TPHXPatternList>();
  SetImageInterface(BoardLink().FindImage("gameobjects"));
  // This needs FBoardSprites and the Info sizes set above, because it creates one tab per column
  // and row.
  CreateBoardTabs();

  FBackgroundName.clear();
  Info.TipoLevel = tlSwap;
  InicializaAparecendo();
  FEscalaFoco = std::make_unique<GameRoutines::TValorSobeDesce>(1.0f, 1.05f, 0.1f);
  FGlowScale = std::make_unique<GameRoutines::TValorSobeDesce>(0.5f, 1.0f, 0.3f);
  FGlowScaleForceField = std::make_unique<GameRoutines::TValorSobeDesce>(0.6f, 1.0f, 0.5f);
  FCatTime = 0;
  FObstaculoTime = 0;
  FPresenteTime = 0;

  FLoading = false;
  DerrubaAoAcabarParecendoPath = false;
  DerrubaAoAcabarQual = -1;
  FBonusMatch = 1;
  FPosicaoRotacao = 1;
  FListaSpritesAnimadosQuePrecisamTerminar.clear();
  FFinalizando = false;
  FListaParticulasHint.clear();
  FTickCountPlaying = 0;

  // The hud image is loaded first so that the FindImage call on the next line can find it for the
  // interface.
  BoardLink().CarregaImagem("images\\hud.png", "hud");
  FInterface = std::make_unique<TBoardInterface>(this, BoardLink().FindImage("hud"));
}

TBoard::~TBoard() {
  FFireAlpha.reset();
  FFinalizando = true;
  // LimpaTudo kills every tab, object and the hint, and it nulls the grid slots.
  LimpaTudo();
  // Board sprites still waiting in the dead list must not reach back into a board that is gone.
  if (FBoardSprites != nullptr) {
    for (int32_t i = 0; i < FBoardSprites->GetCount(); ++i) {
      TSprite* sprite = FBoardSprites->GetItem(i);
      // Only sprites that point at this board are detached; sprites that point at other boards
      // keep theirs.
      if (auto* buffer = dynamic_cast<TBufferSprite*>(sprite);
          buffer != nullptr && buffer->GetBoard() == this)
        buffer->SetBoard(nullptr);
      if (auto* hint = dynamic_cast<TBoardTokenHint*>(sprite); hint != nullptr && hint->GetBoard() == this)
        hint->SetBoard(nullptr);
    }
  }
  FAvailableTokens.reset();
  FUsableTokens.reset();
  FAparecendoPath.reset();
  FEscalaFoco.reset();
  FGlowScale.reset();
  FGlowScaleForceField.reset();
  // A newer board may already own the global pointer, so it is cleared only if it is still this
  // board.
  if (BoardMestre == this) BoardMestre = nullptr;
}

void TBoard::LiberaMortos() {
  // CreateBoardTabs calls this right after it has marked the old tab and object sprites with Dead.
  if (FBoardSprites != nullptr) FBoardSprites->Dead();
}

// ---- settings ---------------------------------------------------------------------------------

void TBoard::setBoardOffSet(int32_t AOffSetX, int32_t AOffSetY) {
  Info.OffSetX = AOffSetX;
  Info.OffSetY = AOffSetY;
  // Every setter rebuilds the grid, so it discards the existing tabs and objects, and the new tabs
  // start hidden.
  CreateBoardTabs();
}

void TBoard::setBoardSize(int32_t AColunas, int32_t ALinhas) {
  Info.TotalColunas = AColunas;
  Info.TotalLinhas = ALinhas;
  CreateBoardTabs();
}

void TBoard::setBoardTabSize(int32_t AWidth, int32_t AHeight) {
  Info.TabWidth = AWidth;
  Info.TabHeight = AHeight;
  CreateBoardTabs();
}

// Both lists are emptied first. Only the available list is filled here, and the usable list stays
// empty. A null image leaves both lists empty.
void TBoard::SetImageInterface(TPHXImage* Value) {
  FImageInterface = Value;
  FAvailableTokens->Clear();
  FUsableTokens->Clear();
  if (Value == nullptr) return;
  const TPHXPatternList& patterns = Value->GetPatterns();
  for (int32_t i = 0; i < patterns.GetCount(); ++i) {
    // Only "token" and a number names a colour: the lock layers ("token_cage_1", ...) are no colours.
    if (LevelFile::EhCorDeToken(patterns[i].Name)) FAvailableTokens->Add(patterns[i]);
  }
}

void TBoard::SetBonusMatch(int32_t Value) {
  FBonusMatch = Value;
  // LimpaTudo drops FLevelStatistics, so after a clear the combo is stored but no longer recorded
  // in the statistics.
  if (FLevelStatistics) FLevelStatistics->VerificaMaxCombo(Value);
}

void TBoard::SetLevelStatus(TLevelStatus Value) {
  FLevelStatus = Value;
  // A change of status restarts the playing tick count.
  FTickCountPlaying = 0;
}

void TBoard::SetTokenEmFoco(TBoardObject* Value) {
  // The previous focus is cleared only when it is still in focus. The new object is stored but is
  // not put into focus here.
  if (FTokenEmFoco != nullptr && FTokenEmFoco->GetEmFoco()) FTokenEmFoco->SetEmFoco(false);
  FTokenEmFoco = Value;
}

// ---- geometry and lookups ---------------------------------------------------------------------

int32_t TBoard::XToBoardX(int32_t x) const { return ScreenToCell(x, Info.OffSetX, Info.TabWidth); }

int32_t TBoard::YToBoardY(int32_t y) const { return ScreenToCell(y, Info.OffSetY, Info.TabHeight); }

bool TBoard::temBoardTabValido(int32_t AColuna, int32_t ALinha) const {
  // Both the Info counts and the real sizes of FTabs must allow the index, so a cell is used only
  // when both agree that it exists.
  return AColuna >= 0 && ALinha >= 0 && AColuna < Info.TotalColunas && ALinha < Info.TotalLinhas &&
         size_t(AColuna) < FTabs.size() && size_t(ALinha) < FTabs[size_t(AColuna)].size();
}

TBoardTab* TBoard::BoardTabInColunaLinha(int32_t AX, int32_t AY) const {
  if (!temBoardTabValido(AX, AY)) return nullptr;
  // This can still be null when there is no sprite engine or after LimpaTudo.
  return FTabs[size_t(AX)][size_t(AY)];
}

TBoardObject* TBoard::BoardTokenInColunaLinha(int32_t AColuna, int32_t ALinha) const {
  TBoardTab* tab = BoardTabInColunaLinha(AColuna, ALinha);
  return tab != nullptr ? tab->GetBoardToken() : nullptr;
}

TBoardTab* TBoard::BoardTabIn(int32_t AX, int32_t AY) const {
  return BoardTabInColunaLinha(XToBoardX(AX), YToBoardY(AY));
}

TBoardObject* TBoard::BoardTokenInXY(int32_t AX, int32_t AY) const {
  return BoardTokenInColunaLinha(XToBoardX(AX), YToBoardY(AY));
}

bool TBoard::EmptyTab(int32_t AColuna, int32_t ALinha) const {
  TBoardTab* tab = BoardTabInColunaLinha(AColuna, ALinha);
  // A cell that does not exist counts as empty, just as a hidden tab does.
  return tab == nullptr || !tab->GetVisible();
}

bool TBoard::TemEstaBorda(const std::string& ABorda, int32_t AColuna, int32_t ALinha) const {
  TBoardTab* tab = BoardTabInColunaLinha(AColuna, ALinha);
  return tab != nullptr && (tab->GetBorda1() == ABorda || tab->GetBorda2() == ABorda);
}

std::vector<TBoardToken*> TBoard::ListaBoardTokens() const {
  std::vector<TBoardToken*> tokens;
  if (FBoardSprites == nullptr) return tokens;
  // The walk runs from the last sprite to the first, so the list comes out in reverse engine order
  // and holds only tokens whose GetPodeMorrer is true.
  for (int32_t i = FBoardSprites->GetCount() - 1; i >= 0; --i) {
    auto* token = dynamic_cast<TBoardToken*>(FBoardSprites->GetItem(i));
    if (token != nullptr && token->GetPodeMorrer()) tokens.push_back(token);
  }
  return tokens;
}

TBoardTab* TBoard::GetRandomBoardTab(bool APodeTerMadeirinha) {
  auto qualifies = [APodeTerMadeirinha](TBoardTab* tab) {
    // A tab qualifies when it is visible, when GetPodeCairMaisJaTemObjeto is true, when it has no
    // special if APodeTerMadeirinha is false, and when it holds a TBoardToken that can fall.
    if (tab == nullptr || !tab->GetVisible() || !tab->GetPodeCairMaisJaTemObjeto()) return false;
    if (!APodeTerMadeirinha && tab->GetTokenSpecial() != 0) return false;
    auto* token = dynamic_cast<TBoardToken*>(tab->GetBoardToken());
    return token != nullptr && token->GetPodeCair();
  };
  // The draw never reaches the last column or row; when no cell in reach qualifies there is
  // nothing to find.
  bool any = false;
  // The scan covers columns 0 to W-2 and rows 0 to H-2, so on a 9 x 9 board it checks 8 x 8 cells.
  // The loop below keeps drawing until a draw lands on a qualifying tab.
  for (int32_t c = 0; c < Info.TotalColunas - 1 && !any; ++c)
    for (int32_t r = 0; r < Info.TotalLinhas - 1 && !any; ++r) any = qualifies(BoardTabInColunaLinha(c, r));
  if (!any) return nullptr;
  for (;;) {
    int32_t c = BoardLink().Random(Info.TotalColunas - 1);
    int32_t r = BoardLink().Random(Info.TotalLinhas - 1);
    TBoardTab* tab = BoardTabInColunaLinha(c, r);
    if (qualifies(tab)) return tab;
  }
}

void TBoard::GetBoardStatistics(TBoardStatistics& AStatistics) const {
  // The output is reset first, so the counts never add on to values from an earlier call.
  AStatistics = TBoardStatistics{};
  for (int32_t c = Info.TotalColunas - 1; c >= 0; --c) {
    for (int32_t r = Info.TotalLinhas - 1; r >= 0; --r) {
      TBoardTab* tab = BoardTabInColunaLinha(c, r);
      if (tab == nullptr) continue;
      if (tab->GetVisible()) ++AStatistics.Tile;
      if (tab->GetSpawn()) ++AStatistics.Spawn;
      // SpecialToken1 counts every special above 0, so a special of level 2 is counted in both
      // SpecialToken1 and SpecialToken2.
      if (tab->GetTokenSpecial() > 0) ++AStatistics.SpecialToken1;
      if (tab->GetTokenSpecial() == 2) ++AStatistics.SpecialToken2;
      if (tab->GetTipo() != btNormal) ++AStatistics.TilePath;
      TBoardObject* object = tab->GetBoardToken();
      if (object == nullptr) continue;
      // BoxBomb and Box exclude each other. The counters below are checked on their own, so a
      // single object can add to several of them.
      if (object->GetKind() == bokBoxBomb)
        ++AStatistics.BoxBomb;
      else if (object->GetKind() == bokBox)
        ++AStatistics.Box;
      if (object->GetKind() == bokRock) ++AStatistics.Rock;
      if (object->GetIce() > 0) ++AStatistics.Ice;
      if (object->GetForceField() > 0) ++AStatistics.Chain;
      if (object->GetRoot() > 0) ++AStatistics.Root;
      if (object->GetCage() > 0) ++AStatistics.Cage;
    }
  }
}

// ---- grid building ----------------------------------------------------------------------------

void TBoard::CreateBoardTabs() {
  if (FBoardSprites != nullptr) {
    for (int32_t i = 0; i < FBoardSprites->GetCount(); ++i) {
      TSprite* sprite = FBoardSprites->GetItem(i);
      // Only board tabs and board objects are killed, and any other sprite in the engine is left
      // alone.
      if (dynamic_cast<TBoardObject*>(sprite) != nullptr || dynamic_cast<TBoardTab*>(sprite) != nullptr)
        sprite->Dead();
    }
    LiberaMortos();
  }
  // Negative counts are treated as 0. The grid is refilled with nulls before any tab is created,
  // so without an engine it stays all null.
  FTabs.assign(size_t(std::max(Info.TotalColunas, 0)),
               std::vector<TBoardTab*>(size_t(std::max(Info.TotalLinhas, 0)), nullptr));
  if (FBoardSprites == nullptr) return;
  for (int32_t c = 0; c < Info.TotalColunas; ++c) {
    for (int32_t r = 0; r < Info.TotalLinhas; ++r) {
      // The TBoardTab constructor takes the row before the column.
      auto* tab = new TBoardTab(FBoardSprites, r, c, this);
      FTabs[size_t(c)][size_t(r)] = tab;
      tab->SetVisible(false);
    }
  }
}

namespace {

// A frame rule has a flag for each neighbour that is present and up to two frame piece names.
struct TBordaRegra {
  bool L, R, U, D;
  const char* Borda1;
  const char* Borda2;
};

// The frame piece of a hole by which of its four neighbours are part of the playing area.
constexpr TBordaRegra BordaRegras[] = {
    {true, true, true, true, "b9", ""},     {true, false, true, true, "b16", ""},
    {true, false, false, true, "b12", ""},  {false, true, true, true, "b17", ""},
    {false, true, false, true, "b13", ""},  {true, true, true, false, "b15", ""},
    {false, true, true, false, "b10", ""},  {true, false, true, false, "b11", ""},
    {true, true, false, true, "b14", ""},   {false, false, true, true, "b1", "b2"},
    {false, false, true, false, "b1", ""},  {false, false, false, true, "b2", ""},
    {true, true, false, false, "b4", "b3"}, {true, false, false, false, "b4", ""},
    {false, true, false, false, "b3", ""},
};

}  // namespace

std::vector<TMolduraCelula> CalculaMoldura(int32_t AColunas, int32_t ALinhas,
                                           const std::function<bool(int32_t, int32_t)>& APresente) {
  // The cells are stored by column: cell (c, r) sits at c * ALinhas + r, and negative sizes give
  // an empty result.
  std::vector<TMolduraCelula> moldura(size_t(std::max(AColunas, 0)) * size_t(std::max(ALinhas, 0)));
  auto dentro = [&](int32_t c, int32_t r) { return c >= 0 && r >= 0 && c < AColunas && r < ALinhas; };
  // A neighbour outside the grid counts as absent.
  auto presente = [&](int32_t c, int32_t r) { return dentro(c, r) && APresente(c, r); };
  auto celula = [&](int32_t c, int32_t r) -> TMolduraCelula& {
    return moldura[size_t(c) * size_t(ALinhas) + size_t(r)];
  };
  for (int32_t c = 0; c < AColunas; ++c)
    for (int32_t r = 0; r < ALinhas; ++r) {
      // Present cells keep empty frame pieces; only holes get frames.
      if (presente(c, r)) continue;
      const bool L = presente(c - 1, r), R = presente(c + 1, r), U = presente(c, r - 1),
                 D = presente(c, r + 1);
      // The first rule that matches wins. A hole with no present neighbour matches no rule and
      // keeps both names empty.
      for (const TBordaRegra& regra : BordaRegras) {
        if (regra.L != L || regra.R != R || regra.U != U || regra.D != D) continue;
        celula(c, r).Borda1 = regra.Borda1;
        celula(c, r).Borda2 = regra.Borda2;
        break;
      }
    }
  // A cell outside the grid never matches.
  auto anyOf = [&](int32_t c, int32_t r, std::initializer_list<const char*> bordas) {
    if (!dentro(c, r)) return false;
    for (const char* borda : bordas)
      if (celula(c, r).Borda1 == borda || celula(c, r).Borda2 == borda) return true;
    return false;
  };
  // Corners read the edge pieces that the first pass gave to neighbouring holes, so this pass can
  // only run after that pass has finished the whole grid.
  for (int32_t c = 0; c < AColunas; ++c)
    for (int32_t r = 0; r < ALinhas; ++r) {
      if (presente(c, r)) continue;
      TMolduraCelula& m = celula(c, r);
      // Quina1 needs a matching piece on the hole below and a matching piece on the hole to the
      // right, and the other three corners pair their own two neighbours in the same way.
      m.Quina1 = anyOf(c, r + 1, {"b3", "b13", "b14", "b17"}) && anyOf(c + 1, r, {"b2", "b13", "b17"});
      m.Quina4 = anyOf(c, r + 1, {"b4", "b12", "b14", "b17"}) && anyOf(c - 1, r, {"b2", "b12", "b16"});
      m.Quina3 = anyOf(c - 1, r, {"b1", "b11", "b16"}) && anyOf(c, r - 1, {"b4", "b11", "b15"});
      m.Quina2 = anyOf(c + 1, r, {"b1", "b10", "b17"}) && anyOf(c, r - 1, {"b3", "b10", "b15"});
    }
  return moldura;
}

void TBoard::CreateBorders() {
  const std::vector<TMolduraCelula> moldura = CalculaMoldura(
      Info.TotalColunas, Info.TotalLinhas, [this](int32_t c, int32_t r) { return !EmptyTab(c, r); });
  for (int32_t c = 0; c < Info.TotalColunas; ++c)
    for (int32_t r = 0; r < Info.TotalLinhas; ++r) {
      TBoardTab* tab = BoardTabInColunaLinha(c, r);
      if (tab == nullptr) continue;
      // This uses the same column-major index as CalculaMoldura.
      const TMolduraCelula& m = moldura[size_t(c) * size_t(Info.TotalLinhas) + size_t(r)];
      tab->SetBorda1(m.Borda1);
      tab->SetBorda2(m.Borda2);
      tab->SetQuina1(m.Quina1);
      tab->SetQuina2(m.Quina2);
      tab->SetQuina3(m.Quina3);
      tab->SetQuina4(m.Quina4);
    }
}

void TBoard::CreateSpawns() {
  // Spawn is cleared on the inner cells only, from column 1 to W-2 and row 1 to H-2, and the outer
  // ring is not touched.
  for (int32_t c = 1; c <= Info.TotalColunas - 2; ++c)
    for (int32_t r = 1; r <= Info.TotalLinhas - 2; ++r)
      if (TBoardTab* tab = BoardTabInColunaLinha(c, r)) tab->SetSpawn(false);
  for (int32_t c = 1; c <= Info.TotalColunas - 2; ++c) {
    // In each inner column the visible inner cell with the smallest row index becomes the spawn,
    // so a column whose visible rows are 3 to 7 gets its spawn at row 3.
    for (int32_t r = 1; r <= Info.TotalLinhas - 2; ++r) {
      TBoardTab* tab = BoardTabInColunaLinha(c, r);
      if (tab != nullptr && tab->GetVisible()) {
        tab->SetSpawn(true);
        break;
      }
    }
  }
}

void TBoard::FillWithSpecial() {
  for (int32_t c = 1; c <= Info.TotalColunas - 2; ++c)
    for (int32_t r = 1; r <= Info.TotalLinhas - 2; ++r) {
      TBoardTab* tab = BoardTabInColunaLinha(c, r);
      // Visible inner cells get special 1, and hidden cells and the outer ring keep theirs.
      if (tab != nullptr && tab->GetVisible()) tab->SetTokenSpecial(1);
    }
}

void TBoard::FillWithTab() {
  for (int32_t c = 1; c <= Info.TotalColunas - 2; ++c)
    for (int32_t r = 1; r <= Info.TotalLinhas - 2; ++r) {
      TBoardTab* tab = BoardTabInColunaLinha(c, r);
      if (tab == nullptr) continue;
      // Each inner tab is first handed to the host's DeleteBoardTab and is then shown.
      if (FParent != nullptr) FParent->DeleteBoardTab(tab);
      tab->SetVisible(true);
    }
}

void TBoard::MoveRight() { Desloca(1, 0); }
void TBoard::MoveLeft() { Desloca(-1, 0); }
void TBoard::MoveDown() { Desloca(0, 1); }
void TBoard::MoveUp() { Desloca(0, -1); }

void TBoard::Desloca(int32_t ADeltaColuna, int32_t ADeltaLinha) {
  const int32_t W = Info.TotalColunas, H = Info.TotalLinhas;
  // A grid with no cells has nothing to move.
  if (W <= 0 || H <= 0) return;
  // The line that is overwritten loses its objects first, whichever way the grid moves.
  const bool horizontal = ADeltaColuna != 0;
  const int32_t destino = (horizontal ? ADeltaColuna : ADeltaLinha) > 0 ? (horizontal ? W : H) - 1 : 0;
  const int32_t comprimento = horizontal ? H : W;
  for (int32_t i = 0; i < comprimento; ++i) {
    TBoardObject* object =
        horizontal ? BoardTokenInColunaLinha(destino, i) : BoardTokenInColunaLinha(i, destino);
    if (object == nullptr) continue;
    object->Mata(0, false, true, true);
    // It shrinks away off the grid, so the object that moves in keeps the cell.
    object->Desanexa();
  }
  // From the far side, so that every source is read before it is overwritten.
  const int32_t passos = horizontal ? W - 1 : H - 1;
  for (int32_t k = 0; k < passos; ++k) {
    // For example, moving right with W = 5 writes columns 4, 3, 2 and 1 from columns 3, 2, 1 and
    // 0.
    const int32_t para = (horizontal ? ADeltaColuna : ADeltaLinha) > 0 ? destino - k : destino + k;
    const int32_t de = para - (horizontal ? ADeltaColuna : ADeltaLinha);
    for (int32_t i = 0; i < comprimento; ++i) {
      TBoardTab* alvo = horizontal ? BoardTabInColunaLinha(para, i) : BoardTabInColunaLinha(i, para);
      TBoardTab* origem = horizontal ? BoardTabInColunaLinha(de, i) : BoardTabInColunaLinha(i, de);
      if (alvo == nullptr || origem == nullptr) continue;
      // The tab properties are copied from one tab to the next, and each object is sent to the
      // coordinates of its new tab.
      alvo->CopiaPropriedades(*origem);
      if (TBoardObject* object = origem->GetBoardToken())
        object->MovePara(alvo->GetColuna(), alvo->GetLinha());
    }
  }
  // The line that was left empty sits on the side the grid moved away from: column or row 0 for a
  // positive shift, and the last one for a negative shift.
  const int32_t vaga = (horizontal ? ADeltaColuna : ADeltaLinha) > 0 ? 0 : (horizontal ? W : H) - 1;
  for (int32_t i = 1; i < comprimento; ++i) {
    TBoardTab* tab = horizontal ? BoardTabInColunaLinha(vaga, i) : BoardTabInColunaLinha(i, vaga);
    if (tab == nullptr) continue;
    tab->Limpa();
    tab->SetVisible(false);
  }
}

// After this every grid slot is null, so the lookups return null until CreateBoardTabs runs again.
void TBoard::LimpaTudo() {
  for (auto& coluna : FTabs) {
    for (TBoardTab*& tab : coluna) {
      if (tab == nullptr) continue;
      if (TBoardObject* object = tab->GetBoardToken()) {
        // The object is detached from its tab in both directions before the tab is killed.
        object->SetAnexadoEm(nullptr);
        object->Dead();
        tab->DesanexaBoardToken();
      }
      tab->Dead();
      // The slot is set to null, so a second call skips this tab.
      tab = nullptr;
    }
  }
  if (FHint != nullptr) {
    FHint->Dead();
    FHint = nullptr;
  }
  FListaSpritesAnimadosQuePrecisamTerminar.clear();
  // Dropping the statistics makes SetBonusMatch stop recording combos.
  FLevelStatistics.reset();
  FListaTokensHint.clear();
  FListaParticulasHint.clear();
}

}  // namespace Board

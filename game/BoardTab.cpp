/*
 * Implements the board cell: a sprite that keeps its grid column and row, the object placed on it
 * (a token or an obstacle), border and corner decorations, a special-token level, and appear,
 * vanish and move animations driven by one path object. Each frame, doMove takes the cell's alpha
 * from that path, runs the glow and focus fades, updates mouse focus and, when a move finishes,
 * registers the cell at its new grid place. All drawing is anchored to the buffer point, the
 * cell's bottom-right corner. The falling queries at the end tell the board whether an object may
 * land on, or slide sideways into, a cell. Obstacles come from a factory that can be replaced.
 */
#include "game/BoardTab.h"

#include <cmath>
#include <utility>

#include "game/BoardGame.h"
#include "game/BoardObject.h"
#include "game/BoardObstacles.h"
#include "game/BoardToken.h"
#include "game/GameRoutines.h"
#include "platform/rounding.h"

namespace Board {

using phxImage::DrawCompleto;

namespace {

// The game's own obstacles unless another factory is set.
TCriaObstaculo FabricaDeObstaculos = &CriaObstaculo;

// Half-open rectangle: left and top edges count as inside, right and bottom do not, so a point on
// the edge shared by two adjacent cells falls in only one of them.
bool PointInRect(const TVector2f& Point, float Left, float Top, float Width, float Height) {
  return Point.X >= Left && Point.X < Left + Width && Point.Y >= Top && Point.Y < Top + Height;
}

}  // namespace

// Returns the previous factory so the caller can put it back; with nullptr set, FabricaObstaculo
// creates nothing and returns nullptr.
TCriaObstaculo SetCriaObstaculo(TCriaObstaculo AFactory) {
  return std::exchange(FabricaDeObstaculos, AFactory);
}

TBoardObject* FabricaObstaculo(TTipoObstaculo ATipo, TBoardTab* ATab, int32_t AForca) {
  return FabricaDeObstaculos != nullptr ? FabricaDeObstaculos(ATipo, ATab, AForca) : nullptr;
}

// ---- TBufferSprite ----------------------------------------------------------------------------

void TBufferSprite::doMove(float MoveCount) {
  // The base move runs first so the buffer point below is computed from this frame's position.
  TSprite::doMove(MoveCount);
  AtualizaBuffer();
}

// The buffer point is position plus tab size, the cell's bottom-right corner; without a board the
// last values stay.
void TBufferSprite::AtualizaBuffer() {
  if (FBoard == nullptr) return;
  FBufferX = FX + float(FBoard->Info.TabWidth);
  FBufferY = FY + float(FBoard->Info.TabHeight);
}

// Truncates toward zero: FX 10.7 with width 40 gives 30.7, so 30.
int32_t TBufferSprite::GetCenterX() const { return static_cast<int32_t>(std::trunc(FX + GetWidth() / 2.0f)); }

int32_t TBufferSprite::GetCenterY() const {
  return static_cast<int32_t>(std::trunc(FY + GetHeight() / 2.0f));
}

// Uses the rounded position, while GetMouseEmCima truncates: FX 10.6 starts the rectangle at 11
// here and at 10 there.
bool TBufferSprite::getMouseInRect() const {
  return PointInRect(BoardLink().MousePos(), float(platform::RoundToInt(FX)), float(platform::RoundToInt(FY)),
                     float(GetWidth()), float(GetHeight()));
}

// ---- TBoardTab --------------------------------------------------------------------------------

TBoardTab::TBoardTab(TSprite* ASprite, int32_t ALinha, int32_t AColuna, TBoard* ABoard)
    : TBufferSprite(ASprite, ABoard) {
  FSpawn = false;
  FEmptyAtStart = false;
  // "tab" is set before reading FPatternIndex, so the standard pattern index is saved for drawing
  // outside the level editor.
  SetImage(ABoard->GetImageInterface());
  SetPatternName("tab");
  FTokenStdPatternIndex = FPatternIndex;
  FTabFocusedPatternIndex = IndiceDoPadrao("tab_focused");
  FRotacao = 0;
  FMostrouPath = false;
  // These place the sprite through the board's grid conversion only when FBoard is non-null.
  SetColuna(AColuna);
  SetLinha(ALinha);
  // Empty borders leave visibility alone and give border indices of -1, which DesenhaNoCanto
  // skips.
  SetBorda1("");
  SetBorda2("");
  FQuina1 = FQuina2 = FQuina3 = FQuina4 = false;
  SetZ(1);
  FAlpha = 255;
  FTokenSpecial = 0;
  FBoardToken = nullptr;
  FAparecendo = FSumindo = FMovendo = false;
  FTipo = btNormal;
  FPathTabStart = tsNone;
  FEstaFocadoEspecial = false;
  FGlowEscalaValue = 0;
  FAcabouEntrarRotacao = 0;
  FTabAparecePath = std::make_unique<TPathObject>(false, phxPath::ipLinear);
  FNasceuComToken = false;
  FFocoAlpha = std::make_unique<GameRoutines::TValorSobeDesce>(0.8f, 1.0f, 0.2f);
  FTravadoCairCoisas = false;
  FGlowTime = 0;
  FGlowTickCount = 0;
  // Pattern indices are looked up once here; DesenhaNoCanto skips any negative one.
  TokenSpecial1Index = IndiceDoPadrao("token_special_1");
  TokenSpecial2Index = IndiceDoPadrao("token_special_2");
  TokenForceField1Index = IndiceDoPadrao("forcefield1");
  TokenForceField2Index = IndiceDoPadrao("forcefield2");
  Quina1Index = IndiceDoPadrao("b5");
  Quina2Index = IndiceDoPadrao("b6");
  Quina3Index = IndiceDoPadrao("b7");
  Quina4Index = IndiceDoPadrao("b8");
}

TBoardTab::~TBoardTab() {
  // The pointer is cleared before EsqueceCelula and Dead, so nothing reached from those calls
  // finds the object still attached here.
  if (FBoardToken != nullptr) {
    TBoardObject* object = FBoardToken;
    FBoardToken = nullptr;
    object->EsqueceCelula(this);
    object->Dead();
  }
  // The last spawned token was linked to this cell by SetCriadoPor in CriaObjeto.
  if (FUltimoObjetoCriado != nullptr) FUltimoObjetoCriado->EsqueceCelula(this);
  // The board drops its focus and selection pointers to this cell so they do not outlive it.
  if (FBoard != nullptr) {
    if (FBoard->GetEmFoco() == this) FBoard->SetEmFoco(nullptr);
    if (FBoard->GetTabSelecionado() == this) FBoard->SetTabSelecionado(nullptr);
  }
}

int32_t TBoardTab::IndiceDoPadrao(const std::string& AName) const {
  if (AName.empty() || FImage == nullptr) return -1;
  return FImage->GetPatterns().IndexOf(AName);
}

// Obstacles sitting on the cell count as no token.
bool TBoardTab::GetTemBoardToken() const { return FBoardToken != nullptr && FBoardToken->IsToken(); }

void TBoardTab::GetCentro(TVector2f& ACentro) const {
  ACentro = Vector2f(float(int32_t(FX + GetWidth() / 2.0f)), float(int32_t(FY + GetHeight() / 2.0f)));
}

void TBoardTab::GetPosicaoXY(TVector2f& APosicao) const {
  APosicao = Vector2f(std::trunc(FX + GetWidth() / 2.0f), std::trunc(FY + GetHeight() / 2.0f));
}

// Built from grid coordinates, not the sprite's position, so during a MoveTo animation it still
// gives the old cell.
void TBoardTab::GetTabBounds(TRectf& ABounds) const {
  ABounds = BoundsF(float(FBoard->BoardXToX(FColuna)), float(FBoard->BoardYToY(FLinha)),
                    float(FBoard->Info.TabWidth), float(FBoard->Info.TabHeight));
}

bool TBoardTab::GetMouseEmCima() const {
  return PointInRect(BoardLink().MousePos(), std::trunc(FX), std::trunc(FY), float(GetWidth()),
                     float(GetHeight()));
}

// Leaving clears the board's focus only if this cell still holds it, so a cell that took focus
// meanwhile keeps it.
void TBoardTab::SetMouseInside(bool Value) {
  if (FBoard != nullptr) {
    if (Value)
      FBoard->SetEmFoco(this);
    else if (FBoard->GetEmFoco() == this)
      FBoard->SetEmFoco(nullptr);
  }
  FMouseInside = Value;
}

void TBoardTab::SetColuna(int32_t Value) {
  FColuna = Value;
  if (FBoard != nullptr) SetX(float(FBoard->BoardXToX(Value)));
}

void TBoardTab::SetLinha(int32_t Value) {
  FLinha = Value;
  if (FBoard != nullptr) SetY(float(FBoard->BoardYToY(Value)));
}

// A non-empty border hides the cell and stops it spawning; clearing it does not make the cell
// visible again.
void TBoardTab::SetBorda1(const std::string& Value) {
  FBorda1 = Value;
  if (!Value.empty()) {
    SetVisible(false);
    FSpawn = false;
  }
  Borda1Index = IndiceDoPadrao(FBorda1);
}

void TBoardTab::SetBorda2(const std::string& Value) {
  FBorda2 = Value;
  if (!Value.empty()) {
    SetVisible(false);
    FSpawn = false;
  }
  Borda2Index = IndiceDoPadrao(FBorda2);
}

void TBoardTab::SetTipo(TTipoBoardTab Value) {
  FTipo = Value;
  if (FBoard != nullptr && FBoard->GetLevelEditor()) ChangeTipoPattern();
}

// Outside the editor, or for normal cells, the pattern is reset to "tab"; other types in the
// editor keep their pattern.
void TBoardTab::ChangeTipoPattern() {
  if (FTipo == btNormal || FBoard == nullptr || !FBoard->GetLevelEditor()) SetPatternName("tab");
}

void TBoardTab::SetTokenSpecial(int32_t Value) {
  // A level is accepted only if a "token_special_N" pattern exists: with only _1 and _2 present, 3
  // becomes 0.
  FTokenSpecial = IndiceDoPadrao("token_special_" + std::to_string(Value)) >= 0 ? Value : 0;
  if (FTokenSpecial > 0) SetVisible(true);
  SetBorda1("");
  SetBorda2("");
}

void TBoardTab::CopiaPropriedades(const TBoardTab& AOutra) {
  SetBorda1(AOutra.FBorda1);
  SetBorda2(AOutra.FBorda2);
  // Visibility is copied after the borders, so the source's visibility wins over the hiding done
  // by SetBorda1 and SetBorda2.
  SetVisible(AOutra.GetVisible());
  FQuina1 = AOutra.FQuina1;
  FQuina2 = AOutra.FQuina2;
  FQuina3 = AOutra.FQuina3;
  FQuina4 = AOutra.FQuina4;
  FTokenSpecial = AOutra.FTokenSpecial;
  FSpawn = AOutra.FSpawn;
  FEmptyAtStart = AOutra.FEmptyAtStart;
  SetTipo(AOutra.FTipo);
}

void TBoardTab::Glow(float AWait) {
  FGlowTime = AWait;
  FGlowTickCount = 0;
  // The scale holds at 0.5 until the wait ends, then doMove shrinks it.
  FGlowEscalaValue = 0.5f;
}

void TBoardTab::Limpa() {
  LimpaTokenBorda();
  SetTokenSpecial(0);
}

void TBoardTab::LimpaTokenBorda() {
  if (FBoardToken != nullptr) {
    FBoardToken->Dead();
    if (FBoard != nullptr && FBoard->GetBoardSprites() != nullptr) FBoard->GetBoardSprites()->Dead();
    FBoardToken = nullptr;
  }
  SetBorda1("");
  SetBorda2("");
  FQuina1 = FQuina2 = FQuina3 = FQuina4 = false;
}

void TBoardTab::ChangeBox(int32_t AForca) {
  // An existing box is broken first, then replaced by a new box of strength AForca.
  if (FBoardToken != nullptr && FBoardToken->IsBox()) FBoardToken->QuebraObstaculo();
  LimpaTokenBorda();
  SetVisible(true);
  FabricaObstaculo(toBox, this, AForca);
}

void TBoardTab::ChangeBoxBomb() {
  // Unlike ChangeBox, an existing box bomb is only hit and kept, not replaced; ChangePedra works
  // the same way for rocks.
  if (FBoardToken != nullptr && FBoardToken->GetKind() == bokBoxBomb) {
    FBoardToken->QuebraObstaculo();
    return;
  }
  LimpaTokenBorda();
  SetVisible(true);
  FabricaObstaculo(toBoxBomb, this, 1);
}

void TBoardTab::ChangePedra() {
  if (FBoardToken != nullptr && FBoardToken->GetKind() == bokRock) {
    FBoardToken->QuebraObstaculo();
    return;
  }
  LimpaTokenBorda();
  SetVisible(true);
  FabricaObstaculo(toRock, this, 1);
}

void TBoardTab::ChangeMetal() {
  // Limpa also resets the special-token level, which the other Change methods keep.
  Limpa();
  SetVisible(true);
  FabricaObstaculo(toMetal, this, 1);
}

void TBoardTab::ChangePecaPadrao(bool ARandomToken) {
  TPHXPatternList& usable = FBoard->GetUsableTokens();
  // With no usable token patterns the cell is left unchanged.
  if (usable.GetCount() == 0) return;
  SetBorda1("");
  SetBorda2("");
  FQuina1 = FQuina2 = FQuina3 = FQuina4 = false;

  int32_t ice = 0, cage = 0, forceField = 0, root = 0;
  // Ice, cage, force field and root carry over only from a token; obstacles pass zeros to the new
  // token.
  if (FBoardToken != nullptr && FBoardToken->IsToken()) {
    ice = FBoardToken->GetIce();
    cage = FBoardToken->GetCage();
    forceField = FBoardToken->GetForceField();
    root = FBoardToken->GetRoot();
  }

  int32_t cor = -1;
  if (!ARandomToken) {
    int32_t index = 0;
    // Cycles to the next usable pattern: with 4 patterns and the current at index 3, index becomes
    // 0; if IndexOf gives -1 for an unlisted name, index is 0. The colour is taken from the digits
    // in the chosen pattern's name.
    if (FBoardToken != nullptr && !FBoardToken->GetPatternName().empty())
      index = (usable.IndexOf(FBoardToken->GetPatternName()) + 1) % usable.GetCount();
    cor = GameRoutines::OnlyNumbers(usable.GetItem(index).Name);
  }

  if (FBoardToken != nullptr) {
    // The old object is killed and detached before the new token is built for the same cell.
    TBoardObject* old = FBoardToken;
    old->Dead();
    old->Desanexa();
    FBoardToken = nullptr;
  }

  auto* token = new TBoardToken(FBoard, FBoard->GetBoardSprites(), FColuna, FLinha, cor);
  token->SetX(float(FBoard->BoardXToX(FColuna)));
  token->SetY(float(FBoard->BoardYToY(FLinha)));
  token->SetIce(ice);
  token->SetCage(cage);
  token->SetForceField(forceField);
  token->SetRoot(root);
  SetVisible(true);
  SetBorda1("");
  SetBorda2("");
}

void TBoardTab::CriaObjeto() {
  // The previous spawn is released once its Y reaches one tab height below this cell's top: with
  // FY 100 and TabHeight 50, a token at 149 still blocks and one at 150 does not. Until then no
  // new token is made, so a cell has at most one spawn in flight.
  if (FUltimoObjetoCriado != nullptr && FUltimoObjetoCriado->GetY() >= FY + float(FBoard->Info.TabHeight)) {
    FUltimoObjetoCriado->EsqueceCelula(this);
    FUltimoObjetoCriado = nullptr;
  }
  if (FUltimoObjetoCriado != nullptr) return;
  auto* token = new TBoardToken(FBoard, FBoard->GetBoardSprites(), FColuna, FLinha, -1);
  FBoardToken = token;
  FUltimoObjetoCriado = token;
  token->SetCriadoPor(this);
  // New spawns start transparent.
  token->SetAlpha(0);
}

bool TBoardTab::QuebraOuExploderSePrecisar() {
  return FBoardToken != nullptr && FBoardToken->QuebraObstaculo();
}

void TBoardTab::QuebraSpecialTokenSeTiver() {
  // Nothing happens without a special level or after something broke this frame; doMove clears
  // FQuebrouAlgoAgora.
  if (FTokenSpecial <= 0 || FQuebrouAlgoAgora) return;
  if (FTokenSpecial == 1) {
    TVector2f posicao;
    GetPosicaoXY(posicao);
    BoardLink().AdicionaParticulas("box", posicao.X, posicao.Y, "particlesexplode", nullptr);
    FBoard->SetSpecialTokenAEncontrar(FBoard->GetSpecialTokenAEncontrar() - 1);
    BoardLink().PlaySfx("sfx_break_wood", float(GetCenterX()), float(GetCenterY()));
  } else {
    BoardLink().CriaSpecialTokenQuebrando(FBoard, this, "token_special_" + std::to_string(FTokenSpecial));
    FBoard->AdicionaScore(50);
    BoardLink().PlaySfx("sfx_metal_break", 0, 0);
  }
  // One level per call, 2 to 1 to 0; SetTokenSpecial also clears the borders.
  SetTokenSpecial(FTokenSpecial - 1);
}

void TBoardTab::ReiniciaPath() {
  FTabAparecePath->Limpa();
  FTabAparecePath->Reset();
}

void TBoardTab::SetAparecendo(bool Value) {
  FAparecendo = Value;
  // Setting false with no other animation running leaves the path untouched.
  if (!Value && !FSumindo && !FMovendo) return;
  ReiniciaPath();
  // The first key delays the fade by a tenth of the distance from the board centre: on an 8 by 8
  // board, cell (0,0) has dc and dl of -4, d about 5.66, a delay of about 0.57; then the cell
  // stays transparent for 0.5 and becomes opaque over 0.5.
  const float dc = float(FColuna) - float(FBoard->Info.TotalColunas) / 2.0f;
  const float dl = float(FLinha) - float(FBoard->Info.TotalLinhas) / 2.0f;
  const float d = std::sqrt(dc * dc + dl * dl);
  const TVector3f posicao = Vector3f(FX, FY, 1);
  FTabAparecePath->AddKey(d * 0.1f, posicao, Vector3f_Zero, Color4f(clrWhite, 0));
  FTabAparecePath->AddKey(0.5f, posicao, Vector3f_Zero, Color4f(clrWhite, 0));
  FTabAparecePath->AddKey(0.5f, posicao, Vector3f_Zero, clrWhite);
}

void TBoardTab::SetSumindo(bool Value) {
  FSumindo = Value;
  // Clearing the flag stops doMove from advancing the path but leaves it as it is.
  if (!Value) return;
  ReiniciaPath();
  const TVector3f posicao = Vector3f(FX, FY, 1);
  FTabAparecePath->AddKey(2, posicao, Vector3f_Zero, clrWhite);
  FTabAparecePath->AddKey(2, posicao, Vector3f_Zero, Color4f(clrWhite, 0));
}

void TBoardTab::MoveTo(int32_t AColuna, int32_t ALinha) {
  // The grid coordinates change only when the path finishes, in doMove.
  FColunaPara = AColuna;
  FLinhaPara = ALinha;
  FMovendo = true;
  ReiniciaPath();
  FTabAparecePath->AddKey(5, Vector3f(FX, FY, 1), Vector3f_Zero, clrWhite);
  FTabAparecePath->AddKey(5, Vector3f(float(FBoard->BoardXToX(AColuna)), float(FBoard->BoardYToY(ALinha)), 1),
                          Vector3f_Zero, clrWhite);
}

void TBoardTab::MostraPath() {
  ChangeTipoPattern();
  // The rotation before the path is kept so doDrawCamera still draws the standard tab with it;
  // while the smoke particles live, the cell blocks falling.
  FRotacaoAntesMostraPath = FRotacao;
  FRotacao = 0;
  FParticulasAtiva = BoardLink().AdicionaParticulas("SmokeExplode", float(GetCenterX()), float(GetCenterY()),
                                                    "particles", nullptr);
  FMostrouPath = true;
}

void TBoardTab::CriaTokenPoder() {
  if (FBoardToken != nullptr) FBoardToken->Dead();
}

// ---- frame ------------------------------------------------------------------------------------

bool TBoardTab::EstaFocado() const {
  const TBoardObject* object = FBoardToken;
  // Path obstacles never show focus on their cell.
  if (object != nullptr && object->GetKind() == bokPathObstaculo) return false;
  const bool doObjeto = object != nullptr && (object == FBoard->GetTokenEmFoco() || object->GetEmFoco() ||
                                              object == FBoard->GetTokenSelecionado());
  return doObjeto || GetEstaNoFocoDoPoder() || FEstaFocadoEspecial;
}

void TBoardTab::doMove(float MoveCount) {
  TBufferSprite::doMove(MoveCount);
  if (FBoard == nullptr) return;

  // The path's colour sets the cell's alpha every frame, even when no animation is running.
  FAlpha = FTabAparecePath->Status().GetColor().Alpha * 255;
  SetColor(Color4f(clrWhite, FAlpha / 255));

  if (GetEstaNoFocoDoPoder()) FFocusedAlpha = 1;

  if (FGlowTime != 0) {
    // Once the wait passes, the scale falls by half of MoveCount per frame, down to 0, and the
    // glow stops 0.4 after the wait: with wait 1 it falls from 0.5 to about 0.3 before ending.
    if (FGlowTime < FGlowTickCount) FGlowEscalaValue = std::max(0.0f, FGlowEscalaValue - MoveCount / 2);
    FGlowTickCount += MoveCount;
    if (FGlowTime + 0.4f < FGlowTickCount) FGlowTime = 0;
  }

  // Dropping the finished particles releases the falling lock in getNaoPodeCairCoisasAgora.
  if (FParticulasAtiva != nullptr && !FParticulasAtiva->GetActive()) FParticulasAtiva = nullptr;

  FFocoAlpha->doMove(MoveCount);

  if (FAparecendo || FSumindo || FMovendo) {
    FTabAparecePath->doMove(MoveCount);
    if (FTabAparecePath->Status().GetDone()) {
      if (FAparecendo) FAparecendo = false;
      if (FMovendo) {
        FMovendo = false;
        // A target in column 0 or row 0 is not registered with the board.
        if (FColunaPara > 0 && FLinhaPara > 0) {
          FColuna = FColunaPara;
          FLinha = FLinhaPara;
          FBoard->SetTab(FColuna, FLinha, this);
        }
      }
    }
  }

  SetMouseInside(GetMouseEmCima());
  // Lets QuebraSpecialTokenSeTiver act again next frame.
  FQuebrouAlgoAgora = false;

  if (EstaFocado()) {
    // The focus fades at 10 per unit of MoveCount, so a full fade takes 0.1, clamped to 0 to 1.
    if (FFocusedAlpha < 1) FFocusedAlpha += MoveCount * 10;
    if (FFocusedAlpha > 1) FFocusedAlpha = 1;
  } else {
    if (FFocusedAlpha > 0) FFocusedAlpha -= MoveCount * 10;
    if (FFocusedAlpha < 0) FFocusedAlpha = 0;
  }
}

// ---- drawing ----------------------------------------------------------------------------------

void TBoardTab::DesenhaNoCanto(int32_t APatternIndex, const TColor4f& AColor, float AAngle,
                               phxImage::TDrawEffect AEffect) const {
  if (APatternIndex < 0 || FImage == nullptr) return;
  const phxImage::TPHXPattern pattern = FImage->GetPatterns().GetItem(APatternIndex);
  // Aligns the pattern's bottom-right corner with the cell's: a 64 wide tab at FX 100 has buffer X
  // 164, so an 80 wide pattern is drawn at 84, overhanging 16.
  DrawCompleto(FImage, APatternIndex, FBufferX - float(pattern.Width), FBufferY - float(pattern.Height),
               AColor, AAngle, 1, true, AEffect);
}

void TBoardTab::doDraw() { TSprite::doDraw(); }

void TBoardTab::doDrawCamera() {
  if (!GetVisible() || FBoard == nullptr) return;
  TBoardHost* host = FBoard->GetParent();
  const bool editor = FBoard->GetLevelEditor();
  // Outside the editor, or with the path hidden, the standard tab is drawn using the pre-path
  // rotation when it was above zero.
  if (!editor || (host != nullptr && host->GetHidePath())) {
    DesenhaNoCanto(FTokenStdPatternIndex, FColor,
                   FRotacaoAntesMostraPath > 0 ? FRotacaoAntesMostraPath : FRotacao, phxImage::dfNormal);
  } else {
    DesenhaNoCanto(FPatternIndex, FColor, FRotacao, phxImage::dfNormal);
  }
  if (host != nullptr && host->GetHideSpecial()) return;
  // Level 1 draws the first overlay; level 2 draws both.
  if (FTokenSpecial > 0) DesenhaNoCanto(TokenSpecial1Index, FColor, FRotacao, phxImage::dfNormal);
  if (FTokenSpecial == 2) DesenhaNoCanto(TokenSpecial2Index, FColor, FRotacao, phxImage::dfNormal);
}

void TBoardTab::doDrawCameraFrente() {
  // Borders and corners are drawn in front, with the cell's alpha and no rotation.
  const TColor4f cor = Color4f(clrWhite, FAlpha / 255);
  if (!FBorda1.empty()) DesenhaNoCanto(Borda1Index, cor, 0, phxImage::dfNormal);
  if (!FBorda2.empty()) DesenhaNoCanto(Borda2Index, cor, 0, phxImage::dfNormal);
  if (FQuina1) DesenhaNoCanto(Quina1Index, cor, 0, phxImage::dfNormal);
  if (FQuina2) DesenhaNoCanto(Quina2Index, cor, 0, phxImage::dfNormal);
  if (FQuina3) DesenhaNoCanto(Quina3Index, cor, 0, phxImage::dfNormal);
  if (FQuina4) DesenhaNoCanto(Quina4Index, cor, 0, phxImage::dfNormal);
  if (FBoard != nullptr && FBoard->GetLevelEditor() && FBoard->GetParent() != nullptr)
    FBoard->GetParent()->DrawBoardTabLevelEditor(this);
}

void TBoardTab::doDrawFrente() {
  TSprite::doDrawFrente();
  if (FBoard == nullptr) return;
  bool desenha;
  // While appearing, the highlight shows only under the power's focus; otherwise it needs a token
  // that is not moving and a focus that is fading or current.
  if (FAparecendo)
    desenha = GetEstaNoFocoDoPoder();
  else
    desenha = FBoardToken != nullptr && !FBoardToken->GetEmMovimento() && (FFocusedAlpha > 0 || EstaFocado());
  if (!desenha) return;
  DesenhaNoCanto(FTabFocusedPatternIndex,
                 Color4f(clrWhite, FFocoAlpha->GetValor() * (FAlpha / 255) * FFocusedAlpha), FRotacao,
                 phxImage::dfADD);
}

void TBoardTab::DrawFoco() {
  if (FBoard != nullptr && FBoard->GetLevelEditor())
    DesenhaNoCanto(FTabFocusedPatternIndex, clrWhite, 0, phxImage::dfNormal);
}

// ---- falling questions ------------------------------------------------------------------------

bool TBoardTab::getTemTokenNaoPodeCair() const {
  return FBoardToken != nullptr && !FBoardToken->GetPodeCair();
}

bool TBoardTab::getNaoPodeCairCoisasAgora() const {
  return FTravadoCairCoisas || FParticulasAtiva != nullptr;
}

bool TBoardTab::GetPodeCairAqui() const {
  // Only Borda1 blocks landing; Borda2 does not.
  return GetVisible() && FBoardToken == nullptr && FBorda1.empty() && !getNaoPodeCairCoisasAgora();
}

bool TBoardTab::GetPodeCairMaisJaTemObjeto() const {
  return GetVisible() && FBoardToken != nullptr && FBorda1.empty() && !getTemTokenNaoPodeCair() &&
         !getNaoPodeCairCoisasAgora();
}

bool TBoardTab::GetPodeCairObjetoVerticalmente() const {
  // Scans upward from the row above: true on a spawn cell or past the top row, false on a missing
  // or hidden cell.
  for (int32_t r = FLinha - 1; r >= 0; --r) {
    TBoardTab* tab = FBoard->BoardTabInColunaLinha(FColuna, r);
    if (tab == nullptr) return false;
    if (tab->GetSpawn()) return true;
    if (!tab->GetVisible()) return false;
  }
  return true;
}

bool TBoardTab::getPodeReceberEscorrendoLaterais() {
  MotivoEscorrer.clear();
  // MotivoEscorrer records which rule decided. The scan starts at this cell itself; hidden cells,
  // trapped objects, boxes, metal, rocks and path obstacles without a spawn above block the column
  // and allow sliding in, while a free token or a spawn cell ends it with false.
  if (!GetVisible() || FLinha >= FBoard->Info.TotalLinhas) return false;
  for (int32_t r = FLinha; r >= 0; --r) {
    TBoardTab* tab = FBoard->BoardTabInColunaLinha(FColuna, r);
    if (tab == nullptr) break;
    TBoardObject* object = tab->GetBoardToken();
    if (!tab->GetVisible()) {
      MotivoEscorrer = '1';
      return true;
    }
    if (object != nullptr && object->GetEstaPreso()) {
      MotivoEscorrer = '2';
      return true;
    }
    if (object != nullptr) {
      switch (object->GetKind()) {
        case bokToken:
          MotivoEscorrer = 'A';
          return false;
        case bokBox:
        case bokBoxBomb:
          MotivoEscorrer = '5';
          return true;
        case bokMetal:
          MotivoEscorrer = '6';
          return true;
        case bokRock:
          MotivoEscorrer = '7';
          return true;
        case bokPathObstaculo:
          MotivoEscorrer = '8';
          // Called on the scanned cell but with this cell's column and row, so the spawn search
          // restarts from this cell.
          return !tab->TemSpawnAcima(FColuna, FLinha);
        default:
          break;
      }
    }
    if (tab->GetSpawn()) {
      MotivoEscorrer = 'B';
      return false;
    }
  }
  return false;
}

bool TBoardTab::TemSpawnAcima(int32_t AColuna, int32_t ALinha) const {
  // A spawn counts only if reached through visible cells without fixed objects or Borda1, the
  // starting row included.
  for (int32_t r = ALinha; r >= 0; --r) {
    TBoardTab* tab = FBoard->BoardTabInColunaLinha(AColuna, r);
    if (tab == nullptr || !tab->GetVisible() || tab->getTemTokenNaoPodeCair() || !tab->GetBorda1().empty())
      return false;
    if (tab->GetSpawn()) return true;
  }
  return false;
}

}  // namespace Board

/*
 * Implements the board occupant: the constructor attaches the new object to the cell at a given
 * column and row, snaps it there, builds two linear paths and a shine sprite that is not drawn on
 * its own. Each frame doMove runs in a fixed order: lock timer, shine, then death shrink or
 * fade-in, each of which ends the frame early, then landing bounce, then either the shuffle path
 * or a glide towards the attached cell. The queries combine the state flags to decide falling,
 * focus and matching. The destructor removes every pointer that the cell, the creator cell, the
 * swap partner, the board and other objects' run lists hold to this object.
 */
#include "game/BoardObject.h"

#include <algorithm>
#include <cmath>

#include "game/BoardGame.h"
#include "game/BoardToken.h"
#include "platform/rounding.h"

namespace Board {

using phxImage::DrawCompleto;

namespace {

// Erase-remove drops every copy of Object, so a repeated entry goes too; if Object is absent,
// nothing changes.
void RetiraDaLista(std::vector<TBoardObject*>& List, const TBoardObject* Object) {
  List.erase(std::remove(List.begin(), List.end(), Object), List.end());
}

}  // namespace

TBoardObject::TBoardObject(TBoard* ABoard, TSprite* AParent, int32_t AColuna, int32_t ALinha)
    : TBufferSprite(AParent, ABoard) {
  // The token already in the cell is killed and detached before this object attaches, so its
  // detach still acts on the cell while the cell holds it.
  TBoardTab* tab = ABoard->BoardTabInColunaLinha(AColuna, ALinha);
  if (tab != nullptr && tab->GetBoardToken() != nullptr) tab->GetBoardToken()->MorreAgora();
  // The tab is null when the column and row name no cell; the object then stays unattached at its
  // default position.
  SetAnexadoEm(tab);
  if (tab != nullptr) {
    SetX(tab->GetX());
    SetY(tab->GetY());
  }
  SetVisible(true);
  SetImage(ABoard->GetImageInterface());
  SetZ(3);
  // doMove resets both speeds to 300 on every frame, so these board values only last until the
  // first frame.
  FMoveXSpeed = ABoard->Info.MoveXSpeed;
  FMoveYSpeed = ABoard->Info.MoveYSpeed;
  // FPath is reset at once because doDraw reads its rotation on every frame; FQuica gets keys only
  // when a landing bounce starts.
  FPath = std::make_unique<TPathObject>(false, phxPath::ipLinear);
  FPath->Reset();
  FQuica = std::make_unique<TPathObject>(false, phxPath::ipLinear);
  // The shine is created with automatic drawing off; doMove passes it image, pattern and position
  // each frame through Update.
  FShineSprite = new AsphyreSprite::TShineSprite(AParent, FImage, FPatternName, int32_t(FX), int32_t(FY), 30,
                                                 0.3f, AsphyreSprite::stUpDown);
  FShineSprite->SetDrawAutomatico(false);
}

TBoardObject::~TBoardObject() {
  SetMorto(true);
  // The shine is a sibling: when the engine frees both, it may have gone first.
  if (FShineSprite != nullptr && FParent != nullptr) {
    for (int32_t i = 0; i < FParent->GetCount(); ++i)
      if (FParent->GetItem(i) == FShineSprite) FShineSprite->Dead();
  }
  // The cell is cleared only if it still points back here, since another object may have attached
  // to it since.
  if (FAnexadoEm != nullptr) {
    if (FAnexadoEm->GetBoardToken() == this) FAnexadoEm->DesanexaBoardToken();
    FAnexadoEm = nullptr;
  }
  if (FCriadoPor != nullptr && FCriadoPor->GetUltimoObjetoCriado() == this)
    FCriadoPor->SetUltimoObjetoCriado(nullptr);
  if (FFazendoSwapCom != nullptr && FFazendoSwapCom->FFazendoSwapCom == this)
    FFazendoSwapCom->FFazendoSwapCom = nullptr;
  if (MouseEmcimaDoQue == this) MouseEmcimaDoQue = nullptr;
  if (FBoard != nullptr) {
    if (FBoard->GetTokenEmFoco() == this) FBoard->LimpaTokenEmFoco();
    if (FBoard->GetTokenSelecionado() == this) FBoard->SetTokenSelecionado(nullptr);
    if (static_cast<TBoardObject*>(FBoard->GetTokenMouseEmCima()) == this)
      FBoard->SetTokenMouseEmCima(nullptr);
    RetiraDaLista(FBoard->GetListaTokensHint(), this);
    // Other objects' run lists must not keep a pointer to an object that is gone.
    if (TSpriteEngine* sprites = FBoard->GetBoardSprites()) {
      for (int32_t i = 0; i < sprites->GetCount(); ++i) {
        // The engine holds other sprite kinds too; the cast skips them.
        auto* other = dynamic_cast<TBoardObject*>(sprites->GetItem(i));
        if (other == nullptr || other == this) continue;
        RetiraDaLista(other->FCombinandoComColuna, this);
        RetiraDaLista(other->FCombinandoComLinha, this);
      }
    }
  }
}

// ---- queries ----------------------------------------------------------------------------------

bool TBoardObject::GetPodeCair() const {
  // Alpha counts as opaque once it rounds to 255: 254.6 passes, 254.4 does not. Every busy state
  // blocks falling.
  return platform::RoundToInt(FAlpha) == 255 && !FMorrendo && !FEmMovimento && FFazendoSwapCom == nullptr &&
         !FTravadoFazendoOperacao && !FQuicando && !FMorrendoComPedra && !FFazendoShuffle;
}

bool TBoardObject::GetPodeFormarParesENaoEstaPreso() const {
  // The base GetPodeFormarPares returns false, so this is false for a plain object until a
  // subclass overrides it.
  return GetPodeFormarPares() && !FQuicando && !FMorrendoComPedra && !FFazendoShuffle;
}

bool TBoardObject::GetPrecisaCair() const {
  // This is true only for a detached object that GetPodeCair accepts.
  return GetPodeCair() && FAnexadoEm == nullptr && !FMorrendoComPedra && !FFazendoShuffle;
}

bool TBoardObject::PodeFocar() const {
  if (FAnexadoEm == nullptr || !FAnexadoEm->GetVisible()) return false;
  // GetPodeCair is asked of the token the attached cell holds now, not of this object directly.
  TBoardObject* object = FAnexadoEm->GetBoardToken();
  return object != nullptr && object->GetPodeCair() && !FAnexadoEm->GetSumindo() &&
         !FAnexadoEm->GetAparecendo() && !FMorrendoComPedra && !FFazendoShuffle;
}

std::vector<TBoardObject*> TBoardObject::GetTodosCombinados() const {
  std::vector<TBoardObject*> todos;
  if (FFazendoShuffle) return todos;
  // The column list is read first and then the row list; a member found in both lists appears
  // once, at its first position.
  for (const auto* list : {&FCombinandoComColuna, &FCombinandoComLinha}) {
    for (TBoardObject* member : *list) {
      if (member == nullptr || member->GetMorto() || member->FFazendoShuffle) continue;
      if (std::find(todos.begin(), todos.end(), member) == todos.end()) todos.push_back(member);
    }
  }
  return todos;
}

float TBoardObject::GetAlphaMaster() const {
  // The cell's alpha scales the object's alpha: object 200 in a cell at 128 gives 200*128/255,
  // about 100.4.
  return FAnexadoEm != nullptr ? FAlpha * FAnexadoEm->GetAlpha() / 255 : FAlpha;
}

bool TBoardObject::TemOndeCair() const {
  if (FAnexadoEm == nullptr || FBoard == nullptr) return false;
  const int32_t c = FAnexadoEm->GetColuna(), r = FAnexadoEm->GetLinha();
  // The last row has nothing below it.
  if (r >= FBoard->Info.TotalLinhas - 1) return false;
  TBoardTab* below = FBoard->BoardTabInColunaLinha(c, r + 1);
  // A path obstacle directly below that cannot fall counts as room to fall at once.
  if (below != nullptr && below->GetBoardToken() != nullptr &&
      below->GetBoardToken()->GetKind() == bokPathObstaculo && !below->GetBoardToken()->GetPodeCair())
    return true;
  auto recebe = [this](int32_t col, int32_t row) {
    TBoardTab* tab = FBoard->BoardTabInColunaLinha(col, row);
    return tab != nullptr && tab->GetPodeCairAqui();
  };
  // Then the cell directly below, the one below-left and the one below-right, each checked against
  // the board edges: at column 0 only (0,r+1) and (1,r+1) are tried.
  if (recebe(c, r + 1)) return true;
  if (c > 0 && recebe(c - 1, r + 1)) return true;
  return c < FBoard->Info.TotalColunas - 1 && recebe(c + 1, r + 1);
}

// ---- operations -------------------------------------------------------------------------------

void TBoardObject::SetTipoToken(int32_t N) {
  FTipoToken = N;
  // For example, N=3 gives the pattern "token3".
  SetPatternName("token" + std::to_string(N));
}

void TBoardObject::SetAnexadoEm(TBoardTab* ATab) {
  // The old cell is kept so that CriaAnimacaoScore can still place the score after detaching.
  FAnexadoEmAntesMorrer = FAnexadoEm;
  FAnexadoEm = ATab;
  if (ATab != nullptr) ATab->AnexaBoardToken(this);
}

void TBoardObject::EsqueceCelula(TBoardTab* ATab) {
  // The three links are checked separately; one cell can match all of them.
  if (FAnexadoEm == ATab) FAnexadoEm = nullptr;
  if (FAnexadoEmAntesMorrer == ATab) FAnexadoEmAntesMorrer = nullptr;
  if (FCriadoPor == ATab) FCriadoPor = nullptr;
}

void TBoardObject::Desanexa() {
  // An unattached object is only flagged as moving.
  if (FAnexadoEm == nullptr) {
    SetEmMovimento(true);
    return;
  }
  // An attached object is flagged as moving only when it is alive and GetPodeCair accepts it.
  if (!GetMorto() && GetPodeCair()) SetEmMovimento(true);
  FAnexadoEm->DesanexaBoardToken();
  FAnexadoEm = nullptr;
  // The creator cell's last-created pointer is cleared so that it does not keep pointing at an
  // object that left.
  if (FCriadoPor != nullptr) {
    FCriadoPor->SetUltimoObjetoCriado(nullptr);
    FCriadoPor = nullptr;
  }
}

void TBoardObject::MovePara(int32_t AColuna, int32_t ALinha) {
  // Does nothing when unattached. The object jumps to the target cell without a glide; a missing
  // target leaves it unattached.
  if (FAnexadoEm == nullptr) return;
  FAnexadoEm->DesanexaBoardToken();
  TBoardTab* tab = FBoard->BoardTabInColunaLinha(AColuna, ALinha);
  SetAnexadoEm(tab);
  if (tab != nullptr) {
    SetX(tab->GetX());
    SetY(tab->GetY());
  }
}

void TBoardObject::SetEmMovimento(bool V) {
  // The fall distance restarts only on a still-to-moving change, so a fall that runs across
  // several cells keeps adding up; doMove uses it to size the bounce.
  if (V && !FEmMovimento) FTamanhoQuedaY = 0;
  FEmMovimento = V;
}

void TBoardObject::SetAcabouDeParar(bool V) {
  FAcabouDeParar = V;
  FFazendoShuffle = false;
}

void TBoardObject::SetEmFoco(bool V) {
  // The board hears of a focus only on a false-to-true change; an object that cannot take focus
  // always ends unfocused and asks the board to clear its focus.
  if (V && V != FEmFoco && PodeFocar()) FBoard->SetTokenEmFoco(this);
  if (PodeFocar()) {
    FEmFoco = V;
  } else {
    FEmFoco = false;
    FBoard->LimpaTokenEmFoco();
  }
}

void TBoardObject::SetFazendoSwapCom(TBoardObject* P) {
  // Clearing breaks the link on both sides; setting writes only this side.
  if (P == nullptr && FFazendoSwapCom != nullptr) FFazendoSwapCom->FFazendoSwapCom = nullptr;
  FFazendoSwapCom = P;
}

void TBoardObject::SetMorrendo(bool Value) {
  FMorrendo = Value;
  if (Value && FShineSprite != nullptr) FShineSprite->Stop();
}

int32_t TBoardObject::AjustaTrava(int32_t N, const std::string& PatternName) const {
  // SetIce(2) keeps 2 when the image has "token_ice_2"; if not, it gives 1 in the level editor and
  // 0 in play.
  if (FImage != nullptr && FImage->GetPatterns().IndexOf(PatternName) >= 0) return N;
  return FBoard != nullptr && FBoard->GetLevelEditor() ? 1 : 0;
}

void TBoardObject::SetCage(int32_t N) {
  FCage = AjustaTrava(N, "token_cage_" + std::to_string(N));
  // The index is looked up for the stage actually kept, and is -1 without an image or a matching
  // pattern.
  FTokenCageIndex = FImage ? FImage->GetPatterns().IndexOf("token_cage_" + std::to_string(FCage)) : -1;
}

void TBoardObject::SetIce(int32_t N) {
  FIce = AjustaTrava(N, "token_ice_" + std::to_string(N));
  FTokenIceIndex = FImage ? FImage->GetPatterns().IndexOf("token_ice_" + std::to_string(FIce)) : -1;
}

void TBoardObject::SetRoot(int32_t N) {
  FRoot = AjustaTrava(N, "token_root_" + std::to_string(N));
  FTokenRootIndex = FImage ? FImage->GetPatterns().IndexOf("token_root_" + std::to_string(FRoot)) : -1;
}

void TBoardObject::SetForceField(int32_t N) {
  FForceField = AjustaTrava(N, "forcefield2");
  // The force field uses one pattern whatever the stage.
  FTokenChainIndex = FImage ? FImage->GetPatterns().IndexOf("forcefield2") : -1;
}

void TBoardObject::MorreAgora() {
  // The shrink and the final Dead come later, in doMove.
  SetMorrendo(true);
  Desanexa();
}

void TBoardObject::Derruba() {
  // A separate falling copy takes this object's look and position, then this object detaches and
  // is freed at once.
  BoardLink().CriaObjetoDerrubando(FBoard, FImage, FPatternName, FX, FY);
  Desanexa();
  Dead();
}

void TBoardObject::VerifcaCoisasPertoquePrecisaQuebrar(bool AQuebraSpecialToken) {
  if (FAnexadoEm == nullptr) return;
  if (AQuebraSpecialToken) FAnexadoEm->QuebraSpecialTokenSeTiver();
  const int32_t c = FAnexadoEm->GetColuna(), r = FAnexadoEm->GetLinha();
  auto quebra = [this](int32_t col, int32_t row) {
    if (TBoardTab* tab = FBoard->BoardTabInColunaLinha(col, row)) tab->QuebraOuExploderSePrecisar();
  };
  // Only the four side neighbours inside the board: with 8 rows, r=6 checks row 7 and r=7 skips
  // downward.
  if (r > 0) quebra(c, r - 1);
  if (r <= FBoard->Info.TotalLinhas - 2) quebra(c, r + 1);
  if (c > 0) quebra(c - 1, r);
  if (c <= FBoard->Info.TotalColunas - 2) quebra(c + 1, r);
}

void TBoardObject::Mata(int32_t ATipoExplosao, bool ACriaMana, bool AQuebraCoisasPerto, bool AQuebraCoisa) {
  // A second kill is ignored, so sound and score are not applied twice.
  if (FMorrendo) return;
  FBoard->SetPrecisaHintTime(0);
  SetMorrendo(true);
  // The cell is saved before neighbours break, so the score still has a place.
  FAnexadoEmAntesMorrer = FAnexadoEm;
  if (AQuebraCoisasPerto) VerifcaCoisasPertoquePrecisaQuebrar(AQuebraCoisa);
  // Only explosion types 0 and 1 play the match sound.
  if (ATipoExplosao == 0 || ATipoExplosao == 1)
    BoardLink().PlaySfx("sfx_match", float(GetCenterX()), float(GetCenterY()));
  FCombinandoComColuna.clear();
  FCombinandoComLinha.clear();
  SetFazendoSwapCom(nullptr);
  FBoard->SetLevelCompletedTickCount(0);
  CriaAnimacaoScore();
}

void TBoardObject::Explode() {
  Particulas = BoardLink().AdicionaParticulas("token_explode", float(GetCenterX()), float(GetCenterY()),
                                              "particles", nullptr);
  SetMorrendo(true);
  FBoard->SetPrecisaHintTime(0);
  BoardLink().PlaySfx("sfx_match", float(GetCenterX()), float(GetCenterY()));
  // With the default 10 the shrink rate drops to 2.5, so scale 1 takes 0.4 units of MoveCount
  // instead of 0.1.
  FMorrendoSpeed /= 4;
  FPath->Limpa();
  // Two keys at the current spot, going from rotation 0 to -360; doDraw uses the path's Z
  // rotation.
  FPath->AddKey(1, Vector3f(FX, FY, 1), Vector3f_Zero, clrWhite);
  FPath->AddKey(1, Vector3f(FX, FY, 1), Vector3f(0, 0, -360), clrWhite);
  FPath->Reset();
  CriaAnimacaoScore();
}

void TBoardObject::CriaAnimacaoScore() {
  FBoard->SetTickCount(0);
  TBoardTab* tab = FAnexadoEm != nullptr ? FAnexadoEm : FAnexadoEmAntesMorrer;
  // If the object has neither a current cell nor a saved one, no score is added.
  if (tab == nullptr) return;
  TVector2f centro;
  tab->GetCentro(centro);
  if (FCreateScoreAnimation) {
    // With a bonus of 50 this shows "+50" and adds 50; with the animation off only 1 point is
    // added.
    BoardLink().TextFadeOut(FBoard, centro, '+' + std::to_string(FBoard->GetBonusMatch()), tfoScoreSimples);
    FBoard->AdicionaScore(FBoard->GetBonusMatch());
  } else {
    FBoard->AdicionaScore(1);
  }
}

// ---- frame ------------------------------------------------------------------------------------

void TBoardObject::doMove(float MoveCount) {
  TBufferSprite::doMove(MoveCount);
  FMoveXSpeed = 300;
  FMoveYSpeed = 300;
  if (FBoard == nullptr) return;

  if (FEmMovimento) FEmFoco = false;

  if (FTravadoFazendoOperacao) {
    FTravadoFazendoOperadoTickCount += MoveCount;
    if (FTravadoFazendoOperadoTickCount > 2) {
      FTravadoFazendoOperadoTickCount = 0;
      FTravadoFazendoOperacao = false;
    }
  } else {
    FTravadoFazendoOperadoTickCount = 0;
  }

  if (FShineSprite != nullptr) {
    // The shine restarts on hover only for a token whose shine has stopped, and only while the
    // board allows moves; any board rotation stops it.
    if (getMouseInRect() && IsToken() && FShineSprite->GetShineStatus() == AsphyreSprite::stStop &&
        FBoard->getPodeMover())
      FShineSprite->Reset(0);
    if (FBoard->Rotacionando != rParado) FShineSprite->Stop();
  }

  if (FAnexadoEm != nullptr) {
    if (FAnexadoEm->GetTravadoCairCoisas()) FTravadoFazendoOperacao = true;
    if (FAnexadoEm->getTemTokenNaoPodeCair()) FEmMovimento = false;
  }

  FArrumaRotacaoAngulo = FAnexadoEm != nullptr && FArrumaRotacao && FBoard->GetAparecendoPath() != nullptr
                             ? FBoard->GetAparecendoPath()->Status().GetRotation().Z
                             : 0;

  if (FMorrendo) {
    // At speed 10 and MoveCount 0.05, the scale goes 1, 0.5, 0, -0.5; at zero the object still
    // lives, so it is freed on the third frame.
    FEscala -= MoveCount * FMorrendoSpeed;
    if (FEscala >= 0) return;
    FEscala = 0;
    Desanexa();
    Dead();
    return;
  }

  if (FAlpha < 255) {
    // 80 times the appear speed of 30 gives 2400 per unit: from 0 at MoveCount 0.05 it rises 120
    // per frame and is clamped at 255 on the third frame.
    FAlpha += MoveCount * 80 * FAparecendoSpeed;
    if (FAlpha > 255) {
      FAlpha = 255;
      FEmMovimento = false;
    }
    return;
  }

  if (FAcabouDeParar && FAnexadoEm != nullptr) {
    // The bounce starts only after a real fall with no swap and nothing free below. A fall of 100
    // gives height 14; more than 150 gives 30.
    if (FFazendoSwapCom == nullptr && FTamanhoQuedaY > 0 && !FQuicando && !TemOndeCair()) {
      const float h = FTamanhoQuedaY > 150 ? 30 : FTamanhoQuedaY > 75 ? 14 : 7;
      FQuica->Limpa();
      // Three keys of 0.05 each: rest, up by h, back to rest.
      FQuica->AddKey(0.05f, Vector3f(FX, FY, 1), Vector3f_Zero, clrWhite);
      FQuica->AddKey(0.05f, Vector3f(FX, FY - h, 1), Vector3f_Zero, clrWhite);
      FQuica->AddKey(0.05f, Vector3f(FX, FY, 1), Vector3f_Zero, clrWhite);
      FQuica->Reset();
      FQuicando = true;
      FTamanhoQuedaY = 0;
    }
    if (FQuicando) {
      FQuica->doMove(MoveCount);
      DeslizaHorizontal(MoveCount);
      SetY(FQuica->Status().GetPosition().Y);
      // The bounce ends early if room to fall opens up; until then the frame stops here.
      if (FQuica->Status().GetDone() || TemOndeCair())
        FQuicando = false;
      else
        return;
    }
    FAcabouDeParar = false;
    FEmMovimento = false;
    FTamanhoQuedaY = 0;
  }

  // Moving objects draw at Z 60000, above resting ones at 3.
  SetZ(FEmMovimento ? 60000 : 3);
  if (FEmFoco && FBoard->GetTokenEmFoco() != this) FEmFoco = false;
  if (FEmFoco && FMorrendo) SetEmFoco(false);

  if (FFazendoShuffle) {
    FPath->doMove(MoveCount);
    const TVector3f posicao = FPath->Status().GetPosition();
    SetX(posicao.X);
    SetY(posicao.Y);
    FAngle = FPath->Status().GetRotation().Z;
    // When the shuffle ends the object snaps to its cell, resets the angle, lands and breaks any
    // swap link.
    if (FPath->Status().GetDone()) {
      if (FAnexadoEm != nullptr) {
        SetX(FAnexadoEm->GetX());
        SetY(FAnexadoEm->GetY());
      }
      FAngle = 0;
      SetAcabouDeParar(true);
      SetFazendoSwapCom(nullptr);
    }
  } else if (FAnexadoEm != nullptr) {
    DeslizaVertical(MoveCount);
    DeslizaHorizontal(MoveCount);
  }

  if (FShineSprite != nullptr) FShineSprite->Update(FImage, FPatternName, FX, FY, MoveCount);
  // The shared hover pointer is set last, after all motion.
  if (getMouseInRect()) MouseEmcimaDoQue = this;
}

void TBoardObject::DeslizaVertical(float MoveCount) {
  if (FAnexadoEm == nullptr) return;
  const float alvo = FAnexadoEm->GetY();
  // At MoveCount 0.016 and speed 300 one step is 4.8 pixels.
  const float passo = MoveCount * float(FMoveYSpeed);
  if (FY < alvo) {
    SetY(FY + passo);
    // Only downward steps add to the fall distance, overshoot included: from 100 to a target of
    // 103 the distance grows by 4.8 and Y snaps to 103.
    FTamanhoQuedaY += passo;
    FEmMovimento = true;
    if (FY >= alvo) {
      SetY(alvo);
      SetAcabouDeParar(true);
    }
  } else if (FY > alvo) {
    SetY(FY - passo);
    FEmMovimento = true;
    if (FY <= alvo) {
      SetY(alvo);
      SetAcabouDeParar(true);
    }
  }
}

void TBoardObject::DeslizaHorizontal(float MoveCount) {
  if (FAnexadoEm == nullptr) return;
  const float alvo = FAnexadoEm->GetX();
  // The same as the vertical glide, but it does not add to the fall distance.
  const float passo = MoveCount * float(FMoveXSpeed);
  if (FX < alvo) {
    SetX(FX + passo);
    FEmMovimento = true;
    if (FX >= alvo) {
      SetX(alvo);
      SetAcabouDeParar(true);
    }
  } else if (FX > alvo) {
    SetX(FX - passo);
    FEmMovimento = true;
    if (FX <= alvo) {
      SetX(alvo);
      SetAcabouDeParar(true);
    }
  }
}

// ---- drawing ----------------------------------------------------------------------------------

void TBoardObject::doDraw() {
  // An unresolved pattern is looked up again and nothing is drawn this frame.
  if (FPatternIndex == -1) {
    SetPatternName(FPatternName);
    return;
  }
  if (FPatternName.empty()) return;
  if (FBoard != nullptr && FBoard->GetParent() != nullptr && FBoard->GetParent()->GetHideToken()) return;
  const float angulo = FPath->Status().GetRotation().Z;
  // DrawCompleto takes alpha from 0 to 1, so the 0–255 value is divided by 255.
  const float alpha = GetAlphaMaster() / 255;
  DrawCompleto(FImage, FPatternIndex, FX - FOffSet.X, FY - FOffSet.Y, Color4f(clrWhite, alpha), angulo,
               FEscala, true, phxImage::dfNormal);
  // Type 8 gets a second, additive pass whose alpha is scaled by the board's GetFireAlpha value.
  if (FTipoToken == 8 && FBoard != nullptr)
    DrawCompleto(FImage, FPatternIndex, FX - FOffSet.X, FY - FOffSet.Y,
                 Color4f(clrWhite, alpha * FBoard->GetFireAlpha().GetValor()), angulo, FEscala, true,
                 phxImage::dfADD);
}

}  // namespace Board

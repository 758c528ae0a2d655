/*
 * Runs one match-3 board, a sprite engine and a particle manager for both play and the level
 * editor. The board is made by LoadLevel (StartGame finds the file for FActiveLevel first), and
 * until then every frame and mouse call returns at once. Each frame DoMove advances the board and
 * particles, and DoDraw and DoDrawFrente draw them. In the editor, presses and drags apply
 * FOperation to the cell under the mouse, and an overlay lets the level's usable token patterns be
 * toggled. SaveLevel writes the board back in the form LoadLevel reads.
 */
#include "game/Match3Engine.h"

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxImage.h"
#include "DevuredLib/phxStreams.h"
#include "engine/zgl_file.h"
#include "engine/zgl_fx.h"
#include "engine/zgl_mouse.h"
#include "engine/zgl_primitives_2d.h"
#include "game/BoardGame.h"
#include "game/BoardObject.h"
#include "game/BoardSwap.h"
#include "game/BoardTab.h"
#include "game/BoardToken.h"
#include "game/Game.h"
#include "game/GameRoutines.h"
#include "game/LevelFile.h"

namespace Match3Engine {

using Board::TBoardObject;
using Board::TBoardToken;

namespace {

// The particle systems of an engine that finds no game particle manager.
constexpr int32_t ParticulasProprias = 500;
// The board the engine makes before a level file replaces its settings.
constexpr int32_t TabPadrao = 44;
// A new board's cells are TabPadrao by TabPadrao pixels, and its left edge sits OffSetXPadrao
// pixels in, with its top at 0.
constexpr int32_t OffSetXPadrao = 72;
// The token-set selector's layout.
constexpr float SeletorX = 150;
constexpr float SeletorY = 40;
// A selector box whose right edge would pass this x starts a new row back at SeletorX.
constexpr float SeletorFimX = 1270;

}  // namespace

// Uses the game's particle manager when one exists; otherwise the engine makes its own with
// ParticulasProprias systems and keeps ownership of it. The sprite engine covers the game's
// virtual screen and draws with the fonts and images given here.
TMatch3Engine::TMatch3Engine(phxFont::TPHXFontList* AFonts, phxImage::TPHXImageList* AImages,
                             bool ALevelEditor, bool ALevelEditorTest)
    : FFonts(AFonts), FImages(AImages), FLevelEditor(ALevelEditor), FLevelEditorTest(ALevelEditorTest) {
  FParticles = Game_Main::GameParticles;
  if (FParticles == nullptr) {
    FOwnParticles = std::make_unique<phxParticle::TPHXParticleManager>(nullptr, ParticulasProprias);
    FParticles = FOwnParticles.get();
  }
  FMatch3SpriteEngine = std::make_unique<AsphyreSprite::TSpriteEngine>(nullptr);
  FMatch3SpriteEngine->SetVisibleWidth(Game_Main::VirtualWidth);
  FMatch3SpriteEngine->SetVisibleHeight(Game_Main::VirtualHeight);
  FMatch3SpriteEngine->SetFonts(AFonts);
  FMatch3SpriteEngine->SetImages(AImages);
}

// The board goes first, while the sprite engine its cells and pieces live on still exists. Then
// every remaining sprite is killed and freed before the engine itself is destroyed.
TMatch3Engine::~TMatch3Engine() {
  FBoard.reset();
  FMatch3SpriteEngine->KillAll();
  FMatch3SpriteEngine->Dead();
  FMatch3SpriteEngine.reset();
}

// Frees the sprites already marked dead, so that editor operations which kill a piece see it gone
// at once rather than at some later sweep.
void TMatch3Engine::LiberaMortos() { FMatch3SpriteEngine->Dead(); }

// ---- the frame --------------------------------------------------------------------------------

void TMatch3Engine::DoMove(float MoveCount) {
  if (!FBoard) return;
  // The board and the particles both advance by the frame's time scaled by FVelocidade: a
  // MoveCount of 1 with FVelocidade 2 moves them 2.
  const float passo = MoveCount * FVelocidade;
  FBoard->doMove(passo);
  if (FParticles != nullptr) FParticles->Update(passo);
}

void TMatch3Engine::DoDraw() {
  if (!FBoard) return;
  // The editor draws the board through DrawLevelEditor, which adds the grid, the frame and the
  // token selector on top.
  if (FLevelEditor) {
    DrawLevelEditor();
    return;
  }
  FBoard->doDraw();
  if (FParticles != nullptr) FParticles->Render();
}

void TMatch3Engine::DoDrawFrente() {
  if (!FBoard) return;
  FBoard->doDrawFrente();
  // FMousePos is the last position any mouse handler received, so the cell under it gets its focus
  // drawn over the front layer.
  if (TBoardTab* tab = getBoardTabAt(FMousePos.X, FMousePos.Y)) tab->DrawFoco();
}

void TMatch3Engine::DrawLevelEditor() {
  if (!FBoard) return;
  FBoard->doDraw();
  if (FParticles != nullptr) FParticles->Render();
  if (!FLevelEditor) return;
  const Board::TBoardInfo& info = FBoard->Info;
  // There are TotalLinhas + 1 horizontal and TotalColunas + 1 vertical lines. For example, 8
  // columns of 44 pixels at an offset of 72 give vertical lines from x 72 to x 424.
  if (FShowGrid) {
    const float direita = float(info.OffSetX + info.TotalColunas * info.TabWidth);
    const float baixo = float(info.OffSetY + info.TotalLinhas * info.TabHeight);
    for (int32_t r = 0; r <= info.TotalLinhas; ++r) {
      const float y = float(info.OffSetY + r * info.TabHeight);
      zgl::pr2d_Line(float(info.OffSetX), y, direita, y, 0xFFFFFF, 255);
    }
    for (int32_t c = 0; c <= info.TotalColunas; ++c) {
      const float x = float(info.OffSetX + c * info.TabWidth);
      zgl::pr2d_Line(x, float(info.OffSetY), x, baixo, 0xFFFFFF, 255);
    }
  }
  // Three yellow outlines, each one pixel further out, frame the 1280 by 720 screen.
  for (int32_t i = 0; i < 3; ++i)
    zgl::pr2d_Rect(-float(i), -float(i), 1280 + 2 * float(i), 720 + 2 * float(i), 0xFFFF00, 255);
  // The selector darkens the whole screen and draws each token pattern centred in its box.
  // Patterns already in the board's usable list get a white outline 2 pixels outside the box.
  if (!FSelectAvailabeTokens) return;
  zgl::pr2d_Rect(0, 0, 1280, 720, 0x000000, 220, zgl::PR2D_FILL);
  if (Game_Main::DefaultFont != nullptr)
    Game_Main::DefaultFont->TextOut(
        Rectf(0, 0, 1280, 50), phxClasses::Utf8ToUtf16("Please Select Level Tokens"), taCenter, clrWhite, 1);
  phxImage::TPHXImage* imagem = FBoard->GetImageInterface();
  for (const auto& [nome, caixa] : CaixasDoSeletor()) {
    phxImage::DrawCompleto(imagem, nome, (caixa.Left + caixa.Right) / 2, (caixa.Top + caixa.Bottom) / 2,
                           clrWhite, 0, 1, true, phxImage::dfNormal);
    if (FBoard->GetUsableTokens().IndexOf(nome) >= 0)
      zgl::pr2d_Rect(caixa.Left - 2, caixa.Top - 2, caixa.Right - caixa.Left + 4,
                     caixa.Bottom - caixa.Top + 4, 0xFFFFFF, 255);
  }
}

// Lists the patterns token1, token2 and onward, stopping at the first name the board's image
// lacks; it is empty without a board or an image. Boxes run rightward from (150, 40), each step
// moving the cell height plus 6. With 44-pixel cells that gives x values 150, 200, … 1250; at 1250
// the box would end at 1294, past 1270, so the row wraps after 22 boxes and the next row sits at y
// 94. Drawing and clicking both use this list, so the click areas match the drawn boxes.
std::vector<std::pair<std::string, TRectf>> TMatch3Engine::CaixasDoSeletor() const {
  std::vector<std::pair<std::string, TRectf>> caixas;
  phxImage::TPHXImage* imagem = FBoard ? FBoard->GetImageInterface() : nullptr;
  if (imagem == nullptr) return caixas;
  const float w = float(FBoard->Info.TabWidth), h = float(FBoard->Info.TabHeight);
  float x = SeletorX, y = SeletorY;
  for (int32_t n = 1;; ++n) {
    const std::string nome = "token" + std::to_string(n);
    if (imagem->GetPatterns().IndexOf(nome) < 0) break;
    if (x + w > SeletorFimX) {
      x = SeletorX;
      y += h + 10;
    }
    caixas.emplace_back(nome, BoundsF(x, y, w, h));
    x += h + 6;
  }
  return caixas;
}

// ---- levels -----------------------------------------------------------------------------------

void TMatch3Engine::LoadLevel(const std::string& ALevelName) {
  GameRoutines::LogaCompleto("Loading level " + ALevelName);
  // The whole file is read and checked before the board that is there goes.
  const LevelFile::TLevelFile level = LevelFile::LoadLevelFile(ALevelName);
  GameRoutines::LogaCompleto("Tipo Level Carregado");
  if (FBoard) {
    FBoard->SetLoading(true);
    FBoard.reset();
    // Whatever the board before left on the sprite engine (its cells and pieces, and the banners,
    // texts and effects of its level) goes with it: the new board starts on an empty engine.
    FMatch3SpriteEngine->KillAll();
    LiberaMortos();
  }
  // This pointer would otherwise still name a cell of the destroyed board.
  FUltimoOperacaoMouseMoveTab = nullptr;
  // The type of level is set before the board reads the level. The top offset is forced to 0
  // afterwards, whatever the file gave. Only in play is the bar flagged to appear.
  FBoard = std::make_unique<Board::TBoardSwap>(this, 0, 0, TabPadrao, TabPadrao, OffSetXPadrao, 0);
  FBoard->setTipoLevel(level.TipoLevel);
  FBoard->LoadLevel(level);
  FBoard->Info.OffSetY = 0;
  if (!FLevelEditor) FPrecisaAparecerBarra = true;
  GameRoutines::LogaCompleto("Fim Load Level");
}

void TMatch3Engine::SaveLevel(const std::string& ALevelName) {
  if (!FBoard) return;
  phxStreams::TMemoryStream arquivo;
  // The file is one byte holding the type of level, followed by the board's own data. With no
  // board, nothing is written.
  arquivo.WriteValue<uint8_t>(FBoard->Info.TipoLevel);
  FBoard->SaveLevel(arquivo);
  phxStreams::WriteFileReplacing(ALevelName, arquivo);
}

void TMatch3Engine::StartGame() {
  const std::string arquivo = LevelFile::LevelFileName(FActiveLevel);
  std::string nome = Game_Main::DataFolder + "levels/" + arquivo;
  // Older data folders name the files with a capital letter.
  if (!zgl::file_Exists(nome)) nome = Game_Main::DataFolder + "levels/L" + arquivo.substr(1);
  LoadLevel(nome);
}

TBoardTab* TMatch3Engine::getBoardTabAt(int32_t AX, int32_t AY) const {
  return FBoard ? FBoard->BoardTabIn(AX, AY) : nullptr;
}

// ---- cells ------------------------------------------------------------------------------------

void TMatch3Engine::DeleteBoardTab(TBoardTab* ABoardTab) {
  // Leaves the cell an invisible normal cell with no border token, special token or spawn point,
  // then rebuilds the board's borders.
  if (ABoardTab == nullptr) return;
  ABoardTab->LimpaTokenBorda();
  ABoardTab->SetTokenSpecial(0);
  ABoardTab->SetSpawn(false);
  ABoardTab->SetTipo(Board::btNormal);
  ABoardTab->SetVisible(false);
  RecalculaBordas();
}

void TMatch3Engine::DrawBoardTabLevelEditor(TBoardTab* ABoardTab) {
  if (ABoardTab == nullptr) return;
  const phxImage::TPHXPattern pattern = ABoardTab->GetPattern();
  const TRectf retangulo =
      BoundsF(ABoardTab->GetX(), ABoardTab->GetY(), float(pattern.Width), float(pattern.Height));
  if (ABoardTab->GetSpawn() && Game_Main::DefaultFont != nullptr)
    Game_Main::DefaultFont->TextOut(retangulo, u"S", taCenter, clrBlack, 1);
  phxFont::TPHXFont* primeira = FFonts != nullptr && FFonts->GetCount() > 0 ? FFonts->GetList()[0] : nullptr;
  if (ABoardTab->GetEmptyAtStart() && primeira != nullptr)
    primeira->TextOut(retangulo, u"E", taCenter, clrWhite, 1);
  if (FHidePath) return;
  const char* sinal = ABoardTab->GetPathTabStart() == Board::tsKey     ? "key"
                      : ABoardTab->GetPathTabStart() == Board::tsChest ? "chest"
                                                                       : nullptr;
  if (sinal != nullptr)
    phxImage::DrawCompleto(ABoardTab->GetImage(), sinal, ABoardTab->GetX(), ABoardTab->GetY(), clrWhite, 0, 1,
                           false, phxImage::dfNormal);
}

// True only for cells off the board's outer ring. With 9 columns, for example, columns 1 to 7
// qualify.
bool TMatch3Engine::CelulaInterna(const TBoardTab* ATab) const {
  return ATab != nullptr && ATab->GetColuna() > 0 && ATab->GetColuna() < FBoard->Info.TotalColunas - 1 &&
         ATab->GetLinha() > 0 && ATab->GetLinha() < FBoard->Info.TotalLinhas - 1;
}

void TMatch3Engine::RecalculaBordas() {
  if (FBoard) FBoard->CreateBorders();
}

// ---- the editor's mouse -----------------------------------------------------------------------

TBoardTab* TMatch3Engine::MousePressed(int32_t X, int32_t Y, int32_t MouseButton) {
  FMousePos = Vector2i(X, Y);
  FPaused = false;
  // A press after a release marks the button held, which MouseMoved reads while dragging. Any
  // press also ends a pause.
  if (FMouseLeftReleased) FMouseLeftDown = true;
  FMouseLeftReleased = false;
  if (!FBoard) return nullptr;
  if (!FLevelEditor) {
    // In play, only button 0 counts, and the click uses the board link's mouse position rather
    // than X and Y.
    if (MouseButton == 0) {
      const TVector2f mouse = Board::BoardLink().MousePos();
      FBoard->MouseMoveorClick(Board::moClick, int32_t(mouse.X), int32_t(mouse.Y));
    }
    return nullptr;
  }
  // While the selector is open, presses do nothing; a choice is made on release.
  if (FSelectAvailabeTokens) return nullptr;
  TBoardTab* tab = getBoardTabAt(X, Y);
  FBoard->SetTabSelecionado(tab);
  if (tab == nullptr) return nullptr;
  Aplica(tab, MouseButton == 0);
  return tab;
}

// The left button applies the operation and any other button removes it. Remembering the cell in
// FUltimoOperacaoMouseMoveTab keeps a drag that starts here from toggling it again.
void TMatch3Engine::Aplica(TBoardTab* ATab, bool AEsquerdo) {
  const bool interna = CelulaInterna(ATab);
  switch (FOperation) {
    case loCreateTile:
      // Tiles are only created on interior cells. The right button leaves the cell deleted.
      if (!interna) break;
      DeleteBoardTab(ATab);
      if (AEsquerdo) ATab->SetVisible(true);
      RecalculaBordas();
      break;
    case loDeleteTile:
      DeleteBoardTab(ATab);
      RecalculaBordas();
      break;
    case loSpawn:
      if (!ATab->GetVisible()) break;
      ATab->SetSpawn(AEsquerdo ? !ATab->GetSpawn() : false);
      if (AEsquerdo) FUltimoOperacaoMouseMoveTab = ATab;
      break;
    case loEmpty:
      ATab->SetEmptyAtStart(!ATab->GetEmptyAtStart());
      FUltimoOperacaoMouseMoveTab = ATab;
      break;
    case loTokenStandard:
      if (AEsquerdo) {
        ATab->ChangePecaPadrao(false);
      } else if (ATab->GetBoardToken() != nullptr) {
        ATab->ChangePecaPadrao(false);
        if (TBoardObject* objeto = ATab->GetBoardToken()) {
          objeto->SetCorAleatoria();
          objeto->Dead();
        }
      }
      break;
    case loTokenCage:
    case loTokenChain:
    case loTokenRoot:
    case loTokenIce:
      if (AEsquerdo) {
        AplicaTrava(ATab, FOperation);
      } else if (FOperation == loTokenCage) {
        if (ATab->GetBoardToken() != nullptr) ATab->GetBoardToken()->Dead();
        LiberaMortos();
      } else {
        ATab->LimpaTokenBorda();
      }
      break;
    case loTokenSpecial1:
    case loTokenSpecial2:
      if (!interna) break;
      ATab->SetTokenSpecial(AEsquerdo ? (FOperation == loTokenSpecial1 ? 1 : 2) : 0);
      if (AEsquerdo) FUltimoOperacaoMouseMoveTab = ATab;
      break;
    case loTokenRock:
      if (!AEsquerdo) {
        ATab->LimpaTokenBorda();
        break;
      }
      ATab->ChangePedra();
      LiberaMortos();
      break;
    case loTokenMetal:
      if (AEsquerdo)
        ATab->ChangeMetal();
      else
        ATab->Limpa();
      break;
    case loTokenBox1:
    case loTokenBox2:
      if (!interna) break;
      if (!AEsquerdo) {
        ATab->LimpaTokenBorda();
        break;
      }
      ATab->ChangeBox(FOperation == loTokenBox1 ? 1 : 2);
      LiberaMortos();
      RecalculaBordas();
      break;
    case loTokenBoxBomb:
      if (!AEsquerdo) {
        ATab->LimpaTokenBorda();
        break;
      }
      ATab->ChangeBoxBomb();
      LiberaMortos();
      break;
    // Puzzle and power-bonus tokens have no editor action.
    case loTokenPuzzle:
    case loTokenPowerBonus:
      break;
  }
}

// Does nothing when the board has no usable tokens. An empty cell, or a root on a token without
// one, first gets a standard piece. A cage starts at 1 on a fresh piece and otherwise grows by
// one, so three clicks on an empty cell give cages 1, 2 and 3.
void TMatch3Engine::AplicaTrava(TBoardTab* ATab, TLevelEditorOperation AOperacao) {
  if (FBoard->GetUsableTokens().GetCount() == 0) return;
  auto token = [ATab] { return dynamic_cast<TBoardToken*>(ATab->GetBoardToken()); };
  const bool semToken = token() == nullptr;
  if (semToken || (AOperacao == loTokenRoot && token()->GetRoot() == 0)) ATab->ChangePecaPadrao(false);
  TBoardToken* alvo = token();
  if (alvo == nullptr) return;
  switch (AOperacao) {
    case loTokenCage:
      alvo->SetCage(semToken ? 1 : alvo->GetCage() + 1);
      break;
    case loTokenChain:
      alvo->SetForceField(alvo->GetForceField() + 1);
      break;
    case loTokenRoot:
      alvo->SetRoot(alvo->GetRoot() + 1);
      break;
    default:
      alvo->SetIce(alvo->GetIce() + 1);
      break;
  }
}

void TMatch3Engine::MouseMoved(int32_t X, int32_t Y) {
  FMousePos = Vector2i(X, Y);
  // Drags act only in the editor, unpaused, with the selector closed and a board present. The left
  // button counts through FMouseLeftDown; otherwise button 2 must be held.
  if (!FLevelEditor || FPaused || FSelectAvailabeTokens || !FBoard) return;
  const bool esquerdo = FMouseLeftDown;
  if (!esquerdo && !zgl::mouse_Down(2)) return;
  TBoardTab* tab = getBoardTabAt(X, Y);
  FBoard->SetTabSelecionado(tab);
  if (tab != nullptr) ArrastaEm(tab, esquerdo);
}

// `nova` makes toggling operations act once per cell entered, so holding the button over one cell
// does not flip it each move. Creating and deleting tiles act on every move.
void TMatch3Engine::ArrastaEm(TBoardTab* ATab, bool AEsquerdo) {
  const bool nova = ATab != FUltimoOperacaoMouseMoveTab;
  const bool interna = CelulaInterna(ATab);
  switch (FOperation) {
    case loCreateTile:
      if (AEsquerdo) {
        if (!interna) break;
        DeleteBoardTab(ATab);
        ATab->SetVisible(true);
        FUltimoOperacaoMouseMoveTab = ATab;
        RecalculaBordas();
      } else {
        // Borders are not rebuilt here; MouseReleased rebuilds them in the editor.
        DeleteBoardTab(ATab);
      }
      break;
    case loDeleteTile:
      DeleteBoardTab(ATab);
      RecalculaBordas();
      break;
    case loTokenSpecial1:
    case loTokenSpecial2:
      if (!interna) break;
      if (!AEsquerdo) {
        ATab->SetTokenSpecial(0);
      } else if (nova) {
        ATab->SetTokenSpecial(FOperation == loTokenSpecial1 ? 1 : 2);
        FUltimoOperacaoMouseMoveTab = ATab;
      }
      break;
    case loTokenBox1:
    case loTokenBox2:
      if (!interna) break;
      if (!AEsquerdo) {
        ATab->SetTokenSpecial(0);
      } else if (nova) {
        ATab->ChangeBox(FOperation == loTokenBox1 ? 1 : 2);
        LiberaMortos();
        RecalculaBordas();
        FUltimoOperacaoMouseMoveTab = ATab;
      }
      break;
    case loSpawn:
      if (nova && ATab->GetVisible()) {
        ATab->SetSpawn(!ATab->GetSpawn());
        FUltimoOperacaoMouseMoveTab = ATab;
      }
      break;
    case loEmpty:
      if (nova) {
        ATab->SetEmptyAtStart(!ATab->GetEmptyAtStart());
        FUltimoOperacaoMouseMoveTab = ATab;
      }
      break;
    // Other operations do nothing while dragging.
    default:
      break;
  }
}

void TMatch3Engine::MouseReleased(int32_t X, int32_t Y, int32_t Button) {
  FMousePos = Vector2i(X, Y);
  if (FLevelEditor) RecalculaBordas();
  FMouseLeftDown = false;
  // The release arms the next press to mark the button held.
  FMouseLeftReleased = true;
  if (!FSelectAvailabeTokens || !FBoard) return;
  phxImage::TPHXImage* imagem = FBoard->GetImageInterface();
  // A release within 2 pixels of a box toggles that pattern in the usable list. The pattern is
  // found by name in the image, which the box list was built from. A release outside every box
  // closes the selector.
  for (const auto& [nome, caixa] : CaixasDoSeletor()) {
    if (float(X) < caixa.Left - 2 || float(X) > caixa.Right + 2 || float(Y) < caixa.Top - 2 ||
        float(Y) > caixa.Bottom + 2)
      continue;
    phxImage::TPHXPatternList& usaveis = FBoard->GetUsableTokens();
    const int32_t indice = usaveis.IndexOf(nome);
    if (indice >= 0)
      usaveis.Delete(indice);
    else
      usaveis.Add(imagem->GetPatterns()[imagem->GetPatterns().IndexOf(nome)]);
    return;
  }
  SetSelectAvailabeTokens(false);
}

// ---- settings ---------------------------------------------------------------------------------

void TMatch3Engine::SetLevelEditor(bool Value) {
  FLevelEditor = Value;
  // Switching the editor on or off always turns the grid on.
  FShowGrid = true;
}

void TMatch3Engine::SetSelectAvailabeTokens(bool Value) {
  FSelectAvailabeTokens = Value;
  if (!FBoard) return;
  // On both opening and closing, any token on the board whose pattern is not usable is killed.
  // Closing after deselecting a type therefore clears its pieces.
  for (TBoardToken* token : FBoard->ListaBoardTokens())
    if (FBoard->GetUsableTokens().IndexOf(token->GetPatternName()) < 0) token->Dead();
}

}  // namespace Match3Engine

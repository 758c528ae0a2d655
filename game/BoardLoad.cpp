// The board, its cells and its tokens read from and written to the level records of LevelFile:
// loading a level builds the grid from its cells, places the preset objects, picks the colours
// the level uses and fills the board; saving describes the board as it stands. Also the import
// of the older pair of files.
#include <memory>

#include "DevuredLib/phxStreams.h"
#include "game/Board.h"
#include "game/BoardGame.h"
#include "game/BoardObject.h"
#include "game/BoardObstacles.h"
#include "game/BoardSwap.h"
#include "game/BoardTab.h"
#include "game/BoardToken.h"
#include "game/Game.h"
#include "game/GameRoutines.h"
#include "game/LevelFile.h"
#include "platform/exception.h"

namespace Board {

using LevelFile::TLevelCell;
using LevelFile::TLevelFile;
using LevelFile::TLevelToken;

namespace {

// Where a loaded board stands and how fast its objects glide, whatever the file holds.
constexpr int32_t OffSetXDoLevel = 212;
// A board loaded in play or in the editor always takes these values; DescreveLevel writes the Info
// as it stands, so a saved level records them too.
constexpr int32_t OffSetYDoLevel = 0;
constexpr int32_t VelocidadeDoLevel = 450;

// The class name a cell record stores for an object.
const char* NomeNoArquivo(TBoardObjectKind AKind) {
  // Kinds without a class constant in LevelFile are written under a literal name, and bokObjeto or
  // any kind not listed is written as "TBoardObject". AplicaRegistro creates an object only for
  // the five LevelFile class names, so a cell saved under any other name loads back with no
  // object.
  switch (AKind) {
    case bokToken:
      return LevelFile::ClassToken;
    case bokMetal:
      return LevelFile::ClassMetal;
    case bokBox:
      return LevelFile::ClassBox;
    case bokBoxBomb:
      return LevelFile::ClassBoxBomb;
    case bokRock:
      return LevelFile::ClassRock;
    case bokBomb:
      return "TBomb";
    case bokPathObstaculo:
      return "TBoardTokenPathObstaculo";
    case bokObstaculo:
      return "TBoardAbstractObstaculo";
    case bokObjeto:
      break;
  }
  return "TBoardObject";
}

}  // namespace

// ---- the board --------------------------------------------------------------------------------

void TBoard::LoadLevel(phxStreams::TStream& AStream) {
  // The level type is copied from the board before the body is read, so ReadLevelBody sees the
  // board's type in the record it fills.
  TLevelFile level;
  level.TipoLevel = Info.TipoLevel;
  LevelFile::ReadLevelBody(AStream, level);
  LoadLevel(level);
}

void TBoard::LoadLevel(const TLevelFile& ALevel) {
  // Runs before any field is touched, so a level refused for lack of token colours leaves the
  // board as it was.
  RequireTokenColours();
  FLoading = true;
  if (FHint != nullptr) FHint->Dead();
  // Both counts start from zero because AplicaRegistro adds one to each for every special cell it
  // applies below.
  FSpecialTokenAEncontrar = 0;
  FSpecialTokenTotal = 0;
  FTickCountHelp = 0;
  FQuebraIndex = 0;
  FTemAlgumMovimentoValido = true;
  FShufflesSemMovimento = 0;
  // Clearing these lets VerificaCompletouLevel show the completed dialog again for this level.
  Game_Main::CompletouLevelMasFaltaMudarPlayer = false;
  FJaMostrouLevelCompletedDialog = false;

  FBackgroundName = ALevel.Background;
  Info = ALevel.Info;
  // The board's place is fixed before the cells are placed, so that cells and lookups agree.
  Info.OffSetX = OffSetXDoLevel;
  Info.OffSetY = OffSetYDoLevel;
  // The grid is built from the Info just copied.
  CreateBoardTabs();
  FBoardTabTsTEnd = nullptr;

  for (int32_t c = 0; c < Info.TotalColunas; ++c)
    for (int32_t r = 0; r < Info.TotalLinhas; ++r) {
      TBoardTab* tab = BoardTabInColunaLinha(c, r);
      if (tab == nullptr) continue;
      // Each cell takes its own record and is then released from the lock that keeps things from
      // falling into it.
      tab->AplicaRegistro(ALevel.Cell(c, r));
      tab->SetTravadoCairCoisas(false);
    }

  // Names that are not token colours, or that the board's picture has no pattern for, are skipped.
  // An empty result leaves the tokens to the picture's colours, as RequireTokenColours describes.
  FUsableTokens->Clear();
  for (const std::string& nome : ALevel.TokenNames) {
    if (!LevelFile::EhCorDeToken(nome) || FImageInterface == nullptr) continue;
    const int32_t indice = FImageInterface->GetPatterns().IndexOf(nome);
    if (indice >= 0) FUsableTokens->Add(FImageInterface->GetPatterns()[indice]);
  }

  // The editor keeps the cells exactly as stored; play fills every empty cell with tokens.
  if (!GetLevelEditor()) FillWithTokens();

  LiberaMortos();
  FLoading = false;
  // lsStart holds until ControlaPrecisaMostrarLevelStart finds the appearing path done and more
  // than five seconds of level start counted, then play begins.
  SetLevelStatus(lsStart);
  if (FLevelStatistics) FLevelStatistics->Reset();
  Info.SilverCat = false;
  Info.GoldenCat = false;
  Info.MoveXSpeed = VelocidadeDoLevel;
  Info.MoveYSpeed = VelocidadeDoLevel;
  // ControlaRelogio plays the warning when the clock crosses FLevelTime minus 60 and loses the
  // level once it passes FLevelTime; with 180 the warning sounds at 120 seconds.
  FLevelTime = ALevel.LevelTime;
  FTotalCaveira = ALevel.TotalCaveira;
  FTickCount = 0;
}

// Tokens take the level's colours, or every colour of the board's picture when it holds none of
// them. A picture with no colour at all (none loaded, or its atlas missing) leaves tokens of none,
// which all match one another: matches, points and new tokens for ever with nobody playing. The
// level is not played then.
void TBoard::RequireTokenColours() const {
  // The editor may work with no colours; in play an empty set of available tokens stops the load
  // with an exception naming the picture.
  if (GetLevelEditor() || FAvailableTokens->GetCount() > 0) return;
  throw platform::Exception(FImageInterface == nullptr
                                ? std::string("The board's picture \"gameobjects\" is not loaded")
                                : "The board's picture \"" + FImageInterface->GetFileName() +
                                      "\" holds no token colour");
}

TLevelFile TBoard::DescreveLevel() const {
  TLevelFile level;
  level.TipoLevel = Info.TipoLevel;
  level.Background = FBackgroundName;
  level.Info = Info;
  level.Info.Padding = 0;
  // Cells are written column by column, each column top to bottom. A missing cell still gets an
  // empty record, so the list always holds TotalColunas times TotalLinhas entries; in an 8 by 9
  // grid, cell (2,3) is entry 2*9+3 = 21.
  for (int32_t c = 0; c < Info.TotalColunas; ++c)
    for (int32_t r = 0; r < Info.TotalLinhas; ++r) {
      TBoardTab* tab = BoardTabInColunaLinha(c, r);
      level.Cells.push_back(tab != nullptr ? tab->Registro() : TLevelCell{});
    }
  for (int32_t i = 0; i < FUsableTokens->GetCount(); ++i)
    level.TokenNames.push_back(FUsableTokens->GetItem(i).Name);
  level.LevelTime = FLevelTime;
  level.TotalCaveira = FTotalCaveira;
  return level;
}

void TBoard::SaveLevel(phxStreams::TStream& AStream) const {
  LevelFile::WriteLevelBody(AStream, DescreveLevel());
}

// The extension is cut only when the last dot comes after the last slash: "data/l1.brk" gives
// "data/l1" and options "data/l1.opt", while "data/v1.2/l1" is used whole.
void TBoard::ImportOldQuorin(const std::string& AFileName) {
  const size_t ponto = AFileName.find_last_of('.');
  const size_t barra = AFileName.find_last_of("/\\");
  const std::string base = ponto != std::string::npos && (barra == std::string::npos || ponto > barra)
                               ? AFileName.substr(0, ponto)
                               : AFileName;
  phxStreams::TMemoryStream opcoes;
  opcoes.LoadFromFile(base + ".opt");
  const LevelFile::TLevelOptions options =
      phxStreams::NamingFile(base + ".opt", [&opcoes] { return LevelFile::ReadLevelOptions(opcoes); });
  phxStreams::TMemoryStream celulas;
  celulas.LoadFromFile(AFileName);
  const std::vector<LevelFile::TBrickSave> bricks = LevelFile::ReadBricks(celulas);

  FUsableTokens->Clear();
  // Each option flag enables one colour, in order token1 to token8; only enabled colours that the
  // picture holds are added.
  const std::pair<bool, const char*> cores[] = {
      {options.SpriteTree, "token1"},    {options.SpriteRed, "token2"},  {options.SpritePearl, "token3"},
      {options.SpriteCristal, "token4"}, {options.SpriteBook, "token5"}, {options.SpriteBlack, "token6"},
      {options.SpriteGota, "token7"},    {options.SpriteFire, "token8"},
  };
  for (const auto& [usa, nome] : cores) {
    if (!usa || FImageInterface == nullptr) continue;
    const int32_t indice = FImageInterface->GetPatterns().IndexOf(nome);
    if (indice >= 0) FUsableTokens->Add(FImageInterface->GetPatterns()[indice]);
  }
  FTotalCaveira = options.SpriteCaveira;
  // The background is named from its number, so 3 gives "bk3", loaded from "images\bk3".
  FBackgroundName = "bk" + std::to_string(options.FBackground);
  BoardLink().CarregaImagem("images\\" + FBackgroundName, FBackgroundName);

  for (const LevelFile::TBrickSave& brick : bricks) {
    TBoardTab* tab = BoardTabInColunaLinha(brick.x, brick.y);
    // Records outside the grid are skipped.
    if (tab == nullptr) continue;
    // The range test relies on the order of the states from Normal to ForceField2: every one of
    // them shows the cell.
    if (brick.State >= LevelFile::Normal && brick.State <= LevelFile::ForceField2) tab->SetVisible(true);
    if (brick.State == LevelFile::Wood) tab->SetTokenSpecial(1);
    if (brick.State == LevelFile::Iron) tab->SetTokenSpecial(2);
    if (brick.SpawnSprite) tab->SetSpawn(true);
    if (brick.State == LevelFile::ForceField || brick.State == LevelFile::ForceField2) {
      // A force-field cell needs an object to carry the field; if CriaObjeto leaves none, the
      // field is dropped.
      tab->CriaObjeto();
      if (TBoardObject* token = tab->GetBoardToken())
        token->SetForceField(brick.State == LevelFile::ForceField ? 1 : 2);
    }
  }
  // Borders are built only after every cell's visibility is set.
  CreateBorders();
}

// ---- a cell -----------------------------------------------------------------------------------

void TBoardTab::LoadFromStream(phxStreams::TStream& AStream) {
  const TLevelCell cell = LevelFile::ReadLevelCell(AStream);
  // The record is checked against this cell's own column and row before anything is applied.
  LevelFile::CheckLevelCell(cell, FColuna, FLinha);
  AplicaRegistro(cell);
}

void TBoardTab::SaveToStream(phxStreams::TStream& AStream) const {
  LevelFile::WriteLevelCell(AStream, Registro());
}

void TBoardTab::AplicaRegistro(const TLevelCell& ACell) {
  SetVisible(ACell.Visible);
  FRotacaoAntesMostraPath = 0;
  FSpawn = ACell.Spawn;
  FEmptyAtStart = ACell.EmptyAtStart;
  FTipo = static_cast<TTipoBoardTab>(ACell.Tipo);
  // The pattern follows the type just set; the editor calls it again below after the object is
  // placed.
  ChangeTipoPattern();
  FPathTabStart = static_cast<TTabPathState>(ACell.PathTabStart);
  SetBorda1(ACell.Borda1);
  SetBorda2(ACell.Borda2);
  FQuina1 = ACell.Quina1;
  FQuina2 = ACell.Quina2;
  FQuina3 = ACell.Quina3;
  FQuina4 = ACell.Quina4;
  FTokenSpecial = ACell.TokenSpecial;
  if (FTokenSpecial > 0 && FBoard != nullptr) {
    // Every special cell raises both the total and the count still to find; LoadLevel zeroes these
    // first so a reload does not add to the old level's counts.
    FBoard->SetSpecialTokenTotal(FBoard->GetSpecialTokenTotal() + 1);
    FBoard->SetSpecialTokenAEncontrar(FBoard->GetSpecialTokenAEncontrar() + 1);
  }

  FNasceuComToken = false;
  if (FBoard != nullptr) {
    TSprite* sprites = FBoard->GetBoardSprites();
    const std::string& classe = ACell.ObjectClass;
    if (classe == LevelFile::ClassToken) {
      auto* token = new TBoardToken(FBoard, sprites, FColuna, FLinha, -1);
      token->AplicaRegistro(ACell.Token);
      // A token record without a pattern name keeps the colour the constructor gave it, and the
      // cell is not marked as born with a token.
      FNasceuComToken = !ACell.Token.PatternName.empty();
    } else if (classe == LevelFile::ClassMetal) {
      CriaObstaculo(toMetal, this, 1);
    } else if (classe == LevelFile::ClassBox) {
      CriaObstaculo(toBox, this, 1);
    } else if (classe == LevelFile::ClassBoxBomb) {
      CriaObstaculo(toBoxBomb, this, 1);
    } else if (classe == LevelFile::ClassRock) {
      CriaObstaculo(toRock, this, 1);
    }
  }

  if (FBoard != nullptr && FBoard->GetLevelEditor()) {
    ChangeTipoPattern();
  } else if (GetVisible() || !FBorda1.empty() || !FBorda2.empty() || FQuina1 || FQuina2 || FQuina3 ||
             FQuina4) {
    SetAparecendo(true);
  }
}

TLevelCell TBoardTab::Registro() const {
  TLevelCell cell;
  cell.Visible = GetVisible();
  cell.Spawn = FSpawn;
  cell.EmptyAtStart = FEmptyAtStart;
  cell.Tipo = uint8_t(FTipo);
  cell.PathTabStart = uint8_t(FPathTabStart);
  cell.Borda1 = FBorda1;
  cell.Borda2 = FBorda2;
  cell.Quina1 = FQuina1;
  cell.Quina2 = FQuina2;
  cell.Quina3 = FQuina3;
  cell.Quina4 = FQuina4;
  cell.TokenSpecial = FTokenSpecial;
  // A token of random colour is not stored, and its locks with it.
  const TBoardObject* objeto = FBoardToken;
  // Non-token objects are always stored under their kind name, but only a TBoardToken stores its
  // token record.
  if (objeto != nullptr && (!objeto->IsToken() || objeto->GetTipoToken() != -1)) {
    cell.ObjectClass = NomeNoArquivo(objeto->GetKind());
    if (const auto* token = dynamic_cast<const TBoardToken*>(objeto)) cell.Token = token->Registro();
  } else {
    cell.ObjectClass = LevelFile::NoToken;
  }
  return cell;
}

// ---- a token ----------------------------------------------------------------------------------

void TBoardToken::LoadFromStream(phxStreams::TStream& AStream) {
  AplicaRegistro(LevelFile::ReadLevelToken(AStream));
}

void TBoardToken::SaveToStream(phxStreams::TStream& AStream) const {
  LevelFile::WriteLevelToken(AStream, Registro());
}

void TBoardToken::AplicaRegistro(const TLevelToken& AToken) {
  // Every lock stage goes through its setter, which finds the layer the token draws.
  SetCage(AToken.Cage);
  SetForceField(AToken.ForceField);
  SetRoot(AToken.Root);
  SetIce(AToken.Ice);
  if (!AToken.PatternName.empty()) SetTipoToken(GameRoutines::OnlyNumbers(AToken.PatternName));
}

TLevelToken TBoardToken::Registro() const {
  TLevelToken token;
  // Mirrors AplicaRegistro field for field, so writing then reading a token keeps its pattern and
  // its four lock stages.
  token.PatternName = FPatternName;
  token.Cage = FCage;
  token.ForceField = FForceField;
  token.Root = FRoot;
  token.Ice = FIce;
  return token;
}

}  // namespace Board

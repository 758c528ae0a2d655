/*
 * Reads and writes level data through phxStreams streams: the ".lvl" body, plus the older fixed
 * options record and brick records. A read goes from ReadLevelFile to ReadLevelBody, which calls
 * ReadBoardInfo, ReadLevelCell and ReadLevelToken. After each piece it runs a check
 * (VerificaFundo, VerificaInfo, CheckLevelCell), and a failed check throws ELevelFileError through
 * Recusa. Each Write function emits the same fields in the same order as its Read counterpart, so
 * a change to one must be made to both. ReadLevelBody fills a local level and moves it into the
 * caller's only at the end, so a throw leaves the caller's level as it was.
 */
#include "game/LevelFile.h"

#include <cstring>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxStreams.h"

namespace LevelFile {

using phxStreams::TStream;

namespace {

// The fewest bytes a cell record takes: five flag bytes, two empty tagged strings, four corners,
// the special count and an empty class name.
constexpr int64_t MinCellRecordSize = 5 + 9 + 9 + 4 + 4 + 2;

// Any nonzero byte reads as true, while GravaBool writes only 0 or 1.
bool LeBool(TStream& AStream) { return AStream.ReadValue<uint8_t>() != 0; }
void GravaBool(TStream& AStream, bool AValue) { AStream.WriteValue<uint8_t>(AValue ? 1 : 0); }

// Recusa never returns, and every check below relies on its throw to stop the read.
void Recusa(const std::string& AMotivo) { throw ELevelFileError("Invalid level file: " + AMotivo + "."); }

void VerificaInfo(const TBoardInfo& AInfo, TStream& AStream) {
  // Grid sides must lie in 1..MaxGridSide and cell sizes in 1..MaxTabSize, so a zero or negative
  // count never reaches the reserve in ReadLevelBody.
  if (AInfo.TotalColunas <= 0 || AInfo.TotalLinhas <= 0 || AInfo.TotalColunas > MaxGridSide ||
      AInfo.TotalLinhas > MaxGridSide)
    Recusa("grid of " + std::to_string(AInfo.TotalColunas) + " x " + std::to_string(AInfo.TotalLinhas) +
           " cells");
  if (AInfo.TabWidth <= 0 || AInfo.TabHeight <= 0 || AInfo.TabWidth > MaxTabSize ||
      AInfo.TabHeight > MaxTabSize)
    Recusa("cell size " + std::to_string(AInfo.TabWidth) + " x " + std::to_string(AInfo.TabHeight));
  const int64_t celulas = int64_t(AInfo.TotalColunas) * int64_t(AInfo.TotalLinhas);
  // This refuses a grid the bytes left cannot hold before any cell is read or memory reserved. For
  // example, a 10 x 10 grid needs at least 100 * 33 = 3300 bytes after the settings record.
  if (celulas * MinCellRecordSize > AStream.Remaining())
    Recusa(std::to_string(celulas) + " cells in " + std::to_string(AStream.Remaining()) + " bytes");
}

}  // namespace

// The column and row only name the cell in the message. Tipo and PathTabStart are unsigned, so
// only their upper bounds are checked.
void CheckLevelCell(const TLevelCell& ACell, int32_t AColuna, int32_t ALinha) {
  const std::string onde = " at column " + std::to_string(AColuna) + ", row " + std::to_string(ALinha);
  if (ACell.TokenSpecial < 0 || ACell.TokenSpecial > MaxTokenSpecial)
    Recusa(std::to_string(ACell.TokenSpecial) + " special layers" + onde);
  if (ACell.TokenSpecial > 0 && ACell.EhBuraco()) Recusa("special cell on a hole" + onde);
  if (ACell.Tipo > MaxTipoBoardTab) Recusa("cell shape " + std::to_string(ACell.Tipo) + onde);
  if (ACell.PathTabStart > MaxPathTabState) Recusa("path state " + std::to_string(ACell.PathTabStart) + onde);
}

namespace {

// The background is looked up as a file in the images folder, so it must name nothing else.
void VerificaFundo(const std::string& AName) {
  // This refuses any path separator or colon, an embedded NUL, and the names "." and "..".
  if (AName.find_first_of("/\\:") != std::string::npos || AName.find('\0') != std::string::npos ||
      AName == "." || AName == "..")
    Recusa("background name \"" + AName + "\"");
}

}  // namespace

bool EhCorDeToken(const std::string& APatternName) {
  static const std::string prefixo = "token";
  // The name must be longer than the prefix, so "token" alone is false. The compare is
  // case-sensitive, so "Token1" is false, "token12" is true and "token1a" is false.
  if (APatternName.size() <= prefixo.size() || APatternName.compare(0, prefixo.size(), prefixo) != 0)
    return false;
  for (size_t i = prefixo.size(); i < APatternName.size(); ++i)
    if (APatternName[i] < '0' || APatternName[i] > '9') return false;
  return true;
}

// ---- pieces -----------------------------------------------------------------------------------

TBoardInfo ReadBoardInfo(TStream& AStream) {
  TBoardInfo info{};
  info.MoveXSpeed = AStream.ReadValue<int32_t>();
  info.MoveYSpeed = AStream.ReadValue<int32_t>();
  info.OffSetX = AStream.ReadValue<int32_t>();
  info.OffSetY = AStream.ReadValue<int32_t>();
  info.TotalColunas = AStream.ReadValue<int32_t>();
  info.TotalLinhas = AStream.ReadValue<int32_t>();
  info.TabWidth = AStream.ReadValue<int32_t>();
  info.TabHeight = AStream.ReadValue<int32_t>();
  info.TipoLevel = static_cast<TTipoLevel>(AStream.ReadValue<uint8_t>());
  info.NoEscuro = LeBool(AStream);
  info.Rotativo = LeBool(AStream);
  info.GoldenCat = LeBool(AStream);
  info.SilverCat = LeBool(AStream);
  info.Gift = LeBool(AStream);
  info.Obstacle = LeBool(AStream);
  // The record is 40 bytes: eight int32 values (32 bytes), the type byte, six flag bytes and this
  // padding byte.
  AStream.ReadValue<uint8_t>();  // padding
  info.Padding = 0;
  return info;
}

void WriteBoardInfo(TStream& AStream, const TBoardInfo& AInfo) {
  for (int32_t valor : {AInfo.MoveXSpeed, AInfo.MoveYSpeed, AInfo.OffSetX, AInfo.OffSetY, AInfo.TotalColunas,
                        AInfo.TotalLinhas, AInfo.TabWidth, AInfo.TabHeight})
    AStream.WriteValue<int32_t>(valor);
  AStream.WriteValue<uint8_t>(AInfo.TipoLevel);
  for (bool flag :
       {AInfo.NoEscuro, AInfo.Rotativo, AInfo.GoldenCat, AInfo.SilverCat, AInfo.Gift, AInfo.Obstacle})
    GravaBool(AStream, flag);
  // This padding byte keeps the written record at 40 bytes, matching ReadBoardInfo.
  AStream.WriteValue<uint8_t>(0);
}

TLevelToken ReadLevelToken(TStream& AStream) {
  TLevelToken token;
  phxClasses::ReadStr(AStream, token.PatternName);
  token.Cage = AStream.ReadValue<int32_t>();
  token.ForceField = AStream.ReadValue<int32_t>();
  token.Root = AStream.ReadValue<int32_t>();
  token.Ice = AStream.ReadValue<int32_t>();
  return token;
}

void WriteLevelToken(TStream& AStream, const TLevelToken& AToken) {
  phxClasses::WriteStr(AStream, AToken.PatternName);
  for (int32_t valor : {AToken.Cage, AToken.ForceField, AToken.Root, AToken.Ice})
    AStream.WriteValue<int32_t>(valor);
}

TLevelCell ReadLevelCell(TStream& AStream) {
  TLevelCell cell;
  cell.Visible = LeBool(AStream);
  cell.Spawn = LeBool(AStream);
  cell.EmptyAtStart = LeBool(AStream);
  cell.Tipo = AStream.ReadValue<uint8_t>();
  cell.PathTabStart = AStream.ReadValue<uint8_t>();
  // The border names use ReadString and WriteWideString, not the ReadStr and WriteStr used for the
  // other names, so the two string forms cannot be swapped.
  cell.Borda1 = phxClasses::ReadString(AStream);
  cell.Borda2 = phxClasses::ReadString(AStream);
  cell.Quina1 = LeBool(AStream);
  cell.Quina2 = LeBool(AStream);
  cell.Quina3 = LeBool(AStream);
  cell.Quina4 = LeBool(AStream);
  cell.TokenSpecial = AStream.ReadValue<int32_t>();
  phxClasses::ReadStr(AStream, cell.ObjectClass);
  // A token record follows only when the class name is exactly ClassToken. Other classes such as
  // metal, box or rock carry no further bytes, and Token keeps its defaults.
  if (cell.ObjectClass == ClassToken) cell.Token = ReadLevelToken(AStream);
  return cell;
}

void WriteLevelCell(TStream& AStream, const TLevelCell& ACell) {
  GravaBool(AStream, ACell.Visible);
  GravaBool(AStream, ACell.Spawn);
  GravaBool(AStream, ACell.EmptyAtStart);
  AStream.WriteValue<uint8_t>(ACell.Tipo);
  AStream.WriteValue<uint8_t>(ACell.PathTabStart);
  phxClasses::WriteWideString(AStream, ACell.Borda1);
  phxClasses::WriteWideString(AStream, ACell.Borda2);
  for (bool quina : {ACell.Quina1, ACell.Quina2, ACell.Quina3, ACell.Quina4}) GravaBool(AStream, quina);
  AStream.WriteValue<int32_t>(ACell.TokenSpecial);
  phxClasses::WriteStr(AStream, ACell.ObjectClass);
  // This uses the same condition as ReadLevelCell, so a token record is written only where it will
  // be read back.
  if (ACell.ObjectClass == ClassToken) WriteLevelToken(AStream, ACell.Token);
}

// ---- the whole file ---------------------------------------------------------------------------

void ReadLevelBody(TStream& AStream, TLevelFile& ALevel) {
  TLevelFile level;
  // The type byte has already been read by the caller, so it is the only field carried over.
  level.TipoLevel = ALevel.TipoLevel;
  phxClasses::ReadStr(AStream, level.Background);
  VerificaFundo(level.Background);
  level.Info = ReadBoardInfo(AStream);
  VerificaInfo(level.Info, AStream);
  // VerificaInfo has already bounded this product by the bytes remaining.
  level.Cells.reserve(size_t(level.Info.TotalColunas) * size_t(level.Info.TotalLinhas));
  // Columns form the outer loop and rows the inner one, matching Cell(c, r) = Cells[c *
  // TotalLinhas + r]. In a 3-row grid, column 1 row 2 is index 5.
  for (int32_t c = 0; c < level.Info.TotalColunas; ++c)
    for (int32_t r = 0; r < level.Info.TotalLinhas; ++r) {
      level.Cells.push_back(ReadLevelCell(AStream));
      // Each cell is checked right after it is read, so the message can name its column and row.
      CheckLevelCell(level.Cells.back(), c, r);
    }
  const int32_t tokens = AStream.ReadValue<int32_t>();
  // Each name takes at least its two length bytes, and the two values after them eight more.
  if (tokens < 0 || int64_t(tokens) * 2 + 8 > AStream.Remaining())
    Recusa(std::to_string(tokens) + " token names in " + std::to_string(AStream.Remaining()) + " bytes");
  // The count reaches resize only after the check above. For example, 3 names need at least 3 * 2
  // + 8 = 14 bytes left.
  level.TokenNames.resize(size_t(tokens));
  for (std::string& nome : level.TokenNames) phxClasses::ReadStr(AStream, nome);
  level.LevelTime = AStream.ReadValue<int32_t>();
  level.TotalCaveira = AStream.ReadValue<int32_t>();
  // The caller's level is replaced only after every piece has been read and checked.
  ALevel = std::move(level);
}

void WriteLevelBody(TStream& AStream, const TLevelFile& ALevel) {
  phxClasses::WriteStr(AStream, ALevel.Background);
  WriteBoardInfo(AStream, ALevel.Info);
  // The cells are written in stored order with no count of their own, so Cells must hold exactly
  // TotalColunas * TotalLinhas records for ReadLevelBody to read the file back.
  for (const TLevelCell& cell : ALevel.Cells) WriteLevelCell(AStream, cell);
  AStream.WriteValue<int32_t>(int32_t(ALevel.TokenNames.size()));
  for (const std::string& nome : ALevel.TokenNames) phxClasses::WriteStr(AStream, nome);
  AStream.WriteValue<int32_t>(ALevel.LevelTime);
  AStream.WriteValue<int32_t>(ALevel.TotalCaveira);
}

TLevelFile ReadLevelFile(TStream& AStream) {
  TLevelFile level;
  const uint8_t tipo = AStream.ReadValue<uint8_t>();
  // Any type other than swap is refused before the body is read.
  if (tipo != Board::tlSwap) Recusa("level type " + std::to_string(tipo) + " (only swap levels are played)");
  level.TipoLevel = static_cast<TTipoLevel>(tipo);
  ReadLevelBody(AStream, level);
  return level;
}

void WriteLevelFile(TStream& AStream, const TLevelFile& ALevel) {
  AStream.WriteValue<uint8_t>(ALevel.TipoLevel);
  WriteLevelBody(AStream, ALevel);
}

// For example, 5 gives "level5.lvl".
std::string LevelFileName(int32_t ANumber) { return "level" + std::to_string(ANumber) + ".lvl"; }

std::string MapLevelFileName(int32_t ANumber) {
  // For example, 5 gives "5.lvl", while 0 or 111 throws.
  if (ANumber < 1 || ANumber > MapLevelCount)
    throw ELevelFileError("There is no level " + std::to_string(ANumber) + " on the map");
  return std::to_string(ANumber) + ".lvl";
}

TLevelFile LoadLevelFile(const std::string& AFileName) {
  phxStreams::TMemoryStream stream;
  // The whole file is loaded into memory first, so the Remaining() checks during the read measure
  // the file's full size.
  stream.LoadFromFile(AFileName);
  return phxStreams::NamingFile(AFileName, [&stream] { return ReadLevelFile(stream); });
}

void SaveLevelFile(const std::string& AFileName, const TLevelFile& ALevel) {
  phxStreams::TMemoryStream stream;
  // The level is serialised fully into memory before WriteFileReplacing touches the file.
  WriteLevelFile(stream, ALevel);
  phxStreams::WriteFileReplacing(AFileName, stream);
}

// ---- the older format -------------------------------------------------------------------------

TLevelOptions ReadLevelOptions(TStream& AStream) {
  uint8_t bytes[LevelOptionsSize];
  // The layout is TotalTime at 0, FBackground at 4, the music length at 8, up to 50 music bytes
  // from 9, eight sprite flags at 59..66, SpriteCaveira at 68 and Completed at 72.
  AStream.ReadBuffer(bytes, LevelOptionsSize);
  auto inteiro = [&](size_t offset) {
    int32_t valor;
    // memcpy reads the int32 from an unaligned offset in host byte order.
    std::memcpy(&valor, bytes + offset, sizeof valor);
    return valor;
  };
  TLevelOptions options;
  options.TotalTime = inteiro(0);
  options.FBackground = inteiro(4);
  // The length byte is capped at the 50-byte field, so a stored 200 reads only 50 bytes and never
  // runs into the sprite flags.
  const size_t tamanho = std::min<size_t>(bytes[8], 50);
  options.Music.assign(reinterpret_cast<const char*>(bytes + 9), tamanho);
  bool* sprites[] = {&options.SpriteTree, &options.SpriteFire, &options.SpriteBlack, &options.SpriteCristal,
                     &options.SpriteGota, &options.SpriteBook, &options.SpritePearl, &options.SpriteRed};
  for (size_t i = 0; i < 8; ++i) *sprites[i] = bytes[59 + i] != 0;
  options.SpriteCaveira = inteiro(68);
  options.Completed = bytes[72] != 0;
  return options;
}

void WriteLevelOptions(TStream& AStream, const TLevelOptions& AOptions) {
  // The buffer is zero-initialised, so byte 67, bytes 73..75 and the unused part of the music
  // field are written as zeros.
  uint8_t bytes[LevelOptionsSize] = {};
  auto inteiro = [&](size_t offset, int32_t valor) { std::memcpy(bytes + offset, &valor, sizeof valor); };
  inteiro(0, AOptions.TotalTime);
  inteiro(4, AOptions.FBackground);
  // A music name longer than 50 characters is cut to its first 50.
  const size_t tamanho = std::min<size_t>(AOptions.Music.size(), 50);
  bytes[8] = uint8_t(tamanho);
  std::memcpy(bytes + 9, AOptions.Music.data(), tamanho);
  const bool sprites[] = {AOptions.SpriteTree,    AOptions.SpriteFire, AOptions.SpriteBlack,
                          AOptions.SpriteCristal, AOptions.SpriteGota, AOptions.SpriteBook,
                          AOptions.SpritePearl,   AOptions.SpriteRed};
  for (size_t i = 0; i < 8; ++i) bytes[59 + i] = sprites[i] ? 1 : 0;
  inteiro(68, AOptions.SpriteCaveira);
  bytes[72] = AOptions.Completed ? 1 : 0;
  AStream.WriteBuffer(bytes, LevelOptionsSize);
}

std::vector<TBrickSave> ReadBricks(TStream& AStream) {
  std::vector<TBrickSave> bricks;
  // Only whole 12-byte records are read (4 + 4 + 1 + 1 + 1 + 1). A trailing partial record is left
  // unread, and an empty stream gives an empty vector.
  while (AStream.Remaining() >= BrickSaveSize) {
    TBrickSave brick;
    brick.x = AStream.ReadValue<int32_t>();
    brick.y = AStream.ReadValue<int32_t>();
    brick.SpriteType = AStream.ReadValue<uint8_t>();
    brick.State = AStream.ReadValue<uint8_t>();
    brick.SpawnSprite = LeBool(AStream);
    AStream.ReadValue<uint8_t>();  // padding
    bricks.push_back(brick);
  }
  return bricks;
}

void WriteBrick(TStream& AStream, const TBrickSave& ABrick) {
  AStream.WriteValue<int32_t>(ABrick.x);
  AStream.WriteValue<int32_t>(ABrick.y);
  AStream.WriteValue<uint8_t>(ABrick.SpriteType);
  AStream.WriteValue<uint8_t>(ABrick.State);
  GravaBool(AStream, ABrick.SpawnSprite);
  // This padding byte completes the 12-byte record that ReadBricks expects.
  AStream.WriteValue<uint8_t>(0);
}

}  // namespace LevelFile

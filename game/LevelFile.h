#pragma once
// The level files: a ".lvl" file holds a whole board (the level type, the background image's
// name, the board's settings record, every cell with its frame pieces, special layers and preset
// object, the token colours the level uses, the level time and one more level value); the older
// pair of an options file ".opt" and a file of fixed cell records is read for its import.
//
// This module reads and writes the bytes and checks them against what a board can hold; the
// board, its cells and its tokens turn the records into sprites and back (Board, BoardTab,
// BoardToken). The ".lvl" layout, little-endian and packed, with no tag or version:
//   level type (1 byte), background (Str), TBoardInfo (40 bytes), cells column by column (rows
//   from 0), token count (int32), token names (Str each), level time (int32), level value (int32)
// A cell: visible, spawn, empty at start, shape, path state (1 byte each), two border names
// (tagged strings, written two bytes a character), four corner bytes, special layers (int32),
// the object's class name (Str) and, after "TBoardToken" only, the token record: pattern name
// (Str), cage, force field, root and ice (int32 each).
#include <cstdint>
#include <string>
#include <vector>

#include "game/Board.h"
#include "platform/exception.h"

namespace phxStreams {
class TStream;
}

namespace LevelFile {

using Board::TBoardInfo;
using Board::TTipoLevel;

// A level file that cannot describe a board the game plays.
class ELevelFileError : public platform::Exception {
 public:
  using platform::Exception::Exception;
};

// The class names a cell record may carry; any other name places nothing.
inline constexpr const char* NoToken = "NoToken";
inline constexpr const char* ClassToken = "TBoardToken";
inline constexpr const char* ClassMetal = "TBoardTokenMetal";
inline constexpr const char* ClassBox = "TBoardTokenBox";
inline constexpr const char* ClassBoxBomb = "TBoardTokenBoxBomb";
inline constexpr const char* ClassRock = "TBoardTokenRock";

// Bounds a file is checked against: a grid or a cell larger than these is no level.
inline constexpr int32_t MaxGridSide = 1024;
inline constexpr int32_t MaxTabSize = 4096;
// The special layers a cell can carry.
inline constexpr int32_t MaxTokenSpecial = 2;
// The highest shape (TTipoBoardTab) and path state (TTabPathState) a cell record may name.
inline constexpr uint8_t MaxTipoBoardTab = 15;
inline constexpr uint8_t MaxPathTabState = 4;

struct TLevelToken {
  std::string PatternName;  // empty for a token of random colour
  int32_t Cage = 0;
  int32_t ForceField = 0;
  int32_t Root = 0;
  int32_t Ice = 0;
};

struct TLevelCell {
  bool Visible = false;
  bool Spawn = false;
  bool EmptyAtStart = false;
  uint8_t Tipo = 0;          // TTipoBoardTab
  uint8_t PathTabStart = 0;  // TTabPathState
  std::string Borda1;
  std::string Borda2;
  bool Quina1 = false, Quina2 = false, Quina3 = false, Quina4 = false;
  int32_t TokenSpecial = 0;
  std::string ObjectClass = NoToken;
  TLevelToken Token;  // meaningful only when ObjectClass is "TBoardToken"

  // A hole: not visible, or carrying a frame piece (a border name makes the cell a hole).
  bool EhBuraco() const { return !Visible || !Borda1.empty() || !Borda2.empty(); }
};

struct TLevelFile {
  TTipoLevel TipoLevel = Board::tlSwap;
  std::string Background;
  TBoardInfo Info{};
  // Column by column, each column from row 0: Cells[Coluna * TotalLinhas + Linha].
  std::vector<TLevelCell> Cells;
  std::vector<std::string> TokenNames;
  int32_t LevelTime = 600;
  int32_t TotalCaveira = 0;

  TLevelCell& Cell(int32_t AColuna, int32_t ALinha) {
    return Cells[size_t(AColuna) * size_t(Info.TotalLinhas) + size_t(ALinha)];
  }
  const TLevelCell& Cell(int32_t AColuna, int32_t ALinha) const {
    return Cells[size_t(AColuna) * size_t(Info.TotalLinhas) + size_t(ALinha)];
  }
};

// Whether a pattern name is a token colour: "token" followed by digits only.
bool EhCorDeToken(const std::string& APatternName);

// The whole file. Refuses, with ELevelFileError, a level type other than swap, sizes, cell sizes
// or counts the bytes left cannot hold, a special-layer count outside 0..2, a special cell on a
// hole, a shape or path state out of range, and a background name that is not a bare file name;
// a file cut short raises the stream's read error. Nothing is returned half read.
TLevelFile ReadLevelFile(phxStreams::TStream& AStream);
void WriteLevelFile(phxStreams::TStream& AStream, const TLevelFile& ALevel);

// Everything after the level type byte, with the same checks.
void ReadLevelBody(phxStreams::TStream& AStream, TLevelFile& ALevel);
void WriteLevelBody(phxStreams::TStream& AStream, const TLevelFile& ALevel);

// The pieces, for the classes that read and write one record at a time.
TBoardInfo ReadBoardInfo(phxStreams::TStream& AStream);
void WriteBoardInfo(phxStreams::TStream& AStream, const TBoardInfo& AInfo);
TLevelCell ReadLevelCell(phxStreams::TStream& AStream);
void WriteLevelCell(phxStreams::TStream& AStream, const TLevelCell& ACell);
TLevelToken ReadLevelToken(phxStreams::TStream& AStream);
void WriteLevelToken(phxStreams::TStream& AStream, const TLevelToken& AToken);

// Refuses a cell record a board cannot play (the checks ReadLevelFile makes of each cell).
void CheckLevelCell(const TLevelCell& ACell, int32_t AColuna, int32_t ALinha);

// The levels of the map, numbered from 1.
inline constexpr int32_t MapLevelCount = 110;
// The file the match-3 engine's own start names for level ANumber in the data folder's "levels"
// folder: "level<N>.lvl".
std::string LevelFileName(int32_t ANumber);
// The file the level screen plays for the map's level ANumber, in the data folder's "levels"
// folder: "<N>.lvl". Raises ELevelFileError for a number outside 1..MapLevelCount, which names no
// level of the map.
std::string MapLevelFileName(int32_t ANumber);

// Reads and writes a ".lvl" file by name; the write goes through a temporary file, so a failed
// write leaves the old file.
TLevelFile LoadLevelFile(const std::string& AFileName);
void SaveLevelFile(const std::string& AFileName, const TLevelFile& ALevel);

// ---- the older format ----

// The options file ".opt": one 76-byte record.
struct TLevelOptions {
  int32_t TotalTime = 0;
  int32_t FBackground = 0;
  std::string Music;  // up to 50 characters
  bool SpriteTree = false, SpriteFire = false, SpriteBlack = false, SpriteCristal = false;
  bool SpriteGota = false, SpriteBook = false, SpritePearl = false, SpriteRed = false;
  int32_t SpriteCaveira = 0;
  bool Completed = false;
};
inline constexpr int32_t LevelOptionsSize = 76;

// One 12-byte cell record of the older cell file.
enum TBoardTabState : uint8_t {
  Invisible = 0,
  Normal = 1,
  Wood = 2,
  Iron = 3,
  ForceField = 4,
  ForceField2 = 5,
};
struct TBrickSave {
  int32_t x = 0;
  int32_t y = 0;
  uint8_t SpriteType = 0;
  uint8_t State = 0;
  bool SpawnSprite = false;
};
inline constexpr int32_t BrickSaveSize = 12;

TLevelOptions ReadLevelOptions(phxStreams::TStream& AStream);
void WriteLevelOptions(phxStreams::TStream& AStream, const TLevelOptions& AOptions);
// Every whole record to the end of the stream.
std::vector<TBrickSave> ReadBricks(phxStreams::TStream& AStream);
void WriteBrick(phxStreams::TStream& AStream, const TBrickSave& ABrick);

}  // namespace LevelFile

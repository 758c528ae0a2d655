// The level file: its bytes, a table of files the game refuses, what a load does to the board
// (offsets and speeds, frame pieces, goals, colours, locks), saving, and the older format's import.
#include "game/LevelFile.h"

#include <functional>

#include "DevuredLib/phxStreams.h"
#include "game/BoardObstacles.h"
#include "game/BoardToken.h"
#include "platform/exception.h"
#include "tests/DevuredLib/phxGuiBytes.h"
#include "tests/game/level_fixture.h"

namespace level_test {
namespace {

using LevelFile::TLevelCell;
using LevelFile::TLevelFile;

std::string Le32(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string Str(const std::string& s) { return std::string{char(s.size()), '\0'} + s; }
const std::string EmptyTagged = std::string("PHXSTR") + '\x02' + std::string(2, '\0');

template <class F>
std::string Bytes(F Write) {
  phxStreams::TMemoryStream stream;
  Write(stream);
  return stream.ToString();
}

TEST(LevelFile_Bytes, TheSettingsRecordIsFortyBytesWithItsPaddingByte) {
  Board::TBoardInfo info{};
  info.MoveXSpeed = 450;
  info.MoveYSpeed = 450;
  info.OffSetX = 212;
  info.TotalColunas = 7;
  info.TotalLinhas = 6;
  info.TabWidth = 44;
  info.TabHeight = 44;
  info.NoEscuro = true;
  info.Gift = true;
  const std::string expected = Le32(450) + Le32(450) + Le32(212) + Le32(0) + Le32(7) + Le32(6) + Le32(44) +
                               Le32(44) + std::string("\x00\x01\x00\x00\x00\x01\x00\x00", 8);
  const std::string bytes = Bytes([&](phxStreams::TStream& s) { LevelFile::WriteBoardInfo(s, info); });
  EXPECT_EQ(bytes, expected);
  ASSERT_EQ(bytes.size(), 40u);
  // A padding byte that is not 0, and flag bytes other than 1, are read as the flags they mean.
  std::string other = expected;
  other[33] = 7;
  other[39] = '\xAA';
  phxStreams::TBytesStream in(other);
  const Board::TBoardInfo back = LevelFile::ReadBoardInfo(in);
  EXPECT_TRUE(back.NoEscuro);
  EXPECT_EQ(back.TotalLinhas, 6);
  EXPECT_EQ(in.GetPosition(), 40);
}

TEST(LevelFile_Bytes, CellRecordsOfAnEmptyCellAndOfAColouredToken) {
  TLevelCell empty;
  EXPECT_EQ(
      Bytes([&](phxStreams::TStream& s) { LevelFile::WriteLevelCell(s, empty); }),
      std::string(5, '\0') + EmptyTagged + EmptyTagged + std::string(4, '\0') + Le32(0) + Str("NoToken"));

  TLevelCell token;
  token.Visible = true;
  token.TokenSpecial = 1;
  token.ObjectClass = "TBoardToken";
  token.Token.PatternName = "token1";
  token.Token.Ice = 2;
  const std::string bytes = Bytes([&](phxStreams::TStream& s) { LevelFile::WriteLevelCell(s, token); });
  EXPECT_EQ(bytes, std::string("\x01\x00\x00\x00\x00", 5) + EmptyTagged + EmptyTagged + std::string(4, '\0') +
                       Le32(1) + Str("TBoardToken") + Str("token1") + Le32(0) + Le32(0) + Le32(0) + Le32(2));
  phxStreams::TBytesStream in(bytes);
  const TLevelCell back = LevelFile::ReadLevelCell(in);
  EXPECT_EQ(back.Token.PatternName, "token1");
  EXPECT_EQ(back.Token.Ice, 2);
  EXPECT_EQ(in.Remaining(), 0);
}

// A whole file of a 2 x 2 board, byte by byte: the level type, the background, the settings
// record, the cells column by column, the token names with their count, the level time and the
// level value. Every item differs from its neighbours, so two items that traded places show.
TEST(LevelFile_Bytes, AWholeLevelIsItsItemsInTheirOrder) {
  auto tagged = [](const std::string& s) {
    std::string bytes = std::string("PHXSTR") + '\x02' + char(s.size()) + '\0';
    for (char c : s) bytes += std::string{c, '\0'};
    return bytes;
  };
  TLevelFile level;
  level.Background = "bk7";
  level.Info.MoveXSpeed = level.Info.MoveYSpeed = 450;
  level.Info.OffSetX = 212;
  level.Info.TotalColunas = level.Info.TotalLinhas = 2;
  level.Info.TabWidth = level.Info.TabHeight = 44;
  level.Info.Obstacle = true;
  level.Cells.resize(4);
  TLevelCell& token = level.Cell(0, 0);
  token.Visible = token.Spawn = true;
  token.ObjectClass = "TBoardToken";
  token.Token.PatternName = "token2";
  token.Token.Cage = 1;
  token.Token.Ice = 2;
  TLevelCell& rock = level.Cell(0, 1);
  rock.Visible = true;
  rock.TokenSpecial = 1;
  rock.ObjectClass = "TBoardTokenRock";
  TLevelCell& hole = level.Cell(1, 0);
  hole.Borda1 = "b3";
  hole.Quina2 = true;
  TLevelCell& plain = level.Cell(1, 1);
  plain.Visible = plain.EmptyAtStart = true;
  plain.Tipo = 2;
  plain.PathTabStart = 1;
  level.TokenNames = {"token2", "token5"};
  level.LevelTime = 245;
  level.TotalCaveira = 3;

  const std::string expected =
      std::string(1, '\0') + Str("bk7") +
      // the settings record: speeds, offsets, grid, cell size, level type and flags, padding
      Le32(450) + Le32(450) + Le32(212) + Le32(0) + Le32(2) + Le32(2) + Le32(44) + Le32(44) +
      std::string("\0\0\0\0\0\0\x01\0", 8) +
      // column 0, row 0: a coloured token with its locks
      std::string("\x01\x01\0\0\0", 5) + EmptyTagged + EmptyTagged + std::string(4, '\0') + Le32(0) +
      Str("TBoardToken") + Str("token2") + Le32(1) + Le32(0) + Le32(0) + Le32(2) +
      // column 0, row 1: a rock on a goal
      std::string("\x01\0\0\0\0", 5) + EmptyTagged + EmptyTagged + std::string(4, '\0') + Le32(1) +
      Str("TBoardTokenRock") +
      // column 1, row 0: a framed hole
      std::string(5, '\0') + tagged("b3") + EmptyTagged + std::string("\0\x01\0\0", 4) + Le32(0) +
      Str("NoToken") +
      // column 1, row 1: an empty cell of another shape
      std::string("\x01\0\x01\x02\x01", 5) + EmptyTagged + EmptyTagged + std::string(4, '\0') + Le32(0) +
      Str("NoToken") +
      // the colours, the time, the level value
      Le32(2) + Str("token2") + Str("token5") + Le32(245) + Le32(3);
  EXPECT_EQ(Bytes([&](phxStreams::TStream& s) { LevelFile::WriteLevelFile(s, level); }), expected);

  phxStreams::TBytesStream in(expected);
  const TLevelFile back = LevelFile::ReadLevelFile(in);
  EXPECT_EQ(in.Remaining(), 0);
  EXPECT_EQ(back.Background, "bk7");
  EXPECT_TRUE(back.Info.Obstacle);
  EXPECT_EQ(back.Cell(0, 0).Token.Ice, 2);
  EXPECT_EQ(back.Cell(0, 1).ObjectClass, "TBoardTokenRock");
  EXPECT_EQ(back.Cell(1, 0).Borda1, "b3");
  EXPECT_EQ(back.Cell(1, 1).Tipo, 2);
  EXPECT_EQ(back.TokenNames, (std::vector<std::string>{"token2", "token5"}));
  EXPECT_EQ(back.LevelTime, 245);
  EXPECT_EQ(back.TotalCaveira, 3);
}

// The map's levels are 1 to 110: a number outside names no file.
TEST(LevelFile_Names, MapLevelsAreNamedByTheirNumberOnly) {
  EXPECT_EQ(LevelFile::MapLevelFileName(1), "1.lvl");
  EXPECT_EQ(LevelFile::MapLevelFileName(110), "110.lvl");
  EXPECT_EQ(LevelFile::LevelFileName(7), "level7.lvl") << "the engine's own start names another file";
  for (int32_t outside : {0, -1, 111, INT32_MAX, INT32_MIN})
    EXPECT_THROW(LevelFile::MapLevelFileName(outside), LevelFile::ELevelFileError) << outside;
}

TEST(LevelFile_Bytes, AWrittenLevelReadsBackTheSame) {
  tools::LevelSketch sketch;
  sketch.rows = {".....", ".S*B.", ".1#K.", ".fFc.", "....."};
  sketch.background = "bk3";
  sketch.levelTime = 300;
  sketch.totalCaveira = 4;
  const TLevelFile level = tools::BuildLevel(sketch);
  const std::string bytes = Bytes([&](phxStreams::TStream& s) { LevelFile::WriteLevelFile(s, level); });
  EXPECT_EQ(bytes[0], 0);
  phxStreams::TBytesStream in(bytes);
  const TLevelFile back = LevelFile::ReadLevelFile(in);
  EXPECT_EQ(Bytes([&](phxStreams::TStream& s) { LevelFile::WriteLevelFile(s, back); }), bytes);
  EXPECT_EQ(tools::SketchRows(back), sketch.rows);
  EXPECT_EQ(back.Background, "bk3");
  EXPECT_EQ(back.LevelTime, 300);
  EXPECT_EQ(back.TotalCaveira, 4);
  // The writer framed the playing area as the board would.
  EXPECT_EQ(back.Cell(0, 0).Borda1, "");
  EXPECT_EQ(back.Cell(1, 0).Borda1, "b2");
}

// ---- files the game refuses --------------------------------------------------------------------

using LevelFile_Refused = LevelFixture;

TEST_F(LevelFile_Refused, ABadFileRaisesAndLeavesTheBoardThatWasThere) {
  tools::LevelSketch sketch;
  sketch.rows = {"....", ".*o.", ".oo.", "...."};
  const TLevelFile good = tools::BuildLevel(sketch);
  struct TCase {
    const char* what;
    std::function<void(TLevelFile&)> change;
    size_t cut;  // bytes dropped from the end
  };
  const TCase cases[] = {
      {"cut before its last value", [](TLevelFile&) {}, 2},
      {"cut inside the cells", [](TLevelFile&) {}, 60},
      {"a level type that is not swap", [](TLevelFile& l) { l.TipoLevel = Board::tlPop; }, 0},
      {"a huge grid", [](TLevelFile& l) { l.Info.TotalColunas = 1 << 20; }, 0},
      {"more cells than bytes", [](TLevelFile& l) { l.Info.TotalLinhas = 40; }, 0},
      {"no columns", [](TLevelFile& l) { l.Info.TotalColunas = 0; }, 0},
      {"a cell size of 0", [](TLevelFile& l) { l.Info.TabWidth = 0; }, 0},
      {"a huge token count", [](TLevelFile& l) { l.TokenNames.resize(0); }, 0},
      {"three special layers", [](TLevelFile& l) { l.Cell(1, 1).TokenSpecial = 3; }, 0},
      {"a special cell on a hole", [](TLevelFile& l) { l.Cell(0, 0).TokenSpecial = 1; }, 0},
      {"a special cell under a border",
       [](TLevelFile& l) {
         l.Cell(2, 1).Borda1 = "b9";
         l.Cell(2, 1).TokenSpecial = 1;
       },
       0},
      {"a shape out of range", [](TLevelFile& l) { l.Cell(1, 2).Tipo = 99; }, 0},
      {"a background outside the images folder", [](TLevelFile& l) { l.Background = "../../config"; }, 0},
      {"a background with a folder", [](TLevelFile& l) { l.Background = "backgrounds\\bk1"; }, 0},
  };
  Load(sketch);
  TBoard* before = engine->GetBoard();
  for (const TCase& c : cases) {
    TLevelFile level = good;
    c.change(level);
    std::string bytes = Bytes([&](phxStreams::TStream& s) { LevelFile::WriteLevelFile(s, level); });
    if (std::string(c.what) == "a huge token count") {
      // The count field sits before the level time and value: 2^30 names in 8 bytes.
      bytes.replace(bytes.size() - 12, 4, Le32(1 << 30));
    }
    bytes.resize(bytes.size() - c.cut);
    const std::string file = dir.write(std::string("bad.lvl"), bytes);
    EXPECT_THROW(engine->LoadLevel(file), std::exception) << c.what;
    EXPECT_EQ(engine->GetBoard(), before) << c.what;
    EXPECT_EQ(before->Info.TotalColunas, 4) << c.what;
    EXPECT_EQ(before->GetSpecialTokenTotal(), 1) << c.what;
  }
  EXPECT_THROW(engine->LoadLevel(dir.file("missing.lvl")), phxStreams::EFOpenError);
  EXPECT_EQ(engine->GetBoard(), before);
  // The refusal names what is wrong.
  try {
    TLevelFile level = good;
    level.Cell(0, 0).TokenSpecial = 1;
    phxStreams::TMemoryStream stream;
    LevelFile::WriteLevelFile(stream, level);
    stream.SetPosition(0);
    LevelFile::ReadLevelFile(stream);
    FAIL();
  } catch (const LevelFile::ELevelFileError& e) {
    EXPECT_STREQ(e.what(), "Invalid level file: special cell on a hole at column 0, row 0.");
  }
}

// ---- loading and saving a board ----------------------------------------------------------------

using LevelFile_Board = LevelFixture;

TEST_F(LevelFile_Board, TheLoadPlacesTheBoardAtItsOffsetAndSpeedsWhateverTheFileHolds) {
  tools::LevelSketch sketch;
  sketch.rows = {"...", ".o.", "..."};
  TLevelFile level = tools::BuildLevel(sketch);
  level.Info.OffSetX = 0;
  level.Info.OffSetY = 300;
  level.Info.MoveXSpeed = level.Info.MoveYSpeed = 150;
  level.Info.GoldenCat = level.Info.SilverCat = level.Info.Gift = true;
  LevelFile::SaveLevelFile(dir.file("a.lvl"), level);
  engine->LoadLevel(dir.file("a.lvl"));
  const TBoardInfo& info = board().Info;
  EXPECT_EQ(info.OffSetX, 212);
  EXPECT_EQ(info.OffSetY, 0);
  EXPECT_EQ(info.MoveXSpeed, 450);
  EXPECT_FALSE(info.GoldenCat);
  EXPECT_FALSE(info.SilverCat);
  EXPECT_TRUE(info.Gift);
  // The cells stand where the lookups find them (the offset is set before they are placed).
  TBoardTab* middle = board().BoardTabInColunaLinha(1, 1);
  EXPECT_EQ(middle->GetY(), 44);
  EXPECT_EQ(board().BoardTabIn(212 + 66, 66), middle);
  EXPECT_EQ(board().GetLevelStatus(), lsStart);
  EXPECT_EQ(board().GetLevelTime(), 600);
  EXPECT_TRUE(engine->GetPrecisaAparecerBarra());
  // Saving writes what the board holds now.
  engine->SaveLevel(dir.file("b.lvl"));
  const TLevelFile saved = LevelFile::LoadLevelFile(dir.file("b.lvl"));
  EXPECT_EQ(saved.Info.OffSetX, 212);
  EXPECT_EQ(saved.Info.MoveYSpeed, 450);
}

TEST_F(LevelFile_Board, BordersWinGoalsCountOnceAndOnlyKnownColoursAreUsed) {
  tools::LevelSketch sketch;
  sketch.rows = {".....", ".#*o.", ".ooo.", "....."};
  sketch.tokens = {"token1", "token9", "token_cage_1", "token2", "Token7"};
  TLevelFile level = tools::BuildLevel(sketch);
  level.Cell(3, 2).Visible = true;
  level.Cell(3, 2).Borda1 = "b9";  // a border makes the cell a hole, whatever its visible byte says
  LevelFile::SaveLevelFile(dir.file("a.lvl"), level);
  engine->LoadLevel(dir.file("a.lvl"));
  EXPECT_FALSE(board().BoardTabInColunaLinha(3, 2)->GetVisible());
  EXPECT_EQ(board().GetSpecialTokenTotal(), 2);
  EXPECT_EQ(board().GetSpecialTokenAEncontrar(), 2);
  std::vector<std::string> usable;
  for (int32_t i = 0; i < board().GetUsableTokens().GetCount(); ++i)
    usable.push_back(board().GetUsableTokens()[i].Name);
  // token9 is not in the image; a lock layer and a name in other case are no colours.
  EXPECT_EQ(usable, (std::vector<std::string>{"token1", "token2"}));
  for (int32_t c = 1; c <= 3; ++c)
    for (int32_t r = 1; r <= 2; ++r) {
      TBoardObject* o = board().BoardTokenInColunaLinha(c, r);
      if (c == 3 && r == 2) {
        EXPECT_EQ(o, nullptr);
        continue;
      }
      ASSERT_NE(o, nullptr) << c << r;
      EXPECT_TRUE(o->GetTipoToken() == 1 || o->GetTipoToken() == 2) << c << r;
    }
}

TEST_F(LevelFile_Board, WithoutAUsableColourTheFillPlacesNothing) {
  tools::LevelSketch sketch;
  sketch.rows = {"oo"};
  sketch.tokens = {"token9"};
  Load(sketch);
  EXPECT_EQ(board().BoardTokenInColunaLinha(0, 0), nullptr);
  EXPECT_EQ(board().BoardTokenInColunaLinha(1, 0), nullptr);
}

// A board picture taken whole, its atlas gone, holds no token colour: the board would fill with
// tokens of none, which match one another for ever, scoring with nobody playing. Neither it nor no
// picture at all is played.
TEST_F(LevelFile_Board, APictureWithoutTokenColoursIsNotPlayed) {
  tools::LevelSketch sketch;
  sketch.rows = {"oo", "oo"};
  phxImage::TPHXImage whole;
  whole.GetPatterns().Add("gameobjects", 0, 0, 1008, 144);
  for (phxImage::TPHXImage* picture : {&whole, static_cast<phxImage::TPHXImage*>(nullptr)}) {
    link.Image = picture;
    EXPECT_THROW(Load(sketch), platform::Exception);
  }
}

TEST_F(LevelFile_Board, PresetLocksGoThroughTheirSettersAndSurviveTheFill) {
  tools::LevelSketch sketch;
  sketch.rows = {"ooc", "ooF"};
  TLevelFile level = tools::BuildLevel(sketch);
  level.Cell(2, 0).Token.Cage = 2;  // a caged token of random colour
  TLevelCell& coloured = level.Cell(0, 1);
  coloured.ObjectClass = "TBoardToken";
  coloured.Token.PatternName = "token7";
  coloured.Token.Cage = 1;
  coloured.Token.Root = 5;  // no layer for that stage: no root in play
  LevelFile::SaveLevelFile(dir.file("a.lvl"), level);
  engine->LoadLevel(dir.file("a.lvl"));
  auto* random = dynamic_cast<TBoardToken*>(board().BoardTokenInColunaLinha(2, 0));
  ASSERT_NE(random, nullptr);
  EXPECT_EQ(random->GetCage(), 2);
  EXPECT_FALSE(board().BoardTabInColunaLinha(2, 0)->GetNasceuComToken());
  auto* held = dynamic_cast<TBoardToken*>(board().BoardTokenInColunaLinha(2, 1));
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->GetForceField(), 2) << "a gem of random colour held by a yellow force field";
  EXPECT_GT(held->GetTipoToken(), 0);
  auto* preset = dynamic_cast<TBoardToken*>(board().BoardTokenInColunaLinha(0, 1));
  ASSERT_NE(preset, nullptr);
  EXPECT_EQ(preset->GetTipoToken(), 7);
  EXPECT_EQ(preset->GetCage(), 1);
  EXPECT_EQ(preset->GetRoot(), 0);
  EXPECT_TRUE(board().BoardTabInColunaLinha(0, 1)->GetNasceuComToken());
  // The cage layer was found, so the caged token draws its cage.
  EXPECT_EQ(preset->GetTokenCageIndex(), image->GetPatterns().IndexOf("token_cage_1"));
  EXPECT_EQ(random->GetTokenCageIndex(), image->GetPatterns().IndexOf("token_cage_2"));
}

TEST_F(LevelFile_Board, ObstaclesComeBackFromTheirClassNamesAndARandomTokenIsNotSaved) {
  tools::LevelSketch sketch;
  sketch.rows = {"BKRM", "oooo"};
  Load(sketch);
  const Board::TBoardObjectKind kinds[] = {bokBox, bokBoxBomb, bokRock, bokMetal};
  for (int32_t c = 0; c < 4; ++c) {
    ASSERT_NE(board().BoardTokenInColunaLinha(c, 0), nullptr);
    EXPECT_EQ(board().BoardTokenInColunaLinha(c, 0)->GetKind(), kinds[c]);
  }
  board().BoardTokenInColunaLinha(1, 1)->SetCorAleatoria();
  engine->SaveLevel(dir.file("saved.lvl"));
  const TLevelFile saved = LevelFile::LoadLevelFile(dir.file("saved.lvl"));
  EXPECT_EQ(saved.Cell(0, 0).ObjectClass, "TBoardTokenBox");
  EXPECT_EQ(saved.Cell(3, 0).ObjectClass, "TBoardTokenMetal");
  EXPECT_EQ(saved.Cell(1, 1).ObjectClass, "NoToken");
  EXPECT_EQ(saved.Cell(0, 1).ObjectClass, "TBoardToken");
  EXPECT_TRUE(LevelFile::EhCorDeToken(saved.Cell(0, 1).Token.PatternName));
}

TEST_F(LevelFile_Board, TheOlderPairOfFilesIsImportedIntoTheGrid) {
  tools::LevelSketch sketch;
  sketch.rows = {"....", "....", "...."};
  Load(sketch);
  LevelFile::TLevelOptions options;
  options.FBackground = 7;
  options.SpriteTree = options.SpriteGota = true;
  options.SpriteCaveira = 3;
  phxStreams::TMemoryStream opt;
  LevelFile::WriteLevelOptions(opt, options);
  ASSERT_EQ(opt.GetSize(), 76);
  opt.SaveToFile(dir.file("old.opt"));
  phxStreams::TMemoryStream cells;
  LevelFile::WriteBrick(cells, {1, 1, 0, LevelFile::Normal, true});
  LevelFile::WriteBrick(cells, {2, 1, 0, LevelFile::Wood, false});
  LevelFile::WriteBrick(cells, {1, 2, 0, LevelFile::ForceField2, false});
  LevelFile::WriteBrick(cells, {9, 9, 0, LevelFile::Iron, false});  // outside the grid: skipped
  cells.SaveToFile(dir.file("old.dat"));
  board().ImportOldQuorin(dir.file("old.dat"));
  EXPECT_EQ(board().GetBackgroundName(), "bk7");
  EXPECT_EQ(board().GetTotalCaveira(), 3);
  ASSERT_EQ(board().GetUsableTokens().GetCount(), 2);
  EXPECT_EQ(board().GetUsableTokens()[1].Name, "token7");
  EXPECT_TRUE(board().BoardTabInColunaLinha(1, 1)->GetSpawn());
  EXPECT_EQ(board().BoardTabInColunaLinha(2, 1)->GetTokenSpecial(), 1);
  ASSERT_NE(board().BoardTokenInColunaLinha(1, 2), nullptr);
  EXPECT_EQ(board().BoardTokenInColunaLinha(1, 2)->GetForceField(), 2);
  EXPECT_EQ(board().BoardTabInColunaLinha(0, 1)->GetBorda1(), "b3");
  EXPECT_THROW(board().ImportOldQuorin(dir.file("nothing.dat")), phxStreams::EFOpenError);
}

}  // namespace
}  // namespace level_test

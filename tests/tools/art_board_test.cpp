// The board's picture holds every pattern the board asks for by name (a missing one would draw
// the picture's first pattern instead), each painted, and the frame's pieces lie on the edges of
// the hole that touch the playing area. The tutorials' pictures show those same pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tools/lib/art_board.h"
#include "tools/lib/hud_art.h"

namespace {

struct Sheet {
  art::Atlas::Packed packed;
  const tools::SamplePattern& Pattern(const std::string& Name) const {
    for (const tools::SamplePattern& p : packed.Patterns)
      if (p.name == Name) return p;
    throw std::invalid_argument(Name);
  }
  // Channel 0 to 3 (red, green, blue, alpha) of the pattern's pixel.
  int Channel(const std::string& Name, int X, int Y, int Index) const {
    const tools::SamplePattern& p = Pattern(Name);
    return packed.Sheet
        .rgba[(size_t(p.y + Y) * size_t(packed.Sheet.width) + size_t(p.x + X)) * 4 + size_t(Index)];
  }
  int Alpha(const std::string& Name, int X, int Y) const { return Channel(Name, X, Y, 3); }
};

Sheet Painted(int Cell) {
  art::Atlas atlas(1024);
  art::AddBoardPatterns(atlas, Cell);
  return {atlas.Pack()};
}

TEST(ArtBoard, EveryNameTheBoardDrawsIsPaintedOnce) {
  const std::vector<std::string> names = art::BoardPatternNames();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  std::vector<std::string> asked = {"tab",          "tab_focused", "token_special_1", "token_special_2",
                                    "forcefield1",  "forcefield2", "arrow",           "Bomb",
                                    "stone1",       "token_rock1", "token_metal1",    "token_box_bomb1",
                                    "token_cage_1", "token_ice_1", "token_root_1",    "chain1"};
  for (int i = 1; i <= 17; ++i) asked.push_back('b' + std::to_string(i));
  for (int i = 1; i <= 8; ++i) asked.push_back("token" + std::to_string(i));
  for (int i = 0; i <= 2; ++i) asked.push_back("eye" + std::to_string(i));
  for (int i = 2; i <= 9; ++i) asked.push_back("blast0" + std::to_string(i));
  for (const std::string& name : asked)
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;

  const Sheet sheet = Painted(44);
  ASSERT_EQ(sheet.packed.Patterns.size(), names.size());
  for (const tools::SamplePattern& p : sheet.packed.Patterns) {
    int seen = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) seen += sheet.Alpha(p.name, x, y) > 0;
    EXPECT_GT(seen, p.width * p.height / 50) << p.name;
  }
  EXPECT_EQ(sheet.Pattern("tab").width, 44);
  EXPECT_EQ(sheet.Pattern("eye0").width, 14);  // drawn at (15, 15) of a token: centred on it
}

TEST(ArtBoard, FramePiecesLieOnTheEdgesThatTouchThePlayingArea) {
  const Sheet sheet = Painted(44);
  struct Case {
    const char* name;
    bool top, bottom, left, right;
  };
  // The middle of each edge, and for the corners the corner pixel itself.
  for (const Case& c : {Case{"b1", true, false, false, false}, Case{"b2", false, true, false, false},
                        Case{"b3", false, false, false, true}, Case{"b4", false, false, true, false},
                        Case{"b9", true, true, true, true}, Case{"b10", true, false, false, true},
                        Case{"b14", false, true, true, true}, Case{"b16", true, true, true, false}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sheet.Alpha(c.name, 22, 1) > 0, c.top);
    EXPECT_EQ(sheet.Alpha(c.name, 22, 42) > 0, c.bottom);
    EXPECT_EQ(sheet.Alpha(c.name, 1, 22) > 0, c.left);
    EXPECT_EQ(sheet.Alpha(c.name, 42, 22) > 0, c.right);
    EXPECT_EQ(sheet.Alpha(c.name, 22, 22), 0);  // the hole's middle stays clear
  }
  for (const Case& c : {Case{"b5", false, true, false, true}, Case{"b6", true, false, false, true},
                        Case{"b7", true, false, true, false}, Case{"b8", false, true, true, false}}) {
    SCOPED_TRACE(c.name);
    const int x = c.right ? 42 : 1, y = c.bottom ? 42 : 1;
    EXPECT_GT(sheet.Alpha(c.name, x, y), 0);
    EXPECT_EQ(sheet.Alpha(c.name, 43 - x, 43 - y), 0);
  }
}

TEST(ArtBoard, TutorialPicturesShowTheBoardsOwnPieces) {
  const Sheet help{art::HelpAtlas().Pack()};
  EXPECT_THROW(art::PaintBoardPattern("crate", 44), std::invalid_argument);
  // The little board's cells are 40 pixels from (34, 15); a cell's corner (6, 6) in lies beside its
  // gem, over its floor and golden layers. The gold swap arrow stands left of the board, and the
  // force field's light rings the held gem (2, 1).
  enum Look { Dark, Gold, Frost, BlueLight, OliveLight };
  struct Case {
    const char* picture;
    int x, y;
    Look look;
  };
  const int cornerX = 34 + 6, cornerY = 15 + 6, ringX = 34 + 80 + 20, ringY = 15 + 40 + 2;
  for (const Case& c : {
           Case{"help1", cornerX + 40, cornerY + 40, Dark},
           Case{"help1", 17, 50, Gold},
           Case{"help2", cornerX + 40, cornerY + 40, Gold},
           Case{"help2", cornerX + 80, cornerY + 40, Gold},
           Case{"help2", cornerX + 120, cornerY + 40, Dark},
           Case{"help2", 17, 50, Gold},
           Case{"help3", 20 + 6, 55 + 6, Frost},
           Case{"help3", 80 + 6, 55 + 6, Gold},
           Case{"help3", 140 + 6, 55 + 6, Dark},
           Case{"help3", 17, 50, Dark},
           Case{"help1", ringX, ringY, Dark},
           Case{"help4", ringX, ringY, BlueLight},
           Case{"help5", ringX, ringY, OliveLight},
           Case{"help5", 17, 50, Gold},
       }) {
    SCOPED_TRACE(std::string(c.picture) + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
    const int r = help.Channel(c.picture, c.x, c.y, 0), g = help.Channel(c.picture, c.x, c.y, 1),
              b = help.Channel(c.picture, c.x, c.y, 2);
    switch (c.look) {
      case Dark:  // a floor or the picture's ground
        EXPECT_GT(b, r + 20);
        EXPECT_LT(r + g + b, 300);
        break;
      case Gold:
        EXPECT_GT(r, b + 60);
        EXPECT_GT(g, b + 30);
        break;
      case Frost:  // pale over the gold beneath
        EXPECT_LT(r, b + 40);
        EXPECT_GT(r + g + b, 450);
        break;
      case BlueLight:
        EXPECT_GT(b, 200);
        EXPECT_GT(b, r + 80);
        break;
      case OliveLight:
        EXPECT_GT(r, b + 80);
        EXPECT_GT(g, b + 80);
        break;
    }
  }
}

}  // namespace

/*
 * Tests loading a text CoolSprite file into a tree of sprites, triangulating frame outlines,
 * interpolating key frames, posing with clSprite_Calculate, drawing, and freeing.
 * TSpriteRecordingLink stands in for the engine link: it records each file it loads and each
 * triangle list it draws, and it reports every texture as 20 by 10. Each test that loads or draws
 * creates one first. ListedSprites reads the module-wide list of sprite nodes so a test can count
 * how many were freed, and Keys builds a key-frame chain for cls_CalcKF.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "DevuredLib/CoolSprite.h"
#include "DevuredLib/phxEngineLink.h"
#include "tests/common/temp_dir.h"

using namespace CoolSprite;

namespace {

// Every image is 20 x 10 with the full texture used; draws are recorded.
class TSpriteRecordingLink : public phxEngineLink::TPHXRecordingLink {
 public:
  zgl::zglPTexture LoadTextureFromFile(const std::string& FileName, uint32_t TransparentColor,
                                       uint32_t Flags) override {
    // The names recorded here show that a texture used by two sprites is loaded only once.
    Loaded.push_back(FileName);
    return TPHXRecordingLink::LoadTextureFromFile(FileName, TransparentColor, Flags);
  }
  phxEngineLink::TPHXTextureInfo TextureInfo(const zgl::zglTTexture* Texture) override {
    // A null texture gives the default info; any other reports the 20 by 10 size that the texture
    // coordinate checks divide by.
    return Texture == nullptr ? phxEngineLink::TPHXTextureInfo{}
                              : phxEngineLink::TPHXTextureInfo{1, 20, 10, 1, 1};
  }
  void DrawTriList(zgl::zglPTexture, const zgl::zglTPoint2D* Points, const zgl::zglTPoint2D*, int32_t iLo,
                   int32_t iHi, uint32_t Color, uint8_t Alpha, uint32_t Flags) override {
    // The range from iLo to iHi includes both ends, so iLo 0 and iHi 5 record a count of 6.
    Draws.push_back({Points[iLo], static_cast<uint32_t>(iHi - iLo + 1), Flags});
  }
  struct TDraw {
    clTPoint First;
    uint32_t Count;
    uint32_t Flags;
  };
  std::vector<std::string> Loaded;
  std::vector<TDraw> Draws;
};

// The file lines end in CRLF. body has two frames, a square centred at (5, 5) and a concave
// pentagon, plus position keys; arm gives ParentID before ID; loose lists frames with no texture
// before them and an unknown ParentID after ID.
const char* kFixture =
    "CoolSprite\r\n"
    "Frame=3\r\n"
    "EndFrame=20\r\n"
    "FPS=30\r\n"
    "Sprite=\r\n"
    "Name=body\r\n"
    "ID=1\r\n"
    "Texture=parts.png\r\n"
    "X=10\r\n"
    "Y=20\r\n"
    "Frames=2\r\n"
    "5\r\n5\r\n4\r\n0 0\r\n10 0\r\n10 10\r\n0 10\r\n"
    "0\r\n0\r\n5\r\n0 0\r\n20 0\r\n20 10\r\n10 5\r\n0 10\r\n"
    "PosKeys=2\r\n"
    "1 1 0 0\r\n"
    "11 1 100 50\r\n"
    "Sprite=\r\n"
    "ParentID=1\r\n"
    "Name=arm\r\n"
    "ID=2\r\n"
    "Texture=parts.png\r\n"
    "Visible=TRUE\r\n"
    "InheritVis=0\r\n"
    "Frames=1\r\n"
    "0\r\n0\r\n3\r\n0 0\r\n4 0\r\n0 4\r\n"
    "Sprite=\r\n"
    "Name=loose\r\n"
    "ID=3\r\n"
    "Frames=1\r\n"
    "0\r\n0\r\n3\r\n0 0\r\n4 0\r\n0 4\r\n"
    "ParentID=42\r\n"
    "Speed=2.5\r\n";

std::set<clTSprite*> ListedSprites() {
  std::set<clTSprite*> listed;
  // A set is used so that the sizes before and after a free give the number of nodes removed.
  for (clTSprite* s = clSprList; s != nullptr; s = s->ListNext) listed.insert(s);
  return listed;
}

clTKeyFrame* Keys(std::initializer_list<clTKeyFrame> Values) {
  clTKeyFrame* first = nullptr;
  // tail points at the Next field still to be filled, so the values stay in order; the caller
  // deletes the nodes.
  clTKeyFrame** tail = &first;
  for (const clTKeyFrame& value : Values) {
    *tail = new clTKeyFrame(value);
    tail = &(*tail)->Next;
  }
  return first;
}

}  // namespace

TEST(CoolSprite_File, ParsedTreeSharedTextureAndRelease) {
  testing_support::TempDir dir;
  TSpriteRecordingLink backend;
  const std::string name = dir.write("hero.txt", kFixture);
  clTSprite* root = clSprite_LoadFromFile(name);
  EXPECT_EQ(root->Frame, 3);
  EXPECT_EQ(root->EndFrame, 20);
  EXPECT_EQ(root->AnimFPS, 30);

  // Draw children in file order; transforms follow the ParentID links.
  ASSERT_NE(root->FDraw, nullptr);
  clTSprite* body = root->FDraw;
  clTSprite* arm = body->NextDraw;
  clTSprite* loose = arm->NextDraw;
  EXPECT_EQ(body->Name, "body");
  EXPECT_EQ(arm->Name, "arm");
  EXPECT_EQ(loose->Name, "loose");
  EXPECT_EQ(root->LDraw, loose);
  // "ParentID" came before "ID": it recorded ID 0, the root's, so the arm stays under the root.
  EXPECT_EQ(arm->Parent, root);
  EXPECT_FALSE(arm->InheritVis);
  // An ID that names no sprite is skipped; frames before a texture are read past.
  EXPECT_EQ(loose->Parent, root);
  EXPECT_EQ(loose->Frames, nullptr);
  EXPECT_EQ(loose->EndFrame, 1);
  EXPECT_EQ(loose->AnimSpeed, 2.5f);

  // One image, shared.
  EXPECT_EQ(backend.Loaded.size(), 1u);
  EXPECT_EQ(body->Texture, arm->Texture);
  // The texture is registered under the directory path with its last character dropped, followed
  // by "\\parts.png".
  EXPECT_EQ(clTexture_Get(dir.path().substr(0, dir.path().size() - 1) + "\\parts.png"), body->Texture);

  // Frames triangulated at load: a square gives two triangles, a concave pentagon three.
  ASSERT_NE(body->Frames, nullptr);
  EXPECT_EQ(body->Frames->vCnt, 4u);
  // The square's 4 corners give 2 triangles, which is 6 corners; the pentagon gives 3 triangles,
  // which is 9.
  EXPECT_EQ(body->Frames->tvCnt, 6u);
  EXPECT_EQ(body->Frames->Next->tvCnt, 9u);
  EXPECT_EQ(body->Frames->CenterX, 5);
  for (uint32_t i = 0; i < body->Frames->tvCnt; ++i) {
    const clTPoint& corner = body->Frames->TriList[i];
    const clTPoint& tex = body->Frames->TexCrds[i];
    EXPECT_FLOAT_EQ(tex.X, corner.X / 20);
    // u is x divided by the width of 20, and v is flipped: 1 minus y divided by the height of 10.
    EXPECT_FLOAT_EQ(tex.Y, 1 - corner.Y / 10);
  }

  // Posed at frame 3: position keys give (20, 10); the square's centre lands there.
  EXPECT_FLOAT_EQ(body->X, 20);
  // The keys go from (0, 0) at frame 1 to (100, 50) at frame 11, so frame 3 is 0.2 of the way:
  // (20, 10).
  EXPECT_FLOAT_EQ(body->Y, 10);
  EXPECT_EQ(body->CurFrame, body->Frames);
  float minX = 1e9f, minY = 1e9f;
  for (const clTPoint& p : body->Frames->TriPos) {
    minX = std::min(minX, p.X);
    minY = std::min(minY, p.Y);
  }
  EXPECT_FLOAT_EQ(minX, 15);
  // The square spans 0 to 10 around its centre (5, 5), so placed at (20, 10) its lowest corner is
  // at (15, 5).
  EXPECT_FLOAT_EQ(minY, 5);

  clSprite_Draw(root);
  // Only body and arm are drawn; loose has no frames.
  ASSERT_EQ(backend.Draws.size(), 2u);
  EXPECT_EQ(backend.Draws[0].Count, 6u);
  EXPECT_EQ(backend.Draws[0].Flags, 0x110000u);  // blended, filled

  // Released: no node is left on the module's list; the image stays.
  const std::set<clTSprite*> before = ListedSprites();
  EXPECT_EQ(before.count(arm), 1u);
  clSprite_Free(root);
  const std::set<clTSprite*> after = ListedSprites();
  // The four nodes removed are the root, body, arm and loose.
  EXPECT_EQ(before.size() - after.size(), 4u);
  EXPECT_NE(clTexture_Get(dir.path().substr(0, dir.path().size() - 1) + "\\parts.png"), nullptr);
}

TEST(CoolSprite_File, NotACoolSpriteFileGivesAnEmptyRootAndMissingFileRaises) {
  testing_support::TempDir dir;
  clTSprite* root = clSprite_LoadFromFile(dir.write("other.txt", "Something\nSprite=\n"));
  EXPECT_EQ(root->FDraw, nullptr);
  // A file whose first line is not "CoolSprite" gives a root with no children and Frame 1.
  EXPECT_EQ(root->Frame, 1);
  clSprite_Free(root);
  EXPECT_THROW(clSprite_LoadFromFile(dir.file("missing.txt")), std::exception);
}

// Numbers of a file beyond 32 bits pose the sprite with defined results: a frame number that does
// not fit counts as frame 0 (the first frame), and keys as far apart as 32 bits allow interpolate.
TEST(CoolSprite_File, FrameNumbersAndKeysBeyond32BitsPoseDefined) {
  auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    // Only the first occurrence of from is replaced.
    return text.replace(text.find(from), from.size(), to);
  };
  // The two keys sit at the int32 minimum and maximum.
  const std::string extremeKeys = "PosKeys=2\r\n-2147483648 2 0 0\r\n2147483647 1 100 50\r\n";
  const std::string files[] = {
      replaced(kFixture, "Frame=3", "Frame=1e21"),
      replaced(kFixture, "Frame=3", "Frame=-1e21"),
      replaced(kFixture, "Frame=3", "Frame=nan"),
      replaced(replaced(kFixture, "Frame=3", "Frame=1e21"), "Speed=2.5", "Animated=1\r\nFrame=3e30"),
      replaced(kFixture, "PosKeys=2\r\n1 1 0 0\r\n11 1 100 50\r\n", extremeKeys),
  };
  for (const std::string& file : files) {
    testing_support::TempDir dir;
    TSpriteRecordingLink backend;
    clTSprite* root = clSprite_LoadFromFile(dir.write("hero.txt", file));
    clTSprite* body = root->FDraw;
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->CurFrame, body->Frames) << file;
    clSprite_Calculate(root, 0, 0, 1, 0, 1e21f, false);
    // The pose is taken at a frame far beyond 32 bits and then at 0; body's X must stay finite.
    clSprite_Calculate(root, 0, 0, 1, 0, 0, false);
    EXPECT_TRUE(std::isfinite(body->X)) << file;
    clSprite_Free(root);
  }
}

// An outline point that reads as no number ("nan", "inf") leaves its frame without triangles;
// the sprite's other frames keep theirs and the sprite poses and draws.
TEST(CoolSprite_File, AnOutlinePointThatIsNoNumberLeavesItsFrameWithoutTriangles) {
  for (const char* point : {"nan 10", "10 inf", "-inf -inf"}) {
    std::string file = kFixture;
    // This replaces "10 10", the third corner of body's square; the pentagon does not contain that
    // text.
    file.replace(file.find("10 10\r\n0 10"), 5, point);
    testing_support::TempDir dir;
    TSpriteRecordingLink backend;
    clTSprite* root = clSprite_LoadFromFile(dir.write("hero.txt", file));
    clTSprite* body = root->FDraw;
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->Frames, nullptr);
    EXPECT_EQ(body->Frames->tvCnt, 0u) << point;
    EXPECT_EQ(body->Frames->Next->tvCnt, 9u) << point;
    clSprite_Calculate(root, 0, 0, 1, 0, 1, false);
    // The sprite must still pose and draw with one frame that has no triangles.
    clSprite_Draw(root);
    clSprite_Free(root);
  }
}

TEST(CoolSprite_Triangulate, BowTieGivesNothingAndLargeOutlinesKeepTheirCounts) {
  TSpriteRecordingLink backend;
  clTTexture* texture = clTexture_Load("bowtie.png");
  clTFrame bowTie;
  bowTie.v = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
  bowTie.vCnt = 4;
  clFrame_Triangulate(&bowTie, texture);
  // The self-crossing outline gives no triangles at all.
  EXPECT_EQ(bowTie.tvCnt, 0u);

  clTFrame circle;
  for (int i = 0; i < 300; ++i) {
    float a = static_cast<float>(i) * 6.2831853f / 300;
    circle.v.push_back({100 + 50 * std::cos(a), 100 + 50 * std::sin(a)});
  }
  circle.vCnt = 300;
  clFrame_Triangulate(&circle, texture);
  // 300 corners give 298 triangles, each with 3 corners.
  EXPECT_EQ(circle.tvCnt, 3u * 298u);
  EXPECT_EQ(circle.TexCrds.size(), circle.TriList.size());
}

TEST(CoolSprite_Keys, LinearInstantAndSmoothCurves) {
  struct Case {
    kfTCurveType type;
    int32_t secondN;
    float frame;
    float expected;
  } cases[] =
      {
          {kfcLinear, 20, 5, 0},    {kfcLinear, 20, 15, 50}, {kfcLinear, 20, 25, 100},
          {kfcLinear, 20, 20, 100}, {kfcInstant, 20, 15, 0}, {kfcSmooth, 11, 10.5f, 50},
          {kfcSmooth, 20, 15, 50},  // symmetric ends: the Hermite midpoint
      };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::to_string(test.type) + " @ " + std::to_string(test.frame));
    clTKeyFrame* keys = Keys({{10, test.type, 0, 5}, {test.secondN, kfcLinear, 100, 7}});
    float s1 = -1, s2 = -1;
    cls_CalcKF(keys, test.frame, s1, s2, false);
    EXPECT_FLOAT_EQ(s1, test.expected);
    // With the last argument false, only s1 is written.
    EXPECT_EQ(s2, -1);
    delete keys->Next;
    delete keys;
  }
  float s1 = 3, s2 = 4;
  // An empty list leaves both outputs as they were.
  cls_CalcKF(nullptr, 5, s1, s2, true);
  EXPECT_EQ(s1, 3);
  EXPECT_EQ(s2, 4);
  // A smooth curve between unequal neighbours differs from the straight line.
  clTKeyFrame* keys =
      Keys({{0, kfcLinear, 0, 0}, {10, kfcSmooth, 0, 0}, {20, kfcLinear, 100, 0}, {30, kfcLinear, 100, 0}});
  cls_CalcKF(keys, 12, s1, s2, false);
  // The segment from frame 10 to 20 starts at a smooth key, so frame 12 is cls_Smooth over the
  // values 0, 0, 100 and 100, at 2 of a length of 10.
  EXPECT_NEAR(s1, cls_Smooth(0, 0, 100, 100, 2, 10), 1e-4);
  // The straight line would give 20 at frame 12.
  EXPECT_LT(s1, 20);
  while (keys != nullptr) {
    clTKeyFrame* next = keys->Next;
    delete keys;
    keys = next;
  }
}

TEST(CoolSprite_Pose, AnimatedFramesWrapAndEndFrameZeroIsSafe) {
  clTSprite* sprite = clSprite_Create();
  clTFrame** tail = &sprite->Frames;
  for (int i = 0; i < 10; ++i) {
    *tail = clFrame_Create();
    tail = &(*tail)->Next;
  }
  sprite->Animated = true;
  sprite->EndFrame = 10;
  struct Case {
    float f;
    float frame;
    int index;
  } cases[] = {{0, 1, 1}, {9.5f, 10.5f, 10}, {10.2f, 1.2f, 1}, {25, 6, 6}};
  for (const Case& test : cases) {
    clSprite_Calculate(sprite, 0, 0, 1, 0, test.f, false);
    EXPECT_NEAR(sprite->Frame, test.frame, 1e-4) << test.f;
    int index = 1;
    // index counts from 1, matching the frame numbers.
    for (clTFrame* f = sprite->Frames; f != sprite->CurFrame; f = f->Next) ++index;
    EXPECT_EQ(index, test.index) << test.f;
  }
  sprite->EndFrame = 0;
  clSprite_Calculate(sprite, 0, 0, 1, 0, 7, false);
  EXPECT_EQ(sprite->Frame, 8);
  // With EndFrame 0, f 7 gives frame 8 without wrapping, and the eighth frame is chosen.
  EXPECT_EQ(sprite->CurFrame, sprite->Frames->Next->Next->Next->Next->Next->Next->Next);
  clSprite_Calculate(sprite, 0, 0, 1, 0, 30, false);
  EXPECT_EQ(sprite->CurFrame, sprite->Frames);  // no frame 31: the first
  clSprite_Free(sprite);
}

TEST(CoolSprite_Pose, ChildrenFollowScaleAngleAndFlip) {
  TSpriteRecordingLink backend;
  clTSprite* root = clSprite_Create();
  clTSprite* child = clSprite_Create();
  clSprite_SetParent(child, root);
  clSprite_SetParentDraw(child, root);
  child->X = 10;
  child->Frames = clFrame_Create();
  child->Frames->v = {{0, 0}, {4, 0}, {0, 4}};
  child->Frames->vCnt = 3;
  child->Frames->CenterX = 2;
  child->Texture = clTexture_Load("child.png");
  clFrame_Triangulate(child->Frames, child->Texture);
  ASSERT_EQ(child->Frames->tvCnt, 3u);

  // Root at (100, 50), scale 2, rotated 90 degrees: the child's (10, 0) lands at (100, 70).
  clSprite_Calculate(root, 100, 50, 2, 90, 1, false);
  EXPECT_NEAR(child->Matrix.a13, 100, 1e-3);
  EXPECT_NEAR(child->Matrix.a23, 70, 1e-3);
  // Flipped: the child goes to the left.
  clSprite_Calculate(root, 100, 50, 1, 0, 1, true);
  EXPECT_NEAR(child->Matrix.a13, 90, 1e-3);
  for (uint32_t i = 0; i < 3; ++i) {
    const clTPoint& corner = child->Frames->TriList[i];
    // Flipping mirrors each corner about the root's x of 100, after the corner is shifted by the
    // child's x of 10 and its CenterX of 2.
    EXPECT_NEAR(child->Frames->TriPos[i].X, 100 - (10 + corner.X - 2), 1e-3);
  }

  // A hidden root hides an inheriting child, not one that does not inherit.
  root->Visible = false;
  clSprite_Draw(root);
  // The root is hidden and the child inherits that, so nothing is drawn.
  EXPECT_TRUE(backend.Draws.empty());
  child->InheritVis = false;
  clSprite_Draw(root);
  // Without inheriting, the child draws on its own.
  EXPECT_EQ(backend.Draws.size(), 1u);

  // Under its own descendant: nothing changes.
  clSprite_SetParent(root, child);
  EXPECT_EQ(root->Parent, nullptr);
  EXPECT_EQ(child->Parent, root);
  // The search starts at the given sprite itself, so ID 0 finds the root.
  EXPECT_EQ(clSprite_GetByID(root, 0), root);
  child->ID = 5;
  EXPECT_EQ(clSprite_GetByID(root, 5), child);
  // An ID that no sprite has gives nullptr.
  EXPECT_EQ(clSprite_GetByID(root, 6), nullptr);
  clSprite_Free(root);
}

/*
 * Checks how images, animations and image lists draw and load through the engine link. A recording
 * link hands out fake textures of a chosen size and logs each cut-sprite draw and each
 * render-state change. Drawing tests compare sprite positions, cut rectangles, alpha and effect
 * flags against a 40 x 20 "Box" pattern and check that state changes are undone afterwards.
 * Loading tests write plain pictures, atlases and .phximg files to a temporary directory and check
 * the resulting patterns, names and textures, including the one log line for a sheet whose atlas
 * is absent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "DevuredLib/phxEngineLink.h"
#include "DevuredLib/phxImage.h"
#include "engine/zgl_textures.h"
#include "tests/DevuredLib/phxGuiBytes.h"
#include "tests/common/temp_dir.h"
#include "tests/engine/log_capture.h"
#include "tools/lib/image_samples.h"

using namespace phxImage;

namespace {

// An engine that hands out textures of a given size and writes down every draw and state change.
class TRecordingEngine : public phxEngineLink::TPHXRecordingLink {
 public:
  // One DrawCutSprite call as received; cut is the source rectangle within the texture.
  struct Sprite {
    float x, y, w, h, angle;
    zgl::zglTRect cut;
    uint8_t alpha;
    uint32_t fx;
  };
  std::vector<Sprite> sprites;
  std::vector<std::string> state;
  std::vector<std::string> loadedFiles;
  std::string loadedBytes;
  // Size given to each texture made from here on; a test changes it before a load to tell the
  // texture's size apart from the file's.
  int32_t textureWidth = 64, textureHeight = 32;
  std::vector<std::unique_ptr<zgl::zglTTexture>> textures;
  int deleted = 0;

  // The vector owns every texture, so the pointers handed out stay valid for the whole test; IDs
  // count from 1 in creation order.
  zgl::zglTTexture* Make() {
    textures.push_back(std::make_unique<zgl::zglTTexture>());
    textures.back()->ID = uint32_t(textures.size());
    textures.back()->Width = uint16_t(textureWidth);
    textures.back()->Height = uint16_t(textureHeight);
    return textures.back().get();
  }
  zgl::zglPTexture LoadTextureFromFile(const std::string& FileName, uint32_t, uint32_t) override {
    loadedFiles.push_back(FileName);
    return Make();
  }
  zgl::zglPTexture LoadTextureFromMemory(const std::vector<uint8_t>& Data, const std::string&, uint32_t,
                                         uint32_t) override {
    loadedBytes.assign(Data.begin(), Data.end());
    return Make();
  }
  // Counts deletions instead of freeing, since the vector keeps ownership; only the caller's
  // pointer is nulled.
  void DeleteTexture(zgl::zglTTexture*& Texture) override {
    ++deleted;
    Texture = nullptr;
  }
  void DrawCutSprite(zgl::zglPTexture, float X, float Y, float W, float H, float Angle,
                     const zgl::zglTRect& Cut, uint8_t Alpha, uint32_t FX) override {
    sprites.push_back({X, Y, W, H, Angle, Cut, Alpha, FX});
  }
  void SetScale(float X, float Y) override { state.push_back("scale " + Num(X) + " " + Num(Y)); }
  void SetColor(uint32_t C) override { state.push_back("color " + std::to_string(C)); }
  void SetVCA(uint32_t, uint32_t, uint32_t, uint32_t, uint8_t a1, uint8_t, uint8_t, uint8_t a4) override {
    state.push_back("vca " + std::to_string(a1) + " " + std::to_string(a4));
  }
  void SetBlendMode(uint8_t M, bool) override { state.push_back("blend " + std::to_string(M)); }
  void SetColorMode(uint8_t M) override { state.push_back("colormode " + std::to_string(M)); }
  // %g prints 1 as "1" and 10 as "10", matching the expected state strings.
  static std::string Num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
  }
};

struct PhxImage_Drawing : ::testing::Test {
  // An image of the recorder's texture with a 40 x 20 pattern "Box" at (4, 6).
  std::unique_ptr<TPHXImage> BoxImage() {
    auto image = std::make_unique<TPHXImage>(engine.Make());
    image->GetPatterns().Add("Box", 4, 6, 40, 20);
    return image;
  }
  TRecordingEngine engine;
};

}  // namespace

TEST_F(PhxImage_Drawing, ByIndexCentresAndByNameTakesTheCorner) {
  auto image = BoxImage();
  // With an index, false centres the pattern: x = 100 − 40/2 = 80, y = 100 − 20/2 = 90; true
  // leaves the corner at 100.
  image->Draw(100, 100, 0, 1, 0, 255, 0xFFFFFF, false, dfNormal, FX_BLEND, 1, 1);
  image->Draw(100, 100, 0, 1, 0, 255, 0xFFFFFF, true, dfNormal, FX_BLEND, 1, 1);
  // By name the flag works the other way round, true centres and false keeps the corner, and the
  // lookup ignores case.
  image->Draw(100, 100, "box", 1, 0, 255, 0xFFFFFF, true, dfNormal);
  image->Draw(100, 100, "Box", 1, 0, 255, 0xFFFFFF, false, dfNormal);
  ASSERT_EQ(engine.sprites.size(), 4u);
  EXPECT_EQ(engine.sprites[0].x, 80);
  EXPECT_EQ(engine.sprites[0].y, 90);
  EXPECT_EQ(engine.sprites[1].x, 100);
  EXPECT_EQ(engine.sprites[2].x, 80);
  EXPECT_EQ(engine.sprites[2].y, 90);
  EXPECT_EQ(engine.sprites[3].x, 100);
  EXPECT_EQ(engine.sprites[0].cut.X, 4);
  EXPECT_EQ(engine.sprites[0].cut.H, 20);
  // FX_COLOR is added to the requested FX_BLEND even with a white colour.
  EXPECT_EQ(engine.sprites[0].fx, FX_BLEND | FX_COLOR);
}

TEST_F(PhxImage_Drawing, IndexOutOfRangeNoPatternsAndNothingToDraw) {
  auto image = BoxImage();
  image->GetPatterns().Add("Other", 50, 0, 10, 10);
  // Index 7 is past both patterns and falls back to pattern 0, whose cut starts at x 4.
  image->Draw(0, 0, 7, 1, 0, 255, 0xFFFFFF, true, dfNormal, FX_BLEND, 1, 1);
  EXPECT_EQ(engine.sprites.back().cut.X, 4);  // pattern 0
  TPHXImage whole(engine.Make());
  // An image with no patterns draws the whole 64 x 32 texture whatever index is asked for.
  whole.Draw(0, 0, 3, 1, 0, 255, 0xFFFFFF, true, dfNormal, FX_BLEND, 1, 1);
  EXPECT_EQ(engine.sprites.back().w, 64);
  EXPECT_EQ(engine.sprites.back().h, 32);
  size_t drawn = engine.sprites.size(), changes = engine.state.size();
  // A scale of 0, an alpha of 0 and an image without a texture each return before any sprite or
  // state change is recorded.
  image->Draw(0, 0, 0, 0, 0, 255, 0xFFFFFF, true, dfNormal, FX_BLEND, 1, 1);
  image->Draw(0, 0, 0, 1, 0, 0, 0xFFFFFF, true, dfNormal, FX_BLEND, 1, 1);
  TPHXImage empty;
  empty.Draw(0, 0, 0, 1, 0, 255, 0xFFFFFF, true, dfNormal, FX_BLEND, 1, 1);
  EXPECT_EQ(engine.sprites.size(), drawn);
  EXPECT_EQ(engine.state.size(), changes);
  image->Draw(0, 0, 0, 1, 0, 256, 0xFFFFFF, true, dfNormal, FX_BLEND, 1, 1);
  EXPECT_EQ(engine.sprites.back().alpha, 0);  // only the low 8 bits
}

TEST_F(PhxImage_Drawing, MirroringTintAndStateRestored) {
  auto image = BoxImage();
  // A horizontal scale of −1 adds FX2D_FLIPX and FX2D_SCALE; the state log shows the scale, the
  // tint (0x123456 is 1193046), blend 1 for dfADD, then white, unit scale and blend 0 put back.
  image->Draw(0, 0, 0, 1, 0, 255, 0x123456, true, dfADD, FX_BLEND, -1, 1);
  EXPECT_EQ(engine.sprites.back().fx, FX_BLEND | FX_COLOR | FX2D_FLIPX | FX2D_SCALE);
  EXPECT_EQ(engine.state, (std::vector<std::string>{"scale 1 1", "color 1193046", "blend 1", "color 16777215",
                                                    "scale 1 1", "blend 0"}));
  engine.state.clear();
  image->StrechDraw(Rectf(0, 0, 200, 200), Color4f(1, 0, 0, 0.5f), true, 0, 0, false);
  // 40 x 20 into 200 x 200 keeping the aspect: both scales 10; then scale and colour go back.
  EXPECT_EQ(engine.state,
            (std::vector<std::string>{"scale 10 10", "color 16711680", "scale 1 1", "color 16777215"}));
  // Colour alpha 0.5 becomes 128 (127.5 rounded up); the red tint shows as 16711680, which is
  // 0xFF0000.
  EXPECT_EQ(engine.sprites.back().alpha, 128);
  engine.state.clear();
  // The area is taken inside the pattern: cut x = 4 + 1 = 5, y = 6 + 2 = 8, and its height is held
  // to the pattern's 20.
  image->DrawArea(5, 6, Recti(1, 2, 11, 50), 0, 0xFF00FF, 200);
  EXPECT_EQ(engine.sprites.back().cut.X, 5);
  EXPECT_EQ(engine.sprites.back().cut.Y, 8);
  EXPECT_EQ(engine.sprites.back().cut.H, 20);  // no taller than the pattern
  EXPECT_EQ(engine.state.back(), "color 16777215");
  // The four-colour form sets FX2D_VCA and keeps the asked height of 30; the blend mode is put
  // back afterwards.
  image->DrawArea(0, 0, Recti(0, 0, 4, 30), 0, clrWhite, clrWhite, clrBlack, Color4f(clrBlack, 0), FX_BLEND);
  EXPECT_EQ(engine.sprites.back().cut.H, 30);
  EXPECT_EQ(engine.sprites.back().fx, FX_BLEND | FX2D_VCA | FX_COLOR);
  EXPECT_EQ(engine.state.back(), "blend 0");
  // Pattern index 3 on a one-pattern image fails an assertion.
  EXPECT_THROW(image->TileDraw(0, 0, 1, 1, 3), EAssertionFailed);
}

TEST_F(PhxImage_Drawing, ByNameMissingRedrawsTheLastPatternAndStretches) {
  auto image = BoxImage();
  image->GetPatterns().Add("Wide", 0, 0, 60, 10);
  // Drawing "wide" by name makes it the last pattern used; the next draw by an unknown name
  // repeats that pattern, so the width stays 60.
  image->Draw(0, 0, "wide", 1, 0, 255, 0xFFFFFF, false, dfNormal);
  image->Draw(0, 0, "nothing", 1, 0, 255, 0xFFFFFF, false, dfNormal);
  EXPECT_EQ(engine.sprites.back().w, 60);
  // TextureStretch fills the 100 x 50 target from pattern 0's full 40-wide cut; alpha 127.5 rounds
  // to 128.
  TextureStretch(image.get(), 0, 10, 20, 100, 50, 0, 127.5f);
  EXPECT_EQ(engine.sprites.back().w, 100);
  EXPECT_EQ(engine.sprites.back().cut.W, 40);
  EXPECT_EQ(engine.sprites.back().alpha, 128);
  // The cut form takes only 7 pixels of the pattern and draws them 7 wide.
  TextureStretchCut(image.get(), 0, 10, 20, 100, 50, 7, 0, 255);
  EXPECT_EQ(engine.sprites.back().w, 7);
  EXPECT_EQ(engine.sprites.back().cut.W, 7);
  // DrawCompleto finds "WIDE" regardless of case and centres it: 100 − 60/2 = 70; the colour's
  // alpha 0.5 gives 128.
  DrawCompleto(image.get(), "WIDE", 100, 100, Color4f(1, 1, 1, 0.5f), 0, 1, false, dfNormal);
  EXPECT_EQ(engine.sprites.back().x, 70);
  EXPECT_EQ(engine.sprites.back().alpha, 128);
}

TEST_F(PhxImage_Drawing, AnimationDrawsItsFrameAtScaleOne) {
  auto image = BoxImage();
  TPHXAnimationSet set;
  TPHXAnimation* walk = set.Add("walk");
  walk->GetFrames().Add("a", 0.1f, 0);
  // The set draws its active animation's current frame, pattern 0, centred: 100 − 40/2 = 80.
  set.Draw(image.get(), 100, 100);
  ASSERT_EQ(engine.sprites.size(), 1u);
  EXPECT_EQ(engine.sprites[0].x, 80);
  EXPECT_THROW(walk->Draw(set.GetState(), nullptr, 0, 0), EAssertionFailed);
}

namespace {
// A wave function that offsets nothing; the wave draws below need only that it is non-null.
float FlatWave(float, float) { return 0; }
}  // namespace

TEST_F(PhxImage_Drawing, FormsOutsideTheSystemsUseDrawNothingAndLeaveTheStateAlone) {
  auto image = BoxImage();
  TPHXVertexList buffer;
  TMatrix4f transform = Matrix_Identity;
  const TColor4f red = Color4f(1, 0, 0, 1);
  // None of these forms draws, changes render state or makes a pattern the current one.
  image->DrawEx(Vector3f(1, 2, 0), Vector2f(2, 2), 45, red);
  image->DrawRotate(1, 2, 30);
  image->DrawRotate(1, 2, 30, 0);
  image->DrawRotate(1, 2, 30, 0, red);
  image->DrawTransform(transform);
  image->DrawTransform(transform, red);
  image->DrawTransform(transform, 0);
  image->DrawTransform(transform, 0, red);
  image->DrawTransform(transform, 0, Vector2f(2, 2));
  image->DrawTransform(transform, 0, red, Vector2f(2, 2));
  image->StrechDraw(0, 0, 10, 10);
  image->StrechDraw(0, 0, 10, 10, 0);
  image->StrechDraw(Rectf(0, 0, 10, 10), red, true);
  image->TileDraw(0, 0, 3, 3);
  image->TileDraw(0, 0, 3, 3, 0);
  image->DrawAlpha(0, 0, 0.5f);
  image->DrawAlpha(0, 0, 0, 0.5f);
  image->DrawBuffer(buffer);
  image->DrawBuffer(buffer, red);
  image->DrawBuffer(buffer, 0);
  image->DrawBuffer(buffer, 0, red);
  image->DrawBuffer(buffer, transform);
  image->DrawBuffer(buffer, 0, transform);
  image->DrawWaveHorz(Recti(0, 0, 10, 10), FlatWave, 0, 4);
  // With the extra 0 argument a null wave function passes, unlike the two-argument-short calls
  // below.
  image->DrawWaveHorz(Recti(0, 0, 10, 10), nullptr, 0, 4, 0);
  image->DrawWaveVert(Recti(0, 0, 10, 10), FlatWave, 0, 4);
  EXPECT_TRUE(engine.sprites.empty());
  EXPECT_TRUE(engine.state.empty());
  EXPECT_EQ(image->GetPattern().Width, 0);  // no pattern became the current one
  // A wave needs its function; a tile index must name a pattern.
  EXPECT_THROW(image->DrawWaveHorz(Recti(0, 0, 10, 10), nullptr, 0, 4), EAssertionFailed);
  EXPECT_THROW(image->DrawWaveVert(Recti(0, 0, 10, 10), nullptr, 0, 4), EAssertionFailed);
  EXPECT_THROW(image->TileDraw(0, 0, 1, 1, -1), EAssertionFailed);
  EXPECT_THROW(image->TileDraw(0, 0, 1, 1, 1), EAssertionFailed);
}

TEST_F(PhxImage_Drawing, AnimationTransformFormsNeedAnImageAndDrawNothing) {
  auto image = BoxImage();
  TPHXAnimationSet set;
  TMatrix4f transform = phxMath::Matrix_Translation(Vector3f(10, 10, 0));
  // Before any animation is added the set has nothing active and draws nothing.
  set.Draw(image.get(), transform);  // no animation yet: nothing
  TPHXAnimation* walk = set.Add("walk");
  walk->GetFrames().Add("a", 0.1f, 0);
  set.Draw(image.get(), transform);
  walk->Draw(10, 10, "a", 1, 0, 255, FX_BLEND);
  TPHXAnimationState past;
  past.Index = 5;  // a state past the frames reads nothing
  walk->Draw(past, image.get(), transform);
  walk->Draw(past, image.get(), 0, 0);
  EXPECT_TRUE(engine.sprites.empty());
  EXPECT_TRUE(engine.state.empty());
  // Transform forms still check their image: a null one fails an assertion though nothing would be
  // drawn.
  EXPECT_THROW(walk->Draw(set.GetState(), nullptr, transform), EAssertionFailed);
  EXPECT_THROW(set.Draw(nullptr, transform), EAssertionFailed);
}

TEST_F(PhxImage_Drawing, LoadingPlainAtlasAndPhxImages) {
  testing_support::TempDir dir;
  TPHXImageList list;
  // A plain picture: one pattern of the texture's size, named as the file.
  dir.write("Hero.png", "not read by the recorder");
  // The recorder ignores the file's contents; the pattern's width of 64 comes from the texture it
  // hands out.
  TPHXImage* hero = list.LoadImage(dir.file("Hero.png"));
  // The image takes the file name in lower case, while its single pattern keeps the file name's
  // case.
  EXPECT_EQ(hero->GetName(), "hero");
  ASSERT_EQ(hero->GetPatterns().GetCount(), 1);
  EXPECT_EQ(hero->GetPatterns()[0].Name, "Hero");
  EXPECT_EQ(hero->GetPatterns()[0].Width, 64);
  EXPECT_EQ(list.Find("HERO"), hero);
  // A picture with an atlas beside it: the atlas's patterns.
  std::vector<tools::SamplePattern> patterns = {{"a", 0, 0, 10, 10}, {"b", 10, 0, 6, 4}};
  tools::SamplePicture picture = tools::PaintPatterns(16, 16, patterns, {0xFF0000FF, 0x00FF00FF});
  ASSERT_TRUE(tools::SaveAtlas(dir.file("Sheet.png"), picture, patterns));
  // A name passed to LoadImage replaces the file name and is lower-cased as well.
  TPHXImage* sheet = list.LoadImage(dir.file("Sheet.png"), "Renamed");
  EXPECT_EQ(sheet->GetName(), "renamed");
  ASSERT_EQ(sheet->GetPatterns().GetCount(), 2);
  // Atlas pivots are centred: pattern "b" is 6 wide, so its pivot X is 3.
  EXPECT_EQ(sheet->GetPatterns()[1].Pivot.X, 3);
  // A .phximg: its texture is the embedded PNG.
  ASSERT_TRUE(tools::SavePhxImage(dir.file("cards.phximg"), "cards", picture, patterns));
  TPHXImage* cards = list.LoadImage(dir.file("cards.phximg"));
  EXPECT_EQ(cards->GetName(), "cards");
  // The embedded texture goes to LoadTextureFromMemory; its bytes start with the PNG signature,
  // whose second to fourth bytes read "PNG".
  EXPECT_EQ(engine.loadedBytes.substr(1, 3), "PNG");
  EXPECT_EQ(cards->GetPatterns().GetCount(), 2);
  // The same with a PNG beside it: that file is the texture and the header's size stays.
  dir.write("cards.png", "x");
  engine.textureWidth = 5;
  // A PNG beside the .phximg is loaded from file instead, and the image's width stays the header's
  // 16 rather than the 5-pixel texture's.
  TPHXImage* external = list.LoadImage(dir.file("cards.phximg"));
  EXPECT_EQ(engine.loadedFiles.back(), dir.file("cards.png"));
  EXPECT_EQ(external->GetWidth(), 16);
  zgl::zglTRect rect{1, 2, 3, 4};
  // An unknown pattern name leaves the rectangle as given; a known one, matched without regard to
  // case, overwrites it.
  external->PatternRect("missing", rect);
  EXPECT_EQ(rect.W, 3);
  external->PatternRect("B", rect);
  EXPECT_EQ(rect.X, 10);
  EXPECT_EQ(rect.W, 6);
  int deletedBefore = engine.deleted;
  list.Clear();
  // Clear deletes one texture for each of the four images loaded: hero, sheet, cards and the cards
  // with the PNG beside it.
  EXPECT_EQ(engine.deleted, deletedBefore + 4);
}

// A sheet whose atlas is gone is taken whole: the first piece asked of it by another name than
// the file's tells which atlas is missing, once; a sheet with its atlas, or a picture asked for
// itself, tells nothing.
TEST_F(PhxImage_Drawing, APieceAskedOfASheetWithoutItsAtlasTellsTheAtlasOnce) {
  testing_support::TempDir dir;
  testing_support::LogCapture log;
  TPHXImageList list;
  dir.write("Hero.png", "not read by the recorder");
  // A plain picture asked for its own lower-cased name finds its single pattern.
  TPHXImage* hero = list.LoadImage(dir.file("Hero.png"));
  EXPECT_EQ(hero->PieceIndex("hero"), 0);
  std::vector<tools::SamplePattern> patterns = {{"a", 0, 0, 10, 10}};
  ASSERT_TRUE(tools::SaveAtlas(dir.file("Sheet.png"), tools::PaintPatterns(16, 16, patterns, {0xFF0000FF}),
                               patterns));
  TPHXImage* sheet = list.LoadImage(dir.file("Sheet.png"));
  EXPECT_EQ(sheet->PieceIndex("a"), 0);
  EXPECT_EQ(sheet->PieceIndex("b"), -1);
  EXPECT_FALSE(log.Has("has no piece")) << "a picture asked for itself, a sheet with its atlas";

  // Two misses on the picture without an atlas log a single line, naming Hero.xml and the first
  // piece asked for.
  EXPECT_EQ(hero->PieceIndex("sword"), -1);
  EXPECT_EQ(hero->PieceIndex("shield"), -1);
  const auto toldLines = [&log] {
    const std::vector<std::string> lines = log.Lines();
    return std::count_if(lines.begin(), lines.end(), [](const std::string& Line) {
      return Line.find("has no piece") != std::string::npos;
    });
  };
  EXPECT_EQ(toldLines(), 1);
  EXPECT_TRUE(
      log.Has("Cannot open file \"" + dir.file("Hero.xml") + "\": the picture hero has no piece sword."))
      << "the missing atlas, named";

  // Once the atlas is there again, a new load reads it and tells nothing.
  std::filesystem::copy_file(dir.file("Sheet.xml"), dir.file("Hero.xml"));
  // The copied atlas gives Hero one piece, "a", so "sword" still misses, but a sheet with its
  // atlas logs nothing more.
  hero->LoadImage(dir.file("Hero.png"));
  EXPECT_EQ(hero->PieceIndex("sword"), -1);
  EXPECT_EQ(toldLines(), 1);
}

using phxGuiBytes::Le;

TEST_F(PhxImage_Drawing, GoldenImageFileWithItsTextureBlock) {
  // One pattern "Caf\xE9" (Windows-1252), one tag, then a texture block of version 2 whose pixel
  // data runs to the end of the file.
  std::string pattern = std::string(
                            "\x04"
                            "Caf\xE9",
                            5) +
                        std::string(124, '\0') + Le<int32_t>(2) + Le<int32_t>(3) + Le<int32_t>(8) +
                        Le<int32_t>(4) + Le<int32_t>(1) + Le<int32_t>(2) + std::string("\0\x01", 2);
  std::string tag = std::string(
                        "\x03"
                        "Pin",
                        4) +
                    std::string(29, '\0') + Le<int32_t>(0) + Le<int32_t>(-1) + Le<int32_t>(5) +
                    Le<float>(45) + Le<uint16_t>(0x8001);
  // Header: a 10-byte identifier carrying version 6, the name as a wide string, width, height,
  // pattern count, the patterns, then tag count and tags.
  std::string header = std::string("PHXIMG\x06\0\0\0", 10) + std::string("PHXSTR\x02\x02\0A\0b\0", 13) +
                       Le<int32_t>(16) + Le<int32_t>(8) + Le<int32_t>(1) + pattern + Le<int32_t>(1) + tag;
  // 1 + 128 name bytes, six 32-bit integers (X, Y, width, height, pivot X, pivot Y) and two flag
  // bytes make 155; the flags are flip then mirror, so "\0\x01" reads as no flip with a mirror.
  ASSERT_EQ(pattern.size(), 155u);
  // 1 + 32 name bytes, three 32-bit integers read as pattern, X and Y, a float rotation and 16-bit
  // flags: 33 + 12 + 4 + 2 = 51.
  ASSERT_EQ(tag.size(), 51u);
  std::string pixels = std::string("\x89PNG\r\n\x1A\n", 8) + "rest of the picture";
  std::string block = std::string("PHXTEX\x02\0\0\0", 10) + std::string("\x03\0Tex", 5) + Le<int32_t>(16) +
                      Le<int32_t>(8) + std::string("\x04", 1) + Le<int32_t>(512) +
                      std::string("\x01\x01\x01\x05\x01", 5) + std::string("\x04\0.png", 6) + pixels;
  TBytesStream file(header + block);
  TPHXImage image;
  image.LoadFromStream(file);
  // Everything after the block's fields is handed whole to LoadTextureFromMemory.
  EXPECT_EQ(engine.loadedBytes, pixels);
  EXPECT_EQ(image.GetName(), "Tex");  // the block's name, as stored
  // Width and height come from the texture made, 64 by default, not from the header's 16 x 8.
  EXPECT_EQ(image.GetWidth(), 64);    // the texture's size
  ASSERT_EQ(image.GetPatterns().GetCount(), 1);
  const TPHXPattern& p = image.GetPatterns()[0];
  // The eight-bit name comes back in UTF-8, and its hash equals NameHash of the upper-cased name,
  // as case-free lookups expect.
  EXPECT_EQ(p.Name, "Caf\xC3\xA9");
  EXPECT_EQ(p.Hash, NameHash("CAF\xC3\xA9"));
  EXPECT_EQ(p.X, 2);
  EXPECT_EQ(p.Pivot.Y, 2);
  EXPECT_FALSE(p.Flip);
  EXPECT_TRUE(p.Mirror);
  ASSERT_EQ(image.GetTags().GetCount(), 1);
  EXPECT_EQ(image.GetTags()[0].Y, 5);
  EXPECT_EQ(image.GetTags()[0].Flags, 0x8001);
  // Saved again, the header comes back byte for byte (and no texture block follows).
  image.SetWidth(16);
  image.SetHeight(8);
  image.SetName("Ab");
  TMemoryStream out;
  image.SaveToStream(out);
  std::string expected = header;
  // Offset 19 skips the 10-byte identifier and the 9 bytes in front of the name's characters; the
  // saved name "ab" stands where "Ab" was.
  expected.replace(10 + 9, 4, std::string("a\0b\0", 4));  // names are kept lower-cased
  EXPECT_EQ(out.ToString(), expected);
}

TEST(PhxImage_EngineImages, MissingPictureFallsBackWithoutAnError) {
  testing_support::TempDir dir;
  // Binding null returns to the engine's own link, so this load goes to the real texture loader.
  phxEngineLink::BindEngineLink(nullptr);  // the engine's own
  TPHXImage image;
  // A nonexistent file neither throws nor leaves the image empty: it still gets the file's
  // lower-cased name and one pattern.
  EXPECT_NO_THROW(image.LoadImage(dir.file("nothing.png")));
  EXPECT_EQ(image.GetName(), "nothing");
  EXPECT_EQ(image.GetPatterns().GetCount(), 1);
}

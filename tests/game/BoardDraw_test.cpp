// Where the board draws: patterns are placed by their bottom-right corner at the corner of their
// cell, so that a frame piece larger than a cell overhangs up and to the left; token layers and
// eyes sit relative to the same corner.
#include <vector>

#include "DevuredLib/phxEngineLink.h"
#include "engine/zgl_textures.h"

#include "tests/game/board_fixture.h"

namespace board_test {
namespace {

class TDrawRecorder : public phxEngineLink::TPHXRecordingLink {
 public:
  struct Sprite {
    float x, y, w, h;
    uint8_t alpha;
  };
  std::vector<Sprite> sprites;
  zgl::zglTTexture texture{};

  phxEngineLink::TPHXTextureInfo TextureInfo(const zgl::zglTTexture*) override { return {1, 512, 512, 1, 1}; }
  void DrawCutSprite(zgl::zglPTexture, float X, float Y, float W, float H, float, const zgl::zglTRect&,
                     uint8_t Alpha, uint32_t) override {
    sprites.push_back({X, Y, W, H, Alpha});
  }

  // The draws of patterns of one size.
  std::vector<Sprite> OfSize(float W, float H) const {
    std::vector<Sprite> found;
    for (const Sprite& s : sprites)
      if (s.w == W && s.h == H) found.push_back(s);
    return found;
  }
};

struct BoardDraw_Corner : BoardFixture {
  void SetUp() override {
    BoardFixture::SetUp();
    textured = std::make_unique<phxImage::TPHXImage>(&recorder.texture);
    // Each pattern has a size of its own so that its draws can be told apart.
    const struct {
      const char* name;
      int32_t w, h;
    } patterns[] = {{"tab", 44, 44},  {"b4", 60, 50},          {"token1", 40, 40},
                    {"eye0", 20, 10}, {"tab_focused", 46, 46}, {"token_special_1", 30, 30}};
    for (const auto& p : patterns) textured->GetPatterns().Add(p.name, 0, 0, p.w, p.h);
    link.Image = textured.get();
  }
  void TearDown() override {
    BoardFixture::TearDown();
    textured.reset();
  }
  TDrawRecorder recorder;
  std::unique_ptr<phxImage::TPHXImage> textured;
};

TEST_F(BoardDraw_Corner, FramePiecesFloorsAndTokensHangFromTheCellsBottomRightCorner) {
  Build({"1."});
  board->CreateBorders();
  board->BoardTabInColunaLinha(0, 0)->SetTokenSpecial(1);
  board->doMove(0);
  recorder.sprites.clear();
  board->doDraw();

  // Cell (1, 0) is a hole with the frame piece "b4"; its corner is (212 + 88, 44).
  auto frame = recorder.OfSize(60, 50);
  ASSERT_EQ(frame.size(), 1u);
  EXPECT_EQ(frame[0].x, 300 - 60);
  EXPECT_EQ(frame[0].y, 44 - 50);

  auto floors = recorder.OfSize(44, 44);
  ASSERT_EQ(floors.size(), 1u);  // the hole draws no floor
  EXPECT_EQ(floors[0].x, 212);
  EXPECT_EQ(floors[0].y, 0);
  auto special = recorder.OfSize(30, 30);
  ASSERT_EQ(special.size(), 1u);
  EXPECT_EQ(special[0].x, 256 - 30);
  EXPECT_EQ(special[0].y, 44 - 30);

  // The token itself is drawn at its position; its eye from the corner of its pattern.
  auto token = recorder.OfSize(40, 40);
  ASSERT_EQ(token.size(), 1u);
  EXPECT_EQ(token[0].x, 212);
  EXPECT_EQ(token[0].y, 0);
  auto eye = recorder.OfSize(20, 10);
  ASSERT_EQ(eye.size(), 1u);
  EXPECT_EQ(eye[0].x, 256 - 40 + 15);
  EXPECT_EQ(eye[0].y, 44 - 40 + 15);
}

TEST_F(BoardDraw_Corner, TheFocusHighlightShowsOnAFocusedCellWithAStillToken) {
  Build({"1o"});
  board->doMove(0);
  recorder.sprites.clear();
  board->doDraw();
  EXPECT_TRUE(recorder.OfSize(46, 46).empty());

  At(0, 0)->SetEmFoco(true);
  board->BoardTabInColunaLinha(0, 0)->Move(0.2f);
  recorder.sprites.clear();
  board->doDraw();
  auto focus = recorder.OfSize(46, 46);
  ASSERT_EQ(focus.size(), 1u);
  EXPECT_EQ(focus[0].x, 256 - 46);
  EXPECT_GT(focus[0].alpha, 150);
}

}  // namespace
}  // namespace board_test

#include <gtest/gtest.h>

#include <tuple>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxStreams.h"
#include "scene/phxHiddenObject_pieceskins.h"
#include "tests/DevuredLib/phxGuiBytes.h"
#include "tests/common/temp_dir.h"
#include "tests/scene/scene_widgets_fixture.h"

using namespace phxHiddenObject;
using scene_widgets_fixture::SpriteRecorder;

namespace {

const std::vector<std::string> kWindowPieces = {"left", "right", "up",   "down", "ul",   "ur",
                                                "dl",   "dr",    "back", "cup",  "cdown"};

// A window skin on a control at (10, 20) of the given size, over an image with every piece.
struct PhxPieceSkins_Window : ::testing::Test {
  void SetUp() override { Build(kAll); }
  void Build(const std::vector<std::tuple<std::string, int32_t, int32_t>>& Patterns) {
    image = recorder.Image(Patterns);
    control.reset(NewControl<TPHXControl>(&engine, nullptr));
    control->SetPosition({10, 20});
    control->SetSize({100, 60});
    picture = std::make_unique<TPHXGuiPicture>(&engine);
    skin = std::make_unique<TWindowPegaPedacos>(control.get(), picture.get());
    picture->SetImage(image.get());
    skin->VerifyNeedSetPattern();
  }
  std::vector<std::string> Render() {
    recorder.sprites.clear();
    skin->Render(nullptr);
    return recorder.Drawn(kWindowPieces);
  }
  // Only the sprites of one piece.
  std::vector<std::string> Piece(const std::string& Name) {
    std::vector<std::string> out;
    for (const std::string& line : Render())
      if (line.rfind(Name + " ", 0) == 0) out.push_back(line);
    return out;
  }

  const std::vector<std::tuple<std::string, int32_t, int32_t>> kAll = {{"window_left", 5, 20},
                                                                       {"window_right", 5, 20},
                                                                       {"window_up", 30, 5},
                                                                       {"window_down", 30, 5},
                                                                       {"window_corner_up_left", 8, 8},
                                                                       {"window_corner_up_right", 8, 8},
                                                                       {"window_corner_down_left", 8, 8},
                                                                       {"window_corner_down_right", 8, 8},
                                                                       {"window_back", 40, 25},
                                                                       {"window_center_up", 20, 10},
                                                                       {"window_center_bottom", 20, 10}};
  SpriteRecorder recorder;
  TPHXGuiEngine engine;
  std::unique_ptr<phxImage::TPHXImage> image;
  std::unique_ptr<TPHXControl> control;
  std::unique_ptr<TPHXGuiPicture> picture;
  std::unique_ptr<TWindowPegaPedacos> skin;
};

TEST_F(PhxPieceSkins_Window, DefaultsAndResolution) {
  TWindowPegaPedacos fresh(control.get(), nullptr);
  EXPECT_EQ(fresh.GetPatternName(), "window_");
  EXPECT_EQ(fresh.PatternLeftIndex, -1);
  EXPECT_EQ(fresh.PatternCenterDownIndex, -1);
  EXPECT_EQ(fresh.PatternBack.Width, 0);
  EXPECT_EQ(fresh.GetCenterUpOffSetY(), -20);
  EXPECT_EQ(fresh.GetCenterDownOffSetY(), -40);
  EXPECT_TRUE(fresh.GetCenterUpVisible());
  EXPECT_TRUE(fresh.GetCenterDownVisible());
  EXPECT_EQ(fresh.GetBorderOffSet()->GetRight(), 0);

  EXPECT_EQ(skin->PatternLeftIndex, 0);
  EXPECT_EQ(skin->PatternCornerDownRightIndex, 7);
  EXPECT_EQ(skin->PatternBackIndex, 8);
  EXPECT_EQ(skin->PatternCenterDownIndex, 10);
  EXPECT_EQ(skin->PatternBack.Width, 40);

  // A new prefix the image lacks leaves the indices unresolved; the old records stay.
  skin->SetPatternName("other_");
  EXPECT_EQ(skin->PatternLeftIndex, -1);
  EXPECT_EQ(skin->PatternUpIndex, -1);
  EXPECT_EQ(skin->PatternUp.Width, 30);
}

TEST_F(PhxPieceSkins_Window, DrawsEveryPieceInOrder) {
  control->SetAlpha(0.5f);  // 127.5 rounds to the even 128
  const std::vector<std::string> expected = {
      "back 10,20 40x25",  "back 50,20 40x25",  "back 90,20 20x25",  // cut to the room left
      "back 10,45 40x25",  "back 50,45 40x25",  "back 90,45 20x25",  "back 10,70 40x10", "back 50,70 40x10",
      "back 90,70 20x10",  // last row cut in height
      "up 10,20 30x5",     "up 40,20 30x5",     "up 70,20 30x5",     "up 100,20 10x5",   "down 10,75 30x5",
      "down 40,75 30x5",   "down 70,75 30x5",   "down 100,75 10x5",  "left 10,20 5x20",  "left 10,40 5x20",
      "left 10,60 5x20",  // vertical runs end with a cut form
      "right 105,20 5x20", "right 105,40 5x20", "right 105,60 5x20", "ul 10,20 8x8",     "ur 102,20 8x8",
      "dl 10,72 8x8",      "dr 102,72 8x8",     "cup 50,0 20x10",    "cdown 50,40 20x10"};
  EXPECT_EQ(Render(), expected);
  for (const auto& s : recorder.sprites) {
    EXPECT_EQ(s.Alpha, 128);
    EXPECT_TRUE(s.FX & phxImage::FX_BLEND);
  }
}

TEST_F(PhxPieceSkins_Window, RunsAndInsets) {
  // Narrower than one background tile: the first tile of each row is still whole.
  control->SetSize({30, 60});
  EXPECT_EQ(Piece("back"),
            (std::vector<std::string>{"back 10,20 40x25", "back 10,45 40x25", "back 10,70 40x10"}));
  // An exact multiple of the edge width: no zero-width cut piece.
  control->SetSize({90, 60});
  EXPECT_EQ(Piece("up"), (std::vector<std::string>{"up 10,20 30x5", "up 40,20 30x5", "up 70,20 30x5"}));
  // The right inset stops the run 10 pixels early; corners keep their own offsets.
  control->SetSize({100, 60});
  skin->GetBorderOffSet()->SetRight(10);
  skin->GetCornerUpRight()->SetX(3);
  skin->GetCornerUpRight()->SetY(-2);
  EXPECT_EQ(Piece("up"), (std::vector<std::string>{"up 10,20 30x5", "up 40,20 30x5", "up 70,20 30x5"}));
  EXPECT_EQ(Piece("ur"), (std::vector<std::string>{"ur 105,18 8x8"}));
  // Insets of the background area.
  skin->GetBackgroundOffSet()->SetLeft(4);
  skin->GetBackgroundOffSet()->SetTop(5);
  skin->GetBackgroundOffSet()->SetRight(6);
  skin->GetBackgroundOffSet()->SetBottom(30);
  EXPECT_EQ(Piece("back"),
            (std::vector<std::string>{"back 14,25 40x25", "back 54,25 40x25", "back 94,25 10x25"}));
  // Hidden ornaments are skipped.
  skin->SetCenterUpVisible(false);
  EXPECT_TRUE(Piece("cup").empty());
}

TEST_F(PhxPieceSkins_Window, MissingLeftPieceKeepsLookingUp) {
  std::vector<std::tuple<std::string, int32_t, int32_t>> noLeft = kAll;
  std::get<0>(noLeft[0]) = "window_unused";
  Build(noLeft);
  EXPECT_EQ(skin->PatternLeftIndex, -1);
  EXPECT_EQ(Piece("up").size(), 4u);
  EXPECT_TRUE(Piece("left").empty());
  // Every call looks the pieces up again, so a left piece added later is found.
  image->GetPatterns().Add("window_left", 1000, 0, 5, 20);
  skin->VerifyNeedSetPattern();
  EXPECT_EQ(skin->PatternLeftIndex, 11);
  // No image: nothing is resolved or drawn.
  TPHXGuiPicture empty(&engine);
  TWindowPegaPedacos bare(control.get(), &empty);
  bare.VerifyNeedSetPattern();
  recorder.sprites.clear();
  bare.Render(nullptr);
  EXPECT_EQ(bare.PatternLeftIndex, -1);
  EXPECT_TRUE(recorder.sprites.empty());
}

TEST_F(PhxPieceSkins_Window, InsetsFromAFileStayWithinBounds) {
  // Insets at the ends of their range: the sums do not overflow, and every run is cut to the
  // bounded area instead of running on for billions of pieces.
  skin->GetBorderOffSet()->SetLeft(INT32_MIN);
  skin->GetBorderOffSet()->SetRight(INT32_MIN);
  skin->GetBackgroundOffSet()->SetLeft(INT32_MAX);
  skin->GetBackgroundOffSet()->SetBottom(INT32_MIN);
  std::vector<std::string> up = Piece("up");
  ASSERT_FALSE(up.empty());
  EXPECT_EQ(up.front(), "up -4086,20 30x5");  // 4096 to the left of the window's left edge
  EXPECT_LT(up.size(), 300u);
  // The background starts beyond its right edge: nothing but the first, whole tile of a row.
  EXPECT_EQ(Piece("back").front(), "back 4106,20 40x25");
  EXPECT_LT(Piece("back").size(), 200u);
}

// ---- streams ----

using phxGuiBytes::Le32;

std::string SmallBlock(bool WithBorder, bool WithVisible) {
  std::string b = phxGuiBytes::Wide("w_") + Le32(1) + Le32(2) + Le32(3) + Le32(4);
  if (WithBorder) b += Le32(5) + Le32(6) + Le32(7) + Le32(8);
  for (int i = 0; i < 8; ++i) b += Le32(10 + i);
  b += Le32(-7) + Le32(-9);
  if (WithVisible) b += std::string("\x00\x01", 2);
  return b;
}

TEST_F(PhxPieceSkins_Window, StreamBlockBytesAndGates) {
  skin->SetPatternName("w_");
  TPedacoOffSet* back = skin->GetBackgroundOffSet();
  back->SetTop(1), back->SetBottom(2), back->SetLeft(3), back->SetRight(4);
  TPedacoOffSet* border = skin->GetBorderOffSet();
  border->SetTop(5), border->SetBottom(6), border->SetLeft(7), border->SetRight(8);
  TPedacoXY* corners[] = {skin->GetCornerUpLeft(), skin->GetCornerUpRight(), skin->GetCornerDownLeft(),
                          skin->GetCornerDownRight()};
  for (int i = 0; i < 4; ++i) corners[i]->SetX(10 + 2 * i), corners[i]->SetY(11 + 2 * i);
  skin->SetCenterUpOffSetY(-7);
  skin->SetCenterDownOffSetY(-9);
  skin->SetCenterUpVisible(false);
  phxStreams::TMemoryStream out;
  skin->SaveToStream(out);
  EXPECT_EQ(out.ToString(), SmallBlock(true, true));

  struct Case {
    uint32_t version;
    bool border, visible;
  } cases[] = {{57, false, false}, {58, true, false}, {63, true, false}, {64, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    TWindowPegaPedacos loaded(control.get(), nullptr);
    control->Header.Version = c.version;
    phxStreams::TBytesStream in(SmallBlock(c.border, c.visible) + "tail");
    loaded.LoadFromStream(in);
    EXPECT_EQ(in.Remaining(), 4);
    EXPECT_EQ(loaded.GetPatternName(), "w_");
    EXPECT_EQ(loaded.GetBackgroundOffSet()->GetRight(), 4);
    EXPECT_EQ(loaded.GetBorderOffSet()->GetLeft(), c.border ? 7 : 0);
    EXPECT_EQ(loaded.GetCornerDownRight()->GetY(), 17);
    EXPECT_EQ(loaded.GetCenterDownOffSetY(), -9);
    EXPECT_EQ(loaded.GetCenterUpVisible(), !c.visible);
    // Loading assigns the prefix without resolving.
    EXPECT_EQ(loaded.PatternLeftIndex, -1);
  }
}

TEST_F(PhxPieceSkins_Window, PresetFiles) {
  testing_support::TempDir dir;
  const std::string file = dir.file("skin.preset");
  skin->GetBorderOffSet()->SetBottom(12);
  skin->SetCenterDownVisible(false);
  skin->SavePresetToFile(file);

  TWindowPegaPedacos loaded(control.get(), picture.get());
  loaded.SetPatternName("nothing_");
  control->Header.Version = 10;  // presets hold the newest layout whatever the owner's version
  loaded.LoadPresetFromFile(file);
  EXPECT_EQ(loaded.GetBorderOffSet()->GetBottom(), 12);
  EXPECT_FALSE(loaded.GetCenterDownVisible());
  EXPECT_EQ(loaded.PatternLeftIndex, 0);  // resolved again under the loaded prefix

  // A short preset leaves the rest as it was; a bad string record raises.
  phxStreams::TMemoryStream shortFile;
  phxClasses::WriteWideString(shortFile, "window_");
  shortFile.WriteValue<int32_t>(99);
  shortFile.WriteValue<int16_t>(0);
  shortFile.SaveToFile(file);
  loaded.LoadPresetFromFile(file);
  EXPECT_EQ(loaded.GetBackgroundOffSet()->GetTop(), 99);
  EXPECT_EQ(loaded.GetBackgroundOffSet()->GetBottom(), 0);
  EXPECT_EQ(loaded.GetBorderOffSet()->GetBottom(), 12);

  phxStreams::TMemoryStream bad;
  bad.WriteValue<int32_t>(1);
  bad.SaveToFile(file);
  EXPECT_THROW(loaded.LoadPresetFromFile(file), std::exception);
  EXPECT_THROW(loaded.LoadPresetFromFile(dir.file("missing")), std::exception);
  EXPECT_THROW(loaded.LoadFromFile(dir.file("missing")), std::exception);
}

// ---- bar skin ----

const std::vector<std::string> kBarPieces = {"left", "middle", "right", "left.d", "middle.d", "right.d"};

struct PhxPieceSkins_Bar : ::testing::Test {
  void SetUp() override {
    image = recorder.Image({{"bar_left", 10, 8},
                            {"bar_middle", 20, 8},
                            {"bar_right", 6, 8},
                            {"bar_left.disabled", 11, 8},
                            {"bar_middle.disabled", 21, 8},
                            {"bar_right.disabled", 7, 8}});
    control.reset(NewControl<TPHXControl>(&engine, nullptr));
    control->SetPosition({100, 50});
    control->SetSize({64, 16});
    picture = std::make_unique<TPHXGuiPicture>(&engine);
    picture->SetImage(image.get());
    bar = std::make_unique<TButtonPegaPedacos>(control.get(), "bar_", picture.get());
  }
  // The owner's way of calling: the client rectangle moved by half the left cap and half the height,
  // which the bar takes back off.
  std::vector<std::string> Render() {
    recorder.sprites.clear();
    TRectf r = control->GetClientRect();
    const float half = float(bar->PatternLeft.Width) / 2;
    const float halfHeight = control->GetHeight() / 2;
    bar->Render({r.Left + half, r.Right + half, r.Top + halfHeight, r.Bottom + halfHeight}, 1);
    return recorder.Drawn(kBarPieces);
  }

  SpriteRecorder recorder;
  TPHXGuiEngine engine;
  std::unique_ptr<phxImage::TPHXImage> image;
  std::unique_ptr<TPHXControl> control;
  std::unique_ptr<TPHXGuiPicture> picture;
  std::unique_ptr<TButtonPegaPedacos> bar;
};

TEST_F(PhxPieceSkins_Bar, FirstFrameDrawsOnlyTheCapsThenTilesTheMiddle) {
  EXPECT_EQ(bar->PatternLeftIndex, -1);
  // Unresolved: resolves, skips the middle, the caps drawn with the pieces just found.
  EXPECT_EQ(Render(),
            (std::vector<std::string>{"left 100,50 10x16 from 10x8", "right 158,50 6x16 from 6x8"}));
  EXPECT_EQ(bar->PatternLeftIndex, 0);
  // Resolved: the bar spans 100..164; middle from 110 while it fits before the right cap at 158.
  EXPECT_EQ(Render(),
            (std::vector<std::string>{"middle 110,50 20x16 from 20x8", "middle 130,50 20x16 from 20x8",
                                      "middle 150,50 8x16 from 8x8", "left 100,50 10x16 from 10x8",
                                      "right 158,50 6x16 from 6x8"}));
  for (const auto& s : recorder.sprites) EXPECT_EQ(s.Alpha, 255);
}

TEST_F(PhxPieceSkins_Bar, NarrowRoomDrawsOneCutMiddle) {
  control->SetSize({30, 16});
  bar->VerifyNeedSetPattern();
  EXPECT_EQ(Render(),
            (std::vector<std::string>{"middle 110,50 14x16 from 14x8", "left 100,50 10x16 from 10x8",
                                      "right 124,50 6x16 from 6x8"}));
}

TEST_F(PhxPieceSkins_Bar, MissingOrEmptyMiddleIsNotDrawn) {
  // A bar without a middle piece (or one of no width) draws its caps and ends.
  for (int32_t width : {0, -4}) {
    SCOPED_TRACE(width);
    image->GetPatterns().Add("gap_left", 600, 0, 10, 8);
    image->GetPatterns().Add("gap_right", 700, 0, 6, 8);
    if (width != 0) image->GetPatterns().Add("gap_middle", 800, 0, width, 8);
    bar->SetPatternName("gap_");
    bar->PatternMiddle = {};
    bar->PatternLeftIndex = -1;
    bar->VerifyNeedSetPattern();
    EXPECT_EQ(Render(), (std::vector<std::string>{"? 100,50 10x16 from 10x8", "? 158,50 6x16 from 6x8"}));
    image->GetPatterns().Clear();
  }
}

TEST_F(PhxPieceSkins_Bar, DisabledOwnerUsesDisabledPiecesWhenPresent) {
  control->SetEnabled(false);
  bar->VerifyNeedSetPattern();
  EXPECT_EQ(bar->PatternLeftIndex, 3);
  EXPECT_EQ(bar->PatternMiddle.Width, 21);
  // Without a disabled left piece the normal pieces serve.
  bar->SetPatternName("plain_");
  image->GetPatterns().Add("plain_left", 600, 0, 4, 4);
  image->GetPatterns().Add("plain_middle.disabled", 700, 0, 4, 4);
  bar->PatternLeftIndex = -1;
  bar->VerifyNeedSetPattern();
  EXPECT_EQ(bar->PatternLeftIndex, 6);
  EXPECT_EQ(bar->PatternMiddleIndex, -1);
  // Resolved pieces are not looked up again until the owner resets them.
  control->SetEnabled(true);
  bar->VerifyNeedSetPattern();
  EXPECT_EQ(bar->PatternLeftIndex, 6);
}

}  // namespace

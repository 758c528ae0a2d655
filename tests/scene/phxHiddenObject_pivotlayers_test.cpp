#include "scene/phxHiddenObject_pivotlayers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "DevuredLib/phxImage.h"
#include "engine/zgl_render_2d.h"
#include "engine/zgl_textures.h"
#include "engine/zgl_textures_png.h"
#include "scene/phxHiddenObject_random.h"
#include "tests/common/temp_dir.h"
#include "tests/engine/engine_fixture.h"
#include "tests/scene/scene_fixture.h"
#include "tests/scene/scene_records.h"
#include "tools/lib/image_samples.h"

using namespace phxHiddenObject;
using namespace scene_records;
using scene_test::SceneFixture;

namespace {

// The pivot layer record of that version: an empty container, picture "img"/"pat", cursor
// "door", additive, half-transparent green, not focusable where the version has the flag.
std::string CamadaRecord(TPHXGuiEngine* Engine, uint32_t Version) {
  std::unique_ptr<TPHXContainer> empty(NewControl<TPHXContainer>(Engine, nullptr));
  phxStreams::TMemoryStream all, base;
  empty->SaveToStream(all);
  empty->TPHXControl::SaveToStream(base);
  std::string bytes = ControlRecord(Engine, Version) + all.ToString().substr(base.ToString().size());
  bytes += Wide("img") + Wide("pat") + Wide("door") + scene_records::OneByte(1) + F32(0) + F32(1) + F32(0) +
           F32(0.5f);
  if (Version >= 43) bytes += scene_records::OneByte(0);
  return bytes;
}

std::string GridRecord(TPHXGuiEngine* Engine, uint32_t Version, int32_t Rows = 3, int32_t Cols = 5,
                       float Movimento = 7) {
  std::string bytes = CamadaRecord(Engine, Version);
  if (Version >= 53)
    bytes += Le32(Rows) + Le32(Cols) + scene_records::OneByte(1) + F32(0.5f) + F32(Movimento);
  if (Version >= 75) bytes += scene_records::OneByte(1);
  return bytes;
}

std::string CortinaRecord(TPHXGuiEngine* Engine, uint32_t Version) {
  std::string bytes = GridRecord(Engine, Version, 2, 2);
  if (Version >= 54)
    bytes += scene_records::OneByte(1) + scene_records::OneByte(0) + scene_records::OneByte(1) +
             scene_records::OneByte(0);
  return bytes;
}

// A mesh layer over an image of the engine's list with one 90 x 60 pattern.
struct MeshScene : SceneFixture {
  MeshScene() {
    engine->SetImages(&images);
    phxImage::TPHXImage* image = images.Add("cloth");
    image->SetWidth(128);
    image->SetHeight(64);
    image->GetPatterns().Add("flag", 0, 0, 90, 60);
  }
  template <class T>
  T* Mesh() {
    T* mesh = NewControl<T>(engine.get(), engine->GetRoot());
    mesh->GetImage().SetImageName("cloth");
    mesh->GetImage().SetPatternName("flag");
    return mesh;
  }
  phxImage::TPHXImageList images;
};

bool Still(phxPath::TPathObject& Path) {
  const TVector3f rest = Path.Key(0).Position;
  for (int32_t k = 1; k < Path.getTotalKeys(); ++k)
    if (Path.Key(k).Position.X != rest.X || Path.Key(k).Position.Y != rest.Y) return false;
  return true;
}

}  // namespace

TEST(PhxPivotLayers_Stream, GatesOfThePivotLayerTheMeshAndTheCurtain) {
  SceneFixture f;
  for (uint32_t version : {42u, 43u}) {
    auto* layer = ReadControl<TPHXCamada>(f.engine.get(), CamadaRecord(f.engine.get(), version));
    EXPECT_EQ(layer->GetImage().GetPattern(), "pat");
    EXPECT_EQ(layer->GetCursor(), "door");
    EXPECT_TRUE(layer->GetAdditiveBlending());
    EXPECT_FLOAT_EQ(layer->GetColor().GetAlpha(), 0.5f);
    EXPECT_EQ(layer->GetFocusable(), version < 43) << version;
    if (version == 43) {
      EXPECT_EQ(Saved(*layer), CamadaRecord(f.engine.get(), 90));
    }
  }
  for (uint32_t version : {52u, 53u, 74u, 75u}) {
    auto* mesh = ReadControl<TPHXLayerGrid>(f.engine.get(), GridRecord(f.engine.get(), version));
    const bool stored = version >= 53;
    EXPECT_EQ(mesh->GetRows(), stored ? 3 : 4) << version;
    EXPECT_EQ(mesh->GetCols(), stored ? 5 : 4) << version;
    EXPECT_EQ(mesh->GetActive(), stored);
    EXPECT_FLOAT_EQ(mesh->GetSpeed(), stored ? 0.5f : 0.25f);
    EXPECT_FLOAT_EQ(mesh->GetMovimento(), stored ? 7 : 5);
    EXPECT_EQ(mesh->GetDontMoveBorders(), version >= 75) << version;
    EXPECT_EQ(mesh->GetGrid().Cols, mesh->GetCols());
    EXPECT_EQ(mesh->GetGrid().Rows, mesh->GetRows());
    if (version == 75) {
      EXPECT_EQ(Saved(*mesh), GridRecord(f.engine.get(), 90));
    }
  }
  for (uint32_t version : {53u, 54u, 90u}) {
    auto* curtain = ReadControl<TPHXLayerGridCortina>(f.engine.get(), CortinaRecord(f.engine.get(), version));
    EXPECT_EQ(curtain->GetUpLeft(), version >= 54);
    EXPECT_FALSE(curtain->GetUpRight());
    EXPECT_EQ(curtain->GetDownLeft(), version >= 54);
    EXPECT_EQ(curtain->GetDownRight(), version < 54);  // the default
    if (version == 90) {
      EXPECT_EQ(Saved(*curtain), CortinaRecord(f.engine.get(), 90));
    }
  }
  auto* layer = NewControl<TPHXCamada>(f.engine.get(), f.engine->GetRoot());
  EXPECT_EQ(layer->GetName().substr(0, 2), "af");
  EXPECT_EQ(layer->GetCursor(), "cursor");
  EXPECT_TRUE(layer->GetFocusable());
}

TEST(PhxPivotLayers_Stream, CountsAndWanderingReadFromAFileAreBounded) {
  MeshScene f;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    int32_t rows, cols;
    float movimento;
    int32_t keptRows, keptCols;
    float keptMovimento;
  };
  for (const Case& c : {Case{1, 0, 5, 2, 2, 5}, Case{-7, INT_MAX, 1e30f, 2, TPHXLayerGrid::MAX_POINTS, 512},
                        Case{1 << 30, 3, nan, TPHXLayerGrid::MAX_POINTS, 3, 0}, Case{6, 6, -4, 6, 6, 0}}) {
    auto* mesh = ReadControl<TPHXLayerGrid>(f.engine.get(),
                                            GridRecord(f.engine.get(), 90, c.rows, c.cols, c.movimento));
    EXPECT_EQ(mesh->GetRows(), c.keptRows);
    EXPECT_EQ(mesh->GetCols(), c.keptCols);
    EXPECT_FLOAT_EQ(mesh->GetMovimento(), c.keptMovimento);
    mesh->GetImage().SetImageName("cloth");
    mesh->GetImage().SetPatternName("flag");
    mesh->Update(0.1f);
    // No division by a single row or column: every point lies on the picture or near it.
    for (const auto& column : mesh->GetGrid().Grid)
      for (const zgl::zglTPoint2D& point : column) {
        ASSERT_TRUE(std::isfinite(point.X) && std::isfinite(point.Y));
        EXPECT_LE(std::fabs(point.X), 90 + 512);
      }
  }
  // A curtain keeps its four corners whatever its record says.
  auto* curtain = ReadControl<TPHXLayerGridCortina>(
      f.engine.get(), GridRecord(f.engine.get(), 90, 5, 7) + std::string(4, '\1'));
  EXPECT_EQ(curtain->GetRows(), 2);
  EXPECT_EQ(curtain->GetCols(), 2);
  curtain->SetCols(9);
  EXPECT_EQ(curtain->GetCols(), 2);
}

TEST(PhxCamada_Pivot, AnAttachedLayerSwingsRoundItsParentsPivot) {
  SceneFixture f;
  auto* parent = NewControl<TPHXCamada>(f.engine.get(), f.engine->GetRoot());
  auto* arm = NewControl<TPHXCamada>(f.engine.get(), parent);
  arm->SetDistanceToParentPivot(100);
  parent->Update(0);  // ParentAngle is 0 already: nothing moves
  // An attached layer at 100 from the pivot, at 90 degrees, pivots at (0, 0).
  arm->SetDistanceToParentPivot(-1);
  arm->SetPosition({100, 0});
  arm->Update(0);
  EXPECT_FLOAT_EQ(arm->GetDistanceToParentPivot(), 100);
  EXPECT_FLOAT_EQ(arm->GetAngleToParent(), 90);
  parent->SetRotation(90);
  arm->Update(0);
  EXPECT_NEAR(arm->GetLeft(), 0, 1e-3f);
  EXPECT_NEAR(arm->GetTop(), 100, 1e-3f);
  arm->SetLeft(33);  // stays where it is while the parent keeps its angle
  arm->Update(0);
  EXPECT_FLOAT_EQ(arm->GetLeft(), 33);
  parent->SetRotation(0);
  arm->Update(0);
  EXPECT_NEAR(arm->GetLeft(), 100, 1e-3f);
  EXPECT_NEAR(arm->GetTop(), 0, 1e-3f);
  EXPECT_FLOAT_EQ(arm->GetRotation(), 0);  // its own rotation never changes

  // A fresh layer is measured at its second update only.
  auto* door = NewControl<TPHXCamada>(f.engine.get(), parent);
  door->SetPosition({0, 50});
  parent->SetRotation(45);
  door->Update(0);
  EXPECT_FLOAT_EQ(door->GetDistanceToParentPivot(), -1);
  EXPECT_FLOAT_EQ(door->GetLeft(), 0);
  door->Update(0);
  EXPECT_FLOAT_EQ(door->GetDistanceToParentPivot(), 50);
  EXPECT_FLOAT_EQ(door->GetTop(), 50);
}

TEST(PhxCamada_Pivot, TheMeasuredAngleGivesBackThePlaceItWasMeasuredAt) {
  EXPECT_FLOAT_EQ(Angle360(0, 100), 180);
  EXPECT_FLOAT_EQ(Angle360(100, 0), 90);
  EXPECT_NEAR(Angle360(0, -100), 0, 1e-4f);
  EXPECT_FLOAT_EQ(Angle360(-100, 0), 270);
  SceneFixture f;
  auto* parent = NewControl<TPHXCamada>(f.engine.get(), f.engine->GetRoot());
  parent->GetPivot().SetX(30);
  parent->GetPivot().SetY(20);
  // Measured with the parent upright or turned (a scene read back from its save), a layer placed
  // again at the parent's same angle stands where it was.
  for (float turned : {0.0f, 25.0f, -130.0f}) {
    parent->SetRotation(turned);
    for (TVector2f place : {TVector2f{80, 20}, TVector2f{-40, 90}, TVector2f{-60, -70}, TVector2f{55, -35}}) {
      auto* layer = NewControl<TPHXCamada>(f.engine.get(), parent);
      layer->GetPivot().SetX(5);
      layer->SetPosition(place);
      layer->Update(0);
      layer->Update(0);  // measured
      layer->SetParentAngle(turned - 1);
      layer->Update(0);  // placed again at the parent's angle
      EXPECT_NEAR(layer->GetLeft(), place.X, 0.01f) << turned << ": " << place.X << "," << place.Y;
      EXPECT_NEAR(layer->GetTop(), place.Y, 0.01f) << turned << ": " << place.X << "," << place.Y;
    }
  }
  // Measured while turned by 90, it keeps following: a quarter turn back carries it a quarter
  // round the pivot the other way.
  parent->GetPivot().SetX(0);
  parent->GetPivot().SetY(0);
  parent->SetRotation(90);
  auto* arm = NewControl<TPHXCamada>(f.engine.get(), parent);
  arm->GetPivot().SetCenter(false);
  arm->SetPosition({0, 100});
  arm->Update(0);
  arm->Update(0);
  parent->SetRotation(0);
  arm->Update(0);
  EXPECT_NEAR(arm->GetLeft(), 100, 1e-3f);
  EXPECT_NEAR(arm->GetTop(), 0, 1e-3f);
}

TEST(PhxLayerGrid_Mesh, BordersStillOrMovingAndAnInactiveGridUndistorted) {
  MeshScene f;
  SceneRandomize(3);
  for (bool still : {true, false}) {
    auto* mesh = f.Mesh<TPHXLayerGrid>();
    mesh->SetMovimento(50);
    mesh->SetDontMoveBorders(still);
    mesh->Update(0);
    ASSERT_FALSE(mesh->GetNeedUpdatePoints());
    int moving = 0;
    for (int32_t r = 0; r < 4; ++r)
      for (int32_t c = 0; c < 4; ++c) {
        phxPath::TPathObject& path = mesh->GetPoint(c, r);
        ASSERT_EQ(path.getTotalKeys(), 3);
        EXPECT_FLOAT_EQ(path.Key(0).Position.X, c * 90.0f / 3);
        EXPECT_FLOAT_EQ(path.Key(0).Position.Y, r * 60.0f / 3);
        EXPECT_FLOAT_EQ(path.Key(0).Time, 0.5f);
        moving += !Still(path);
        EXPECT_EQ(path.getInterpolation(), Still(path) ? phxPath::ipLinear : phxPath::ipCubic);
        // Inactive: every point sits on its first key, the picture undistorted.
        EXPECT_FLOAT_EQ(mesh->GetGrid().Grid[c][r].X, c * 30.0f);
        EXPECT_FLOAT_EQ(mesh->GetGrid().Grid[c][r].Y, r * 20.0f);
      }
    EXPECT_EQ(moving, still ? 4 : 16);
  }
  // Active, the points wander at Speed times the frame time.
  auto* mesh = f.Mesh<TPHXLayerGrid>();
  mesh->SetMovimento(20);
  mesh->SetActive(true);
  mesh->Update(0);
  for (int i = 0; i < 20; ++i) mesh->Update(0.1f);
  float moved = 0;
  for (int32_t r = 0; r < 4; ++r)
    for (int32_t c = 0; c < 4; ++c)
      moved += std::fabs(mesh->GetGrid().Grid[c][r].X - c * 30.0f) +
               std::fabs(mesh->GetGrid().Grid[c][r].Y - r * 20.0f);
  EXPECT_GT(moved, 0);
  // New counts free the old grid and build the new one at the next update.
  mesh->SetCols(8);
  mesh->SetRows(3);
  EXPECT_TRUE(mesh->GetNeedUpdatePoints());
  mesh->Update(0.1f);
  EXPECT_EQ(mesh->GetGrid().Grid.size(), 8u);
  EXPECT_EQ(mesh->GetGrid().Grid[7].size(), 3u);
  EXPECT_EQ(mesh->GetPoint(7, 2).getTotalKeys(), 3);
}

TEST(PhxLayerGrid_Mesh, ACurtainSwaysOnlyTheCornersItsFlagsName) {
  MeshScene f;
  auto* curtain = f.Mesh<TPHXLayerGridCortina>();
  curtain->SetSize({100, 80});
  curtain->SetScaleX(2);
  curtain->Update(0);
  const float w = 200, h = 80;
  auto keys = [&](int32_t c, int32_t r) {
    std::vector<std::pair<float, float>> out;
    for (int32_t k = 0; k < 3; ++k) {
      const TVector3f p = curtain->GetPoint(c, r).Key(k).Position;
      out.push_back({p.X, p.Y});
      EXPECT_FLOAT_EQ(p.Z, 0);
    }
    return out;
  };
  using Keys = std::vector<std::pair<float, float>>;
  EXPECT_EQ(keys(1, 1), (Keys{{w, h}, {w + 2.5f, h + 5}, {w + 5, h + 2.5f}}));
  EXPECT_EQ(keys(0, 0), (Keys{{0, 0}, {0, 0}, {0, 0}}));
  EXPECT_EQ(keys(1, 0), (Keys{{w, 0}, {w, 0}, {w, 0}}));
  EXPECT_EQ(keys(0, 1), (Keys{{0, h}, {0, h}, {0, h}}));
  curtain->SetUpRight(true);
  curtain->Update(0);
  EXPECT_EQ(keys(1, 0), (Keys{{w, 0}, {w + 2.5f, 0}, {w + 5, 0}}));  // along x only
}

namespace {

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;

// A software screen with the engine's textures and an image of two 40 x 20 patterns: a red
// "cloth" and a blue "bar".
class PhxPivotLayers_Pixels : public ::testing::Test {
 protected:
  PhxPivotLayers_Pixels()
      : screen_(120, 120, {.texturePNG = zgl::png_Register, .textures = zgl::tex_StartUp}) {
    const std::vector<tools::SamplePattern> patterns = {{"cloth", 0, 0, 40, 20}, {"bar", 0, 20, 40, 20}};
    EXPECT_TRUE(tools::SavePhxImage(dir_.file("art.phximg"), "art",
                                    tools::PaintPatterns(64, 64, patterns, {0xFF0000FF, 0x0000FFFF}),
                                    patterns));
    art_ = images_.LoadImage(dir_.file("art.phximg"));
    engine_.SetImages(&images_);
  }
  ~PhxPivotLayers_Pixels() override {
    engine_.GetRoot()->GetControls()->Clear();
    images_.Clear();
  }
  template <class T>
  T* Layer(TPHXContainer* Parent, const std::string& Pattern, TVector2f At) {
    T* layer = NewControl<T>(&engine_, Parent);
    layer->GetImage().SetImage(art_);
    layer->GetImage().SetPatternName(Pattern);
    layer->SetPosition(At);
    layer->SetSize({40, 20});
    return layer;
  }
  void Draw() {
    zgl::glClear(zgl::GL_COLOR_BUFFER_BIT);
    engine_.GetRoot()->Render(nullptr);
    zgl::batch2d_Flush();
  }
  uint32_t Rgb(int x, int y) { return screen_.Pixel(uint32_t(x), uint32_t(y)) & 0xFFFFFF; }
  // The picture's colour, give or take the filtering at its edges; none at all.
  bool Is(uint32_t Color, int x, int y) {
    const uint32_t p = Rgb(x, y);
    for (int shift : {0, 8, 16}) {
      const int want = int((Color >> shift) & 255), got = int((p >> shift) & 255);
      if (std::abs(want - got) > 24) return false;
    }
    return true;
  }

  testing_support::TempDir dir_;
  engine_testing::EngineFixture screen_;
  phxImage::TPHXImageList images_;
  phxImage::TPHXImage* art_ = nullptr;
  TPHXGuiEngineEX engine_{nullptr, nullptr, false};
};

TEST_F(PhxPivotLayers_Pixels, APivotLayerTurnsAboutItsPivot) {
  auto* bar = Layer<TPHXCamada>(engine_.GetRoot(), "bar", {60, 20});
  Draw();
  EXPECT_TRUE(Is(kBlue, 90, 30));
  EXPECT_TRUE(Is(0, 62, 50));
  bar->SetRotation(90);  // about its top-left corner: down and to the left
  Draw();
  EXPECT_TRUE(Is(0, 90, 30));
  EXPECT_TRUE(Is(kBlue, 50, 50));
  EXPECT_TRUE(Is(kBlue, 45, 25));
}

TEST_F(PhxPivotLayers_Pixels, TheMeshDrawsTenPixelsLowAtItsOwnAlphaWithoutChildren) {
  auto* holder = NewControl<TPHXContainer>(&engine_, engine_.GetRoot());
  holder->SetAlpha(0.2f);
  auto* mesh = Layer<TPHXLayerGrid>(holder, "cloth", {20, 30});
  Layer<TPHXCamada>(mesh, "bar", {0, 0});
  mesh->Update(0);
  Draw();
  EXPECT_TRUE(Is(kRed, 21, 41));  // full red: its own alpha, not the holder's
  EXPECT_TRUE(Is(kRed, 58, 59));
  EXPECT_TRUE(Is(0, 30, 35));  // nothing at its position itself, nor the child's blue
  EXPECT_TRUE(Is(0, 30, 61));
  // Deformed: a curtain whose bottom-left corner swings out right and down by 16 pixels.
  mesh->SetVisible(false);
  auto* curtain = Layer<TPHXLayerGridCortina>(engine_.GetRoot(), "cloth", {60, 70});
  curtain->SetMovimento(16);
  curtain->SetDownLeft(true);
  curtain->SetDownRight(false);
  curtain->SetSpeed(1);
  curtain->SetActive(true);
  curtain->Update(0);
  for (int i = 0; i < 10; ++i) curtain->Update(0.05f);  // half a second: the corner's second key
  const zgl::zglTPoint2D corner = curtain->GetGrid().Grid[0][1];
  EXPECT_NEAR(corner.X, 8, 1e-3f);
  EXPECT_NEAR(corner.Y, 36, 1e-3f);
  Draw();
  EXPECT_TRUE(Is(kRed, 61, 81));  // the top edge stays at its place, 10 pixels low
  EXPECT_TRUE(Is(0, 61, 98));     // the left edge leans right
  EXPECT_TRUE(Is(kRed, 66, 98));
  EXPECT_TRUE(Is(kRed, 72, 108));  // below where the flat cloth ends
  EXPECT_TRUE(Is(0, 98, 108));     // the bottom-right corner stayed
}

}  // namespace

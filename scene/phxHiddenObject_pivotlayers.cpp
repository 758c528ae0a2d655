/*
 * Draws a scene's picture layers and keeps their motion state. A pivot layer draws one pattern of
 * its picture turned about its pivot and can centre that pivot on the scaled image. After it
 * measures its distance and angle to the parent's pivot once, it re-places itself on that circle
 * each time the parent's rotation changes. A mesh layer keeps one looped path per grid point, in
 * row-major order, and copies each point's current place into a column-major grid that the texture
 * is drawn through. Setters and loads only rebuild an empty grid and raise NeedUpdatePoints; the
 * paths are filled at the next Update that finds an image, because they depend on its size.
 */
#include "scene/phxHiddenObject_pivotlayers.h"

#include <algorithm>
#include <cmath>

#include "DevuredLib/phxEngineLink.h"
#include "DevuredLib/phxImage.h"
#include "engine/zgl_fx.h"
#include "platform/rounding.h"
#include "scene/phxHiddenObject_layer.h"
#include "scene/phxHiddenObject_random.h"
#include "scene/phxHiddenObject_stream.h"

namespace phxHiddenObject {

using phxClasses::ReadString;
using phxClasses::WriteWideString;
using phxPath::TPathObject;

namespace {

constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;
constexpr double kRadiansPerDegree = 0.017453292519943295;
// The mesh is drawn this far below the layer's position.
constexpr float kMeshDrop = 10;
constexpr float kKeyTime = 0.5f;

// The texture rectangle of the pattern drawn: the whole image when it has no patterns.
zgl::zglTRect DrawnRect(phxImage::TPHXImage& Image, int32_t Pattern) {
  // With no patterns the whole texture is used, so a plain image is drawn as one piece.
  if (Image.GetPatterns().GetCount() == 0)
    return zgl::zglTRect{0, 0, float(Image.GetWidth()), float(Image.GetHeight())};
  return Image.PatternRect(Pattern);
}

// A path through three places, each key lasting half a second of path time, looped and reset.
void SetPath(TPathObject& Path, const TVector2f (&Places)[3], float Z, phxPath::TPHXPathInterpolation Kind) {
  Path.Limpa();
  for (const TVector2f& place : Places)
    Path.AddKey(kKeyTime, TVector3f{place.X, place.Y, Z}, TVector3f{0, 0, 0}, TColor4f{1, 1, 1, 1});
  Path.setInterpolation(Kind);
  Path.setLooped(true);
  Path.Reset();
}

}  // namespace

// Worked: (0, -10), straight above, gives atan2 = pi, so 180 - 180 = 0; (-10, 0), to the left,
// gives 180 + 90 = 270. Results run from 0 to 360, clockwise from straight up on a y-down screen.
float Angle360(float X, float Y) { return static_cast<float>(180 - kDegreesPerRadian * std::atan2(X, Y)); }

// ---- pivot layer ------------------------------------------------------------------------------

TPHXCamada::TPHXCamada(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXContainer(AEngine, AParent),
      FImage(std::make_unique<TPHXGuiPicture>(AEngine)),
      FColor(std::make_unique<phxClasses::TPHXColor>(1.0f, 1.0f, 1.0f, 1.0f)) {}

void TPHXCamada::LoadFromStream(TStream& Stream) {
  TPHXContainer::LoadFromStream(Stream);
  FImage->LoadFromStream(Stream);
  FCursor = ReadString(Stream);
  FAdditiveBlending = ReadBool(Stream);
  FColor->LoadFromStream(Stream);
  // Records older than version 43 leave Focusable at its default of true.
  if (Header.Version >= 43) FFocusable = ReadBool(Stream);
}

void TPHXCamada::SaveToStream(TStream& Stream) {
  TPHXContainer::SaveToStream(Stream);
  FImage->SaveToStream(Stream);
  WriteWideString(Stream, FCursor);
  WriteBool(Stream, FAdditiveBlending);
  FColor->SaveToStream(Stream);
  WriteBool(Stream, FFocusable);
}

void TPHXCamada::Update(float FrameTime) {
  TPHXContainer::Update(FrameTime);
  // Only with a centred pivot and a loaded image. Example: a 100-pixel-wide image with FScale 1
  // and FScaleX 2 gives pivot X = 100.
  if (GetPivot().GetCenter() && FImage->GetphxImage()) {
    GetPivot().SetX(platform::RoundToInt(FImage->GetWidth() * FScale * FScaleX / 2));
    GetPivot().SetY(platform::RoundToInt(FImage->GetHeight() * FScale * FScaleY / 2));
  }
  FollowParentPivot();
}

void TPHXCamada::FollowParentPivot() {
  // A zero distance becomes -1 and the method returns, so the measurement below runs on the
  // following update.
  if (FDistanceToParentPivot == 0) {
    FDistanceToParentPivot = -1;  // measured at the next update
    return;
  }
  if (!FParent) return;
  TPivot& parentPivot = FParent->GetPivot();
  // Each pivot is its owner's client corner plus its pivot offset. Recording the parent's rotation
  // here means nothing moves until that rotation changes.
  if (FDistanceToParentPivot == -1) {
    const TRectf parent = FParent->GetClientRect();
    const TRectf own = GetClientRect();
    const float px = parent.Left + float(parentPivot.GetX()), py = parent.Top + float(parentPivot.GetY());
    const float lx = own.Left + float(GetPivot().GetX()), ly = own.Top + float(GetPivot().GetY());
    // Example: an own pivot 30 right of and 40 below the parent's gives 50.
    FDistanceToParentPivot = std::hypot(lx - px, ly - py);
    // The angle as the parent would see it upright: a layer measured while its parent is turned
    // (a scene read back from its save) is placed where it stands, not turned once more.
    FAngleToParent = Angle360(float(platform::RoundToInt(lx - px)), float(platform::RoundToInt(ly - py))) -
                     FParent->GetRotation();
    FParentAngle = FParent->GetRotation();
  }
  // A measured zero skips repositioning and is reset to -1 on the next update, so it is measured
  // again; a NaN distance also fails the test.
  if (!(FDistanceToParentPivot > 0) || FParent->GetRotation() == FParentAngle) return;
  // Subtracting 90 turns Angle360's 0-is-up reckoning into cos/sin on a y-down screen. Example: a
  // layer measured straight right of an unturned parent has FAngleToParent 90; once the parent
  // turns to 90, a is 90 degrees, cos 0 and sin 1, so the layer sits the full distance below the
  // pivot.
  const double a = (double(FParent->GetRotation()) - 90 + FAngleToParent) * kRadiansPerDegree;
  // Subtracting the layer's pivot offset puts the layer's pivot, not its corner, on the circle
  // round the parent's pivot.
  SetLeft(float(std::cos(a) * FDistanceToParentPivot) + float(parentPivot.GetX() - GetPivot().GetX()));
  SetTop(float(std::sin(a) * FDistanceToParentPivot) + float(parentPivot.GetY() - GetPivot().GetY()));
  FParentAngle = FParent->GetRotation();
}

void TPHXCamada::Render(TPHXGuiRenderer* Renderer) {
  DrawLayer();
  TPHXContainer::Render(Renderer);
}

int32_t TPHXCamada::DrawnPattern() const { return DrawnPatternOf(*FImage); }

void TPHXCamada::DrawLayer() {
  zgl::fx2d_SetRotatingPivot(float(GetPivot().GetX()), float(GetPivot().GetY()));
  phxImage::TPHXImage* image = FImage->GetphxImage();
  const int32_t pattern = DrawnPattern();
  // The rotating pivot above is set even when nothing is drawn.
  if (!GetVisible() || !image || pattern < 0) return;
  const TRectf client = GetClientRect();
  // Final alpha in 0..1 scaled to a byte, e.g. 1.0 gives 255.
  const int32_t alpha = platform::RoundToInt(GetFinalAlpha() * 255);
  const phxImage::TDrawEffect effect = FAdditiveBlending ? phxImage::dfADD : phxImage::dfNormal;
  image->Draw(client.Left, client.Top, pattern, FScale, GetClientAngle(), alpha, FColor->GetColorRGB(), true,
              effect, zgl::FX_BLEND | zgl::FX2D_RPIVOT, FScaleX, FScaleY);
  auto* scene = dynamic_cast<TPHXGameContainerEX*>(FParent);
  // The extra copy is drawn only when the parent is a TPHXGameContainerEX in cheat mode and the
  // picture's pattern name contains "nota"; a parent of any other type, or none, skips it.
  if (!scene || !scene->GetCheatMode() || FImage->GetPattern().find("nota") == std::string::npos) return;
  // Offset by half the scaled size, with no rotating pivot, unit scale per axis, colour 0x0000FF
  // and the dfWhite effect.
  image->Draw(client.Left + GetWidth() * FScale / 2, client.Top + GetHeight() * FScale / 2, pattern, FScale,
              GetClientAngle(), alpha, 0x0000FF, false, phxImage::dfWhite, zgl::FX_BLEND, 1, 1);
}

bool TPHXCamada::DrawSelection() {
  // Returns whether the outline was drawn; the pivot is drawn at the client corner either way.
  const bool drawn = DrawPolygonOutline(GetWorldPolygon(), 0xFFFF00);
  const TRectf client = GetClientRect();
  GetPivot().Draw(client.Left, client.Top);
  return drawn;
}

// ---- mesh -------------------------------------------------------------------------------------

TPHXLayerGrid::TPHXLayerGrid(TPHXGuiEngine* AEngine, TPHXContainer* AParent) : TPHXCamada(AEngine, AParent) {
  Inicializa();
}

// Example: 1 becomes 2 and 100 becomes 64. A subclass may override this.
int32_t TPHXLayerGrid::BoundedCount(int32_t Value) const { return std::clamp(Value, MIN_POINTS, MAX_POINTS); }

void TPHXLayerGrid::LimpaTudo() {
  for (auto& point : FPoints) point->Limpa();
  FPoints.clear();
}

void TPHXLayerGrid::Inicializa() {
  Grid.Cols = FCols;
  Grid.Rows = FRows;
  // The grid is indexed [column][row], while FPoints is row-major (Row * FCols + Col); both hold
  // FCols * FRows points.
  Grid.Grid.assign(size_t(FCols), std::vector<zgl::zglTPoint2D>(size_t(FRows), zgl::zglTPoint2D{0, 0}));
  FPoints.clear();
  for (int32_t i = 0; i < FCols * FRows; ++i)
    FPoints.push_back(std::make_unique<TPathObject>(true, phxPath::ipLinear));
}

void TPHXLayerGrid::SetCols(int32_t Value) {
  FCols = BoundedCount(Value);
  LimpaTudo();
  Inicializa();
  NeedUpdatePoints = true;
}

void TPHXLayerGrid::SetRows(int32_t Value) {
  FRows = BoundedCount(Value);
  LimpaTudo();
  Inicializa();
  NeedUpdatePoints = true;
}

void TPHXLayerGrid::SetSpeed(float Value) {
  FSpeed = Value;
  NeedUpdatePoints = true;
}

void TPHXLayerGrid::SetMovimento(float Value) {
  // A point wanders at most this far; a value that is not a number does not move it.
  FMovimento = std::isnan(Value) ? 0 : std::clamp(Value, 0.0f, MAX_MOVIMENTO);
  NeedUpdatePoints = true;
}

void TPHXLayerGrid::LoadFromStream(TStream& Stream) {
  TPHXCamada::LoadFromStream(Stream);
  // Records before version 53 keep the current counts, activity, speed and movement.
  if (Header.Version >= 53) {
    FRows = BoundedCount(Stream.ReadValue<int32_t>());
    FCols = BoundedCount(Stream.ReadValue<int32_t>());
    FActive = ReadBool(Stream);
    FSpeed = Stream.ReadValue<float>();
    // Goes through the setter, so a stored NaN or out-of-range movement is bounded.
    SetMovimento(Stream.ReadValue<float>());
  }
  if (Header.Version >= 75) FDontMoveBorders = ReadBool(Stream);
  // The grid takes the counts just read; its paths are built at the first update with an image.
  LimpaTudo();
  Inicializa();
  NeedUpdatePoints = true;
}

// Every field is written, so the record always has the version 75 layout.
void TPHXLayerGrid::SaveToStream(TStream& Stream) {
  TPHXCamada::SaveToStream(Stream);
  Stream.WriteValue<int32_t>(FRows);
  Stream.WriteValue<int32_t>(FCols);
  WriteBool(Stream, FActive);
  Stream.WriteValue<float>(FSpeed);
  Stream.WriteValue<float>(FMovimento);
  WriteBool(Stream, FDontMoveBorders);
}

void TPHXLayerGrid::CreatePoints() {
  const float w = float(FImage->GetWidth()) * FScaleX, h = float(FImage->GetHeight()) * FScaleY;
  // Example: FMovimento 5 gives span 10, and each offset is SceneRandom(10) minus 5.
  const int32_t span = platform::RoundToInt(2 * FMovimento);
  auto wander = [&]() { return float(SceneRandom(span)) - FMovimento; };
  for (int32_t r = 0; r < FRows; ++r) {
    for (int32_t c = 0; c < FCols; ++c) {
      // Cols and Rows are at least 2, so the divisors are never zero. A 100-pixel-wide image with
      // 5 columns puts rest places at x 0, 25, 50, 75 and 100.
      const TVector2f rest{float(c) * w / float(FCols - 1), float(r) * h / float(FRows - 1)};
      const bool inside = r > 0 && r < FRows - 1 && c > 0 && c < FCols - 1;
      TPathObject& path = GetPoint(c, r);
      // With DontMoveBorders, border points get three equal keys and stay at rest. Offsets are
      // drawn only for moving points, so the random sequence depends on this flag.
      if (!FDontMoveBorders || inside) {
        // Each offset's x is drawn before its y.
        const float x1 = wander(), y1 = wander(), x2 = wander(), y2 = wander();
        const TVector2f places[3] = {rest, {rest.X + x1, rest.Y + y1}, {rest.X + x2, rest.Y + y2}};
        SetPath(path, places, 1, phxPath::ipCubic);
      } else {
        const TVector2f places[3] = {rest, rest, rest};
        SetPath(path, places, 1, phxPath::ipLinear);
      }
    }
  }
}

void TPHXLayerGrid::Update(float FrameTime) {
  TPHXCamada::Update(FrameTime);
  BindPictureByName(*FEngine, *FImage, true);
  if (!FImage->GetphxImage()) return;
  // Paths are rebuilt only once an image exists, since CreatePoints reads its size.
  if (NeedUpdatePoints) {
    LimpaTudo();
    Inicializa();
    CreatePoints();
    NeedUpdatePoints = false;
  }
  for (int32_t r = 0; r < FRows; ++r) {
    for (int32_t c = 0; c < FCols; ++c) {
      TPathObject& path = GetPoint(c, r);
      TVector3f position;
      // An active point advances by FrameTime x FSpeed; an inactive one sits at key
      // FActivePointIndex, which starts at 0, the rest place.
      if (FActive) {
        path.doMove(FrameTime * FSpeed);
        position = path.Status().GetPosition();
      } else {
        position = path.Key(FActivePointIndex).Position;
      }
      Grid.Grid[size_t(c)][size_t(r)] = zgl::zglTPoint2D{position.X, position.Y};
    }
  }
}

void TPHXLayerGrid::Render(TPHXGuiRenderer*) {
  phxImage::TPHXImage* image = FImage->GetphxImage();
  const int32_t pattern = DrawnPattern();
  if (!image || pattern < 0) return;
  // Uses the layer's own FAlpha rather than the final alpha and sits kMeshDrop pixels low. The
  // base Render is not called, so neither DrawLayer nor the children run.
  zgl::cgrid2d_Draw(image->GetTexture(), GetLeft(), GetTop() + kMeshDrop, &Grid, DrawnRect(*image, pattern),
                    uint8_t(platform::RoundToInt(FAlpha * 255)), zgl::FX_BLEND);
  // Point markers appear only in design mode and only once the paths are built.
  if (!FEngine->DesignMode() || NeedUpdatePoints) return;
  phxEngineLink::TPHXEngineLink& engine = phxEngineLink::EngineLink();
  for (int32_t r = 0; r < FRows; ++r) {
    for (int32_t c = 0; c < FCols; ++c) {
      const TVector3f at = GetPoint(c, r).Status().GetPosition();
      // A 5 x 5 square centred on the point by the -2 shift.
      engine.DrawRect(GetLeft() + at.X - 2, GetTop() + at.Y - 2, 5, 5, 0xFFFF00, 255, 0);
    }
  }
}

// ---- curtain ----------------------------------------------------------------------------------

TPHXLayerGridCortina::TPHXLayerGridCortina(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXLayerGrid(AEngine, AParent) {
  // The override makes both counts 2: the base constructor's 4 x 4 grid becomes 2 x 4, then 2 x 2.
  SetCols(2);
  SetRows(2);
}

void TPHXLayerGridCortina::LoadFromStream(TStream& Stream) {
  // The base read passes the stored counts through the override, so a curtain always comes back 2
  // x 2.
  TPHXLayerGrid::LoadFromStream(Stream);
  // Before version 54 the corner flags keep their defaults, with only DownRight swaying.
  if (Header.Version < 54) return;
  FUpLeft = ReadBool(Stream);
  FUpRight = ReadBool(Stream);
  FDownLeft = ReadBool(Stream);
  FDownRight = ReadBool(Stream);
}

void TPHXLayerGridCortina::SaveToStream(TStream& Stream) {
  TPHXLayerGrid::SaveToStream(Stream);
  WriteBool(Stream, FUpLeft);
  WriteBool(Stream, FUpRight);
  WriteBool(Stream, FDownLeft);
  WriteBool(Stream, FDownRight);
}

void TPHXLayerGridCortina::CreatePoints() {
  // Unlike the mesh, corners are placed from the layer's size, not the image's.
  const float w = GetWidth() * FScaleX, h = GetHeight() * FScaleY;
  // An unflagged corner gets three equal keys and stays still.
  auto sway = [this](bool Corner) { return Corner ? FMovimento : 0.0f; };
  const float ul = sway(FUpLeft), ur = sway(FUpRight), dl = sway(FDownLeft), dr = sway(FDownRight);
  // Example: FMovimento 5 with UpLeft set gives keys (0,0), (2.5,5) and (5,2.5).
  const TVector2f upLeft[3] = {{0, 0}, {ul / 2, ul}, {ul, ul / 2}};
  const TVector2f upRight[3] = {{w, 0}, {w + ur / 2, 0}, {w + ur, 0}};  // along x only
  const TVector2f downLeft[3] = {{0, h}, {dl / 2, h + dl}, {dl, h + dl / 2}};
  const TVector2f downRight[3] = {{w, h}, {w + dr / 2, h + dr}, {w + dr, h + dr / 2}};
  SetPath(GetPoint(0, 0), upLeft, 0, phxPath::ipCubic);
  SetPath(GetPoint(1, 0), upRight, 0, phxPath::ipCubic);
  SetPath(GetPoint(0, 1), downLeft, 0, phxPath::ipCubic);
  SetPath(GetPoint(1, 1), downRight, 0, phxPath::ipCubic);
}

void TPHXLayerGridCortina::SetUpLeft(bool Value) {
  // Each flag change has the paths rebuilt at the next Update with an image.
  FUpLeft = Value;
  NeedUpdatePoints = true;
}

void TPHXLayerGridCortina::SetUpRight(bool Value) {
  FUpRight = Value;
  NeedUpdatePoints = true;
}

void TPHXLayerGridCortina::SetDownLeft(bool Value) {
  FDownLeft = Value;
  NeedUpdatePoints = true;
}

void TPHXLayerGridCortina::SetDownRight(bool Value) {
  FDownRight = Value;
  NeedUpdatePoints = true;
}

}  // namespace phxHiddenObject

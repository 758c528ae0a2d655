/*
 * Draws skinned window frames and horizontal bars from named patterns of one image. The window
 * skin looks up its eleven pieces by prefix, e.g. "window_" + "left", and caches their sizes and
 * indices until the name changes. Its Render tiles the background, runs the four edges, then
 * places the corners and the two centre ornaments. Its settings come from the owner's record or a
 * preset file, in a layout gated by version. The bar skin looks up left, middle and right pieces,
 * using disabled variants when they apply, and stretches them over a rectangle's height.
 */
#include "scene/phxHiddenObject_pieceskins.h"

#include <algorithm>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxEngineLink.h"
#include "scene/phxHiddenObject_patterns.h"

namespace phxHiddenObject {

using phxImage::TPHXImage;
using phxImage::TPHXPatternList;

namespace {

// Window records carry the border insets from this version on, and the ornaments' visibility
// from the next gate.
constexpr uint32_t VERSION_BORDER_OFFSET = 58;
constexpr uint32_t VERSION_CENTER_VISIBLE = 64;
// The newest layout, which presets hold without a version of their own.
constexpr uint32_t VERSION_NEWEST = VERSION_CENTER_VISIBLE;

// Reads a plain value strictly, or as far as the stream goes (what is missing stays as it was).
template <class T>
void ReadField(TStream& Stream, T& Value, bool Lenient) {
  // Strict mode reads the full size through ReadBuffer; lenient mode uses Read, which may take
  // fewer bytes.
  if (Lenient)
    Stream.Read(&Value, sizeof(T));
  else
    Stream.ReadBuffer(&Value, sizeof(T));
}

void ReadOffSet(TStream& Stream, TPedacoOffSet& OffSet, bool Lenient) {
  // Field order is top, bottom, left, right, matching WriteOffSet.
  ReadField(Stream, OffSet.FTop, Lenient);
  ReadField(Stream, OffSet.FBottom, Lenient);
  ReadField(Stream, OffSet.FLeft, Lenient);
  ReadField(Stream, OffSet.FRight, Lenient);
}

void WriteOffSet(TStream& Stream, const TPedacoOffSet& OffSet) {
  Stream.WriteValue(OffSet.FTop);
  Stream.WriteValue(OffSet.FBottom);
  Stream.WriteValue(OffSet.FLeft);
  Stream.WriteValue(OffSet.FRight);
}

void ReadFlag(TStream& Stream, bool& Value, bool Lenient) {
  // The byte starts from the current value, so a lenient read past the end keeps it; any non-zero
  // byte is true.
  uint8_t byte = Value ? 1 : 0;
  ReadField(Stream, byte, Lenient);
  Value = byte != 0;
}

// The left and top part of a piece, Width x Height texels drawn at that size at (X, Y).
void DrawCut(TPHXImage* Image, int32_t Index, float X, float Y, int32_t Width, int32_t Height,
             int32_t Alpha) {
  // Only the rectangle's size is replaced; its origin stays at the piece's corner in the texture.
  zgl::zglTRect cut = Image->PatternRect(Index);
  cut.W = float(Width);
  cut.H = float(Height);
  phxEngineLink::EngineLink().DrawCutSprite(Image->GetTexture(), X, Y, float(Width), float(Height), 0, cut,
                                            uint8_t(Alpha & 0xFF), phxImage::FX_BLEND);
}

// An inset as the frame uses it: within a few screens' width of the owner's rectangle.
constexpr int32_t MAX_INSET = 4096;
// Example: an inset of 100000 read from a file becomes 4096, and -5000 becomes -4096.
int64_t BoundedInset(int32_t Value) { return std::clamp(Value, -MAX_INSET, MAX_INSET); }

}  // namespace

void ReadXY(TStream& Stream, TPedacoXY& XY, bool Lenient) {
  ReadField(Stream, XY.FX, Lenient);
  ReadField(Stream, XY.FY, Lenient);
}

void WriteXY(TStream& Stream, const TPedacoXY& XY) {
  Stream.WriteValue(XY.FX);
  Stream.WriteValue(XY.FY);
}

// ---- window skin ------------------------------------------------------------------------------

TWindowPegaPedacos::TWindowPegaPedacos(TPHXControl* AParent, TPHXGuiPicture* AImage)
    : FParent(AParent),
      FImage(AImage),
      FBackgroundOffSet(std::make_unique<TPedacoOffSet>()),
      FBorderOffSet(std::make_unique<TPedacoOffSet>()),
      FCornerUpLeft(std::make_unique<TPedacoXY>()),
      FCornerUpRight(std::make_unique<TPedacoXY>()),
      FCornerDownLeft(std::make_unique<TPedacoXY>()),
      FCornerDownRight(std::make_unique<TPedacoXY>()) {
  // Looks the pieces up at once if the image is already loaded.
  SetPatternName("window_");
}

void TWindowPegaPedacos::SetPatternName(const std::string& Value) {
  FPatternName = Value;
  // -1 marks the pieces as not looked up, so VerifyNeedSetPattern looks them up again for the new
  // prefix.
  PatternLeftIndex = -1;
  VerifyNeedSetPattern();
}

void TWindowPegaPedacos::VerifyNeedSetPattern() {
  // Returns without change when there is no loaded image or the pieces are already looked up.
  // PatternLeftIndex is the marker, so a prefix with no "left" piece leaves it -1, and the lookup
  // would run again on a later call.
  if (!FImage || !FImage->GetphxImage() || PatternLeftIndex != -1) return;
  const TPHXPatternList& patterns = FImage->GetphxImage()->GetPatterns();
  const std::string& p = FPatternName;
  // Find fills each piece's size; the indices set below are what the draws use.
  patterns.Find(p + "left", PatternLeft);
  patterns.Find(p + "up", PatternUp);
  patterns.Find(p + "down", PatternDown);
  patterns.Find(p + "right", PatternRight);
  patterns.Find(p + "corner_down_left", PatternCornerDownLeft);
  patterns.Find(p + "corner_down_right", PatternCornerDownRight);
  patterns.Find(p + "corner_up_left", PatternCornerUpLeft);
  patterns.Find(p + "corner_up_right", PatternCornerUpRight);
  patterns.Find(p + "back", PatternBack);
  patterns.Find(p + "center_up", PatternCenterUp);
  // The lower ornament's pattern is named "center_bottom".
  patterns.Find(p + "center_bottom", PatternCenterDown);
  PatternLeftIndex = patterns.IndexOf(p + "left");
  PatternUpIndex = patterns.IndexOf(p + "up");
  PatternDownIndex = patterns.IndexOf(p + "down");
  PatternRightIndex = patterns.IndexOf(p + "right");
  PatternCornerDownLeftIndex = patterns.IndexOf(p + "corner_down_left");
  PatternCornerDownRightIndex = patterns.IndexOf(p + "corner_down_right");
  PatternCornerUpLeftIndex = patterns.IndexOf(p + "corner_up_left");
  PatternCornerUpRightIndex = patterns.IndexOf(p + "corner_up_right");
  PatternCenterUpIndex = patterns.IndexOf(p + "center_up");
  PatternCenterDownIndex = patterns.IndexOf(p + "center_bottom");
  PatternBackIndex = patterns.IndexOf(p + "back");
}

void TWindowPegaPedacos::Render(TPHXGuiRenderer*) {
  TPHXImage* image = FImage ? FImage->GetphxImage() : nullptr;
  // Nothing is drawn until there is both a loaded image and an owner.
  if (!image || !FParent) return;
  const TRectf client = FParent->GetClientRect();
  // Positions are summed in 64 bits and the insets taken within their bounds, so no sum of
  // values read from a file overflows and every run ends after a bounded number of pieces.
  const int64_t L = Rnd(client.Left), R = Rnd(client.Right);
  const int64_t T = Rnd(client.Top), B = Rnd(client.Bottom);
  // The owner's final alpha as a byte, e.g. 0.5 gives 128.
  const int32_t alpha = Rnd(FParent->GetFinalAlpha() * 255);
  const int64_t backLeft = BoundedInset(FBackgroundOffSet->FLeft),
                backTop = BoundedInset(FBackgroundOffSet->FTop);
  const int64_t borderLeft = BoundedInset(FBorderOffSet->FLeft),
                borderTop = BoundedInset(FBorderOffSet->FTop);

  // Background tiles; the first tile of a row is always whole in width.
  const int64_t bw = PatternBack.Width, bh = PatternBack.Height;
  // A background without size is skipped, which also keeps the tiling loops from standing still.
  if (bw > 0 && bh > 0) {
    const int64_t XR = R - BoundedInset(FBackgroundOffSet->FRight);
    const int64_t YB = B - BoundedInset(FBackgroundOffSet->FBottom);
    // Tiling starts at the background inset from the client's top-left and stops at the right and
    // bottom insets.
    int64_t x = backLeft, y = backTop;
    while (T + y < YB) {
      // A row that reaches the bottom limit is cut to the remaining height. Example: with a limit
      // of 250 and rows of 100 from 0, the rows are 100, 100 and 50.
      const bool lastRow = T + y + bh >= YB;
      const int64_t rowHeight = lastRow ? YB - (T + y) : bh;
      for (;;) {
        // Every tile of the last row is drawn cut in height; tiles in other rows are drawn whole.
        if (lastRow)
          DrawCut(image, PatternBackIndex, float(L + x), float(T + y), int32_t(bw), int32_t(rowHeight),
                  alpha);
        else
          DrawPatternAt(image, PatternBackIndex, float(L + x), float(T + y), alpha);
        x += bw;
        // Whole tiles continue while the next one fits; then a remaining strip is cut to the width
        // left. Example: with a limit of 250 and a width of 100 from 0, the tiles are 100, 100,
        // then 50.
        if (L + x + bw <= XR) continue;
        if (L + x < XR)
          DrawCut(image, PatternBackIndex, float(L + x), float(T + y), int32_t(XR - (L + x)),
                  int32_t(rowHeight), alpha);
        break;
      }
      y += bh;
      // x restarts at the inset for each row.
      x = backLeft;
    }
  }

  // The edge runs start at borderLeft and borderTop and end at the border insets from the right
  // and bottom.
  const int64_t runRight = R - BoundedInset(FBorderOffSet->FRight);
  const int64_t runBottom = B - BoundedInset(FBorderOffSet->FBottom);
  // A horizontal edge run at Y: whole pieces while they fit, then one piece cut to the rest.
  auto horizontalRun = [&](int32_t Index, const TPHXPattern& Piece, int64_t Y) {
    int64_t x = borderLeft;
    // Using <= means a piece ending exactly at runRight is drawn whole.
    while (L + x + Piece.Width <= runRight) {
      DrawPatternAt(image, Index, float(L + x), float(Y), alpha);
      x += Piece.Width;
    }
    if (L + x < runRight)
      DrawCut(image, Index, float(L + x), float(Y), int32_t(runRight - (L + x)), Piece.Height, alpha);
  };
  // A vertical edge run at X; the last piece is always drawn through the cut form.
  auto verticalRun = [&](int32_t Index, const TPHXPattern& Piece, int64_t X) {
    int64_t y = borderTop;
    while (T + y + Piece.Height < runBottom) {
      DrawPatternAt(image, Index, float(X), float(T + y), alpha);
      y += Piece.Height;
    }
    if (T + y < runBottom)
      DrawCut(image, Index, float(X), float(T + y), Piece.Width, int32_t(runBottom - (T + y)), alpha);
  };
  // Runs are skipped for a piece of zero size, which would never advance the run. The bottom edge
  // sits at B minus its height, and the right edge at R minus its width.
  if (PatternUp.Width > 0) horizontalRun(PatternUpIndex, PatternUp, T);
  if (PatternDown.Width > 0) horizontalRun(PatternDownIndex, PatternDown, B - PatternDown.Height);
  if (PatternLeft.Height > 0) verticalRun(PatternLeftIndex, PatternLeft, L);
  if (PatternRight.Height > 0) verticalRun(PatternRightIndex, PatternRight, R - PatternRight.Width);

  // Each corner is placed at the owner's rectangle corner plus its stored offset, and is drawn
  // only when its piece exists.
  if (PatternCornerUpLeftIndex >= 0)
    DrawPatternAt(image, PatternCornerUpLeftIndex, float(L + FCornerUpLeft->FX), float(T + FCornerUpLeft->FY),
                  alpha);
  if (PatternCornerUpRightIndex >= 0)
    DrawPatternAt(image, PatternCornerUpRightIndex,
                  float(R - PatternCornerUpRight.Width + FCornerUpRight->FX), float(T + FCornerUpRight->FY),
                  alpha);
  if (PatternCornerDownLeftIndex >= 0)
    DrawPatternAt(image, PatternCornerDownLeftIndex, float(L + FCornerDownLeft->FX),
                  float(B - PatternCornerDownLeft.Height + FCornerDownLeft->FY), alpha);
  if (PatternCornerDownRightIndex >= 0)
    DrawPatternAt(image, PatternCornerDownRightIndex,
                  float(R - PatternCornerDownRight.Width + FCornerDownRight->FX),
                  float(B - PatternCornerDownRight.Height + FCornerDownRight->FY), alpha);

  // Ornaments are centred on the rectangle's horizontal middle. The upper one sits at Top plus its
  // offset, the lower one at Bottom plus its own offset, not at Bottom minus its height.
  const float middle = float(L) + float(R - L) / 2;
  if (PatternCenterUpIndex >= 0 && FCenterUpVisible)
    DrawPatternAt(image, PatternCenterUpIndex, middle - float(PatternCenterUp.Width) / 2,
                  float(T + FCenterUpOffSetY), alpha);
  if (PatternCenterDownIndex >= 0 && FCenterDownVisible)
    DrawPatternAt(image, PatternCenterDownIndex, middle - float(PatternCenterDown.Width) / 2,
                  float(B + FCenterDownOffSetY), alpha);
}

// Field order must match SaveToStream. Records before 58 leave the border insets as they were, and
// records before 64 leave both ornaments at their current visibility.
void TWindowPegaPedacos::ReadBlock(TStream& Stream, uint32_t Version, bool Lenient) {
  FPatternName = phxClasses::ReadString(Stream);
  ReadOffSet(Stream, *FBackgroundOffSet, Lenient);
  if (Version >= VERSION_BORDER_OFFSET) ReadOffSet(Stream, *FBorderOffSet, Lenient);
  ReadXY(Stream, *FCornerUpLeft, Lenient);
  ReadXY(Stream, *FCornerUpRight, Lenient);
  ReadXY(Stream, *FCornerDownLeft, Lenient);
  ReadXY(Stream, *FCornerDownRight, Lenient);
  ReadField(Stream, FCenterUpOffSetY, Lenient);
  ReadField(Stream, FCenterDownOffSetY, Lenient);
  if (Version >= VERSION_CENTER_VISIBLE) {
    ReadFlag(Stream, FCenterUpVisible, Lenient);
    ReadFlag(Stream, FCenterDownVisible, Lenient);
  }
}

void TWindowPegaPedacos::LoadFromStream(TStream& Stream) {
  // The owner's record version decides the layout, and without an owner the newest one is assumed;
  // this read is strict.
  ReadBlock(Stream, FParent ? FParent->Header.Version : VERSION_NEWEST, false);
}

// Always writes the newest layout, so files written here read back under VERSION_NEWEST.
void TWindowPegaPedacos::SaveToStream(TStream& Stream) const {
  phxClasses::WriteWideString(Stream, FPatternName);
  WriteOffSet(Stream, *FBackgroundOffSet);
  WriteOffSet(Stream, *FBorderOffSet);
  WriteXY(Stream, *FCornerUpLeft);
  WriteXY(Stream, *FCornerUpRight);
  WriteXY(Stream, *FCornerDownLeft);
  WriteXY(Stream, *FCornerDownRight);
  Stream.WriteValue(FCenterUpOffSetY);
  Stream.WriteValue(FCenterDownOffSetY);
  // Each flag is stored as one byte, 1 or 0.
  Stream.WriteValue(uint8_t(FCenterUpVisible ? 1 : 0));
  Stream.WriteValue(uint8_t(FCenterDownVisible ? 1 : 0));
}

void TWindowPegaPedacos::LoadFromFile(const std::string& FileName) {
  phxStreams::ReadFromFile(FileName, phxStreams::fmOpenRead | phxStreams::fmShareDenyNone,
                           [this](phxStreams::TStream& stream) { LoadFromStream(stream); });
}

void TWindowPegaPedacos::SaveToFile(const std::string& FileName) const {
  phxStreams::TFileStream stream(FileName, phxStreams::fmCreate);
  SaveToStream(stream);
}

// Presets are read leniently, so an older, shorter preset keeps the current values of fields it
// lacks.
void TWindowPegaPedacos::LoadPresetFromFile(const std::string& AFileName) {
  phxStreams::ReadFromFile(AFileName, phxStreams::fmOpenRead | phxStreams::fmShareDenyNone,
                           [this](phxStreams::TStream& stream) { ReadBlock(stream, VERSION_NEWEST, true); });
  // ReadBlock sets the name without clearing the cached pieces, so they are marked and looked up
  // again here.
  PatternLeftIndex = -1;
  VerifyNeedSetPattern();
}

// A preset holds the same bytes SaveToFile writes.
void TWindowPegaPedacos::SavePresetToFile(const std::string& AFileName) const { SaveToFile(AFileName); }

// ---- bar skin ---------------------------------------------------------------------------------

TButtonPegaPedacos::TButtonPegaPedacos(TPHXControl* AParent, const std::string& APatternName,
                                       TPHXGuiPicture* AImage)
    : FParent(AParent), FImage(AImage), FPatternName(APatternName) {}

void TButtonPegaPedacos::VerifyNeedSetPattern() {
  if (!FImage || !FImage->GetphxImage() || PatternLeftIndex != -1) return;
  const TPHXPatternList& patterns = FImage->GetphxImage()->GetPatterns();
  // Disabled pieces are used only when the owner is disabled and a "left.disabled" piece exists;
  // all three pieces then take the suffix.
  const bool disabled =
      FParent && !FParent->GetEnabled() && patterns.IndexOf(FPatternName + "left.disabled") != -1;
  const std::string suffix = disabled ? ".disabled" : "";
  const std::string left = FPatternName + "left" + suffix;
  const std::string middle = FPatternName + "middle" + suffix;
  const std::string right = FPatternName + "right" + suffix;
  patterns.Find(left, PatternLeft);
  patterns.Find(middle, PatternMiddle);
  patterns.Find(right, PatternRight);
  PatternLeftIndex = patterns.IndexOf(left);
  PatternMiddleIndex = patterns.IndexOf(middle);
  PatternRightIndex = patterns.IndexOf(right);
}

void TButtonPegaPedacos::Render(const TRectf& ARect, float AAlpha) {
  TPHXImage* image = FImage ? FImage->GetphxImage() : nullptr;
  const float Lw = float(PatternLeft.Width);
  const float H = FParent ? FParent->GetHeight() : 0;
  const float a = AAlpha * 255;
  // The rectangle is shifted left by half the left cap's width and up by half the owner's height,
  // e.g. Left 100 with a 20-wide cap starts at 90.
  const float x0 = float(Rnd(ARect.Left)) - Lw / 2, x1 = float(Rnd(ARect.Right)) - Lw / 2;
  const float y0 = float(Rnd(ARect.Top)) - H / 2, y1 = float(Rnd(ARect.Bottom)) - H / 2;
  // The bar height is the distance between the rounded top and bottom edges.
  const int32_t barHeight = Rnd(y1 - y0), barTop = Rnd(y0);

  if (Lw < 1) {
    // Not resolved yet: resolve now, draw the middle from the next frame on.
    VerifyNeedSetPattern();
  } else if (image && PatternMiddle.Width > 0) {
    // A middle piece that is missing (or has no width) is not drawn, like any missing piece.
    const float rw = float(PatternRight.Width), mw = float(PatternMiddle.Width);
    // Middle pieces start right after the left cap and stop before the right cap.
    float x = Lw;
    // Whole middles are drawn while one fits with a pixel to spare, then one is cut to the width
    // left. Example: with caps 20 wide, middles 30, x0 0 and x1 125, whole middles go at 20 and
    // 50, then one cut to 25 at 80.
    while (x1 - rw > x0 + x + mw - 1) {
      phxImage::TextureStretch(image, PatternMiddleIndex, Rnd(x0 + x), barTop, PatternMiddle.Width, barHeight,
                               0, a);
      x += mw;
    }
    if (x1 - rw > x0 + x)
      phxImage::TextureStretchCut(image, PatternMiddleIndex, Rnd(x0 + x), barTop, PatternMiddle.Width,
                                  barHeight, Rnd((x1 - rw) - (x0 + x)), 0, a);
  }
  if (!image) return;
  // The caps take the pieces as they stand now, resolved this frame or earlier.
  phxImage::TextureStretch(image, PatternLeftIndex, Rnd(x0), barTop, PatternLeft.Width, barHeight, 0, a);
  // The right cap ends at the shifted right edge.
  phxImage::TextureStretch(image, PatternRightIndex, Rnd(x1 - float(PatternRight.Width)), barTop,
                           PatternRight.Width, barHeight, 0, a);
}

}  // namespace phxHiddenObject

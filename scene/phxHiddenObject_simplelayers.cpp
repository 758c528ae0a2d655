/*
 * Implements the small layer kinds: a bubble that rises and then hands itself to the engine to be
 * freed, a piece that eases toward its next quarter turn, a layer that steps through numbered
 * patterns, and a layer that shrinks its picture to fit. Each override calls the TPHXLayer method
 * first and then adds its own behaviour. The animation finds its frames lazily, on the first
 * update after its image exists. The rotating piece keeps its target angle in AngleToRotate from
 * the click until an update reaches it.
 */
#include "scene/phxHiddenObject_simplelayers.h"

#include <algorithm>

#include "DevuredLib/phxImage.h"
#include "engine/zgl_fx.h"
#include "platform/rounding.h"
#include "scene/phxHiddenObject_engine.h"
#include "scene/phxHiddenObject_random.h"
#include "scene/phxHiddenObject_stream.h"

namespace phxHiddenObject {

using phxClasses::ReadString;
using phxClasses::WriteWideString;

// ---- bubble -----------------------------------------------------------------------------------

TBubbleLayer::TBubbleLayer(TPHXGuiEngine* AEngine, TPHXContainer* AParent) : TPHXLayer(AEngine, AParent) {
  SetTop(465);
  // FMinLeft and FMaxLeft still hold their defaults here, so setting MinLeft or MaxLeft later does
  // not move a bubble that already exists.
  SetLeft(static_cast<float>(FMinLeft + SceneRandom(FMaxLeft - FMinLeft)));
  FSpeed = static_cast<float>(5 + SceneRandom(15));
  GetImage().SetImageName("M2_Objects");
  GetImage().SetPatternName("bubble" + std::to_string(SceneRandom(3) + 1));
}

void TBubbleLayer::AfterCreate() {
  TPHXLayer::AfterCreate();
  SetSaveable(false);
  SendToBack();
}

void TBubbleLayer::Update(float FrameTime) {
  TPHXLayer::Update(FrameTime);
  SetTop(GetTop() - FrameTime * FSpeed);
  // Nothing more to do while the bubble is still above MinY, or once an earlier pass has already
  // detached it.
  if (static_cast<float>(FMinY) < GetTop() || !FParent) return;
  auto* engine = EngineEX(FEngine);
  if (!engine) {
    // Without an engine the bubble stays in its parent, marked dead, and this branch runs again on
    // every later update.
    Dead(true);
    return;
  }
  // The bubble leaves the parent's list and FParent is cleared before ownership passes to the
  // engine, so the parent keeps no pointer to a freed control; no member may be touched after the
  // hand-over.
  FParent->GetControls()->Remove(this);
  FParent = nullptr;
  engine->ReleaseAfterEvent(std::unique_ptr<TPHXControl>(this));
}

// ---- turning piece ----------------------------------------------------------------------------

void TLayerClickRotate::Loaded() {
  TPHXLayer::Loaded();
  SetRotation(static_cast<float>(SceneRandom(4) * 90));
  phxImage::TPHXImage* image = GetImage().GetphxImage();
  const int32_t pattern = GetImage().GetphxPattern();
  if (!image || pattern < 0 || pattern >= image->GetPatterns().GetCount()) return;
  SetWidth(static_cast<float>(image->GetPatterns()[pattern].Width));
  SetHeight(static_cast<float>(image->GetPatterns()[pattern].Height));
}

void TLayerClickRotate::mousePressed(const phxEvents::TPHXMouseEvent& Event) {
  TPHXLayer::mousePressed(Event);
  if (AngleToRotate == -1) AngleToRotate = GetRotation() + 90;
}

void TLayerClickRotate::Update(float FrameTime) {
  TPHXLayer::Update(FrameTime);
  if (AngleToRotate != -1) {
    // 500 degrees per second; at 60 updates a second a quarter turn takes 11 updates, the last one
    // clamped onto the target.
    const float step = 500 * FrameTime;
    float rotation = GetRotation();
    if (rotation < AngleToRotate) {
      rotation += step;
      if (rotation >= AngleToRotate) rotation = AngleToRotate;
    } else if (rotation > AngleToRotate) {
      rotation -= step;
      if (rotation <= AngleToRotate) rotation = AngleToRotate;
    }
    SetRotation(rotation);
    if (rotation == AngleToRotate) AngleToRotate = -1;
  }
  // Rotation is clamped to the target exactly, so a turn from 270 ends at exactly 360 and is
  // folded back to 0 here; other angles are left as they are.
  if (GetRotation() == 360) SetRotation(0);
}

// ---- frame animation --------------------------------------------------------------------------

void TPHXLayerAnim::LoadFromStream(TStream& Stream) {
  TPHXLayer::LoadFromStream(Stream);
  FSpeed = Stream.ReadValue<float>();
  FLooped = ReadBool(Stream);
  FAnimName = ReadString(Stream);
}

void TPHXLayerAnim::SaveToStream(TStream& Stream) {
  TPHXLayer::SaveToStream(Stream);
  Stream.WriteValue<float>(FSpeed);
  WriteBool(Stream, FLooped);
  WriteWideString(Stream, FAnimName);
}

void TPHXLayerAnim::DiscoverFrames() {
  const phxImage::TPHXPatternList& patterns = GetImage().GetphxImage()->GetPatterns();
  auto has = [&](int32_t Number) { return patterns.IndexOf(FAnimName + std::to_string(Number)) >= 0; };
  // Numbering may start at 0 or 1; with neither pattern the layer has no frames, and Update tries
  // again next time.
  if (has(0)) FirstFrame = 0;
  if (has(1)) FirstFrame = 1;
  if (FirstFrame == -1) return;
  LastFrame = FirstFrame;
  while (LastFrame < 100 && has(LastFrame + 1)) ++LastFrame;
  Frame = static_cast<float>(FirstFrame);
}

void TPHXLayerAnim::Update(float FrameTime) {
  TPHXLayer::Update(FrameTime);
  // DiscoverFrames reads the image without a null check, so it only runs once the picture has one.
  if (!FAnimName.empty() && FirstFrame == -1 && GetImage().GetphxImage()) DiscoverFrames();
  if (FirstFrame == -1) return;
  const int32_t before = platform::RoundToInt(Frame);
  Frame += FrameTime * FSpeed;
  // Wraps on the rounded value: with frames 1 to 4, Frame 4.4 plus 0.2 rounds to 5 and restarts at
  // 1.
  if (platform::RoundToInt(Frame) > LastFrame) Frame = static_cast<float>(FirstFrame);
  const int32_t now = platform::RoundToInt(Frame);
  // The pattern is set only when the rounded frame number changes, not on every update.
  if (now != before) GetImage().SetPatternName(FAnimName + std::to_string(now));
}

// ---- shrink to fit ----------------------------------------------------------------------------

void TPhxLayerStretch::DrawLayer() {
  phxImage::TPHXImage* image = GetImage().GetphxImage();
  const int32_t pattern = GetImage().GetphxPattern();
  if (!GetVisible() || !image || pattern < 0 || pattern >= image->GetPatterns().GetCount()) return;
  const phxImage::TPHXPattern& drawn = image->GetPatterns()[pattern];
  const float boxWidth = GetWidth() * FScale;
  const float boxHeight = GetHeight() * FScale;
  float scale = FScale;
  // The test uses the unscaled size but the fit uses the scaled box: a 100x100 box at Scale 1 with
  // a 200x50 pattern gives min(0.5, 2) = 0.5, drawn 100x25.
  if (drawn.Width * FScale > GetWidth() || drawn.Height * FScale > GetHeight())
    scale =
        std::min(boxWidth / static_cast<float>(drawn.Width), boxHeight / static_cast<float>(drawn.Height));
  // Centred in the box at either scale, so a shrunk picture stays inside it.
  const TRectf client = GetClientRect();
  const phxImage::TDrawEffect effect = FAdditiveBlending ? phxImage::dfADD : phxImage::dfNormal;
  // Positioned by the centre of the scaled box; alpha is the final alpha on a 0 to 255 scale, and
  // colour, rotation and per-axis scale come from the layer.
  image->Draw(client.Left + boxWidth / 2, client.Top + boxHeight / 2, pattern, scale, FRotation,
              platform::RoundToInt(GetFinalAlpha() * 255), FColor->GetColorRGB(), false, effect,
              zgl::FX_BLEND, FScaleX, FScaleY);
}

}  // namespace phxHiddenObject

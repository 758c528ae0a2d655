/*
 * Drives per-control tweens of position, rotation, scale and alpha, cross-fades skin elements when
 * a control's state changes, and renders a control tree through a renderer that is cleared and
 * flushed around each pass. Each Animate* call stores start, target, delay and duration and sets a
 * bit in FState. TPHXGuiAnimator::Update then advances each flagged tween by the frame time,
 * writes the interpolated value to the control, and clears the bit once the tween ends. Delayed
 * position moves can instead be queued in FList and started later with no delay. TPHXGuiTransition
 * blends from the element of the previous state to the element of the new one over FDuration
 * seconds.
 */
#include "DevuredLib/phxGuiEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxGuiBinding.h"
#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxSkin.h"
#include "engine/zgl_file.h"
#include "engine/zgl_keyboard.h"
#include "engine/zgl_log.h"
#include "engine/zgl_mouse.h"
#include "engine/zgl_primitives_2d.h"
#include "engine/zgl_timers.h"
#include "platform/exception.h"
#include "platform/rounding.h"

namespace phxGuiEngine {

// ---- TPHXGuiAnimator --------------------------------------------------------------------------

bool TPHXGuiAnimationDelayedPosition::Update(TPHXControl* AControl, float AMoveCount) {
  // Counts down by frame time, and the move starts only on the frame the delay drops below zero;
  // for example, delay 1 with frames of 0.5 starts on the third frame.
  FPositionDelay -= AMoveCount;
  if (FPositionDelay >= 0) return false;
  // Delay 0 and false set the tween directly instead of queuing another entry, and returning true
  // tells the animator to drop this entry.
  AControl->GetAnimation().AnimatePosition(FPositionStart, FPositionTarget, 0, FPositionDuration, false);
  return true;
}

void TPHXGuiAnimator::AnimatePosition(const TVector2f& Start, const TVector2f& Target, float Delay,
                                      float Duration, bool DelayIfAlreadyAnimating) {
  // With a delay and the flag set, the move is queued in FList instead of replacing the position
  // tween now, so a position tween already running keeps going until the queued one starts.
  if (Delay > 0 && DelayIfAlreadyAnimating) {
    FList.push_back(std::make_unique<TPHXGuiAnimationDelayedPosition>(Start, Target, Delay, Duration));
    return;
  }
  FState |= asPosition;
  FPositionStart = Start;
  FPositionTarget = Target;
  FPositionDelay = Delay;
  FPositionDuration = Duration;
  FPositionTime = 0;
}

void TPHXGuiAnimator::AnimateRotation(float Start, float Target, float Delay, float Duration) {
  FState |= asRotation;
  FRotationStart = Start;
  FRotationTarget = Target;
  FRotationDelay = Delay;
  FRotationDuration = Duration;
  FRotationTime = 0;
}

void TPHXGuiAnimator::AnimateScale(float Start, float Target, float Delay, float Duration) {
  FState |= asScale;
  FScaleStart = Start;
  FScaleTarget = Target;
  FScaleDelay = Delay;
  FScaleDuration = Duration;
  FScaleTime = 0;
}

void TPHXGuiAnimator::AnimateAlpha(float Start, float Target, float Delay, float Duration,
                                   bool IgnoreIfFading) {
  // When a fade toward the same target is already running, it is left alone rather than restarted
  // from Start.
  if (IgnoreIfFading && (FState & asAlpha) && std::fabs(FAlphaTarget - Target) <= 1e-12) return;
  FState |= asAlpha;
  FAlphaStart = Start;
  FAlphaTarget = Target;
  FAlphaDelay = Delay;
  FAlphaDuration = Duration;
  FAlphaTime = 0;
}

// Returns progress in [0, 1]: 0 while Time has not passed Delay, (Time - Delay) / Duration during
// the tween, and 1 once it is over, when the bit is also cleared. For example, Delay 0.5, Duration
// 2 and Time 1.5 give 0.5. A zero Duration never reaches the division and jumps straight to 1
// after the delay.
float TPHXGuiAnimator::Advance(float& Time, float Delay, float Duration, TPHXGuiAnimationState Bit,
                               float FrameTime) {
  Time += FrameTime;
  if (!(Time > Delay)) return 0;
  if (Time <= Delay + Duration) return (Time - Delay) / Duration;
  FState &= ~Bit;
  return 1;
}

// Ends every tween and drops queued moves; the control keeps whatever values the last update
// wrote.
void TPHXGuiAnimator::Stop() {
  FState = 0;
  FList.clear();
}

namespace {
float Lerp(float Start, float Target, float S) { return (1 - S) * Start + S * Target; }
}  // namespace

void TPHXGuiAnimator::Update(float FrameTime) {
  if (!FControl) return;
  // Walked from the end, so erasing entry i leaves the lower, unvisited indices in place.
  for (int32_t i = static_cast<int32_t>(FList.size()) - 1; i >= 0; --i) {
    if (FList[i]->Update(FControl, FrameTime)) FList.erase(FList.begin() + i);
  }
  // The bits as they were before Advance clears any, so a tween that ends this frame still writes
  // its value at s = 1 and lands exactly on the target.
  const TPHXGuiAnimationStates running = FState;
  if (running & asPosition) {
    float s = Advance(FPositionTime, FPositionDelay, FPositionDuration, asPosition, FrameTime);
    FControl->SetLeft(Lerp(FPositionStart.X, FPositionTarget.X, s));
    FControl->SetTop(Lerp(FPositionStart.Y, FPositionTarget.Y, s));
  }
  if (running & asRotation) {
    float s = Advance(FRotationTime, FRotationDelay, FRotationDuration, asRotation, FrameTime);
    FControl->SetRotation(Lerp(FRotationStart, FRotationTarget, s));
  }
  // Stays 1 when no scale tween runs, so the alpha visibility test below then depends on alpha
  // alone.
  float scale = 1;
  if (running & asScale) {
    float s = Advance(FScaleTime, FScaleDelay, FScaleDuration, asScale, FrameTime);
    scale = Lerp(FScaleStart, FScaleTarget, s);
    FControl->SetScale(scale);
    // Below 0.01 the control is hidden rather than drawn vanishingly small.
    FControl->SetVisible(scale >= 0.01f);
  }
  if (running & asAlpha) {
    float s = Advance(FAlphaTime, FAlphaDelay, FAlphaDuration, asAlpha, FrameTime);
    const float alpha = Lerp(FAlphaStart, FAlphaTarget, s);
    FControl->SetAlphaField(alpha);
    FControl->SetVisible(scale >= 0.01f && alpha >= 0.01f);
  }
}

// ---- TPHXGuiRenderer --------------------------------------------------------------------------

void TPHXGuiRenderer::Render(TPHXControl* Control) {
  // An invisible control skips the whole pass, including Clear and Flush.
  if (!Control->GetVisible()) return;
  Clear();
  Control->Render(this);
  Flush();
}

// ---- TPHXGuiTransition ------------------------------------------------------------------------

phxSkin::TPHXSkinElement* TPHXGuiTransition::ElementOf(TPHXControlStates States) const {
  // Pressed wins over hover, and hover wins over normal.
  if (States & csPressed) return FPressed;
  if (States & csHover) return FHover;
  return FNormal;
}

void TPHXGuiTransition::SetControlStates(TPHXControlStates PrvValue, TPHXControlStates NewValue) {
  // Nothing starts when transitions are off, the state did not change, or the duration is not
  // positive.
  if (!FEnabled || PrvValue == NewValue || !(FDuration > 0)) return;
  phxSkin::TPHXSkinElement* src = ElementOf(PrvValue);
  phxSkin::TPHXSkinElement* dst = ElementOf(NewValue);
  // A new fade starts only when both elements differ from the current pair and from each other.
  // For example, with Duration 0.2 and a normal-to-hover fade at 0.05, turning back makes src the
  // old target, so FPosition becomes 0.15 and normal keeps its weight of 0.75.
  if (src != FSrcElement && dst != FDstElement && src != dst) {
    // Turning back (or going on from where the fade was heading) keeps the progress made.
    FPosition = src == FDstElement ? FDuration - FPosition : 0;
    FSrcElement = src;
    FDstElement = dst;
  }
  // After a finished fade both elements are null, so a change where src equals dst leaves the
  // transition inactive.
  FActive = FSrcElement && FDstElement;
}

void TPHXGuiTransition::Update(float FrameTime) {
  if (!FActive) return;
  FPosition += FrameTime;
  // On reaching the duration the pair is cleared, so Render draws nothing further.
  if (FPosition >= FDuration) {
    FActive = false;
    FSrcElement = nullptr;
    FDstElement = nullptr;
  }
}

void TPHXGuiTransition::Render(TPHXVertexList* Dest, const TVector3f& Position, float Alpha,
                               const TVector2f& Size) {
  // The duration check keeps the division below from using zero.
  if (!FSrcElement || !FDstElement || !(FDuration > 0)) return;
  // The source weight falls from full Alpha to 0 while the destination rises; for example, t =
  // 0.25 gives 0.75 Alpha and 0.25 Alpha.
  const float t = FPosition / FDuration;
  FSrcElement->Render(Dest, Position, Size, (1 - t) * Alpha, 0xFFFFFF);
  FDstElement->Render(Dest, Position, Size, t * Alpha, 0xFFFFFF);
}

// Record layout is the duration as a float, then enabled as one byte; SaveToStream writes the same
// order.
void TPHXGuiTransition::LoadFromStream(TStream& Stream) {
  FDuration = Stream.ReadValue<float>();
  FEnabled = Stream.ReadValue<uint8_t>() != 0;
}

void TPHXGuiTransition::SaveToStream(TStream& Stream) const {
  Stream.WriteValue<float>(FDuration);
  Stream.WriteValue<uint8_t>(FEnabled ? 1 : 0);
}

}  // namespace phxGuiEngine

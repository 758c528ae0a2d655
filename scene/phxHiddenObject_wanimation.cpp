/*
 * Runs keyframe animations of scene controls. An animation container keeps the clock, each
 * animation-object child drives one other control, and that object's keyframe children hold poses.
 * A keyframe's start time is the sum of the durations of the keyframes before it.
 * TWAnimation::Update advances the time and handles the delay, looping and the end event. Each
 * object's Update reads that time and interpolates a pose; its Render applies the pose to the
 * control for one draw and then restores the control's saved properties. The grid variant builds a
 * lattice of jittering objects from its picture's size. The globals hold the editor's selection
 * and isolation switch.
 */
#include "scene/phxHiddenObject_wanimation.h"

#include <algorithm>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxEngineLink.h"
#include "platform/rounding.h"
#include "scene/phxHiddenObject_pathimage.h"
#include "scene/phxHiddenObject_random.h"
#include "scene/phxHiddenObject_stream.h"

namespace phxHiddenObject {

using phxClasses::ReadString;
using phxClasses::WriteWideString;
using phxPath::CubicInterpolate;
using phxPath::LinearInterpolate;

// Editor selection; the animation's destructor clears it when it points at that animation.
TWAnimation* SelectedAnimation = nullptr;
TWAnimationFrame* SelectedAnimationFrame = nullptr;
bool EditorIsolaAnimacao = false;

namespace {

// A missing engine counts as not designing.
bool InDesignMode(TPHXGuiEngine* Engine) { return Engine && Engine->GetDesignMode(); }

// The pose between two keyframes by the first one's interpolation.
TVector2f PointBetween(const std::vector<TWAnimationFrame*>& Frames, size_t I, float Delta) {
  // Neighbour indices are clamped at both ends, so the last keyframe interpolates toward itself
  // and stays put.
  const size_t n = Frames.size();
  const size_t next = I + 1 < n ? I + 1 : I;
  const size_t next2 = next + 1 < n ? next + 1 : next;
  const size_t prev = I >= 1 ? I - 1 : 0;
  const TVector2f a = Frames[I]->GetPosition(), b = Frames[next]->GetPosition();
  switch (Frames[I]->GetInterpolation()) {
    case phxPath::ipLinear:
      return LinearInterpolate(a, b, Delta);
    // The cubic curve uses the keyframes before and after the pair as outer points; at the ends,
    // the clamped indices repeat a or b.
    case phxPath::ipCubic: {
      const TVector2f p = Frames[prev]->GetPosition(), q = Frames[next2]->GetPosition();
      return {CubicInterpolate(p.X, a.X, b.X, q.X, Delta), CubicInterpolate(p.Y, a.Y, b.Y, q.Y, Delta)};
    }
    default:
      // Any other interpolation holds the first keyframe's position.
      return a;
  }
}

}  // namespace

// ---- animation --------------------------------------------------------------------------------

TWAnimation::TWAnimation(TPHXGuiEngine* AEngine, TPHXContainer* AParent) : TPHXContainer(AEngine, AParent) {}

TWAnimation::~TWAnimation() {
  // Keeps the global selection from pointing at a destroyed animation.
  if (SelectedAnimation == this) SelectedAnimation = nullptr;
}

void TWAnimation::LoadFromStream(TStream& Stream) {
  TPHXContainer::LoadFromStream(Stream);
  const uint32_t version = Header.Version;
  FTime = Stream.ReadValue<float>();
  FTimeTotal = Stream.ReadValue<float>();
  FLooped = ReadBool(Stream);
  FOnAnimationEnded = ReadString(Stream);
  // Files older than version 44 have no active flag or status; they start active, with the default
  // status.
  if (version >= 44) {
    FActive = ReadBool(Stream);
    FStatus = static_cast<TWAnimationStatus>(Stream.ReadValue<uint8_t>());
  } else {
    FActive = true;
  }
  if (version >= 48) FRelativeToOriginalObject = ReadBool(Stream);
}

void TWAnimation::SaveToStream(TStream& Stream) {
  TPHXContainer::SaveToStream(Stream);
  // In design mode the saved time is reset, so the stored animation starts at its beginning; this
  // also rewinds the live animation.
  if (InDesignMode(FEngine)) FTime = 0;
  Stream.WriteValue<float>(FTime);
  Stream.WriteValue<float>(FTimeTotal);
  WriteBool(Stream, FLooped);
  WriteWideString(Stream, FOnAnimationEnded);
  WriteBool(Stream, FActive);
  Stream.WriteValue<uint8_t>(FStatus);
  WriteBool(Stream, FRelativeToOriginalObject);
}

void TWAnimation::Play(float ADelay) {
  FDelay = ADelay;
  FDelayPending = ADelay > 0;
  // A nonzero delay leaves the status as it is; Update starts the animation when the delay runs
  // out.
  if (ADelay != 0) return;
  FStatus = anWPlaying;
  FActive = true;
}

void TWAnimation::Update(float FrameTime) {
  TPHXContainer::Update(FrameTime);
  // The total only grows, up to the latest last-keyframe start among the objects; removing
  // keyframes does not shrink it.
  for (TPHXControl* child : GetControls()->GetList())
    if (auto* object = dynamic_cast<TWAnimationObject*>(child))
      FTimeTotal = std::max(FTimeTotal, object->GetTempoTotal());
  if (FDelayPending) {
    FDelay -= FrameTime;
    // Starts only after the delay drops below zero, and also makes the animation visible.
    if (FDelay < 0) {
      FDelay = 0;
      FDelayPending = false;
      FStatus = anWPlaying;
      SetVisible(true);
      FActive = true;
    }
  }
  if (FStatus != anWPlaying) return;
  FTime += FrameTime;
  // The animation ends only once the time strictly passes the total; a total of 0 ends on the
  // first positive frame time.
  if (!(FTime > FTimeTotal)) return;
  if (FLooped) {
    // Looping drops the overshoot and restarts from 0.
    FTime = 0;
    return;
  }
  FEngine->ExecuteEvent(this, FOnAnimationEnded);
  FStatus = anWEnded;
  // Iterates over a copy of the child list. Each object's SetSelectedFrame sees the ended status
  // and switches the animation to anWEditing, so with any object child the status afterwards is
  // anWEditing.
  for (TPHXControl* child : std::vector<TPHXControl*>(GetControls()->GetList()))
    if (auto* object = dynamic_cast<TWAnimationObject*>(child)) object->SetSelectedFrame(object->FrameIndex);
}

void TWAnimation::Render(TPHXGuiRenderer* Renderer) {
  // While the selected animation is isolated in the editor, a black filled rectangle is drawn
  // before the children, hiding the rest of the scene.
  if (SelectedAnimation == this && EditorIsolaAnimacao)
    phxEngineLink::EngineLink().DrawRect(0, 0, 3000, 3000, 0x000000, 255, phxGuiEngine::PR2D_FILL);
  TPHXContainer::Render(Renderer);
}

// ---- animation object -------------------------------------------------------------------------

TWAnimationObject::~TWAnimationObject() = default;

// Null when the parent is not an animation.
TWAnimation* TWAnimationObject::Animation() const { return dynamic_cast<TWAnimation*>(FParent); }

// Keyframe children only, in child order. That is also time order, because start times are summed
// along this order.
std::vector<TWAnimationFrame*> TWAnimationObject::Frames() const {
  std::vector<TWAnimationFrame*> frames;
  for (TPHXControl* child : GetControls()->GetList())
    if (auto* frame = dynamic_cast<TWAnimationFrame*>(child)) frames.push_back(frame);
  return frames;
}

// The start time of the last keyframe, not its end. Example: durations 0, 1, 1 give starts 0, 0, 1
// and a total of 1.
float TWAnimationObject::GetTempoTotal() const {
  const std::vector<TWAnimationFrame*> frames = Frames();
  return frames.empty() ? 0 : frames.back()->GetTime();
}

void TWAnimationObject::LoadFromStream(TStream& Stream) {
  TPHXContainer::LoadFromStream(Stream);
  // Only the name is stored; Loaded turns it back into the control.
  FControlName = ReadString(Stream);
}

void TWAnimationObject::SaveToStream(TStream& Stream) {
  TPHXContainer::SaveToStream(Stream);
  // The name is refreshed from the attached control, so a renamed control is saved under its
  // current name.
  FControlName = FControl ? FControl->GetName() : std::string();
  WriteWideString(Stream, FControlName);
}

void TWAnimationObject::Loaded() {
  TPHXContainer::Loaded();
  // An empty name leaves any control already attached.
  if (!FControlName.empty()) FControl = FEngine->ComponentByName(FControlName);
}

void TWAnimationObject::SetControl(TPHXControl* Value) {
  FControl = Value;
  // Replacing the control discards all keyframes and seeds one from the new control's current
  // pose.
  Clear();
  if (Value) AddFrame();
}

// Attaches without touching the keyframes; the grid uses this because it builds its own.
void TWAnimationObject::AttachControl(TPHXControl* Value) { FControl = Value; }

void TWAnimationObject::AddFrame() {
  const std::vector<TWAnimationFrame*> frames = Frames();
  // A new keyframe copies the last one's pose with duration 1. The first keyframe takes the
  // control's pose with duration 0, so it marks the start.
  if (!frames.empty()) {
    const TWAnimationFrame& last = *frames.back();
    NewControl<TWAnimationFrame>(FEngine, this, last.GetLeft(), last.GetTop(), last.GetRotation(),
                                 last.GetScale(), 1.0f, phxPath::ipCubic);
  } else if (FControl) {
    NewControl<TWAnimationFrame>(FEngine, this, FControl->GetLeft(), FControl->GetTop(),
                                 FControl->GetRotation(), FControl->GetScale(), 0.0f, phxPath::ipCubic);
  }
}

void TWAnimationObject::SetSelectedFrame(int32_t Value) {
  FSelectedFrame = Value;
  TWAnimation* animation = Animation();
  // Selecting a keyframe after the end puts an ended animation back into editing, which lets the
  // object Updates compute poses again.
  if (animation && animation->GetStatus() == anWEnded) animation->SetStatus(anWEditing);
}

void TWAnimationObject::CopyToImage() const {
  auto* image = dynamic_cast<TPHXImagem*>(FControl);
  if (!image) return;
  // The image's temporary fields mirror the control's current geometry; the single scale takes
  // ScaleX.
  image->TempLeft = image->GetLeft();
  image->TempTop = image->GetTop();
  image->TempScale = image->GetScaleX();
  image->TempAngle = image->GetRotation();
}

void TWAnimationObject::Update(float FrameTime) {
  TPHXContainer::Update(FrameTime);
  if (InDesignMode(FEngine)) {
    // In design mode a pending name is resolved here and then cleared, so the lookup runs only
    // once.
    if (!FControlName.empty()) {
      Loaded();
      FControlName.clear();
    }
    // Keeps the object's name in step with its control's name.
    if (FControl) SetName("ob" + FControl->GetName());
  }
  if (!FControl) return;
  TWAnimation* animation = Animation();
  const std::vector<TWAnimationFrame*> frames = Frames();
  // An ended animation keeps the last computed pose.
  if (animation && animation->GetStatus() != anWEnded && !frames.empty()) {
    FTime = animation->GetTime();
    ComputePose(frames);
  }
  CopyToImage();
}

void TWAnimationObject::ComputePose(const std::vector<TWAnimationFrame*>& Frames) {
  const int32_t n = static_cast<int32_t>(Frames.size());
  // Scans back from the last keyframe while each one ends after the current time, leaving the
  // index at the earliest keyframe of that run. Example: durations 0, 1, 1 end at 0, 1, 2; at time
  // 0.5 the scan stops at keyframe 0, giving index 1. If even the last keyframe ends at or before
  // the time, the loop does not run and the previous index is kept.
  for (int32_t d = n - 1; d >= 0 && Frames[d]->GetTime() + Frames[d]->GetDuration() > FTime; --d)
    FrameIndex = d;
  // Keyframes taken away since the last update leave the index past the end.
  if (FrameIndex >= n) FrameIndex = n - 1;
  // Keeps the index inside the list for the reads below.
  if (FrameIndex < 0) FrameIndex = 0;
  const int32_t i = FrameIndex;
  const int32_t next = i < n - 1 ? i + 1 : i;
  const int32_t prev = i >= 1 ? i - 1 : 0;
  const TWAnimationFrame& frame = *Frames[i];
  // The segment starts where the previous keyframe ends. In the example, keyframe 0 ends at 0, so
  // with duration 1, Delta is (0.5 - 0) / 1 = 0.5, halfway from keyframe 1 to keyframe 2.
  DuracaoFrameAtual = i >= 1 ? Frames[prev]->GetTime() + Frames[prev]->GetDuration() : 0;
  // A zero duration gives Delta 0 instead of a division by zero.
  Delta = frame.GetDuration() > 0 ? (FTime - DuracaoFrameAtual) / frame.GetDuration() : 0;
  // Once the time passes the last keyframe's start, the pose is pinned to the end of its segment.
  if (Delta > 1)
    Delta = 1;
  else if (Frames.back()->GetTime() < FTime)
    Delta = 1;
  // Step keyframes snap to their own pose, with no blending toward the next one.
  if (frame.GetInterpolation() == phxPath::ipStep) {
    FStatus = frame.Pose();
    return;
  }
  // Position follows the keyframe's interpolation; scale, alpha and rotation below are always
  // linear.
  const TVector2f position = PointBetween(Frames, static_cast<size_t>(i), Delta);
  const TWStatus a = frame.Pose(), b = Frames[next]->Pose();
  FStatus.X = position.X;
  FStatus.Y = position.Y;
  FStatus.ScaleX = LinearInterpolate(a.ScaleX, b.ScaleX, Delta);
  FStatus.ScaleY = LinearInterpolate(a.ScaleY, b.ScaleY, Delta);
  FStatus.Alpha = LinearInterpolate(a.Alpha, b.Alpha, Delta);
  FStatus.Rotation = LinearInterpolate(a.Rotation, b.Rotation, Delta);
}

void TWAnimationObject::Render(TPHXGuiRenderer* Renderer) {
  TPHXContainer::Render(Renderer);
  TWAnimation* animation = Animation();
  const std::vector<TWAnimationFrame*> frames = Frames();
  // Nothing is drawn without a control, an animation and keyframes.
  if (!FControl || !animation || frames.empty()) return;
  // An inactive animation still draws while it is selected in the editor.
  if (!animation->GetActive() && SelectedAnimation != animation) return;
  float ox = 0, oy = 0;
  // When the animation is not relative to the original object, the offset between the control's
  // parent and the animation's origin is rounded to whole pixels and subtracted, so the control
  // lands on the keyframe spot.
  if (!animation->GetRelativeToOriginalObject()) {
    const TRectf parent = FControl->GetParent() ? FControl->GetParent()->GetClientRect() : TRectf{0, 0, 0, 0};
    const TRectf own = animation->GetClientRect();
    ox = static_cast<float>(platform::RoundToInt(parent.Left - own.Left));
    oy = static_cast<float>(platform::RoundToInt(parent.Top - own.Top));
  }
  // The pose applies only to this draw: properties are saved first and restored after rendering,
  // so the control's own values are kept.
  FControl->SaveProperties();
  FControl->SetLeft(FStatus.X - ox);
  FControl->SetTop(FStatus.Y - oy);
  FControl->SetScaleX(FStatus.ScaleX);
  FControl->SetScaleY(FStatus.ScaleY);
  // The pose alpha is scaled by the animation's alpha.
  FControl->SetAlphaField(FStatus.Alpha * animation->GetAlpha());
  FControl->SetRotation(FStatus.Rotation);
  FControl->SetVisible(true);
  CopyToImage();
  FControl->Render(Renderer);
  FControl->LoadProperties();
  // The path preview is drawn only for the selected animation.
  if (SelectedAnimation == animation) DrawPoints(frames);
}

void TWAnimationObject::DrawPoints(const std::vector<TWAnimationFrame*>& Frames) const {
  phxEngineLink::TPHXEngineLink& engine = phxEngineLink::EngineLink();
  for (size_t i = 0; i < Frames.size(); ++i) {
    const TVector2f key = Frames[i]->GetPosition();
    // A red dot of radius 5 marks each keyframe.
    engine.DrawCircle(key.X, key.Y, 5, 0xFF0000, 255, 32, phxGuiEngine::PR2D_FILL);
    // 100 green samples follow the segment to the next keyframe, using the same curve as playback.
    for (int step = 0; step < 100; ++step) {
      const TVector2f p = PointBetween(Frames, i, static_cast<float>(step) / 100);
      engine.DrawCircle(p.X, p.Y, 1, 0x00FF00, 255, 32, phxGuiEngine::PR2D_FILL);
    }
  }
}

// ---- keyframe ---------------------------------------------------------------------------------

TWAnimationFrame::TWAnimationFrame(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXControl(AEngine, AParent) {
  // Keyframes have no size; only their position matters.
  FSize = {0, 0};
}

TWAnimationFrame::TWAnimationFrame(TPHXGuiEngine* AEngine, TPHXContainer* AParent, float ALeft, float ATop,
                                   float ARotation, float AScale, float ADuration,
                                   TPHXPathInterpolation AInterpolation)
    : TPHXControl(AEngine, AParent), FDuration(ADuration), FInterpolation(AInterpolation) {
  FPosition = {ALeft, ATop};
  FRotation = ARotation;
  FScale = AScale;
  FSize = {0, 0};
}

void TWAnimationFrame::LoadFromStream(TStream& Stream) {
  TPHXControl::LoadFromStream(Stream);
  FDuration = Stream.ReadValue<float>();
  FInterpolation = static_cast<TPHXPathInterpolation>(Stream.ReadValue<uint8_t>());
}

void TWAnimationFrame::SaveToStream(TStream& Stream) {
  TPHXControl::SaveToStream(Stream);
  Stream.WriteValue<float>(FDuration);
  Stream.WriteValue<uint8_t>(FInterpolation);
}

void TWAnimationFrame::Update(float FrameTime) {
  TPHXControl::Update(FrameTime);
  // While this keyframe is selected in the editor, its object shows this keyframe's pose directly.
  if (SelectedAnimationFrame == this && Object()) Object()->SetStatus(Pose());
}

bool TWAnimationFrame::DrawSelection() {
  TWAnimationObject* object = Object();
  if (object && object->GetControl()) {
    // Borrows the driven control's pivot and draws it at the keyframe; the method always returns
    // false.
    SetPivot(object->GetControl()->GetPivot());
    const TRectf client = GetClientRect();
    GetPivot().Draw(client.Left, client.Top);
  }
  return false;
}

TRectf TWAnimationFrame::GetClientRect() const {
  TRectf rect{FPosition.X, FPosition.X, FPosition.Y, FPosition.Y};
  // Keyframe positions are relative to the animation, the grandparent, so its origin is added.
  if (FParent && FParent->GetParent()) {
    const TRectf animation = FParent->GetParent()->GetClientRect();
    rect.Left += animation.Left;
    rect.Top += animation.Top;
  }
  // The rectangle is collapsed to a point.
  rect.Right = rect.Left;
  rect.Bottom = rect.Top;
  return rect;
}

void TWAnimationFrame::Loaded() {
  TPHXControl::Loaded();
  // Keeps the size at zero after loading, whatever was stored.
  SetWidth(0);
  SetHeight(0);
}

float TWAnimationFrame::GetTime() const {
  float time = 0;
  if (!FParent) return time;
  // Sums the durations of the keyframe siblings before this one, skipping other children. Example:
  // durations 0, 1, 1 give the third keyframe a start of 1.
  for (TPHXControl* sibling : FParent->GetControls()->GetList()) {
    if (sibling == this) break;
    if (auto* frame = dynamic_cast<TWAnimationFrame*>(sibling)) time += frame->FDuration;
  }
  return time;
}

// The nearest earlier keyframe sibling; null for the first keyframe.
TWAnimationFrame* TWAnimationFrame::FrameAnterior() const {
  TWAnimationFrame* previous = nullptr;
  if (!FParent) return previous;
  for (TPHXControl* sibling : FParent->GetControls()->GetList()) {
    if (sibling == this) break;
    if (auto* frame = dynamic_cast<TWAnimationFrame*>(sibling)) previous = frame;
  }
  return previous;
}

TWStatus TWAnimationFrame::Pose() const {
  return {FPosition.X, FPosition.Y, FScaleX, FScaleY, FRotation, FAlpha};
}

// ---- grid animation ---------------------------------------------------------------------------

TWAnimationGrid::TWAnimationGrid(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TWAnimation(AEngine, AParent), FImage(std::make_unique<TPHXGuiPicture>(AEngine)) {
  // The grid array is sized columns by rows from the current counts.
  Grid.Cols = FCols;
  Grid.Rows = FRows;
  Grid.Grid.assign(static_cast<size_t>(FCols), std::vector<zgl::zglTPoint2D>(static_cast<size_t>(FRows)));
  // Grid animations start non-relative, so Render applies the parent-offset correction to the grid
  // points.
  FRelativeToOriginalObject = false;
}

void TWAnimationGrid::Update(float) {
  // Rebuilds only when flagged and a picture is loaded; the base animation update is not called
  // here.
  if (!NeedUpdatePoints || !FImage->GetphxImage()) return;
  // Existing objects are removed before the lattice is rebuilt.
  Clear();
  // Example: a 400 by 300 picture with 4 columns and 3 rows gives 100 by 100 cells, and the cell
  // at row 1, column 2 starts at (200, 100).
  const float cellWidth = static_cast<float>(FImage->GetWidth()) / static_cast<float>(FCols);
  const float cellHeight = static_cast<float>(FImage->GetHeight()) / static_cast<float>(FRows);
  for (int32_t i = 0; i < FRows; ++i) {
    for (int32_t j = 0; j < FCols; ++j) {
      const float x = cellWidth * static_cast<float>(j), y = cellHeight * static_cast<float>(i);
      auto* object = NewControl<TWAnimationObject>(FEngine, this);
      object->SetPosition({x, y});
      auto* point = NewControl<TWAnimationGridPoint>(FEngine, object);
      // The point is attached without SetControl, so no keyframe is seeded from it.
      object->AttachControl(point);
      const float dx = static_cast<float>(SceneRandom(20));
      const float dy = static_cast<float>(SceneRandom(20));
      // Three half-second cubic keyframes (rest, a random offset, rest again) make each point
      // wander and return.
      NewControl<TWAnimationFrame>(FEngine, object, x, y, 0.0f, 1.0f, 0.5f, phxPath::ipCubic);
      NewControl<TWAnimationFrame>(FEngine, object, x + dx, y + dy, 0.0f, 1.0f, 0.5f, phxPath::ipCubic);
      NewControl<TWAnimationFrame>(FEngine, object, x, y, 0.0f, 1.0f, 0.5f, phxPath::ipCubic);
    }
  }
  // Cleared so that the lattice is not rebuilt every frame.
  NeedUpdatePoints = false;
}

}  // namespace phxHiddenObject

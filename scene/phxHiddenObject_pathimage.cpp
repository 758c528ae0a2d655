/*
 * Drives a picture along a key-frame path. Play arms a countdown in FPlayIn. Each Update runs that
 * countdown through StartCountdown, advances the path state while the status is psPlaying, and
 * computes the Temp values that Render draws with. While playback stands, the drawn values come
 * from one key instead: the chosen key, or key 0. When the state reports done, the status turns
 * psEnded and OnAnimationEnded fires once. BeforeSave settles pending starts and one-shot paths so
 * a saved scene holds their end state, and TPHXLayerPath then also moves a non-looped path still
 * marked playing to its last key.
 */
#include "scene/phxHiddenObject_pathimage.h"

#include <exception>

#include "DevuredLib/phxEngineLink.h"
#include "DevuredLib/phxImage.h"
#include "engine/zgl_fx.h"
#include "engine/zgl_log.h"
#include "engine/zgl_timers.h"
#include "platform/rounding.h"
#include "scene/phxHiddenObject_engine.h"
#include "scene/phxHiddenObject_stream.h"

namespace phxHiddenObject {

using phxClasses::ReadString;
using phxClasses::SameTextAscii;
using phxClasses::WriteWideString;

namespace {

// Seconds an auto-playing visible image waits to start. The closing Update(0) of a load leaves the
// start pending, and the first Update with a frame time of at least this starts it.
constexpr float kAutoPlayDelay = 0.01f;
// More than any path lasts: a path advanced by it reaches its end.
constexpr float kToTheEnd = 100000.0f;

// Steps the state until it reaches its end (it passes one key per step).
void PlayToTheEnd(phxPath::TPHXPathState& State, int32_t KeyCount) {
  // Bounded by KeyCount, so a state that never reports done cannot loop forever; with zero keys
  // nothing is stepped.
  for (int32_t i = 0; i < KeyCount && !State.GetDone(); ++i) State.Update(kToTheEnd);
}

}  // namespace

// ---- path image -------------------------------------------------------------------------------

TPHXImagem::TPHXImagem(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXLayerBase(AEngine, AParent), FPath(std::make_unique<phxPath::TPHXPath>()) {
  FPath->SetInterpolation(phxPath::ipCubic);
  // The state is built over the path, so FPath must exist first; declared before FPathState, it is
  // also destroyed after it.
  FPathState = std::make_unique<phxPath::TPHXPathState>(FPath.get());
  SetVisible(true);
}

TPHXImagem::~TPHXImagem() = default;

bool TPHXImagem::GetFocusable() const { return Header.Version <= 40 || FEngine->DesignMode(); }

// Alpha 0..1 as a byte, e.g. 0.5 gives 127.5, which rounds to 128.
int32_t TPHXImagem::GetTempAlpha() const { return platform::RoundToInt(TempColor.Alpha * 255); }

void TPHXImagem::LoadFromStream(TStream& Stream) {
  TPHXLayerBase::LoadFromStream(Stream);
  // Read after the base block, which is what fills Header.
  const uint32_t version = Header.Version;
  FPath->LoadFromStream(Stream);
  // The state restarts over the newly read keys; a saved time is applied below for records from
  // version 38.
  FPathState->Reset();
  // Records before version 4 have no flag and always auto-play.
  FAutoPlay = version >= 4 ? ReadBool(Stream) : true;
  if (version >= 5) {
    FUpdateAngle = ReadBool(Stream);
    FUpdatePosition = ReadBool(Stream);
    FUpdateScale = ReadBool(Stream);
    FUpdatePattern = ReadBool(Stream);
    FUpdateColor = ReadBool(Stream);
  }
  FOnAnimationEnded = ReadString(Stream);
  // Only older records hold an end marker here and, when FAcabouComponente is 0, a cursor flag.
  if (version < 40) {
    ReadEndByte(Stream);
    if (FAcabouComponente == 0) FCursorEye = ReadBool(Stream);
  }
  // Auto-play needs at least one key. A visible image starts through the countdown, while a hidden
  // one is only marked playing; from version 37 the saved status read below overwrites that mark.
  if (FAutoPlay && FPath->Items().GetCount() > 0) {
    if (FVisible)
      FPlayIn = kAutoPlayDelay;
    else
      FPathStatus = psPlaying;
  }
  if (version >= 28) FAdditiveBlending = ReadBool(Stream);
  if (version >= 37) FPathStatus = static_cast<TPathStatus>(Stream.ReadValue<uint8_t>());
  if (version >= 38) {
    TimeLoaded = Stream.ReadValue<float>();
    // The time is also kept in TimeLoaded, because StartCountdown resets the state and must
    // restore it afterwards.
    FPathState->SetTime(TimeLoaded);
  }
  if (version >= 52) {
    FSavePosition = ReadBool(Stream);
    FUpdateInicial = Stream.ReadValue<float>();
  }
  // Gives the image drawn values before its first frame; a frame time of 0 does not run a pending
  // countdown out.
  Update(0);
}

// Always writes the newest layout, in the order LoadFromStream reads from version 52 on; the
// pre-40 cursor bytes are never written.
void TPHXImagem::SaveToStream(TStream& Stream) {
  TPHXLayerBase::SaveToStream(Stream);
  FPath->SaveToStream(Stream);
  WriteBool(Stream, FAutoPlay);
  for (bool flag : {FUpdateAngle, FUpdatePosition, FUpdateScale, FUpdatePattern, FUpdateColor})
    WriteBool(Stream, flag);
  WriteWideString(Stream, FOnAnimationEnded);
  WriteBool(Stream, FAdditiveBlending);
  Stream.WriteValue<uint8_t>(FPathStatus);
  // The current path time, so a reload resumes where playback stood.
  Stream.WriteValue<float>(FPathState->GetTime());
  WriteBool(Stream, FSavePosition);
  Stream.WriteValue<float>(FUpdateInicial);
}

void TPHXImagem::StartCountdown(float FrameTime) {
  // A negative FPlayIn means no start is pending. With FWaitDialog, the countdown holds while the
  // engine has a modal window.
  if (!(FPlayIn >= 0) || (FWaitDialog && FEngine->GetModal())) return;
  FPlayIn -= FrameTime;
  // Example: Play(0.5) with frames of 0.2 leaves 0.3, then 0.1, then -0.1, so the image starts on
  // the third frame.
  if (FPlayIn > 0) return;
  // -1 marks the start as done, so later updates skip the countdown.
  FPlayIn = -1;
  SetVisible(true);
  FPathState->Reset();
  // A time read from the record is applied once, then cleared so later starts begin at 0.
  if (TimeLoaded > 0) {
    FPathState->SetTime(TimeLoaded);
    TimeLoaded = 0;
  }
  FPathStatus = psPlaying;
  // The place before the start, which Stop returns the image to.
  oldLeft = GetLeft();
  oldTop = GetTop();
  // A looped path keeps AutoPlay on, so its psPlaying status survives Loaded after a reload.
  if (FPath->GetLooped()) FAutoPlay = true;
  // The stored value is passed as a frame time and advances the state that far. It is copied as
  // the argument before Update recomputes FUpdateInicial.
  if (FSavePosition) Update(FUpdateInicial);
}

void TPHXImagem::TakeChannels(const TVector3f& Position, const TVector3f& Rotation, const TColor4f& Color) {
  if (FUpdatePosition) {
    // Path positions are centres, so the top-left sits half the image size back, e.g. centre 100
    // with width 40 gives left 80.
    TempLeft = Position.X - GetImage().GetWidth() / 2.0f;
    TempTop = Position.Y - GetImage().GetHeight() / 2.0f;
  }
  if (FUpdateColor) TempColor = Color;
  if (FUpdateAngle) TempAngle = Rotation.Z;
  // Scale comes from the position's Z, not from Rotation.
  if (FUpdateScale) TempScale = Position.Z;
}

void TPHXImagem::UpdateDrawnValues(float FrameTime) {
  TPHXGuiPicture& picture = GetImage();
  // Taken once, so both branches below follow the status as it was when the frame began.
  const bool playing = FPathStatus == psPlaying;
  if (playing) {
    FPathState->Update(FrameTime);
    const std::string& pattern = FPathState->GetPatternName();
    // Only a non-empty pattern that differs from the shown one is set.
    if (FUpdatePattern && !pattern.empty() && pattern != picture.GetPattern()) {
      try {
        picture.SetPatternName(pattern);
      } catch (const std::exception& error) {
        // The image hides rather than show a wrong frame; said once, when it goes.
        if (GetVisible())
          zgl::log_Add("Path image " + GetName() + " hidden, its pattern " + pattern +
                       " failed: " + error.what());
        SetVisible(false);
      }
    }
  }
  // The drawn values start from the layer's own properties; TakeChannels then overrides only the
  // switched channels.
  TempLeft = GetLeft();
  TempTop = GetTop();
  TempAngle = FRotation;
  TempScale = FScale;
  TempColor = {1, 1, 1, FAlpha};
  const int32_t count = FPath->Items().GetCount();
  if (playing) {
    // While playing, a path-driven position is also written back to the layer, so Left and Top
    // follow the path.
    TakeChannels(FPathState->GetPosition(), FPathState->GetRotation(), FPathState->GetColor());
    if (FUpdatePosition) {
      SetLeft(TempLeft);
      SetTop(TempTop);
    }
  } else if (FPathSelectedIndex == -1 && count == 0) {
    if (FUpdatePosition) {
      const TRectf client = GetClientRect();
      TempLeft = client.Left;
      TempTop = client.Top;
    }
  } else {
    // Standing still, the chosen key is shown, or key 0 when none is chosen.
    const int32_t shown = FPathSelectedIndex == -1 ? 0 : FPathSelectedIndex;
    const phxPath::TPHXPathKey key = FPath->Items().GetItem(shown);
    TakeChannels(key.Position, key.Rotation, key.Color);
    if (FUpdatePattern) {
      // Without a chosen key, key 0's pattern replaces another one the playback left; a chosen
      // key shows its own pattern.
      const std::string& played = FPathState->GetPatternName();
      const bool take = FPathSelectedIndex == -1
                            ? !played.empty() && played != key.PatternName
                            : !key.PatternName.empty() && key.PatternName != picture.GetPattern();
      if (take) picture.SetPatternName(key.PatternName);
    }
  }
  // Reported only outside design mode, and only once, since the status then leaves psPlaying. The
  // last key becomes the chosen one, so the stopped image stays on it.
  if (FPathState->GetDone() && FPathStatus == psPlaying && !FEngine->DesignMode()) {
    FPathSelectedIndex = count - 1;
    FPathStatus = psEnded;
    FEngine->ExecuteEvent(this, FOnAnimationEnded);
  }
}

void TPHXImagem::Update(float FrameTime) {
  try {
    TPHXLayerBase::Update(FrameTime);
    // While playing with SavePosition, the time over 60 is kept for the save; StartCountdown
    // replays it as a frame time on the next start.
    if (FSavePosition && FPathStatus == psPlaying) FUpdateInicial = FPathState->GetTime() / 60;
    StartCountdown(FrameTime);
    // A hidden image keeps its drawn values, and its path state does not advance.
    if (FVisible) UpdateDrawnValues(FrameTime);
    // A centred pivot is half the scaled image size, e.g. width 64 at scale 1 and ScaleX 1.5 gives
    // 48.
    if (GetPivot().GetCenter() && GetImage().GetphxImage()) {
      GetPivot().SetX(platform::RoundToInt(GetImage().GetWidth() * FScale * FScaleX / 2));
      GetPivot().SetY(platform::RoundToInt(GetImage().GetHeight() * FScale * FScaleY / 2));
    }
  } catch (const std::exception& error) {
    // A frame whose update fails simply ends there.
    zgl::log_Add(std::string("Path image could not be updated: ") + error.what());
  }
}

void TPHXImagem::Render(TPHXGuiRenderer*) {
  if (!FBeforeRender.empty()) FEngine->ExecuteEvent(this, FBeforeRender);
  zgl::fx2d_SetRotatingPivot(static_cast<float>(GetPivot().GetX()), static_cast<float>(GetPivot().GetY()));
  float x = TempLeft, y = TempTop;
  // Without position updates, the parent's position and its left and top margins are added.
  if (!FUpdatePosition && FParent) {
    x += FParent->GetLeft() + FParent->GetMargins().GetLeft();
    y += FParent->GetTop() + FParent->GetMargins().GetTop();
  }
  TPHXGuiPicture& picture = GetImage();
  // A pattern index of -1 is resolved from the pattern name before drawing.
  if (picture.GetphxPattern() == -1) picture.SetPatternName(picture.GetPattern());
  phxImage::TPHXImage* image = picture.GetphxImage();
  const int32_t pattern = DrawnPattern();
  // Nothing is drawn without an image or with a negative pattern, but the events around the draw
  // still fire.
  if (image && pattern >= 0)
    image->Draw(x, y, pattern, TempScale, TempAngle, GetTempAlpha(), ColorToRGB(TempColor), true,
                FAdditiveBlending ? phxImage::dfADD : phxImage::dfNormal, zgl::FX_BLEND | zgl::FX2D_RPIVOT,
                FScaleX, FScaleY);
  if (!FAfterRender.empty()) FEngine->ExecuteEvent(this, FAfterRender);
}

void TPHXImagem::RenderDestination() { GetWorldPolygon().Draw(); }

bool TPHXImagem::DrawSelection() {
  phxEngineLink::TPHXEngineLink& engine = phxEngineLink::EngineLink();
  const phxPath::TPHXPathKeyList& keys = FPath->Items();
  if (FUpdatePosition) {
    // Using i + 1 < count means zero or one key draws no line.
    for (int32_t i = 0; i + 1 < keys.GetCount(); ++i)
      engine.DrawLine(keys[i].Position.X, keys[i].Position.Y, keys[i + 1].Position.X, keys[i + 1].Position.Y,
                      0xFFFFFF, 255, 0);
    for (int32_t i = 0; i < keys.GetCount(); ++i)
      engine.DrawCircle(keys[i].Position.X, keys[i].Position.Y, 5, 0x0000FF, 255, 32, PR2D_FILL);
  }
  const TRectf client = GetClientRect();
  GetPivot().Draw(client.Left, client.Top);
  return false;
}

void TPHXImagem::Loaded() {
  TPHXLayerBase::Loaded();
  auto* engine = EngineEX(FEngine);
  // Pictures load eagerly only when the engine is an EngineEX that auto-loads images.
  BindPicture(engine && engine->GetAutoLoadImages());
  if (FPathStatus == psPlaying && !FAutoPlay) FPathStatus = psStop;
  // With no keys this is -1, the value meaning no key is chosen.
  if (FPathStatus == psEnded) FPathSelectedIndex = FPath->Items().GetCount() - 1;
}

void TPHXImagem::FinishOneShot() {
  // Steps the state until GetDone holds, at most one step per key.
  PlayToTheEnd(*FPathState, FPath->Items().GetCount());
  FPathStatus = psEnded;
  SetVisible(true);
  FEngine->ExecuteEvent(this, FOnAnimationEnded);
  // Sets the engine's SetPrecisaSalvar flag when the engine is an EngineEX.
  if (auto* engine = EngineEX(FEngine)) engine->SetPrecisaSalvar(true);
  if (!FUpdatePosition || FPath->Items().GetCount() == 0) return;
  const TVector3f last = FPath->Items()[FPath->Items().GetCount() - 1].Position;
  // The last key's position is a centre, so the layer's top-left is placed half its size back, and
  // then Transform is applied.
  SetLeft(last.X - GetWidth() / 2);
  SetTop(last.Y - GetHeight() / 2);
  Transform();
}

bool TPHXImagem::BeforeSave() {
  bool result = TPHXLayerBase::BeforeSave();
  // Forces a pending countdown out: an FPlayIn of 0 runs out at Update(0), since 0 - 0 is not
  // above 0, unless a modal window holds it.
  if (FPlayIn > 0) {
    FPlayIn = 0;
    Update(0);
    result = true;
  }
  // Runs after the start above, so an image that has just started on a non-looped path is finished
  // as well.
  if (!FPath->GetLooped() && !FPathState->GetDone() && FPathStatus == psPlaying) {
    FinishOneShot();
    result = true;
  }
  return result;
}

void TPHXImagem::Play(float ADelay, bool AWaitDialog) {
  oldLeft = GetLeft();
  oldTop = GetTop();
  Update(0);
  FPathSelectedIndex = -1;
  FPlayIn = ADelay;
  FWaitDialog = AWaitDialog;
  // Even with a delay of 0, StartCountdown runs on the next Update (FPlayIn is 0), resetting the
  // state and applying TimeLoaded. A delay keeps the image hidden until the countdown shows it.
  if (ADelay == 0)
    FPathStatus = psPlaying;
  else
    SetVisible(false);
  zgl::timer_Reset();
}

void TPHXImagem::Stop(bool ASome) {
  FPathStatus = psStop;
  // Turning AutoPlay off outside design mode makes Loaded keep a reloaded image stopped.
  if (!FEngine->DesignMode()) FAutoPlay = false;
  if (FUpdatePosition) {
    // oldLeft and oldTop hold the place stored by Play or by the last start.
    SetLeft(oldLeft);
    SetTop(oldTop);
  }
  if (ASome) SetVisible(false);
  // Also cancels any pending start.
  FPlayIn = -1;
}

void TPHXImagem::Reset() {
  // Keeps the state's time and AutoPlay; only the status and the chosen key change.
  FPathStatus = psStop;
  FPathSelectedIndex = -1;
}

void TPHXImagem::Clear() {
  Reset();
  FPath->Items().Clear();
}

std::unique_ptr<TPHXGuiPolygon> TPHXImagem::GetPolygon() const {
  auto polygon = std::make_unique<TPHXGuiPolygon>();
  const phxPath::TPHXPathKeyList& keys = FPath->Items();
  for (int32_t i = 0; i < keys.GetCount(); ++i) polygon->Add(keys[i].Position.X, keys[i].Position.Y);
  // Key 0 is repeated to close the outline.
  if (keys.GetCount() > 0) polygon->Add(keys[0].Position.X, keys[0].Position.Y);
  return polygon;
}

// ---- clickable path image ----------------------------------------------------------------------

TAnimation::TAnimation(TPHXGuiEngine* AEngine, TPHXContainer* AParent) : TPHXImagem(AEngine, AParent) {
  FCursor = "cursor";
}

void TAnimation::LoadFromStream(TStream& Stream) {
  TPHXImagem::LoadFromStream(Stream);
  // Read after the whole path-image block, matching SaveToStream's order.
  FFocusable = ReadBool(Stream);
}

void TAnimation::SaveToStream(TStream& Stream) {
  TPHXImagem::SaveToStream(Stream);
  WriteBool(Stream, FFocusable);
}

// ---- path layer -------------------------------------------------------------------------------

bool TPHXLayerPath::BeforeSave() {
  bool result = TPHXImagem::BeforeSave();
  // The base has already finished any one-shot path whose state was not done. This catches one
  // whose state is done but whose status is still psPlaying, as in design mode, where the end is
  // never reported.
  if (FPathStatus == psPlaying && !FPath->GetLooped()) {
    FPathSelectedIndex = FPath->Items().GetCount() - 1;
    FPathStatus = psStop;
    // The event fires only when a name is set.
    if (!FOnAnimationEnded.empty()) FEngine->ExecuteEvent(this, FOnAnimationEnded);
    result = true;
  }
  return result;
}

}  // namespace phxHiddenObject

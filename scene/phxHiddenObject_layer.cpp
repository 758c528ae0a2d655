/*
 * Layer pictures for the scene. They read and write their fields by format version, blink, run
 * behaviours, draw with scale, rotation, tint and additive blending, outline their polygon, and
 * pass clicks to the game container. A TPHXLayer owns its behaviours in FBehaviors: a random show
 * and hide, a glow and an alpha pulse. A behaviour may remove itself during Update or Render,
 * which frees it, so the loops run back to front and check the index again. The stream order is
 * the picture, then the layer-base fields, then the behaviours and layer fields. Saving writes
 * every field, and loading reads each field only from the version that has it.
 */
#include "scene/phxHiddenObject_layer.h"

#include "DevuredLib/phxEngineLink.h"
#include "DevuredLib/phxImage.h"
#include "engine/zgl_fx.h"
#include "platform/exception.h"
#include "platform/rounding.h"
#include "scene/phxHiddenObject_random.h"
#include "scene/phxHiddenObject_stream.h"

namespace phxHiddenObject {

using phxClasses::ReadString;
using phxClasses::SameTextAscii;
using phxClasses::WriteWideString;
using phxPath::TPathObject;

namespace {

// A linear path through three alphas: AMin, AMax, AMin, each segment a third of ADuration.
std::unique_ptr<TPathObject> PulsePath(bool ALooped, float ADuration, float AMin, float AMax) {
  // Three keys of ADuration/3 each, so ADuration 3 gives one second per key. Only the colour's
  // alpha varies; the position vectors stay zero.
  auto path = std::make_unique<TPathObject>(ALooped, phxPath::ipLinear);
  const TVector3f zero{0, 0, 0};
  for (float alpha : {AMin, AMax, AMin}) path->AddKey(ADuration / 3, zero, zero, TColor4f{1, 1, 1, alpha});
  // Reset runs after the keys are in place; callers reset again to replay the path.
  path->Reset();
  return path;
}

}  // namespace

// ---- layer base -------------------------------------------------------------------------------

TPHXLayerBase::TPHXLayerBase(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXPicture(AEngine, AParent) {}

void TPHXLayerBase::LoadFromStream(TStream& Stream) {
  TPHXPicture::LoadFromStream(Stream);
  const uint32_t version = Header.Version;
  // Before version 40 the cursor fields sit in TPHXLayer's own block instead: the eye flag in
  // versions 8 to 39, the cursor name in 30 to 39.
  if (version >= 40) {
    FCursorEye = ReadBool(Stream);
    FCursor = ReadString(Stream);
  }
  if (version >= 45) {
    FAfterRender = ReadString(Stream);
    FBeforeRender = ReadString(Stream);
  }
}

// All four fields are written every time, matching the newest layout the loader reads.
void TPHXLayerBase::SaveToStream(TStream& Stream) {
  TPHXPicture::SaveToStream(Stream);
  WriteBool(Stream, FCursorEye);
  WriteWideString(Stream, FCursor);
  WriteWideString(Stream, FAfterRender);
  WriteWideString(Stream, FBeforeRender);
}

void BindPictureByName(TPHXGuiEngine& Engine, TPHXGuiPicture& Picture, bool ALoadMissing) {
  // There is nothing to bind without an image name, and an image already bound is left alone.
  if (Picture.GetImage().empty() || Picture.GetphxImage()) return;
  // Both names are copied first, and the pattern is set again after the image, so the stored
  // pattern survives whatever SetImageName does.
  const std::string imageName = Picture.GetImage();
  const std::string patternName = Picture.GetPattern();
  // The engine loads the image only with ALoadMissing; otherwise the binding needs the image to be
  // present already.
  if (ALoadMissing) Engine.SelectOrLoadImage(imageName);
  Picture.SetImageName(imageName);
  Picture.SetPatternName(patternName);
}

// ---- blinker ----------------------------------------------------------------------------------

void TAutoBlink::Update(float FrameTime) {
  // An inactive blinker just follows the control's own visibility.
  if (!FActive) {
    FVisible = FControl->GetVisible();
    return;
  }
  // During the opening delay the control stays hidden until FDelayTickCount passes FDelay.
  if (FDelayTickCount <= FDelay) {
    FDelayTickCount += FrameTime;
    FVisible = false;
    return;
  }
  FDelayTickCount += FrameTime;
  FTickCount += FrameTime;
  // With FTime 0.5 the control shows while FTickCount is under 0.5 and hides from 0.5 to 1.0. It
  // then stays hidden until FDelayTickCount, which includes the opening delay, passes FDelayFinal.
  // Both counters then reset, so the delay runs again.
  if (FTickCount <= 2 * FTime) {
    FVisible = FTickCount < FTime;
    return;
  }
  FVisible = false;
  if (FDelayTickCount > FDelayFinal) {
    FDelayTickCount = 0;
    FTickCount = 0;
  }
}

void TAutoBlink::LoadFromStream(TStream& Stream) {
  // The blinker has no header of its own, so it uses the owning control's version.
  const uint32_t version = FControl->Header.Version;
  FTime = Stream.ReadValue<float>();
  FActive = ReadBool(Stream);
  // Older data keeps the default delays.
  if (version >= 32) FDelay = Stream.ReadValue<float>();
  if (version >= 33) FDelayFinal = Stream.ReadValue<float>();
}

void TAutoBlink::SaveToStream(TStream& Stream) const {
  Stream.WriteValue<float>(FTime);
  WriteBool(Stream, FActive);
  Stream.WriteValue<float>(FDelay);
  Stream.WriteValue<float>(FDelayFinal);
}

// ---- behaviours -------------------------------------------------------------------------------

void TPHXBehavior::LoadFromStream(TStream& Stream) {
  // The name comes first, then the active flag; subclasses append their fields after calling this.
  FName = ReadString(Stream);
  FActive = ReadBool(Stream);
}

void TPHXBehavior::SaveToStream(TStream& Stream) {
  WriteWideString(Stream, FName);
  WriteBool(Stream, FActive);
}

TPHXBehaviorSomeAparece::TPHXBehaviorSomeAparece(TPHXLayer* ALayer) : TPHXBehavior(ALayer) {
  FName = "Some/Aparece";
  // ClearTickCount flips the state, so construction starts from the opposite of FStatusVisible's
  // default.
  ClearTickCount();
}

// Flips the visibility and picks the length of the new phase. A hidden phase lasts FTimeOff +
// random × FRandomTimeOff: with FTimeOff 2, FRandomTimeOff 3 and a random value of 0.5, that is
// 3.5 seconds.
void TPHXBehaviorSomeAparece::ClearTickCount() {
  if (FStatusVisible) {
    FNextTickCount = SceneRandomFloat() * FRandomTimeOff + FTimeOff;
    FStatusVisible = false;
    FPhxControl->SetVisible(false);
  } else {
    FNextTickCount = SceneRandomFloat() * FRandomTimeOn + FTimeOn;
    FStatusVisible = true;
    FPhxControl->SetVisible(true);
  }
  FTickCount = 0;
}

void TPHXBehaviorSomeAparece::LoadFromStream(TStream& Stream) {
  TPHXBehavior::LoadFromStream(Stream);
  FTimeOff = Stream.ReadValue<float>();
  FTimeOn = Stream.ReadValue<float>();
  FRandomTimeOff = Stream.ReadValue<float>();
  FRandomTimeOn = Stream.ReadValue<float>();
  // SetStartVisible sets the state to the stored flag, and then ClearTickCount flips it. A layer
  // stored as start-visible therefore begins with a hidden phase.
  SetStartVisible(ReadBool(Stream));
  ClearTickCount();
}

void TPHXBehaviorSomeAparece::SaveToStream(TStream& Stream) {
  TPHXBehavior::SaveToStream(Stream);
  Stream.WriteValue<float>(FTimeOff);
  Stream.WriteValue<float>(FTimeOn);
  Stream.WriteValue<float>(FRandomTimeOff);
  Stream.WriteValue<float>(FRandomTimeOn);
  WriteBool(Stream, FStartVisible);
}

void TPHXBehaviorSomeAparece::Update(float FrameTime) {
  if (!FActive) return;
  FTickCount += FrameTime;
  // At most one toggle per frame; time past FNextTickCount is dropped because ClearTickCount
  // resets FTickCount to 0.
  if (FTickCount >= FNextTickCount) ClearTickCount();
}

void TPHXBehaviorSomeAparece::SetTimeOff(float Value) {
  FTimeOff = Value;
  // Each of these setters restarts the phase through ClearTickCount, which also toggles the
  // visibility.
  ClearTickCount();
}

void TPHXBehaviorSomeAparece::SetTimeOn(float Value) {
  FTimeOn = Value;
  ClearTickCount();
}

void TPHXBehaviorSomeAparece::SetRandomTimeOff(float Value) {
  FRandomTimeOff = Value;
  ClearTickCount();
}

void TPHXBehaviorSomeAparece::SetRandomTimeOn(float Value) {
  FRandomTimeOn = Value;
  ClearTickCount();
}

void TPHXBehaviorSomeAparece::SetStartVisible(bool Value) {
  FStartVisible = Value;
  FStatusVisible = Value;
  FPhxControl->SetVisible(Value);
}

void TPHXBehaviorSomeAparece::SetStatusVisible(bool Value) {
  FStatusVisible = Value;
  FPhxControl->SetVisible(Value);
}

TPHXBehaviorGlowAlpha::TPHXBehaviorGlowAlpha(TPHXLayer* ALayer, float ADelay, float ADuration,
                                             int32_t ARepeat, float AMinValue, float AMaxValue)
    : TPHXBehavior(ALayer),
      FMinValue(AMinValue),
      FMaxValue(AMaxValue),
      FDelay(ADelay),
      FRepeatCount(ARepeat) {
  // The glow path never loops by itself; Update replays it while FRepeatCount lasts.
  FPath = PulsePath(false, ADuration, FMinValue, FMaxValue);
  FGlowAlpha = 0;
}

void TPHXBehaviorGlowAlpha::Update(float FrameTime) {
  FTickCount += FrameTime;
  // Time keeps adding up after the delay; the path only starts once the total passes FDelay.
  if (!(FTickCount > FDelay)) return;
  FPath->doMove(FrameTime);
  FGlowAlpha = FPath->Status().GetColor().Alpha;
  if (!FPath->Status().GetDone()) return;
  // With FRepeatCount 2 the pulse plays three times in all, and then the behaviour removes itself.
  if (FRepeatCount <= 0) {
    FPhxControl->RemoveBehavior(this);  // frees this behaviour: nothing may follow
    return;
  }
  FPath->Reset();
  --FRepeatCount;
}

void TPHXBehaviorGlowAlpha::Render() {
  // The current alpha and blending are saved, the layer is drawn a second time, additively, at the
  // glow alpha over its normal drawing, and both values are restored.
  const float alpha = FPhxControl->GetAlpha();
  const bool additive = FPhxControl->GetAdditiveBlending();
  FPhxControl->SetAlpha(FGlowAlpha);
  FPhxControl->SetAdditiveBlending(true);
  FPhxControl->DrawLayer();
  FPhxControl->SetAlpha(alpha);
  FPhxControl->SetAdditiveBlending(additive);
}

TPHXBehaviorAlphaUpDown::TPHXBehaviorAlphaUpDown(TPHXLayer* ALayer, float ADelay, float ADuration, bool ALoop,
                                                 float AMinValue, float AMaxValue)
    : TPHXBehavior(ALayer),
      FDelay(ADelay),
      FLoop(ALoop),
      FMaxValue(AMaxValue),
      FMinValue(AMinValue),
      FDuration(ADuration) {
  // StartBehavior builds the path and clears the counters; loading runs it again with the values
  // it read.
  StartBehavior();
}

void TPHXBehaviorAlphaUpDown::StartBehavior() {
  FPath = PulsePath(FLoop, FDuration, FMinValue, FMaxValue);
  FGlowAlpha = 0;
  FTickCount = 0;
  FHidLayer = false;
}

void TPHXBehaviorAlphaUpDown::LoadFromStream(TStream& Stream) {
  TPHXBehavior::LoadFromStream(Stream);
  FDelay = Stream.ReadValue<float>();
  FLoop = ReadBool(Stream);
  FMinValue = Stream.ReadValue<float>();
  FMaxValue = Stream.ReadValue<float>();
  FDuration = Stream.ReadValue<float>();
  StartBehavior();
}

void TPHXBehaviorAlphaUpDown::SaveToStream(TStream& Stream) {
  TPHXBehavior::SaveToStream(Stream);
  Stream.WriteValue<float>(FDelay);
  WriteBool(Stream, FLoop);
  Stream.WriteValue<float>(FMinValue);
  Stream.WriteValue<float>(FMaxValue);
  Stream.WriteValue<float>(FDuration);
}

void TPHXBehaviorAlphaUpDown::Update(float FrameTime) {
  // An alpha of 0 hides the layer; a layer the pulse itself hid that way keeps pulsing, or a
  // pulse through 0 would leave it hidden for good.
  if ((!FPhxControl->GetVisible() && !FHidLayer) || !FPath) return;
  // The delay is counted only while the guard above lets the update through.
  FTickCount += FrameTime;
  bool finished = false;
  if (FTickCount > FDelay) {
    FPath->doMove(FrameTime);
    FGlowAlpha = FPath->Status().GetColor().Alpha;
    if (FPath->Status().GetDone()) {
      if (FLoop)
        FPath->Reset();
      else
        finished = true;
    }
  }
  // This runs every frame, including the delay, when FGlowAlpha is still 0 from StartBehavior.
  FPhxControl->SetAlpha(FGlowAlpha);
  // Records whether the alpha just set has hidden the layer, for the next frame's guard.
  FHidLayer = !FPhxControl->GetVisible();
  if (finished) FPhxControl->RemoveBehavior(this);  // frees this behaviour: nothing may follow
}

// ---- layer ------------------------------------------------------------------------------------

TPHXLayer::TPHXLayer(TPHXGuiEngine* AEngine, TPHXContainer* AParent) : TPHXLayerBase(AEngine, AParent) {
  // The layer owns its blinker and colour; FAutoBlink and FColor point into them.
  FOwnAutoBlink = std::make_unique<TAutoBlink>(this);
  FAutoBlink = FOwnAutoBlink.get();
  FOwnColor = std::make_unique<phxClasses::TPHXColor>(1.0f, 1.0f, 1.0f, 1.0f);
  FColor = FOwnColor.get();
}

TPHXLayer::~TPHXLayer() = default;

// Erasing destroys the behaviour, so a behaviour calling this on itself must return at once. Only
// the first match goes; a pointer that is not in the list is ignored.
void TPHXLayer::RemoveBehavior(TPHXBehavior* ABehavior) {
  for (auto it = FBehaviors.begin(); it != FBehaviors.end(); ++it) {
    if (it->get() != ABehavior) continue;
    FBehaviors.erase(it);
    return;
  }
}

// A disabled layer does not pass on enter and exit events.
void TPHXLayer::mouseEntered(const phxEvents::TPHXMouseEvent& Event) {
  if (FEnabled) TPHXLayerBase::mouseEntered(Event);
}

void TPHXLayer::mouseExited(const phxEvents::TPHXMouseEvent& Event) {
  if (FEnabled) TPHXLayerBase::mouseExited(Event);
}

void TPHXLayer::LoadFromStream(TStream& Stream) {
  TPHXLayerBase::LoadFromStream(Stream);
  const uint32_t version = Header.Version;
  // A count, then for each behaviour its class name and its own fields.
  const int32_t count = Stream.ReadValue<int32_t>();
  for (int32_t i = 0; i < count; ++i) {
    const std::string className = ReadString(Stream);
    std::unique_ptr<TPHXBehavior> behavior;
    if (className == "TPHXBehaviorSomeAparece")
      behavior = std::make_unique<TPHXBehaviorSomeAparece>(this);
    else if (className == "TPHXBehaviorAlphaUpDown")
      behavior = std::make_unique<TPHXBehaviorAlphaUpDown>(this);
    else  // its block has no stored length, so the rest of the record cannot be found
      throw platform::Exception("Unknown behavior class \"" + className + "\".");
    behavior->LoadFromStream(Stream);
    // Behaviours read from the stream are marked saveable, so they are written back. Those added
    // in code, such as by Glow, are not.
    behavior->SetSaveable(true);
    FBehaviors.push_back(std::move(behavior));
  }
  FLayerOnMousePressed = ReadString(Stream);
  FFocusable = ReadBool(Stream);
  if (version >= 4) FAutoBlink->LoadFromStream(Stream);
  // Versions 8 to 39 kept the cursor-eye flag here, followed by an end byte; from version 40 it is
  // read by the layer base.
  if (version >= 8 && version < 40) {
    FCursorEye = ReadBool(Stream);
    ReadEndByte(Stream);
  }
  if (version >= 12) FColor->LoadFromStream(Stream);
  if (version >= 18) FAdditiveBlending = ReadBool(Stream);
  if (version >= 30 && version < 40) FCursor = ReadString(Stream);
}

void TPHXLayer::SaveToStream(TStream& Stream) {
  TPHXLayerBase::SaveToStream(Stream);
  // The count written first must equal the number of blocks that follow, so unsaveable behaviours
  // are left out of both.
  int32_t saveable = 0;
  for (const auto& behavior : FBehaviors)
    if (behavior->GetSaveable()) ++saveable;
  Stream.WriteValue<int32_t>(saveable);
  for (const auto& behavior : FBehaviors) {
    if (!behavior->GetSaveable()) continue;
    WriteWideString(Stream, behavior->GetClassName());
    behavior->SaveToStream(Stream);
  }
  WriteWideString(Stream, FLayerOnMousePressed);
  WriteBool(Stream, FFocusable);
  FAutoBlink->SaveToStream(Stream);
  FColor->SaveToStream(Stream);
  WriteBool(Stream, FAdditiveBlending);
}

void TPHXLayer::Update(float FrameTime) {
  TPHXLayerBase::Update(FrameTime);
  // A dead layer is hidden and made unfocusable on every update.
  if (GetisDead()) {
    if (GetVisible()) SetVisible(false);
    if (FFocusable) SetFocusable(false);
  }
  FAutoBlink->Update(FrameTime);
  // A positive FTimeToDie counts down. For 0.5 with frames of 0.3 it goes to 0.2, then -0.1, and
  // the layer dies. Zero or below means no timer.
  if (FTimeToDie > 0) {
    FTimeToDie -= FrameTime;
    // A time that lands exactly on 0 would otherwise never count down again.
    if (!(FTimeToDie > 0)) Dead(true);
  }
  // A behaviour removing itself or another one shrinks the vector; checking the index again skips
  // places that no longer exist.
  for (size_t i = FBehaviors.size(); i-- > 0;)
    if (i < FBehaviors.size()) FBehaviors[i]->Update(FrameTime);
  // A centred pivot is worked out again on each update from the image size and both scales: width
  // 200, FScale 1 and FScaleX 0.5 give X 50.
  if (GetPivot().GetCenter() && GetImage().GetphxImage()) {
    GetPivot().SetX(platform::RoundToInt(GetImage().GetWidth() * FScale * FScaleX / 2));
    GetPivot().SetY(platform::RoundToInt(GetImage().GetHeight() * FScale * FScaleY / 2));
  }
}

void TPHXLayer::Render(TPHXGuiRenderer*) {
  // Script hooks run around the drawing, with the behaviours drawn after the layer.
  if (!FBeforeRender.empty()) FEngine->ExecuteEvent(this, FBeforeRender);
  DrawLayer();
  for (size_t i = FBehaviors.size(); i-- > 0;)
    if (i < FBehaviors.size()) FBehaviors[i]->Render();
  if (!FAfterRender.empty()) FEngine->ExecuteEvent(this, FAfterRender);
}

// -1 means draw nothing: there is no image, or the pattern index is out of range. With zero or one
// pattern the result is always 0.
int32_t DrawnPatternOf(TPHXGuiPicture& Picture) {
  phxImage::TPHXImage* image = Picture.GetphxImage();
  if (!image) return -1;
  const int32_t count = image->GetPatterns().GetCount();
  if (count <= 1) return 0;
  const int32_t pattern = Picture.GetphxPattern();
  return pattern >= 0 && pattern < count ? pattern : -1;
}

int32_t TPHXLayerBase::DrawnPattern() const {
  // GetImage is not const, so the const is cast away.
  return DrawnPatternOf(const_cast<TPHXLayerBase*>(this)->GetImage());
}

void TPHXLayer::DrawLayer() { DrawLayerAs({false, 255}); }

void TPHXLayer::DrawLayerAs(const TLayerDrawing& Drawing) {
  // Only the uncentred draw uses the rotating pivot (FX2D_RPIVOT), so only it sets one.
  if (!Drawing.Centred)
    zgl::fx2d_SetRotatingPivot(static_cast<float>(GetPivot().GetX()), static_cast<float>(GetPivot().GetY()));
  phxImage::TPHXImage* image = GetImage().GetphxImage();
  const int32_t pattern = DrawnPattern();
  if (!image || pattern < 0) return;
  const TRectf client = GetClientRect();
  const float centreX = client.Left + GetWidth() * FScale / 2;
  const float centreY = client.Top + GetHeight() * FScale / 2;
  const int32_t alpha = platform::RoundToInt(GetFinalAlpha() * 255);
  // With blinking active, the layer is drawn only in the blinker's visible phase and while the
  // layer is visible. Without blinking, visibility is not checked here.
  if (!FAutoBlink->GetActive() || (FAutoBlink->GetVisible() && GetVisible())) {
    const phxImage::TDrawEffect effect = FAdditiveBlending ? phxImage::dfADD : phxImage::dfNormal;
    // The centred draw uses white instead of the layer's tint.
    if (Drawing.Centred)
      image->Draw(centreX, centreY, pattern, FScale, FRotation, alpha, 0xFFFFFF, false, effect, zgl::FX_BLEND,
                  FScaleX, FScaleY);
    else
      image->Draw(client.Left, client.Top, pattern, FScale, FRotation, alpha, FColor->GetColorRGB(), true,
                  effect, zgl::FX_BLEND | zgl::FX2D_RPIVOT, FScaleX, FScaleY);
  }
  // In cheat mode, patterns whose name contains "nota" get a blue white-effect overlay at
  // CheatAlpha times the final alpha; DrawLayer passes 255. This draws even while blinking hides
  // the layer.
  auto* container = dynamic_cast<TPHXGameContainerEX*>(FParent);
  if (container && container->GetCheatMode() && GetVisible() &&
      GetImage().GetPattern().find("nota") != std::string::npos) {
    image->Draw(centreX, centreY, pattern, FScale, FRotation,
                platform::RoundToInt(GetFinalAlpha() * Drawing.CheatAlpha), 0x0000FF, false,
                phxImage::dfWhite, zgl::FX_BLEND, 1, 1);
  }
}

void DrawPolygonLines(const TPHXGuiPolygon& Polygon, uint32_t Color) {
  const int32_t count = Polygon.GetSize();
  phxEngineLink::TPHXEngineLink& engine = phxEngineLink::EngineLink();
  for (int32_t i = 0; i < count; ++i) {
    const TVector2f a = Polygon.GetPoint(i);
    // The modulo joins the last point back to the first, closing the outline.
    const TVector2f b = Polygon.GetPoint((i + 1) % count);
    engine.DrawLine(a.X, a.Y, b.X, b.Y, Color, 255, 0);
  }
}

bool TPHXLayer::DrawOutline(uint32_t Color) { return DrawPolygonOutline(GetWorldPolygon(), Color); }

bool DrawPolygonOutline(const TPHXGuiPolygon& Polygon, uint32_t Color) {
  const int32_t count = Polygon.GetSize();
  // With fewer than three points nothing is drawn and the result is false.
  if (count < 3) return false;
  DrawPolygonLines(Polygon, Color);
  phxEngineLink::TPHXEngineLink& engine = phxEngineLink::EngineLink();
  for (int32_t i = 0; i < count; ++i) {
    const TVector2f p = Polygon.GetPoint(i);
    // A red 5 × 5 marker on each vertex, offset by (-2, -1).
    engine.DrawRect(p.X - 2, p.Y - 1, 5, 5, 0xFF0000, 255, PR2D_FILL);
  }
  return true;
}

bool TPHXLayer::DrawFoco() { return DrawOutline(0x0000FF); }

bool TPHXLayer::DrawSelection() {
  if (!DrawOutline(0xFFFF00)) return false;
  const TRectf client = GetClientRect();
  GetPivot().Draw(client.Left, client.Top);
  return true;
}

void TPHXLayer::mousePressed(const phxEvents::TPHXMouseEvent& Event) {
  TPHXLayerBase::mousePressed(Event);
  if (!FEnabled) return;
  // Only an answer of 1 from the script counts as a valid click for the game container.
  const int32_t answer = FEngine->ExecuteEvent(this, FLayerOnMousePressed);
  if (answer != 1) return;
  if (auto* container = dynamic_cast<TPHXGameContainerEX*>(FParent)) container->ClicouAlgoValido();
}

void TPHXLayer::Loaded() {
  TPHXLayerBase::Loaded();
  // After loading, the image is bound, and loaded first if it is missing.
  BindPicture(true);
}

void TPHXLayer::Glow(int32_t ARepeat) {
  // ARepeat is passed as the glow's delay in seconds and the repeat count is 0. After that delay,
  // one pulse from alpha 0 to 1 and back plays over one second, and then the behaviour removes
  // itself. It is not saveable.
  FBehaviors.push_back(
      std::make_unique<TPHXBehaviorGlowAlpha>(this, static_cast<float>(ARepeat), 1.0f, 0, 0.0f, 1.0f));
}

TPHXGameContainer* TPHXLayer::GetContainer() const {
  const TPHXContainer* parent = FParent;
  // Checks the parent and at most two further ancestors.
  for (int level = 0; level < 3 && parent; ++level, parent = parent->GetParent())
    if (auto* container = dynamic_cast<const TPHXGameContainer*>(parent))
      return const_cast<TPHXGameContainer*>(container);
  return nullptr;
}

namespace {

// The current pattern's size; the whole image's without patterns; 0 x 0 without an image or for
// an index outside the patterns.
TVector2i PatternSize(TPHXGuiPicture& Picture) {
  phxImage::TPHXImage* image = Picture.GetphxImage();
  if (!image) return {0, 0};
  const int32_t count = image->GetPatterns().GetCount();
  if (count == 0) return {image->GetWidth(), image->GetHeight()};
  const int32_t index = Picture.GetphxPattern();
  if (index < 0 || index >= count) return {0, 0};
  const phxImage::TPHXPattern& pattern = image->GetPatterns()[index];
  return {pattern.Width, pattern.Height};
}

}  // namespace

// GetImage is not const, so the const is cast away.
int32_t TPHXLayer::GetLayerWidth() const { return PatternSize(const_cast<TPHXLayer*>(this)->GetImage()).X; }

int32_t TPHXLayer::GetLayerHeight() const { return PatternSize(const_cast<TPHXLayer*>(this)->GetImage()).Y; }

}  // namespace phxHiddenObject

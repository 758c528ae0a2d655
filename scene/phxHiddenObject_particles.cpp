/*
 * Scene controls that play particle effects from the engine's pools. TPHXParticle takes a system
 * of the effect "sparkle<TipoParticula>" from the engine's manager. TPHXLayerParticle takes one by
 * name from the manual manager, starts it after an FPlayIn countdown, runs it at FSpeed and fires
 * OnParticleEnded when it dies. TPHXSparkle restarts it WaitTime seconds after each death.
 * TPHXSparkleNew follows its owner's visibility, and TPHXSparkleSuper is shown or hidden by a
 * condition object and acts on release. A pooled system may be handed to another holder, so each
 * holder checks that it is alive and of its own effect before keeping its pointer. Each
 * LoadFromStream reads the base block first, and SaveToStream writes in the same order.
 */
#include "scene/phxHiddenObject_particles.h"

#include "DevuredLib/phxEngineLink.h"
#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxImage.h"
#include "engine/zgl_timers.h"
#include "platform/rounding.h"
#include "scene/phxHiddenObject_engine.h"
#include "scene/phxHiddenObject_game.h"
#include "scene/phxHiddenObject_random.h"
#include "scene/phxHiddenObject_sceneplay.h"
#include "scene/phxHiddenObject_stream.h"

namespace phxHiddenObject {

using phxClasses::ReadString;
using phxClasses::SameTextAscii;
using phxClasses::WriteWideString;

namespace {

// Deactivated and dead: the manager takes the system back at its next update.
void KillSystem(TPHXParticleSystem& System) {
  System.setActive(false);
  System.SetAlive(false);
}

// Out of sight until the layer's next update places it.
constexpr TVector3f kOutOfSight{-1000, -1000, 1};
// The end byte of the particle layer's block: the letter "t".
constexpr uint8_t kParticleLayerEnd = 0x74;
// Conditions are checked when more than this many seconds have gathered.
constexpr float kConditionInterval = 0.5f;

}  // namespace

// ---- plain particle control -------------------------------------------------------------------

TPHXParticle::TPHXParticle(TPHXGuiEngine* AEngine, TPHXContainer* AParent) : TPHXControl(AEngine, AParent) {}

void TPHXParticle::LoadFromStream(TStream& Stream) {
  TPHXControl::LoadFromStream(Stream);
  FTipoParticula = Stream.ReadValue<int32_t>();
  // Going through the setter takes a system of the effect just read; assigning the field alone
  // would leave FSystem unchanged.
  SetTipoParticula(FTipoParticula);
}

void TPHXParticle::SaveToStream(TStream& Stream) {
  TPHXControl::SaveToStream(Stream);
  Stream.WriteValue<int32_t>(FTipoParticula);
}

void TPHXParticle::SetTipoParticula(int32_t Value) {
  // The system taken before ends now: the pool would otherwise lose it until its effect ended.
  if (HoldsOwnSystem()) KillSystem(*FSystem);
  // Dropped even when not killed: a system that is no longer this control's belongs to someone
  // else, and killing it would end their effect.
  FSystem = nullptr;
  FTipoParticula = Value;
  TPHXGuiEngineEX* engine = EngineEX(FEngine);
  // Without the extended engine there is no manager, so the control stays without a system.
  if (!engine) return;
  phxParticle::TPHXParticleEffect* effect =
      engine->GetParticles()->GetEffects()->Find("sparkle" + std::to_string(Value));
  if (!effect || !engine->GetParticles()->AddSystem(effect, FSystem) || !FSystem) return;
  const std::string imageName = ParticleImageName(*effect);
  phxImage::TPHXImage* image = engine->GetImages() ? engine->GetImages()->Find(imageName) : nullptr;
  // An image that is not loaded yet is loaded by the game and looked up again. If it is still
  // missing, the system keeps whatever texture it had.
  if (!image && engine->GetHOGame() && engine->GetHOGame()->CarregaImagem(imageName) && engine->GetImages())
    image = engine->GetImages()->Find(imageName);
  if (image) FSystem->SetTexture(image->GetTexture());
}

bool TPHXParticle::HoldsOwnSystem() const {
  // The name is compared without regard to ASCII case, so "Sparkle3" still counts as this
  // control's effect.
  return FSystem && FSystem->GetAlive() &&
         SameTextAscii(FSystem->GetEffectName(), "sparkle" + std::to_string(FTipoParticula));
}

void TPHXParticle::Update(float FrameTime) {
  TPHXControl::Update(FrameTime);
  // A system that ended went back to the pool and may be another's now.
  if (!HoldsOwnSystem()) FSystem = nullptr;
  if (!FSystem) return;
  FSystem->Update(FrameTime);
  // Placed at the control's top-left corner, the same point where DrawSign centres its circles.
  FSystem->SetPosition({GetLeft(), GetTop(), 1});
}

void TPHXParticle::DrawSign(uint32_t Color) {
  phxEngineLink::TPHXEngineLink& engine = phxEngineLink::EngineLink();
  const TRectf client = GetClientRect();
  engine.DrawCircle(client.Left, client.Top, 20, Color, 255, 32, 0);
  engine.DrawCircle(client.Left, client.Top, 20, Color, 100, 32, PR2D_FILL);
}

void TPHXParticle::Render(TPHXGuiRenderer* Renderer) {
  TPHXControl::Render(Renderer);
  if (FVisible && FSystem) FSystem->Render(nullptr);
  if (FEngine->DesignMode()) DrawSign(0x00FF00);
}

bool TPHXParticle::DrawFoco() {
  DrawSign(0x0000FF);
  return true;
}

bool TPHXParticle::DrawSelection() {
  DrawSign(0xFF0000);
  return true;
}

// ---- particle layer ---------------------------------------------------------------------------

TPHXLayerParticle::TPHXLayerParticle(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TDragableObject(AEngine, AParent) {
  SetAutoPlay(true);
  SetWidth(20);
  SetHeight(20);
  // With the 20x20 size just set, both offsets are RoundToInt(10), which puts the emission point
  // at the centre.
  FParticleX = platform::RoundToInt(GetWidth() / 2);
  FParticleY = platform::RoundToInt(GetHeight() / 2);
  SetFocusable(false);
}

TPHXLayerParticle::~TPHXLayerParticle() {
  // The system is killed only while it still plays this layer's effect; otherwise the pool has
  // handed it on, and killing it would end another holder's effect.
  if (!FParticle || !SameTextAscii(FParticle->GetEffectName(), FParticleName)) return;
  KillSystem(*FParticle);
  FParticle->GetParticles().Clear();
}

void TPHXLayerParticle::SetVisible(bool AValue) {
  TDragableObject::SetVisible(AValue);
  // Stop also cancels any pending countdown and, outside design mode, clears AutoPlay.
  if (!AValue) Stop();
}

void TPHXLayerParticle::LoadFromStream(TStream& Stream) {
  TDragableObject::LoadFromStream(Stream);
  FParticleX = Stream.ReadValue<int32_t>();
  FParticleY = Stream.ReadValue<int32_t>();
  FParticleName = ReadString(Stream);
  FAutoPlay = ReadBool(Stream);
  FOnParticleEnded = ReadString(Stream);
  FSpeed = Stream.ReadValue<float>();
  // The end byte is read before the effect starts, so the stream is left at the next record
  // whatever SetParticleName does.
  ReadEndByte(Stream);
  // An auto-playing layer takes its system now. It is active because FAutoPlay is true, but out of
  // sight until the next update places it.
  if (FAutoPlay) SetParticleName(FParticleName);
}

void TPHXLayerParticle::SaveToStream(TStream& Stream) {
  TDragableObject::SaveToStream(Stream);
  Stream.WriteValue<int32_t>(FParticleX);
  Stream.WriteValue<int32_t>(FParticleY);
  WriteWideString(Stream, FParticleName);
  WriteBool(Stream, FAutoPlay);
  WriteWideString(Stream, FOnParticleEnded);
  Stream.WriteValue<float>(FSpeed);
  Stream.WriteValue<uint8_t>(kParticleLayerEnd);
}

void TPHXLayerParticle::EndSystem() {
  if (FParticle) KillSystem(*FParticle);
  FParticle = nullptr;
}

void TPHXLayerParticle::PlaceSystem() {
  // The offset is relative to the layer; for example, ParticleX 10 with Left 200 gives x 210.
  FParticle->SetPosition({FParticleX + GetLeft(), FParticleY + GetTop(), 1});
}

void TPHXLayerParticle::SetParticleName(const std::string& Value) {
  FParticleName = Value;
  EndSystem();
  if (TPHXGuiEngineEX* engine = EngineEX(FEngine))
    FParticle = engine->AdicionaParticulaManual(Value, FParticleX + GetLeft(), FParticleY + GetTop());
  if (!FParticle) return;
  // A layer that is not auto-playing keeps its system idle until a Play countdown runs out.
  FParticle->setActive(FAutoPlay);
  // The position given to AdicionaParticulaManual is overridden here, so nothing shows before the
  // first update.
  FParticle->SetPosition(kOutOfSight);
}

void TPHXLayerParticle::Play(float ADelay) {
  FPlayIn = ADelay;
  SetEnabled(true);
  // FPlayNow lets the countdown run even if the layer is disabled again before it ends.
  FPlayNow = true;
  SetVisible(true);
  zgl::timer_Reset();
}

void TPHXLayerParticle::Stop() {
  if (FParticle) FParticle->setActive(false);
  // In design mode AutoPlay is kept, so stopping a preview does not change the saved setting.
  if (!FEngine->DesignMode()) SetAutoPlay(false);
  FEnded = true;
  FPlayIn = -1;
  zgl::timer_Reset();
}

void TPHXLayerParticle::SetAutoPlay(bool Value) {
  FAutoPlay = Value;
  if (!FParticle) return;
  if (Value) {
    // Play(0) restarts at the next update: FPlayIn 0 drops below zero at once, and SetParticleName
    // there replaces the current system.
    Play(0);
  } else {
    FParticle->Reset();
    FParticle->setActive(false);
  }
}

void TPHXLayerParticle::Update(float FrameTime) {
  TDragableObject::Update(FrameTime);
  if (FParticle) PlaceSystem();
  // The countdown runs only while a start is pending (FPlayIn at or above 0), the layer is enabled
  // or forced by Play, and it is visible. For example, Play(0.25) with 0.1-second frames gives
  // 0.15, then 0.05, then -0.05, so the effect starts on the third frame.
  if (FPlayIn >= 0 && (FEnabled || FPlayNow) && FVisible) {
    FPlayIn -= FrameTime;
    if (FPlayIn < 0) {
      FPlayNow = false;
      FPlayIn = -1;
      // A fresh system is taken, and the one held before ends.
      SetParticleName(FParticleName);
      if (FParticle) {
        PlaceSystem();
        // An endless effect plays on by itself.
        if (FParticle->GetEffect() && FParticle->GetEffect()->GetEmissionRepeats() == 0) FAutoPlay = true;
        FEnded = false;
        SetVisible(true);
        FParticle->setActive(true);
      }
    }
  }
  if (!FParticle) return;
  // A hidden layer's system is only deactivated; it is still updated below, so it can die and its
  // ending can be reported.
  if (!FVisible) FParticle->setActive(false);
  // Speed scales time: Speed 2 with a 0.016-second frame advances the system by 0.032.
  FParticle->Update(FrameTime * FSpeed);
  FParticle->SetAlpha(FAlpha);
  if (FParticle->GetAlive()) return;
  // Forgotten before the event runs: the script may start the next effect.
  FParticle = nullptr;
  // In design mode the ending is not reported, so editing runs no scripts.
  if (!FEngine->DesignMode()) FEngine->ExecuteEvent(this, FOnParticleEnded);
}

void TPHXLayerParticle::DrawDesignBox(uint32_t FillColor, uint32_t LineColor, const std::u16string& Text,
                                      uint32_t TextColor) {
  phxEngineLink::TPHXEngineLink& engine = phxEngineLink::EngineLink();
  const TRectf client = GetClientRect();
  engine.DrawRect(client.Left, client.Top, GetWidth(), GetHeight(), FillColor, 180, PR2D_FILL);
  engine.DrawRect(client.Left, client.Top, GetWidth(), GetHeight(), LineColor, 255, 0);
  phxFont::TPHXFontList* fonts = FEngine->GetFonts();
  // Without any font the box is drawn without its label.
  if (!fonts || fonts->GetCount() == 0) return;
  phxFont::TPHXFont* font = fonts->GetItem(0);
  // The label is centred in the box; a text 8 wide in a 20-wide box starts at Left + 6.
  const float x = client.Left + (GetWidth() - font->TextWidth(Text)) / 2;
  const float y = client.Top + (GetHeight() - font->TextHeight(Text, 0)) / 2;
  // The colour is unpacked as 0xRRGGBB into channels from 0 to 1; 0xFFFFFF gives 1, 1, 1.
  const TColor4f color = {((TextColor >> 16) & 0xFF) / 255.0f, ((TextColor >> 8) & 0xFF) / 255.0f,
                          (TextColor & 0xFF) / 255.0f, 1};
  font->TextOut(x, y, Text, color);
}

void TPHXLayerParticle::Render(TPHXGuiRenderer* Renderer) {
  TDragableObject::Render(Renderer);
  if (FEngine->DesignMode()) DrawDesignBox(0xABCDEF, 0xABCDEF, u"P", 0x000000);
  if (!FParticle) return;
  FParticle->Render(nullptr);
  // The pool handed the system to another effect.
  if (!SameTextAscii(FParticle->GetEffectName(), FParticleName)) FParticle = nullptr;
}

bool TPHXLayerParticle::BeforeSave() {
  bool result = TDragableObject::BeforeSave();
  if (FParticle && FParticle->GetAlive() && FParticle->GetEffect() &&
      FParticle->GetEffect()->GetEmissionRepeats() > 0) {
    // The ending is told here, once: the system is forgotten, so no later update tells it again.
    EndSystem();
    if (!FOnParticleEnded.empty()) FEngine->ExecuteEvent(this, FOnParticleEnded);
    result = true;
  }
  // Endless or dead systems are also ended here, but without the event, and the result keeps the
  // base value.
  EndSystem();
  return result;
}

// ---- numbered sparkle -------------------------------------------------------------------------

TPHXSparkle::TPHXSparkle(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXLayerParticle(AEngine, AParent) {
  // Each sparkle takes the next number from the shared counter; the number is the label of its
  // design box.
  SparkleIndex = ++TotalSparkles;
  SetWidth(20);
  SetHeight(20);
  SetFocusable(false);
  // SceneRandom(400) / 100 + 2 sets the wait; for example, a draw of 150 gives 3.5 seconds.
  FWaitTime = SceneRandom(400) / 100.0f + 2;
  FParticleName = "sparkle";
  // The empty name clears the owner and leaves the default name unchanged.
  SetAttachedTo("");
  FDragable = false;
}

void TPHXSparkle::LoadFromStream(TStream& Stream) {
  TPHXLayerParticle::LoadFromStream(Stream);
  FWaitTime = Stream.ReadValue<float>();
  FAttachedTo = ReadString(Stream);
  ReadEndByte(Stream);
  // The owner is looked up in the scene root by the name just read, and the sparkle is renamed
  // after it.
  SetAttachedTo(FAttachedTo);
}

void TPHXSparkle::SaveToStream(TStream& Stream) {
  TPHXLayerParticle::SaveToStream(Stream);
  Stream.WriteValue<float>(FWaitTime);
  WriteWideString(Stream, FAttachedTo);
  Stream.WriteValue<uint8_t>(1);
}

void TPHXSparkle::SetAttachedTo(const std::string& Value) {
  FAttachedTo = Value;
  TPHXContainer* root = FEngine->GetRoot();
  // An empty name or a missing root leaves the sparkle without an owner, so nothing hides it.
  FAttachedToControl = !Value.empty() && root ? root->ComponentByName(Value) : nullptr;
  // For example, owner "key" renames the sparkle "sparklekey".
  if (!Value.empty()) SetName("sparkle" + Value);
}

void TPHXSparkle::Update(float FrameTime) {
  TPHXLayerParticle::Update(FrameTime);
  // The countdown is re-armed in the same update in which the last system died: an idle, visible
  // sparkle with no system waits WaitTime, for example 3 seconds, and then its effect starts
  // again.
  if (FPlayIn == -1 && !FParticle && FVisible) FPlayIn = FWaitTime;
}

bool TPHXSparkle::HiddenByOwner() const {
  if (!FAttachedToControl) return false;
  if (!FAttachedToControl->GetVisible()) return true;
  // Only draggable owners can be carried, so other owners are checked for selection alone.
  auto* dragable = dynamic_cast<TDragableObject*>(FAttachedToControl);
  return (dragable && dragable->GetSendoArrastado()) || TScenePlay(FEngine).IsSelected(FAttachedToControl);
}

void TPHXSparkle::RenderSparkle(uint32_t FillColor, uint32_t LineColor) {
  if (FEngine->DesignMode())
    DrawDesignBox(FillColor, LineColor, phxClasses::Utf8ToUtf16(std::to_string(SparkleIndex)), 0xFFFFFF);
  // The design box is drawn even while the owner hides the sparkle; the draggable base's Render is
  // not called, so no picture is drawn.
  if (FEnabled && FVisible && !HiddenByOwner() && FParticle) FParticle->Render(nullptr);
}

void TPHXSparkle::Render(TPHXGuiRenderer*) { RenderSparkle(0xBB0000, 0xBB0000); }

// ---- hint sparkle -----------------------------------------------------------------------------

TPHXSparkleNew::TPHXSparkleNew(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXSparkle(AEngine, AParent) {
  // Overwrites the number TPHXSparkle took; TotalSparkles still advanced, so the two counters
  // number their kinds separately.
  SparkleIndex = ++TotalSparklesNew;
}

void TPHXSparkleNew::LoadFromStream(TStream& Stream) {
  TPHXSparkle::LoadFromStream(Stream);
  const uint32_t version = Header.Version;
  FHintPos = Stream.ReadValue<int32_t>();
  // Older records leave the defaults in place; a version 48 record reads only HintPos, so Active
  // stays true and the strings stay empty.
  if (version >= 49) FActive = ReadBool(Stream);
  if (version >= 57) FItemInventario = ReadString(Stream);
  if (version >= 61) FItemNaCena = ReadString(Stream);
  if (version >= 62) FOnHint = ReadString(Stream);
}

void TPHXSparkleNew::SaveToStream(TStream& Stream) {
  TPHXSparkle::SaveToStream(Stream);
  Stream.WriteValue<int32_t>(FHintPos);
  WriteBool(Stream, FActive);
  WriteWideString(Stream, FItemInventario);
  WriteWideString(Stream, FItemNaCena);
  WriteWideString(Stream, FOnHint);
}

void TPHXSparkleNew::Update(float FrameTime) {
  TPHXSparkle::Update(FrameTime);
  TPHXControl* owner = FAttachedToControl;
  // Without an owner, the sparkle's visibility is left as it is.
  if (!owner) return;
  // Shown while the owner is shown and the sparkle active, and while an owning layer (drop targets
  // are layers too) takes the mouse; the visibility changes once, to its outcome.
  bool shown = owner->GetVisible() && FActive;
  if (auto* layer = dynamic_cast<TPHXLayer*>(owner)) shown = shown && layer->GetFocusable();
  if (shown != FVisible) SetVisible(shown);
}

void TPHXSparkleNew::Render(TPHXGuiRenderer*) { RenderSparkle(0x89C564, 0x62FF00); }

// ---- clickable sparkle ------------------------------------------------------------------------

namespace {

void ReadNames(TStream& Stream, std::vector<std::string>& Names) {
  const int32_t count = Stream.ReadValue<int32_t>();
  // The count is read as int32; a count of zero or less reads no names.
  for (int32_t i = 0; i < count; ++i) Names.push_back(ReadString(Stream));
}

void WriteNames(TStream& Stream, const std::vector<std::string>& Names) {
  Stream.WriteValue<int32_t>(static_cast<int32_t>(Names.size()));
  for (const std::string& name : Names) WriteWideString(Stream, name);
}

}  // namespace

void TPHXSparkleSuperCondicoes::LoadFromStream(TStream& Stream) {
  ReadNames(Stream, FItemsInventario);
  ReadNames(Stream, FItemsNaCena);
  // Records older than 78 leave the variable list as it was.
  if (FSparkle->Header.Version >= 78) ReadNames(Stream, FVariaveisIntegerValendoZero);
}

void TPHXSparkleSuperCondicoes::SaveToStream(TStream& Stream) const {
  WriteNames(Stream, FItemsInventario);
  WriteNames(Stream, FItemsNaCena);
  WriteNames(Stream, FVariaveisIntegerValendoZero);
}

void TPHXSparkleSuperCondicoes::VerificaCondicoes(float MoveCount) {
  FTickCount += MoveCount;
  // Frame times add up; with 0.2-second frames the sum is 0.2, 0.4, 0.6, so the check runs on the
  // third frame, and the sum restarts at 0, dropping the extra 0.1.
  if (!(FTickCount > kConditionInterval)) return;
  FTickCount = 0;
  TPHXGuiEngine* engine = FSparkle->GetEngine();
  // Scene items take precedence: when any are listed, the variable list is not consulted.
  if (!FItemsNaCena.empty()) {
    TPHXContainer* root = engine->GetRoot();
    for (const std::string& name : FItemsNaCena) {
      TPHXControl* item = root ? root->ComponentByName(name) : nullptr;
      if (item && item->GetVisible() && item->GetFocusable()) {
        FSparkle->SetVisible(true);
        return;
      }
    }
    FSparkle->SetVisible(false);
    return;
  }
  auto* engineEX = EngineEX(engine);
  if (!engineEX) return;
  // Variables can only hide the sparkle, never show it, and ItemsInventario is not checked here.
  for (const std::string& name : FVariaveisIntegerValendoZero) {
    if (engineEX->getInteger(name, 0)->GetValue() != 0) {
      FSparkle->SetVisible(false);
      return;
    }
  }
}

TPHXSparkleSuper::TPHXSparkleSuper(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXSparkle(AEngine, AParent), FCondicoes(std::make_unique<TPHXSparkleSuperCondicoes>(this)) {
  // Focusable, unlike the other sparkles, so it receives the mouse events that mouseReleased
  // handles.
  SetFocusable(true);
  SetCursor("lupa");
}

TPHXSparkleSuper::~TPHXSparkleSuper() = default;

void TPHXSparkleSuper::LoadFromStream(TStream& Stream) {
  TPHXSparkle::LoadFromStream(Stream);
  const uint32_t version = Header.Version;
  FActive = ReadBool(Stream);
  FCondicoes->LoadFromStream(Stream);
  if (version >= 79) FBlackBarText = ReadString(Stream);
  if (version >= 83) FLevelToLoad = ReadString(Stream);
  if (version >= 85) FPopUp = ReadString(Stream);
}

void TPHXSparkleSuper::SaveToStream(TStream& Stream) {
  TPHXSparkle::SaveToStream(Stream);
  WriteBool(Stream, FActive);
  FCondicoes->SaveToStream(Stream);
  WriteWideString(Stream, FBlackBarText);
  WriteWideString(Stream, FLevelToLoad);
  WriteWideString(Stream, FPopUp);
}

void TPHXSparkleSuper::Update(float FrameTime) {
  TPHXSparkle::Update(FrameTime);
  // Conditions are checked only while the sparkle is visible, so once hidden here it stays hidden
  // until something else shows it.
  if (FVisible) FCondicoes->VerificaCondicoes(FrameTime);
}

void TPHXSparkleSuper::mouseReleased(const phxEvents::TPHXMouseEvent& Event) {
  TPHXSparkle::mouseReleased(Event);
  if (!FBlackBarText.empty())
    if (TPHXGameContainer* container = GetContainer()) container->BlackHint(FBlackBarText, -1);
  TPHXGuiEngineEX* engine = EngineEX(FEngine);
  // Without the extended engine, only the hint bar has been shown; with it, a listed scene request
  // and a listed pop-up are both made.
  if (!engine) return;
  if (!FLevelToLoad.empty()) engine->SetLevelToLoad(FLevelToLoad);
  if (!FPopUp.empty()) engine->ShowPopUp(FPopUp);
}

}  // namespace phxHiddenObject

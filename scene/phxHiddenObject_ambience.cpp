/*
 * Keeps one ambient sound playing while the control is active. Update asks the extended engine to
 * play it once FStreamIndex is -1 and stores the returned index, so later updates leave it alone.
 * SetVolume sets the index back to -1, which makes the next active update start the sound again.
 * SetActive(false) levels a playing sound down through Stop. In design mode the control draws a
 * small labelled box so it can be found and picked.
 */
#include "scene/phxHiddenObject_ambience.h"

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxEngineLink.h"
#include "DevuredLib/phxFont.h"
#include "scene/phxHiddenObject_engine.h"

namespace phxHiddenObject {

TPHXSFXAmbience::TPHXSFXAmbience(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXControl(AEngine, AParent) {
  FStreamIndex = -1;
  SetLeft(1300);
  SetTop(10);
  SetVolume(100);
}

void TPHXSFXAmbience::LoadFromStream(TStream& Stream) {
  TPHXControl::LoadFromStream(Stream);
  FSfxName = phxClasses::ReadString(Stream);
  // The volume is assigned directly rather than through SetVolume, so loading does not reset
  // FStreamIndex.
  FVolume = Stream.ReadValue<float>();
  const bool active = Stream.ReadValue<uint8_t>() != 0;
  // Goes through SetActive so that a false flag in the stream also levels down a sound that is
  // already playing.
  SetActive(active);
}

void TPHXSFXAmbience::SaveToStream(TStream& Stream) {
  TPHXControl::SaveToStream(Stream);
  phxClasses::WriteWideString(Stream, FSfxName);
  Stream.WriteValue<float>(FVolume);
  Stream.WriteValue<uint8_t>(FActive ? 1 : 0);
}

void TPHXSFXAmbience::Update(float FrameTime) {
  TPHXControl::Update(FrameTime);
  TPHXGuiEngineEX* engine = EngineEX(FEngine);
  // With no extended engine nothing starts, and the check runs again on the next update.
  if (FActive && FStreamIndex == -1 && engine)
    FStreamIndex = engine->PlaySomAmbiente(FSfxName, 0, FVolume, true);
}

void TPHXSFXAmbience::Render(TPHXGuiRenderer* Renderer) {
  TPHXControl::Render(Renderer);
  TPHXGuiEngineEX* engine = EngineEX(FEngine);
  if (engine && engine->GetDesignMode()) DrawSelection();
}

bool TPHXSFXAmbience::DrawFoco() {
  DrawSelection();
  // Focus is drawn the same way as selection, and false is returned either way.
  return false;
}

bool TPHXSFXAmbience::DrawSelection() {
  phxEngineLink::TPHXEngineLink& engine = phxEngineLink::EngineLink();
  const float x = GetLeft(), y = GetTop();
  // A filled 30x30 box with an outline of the same size is drawn at the control's position; the
  // "SFX" text uses only the first font, and only if the font list has any entries.
  engine.DrawRect(x, y, 30, 30, 0xCCCCFF, 255, PR2D_FILL);
  engine.DrawRect(x, y, 30, 30, 0xFFFFFF, 255, PR2D_SMOOTH);
  phxFont::TPHXFontList* fonts = FEngine->GetFonts();
  if (fonts && fonts->GetCount() > 0) fonts->GetItem(0)->TextOut(x + 2, y + 10, u"SFX");
  return false;
}

void TPHXSFXAmbience::SetActive(bool Value) {
  FActive = Value;
  // The index is not reset here, so setting the control active again does not restart the sound
  // until SetVolume sets the index back to -1.
  if (!Value && FStreamIndex != -1) Stop(false);
}

void TPHXSFXAmbience::Stop(bool) {
  // Plays the same name at volume 0 instead of stopping a stream by index, so FStreamIndex keeps
  // its value.
  if (TPHXGuiEngineEX* engine = EngineEX(FEngine)) engine->PlaySomAmbiente(FSfxName, 0, 0, true);
}

void TPHXSFXAmbience::SetVolume(float Value) {
  FVolume = Value;
  FStreamIndex = -1;
}

}  // namespace phxHiddenObject

/*
 * Wraps fonts, pictures and animations for controls so they can be referred to by name, saved as
 * names and resolved against the engine's loaded resource lists. Each wrapper keeps a name and a
 * resolved object side by side: setting a name looks up the object, and setting an object records
 * its name. Draw calls either skip drawing or retry the lookup when the object is missing. Loading
 * reads the names, lets the engine note them and load missing ones, then resolves them; when the
 * engine has no list yet, the name is kept and resolution is skipped.
 */
#include "DevuredLib/phxGuiEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "DevuredLib/phxEngineLink.h"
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

// ---- TPHXGuiFont ------------------------------------------------------------------------------

namespace {
TColor4f OpaqueOf(uint32_t Color, float Alpha) {
  // Turns a packed RGB color into 0..1 channels, with the alpha supplied separately; a channel of
  // 255 becomes 1.0.
  return {GetRValue(Color) / 255.0f, GetGValue(Color) / 255.0f, GetBValue(Color) / 255.0f, Alpha};
}
}  // namespace

TPHXGuiFont::TPHXGuiFont(TPHXControl* AControl) : FControl(AControl) {
  PHXAssert(AControl != nullptr, "Creating a gui font without a owning control is not allowed");
  // Defaults to the first loaded font, if there is one.
  phxFont::TPHXFontList* fonts = Fonts();
  if (fonts && fonts->GetCount() > 0) {
    FFont = fonts->GetList()[0];
    FName = FFont->GetName();
  }
}

phxFont::TPHXFontList* TPHXGuiFont::Fonts() const { return FControl->GetEngine()->GetFonts(); }

void TPHXGuiFont::SetName(const std::string& AValue) {
  FName = AValue;
  // With an empty name or no font list, the current font object is kept while the new name is
  // still stored.
  if (Fonts() && !AValue.empty()) FFont = Fonts()->Find(AValue);
}

void TPHXGuiFont::TextOut(const std::string& Text, float X, float Y) { TextOut(Text, X, Y, 1); }

void TPHXGuiFont::TextOut(const std::string& Text, float X, float Y, float Alpha) {
  if (!FFont) return;
  FFont->TextOut(X + FOffset.X, Y + FOffset.Y, Utf8ToUtf16(Text), OpaqueOf(FColor1, Alpha),
                 OpaqueOf(FColor2, Alpha), 0, 1);
}

void TPHXGuiFont::TextOut(const TRectf& Rect, const std::string& Text, float Alpha, TPHXTextAlign Align,
                          bool AWrap, int32_t AMarginX, int32_t AMarginY, float AScale) {
  if (!FFont) return;
  // Margins shrink the rect on each side and the offset shifts it: Left 0, Right 100, offset 2 and
  // margin 5 give 7..97. Fields are listed as Left, Right, Top, Bottom.
  const TRectf r{Rect.Left + FOffset.X + AMarginX, Rect.Right + FOffset.X - AMarginX,
                 Rect.Top + FOffset.Y + AMarginY, Rect.Bottom + FOffset.Y - AMarginY};
  const TColor4f top = OpaqueOf(FColor1, Alpha), bottom = OpaqueOf(FColor2, Alpha);
  if (AWrap) {
    // Wrapped text is always centered; Align applies only to the single-line path.
    FFont->WrapTextCenter(r, Text, alCenter, top, bottom, -1, AScale);
  } else {
    FFont->TextOut(r, Utf8ToUtf16(Text), Align, top, bottom, AScale);
  }
}

void TPHXGuiFont::LoadFromStream(TStream& Stream) {
  const std::string name = ReadString(Stream);
  // A missing font is loaded before SetName so the lookup at the end can find it. Fields are read
  // in the order SaveToStream writes them.
  if (!name.empty()) FControl->GetEngine()->NoteNamedFont(name);
  if (!name.empty() && Fonts() && !Fonts()->Find(name)) {
    FControl->GetEngine()->SelectOrLoadFont(name);
  }
  FColor1 = Stream.ReadValue<uint32_t>();
  FColor2 = Stream.ReadValue<uint32_t>();
  FOffset.X = Stream.ReadValue<float>();
  FOffset.Y = Stream.ReadValue<float>();
  SetName(name);
}

void TPHXGuiFont::SaveToStream(TStream& Stream) const {
  WriteWideString(Stream, FName);
  Stream.WriteValue<uint32_t>(FColor1);
  Stream.WriteValue<uint32_t>(FColor2);
  for (float v : {FOffset.X, FOffset.Y}) Stream.WriteValue<float>(v);
}

// ---- TPHXGuiPicture ---------------------------------------------------------------------------

TPHXGuiPicture::TPHXGuiPicture(TPHXGuiEngine* AEngine) : FEngine(AEngine) {
  if (!AEngine) throw platform::Exception("Creating a gui icon without a owning engine is not allowed");
}

void TPHXGuiPicture::SetImageName(const std::string& AValue) {
  FImage = AValue;
  // Without an image list, or with an empty name, only the name changes; the object and size keep
  // their old values.
  if (FEngine->GetImages() && !AValue.empty()) {
    FphxImage = FEngine->GetImages()->Find(AValue);
    UpdateSize();
  }
}

void TPHXGuiPicture::SetPatternName(const std::string& Value) {
  FPattern = Value;
  // Needs a resolved image; otherwise only the name is stored.
  if (!FphxImage) return;
  FphxPattern = FphxImage->PieceIndex(Value);
  UpdateSize();
}

void TPHXGuiPicture::SetImage(phxImage::TPHXImage* Value) {
  FphxImage = Value;
  if (Value) FImage = Value->GetName();
  UpdateSize();
}

void TPHXGuiPicture::SetPattern(int32_t Value) {
  FphxPattern = Value;
  try {
    // The name is updated only for an index inside the image's patterns; the index is stored
    // either way.
    if (FphxImage && Value >= 0 && Value < FphxImage->GetPatterns().GetCount()) {
      FPattern = FphxImage->GetPatterns()[Value].Name;
    }
  } catch (const std::exception& error) {
    // A pattern that cannot be read leaves the name as it was.
    zgl::log_Add("Picture pattern " + std::to_string(Value) + " could not be read: " + error.what());
  }
  UpdateSize();
}

void TPHXGuiPicture::UpdateSize() {
  if (!FphxImage) {
    FWidth = FHeight = 0;
  } else if (FphxPattern < 0 || FphxPattern >= FphxImage->GetPatterns().GetCount()) {
    FWidth = FphxImage->GetWidth();
    FHeight = FphxImage->GetHeight();
  } else {
    FWidth = FphxImage->GetPatterns()[FphxPattern].Width;
    FHeight = FphxImage->GetPatterns()[FphxPattern].Height;
  }
}

void TPHXGuiPicture::Draw(float X, float Y) {
  if (FphxImage) phxEngineLink::EngineLink().DrawPicture(FphxImage, FphxPattern, X, Y, 255, 1, 0);
}

void TPHXGuiPicture::DrawAlpha(float X, float Y, float Alpha) {
  // Without a resolved image, this retries resolving from the stored names and draws nothing on
  // this call. The picture can then appear on a later frame once the image is loaded.
  if (!FphxImage) {
    SetImageName(FImage);
    SetPatternName(FPattern);
    return;
  }
  // Alpha 0..1 maps to 0..255; for example, 1.0 gives 255.
  phxEngineLink::EngineLink().DrawPicture(FphxImage, FphxPattern, X, Y,
                                          static_cast<uint8_t>(platform::RoundToInt(Alpha * 255)), 1, 0);
}

void TPHXGuiPicture::LoadFromStream(TStream& Stream) {
  ReadString(Stream, FImage);
  ReadString(Stream, FPattern);
  if (!FImage.empty()) FEngine->NoteNamedPicture(FImage, FPattern);
  FphxImage = nullptr;
  if (FEngine->GetImages() && !FImage.empty()) {
    // The image is resolved only when auto-loading is on; otherwise it stays null until a later
    // SetImageName or DrawAlpha.
    if (FEngine->GetAutoLoadImages()) FphxImage = FEngine->SelectOrLoadImage(FImage);
    if (FphxImage) {
      FphxPattern = FphxImage->PieceIndex(FPattern);
      // An unknown pattern name on a single-pattern image falls back to that one pattern.
      if (FphxPattern == -1 && FphxImage->GetPatterns().GetCount() == 1) FphxPattern = 0;
    }
  }
  UpdateSize();
}

void TPHXGuiPicture::SaveToStream(TStream& Stream) const {
  WriteWideString(Stream, FImage);
  WriteWideString(Stream, FPattern);
}

// ---- TPHXGuiAnimation -------------------------------------------------------------------------

TPHXGuiAnimation::TPHXGuiAnimation(TPHXGuiEngine* AEngine) : FEngine(AEngine) {
  if (!AEngine) throw platform::Exception("Creating a gui animation without a owning engine is not allowed");
}

void TPHXGuiAnimation::SetAnimationName(const std::string& Value) {
  FAnimation = Value;
  if (!FEngine->GetAnimations() || Value.empty()) return;
  FAnimationObj = FEngine->GetAnimations()->Find(Value);
  // When the animation is found, the image follows the animation's own image name.
  if (FAnimationObj) SetImageName(FAnimationObj->GetImageName());
}

void TPHXGuiAnimation::SetImageName(const std::string& Value) {
  FImage = Value;
  if (FEngine->GetImages() && !Value.empty()) FImageObj = FEngine->GetImages()->Find(Value);
}

void TPHXGuiAnimation::SetAnimation(phxImage::TPHXAnimation* Value) {
  FAnimationObj = Value;
  if (!Value) return;
  FAnimation = Value->GetName();
  FImage = Value->GetImageName();
  if (!FImage.empty() && FEngine->GetImages()) FImageObj = FEngine->GetImages()->Find(FImage);
}

void TPHXGuiAnimation::Reset() {
  if (FAnimationObj) FAnimationObj->Reset(FState);
}

void TPHXGuiAnimation::Update(float FrameTime) {
  if (FAnimationObj) FAnimationObj->Update(FState, FrameTime);
}

int32_t TPHXGuiAnimation::FramePattern() const {
  const auto& frames = FAnimationObj->GetFrames();
  // Callers check FAnimationObj before calling. A frame index out of range draws pattern 0.
  if (FState.Index < 0 || FState.Index >= frames.GetCount()) return 0;
  return frames.GetItem(FState.Index).Pattern;
}

void TPHXGuiAnimation::Draw(float X, float Y, float Scale, float Angle) {
  // A missing image triggers a lookup by animation name on every call until it resolves; DrawAlpha
  // makes no such retry.
  if (!FImageObj) SetAnimationName(FAnimation);
  if (FAnimationObj && FImageObj)
    phxEngineLink::EngineLink().DrawPicture(FImageObj, FramePattern(), X, Y, 255, Scale, Angle);
}

void TPHXGuiAnimation::DrawAlpha(float X, float Y, float Alpha) {
  if (FAnimationObj && FImageObj) {
    phxEngineLink::EngineLink().DrawPicture(FImageObj, FramePattern(), X, Y,
                                            static_cast<uint8_t>(platform::RoundToInt(Alpha * 255)), 1, 0);
  }
}

void TPHXGuiAnimation::LoadFromStream(TStream& Stream) {
  SetAnimationName(ReadString(Stream));
  // The playback state restarts after the new animation is resolved.
  Reset();
}

void TPHXGuiAnimation::SaveToStream(TStream& Stream) const { WriteWideString(Stream, FAnimation); }

}  // namespace phxGuiEngine

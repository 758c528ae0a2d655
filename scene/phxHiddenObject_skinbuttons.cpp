/*
 * Implements the image-faced font buttons. Each keeps a TPHXGuiPicture of its own, stored in the
 * stream after the font button's block. Pattern names are turned into indices lazily: on load, on
 * Loaded and on each Update while still unresolved, because the picture's image may be missing
 * when the name is set. Render draws the face, then for hover feedback an optional second pass in
 * additive blend through DrawAdditive, then the caption, which is drawn even when no image is
 * loaded.
 */
#include "scene/phxHiddenObject_skinbuttons.h"

#include <algorithm>
#include <string>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxEngineLink.h"
#include "scene/phxHiddenObject_patterns.h"
#include "scene/phxHiddenObject_stream.h"

namespace phxHiddenObject {

using phxImage::TPHXImage;
using phxImage::TPHXPatternList;

namespace {

// Image button records carry the pressed-glow flag from this version on, image-plus records
// their tick pattern and offsets from the later one.
constexpr uint32_t VERSION_HOVER_WHEN_PRESSED = 69;
constexpr uint32_t VERSION_CHECK_PATTERN = 72;

// Alpha factor of the bar's hover highlight pass, multiplied by the control's final alpha.
constexpr float BAR_HIGHLIGHT_ALPHA = 0.4f;
// Out of 255; Render divides it by 255, so the glow pass draws at about 0.39 of the final alpha.
constexpr int32_t IMAGE_BUTTON_GLOW_ALPHA = 100;

// Draws something with the additive blend (source alpha added to the destination), then goes
// back to the normal blend.
template <class TDraw>
void DrawAdditive(TDraw Draw) {
  phxEngineLink::TPHXEngineLink& engine = phxEngineLink::EngineLink();
  engine.SetBlendMode(phxImage::FX_BLEND_ADD, true);
  Draw();
  engine.SetBlendMode(phxImage::FX_BLEND_NORMAL, true);
}

}  // namespace

// ---- TPHXButtonFontNew ------------------------------------------------------------------------

TPHXButtonFontNew::TPHXButtonFontNew(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXButtonFont(AEngine, AParent),
      FImage(std::make_unique<TPHXGuiPicture>(AEngine)),
      FButtonPegaPedacos(std::make_unique<TButtonPegaPedacos>(this, FPatternName, FImage.get())) {}

void TPHXButtonFontNew::SetPatternName(const std::string& Value) {
  FPatternName = Value;
  FButtonPegaPedacos->SetPatternName(Value);
}

void TPHXButtonFontNew::SetEnabled(bool Value) {
  TPHXControl::SetEnabled(Value);
  // Clearing the left piece's index makes VerifyNeedSetPattern search again instead of keeping the
  // pieces found for the old state.
  FButtonPegaPedacos->PatternLeftIndex = -1;
  FButtonPegaPedacos->VerifyNeedSetPattern();
}

void TPHXButtonFontNew::LoadFromStream(TStream& Stream) {
  TPHXButtonFont::LoadFromStream(Stream);
  FImage->LoadFromStream(Stream);
  // Goes through SetPatternName so that the bar also receives the prefix read from the stream.
  SetPatternName(ReadString(Stream));
}

void TPHXButtonFontNew::SaveToStream(TStream& Stream) {
  TPHXButtonFont::SaveToStream(Stream);
  FImage->SaveToStream(Stream);
  WriteWideString(Stream, FPatternName);
}

void TPHXButtonFontNew::Update(float FrameTime) {
  // Calls TPHXButton's Update directly, then lets the bar resolve its pieces once the image is
  // available.
  TPHXButton::Update(FrameTime);
  FButtonPegaPedacos->VerifyNeedSetPattern();
}

void TPHXButtonFontNew::Loaded() {
  TPHXButtonFont::Loaded();
  FButtonPegaPedacos->VerifyNeedSetPattern();
}

void TPHXButtonFontNew::Render(TPHXGuiRenderer*) {
  const TRectf face = FaceRect();
  const float alpha = GetFinalAlpha();
  if (FImage->GetphxImage()) {
    // The bar takes a rectangle grown by half its left cap and half its height.
    const float dx = float(Rnd(float(FButtonPegaPedacos->PatternLeft.Width) / 2));
    const float dy = float(Rnd(GetHeight() / 2));
    const TRectf bar{face.Left + dx, face.Right + dx, face.Top + dy, face.Bottom + dy};
    FButtonPegaPedacos->Render(bar, alpha);
    // The highlight repeats the bar at 0.4 alpha in additive blend, only while the button is
    // hovered and enabled.
    if ((FControlStates & csHover) && FEnabled)
      DrawAdditive([&] { FButtonPegaPedacos->Render(bar, BAR_HIGHLIGHT_ALPHA); });
  }
  DrawCaption(face, alpha, taCenter, true, GetFontScaleAtual());
}

// ---- TPHXButtonFontImage ----------------------------------------------------------------------

TPHXButtonFontImage::TPHXButtonFontImage(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXButtonFont(AEngine, AParent), FImage(std::make_unique<TPHXGuiPicture>(AEngine)) {
  SetHoverGlowAlpha(IMAGE_BUTTON_GLOW_ALPHA);
}

TPHXButtonFontImage::TPHXButtonFontImage(TPHXGuiEngine* AEngine, TPHXContainer* AParent,
                                         const TPHXButtonClickEvent& AButtonClickEvent)
    : TPHXButtonFontImage(AEngine, AParent) {
  SetButtonClickEvent(AButtonClickEvent);
}

void TPHXButtonFontImage::LoadFromStream(TStream& Stream) {
  TPHXButtonFont::LoadFromStream(Stream);
  FImage->LoadFromStream(Stream);
  FPatternName = ReadString(Stream);
  // Older records keep the default of true.
  if (Header.Version >= VERSION_HOVER_WHEN_PRESSED) FHoverWhenPressed = ReadBool(Stream);
  VerifyNeedSetPattern();
}

void TPHXButtonFontImage::SaveToStream(TStream& Stream) {
  TPHXButtonFont::SaveToStream(Stream);
  FImage->SaveToStream(Stream);
  WriteWideString(Stream, FPatternName);
  WriteBool(Stream, FHoverWhenPressed);
}

void TPHXButtonFontImage::SetPatternName(const std::string& Value) {
  FPatternName = Value;
  // -1 marks the patterns unresolved; VerifyNeedSetPattern only searches while this is so.
  PatternNomalIndex = -1;
  VerifyNeedSetPattern();
}

void TPHXButtonFontImage::VerifyNeedSetPattern() {
  TPHXImage* image = Image();
  if (image && PatternNomalIndex == -1) {
    const TPHXPatternList& patterns = image->GetPatterns();
    const std::string& p = FPatternName;
    patterns.Find(p + "normal", PatternNomal);
    patterns.Find(p + "hover", PatternHover);
    patterns.Find(p + "disabled", PatternDisabled);
    // IndexOf gives -1 for a name that is not present, which the fallbacks below test.
    PatternNomalIndex = patterns.IndexOf(p + "normal");
    PatternHoverIndex = patterns.IndexOf(p + "hover");
    PatternDisabledIndex = patterns.IndexOf(p + "disabled");
    if (PatternHoverIndex == -1) {
      PatternHoverIndex = PatternNomalIndex;
      PatternHover = PatternNomal;
    }
    if (PatternDisabledIndex == -1) {
      PatternDisabledIndex = PatternNomalIndex;
      PatternDisabled = PatternNomal;
    }
    // With only "x_" in the image, normal, hover and disabled are all -1 after the searches; this
    // branch gives normal and hover the index of "x_", and the line after the block gives it to
    // disabled too.
    if (PatternNomalIndex == -1) {
      // No state patterns: the prefix names the one picture of every state.
      patterns.Find(p, PatternNomal);
      patterns.Find(p, PatternHover);
      PatternNomalIndex = PatternHoverIndex = patterns.IndexOf(p);
    }
  }
  // This also runs without an image, when every index may still be -1.
  if (PatternDisabledIndex == -1) PatternDisabledIndex = PatternNomalIndex;
  FImage->SetPattern(PatternNomalIndex);
}

void TPHXButtonFontImage::Update(float FrameTime) {
  TPHXButton::Update(FrameTime);
  // Retries every frame until a normal pattern, or the bare prefix, is found.
  if (PatternNomalIndex == -1) VerifyNeedSetPattern();
}

void TPHXButtonFontImage::Loaded() {
  TPHXButtonFont::Loaded();
  VerifyNeedSetPattern();
}

void TPHXButtonFontImage::ResizeSkinSize() {
  // Takes the size of PatternNomal as VerifyNeedSetPattern last filled it.
  SetWidth(float(PatternNomal.Width));
  SetHeight(float(PatternNomal.Height));
}

bool TPHXButtonFontImage::ShowsHoverPattern() {
  TPHXButtonSkin& skin = GetSkinSet();
  // Depends on the skin set's names, not on the image's patterns; Render tests the image's own
  // hover pattern separately.
  return (FControlStates & csHover) && !skin.GetNameHover().empty() &&
         skin.GetNameHover() != skin.GetNameNormal() && GetHoverGlow() && FEnabled;
}

void TPHXButtonFontImage::Render(TPHXGuiRenderer*) {
  const TRectf face = FaceRect();
  if (Image()) {
    RenderButton(face, 1);
    // An image hover pattern of its own replaces the glow: the glow pass runs only when hover
    // resolved to the normal pattern.
    const bool ownHoverPattern = PatternHoverIndex != PatternNomalIndex && PatternHoverIndex != -1;
    const bool pressed = FControlStates & csPressed;
    // While pressed, the glow remains only with HoverWhenPressed.
    if ((FControlStates & csHover) && (!pressed || FHoverWhenPressed) && !ownHoverPattern && GetHoverGlow() &&
        FEnabled)
      DrawAdditive([&] { RenderButton(face, float(GetHoverGlowAlpha()) / 255); });
  }
  DrawCaption(face, GetFinalAlpha(), taCenter, true, GetFontScale());
}

void TPHXButtonFontImage::RenderButton(const TRectf& ARect, float AAlpha) {
  TPHXImage* image = Image();
  if (!image) return;
  // ShowsHoverPattern already requires the button to be enabled, so a disabled button always gets
  // the disabled face, which falls back to the normal one.
  const int32_t index = ShowsHoverPattern() ? PatternHoverIndex
                        : FEnabled          ? PatternNomalIndex
                                            : PatternDisabledIndex;
  // Only the width is multiplied by ScaleX. Alpha is AAlpha times the final alpha on a 0 to 255
  // scale: the glow pass at 100/255 with final alpha 1 gives 100.
  StretchPattern(image, index, ARect.Left, ARect.Top, (ARect.Right - ARect.Left) * GetScaleX(),
                 ARect.Bottom - ARect.Top, Rnd(AAlpha * GetFinalAlpha() * 255),
                 phxImage::FX_BLEND | phxImage::FX_COLOR);
}

// ---- TPHXButtonFontImagePlus ------------------------------------------------------------------

void TPHXButtonFontImagePlus::LoadFromStream(TStream& Stream) {
  TPHXButtonFontImage::LoadFromStream(Stream);
  FBlackWhite = ReadBool(Stream);
  FChecked = ReadBool(Stream);
  // Older records keep the default tick pattern name and zero offsets.
  if (Header.Version >= VERSION_CHECK_PATTERN) {
    FCheckPattern = ReadString(Stream);
    FCheckOffSetX = Stream.ReadValue<int32_t>();
    FCheckOffSetY = Stream.ReadValue<int32_t>();
  }
}

void TPHXButtonFontImagePlus::SaveToStream(TStream& Stream) {
  TPHXButtonFontImage::SaveToStream(Stream);
  WriteBool(Stream, FBlackWhite);
  WriteBool(Stream, FChecked);
  WriteWideString(Stream, FCheckPattern);
  Stream.WriteValue<int32_t>(FCheckOffSetX);
  Stream.WriteValue<int32_t>(FCheckOffSetY);
}

void TPHXButtonFontImagePlus::Update(float FrameTime) {
  TPHXButtonFontImage::Update(FrameTime);
  // The picture's pattern drives the face: it becomes the prefix in every frame.
  const std::string pattern = GetImage()->GetPattern();
  if (!pattern.empty()) SetPatternName(pattern);
  // Looked up once; a name the image lacks leaves -1, and the lookup then repeats on later
  // updates.
  if (FCheckPatternIndex == -1 && Image()) FCheckPatternIndex = Image()->GetPatterns().IndexOf(FCheckPattern);
}

void TPHXButtonFontImagePlus::RenderButton(const TRectf& ARect, float AAlpha) {
  TPHXImage* image = Image();
  if (!image) return;
  const int32_t alpha = Rnd(AAlpha * GetFinalAlpha() * 255);
  const float width = ARect.Right - ARect.Left, height = ARect.Bottom - ARect.Top;
  // The greyed face, when the image has one; without it the button shows its normal face.
  const int32_t greyed =
      FBlackWhite && !FChecked ? image->GetPatterns().IndexOf(GetPatternName() + "_bw") : -1;
  // This override has no disabled face; a disabled button shows the normal one.
  const int32_t face = greyed != -1 ? greyed : ShowsHoverPattern() ? PatternHoverIndex : PatternNomalIndex;
  StretchPattern(image, face, ARect.Left, ARect.Top, width, height, alpha);
  // The tick is drawn at its own size, offset from the face's top-left corner, and is not
  // stretched with the face.
  if (FChecked && FCheckPatternIndex >= 0) {
    const TPHXPattern check = image->GetPatterns().GetItem(FCheckPatternIndex);
    StretchPattern(image, FCheckPatternIndex, ARect.Left + float(FCheckOffSetX),
                   ARect.Top + float(FCheckOffSetY), float(check.Width), float(check.Height), alpha);
  }
}

// ---- TPHXButtonFontAnimation ------------------------------------------------------------------

TPHXButtonFontAnimation::TPHXButtonFontAnimation(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXButtonFont(AEngine, AParent), FImage(std::make_unique<TPHXGuiPicture>(AEngine)) {}

void TPHXButtonFontAnimation::SetPatternName(const std::string& Value) {
  FPatternName = Value;
  // Reset first, so that without an image the button has no frames and Update does nothing.
  TotalPatterns = 0;
  FPosicao = -1;
  TPHXImage* image = FImage->GetphxImage();
  if (!image) return;
  int32_t count = 0;
  while (image->GetPatterns().IndexOf(Value + std::to_string(count + 1)) != -1) ++count;
  TotalPatterns = count;
  if (count > 0) FPosicao = 0;
}

void TPHXButtonFontAnimation::LoadFromStream(TStream& Stream) {
  TPHXButtonFont::LoadFromStream(Stream);
  FImage->LoadFromStream(Stream);
  FPatternName = ReadString(Stream);
  FSpeed = Stream.ReadValue<int32_t>();
  // Counted after the picture is read, so the image is there to search. Update(0) then picks a
  // frame without advancing: a tick count of 0 is raised to 1, which selects PatternName + "1".
  SetPatternName(FPatternName);
  Update(0);
}

void TPHXButtonFontAnimation::SaveToStream(TStream& Stream) {
  TPHXButtonFont::SaveToStream(Stream);
  FImage->SaveToStream(Stream);
  WriteWideString(Stream, FPatternName);
  Stream.WriteValue<int32_t>(FSpeed);
}

void TPHXButtonFontAnimation::Update(float FrameTime) {
  TPHXButton::Update(FrameTime);
  if (TotalPatterns <= 0) return;
  const float step = FrameTime * float(FSpeed);
  if ((FControlStates & csHover) && FEnabled)
    FAnimTickCount = std::min(FAnimTickCount + step, float(TotalPatterns));
  else
    FAnimTickCount = std::max(FAnimTickCount - step, 1.0f);
  FPosicao = Rnd(FAnimTickCount);
  TPHXImage* image = FImage->GetphxImage();
  // Resolved again on every update from the rounded tick count, so a change of the picture's image
  // shows on the next frame.
  FPatternIndex = image ? image->GetPatterns().IndexOf(FPatternName + std::to_string(FPosicao)) : -1;
}

void TPHXButtonFontAnimation::Render(TPHXGuiRenderer*) {
  const TRectf r = GetClientRect();
  const float alpha = GetFinalAlpha();
  TPHXImage* image = FImage->GetphxImage();
  // Drawn at the client rectangle's top-left corner with the control's scale and rotation, in
  // white, and only once frames have been counted.
  if (TotalPatterns > 0 && image)
    image->Draw(r.Left, r.Top, FPatternIndex, GetScale(), GetRotation(), Rnd(alpha * 255), 0xFFFFFF, true,
                phxImage::dfNormal, phxImage::FX_BLEND, 1, 1);
  DrawCaption(r, alpha, taCenter, true, GetFontScale());
}

}  // namespace phxHiddenObject

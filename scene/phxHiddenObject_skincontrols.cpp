/*
 * Draws the form controls from named patterns of one picture and reads and writes their stream
 * blocks. Each LoadFromStream and SaveToStream handles the parent's block first, then the picture,
 * then the control's own fields, and some of those fields are read only from a given header
 * version on. Update turns pattern names into indexes in the picture's image once it has one.
 * Render uses those indexes and draws nothing, or only part of the control, while they are still
 * -1. The sliders place their knob from the position's share of Min..Max, and a radio box unchecks
 * the radio boxes of its group among its siblings.
 */
#include "scene/phxHiddenObject_skincontrols.h"

#include <algorithm>
#include <cmath>

#include "DevuredLib/phxFont.h"
#include "scene/phxHiddenObject_engine.h"
#include "scene/phxHiddenObject_patterns.h"

namespace phxHiddenObject {

using phxImage::TPHXImage;
using phxImage::TPHXPatternList;

namespace {

// Check box records carry the tick's offset from this version on, picture slider records the
// fill's offset from the next, list box records their text alignment from the one after.
constexpr uint32_t VERSION_CHECK_OFFSET = 67;
constexpr uint32_t VERSION_PROGRESS_OFFSET = 68;
constexpr uint32_t VERSION_TEXT_ALIGNMENT = 70;

// Text is measured for its height without wrapping.
constexpr int32_t NO_WRAP_WIDTH = 1000000;
// The caption starts this far right of the box.
constexpr float CAPTION_GAP = 5;

// The pattern's index in the picture's image, once: an index still at -1 is looked up again
// while the picture has an image.
void Resolve(const TPHXGuiPicture& Picture, int32_t& Index, const std::string& Name) {
  // An index that is already 0 or more is kept even if Name later changes, so a new prefix has no
  // effect on patterns already found.
  if (Index == -1 && Picture.GetphxImage()) Index = Picture.GetphxImage()->GetPatterns().IndexOf(Name);
}

// A negative index gives 0, so layouts can be computed before the lookup. An index of 0 or more is
// only set by Resolve while the picture has an image, and the image is not checked here.
float PatternWidth(const TPHXGuiPicture& Picture, int32_t Index) {
  return Index >= 0 ? float(Picture.GetphxImage()->GetPatterns().GetItem(Index).Width) : 0;
}

float PatternHeight(const TPHXGuiPicture& Picture, int32_t Index) {
  return Index >= 0 ? float(Picture.GetphxImage()->GetPatterns().GetItem(Index).Height) : 0;
}

// Position's share of the range Min..Max, 0 for a range of no width.
float RangeShare(const TPHXSlider& Slider) {
  const float range = Slider.GetMax() - Slider.GetMin();
  // For example, Min 0, Max 200 and Position 50 give 50 / 200 = 0.25. The share is not clamped, so
  // a position outside the range gives a value below 0 or above 1.
  return range != 0 ? (Slider.GetPosition() - Slider.GetMin()) / range : 0;
}

// One line of text in the font at (X, Y) with its top and bottom colours.
void DrawLine(phxFont::TPHXFont* Font, float X, float Y, const std::string& Text, const TColor4f& Top,
              const TColor4f& Bottom, float Scale) {
  // The text is converted from UTF-8 to UTF-16 for the font.
  Font->TextOut(X, Y, Utf8ToUtf16(Text), Top, Bottom, 0, Scale);
}

// The y at which a line of Text is centred in the control's height.
float CentredLineTop(TPHXGuiFont& Font, float Top, float Height, const std::string& Text) {
  const float textHeight = float(Font.GetFont()->TextHeight(Text, NO_WRAP_WIDTH));
  // For example, Top 100, OffsetY 2, Height 40 and a text height of 16 give 100 + 2 + (40 - 16) /
  // 2 = 114.
  return Top + Font.GetOffsetY() + (Height - textHeight) / 2;
}

}  // namespace

// ---- TPHXCheckBoxNew --------------------------------------------------------------------------

TPHXCheckBoxNew::TPHXCheckBoxNew(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXCheckbox(AEngine, AParent),
      FImage(std::make_unique<TPHXGuiPicture>(AEngine)),
      FCheckOffSet(std::make_unique<TPedacoXY>()) {}

// The offset is read only for records of version 67 or later; older records leave it at its
// default.
void TPHXCheckBoxNew::LoadFromStream(TStream& Stream) {
  TPHXCheckbox::LoadFromStream(Stream);
  FImage->LoadFromStream(Stream);
  FPatternName = ReadString(Stream);
  if (Header.Version >= VERSION_CHECK_OFFSET) ReadXY(Stream, *FCheckOffSet);
}

// The order must mirror LoadFromStream. The offset is written unconditionally, so the block reads
// back in full only under a header version of at least VERSION_CHECK_OFFSET.
void TPHXCheckBoxNew::SaveToStream(TStream& Stream) {
  TPHXCheckbox::SaveToStream(Stream);
  FImage->SaveToStream(Stream);
  WriteWideString(Stream, FPatternName);
  WriteXY(Stream, *FCheckOffSet);
}

void TPHXCheckBoxNew::Update(float FrameTime) {
  TPHXControl::Update(FrameTime);
  // Once "normal" is found, every later call returns here. A "checked" or "disabled" pattern that
  // is missing in that same call stays -1 for good, while a missing "normal" makes all three
  // lookups repeat each frame.
  if (FPatternNormal != -1 || !FImage->GetphxImage()) return;
  Resolve(*FImage, FPatternNormal, FPatternName + "normal");
  Resolve(*FImage, FPatternChecked, FPatternName + "checked");
  Resolve(*FImage, FPatternDisabled, FPatternName + "disabled");
  // The fallback runs in the same call that found "normal", before the early return can skip it.
  if (FPatternDisabled == -1) FPatternDisabled = FPatternNormal;
}

void TPHXCheckBoxNew::Render(TPHXGuiRenderer*) {
  TPHXImage* image = FImage->GetphxImage();
  // Until the normal pattern is found, nothing is drawn, not even the caption.
  if (!image || FPatternNormal < 0) return;
  const TRectf r = GetClientRect();
  const float alpha = GetFinalAlpha();
  // Maps the 0..1 alpha to the 0..255 byte the pattern draws take.
  const int32_t alphaByte = Rnd(alpha * 255);
  const float boxWidth = PatternWidth(*FImage, FPatternNormal);
  // Centres the box vertically in the client rectangle: Top 10, Bottom 50 and a pattern 20 high
  // give 10 + 20 - 10 = 20.
  const float y = r.Top + (r.Bottom - r.Top) / 2 - PatternHeight(*FImage, FPatternNormal) / 2;
  if (!FEnabled) {
    // A disabled box shows only the disabled pattern, with no tick even when checked.
    DrawPatternAt(image, FPatternDisabled, r.Left, y, alphaByte);
  } else {
    DrawPatternAt(image, FPatternNormal, r.Left, y, alphaByte);
    if (GetChecked() && FPatternChecked >= 0)
      DrawPatternAt(image, FPatternChecked, r.Left + float(FCheckOffSet->FX), y + float(FCheckOffSet->FY),
                    alphaByte);
  }
  TPHXGuiFont& font = GetFont();
  if (!font.GetFont()) return;
  const std::string& caption = GetCaptionLocalized();
  // A disabled caption uses gray for both its top and bottom colours.
  const TColor4f top = FEnabled ? Color4f(font.GetColor1(), alpha) : Color4f(clrGray, alpha);
  const TColor4f bottom = FEnabled ? Color4f(font.GetColor2(), alpha) : Color4f(clrGray, alpha);
  // The caption's x is the left edge plus the font offset, the box width and the gap: 0 + 0 + 24 +
  // 5 = 29 for a box 24 wide.
  DrawLine(font.GetFont(), r.Left + font.GetOffsetX() + boxWidth + CAPTION_GAP,
           CentredLineTop(font, r.Top, GetHeight(), caption), caption, top, bottom, GetScale());
}

// ---- TPHXRadioBox -----------------------------------------------------------------------------

void TPHXRadioBox::LoadFromStream(TStream& Stream) {
  // The radio box block is the check box block followed by the group as an int32.
  TPHXCheckBoxNew::LoadFromStream(Stream);
  FGroup = Stream.ReadValue<int32_t>();
}

void TPHXRadioBox::SaveToStream(TStream& Stream) {
  TPHXCheckBoxNew::SaveToStream(Stream);
  Stream.WriteValue<int32_t>(FGroup);
}

// A release outside the control, or on a disabled one, is ignored. OnChange runs only when the box
// goes from unchecked to checked, and it runs before SetChecked.
void TPHXRadioBox::mouseReleased(const TPHXMouseEvent& Event) {
  if (!FEnabled || !PointInControl(Event.X, Event.Y, false)) return;
  if (!GetChecked()) FEngine->ExecuteEvent(this, GetOnChange());
  SetChecked(true);
  if (FParent) {
    for (TPHXControl* sibling : FParent->GetControls()->GetList()) {
      auto* radio = dynamic_cast<TPHXRadioBox*>(sibling);
      // Only direct children of the same parent that are radio boxes are unchecked; plain check
      // boxes with the same group are left alone. Boxes left at group 0 all form one group.
      if (radio && radio != this && radio->GetGroup() == FGroup) radio->SetChecked(false);
    }
  }
  // The click sound plays only when SceneAs yields the extended engine interface.
  if (auto* ex = SceneAs<IPHXGuiEngineEX>(FEngine)) ex->PlaySfx("click", false, 0, 1);
}

// ---- TPHXSliderNew ----------------------------------------------------------------------------

TPHXSliderNew::TPHXSliderNew(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXSlider(AEngine, AParent),
      FImage(std::make_unique<TPHXGuiPicture>(AEngine)),
      FButtonPegaPedacos(std::make_unique<TButtonPegaPedacos>(this, FPatternName, FImage.get())) {}

// The prefix goes to the track as well, so the track's pattern names follow the slider's.
void TPHXSliderNew::SetPatternName(const std::string& Value) {
  FPatternName = Value;
  FButtonPegaPedacos->SetPatternName(Value);
}

void TPHXSliderNew::LoadFromStream(TStream& Stream) {
  TPHXSlider::LoadFromStream(Stream);
  FImage->LoadFromStream(Stream);
  // Going through SetPatternName hands the loaded prefix to the track too.
  SetPatternName(ReadString(Stream));
}

void TPHXSliderNew::SaveToStream(TStream& Stream) {
  TPHXSlider::SaveToStream(Stream);
  FImage->SaveToStream(Stream);
  WriteWideString(Stream, FPatternName);
}

void TPHXSliderNew::Update(float) {
  // Only the patterns: the slider runs no tweens, delayed shows or death handling.
  FButtonPegaPedacos->VerifyNeedSetPattern();
  // The knob lookup repeats every frame while its index is -1.
  Resolve(*FImage, FSliderPointIndex, FPatternName + "point");
}

void TPHXSliderNew::Loaded() {
  TPHXControl::Loaded();
  // The track checks its patterns once loading is done, not only in Update.
  FButtonPegaPedacos->VerifyNeedSetPattern();
}

float TPHXSliderNew::KnobWidth() const { return PatternWidth(*FImage, FSliderPointIndex); }

float TPHXSliderNew::GetSliderPosition() const {
  const float kw = KnobWidth();
  // The travel is the width less one and a half knob widths. A width of 200, a knob 20 wide and a
  // share of 0.5 give (200 - 20 - 10) * 0.5 = 85.
  return (GetWidth() - kw - kw / 2) * RangeShare(*this);
}

TRectf TPHXSliderNew::GetThumbRect() const {
  TRectf r = GetClientRect();
  // Until the knob is found, the thumb is the whole client rectangle.
  if (FSliderPointIndex >= 0) {
    r.Left = r.Left + GetSliderPosition();
    r.Right = r.Left + KnobWidth();
  }
  return r;
}

void TPHXSliderNew::Render(TPHXGuiRenderer*) {
  TPHXImage* image = FImage->GetphxImage();
  if (!image || FSliderPointIndex < 0) return;
  const float kw = KnobWidth(), halfHeight = GetHeight() / 2;
  const float alpha = GetFinalAlpha();
  const TRectf r = GetClientRect();
  // The track starts half a knob in from the left edge and runs to the right edge; both its top
  // and bottom are moved down by half the height.
  FButtonPegaPedacos->Render({r.Left + kw / 2, r.Right, r.Top + halfHeight, r.Bottom + halfHeight}, alpha);
  const TRectf thumb = GetThumbRect();
  // The knob is centred half a knob width right of the thumb's left edge, at the control's
  // mid-height.
  DrawPatternCentred(image, FSliderPointIndex, thumb.Left + kw / 2, thumb.Top + halfHeight, Rnd(alpha * 255));
}

// ---- TPHXSliderNewImage -----------------------------------------------------------------------

TPHXSliderNewImage::TPHXSliderNewImage(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXSlider(AEngine, AParent),
      FImage(std::make_unique<TPHXGuiPicture>(AEngine)),
      FProgressOffSet(std::make_unique<TPedacoXY>()) {}

// After the parent's block, the picture and the prefix come the three halo offsets as int32
// values. The progress offset follows only for version 68 or later.
void TPHXSliderNewImage::LoadFromStream(TStream& Stream) {
  TPHXSlider::LoadFromStream(Stream);
  FImage->LoadFromStream(Stream);
  FPatternName = ReadString(Stream);
  FHaloOffSetLeft = Stream.ReadValue<int32_t>();
  FHaloOffSetRight = Stream.ReadValue<int32_t>();
  FHaloOffSetTop = Stream.ReadValue<int32_t>();
  if (Header.Version >= VERSION_PROGRESS_OFFSET) ReadXY(Stream, *FProgressOffSet);
}

// The progress offset is written unconditionally, matching what LoadFromStream reads at version 68
// or later.
void TPHXSliderNewImage::SaveToStream(TStream& Stream) {
  TPHXSlider::SaveToStream(Stream);
  FImage->SaveToStream(Stream);
  WriteWideString(Stream, FPatternName);
  Stream.WriteValue<int32_t>(FHaloOffSetLeft);
  Stream.WriteValue<int32_t>(FHaloOffSetRight);
  Stream.WriteValue<int32_t>(FHaloOffSetTop);
  WriteXY(Stream, *FProgressOffSet);
}

void TPHXSliderNewImage::Update(float) {
  // Only the patterns: the slider runs no tweens, delayed shows or death handling.
  Resolve(*FImage, FSliderHaloIndex, FPatternName + ".button");
  // The track pattern is set by name only while the picture has none, so a pattern that was set or
  // loaded earlier is kept.
  if (FImage->GetphxImage() && FImage->GetPattern().empty()) FImage->SetPatternName(FPatternName + ".normal");
  Resolve(*FImage, FSliderProgressIndex, FPatternName + ".progress");
}

float TPHXSliderNewImage::KnobWidth() const { return PatternWidth(*FImage, FSliderHaloIndex); }

float TPHXSliderNewImage::GetSliderPosition() const {
  const float kw = KnobWidth();
  // The visible knob width, without its transparent margins. For example, a knob 40 wide with
  // margins of 8 and 8 gives 24.
  const float a = kw - float(FHaloOffSetLeft) - float(FHaloOffSetRight);
  // With a width of 300 and the knob above, the travel is 300 - 24 - 20 = 256, so a share of 0.5
  // puts the knob at 128.
  return (GetWidth() - a - kw / 2) * RangeShare(*this);
}

TRectf TPHXSliderNewImage::GetThumbRect() const {
  TRectf r = GetClientRect();
  if (FSliderHaloIndex >= 0) {
    const float p = GetSliderPosition(), left = r.Left;
    // The thumb's left edge skips the knob's transparent left margin.
    r.Left = left + float(FHaloOffSetLeft) + p;
    r.Right = left + p + KnobWidth() - float(FHaloOffSetLeft) - float(FHaloOffSetRight);
  }
  return r;
}

void TPHXSliderNewImage::Render(TPHXGuiRenderer*) {
  TPHXImage* image = FImage->GetphxImage();
  if (!image || FSliderHaloIndex < 0) return;
  const TRectf r = GetClientRect();
  // The track is drawn opaque whatever the control's alpha.
  DrawPatternAt(image, FImage->GetphxPattern(), r.Left, r.Top, 255);
  if (FSliderProgressIndex >= 0) {
    // The fill's share follows the range, Min included.
    const phxImage::TPHXPattern fill = image->GetPatterns().GetItem(FSliderProgressIndex);
    // The fill is cut to the position's share of its own width: a fill 200 wide at a share of 0.25
    // shows 50 pixels.
    const int32_t width = Rnd(float(fill.Width) * RangeShare(*this));
    image->DrawArea(Rnd(r.Left + float(FProgressOffSet->FX)), Rnd(r.Top + float(FProgressOffSet->FY)),
                    TRecti{0, width, 0, fill.Height}, FSliderProgressIndex, 0xFFFFFF, 255);
  }
  const TRectf thumb = GetThumbRect();
  // The knob is drawn with the control's alpha, unlike the opaque track, and is shifted down by
  // the halo top offset.
  DrawPatternCentred(image, FSliderHaloIndex, thumb.Left + KnobWidth() / 2,
                     thumb.Top + float(FHaloOffSetTop) + GetHeight() / 2, Rnd(GetFinalAlpha() * 255));
}

// ---- TPHXListBoxNew ---------------------------------------------------------------------------

TPHXListBoxNew::TPHXListBoxNew(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXListBox(AEngine, AParent), FImage(std::make_unique<TPHXGuiPicture>(AEngine)) {}

// The text alignment byte is read only for records of version 70 or later; older ones keep taLeft.
void TPHXListBoxNew::LoadFromStream(TStream& Stream) {
  TPHXListBox::LoadFromStream(Stream);
  FImage->LoadFromStream(Stream);
  if (Header.Version >= VERSION_TEXT_ALIGNMENT) FTextAlignment = TPHXTextAlign(Stream.ReadValue<uint8_t>());
}

void TPHXListBoxNew::SaveToStream(TStream& Stream) {
  TPHXListBox::SaveToStream(Stream);
  FImage->SaveToStream(Stream);
  // The alignment is written as one byte, matching the read above.
  Stream.WriteValue<uint8_t>(FTextAlignment);
}

void TPHXListBoxNew::Update(float FrameTime) {
  TPHXListBox::Update(FrameTime);
  // For an empty list, last is -1, so any selection becomes -1. With 3 items and an index of 5,
  // the index becomes 2.
  const int32_t last = GetItems().Count() - 1;
  if (GetItemIndex() > last) SetItemIndex(last);
  // The row patterns use these fixed names, not a prefix.
  Resolve(*FImage, PatternNormal, "listbox.normal");
  Resolve(*FImage, PatternSelected, "listbox.selected");
}

void TPHXListBoxNew::Render(TPHXGuiRenderer*) {
  TPHXGuiFont& font = GetFont();
  phxFont::TPHXFont* face = font.GetFont();
  // Without a font, nothing is drawn, row patterns included.
  if (!face) return;
  const TRectf r = GetClientRect();
  const float alpha = GetFinalAlpha();
  const int32_t alphaByte = Rnd(alpha * 255);
  const TPHXRecti& margins = GetMargins();
  const float innerTop = r.Top + float(margins.GetTop()), innerBottom = r.Bottom - float(margins.GetBottom());
  TPHXImage* image = FImage->GetphxImage();
  const bool rowPattern = image && PatternNormal >= 0;
  // The row is as tall as its pattern when there is one, but rows always advance by the item
  // height, so rows can overlap or leave gaps.
  const float rowHeight = rowPattern ? PatternHeight(*FImage, PatternNormal) : float(GetItemHeight());
  const float step = float(GetItemHeight());
  const TColor4f top = Color4f(font.GetColor1(), alpha), bottom = Color4f(font.GetColor2(), alpha);
  TPHXScrollBar* bar = GetScrollbar();
  // The first row shown is the scroll position; a negative position is treated as 0.
  const int32_t first = bar ? std::max(bar->GetPosition(), 0) : 0;
  float rowTop = innerTop;
  // Every row down to the inner bottom; rows that do not move on (no item height) end the list.
  for (int32_t i = first;; ++i) {
    const float rowBottom = rowTop + rowHeight;
    if (rowPattern)
      StretchPattern(image, PatternNormal, r.Left, rowTop, r.Right - r.Left, rowHeight, alphaByte);
    // The selected pattern is stretched over the normal one in the same row.
    if (i == GetItemIndex() && image && PatternSelected >= 0)
      StretchPattern(image, PatternSelected, r.Left, rowTop, r.Right - r.Left, rowHeight, alphaByte);
    // Rows past the last item still get their background, so the patterns fill the box.
    if (i < GetItems().Count()) {
      const TRectf text{r.Left + font.GetOffsetX() + float(margins.GetLeft()),
                        r.Right - float(margins.GetRight()), rowTop + font.GetOffsetY(), rowBottom};
      face->TextOut(text, Utf8ToUtf16(GetItems().Get(i)), FTextAlignment, top, bottom, GetScale());
    }
    rowTop += step;
    // The first row is always drawn. With an inner top of 10, an inner bottom of 110 and rows 30
    // high stepping 30, rows start at 10, 40 and 70; the next would end at 130, so the loop stops.
    // A step of 0, a negative one or NaN also stops it.
    if (!(step > 0) || rowTop + rowHeight > innerBottom) break;
  }
}

// ---- TPHXEditNew ------------------------------------------------------------------------------

TPHXEditNew::TPHXEditNew(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXEdit(AEngine, AParent), FImage(std::make_unique<TPHXGuiPicture>(AEngine)) {}

// The edit block is the parent's block, then the picture, then the prefix.
void TPHXEditNew::LoadFromStream(TStream& Stream) {
  TPHXEdit::LoadFromStream(Stream);
  FImage->LoadFromStream(Stream);
  FPatternName = ReadString(Stream);
}

void TPHXEditNew::SaveToStream(TStream& Stream) {
  TPHXEdit::SaveToStream(Stream);
  FImage->SaveToStream(Stream);
  WriteWideString(Stream, FPatternName);
}

void TPHXEditNew::Update(float FrameTime) {
  TPHXEdit::Update(FrameTime);
  // As in the check box, lookups stop once "normal" is found. A cursor pattern missing in that
  // call stays -1, and no cursor is drawn.
  if (FPatternNormal != -1 || !FImage->GetphxImage()) return;
  Resolve(*FImage, FPatternNormal, FPatternName + "normal");
  Resolve(*FImage, FPatternCursor, FPatternName + "cursor");
  Resolve(*FImage, FPatternDisabled, FPatternName + "disabled");
  // A disabled pattern that is missing falls back to the normal one.
  if (FPatternDisabled == -1) FPatternDisabled = FPatternNormal;
}

void TPHXEditNew::Render(TPHXGuiRenderer*) {
  TPHXImage* image = FImage->GetphxImage();
  if (!image) return;
  const TRectf r = GetClientRect();
  const float alpha = GetFinalAlpha();
  const int32_t alphaByte = Rnd(alpha * 255);
  // The background is drawn with whatever index it has: unresolved reads as the first pattern.
  DrawPatternAt(image, FEnabled ? FPatternNormal : FPatternDisabled, r.Left, r.Top, alphaByte);
  TPHXGuiFont& font = GetFont();
  if (!font.GetFont()) return;
  const float x = r.Left + font.GetOffsetX();
  // The text is vertically centred like the check box caption and starts at the font offset.
  DrawLine(font.GetFont(), x, CentredLineTop(font, r.Top, GetHeight(), GetText()), GetText(),
           Color4f(font.GetColor1(), alpha), Color4f(font.GetColor2(), alpha), GetScale());
  const std::u16string chars = Utf8ToUtf16(GetText());
  // The selection start is clamped to 0..length in UTF-16 units. For "hello" with a start of 3,
  // the caret follows the scaled width of "hel".
  const size_t before = size_t(std::clamp(GetSelStart(), 0, int32_t(chars.size())));
  const float caretX = x + float(font.GetFont()->TextWidth(chars.substr(0, before))) * GetScale();
  // The cursor is on while trunc(time * 2) is even: a time of 0.3 gives 0, so it is on, and 0.7
  // gives 1, so it is off.
  const bool blinkOn = int64_t(std::trunc(GetTime() * 2)) % 2 == 0;
  // The cursor shows only while the control has focus.
  if ((FControlStates & csFocused) && blinkOn && FPatternCursor >= 0)
    DrawPatternAt(image, FPatternCursor, caretX, r.Top, alphaByte);
}

}  // namespace phxHiddenObject

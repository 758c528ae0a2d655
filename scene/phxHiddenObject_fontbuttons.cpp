/*
 * Implements the scene's text and timing controls and the integer formatting their captions use.
 * Each control's LoadFromStream reads what its SaveToStream writes. Button records older than a
 * given version skip the fields added later, while saving always writes the newest layout. Sounds
 * go through the engine's extended interface, found by cross-cast, so in a plain GUI engine they
 * are silently skipped. The font button fits its caption by shrinking a current scale below the
 * stored one whenever the caption changes, and the counting label formats its running value
 * through FormatInteger each frame.
 */
#include "scene/phxHiddenObject_fontbuttons.h"

#include <algorithm>
#include <cstring>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxEngineLink.h"
#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxImage.h"
#include "DevuredLib/phxSkin.h"
#include "platform/exception.h"
#include "platform/rounding.h"
#include "scene/phxHiddenObject_stream.h"

namespace phxHiddenObject {

using phxSkin::TPHXSkinElement;

namespace {

// Button records carry margins and the glow from this version, then the scale, the wrap flag,
// the game-dialog focus flag, the glow strength and the alignment.
constexpr uint32_t VERSION_MARGINS = 14;
constexpr uint32_t VERSION_FONT_SCALE = 29;
constexpr uint32_t VERSION_WORD_WRAP = 31;
constexpr uint32_t VERSION_FOCUSABLE_WITH_DIALOG = 59;
constexpr uint32_t VERSION_GLOW_ALPHA = 66;
constexpr uint32_t VERSION_ALIGN = 71;
// Records up to this version had a fixed horizontal margin.
constexpr uint32_t VERSION_FIXED_MARGIN = 30;
// Records up to version 30 end with this margin even when versions 14 to 30 stored their own,
// because it is applied after the read.
constexpr int32_t FIXED_MARGIN_X = 15;
// Timer records carry their completion event from this version on.
constexpr uint32_t VERSION_ON_COMPLETED = 56;

constexpr float CAPTION_SHRINK_STEP = 0.02f;
// A scale more steps than this above the fitting one starts from just above it instead.
constexpr double CAPTION_MAX_STEPS = 1000;
// Restart point: with Room 100 and Width 50 the fit is 2, so a scale of 30 (more than 20 above it)
// restarts at 3 and then steps down about 50 times to 2.
constexpr double CAPTION_RESTART_STEPS = 50;

// Null in a plain GUI engine, where every caller here then skips its sound.
IPHXGuiEngineEX* Extended(TPHXGuiEngine* Engine) { return SceneAs<IPHXGuiEngineEX>(Engine); }

// Lowers Scale by steps of 0.02 while Width at that scale is wider than Room. The scale stays
// positive: a caption that fits nowhere (an empty one on a button narrower than its margins)
// ends at the smallest step. A scale far above the fit (or infinite) first comes down to a
// few steps above it, and the steps stop where one no longer changes the value, so huge scales
// end too; ordinary scales step down exactly as before.
float FittedCaptionScale(float Scale, float Room, float Width) {
  // Only a positive width gives a fit to compare with; otherwise the loop alone decides, and with
  // a zero width it runs only for a negative Room, ending at the smallest step.
  if (Width > 0) {
    // Clamped at 0 so margins wider than the button do not give a negative fit.
    const double fit = std::max(double(Room) / double(Width), 0.0);
    if (double(Scale) - fit > CAPTION_MAX_STEPS * CAPTION_SHRINK_STEP)
      Scale = float(fit + CAPTION_RESTART_STEPS * CAPTION_SHRINK_STEP);
  }
  while (Room < Width * Scale) {
    const float lower = Scale - CAPTION_SHRINK_STEP;
    // Stops on a step that would reach 0 or less, and on NaN: from 0.03 the scale goes to 0.01 and
    // stays there. The equality stops huge scales where subtracting 0.02 rounds back to the same
    // float.
    if (!(lower > 0) || lower == Scale) break;
    Scale = lower;
  }
  return Scale;
}

// Raised for any specifier FormatInteger cannot honour, naming the whole format.
[[noreturn]] void RaiseBadFormat(const std::string& AFormat) {
  throw platform::Exception("Format '" + AFormat + "' invalid or incompatible with argument");
}

// The widest field a count caption may ask for.
constexpr size_t MAX_FORMAT_WIDTH = 255;

// The decimal number at Position (0 when there is none), moving Position past its digits; a
// number above the bound reads as one more than it, whatever its length.
size_t ReadFormatNumber(const std::string& AFormat, size_t& Position) {
  size_t value = 0;
  // Each step is capped at 256, so a long digit run cannot overflow: "999" and "99999999999" both
  // read as 256 and are then refused as too wide.
  for (; Position < AFormat.size() && AFormat[Position] >= '0' && AFormat[Position] <= '9'; ++Position)
    value = std::min(value * 10 + size_t(AFormat[Position] - '0'), MAX_FORMAT_WIDTH + 1);
  return value;
}

}  // namespace

// Expands at most one integer specifier of the form %[-][width][.precision]d (d or D); "%%" gives
// a single percent, and all other text is copied. A second specifier, another conversion letter or
// a dangling % raises the format error; a format with no specifier comes back unchanged. Example:
// "%-5.3d|" with 7 gives "007  |".
std::string FormatInteger(const std::string& AFormat, int64_t Value) {
  std::string out;
  bool used = false;
  for (size_t i = 0; i < AFormat.size(); ++i) {
    if (AFormat[i] != '%') {
      out += AFormat[i];
      continue;
    }
    size_t j = i + 1;
    if (j < AFormat.size() && AFormat[j] == '%') {
      out += '%';
      i = j;
      continue;
    }
    const bool left = j < AFormat.size() && AFormat[j] == '-';
    if (left) ++j;
    const size_t width = ReadFormatNumber(AFormat, j);
    size_t precision = 0;
    if (j < AFormat.size() && AFormat[j] == '.') precision = ReadFormatNumber(AFormat, ++j);
    // Width and precision come from data files: beyond the bound they are refused, not honoured.
    if (width > MAX_FORMAT_WIDTH || precision > MAX_FORMAT_WIDTH) RaiseBadFormat(AFormat);
    if (j >= AFormat.size() || (AFormat[j] != 'd' && AFormat[j] != 'D') || used) RaiseBadFormat(AFormat);
    used = true;
    // Digits padded with zeros to the precision, the sign before them, spaces to the width.
    const uint64_t magnitude = Value < 0 ? uint64_t(0) - uint64_t(Value) : uint64_t(Value);
    std::string digits = std::to_string(magnitude);
    if (digits.size() < precision) digits.insert(0, precision - digits.size(), '0');
    if (Value < 0) digits.insert(0, 1, '-');
    if (digits.size() < width) {
      if (left)
        digits.append(width - digits.size(), ' ');
      else
        digits.insert(0, width - digits.size(), ' ');
    }
    out += digits;
    // Leaves i on the conversion letter, so the loop's increment resumes after it.
    i = j;
  }
  return out;
}

// ---- TPHXButtonFont ---------------------------------------------------------------------------

TPHXButtonFont::TPHXButtonFont(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXButton(AEngine, AParent),
      FFontHover(std::make_unique<TPHXGuiFont>(this)),
      FFontDisabled(std::make_unique<TPHXGuiFont>(this)) {}

// Builds through the main constructor so the hover and disabled fonts exist before the click
// handler is set.
TPHXButtonFont::TPHXButtonFont(TPHXGuiEngine* AEngine, TPHXContainer* AParent,
                               const TPHXButtonClickEvent& AButtonClickEvent)
    : TPHXButtonFont(AEngine, AParent) {
  SetButtonClickEvent(AButtonClickEvent);
}

// Sets both the stored and the current scale without refitting; the fit is recomputed only when
// the caption or the word wrap is set again.
void TPHXButtonFont::SetFontScale(float Value) {
  FFontScale = Value;
  FFontScaleAtual = Value;
}

void TPHXButtonFont::SetWordWrap(bool Value) {
  FWordWrap = Value;
  SetCaptionLocalized(GetCaptionLocalized());
}

// Starts every caption from the stored scale, then shrinks it to the room between the horizontal
// margins. A wrapped caption with a space keeps the stored scale, since it can break into lines.
// Example: width 200, margin 15 and a 200-pixel caption give room 170, and 1.0 steps down to about
// 0.84, where 168 fits.
void TPHXButtonFont::SetCaptionLocalized(const std::string& Value) {
  TPHXButton::SetCaptionLocalized(Value);
  FFontScaleAtual = FFontScale;
  const std::string& caption = GetCaptionLocalized();
  if (FWordWrap && caption.find(' ') != std::string::npos) return;
  phxFont::TPHXFont* font = GetFont().GetFont();
  // Without a loaded font the current scale stays the stored one.
  if (!font) return;
  FFontScaleAtual =
      FittedCaptionScale(FFontScale, GetWidth() - 2.0f * float(FMarginX), float(font->TextWidth(caption)));
}

// Toggling word wrap twice leaves the loaded value in place, while each call refits the caption,
// the second with the real setting.
void TPHXButtonFont::Loaded() {
  TPHXControl::Loaded();
  FFontScaleAtual = FFontScale;
  SetWordWrap(!FWordWrap);
  SetWordWrap(!FWordWrap);
}

// Fields added in later versions are read only when the record is new enough, in the order
// SaveToStream writes them. Saving always writes every field, so the read order here and the write
// order there must change together.
void TPHXButtonFont::LoadFromStream(TStream& Stream) {
  TPHXButton::LoadFromStream(Stream);
  const uint32_t version = Header.Version;
  FFontHover->LoadFromStream(Stream);
  FFontDisabled->LoadFromStream(Stream);
  if (version >= VERSION_MARGINS) {
    FMarginX = Stream.ReadValue<int32_t>();
    FMarginY = Stream.ReadValue<int32_t>();
    FHoverGlow = ReadBool(Stream);
  }
  if (version >= VERSION_FONT_SCALE) FFontScale = Stream.ReadValue<float>();
  if (version >= VERSION_WORD_WRAP) FWordWrap = ReadBool(Stream);
  if (version <= VERSION_FIXED_MARGIN) FMarginX = FIXED_MARGIN_X;
  if (version >= VERSION_FOCUSABLE_WITH_DIALOG) FFocusableWithGameDialog = ReadBool(Stream);
  if (version >= VERSION_GLOW_ALPHA) FHoverGlowAlpha = Stream.ReadValue<int32_t>();
  // The alignment is one byte in the record.
  if (version >= VERSION_ALIGN) FAlign = static_cast<TPHXTextAlign>(Stream.ReadValue<uint8_t>());
}

void TPHXButtonFont::SaveToStream(TStream& Stream) {
  TPHXButton::SaveToStream(Stream);
  FFontHover->SaveToStream(Stream);
  FFontDisabled->SaveToStream(Stream);
  Stream.WriteValue<int32_t>(FMarginX);
  Stream.WriteValue<int32_t>(FMarginY);
  WriteBool(Stream, FHoverGlow);
  Stream.WriteValue<float>(FFontScale);
  WriteBool(Stream, FWordWrap);
  WriteBool(Stream, FFocusableWithGameDialog);
  Stream.WriteValue<int32_t>(FHoverGlowAlpha);
  Stream.WriteValue<uint8_t>(FAlign);
}

// Disabled beats hover; each applies only when that font has a font loaded, otherwise the normal
// font is used.
TPHXGuiFont& TPHXButtonFont::CaptionFont() {
  if (!FEnabled && FFontDisabled->GetFont()) return *FFontDisabled;
  if ((FControlStates & csHover) && FFontHover->GetFont()) return *FFontHover;
  return GetFont();
}

// Picks the skin element by state in the order disabled, pressed, hover, normal, and draws nothing
// without one. While enabled, an active transition is drawn in place of the element. Otherwise
// hover glow is a second, additive pass of the same element, made only when the skin has no hover
// picture of its own. Example: alpha 1 and glow alpha 128 add the element again at about 0.5.
void TPHXButtonFont::RenderSkin(TPHXGuiRenderer* Renderer, const TRectf& Rect, float Alpha) {
  TPHXButtonSkin& skin = GetSkinSet();
  const bool pressed = FControlStates & csPressed, hovered = FControlStates & csHover;
  TPHXSkinElement* element = !FEnabled ? skin.GetDisabled()
                             : pressed ? skin.GetPressed()
                             : hovered ? skin.GetHover()
                                       : skin.GetNormal();
  if (!element) return;
  const TVector3f position{Rect.Left, Rect.Top, 1};
  if (FEnabled && GetTransition().GetActive()) {
    GetTransition().Render(Renderer ? &Renderer->GetBuffer() : nullptr, position, Alpha, FSize);
  } else {
    element->Render(nullptr, position, FSize, Alpha, 0xFFFFFF);
    const bool ownHoverPicture = !skin.GetNameHover().empty() && skin.GetNameHover() != skin.GetNameNormal();
    if (hovered && FEnabled && FHoverGlow && !ownHoverPicture) {
      phxEngineLink::TPHXEngineLink& engine = phxEngineLink::EngineLink();
      engine.SetBlendMode(phxImage::FX_BLEND_ADD, true);
      element->Render(nullptr, position, FSize, Alpha * float(FHoverGlowAlpha) / 255, 0xFFFFFF);
      // Back to normal blending, or later draws would also be added.
      engine.SetBlendMode(phxImage::FX_BLEND_NORMAL, true);
    }
  }
  if (Renderer) Renderer->Flush();
}

TRectf TPHXButtonFont::FaceRect() const {
  const TRectf r = GetClientRect();
  // A pressed, enabled button shifts its face and caption one pixel right and down.
  if ((FControlStates & csPressed) && FEnabled) return {r.Left + 1, r.Right + 1, r.Top + 1, r.Bottom + 1};
  return r;
}

void TPHXButtonFont::DrawCaption(const TRectf& Rect, float Alpha, TPHXTextAlign Align, bool Wrap,
                                 float Scale) {
  // The normal font gates drawing even when a hover or disabled font is loaded.
  if (!GetFont().GetFont()) return;
  CaptionFont().TextOut(Rect, GetCaptionLocalized(), Alpha, Align, Wrap, FMarginX, FMarginY, Scale);
}

void TPHXButtonFont::Render(TPHXGuiRenderer* Renderer) {
  const TRectf r = FaceRect();
  const float alpha = GetFinalAlpha();
  RenderSkin(Renderer, r, alpha);
  DrawCaption(r, alpha, FAlign, FWordWrap, FFontScaleAtual);
}

// Runs the base release first, then fires the click only for buttons 0 and 1, only while enabled,
// and only when the pointer is still over the button, in camera or screen coordinates as the
// control uses. No click fires while the parent's animation is running. The handler receives the
// parent, not the button.
void TPHXButtonFont::mouseReleased(const TPHXMouseEvent& Event) {
  TPHXButton::mouseReleased(Event);
  if (Event.Button != 0 && Event.Button != 1) return;
  if (!FEnabled || !FButtonClickEvent) return;
  const TVector2f mouse = FUseCamera ? FEngine->GetMousePosCamera() : FEngine->GetMousePos();
  if (!PointInControl(mouse.X, mouse.Y)) return;
  if (FParent && FParent->HasAnimation() && FParent->GetAnimation().GetActive()) return;
  FButtonClickEvent(FParent);
}

// ---- TPHXAnimacao -----------------------------------------------------------------------------

void TPHXAnimacao::Loaded() {
  // Binds an animation not yet bound: it asks the engine's resource loader to load it, loads its
  // image, then sets the name again and resets the reference. In a plain GUI engine, or when the
  // load leaves no animation by that name, nothing changes.
  TPHXAnimationCtrl::Loaded();
  TPHXGuiAnimation& reference = GetAnimation();
  const std::string name = reference.GetAnimation();
  if (name.empty() || reference.GetphxAnimation()) return;
  IPHXSceneResourceLoader* loader = SceneAs<IPHXSceneResourceLoader>(FEngine);
  if (!loader) return;
  loader->CarregaAnimacao(name);
  phxImage::TPHXAnimation* animation =
      FEngine->GetAnimations() ? FEngine->GetAnimations()->Find(name) : nullptr;
  if (!animation) return;
  loader->CarregaImagem(animation->GetImageName());
  reference.SetAnimationName(name);
  reference.Reset();
}

// ---- TPHXBackground ---------------------------------------------------------------------------

TPHXBackground::TPHXBackground(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXPicture(AEngine, AParent) {
  // Render writes this same position again every frame.
  FPosition = {-1, -1};
}

// Resets the control's position to -1,-1 and its size to 1 by 1 on every frame, so edits to them
// last no longer than one frame. When the picture reports width 0, the image takes its size from
// its texture before the picture size is updated. The picture is then drawn centred half its size
// in from the client rect's corner.
void TPHXBackground::Render(TPHXGuiRenderer*) {
  const TRectf r = GetClientRect();
  const float alpha = GetFinalAlpha();
  FPosition = {-1, -1};
  FSize = {1, 1};
  TPHXGuiPicture& picture = GetImage();
  phxImage::TPHXImage* image = picture.GetphxImage();
  if (picture.GetWidth() == 0 && image) {
    phxEngineLink::TPHXEngineLink& engine = phxEngineLink::EngineLink();
    image->SetWidth(engine.TextureInfo(image->GetTexture()).Width);
    image->SetHeight(engine.TextureInfo(image->GetTexture()).Height);
    picture.UpdateSize();
  }
  picture.DrawAlpha(r.Left + float(picture.GetWidth() / 2), r.Top + float(picture.GetHeight() / 2), alpha);
}

// ---- TPHXLabelWriting -------------------------------------------------------------------------

void TPHXLabelWriting::LoadFromStream(TStream& Stream) {
  // Reads the typing time and delay after the base label, then the end byte, as SaveToStream
  // writes them.
  TPHXLabel::LoadFromStream(Stream);
  FTime = Stream.ReadValue<float>();
  FDelay = Stream.ReadValue<float>();
  ReadEndByte(Stream);
}

void TPHXLabelWriting::SaveToStream(TStream& Stream) {
  TPHXLabel::SaveToStream(Stream);
  Stream.WriteValue<float>(FTime);
  Stream.WriteValue<float>(FDelay);
  WriteEndByte(Stream);
}

// Keeps the full text as the typing target; Update shortens the shown caption through the base
// setter, so this target is not overwritten.
void TPHXLabelWriting::SetCaptionLocalized(const std::string& Value) {
  TPHXLabel::SetCaptionLocalized(Value);
  FText = GetCaptionLocalized();
}

void TPHXLabelWriting::Play(float ADelay) {
  FDelay = ADelay;
  SetPlaying(true);
}

// Starting again takes the current caption and restarts the clock.
void TPHXLabelWriting::SetPlaying(bool Value) {
  if (Value) {
    FText = GetCaptionLocalized();
    FTickCount = 0;
  }
  FPlaying = Value;
}

// While the delay runs the caption is blanked; then the shown prefix grows in proportion to the
// elapsed time. Example: a 10-byte text with FTime 2 shows round(10 x 0.6 / 2) = 3 bytes at 0.6 s.
// Once the clock passes FTime it shows the whole text, and playing stops.
void TPHXLabelWriting::Update(float FrameTime) {
  TPHXControl::Update(FrameTime);
  if (!FPlaying) return;
  if (FDelay > 0) {
    FDelay -= FrameTime;
    TPHXLabel::SetCaptionLocalized("");
    return;
  }
  FTickCount += FrameTime;
  // The label is made visible once typing starts, not while waiting.
  SetVisible(true);
  // The caption grows by bytes; a multi-byte character may show cut while it types.
  const int64_t shown = platform::RoundToInt64(double(FText.size()) * FTickCount / FTime);
  // Clamped to the text, since a clock past FTime asks for more bytes than exist.
  const size_t count = shown <= 0 ? 0 : std::min(size_t(shown), FText.size());
  TPHXLabel::SetCaptionLocalized(FText.substr(0, count));
  if (FTickCount > FTime) {
    TPHXLabel::SetCaptionLocalized(FText);
    FPlaying = false;
  }
}

// Draws through the wrapping text call, using both font colours at the final alpha.
void TPHXLabelWriting::Render(TPHXGuiRenderer*) {
  phxFont::TPHXFont* font = GetFont().GetFont();
  if (!font) return;
  const float alpha = GetFinalAlpha();
  font->WrapText(GetClientRect(), GetCaptionLocalized(), GetAlignment(),
                 Color4f(GetFont().GetColor1(), alpha), Color4f(GetFont().GetColor2(), alpha), -1, GetScale(),
                 false);
}

// ---- TPHXLabelStrike --------------------------------------------------------------------------

void TPHXLabelStrike::LoadFromStream(TStream& Stream) {
  // The strike flag follows the base label record.
  TPHXLabel::LoadFromStream(Stream);
  FStrike = ReadBool(Stream);
}

void TPHXLabelStrike::SaveToStream(TStream& Stream) {
  TPHXLabel::SaveToStream(Stream);
  WriteBool(Stream, FStrike);
}

// Draws a 2-pixel line, its top 1 pixel above the vertical centre, as wide as the caption at the
// label's scale: a 100-pixel caption at scale 0.5 gives a 50-pixel line.
void TPHXLabelStrike::Render(TPHXGuiRenderer* Renderer) {
  TPHXLabel::Render(Renderer);
  phxFont::TPHXFont* font = GetFont().GetFont();
  if (!font || !FStrike) return;
  const TRectf r = GetClientRect();
  // Centred on the control whatever the label's alignment.
  const float w = float(font->TextWidth(GetCaptionLocalized())) * GetScale();
  phxEngineLink::EngineLink().DrawRect(
      r.Left + GetWidth() / 2 - w / 2, r.Top + GetHeight() / 2 - 1, w, 2, GetFont().GetColor1(),
      uint8_t(platform::RoundToInt(GetFinalAlpha() * 255) & 0xFF), PR2D_FILL);
}

// ---- TPHXLabelContagem ------------------------------------------------------------------------

void TPHXLabelContagem::Play(float ADelay) {
  // A positive delay is counted down in Update before the count starts; 0 starts it now from 0.
  if (ADelay != 0)
    FDelay = ADelay;
  else
    SetActive(true);
}

// Activating always restarts the count from 0.
void TPHXLabelContagem::SetActive(bool Value) {
  FActive = Value;
  if (Value) FValue = 0;
}

// Preloads the sound through the extended engine; a plain engine skips it.
void TPHXLabelContagem::SetSfx(const std::string& Value) {
  FSfx = Value;
  if (IPHXGuiEngineEX* ex = Extended(FEngine)) ex->LoadSfx(Value);
}

void TPHXLabelContagem::LoadFromStream(TStream& Stream) {
  TPHXLabel::LoadFromStream(Stream);
  FActive = ReadBool(Stream);
  FValue = Stream.ReadValue<float>();
  FMaxValue = Stream.ReadValue<int32_t>();
  FDuration = Stream.ReadValue<float>();
  // Set through SetSfx, so the loaded sound is also preloaded.
  SetSfx(ReadString(Stream));
  FTextFormat = ReadString(Stream);
}

void TPHXLabelContagem::SaveToStream(TStream& Stream) {
  TPHXLabel::SaveToStream(Stream);
  WriteBool(Stream, FActive);
  Stream.WriteValue<float>(FValue);
  Stream.WriteValue<int32_t>(FMaxValue);
  Stream.WriteValue<float>(FDuration);
  WriteWideString(Stream, FSfx);
  WriteWideString(Stream, FTextFormat);
}

// The count rises from 0 to FMaxValue over FDuration seconds: max 100 and duration 2 add 50 per
// second, reach 100 after 2 s, then clamp and stop. Every active frame, including the last, plays
// the sound once and rewrites the caption through FormatInteger with the rounded value.
void TPHXLabelContagem::Update(float FrameTime) {
  TPHXControl::Update(FrameTime);
  if (FDelay > 0) {
    FDelay -= FrameTime;
    if (!(FDelay > 0)) SetActive(true);
  }
  // A maximum of 0 stops the count, even one the delay has just activated.
  if (FMaxValue == 0) SetActive(false);
  if (!FActive) return;
  // A duration that is not positive reaches the end at once instead of dividing by it.
  if (FDuration > 0)
    FValue += FrameTime * float(FMaxValue) / FDuration;
  else
    FValue = float(FMaxValue) + 1;
  if (FValue > float(FMaxValue)) {
    FValue = float(FMaxValue);
    SetActive(false);
  }
  if (IPHXGuiEngineEX* ex = Extended(FEngine)) ex->PlaySfx(FSfx, false, 0, 1.0f);
  SetCaptionLocalized(FormatInteger(FTextFormat, platform::RoundToInt64(FValue)));
}

// ---- TPHXContador -----------------------------------------------------------------------------

TPHXContador::TPHXContador(TPHXGuiEngine* AEngine, TPHXContainer* AParent) : TPHXControl(AEngine, AParent) {
  // Defaults: running, looped, range 0 to 10, starting at 0.
  SetActive(true);
  SetLooped(true);
  SetMinValue(0);
  SetMaxValue(10);
  SetValor(0);
}

// Raising the minimum pulls the current value up to it; SetMaxValue pulls it down likewise.
void TPHXContador::SetMinValue(float Value) {
  FMinValue = Value;
  if (FValor < Value) FValor = Value;
}

void TPHXContador::SetMaxValue(float Value) {
  FMaxValue = Value;
  if (FValor > Value) FValor = Value;
}

// Only the flags, the range and the completion event are stored; the current value is not.
void TPHXContador::LoadFromStream(TStream& Stream) {
  TPHXControl::LoadFromStream(Stream);
  FActive = ReadBool(Stream);
  FLooped = ReadBool(Stream);
  // The minimum is stored as one byte: the lowest byte of the value's bit pattern, which
  // replaces only that byte of the current value.
  uint32_t bits;
  std::memcpy(&bits, &FMinValue, sizeof bits);
  bits = (bits & ~uint32_t(0xFF)) | Stream.ReadValue<uint8_t>();
  std::memcpy(&FMinValue, &bits, sizeof bits);
  FMaxValue = Stream.ReadValue<float>();
  if (Header.Version >= VERSION_ON_COMPLETED) FOnCompleted = ReadString(Stream);
}

void TPHXContador::SaveToStream(TStream& Stream) {
  TPHXControl::SaveToStream(Stream);
  WriteBool(Stream, FActive);
  WriteBool(Stream, FLooped);
  uint32_t bits;
  std::memcpy(&bits, &FMinValue, sizeof bits);
  Stream.WriteValue<uint8_t>(uint8_t(bits & 0xFF));
  Stream.WriteValue<float>(FMaxValue);
  WriteWideString(Stream, FOnCompleted);
}

// FValor counts seconds. On passing the maximum the completion script event runs. A looped timer
// then carries the excess over from the minimum: with min 0 and max 10, 9.9 plus 0.3 gives 0.2. An
// unlooped one holds at the maximum.
void TPHXContador::Update(float FrameTime) {
  TPHXControl::Update(FrameTime);
  if (!FActive) return;
  FValor += FrameTime;
  if (FValor > FMaxValue) {
    if (!FOnCompleted.empty()) FEngine->ExecuteEvent(this, FOnCompleted);
    FValor = FLooped ? FValor - FMaxValue + FMinValue : FMaxValue;
  }
}

// In design mode only, draws a red filled box with nested outlines so the control can be seen
// while designing.
void TPHXContador::Render(TPHXGuiRenderer* Renderer) {
  TPHXControl::Render(Renderer);
  if (!FEngine->DesignMode()) return;
  phxEngineLink::TPHXEngineLink& engine = phxEngineLink::EngineLink();
  const float x = FPosition.X, y = FPosition.Y, w = FSize.X, h = FSize.Y;
  engine.DrawRect(x, y, w, h, 0xFF0000, 255, PR2D_FILL);
  engine.DrawRect(x + 2, y + 2, w - 4, h - 4, 0xFFFFFF, 255, PR2D_SMOOTH);
  engine.DrawRect(x + 4, y + 4, w - 8, h - 8, 0xFFFFFF, 255, PR2D_SMOOTH);
  engine.DrawRect(x + 6, y + 6, w - 12, h - 12, 0x0FFFFF, 255, PR2D_SMOOTH);
  engine.DrawRect(x + 8, y + 8, w - 16, h - 16, 0x0FFFFF, 255, PR2D_SMOOTH);
}

}  // namespace phxHiddenObject

/*
 * Implements the basic window, dialog, label, picture, button and checkbox controls: each loads
 * and saves its own fields after its base class's fields, draws itself from skin elements and
 * fonts, and reacts to mouse events. Windows move or resize by mouse drags, and dialogs add
 * modality and a full-area overlay on top of that. Labels and buttons keep a UTF-16 caption beside
 * a UTF-8 localized copy, which is what rendering uses. Save and load must mirror each other field
 * for field, because the stream holds no tags. Some label and button fields are read only from
 * streams whose header version is new enough.
 */
#include "DevuredLib/phxGuiControls.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "DevuredLib/phxEngineLink.h"
#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxGuiBinding.h"
#include "DevuredLib/phxGuiControls_shared.h"
#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxSkin.h"
#include "engine/zgl_keyboard.h"
#include "engine/zgl_mouse.h"
#include "platform/rounding.h"

namespace phxGuiControls {

using phxSkin::TPHXSkinElement;

namespace {

// The smallest part of its own scale a single-line label shrinks its text to: the game's
// title-size fonts stay readable there in the smallest window.
constexpr float kSmallestFittedScale = 0.6f;

// Any nonzero byte reads as true; WriteFlag writes exactly 0 or 1.
bool ReadFlag(TStream& S) { return S.ReadValue<uint8_t>() != 0; }
void WriteFlag(TStream& S, bool V) { S.WriteValue<uint8_t>(V ? 1 : 0); }

// The width and height of the area the engine's GUI project covers (the viewport without one).
TVector2f ProjectArea(const TPHXGuiEngine& Engine) {
  // The project's size takes precedence, so overlays cover the designed area rather than the
  // window's current size.
  if (const TPHXGuiProject* project = Engine.GetProject()) {
    return {static_cast<float>(project->GetWidth()), static_cast<float>(project->GetHeight())};
  }
  const TViewporti v = Engine.GetViewport();
  return {static_cast<float>(v.Width), static_cast<float>(v.Height)};
}

// Shows Caption as the engine's project languages give it for Locale; an empty caption keeps the
// text the control shows.
template <class TTextControl>
void LocalizeCaption(TTextControl& Control, const TPHXGuiEngine* Engine, const std::string& Locale,
                     const std::string& Caption) {
  // An empty caption leaves the localized text untouched, so a control with no caption keeps what
  // it shows.
  if (Caption.empty()) return;
  Control.SetCaptionLocalized(
      phxGuiProject::LocalizedCaption(Engine, Locale, Caption, Control.GetCaptionLocalized()));
}

void PlaySound(TPHXGuiEngine* Engine, const std::string& Name) {
  // A null engine plays nothing, which lets callers pass FEngine without checking it.
  if (Engine) Engine->PlaySfx(Name, false, 0, 1);
}

}  // namespace

// ---- TPHXWindow -------------------------------------------------------------------------------

TPHXWindow::TPHXWindow(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXContainer(AEngine, AParent), FSkin(std::make_unique<TPHXWindowSkin>(this)) {
  FSize = {320, 200};
}

void TPHXWindow::mousePressed(const TPHXMouseEvent& Event) {
  TPHXContainer::mousePressed(Event);
  if (Event.Button != 0) return;
  // The press point is the base for the first drag delta; mouseDragged moves it forward on each
  // event.
  FMovePos = {Event.X, Event.Y};
  const TRectf r = GetClientRect();
  // A press within 10 pixels of the right or bottom edge resizes: with r.Right at 330, a press at
  // X 325 gives 335 > 330 and picks MODE_RESIZE.
  const bool nearEdge = Event.X + 10 > r.Right || Event.Y + 10 > r.Bottom;
  FMoveMode = nearEdge ? MODE_RESIZE : MODE_MOVE;
}

void TPHXWindow::mouseDragged(const TPHXMouseEvent& Event) {
  // Deltas are taken from the previous drag event, not from the press, so each event applies only
  // the movement since the last one.
  const float dx = static_cast<float>(Event.X - FMovePos.X);
  const float dy = static_cast<float>(Event.Y - FMovePos.Y);
  // The mode is fixed at press time, but the movable and resizable flags are checked on every
  // drag, so clearing one stops the motion at once.
  if (FMoveMode == MODE_RESIZE && FResizable) {
    SetWidth(GetWidth() + dx);
    SetHeight(GetHeight() + dy);
  }
  if (FMoveMode == MODE_MOVE && FMovable) {
    SetLeft(GetLeft() + dx);
    SetTop(GetTop() + dy);
  }
  // Without this update each event would add the whole distance from the press again, and the
  // window would accelerate away from the cursor.
  FMovePos = {Event.X, Event.Y};
}

void TPHXWindow::Show() {
  TPHXContainer::Show();
  // The script runs after the base show, so it sees the window already visible.
  RunEvent(FOnShow);
}

void TPHXWindow::Hide() {
  TPHXContainer::Hide();
  RunEvent(FOnClose);
}

void TPHXWindow::LoadFromStream(TStream& Stream) {
  TPHXContainer::LoadFromStream(Stream);
  // Read order must match SaveToStream: flags, the two event names, then the skin.
  FMovable = ReadFlag(Stream);
  FResizable = ReadFlag(Stream);
  ReadString(Stream, FOnShow);
  ReadString(Stream, FOnClose);
  FSkin->LoadFromStream(Stream);
}

void TPHXWindow::SaveToStream(TStream& Stream) {
  TPHXContainer::SaveToStream(Stream);
  WriteFlag(Stream, FMovable);
  WriteFlag(Stream, FResizable);
  WriteWideString(Stream, FOnShow);
  WriteWideString(Stream, FOnClose);
  FSkin->SaveToStream(Stream);
}

void TPHXWindow::RenderWindow(TPHXGuiRenderer* Renderer) {
  const TRectf r = GetClientRect();
  // The window draws as disabled when it is outside the current modal control, even if it is
  // enabled.
  TPHXSkinElement* element = FEnabled && InModalControl() ? FSkin->GetNormal() : FSkin->GetDisabled();
  DrawElement(element, Renderer, r.Left, r.Top, FSize, GetFinalAlpha());
  // Children draw after the frame so they appear on top of it.
  TPHXContainer::Render(Renderer);
}

void TPHXWindow::Render(TPHXGuiRenderer* Renderer) { RenderWindow(Renderer); }

void TPHXWindow::SetSkin(phxSkin::TPHXSkin* Skin) {
  TPHXContainer::SetSkin(Skin);
  FSkin->SetSkin(Skin);
}

// ---- TPHXDialog -------------------------------------------------------------------------------

void TPHXDialog::Show() {
  TPHXWindow::Show();
  // Modality is set after the base show, so the window's show script runs before the dialog
  // becomes modal.
  FEngine->SetModal(this, true);
}

void TPHXDialog::Hide() {
  TPHXWindow::Hide();
  // Modality is released after the close script has run.
  FEngine->SetModal(this, false);
}

void TPHXDialog::LoadFromStream(TStream& Stream) {
  TPHXWindow::LoadFromStream(Stream);
  FOverlayEnabled = ReadFlag(Stream);
  // The colour is stored here and written back by SaveToStream.
  FOverlayColor = Stream.ReadValue<uint32_t>();
}

void TPHXDialog::SaveToStream(TStream& Stream) {
  TPHXWindow::SaveToStream(Stream);
  WriteFlag(Stream, FOverlayEnabled);
  Stream.WriteValue<uint32_t>(FOverlayColor);
}

void TPHXDialog::Render(TPHXGuiRenderer* Renderer) {
  if (FOverlayEnabled) {
    const TVector2f area = ProjectArea(*FEngine);
    // The overlay covers the whole project area before the window draws, dimming everything
    // beneath the dialog.
    phxEngineLink::EngineLink().DrawRect(0, 0, area.X, area.Y, 0x000000, 128, PR2D_FILL);
  }
  RenderWindow(Renderer);
}

// ---- TPHXLabel --------------------------------------------------------------------------------

TPHXLabel::TPHXLabel(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXControl(AEngine, AParent), FFont(std::make_unique<TPHXGuiFont>(this)) {
  FSize = {128, 16};
}

void TPHXLabel::AfterCreate() {
  TPHXControl::AfterCreate();
  // A fresh label shows its own name until a caption is set.
  SetCaption(Utf8ToUtf16(FName));
}

void TPHXLabel::SetCaption(const std::u16string& Value) {
  FCaption = Value;
  // The UTF-8 copy is what Render and the fit cache compare against, so it must be refreshed along
  // with FCaption.
  FCaptionLocalized = Utf16ToUtf8(Value);
}

void TPHXLabel::SetMultiLine(bool Value) {
  FMultiLine = Value;
  // -1 marks the fitted scale as stale, so the next single-line render measures the text again.
  AScaleSemMultiLine = -1;
}

void TPHXLabel::SetLocale(const std::string& Locale) {
  // Localizes from the stored UTF-16 caption, not from the text currently shown, so switching
  // locales repeatedly never compounds a translation.
  LocalizeCaption(*this, FEngine, Locale, Utf16ToUtf8(FCaption));
}

void TPHXLabel::LoadFromStream(TStream& Stream) {
  TPHXControl::LoadFromStream(Stream);
  ReadString(Stream, FCaption);
  FAlignment = static_cast<TPHXAlign>(Stream.ReadValue<uint8_t>());
  FFont->LoadFromStream(Stream);
  // Fields newer than the stream's version are not read and keep their current values;
  // SaveToStream always writes all three.
  if (Header.Version > 8) FAlignCenter = ReadFlag(Stream);
  if (Header.Version > 75) FDropShadow = ReadFlag(Stream);
  if (Header.Version > 76) FMultiLine = ReadFlag(Stream);
  // The localized text is reset to the raw caption; any locale has to be applied again after
  // loading.
  FCaptionLocalized = Utf16ToUtf8(FCaption);
}

void TPHXLabel::SaveToStream(TStream& Stream) {
  TPHXControl::SaveToStream(Stream);
  WriteString(Stream, FCaption);
  Stream.WriteValue<uint8_t>(FAlignment);
  FFont->SaveToStream(Stream);
  WriteFlag(Stream, FAlignCenter);
  WriteFlag(Stream, FDropShadow);
  WriteFlag(Stream, FMultiLine);
}

void TPHXLabel::Render(TPHXGuiRenderer*) {
  phxFont::TPHXFont* font = FFont->GetFont();
  if (!font) return;
  const TRectf r = GetClientRect();
  const float alpha = GetFinalAlpha();
  const TColor4f top = Color4f(FFont->GetColor1(), alpha);
  const TColor4f bottom = Color4f(FFont->GetColor2(), alpha);
  // TRectf fields run Left, Right, Top, Bottom here, so the shadow is shifted one pixel right, and
  // its bottom edge one pixel down.
  const TRectf shadow{r.Left + 1, r.Right + 1, r.Top, r.Bottom + 1};
  if (!FMultiLine) {
    RenderSingleLine(r, shadow, top, bottom);
    return;
  }
  auto wrap = [&](const TRectf& Rect, const TColor4f& Top, const TColor4f& Bottom) {
    if (FAlignCenter) {
      font->WrapTextCenter(Rect, FCaptionLocalized, FAlignment, Top, Bottom, -1, FScale);
    } else {
      font->WrapText(Rect, FCaptionLocalized, FAlignment, Top, Bottom, -1, FScale, false);
    }
  };
  // The black shadow draws first so the coloured text lands over it.
  if (FDropShadow) wrap(shadow, clrBlack, clrBlack);
  wrap(r, top, bottom);
}

void TPHXLabel::RenderSingleLine(const TRectf& Rect, const TRectf& Shadow, const TColor4f& Top,
                                 const TColor4f& Bottom) {
  // Rows follow the horizontal alignment (left, centre, right); the column picks top placement (0)
  // or vertical centring (1) from FAlignCenter.
  static constexpr TPHXTextAlign kPlacement[3][2] = {
      {taTopLeft, taLeft}, {taTop, taCenter}, {taTopRight, taRight}};
  phxFont::TPHXFont* font = FFont->GetFont();
  // Alignment values past alRight fall back to the left row, keeping the index inside the table.
  const TPHXTextAlign align = kPlacement[FAlignment <= alRight ? FAlignment : alLeft][FAlignCenter];
  // The fit is cached and recomputed only when it has been marked stale or the shown text has
  // changed.
  if (AScaleSemMultiLine == -1 || FFittedCaption != FCaptionLocalized) {
    // Shrinks in steps of 0.1 until the text fits, but not below a readable size: a text that
    // still does not fit there is cut and ends in "...", as a list's items do.
    const float room = (Rect.Right - Rect.Left) + 10;
    const std::u16string caption = Utf8ToUtf16(FCaptionLocalized);
    const float width = static_cast<float>(font->TextWidth(caption));
    const float smallest = FScale * kSmallestFittedScale;
    float scale = FScale;
    while (room < width * scale && scale - 0.1f >= smallest - 0.001f) scale -= 0.1f;
    AScaleSemMultiLine = scale;
    FFittedCaption = FCaptionLocalized;
    // An empty caption never counts as overflowing, and the scale > 0 check guards the division
    // below.
    const bool overflows = !caption.empty() && scale > 0 && room < width * scale;
    // The cut width is in unscaled units: in the 200-wide example it is 110 / 0.6, about 183.
    FFittedText = overflows ? CutToFit(*font, caption, room / scale) : caption;
  }
  if (FDropShadow) font->TextOut(Shadow, FFittedText, align, clrBlack, clrBlack, AScaleSemMultiLine);
  font->TextOut(Rect, FFittedText, align, Top, Bottom, AScaleSemMultiLine);
}

// ---- TPHXPicture ------------------------------------------------------------------------------

TPHXPicture::TPHXPicture(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXControl(AEngine, AParent), FIcon(std::make_unique<TPHXGuiPicture>(AEngine)) {
  FSize = {32, 32};
}

void TPHXPicture::LoadFromStream(TStream& Stream) {
  TPHXControl::LoadFromStream(Stream);
  FIcon->LoadFromStream(Stream);
}

void TPHXPicture::SaveToStream(TStream& Stream) {
  TPHXControl::SaveToStream(Stream);
  FIcon->SaveToStream(Stream);
}

void TPHXPicture::Render(TPHXGuiRenderer*) {
  const TRectf r = GetClientRect();
  // The picture draws at its natural size from the top-left corner; FSize does not stretch it.
  FIcon->DrawAlpha(r.Left, r.Top, GetFinalAlpha());
}

// ---- TPHXButton -------------------------------------------------------------------------------

TPHXButton::TPHXButton(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXControl(AEngine, AParent),
      FSkin(std::make_unique<TPHXButtonSkin>(this)),
      FTransition(std::make_unique<TPHXGuiTransition>(this)),
      FFont(std::make_unique<TPHXGuiFont>(this)) {
  FSize = {128, 23};
}

void TPHXButton::AfterCreate() {
  TPHXControl::AfterCreate();
  // As with a label, a new button shows its own name as its caption.
  SetCaption(Utf8ToUtf16(FName));
}

void TPHXButton::SetCaption(const std::u16string& Value) {
  FCaption = Value;
  FCaptionLocalized = Utf16ToUtf8(Value);
}

phxGuiProject::TPHXAction* TPHXButton::GetAction() const {
  phxGuiProject::TPHXActionList* actions = FEngine->GetActions();
  // The action is looked up by name on every call, so a removed or renamed action simply yields
  // null.
  return actions && !FActionName.empty() ? actions->Find(FActionName) : nullptr;
}

void TPHXButton::SetAction(phxGuiProject::TPHXAction* Value) { FActionName = Value ? Value->GetName() : ""; }

void TPHXButton::SetControlStates(TPHXControlStates Value) {
  // The transition must see the old states before the base class stores the new ones, since
  // FControlStates still holds the old value here.
  FTransition->SetControlStates(FControlStates, Value);
  TPHXControl::SetControlStates(Value);
}

void TPHXButton::SetSkin(phxSkin::TPHXSkin* Skin) {
  TPHXControl::SetSkin(Skin);
  FSkin->SetSkin(Skin);
  // The transition takes its elements from the freshly applied skin, so this must follow
  // FSkin->SetSkin.
  FTransition->SetNormal(FSkin->GetNormal());
  FTransition->SetPressed(FSkin->GetPressed());
  FTransition->SetHover(FSkin->GetHover());
}

void TPHXButton::SetLocale(const std::string& Locale) {
  LocalizeCaption(*this, FEngine, Locale, Utf16ToUtf8(FCaption));
}

void TPHXButton::LoadFromStream(TStream& Stream) {
  TPHXControl::LoadFromStream(Stream);
  ReadString(Stream, FCaption);
  ReadString(Stream, FOnClick);
  FFont->LoadFromStream(Stream);
  FSkin->LoadFromStream(Stream);
  FTransition->LoadFromStream(Stream);
  // The action name is read now but applied only after the version-gated fields, keeping the read
  // order aligned with SaveToStream.
  const std::string actionName = ReadString(Stream);
  if (Header.Version > 50) FEnterButtonExecute = ReadFlag(Stream);
  if (Header.Version > 54) ReadString(Stream, FSfx);
  if (Header.Version > 80) ReadString(Stream, FSfxHover);
  SetActionName(actionName);
  FCaptionLocalized = Utf16ToUtf8(FCaption);
  // The sound is loaded only when it is not the one named "click".
  if (FSfx != "click") {
    if (FEngine) FEngine->LoadSfx(FSfx);
  }
}

void TPHXButton::SaveToStream(TStream& Stream) {
  TPHXControl::SaveToStream(Stream);
  WriteString(Stream, FCaption);
  WriteWideString(Stream, FOnClick);
  FFont->SaveToStream(Stream);
  FSkin->SaveToStream(Stream);
  FTransition->SaveToStream(Stream);
  WriteWideString(Stream, FActionName);
  WriteFlag(Stream, FEnterButtonExecute);
  WriteWideString(Stream, FSfx);
  WriteWideString(Stream, FSfxHover);
}

void TPHXButton::Update(float FrameTime) {
  TPHXControl::Update(FrameTime);
  // Time since the last click accepted; mouseReleased requires more than 0.2 of it.
  FTickCountClick += FrameTime;
  FTransition->Update(FrameTime);
  // While the scene holds an object, the click timer keeps resetting and hover is dropped, so the
  // button cannot be clicked or highlighted.
  if (FEngine->SceneHoldsObject()) {
    FTickCountClick = 0;
    if (FEngine->GetHover() == this) FEngine->SetHover(nullptr);
  }
  // An empty hover sound name is filled with the default on every update, including names emptied
  // after loading.
  if (FSfxHover.empty()) FSfxHover = "sfx-mouse-hover";
}

void TPHXButton::Render(TPHXGuiRenderer* Renderer) {
  const TRectf r = GetClientRect();
  const float alpha = GetFinalAlpha();
  TPHXSkinElement* element = FSkin->GetDisabled();
  // A disabled button always uses the disabled element; otherwise pressed wins over hover, and
  // hover wins over normal.
  if (FEnabled) {
    element = (FControlStates & csPressed) ? FSkin->GetPressed()
              : (FControlStates & csHover) ? FSkin->GetHover()
                                           : FSkin->GetNormal();
  }
  if (element) {
    // An active transition draws into the renderer's buffer, which must be flushed right after;
    // otherwise the chosen element is drawn directly.
    if (FEnabled && FTransition->GetActive()) {
      FTransition->Render(Renderer ? &Renderer->GetBuffer() : nullptr, TVector3f{r.Left, r.Top, 1}, alpha,
                          FSize);
      if (Renderer) Renderer->Flush();
    } else {
      DrawElement(element, Renderer, r.Left, r.Top, FSize, alpha);
    }
  }
  // The caption is centred in the client rectangle and drawn over the skin.
  if (FFont->GetFont()) FFont->TextOut(r, FCaptionLocalized, alpha, taCenter, false, 0, 0, 1);
}

void TPHXButton::mouseEntered(const TPHXMouseEvent& Event) {
  if (FEnabled && FEngine) {
    // "pop" only over a scene that holds nothing.
    if (FEngine->GetGameContainer() && !FEngine->SceneHoldsObject()) PlaySound(FEngine, "pop");
    // The hover sound is the fixed one whatever the setting names.
    if (!FSfxHover.empty()) PlaySound(FEngine, "sfx-mouse-hover");
  }
  TPHXControl::mouseEntered(Event);
}

void TPHXButton::mouseExited(const TPHXMouseEvent& Event) { TPHXControl::mouseExited(Event); }

void TPHXButton::mouseReleased(const TPHXMouseEvent& Event) {
  // Only a left-button release that ends inside the control counts as a click.
  if (Event.Button != 0 || !FEnabled || !PointInControl(Event.X, Event.Y, false)) return;
  // Releases within 0.2 of the previous accepted click, or soon after a scene hold, are ignored.
  if (!(FTickCountClick > 0.2f)) return;
  FTickCountClick = 0;
  // The timer is already reset, so a release swallowed during the parent's animation still starts
  // a new wait.
  if (FParent && FParent->HasAnimation() && FParent->GetAnimation().GetActive()) return;
  // The order is the script, then the click sound, then the bound action.
  RunEvent(FOnClick);
  PlaySound(FEngine, FSfx);
  if (phxGuiProject::TPHXAction* action = GetAction()) action->Execute();
}

// ---- TPHXCheckbox -----------------------------------------------------------------------------

TPHXCheckbox::TPHXCheckbox(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXControl(AEngine, AParent),
      FSkin(std::make_unique<TPHXCheckboxSkin>(this)),
      FFont(std::make_unique<TPHXGuiFont>(this)) {
  FSize = {128, 16};
}

void TPHXCheckbox::AfterCreate() {
  TPHXControl::AfterCreate();
  // Checkbox captions are plain UTF-8, so no conversion is needed, unlike the label and button.
  SetCaption(FName);
}

void TPHXCheckbox::SetCaption(const std::string& Value) {
  FCaption = Value;
  FCaptionLocalized = Value;
}

void TPHXCheckbox::SetSkin(phxSkin::TPHXSkin* Skin) {
  TPHXControl::SetSkin(Skin);
  FSkin->SetSkin(Skin);
}

void TPHXCheckbox::SetLocale(const std::string& Locale) { LocalizeCaption(*this, FEngine, Locale, FCaption); }

void TPHXCheckbox::LoadFromStream(TStream& Stream) {
  TPHXControl::LoadFromStream(Stream);
  ReadString(Stream, FCaption);
  ReadString(Stream, FOnChange);
  FChecked = ReadFlag(Stream);
  FFont->LoadFromStream(Stream);
  FSkin->LoadFromStream(Stream);
  FCaptionLocalized = FCaption;
}

void TPHXCheckbox::SaveToStream(TStream& Stream) {
  TPHXControl::SaveToStream(Stream);
  WriteWideString(Stream, FCaption);
  WriteWideString(Stream, FOnChange);
  WriteFlag(Stream, FChecked);
  FFont->SaveToStream(Stream);
  FSkin->SaveToStream(Stream);
}

void TPHXCheckbox::Render(TPHXGuiRenderer* Renderer) {
  const TRectf r = GetClientRect();
  const float alpha = GetFinalAlpha();
  TPHXSkinElement* element = FSkin->GetDisabled();
  if (FEnabled) {
    // When enabled, the checked element takes precedence over hover, so a checked box shows no
    // hover state.
    element = FChecked                     ? FSkin->GetChecked()
              : (FControlStates & csHover) ? FSkin->GetHover()
                                           : FSkin->GetNormal();
  }
  // The box is a square as wide as the control is tall, drawn at the left.
  DrawElement(element, Renderer, r.Left, r.Top, {FSize.Y, FSize.Y}, alpha);
  if (phxFont::TPHXFont* font = FFont->GetFont()) {
    // The huge width limit keeps the caption on one line while it is measured.
    const float textHeight = static_cast<float>(font->TextHeight(FCaptionLocalized, 1000000));
    // The caption starts just right of the box and is centred vertically: with a height of 16 and
    // text 12 high, it sits 2 pixels down.
    FFont->TextOut(FCaptionLocalized, r.Left + FSize.Y, r.Top + (FSize.Y - textHeight) / 2, alpha);
  }
}

void TPHXCheckbox::mouseReleased(const TPHXMouseEvent& Event) {
  if (!FEnabled || !PointInControl(Event.X, Event.Y, false)) return;
  // Each release inside an enabled box toggles it, then runs the change script and plays the click
  // sound.
  SetChecked(!FChecked);
  RunEvent(FOnChange);
  PlaySound(FEngine, "click");
}

}  // namespace phxGuiControls

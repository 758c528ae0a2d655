#include "DevuredLib/phxGuiControls.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxGuiBinding.h"
#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxSkin.h"
#include "engine/zgl_keyboard.h"
#include "engine/zgl_mouse.h"
#include "platform/rounding.h"

namespace phxGuiControls {

using phxSkin::TPHXSkinElement;

namespace {

bool ReadFlag(TStream& S) { return S.ReadValue<uint8_t>() != 0; }
void WriteFlag(TStream& S, bool V) { S.WriteValue<uint8_t>(V ? 1 : 0); }

bool Named(TPHXScriptProperty& Prop, const char* Name) { return SameTextAscii(Prop.GetName(), Name); }

// Draws a skin element stretched over Size at the rectangle's top-left corner, then flushes.
void DrawElement(TPHXSkinElement* Element, TPHXGuiRenderer* Renderer, float X, float Y, const TVector2f& Size,
                 float Alpha) {
  if (!Element) return;
  Element->Render(nullptr, TVector3f{X, Y, 1}, Size, Alpha, 0xFFFFFF);
  if (Renderer) Renderer->Flush();
}

// The width and height of the area the engine's GUI project covers (the viewport without one).
TVector2f ProjectArea(const TPHXGuiEngine& Engine) {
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
  if (Caption.empty()) return;
  Control.SetCaptionLocalized(
      phxGuiProject::LocalizedCaption(Engine, Locale, Caption, Control.GetCaptionLocalized()));
}

// The scene's extended engine when Engine is one.
IPHXGuiEngineEX* Extended(TPHXGuiEngine* Engine) { return SceneAs<IPHXGuiEngineEX>(Engine); }

// The scene container when it is the first child of the engine's root.
IPHXGameContainer* SceneContainer(const TPHXGuiEngine& Engine) {
  TPHXContainer* root = Engine.GetRoot();
  if (!root || root->GetControls()->GetCount() == 0) return nullptr;
  return SceneAs<IPHXGameContainer>(root->GetControls()->GetItem(0));
}

void PlaySound(TPHXGuiEngine* Engine, const std::string& Name) {
  if (IPHXGuiEngineEX* ex = Extended(Engine)) ex->PlaySfx(Name, false, 0, 1);
}

}  // namespace

// ---- registration -----------------------------------------------------------------------------

void RegisterGuiControls() {
  TPHXControlFactory::Add<TPHXWindow>();
  TPHXControlFactory::Add<TPHXDialog>();
  TPHXControlFactory::Add<TPHXLabel>();
  TPHXControlFactory::Add<TPHXPicture>();
  TPHXControlFactory::Add<TPHXSpinner>();
  TPHXControlFactory::Add<TPHXButton>();
  TPHXControlFactory::Add<TPHXCheckbox>();
  TPHXControlFactory::Add<TPHXAnimationCtrl>();
  TPHXControlFactory::Add<TPHXEdit>();
  TPHXControlFactory::Add<TPHXComboBox>();
  TPHXControlFactory::Add<TPHXKeyBinder>();
  TPHXControlFactory::Add<TPHXSlider>();
  TPHXControlFactory::Add<TPHXListBox>();
  TPHXControlFactory::Add<TPHXScrollBar>();
  TPHXControlFactory::Add<TPHXMessageBox>();
  TPHXControlFactory::Add<TPHXActionBar>();
  TPHXControlFactory::Add<TPHXPageControl>();
  TPHXControlFactory::Add<TPHXPanel3D>();
}

// ---- TPHXWindow -------------------------------------------------------------------------------

TPHXWindow::TPHXWindow(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXContainer(AEngine, AParent), FSkin(std::make_unique<TPHXWindowSkin>(this)) {
  FSize = {320, 200};
}

void TPHXWindow::PushProperty(TPHXScriptProperty& Prop) {
  if (Named(Prop, "Movable")) {
    Prop.pushBoolean(FMovable);
  } else if (Named(Prop, "Resizable")) {
    Prop.pushBoolean(FResizable);
  } else {
    TPHXContainer::PushProperty(Prop);
  }
}

void TPHXWindow::ReadProperty(TPHXScriptProperty& Prop) {
  if (Named(Prop, "Movable")) {
    FMovable = Prop.toBoolean();
  } else if (Named(Prop, "Resizable")) {
    FResizable = Prop.toBoolean();
  } else {
    TPHXContainer::ReadProperty(Prop);
  }
}

void TPHXWindow::mousePressed(const TPHXMouseEvent& Event) {
  TPHXContainer::mousePressed(Event);
  if (Event.Button != 0) return;
  FMovePos = {Event.X, Event.Y};
  const TRectf r = GetClientRect();
  const bool nearEdge = Event.X + 10 > r.Right || Event.Y + 10 > r.Bottom;
  FMoveMode = nearEdge ? MODE_RESIZE : MODE_MOVE;
}

void TPHXWindow::mouseDragged(const TPHXMouseEvent& Event) {
  const float dx = static_cast<float>(Event.X - FMovePos.X);
  const float dy = static_cast<float>(Event.Y - FMovePos.Y);
  if (FMoveMode == MODE_RESIZE && FResizable) {
    SetWidth(GetWidth() + dx);
    SetHeight(GetHeight() + dy);
  }
  if (FMoveMode == MODE_MOVE && FMovable) {
    SetLeft(GetLeft() + dx);
    SetTop(GetTop() + dy);
  }
  FMovePos = {Event.X, Event.Y};
}

void TPHXWindow::Show() {
  TPHXContainer::Show();
  RunEvent(FOnShow);
}

void TPHXWindow::Hide() {
  TPHXContainer::Hide();
  RunEvent(FOnClose);
}

void TPHXWindow::LoadFromStream(TStream& Stream) {
  TPHXContainer::LoadFromStream(Stream);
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
  TPHXSkinElement* element = FEnabled && InModalControl() ? FSkin->GetNormal() : FSkin->GetDisabled();
  DrawElement(element, Renderer, r.Left, r.Top, FSize, GetFinalAlpha());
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
  FEngine->SetModal(this, true);
}

void TPHXDialog::Hide() {
  TPHXWindow::Hide();
  FEngine->SetModal(this, false);
}

void TPHXDialog::LoadFromStream(TStream& Stream) {
  TPHXWindow::LoadFromStream(Stream);
  FOverlayEnabled = ReadFlag(Stream);
  FOverlayColor = Stream.ReadValue<uint32_t>();
}

void TPHXDialog::SaveToStream(TStream& Stream) {
  TPHXWindow::SaveToStream(Stream);
  WriteFlag(Stream, FOverlayEnabled);
  Stream.WriteValue<uint32_t>(FOverlayColor);
}

void TPHXDialog::Render(TPHXGuiRenderer* Renderer) {
  if (FOverlayEnabled && GuiPrimitives().Rect) {
    const TVector2f area = ProjectArea(*FEngine);
    GuiPrimitives().Rect(0, 0, area.X, area.Y, 0x000000, 128, PR2D_FILL);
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
  SetCaption(Utf8ToUtf16(FName));
}

void TPHXLabel::SetCaption(const std::u16string& Value) {
  FCaption = Value;
  FCaptionLocalized = Utf16ToUtf8(Value);
}

void TPHXLabel::SetMultiLine(bool Value) {
  FMultiLine = Value;
  AScaleSemMultiLine = -1;
}

void TPHXLabel::SetLocale(const std::string& Locale) {
  LocalizeCaption(*this, FEngine, Locale, Utf16ToUtf8(FCaption));
}

void TPHXLabel::PushProperty(TPHXScriptProperty& Prop) {
  if (Named(Prop, "Font")) {
    phxGuiBinding::Lua_PushFont(Prop.GetLuaState(), FFont.get());
  } else if (Named(Prop, "Caption")) {
    Prop.pushString(Utf16ToUtf8(FCaption));
  } else {
    TPHXControl::PushProperty(Prop);
  }
}

void TPHXLabel::ReadProperty(TPHXScriptProperty& Prop) {
  if (Named(Prop, "Caption")) {
    SetCaption(Utf8ToUtf16(Prop.toString()));
  } else {
    TPHXControl::ReadProperty(Prop);
  }
}

void TPHXLabel::LoadFromStream(TStream& Stream) {
  TPHXControl::LoadFromStream(Stream);
  ReadString(Stream, FCaption);
  FAlignment = static_cast<TPHXAlign>(Stream.ReadValue<uint8_t>());
  FFont->LoadFromStream(Stream);
  if (Header.Version > 8) FAlignCenter = ReadFlag(Stream);
  if (Header.Version > 75) FDropShadow = ReadFlag(Stream);
  if (Header.Version > 76) FMultiLine = ReadFlag(Stream);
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
  if (FDropShadow) wrap(shadow, clrBlack, clrBlack);
  wrap(r, top, bottom);
}

void TPHXLabel::RenderSingleLine(const TRectf& Rect, const TRectf& Shadow, const TColor4f& Top,
                                 const TColor4f& Bottom) {
  static constexpr TPHXTextAlign kPlacement[3][2] = {
      {taTopLeft, taLeft}, {taTop, taCenter}, {taTopRight, taRight}};
  phxFont::TPHXFont* font = FFont->GetFont();
  const TPHXTextAlign align = kPlacement[FAlignment <= alRight ? FAlignment : alLeft][FAlignCenter];
  if (AScaleSemMultiLine == -1) {
    // Shrinks in steps of 0.1 until the text fits; a scale that reached zero fits anything, so
    // a label too narrow for any text does not loop forever.
    const float width = static_cast<float>(font->TextWidth(FCaptionLocalized));
    float scale = FScale;
    while (scale > 0 && (Rect.Right - Rect.Left) + 10 < width * scale) scale -= 0.1f;
    AScaleSemMultiLine = scale;
  }
  const std::u16string text = Utf8ToUtf16(FCaptionLocalized);
  if (FDropShadow) font->TextOut(Shadow, text, align, clrBlack, clrBlack, AScaleSemMultiLine);
  font->TextOut(Rect, text, align, Top, Bottom, AScaleSemMultiLine);
}

// ---- TPHXPicture ------------------------------------------------------------------------------

TPHXPicture::TPHXPicture(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXControl(AEngine, AParent), FIcon(std::make_unique<TPHXGuiPicture>(AEngine)) {
  FSize = {32, 32};
}

void TPHXPicture::PushProperty(TPHXScriptProperty& Prop) {
  if (Named(Prop, "Image")) {
    phxGuiBinding::Lua_PushImage(Prop.GetLuaState(), FIcon.get());
  } else {
    TPHXControl::PushProperty(Prop);
  }
}

void TPHXPicture::ReadProperty(TPHXScriptProperty& Prop) { TPHXControl::ReadProperty(Prop); }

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
  SetCaption(Utf8ToUtf16(FName));
}

void TPHXButton::SetCaption(const std::u16string& Value) {
  FCaption = Value;
  FCaptionLocalized = Utf16ToUtf8(Value);
}

void TPHXButton::SetActionName(const std::string& Value) {
  FActionName = Value;
  if (Value.empty()) return;
  phxGuiProject::TPHXActionList* actions = FEngine->GetActions();
  FAction = actions ? actions->Find(Value) : nullptr;
}

void TPHXButton::SetAction(phxGuiProject::TPHXAction* Value) {
  FAction = Value;
  FActionName = Value ? Value->GetName() : std::string();
}

void TPHXButton::SetControlStates(TPHXControlStates Value) {
  FTransition->SetControlStates(FControlStates, Value);
  TPHXControl::SetControlStates(Value);
}

void TPHXButton::SetSkin(phxSkin::TPHXSkin* Skin) {
  TPHXControl::SetSkin(Skin);
  FSkin->SetSkin(Skin);
  FTransition->SetNormal(FSkin->GetNormal());
  FTransition->SetPressed(FSkin->GetPressed());
  FTransition->SetHover(FSkin->GetHover());
}

void TPHXButton::SetLocale(const std::string& Locale) {
  LocalizeCaption(*this, FEngine, Locale, Utf16ToUtf8(FCaption));
}

void TPHXButton::PushProperty(TPHXScriptProperty& Prop) {
  if (Named(Prop, "Font")) {
    phxGuiBinding::Lua_PushFont(Prop.GetLuaState(), FFont.get());
  } else if (Named(Prop, "Caption")) {
    Prop.pushString(Utf16ToUtf8(FCaption));
  } else {
    TPHXControl::PushProperty(Prop);
  }
}

void TPHXButton::ReadProperty(TPHXScriptProperty& Prop) {
  if (Named(Prop, "Caption")) {
    SetCaption(Utf8ToUtf16(Prop.toString()));
  } else {
    TPHXControl::ReadProperty(Prop);
  }
}

void TPHXButton::LoadFromStream(TStream& Stream) {
  TPHXControl::LoadFromStream(Stream);
  ReadString(Stream, FCaption);
  ReadString(Stream, FOnClick);
  FFont->LoadFromStream(Stream);
  FSkin->LoadFromStream(Stream);
  FTransition->LoadFromStream(Stream);
  const std::string actionName = ReadString(Stream);
  if (Header.Version > 50) FEnterButtonExecute = ReadFlag(Stream);
  if (Header.Version > 54) ReadString(Stream, FSfx);
  if (Header.Version > 80) ReadString(Stream, FSfxHover);
  SetActionName(actionName);
  FCaptionLocalized = Utf16ToUtf8(FCaption);
  if (FSfx != "click") {
    if (IPHXGuiEngineEX* ex = Extended(FEngine)) ex->LoadSfx(FSfx);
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
  FTickCountClick += FrameTime;
  FTransition->Update(FrameTime);
  IPHXGameContainer* scene = SceneContainer(*FEngine);
  if (scene && scene->GetObjectSelected()) {
    FTickCountClick = 0;
    if (FEngine->GetHover() == this) FEngine->SetHover(nullptr);
  }
  if (FSfxHover.empty()) FSfxHover = "sfx-mouse-hover";
}

void TPHXButton::Render(TPHXGuiRenderer* Renderer) {
  const TRectf r = GetClientRect();
  const float alpha = GetFinalAlpha();
  TPHXSkinElement* element = FSkin->GetDisabled();
  if (FEnabled) {
    element = (FControlStates & csPressed) ? FSkin->GetPressed()
              : (FControlStates & csHover) ? FSkin->GetHover()
                                           : FSkin->GetNormal();
  }
  if (element) {
    if (FEnabled && FTransition->GetActive()) {
      FTransition->Render(Renderer ? &Renderer->GetBuffer() : nullptr, TVector3f{r.Left, r.Top, 1}, alpha,
                          FSize);
      if (Renderer) Renderer->Flush();
    } else {
      DrawElement(element, Renderer, r.Left, r.Top, FSize, alpha);
    }
  }
  if (FFont->GetFont()) FFont->TextOut(r, FCaptionLocalized, alpha, taCenter, false, 0, 0, 1);
}

void TPHXButton::mouseEntered(const TPHXMouseEvent& Event) {
  IPHXGuiEngineEX* ex = Extended(FEngine);
  if (FEnabled && ex) {
    IPHXGameContainer* scene = SceneContainer(*FEngine);
    if (scene && !scene->GetObjectSelected()) ex->PlaySfx("pop", false, 0, 1);
    // The hover sound is the fixed one whatever the setting names.
    if (!FSfxHover.empty()) ex->PlaySfx("sfx-mouse-hover", false, 0, 1);
  }
  TPHXControl::mouseEntered(Event);
}

void TPHXButton::mouseExited(const TPHXMouseEvent& Event) { TPHXControl::mouseExited(Event); }

void TPHXButton::mouseReleased(const TPHXMouseEvent& Event) {
  if (Event.Button != 0 || !FEnabled || !PointInControl(Event.X, Event.Y, false)) return;
  if (!(FTickCountClick > 0.2f)) return;
  FTickCountClick = 0;
  if (FParent && FParent->HasAnimation() && FParent->GetAnimation().GetActive()) return;
  RunEvent(FOnClick);
  PlaySound(FEngine, FSfx);
  if (FAction) FAction->Execute();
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

void TPHXCheckbox::PushProperty(TPHXScriptProperty& Prop) {
  if (Named(Prop, "Font")) {
    phxGuiBinding::Lua_PushFont(Prop.GetLuaState(), FFont.get());
  } else if (Named(Prop, "Caption")) {
    Prop.pushString(FCaption);
  } else if (Named(Prop, "Checked")) {
    Prop.pushBoolean(FChecked);
  } else {
    TPHXControl::PushProperty(Prop);
  }
}

void TPHXCheckbox::ReadProperty(TPHXScriptProperty& Prop) {
  if (Named(Prop, "Caption")) {
    SetCaption(Prop.toString());
  } else if (Named(Prop, "Checked")) {
    SetChecked(Prop.toBoolean());
  } else {
    TPHXControl::ReadProperty(Prop);
  }
}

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
    element = FChecked                     ? FSkin->GetChecked()
              : (FControlStates & csHover) ? FSkin->GetHover()
                                           : FSkin->GetNormal();
  }
  DrawElement(element, Renderer, r.Left, r.Top, {FSize.Y, FSize.Y}, alpha);
  if (phxFont::TPHXFont* font = FFont->GetFont()) {
    const float textHeight = static_cast<float>(font->TextHeight(FCaptionLocalized, 1000000));
    FFont->TextOut(FCaptionLocalized, r.Left + FSize.Y, r.Top + (FSize.Y - textHeight) / 2, alpha);
  }
}

void TPHXCheckbox::mouseReleased(const TPHXMouseEvent& Event) {
  if (!FEnabled || !PointInControl(Event.X, Event.Y, false)) return;
  SetChecked(!FChecked);
  RunEvent(FOnChange);
  PlaySound(FEngine, "click");
}

// ---- TPHXEdit ---------------------------------------------------------------------------------

namespace {

bool IsAsciiLetterOrDigit(char16_t C) {
  return (C >= u'0' && C <= u'9') || (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z');
}

// The last character of Text once spaces and control characters are trimmed from both ends.
std::u16string LastTrimmedChar(const std::u16string& Text) {
  size_t end = Text.size();
  while (end > 0 && Text[end - 1] <= u' ') --end;
  size_t begin = 0;
  while (begin < end && Text[begin] <= u' ') ++begin;
  return begin < end ? Text.substr(end - 1, 1) : std::u16string();
}

int32_t Length(const std::u16string& Text) { return static_cast<int32_t>(Text.size()); }

}  // namespace

std::string RetiraCoisasIndevidas(const std::string& Text, bool OnlyASCII) {
  std::u16string out;
  for (char16_t c : Utf8ToUtf16(Text)) {
    if (c == u'\r') continue;
    if (OnlyASCII && !IsAsciiLetterOrDigit(c)) continue;
    out += c;
  }
  return Utf16ToUtf8(out);
}

TPHXEdit::TPHXEdit(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXControl(AEngine, AParent),
      FSkin(std::make_unique<TPHXEditSkin>(this)),
      FFont(std::make_unique<TPHXGuiFont>(this)) {
  FSize = {160, 25};
}

std::u16string TPHXEdit::Chars() const { return Utf8ToUtf16(FText); }

void TPHXEdit::SetText(const std::string& Value) {
  FText = Value;
  FSelStart = Length(Chars()) + 1;
  FSelLength = 0;
}

void TPHXEdit::SetSelStart(int32_t Value) { FSelStart = std::clamp(Value, 0, Length(Chars())); }

void TPHXEdit::SetSelLength(int32_t Value) {
  const int32_t length = Length(Chars());
  if (Value < 0) {
    FSelLength = 0;
  } else if (Value > length) {
    FSelLength = length;
  } else if (FSelStart + Value > length) {
    FSelLength = length - FSelStart;
  } else {
    FSelLength = Value;
  }
}

void TPHXEdit::SetMaxLength(int32_t Value) {
  FMaxLength = Value;
  const std::u16string chars = Chars();
  if (Value > 0 && Length(chars) > Value) SetChars(chars.substr(0, Value));
}

void TPHXEdit::DeleteChars(int32_t Start, int32_t Count) {
  std::u16string chars = Chars();
  if (Start < 0 || Start >= Length(chars) || Count <= 0) return;
  chars.erase(Start, Count);
  SetChars(chars);
}

void TPHXEdit::SetSkin(phxSkin::TPHXSkin* Skin) {
  TPHXControl::SetSkin(Skin);
  FSkin->SetSkin(Skin);
}

void TPHXEdit::Update(float FrameTime) {
  FTime += FrameTime;
  LendoTeclado = (FControlStates & csFocused) && !LendoTeclado;
  if (LendoTeclado && zgl::key_GetText() != FText) TakeTypedText();
}

void TPHXEdit::TakeTypedText() {
  std::u16string typed = Utf8ToUtf16(zgl::key_GetText());
  // Typing over a selection keeps only the newly typed character.
  if (FSelLength > 0) typed = LastTrimmedChar(typed);
  SetText(RetiraCoisasIndevidas(Utf16ToUtf8(typed), FOnlyASCII));
  const std::u16string chars = Chars();
  if (FMaxLength > 0 && Length(chars) > FMaxLength) {
    SetText(Utf16ToUtf8(chars.substr(0, FMaxLength)));
  }
  zgl::keysText = FText;
}

void TPHXEdit::keyPressed(const TPHXKeyboardEvent& Event) {
  const bool shift = Event.Shift & phxEvents::ssShift;
  const int32_t key = Event.Key;
  const int32_t length = Length(Chars());
  if (key == zgl::K_RIGHT || key == zgl::K_LEFT) {
    SetSelStart(FSelStart + (key == zgl::K_RIGHT ? 1 : -1));
    SetSelLength(shift ? FSelLength + 1 : 0);
  } else if (key == zgl::K_HOME) {
    if (shift) {
      FSelLength = FSelStart;
      FSelStart = 0;
    } else {
      SetSelStart(0);
      SetSelLength(0);
    }
  } else if (key == zgl::K_END) {
    if (!shift) {
      SetSelStart(length);
      SetSelLength(0);
    } else {
      SetSelLength(length - FSelStart);
    }
  } else if (key == zgl::K_BACKSPACE) {
    if (FSelLength == 0) {
      DeleteChars(FSelStart - 1, 1);
      SetSelStart(FSelStart - 1);
    } else {
      DeleteChars(FSelStart, FSelLength);
      SetSelLength(0);
    }
    RunEvent(FOnChange);
  } else if (key == zgl::K_DELETE) {
    DeleteChars(FSelStart, FSelLength == 0 ? 1 : FSelLength);
    SetSelLength(0);
    RunEvent(FOnChange);
  } else if (key >= 32) {
    if (FSelLength > 0) {
      DeleteChars(FSelStart, FSelLength);
      SetSelLength(0);
    }
    const int32_t at = FSelStart;
    ++FSelStart;
    std::u16string chars = Chars();
    if (FMaxLength <= 0 || Length(chars) < FMaxLength) {
      const bool upper = shift || (Event.Shift & phxEvents::ssCaps);
      char16_t c = static_cast<char16_t>(key & 0xFFFF);
      if (c < 128) c = static_cast<char16_t>(upper ? std::toupper(c) : std::tolower(c));
      chars.insert(static_cast<size_t>(std::clamp(at, 0, Length(chars))), 1, c);
      SetChars(chars);
    }
    RunEvent(FOnChange);
  }
  if (key == zgl::K_ENTER) {
    SetSelStart(Length(Chars()) + 1);
    SetSelLength(0);
  }
}

void TPHXEdit::PushProperty(TPHXScriptProperty& Prop) {
  if (Named(Prop, "Font")) {
    phxGuiBinding::Lua_PushFont(Prop.GetLuaState(), FFont.get());
  } else if (Named(Prop, "Text")) {
    Prop.pushString(FText);
  } else if (Named(Prop, "SelStart")) {
    Prop.pushNumber(FSelStart);
  } else if (Named(Prop, "SelLength")) {
    Prop.pushNumber(FSelLength);
  } else if (Named(Prop, "MaxLength")) {
    Prop.pushNumber(FMaxLength);
  } else {
    TPHXControl::PushProperty(Prop);
  }
}

void TPHXEdit::ReadProperty(TPHXScriptProperty& Prop) {
  if (Named(Prop, "Text")) {
    SetText(Prop.toString());
  } else if (Named(Prop, "SelStart")) {
    SetSelStart(Prop.toInteger());
  } else if (Named(Prop, "SelLength")) {
    SetSelLength(Prop.toInteger());
  } else if (Named(Prop, "MaxLength")) {
    SetMaxLength(Prop.toInteger());
  } else {
    TPHXControl::ReadProperty(Prop);
  }
}

void TPHXEdit::LoadFromStream(TStream& Stream) {
  TPHXControl::LoadFromStream(Stream);
  ReadString(Stream, FText);
  FSelStart = Stream.ReadValue<int32_t>();
  FSelLength = Stream.ReadValue<int32_t>();
  FMaxLength = Stream.ReadValue<int32_t>();
  ReadString(Stream, FOnChange);
  FFont->LoadFromStream(Stream);
  FSkin->LoadFromStream(Stream);
}

void TPHXEdit::SaveToStream(TStream& Stream) {
  TPHXControl::SaveToStream(Stream);
  WriteWideString(Stream, FText);
  Stream.WriteValue<int32_t>(FSelStart);
  Stream.WriteValue<int32_t>(FSelLength);
  Stream.WriteValue<int32_t>(FMaxLength);
  WriteWideString(Stream, FOnChange);
  FFont->SaveToStream(Stream);
  FSkin->SaveToStream(Stream);
}

void TPHXEdit::Render(TPHXGuiRenderer* Renderer) {
  const TRectf r = GetClientRect();
  const float alpha = GetFinalAlpha();
  TPHXSkinElement* frame = FSkin->GetDisabled();
  if (FEnabled) frame = (FControlStates & csHover) ? FSkin->GetHover() : FSkin->GetNormal();
  DrawElement(frame, Renderer, r.Left, r.Top, FSize, alpha);
  phxFont::TPHXFont* font = FFont->GetFont();
  if (!font) return;
  const std::u16string chars = Chars();
  const float textX = r.Left + FFont->GetOffsetX();
  const float textHeight = static_cast<float>(font->TextHeight(chars, 1000000));
  const float textY = r.Top + FFont->GetOffsetY() + (FSize.Y - textHeight) / 2;
  font->TextOut(textX, textY, chars, Color4f(FFont->GetColor1(), alpha), Color4f(FFont->GetColor2(), alpha));

  TPHXSkinElement* cursor = FSkin->GetCursor();
  if (TPHXSkinElement* selection = FSkin->GetSelection()) {
    TRectf sel = font->SelectionRect(r, chars, FSelStart, FSelLength);
    if (FSelLength > 0) sel.Right += 2 * (cursor ? cursor->GetWidth() : 0);
    DrawElement(selection, Renderer, sel.Left, sel.Top, {sel.Right - sel.Left, sel.Bottom - sel.Top}, alpha);
  }
  const int32_t before = std::clamp(FSelStart, 0, Length(chars));
  const float caretX = textX + static_cast<float>(font->TextWidth(chars.substr(0, before)));
  const bool blinkOn = static_cast<int64_t>(std::trunc(FTime * 2)) % 2 == 0;
  if ((FControlStates & csFocused) && blinkOn && cursor) {
    DrawElement(cursor, Renderer, caretX - cursor->GetWidth() / 2.0f, r.Top, cursor->GetSize(), alpha);
  }
}

// ---- TPHXKeyBinder ----------------------------------------------------------------------------

TPHXKeyBinder::TPHXKeyBinder(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXControl(AEngine, AParent),
      FFont(std::make_unique<TPHXGuiFont>(this)),
      FSkin(std::make_unique<TPHXButtonSkin>(this)) {
  FSize = {160, 25};
}

uint16_t TPHXKeyBinder::ModifierBits() const {
  uint16_t bits = 0;
  if (FShift & phxEvents::ssShift) bits |= 0x800;
  if (FShift & phxEvents::ssAlt) bits |= 0x2000;
  if (FShift & phxEvents::ssCtrl) bits |= 0x1000;
  return bits;
}

void TPHXKeyBinder::keyPressed(const TPHXKeyboardEvent& Event) {
  FShift = Event.Shift;
  if (Event.Key != zgl::K_ESCAPE) {
    // Codes below 32 are refused unless a modifier lifts the short-cut above them.
    const uint16_t code = static_cast<uint16_t>(ModifierBits() | (Event.Key & 0xFFFF));
    if (code < 32) return;
    FInputKey = code;
  }
  FEngine->SetFocused(nullptr);
}

void TPHXKeyBinder::mousePressed(const TPHXMouseEvent& Event) {
  if (!FActive) return;
  FInputKey = static_cast<uint16_t>(ModifierBits() | Event.Button | 0x4000);
  FEngine->SetFocused(nullptr);
}

void TPHXKeyBinder::SetSkin(phxSkin::TPHXSkin* Skin) {
  TPHXControl::SetSkin(Skin);
  FSkin->SetSkin(Skin);
}

void TPHXKeyBinder::PushProperty(TPHXScriptProperty& Prop) {
  if (Named(Prop, "ShortCut")) {
    Prop.pushInteger(FInputKey);
  } else {
    TPHXControl::PushProperty(Prop);
  }
}

void TPHXKeyBinder::ReadProperty(TPHXScriptProperty& Prop) {
  if (Named(Prop, "ShortCut")) {
    FInputKey = static_cast<uint16_t>(Prop.toInteger());
  } else {
    TPHXControl::ReadProperty(Prop);
  }
}

void TPHXKeyBinder::LoadFromStream(TStream& Stream) {
  TPHXControl::LoadFromStream(Stream);
  FInputKey = Stream.ReadValue<uint16_t>();
  FFont->LoadFromStream(Stream);
  FSkin->LoadFromStream(Stream);
}

void TPHXKeyBinder::SaveToStream(TStream& Stream) {
  TPHXControl::SaveToStream(Stream);
  Stream.WriteValue<uint16_t>(FInputKey);
  FFont->SaveToStream(Stream);
  FSkin->SaveToStream(Stream);
}

void TPHXKeyBinder::Render(TPHXGuiRenderer* Renderer) {
  const TRectf r = GetClientRect();
  const float alpha = GetFinalAlpha();
  const bool focused = FControlStates & csFocused;
  TPHXSkinElement* element = FSkin->GetDisabled();
  if (FEnabled) {
    element = focused                      ? FSkin->GetPressed()
              : (FControlStates & csHover) ? FSkin->GetHover()
                                           : FSkin->GetNormal();
  }
  DrawElement(element, Renderer, r.Left, r.Top, FSize, alpha);
  phxFont::TPHXFont* font = FFont->GetFont();
  if (!font) return;
  FActive = focused;
  const std::string text = focused ? "Enter a key" : phxEvents::ShortCutToString(FInputKey);
  const TVector2i extent = font->TextExtent(Utf8ToUtf16(text));
  const float x = r.Left + platform::RoundToInt((FSize.X - extent.X) / 2);
  const float y = r.Top + platform::RoundToInt((FSize.Y - extent.Y) / 2);
  FFont->TextOut(text, x, y, alpha);
}

// ---- TPHXComboBox -----------------------------------------------------------------------------

TPHXComboBox::TPHXComboBox(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXControl(AEngine, AParent),
      FSkin(std::make_unique<TPHXComboBoxSkin>(this)),
      FFont(std::make_unique<TPHXGuiFont>(this)) {
  FSize = {160, 25};
}

void TPHXComboBox::SetSkin(phxSkin::TPHXSkin* Skin) {
  TPHXControl::SetSkin(Skin);
  FSkin->SetSkin(Skin);
}

void TPHXComboBox::mousePressed(const TPHXMouseEvent& Event) {
  if (PointInControl(Event.X, Event.Y, false)) FDroppedDown = !FDroppedDown;
}

void TPHXComboBox::PushProperty(TPHXScriptProperty& Prop) {
  if (Named(Prop, "Font")) {
    phxGuiBinding::Lua_PushFont(Prop.GetLuaState(), FFont.get());
  } else if (Named(Prop, "Text")) {
    Prop.pushString(FText);
  } else {
    TPHXControl::PushProperty(Prop);
  }
}

void TPHXComboBox::ReadProperty(TPHXScriptProperty& Prop) {
  if (Named(Prop, "Text")) {
    SetText(Prop.toString());
  } else {
    TPHXControl::ReadProperty(Prop);
  }
}

void TPHXComboBox::LoadFromStream(TStream& Stream) {
  TPHXControl::LoadFromStream(Stream);
  ReadString(Stream, FText);
  ReadString(Stream, FOnChange);
  FFont->LoadFromStream(Stream);
  FSkin->LoadFromStream(Stream);
}

void TPHXComboBox::SaveToStream(TStream& Stream) {
  TPHXControl::SaveToStream(Stream);
  WriteWideString(Stream, FText);
  WriteWideString(Stream, FOnChange);
  FFont->SaveToStream(Stream);
  FSkin->SaveToStream(Stream);
}

void TPHXComboBox::Render(TPHXGuiRenderer* Renderer) {
  const TRectf r = GetClientRect();
  const float alpha = GetFinalAlpha();
  TPHXSkinElement* element = FSkin->GetDisabled();
  if (FEnabled) {
    element = FDroppedDown                 ? FSkin->GetPressed()
              : (FControlStates & csHover) ? FSkin->GetHover()
                                           : FSkin->GetNormal();
  }
  DrawElement(element, Renderer, r.Left, r.Top, FSize, alpha);
  const TColor4f color = element ? Color4f(element->GetColor(), alpha) : clrWhite;
  if (phxFont::TPHXFont* font = FFont->GetFont()) {
    const float textHeight = static_cast<float>(font->TextHeight(FText, 1000000));
    font->TextOut(r.Left, r.Top + (FSize.Y - textHeight) / 2, Utf8ToUtf16(FText), color);
  }
}

// ---- TPHXSlider -------------------------------------------------------------------------------

TPHXSlider::TPHXSlider(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXControl(AEngine, AParent), FSkin(std::make_unique<TPHXSliderSkin>(this)) {
  FSize = {128, 16};
}

void TPHXSlider::SetPosition(float Value) {
  FPosition = Value < FMin ? FMin : Value > FMax ? FMax : Value;
  RunEvent(FOnChange);
}

float TPHXSlider::GetSliderPosition() const {
  TPHXSkinElement* thumb = FSkin->GetThumbNormal();
  if (!thumb || FMax == FMin) return 0;
  return (FSize.X - thumb->GetWidth()) * (FPosition - FMin) / (FMax - FMin);
}

TRectf TPHXSlider::GetThumbRect() const {
  TRectf r = GetClientRect();
  if (TPHXSkinElement* thumb = FSkin->GetThumbNormal()) {
    r.Left = r.Left + GetSliderPosition();
    r.Right = r.Left + thumb->GetWidth();
  }
  return r;
}

void TPHXSlider::SetSkin(phxSkin::TPHXSkin* Skin) {
  TPHXControl::SetSkin(Skin);
  FSkin->SetSkin(Skin);
}

void TPHXSlider::Render(TPHXGuiRenderer* Renderer) {
  const TRectf r = GetClientRect();
  const float alpha = GetFinalAlpha();
  DrawElement(FSkin->GetTrackNormal(), Renderer, r.Left, r.Top, FSize, alpha);
  TPHXSkinElement* thumb = FEnabled ? FSkin->GetThumbNormal() : FSkin->GetThumbDisabled();
  if (thumb) {
    const TRectf t = GetThumbRect();
    DrawElement(thumb, Renderer, t.Left, t.Top, thumb->GetSize(), alpha);
  }
}

void TPHXSlider::mousePressed(const TPHXMouseEvent& Event) {
  TPHXControl::mousePressed(Event);
  mouseDragged(Event);
}

void TPHXSlider::mouseDragged(const TPHXMouseEvent& Event) {
  if (!FEnabled) return;
  if (!zgl::mouse_Down(zgl::M_BLEFT)) {
    SetControlStates(FControlStates & ~csDragged);
    if (FEngine->GetDragged() == this) FEngine->SetDragged(nullptr);
    return;
  }
  const TRectf r = GetClientRect();
  float a = r.Left, b = r.Right;
  if (TPHXSkinElement* thumb = FSkin->GetThumbNormal()) {
    a += thumb->GetWidth() / 2.0f;
    b -= thumb->GetWidth() / 2.0f;
  }
  if (a != b) SetPosition(FMin + (Event.X - a) / (b - a) * (FMax - FMin));
}

void TPHXSlider::PushProperty(TPHXScriptProperty& Prop) {
  if (Named(Prop, "Min")) {
    Prop.pushNumber(FMin);
  } else if (Named(Prop, "Max")) {
    Prop.pushNumber(FMax);
  } else if (Named(Prop, "Position")) {
    Prop.pushNumber(FPosition);
  } else {
    TPHXControl::PushProperty(Prop);
  }
}

void TPHXSlider::ReadProperty(TPHXScriptProperty& Prop) {
  if (Named(Prop, "Min")) {
    SetMin(static_cast<float>(Prop.toNumber()));
  } else if (Named(Prop, "Max")) {
    SetMax(static_cast<float>(Prop.toNumber()));
  } else if (Named(Prop, "Position")) {
    SetPosition(static_cast<float>(Prop.toNumber()));
  } else {
    TPHXControl::ReadProperty(Prop);
  }
}

void TPHXSlider::LoadFromStream(TStream& Stream) {
  TPHXControl::LoadFromStream(Stream);
  FMax = Stream.ReadValue<float>();
  FMin = Stream.ReadValue<float>();
  FPosition = Stream.ReadValue<float>();
  ReadString(Stream, FOnChange);
  FSkin->LoadFromStream(Stream);
}

void TPHXSlider::SaveToStream(TStream& Stream) {
  TPHXControl::SaveToStream(Stream);
  for (float v : {FMax, FMin, FPosition}) Stream.WriteValue<float>(v);
  WriteWideString(Stream, FOnChange);
  FSkin->SaveToStream(Stream);
}

// ---- TPHXScrollBar ----------------------------------------------------------------------------

TPHXScrollBar::TPHXScrollBar(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXControl(AEngine, AParent), FSkin(std::make_unique<TPHXScrollBarSkin>(this)) {
  FSize = {16, 128};
}

void TPHXScrollBar::SetPosition(int32_t Value) {
  FPosition = Value < FMin ? FMin : Value > FMax ? FMax : Value;
  RunEvent(FOnChange);
}

void TPHXScrollBar::SetKind(TPHXScrollBarKind Value) {
  if (Value == FKind) return;
  FKind = Value;
  SetSize({FSize.Y, FSize.X});
}

TRectf TPHXScrollBar::GetButtonRect(int32_t Button) const {
  TRectf r = GetClientRect();
  if (Vertical()) {
    if (Button == ButtonDec) {
      r.Bottom = r.Top + FSize.X;
    } else {
      r.Top = r.Bottom - FSize.X;
    }
  } else {
    if (Button == ButtonDec) {
      r.Right = r.Left + FSize.Y;
    } else {
      r.Left = r.Right - FSize.Y;
    }
  }
  return r;
}

TRectf TPHXScrollBar::GetTrackRect() const {
  TRectf r = GetClientRect();
  if (Vertical()) {
    r.Top += FSize.X;
    r.Bottom -= FSize.X;
  } else {
    r.Left += FSize.Y;
    r.Right -= FSize.Y;
  }
  return r;
}

float TPHXScrollBar::GetThumbPosition() const {
  TPHXSkinElement* thumb = FSkin->GetThumbNormal();
  if (!thumb || FMax == FMin) return 0;
  const float fraction = static_cast<float>(FPosition - FMin) / static_cast<float>(FMax - FMin);
  if (Vertical()) return FSize.X + (FSize.Y - thumb->GetHeight() - 2 * FSize.X) * fraction;
  return FSize.Y + (FSize.X - thumb->GetWidth() - 2 * FSize.Y) * fraction;
}

TRectf TPHXScrollBar::GetThumbRect() const {
  TRectf r = GetClientRect();
  TPHXSkinElement* thumb = FSkin->GetThumbNormal();
  if (Vertical()) {
    if (thumb) {
      r.Top = r.Top + GetThumbPosition();
      r.Bottom = r.Top + thumb->GetHeight();
    }
    const float track = FSize.Y - 2 * FSize.X;
    if (r.Bottom - r.Top > track) r.Bottom = r.Top + track;
  } else {
    if (thumb) {
      r.Left = r.Left + GetThumbPosition();
      r.Right = r.Left + thumb->GetWidth();
    }
    const float track = FSize.X - 2 * FSize.Y;
    if (r.Right - r.Left > track) r.Right = r.Left + track;
  }
  return r;
}

TPHXSkinElement* TPHXScrollBar::GetButtonSkin(int32_t Button) const {
  const bool inc = Button == ButtonInc;
  TPHXButtonSkin& set = inc ? FSkin->GetButtonInc() : FSkin->GetButtonDec();
  if (!FEnabled) return set.GetDisabled();
  if (FButtonState == (inc ? ButtonIncHover : ButtonDecHover)) return set.GetHover();
  if (FButtonState == (inc ? ButtonIncPressed : ButtonDecPressed)) return set.GetPressed();
  const bool canStep = inc ? FPosition < FMax : FMin < FPosition;
  return canStep ? set.GetNormal() : set.GetDisabled();
}

void TPHXScrollBar::SetSkin(phxSkin::TPHXSkin* Skin) {
  TPHXControl::SetSkin(Skin);
  FSkin->SetSkin(Skin);
}

namespace {
void DrawOver(TPHXSkinElement* Element, TPHXGuiRenderer* Renderer, const TRectf& R, float Alpha) {
  DrawElement(Element, Renderer, R.Left, R.Top, {R.Right - R.Left, R.Bottom - R.Top}, Alpha);
}
}  // namespace

void TPHXScrollBar::Render(TPHXGuiRenderer* Renderer) {
  FButtonInc = GetButtonRect(ButtonInc);
  FButtonDec = GetButtonRect(ButtonDec);
  FThumbRect = GetThumbRect();
  const float alpha = GetFinalAlpha();
  DrawOver(FEnabled ? FSkin->GetTrackNormal() : FSkin->GetTrackDisabled(), Renderer, GetTrackRect(), alpha);
  TPHXSkinElement* thumb = FSkin->GetThumbDisabled();
  if (FEnabled) thumb = FButtonState == ThumbHover ? FSkin->GetThumbHover() : FSkin->GetThumbNormal();
  DrawOver(thumb, Renderer, FThumbRect, alpha);
  DrawOver(GetButtonSkin(ButtonInc), Renderer, FButtonInc, alpha);
  DrawOver(GetButtonSkin(ButtonDec), Renderer, FButtonDec, alpha);
}

void TPHXScrollBar::mousePressed(const TPHXMouseEvent& Event) {
  TPHXControl::mousePressed(Event);
  const float x = static_cast<float>(Event.X), y = static_cast<float>(Event.Y);
  if (PointInRect(x, y, FButtonInc)) FButtonState = ButtonIncPressed;
  if (PointInRect(x, y, FButtonDec)) FButtonState = ButtonDecPressed;
}

void TPHXScrollBar::mouseMoved(const TPHXMouseEvent& Event) {
  const float x = static_cast<float>(Event.X), y = static_cast<float>(Event.Y);
  if (PointInRect(x, y, FButtonInc) && FButtonState != ButtonIncPressed) {
    FButtonState = ButtonIncHover;
  }
  if (PointInRect(x, y, FButtonDec) && FButtonState != ButtonDecPressed) {
    FButtonState = ButtonDecHover;
  }
  if (PointInRect(x, y, FThumbRect)) FButtonState = ThumbHover;
}

void TPHXScrollBar::mouseDragged(const TPHXMouseEvent& Event) {
  if (FButtonState == ButtonIncPressed || FButtonState == ButtonDecPressed) return;
  const TRectf t = GetTrackRect();
  const float from = Vertical() ? t.Top : t.Left;
  const float to = Vertical() ? t.Bottom : t.Right;
  const float at = static_cast<float>(Vertical() ? Event.Y : Event.X);
  if (from == to) return;
  SetPosition(platform::RoundToInt((at - from) / (to - from) * (FMax - FMin) + FMin));
}

void TPHXScrollBar::mouseReleased(const TPHXMouseEvent& Event) {
  TPHXControl::mouseReleased(Event);
  const float x = static_cast<float>(Event.X), y = static_cast<float>(Event.Y);
  if (PointInRect(x, y, FButtonInc)) {
    SetPosition(FPosition + 1);
  } else if (PointInRect(x, y, FButtonDec)) {
    SetPosition(FPosition - 1);
  }
  FButtonState = 0;
}

void TPHXScrollBar::mouseExited(const TPHXMouseEvent& Event) {
  TPHXControl::mouseExited(Event);
  FButtonState = 0;
}

void TPHXScrollBar::PushProperty(TPHXScriptProperty& Prop) {
  if (Named(Prop, "Min")) {
    Prop.pushInteger(FMin);
  } else if (Named(Prop, "Max")) {
    Prop.pushInteger(FMax);
  } else if (Named(Prop, "Position")) {
    Prop.pushInteger(FPosition);
  } else {
    TPHXControl::PushProperty(Prop);
  }
}

void TPHXScrollBar::ReadProperty(TPHXScriptProperty& Prop) {
  if (Named(Prop, "Min")) {
    SetMin(Prop.toInteger());
  } else if (Named(Prop, "Max")) {
    SetMax(Prop.toInteger());
  } else if (Named(Prop, "Position")) {
    SetPosition(Prop.toInteger());
  } else {
    TPHXControl::ReadProperty(Prop);
  }
}

void TPHXScrollBar::LoadFromStream(TStream& Stream) {
  TPHXControl::LoadFromStream(Stream);
  FKind = static_cast<TPHXScrollBarKind>(Stream.ReadValue<uint8_t>());
  FMax = Stream.ReadValue<int32_t>();
  FMin = Stream.ReadValue<int32_t>();
  FPosition = Stream.ReadValue<int32_t>();
  ReadString(Stream, FOnChange);
  FSkin->LoadFromStream(Stream);
}

void TPHXScrollBar::SaveToStream(TStream& Stream) {
  TPHXControl::SaveToStream(Stream);
  Stream.WriteValue<uint8_t>(FKind);
  for (int32_t v : {FMax, FMin, FPosition}) Stream.WriteValue<int32_t>(v);
  WriteWideString(Stream, FOnChange);
  FSkin->SaveToStream(Stream);
}

// ---- TPHXListBox ------------------------------------------------------------------------------

namespace {

// The lines of a text as a string list splits them: at CR LF, LF or CR; a final break ends the
// last line without starting another.
std::vector<std::string> SplitLines(const std::string& Text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

TPHXListBox::TPHXListBox(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXControl(AEngine, AParent),
      FFont(std::make_unique<TPHXGuiFont>(this)),
      FSkin(std::make_unique<TPHXListBoxSkin>(this)) {
  FSize = {128, 256};
  SetItems({"1024x760", "800x600", "640x480"});
}

void TPHXListBox::SetItems(const std::vector<std::string>& Value) {
  FItems.Clear();
  for (const std::string& line : Value) FItems.Add(line);
}

void TPHXListBox::SetItemIndex(int32_t Value) {
  if (Value <= FItems.Count() - 1) FItemIndex = Value;
}

std::string TPHXListBox::GetText() const {
  return FItemIndex >= 0 && FItemIndex < FItems.Count() ? FItems.Get(FItemIndex) : std::string();
}

void TPHXListBox::SetScrollbar(TPHXScrollBar* Value) {
  FScrollbar = Value;
  FScrollbarName = Value ? Value->GetName() : std::string();
}

void TPHXListBox::SetScrollbarName(const std::string& Value) {
  FScrollbarName = Value;
  if (!FParent) return;
  if (auto* bar = dynamic_cast<TPHXScrollBar*>(FParent->GetControls()->Find(Value))) {
    FScrollbar = bar;
  }
}

void TPHXListBox::Loaded() {
  TPHXControl::Loaded();
  SetScrollbarName(FScrollbarName);
}

void TPHXListBox::SetSkin(phxSkin::TPHXSkin* Skin) {
  TPHXControl::SetSkin(Skin);
  FSkin->SetSkin(Skin);
}

void TPHXListBox::Update(float FrameTime) {
  TPHXControl::Update(FrameTime);
  if (!FScrollbar) return;
  FScrollbar->SetMin(0);
  const int32_t inner = platform::RoundToInt(FSize.Y - FMargins.GetBottom() - FMargins.GetTop());
  const int32_t hidden = FItems.Count() - inner / LineHeight();
  if (hidden < 0) {
    FScrollbar->SetMax(0);
    FScrollbar->SetEnabled(false);
    FTopIndex = 0;
  } else {
    FScrollbar->SetMax(hidden);
    FTopIndex = FScrollbar->GetPosition();
  }
}

void TPHXListBox::Render(TPHXGuiRenderer* Renderer) {
  const TRectf r = GetClientRect();
  const float alpha = GetFinalAlpha();
  DrawElement(FEnabled ? FSkin->GetNormal() : FSkin->GetDisabled(), Renderer, r.Left, r.Top, FSize, alpha);
  phxFont::TPHXFont* font = FFont->GetFont();
  if (!font) return;
  const float innerBottom = r.Bottom - FMargins.GetBottom();
  FTopIndex = FScrollbar ? std::max(FScrollbar->GetPosition(), 0) : 0;
  const float height = static_cast<float>(LineHeight());
  float top = r.Top + FMargins.GetTop();
  for (int32_t i = FTopIndex; i < FItems.Count(); ++i) {
    const TRectf slot{r.Left, r.Right, top, top + height};
    if (i == FItemIndex && FSkin->GetItemSelected()) {
      DrawElement(FSkin->GetItemSelected(), Renderer, slot.Left, slot.Top, {slot.Right - slot.Left, height},
                  alpha);
    }
    const TRectf text{r.Left + FFont->GetOffsetX() + FMargins.GetLeft(), r.Right + FMargins.GetRight(),
                      slot.Top + FFont->GetOffsetY(), slot.Bottom};
    font->TextOut(text, Utf8ToUtf16(FItems.Get(i)), taLeft, Color4f(FFont->GetColor1(), 1),
                  Color4f(FFont->GetColor2(), 1), 1);
    top += height;
    if (top + height > innerBottom) break;
  }
}

void TPHXListBox::SelectAt(const TPHXMouseEvent& Event) {
  if (!PointInControl(Event.X, Event.Y, false)) return;
  const TRectf r = GetClientRect();
  const int32_t line =
      static_cast<int32_t>(std::trunc(Event.Y - r.Top - FMargins.GetTop())) / LineHeight() + FTopIndex;
  if (line < 0 || line >= FItems.Count() || line == FItemIndex) return;
  FItemIndex = line;
  RunEvent(FOnChange);
}

void TPHXListBox::mousePressed(const TPHXMouseEvent& Event) {
  TPHXControl::mousePressed(Event);
  SelectAt(Event);
}

void TPHXListBox::mouseDragged(const TPHXMouseEvent& Event) {
  TPHXControl::mouseDragged(Event);
  SelectAt(Event);
}

void TPHXListBox::PushProperty(TPHXScriptProperty& Prop) {
  if (Named(Prop, "Font")) {
    phxGuiBinding::Lua_PushFont(Prop.GetLuaState(), FFont.get());
  } else if (Named(Prop, "Items")) {
    Prop.pushStrings(FItems);
  } else if (Named(Prop, "ItemIndex")) {
    Prop.pushInteger(FItemIndex);
  } else if (Named(Prop, "ItemHeight")) {
    Prop.pushInteger(FItemHeight);
  } else {
    TPHXControl::PushProperty(Prop);
  }
}

void TPHXListBox::ReadProperty(TPHXScriptProperty& Prop) {
  if (Named(Prop, "ItemIndex")) {
    SetItemIndex(Prop.toInteger());
  } else if (Named(Prop, "ItemHeight")) {
    FItemHeight = Prop.toInteger();
  } else {
    TPHXControl::ReadProperty(Prop);
  }
}

void TPHXListBox::LoadFromStream(TStream& Stream) {
  TPHXControl::LoadFromStream(Stream);
  FItemIndex = Stream.ReadValue<int32_t>();
  FItemHeight = Stream.ReadValue<int32_t>();
  ReadString(Stream, FScrollbarName);
  SetItems(SplitLines(ReadString(Stream)));
  ReadString(Stream, FOnChange);
  FFont->LoadFromStream(Stream);
  FSkin->LoadFromStream(Stream);
  FMargins.LoadFromStream(Stream);
}

void TPHXListBox::SaveToStream(TStream& Stream) {
  TPHXControl::SaveToStream(Stream);
  Stream.WriteValue<int32_t>(FItemIndex);
  Stream.WriteValue<int32_t>(FItemHeight);
  WriteWideString(Stream, FScrollbarName);
  WriteWideString(Stream, FItems.Text());
  WriteWideString(Stream, FOnChange);
  FFont->SaveToStream(Stream);
  FSkin->SaveToStream(Stream);
  FMargins.SaveToStream(Stream);
}

// ---- TPHXSpinner ------------------------------------------------------------------------------

TPHXSpinner::TPHXSpinner(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXControl(AEngine, AParent), FSkin(std::make_unique<TPHXSpinnerSkin>(this)) {
  FSize = {32, 32};
}

void TPHXSpinner::Update(float FrameTime) {
  TPHXControl::Update(FrameTime);
  FProgress += FrameTime;
  if (FProgress > 1) FProgress -= 1;
}

void TPHXSpinner::Render(TPHXGuiRenderer* Renderer) {
  if (!Renderer) return;
  RenderSpinner(Renderer->GetDevice(), Renderer->GetBuffer(), GetFinalAlpha(), GetClientRect());
  Renderer->Flush();
}

void TPHXSpinner::RenderSpinner(void*, TPHXVertexList& Buffer, float Alpha, const TRectf& Rect) const {
  constexpr float kDegree = 3.14159265358979f / 180;
  const float width = FSize.X, height = FSize.Y;  // copies: the packed vector's fields are unaligned
  const float side = width < height ? width : height;
  const float inner = side * 0.25f, outer = side * 0.5f;
  const TVector2f centre{Rect.Left + FSize.X / 2, Rect.Top + FSize.Y / 2};
  TRectf tex{0, 0, 0, 0};
  if (TPHXSkinElement* spoke = FSkin->GetSpoke()) tex = spoke->GetTextureCoords();
  TColor4f colour = Color4f(FColor1, Alpha);
  const TColor4f last = Color4f(FColor2, Alpha);
  const TColor4f step{(last.Red - colour.Red) / 12, (last.Green - colour.Green) / 12,
                      (last.Blue - colour.Blue) / 12, 0};
  float angle = static_cast<float>(platform::RoundToInt(12 * FProgress - 3) * 30);
  auto vertex = [&](float Radius, float Degrees, float U, float V) {
    TPHXVertex v;
    v.TexCoord = {U, V};
    v.Color = colour;
    v.Normal = {0, 0, 1};
    v.Position = {centre.X + Radius * std::cos(Degrees * kDegree),
                  centre.Y + Radius * std::sin(Degrees * kDegree), 0};
    Buffer.Add(v);
  };
  for (int spokeIndex = 0; spokeIndex < 12; ++spokeIndex) {
    const float a = angle - 7.5f, b = angle + 7.5f;
    vertex(inner, a, tex.Left, tex.Bottom);
    vertex(outer, a, tex.Left, tex.Top);
    vertex(outer, b, tex.Right, tex.Top);
    vertex(inner, b, tex.Right, tex.Bottom);
    colour.Red += step.Red;
    colour.Green += step.Green;
    colour.Blue += step.Blue;
    angle -= 30;
  }
}

void TPHXSpinner::SetSkin(phxSkin::TPHXSkin* Skin) {
  TPHXControl::SetSkin(Skin);
  FSkin->SetSkin(Skin);
}

void TPHXSpinner::PushProperty(TPHXScriptProperty& Prop) {
  if (Named(Prop, "Progress")) {
    Prop.pushNumber(FProgress);
  } else if (Named(Prop, "Color1")) {
    Prop.pushInteger(static_cast<int32_t>(FColor1));
  } else if (Named(Prop, "Color2")) {
    Prop.pushInteger(static_cast<int32_t>(FColor2));
  } else {
    TPHXControl::PushProperty(Prop);
  }
}

void TPHXSpinner::ReadProperty(TPHXScriptProperty& Prop) {
  if (Named(Prop, "Progress")) {
    FProgress = static_cast<float>(Prop.toNumber());
  } else if (Named(Prop, "Color1")) {
    FColor1 = static_cast<uint32_t>(Prop.toInteger());
  } else if (Named(Prop, "Color2")) {
    FColor2 = static_cast<uint32_t>(Prop.toInteger());
  } else {
    TPHXControl::ReadProperty(Prop);
  }
}

void TPHXSpinner::LoadFromStream(TStream& Stream) {
  TPHXControl::LoadFromStream(Stream);
  FProgress = Stream.ReadValue<float>();
  FColor1 = Stream.ReadValue<uint32_t>();
  FColor2 = Stream.ReadValue<uint32_t>();
  FSkin->LoadFromStream(Stream);
}

void TPHXSpinner::SaveToStream(TStream& Stream) {
  TPHXControl::SaveToStream(Stream);
  Stream.WriteValue<float>(FProgress);
  Stream.WriteValue<uint32_t>(FColor1);
  Stream.WriteValue<uint32_t>(FColor2);
  FSkin->SaveToStream(Stream);
}

// ---- TPHXAnimationCtrl ------------------------------------------------------------------------

TPHXAnimationCtrl::TPHXAnimationCtrl(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXControl(AEngine, AParent), FAnimation(std::make_unique<TPHXGuiAnimation>(AEngine)) {
  FSize = {32, 32};
}

void TPHXAnimationCtrl::Update(float FrameTime) {
  TPHXControl::Update(FrameTime);
  Transform();
  const bool wasActive = FAnimation->GetState().Active;
  FAnimation->Update(FrameTime);
  if (wasActive && !FAnimation->GetState().Active) RunEvent(FOnAnimationEnd);
}

void TPHXAnimationCtrl::Render(TPHXGuiRenderer*) {
  if (!FAnimation->GetphxImage()) FAnimation->SetAnimationName(FAnimation->GetAnimation());
  if (!FAnimation->GetphxAnimation() || !FAnimation->GetphxImage()) return;
  const TRectf r = GetClientRect();
  FAnimation->Draw(r.Left, r.Top, FScale, FRotation);
}

void TPHXAnimationCtrl::Loaded() {
  TPHXControl::Loaded();
  // Each update moves at most one frame: ten of them put an animation of up to ten frames on its
  // last one, quietly.
  for (int i = 0; i < 10; ++i) FAnimation->Update(1e15f);
  FAnimation->SetAnimationName(FAnimation->GetAnimation());
}

void TPHXAnimationCtrl::PushProperty(TPHXScriptProperty& Prop) {
  if (Named(Prop, "Animation")) {
    Prop.pushString(FAnimation->GetAnimation());
  } else {
    TPHXControl::PushProperty(Prop);
  }
}

void TPHXAnimationCtrl::ReadProperty(TPHXScriptProperty& Prop) {
  if (Named(Prop, "Animation")) {
    FAnimation->SetAnimationName(Prop.toString());
  } else {
    TPHXControl::ReadProperty(Prop);
  }
}

void TPHXAnimationCtrl::LoadFromStream(TStream& Stream) {
  TPHXControl::LoadFromStream(Stream);
  ReadString(Stream, FOnAnimationEnd);
  FAnimation->LoadFromStream(Stream);
}

void TPHXAnimationCtrl::SaveToStream(TStream& Stream) {
  TPHXControl::SaveToStream(Stream);
  WriteWideString(Stream, FOnAnimationEnd);
  FAnimation->SaveToStream(Stream);
}

// ---- TPHXMessageBox ---------------------------------------------------------------------------

float TTest = 0;

TPHXMessageBox::TPHXMessageBox(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXControl(AEngine, AParent) {
  SetMessageCount(10);
  FFont = std::make_unique<TPHXGuiFont>(this);
  SetMessageTime(5);
  Add("Test message");
}

void TPHXMessageBox::SetMessageCount(int32_t Value) {
  if (Value < 0) Value = 0;
  if (Value == FMessageCount) return;
  FMessageCount = Value;
  FMessageList.resize(static_cast<size_t>(Value));
}

void TPHXMessageBox::Add(const std::string& Text) { Add(Text, FMessageTime); }

void TPHXMessageBox::Add(const std::string& Text, float Time) {
  if (FMessageList.empty()) return;
  TPHXMessage& first = FMessageList.front();
  first.Visible = true;
  first.Time = Time;
  first.Text = Text;
  first.ColorTop = clrWhite;
  first.ColorBottom = clrWhite;
}

void TPHXMessageBox::Update(float FrameTime) {
  TPHXControl::Update(FrameTime);
  for (TPHXMessage& m : FMessageList) {
    m.Time -= FrameTime;
    if (m.Time <= 0) m.Visible = false;
  }
  TTest += FrameTime;
  if (!(TTest < 2 * FMessageTime)) {
    Add("Test message");
    TTest = 0;
  }
}

void TPHXMessageBox::Render(TPHXGuiRenderer*) {
  phxFont::TPHXFont* font = FFont->GetFont();
  if (!font) return;
  const TRectf r = GetClientRect();
  const float finalAlpha = GetFinalAlpha();
  float y = r.Top;
  for (const TPHXMessage& m : FMessageList) {
    if (!m.Visible) continue;
    const float alpha = (1 - m.Time / FMessageTime) * finalAlpha;
    font->TextOut(r.Left, y, Utf8ToUtf16(m.Text), Color4f(m.ColorTop, alpha), Color4f(m.ColorBottom, alpha),
                  0, 1);
    y += static_cast<float>(font->GetHeight());
  }
}

// ---- TPHXActionBar ----------------------------------------------------------------------------

void TPHXActionButton::SetAction(phxGuiProject::TPHXAction* Value) {
  FAction = Value;
  FActionName = Value ? Value->GetName() : std::string();
}

TPHXActionBar::TPHXActionBar(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXControl(AEngine, AParent),
      FFont(std::make_unique<TPHXGuiFont>(this)),
      FSkin(std::make_unique<TPHXActionSkin>(this)) {
  FSize = {128, 32};
}

TPHXActionButton* TPHXActionBar::AddButton() {
  FButtons.push_back(std::make_unique<TPHXActionButton>(this, GetButtonCount()));
  return FButtons.back().get();
}

void TPHXActionBar::SetSkin(phxSkin::TPHXSkin* Skin) {
  TPHXControl::SetSkin(Skin);
  FSkin->SetSkin(Skin);
}

void TPHXActionBar::Render(TPHXGuiRenderer* Renderer) {
  const TRectf r = GetClientRect();
  const float alpha = GetFinalAlpha();
  const float width = static_cast<float>(FButtonSize.X);
  TRectf slot{r.Left, r.Left + width, r.Top, r.Top + FButtonSize.Y};
  for (int32_t i = 0; i < GetButtonCount(); ++i) {
    RenderSlot(Renderer, i, slot, alpha);
    slot.Left += width;
    slot.Right += width;
  }
}

void TPHXActionBar::RenderSlot(TPHXGuiRenderer* Renderer, int32_t Index, const TRectf& Slot, float Alpha) {
  const bool here = Index == FButtonIndex;
  TPHXSkinElement* element = FSkin->GetNormal();
  if (!FEnabled) {
    element = FSkin->GetDisabled();
  } else if ((FControlStates & csPressed) && here) {
    element = FSkin->GetPressed();
  } else if ((FControlStates & csHover) && here) {
    element = FSkin->GetHover();
  }
  DrawElement(element, Renderer, Slot.Left, Slot.Top,
              {static_cast<float>(FButtonSize.X), static_cast<float>(FButtonSize.Y)}, Alpha);
  const TPHXActionButton& button = *FButtons[Index];
  if (phxGuiProject::TPHXAction* action = button.GetAction()) {
    TPHXGuiPicture& icon = action->GetIcon();
    // The halving truncates toward zero before the sum is rounded.
    const int32_t dx = (FButtonSize.X - icon.GetWidth()) / 2;
    const int32_t dy = (FButtonSize.Y - icon.GetHeight()) / 2;
    icon.Draw(static_cast<float>(platform::RoundToInt(Slot.Left + dx)),
              static_cast<float>(platform::RoundToInt(Slot.Top + dy)));
  }
  if (phxFont::TPHXFont* font = FFont->GetFont()) {
    font->TextOut(Slot.Left, Slot.Top, Utf8ToUtf16(phxEvents::ShortCutToString(button.GetShortcut())));
  }
}

void TPHXActionBar::mouseMoved(const TPHXMouseEvent& Event) {
  TPHXControl::mouseMoved(Event);
  const TRectf r = GetClientRect();
  FButtonIndex = platform::RoundToInt(Event.X - r.Left) / FButtonSize.X;
}

void TPHXActionBar::mouseReleased(const TPHXMouseEvent& Event) {
  if (FEnabled) PointInControl(Event.X, Event.Y, false);
}

void TPHXActionBar::controlDropped(const TPHXMouseEvent& Event, TPHXControl* Control) {
  TPHXControl::controlDropped(Event, Control);
  if (auto* other = dynamic_cast<TPHXActionBar*>(Control); other && other != this) {
    other->AddButton();
  }
}

void TPHXActionBar::LoadFromStream(TStream& Stream) {
  TPHXControl::LoadFromStream(Stream);
  FButtons.clear();
  const int32_t count = Stream.ReadValue<int32_t>();
  for (int32_t i = 0; i < count; ++i) {
    TPHXActionButton* button = AddButton();
    button->SetShortcut(Stream.ReadValue<uint16_t>());
    button->SetActionName(ReadString(Stream));
  }
  FFont->LoadFromStream(Stream);
  FSkin->LoadFromStream(Stream);
}

void TPHXActionBar::SaveToStream(TStream& Stream) {
  TPHXControl::SaveToStream(Stream);
  Stream.WriteValue<int32_t>(GetButtonCount());
  for (const auto& button : FButtons) {
    Stream.WriteValue<uint16_t>(button->GetShortcut());
    WriteWideString(Stream, button->GetActionName());
  }
  FFont->SaveToStream(Stream);
  FSkin->SaveToStream(Stream);
}

// ---- TPHXPageControl --------------------------------------------------------------------------

TPHXPageControl::TPHXPageControl(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXContainer(AEngine, AParent) {
  FSize = {256, 256};
}

TPHXPageControl::~TPHXPageControl() {
  std::vector<TPHXControl*> resting;
  for (const auto& page : FPages) {
    for (TPHXControl* c : page->GetControls()) {
      if (!c->GetParent() && std::find(resting.begin(), resting.end(), c) == resting.end()) {
        resting.push_back(c);
      }
    }
  }
  for (TPHXControl* c : FDetached) {
    if (!c->GetParent() && std::find(resting.begin(), resting.end(), c) == resting.end()) {
      resting.push_back(c);
    }
  }
  for (TPHXControl* c : resting) delete c;
}

TPHXPage* TPHXPageControl::AddPage() {
  FPages.push_back(std::make_unique<TPHXPage>());
  return FPages.back().get();
}

void TPHXPageControl::ControlAdded(TPHXControl* Control) {
  TPHXContainer::ControlAdded(Control);
  if (!FPage) return;
  std::vector<TPHXControl*>& list = FPage->GetControls();
  if (std::find(list.begin(), list.end(), Control) == list.end()) list.push_back(Control);
}

void TPHXPageControl::ControlRemoved(TPHXControl* Control) {
  TPHXContainer::ControlRemoved(Control);
  if (!FPage) return;
  std::vector<TPHXControl*>& list = FPage->GetControls();
  list.erase(std::remove(list.begin(), list.end(), Control), list.end());
}

void TPHXPageControl::SetPageIndex(int32_t Value) {
  FPageIndex = Value;
  FPage = Value >= 0 && Value < GetPageCount() ? FPages[Value].get() : nullptr;
  std::vector<TPHXControl*> shown;
  if (FPage) {
    for (TPHXControl* c : FPage->GetControls()) {
      if (std::find(shown.begin(), shown.end(), c) == shown.end()) shown.push_back(c);
    }
  }
  const std::vector<TPHXControl*> children = FControls->GetList();
  for (TPHXControl* c : children) {
    c->SetParent(nullptr);
    // Kept so that a control no page holds is still freed with the page control.
    if (std::find(FDetached.begin(), FDetached.end(), c) == FDetached.end()) FDetached.push_back(c);
  }
  for (TPHXControl* c : shown) c->SetParent(this);
}

// ---- TPHXPanel3D ------------------------------------------------------------------------------

TPHXPanel3D::TPHXPanel3D(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXContainer(AEngine, AParent), FFont(std::make_unique<TPHXGuiFont>(this)) {}

void TPHXPanel3D::SetSkin(phxSkin::TPHXSkin* Skin) {
  TPHXContainer::SetSkin(Skin);
  using phxSkin::TPHXSkinFactory;
  FSkin = Skin ? Skin->FindState(TPHXSkinFactory::GetElementName(phxSkin::teWindowNormal)) : nullptr;
  FSkin2 = Skin ? Skin->FindState(TPHXSkinFactory::GetElementName(phxSkin::teCheckBoxNormal)) : nullptr;
}

void TPHXPanel3D::Transform() {
  TMatrix4f rotation = Matrix_RotationZ(FRotation);
  rotation[12] = FPosition.X;
  rotation[13] = FPosition.Y;
  rotation[14] = 0;
  FLocalTransform = Matrix_Multiply(Matrix_Scale(FScale, FScale, 0), rotation);
  FWorldTransform =
      FParent ? Matrix_Multiply(FParent->GetWorldTransform(), FLocalTransform) : FLocalTransform;
  FWorldPolygon->Assign(*FLocalPolygon);
  FWorldPolygon->Transform(FWorldTransform);
  if (FControls) {
    for (TPHXControl* c : FControls->GetList()) c->Transform();
  }
}

void TPHXPanel3D::mouseMoved(const TPHXMouseEvent& Event) {
  TPHXContainer::mouseMoved(Event);
  FMouseLocal = {static_cast<float>(Event.X), static_cast<float>(Event.Y)};
  FMouseWorld = Matrix_TransformInv(FWorldTransform, FMouseLocal);
}

void TPHXPanel3D::Render(TPHXGuiRenderer* Renderer) {
  if (FSkin && Renderer) FSkin->Render(Renderer->GetBuffer(), FWorldTransform, GetFinalAlpha(), FSize);
  if (FSkin && FSkin2) {
    FSkin2->Render(nullptr, TVector3f{FMouseWorld.X, FMouseWorld.Y, 0}, {4, 4}, 1, 0xFFFFFF);
  }
  if (phxFont::TPHXFont* font = FFont->GetFont()) {
    char digits[64];
    const auto end =
        std::to_chars(digits, digits + sizeof(digits), FMouseWorld.X, std::chars_format::fixed, 2);
    font->TextOut(FWorldTransform, Utf8ToUtf16("X: " + std::string(digits, end.ptr)), clrWhite);
  }
  TPHXContainer::Render(Renderer);
}

void TPHXPanel3D::LoadFromStream(TStream& Stream) {
  TPHXContainer::LoadFromStream(Stream);
  FFont->LoadFromStream(Stream);
  Transform();
}

void TPHXPanel3D::SaveToStream(TStream& Stream) {
  TPHXContainer::SaveToStream(Stream);
  FFont->SaveToStream(Stream);
}

}  // namespace phxGuiControls

#pragma once
// The standard controls of the GUI engine: windows and dialogs, labels, pictures, buttons, check
// boxes, the text input controls, the range and list controls and the display and composite
// controls, each with its own block in a GUI project's control stream, its drawing, its input
// behaviour and its script properties; and the routine that registers them with the factory.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/phxGuiEngine.h"
#include "DevuredLib/phxGuiSkins.h"

namespace phxGuiProject {
class TPHXAction;
}

namespace phxGuiControls {

using namespace phxGuiEngine;
using namespace phxGuiSkins;
using phxEvents::TPHXKeyboardEvent;
using phxEvents::TPHXMouseEvent;
using phxScripting::TPHXScriptProperty;

// Registers the 18 standard control classes with the control factory, in the order GUI files
// expect them. Called once by the program's start-up, after the engine's own initialisation.
void RegisterGuiControls();

// ---- windows and dialogs ----------------------------------------------------------------------

inline constexpr uint8_t MODE_MOVE = 0;
inline constexpr uint8_t MODE_RESIZE = 1;

class TPHXWindow : public TPHXContainer {
  PHX_GUI_CLASS(TPHXWindow, TPHXContainer)

 public:
  TPHXWindow(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  std::string GetDefaultName() const override { return "Window"; }
  const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const override;
  void mouseDragged(const TPHXMouseEvent& Event) override;
  void mousePressed(const TPHXMouseEvent& Event) override;
  void Show() override;
  void Hide() override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Render(TPHXGuiRenderer* Renderer) override;
  void SetSkin(phxSkin::TPHXSkin* Skin) override;

  bool GetMovable() const { return FMovable; }
  void SetMovable(bool Value) { FMovable = Value; }
  bool GetResizable() const { return FResizable; }
  void SetResizable(bool Value) { FResizable = Value; }
  const TPHXGuiEvent& GetOnShow() const { return FOnShow; }
  void SetOnShow(const TPHXGuiEvent& Value) { FOnShow = Value; }
  const TPHXGuiEvent& GetOnClose() const { return FOnClose; }
  void SetOnClose(const TPHXGuiEvent& Value) { FOnClose = Value; }
  uint8_t GetMoveMode() const { return FMoveMode; }
  TPHXWindowSkin& GetSkinSet() { return *FSkin; }

 protected:
  // Draws the window's element and its children.
  void RenderWindow(TPHXGuiRenderer* Renderer);

  bool FMovable = false;
  bool FResizable = false;
  TPHXGuiEvent FOnShow;
  TPHXGuiEvent FOnClose;
  TVector2i FMovePos{0, 0};
  uint8_t FMoveMode = MODE_MOVE;
  std::unique_ptr<TPHXWindowSkin> FSkin;
};

// A window that is modal while shown and darkens the project area behind it.
class TPHXDialog : public TPHXWindow {
  PHX_GUI_CLASS(TPHXDialog, TPHXWindow)

 public:
  TPHXDialog(TPHXGuiEngine* AEngine, TPHXContainer* AParent) : TPHXWindow(AEngine, AParent) {}

  std::string GetDefaultName() const override { return "Dialog"; }
  void Show() override;
  void Hide() override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Render(TPHXGuiRenderer* Renderer) override;

  // Stored and streamed only: the overlay is always black at alpha 128.
  uint32_t GetOverlayColor() const { return FOverlayColor; }
  void SetOverlayColor(uint32_t Value) { FOverlayColor = Value; }
  bool GetOverlayEnabled() const { return FOverlayEnabled; }
  void SetOverlayEnabled(bool Value) { FOverlayEnabled = Value; }

 private:
  uint32_t FOverlayColor = 0x80000000;
  bool FOverlayEnabled = true;
};

// ---- labels and pictures ----------------------------------------------------------------------

class TPHXLabel : public TPHXControl {
  PHX_GUI_CLASS(TPHXLabel, TPHXControl)

 public:
  TPHXLabel(TPHXGuiEngine* AEngine, TPHXContainer* AParent);
  void AfterCreate() override;

  std::string GetDefaultName() const override { return "Label"; }
  bool GetFocusable() const override { return false; }
  const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Render(TPHXGuiRenderer* Renderer) override;
  void SetLocale(const std::string& Locale) override;
  // Sets only the drawn text.
  virtual void SetCaptionLocalized(const std::string& Value) { FCaptionLocalized = Value; }

  const std::u16string& GetCaption() const { return FCaption; }
  // Stores the caption and shows it untranslated until the next SetLocale.
  void SetCaption(const std::u16string& Value);
  const std::string& GetCaptionLocalized() const { return FCaptionLocalized; }
  TPHXAlign GetAlignment() const { return FAlignment; }
  void SetAlignment(TPHXAlign Value) { FAlignment = Value; }
  TPHXGuiFont& GetFont() { return *FFont; }
  bool GetAlignCenter() const { return FAlignCenter; }
  void SetAlignCenter(bool Value) { FAlignCenter = Value; }
  bool GetDropShadow() const { return FDropShadow; }
  void SetDropShadow(bool Value) { FDropShadow = Value; }
  bool GetMultiLine() const { return FMultiLine; }
  // Also forgets the fitted single-line scale.
  void SetMultiLine(bool Value);
  // The fitted scale of the single-line mode; -1 until it is first drawn.
  float GetScaleSemMultiLine() const { return AScaleSemMultiLine; }

 private:
  void RenderSingleLine(const TRectf& Rect, const TRectf& Shadow, const TColor4f& Top,
                        const TColor4f& Bottom);

  std::u16string FCaption;
  TPHXAlign FAlignment = alLeft;
  std::unique_ptr<TPHXGuiFont> FFont;
  bool FAlignCenter = true;
  bool FDropShadow = false;
  bool FMultiLine = true;
  float AScaleSemMultiLine = -1;
  std::string FCaptionLocalized;
  // The caption AScaleSemMultiLine was fitted to: another caption (a player's name set after the
  // label was first drawn) is fitted anew.
  std::string FFittedCaption;
  // What the single-line mode draws: the caption, or its start ending in "..." when the caption
  // does not fit even at the smallest scale.
  std::u16string FFittedText;
};

class TPHXPicture : public TPHXControl {
  PHX_GUI_CLASS(TPHXPicture, TPHXControl)

 public:
  TPHXPicture(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  std::string GetDefaultName() const override { return "Picture"; }
  bool GetFocusable() const override { return false; }
  const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Render(TPHXGuiRenderer* Renderer) override;

  TPHXGuiPicture& GetImage() { return *FIcon; }

 private:
  std::unique_ptr<TPHXGuiPicture> FIcon;
};

// ---- buttons and check boxes ------------------------------------------------------------------

class TPHXButton : public TPHXControl {
  PHX_GUI_CLASS(TPHXButton, TPHXControl)

 public:
  TPHXButton(TPHXGuiEngine* AEngine, TPHXContainer* AParent);
  void AfterCreate() override;

  std::string GetDefaultName() const override { return "Button"; }
  void SetControlStates(TPHXControlStates Value) override;
  const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const override;
  void mouseEntered(const TPHXMouseEvent& Event) override;
  void mouseExited(const TPHXMouseEvent& Event) override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override;
  void Render(TPHXGuiRenderer* Renderer) override;
  void SetLocale(const std::string& Locale) override;
  void SetSkin(phxSkin::TPHXSkin* Skin) override;
  void mouseReleased(const TPHXMouseEvent& Event) override;
  // With its Enter flag set, Enter runs the click event (see the engine's Enter rule).
  bool ActsOnEnter() const override { return FEnterButtonExecute; }
  void EnterPressed() override { RunEvent(FOnClick); }
  bool YieldsHoverToHeldObject() const override { return true; }
  // Sets only the drawn text.
  virtual void SetCaptionLocalized(const std::string& Value) { FCaptionLocalized = Value; }

  const std::u16string& GetCaption() const { return FCaption; }
  // Stores the caption and shows it untranslated until the next SetLocale.
  void SetCaption(const std::u16string& Value);
  const std::string& GetCaptionLocalized() const { return FCaptionLocalized; }
  TPHXGuiFont& GetFont() { return *FFont; }
  TPHXButtonSkin& GetSkinSet() { return *FSkin; }
  TPHXGuiTransition& GetTransition() { return *FTransition; }
  const TPHXGuiEvent& GetOnClick() const { return FOnClick; }
  void SetOnClick(const TPHXGuiEvent& Value) { FOnClick = Value; }
  const std::string& GetActionName() const { return FActionName; }
  void SetActionName(const std::string& Value) { FActionName = Value; }
  // The action of that name in the engine's project now (none when absent): looked up each time,
  // so a button never holds an action a later load freed, and the file's own actions, read after
  // its controls, are found.
  phxGuiProject::TPHXAction* GetAction() const;
  // Takes the action's name (empty for none).
  void SetAction(phxGuiProject::TPHXAction* Value);
  float GetTickCountClick() const { return FTickCountClick; }
  void SetTickCountClick(float Value) { FTickCountClick = Value; }
  bool GetEnterButtonExecute() const { return FEnterButtonExecute; }
  void SetEnterButtonExecute(bool Value) { FEnterButtonExecute = Value; }
  const std::string& GetSfx() const { return FSfx; }
  void SetSfx(const std::string& Value) { FSfx = Value; }
  const std::string& GetSfxHover() const { return FSfxHover; }
  void SetSfxHover(const std::string& Value) { FSfxHover = Value; }

 private:
  std::unique_ptr<TPHXButtonSkin> FSkin;
  std::unique_ptr<TPHXGuiTransition> FTransition;
  std::u16string FCaption;
  std::unique_ptr<TPHXGuiFont> FFont;
  TPHXGuiEvent FOnClick;
  std::string FActionName;
  float FTickCountClick = 0;
  bool FEnterButtonExecute = false;
  std::string FSfx = "click";
  std::string FSfxHover = "sfx-mouse-hover";
  std::string FCaptionLocalized;
};

class TPHXCheckbox : public TPHXControl {
  PHX_GUI_CLASS(TPHXCheckbox, TPHXControl)

 public:
  TPHXCheckbox(TPHXGuiEngine* AEngine, TPHXContainer* AParent);
  void AfterCreate() override;

  std::string GetDefaultName() const override { return "CheckBox"; }
  const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Render(TPHXGuiRenderer* Renderer) override;
  void SetLocale(const std::string& Locale) override;
  void SetSkin(phxSkin::TPHXSkin* Skin) override;
  void mouseReleased(const TPHXMouseEvent& Event) override;
  // Stores the flag; runs no event.
  virtual void SetChecked(bool Value) { FChecked = Value; }
  // Sets only the drawn text.
  virtual void SetCaptionLocalized(const std::string& Value) { FCaptionLocalized = Value; }

  const std::string& GetCaption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  const std::string& GetCaptionLocalized() const { return FCaptionLocalized; }
  bool GetChecked() const { return FChecked; }
  TPHXGuiFont& GetFont() { return *FFont; }
  TPHXCheckboxSkin& GetSkinSet() { return *FSkin; }
  const TPHXGuiEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TPHXGuiEvent& Value) { FOnChange = Value; }

 private:
  std::unique_ptr<TPHXCheckboxSkin> FSkin;
  std::unique_ptr<TPHXGuiFont> FFont;
  std::string FCaption;
  bool FChecked = false;
  TPHXGuiEvent FOnChange;
  std::string FCaptionLocalized;
};

// ---- text input controls ----------------------------------------------------------------------

// Keeps every character of Text except carriage returns; with OnlyASCII only the ASCII digits and
// letters remain.
std::string RetiraCoisasIndevidas(const std::string& Text, bool OnlyASCII);

// A single-line edit box. Typed text arrives through the engine's typed-text buffer, which the
// engine loads with the edit's text when it focuses it; keys arrive as key events.
class TPHXEdit : public TPHXControl {
  PHX_GUI_CLASS(TPHXEdit, TPHXControl)

 public:
  TPHXEdit(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  std::string GetDefaultName() const override { return "Edit"; }
  bool TakesTypedText() const override { return true; }
  std::string TypedText() const override { return FText; }
  const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const override;
  void mouseDragged(const TPHXMouseEvent&) override {}
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  // Polls the typed-text buffer every second frame while focused; no tweens run.
  void Update(float FrameTime) override;
  void Render(TPHXGuiRenderer* Renderer) override;
  void SetLocale(const std::string&) override {}
  void SetSkin(phxSkin::TPHXSkin* Skin) override;
  void keyPressed(const TPHXKeyboardEvent& Event) override;
  void mousePressed(const TPHXMouseEvent&) override {}

  float GetTime() const { return FTime; }
  TPHXGuiFont& GetFont() { return *FFont; }
  TPHXEditSkin& GetSkinSet() { return *FSkin; }
  const std::string& GetText() const { return FText; }
  // Caret after the last character, no selection.
  void SetText(const std::string& Value);
  int32_t GetSelStart() const { return FSelStart; }
  void SetSelStart(int32_t Value);
  int32_t GetSelLength() const { return FSelLength; }
  void SetSelLength(int32_t Value);
  int32_t GetMaxLength() const { return FMaxLength; }
  void SetMaxLength(int32_t Value);
  const TPHXGuiEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TPHXGuiEvent& Value) { FOnChange = Value; }
  bool GetOnlyASCII() const { return FOnlyASCII; }
  void SetOnlyASCII(bool Value) { FOnlyASCII = Value; }
  bool GetLendoTeclado() const { return LendoTeclado; }

 private:
  // The text in characters, which the caret and selection count.
  std::u16string Chars() const;
  void SetChars(const std::u16string& Value) { FText = Utf16ToUtf8(Value); }
  // Deletes Count characters from index Start (0-based), within the text.
  void DeleteChars(int32_t Start, int32_t Count);
  void TakeTypedText();

  std::unique_ptr<TPHXEditSkin> FSkin;
  std::unique_ptr<TPHXGuiFont> FFont;
  std::string FText;
  TPHXGuiEvent FOnChange;
  int32_t FSelStart = 1;
  int32_t FSelLength = 0;
  int32_t FMaxLength = 0;
  float FTime = 0;
  bool LendoTeclado = false;
  bool FOnlyASCII = true;
};

// Takes a key or a mouse button with its modifiers as a short-cut code: bits 0-10 the key code
// or mouse button, 0x800 Shift, 0x1000 Ctrl, 0x2000 Alt, 0x4000 a mouse button.
class TPHXKeyBinder : public TPHXControl {
  PHX_GUI_CLASS(TPHXKeyBinder, TPHXControl)

 public:
  TPHXKeyBinder(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  std::string GetDefaultName() const override { return "KeyBinder"; }
  const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Render(TPHXGuiRenderer* Renderer) override;
  void SetSkin(phxSkin::TPHXSkin* Skin) override;
  void keyPressed(const TPHXKeyboardEvent& Event) override;
  void mousePressed(const TPHXMouseEvent& Event) override;
  void keyReleased(const TPHXKeyboardEvent& Event) override { FShift = Event.Shift; }

  TPHXGuiFont& GetFont() { return *FFont; }
  TPHXButtonSkin& GetSkinSet() { return *FSkin; }
  bool GetActive() const { return FActive; }
  phxEvents::TPHXShiftStates GetShift() const { return FShift; }
  uint16_t GetShortCut() const { return FInputKey; }
  void SetShortCut(uint16_t Value) { FInputKey = Value; }

 private:
  uint16_t ModifierBits() const;

  std::unique_ptr<TPHXGuiFont> FFont;
  std::unique_ptr<TPHXButtonSkin> FSkin;
  bool FActive = false;
  phxEvents::TPHXShiftStates FShift = 0;
  uint16_t FInputKey = 57;
};

// A text field with a drop-down state; its items are kept but neither drawn nor streamed.
class TPHXComboBox : public TPHXControl {
  PHX_GUI_CLASS(TPHXComboBox, TPHXControl)

 public:
  TPHXComboBox(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  std::string GetDefaultName() const override { return "Edit"; }
  const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const override;
  void mouseDragged(const TPHXMouseEvent&) override {}
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  // Runs nothing: no tweens, no delayed show.
  void Update(float) override {}
  void Render(TPHXGuiRenderer* Renderer) override;
  void SetLocale(const std::string&) override {}
  void SetSkin(phxSkin::TPHXSkin* Skin) override;
  void mousePressed(const TPHXMouseEvent& Event) override;

  TPHXGuiFont& GetFont() { return *FFont; }
  TPHXComboBoxSkin& GetSkinSet() { return *FSkin; }
  const std::string& GetText() const { return FText; }
  void SetText(const std::string& Value) { FText = Value; }
  const std::vector<std::string>& GetItems() const { return FItems; }
  void SetItems(const std::vector<std::string>& Value) { FItems = Value; }
  const std::string& GetOnChange() const { return FOnChange; }
  void SetOnChange(const std::string& Value) { FOnChange = Value; }
  bool GetDroppedDown() const { return FDroppedDown; }

 private:
  std::unique_ptr<TPHXComboBoxSkin> FSkin;
  std::unique_ptr<TPHXGuiFont> FFont;
  std::string FText;
  std::vector<std::string> FItems;
  std::string FOnChange;
  bool FDroppedDown = false;
};

// ---- range and list controls ------------------------------------------------------------------

class TPHXSlider : public TPHXControl {
  PHX_GUI_CLASS(TPHXSlider, TPHXControl)

 public:
  TPHXSlider(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  std::string GetDefaultName() const override { return "Slider"; }
  const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const override;
  void mouseDragged(const TPHXMouseEvent& Event) override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override { TPHXControl::Update(FrameTime); }
  void Render(TPHXGuiRenderer* Renderer) override;
  void SetLocale(const std::string&) override {}
  void SetSkin(phxSkin::TPHXSkin* Skin) override;
  void mousePressed(const TPHXMouseEvent& Event) override;
  // The client rectangle with the thumb's horizontal extent.
  virtual TRectf GetThumbRect() const;
  // The thumb's offset from the left edge.
  virtual float GetSliderPosition() const;

  TPHXSliderSkin& GetSkinSet() { return *FSkin; }
  float GetMin() const { return FMin; }
  void SetMin(float Value) { FMin = Value; }
  float GetMax() const { return FMax; }
  void SetMax(float Value) { FMax = Value; }
  float GetPosition() const { return FPosition; }
  // Clamps to Min..Max and runs OnChange, changed or not.
  void SetPosition(float Value);
  const TPHXGuiEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TPHXGuiEvent& Value) { FOnChange = Value; }

 private:
  std::unique_ptr<TPHXSliderSkin> FSkin;
  float FMax = 100;
  float FMin = 0;
  float FPosition = 0;
  TPHXGuiEvent FOnChange;
};

enum TPHXScrollBarKind : uint8_t { skVertical = 0, skHorisontal = 1 };

inline constexpr int32_t ButtonDec = 0;
inline constexpr int32_t ButtonInc = 1;
inline constexpr uint16_t ButtonIncHover = 1;
inline constexpr uint16_t ButtonIncPressed = 2;
inline constexpr uint16_t ButtonDecHover = 4;
inline constexpr uint16_t ButtonDecPressed = 8;
inline constexpr uint16_t ThumbHover = 16;

class TPHXScrollBar : public TPHXControl {
  PHX_GUI_CLASS(TPHXScrollBar, TPHXControl)

 public:
  TPHXScrollBar(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  std::string GetDefaultName() const override { return "ScrollBar"; }
  bool IsScrollBar() const final { return true; }
  const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const override;
  void mouseExited(const TPHXMouseEvent& Event) override;
  void mouseDragged(const TPHXMouseEvent& Event) override;
  void mouseMoved(const TPHXMouseEvent& Event) override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override { TPHXControl::Update(FrameTime); }
  void Render(TPHXGuiRenderer* Renderer) override;
  void SetLocale(const std::string&) override {}
  void SetSkin(phxSkin::TPHXSkin* Skin) override;
  void mousePressed(const TPHXMouseEvent& Event) override;
  void mouseReleased(const TPHXMouseEvent& Event) override;

  TRectf GetButtonRect(int32_t Button) const;
  TRectf GetTrackRect() const;
  float GetThumbPosition() const;
  TRectf GetThumbRect() const;
  phxSkin::TPHXSkinElement* GetButtonSkin(int32_t Button) const;

  TPHXScrollBarSkin& GetSkinSet() { return *FSkin; }
  TPHXScrollBarKind GetKind() const { return FKind; }
  // A new orientation swaps width and height.
  void SetKind(TPHXScrollBarKind Value);
  int32_t GetMin() const { return FMin; }
  void SetMin(int32_t Value) { FMin = Value; }
  int32_t GetMax() const { return FMax; }
  void SetMax(int32_t Value) { FMax = Value; }
  int32_t GetPosition() const { return FPosition; }
  // Clamps to Min..Max and runs OnChange, changed or not.
  void SetPosition(int32_t Value);
  const TPHXGuiEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TPHXGuiEvent& Value) { FOnChange = Value; }
  uint16_t GetButtonState() const { return FButtonState; }
  // The rectangles of the last drawing, which the mouse handlers test.
  TRectf GetButtonIncRect() const { return FButtonInc; }
  TRectf GetButtonDecRect() const { return FButtonDec; }
  TRectf GetLastThumbRect() const { return FThumbRect; }

 private:
  bool Vertical() const { return FKind == skVertical; }

  std::unique_ptr<TPHXScrollBarSkin> FSkin;
  TPHXScrollBarKind FKind = skVertical;
  int32_t FMax = 100;
  int32_t FMin = 0;
  int32_t FPosition = 0;
  TPHXGuiEvent FOnChange;
  TRectf FButtonInc{0, 0, 0, 0};
  TRectf FButtonDec{0, 0, 0, 0};
  uint16_t FButtonState = 0;
  TRectf FThumbRect{0, 0, 0, 0};
};

// Lines of text with one selected line, scrolled by a sibling scroll bar found by name.
class TPHXListBox : public TPHXControl {
  PHX_GUI_CLASS(TPHXListBox, TPHXControl)

 public:
  TPHXListBox(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  std::string GetDefaultName() const override { return "ListBox"; }
  const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const override;
  void mouseDragged(const TPHXMouseEvent& Event) override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override;
  void Render(TPHXGuiRenderer* Renderer) override;
  void SetLocale(const std::string& Locale) override { TPHXControl::SetLocale(Locale); }
  void SetSkin(phxSkin::TPHXSkin* Skin) override;
  void mousePressed(const TPHXMouseEvent& Event) override;
  // Links the scroll bar once every sibling exists.
  void Loaded() override;

  phxScripting::TPHXStringList& GetItems() { return FItems; }
  void SetItems(const std::vector<std::string>& Value);
  TPHXGuiFont& GetFont() { return *FFont; }
  // Replaces the owned font reference (the old one is freed).
  void SetFont(std::unique_ptr<TPHXGuiFont> Value) { FFont = std::move(Value); }
  TPHXListBoxSkin& GetSkinSet() { return *FSkin; }
  const TPHXGuiEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TPHXGuiEvent& Value) { FOnChange = Value; }
  int32_t GetItemIndex() const { return FItemIndex; }
  // Taken when not past the last line (any negative value is taken); runs no event.
  void SetItemIndex(int32_t Value);
  int32_t GetItemHeight() const { return FItemHeight; }
  void SetItemHeight(int32_t Value) { FItemHeight = Value; }
  // The selected line, empty with none.
  std::string GetText() const;
  const std::string& GetScrollbarName() const { return FScrollbarName; }
  void SetScrollbarName(const std::string& Value);
  TPHXScrollBar* GetScrollbar() const { return FScrollbar; }
  void SetScrollbar(TPHXScrollBar* Value);
  const TPHXRecti& GetMargins() const { return FMargins; }
  void SetMargins(const TPHXRecti& Value) { FMargins.SetValue(Value.GetValue()); }
  int32_t GetTopIndex() const { return FTopIndex; }

 private:
  // Pixels per line for the divisions; a height below one pixel counts as one.
  int32_t LineHeight() const { return FItemHeight > 0 ? FItemHeight : 1; }
  void SelectAt(const TPHXMouseEvent& Event);

  phxScripting::TPHXStringList FItems;
  std::unique_ptr<TPHXGuiFont> FFont;
  std::unique_ptr<TPHXListBoxSkin> FSkin;
  TPHXGuiEvent FOnChange;
  int32_t FItemIndex = -1;
  int32_t FItemHeight = 16;
  std::string FScrollbarName;
  TPHXRecti FMargins;
  TPHXScrollBar* FScrollbar = nullptr;
  int32_t FTopIndex = 0;
};

// ---- display and composite controls -----------------------------------------------------------

// A busy sign of twelve spokes turning once a second.
class TPHXSpinner : public TPHXControl {
  PHX_GUI_CLASS(TPHXSpinner, TPHXControl)

 public:
  TPHXSpinner(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  std::string GetDefaultName() const override { return "Spinner"; }
  bool GetFocusable() const override { return false; }
  const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override;
  // Builds the spokes into the renderer's vertex buffer and flushes it.
  void Render(TPHXGuiRenderer* Renderer) override;
  void SetSkin(phxSkin::TPHXSkin* Skin) override;
  // Appends the twelve spoke quads (48 vertices) for Rect to Buffer.
  void RenderSpinner(void* Device, TPHXVertexList& Buffer, float Alpha, const TRectf& Rect) const;

  TPHXSpinnerSkin& GetSkinSet() { return *FSkin; }
  uint32_t GetColor1() const { return FColor1; }
  void SetColor1(uint32_t Value) { FColor1 = Value; }
  uint32_t GetColor2() const { return FColor2; }
  void SetColor2(uint32_t Value) { FColor2 = Value; }
  float GetProgress() const { return FProgress; }
  void SetProgress(float Value) { FProgress = Value; }

 private:
  std::unique_ptr<TPHXSpinnerSkin> FSkin;
  uint32_t FColor2 = 0xFF808080;
  uint32_t FColor1 = 0xFFFFFFFF;
  float FProgress = 0;
};

// Plays a frame animation of the engine's animation set.
class TPHXAnimationCtrl : public TPHXControl {
  PHX_GUI_CLASS(TPHXAnimationCtrl, TPHXControl)

 public:
  TPHXAnimationCtrl(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  std::string GetDefaultName() const override { return "AnimationCtrl"; }
  bool GetFocusable() const override { return false; }
  const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  // Advances the animation; its end runs OnAnimationEnd once.
  void Update(float FrameTime) override;
  void Render(TPHXGuiRenderer* Renderer) override;
  // Brings the animation to rest on its last frame without the end event.
  void Loaded() override;
  // Starts the animation again.
  void Reset() { FAnimation->Reset(); }

  TPHXGuiAnimation& GetAnimation() { return *FAnimation; }
  const TPHXGuiEvent& GetOnAnimationEnd() const { return FOnAnimationEnd; }
  void SetOnAnimationEnd(const TPHXGuiEvent& Value) { FOnAnimationEnd = Value; }

 private:
  std::unique_ptr<TPHXGuiAnimation> FAnimation;
  TPHXGuiEvent FOnAnimationEnd;
};

struct TPHXMessage {
  bool Visible = false;
  float Time = 0;  // seconds left
  std::string Text;
  TColor4f ColorTop = clrWhite;
  TColor4f ColorBottom = clrWhite;
};

// Timed text lines; adding always fills the first line, so at most one shows.
class TPHXMessageBox : public TPHXControl {
  PHX_GUI_CLASS(TPHXMessageBox, TPHXControl)

 public:
  TPHXMessageBox(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  void Update(float FrameTime) override;
  void Render(TPHXGuiRenderer* Renderer) override;

  // Shows Text for the message time, or for Time seconds.
  void Add(const std::string& Text);
  void Add(const std::string& Text, float Time);

  TPHXGuiFont& GetFont() { return *FFont; }
  // Replaces the owned font reference (the old one is freed).
  void SetFont(std::unique_ptr<TPHXGuiFont> Value) { FFont = std::move(Value); }
  int32_t GetMessageCount() const { return FMessageCount; }
  // A negative count is taken as none.
  void SetMessageCount(int32_t Value);
  float GetMessageTime() const { return FMessageTime; }
  // A negative time becomes 1.
  void SetMessageTime(float Value) { FMessageTime = Value < 0 ? 1 : Value; }
  const std::vector<TPHXMessage>& GetMessages() const { return FMessageList; }

 private:
  std::unique_ptr<TPHXGuiFont> FFont;
  int32_t FMessageCount = 0;
  float FMessageTime = 5;
  std::vector<TPHXMessage> FMessageList;
};

class TPHXActionBar;

// A slot of an action bar: an action of the project (not owned) and its short-cut.
class TPHXActionButton {
 public:
  TPHXActionButton(TPHXActionBar* ABar, int32_t AIndex)
      : FBar(ABar), FShortcut(static_cast<uint16_t>(59 + AIndex)) {}
  virtual ~TPHXActionButton() = default;

  TPHXActionBar* GetActionBar() const { return FBar; }
  phxGuiProject::TPHXAction* GetAction() const { return FAction; }
  // Stores the action and takes its name (empty for none).
  void SetAction(phxGuiProject::TPHXAction* Value);
  uint16_t GetShortcut() const { return FShortcut; }
  void SetShortcut(uint16_t Value) { FShortcut = Value; }
  const std::string& GetActionName() const { return FActionName; }
  void SetActionName(const std::string& Value) { FActionName = Value; }

 private:
  TPHXActionBar* FBar;
  phxGuiProject::TPHXAction* FAction = nullptr;
  uint16_t FShortcut;
  std::string FActionName;
};

class TPHXActionBar : public TPHXControl {
  PHX_GUI_CLASS(TPHXActionBar, TPHXControl)

 public:
  TPHXActionBar(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  std::string GetDefaultName() const override { return "ActionBar"; }
  void controlDragged(const TPHXMouseEvent& Event, TPHXControl* Control) override {
    TPHXControl::controlDragged(Event, Control);
  }
  // Dropped on another bar, gives that bar one more slot.
  void controlDropped(const TPHXMouseEvent& Event, TPHXControl* Control) override;
  void TakeDroppedActionBar() override { AddButton(); }
  // Notes the slot under the mouse.
  void mouseMoved(const TPHXMouseEvent& Event) override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Render(TPHXGuiRenderer* Renderer) override;
  void SetLocale(const std::string&) override {}
  void SetSkin(phxSkin::TPHXSkin* Skin) override;
  void keyPressed(const TPHXKeyboardEvent& Event) override { TPHXControl::keyPressed(Event); }
  // Hit-tests the release and runs nothing.
  void mouseReleased(const TPHXMouseEvent& Event) override;
  void keyReleased(const TPHXKeyboardEvent& Event) override { TPHXControl::keyReleased(Event); }

  // Appends a slot without an action.
  TPHXActionButton* AddButton();
  int32_t GetButtonCount() const { return static_cast<int32_t>(FButtons.size()); }
  TPHXActionButton* GetButton(int32_t Index) const { return FButtons[Index].get(); }
  TPHXGuiFont& GetFont() { return *FFont; }
  TPHXActionSkin& GetSkinSet() { return *FSkin; }
  TVector2i GetButtonSize() const { return FButtonSize; }
  int32_t GetButtonIndex() const { return FButtonIndex; }

 private:
  void RenderSlot(TPHXGuiRenderer* Renderer, int32_t Index, const TRectf& Slot, float Alpha);

  std::unique_ptr<TPHXGuiFont> FFont;
  std::unique_ptr<TPHXActionSkin> FSkin;
  TVector2i FButtonSize{32, 32};
  int32_t FButtonIndex = 0;
  std::vector<std::unique_ptr<TPHXActionButton>> FButtons;
};

// A page of a page control: the controls it shows (owned by whichever container holds them).
class TPHXPage {
 public:
  virtual ~TPHXPage() = default;
  std::vector<TPHXControl*>& GetControls() { return FControls; }

 private:
  std::vector<TPHXControl*> FControls;
};

// A container showing the controls of one page at a time; with no page selected it is a plain
// container.
class TPHXPageControl : public TPHXContainer {
  PHX_GUI_CLASS(TPHXPageControl, TPHXContainer)

 public:
  TPHXPageControl(TPHXGuiEngine* AEngine, TPHXContainer* AParent);
  // Also frees the controls that rest in pages while another page is shown.
  ~TPHXPageControl() override;

  std::string GetDefaultName() const override { return "PageControl"; }
  void Render(TPHXGuiRenderer* Renderer) override { TPHXContainer::Render(Renderer); }
  void SetLocale(const std::string& Locale) override { TPHXContainer::SetLocale(Locale); }
  void SetSkin(phxSkin::TPHXSkin* Skin) override { TPHXContainer::SetSkin(Skin); }
  void ControlAdded(TPHXControl* Control) override;
  void ControlRemoved(TPHXControl* Control) override;

  TPHXPage* AddPage();
  int32_t GetPageCount() const { return static_cast<int32_t>(FPages.size()); }
  TPHXPage* GetPages(int32_t Index) const { return FPages[Index].get(); }
  int32_t GetPageIndex() const { return FPageIndex; }
  TPHXPage* GetPage() const { return FPage; }
  // Shows the controls of page Value (none outside the pages) in place of the current children.
  void SetPageIndex(int32_t Value);

 private:
  std::vector<std::unique_ptr<TPHXPage>> FPages;
  int32_t FPageIndex = -1;
  TPHXPage* FPage = nullptr;
  // Controls taken off the page control by a page change.
  std::vector<TPHXControl*> FDetached;
};

// A container drawn through its own rotation and scale, showing where the mouse lies in its
// coordinates.
class TPHXPanel3D : public TPHXContainer {
  PHX_GUI_CLASS(TPHXPanel3D, TPHXContainer)

 public:
  TPHXPanel3D(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  void mouseMoved(const TPHXMouseEvent& Event) override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override { TPHXContainer::Update(FrameTime); }
  void Render(TPHXGuiRenderer* Renderer) override;
  // Scale and rotation about the top-left corner, then the parent's transform.
  void Transform() override;
  void SetSkin(phxSkin::TPHXSkin* Skin) override;

  TPHXGuiFont& GetFont() { return *FFont; }
  phxSkin::TPHXSkinElement* GetPanelSkin() const { return FSkin; }
  phxSkin::TPHXSkinElement* GetDotSkin() const { return FSkin2; }
  TVector2f GetMouseWorld() const { return FMouseWorld; }
  TVector2f GetMouseLocal() const { return FMouseLocal; }

 private:
  phxSkin::TPHXSkinElement* FSkin = nullptr;
  phxSkin::TPHXSkinElement* FSkin2 = nullptr;
  std::unique_ptr<TPHXGuiFont> FFont;
  TVector2f FMouseWorld{0, 0};
  TVector2f FMouseLocal{0, 0};
};

}  // namespace phxGuiControls

/*
 * Routes platform input to the GUI's controls and keeps the engine's hover, press, drag and focus
 * targets and its modal windows consistent. HandleEvent dispatches each event to a mouse or key
 * handler. The mouse handlers find the control under the pointer with ComponentAt, filter it
 * through Accepts, and move the interaction pointers through the Set* methods, which keep each
 * control's state flags in step with the pointer that names it. Key events go to the enabled
 * listeners and then to the focused control. ForgetControl and KeepModalsAnswerable drop
 * references to controls that are removed, hidden or out of the tree.
 */
#include "DevuredLib/phxGuiEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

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

namespace {

// Removes the given flags and leaves the control's other flags. A null control is ignored, so
// callers can pass an unset interaction pointer.
void ClearState(TPHXControl* Control, TPHXControlStates State) {
  if (Control) Control->SetControlStates(Control->GetControlStates() & ~State);
}

// Adds the flags, with the same null rule as ClearState.
void AddState(TPHXControl* Control, TPHXControlStates State) {
  if (Control) Control->SetControlStates(Control->GetControlStates() | State);
}
}  // namespace

// ---- TPHXGuiEngine: input ---------------------------------------------------------------------

void TPHXGuiEngine::HandleEvent(const phxEvents::TPHXEvent& Event) {
  using namespace phxEvents;
  TBusy busy(*this);
  // Key handlers see the modifiers of the event with its key.
  TPHXKeyboardEvent key = Event.Keyboard;
  key.Shift = Event.Shift;
  try {
    switch (Event.Event) {
      // The viewport size is stored before re-anchoring. Only the root's direct children are
      // re-anchored here.
      case PHX_DEVICE_RESIZED:
        FViewport.Width = Event.Device.Width;
        FViewport.Height = Event.Device.Height;
        if (TPHXContainer* root = GetRoot()) {
          for (TPHXControl* child : root->GetControls()->GetList()) child->ApplyAnchor();
        }
        break;
      case PHX_MOUSE_PRESSED:
        mousePressed(Event.Mouse);
        break;
      case PHX_MOUSE_RELEASED:
        mouseReleased(Event.Mouse);
        break;
      case PHX_MOUSE_MOVED:
        mouseMoved(Event.Mouse);
        break;
      case PHX_KEY_PRESSED:
        keyPressed(key);
        break;
      case PHX_KEY_RELEASED:
        keyReleased(key);
        break;
      case PHX_KEY_TEXT:
        KeyText(key);
        break;
      default:
        break;
    }
  } catch (const std::exception& error) {
    // On any standard exception the hover, pressed and focused pointers are dropped, so the next
    // event starts without those targets. Their state flags are not cleared, and FDragged is kept.
    zgl::log_Add(std::string("GUI event failed: ") + error.what());
    FHover = nullptr;
    FPressed = nullptr;
    FFocused = nullptr;
  }
}

TPHXControl* TPHXGuiEngine::ComponentAt(int32_t X, int32_t Y, TPHXControl* AComponentSelected,
                                        TPHXControl* AComponentIgnore) {
  // Popups are tested before the root tree, in list order, and the first hit wins. Each popup is
  // tested against the stored mouse position, not X and Y; camera popups use the camera position
  // outside design mode.
  for (TPHXControl* popup : FPopups) {
    if (!popup->GetVisible() || popup == AComponentIgnore) continue;
    const TVector2f point = popup->GetUseCamera() && !DesignMode() ? FMousePosCamera : FMousePos;
    if (popup->PointInControl(point.X, point.Y)) return popup;
  }
  TPHXContainer* root = GetRoot();
  // Without a root, only popups can be found.
  return root ? root->ComponentAt(X, Y, AComponentSelected, AComponentIgnore) : nullptr;
}

// A null or invisible control never passes. With a modal open, only its descendants pass. With no
// modal and no game dialog, any visible control passes. With a game dialog open, its descendants,
// controls that take the mouse beside it, and direct children of any game dialog pass. Any other
// control passes only if it takes the mouse whatever is open.
bool TPHXGuiEngine::Accepts(const TPHXControl* C) const {
  if (!C || !C->GetVisible()) return false;
  const TPHXControl* modal = GetModal();
  if (modal) {
    if (C->IsChildOf(modal)) return true;
  } else {
    const TPHXControl* dialog = GetGameDialog();
    if (!dialog || C->IsChildOf(dialog) || C->TakesMouseBesideGameDialog() ||
        (C->GetParent() && C->GetParent()->IsGameDialog())) {
      return true;
    }
  }
  return C->TakesMouseWhateverIsOpen();
}

bool TPHXGuiEngine::MayTakeHover(const TPHXControl* C) const {
  // Null is always allowed, so hover can be cleared. A control is refused only when it yields
  // hover to a held object and the game container holds one.
  return !C || !C->YieldsHoverToHeldObject() || !SceneHoldsObject();
}

TPHXControl* TPHXGuiEngine::GetGameContainer() const {
  TPHXContainer* root = GetRoot();
  // Only the root's first child is checked; if it is not a game container the result is null.
  if (!root || root->GetControls()->GetCount() == 0) return nullptr;
  TPHXControl* first = root->GetControls()->GetItem(0);
  return first->IsGameContainer() ? first : nullptr;
}

bool TPHXGuiEngine::SceneHoldsObject() const {
  const TPHXControl* scene = GetGameContainer();
  return scene && scene->HeldObject();
}

void TPHXGuiEngine::mouseMoved(const phxEvents::TPHXMouseEvent& Event) {
  // While this counter is positive, all mouse handling is skipped and hover, press and drag stay
  // as they were.
  if (FTravaGuiTickCont > 0) return;
  TPHXControl* c = ComponentAt(0, 0, nullptr, nullptr);
  // The old hover is told it was left before the new one is entered, so exits come before enters.
  if (FHover && c != FHover) {
    try {
      FHover->mouseExited(Event);
      SetHover(nullptr);
    } catch (const std::exception& error) {
      // A control failing to leave does not keep the pointer from moving on.
      zgl::log_Add(std::string("GUI control failed to leave: ") + error.what());
    }
  }
  if (Accepts(c)) {
    if (c != FHover) c->mouseEntered(Event);
    SetHover(c);
    // SetHover may refuse c and leave FHover unchanged, so the move goes to whatever FHover then
    // holds.
    if (FHover) FHover->mouseMoved(Event);
  } else {
    SetHover(nullptr);
  }
  // Dragging goes on even when the control under the pointer is not accepted. csDragged is set
  // again on each move, and c is passed as the current drop candidate.
  if (FDragged) {
    AddState(FDragged, csDragged);
    FDragged->controlDragged(Event, c);
    FDragged->mouseDragged(Event);
  }
}

void TPHXGuiEngine::mousePressed(const phxEvents::TPHXMouseEvent& Event) {
  if (FTravaGuiTickCont > 0) return;
  TPHXControl* c = ComponentAt(0, 0, nullptr, nullptr);
  // A click on nothing acceptable drops the focus but leaves the pressed, dragged and hover
  // pointers alone.
  if (!Accepts(c)) {
    SetFocused(nullptr);
    return;
  }
  SetFocused(c);
  SetPressed(c);
  SetDragged(c);
  // XOR flips csDown, so successive presses on the same control toggle the flag rather than set
  // it.
  FFocused->SetControlStates(FFocused->GetControlStates() ^ csDown);
  if (c != FHover) SetHover(c);
  // The control is notified only after the engine pointers and flags are updated, so its handler
  // already sees itself as focused, pressed and dragged.
  c->mousePressed(Event);
}

void TPHXGuiEngine::mouseReleased(const phxEvents::TPHXMouseEvent& Event) {
  if (FTravaGuiTickCont > 0) return;
  TPHXControl* c = ComponentAt(0, 0, nullptr, nullptr);
  // A release over a control that is not accepted does nothing: the press and any drag stay active
  // until a release over an accepted control.
  if (!Accepts(c)) return;
  SetPressed(nullptr);
  SetHover(c);
  // The release goes to the hover, or to the focus only when no hover is set.
  if (FHover) {
    FHover->mouseReleased(Event);
  } else if (FFocused) {
    FFocused->mouseReleased(Event);
  }
  if (FDragged) {
    // The drop is reported with the control under the pointer before the drag is cleared.
    FDragged->controlDropped(Event, c);
    SetDragged(nullptr);
  }
}

namespace {
// Every enabled listener but the focused control, then the focused control.
template <class THandler>
void DeliverKey(const std::vector<TPHXControl*>& Listeners, TPHXControl* Focused, THandler Handler) {
  // The list is copied so handlers that add or remove listeners do not disturb the loop. The
  // focused control is skipped in the loop and handled once, last, even if it is also a listener
  // or is disabled.
  const std::vector<TPHXControl*> listeners = Listeners;
  for (TPHXControl* listener : listeners) {
    if (listener != Focused && listener->GetEnabled()) Handler(listener);
  }
  if (Focused) Handler(Focused);
}
}  // namespace

void TPHXGuiEngine::keyPressed(const phxEvents::TPHXKeyboardEvent& Event) {
  DeliverKey(FListeners, FFocused, [&](TPHXControl* c) { c->keyPressed(Event); });
}

void TPHXGuiEngine::KeyText(const phxEvents::TPHXKeyboardEvent& Event) {
  DeliverKey(FListeners, FFocused, [&](TPHXControl* c) { c->keyCharacter(Event); });
}

void TPHXGuiEngine::keyReleased(const phxEvents::TPHXKeyboardEvent& Event) {
  // A Tab release with a focused control that has a parent only moves the focus; no listener and
  // no control receives it.
  if (Event.Key == phxEvents::VK_TAB && FFocused && FFocused->GetParent()) {
    FocusNextSibling();
    return;
  }
  DeliverKey(FListeners, FFocused, [&](TPHXControl* c) { c->keyReleased(Event); });
}

void TPHXGuiEngine::FocusNextSibling() {
  const TPHXControlList& siblings = *FFocused->GetParent()->GetControls();
  const int32_t count = siblings.GetCount();
  const int32_t start = siblings.IndexOf(FFocused);
  // Tries the siblings after the focused one, wrapping around, and ends on the focused one itself.
  // With 4 siblings and focus at index 2, it tries 3, 0, 1, then 2. If none is visible, the focus
  // is unchanged.
  for (int32_t step = 1; step <= count; ++step) {
    TPHXControl* candidate = siblings[(start + step) % count];
    if (candidate->GetVisible()) {
      SetFocused(candidate);
      return;
    }
  }
}

// ---- TPHXGuiEngine: interaction state ---------------------------------------------------------

void TPHXGuiEngine::SetHover(TPHXControl* Control) {
  // The old hover's flag is cleared before the check. A refused control therefore leaves the
  // previous pointer set, but without csHover.
  ClearState(FHover, csHover);
  if (!MayTakeHover(Control)) return;
  FHover = Control;
  AddState(FHover, csHover);
}

void TPHXGuiEngine::SetPressed(TPHXControl* Control) {
  ClearState(FPressed, csPressed);
  FPressed = Control;
  AddState(FPressed, csPressed);
}

void TPHXGuiEngine::SetDragged(TPHXControl* Control) {
  ClearState(FDragged, csDragged);
  FDragged = Control;
  AddState(FDragged, csDragged);
}

void TPHXGuiEngine::SetFocused(TPHXControl* Control) {
  try {
    ClearState(FFocused, csFocused);
  } catch (const std::exception& error) {
    // The previous control's refusal does not keep the focus from moving.
    zgl::log_Add(std::string("GUI control failed to give up the focus: ") + error.what());
  }
  FFocused = Control;
  AddState(FFocused, csFocused);
  // Text reading always stops, and restarts only for a new control that takes typed text, so
  // reading is not left bound to the previous control's text.
  zgl::key_EndReadText();
  if (FFocused && FFocused->TakesTypedText()) zgl::key_BeginReadText(FFocused->TypedText(), -1);
}

void TPHXGuiEngine::ForgetInteraction() {
  // Drops the pointers without touching the controls' state flags or FSourceControl.
  FHover = nullptr;
  FFocused = nullptr;
  FPressed = nullptr;
  FDragged = nullptr;
}

void TPHXGuiEngine::ForgetControl(const TPHXControl* Control) {
  // Removes every reference the engine holds to the control: the interaction pointers,
  // FSourceControl, and its entries in the modal, game-dialog, popup and listener lists.
  // FGamesDialog is a pointer and is skipped when null.
  for (TPHXControl** reference : {&FHover, &FFocused, &FPressed, &FDragged, &FSourceControl}) {
    if (*reference == Control) *reference = nullptr;
  }
  for (std::vector<TPHXControl*>* list : {&FModals, FGamesDialog, &FPopups, &FListeners}) {
    if (list) list->erase(std::remove(list->begin(), list->end(), Control), list->end());
  }
}

void TPHXGuiEngine::SetModal(TPHXControl* Control, bool IsModal) {
  // A control appears in FModals at most once, so repeating a call with the same flag leaves the
  // list unchanged.
  auto it = std::find(FModals.begin(), FModals.end(), Control);
  if (IsModal && it == FModals.end()) FModals.push_back(Control);
  if (!IsModal && it != FModals.end()) FModals.erase(it);
  TPHXControl* modal = GetModal();
  // After the list changes, hover stays only on the current modal itself. Focus stays only on the
  // modal or its direct children, so deeper descendants lose focus too.
  if (FHover && FHover != modal) SetHover(nullptr);
  if (FFocused && FFocused != modal && FFocused->GetParent() != modal) {
    ClearState(FFocused, csFocused);
    SetFocused(nullptr);
  }
}

namespace {

// The animator's own threshold: below it a fade makes its control invisible.
constexpr float FADED_OUT_ALPHA = 0.01f;

// A tween under way or one queued to start after its delay: either decides where the control
// ends and how it looks.
bool Animated(TPHXControl& Control) {
  if (!Control.HasAnimation()) return false;
  const TPHXGuiAnimator& animator = Control.GetAnimation();
  return animator.GetActive() || animator.GetDelayedCount() > 0;
}

// The window is seen through all its parents: a hidden or faded parent hides it, and a parent
// being animated may be bringing it in.
bool AnimatedWithParents(TPHXControl& Control) {
  for (TPHXControl* c = &Control; c; c = c->GetParent())
    if (Animated(*c)) return true;
  return false;
}

bool VisibleWithParents(const TPHXControl& Control) {
  for (const TPHXControl* c = &Control; c; c = c->GetParent())
    if (!c->GetVisible()) return false;
  return true;
}

bool InTree(const TPHXControl& Control, const TPHXControl* Root) {
  for (const TPHXControl* c = &Control; c; c = c->GetParent())
    if (c == Root) return true;
  return false;
}

// The screen the project was designed for, else the viewport.
TVector2f ScreenArea(const TPHXGuiEngine& Engine) {
  // The project size is used only when both sides are positive.
  const TPHXGuiProject* project = Engine.GetProject();
  if (project && project->GetWidth() > 0 && project->GetHeight() > 0)
    return {static_cast<float>(project->GetWidth()), static_cast<float>(project->GetHeight())};
  const TViewporti viewport = Engine.GetViewport();
  return {static_cast<float>(viewport.Width), static_cast<float>(viewport.Height)};
}

bool WhollyOutside(const TRectf& R, const TVector2f& Area) {
  // Touching an edge counts as outside; for example, a rect whose Right is exactly 0 is off
  // screen.
  return R.Right <= 0 || R.Bottom <= 0 || R.Left >= Area.X || R.Top >= Area.Y;
}

}  // namespace

void TPHXGuiEngine::KeepModalsAnswerable() {
  // Iterates a copy because SetModal erases entries from FModals.
  const std::vector<TPHXControl*> modals = FModals;
  for (TPHXControl* modal : modals) {
    // A window out of the tree is no longer updated: a fade of its own would never end.
    if (!InTree(*modal, GetRoot())) {
      SetModal(modal, false);
      continue;
    }
    // A fade or a slide under way or queued, of the window or a parent, decides for itself where
    // the window ends.
    if (AnimatedWithParents(*modal)) continue;
    if (!VisibleWithParents(*modal) || modal->GetFinalAlpha() < FADED_OUT_ALPHA) {
      SetModal(modal, false);
      continue;
    }
    const TVector2f area = ScreenArea(*this);
    const TRectf r = modal->GetClientRect();
    if (modal->GetUseCamera() || !WhollyOutside(r, area)) continue;
    // A visible, unanimated, screen-space modal lying wholly off the screen area is moved so its
    // rect is centered. With an area 800 wide and a rect from 900 to 1100, the shift is (800 -
    // 200) / 2 - 900 = -600, which puts the rect at 300..500.
    modal->SetLeft(modal->GetLeft() + (area.X - (r.Right - r.Left)) / 2 - r.Left);
    modal->SetTop(modal->GetTop() + (area.Y - (r.Bottom - r.Top)) / 2 - r.Top);
  }
}

TPHXControl* TPHXGuiEngine::GetGameDialog() const {
  // Searches from the end, so the most recently added modal game dialog wins.
  for (auto it = FGamesDialog->rbegin(); it != FGamesDialog->rend(); ++it) {
    if ((*it)->IsModalGameDialog()) return *it;
  }
  return nullptr;
}

// True unless a modal game dialog is open while FModals is empty.
bool TPHXGuiEngine::NaoTemGameDialogModal() const { return !(GetGameDialog() && FModals.empty()); }

bool TPHXGuiEngine::TemModalEControlEstaNoModal(const TPHXControl* Control) const {
  const TPHXControl* modal = GetModal();
  // A null control, or no modal, gives false.
  return modal && Control && Control->IsChildOf(modal);
}

bool TPHXGuiEngine::TemGameDialogeControlEstaNoGameDialog(const TPHXControl* Control) const {
  // Unlike Accepts, this ignores visibility. Its final fallback also needs the control enabled,
  // with neither a modal nor a game dialog open.
  if (!Control) return false;
  const TPHXControl* dialog = GetGameDialog();
  if (!GetModal()) {
    if ((dialog && Control->IsChildOf(dialog)) || Control->TakesMouseBesideGameDialog() ||
        (Control->GetParent() && Control->GetParent()->IsGameDialog())) {
      return true;
    }
  }
  return Control->GetEnabled() && Control->TakesMouseWhateverIsOpen() && !GetModal() && !dialog;
}

}  // namespace phxGuiEngine

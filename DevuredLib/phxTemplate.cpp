/*
 * Runs an application's main loop and a stack of game screens. Run drains queued events into
 * HandleEvent, then calls Update with the elapsed seconds and Render, until a quit event sets
 * Terminated. The manager keeps every registered screen in FScreens and the shown ones in FStack.
 * Only the top of the stack gets events and Update, while every stacked screen that is not hidden
 * renders, bottom first. A screen's FTransitionPosition moves from 0 to 1 while fading in and back
 * to 0 while fading out; when it reaches 0 the manager pops the screen and shows the next ident it
 * was given.
 */
#include "DevuredLib/phxTemplate.h"

#include <algorithm>

#include "engine/zgl_timers.h"
#include "platform/exception.h"

namespace phxTemplate {

// ---- TPHXApplication

void TPHXApplication::HandleEvent(const TPHXEvent& Event) {
  switch (Event.Event) {
    case PHX_EVENT_QUIT:
      Terminated = true;
      break;
    case PHX_DEVICE_RESIZED:
      HandleResized(Event.Device.Width, Event.Device.Height);
      break;
    case PHX_MOUSE_PRESSED:
      MousePressed(Event.Mouse.X, Event.Mouse.Y, Event.Shift, Event.Mouse.Button);
      break;
    case PHX_MOUSE_RELEASED:
      MouseReleased(Event.Mouse.X, Event.Mouse.Y, Event.Shift, Event.Mouse.Button);
      break;
    case PHX_MOUSE_MOVED:
      MouseMoved(Event.Mouse.X, Event.Mouse.Y, Event.Shift);
      break;
    case PHX_KEY_PRESSED:
      KeyPressed(Event.Keyboard.Key, Event.Shift);
      break;
    case PHX_KEY_RELEASED:
      KeyReleased(Event.Keyboard.Key, Event.Shift);
      break;
    default:
      break;
  }
}

void TPHXApplication::Run() {
  // Cleared first so that Run can be called again after an earlier quit.
  Terminated = false;
  Init();
  double last = zgl::timer_GetTicks();
  while (!Terminated) {
    TPHXEvent event;
    while (Events().Poll(event)) HandleEvent(event);
    double now = zgl::timer_GetTicks();
    // The tick difference is divided by 1000, so a gap of 16 ticks gives Update 0.016.
    Update(static_cast<float>((now - last) / 1000.0));
    last = now;
    Render();
  }
  Shutdown();
}

void TPHXApplication::Terminate() {
  // Quit is queued instead of setting Terminated, so it takes effect when Run next drains the
  // queue, after the events queued before it.
  TPHXEvent event{};
  event.Event = PHX_EVENT_QUIT;
  Events().Push(event);
}

// ---- TPHXGameScreen

TPHXGameScreen::TPHXGameScreen(TPHXScreenManager* Manager, uint32_t Ident, void* Data)
    : FManager(Manager), FIdent(Ident) {}

void TPHXGameScreen::HandleEvent(const TPHXEvent& Event) {
  switch (Event.Event) {
    case PHX_MOUSE_PRESSED:
      MousePressed(Event.Mouse.X, Event.Mouse.Y, Event.Shift, Event.Mouse.Button);
      break;
    case PHX_MOUSE_RELEASED:
      MouseReleased(Event.Mouse.X, Event.Mouse.Y, Event.Shift, Event.Mouse.Button);
      break;
    case PHX_MOUSE_MOVED:
      MouseMoved(Event.Mouse.X, Event.Mouse.Y, Event.Shift);
      break;
    case PHX_KEY_PRESSED:
      KeyPressed(Event.Keyboard.Key, Event.Shift);
      break;
    case PHX_KEY_RELEASED:
      KeyReleased(Event.Keyboard.Key, Event.Shift);
      break;
    default:
      break;
  }
}

void TPHXGameScreen::ExitScreen(uint32_t NextIdent) {
  // With a fade-out the screen stays on the stack and the manager's Update finishes the exit; the
  // next ident is kept for then.
  if (FTransitionOffTime > 0) {
    FState = scTransitionOff;
    FNextIdent = NextIdent;
    isExiting = true;
    return;
  }
  // The next screen is shown only after this one has left the stack, so the next screen becomes
  // the top.
  FManager->RemoveFromStack(this);
  Hide();
  FManager->ShowScreen(NextIdent);
}

void TPHXGameScreen::ExitScreen() {
  if (FTransitionOffTime > 0) {
    FState = scTransitionOff;
    // An FNextIdent of 0 tells the manager's Update to show nothing after the fade-out.
    FNextIdent = 0;
    isExiting = true;
    return;
  }
  FManager->RemoveFromStack(this);
}

void TPHXGameScreen::ShowScreen(uint32_t Ident) { FManager->ShowScreen(Ident); }

bool TPHXGameScreen::IsActive() const {
  return FManager->GetActive() == this && (FState == scTransitionOn || FState == scActive);
}

// ---- TPHXScreenManager

TPHXScreenManager::TPHXScreenManager() : FClockReset(zgl::timer_Reset) {}

TPHXScreenManager::~TPHXScreenManager() { Clear(); }

void TPHXScreenManager::Add(TPHXGameScreen* Screen, uint32_t Ident) {
  Screen->Init();
  FScreens.push_back(Screen);
}

void TPHXScreenManager::Clear() {
  // Loops over a copy, so a Shutdown that registers or clears screens does not disturb the loop.
  std::vector<TPHXGameScreen*> screens = FScreens;
  for (TPHXGameScreen* screen : screens) screen->Shutdown();
  FStack.clear();
  FScreens.clear();
  // FOwned is cleared last, so the screens the manager created are freed only after every Shutdown
  // has run and the other lists no longer hold them.
  FOwned.clear();
}

// Searches in registration order, so with duplicate idents the first one registered is found;
// Screen is set to null when nothing matches.
bool TPHXScreenManager::Find(uint32_t Ident, TPHXGameScreen*& Screen) const {
  for (TPHXGameScreen* screen : FScreens) {
    if (screen->FIdent == Ident) {
      Screen = screen;
      return true;
    }
  }
  Screen = nullptr;
  return false;
}

void TPHXScreenManager::ShowScreen(uint32_t Ident) {
  TPHXGameScreen* screen = nullptr;
  if (!Find(Ident, screen)) throw platform::Exception("Unknown screen ident: " + std::to_string(Ident));
  screen->FState = scTransitionOn;
  screen->Show();
  FStack.push_back(screen);
  // Skipped when the function is empty, for example after SetClockReset with an empty function.
  if (FClockReset) FClockReset();
  FUpdateCount = 0;
}

void TPHXScreenManager::RemoveFromStack(TPHXGameScreen* Screen) {
  auto found = std::find(FStack.begin(), FStack.end(), Screen);
  if (found != FStack.end()) FStack.erase(found);
}

void TPHXScreenManager::Update(float FrameTime) {
  if (FStack.empty()) return;
  TPHXGameScreen* screen = FStack.back();
  switch (screen->FState) {
    // Example: with FTransitionOnTime 0.5 and frames of 0.1 s, the position rises 0.2 each frame.
    // It reaches 1 on the fifth frame, where it is clamped and the screen becomes active.
    case scTransitionOn:
      // A fade-in of no time ends at once.
      if (screen->FTransitionOnTime > 0)
        screen->FTransitionPosition += FrameTime / screen->FTransitionOnTime;
      else
        screen->FTransitionPosition = 1;
      if (screen->FTransitionPosition >= 1) {
        screen->FTransitionPosition = 1;
        screen->FState = scActive;
      }
      break;
    case scActive:
      screen->FTransitionPosition = 1;
      break;
    case scTransitionOff:
      if (screen->FTransitionOffTime > 0)
        screen->FTransitionPosition -= FrameTime / screen->FTransitionOffTime;
      else
        screen->FTransitionPosition = 0;
      // Written as a negated comparison so that a NaN position also ends the fade-out.
      if (!(screen->FTransitionPosition > 0)) {
        RemoveFromStack(screen);
        screen->Hide();
        screen->FTransitionPosition = 0;
        screen->FState = scHidden;
        // FNextIdent is cleared before ShowScreen, which throws for an unknown ident.
        if (screen->FNextIdent != 0) {
          uint32_t next = screen->FNextIdent;
          screen->FNextIdent = 0;
          ShowScreen(next);
        }
      }
      break;
    case scHidden:
      screen->FTransitionPosition = 0;
      break;
  }
  // Runs on the screen taken at the start even if it has just left the stack; a screen shown by
  // the fade-out gets its first Update on the next frame.
  screen->Update(FrameTime);
}

void TPHXScreenManager::Render() {
  // Works on a copy so that a Render that shows or exits screens does not disturb the loop.
  std::vector<TPHXGameScreen*> stack = FStack;
  for (TPHXGameScreen* screen : stack)
    if (screen->FState != scHidden) screen->Render();
}

void TPHXScreenManager::HandleEvent(const TPHXEvent& Event) {
  if (!FStack.empty()) FStack.back()->HandleEvent(Event);
}

bool TPHXScreenManager::IsVisible(uint32_t Ident) const {
  // A screen counts as visible while it is fading in or out as well as when it is active.
  return std::any_of(FStack.begin(), FStack.end(), [Ident](TPHXGameScreen* s) { return s->FIdent == Ident; });
}

bool TPHXScreenManager::IsActive(uint32_t Ident) const {
  return !FStack.empty() && FStack.back()->FIdent == Ident;
}

}  // namespace phxTemplate

#pragma once
// The application template, the screen base class with its fade-in and fade-out, and the screen
// manager: the registry of screens by ident and the stack of screens shown.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/phxEvents.h"

namespace phxTemplate {

using namespace phxEvents;

class TPHXApplication {
 public:
  TPHXApplication() = default;
  virtual ~TPHXApplication() = default;

  virtual void Init() = 0;
  virtual void Shutdown() = 0;
  virtual void Update(float FrameTime) = 0;
  virtual void Render() = 0;
  virtual void HandleResized(int32_t Width, int32_t Height) {}
  // Quit sets Terminated; resize, mouse and key events go to their handlers; others are ignored.
  virtual void HandleEvent(const TPHXEvent& Event);
  virtual void MousePressed(int32_t X, int32_t Y, TPHXShiftStates Shift, int32_t Button) {}
  virtual void MouseMoved(int32_t X, int32_t Y, TPHXShiftStates Shift) {}
  virtual void MouseReleased(int32_t X, int32_t Y, TPHXShiftStates Shift, int32_t Button) {}
  virtual void KeyPressed(int32_t Key, TPHXShiftStates Shift) {}
  virtual void KeyReleased(int32_t Key, TPHXShiftStates Shift) {}

  // Init, then until terminated: every queued event to HandleEvent, Update with the seconds since
  // the last pass (by the engine clock), Render; finally Shutdown.
  void Run();
  // Queues a quit event.
  void Terminate();

  bool Terminated = false;
};

enum TPHXScreenState : uint8_t { scTransitionOn = 0, scActive = 1, scTransitionOff = 2, scHidden = 3 };

class TPHXScreenManager;

class TPHXGameScreen {
 public:
  // Data is not used by the template.
  TPHXGameScreen(TPHXScreenManager* Manager, uint32_t Ident, void* Data = nullptr);
  virtual ~TPHXGameScreen() = default;
  TPHXGameScreen(const TPHXGameScreen&) = delete;
  TPHXGameScreen& operator=(const TPHXGameScreen&) = delete;

  virtual void Init() {}
  virtual void Shutdown() {}
  virtual void Update(float FrameTime) {}
  virtual void Render() = 0;
  virtual void Show() {}
  virtual void Hide() {}
  virtual void MousePressed(int32_t X, int32_t Y, TPHXShiftStates Shift, int32_t Button) {}
  virtual void MouseMoved(int32_t X, int32_t Y, TPHXShiftStates Shift) {}
  virtual void MouseReleased(int32_t X, int32_t Y, TPHXShiftStates Shift, int32_t Button) {}
  // Mouse and key events go to their handlers; others are ignored.
  virtual void HandleEvent(const TPHXEvent& Event);
  virtual void KeyPressed(int32_t Key, TPHXShiftStates Shift) {}
  virtual void KeyReleased(int32_t Key, TPHXShiftStates Shift) {}

  // Starts the fade-out after which NextIdent is shown; with no fade-out time the screen leaves
  // the stack at once, hides and the manager shows NextIdent before this returns.
  void ExitScreen(uint32_t NextIdent);
  // The same with no next screen; with no fade-out time the screen only leaves the stack.
  void ExitScreen();
  void ShowScreen(uint32_t Ident);

  TPHXScreenManager* GetManager() const { return FManager; }
  const std::string& GetName() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  uint32_t GetIdent() const { return FIdent; }
  TPHXScreenState GetState() const { return FState; }
  void SetState(TPHXScreenState Value) { FState = Value; }
  float GetTransitionOnTime() const { return FTransitionOnTime; }
  void SetTransitionOnTime(float Value) { FTransitionOnTime = Value; }
  float GetTransitionOffTime() const { return FTransitionOffTime; }
  void SetTransitionOffTime(float Value) { FTransitionOffTime = Value; }
  float GetTransitionPosition() const { return FTransitionPosition; }
  void SetTransitionPosition(float Value) { FTransitionPosition = Value; }
  uint32_t GetNextIdent() const { return FNextIdent; }
  // The top of the manager's stack, fading in or shown.
  bool IsActive() const;

  bool isExiting = false;

 private:
  friend class TPHXScreenManager;
  TPHXScreenManager* FManager;
  uint32_t FIdent;
  TPHXScreenState FState = scTransitionOn;
  std::string FName;
  float FTransitionOffTime = 1.0f;
  float FTransitionOnTime = 1.0f;
  float FTransitionPosition = 0.0f;
  uint32_t FNextIdent = 0;
};

class TPHXScreenManager {
 public:
  TPHXScreenManager();
  virtual ~TPHXScreenManager();
  TPHXScreenManager(const TPHXScreenManager&) = delete;
  TPHXScreenManager& operator=(const TPHXScreenManager&) = delete;

  // Creates a screen of class T (this manager, Ident, Data), runs its Init and registers it. The
  // manager owns screens it created and frees them in Clear.
  template <typename T>
  T* Add(uint32_t Ident, void* Data = nullptr) {
    auto screen = std::make_unique<T>(this, Ident, Data);
    T* added = screen.get();
    screen->Init();
    FOwned.push_back(std::move(screen));
    FScreens.push_back(added);
    return added;
  }
  // Runs Init of a screen made elsewhere (it keeps its own ident, and its owner) and registers it.
  void Add(TPHXGameScreen* Screen, uint32_t Ident);

  // Shutdown of every registered screen in registration order; empties the stack and the list
  // and frees the screens the manager created.
  void Clear();
  bool Find(uint32_t Ident, TPHXGameScreen*& Screen) const;
  // Puts the screen on top fading in and resets the engine clock; raises "Unknown screen ident: %d".
  void ShowScreen(uint32_t Ident);
  // Runs the transition and the Update of the top screen only.
  void Update(float FrameTime);
  // Renders every screen on the stack that is not hidden, bottom first.
  void Render();
  virtual void HandleEvent(const TPHXEvent& Event);
  bool IsVisible(uint32_t Ident) const;
  bool IsActive(uint32_t Ident) const;
  TPHXGameScreen* GetActive() const { return FStack.empty() ? nullptr : FStack.back(); }

  const std::vector<TPHXGameScreen*>& Screens() const { return FScreens; }
  const std::vector<TPHXGameScreen*>& Stack() const { return FStack; }
  int32_t GetUpdateCount() const { return FUpdateCount; }

  // Seam: what resets the engine clock and timers when a screen is shown (the engine's own by
  // default; tests count the calls).
  void SetClockReset(std::function<void()> reset) { FClockReset = std::move(reset); }

 private:
  friend class TPHXGameScreen;
  void RemoveFromStack(TPHXGameScreen* Screen);

  std::vector<TPHXGameScreen*> FScreens;
  std::vector<TPHXGameScreen*> FStack;
  std::vector<std::unique_ptr<TPHXGameScreen>> FOwned;
  int32_t FUpdateCount = 0;
  std::function<void()> FClockReset;
};

}  // namespace phxTemplate

#pragma once
// What the GUI asks of the scene engine's classes. The scene layer stands above this library, so
// the GUI never names its classes, nor tests an object for one: it asks questions.
//
// The questions live in two classes, IPHXSceneControl and IPHXSceneEngine, whose answers all say
// "no scene part". TPHXControl derives from the first and TPHXGuiEngine from the second, both
// virtually, so the GUI asks any control or engine directly. Each scene hook below derives
// virtually from the same class and answers the questions of its kind, so a scene class that
// joins a control with a hook answers them without more code:
//
//   class TGameDialog : public TPHXWindow, public IPHXGameDialog {
//     bool GetModal() const override { return FModal; }  // IsGameDialog() now answers true
//   };
//
// A hook answers only its own questions (its answers are final); a control class of this library
// never answers a scene question, so every class has one answer to each.
#include <string>

namespace phxGuiEngine {

class TPHXControl;

// ---- the questions ----------------------------------------------------------------------------

// What the GUI asks a control about its part in the scene.
class IPHXSceneControl {
 public:
  virtual ~IPHXSceneControl() = default;

  // The scene's root container (IPHXGameContainer), and the scene object the player has selected
  // or holds in it (nullptr when none).
  virtual bool IsGameContainer() const { return false; }
  virtual TPHXControl* HeldObject() const { return nullptr; }
  // A game dialog (IPHXGameDialog), and whether it is modal now.
  virtual bool IsGameDialog() const { return false; }
  virtual bool IsModalGameDialog() const { return false; }
  // Receives mouse events beside an open modal game dialog (an inventory object).
  virtual bool TakesMouseBesideGameDialog() const { return false; }
  // Receives mouse events whatever modal control or game dialog is open (a font button whose
  // flag says so).
  virtual bool TakesMouseWhateverIsOpen() const { return false; }
  // The picture layer's "Focusable" flag and the draggable object's "Dragable" flag; a control
  // without the flag reads false and ignores writes.
  virtual bool GetLayerFocusable() const { return false; }
  virtual void SetLayerFocusable(bool) {}
  virtual bool GetObjectDragable() const { return false; }
  virtual void SetObjectDragable(bool) {}
  // A keyframe control, whose client rectangle is measured against the control its animation
  // object drives; an animation object names that control (nullptr when none).
  virtual bool IsKeyframe() const { return false; }
  virtual TPHXControl* AnimatedControl() const { return nullptr; }
  // A particle layer, which scripts can start with "Play"; PlayParticles starts it after ADelay
  // seconds.
  virtual bool PlaysParticles() const { return false; }
  virtual void PlayParticles(float) {}
};

// What the GUI asks an engine that the scene extends.
class IPHXSceneEngine {
 public:
  virtual ~IPHXSceneEngine() = default;

  // While set, lookups hit-test camera controls with the plain mouse position.
  virtual bool GetDesignMode() const { return false; }
  // When set, picture references load their image on demand while a GUI file is read.
  virtual bool GetAutoLoadImages() const { return false; }
  // Sound effects by name; an engine without sound plays and loads nothing.
  virtual void PlaySfx(const std::string&, bool, float, float) {}
  virtual void LoadSfx(const std::string&) {}
};

// ---- the scene's hooks ------------------------------------------------------------------------

// The scene's extended GUI engine (every engine the program creates is one).
class IPHXGuiEngineEX : public virtual IPHXSceneEngine {
 public:
  bool GetDesignMode() const override = 0;
  bool GetAutoLoadImages() const override = 0;
  void PlaySfx(const std::string& AName, bool ALooped, float ADelay, float AVolume) override = 0;
  void LoadSfx(const std::string& AName) override = 0;
};

// The scene's root container.
class IPHXGameContainer : public virtual IPHXSceneControl {
 public:
  // The scene object the player has selected or holds; nullptr when none.
  virtual TPHXControl* GetObjectSelected() const = 0;

  bool IsGameContainer() const final { return true; }
  TPHXControl* HeldObject() const final { return GetObjectSelected(); }
};

// The scene's game dialog (a window).
class IPHXGameDialog : public virtual IPHXSceneControl {
 public:
  virtual bool GetModal() const = 0;

  bool IsGameDialog() const final { return true; }
  bool IsModalGameDialog() const final { return GetModal(); }
};

// The scene's inventory item.
class IPHXInventoryObject : public virtual IPHXSceneControl {
 public:
  bool TakesMouseBesideGameDialog() const final { return true; }
};

// The scene's font button (a button).
class IPHXButtonFont : public virtual IPHXSceneControl {
 public:
  virtual bool GetFocusableWithGameDialog() const = 0;

  bool TakesMouseWhateverIsOpen() const final { return GetFocusableWithGameDialog(); }
};

// The scene's picture layer.
class IPHXLayer : public virtual IPHXSceneControl {
 public:
  virtual bool GetFocusable() const = 0;
  virtual void SetFocusable(bool Value) = 0;

  bool GetLayerFocusable() const final { return GetFocusable(); }
  void SetLayerFocusable(bool Value) final { SetFocusable(Value); }
};

// The scene's draggable object (a layer).
class IPHXDragableObject : public virtual IPHXSceneControl {
 public:
  virtual bool GetDragable() const = 0;
  virtual void SetDragable(bool Value) = 0;

  bool GetObjectDragable() const final { return GetDragable(); }
  void SetObjectDragable(bool Value) final { SetDragable(Value); }
};

// The scene's keyframe animation object (a container).
class IPHXAnimationObject : public virtual IPHXSceneControl {
 public:
  // The control the animation drives; nullptr when none.
  virtual TPHXControl* GetControl() const = 0;

  TPHXControl* AnimatedControl() const final { return GetControl(); }
};

// The scene's keyframe control, whose parent is an animation object.
class IPHXAnimationFrame : public virtual IPHXSceneControl {
 public:
  bool IsKeyframe() const final { return true; }
};

// The scene's particle layer.
class IPHXLayerParticle : public virtual IPHXSceneControl {
 public:
  // Starts the effect after ADelay seconds and shows the layer.
  virtual void Play(float ADelay) = 0;

  bool PlaysParticles() const final { return true; }
  void PlayParticles(float ADelay) final { Play(ADelay); }
};

}  // namespace phxGuiEngine

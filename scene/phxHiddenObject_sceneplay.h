#pragma once
// Hidden-object play: an object picked up follows the mouse until it is dropped on its
// destination, on a drop target or on another object, or flies home. The extended scene container
// holds that play (the selected object, the drop targets and their tests, the wrong-click flag,
// the cheat mode), and the engine finds it among the root's children (GetContainerEX).
//
// This game never makes an extended scene container, so GetContainerEX answers nil in every scene
// it shows. The rule for that case lives here, and every caller goes through it: without the
// container there is no play. No object is ever held (SelectedObject answers nullptr, Select and
// Drop do nothing), no target takes a drop (both drop tests answer false), the wrong-click flag
// is left alone, there is no cheat mode and no hint bar is shown. A draggable object's press then
// goes no further than a plain layer's, and the scene script functions that act on the container
// do nothing and return no values.
#include <cstdint>
#include <string>

#include "DevuredLib/phxGuiEngine.h"

namespace phxHiddenObject {

using namespace phxGuiEngine;

class TPHXGameContainerEX;

// True while a tween of the control runs.
bool IsAnimating(TPHXControl& AControl);

class TScenePlay {
 public:
  // The play of the engine's scene; an engine that is not an extended engine has none.
  explicit TScenePlay(TPHXGuiEngine* AEngine);

  // The extended scene container; nullptr when the scene has none.
  TPHXGameContainerEX* GetContainer() const { return FContainer; }
  bool Active() const { return FContainer != nullptr; }

  TPHXControl* SelectedObject() const;
  bool IsSelected(const TPHXControl* AObject) const { return AObject && SelectedObject() == AObject; }
  // Picks the object up (the object held before flies home).
  void Select(TPHXControl* AObject) const;
  // Lets go of the object held, without sending it anywhere.
  void Drop() const;
  // The two drop tests of a released object; false without play.
  bool VerifyDraggedToSomePolygon(TPHXControl* AObject) const;
  bool VerifyReleasedOnSomeObject(TPHXControl* AObject) const;
  void SetWrongClick(bool Value) const;
  bool CheatMode() const;
  // The container's black hint bar.
  void BlackHint(const std::string& AText, int32_t ANumber) const;
  // The container's item found for the inventory, and its "well done" pop-up.
  void AchouItemInventario(const std::string& AImage, const std::string& AName,
                           const std::string& AControlName, const std::string& AAnimImage,
                           const std::string& AAnimPattern) const;
  void MostraWellDone(const std::string& AImage, const std::string& APattern, bool AClosePopUp) const;

 private:
  TPHXGameContainerEX* FContainer;
};

}  // namespace phxHiddenObject

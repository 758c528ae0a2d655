/*
 * Forwards hidden-object play calls to the extended scene container, which is looked up once from
 * the engine at construction. When there is no container, each call does nothing or answers false
 * or nullptr, so callers need no checks of their own.
 */
#include "scene/phxHiddenObject_sceneplay.h"

#include "scene/phxHiddenObject_container.h"
#include "scene/phxHiddenObject_engine.h"

namespace phxHiddenObject {

bool IsAnimating(TPHXControl& AControl) {
  // HasAnimation is tested first, so GetAnimation is reached only for a control that has one.
  return AControl.HasAnimation() && AControl.GetAnimation().GetActive();
}

namespace {

TPHXGameContainerEX* ContainerOf(TPHXGuiEngine* AEngine) {
  auto* engine = EngineEX(AEngine);
  // If EngineEX gives no extended engine, there is no container.
  return engine ? engine->GetContainerEX() : nullptr;
}

}  // namespace

// The container is fixed here, so one added to the scene later is not seen by this object.
TScenePlay::TScenePlay(TPHXGuiEngine* AEngine) : FContainer(ContainerOf(AEngine)) {}

TPHXControl* TScenePlay::SelectedObject() const {
  return FContainer ? FContainer->GetObjectSelected() : nullptr;
}

void TScenePlay::Select(TPHXControl* AObject) const {
  if (FContainer) FContainer->SetObjectSelected(AObject);
}

void TScenePlay::Drop() const { Select(nullptr); }

bool TScenePlay::VerifyDraggedToSomePolygon(TPHXControl* AObject) const {
  // Without a container the answer is false and the container's test is never called.
  return FContainer && FContainer->VerifyDraggedToSomePolygon(AObject);
}

bool TScenePlay::VerifyReleasedOnSomeObject(TPHXControl* AObject) const {
  return FContainer && FContainer->VerifyReleasedOnSomeObject(AObject);
}

void TScenePlay::SetWrongClick(bool Value) const {
  if (FContainer) FContainer->SetWrongClick(Value);
}

bool TScenePlay::CheatMode() const { return FContainer && FContainer->GetCheatMode(); }

void TScenePlay::BlackHint(const std::string& AText, int32_t ANumber) const {
  if (FContainer) FContainer->BlackHint(AText, ANumber);
}

void TScenePlay::AchouItemInventario(const std::string& AImage, const std::string& AName,
                                     const std::string& AControlName, const std::string& AAnimImage,
                                     const std::string& AAnimPattern) const {
  if (FContainer) FContainer->AchouItemInventario(AImage, AName, AControlName, AAnimImage, AAnimPattern);
}

void TScenePlay::MostraWellDone(const std::string& AImage, const std::string& APattern,
                                bool AClosePopUp) const {
  // The last argument is always passed as nullptr here.
  if (FContainer) FContainer->MostraWellDone(AImage, APattern, AClosePopUp, nullptr);
}

}  // namespace phxHiddenObject

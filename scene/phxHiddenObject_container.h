#pragma once
// The scene container: the 1024 x 768 root of a scene's layers and widgets. It draws a background
// picture, owns three particle managers, pins and clamps the engine's camera, pans it while the
// mouse drags over a zoomed scene, shakes on request, keeps a picked-up object glued to the mouse
// and chooses the mouse cursor. The extended container adds the drop targets and the drop tests
// of hidden-object play.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/FastGEO.h"
#include "DevuredLib/phxGuiEngine.h"
#include "DevuredLib/phxGuiSceneHooks.h"
#include "DevuredLib/phxParticle.h"

namespace phxHiddenObject {

using namespace phxGuiEngine;
using phxParticle::TPHXParticleManager;

// ---- what the container asks of the scene objects it handles ---------------------------------

// A control that names the cursor pattern shown while it is hovered (layers and pivot layers).
class ISceneCursorHint {
 public:
  virtual ~ISceneCursorHint() = default;
  virtual const std::string& GetCursor() const = 0;
  // The eye cursor of the fixed-cursor mode.
  virtual bool GetCursorEye() const { return false; }
};

// True when the polygons overlap: a point of one inside the other, or crossing edges.
bool PolygonInPolygon(const FastGEO::TPolygon2D& APolygon1, const FastGEO::TPolygon2D& APolygon2);

// ---- unit globals -----------------------------------------------------------------------------

// The camera clamp's screen; nothing changes them.
extern int32_t EngineWidth, EngineHeight, HudHeight;
// The touch point (thumb); only ever (0, 0).
extern TVector2i Dedao;
// Numbering of sparkle layers, restarted by every scene container.
extern int32_t TotalSparkles, TotalSparklesNew;
// Colours of the plain-drawn widgets and the game dialogs' overlay switch; set by
// RegisterSceneControls.
extern TColor4f DefaultBackColor, DefaultHoverColor, DefaultBorderColor;
extern bool OverlayGameDialog;

// ---- the scene container ----------------------------------------------------------------------

class TPHXGameContainer : public TPHXContainer, public IPHXGameContainer {
  PHX_GUI_CLASS(TPHXGameContainer, TPHXContainer)

 public:
  TPHXGameContainer(TPHXGuiEngine* AEngine, TPHXContainer* AParent);
  ~TPHXGameContainer() override;

  const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const override;
  // After the container block: background picture, LevelName, BackToLevelName, PositionLocked
  // (v>=42).
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override;
  void Render(TPHXGuiRenderer* Renderer) override;
  void mousePressed(const phxEvents::TPHXMouseEvent& Event) override;
  void mouseReleased(const phxEvents::TPHXMouseEvent& Event) override;
  void Loaded() override;

  // Hooks of play; the base shows no hint bar.
  virtual void BlackHint(const std::string& AText, int32_t ANumber) {}
  virtual void AchouItemInventario(const std::string& AImage, const std::string& AName,
                                   const std::string& AControlName, const std::string& AAnimImage,
                                   const std::string& AAnimPattern);
  virtual void UsouItemInventario(const std::string& AName);
  virtual void ClicouAlgoValido();

  // Picks up Value (or drops the selection with nullptr); an object picked up while another is
  // held sends the other home.
  void SetObjectSelected(TPHXControl* Value);
  TPHXControl* GetObjectSelected() const override { return FObjectSelected; }
  // A shake of ATime seconds after a wait of AAguarde seconds.
  void Treme(float ATime, float AAguarde);
  void MostraWellDone(const std::string& AImage, const std::string& APattern, bool AClosePopUp,
                      TPHXControl* AItem);
  void ControlaDedao();
  void ControlCamera();

  bool GetNewCursor() const { return FNewCursor; }
  void SetNewCursor(bool Value) { FNewCursor = Value; }
  TPHXGuiPicture* GetImage() const { return FImage; }
  // Replaces the reference without freeing the old one.
  void SetImage(TPHXGuiPicture* Value) { FImage = Value; }
  const std::string& GetLevelName() const { return FLevelName; }
  void SetLevelName(const std::string& Value) { FLevelName = Value; }
  const std::string& GetBackToLevelName() const { return FBackToLevelName; }
  void SetBackToLevelName(const std::string& Value) { FBackToLevelName = Value; }
  const std::string& GetDefaultCursor() const { return FDefaultCursor; }
  void SetDefaultCursor(const std::string& Value) { FDefaultCursor = Value; }
  bool GetCameraMoveu() const { return FCameraMoveu; }
  void SetCameraMoveu(bool Value) { FCameraMoveu = Value; }
  bool GetPositionLocked() const { return FPositionLocked; }
  void SetPositionLocked(bool Value) { FPositionLocked = Value; }
  TPHXParticleManager* GetParticleManagerBack() const { return FParticleManagerBack.get(); }
  TPHXParticleManager* GetParticleManagerFront() const { return FParticleManagerFront.get(); }
  TPHXParticleManager* GetParticleManagerManuais() const { return FParticleManagerManuais.get(); }
  float GetTremeTickCount() const { return FTremeTickCount; }
  float GetAguardeTremeTickCount() const { return FAguardeTremeTickCount; }

  float ObjectSelectedTickCount = 0;
  TVector2f Finger1{0, 0}, Finger2{0, 0};
  TVector2f FingerDrag{0, 0};
  float LastCameraMovida = 0;
  bool FirstLoad = true;
  int32_t FAcabouSoltarDedo = 0;

 protected:
  // Binds the background picture's image (found or loaded by name) and its pattern.
  void BindBackground();
  void UpdateCameraKeys();
  void ClampCamera();
  void DragCamera();
  void UpdateShake(float FrameTime);
  void UpdateSelectedObject(float FrameTime);
  void UpdateParticles(float FrameTime);
  void UpdateCursor();

  std::string FLevelName;
  std::string FBackToLevelName;
  TPHXControl* FObjectSelected = nullptr;
  bool FNewCursor = false;
  std::string FDefaultCursor = "cursor";
  bool FCameraMoveu = false;
  bool FPositionLocked = true;
  float FTremeTickCount = 0;
  float FAguardeTremeTickCount = 0;
  float FTremePos = 0;
  TPHXGuiPicture* FImage;
  std::unique_ptr<TPHXGuiPicture> FOwnImage;
  std::unique_ptr<TPHXParticleManager> FParticleManagerBack;
  std::unique_ptr<TPHXParticleManager> FParticleManagerFront;
  std::unique_ptr<TPHXParticleManager> FParticleManagerManuais;
};

class TPHXGameContainerEX : public TPHXGameContainer {
  PHX_GUI_CLASS(TPHXGameContainerEX, TPHXGameContainer)

 public:
  TPHXGameContainerEX(TPHXGuiEngine* AEngine, TPHXContainer* AParent);
  // Registers "Glow", "SomeHOObjects" and "ApareceHOObjects" on the engine's script host.
  void AfterCreate() override;

  void Update(float FrameTime) override;
  void Loaded() override;
  virtual bool GetCanPlay() { return true; }

  // Appends every drop target under the controls (containers searched) to AList.
  void AddDragToPolygon(const TPHXControlList& AControls, std::vector<TPHXControl*>& AList);
  // The drop tests a draggable object runs when it is released.
  bool VerifyDraggedToSomePolygon(TPHXControl* AObject);
  bool VerifyReleasedOnSomeObject(TPHXControl* AObject);

  bool GetCheatMode() const { return FCheatMode; }
  void SetCheatMode(bool Value) { FCheatMode = Value; }
  bool GetWrongClick() const { return FWrongClick; }
  void SetWrongClick(bool Value);
  const std::vector<TPHXControl*>& GetDragToObjects() const { return FDragToObjects; }

  int32_t FClickContador = 0;
  float FClickTickCount = 0;

 private:
  // The object's local polygon made a box when it has none, then its world polygon recomputed.
  static void EnsurePolygon(TPHXControl& AObject);

  bool FCheatMode = false;
  std::vector<TPHXControl*> FDragToObjects;
  bool FWrongClick = false;
};

// Registers the scene engine's control classes with the control factory and sets the unit
// globals of the plain widgets and dialogs. Called once at start-up.
void RegisterSceneControls();

}  // namespace phxHiddenObject

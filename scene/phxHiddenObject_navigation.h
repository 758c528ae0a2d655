#pragma once
// Layers that lead the player around and answer clicks: an arrow that pulses and sends the player
// to another scene, a scene-exit arrow that shows the target scene's translated name under the
// mouse, its variant into a hidden-object scene that a game variable opens (with an effect of its
// own), a layer that hands the player an item, and a layer that shows a text in the hint bar.
#include <cstdint>
#include <memory>
#include <string>

#include "DevuredLib/phxParticle.h"
#include "DevuredLib/phxPath.h"
#include "scene/phxHiddenObject_layer.h"

namespace phxHiddenObject {

class TVariavelInteger;

// Asks the engine for the scene of ALevelName in the data's levels folder; a name that would
// leave that folder is refused (and logged), so nothing is asked.
void GoToLevel(TPHXGuiEngine* AEngine, const std::string& ALevelName);

// An arrow that fades in once, glows in pulses and sends the player to LevelName when pressed.
class TPHXLayerGoto : public TPHXLayer {
  PHX_GUI_CLASS(TPHXLayerGoto, TPHXLayer)

 public:
  TPHXLayerGoto(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  // After the layer block: LevelName (tagged string), Angle (int32).
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override;
  void mousePressed(const phxEvents::TPHXMouseEvent& Event) override;
  // The icon twice at the corner, turned by Angle more: steady at the fade-in alpha, then added
  // at the pulse's alpha.
  void DrawLayer() override;

  const std::string& GetLevelName() const { return FLevelName; }
  void SetLevelName(const std::string& Value) { FLevelName = Value; }
  int32_t GetAngle() const { return FAngle; }
  void SetAngle(int32_t Value) { FAngle = Value; }
  // The pulse's alpha, 0..1.
  float GetRenderAlpha() const { return FRenderAlpha; }
  // The one-second fade-in, 0..255; it never goes back down.
  float GetAlphaAparece() const { return FAlphaAparece; }

 private:
  std::string FLevelName;
  std::unique_ptr<phxPath::TPathObject> FPath;
  int32_t FAngle = 0;
  float FRenderAlpha = 0;
  float FAlphaAparece = 0;
};

// A scene-exit arrow: fades in while hovered and shows the target scene's translated name in the
// control "scenename" above the mouse; a release sends the player there.
class TPHXLayerNavigation : public TPHXLayer {
  PHX_GUI_CLASS(TPHXLayerNavigation, TPHXLayer)

 public:
  // Additive, icon "hud"/"navigation", alpha 0.5.
  TPHXLayerNavigation(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  // After the layer block: LevelName (tagged string of one-byte characters, or two-byte ones for
  // a name the one-byte code page cannot hold), AlwaysVisible (byte, v>=86). MaxAlpha becomes the
  // alpha just read.
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  // The hover fade and the scene name; the layer's own update does not run.
  void Update(float FrameTime) override;
  // Placed at its position only: rotation, scale and pivot do not turn or size its hit shape.
  void Transform() override;
  void mouseReleased(const phxEvents::TPHXMouseEvent& Event) override;
  // The layer drawn at its alpha times the hover fade.
  void DrawLayer() override;

  const std::string& GetLevelName() const { return FLevelName; }
  // Also renames the control "goto" + the name, when a control may carry that name.
  void SetLevelName(const std::string& Value);
  bool GetAlwaysVisible() const { return FAlwaysVisible; }
  void SetAlwaysVisible(bool Value) { FAlwaysVisible = Value; }
  float GetMaxAlpha() const { return MaxAlpha; }
  float GetAlphaTemp() const { return AlphaTemp; }
  TPHXControl* GetSceneName() const { return FSceneName; }

 protected:
  std::string FLevelName;
  float MaxAlpha = 0;
  float AlphaTemp = 0;
  bool FAlwaysVisible = false;
  // Not owned; looked for until found.
  TPHXControl* FSceneName = nullptr;
};

// A scene-exit arrow into a hidden-object scene: shown, with its effect, while the integer game
// variable named like its level holds 1 or 3.
class TPHXLayerNavigationHOScene : public TPHXLayerNavigation {
  PHX_GUI_CLASS(TPHXLayerNavigationHOScene, TPHXLayerNavigation)

 public:
  // Cursor "lupa", effect "ho".
  TPHXLayerNavigationHOScene(TPHXGuiEngine* AEngine, TPHXContainer* AParent);
  // The effect's system goes back to its pool.
  ~TPHXLayerNavigationHOScene() override;

  // After the navigation block: ParticleName (tagged string), InitialHOValue (int32, v>=82).
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  // Shows or hides the arrow by its variable; neither the navigation nor the layer update runs.
  void Update(float FrameTime) override;
  // The layer, then the effect.
  void Render(TPHXGuiRenderer* Renderer) override;

  // Takes a system of that effect from the engine's manual manager (the one held before ends).
  void SetParticleName(const std::string& Value);
  // The system at the icon's centre.
  void UpdatePosition();

  const std::string& GetParticleName() const { return FParticleName; }
  int32_t GetInitialHOValue() const { return FInitialHOValue; }
  void SetInitialHOValue(int32_t Value) { FInitialHOValue = Value; }
  phxParticle::TPHXParticleSystem* GetParticle() const { return FParticle; }
  TVariavelInteger* GetLiberationVariable() const { return FLiberationVariable; }

 private:
  // The system is still this arrow's: alive and of its effect.
  bool HoldsOwnSystem() const;
  void ReleaseSystem();

  phxParticle::TPHXParticleSystem* FParticle = nullptr;
  std::string FParticleName;
  int32_t FInitialHOValue = 0;
  // Not owned: the engine's variable, taken again every update (a global load replaces them).
  TVariavelInteger* FLiberationVariable = nullptr;
};

// A layer that, clicked, announces an item found and fades out.
class TPHXLayerGetItem : public TPHXLayer {
  PHX_GUI_CLASS(TPHXLayerGetItem, TPHXLayer)

 public:
  // Cursor "get".
  TPHXLayerGetItem(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  // After the layer block: the animation picture, the item picture, ClosePopUp (byte, v>=90).
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void mouseReleased(const phxEvents::TPHXMouseEvent& Event) override;

  TPHXGuiPicture& GetFImagemItem() { return *FFImagemItem; }
  void SetFImagemItem(const TPHXGuiPicture& Value) { *FFImagemItem = Value; }
  // Stored and written; nothing draws it.
  TPHXGuiPicture& GetFImagemAnimacao() { return *FFImagemAnimacao; }
  void SetFImagemAnimacao(const TPHXGuiPicture& Value) { *FFImagemAnimacao = Value; }
  bool GetClosePopUp() const { return FClosePopUp; }
  void SetClosePopUp(bool Value) { FClosePopUp = Value; }

 private:
  std::unique_ptr<TPHXGuiPicture> FFImagemItem;
  std::unique_ptr<TPHXGuiPicture> FFImagemAnimacao;
  bool FClosePopUp = true;
};

// A layer whose click hands its text to the scene's black hint bar.
class TPHXLayerBlackBar : public TPHXLayer {
  PHX_GUI_CLASS(TPHXLayerBlackBar, TPHXLayer)

 public:
  using TPHXLayer::TPHXLayer;

  // After the layer block: BlackBarText (tagged string).
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void mouseReleased(const phxEvents::TPHXMouseEvent& Event) override;

  const std::string& GetBlackBarText() const { return FBlackBarText; }
  void SetBlackBarText(const std::string& Value) { FBlackBarText = Value; }

 private:
  std::string FBlackBarText;
};

}  // namespace phxHiddenObject

#pragma once
// A control that keeps one ambient sound running while it is active.
#include <cstdint>
#include <string>

#include "DevuredLib/phxGuiEngine.h"

namespace phxHiddenObject {

using namespace phxGuiEngine;

class TPHXSFXAmbience : public TPHXControl {
  PHX_GUI_CLASS(TPHXSFXAmbience, TPHXControl)

 public:
  // Placed at (1300, 10), outside the design area, at volume 100 and not started.
  TPHXSFXAmbience(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  // After the control record: SfxName (tagged string), Volume (float32), Active (byte).
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  // Starts the ambient sound in the first update in which the control is active.
  void Update(float FrameTime) override;
  void Render(TPHXGuiRenderer* Renderer) override;
  bool DrawFoco() override;
  bool DrawSelection() override;

  // Clearing it while the sound plays levels the sound down.
  void SetActive(bool Value);
  bool GetActive() const { return FActive; }
  // Levels the ambient sound down to 0; the control stays started.
  void Stop(bool SaindoDoLevel);
  const std::string& GetSfxName() const { return FSfxName; }
  void SetSfxName(const std::string& Value) { FSfxName = Value; }
  float GetVolume() const { return FVolume; }
  // Also makes the sound start again at the next update.
  void SetVolume(float Value);
  int32_t GetStreamIndex() const { return FStreamIndex; }

 private:
  std::string FSfxName;
  float FVolume = 100;
  bool FActive = false;
  int32_t FStreamIndex = -1;
};

}  // namespace phxHiddenObject

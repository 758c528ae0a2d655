#pragma once
// Font buttons whose face is drawn from patterns of one image instead of the GUI skin: a stretched
// three-piece bar, one pattern per state (with a greyed and a ticked variant), and a frame
// sequence that plays forward while hovered and back when the mouse leaves. Each keeps the font
// button's fonts, margins, glow settings and click handler; the caption is drawn centred, wrapped,
// at the button's font scale.
#include <cstdint>
#include <memory>
#include <string>

#include "DevuredLib/phxImage.h"
#include "scene/phxHiddenObject_fontbuttons.h"
#include "scene/phxHiddenObject_pieceskins.h"

namespace phxHiddenObject {

using phxImage::TPHXPattern;

// A control that draws with a picture of its own.
class IUsaTPHXGuiPicture {
 public:
  virtual ~IUsaTPHXGuiPicture() = default;
  virtual TPHXGuiPicture* GetImage() const = 0;
};

// A control that can take the size of its skin's normal face.
class IPodeResizeSkinSize {
 public:
  virtual ~IPodeResizeSkinSize() = default;
  virtual void ResizeSkinSize() = 0;
};

// ---- the bar button ---------------------------------------------------------------------------

// A bar of PatternName + "left", "middle", "right" (their ".disabled" forms while disabled), with
// an additive highlight while hovered.
class TPHXButtonFontNew : public TPHXButtonFont {
  PHX_GUI_CLASS(TPHXButtonFontNew, TPHXButtonFont)

 public:
  TPHXButtonFontNew(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  // Also makes the bar look its pieces up again, so it switches to or from the ".disabled" ones.
  void SetEnabled(bool Value) override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override;
  void Render(TPHXGuiRenderer* Renderer) override;
  void Loaded() override;

  TPHXGuiPicture& GetImage() { return *FImage; }
  // Takes the image and pattern of Value into the button's own picture.
  void SetImage(const TPHXGuiPicture& Value) { *FImage = Value; }
  const std::string& GetPatternName() const { return FPatternName; }
  // Stores the prefix in the button and in its bar.
  void SetPatternName(const std::string& Value);
  TButtonPegaPedacos& GetButtonPegaPedacos() { return *FButtonPegaPedacos; }

 private:
  std::unique_ptr<TPHXGuiPicture> FImage;
  std::string FPatternName;
  std::unique_ptr<TButtonPegaPedacos> FButtonPegaPedacos;
};

// ---- the image button -------------------------------------------------------------------------

// One pattern per state: PatternName + "normal", "hover", "disabled" (a missing state takes the
// normal one; without "normal" the prefix names a single pattern). Without a hover pattern of its
// own it glows additively while hovered.
class TPHXButtonFontImage : public TPHXButtonFont, public IUsaTPHXGuiPicture, public IPodeResizeSkinSize {
  PHX_GUI_CLASS(TPHXButtonFontImage, TPHXButtonFont)

 public:
  TPHXButtonFontImage(TPHXGuiEngine* AEngine, TPHXContainer* AParent);
  // Game dialogs build their close buttons with a handler.
  TPHXButtonFontImage(TPHXGuiEngine* AEngine, TPHXContainer* AParent,
                      const TPHXButtonClickEvent& AButtonClickEvent);

  const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override;
  void Render(TPHXGuiRenderer* Renderer) override;
  void Loaded() override;
  // Draws the face of the button's state over ARect at AAlpha times the final alpha.
  virtual void RenderButton(const TRectf& ARect, float AAlpha);

  TPHXGuiPicture* GetImage() const override { return FImage.get(); }
  void ResizeSkinSize() override;
  // Takes the image and pattern of Value into the button's own picture.
  void SetImage(const TPHXGuiPicture& Value) { *FImage = Value; }
  const std::string& GetPatternName() const { return FPatternName; }
  // Stores the prefix and looks the patterns up again at once.
  void SetPatternName(const std::string& Value);
  // Looks the state patterns up when the picture has an image and they are not resolved yet;
  // every call also selects the normal pattern in the picture.
  void VerifyNeedSetPattern();
  bool GetHoverWhenPressed() const { return FHoverWhenPressed; }
  void SetHoverWhenPressed(bool Value) { FHoverWhenPressed = Value; }

  TPHXPattern PatternNomal{}, PatternHover{}, PatternDisabled{};
  int32_t PatternNomalIndex = -1, PatternHoverIndex = -1, PatternDisabledIndex = -1;

 protected:
  // Hovered, with a hover skin element of its own naming another face, glowing and enabled.
  bool ShowsHoverPattern();
  phxImage::TPHXImage* Image() const { return FImage->GetphxImage(); }

 private:
  std::unique_ptr<TPHXGuiPicture> FImage;
  std::string FPatternName = "x_";
  bool FHoverWhenPressed = true;
};

// An image button with a greyed variant (PatternName + "_bw") and a tick pattern; the picture's
// pattern name, when it has one, becomes the prefix in every frame.
class TPHXButtonFontImagePlus : public TPHXButtonFontImage {
  PHX_GUI_CLASS(TPHXButtonFontImagePlus, TPHXButtonFontImage)

 public:
  using TPHXButtonFontImage::TPHXButtonFontImage;

  const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override;
  void RenderButton(const TRectf& ARect, float AAlpha) override;

  bool GetBlackWhite() const { return FBlackWhite; }
  void SetBlackWhite(bool Value) { FBlackWhite = Value; }
  bool GetChecked() const { return FChecked; }
  void SetChecked(bool Value) { FChecked = Value; }
  const std::string& GetCheckPattern() const { return FCheckPattern; }
  // The name only; the index is looked up by the next Update while unresolved.
  void SetCheckPattern(const std::string& Value) { FCheckPattern = Value; }
  int32_t GetCheckPatternIndex() const { return FCheckPatternIndex; }
  int32_t GetCheckOffSetX() const { return FCheckOffSetX; }
  void SetCheckOffSetX(int32_t Value) { FCheckOffSetX = Value; }
  int32_t GetCheckOffSetY() const { return FCheckOffSetY; }
  void SetCheckOffSetY(int32_t Value) { FCheckOffSetY = Value; }

 private:
  bool FBlackWhite = false;
  bool FChecked = false;
  std::string FCheckPattern = "buldings_check";
  int32_t FCheckPatternIndex = -1;
  int32_t FCheckOffSetX = 0;
  int32_t FCheckOffSetY = 0;
};

// ---- the animated button ----------------------------------------------------------------------

// Frames PatternName + "1", "2", ... played forward at Speed frames per second while hovered and
// enabled, back to the first frame otherwise.
class TPHXButtonFontAnimation : public TPHXButtonFont {
  PHX_GUI_CLASS(TPHXButtonFontAnimation, TPHXButtonFont)

 public:
  TPHXButtonFontAnimation(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override;
  void Render(TPHXGuiRenderer* Renderer) override;
  void Loaded() override { TPHXButtonFont::Loaded(); }

  TPHXGuiPicture& GetImage() { return *FImage; }
  // Takes the image and pattern of Value into the button's own picture.
  void SetImage(const TPHXGuiPicture& Value) { *FImage = Value; }
  const std::string& GetPatternName() const { return FPatternName; }
  // Stores the prefix and counts the frames the image has.
  void SetPatternName(const std::string& Value);
  int32_t GetSpeed() const { return FSpeed; }
  void SetSpeed(int32_t Value) { FSpeed = Value; }
  int32_t GetTotalPatterns() const { return TotalPatterns; }
  int32_t GetPosicao() const { return FPosicao; }
  int32_t GetPatternIndex() const { return FPatternIndex; }

 private:
  std::unique_ptr<TPHXGuiPicture> FImage;
  std::string FPatternName;
  int32_t TotalPatterns = 0;
  int32_t FPosicao = -1;
  int32_t FPatternIndex = -1;
  int32_t FSpeed = 10;
  float FAnimTickCount = 0;
};

}  // namespace phxHiddenObject

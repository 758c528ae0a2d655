#pragma once
// Piece skins: a control's frame drawn from named patterns of its picture's image instead of a
// skin element. The window skin tiles a background, four edges, four corners and two centre
// ornaments; the bar skin draws a left cap, a tiled middle and a right cap. Pieces are found by a
// prefix plus a fixed suffix, lazily, once the owner's picture has an image.
#include <cstdint>
#include <memory>
#include <string>

#include "DevuredLib/phxGuiEngine.h"
#include "DevuredLib/phxImage.h"
#include "DevuredLib/phxStreams.h"

namespace phxHiddenObject {

using namespace phxGuiEngine;
using phxImage::TPHXPattern;
using phxStreams::TStream;

// Four insets in pixels from the owner's rectangle.
class TPedacoOffSet {
 public:
  virtual ~TPedacoOffSet() = default;
  int32_t GetLeft() const { return FLeft; }
  int32_t GetTop() const { return FTop; }
  int32_t GetRight() const { return FRight; }
  int32_t GetBottom() const { return FBottom; }
  void SetLeft(int32_t Value) { FLeft = Value; }
  void SetTop(int32_t Value) { FTop = Value; }
  void SetRight(int32_t Value) { FRight = Value; }
  void SetBottom(int32_t Value) { FBottom = Value; }

  int32_t FLeft = 0, FTop = 0, FRight = 0, FBottom = 0;
};

// The pixel offset of one corner piece.
class TPedacoXY {
 public:
  virtual ~TPedacoXY() = default;
  int32_t GetX() const { return FX; }
  int32_t GetY() const { return FY; }
  void SetX(int32_t Value) { FX = Value; }
  void SetY(int32_t Value) { FY = Value; }

  int32_t FX = 0, FY = 0;
};

// An offset's block: X, then Y. A strict read raises on a short stream; a lenient one leaves
// what is missing as it was.
void ReadXY(TStream& Stream, TPedacoXY& XY, bool Lenient = false);
void WriteXY(TStream& Stream, const TPedacoXY& XY);

// A window frame of pieces named PatternName + "left", "up", "corner_up_left", "back", ...
class TWindowPegaPedacos {
 public:
  // Neither the owner nor the picture is owned.
  TWindowPegaPedacos(TPHXControl* AParent, TPHXGuiPicture* AImage);
  virtual ~TWindowPegaPedacos() = default;
  TWindowPegaPedacos(const TWindowPegaPedacos&) = delete;
  TWindowPegaPedacos& operator=(const TWindowPegaPedacos&) = delete;

  const std::string& GetPatternName() const { return FPatternName; }
  // Stores the prefix and resolves the pieces again as soon as the image is there.
  void SetPatternName(const std::string& Value);
  // Looks the pieces up when the picture has an image and they are not resolved yet.
  void VerifyNeedSetPattern();
  // Draws the frame in the owner's client rectangle.
  void Render(TPHXGuiRenderer* Renderer);

  // The block inside the owner's record; v is the owner's record version.
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName) const;
  // A file holding one block of the newest layout, no header; loading resolves the pieces again.
  void LoadPresetFromFile(const std::string& AFileName);
  void SavePresetToFile(const std::string& AFileName) const;

  TPHXControl* GetParent() const { return FParent; }
  TPHXGuiPicture* GetImage() const { return FImage; }
  TPedacoOffSet* GetBackgroundOffSet() const { return FBackgroundOffSet.get(); }
  TPedacoOffSet* GetBorderOffSet() const { return FBorderOffSet.get(); }
  TPedacoXY* GetCornerUpLeft() const { return FCornerUpLeft.get(); }
  TPedacoXY* GetCornerUpRight() const { return FCornerUpRight.get(); }
  TPedacoXY* GetCornerDownLeft() const { return FCornerDownLeft.get(); }
  TPedacoXY* GetCornerDownRight() const { return FCornerDownRight.get(); }
  // The skin takes ownership of the object passed.
  void SetBackgroundOffSet(TPedacoOffSet* Value) { FBackgroundOffSet.reset(Value); }
  void SetBorderOffSet(TPedacoOffSet* Value) { FBorderOffSet.reset(Value); }
  void SetCornerUpLeft(TPedacoXY* Value) { FCornerUpLeft.reset(Value); }
  void SetCornerUpRight(TPedacoXY* Value) { FCornerUpRight.reset(Value); }
  void SetCornerDownLeft(TPedacoXY* Value) { FCornerDownLeft.reset(Value); }
  void SetCornerDownRight(TPedacoXY* Value) { FCornerDownRight.reset(Value); }
  int32_t GetCenterUpOffSetY() const { return FCenterUpOffSetY; }
  int32_t GetCenterDownOffSetY() const { return FCenterDownOffSetY; }
  void SetCenterUpOffSetY(int32_t Value) { FCenterUpOffSetY = Value; }
  void SetCenterDownOffSetY(int32_t Value) { FCenterDownOffSetY = Value; }
  bool GetCenterUpVisible() const { return FCenterUpVisible; }
  bool GetCenterDownVisible() const { return FCenterDownVisible; }
  void SetCenterUpVisible(bool Value) { FCenterUpVisible = Value; }
  void SetCenterDownVisible(bool Value) { FCenterDownVisible = Value; }

  TPHXPattern PatternLeft{}, PatternUp{}, PatternRight{}, PatternDown{};
  TPHXPattern PatternCornerUpLeft{}, PatternCornerUpRight{}, PatternCornerDownLeft{},
      PatternCornerDownRight{};
  TPHXPattern PatternBack{}, PatternCenterUp{}, PatternCenterDown{};
  int32_t PatternLeftIndex = -1, PatternUpIndex = -1, PatternRightIndex = -1, PatternDownIndex = -1;
  int32_t PatternCornerUpLeftIndex = -1, PatternCornerUpRightIndex = -1, PatternCornerDownLeftIndex = -1,
          PatternCornerDownRightIndex = -1;
  int32_t PatternCenterUpIndex = -1, PatternCenterDownIndex = -1;
  int32_t PatternBackIndex = -1;

 private:
  // Reads the block's fields. Strict reads raise on a short stream; lenient ones (presets)
  // leave what is missing as it was.
  void ReadBlock(TStream& Stream, uint32_t Version, bool Lenient);

  TPHXControl* FParent;
  TPHXGuiPicture* FImage;
  std::string FPatternName;
  std::unique_ptr<TPedacoOffSet> FBackgroundOffSet;
  std::unique_ptr<TPedacoOffSet> FBorderOffSet;
  std::unique_ptr<TPedacoXY> FCornerUpLeft, FCornerUpRight, FCornerDownLeft, FCornerDownRight;
  int32_t FCenterUpOffSetY = -20;
  int32_t FCenterDownOffSetY = -40;
  bool FCenterUpVisible = true;
  bool FCenterDownVisible = true;
};

// A horizontal bar of PatternName + "left", "middle", "right" (their ".disabled" forms while the
// owner is disabled and the image has them).
class TButtonPegaPedacos {
 public:
  TButtonPegaPedacos(TPHXControl* AParent, const std::string& APatternName, TPHXGuiPicture* AImage);
  virtual ~TButtonPegaPedacos() = default;
  TButtonPegaPedacos(const TButtonPegaPedacos&) = delete;
  TButtonPegaPedacos& operator=(const TButtonPegaPedacos&) = delete;

  const std::string& GetPatternName() const { return FPatternName; }
  // Stores the prefix only; the owner resets PatternLeftIndex to resolve again.
  void SetPatternName(const std::string& Value) { FPatternName = Value; }
  void VerifyNeedSetPattern();
  // ARect is the owner's client rectangle grown by half the left cap's width on both sides and
  // by half the owner's height at top and bottom; AAlpha in 0..1.
  void Render(const TRectf& ARect, float AAlpha);
  // The owners stream the prefix themselves.
  void LoadFromStream(TStream&) {}
  void SaveToStream(TStream&) const {}

  TPHXControl* GetParent() const { return FParent; }
  TPHXGuiPicture* GetImage() const { return FImage; }

  TPHXPattern PatternLeft{}, PatternMiddle{}, PatternRight{};
  int32_t PatternLeftIndex = -1, PatternMiddleIndex = -1, PatternRightIndex = -1;

 private:
  TPHXControl* FParent;
  TPHXGuiPicture* FImage;
  std::string FPatternName;
};

}  // namespace phxHiddenObject

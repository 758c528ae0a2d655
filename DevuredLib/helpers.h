#pragma once
// Small helpers of the font, image, skin and GUI modules, and the value swing: a looped path
// whose single number rises and falls.
#include <memory>
#include <string>

#include "DevuredLib/phxPath.h"
#include "DevuredLib/phxTypes.h"

namespace helpers {

using namespace phxTypes;
using namespace phxPath;

// A number that runs in straight lines from its minimum to its maximum and back, one ADelay
// per half swing, starting at the minimum.
class TValorSobeDesce {
 public:
  TValorSobeDesce(float AValorMin, float AValorMax, float ADelay);
  virtual ~TValorSobeDesce() = default;
  void doMove(float MoveCount) { FPathState->Update(MoveCount); }
  float GetValor() const { return FPathState->GetPosition().Z; }
  void Reset() { FPathState->Reset(); }

 private:
  std::unique_ptr<TPHXPath> FPath;
  std::unique_ptr<TPHXPathState> FPathState;
};

// The absolute parent folder of Path, with "/" separators and no trailing separator.
std::string DiretorioPai(const std::string& Path);
std::string pegaParentDirectory(const std::string& Path);

// The arc tangent of Y/X in radians, by quadrant.
float atan2(float Y, float X);

// The engine's text flags: horizontal 1 left, 2 centre, 4 right plus vertical 16 top,
// 32 centre, 64 bottom; 0 for any other value.
uint32_t PHXTextAlignToFlags(TPHXTextAlign AAlign);
// Vertical 32 when ACenter, else 16, plus 1, 2 or 4 for left, centre, right; 0 otherwise.
uint32_t AlignToFlags(TPHXAlign AAlign, bool ACenter);

}  // namespace helpers

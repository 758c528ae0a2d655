/*
 * Implements the value swing, the parent-folder lookup, a float arc tangent and the two
 * alignment-to-flags mappings. The swing is a looped linear path whose Z coordinate carries the
 * value. The flag values are sums of one horizontal bit and one vertical bit.
 */
#include "DevuredLib/helpers.h"

#include <cmath>
#include <filesystem>

namespace helpers {

TValorSobeDesce::TValorSobeDesce(float AValorMin, float AValorMax, float ADelay)
    : FPath(std::make_unique<TPHXPath>()) {
  FPath->SetLooped(true);
  FPath->SetInterpolation(ipLinear);
  // Each item is given ADelay as its time and the value in Z, which GetValor reads back.
  for (float value : {AValorMin, AValorMax, AValorMin, AValorMax}) {
    FPath->Items().Add(ADelay, 0, 0, value);
  }
  // The state keeps a pointer to FPath. FPath is declared first, so it is destroyed after the
  // state.
  FPathState = std::make_unique<TPHXPathState>(FPath.get());
}

std::string DiretorioPai(const std::string& Path) {
  // Backslashes become slashes, so Windows-style separators are read as separators on every
  // platform.
  std::string slashed = Path;
  for (char& c : slashed) {
    if (c == '\\') c = '/';
  }
  // Appending "/.." and normalizing gives the parent. For example, "C:\game\data" becomes
  // ".../game", and a relative "a/b" becomes the working folder plus "/a".
  std::filesystem::path parent =
      std::filesystem::absolute(std::filesystem::path(slashed + "/..")).lexically_normal();
  std::string result = parent.generic_string();
  while (result.size() > 1 && result.back() == '/') result.pop_back();
  return result;
}

std::string pegaParentDirectory(const std::string& Path) { return DiretorioPai(Path); }

float atan2(float Y, float X) { return std::atan2(Y, X); }

uint32_t PHXTextAlignToFlags(TPHXTextAlign AAlign) {
  switch (AAlign) {
    case taTopLeft:
      return 17;
    case taTop:
      return 18;
    case taTopRight:
      return 20;
    case taLeft:
      return 33;
    case taCenter:
      return 34;
    case taRight:
      return 36;
    case taBottomLeft:
      return 65;
    case taBottom:
      return 66;
    case taBottomRight:
      return 68;
  }
  return 0;
}

uint32_t AlignToFlags(TPHXAlign AAlign, bool ACenter) {
  // For example, alRight with ACenter gives 32 + 4 = 36.
  uint32_t vertical = ACenter ? 32 : 16;
  switch (AAlign) {
    case alLeft:
      return vertical + 1;
    case alCenter:
      return vertical + 2;
    case alRight:
      return vertical + 4;
  }
  return 0;
}

}  // namespace helpers

/*
 * Turns the outcome of a save into one line shown over the screen for ShownSeconds. Report builds
 * the line from the two reasons and hands to Tell only the lines not already in FTold. Update
 * counts FLeft down and clears the line at zero, and Render draws a dark band and the text, both
 * fading in and out. FTold is emptied only by a report whose two reasons are both empty.
 */
#include "game/SaveNotice.h"

#include <algorithm>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxFont.h"
#include "engine/zgl_fx.h"
#include "engine/zgl_primitives_2d.h"
#include "game/Game.h"

namespace SaveNotice {

namespace {

constexpr float FadeSeconds = 0.5f;
constexpr float BandTop = 676;
constexpr float BandHeight = 34;

// Report calls this only when at least one reason is set. If both reasons are "disk full", the
// line is "The game could not be saved: disk full"; two different reasons are joined by "; ".
std::string LineFor(const std::string& SettingsError, const std::string& ProfileError) {
  if (ProfileError.empty()) return "Your settings could not be saved: " + SettingsError;
  if (SettingsError.empty()) return "Your progress could not be saved: " + ProfileError;
  if (SettingsError == ProfileError) return "The game could not be saved: " + SettingsError;
  return "The game could not be saved: " + SettingsError + "; " + ProfileError;
}

}  // namespace

void TSaveNotice::Report(const std::string& SettingsError, const std::string& ProfileError) {
  if (SettingsError.empty() && ProfileError.empty()) {
    FTold.clear();
    return;
  }
  const std::string line = LineFor(SettingsError, ProfileError);
  // A failure worded the same as one already told since the last whole save stays silent.
  if (std::find(FTold.begin(), FTold.end(), line) != FTold.end()) return;
  FTold.push_back(line);
  Tell(line);
}

void TSaveNotice::Tell(const std::string& Line) {
  FLine = Line;
  FLeft = ShownSeconds;
}

void TSaveNotice::Update(float MoveCount) {
  if (FLine.empty()) return;
  FLeft -= MoveCount;
  if (FLeft <= 0) FLine.clear();
}

void TSaveNotice::Render() const {
  if (FLine.empty()) return;
  const float shown = ShownSeconds - FLeft;
  // Example: 0.25 s after Tell, min(0.25, 5.75) / 0.5 gives alpha 0.5; in the middle seconds the
  // value clamps to 1.
  const float alpha = std::clamp(std::min(shown, FLeft) / FadeSeconds, 0.0f, 1.0f);
  zgl::pr2d_Rect(0, BandTop, Game_Main::VirtualWidth, BandHeight, 0x000000, static_cast<uint8_t>(180 * alpha),
                 zgl::PR2D_FILL);
  phxFont::TPHXFont* font = Game_Main::DefaultFont;
  if (!font) return;
  const std::u16string text = phxClasses::Utf8ToUtf16(FLine);
  const phxTypes::TRectf area{0, static_cast<float>(Game_Main::VirtualWidth), BandTop, BandTop + BandHeight};
  const phxTypes::TRectf shadow{area.Left + 2, area.Right + 2, area.Top + 2, area.Bottom + 2};
  font->TextOut(shadow, text, phxTypes::taCenter, phxTypes::TColor4f{0, 0, 0, alpha}, 1.0f);
  font->TextOut(area, text, phxTypes::taCenter, phxTypes::TColor4f{1, 1, 1, alpha}, 1.0f);
}

}  // namespace SaveNotice

#pragma once
// The pictures of the in-level display and of the achievements:
// - "images/hud.png" (with its atlas): the display's bar "gui", the four 47 x 47 gauges "green",
//   "yellow", "red", "blue" with their glows ("green_glow", ...) and the lock "locked", the clock of
//   timed play ("timed_hud" and its bar "timed_bar"), the map's "map-point" and "map-head", the
//   game's "cursor", and the panels of the level's small windows ("panel_hint", "panel_tutorial",
//   "panel_popup", "panel_help").
// - "images/achievements.png": the nine achievements' emblems, 96 x 96, named as the pop-ups
//   picture them ("power_of_elements", ..., "marduk_crystal").
// - "images/help.png": the pictures of the five tutorials of the first levels, "help1" to "help5".
#include <string>
#include <vector>

#include "tools/lib/art_atlas.h"

namespace art {

// The display's bar as the board places it: its height sets the top of the display.
inline constexpr int kHudBarWidth = 580, kHudBarHeight = 120;
inline constexpr int kGaugeSize = 47;

Atlas HudAtlas();
Atlas AchievementsAtlas();
Atlas HelpAtlas();

// The nine emblems' pattern names, in the order of the profile's achievement flags.
const std::vector<std::string>& AchievementPatterns();

// Writes the three sheets with their atlases into ImagesFolder (made where missing); raises
// std::runtime_error on failure.
void WriteHudImages(const std::string& ImagesFolder);

}  // namespace art

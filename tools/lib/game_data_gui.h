#pragma once
// The GUI projects of the main menu, its options window and the achievement pop-up: windows on
// painted panels, captions naming the tags of "en.lng", and the Lua that ties the controls to the
// script functions the screens register.
#include <string>

namespace game_data {

// A rectangle of the 1280 x 720 screen, right and bottom edges excluded.
struct ScreenArea {
  int Left, Top, Right, Bottom;
};

// The part of the level screen that the board may fill: from the board's origin right to the
// level's menu panel and down to the in-level display along the bottom.
ScreenArea LevelPlayArea();

// Writes every project of GuiProjects() under Folder; raises std::runtime_error on failure.
void WriteGuiProjects(const std::string& Folder);

}  // namespace game_data

#pragma once
// The GUI projects of the main menu, its options window and the achievement pop-up: windows on
// painted panels, captions naming the tags of "en.lng", and the Lua that ties the controls to the
// script functions the screens register.
#include <string>

namespace game_data {

// Writes every project of GuiProjects() under Folder; raises std::runtime_error on failure.
void WriteGuiProjects(const std::string& Folder);

}  // namespace game_data

#pragma once
// The game's fonts, baked from Debian's free fonts: the engine fonts the game object loads
// ("fonts/impact20.zfi", "fonts/impact20Color.zfi", "fonts/foo_regular_65.zfi") and the library
// fonts the GUI projects name.
#include <string>

namespace game_data {

// Writes every file of FontFiles() under Folder; raises std::runtime_error on failure.
void WriteFonts(const std::string& Folder);

}  // namespace game_data

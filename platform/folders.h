#pragma once
// Where the program lives and where a user's application data goes. Both answers end with "/".
#include <string>

namespace platform {

// The folder of the running executable.
std::string ProgramFolder();

// $XDG_DATA_HOME when it is set and not empty, else the home folder's ".local/share".
std::string AppDataFolder();

}  // namespace platform

#pragma once
// The user's application-data folder.
#include <string>

namespace phxHelperClasses {

// The folder numbers the system asks for: the roaming and the local application data.
inline constexpr int CSIDL_APPDATA = 26;
inline constexpr int CSIDL_LOCAL_APPDATA = 28;

// The path of a special folder, without a trailing "/"; empty when the folder is unknown. Both
// application-data folders answer the XDG data folder ($XDG_DATA_HOME, else ~/.local/share).
std::string GetSpecialFolderPath(int folder);

// The user's application-data folder; empty until InitAPPDataFolder has run at start-up.
extern std::string APPDataFolder;
void InitAPPDataFolder();

}  // namespace phxHelperClasses

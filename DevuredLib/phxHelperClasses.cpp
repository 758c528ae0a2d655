/*
 * Resolves the user's application-data folder through the platform layer.
 */
#include "DevuredLib/phxHelperClasses.h"

#include "platform/folders.h"

namespace phxHelperClasses {

std::string APPDataFolder;

std::string GetSpecialFolderPath(int folder) {
  // Other folder numbers give empty; trailing slashes are stripped, keeping a lone "/".
  if (folder != CSIDL_APPDATA && folder != CSIDL_LOCAL_APPDATA) return std::string();
  std::string path = platform::AppDataFolder();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

void InitAPPDataFolder() { APPDataFolder = GetSpecialFolderPath(CSIDL_APPDATA); }

}  // namespace phxHelperClasses

/*
 * Checks names that get joined to data folders. StaysInsideFolder splits a name on both separators
 * and refuses absolute starts, drive letters and any ".." part; the other functions log, raise or
 * join on top of it.
 */
#include "scene/phxHiddenObject_paths.h"

#include "engine/zgl_log.h"

namespace phxHiddenObject {

EPathOutsideFolder::EPathOutsideFolder(const std::string& Name)
    : platform::Exception("The name \"" + Name + "\" leaves the data folder.") {}

bool StaysInsideFolder(const std::string& Name) {
  if (Name.empty()) return true;
  if (Name[0] == '/' || Name[0] == '\\') return false;
  // Only the second character is tested, so both "C:" and "x:name" are refused.
  if (Name.size() >= 2 && Name[1] == ':') return false;  // a drive letter
  size_t start = 0;
  // Using <= also visits the empty part after a trailing separator.
  while (start <= Name.size()) {
    const size_t end = Name.find_first_of("/\\", start);
    const std::string part = Name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Only an exact ".." part is refused; "." or "..a" pass.
    if (part == "..") return false;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return true;
}

bool AcceptFolderName(const std::string& Name) {
  if (StaysInsideFolder(Name)) return true;
  zgl::log_Add(EPathOutsideFolder(Name).what());
  return false;
}

std::string JoinInsideFolder(const std::string& Folder, const std::string& Name) {
  if (!StaysInsideFolder(Name)) throw EPathOutsideFolder(Name);
  return Folder + Name;
}

std::string LevelSceneFile(const std::string& DataFolder, const std::string& Name) {
  // The name is checked before the suffix is added, and a backslash separates the levels folder.
  return JoinInsideFolder(DataFolder + "levels\\", Name) + ".phxgui";
}

}  // namespace phxHiddenObject

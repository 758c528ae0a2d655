#pragma once
// The game's folder names as the file system sees them.
#include <algorithm>
#include <string>

namespace game_paths {

// The game names its folders with "\", which the engine's file layer reads as "/".
inline std::string Resolved(std::string Path) {
  std::replace(Path.begin(), Path.end(), '\\', '/');
  return Path;
}

}  // namespace game_paths

#pragma once
// Names that scripts and scene files give (levels, images, animations, fonts, videos, sprite
// files) are joined to a folder of the game's data. A name must stay inside that folder: an
// absolute path, a drive letter or a ".." part (with either separator) is refused, so data or a
// script can never reach a file outside the data folder.
#include <string>

#include "platform/exception.h"

namespace phxHiddenObject {

// Raised for a name that would leave its folder; the message names it.
class EPathOutsideFolder : public platform::Exception {
 public:
  explicit EPathOutsideFolder(const std::string& Name);
};

// True when Name, joined to a folder, names a file inside it.
bool StaysInsideFolder(const std::string& Name);
// StaysInsideFolder, with a log line for a refused name (for loaders that answer "not found").
bool AcceptFolderName(const std::string& Name);
// Folder followed by Name; raises EPathOutsideFolder when Name leaves the folder.
std::string JoinInsideFolder(const std::string& Folder, const std::string& Name);
// The scene file of level Name under the data folder DataFolder: DataFolder + "levels\" + Name +
// ".phxgui"; raises EPathOutsideFolder when Name leaves the levels folder.
std::string LevelSceneFile(const std::string& DataFolder, const std::string& Name);

}  // namespace phxHiddenObject

#include "game/MainMenu.h"

namespace MainMenu {

void TPlayerList::Add(const std::string& AName, const std::string& AFileName) {
  FPlayerList.push_back(TPlayerRecord{AName, AFileName});
}

std::string TPlayerList::getFileName(const std::string& AName) const {
  for (const TPlayerRecord& record : FPlayerList) {
    if (record.Name == AName) return record.FileName;
  }
  return "";
}

}  // namespace MainMenu

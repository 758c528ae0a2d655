#pragma once
// The main menu's list of stored player profiles: the player name and the file of each.
#include <cstdint>
#include <string>
#include <vector>

namespace MainMenu {

struct TPlayerRecord {
  std::string Name;      // the profile's player name
  std::string FileName;  // the profile's file name, with ".sav"
};

class TPlayerList {
 public:
  virtual ~TPlayerList() = default;
  void Add(const std::string& AName, const std::string& AFileName);
  void Clear() { FPlayerList.clear(); }
  // The file of the first record whose name equals AName exactly; empty when none.
  std::string getFileName(const std::string& AName) const;
  int32_t GetCount() const { return static_cast<int32_t>(FPlayerList.size()); }

 private:
  std::vector<TPlayerRecord> FPlayerList;
};

}  // namespace MainMenu

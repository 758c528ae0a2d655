#pragma once
// Pieces of a GUI project that stand on their own: the list of images a project loaded on
// demand, with its stream form inside the project file.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/phxStreams.h"

namespace phxImage {
class TPHXImage;
}

namespace phxGuiProject {

using namespace phxStreams;

class TPHXAutoLoadImage {
 public:
  virtual ~TPHXAutoLoadImage() = default;

  // Name and FileName as 1-byte tagged strings, then DefaultUnloadBehavior as Int32.
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;

  int32_t FDefaultUnloadBehavior = 0;  // 1: unload with the project, 0: keep
  std::string FFileName;               // UTF-8
  std::string FName;                   // UTF-8
  phxImage::TPHXImage* FImage = nullptr;  // not used
};

class TPHXAutoLoadImages {
 public:
  virtual ~TPHXAutoLoadImages() = default;

  // Appends an entry that is kept when the project goes.
  TPHXAutoLoadImage* Adiciona(const std::string& AName, const std::string& AFileName);
  // Exact, case-sensitive names.
  bool TemImagem(const std::string& AName) const;
  TPHXAutoLoadImage* Find(const std::string& AName) const;

  // Clears first when AEmpty; appends the entries read.
  void LoadFromStream(TStream& Stream, bool AEmpty);
  void SaveToStream(TStream& Stream) const;

  void Clear() { FList.clear(); }
  int32_t GetCount() const { return static_cast<int32_t>(FList.size()); }
  TPHXAutoLoadImage* GetItem(int32_t Index) const;

 private:
  std::vector<std::unique_ptr<TPHXAutoLoadImage>> FList;
};

}  // namespace phxGuiProject

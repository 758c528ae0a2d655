#pragma once
// Pictures packed into one sheet with named patterns: the image atlases of the data folder
// ("hud.png" with "hud.xml", "gameobjects.png" with its atlas, ...).
#include <string>
#include <vector>

#include "tools/lib/art_canvas.h"
#include "tools/lib/image_samples.h"

namespace art {

class Atlas {
 public:
  // Rows of pictures no wider than MaxWidth, Padding transparent pixels around each.
  explicit Atlas(int MaxWidth = 1024, int Padding = 2) : FMaxWidth(MaxWidth), FPadding(Padding) {}

  // Adds a named picture; raises std::invalid_argument for a name already added.
  void Add(const std::string& Name, Canvas Picture);
  bool Has(const std::string& Name) const;

  // The packed sheet (tallest pictures first, on shelves) and the patterns in the order added.
  struct Packed {
    tools::SamplePicture Sheet;
    std::vector<tools::SamplePattern> Patterns;
  };
  Packed Pack() const;
  // Writes the sheet as PngFileName and its XML atlas beside it; raises std::runtime_error on failure.
  void Save(const std::string& PngFileName) const;

 private:
  struct Entry {
    std::string Name;
    Canvas Picture;
  };
  int FMaxWidth, FPadding;
  std::vector<Entry> FEntries;
};

}  // namespace art

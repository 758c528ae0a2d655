/*
 * Gathers named pictures and packs them on shelves into one sheet. Pack sorts the indices by
 * height, tallest first (stably, so equal heights keep the order they were added in). It lays
 * slots of picture plus padding left to right and opens a new shelf under the tallest slot of the
 * row whenever the next slot would pass MaxWidth. For example, with MaxWidth 1024 and padding 2,
 * 64-pixel pictures take 68-pixel slots: fifteen fit on a row (1020 pixels), the sixteenth starts
 * at y 68, and each pattern sits 2 pixels inside its slot.
 */
#include "tools/lib/art_atlas.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace art {

void Atlas::Add(const std::string& Name, Canvas Picture) {
  if (Has(Name)) throw std::invalid_argument("Atlas pattern added twice: " + Name);
  FEntries.push_back(Entry{Name, std::move(Picture)});
}

bool Atlas::Has(const std::string& Name) const {
  return std::any_of(FEntries.begin(), FEntries.end(), [&](const Entry& e) { return e.Name == Name; });
}

Atlas::Packed Atlas::Pack() const {
  std::vector<size_t> order(FEntries.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return FEntries[a].Picture.Height() > FEntries[b].Picture.Height();
  });
  Packed packed;
  // Patterns are indexed as entries were added, not as placed, so the output keeps the order of
  // Add.
  packed.Patterns.resize(FEntries.size());
  int x = 0, y = 0, shelf = 0, width = 0;
  for (size_t index : order) {
    const Canvas& picture = FEntries[index].Picture;
    const int w = picture.Width() + 2 * FPadding, h = picture.Height() + 2 * FPadding;
    if (w > FMaxWidth)
      throw std::invalid_argument("Atlas pattern wider than its sheet: " + FEntries[index].Name);
    if (x + w > FMaxWidth) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    tools::SamplePattern& pattern = packed.Patterns[index];
    pattern.name = FEntries[index].Name;
    pattern.x = x + FPadding;
    pattern.y = y + FPadding;
    pattern.width = picture.Width();
    pattern.height = picture.Height();
    x += w;
    shelf = std::max(shelf, h);
    width = std::max(width, x);
  }
  // The sheet starts transparent and the places never overlap, so each picture is laid over it as
  // it stands (a source copy would also clear everything outside the picture).
  Canvas sheet(std::max(width, 1), std::max(y + shelf, 1));
  for (size_t i = 0; i < FEntries.size(); ++i)
    sheet.Draw(FEntries[i].Picture, packed.Patterns[i].x, packed.Patterns[i].y);
  packed.Sheet = sheet.Picture();
  return packed;
}

void Atlas::Save(const std::string& PngFileName) const {
  const Packed packed = Pack();
  if (!tools::SaveAtlas(PngFileName, packed.Sheet, packed.Patterns))
    throw std::runtime_error("Cannot write the atlas " + PngFileName);
}

}  // namespace art

#include "platform/kept_tiles.h"

#include <algorithm>

#include "platform/content_key.h"

namespace platform {

namespace {

// Everything of a draw's state that decides its pixels on its target, or 0 when the pixels depend
// on more than the state, its corners and the pixels under them (a depth test reads and writes the
// depth buffer; without the test a draw touches no depth, draw_queue.h's invariant 1).
// The target's memory is not in it: the target's pixels are named by DevSurface::Contents.
uint64_t StateKey(const RasterState& st) {
  if (st.depth && st.depthTest) return 0;
  ContentKey key;
  key.Add(uint64_t{st.pitch});
  key.AddBytes(&st.clip, sizeof st.clip);
  key.AddBytes(st.alphaPass, sizeof st.alphaPass);
  key.Add(uint64_t{st.alphaTest}).Add(uint64_t{st.blend});
  key.Add(uint64_t{st.srcColor})
      .Add(uint64_t{st.dstColor})
      .Add(uint64_t{st.srcAlpha})
      .Add(uint64_t{st.dstAlpha});
  // The texels by their names (draw_queue.h's invariants 2 and 3).
  if (st.texture) {
    key.Add(uint64_t{st.texture->LevelCount()});
    for (uint32_t level = 0; level < st.texture->LevelCount(); ++level)
      key.Add(st.texture->Level(level)->Contents());
  }
  key.Add(uint64_t(st.magFilter)).Add(uint64_t(st.minFilter)).Add(uint64_t(st.mipFilter));
  key.Add(uint64_t(st.addressU)).Add(uint64_t(st.addressV)).Add(uint64_t(st.combine));
  key.AddBytes(&st.stage, sizeof st.stage);
  key.Add(uint64_t(st.cull)).Add(uint64_t{st.perspective});
  key.Add(reinterpret_cast<uintptr_t>(st.spans));
  return key.Value();
}

}  // namespace

void KeptTiles::BeginDraw(const DevSurface* target, const RasterState& state) {
  drawOnKept_ = IsKept(target);
  drawKey_ = drawOnKept_ ? StateKey(state) : 0;
}

uint64_t KeptTiles::CornersKey(std::initializer_list<const RasterVertex*> corners) const {
  if (!drawOnKept_ || drawKey_ == 0) return 0;
  ContentKey key(drawKey_);
  for (const RasterVertex* corner : corners) key.AddBytes(corner, sizeof *corner);
  return key.Value();
}

uint64_t KeptTiles::ClearKey(const DevRect& rect, uint32_t color) {
  return ContentKey().AddBytes(&rect, sizeof rect).Add(uint64_t{color}).Value();
}

uint64_t KeptTiles::Then(uint64_t key, uint64_t more) {
  return key == 0 || more == 0 ? 0 : ContentKey(key).Add(more).Value();
}

bool KeptTiles::Plan(const DevSurface& surface, size_t bandsBinned) {
  EndFinish();
  if (surface.Width() > uint32_t{kMaxTilesAcross} * kTileColumns) return false;
  width_ = static_cast<int32_t>(surface.Width());
  height_ = static_cast<int32_t>(surface.Height());
  const size_t bands = static_cast<size_t>((height_ + bandRows_ - 1) / bandRows_);
  tilesAcross_ = static_cast<size_t>((width_ + kTileColumns - 1) / kTileColumns);
  // The held pixels' keys by their name alone: pixels written under a name the queue gave them
  // would be taken for what it drew (draw_queue.h's invariants 2 to 4).
  for (TileKeys& slot : slots_)
    if (slot.contents == surface.Contents() && slot.width == surface.Width() &&
        slot.height == surface.Height() && slot.keys.size() == bands * tilesAcross_)
      held_ = &slot;
  // Tiles nothing draws on keep what they hold, and their keys.
  plannedKeys_.assign(bands * tilesAcross_, 0);
  if (held_) plannedKeys_ = held_->keys;
  const size_t binned = std::min(bands, bandsBinned);
  skip_.assign(binned * tilesAcross_, 0);
  bandSkips_.assign(binned, 0);
  std::fill_n(drawn_.begin(), tilesAcross_, false);
  planned_ = true;
  return true;
}

void KeptTiles::EndBand(size_t band) {
  for (size_t tile = 0; tile < tilesAcross_; ++tile) {
    if (!drawn_[tile]) continue;
    drawn_[tile] = false;
    const size_t at = band * tilesAcross_ + tile;
    // Unknown keys (0) never match: a tile whose pixels are not known is drawn.
    const uint64_t held = held_ ? held_->keys[at] : 0;
    if (plannedKeys_[at] != 0 && plannedKeys_[at] == held) {
      skip_[at] = 1;
      bandSkips_[band] = 1;
      ++skippedTiles_;
    } else {
      ++drawnTiles_;
    }
  }
}

size_t KeptTiles::DrawnRuns(size_t band, Runs& runs) const {
  size_t count = 0;
  const uint8_t* skip = Skips(band);
  for (size_t tile = 0; tile < tilesAcross_; ++tile) {
    if (skip[tile]) continue;
    const int32_t left = static_cast<int32_t>(tile) * kTileColumns;
    if (count > 0 && runs[count - 1].right == left)
      runs[count - 1].right = left + kTileColumns;
    else
      runs[count++] = RasterColumns{left, left + kTileColumns};
  }
  return count;
}

void KeptTiles::Record(const DevSurface& surface) {
  if (!planned_) return;
  // The pixels held before are drawn over: their keys make room for the new ones. Else the slot
  // used longest ago goes (see kKeySlots).
  TileKeys& slot =
      held_ ? *held_
            : *std::min_element(slots_.begin(), slots_.end(),
                                [](const TileKeys& a, const TileKeys& b) { return a.lastUse < b.lastUse; });
  slot.contents = surface.Contents();
  slot.width = surface.Width();
  slot.height = surface.Height();
  slot.keys.swap(plannedKeys_);
  slot.lastUse = ++records_;
}

void KeptTiles::EndFinish() {
  skip_.clear();
  bandSkips_.clear();
  held_ = nullptr;
  planned_ = false;
}

void KeptTiles::CountChanged(size_t band, const uint32_t* held, const uint32_t* drawn, size_t width,
                             size_t rows) {
  uint64_t changed = 0;
  const uint8_t* skip = Skips(band);
  for (size_t tile = 0; tile < tilesAcross_; ++tile) {
    if (!skip[tile]) continue;
    const size_t left = tile * kTileColumns, right = std::min<size_t>(left + kTileColumns, width);
    for (size_t row = 0; row < rows; ++row) {
      const uint32_t* before = held + row * width;
      const uint32_t* after = drawn + row * width;
      if (!std::equal(before + left, before + right, after + left)) {
        ++changed;
        break;
      }
    }
  }
  mismatchedTiles_ += changed;
}

}  // namespace platform

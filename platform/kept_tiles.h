#pragma once
// The tile keeping of the draw queue (DrawQueue): which tiles of one surface, the back buffer, are
// left as they are when a finish draws them as the pixels they hold were drawn. A tile is a band's
// rows (DrawQueue::BandRows) over kTileColumns columns.
//
// Each item queued on the kept surface gets a key of everything that decides its pixels there
// (DrawKey, CornersKey, ClearKey; 0: not known). At a finish the keys of the items over a tile fold
// into the tile's key, from the last clear of the tile whole (Plan, Fold); a tile whose key is
// that of the pixels the surface holds (not 0) is left as it is (Skips, DrawnRuns). Once drawn, the
// surface's new contents are given the planned keys (Record), and the next finish looks them up
// by the surface's contents name (DevSurface::Contents). The invariants this rests on are stated
// at the top of draw_queue.h.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/device.h"
#include "platform/rasterizer.h"

namespace platform {

class KeptTiles {
 public:
  static constexpr int32_t kTileColumns = 128;
  // The most tiles across a surface whose tiles are left as they are: a wider one is always drawn.
  static constexpr size_t kMaxTilesAcross = 64;
  // The contents whose tiles' keys are kept. The surface holds named pixels in two memories at
  // most, the one it draws in and its spare (DevSurface::Own); memory it takes from elsewhere,
  // however many a window lends (four), comes with a new name, which no keys match. The slot used
  // last holds the spare's keys, and a slot is taken from the one used longest ago, so neither
  // memory that can be drawn in again loses its keys; the third slot is room for contents renamed
  // behind the queue, never matched again, which age out.
  static constexpr size_t kKeySlots = 3;

  explicit KeptTiles(int32_t bandRows) : bandRows_(bandRows) {}

  // The surface whose tiles are kept (nullptr: none).
  void SetSurface(const DevSurface* surface) { surface_ = surface; }
  const DevSurface* Surface() const { return surface_; }
  bool IsKept(const DevSurface* surface) const { return surface == surface_; }

  // Keys, as items are queued. A draw into target with state begins: whether it is on the kept
  // surface, and the key of its state (0 when not known: its pixels depend on the depth buffer).
  void BeginDraw(const DevSurface* target, const RasterState& state);
  bool DrawOnKept() const { return drawOnKept_; }
  // The key of the draw begun last with these corners; 0 when it is not on the kept surface or its
  // key is not known.
  uint64_t CornersKey(std::initializer_list<const RasterVertex*> corners) const;
  // The key of a colour clear of the rectangle.
  static uint64_t ClearKey(const DevRect& rect, uint32_t color);
  // A key followed by more drawn over it; 0 when either is not known.
  static uint64_t Then(uint64_t key, uint64_t more);

  // Planning a finish that draws on the kept surface, in that many bands holding items (before
  // its draws): false when the surface is too wide to keep, and nothing is left as it is. Then
  // each band in turn: Fold each item of the kept surface in it, in queue order, and EndBand.
  bool Plan(const DevSurface& surface, size_t bandsBinned);
  size_t PlannedBands() const { return bandSkips_.size(); }
  // The item draws in the columns with the key; clear: the rectangle it clears, else nullptr.
  void Fold(size_t band, RasterColumns columns, uint64_t key, const DevRect* clear) {
    const size_t firstTile = static_cast<size_t>(std::max(columns.left, 0) / kTileColumns);
    const size_t endTile =
        std::min(tilesAcross_, static_cast<size_t>((columns.right + kTileColumns - 1) / kTileColumns));
    uint64_t* tileKey = &plannedKeys_[band * tilesAcross_];
    const int32_t top = static_cast<int32_t>(band) * bandRows_, bottom = std::min(top + bandRows_, height_);
    for (size_t tile = firstTile; tile < endTile; ++tile) {
      drawn_[tile] = true;
      const int32_t left = static_cast<int32_t>(tile) * kTileColumns,
                    right = std::min(left + kTileColumns, width_);
      // A clear of the tile whole starts it afresh; the rest draw over what is there.
      if (clear && clear->left <= left && clear->right >= right && clear->top <= top &&
          clear->bottom >= bottom)
        tileKey[tile] = key;
      else
        tileKey[tile] = Then(tileKey[tile], key);
    }
  }
  // The band's tiles drawn into whose keys are those of the pixels held are left as they are.
  void EndBand(size_t band);

  // While the planned finish draws (from any thread): whether the band has tiles left as they are,
  // which (tile after tile, 1: left), and the runs of columns between them, left to right.
  bool BandSkips(size_t band) const { return band < bandSkips_.size() && bandSkips_[band]; }
  const uint8_t* Skips(size_t band) const { return &skip_[band * tilesAcross_]; }
  size_t TilesAcross() const { return tilesAcross_; }
  using Runs = std::array<RasterColumns, kMaxTilesAcross / 2 + 1>;
  size_t DrawnRuns(size_t band, Runs& runs) const;

  // After the finish: the kept surface, planned and drawn, holds contents with the planned keys.
  void Record(const DevSurface& surface);
  // The finish is over: nothing is planned.
  void EndFinish();

  // Tests: tiles to be left as they are are drawn all the same, and those whose pixels that changed
  // are counted. Checking() and CountChanged for the queue, which draws them.
  void Check(bool check) { checking_ = check; }
  bool Checking() const { return checking_; }
  // Counts (from any thread) the band's tiles planned to be left that differ between held (its pixels before)
  // and drawn (after), both width pixels a row over rows rows.
  void CountChanged(size_t band, const uint32_t* held, const uint32_t* drawn, size_t width, size_t rows);

  // Tiles of the kept surface drawn into, left as they were, and (when checked) changed when drawn
  // though planned to be left, since the queue was made.
  uint64_t DrawnTiles() const { return drawnTiles_; }
  uint64_t SkippedTiles() const { return skippedTiles_; }
  uint64_t MismatchedTiles() const { return mismatchedTiles_; }

 private:
  // The pixels the kept surface held as the contents so named: the key of each tile, band after
  // band (0: not known).
  struct TileKeys {
    uint64_t contents = 0;
    uint32_t width = 0, height = 0;
    std::vector<uint64_t> keys;
    uint64_t lastUse = 0;  // the Record that used the slot last (0: never)
  };

  const int32_t bandRows_;
  const DevSurface* surface_ = nullptr;
  // The draw begun last.
  bool drawOnKept_ = false;
  uint64_t drawKey_ = 0;
  // The keys of the contents the kept surface held lately, and the Records so far.
  std::array<TileKeys, kKeySlots> slots_;
  uint64_t records_ = 0;
  // While a finish is planned: the surface's size in pixels and tiles, the slot with the keys of
  // the pixels it holds (nullptr: not known), the keys its pixels will have, the tiles of the band
  // being planned that are drawn into, the tiles left as they are (band after band) and the bands
  // that have some.
  int32_t width_ = 0, height_ = 0;
  size_t tilesAcross_ = 0;
  TileKeys* held_ = nullptr;
  std::vector<uint64_t> plannedKeys_;
  std::array<bool, kMaxTilesAcross> drawn_{};
  std::vector<uint8_t> skip_, bandSkips_;
  bool planned_ = false;
  bool checking_ = false;
  uint64_t drawnTiles_ = 0, skippedTiles_ = 0;
  std::atomic<uint64_t> mismatchedTiles_{0};
};

}  // namespace platform

#pragma once
// The software device's queue of drawing: clears and triangles, lines and points ready to be
// drawn, recorded as the device receives them and carried out together later, in bands of
// rows (BandRows). Each band is drawn by one thread, which walks the queue in order and draws only
// its own rows; so draw order, and every pixel, are exactly what one thread drawing the whole
// queue gives.
//
// The queue is finished before anyone sees the memory it touches: every surface it reads or
// writes refers to it (DevSurface::SetPendingWork), and a draw that reads what an earlier queued
// draw writes, or writes what one reads, first finishes the queue.
//
// On one surface, the back buffer, a tile (a band's rows over kTileColumns columns) whose draws are
// those that made the pixels it holds is left as it is ("still tiles"; KeptTiles holds how): each
// item drawn there gets a key of everything that decides its pixels (its state, the names of the
// texture's contents, its corners), the items over a tile fold into the tile's key from the last
// clear of it whole, and the keys of the pixels the surface holds are kept from one finish to the
// next, under the surface's contents name. A game's still frames, and the still parts of the
// others, are drawn once. Leaving a tile is right only while these hold:
//  1. Depth is written only under the depth test, and a depth-tested draw's key is not known (0).
//     A keyed draw neither reads nor writes depth, so the depth a tile left as it is would have
//     had from it is never missed; depth-tested draws, and the tiles they touch, are always drawn.
//     (The rasterizer writes depth only where it tested it; the device hands the depth surface to
//     BeginDraw only under the test.)
//  2. A surface's pixels (the back buffer's and every texture level's) are written only through
//     paths that give them a new contents name (DevSurface::Contents / NewContents): a lock for
//     writing, Pixels(), other memory taken without the pixels, this queue once it has drawn. A
//     name is never given twice, and whoever shares a surface's memory (a window showing a frame)
//     only reads it. A write under an old name is a tile left wrong, or a texture drawn from as
//     it was. Bits() and DepthBits() write without a new name: they are this queue's alone.
//  3. A pointer from the writable Pixels() is taken right before its writes and not kept past
//     them: the name is renewed when the pointer is handed out, not when the writes end, so a write
//     made through it after the queue has drawn and named the pixels lies under that name, whose
//     keys say otherwise.
//  4. One slot of keys per memory the back buffer's frames take turns in (KeptTiles::kKeySlots):
//     the surface names two at most, its own and its spare, however many a window lends; a slot
//     goes when it is the one used longest ago. Contents no slot matches are drawn: keys are found
//     only by the contents name, and tiles without keys (0) are never left, so a memory whose keys
//     were let go is drawn whole, never taken for another.
// CheckSkippedTiles draws the tiles it would leave and counts those whose pixels differ: a test
// that watches it catches a path that breaks them.
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/device.h"
#include "platform/kept_tiles.h"
#include "platform/rasterizer.h"
#include "platform/worker_pool.h"

namespace platform {

class DrawQueue : public DevPendingWork {
 public:
  // The rows of a band for that many threads. A polygon's edges are set up again in every band it
  // crosses, so one thread takes 64 rows at a time (whose pixels stay in its cache); several take
  // 16, so that a frame's busy parts, a map's or a board's, are shared out evenly.
  static constexpr int32_t BandRows(uint32_t threads) { return threads <= 1 ? 64 : 16; }
  // Beyond this many queued items the queue is finished at the end of the next draw, so that it
  // never grows without end when nothing asks for the pixels.
  static constexpr size_t kMaxItems = 1 << 15;
  // The columns of a tile.
  static constexpr int32_t kTileColumns = KeptTiles::kTileColumns;

  // threads: as WorkerPool.
  explicit DrawQueue(uint32_t threads);
  ~DrawQueue() override;
  DrawQueue(const DrawQueue&) = delete;
  DrawQueue& operator=(const DrawQueue&) = delete;

  uint32_t Threads() const { return pool_.Threads(); }

  // Starts a draw into target (and depth, may be nullptr) reading texture (may be nullptr): the
  // returned copy of state is the one its primitives must be given, and lives until the queue is
  // finished. Its color, depth and texture must be those surfaces' memory.
  const RasterState& BeginDraw(const RasterState& state, const DevSurfacePtr& target,
                               const DevSurfacePtr& depth, const DevTexturePtr& texture);
  // Ends the draw begun last. A draw that reads the surface it writes is carried out at once,
  // primitive after primitive as one thread would.
  void EndDraw();
  void AddTriangle(const RasterState& state, const RasterVertex& a, const RasterVertex& b,
                   const RasterVertex& c);
  void AddLine(const RasterState& state, const RasterVertex& a, const RasterVertex& b);
  void AddPoint(const RasterState& state, const RasterVertex& p);
  // Fills the rectangle (inside the surface) with a colour or, on a depth surface, a depth.
  void AddClear(const DevSurfacePtr& surface, const DevRect& rect, uint32_t color, float depth);
  // The surface whose tiles are left as they are where their draws made the pixels they hold
  // (nullptr: none; everything is drawn).
  void SkipUnchangedTilesOf(const DevSurfacePtr& surface) { tiles_.SetSurface(surface.get()); }
  // Draws the tiles it would leave as they are all the same, and counts those whose pixels that
  // changed (MismatchedTiles): for tests that hold the keys to the pixels.
  void CheckSkippedTiles(bool check) { tiles_.Check(check); }

  // Draws everything queued.
  void Finish() override;
  bool Empty() const { return items_.empty(); }
  // Colour clears left out since the queue was made, painted over whole by a later polygon.
  uint64_t HiddenClears() const { return hiddenClears_; }
  // Tiles of the surface of SkipUnchangedTilesOf drawn into, and left as they were, since the
  // queue was made.
  uint64_t DrawnTiles() const { return tiles_.DrawnTiles(); }
  uint64_t SkippedTiles() const { return tiles_.SkippedTiles(); }
  uint64_t MismatchedTiles() const { return tiles_.MismatchedTiles(); }

 private:
  enum class Kind : uint8_t { Polygon, Line, Point, Clear };
  struct Item {
    Kind kind;
    bool onKept;  // drawn on the surface of SkipUnchangedTilesOf
    uint32_t index;
    RasterColumns columns;  // on that surface: the columns it can draw in
    uint64_t key;           // and what decides its pixels (KeptTiles); 0, not known
  };
  struct Segment {  // a line, or a point (a == b)
    const RasterState* state;
    RasterVertex a, b;
  };
  struct Fill {  // colour pixels, or depths when color is nullptr
    uint32_t* color;
    float* depth;
    uint32_t pitch;
    DevRect rect;
    uint32_t colorValue;
    float depthValue;
    bool hidden = false;  // painted over whole by a later polygon: not carried out
  };
  // A surface the queue touches, and how.
  struct Use {
    DevSurfacePtr surface;
    bool read = false, written = false;
  };

  Use& Touch(const DevSurfacePtr& surface);
  // Finishes first when the queue already writes what is to be read, or reads what is to be written.
  void Order(const DevSurfacePtr& surface, bool read);
  void Add(Kind kind, uint32_t index, int32_t firstRow, int32_t endRow, RasterColumns columns, bool onKept,
           uint64_t key);
  void AddSegment(Kind kind, const RasterState& state, const RasterVertex& a, const RasterVertex& b);
  // Puts the last item into the bins of the rows first..end - 1 it is not in yet (it has been
  // in rows oldFirst..oldEnd - 1).
  void Widen(int32_t oldFirst, int32_t oldEnd, int32_t first, int32_t end);
  // Hides the colour clears still queued that the polygon last added paints over whole, each
  // pixel with a value that does not depend on the one before (an opaque full-screen background
  // over the frame's clear): their pixels would never be seen.
  void HideClearsUnder(const PreparedPolygon& polygon);
  // Starts reading the item's polygon into the cache while the item before it is drawn: a band's
  // polygons lie far apart in memory, and every band reads them anew.
  void Prefetch(const Item& item) const;
  void DrawItem(const Item& item, int32_t rowBegin, int32_t rowEnd, RasterColumns columns = {}) const;
  // Draws every item over all rows on this thread, then forgets them.
  void FinishInOrder();
  // The items of a band; when skipping, those on the kept surface only outside the tiles left as
  // they are.
  void DrawBand(uint32_t band, bool skipping) const;
  // Draws a band with tiles planned to be left as they are, and counts those that changed.
  void CountTilesChangedWhenDrawn(uint32_t band);
  // When the queue draws on the kept surface: plans the tiles it leaves as they are (tiles_).
  void PlanSkips();
  // The kept surface's memory, as the item draws there.
  uint32_t* KeptPixels(const Item& item) const;
  // The surfaces drawn on hold new pixels; the kept one's tiles have the planned keys when planned.
  void NameWritten();
  void Forget();

  WorkerPool pool_;
  const int32_t bandRows_;
  std::deque<RasterState> states_;
  std::vector<PreparedPolygon> polygons_;
  std::vector<Segment> segments_;
  std::vector<Fill> fills_;
  std::vector<Item> items_;
  std::vector<std::vector<uint32_t>> bins_;  // per band, the items touching its rows, in order
  std::vector<Use> uses_;
  std::vector<DevTexturePtr> textures_;  // kept alive while queued
  bool feedback_ = false;                // the draw begun last reads its own target
  KeptTiles tiles_;                      // the kept surface's tiles, see SkipUnchangedTilesOf
  size_t shownClears_ = 0;               // colour clears queued and not hidden
  uint64_t hiddenClears_ = 0;
};

}  // namespace platform

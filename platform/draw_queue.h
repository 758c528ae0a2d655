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
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/device.h"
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

  // Draws everything queued.
  void Finish() override;
  bool Empty() const { return items_.empty(); }
  // Colour clears left out since the queue was made, painted over whole by a later polygon.
  uint64_t HiddenClears() const { return hiddenClears_; }

 private:
  enum class Kind : uint8_t { Polygon, Line, Point, Clear };
  struct Item {
    Kind kind;
    uint32_t index;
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
  void Add(Kind kind, uint32_t index, int32_t firstRow, int32_t endRow);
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
  void DrawItem(const Item& item, int32_t rowBegin, int32_t rowEnd) const;
  // Draws every item over all rows on this thread, then forgets them.
  void FinishInOrder();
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
  size_t shownClears_ = 0;               // colour clears queued and not hidden
  uint64_t hiddenClears_ = 0;
};

}  // namespace platform

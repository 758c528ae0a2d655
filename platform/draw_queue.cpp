/*
 * Records clears, triangles, lines and points as items, files each item's index into the bin of
 * every row band it touches, and on Finish has the worker pool draw each band by walking its bin
 * in queue order. BeginDraw and AddClear note in uses_ which surfaces are read and written, and
 * they finish the queue early when a new draw would read what is queued to be written, or write
 * what is queued to be read. A draw that reads its own target is carried out alone, in order, by
 * FinishInOrder at EndDraw. On the kept surface, PlanSkips folds item keys into tiles_ so that
 * DrawBand draws only runs of changed tiles. NameWritten then gives written surfaces new contents
 * names, and Forget drops all queued state.
 */
#include "platform/draw_queue.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace platform {

namespace {

// The columns within the clip.
RasterColumns Clipped(RasterColumns columns, const DevRect& clip) {
  // The result is empty (left >= right) when the columns miss the clip.
  return RasterColumns{std::max(columns.left, clip.left), std::min(columns.right, clip.right)};
}

// The columns a polygon can draw in: those of its corners (in 1/256 pixel), a pixel to spare.
RasterColumns PolygonColumns(const PreparedPolygon& p) {
  int64_t lo = p.x[0], hi = p.x[0];
  // Example: corners at x 2560 and 5200 (10.0 and 20.3 pixels) give 10 - 1 = 9 and 20 + 2 = 22, so
  // columns 9..22 before clipping. The shift floors negative positions too.
  for (int i = 1; i < p.corners; ++i) {
    lo = std::min(lo, p.x[i]);
    hi = std::max(hi, p.x[i]);
  }
  return Clipped(RasterColumns{static_cast<int32_t>((lo >> 8) - 1), static_cast<int32_t>((hi >> 8) + 2)},
                 p.state->clip);
}

}  // namespace

// bandRows_ comes from the pool's own thread count and sizes tiles_, so this relies on pool_,
// bandRows_ and tiles_ being declared in that order.
DrawQueue::DrawQueue(uint32_t threads)
    : pool_(threads), bandRows_(BandRows(pool_.Threads())), tiles_(bandRows_) {}

// Carries out whatever is still queued, so its writes reach memory and Forget unlinks every
// surface from this queue.
DrawQueue::~DrawQueue() { Finish(); }

DrawQueue::Use& DrawQueue::Touch(const DevSurfacePtr& surface) {
  for (Use& use : uses_)
    if (use.surface == surface) return use;
  // From now on, anyone reading the surface must finish this queue first.
  surface->SetPendingWork(this);
  uses_.push_back(Use{surface});
  return uses_.back();
}

void DrawQueue::Order(const DevSurfacePtr& surface, bool read) {
  for (const Use& use : uses_) {
    if (use.surface != surface) continue;
    // A surface not used yet needs nothing. Write after write does not conflict, because queue
    // order already keeps it.
    if (read ? use.written : use.read) Finish();
    return;
  }
}

const RasterState& DrawQueue::BeginDraw(const RasterState& state, const DevSurfacePtr& target,
                                        const DevSurfacePtr& depth, const DevTexturePtr& texture) {
  feedback_ = false;
  if (texture) {
    for (uint32_t level = 0; level < texture->LevelCount(); ++level) {
      DevSurfacePtr surface = texture->SurfaceLevel(level);
      Order(surface, true);
      // Any level being the target makes this a feedback draw.
      feedback_ = feedback_ || surface == target;
    }
  }
  Order(target, false);
  if (depth) Order(depth, false);
  // Finishing first leaves only this draw's items for EndDraw to carry out in order.
  if (feedback_) Finish();
  if (texture) {
    for (uint32_t level = 0; level < texture->LevelCount(); ++level)
      Touch(texture->SurfaceLevel(level)).read = true;
    textures_.push_back(texture);
  }
  Touch(target).written = true;
  if (depth) Touch(depth).written = true;
  // A deque keeps references valid across push_back, so the returned state stays put until Forget.
  states_.push_back(state);
  // Keyed once the textures it reads are drawn: their contents are named then.
  tiles_.BeginDraw(target.get(), state);
  return states_.back();
}

void DrawQueue::EndDraw() {
  if (feedback_) {
    feedback_ = false;
    FinishInOrder();
  } else if (items_.size() > kMaxItems) {
    Finish();
  }
}

// The item is recorded even when it covers no rows, because Widen takes the last item as the one
// just added.
void DrawQueue::Add(Kind kind, uint32_t index, int32_t firstRow, int32_t endRow, RasterColumns columns,
                    bool onKept, uint64_t key) {
  uint32_t item = static_cast<uint32_t>(items_.size());
  items_.push_back(Item{kind, onKept, index, columns, key});
  if (firstRow < 0) firstRow = 0;
  if (endRow <= firstRow) return;
  // Example with 16-row bands: rows 10..40 make lastBand 39 / 16 = 2, so the item goes into bins
  // 0, 1 and 2.
  size_t lastBand = static_cast<size_t>((endRow - 1) / bandRows_);
  if (bins_.size() <= lastBand) bins_.resize(lastBand + 1);
  for (size_t band = static_cast<size_t>(firstRow / bandRows_); band <= lastBand; ++band)
    bins_[band].push_back(item);
}

void DrawQueue::Widen(int32_t oldFirst, int32_t oldEnd, int32_t first, int32_t end) {
  uint32_t item = static_cast<uint32_t>(items_.size() - 1);
  auto band = [this](int32_t row) { return static_cast<size_t>(std::max(row, 0) / bandRows_); };
  // Example: old rows 0..20 (bands 0 and 1) widened to 0..50 go only into bands 2 and 3, so no bin
  // holds an item twice.
  size_t oldLo = band(oldFirst), oldHi = band(oldEnd - 1), lastBand = band(end - 1);
  if (bins_.size() <= lastBand) bins_.resize(lastBand + 1);
  for (size_t b = band(first); b <= lastBand; ++b)
    if (b < oldLo || b > oldHi) bins_[b].push_back(item);
}

void DrawQueue::AddTriangle(const RasterState& state, const RasterVertex& a, const RasterVertex& b,
                            const RasterVertex& c) {
  polygons_.emplace_back();
  PreparedPolygon& next = polygons_.back();
  if (!PrepareTriangle(state, a, b, c, next)) {
    // A triangle that PrepareTriangle rejects leaves no trace.
    polygons_.pop_back();
    return;
  }
  // The second triangle of a quadrilateral joins the first.
  if (!items_.empty() && items_.back().kind == Kind::Polygon && polygons_.size() >= 2) {
    PreparedPolygon& previous = polygons_[polygons_.size() - 2];
    // Saved before JoinTriangles can change previous's rows.
    int32_t first = previous.yFirst, end = previous.yEnd;
    if (JoinTriangles(previous, next)) {
      polygons_.pop_back();
      Item& joined = items_.back();
      // The joined key chains the first triangle's key with these corners.
      joined.key = KeptTiles::Then(joined.key, tiles_.CornersKey({&a, &b, &c}));
      joined.columns = PolygonColumns(previous);
      Widen(first, end, previous.yFirst, previous.yEnd);
      // The scan is skipped when no colour clear is still shown.
      if (shownClears_ > 0) HideClearsUnder(previous);
      return;
    }
  }
  Add(Kind::Polygon, static_cast<uint32_t>(polygons_.size() - 1), next.yFirst, next.yEnd,
      PolygonColumns(next), tiles_.DrawOnKept(), tiles_.CornersKey({&a, &b, &c}));
  if (shownClears_ > 0) HideClearsUnder(next);
}

namespace {

// Whether every pixel centre of the rectangle lies strictly inside the convex polygon (so the
// polygon draws each of them, whatever the fill rule says of its edges).
bool Covers(const PreparedPolygon& p, const DevRect& rect) {
  constexpr int64_t kSub = 256;  // the polygon's corners are in 1/256 pixel; pixel centres whole
  auto cross = [&](int i, int64_t x, int64_t y) {
    int j = (i + 1) % p.corners;
    return (p.x[j] - p.x[i]) * (y - p.y[i]) - (x - p.x[i]) * (p.y[j] - p.y[i]);
  };
  // The corners' turn: every inside point is on the same side of every edge.
  const int64_t turn = (p.x[1] - p.x[0]) * (p.y[2] - p.y[0]) - (p.x[2] - p.x[0]) * (p.y[1] - p.y[0]);
  if (turn == 0) return false;
  // Example: a rect with left 0 and right 640 tests x = 0 and 639 * 256, the centres of its first
  // and last columns.
  const int64_t xs[2] = {rect.left * kSub, (rect.right - 1) * kSub};
  const int64_t ys[2] = {rect.top * kSub, (rect.bottom - 1) * kSub};
  for (int64_t x : xs)
    for (int64_t y : ys)
      for (int i = 0; i < p.corners; ++i) {
        int64_t c = cross(i, x, y);
        // The test is strict: a centre on an edge fails.
        if (turn > 0 ? c <= 0 : c >= 0) return false;
      }
  return true;
}

// Whether the polygon writes each of its pixels with a value that does not depend on the pixel's
// value before: unblended without an alpha test, or blended normally with alpha 255 throughout
// (the diffuse colour's, and every texel's where the texture's alpha is taken).
bool Overwrites(const PreparedPolygon& p) {
  if (!p.fixedPoint) return false;
  const SpanShader& sh = p.shader;
  if (sh.alphaTest) return false;
  if (sh.blend == BlendKind::Opaque) return true;
  if (sh.blend != BlendKind::Normal) return false;
  const FixedPlane& alpha = p.color[3];
  const bool diffuseOpaque =
      sh.gouraud ? alpha.dx == 0 && alpha.dy == 0 && SpanChannel(alpha.base) == 255 : (sh.flat >> 24) == 255;
  if (!diffuseOpaque) return false;
  if (sh.combine == RasterCombine::Diffuse) return true;
  if ((sh.combine != RasterCombine::Modulate && sh.combine != RasterCombine::MultiplyAdd) ||
      sh.fetch == SpanFetch::None || !p.state->texture)
    return false;
  const DevTexture& texture = *p.state->texture;
  for (uint32_t level = 0; level < texture.LevelCount(); ++level)
    if (texture.Level(level)->Bits() == sh.level.texels) return texture.Level(level)->AllOpaque();
  return false;
}

bool Within(const DevRect& inner, const DevRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

}  // namespace

void DrawQueue::HideClearsUnder(const PreparedPolygon& polygon) {
  const RasterState& st = *polygon.state;
  // Overwrites is costly, so it runs at most once and only if some clear lies under the polygon.
  int overwrites = -1;  // found once, when a clear lies under the polygon
  for (Fill& f : fills_) {
    // Only clears of the same colour memory and pitch qualify, and only clears queued before this
    // polygon, since the scan runs when it is added.
    if (f.hidden || !f.color || f.color != st.color || f.pitch != st.pitch) continue;
    if (!Within(f.rect, st.clip) || !Covers(polygon, f.rect)) continue;
    if (overwrites < 0) overwrites = Overwrites(polygon) ? 1 : 0;
    // A polygon that does not overwrite can hide no clear.
    if (!overwrites) return;
    f.hidden = true;
    --shownClears_;
    ++hiddenClears_;
  }
}

void DrawQueue::AddSegment(Kind kind, const RasterState& state, const RasterVertex& a,
                           const RasterVertex& b) {
  int32_t first, last;
  LineRows(a, b, first, last);
  first = std::max<int32_t>(first, state.clip.top);
  last = std::min<int32_t>(last, state.clip.bottom);
  // Unlike Add, a segment with no rows in the clip is not queued at all.
  if (first >= last) return;
  segments_.push_back(Segment{&state, a, b});
  // Chaining the kind keeps a point's key apart from a line's with the same corners.
  const uint64_t key = KeptTiles::Then(tiles_.CornersKey({&a, &b}), uint64_t(kind));
  // Within the guard band (LineRows said so): the pixels nearest to the ends and those between.
  const RasterColumns columns{static_cast<int32_t>(std::floor(std::min(a.x, b.x))) - 1,
                              static_cast<int32_t>(std::ceil(std::max(a.x, b.x))) + 2};
  Add(kind, static_cast<uint32_t>(segments_.size() - 1), first, last, Clipped(columns, state.clip),
      tiles_.DrawOnKept(), key);
}

void DrawQueue::AddLine(const RasterState& state, const RasterVertex& a, const RasterVertex& b) {
  AddSegment(Kind::Line, state, a, b);
}

void DrawQueue::AddPoint(const RasterState& state, const RasterVertex& p) {
  AddSegment(Kind::Point, state, p, p);
}

void DrawQueue::AddClear(const DevSurfacePtr& surface, const DevRect& rect, uint32_t color, float depth) {
  if (rect.left >= rect.right || rect.top >= rect.bottom) return;
  Order(surface, false);
  Touch(surface).written = true;
  // D16 surfaces are filled through DepthBits with the depth value; all others through Bits with
  // the colour.
  bool isDepth = surface->Format() == DevFormat::D16;
  fills_.push_back(Fill{isDepth ? nullptr : surface->Bits(), isDepth ? surface->DepthBits() : nullptr,
                        surface->Width(), rect, color, depth});
  if (!isDepth) ++shownClears_;
  const bool onKept = tiles_.IsKept(surface.get()) && !isDepth;
  // Depth clears are never drawn as kept, and unkept clears get key 0, meaning not known.
  const uint64_t key = onKept ? KeptTiles::ClearKey(rect, color) : 0;
  Add(Kind::Clear, static_cast<uint32_t>(fills_.size() - 1), rect.top, rect.bottom,
      RasterColumns{rect.left, rect.right}, onKept, key);
}

void DrawQueue::Prefetch(const Item& item) const {
  if (item.kind != Kind::Polygon) return;
  const char* p = reinterpret_cast<const char*>(&polygons_[item.index]);
  // Touches the polygon in 64-byte steps.
  for (size_t at = 0; at < sizeof(PreparedPolygon); at += 64) __builtin_prefetch(p + at);
}

void DrawQueue::DrawItem(const Item& item, int32_t rowBegin, int32_t rowEnd, RasterColumns columns) const {
  switch (item.kind) {
    case Kind::Polygon:
      DrawPolygonRows(polygons_[item.index], rowBegin, rowEnd, columns);
      break;
    case Kind::Line: {
      const Segment& s = segments_[item.index];
      RasterLine(*s.state, s.a, s.b, rowBegin, rowEnd, columns);
      break;
    }
    case Kind::Point: {
      const Segment& s = segments_[item.index];
      RasterPoint(*s.state, s.a, rowBegin, rowEnd, columns);
      break;
    }
    case Kind::Clear: {
      const Fill& f = fills_[item.index];
      if (f.hidden) break;
      // The fill is clipped to the band's rows and the given columns.
      int32_t top = std::max(f.rect.top, rowBegin), bottom = std::min(f.rect.bottom, rowEnd);
      int32_t left = std::max(f.rect.left, columns.left), right = std::min(f.rect.right, columns.right);
      if (left >= right) break;
      for (int32_t y = top; y < bottom; ++y) {
        size_t row = static_cast<size_t>(y) * f.pitch;
        if (f.color)
          std::fill(f.color + row + left, f.color + row + right, f.colorValue);
        else
          std::fill(f.depth + row + left, f.depth + row + right, f.depthValue);
      }
      break;
    }
  }
}

void DrawQueue::Finish() {
  if (items_.empty()) {
    // Even an empty queue drops its surface links and held textures.
    Forget();
    return;
  }
  // The surfaces no longer wait for this queue: reading them from here on is drawing them.
  for (const Use& use : uses_) use.surface->SetPendingWork(nullptr);
  // Tiles are planned before any band is drawn, because bands read the plan concurrently.
  PlanSkips();
  pool_.Run(static_cast<uint32_t>(bins_.size()), [this](uint32_t band) {
    const bool skipping = tiles_.BandSkips(band);
    // In checking mode, bands with skips are drawn whole and compared rather than left.
    if (skipping && tiles_.Checking())
      CountTilesChangedWhenDrawn(band);
    else
      DrawBand(band, skipping);
  });
  NameWritten();
  Forget();
}

void DrawQueue::DrawBand(uint32_t band, bool skipping) const {
  const int32_t rowBegin = static_cast<int32_t>(band) * bandRows_, rowEnd = rowBegin + bandRows_;
  // On the kept surface, the runs of tiles drawn: those between the tiles left as they are.
  KeptTiles::Runs runs;
  const size_t runCount = skipping ? tiles_.DrawnRuns(band, runs) : 0;
  const std::vector<uint32_t>& bin = bins_[band];
  for (size_t k = 0; k < bin.size(); ++k) {
    const Item& item = items_[bin[k]];
    if (k + 1 < bin.size()) Prefetch(items_[bin[k + 1]]);
    // Off the kept surface, or without skips, the item is drawn over the whole band.
    if (!skipping || !item.onKept) {
      DrawItem(item, rowBegin, rowEnd);
      continue;
    }
    for (size_t run = 0; run < runCount; ++run)
      if (runs[run].left < item.columns.right && item.columns.left < runs[run].right)
        DrawItem(item, rowBegin, rowEnd, runs[run]);
  }
}

void DrawQueue::CountTilesChangedWhenDrawn(uint32_t band) {
  // The band has tiles left as they are, so an item of the kept surface: its memory.
  uint32_t* pixels = nullptr;
  for (uint32_t index : bins_[band])
    if (items_[index].onKept) {
      // Every item on the kept surface draws into the same memory, so the first one found gives
      // it.
      pixels = KeptPixels(items_[index]);
      break;
    }
  const DevSurface* kept = tiles_.Surface();
  const size_t width = kept->Width(), top = static_cast<size_t>(band) * bandRows_;
  // The last band may reach past the surface's bottom, so only the rows that exist are copied.
  const size_t rows = std::min<size_t>(bandRows_, kept->Height() - top);
  const size_t first = top * width;
  // The band's pixels as the planned skip would leave them, compared after drawing.
  const std::vector<uint32_t> held(pixels + first, pixels + first + rows * width);
  DrawBand(band, false);
  tiles_.CountChanged(band, held.data(), pixels + first, width, rows);
}

void DrawQueue::FinishInOrder() {
  for (const Use& use : uses_) use.surface->SetPendingWork(nullptr);
  // The whole queue is drawn on this thread with no bins, bands or skipping, so a draw reading its
  // target sees each earlier primitive.
  for (const Item& item : items_) DrawItem(item, INT_MIN, INT_MAX);
  NameWritten();
  Forget();
}

void DrawQueue::PlanSkips() {
  const DevSurface* kept = nullptr;
  for (const Use& use : uses_)
    if (use.written && tiles_.IsKept(use.surface.get())) kept = use.surface.get();
  if (!kept || !tiles_.Plan(*kept, bins_.size())) return;
  for (size_t band = 0; band < tiles_.PlannedBands(); ++band) {
    for (uint32_t index : bins_[band]) {
      const Item& item = items_[index];
      if (!item.onKept) continue;
      tiles_.Fold(band, item.columns, item.key,
                  item.kind == Kind::Clear ? &fills_[item.index].rect : nullptr);
    }
    tiles_.EndBand(band);
  }
}

uint32_t* DrawQueue::KeptPixels(const Item& item) const {
  switch (item.kind) {
    case Kind::Polygon:
      return polygons_[item.index].state->color;
    case Kind::Clear:
      return fills_[item.index].color;
    default:
      // Lines and points.
      return segments_[item.index].state->color;
  }
}

void DrawQueue::NameWritten() {
  for (const Use& use : uses_) {
    if (!use.written) continue;
    use.surface->NewContents();
    // The kept surface stores the planned keys under its new name.
    if (tiles_.IsKept(use.surface.get())) tiles_.Record(*use.surface);
  }
  tiles_.EndFinish();
}

void DrawQueue::Forget() {
  for (const Use& use : uses_) use.surface->SetPendingWork(nullptr);
  uses_.clear();
  textures_.clear();
  states_.clear();
  polygons_.clear();
  segments_.clear();
  fills_.clear();
  shownClears_ = 0;
  items_.clear();
  // Bins are emptied but kept, so their count and capacity carry over; hiddenClears_ keeps
  // counting across finishes.
  for (std::vector<uint32_t>& bin : bins_) bin.clear();
}

}  // namespace platform

#include "platform/draw_queue.h"

#include <algorithm>
#include <climits>

namespace platform {

DrawQueue::DrawQueue(uint32_t threads) : pool_(threads), bandRows_(BandRows(pool_.Threads())) {}

DrawQueue::~DrawQueue() { Finish(); }

DrawQueue::Use& DrawQueue::Touch(const DevSurfacePtr& surface) {
  for (Use& use : uses_)
    if (use.surface == surface) return use;
  surface->SetPendingWork(this);
  uses_.push_back(Use{surface});
  return uses_.back();
}

void DrawQueue::Order(const DevSurfacePtr& surface, bool read) {
  for (const Use& use : uses_) {
    if (use.surface != surface) continue;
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
      feedback_ = feedback_ || surface == target;
    }
  }
  Order(target, false);
  if (depth) Order(depth, false);
  if (feedback_) Finish();
  if (texture) {
    for (uint32_t level = 0; level < texture->LevelCount(); ++level)
      Touch(texture->SurfaceLevel(level)).read = true;
    textures_.push_back(texture);
  }
  Touch(target).written = true;
  if (depth) Touch(depth).written = true;
  states_.push_back(state);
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

void DrawQueue::Add(Kind kind, uint32_t index, int32_t firstRow, int32_t endRow) {
  uint32_t item = static_cast<uint32_t>(items_.size());
  items_.push_back(Item{kind, index});
  if (firstRow < 0) firstRow = 0;
  if (endRow <= firstRow) return;
  size_t lastBand = static_cast<size_t>((endRow - 1) / bandRows_);
  if (bins_.size() <= lastBand) bins_.resize(lastBand + 1);
  for (size_t band = static_cast<size_t>(firstRow / bandRows_); band <= lastBand; ++band)
    bins_[band].push_back(item);
}

void DrawQueue::Widen(int32_t oldFirst, int32_t oldEnd, int32_t first, int32_t end) {
  uint32_t item = static_cast<uint32_t>(items_.size() - 1);
  auto band = [this](int32_t row) { return static_cast<size_t>(std::max(row, 0) / bandRows_); };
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
    polygons_.pop_back();
    return;
  }
  // The second triangle of a quadrilateral joins the first.
  if (!items_.empty() && items_.back().kind == Kind::Polygon && polygons_.size() >= 2) {
    PreparedPolygon& previous = polygons_[polygons_.size() - 2];
    int32_t first = previous.yFirst, end = previous.yEnd;
    if (JoinTriangles(previous, next)) {
      polygons_.pop_back();
      Widen(first, end, previous.yFirst, previous.yEnd);
      if (shownClears_ > 0) HideClearsUnder(previous);
      return;
    }
  }
  Add(Kind::Polygon, static_cast<uint32_t>(polygons_.size() - 1), next.yFirst, next.yEnd);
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
  const int64_t xs[2] = {rect.left * kSub, (rect.right - 1) * kSub};
  const int64_t ys[2] = {rect.top * kSub, (rect.bottom - 1) * kSub};
  for (int64_t x : xs)
    for (int64_t y : ys)
      for (int i = 0; i < p.corners; ++i) {
        int64_t c = cross(i, x, y);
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
  int overwrites = -1;  // found once, when a clear lies under the polygon
  for (Fill& f : fills_) {
    if (f.hidden || !f.color || f.color != st.color || f.pitch != st.pitch) continue;
    if (!Within(f.rect, st.clip) || !Covers(polygon, f.rect)) continue;
    if (overwrites < 0) overwrites = Overwrites(polygon) ? 1 : 0;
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
  if (first >= last) return;
  segments_.push_back(Segment{&state, a, b});
  Add(kind, static_cast<uint32_t>(segments_.size() - 1), first, last);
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
  bool isDepth = surface->Format() == DevFormat::D16;
  fills_.push_back(Fill{isDepth ? nullptr : surface->Bits(), isDepth ? surface->DepthBits() : nullptr,
                        surface->Width(), rect, color, depth});
  if (!isDepth) ++shownClears_;
  Add(Kind::Clear, static_cast<uint32_t>(fills_.size() - 1), rect.top, rect.bottom);
}

void DrawQueue::Prefetch(const Item& item) const {
  if (item.kind != Kind::Polygon) return;
  const char* p = reinterpret_cast<const char*>(&polygons_[item.index]);
  for (size_t at = 0; at < sizeof(PreparedPolygon); at += 64) __builtin_prefetch(p + at);
}

void DrawQueue::DrawItem(const Item& item, int32_t rowBegin, int32_t rowEnd) const {
  switch (item.kind) {
    case Kind::Polygon:
      DrawPolygonRows(polygons_[item.index], rowBegin, rowEnd);
      break;
    case Kind::Line: {
      const Segment& s = segments_[item.index];
      RasterLine(*s.state, s.a, s.b, rowBegin, rowEnd);
      break;
    }
    case Kind::Point: {
      const Segment& s = segments_[item.index];
      RasterPoint(*s.state, s.a, rowBegin, rowEnd);
      break;
    }
    case Kind::Clear: {
      const Fill& f = fills_[item.index];
      if (f.hidden) break;
      int32_t top = std::max(f.rect.top, rowBegin), bottom = std::min(f.rect.bottom, rowEnd);
      for (int32_t y = top; y < bottom; ++y) {
        size_t row = static_cast<size_t>(y) * f.pitch;
        if (f.color)
          std::fill(f.color + row + f.rect.left, f.color + row + f.rect.right, f.colorValue);
        else
          std::fill(f.depth + row + f.rect.left, f.depth + row + f.rect.right, f.depthValue);
      }
      break;
    }
  }
}

void DrawQueue::Finish() {
  if (items_.empty()) {
    Forget();
    return;
  }
  // The surfaces no longer wait for this queue: reading them from here on is drawing them.
  for (const Use& use : uses_) use.surface->SetPendingWork(nullptr);
  pool_.Run(static_cast<uint32_t>(bins_.size()), [this](uint32_t band) {
    int32_t rowBegin = static_cast<int32_t>(band) * bandRows_;
    const std::vector<uint32_t>& bin = bins_[band];
    for (size_t k = 0; k < bin.size(); ++k) {
      if (k + 1 < bin.size()) Prefetch(items_[bin[k + 1]]);
      DrawItem(items_[bin[k]], rowBegin, rowBegin + bandRows_);
    }
  });
  Forget();
}

void DrawQueue::FinishInOrder() {
  for (const Use& use : uses_) use.surface->SetPendingWork(nullptr);
  for (const Item& item : items_) DrawItem(item, INT_MIN, INT_MAX);
  Forget();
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
  for (std::vector<uint32_t>& bin : bins_) bin.clear();
}

}  // namespace platform

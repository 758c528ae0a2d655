#include "platform/rasterizer.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace platform {
namespace {

// ---------------------------------------------------------------------------------------------
// Fixed-point helpers

constexpr int kSubBits = 8;  // vertex positions snap to 1/256 pixel
constexpr int64_t kSub = int64_t{1} << kSubBits;

int64_t FloorDiv(int64_t a, int64_t b) { return PxFloorDiv(a, b); }  // b > 0

int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// A double as a 64-bit integer rounded to nearest, saturated well inside the range (the value is
// a texel position or a colour in fixed point, so the bound never matters for a drawn pixel).
int64_t RoundFixed(double value) {
  constexpr double kLimit = 1e15;
  if (!(value > -kLimit)) return static_cast<int64_t>(-kLimit);
  if (!(value < kLimit)) return static_cast<int64_t>(kLimit);
  return std::llround(value);
}

bool Compare(DevCmp func, float value, float ref) {
  switch (func) {
    case DevCmp::Never:
      return false;
    case DevCmp::Less:
      return value < ref;
    case DevCmp::Equal:
      return value == ref;
    case DevCmp::LessEqual:
      return value <= ref;
    case DevCmp::Greater:
      return value > ref;
    case DevCmp::NotEqual:
      return value != ref;
    case DevCmp::GreaterEqual:
      return value >= ref;
    case DevCmp::Always:
      return true;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Texture sampling

TexelLevel MakeLevel(const RasterState& st, uint32_t index) {
  TexelLevel level;
  const DevSurface* surface = st.texture->Level(index);
  level.texels = surface->Bits();
  level.width = surface->Width();
  level.height = surface->Height();
  level.powU = (level.width & (level.width - 1)) == 0;
  level.powV = (level.height & (level.height - 1)) == 0;
  level.addressU = st.addressU;
  level.addressV = st.addressV;
  return level;
}

// What the sampler does for one triangle: the filter and the level(s), from the level of detail.
struct SamplerChoice {
  DevFilter filter = DevFilter::Point;
  uint32_t level = 0;
  uint32_t level2 = 0;        // second level when mip filtering is linear
  uint32_t level2Weight = 0;  // 0..255 weight of level2
};

DevFilter Effective(DevFilter f) {
  return f == DevFilter::Anisotropic ? DevFilter::Linear : (f == DevFilter::None ? DevFilter::Point : f);
}

// rho: texels of level 0 per pixel along the faster-changing screen axis.
SamplerChoice ChooseSampler(const RasterState& st, double rho) {
  SamplerChoice c;
  if (!(rho > 1)) {
    c.filter = Effective(st.magFilter);
    return c;
  }
  c.filter = Effective(st.minFilter);
  uint32_t last = st.texture->LevelCount() - 1;
  if (last == 0) return c;
  double lod = std::log2(rho);
  if (st.mipFilter == DevFilter::Point) {
    c.level = static_cast<uint32_t>(std::min<double>(std::floor(lod + 0.5), last));
  } else if (st.mipFilter == DevFilter::Linear || st.mipFilter == DevFilter::Anisotropic) {
    double base = std::min<double>(std::floor(lod), last);
    c.level = static_cast<uint32_t>(base);
    c.level2 = std::min(c.level + 1, last);
    c.level2Weight = c.level2 == c.level ? 0 : static_cast<uint32_t>((lod - base) * 255.0 + 0.5);
  }
  return c;
}

// Texels of level 0 per pixel, from the screen-space derivatives of u and v.
double Rho(const RasterState& st, double dudx, double dvdx, double dudy, double dvdy) {
  if (!st.texture) return 0;
  double w = st.texture->Width(), h = st.texture->Height();
  double rx = std::hypot(dudx * w, dvdx * h), ry = std::hypot(dudy * w, dvdy * h);
  return std::max(rx, ry);
}

// ---------------------------------------------------------------------------------------------
// The floating-point per-pixel path: perspective, depth, blended mipmap levels.

struct PixelInput {
  double r, g, b, a, u, v, z;
};

struct GeneralContext {
  const RasterState* st;
  BlendKind blend;
  BlendFactors factors;
  SamplerChoice sampler;
  TexelLevel level, level2;
};

GeneralContext MakeGeneral(const RasterState& st, double rho) {
  GeneralContext g;
  g.st = &st;
  g.blend = ResolveBlend(st);
  g.factors = BlendFactors{st.srcColor, st.dstColor, st.srcAlpha, st.dstAlpha};
  if (st.texture) {
    g.sampler = ChooseSampler(st, rho);
    g.level = MakeLevel(st, g.sampler.level);
    g.level2 = MakeLevel(st, g.sampler.level2);
  }
  return g;
}

uint32_t SampleAt(const GeneralContext& g, double u, double v) {
  auto fetch = [&](const TexelLevel& l) {
    int64_t fu = RoundFixed(u * static_cast<double>(l.width) * 65536.0);
    int64_t fv = RoundFixed(v * static_cast<double>(l.height) * 65536.0);
    return g.sampler.filter == DevFilter::Linear ? PxSampleLinear(l, fu, fv) : PxSamplePoint(l, fu, fv);
  };
  uint32_t t = fetch(g.level);
  if (g.sampler.level2Weight != 0) t = PxLerp(t, fetch(g.level2), g.sampler.level2Weight);
  return t;
}

void ShadePixel(const GeneralContext& g, int64_t x, int64_t y, const PixelInput& in) {
  const RasterState& st = *g.st;
  float* depth = nullptr;
  float z = static_cast<float>(std::clamp(in.z, 0.0, 1.0));
  if (st.depthTest && st.depth) {
    depth = st.depth + y * st.depthPitch + x;
    if (!Compare(st.depthFunc, z, *depth)) return;
  }
  uint32_t diffuse = PxPack(PxClampByte(std::lround(in.a)), PxClampByte(std::lround(in.r)),
                            PxClampByte(std::lround(in.g)), PxClampByte(std::lround(in.b)));
  uint32_t texel = 0xFFFFFFFFu;
  if (st.texture) texel = SampleAt(g, in.u, in.v);
  uint32_t src = PxCombine(st.combine, st.stage, texel, diffuse);
  if (!st.alphaPass[src >> 24]) return;
  uint32_t* dst = st.color + y * st.pitch + x;
  *dst = PxBlendAny(g.blend, g.factors, src, *dst);
  // Depth only where it was tested: the draw queue leaves tiles of untested draws as they are.
  if (depth && st.depthWrite) *depth = z;
}

// ---------------------------------------------------------------------------------------------
// Triangle set-up

struct Plane {  // value = base + dx * (x - x0) + dy * (y - y0)
  double base = 0, dx = 0, dy = 0;
  double At(double x, double y, double x0, double y0) const { return base + dx * (x - x0) + dy * (y - y0); }
};

enum Attr { kR, kG, kB, kA, kU, kV, kZ, kW, kAttrCount };

float AttrOf(const RasterVertex& v, int i) {
  switch (i) {
    case kR:
      return v.r;
    case kG:
      return v.g;
    case kB:
      return v.b;
    case kA:
      return v.a;
    case kU:
      return v.u;
    case kV:
      return v.v;
    case kZ:
      return v.z;
    default:
      return v.invW;
  }
}

int64_t Snap(float c) { return std::llrint(c * static_cast<float>(kSub)); }

// The attribute planes of a triangle over its snapped corners.
struct Planes {
  double x0, y0;  // the first corner, snapped
  Plane plane[kAttrCount];
};

Planes MakePlanes(const RasterVertex* const v[3]) {
  Planes p;
  double sx[3], sy[3];
  for (int i = 0; i < 3; ++i) {
    sx[i] = static_cast<double>(Snap(v[i]->x)) / kSub;
    sy[i] = static_cast<double>(Snap(v[i]->y)) / kSub;
  }
  double area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
  p.x0 = sx[0];
  p.y0 = sy[0];
  for (int k = 0; k < kAttrCount; ++k) {
    double a0 = AttrOf(*v[0], k), a1 = AttrOf(*v[1], k), a2 = AttrOf(*v[2], k);
    Plane& q = p.plane[k];
    q.base = a0;
    q.dx = ((a1 - a0) * (sy[2] - sy[0]) - (a2 - a0) * (sy[1] - sy[0])) / area;
    q.dy = ((a2 - a0) * (sx[1] - sx[0]) - (a1 - a0) * (sx[2] - sx[0])) / area;
  }
  return p;
}

// Texels of level 0 per pixel of a triangle (from the derivatives at the first corner for
// perspective draws).
double TriangleRho(const RasterState& st, const Planes& p, const RasterVertex& first) {
  double dudx = p.plane[kU].dx, dudy = p.plane[kU].dy;
  double dvdx = p.plane[kV].dx, dvdy = p.plane[kV].dy;
  if (st.perspective) {
    double w = 1.0 / first.invW;
    const Plane& pw = p.plane[kW];
    dudx = (dudx - first.u * pw.dx) * w;
    dudy = (dudy - first.u * pw.dy) * w;
    dvdx = (dvdx - first.v * pw.dx) * w;
    dvdy = (dvdy - first.v * pw.dy) * w;
  }
  return Rho(st, dudx, dvdx, dudy, dvdy);
}

struct Edge {  // x of the edge on successive pixel rows, as q + r / den (0 <= r < den)
  int64_t q = 0, r = 0, stepQ = 0, stepR = 0, den = 1;
  void Start(int64_t px, int64_t py, int64_t qx, int64_t qy, int64_t row) {
    int64_t dy = qy - py, dx = qx - px;
    den = dy * kSub;
    int64_t num = px * dy + (row * kSub - py) * dx;
    q = FloorDiv(num, den);
    r = num - q * den;
    int64_t step = kSub * dx;
    stepQ = FloorDiv(step, den);
    stepR = step - stepQ * den;
  }
  int64_t Ceil() const { return q + (r != 0 ? 1 : 0); }
  // Without a branch: a slanted edge carries in a pattern no predictor learns.
  void Next() {
    q += stepQ;
    r += stepR;
    const int64_t carry = r >= den ? 1 : 0;
    q += carry;
    r -= den & -carry;
  }
};

// One side of a polygon, edge after edge down the rows.
struct Side {
  const PreparedPolygon& p;
  const uint8_t* corner;
  int count;
  int at = 0;          // the edge from corner[at] to corner[at + 1]
  int64_t endRow = 0;  // the first row below that edge
  Edge edge;

  Side(const PreparedPolygon& polygon, const uint8_t* corners, int n)
      : p(polygon), corner(corners), count(n) {}
  int64_t EndRow(int i) const { return CeilDiv(p.y[corner[i + 1]], kSub); }
  // Starts on the edge that covers the row.
  void Start(int64_t row) {
    while (at + 2 < count && EndRow(at) <= row) ++at;
    endRow = at + 2 < count ? EndRow(at) : INT64_MAX;
    edge.Start(p.x[corner[at]], p.y[corner[at]], p.x[corner[at + 1]], p.y[corner[at + 1]], row);
  }
  // x of the side on the row (ceiled), then moves to the next row.
  int64_t Next(int64_t row) {
    if (endRow <= row) Start(row);
    int64_t x = edge.Ceil();
    edge.Next();
    return x;
  }
};

// The columns of the clip that lie within the columns asked for.
RasterColumns ClipColumns(const DevRect& clip, RasterColumns columns) {
  return RasterColumns{std::max(clip.left, columns.left), std::min(clip.right, columns.right)};
}

// Walks the rows first..end - 1 of a polygon, calling span(y, xl, xr) for each row's pixels inside
// the columns (within the clip).
template <class SpanAt>
void WalkRows(const PreparedPolygon& p, int32_t first, int32_t end, RasterColumns columns, SpanAt span) {
  Side left(p, p.left, p.leftCount), right(p, p.right, p.rightCount);
  left.Start(first);
  right.Start(first);
  for (int32_t y = first; y < end; ++y) {
    int64_t xl = std::max<int64_t>(left.Next(y), columns.left);
    int64_t xr = std::min<int64_t>(right.Next(y), columns.right);
    if (xl < xr) span(y, xl, xr);
  }
}

// The polygon's sides from its corners (clockwise): the right side runs forwards from a topmost
// corner to a bottommost one, the left side backwards.
void MakeSides(PreparedPolygon& p) {
  int top = 0, bottom = 0;
  for (int i = 1; i < p.corners; ++i) {
    if (p.y[i] < p.y[top]) top = i;
    if (p.y[i] > p.y[bottom]) bottom = i;
  }
  p.rightCount = p.leftCount = 0;
  for (int i = top;; i = (i + 1) % p.corners) {
    p.right[p.rightCount++] = static_cast<uint8_t>(i);
    if (i == bottom) break;
  }
  for (int i = top;; i = (i + p.corners - 1) % p.corners) {
    p.left[p.leftCount++] = static_cast<uint8_t>(i);
    if (i == bottom) break;
  }
}

void DrawFloatRows(const PreparedPolygon& t, int32_t first, int32_t end, RasterColumns columns) {
  const RasterState& st = *t.state;
  const RasterVertex* v[3] = {&t.vertex[0], &t.vertex[1], &t.vertex[2]};
  Planes p = MakePlanes(v);
  GeneralContext general = MakeGeneral(st, TriangleRho(st, p, t.vertex[0]));
  WalkRows(t, first, end, columns, [&](int32_t y, int64_t xl, int64_t xr) {
    double py = static_cast<double>(y);
    for (int64_t x = xl; x < xr; ++x) {
      double qx = static_cast<double>(x);
      double at[kAttrCount];
      for (int k = 0; k < kAttrCount; ++k) at[k] = p.plane[k].At(qx, py, p.x0, p.y0);
      double w = st.perspective && at[kW] != 0 ? 1.0 / at[kW] : 1.0;
      PixelInput in{at[kR] * w, at[kG] * w, at[kB] * w, at[kA] * w, at[kU] * w, at[kV] * w, at[kZ]};
      ShadePixel(general, x, y, in);
    }
  });
}

// The span of row y from column xl to xr - 1.
SpanRow FixedRow(const PreparedPolygon& t, int32_t y, int64_t xl, int64_t xr) {
  const RasterState& st = *t.state;
  const int64_t dx = xl - t.x0, dy = y - t.y0;
  auto at = [&](const FixedPlane& p) { return p.base + p.dx * dx + p.dy * dy; };
  SpanRow row;
  row.dst = st.color + int64_t{y} * st.pitch + xl;
  row.count = xr - xl;
  row.u = at(t.u);
  row.v = at(t.v);
  row.du = t.u.dx;
  row.dv = t.v.dx;
  if (t.shader.gouraud) {
    for (int k = 0; k < 4; ++k) {
      row.c[k] = at(t.color[k]);
      row.dc[k] = t.color[k].dx;
    }
  }
  return row;
}

// Both sides of an upright rectangle are upright, so every row has the same columns; the rows go
// to the kernel together.
void DrawUprightRows(const PreparedPolygon& t, int32_t first, int32_t end, RasterColumns columns) {
  const int64_t xl = std::max<int64_t>(t.uprightLeft, columns.left);
  const int64_t xr = std::min<int64_t>(t.uprightRight, columns.right);
  if (xl >= xr) return;
  SpanRows rows;
  rows.first = FixedRow(t, first, xl, xr);
  rows.rows = end - first;
  rows.pitch = t.state->pitch;
  rows.uDown = t.u.dy;
  rows.vDown = t.v.dy;
  t.rows(t.shader, rows);
}

void DrawFixedRows(const PreparedPolygon& t, int32_t first, int32_t end, RasterColumns columns) {
  if (t.upright) {
    DrawUprightRows(t, first, end, columns);
    return;
  }
  if (!t.batch) {
    WalkRows(t, first, end, columns,
             [&](int32_t y, int64_t xl, int64_t xr) { t.span(t.shader, FixedRow(t, y, xl, xr)); });
    return;
  }
  // Spans a band's worth at a time, so that the kernel makes its fetch once for them.
  constexpr int kBatch = 16;
  SpanRow rows[kBatch];
  int count = 0;
  WalkRows(t, first, end, columns, [&](int32_t y, int64_t xl, int64_t xr) {
    rows[count++] = FixedRow(t, y, xl, xr);
    if (count == kBatch) {
      t.batch(t.shader, rows, count);
      count = 0;
    }
  });
  if (count > 0) t.batch(t.shader, rows, count);
}

bool Culled(DevCull cull, int64_t area) {
  // Screen y grows downwards: a positive area is clockwise on screen.
  if (cull == DevCull::Cw) return area > 0;
  if (cull == DevCull::Ccw) return area < 0;
  return false;
}

// The plane of an attribute in fixed point, scale units per attribute unit, about the pixel
// centre (x0, y0); false when its values could leave the 64-bit range over the guard band.
bool MakeFixed(const Plane& p, double scale, double x0, double y0, const Planes& planes, FixedPlane& out) {
  // Pixels lie within 2^17 of (x0, y0) on either axis, so values stay below 2^60 + 2 2^42 2^17.
  constexpr double kOne = static_cast<double>(int64_t{1} << kSpanBits),
                   kMaxValue = static_cast<double>(int64_t{1} << 60),
                   kMaxStep = static_cast<double>(int64_t{1} << 42);
  double base = p.At(x0, y0, planes.x0, planes.y0) * scale * kOne;
  double dx = p.dx * scale * kOne, dy = p.dy * scale * kOne;
  if (!(std::fabs(base) < kMaxValue && std::fabs(dx) < kMaxStep && std::fabs(dy) < kMaxStep)) return false;
  out.base = std::llround(base);
  out.dx = std::llround(dx);
  out.dy = std::llround(dy);
  return true;
}

}  // namespace

BlendKind ResolveBlend(const RasterState& st) {
  if (!st.blend) return BlendKind::Opaque;
  auto is = [&](DevBlend s, DevBlend d, DevBlend sa, DevBlend da) {
    return st.srcColor == uint32_t(s) && st.dstColor == uint32_t(d) && st.srcAlpha == uint32_t(sa) &&
           st.dstAlpha == uint32_t(da);
  };
  if (is(DevBlend::SrcAlpha, DevBlend::InvSrcAlpha, DevBlend::One, DevBlend::InvSrcAlpha))
    return BlendKind::Normal;
  if (is(DevBlend::SrcAlpha, DevBlend::One, DevBlend::One, DevBlend::InvSrcAlpha)) return BlendKind::Add;
  if (is(DevBlend::One, DevBlend::Zero, DevBlend::One, DevBlend::Zero)) return BlendKind::Opaque;
  return BlendKind::Generic;
}

bool PrepareTriangle(const RasterState& st, const RasterVertex& va, const RasterVertex& vb,
                     const RasterVertex& vc, PreparedPolygon& t) {
  if (st.clip.left >= st.clip.right || st.clip.top >= st.clip.bottom) return false;
  const RasterVertex* v[3] = {&va, &vb, &vc};
  int64_t fx[3], fy[3];
  for (int i = 0; i < 3; ++i) {
    if (!(std::fabs(v[i]->x) <= kGuardBand && std::fabs(v[i]->y) <= kGuardBand)) return false;
    fx[i] = Snap(v[i]->x);
    fy[i] = Snap(v[i]->y);
  }
  int64_t area2 = (fx[1] - fx[0]) * (fy[2] - fy[0]) - (fx[2] - fx[0]) * (fy[1] - fy[0]);
  if (area2 == 0 || Culled(st.cull, area2)) return false;
  // Wholly left or right of the clip: no pixel centre inside.
  if (std::max({fx[0], fx[1], fx[2]}) < st.clip.left * kSub ||
      std::min({fx[0], fx[1], fx[2]}) >= st.clip.right * kSub)
    return false;

  // Clockwise on screen.
  t.corners = 3;
  for (int i = 0; i < 3; ++i) {
    int from = area2 > 0 ? i : 2 - i;
    t.x[i] = fx[from];
    t.y[i] = fy[from];
  }
  MakeSides(t);
  t.yFirst =
      static_cast<int32_t>(std::max<int64_t>(CeilDiv(std::min({fy[0], fy[1], fy[2]}), kSub), st.clip.top));
  t.yEnd =
      static_cast<int32_t>(std::min<int64_t>(CeilDiv(std::max({fy[0], fy[1], fy[2]}), kSub), st.clip.bottom));
  if (t.yFirst >= t.yEnd) return false;
  t.state = &st;
  t.upright = false;
  t.vertex[0] = va;
  t.vertex[1] = vb;
  t.vertex[2] = vc;

  Planes p = MakePlanes(v);
  // The sampler's choice hangs on the level of detail only where the two filters differ or the
  // texture has more levels; otherwise it need not be measured.
  const bool rhoMatters =
      st.texture && (st.texture->LevelCount() > 1 || Effective(st.magFilter) != Effective(st.minFilter));
  double rho = rhoMatters ? TriangleRho(st, p, va) : 0;
  SamplerChoice sampler = st.texture ? ChooseSampler(st, rho) : SamplerChoice{};
  t.fixedPoint = !st.perspective && !(st.depthTest && st.depth) && sampler.level2Weight == 0;
  if (!t.fixedPoint) return true;

  SpanShader& sh = t.shader;
  sh = SpanShader{};
  if (st.texture && st.combine != RasterCombine::Diffuse) {
    sh.level = MakeLevel(st, sampler.level);
    sh.fetch = sampler.filter == DevFilter::Linear ? SpanFetch::Linear : SpanFetch::Point;
  }
  sh.combine = st.combine;
  sh.stage = st.stage;
  sh.blend = ResolveBlend(st);
  sh.factors = BlendFactors{st.srcColor, st.dstColor, st.srcAlpha, st.dstAlpha};
  sh.alphaPass = st.alphaPass;
  sh.alphaTest = st.alphaTest;
  sh.gouraud = !(va.r == vb.r && va.r == vc.r && va.g == vb.g && va.g == vc.g && va.b == vb.b &&
                 va.b == vc.b && va.a == vb.a && va.a == vc.a);
  sh.flat = PxPack(PxClampByte(std::lround(va.a)), PxClampByte(std::lround(va.r)),
                   PxClampByte(std::lround(va.g)), PxClampByte(std::lround(va.b)));

  // Every triangle's planes about the same pixel centre, so that triangles in one plane get the
  // same numbers.
  t.x0 = st.clip.left;
  t.y0 = st.clip.top;
  double x0 = static_cast<double>(t.x0), y0 = static_cast<double>(t.y0);
  t.u = t.v = FixedPlane{};
  for (FixedPlane& c : t.color) c = FixedPlane{};
  bool fits = true;
  if (sh.fetch != SpanFetch::None)
    fits = MakeFixed(p.plane[kU], static_cast<double>(sh.level.width), x0, y0, p, t.u) &&
           MakeFixed(p.plane[kV], static_cast<double>(sh.level.height), x0, y0, p, t.v);
  for (int k = 0; k < 4 && fits && sh.gouraud; ++k)
    fits = MakeFixed(p.plane[kR + k], 1.0, x0, y0, p, t.color[k]);
  if (!fits) {
    t.fixedPoint = false;
    return true;
  }
  bool oneTexelPerPixel = t.u.dx == int64_t{1} << kSpanBits && t.v.dx == 0;
  bool fast = st.spans != nullptr && sh.combine != RasterCombine::Generic;
  const SpanKernelSet* set = fast ? &st.spans->Pick(sh, oneTexelPerPixel) : nullptr;
  t.span = set ? set->span : &GeneralSpan;
  t.rows = set && !sh.gouraud ? set->rows : nullptr;
  t.batch = set ? set->batch : nullptr;
  return true;
}

namespace {

bool SamePlane(const FixedPlane& a, const FixedPlane& b) {
  return a.base == b.base && a.dx == b.dx && a.dy == b.dy;
}

int64_t Cross(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t cx, int64_t cy) {
  return (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
}

// Whether every side of the convex quadrilateral is upright or level: a rectangle on screen. If
// so, its columns, the same on every row, are worked out once.
bool Upright(PreparedPolygon& p) {
  for (int k = 0; k < 4; ++k) {
    int next = (k + 1) % 4;
    if (p.x[k] != p.x[next] && p.y[k] != p.y[next]) return false;
  }
  Side left(p, p.left, p.leftCount), right(p, p.right, p.rightCount);
  left.Start(p.yFirst);
  right.Start(p.yFirst);
  p.uprightLeft = left.Next(p.yFirst);
  p.uprightRight = right.Next(p.yFirst);
  return true;
}

}  // namespace

bool JoinTriangles(PreparedPolygon& p, const PreparedPolygon& q) {
  if (p.corners != 3 || q.corners != 3 || !p.fixedPoint || !q.fixedPoint || p.state != q.state ||
      p.span != q.span)
    return false;
  const SpanShader &a = p.shader, &b = q.shader;
  if (a.level.texels != b.level.texels || a.fetch != b.fetch || a.gouraud != b.gouraud || a.flat != b.flat)
    return false;
  if (!SamePlane(p.u, q.u) || !SamePlane(p.v, q.v)) return false;
  for (int k = 0; k < 4 && a.gouraud; ++k)
    if (!SamePlane(p.color[k], q.color[k])) return false;
  // An edge of p run backwards by q, and q's third corner beyond it.
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      if (p.x[i] != q.x[j1] || p.y[i] != q.y[j1] || p.x[i1] != q.x[j] || p.y[i1] != q.y[j]) continue;
      int64_t qx[4] = {p.x[i1], p.x[(i + 2) % 3], p.x[i], q.x[j2]};
      int64_t qy[4] = {p.y[i1], p.y[(i + 2) % 3], p.y[i], q.y[j2]};
      for (int k = 0; k < 4; ++k)
        if (Cross(qx[k], qy[k], qx[(k + 1) % 4], qy[(k + 1) % 4], qx[(k + 2) % 4], qy[(k + 2) % 4]) <= 0)
          return false;
      p.corners = 4;
      for (int k = 0; k < 4; ++k) {
        p.x[k] = qx[k];
        p.y[k] = qy[k];
      }
      MakeSides(p);
      p.yFirst = std::min(p.yFirst, q.yFirst);
      p.yEnd = std::max(p.yEnd, q.yEnd);
      p.upright = p.rows != nullptr && Upright(p);
      return true;
    }
  }
  return false;
}

void DrawPolygonRows(const PreparedPolygon& t, int32_t rowBegin, int32_t rowEnd, RasterColumns columns) {
  int32_t first = std::max(t.yFirst, rowBegin), end = std::min(t.yEnd, rowEnd);
  columns = ClipColumns(t.state->clip, columns);
  if (first >= end || columns.left >= columns.right) return;
  if (t.fixedPoint)
    DrawFixedRows(t, first, end, columns);
  else
    DrawFloatRows(t, first, end, columns);
}

// ---------------------------------------------------------------------------------------------
// Lines and points

namespace {

PixelInput Interpolate(const RasterState& st, const RasterVertex& a, const RasterVertex& b, double t) {
  auto lerp = [t](double p, double q) { return p + (q - p) * t; };
  double w = 1.0;
  if (st.perspective) {
    double iw = lerp(a.invW, b.invW);
    w = iw != 0 ? 1.0 / iw : 1.0;
  }
  return PixelInput{lerp(a.r, b.r) * w, lerp(a.g, b.g) * w, lerp(a.b, b.b) * w, lerp(a.a, b.a) * w,
                    lerp(a.u, b.u) * w, lerp(a.v, b.v) * w, lerp(a.z, b.z)};
}

bool Inside(const RasterState& st, int64_t x, int64_t y, int32_t rowBegin, int32_t rowEnd,
            RasterColumns columns) {
  return x >= std::max(st.clip.left, columns.left) && x < std::min(st.clip.right, columns.right) &&
         y >= std::max<int64_t>(st.clip.top, rowBegin) && y < std::min<int64_t>(st.clip.bottom, rowEnd);
}

int64_t NearestPixel(double c) { return static_cast<int64_t>(std::floor(c + 0.5)); }

bool InGuardBand(const RasterVertex& p) {
  return std::fabs(p.x) <= kGuardBand && std::fabs(p.y) <= kGuardBand;
}

}  // namespace

void LineRows(const RasterVertex& a, const RasterVertex& b, int32_t& first, int32_t& last) {
  if (!InGuardBand(a) || !InGuardBand(b)) {
    first = last = 0;
    return;
  }
  first = static_cast<int32_t>(NearestPixel(std::min(a.y, b.y)));
  last = static_cast<int32_t>(NearestPixel(std::max(a.y, b.y))) + 1;
}

void RasterLine(const RasterState& st, const RasterVertex& a, const RasterVertex& b, int32_t rowBegin,
                int32_t rowEnd, RasterColumns columns) {
  if (!InGuardBand(a) || !InGuardBand(b)) return;
  double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
  if (dx == 0 && dy == 0) return;
  bool xMajor = std::fabs(dx) >= std::fabs(dy);
  double major0 = xMajor ? a.x : a.y, major1 = xMajor ? b.x : b.y;
  double dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
  double minor0 = xMajor ? a.y : a.x;
  int64_t first = NearestPixel(major0), last = NearestPixel(major1);  // last is left out
  int64_t step = last >= first ? 1 : -1;
  // Only the part of the major axis that can reach the rows (two pixels to spare: the exact
  // test is Inside below).
  double rowLo = rowBegin - 0.5, rowHi = rowEnd - 0.5;
  if (xMajor) {
    if (dMinor == 0 && !(minor0 >= rowLo - 1 && minor0 < rowHi + 1)) return;
    if (dMinor != 0) {
      double m0 = major0 + (rowLo - minor0) / dMinor * dMajor,
             m1 = major0 + (rowHi - minor0) / dMinor * dMajor;
      rowLo = std::min(m0, m1);
      rowHi = std::max(m0, m1);
    } else {
      rowLo = -kGuardBand;
      rowHi = kGuardBand;
    }
  }
  int64_t lo = static_cast<int64_t>(std::max<double>(std::floor(rowLo) - 2, -kGuardBand - 2));
  int64_t hi = static_cast<int64_t>(std::min<double>(std::ceil(rowHi) + 2, kGuardBand + 2));
  if (step > 0) {
    first = std::max(first, lo);
    last = std::min(last, hi);
  } else {
    first = std::min(first, hi - 1);
    last = std::max(last, lo - 1);
  }
  if ((last - first) * step <= 0) return;
  double rho = 0;
  if (st.texture) {
    double len = std::fabs(dMajor);
    rho = Rho(st, (b.u - a.u) / len, (b.v - a.v) / len, 0, 0);
  }
  GeneralContext general = MakeGeneral(st, rho);
  for (int64_t m = first; m != last; m += step) {
    double t = std::clamp((static_cast<double>(m) - major0) / dMajor, 0.0, 1.0);
    int64_t n = NearestPixel(minor0 + t * dMinor);
    int64_t x = xMajor ? m : n, y = xMajor ? n : m;
    if (Inside(st, x, y, rowBegin, rowEnd, columns)) ShadePixel(general, x, y, Interpolate(st, a, b, t));
  }
}

void RasterPoint(const RasterState& st, const RasterVertex& p, int32_t rowBegin, int32_t rowEnd,
                 RasterColumns columns) {
  if (!InGuardBand(p)) return;
  int64_t x = NearestPixel(p.x), y = NearestPixel(p.y);
  if (!Inside(st, x, y, rowBegin, rowEnd, columns)) return;
  ShadePixel(MakeGeneral(st, 0), x, y, Interpolate(st, p, p, 0));
}

}  // namespace platform

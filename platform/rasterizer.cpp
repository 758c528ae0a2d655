#include "platform/rasterizer.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {
namespace {

// ---------------------------------------------------------------------------------------------
// Fixed-point helpers

constexpr int kSubBits = 8;  // vertex positions snap to 1/256 pixel
constexpr int64_t kSub = int64_t{1} << kSubBits;

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// A double as a 64-bit integer, saturated well inside the range (the value is a texel position
// or a colour in 16.16 fixed point, so the bound never matters for a drawn pixel).
int64_t ToFixed64(double value) {
  constexpr double kLimit = 1e15;
  if (!(value > -kLimit)) return static_cast<int64_t>(-kLimit);
  if (!(value < kLimit)) return static_cast<int64_t>(kLimit);
  return static_cast<int64_t>(std::floor(value));
}

// ---------------------------------------------------------------------------------------------
// Colours

uint32_t Channel(uint32_t c, int shift) { return (c >> shift) & 0xFFu; }

uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

uint32_t ClampByte(int64_t v) { return static_cast<uint32_t>(std::clamp<int64_t>(v, 0, 255)); }

uint32_t Modulate(uint32_t t, uint32_t c) {
  if (c == 0xFFFFFFFFu) return t;
  return Pack(Mul255(Channel(t, 24), Channel(c, 24)), Mul255(Channel(t, 16), Channel(c, 16)),
              Mul255(Channel(t, 8), Channel(c, 8)), Mul255(Channel(t, 0), Channel(c, 0)));
}

// Colour: diffuse + texture x diffuse, saturated; alpha: texture x diffuse.
uint32_t MultiplyAdd(uint32_t t, uint32_t c) {
  auto mad = [&](int shift) {
    return std::min(255u, Channel(c, shift) + Mul255(Channel(t, shift), Channel(c, shift)));
  };
  return Pack(Mul255(Channel(t, 24), Channel(c, 24)), mad(16), mad(8), mad(0));
}

// A sum of products of bytes (at most 255 x 255) divided by 255 with rounding.
uint32_t Mul255Sum(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// Two 8-bit lanes (bits 0-7 and 16-23) each divided by 255 with rounding.
uint32_t Div255Lanes(uint32_t x) {
  x += 0x00800080u;
  return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

uint32_t SaturateLanes(uint32_t x) {  // lanes of 0..510 to 0..255
  uint32_t over = x & 0x01000100u;
  return (x | (over - (over >> 8))) & 0x00FF00FFu;
}

// Source alpha / one minus source alpha on colour, one / one minus source alpha on alpha.
uint32_t BlendNormal(uint32_t s, uint32_t d) {
  uint32_t sa = s >> 24, ia = 255 - sa;
  if (sa == 255) return s;
  uint32_t rb = Div255Lanes((s & 0x00FF00FFu) * sa + (d & 0x00FF00FFu) * ia);
  uint32_t g = Mul255Sum(Channel(s, 8) * sa + Channel(d, 8) * ia);
  uint32_t a = sa + Mul255(d >> 24, ia);
  return (a << 24) | rb | (g << 8);
}

// Source alpha / one on colour, one / one minus source alpha on alpha.
uint32_t BlendAdd(uint32_t s, uint32_t d) {
  uint32_t sa = s >> 24;
  uint32_t rb = SaturateLanes(Div255Lanes((s & 0x00FF00FFu) * sa) + (d & 0x00FF00FFu));
  uint32_t g = std::min(255u, Mul255(Channel(s, 8), sa) + Channel(d, 8));
  uint32_t a = sa + Mul255(d >> 24, 255 - sa);
  return (a << 24) | rb | (g << 8);
}

// The factor of one channel; sc, dc are the channel's source and destination values.
uint32_t Factor(uint32_t factor, uint32_t sc, uint32_t sa, uint32_t dc, uint32_t da, bool alphaChannel) {
  switch (static_cast<DevBlend>(factor)) {
    case DevBlend::Zero:
      return 0;
    case DevBlend::One:
      return 255;
    case DevBlend::SrcColor:
      return sc;
    case DevBlend::InvSrcColor:
      return 255 - sc;
    case DevBlend::SrcAlpha:
      return sa;
    case DevBlend::InvSrcAlpha:
      return 255 - sa;
    case DevBlend::DestAlpha:
      return da;
    case DevBlend::InvDestAlpha:
      return 255 - da;
    case DevBlend::DestColor:
      return dc;
    case DevBlend::InvDestColor:
      return 255 - dc;
    case DevBlend::SrcAlphaSat:
      return alphaChannel ? 255 : std::min(sa, 255 - da);
  }
  return 0;
}

uint32_t BlendGeneric(const RasterState& st, uint32_t s, uint32_t d) {
  uint32_t sa = s >> 24, da = d >> 24;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    bool alpha = shift == 24;
    uint32_t sc = Channel(s, shift), dc = Channel(d, shift);
    uint32_t fs = Factor(alpha ? st.srcAlpha : st.srcColor, sc, sa, dc, da, alpha);
    uint32_t fd = Factor(alpha ? st.dstAlpha : st.dstColor, sc, sa, dc, da, alpha);
    out |= std::min(255u, Mul255(sc, fs) + Mul255(dc, fd)) << shift;
  }
  return out;
}

enum BlendKind { kOpaque, kNormal, kAdd, kGenericBlend };

BlendKind ResolveBlend(const RasterState& st) {
  if (!st.blend) return kOpaque;
  auto is = [&](DevBlend s, DevBlend d, DevBlend sa, DevBlend da) {
    return st.srcColor == uint32_t(s) && st.dstColor == uint32_t(d) && st.srcAlpha == uint32_t(sa) &&
           st.dstAlpha == uint32_t(da);
  };
  if (is(DevBlend::SrcAlpha, DevBlend::InvSrcAlpha, DevBlend::One, DevBlend::InvSrcAlpha)) return kNormal;
  if (is(DevBlend::SrcAlpha, DevBlend::One, DevBlend::One, DevBlend::InvSrcAlpha)) return kAdd;
  if (is(DevBlend::One, DevBlend::Zero, DevBlend::One, DevBlend::Zero)) return kOpaque;
  return kGenericBlend;
}

template <int kBlend>
inline uint32_t BlendPixel(const RasterState& st, uint32_t s, uint32_t d) {
  if constexpr (kBlend == kOpaque) return s;
  if constexpr (kBlend == kNormal) return BlendNormal(s, d);
  if constexpr (kBlend == kAdd) return BlendAdd(s, d);
  return BlendGeneric(st, s, d);
}

uint32_t BlendAny(const RasterState& st, BlendKind kind, uint32_t s, uint32_t d) {
  switch (kind) {
    case kOpaque:
      return s;
    case kNormal:
      return BlendNormal(s, d);
    case kAdd:
      return BlendAdd(s, d);
    default:
      return BlendGeneric(st, s, d);
  }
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
// Texture sampling. Texel positions are 16.16 fixed point in texels of the level.

struct Level {
  const uint32_t* texels = nullptr;
  int64_t width = 1, height = 1;
  bool powU = false, powV = false;
  DevAddress addressU = DevAddress::Wrap, addressV = DevAddress::Wrap;
};

Level MakeLevel(const RasterState& st, uint32_t index) {
  Level level;
  const DevSurface* surface = st.texture->Level(index);
  level.texels = surface->Pixels();
  level.width = surface->Width();
  level.height = surface->Height();
  level.powU = (level.width & (level.width - 1)) == 0;
  level.powV = (level.height & (level.height - 1)) == 0;
  level.addressU = st.addressU;
  level.addressV = st.addressV;
  return level;
}

inline int64_t Address(int64_t i, int64_t size, bool pow2, DevAddress mode) {
  if (mode == DevAddress::Clamp) return std::clamp<int64_t>(i, 0, size - 1);
  if (mode == DevAddress::Mirror) {
    int64_t period = FloorDiv(i, size);
    int64_t m = i - period * size;
    return (period & 1) ? size - 1 - m : m;
  }
  if (pow2) return i & (size - 1);
  int64_t m = i % size;
  return m < 0 ? m + size : m;
}

inline uint32_t Texel(const Level& l, int64_t x, int64_t y) {
  return l
      .texels[Address(y, l.height, l.powV, l.addressV) * l.width + Address(x, l.width, l.powU, l.addressU)];
}

inline uint32_t SamplePoint(const Level& l, int64_t u, int64_t v) { return Texel(l, u >> 16, v >> 16); }

inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) {  // f in 0..255
  uint32_t g = 256 - f;
  uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
  uint32_t ag = (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
  return rb | ag;
}

// The four texels around a point fully inside the level, blended with SSE2.
#if defined(__SSE2__)
inline uint32_t BilinearInside(const uint32_t* row0, const uint32_t* row1, uint32_t fx, uint32_t fy) {
  __m128i zero = _mm_setzero_si128();
  __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row0)), zero);
  __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row1)), zero);
  __m128i wy = _mm_set1_epi16(static_cast<short>(fy));
  __m128i column = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, _mm_sub_epi16(_mm_set1_epi16(256), wy)),
                                                _mm_mullo_epi16(bottom, wy)),
                                  8);
  __m128i right = _mm_unpackhi_epi64(column, column);
  __m128i wx = _mm_set1_epi16(static_cast<short>(fx));
  __m128i mixed =
      _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(column, _mm_sub_epi16(_mm_set1_epi16(256), wx)),
                                   _mm_mullo_epi16(right, wx)),
                     8);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(mixed, zero)));
}
#endif

inline uint32_t SampleLinear(const Level& l, int64_t u, int64_t v) {
  u -= 0x8000;
  v -= 0x8000;
  int64_t x0 = u >> 16, y0 = v >> 16;
  uint32_t fx = static_cast<uint32_t>((u >> 8) & 0xFF), fy = static_cast<uint32_t>((v >> 8) & 0xFF);
#if defined(__SSE2__)
  if (static_cast<uint64_t>(x0) < static_cast<uint64_t>(l.width - 1) &&
      static_cast<uint64_t>(y0) < static_cast<uint64_t>(l.height - 1)) {
    const uint32_t* row0 = l.texels + y0 * l.width + x0;
    return BilinearInside(row0, row0 + l.width, fx, fy);
  }
#endif
  int64_t ax0 = Address(x0, l.width, l.powU, l.addressU);
  int64_t ax1 = Address(x0 + 1, l.width, l.powU, l.addressU);
  const uint32_t* row0 = l.texels + Address(y0, l.height, l.powV, l.addressV) * l.width;
  const uint32_t* row1 = l.texels + Address(y0 + 1, l.height, l.powV, l.addressV) * l.width;
  return Lerp(Lerp(row0[ax0], row1[ax0], fy), Lerp(row0[ax1], row1[ax1], fy), fx);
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
  double lod = rho > 0 ? std::log2(rho) : -1.0;
  if (!(lod > 0)) {
    c.filter = Effective(st.magFilter);
    return c;
  }
  c.filter = Effective(st.minFilter);
  uint32_t last = st.texture->LevelCount() - 1;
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
  void Next() {
    q += stepQ;
    r += stepR;
    if (r >= den) {
      ++q;
      r -= den;
    }
  }
};

struct Triangle {
  double x0, y0;  // the plane origin (first vertex, snapped)
  Plane planes[kAttrCount];
  bool gouraud = false;
  uint32_t flatColor = 0;
};

// Per-span values for the fixed-point path.
struct FastSpanValues {
  int64_t u, v, du, dv;
  int64_t c[4], dc[4];  // r, g, b, a in 16.16
  uint32_t flat;
};

struct FastContext {
  const RasterState* st;
  Level level;
  bool multiplyAdd;
  bool allPass;  // no alpha test
};

inline uint32_t ColorFrom(const int64_t c[4]) {
  return Pack(ClampByte(c[3] >> 16), ClampByte(c[0] >> 16), ClampByte(c[1] >> 16), ClampByte(c[2] >> 16));
}

enum TexKind { kNoTex, kPointTex, kLinearTex };

#if defined(__SSE2__)
// Four pixels at a time in 16-bit lanes; the same arithmetic as the one-pixel functions.
struct Simd {
  static __m128i Div255(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
  }
  static __m128i AlphaOf(__m128i px16) {  // each pixel's alpha in its four lanes
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, 0xFF), 0xFF);
  }
  static __m128i AlphaLanes() { return _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0); }
  // Texture x diffuse, or diffuse + texture x diffuse on the colour with texture x diffuse on alpha.
  static __m128i Combine(__m128i t, __m128i c, bool multiplyAdd) {
    __m128i m = Div255(_mm_mullo_epi16(t, c));
    if (!multiplyAdd) return m;
    __m128i mad = _mm_min_epi16(_mm_add_epi16(c, m), _mm_set1_epi16(255));
    __m128i alpha = AlphaLanes();
    return _mm_or_si128(_mm_and_si128(alpha, m), _mm_andnot_si128(alpha, mad));
  }
  template <int kBlend>
  static __m128i Blend(__m128i s, __m128i d) {
    if constexpr (kBlend == kOpaque) return s;
    __m128i alpha = AlphaLanes(), all = _mm_set1_epi16(255);
    __m128i sa = AlphaOf(s), ia = _mm_sub_epi16(all, sa);
    __m128i fs = _mm_or_si128(_mm_andnot_si128(alpha, sa), _mm_and_si128(alpha, all));  // alpha: one
    if constexpr (kBlend == kNormal) {
      return Div255(_mm_add_epi16(_mm_mullo_epi16(s, fs), _mm_mullo_epi16(d, ia)));
    } else {
      __m128i fd = _mm_or_si128(_mm_andnot_si128(alpha, all), _mm_and_si128(alpha, ia));
      __m128i sum = _mm_add_epi16(Div255(_mm_mullo_epi16(s, fs)), Div255(_mm_mullo_epi16(d, fd)));
      return _mm_min_epi16(sum, all);
    }
  }
  template <int kBlend>
  static void Pixels4(const uint32_t* texel, const uint32_t* diffuse, bool textured, bool multiplyAdd,
                      uint32_t* dst) {
    __m128i zero = _mm_setzero_si128();
    __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(diffuse));
    __m128i s = c;
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    __m128i c0 = _mm_unpacklo_epi8(c, zero), c1 = _mm_unpackhi_epi8(c, zero);
    __m128i s0 = c0, s1 = c1;
    if (textured) {
      __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texel));
      s0 = Combine(_mm_unpacklo_epi8(t, zero), c0, multiplyAdd);
      s1 = Combine(_mm_unpackhi_epi8(t, zero), c1, multiplyAdd);
      s = _mm_packus_epi16(s0, s1);
    }
    if constexpr (kBlend != kOpaque) {
      // Wholly transparent source pixels leave the destination as it is.
      if (kBlend == kNormal || kBlend == kAdd) {
        __m128i alphaBytes = _mm_and_si128(s, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphaBytes, zero)) == 0xFFFF) return;
      }
      s0 = Blend<kBlend>(s0, _mm_unpacklo_epi8(d, zero));
      s1 = Blend<kBlend>(s1, _mm_unpackhi_epi8(d, zero));
      s = _mm_packus_epi16(s0, s1);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), s);
  }
};
#endif

template <int kTex, int kBlend, bool kGouraud>
void FastSpan(const FastContext& f, uint32_t* dst, int64_t n, FastSpanValues s) {
  const RasterState& st = *f.st;
  // A point-sampled span whose first and last texels lie inside needs no addressing in between.
  bool inside = false;
  if constexpr (kTex == kPointTex) {
    auto fits = [](int64_t c, int64_t size) { return c >= 0 && (c >> 16) < size; };
    int64_t uEnd = s.u + s.du * (n - 1), vEnd = s.v + s.dv * (n - 1);
    inside = fits(s.u, f.level.width) && fits(uEnd, f.level.width) && fits(s.v, f.level.height) &&
             fits(vEnd, f.level.height);
  }
  const uint32_t* texels = f.level.texels;
  const int64_t pitch = f.level.width;
  auto next = [&](uint32_t& diffuse, uint32_t& texel) {
    diffuse = kGouraud ? ColorFrom(s.c) : s.flat;
    if constexpr (kTex != kNoTex) {
      if (kTex == kPointTex && inside)
        texel = texels[(s.v >> 16) * pitch + (s.u >> 16)];
      else
        texel = kTex == kPointTex ? SamplePoint(f.level, s.u, s.v) : SampleLinear(f.level, s.u, s.v);
      s.u += s.du;
      s.v += s.dv;
    }
    if constexpr (kGouraud) {
      for (int k = 0; k < 4; ++k) s.c[k] += s.dc[k];
    }
  };
  int64_t i = 0;
#if defined(__SSE2__)
  if constexpr (kBlend != kGenericBlend) {
    if (f.allPass) {
      alignas(16) uint32_t texel[4] = {}, diffuse[4];
      for (; i + 4 <= n; i += 4) {
        for (int k = 0; k < 4; ++k) next(diffuse[k], texel[k]);
        Simd::Pixels4<kBlend>(texel, diffuse, kTex != kNoTex, f.multiplyAdd, dst + i);
      }
    }
  }
#endif
  for (; i < n; ++i) {
    uint32_t diffuse, texel = 0;
    next(diffuse, texel);
    uint32_t src = diffuse;
    if constexpr (kTex != kNoTex)
      src = f.multiplyAdd ? MultiplyAdd(texel, diffuse) : Modulate(texel, diffuse);
    if (!st.alphaPass[src >> 24]) continue;
    dst[i] = BlendPixel<kBlend>(st, src, dst[i]);
  }
}

using FastSpanFn = void (*)(const FastContext&, uint32_t*, int64_t, FastSpanValues);

template <int kTex, int kBlend>
FastSpanFn PickGouraud(bool gouraud) {
  return gouraud ? &FastSpan<kTex, kBlend, true> : &FastSpan<kTex, kBlend, false>;
}

template <int kTex>
FastSpanFn PickBlend(BlendKind blend, bool gouraud) {
  switch (blend) {
    case kOpaque:
      return PickGouraud<kTex, kOpaque>(gouraud);
    case kNormal:
      return PickGouraud<kTex, kNormal>(gouraud);
    case kAdd:
      return PickGouraud<kTex, kAdd>(gouraud);
    default:
      return PickGouraud<kTex, kGenericBlend>(gouraud);
  }
}

FastSpanFn PickSpan(TexKind tex, BlendKind blend, bool gouraud) {
  switch (tex) {
    case kNoTex:
      return PickBlend<kNoTex>(blend, gouraud);
    case kPointTex:
      return PickBlend<kPointTex>(blend, gouraud);
    default:
      return PickBlend<kLinearTex>(blend, gouraud);
  }
}

// ---------------------------------------------------------------------------------------------
// The general per-pixel path: perspective, depth, any stage set-up, trilinear filtering.

struct PixelInput {
  double r, g, b, a, u, v, z;
};

uint32_t StageArg(uint32_t arg, uint32_t texel, uint32_t diffuse) {
  switch (static_cast<DevTexArg>(arg & 0xF)) {
    case DevTexArg::Texture:
      return texel;
    default:
      return diffuse;  // Diffuse, and Current, which is the diffuse colour at stage 0
  }
}

uint32_t StageOp(uint32_t op, uint32_t a0, uint32_t a1, uint32_t a2, int shift, uint32_t diffuse) {
  uint32_t c0 = Channel(a0, shift), c1 = Channel(a1, shift), c2 = Channel(a2, shift);
  switch (static_cast<DevTexOp>(op)) {
    case DevTexOp::SelectArg1:
      return c1;
    case DevTexOp::Modulate:
      return Mul255(c1, c2);
    case DevTexOp::MultiplyAdd:
      return std::min(255u, c0 + Mul255(c1, c2));
    default:
      return Channel(diffuse, shift);  // a disabled stage passes the diffuse colour on
  }
}

uint32_t CombineGeneric(const RasterStage& s, uint32_t texel, uint32_t diffuse) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8)
    out |= StageOp(s.colorOp, StageArg(s.colorArg0, texel, diffuse), StageArg(s.colorArg1, texel, diffuse),
                   StageArg(s.colorArg2, texel, diffuse), shift, diffuse)
           << shift;
  out |= StageOp(s.alphaOp, StageArg(s.alphaArg0, texel, diffuse), StageArg(s.alphaArg1, texel, diffuse),
                 StageArg(s.alphaArg2, texel, diffuse), 24, diffuse)
         << 24;
  return out;
}

uint32_t Combine(const RasterState& st, uint32_t texel, uint32_t diffuse) {
  switch (st.combine) {
    case RasterCombine::Diffuse:
      return diffuse;
    case RasterCombine::Modulate:
      return Modulate(texel, diffuse);
    case RasterCombine::MultiplyAdd:
      return MultiplyAdd(texel, diffuse);
    default:
      return CombineGeneric(st.stage, texel, diffuse);
  }
}

struct GeneralContext {
  const RasterState* st;
  BlendKind blend;
  SamplerChoice sampler;
  Level level, level2;
};

uint32_t SampleAt(const GeneralContext& g, double u, double v) {
  auto fetch = [&](const Level& l) {
    int64_t fu = ToFixed64(u * static_cast<double>(l.width) * 65536.0);
    int64_t fv = ToFixed64(v * static_cast<double>(l.height) * 65536.0);
    return g.sampler.filter == DevFilter::Linear ? SampleLinear(l, fu, fv) : SamplePoint(l, fu, fv);
  };
  uint32_t t = fetch(g.level);
  if (g.sampler.level2Weight != 0) t = Lerp(t, fetch(g.level2), g.sampler.level2Weight);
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
  uint32_t diffuse = Pack(ClampByte(std::lround(in.a)), ClampByte(std::lround(in.r)),
                          ClampByte(std::lround(in.g)), ClampByte(std::lround(in.b)));
  uint32_t texel = 0xFFFFFFFFu;
  if (st.texture) texel = SampleAt(g, in.u, in.v);
  uint32_t src = Combine(st, texel, diffuse);
  if (!st.alphaPass[src >> 24]) return;
  uint32_t* dst = st.color + y * st.pitch + x;
  *dst = BlendAny(st, g.blend, src, *dst);
  if (depth && st.depthWrite) *depth = z;
}

GeneralContext MakeGeneral(const RasterState& st, double rho) {
  GeneralContext g;
  g.st = &st;
  g.blend = ResolveBlend(st);
  if (st.texture) {
    g.sampler = ChooseSampler(st, rho);
    g.level = MakeLevel(st, g.sampler.level);
    g.level2 = MakeLevel(st, g.sampler.level2);
  }
  return g;
}

// Texels of level 0 per pixel, from the screen-space derivatives of u and v.
double Rho(const RasterState& st, double dudx, double dvdx, double dudy, double dvdy) {
  if (!st.texture) return 0;
  double w = st.texture->Width(), h = st.texture->Height();
  double rx = std::hypot(dudx * w, dvdx * h), ry = std::hypot(dudy * w, dvdy * h);
  return std::max(rx, ry);
}

bool FastPathFits(const RasterState& st, const SamplerChoice& sampler) {
  if (st.perspective || (st.depthTest && st.depth)) return false;
  if (st.combine == RasterCombine::Generic) return false;
  if (!st.texture) return true;
  if (sampler.level2Weight != 0) return false;
  auto plain = [](DevAddress a) { return a == DevAddress::Wrap || a == DevAddress::Clamp; };
  return plain(st.addressU) && plain(st.addressV);
}

bool Culled(DevCull cull, double area) {
  // Screen y grows downwards: a positive area is clockwise on screen.
  if (cull == DevCull::Cw) return area > 0;
  if (cull == DevCull::Ccw) return area < 0;
  return false;
}

}  // namespace

void RasterTriangle(const RasterState& st, const RasterVertex& va, const RasterVertex& vb,
                    const RasterVertex& vc) {
  if (st.clip.left >= st.clip.right || st.clip.top >= st.clip.bottom) return;
  const RasterVertex* v[3] = {&va, &vb, &vc};
  int64_t fx[3], fy[3];
  for (int i = 0; i < 3; ++i) {
    if (!(std::fabs(v[i]->x) <= kGuardBand && std::fabs(v[i]->y) <= kGuardBand)) return;
    fx[i] = std::llrint(v[i]->x * static_cast<float>(kSub));
    fy[i] = std::llrint(v[i]->y * static_cast<float>(kSub));
  }
  int64_t area2 = (fx[1] - fx[0]) * (fy[2] - fy[0]) - (fx[2] - fx[0]) * (fy[1] - fy[0]);
  if (area2 == 0 || Culled(st.cull, static_cast<double>(area2))) return;

  // Attribute planes over the snapped positions.
  Triangle tri;
  double sx[3], sy[3];
  for (int i = 0; i < 3; ++i) {
    sx[i] = static_cast<double>(fx[i]) / kSub;
    sy[i] = static_cast<double>(fy[i]) / kSub;
  }
  double area = static_cast<double>(area2) / (kSub * kSub);
  tri.x0 = sx[0];
  tri.y0 = sy[0];
  for (int k = 0; k < kAttrCount; ++k) {
    double a0 = AttrOf(*v[0], k), a1 = AttrOf(*v[1], k), a2 = AttrOf(*v[2], k);
    Plane& p = tri.planes[k];
    p.base = a0;
    p.dx = ((a1 - a0) * (sy[2] - sy[0]) - (a2 - a0) * (sy[1] - sy[0])) / area;
    p.dy = ((a2 - a0) * (sx[1] - sx[0]) - (a1 - a0) * (sx[2] - sx[0])) / area;
  }
  tri.gouraud = !(va.r == vb.r && va.r == vc.r && va.g == vb.g && va.g == vc.g && va.b == vb.b &&
                  va.b == vc.b && va.a == vb.a && va.a == vc.a);
  tri.flatColor = Pack(ClampByte(std::lround(va.a)), ClampByte(std::lround(va.r)),
                       ClampByte(std::lround(va.g)), ClampByte(std::lround(va.b)));

  // Sampler choice from the derivatives of u and v (at the first vertex for perspective draws).
  double dudx = tri.planes[kU].dx, dudy = tri.planes[kU].dy;
  double dvdx = tri.planes[kV].dx, dvdy = tri.planes[kV].dy;
  if (st.perspective) {
    double w = 1.0 / va.invW;
    const Plane& pw = tri.planes[kW];
    dudx = (dudx - va.u * pw.dx) * w;
    dudy = (dudy - va.u * pw.dy) * w;
    dvdx = (dvdx - va.v * pw.dx) * w;
    dvdy = (dvdy - va.v * pw.dy) * w;
  }
  GeneralContext general = MakeGeneral(st, Rho(st, dudx, dvdx, dudy, dvdy));
  bool fast = FastPathFits(st, general.sampler);
  FastContext fctx{&st, general.level, st.combine == RasterCombine::MultiplyAdd, !st.alphaTest};
  FastSpanFn span = nullptr;
  if (fast) {
    TexKind tex =
        !st.texture ? kNoTex : (general.sampler.filter == DevFilter::Linear ? kLinearTex : kPointTex);
    span = PickSpan(tex, general.blend, tri.gouraud);
  }
  double texW = static_cast<double>(general.level.width) * 65536.0;
  double texH = static_cast<double>(general.level.height) * 65536.0;

  // Sort by y: top, middle, bottom.
  int order[3] = {0, 1, 2};
  std::sort(order, order + 3, [&](int a, int b) { return fy[a] < fy[b] || (fy[a] == fy[b] && a < b); });
  int64_t ax = fx[order[0]], ay = fy[order[0]], bx = fx[order[1]], by = fy[order[1]];
  int64_t cx = fx[order[2]], cy = fy[order[2]];
  int64_t cross = (cx - ax) * (by - ay) - (bx - ax) * (cy - ay);
  bool longLeft = cross < 0;  // the middle vertex lies right of the long edge

  int64_t yFirst = std::max<int64_t>(CeilDiv(ay, kSub), st.clip.top);
  int64_t yEnd = std::min<int64_t>(CeilDiv(cy, kSub), st.clip.bottom);
  int64_t yMid = CeilDiv(by, kSub);
  if (yFirst >= yEnd) return;

  Edge longEdge, shortEdge;
  longEdge.Start(ax, ay, cx, cy, yFirst);
  bool upper = yFirst < yMid;
  if (upper)
    shortEdge.Start(ax, ay, bx, by, yFirst);
  else
    shortEdge.Start(bx, by, cx, cy, yFirst);

  for (int64_t y = yFirst; y < yEnd; ++y) {
    if (upper && y >= yMid) {
      upper = false;
      shortEdge.Start(bx, by, cx, cy, y);
    }
    int64_t xl = longLeft ? longEdge.Ceil() : shortEdge.Ceil();
    int64_t xr = longLeft ? shortEdge.Ceil() : longEdge.Ceil();
    longEdge.Next();
    shortEdge.Next();
    xl = std::max<int64_t>(xl, st.clip.left);
    xr = std::min<int64_t>(xr, st.clip.right);
    if (xl >= xr) continue;
    double px = static_cast<double>(xl), py = static_cast<double>(y);
    if (fast) {
      FastSpanValues s{};
      s.flat = tri.flatColor;
      s.u = ToFixed64(tri.planes[kU].At(px, py, tri.x0, tri.y0) * texW);
      s.v = ToFixed64(tri.planes[kV].At(px, py, tri.x0, tri.y0) * texH);
      s.du = ToFixed64(tri.planes[kU].dx * texW);
      s.dv = ToFixed64(tri.planes[kV].dx * texH);
      for (int k = 0; k < 4 && tri.gouraud; ++k) {
        s.c[k] = ToFixed64(tri.planes[k].At(px, py, tri.x0, tri.y0) * 65536.0 + 32768.0);
        s.dc[k] = ToFixed64(std::clamp(tri.planes[k].dx, -16384.0, 16384.0) * 65536.0);
      }
      span(fctx, st.color + y * st.pitch + xl, xr - xl, s);
      continue;
    }
    for (int64_t x = xl; x < xr; ++x) {
      double qx = static_cast<double>(x);
      double at[kAttrCount];
      for (int k = 0; k < kAttrCount; ++k) at[k] = tri.planes[k].At(qx, py, tri.x0, tri.y0);
      double w = st.perspective && at[kW] != 0 ? 1.0 / at[kW] : 1.0;
      PixelInput in{at[kR] * w, at[kG] * w, at[kB] * w, at[kA] * w, at[kU] * w, at[kV] * w, at[kZ]};
      ShadePixel(general, x, y, in);
    }
  }
}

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

bool Inside(const RasterState& st, int64_t x, int64_t y) {
  return x >= st.clip.left && x < st.clip.right && y >= st.clip.top && y < st.clip.bottom;
}

int64_t NearestPixel(double c) { return static_cast<int64_t>(std::floor(c + 0.5)); }

}  // namespace

void RasterLine(const RasterState& st, const RasterVertex& a, const RasterVertex& b) {
  for (const RasterVertex* p : {&a, &b})
    if (!(std::fabs(p->x) <= kGuardBand && std::fabs(p->y) <= kGuardBand)) return;
  double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
  if (dx == 0 && dy == 0) return;
  bool xMajor = std::fabs(dx) >= std::fabs(dy);
  double major0 = xMajor ? a.x : a.y, major1 = xMajor ? b.x : b.y;
  double dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
  double minor0 = xMajor ? a.y : a.x;
  int64_t first = NearestPixel(major0), last = NearestPixel(major1);  // last is left out
  int64_t step = last >= first ? 1 : -1;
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
    if (Inside(st, x, y)) ShadePixel(general, x, y, Interpolate(st, a, b, t));
  }
}

void RasterPoint(const RasterState& st, const RasterVertex& p) {
  if (!(std::fabs(p.x) <= kGuardBand && std::fabs(p.y) <= kGuardBand)) return;
  int64_t x = NearestPixel(p.x), y = NearestPixel(p.y);
  if (!Inside(st, x, y)) return;
  ShadePixel(MakeGeneral(st, 0), x, y, Interpolate(st, p, p, 0));
}

}  // namespace platform

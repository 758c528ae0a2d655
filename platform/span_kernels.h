#pragma once
// The fast spans, written once over a vector type V that holds V::kPixels pixels. Included only
// by raster_spans_sse2.cpp, raster_spans_avx2.cpp, raster_spans_avx512.cpp and raster_spans_portable.cpp,
// each with its own V and its own compiler flags; everything here has internal linkage so that they never
// meet at link time.
//
// V provides, over Px (kPixels pixels, a byte per channel, or a 32-bit number per pixel) and W
// (half the pixels, 16 bits per channel): Load, Store, LoadFirst and StoreFirst (the first count
// pixels), Splat, Lo, Hi, Pack, Splat16, Add, Sub, Mul (low 16 bits), Min (lanes up to 32767), Shr8,
// Div255 (rounded, exact for lanes up to 65407, where x + 128 still fits 16 bits; the spans
// pass it at most 255 * 255), AlphaOf (each pixel's alpha in its four lanes), AlphaLanes
// (all ones in the alpha lanes), Select (mask ? a : b, bitwise), AlphaIs (bit k set when pixel k
// has the given alpha; all set is kAllPixels), Weight (a weight f of 0..255 in every lane, in the
// form Lerp takes) and Lerp (a and b mixed by weight f: (a (256 - f) + b f + 128) >> 8, exactly).
// With kGather it also provides, on 32-bit numbers, Ramp (0, 1, 2, ...), Add32, Mul32, Shr32
// (arithmetic), And32, Min32, Max32, Greater32 (all ones where a > b), Gather (texels at indices) and Weights
// (byte 2 of each lane as that pixel's weight in its four channels, halves as Lo and Hi); with kPermute,
// Permute2 (lanes of two vectors picked by index) and GatherPairs (the texels at indices and the ones after
// them, a pair at a time).
#include <algorithm>
#include <cstring>
#include <type_traits>

#include "platform/raster_spans.h"

#define QUORIN_INLINE inline __attribute__((always_inline))
#define QUORIN_INLINE_LAMBDA __attribute__((always_inline))

namespace platform {
namespace {  // NOLINT(google-build-namespaces): see the file comment

template <class V>
struct alignas(32) Block {
  uint32_t px[V::kPixels];
};

// ---------------------------------------------------------------------------------------------
// Texel fetch: the filtered texels of count pixels from pixel i of the span on (count is
// kPixels but at the span's end; the rest of the block is then undefined).

// No texture: nothing to fetch.
template <class V>
struct NoFetch {
  NoFetch(const SpanShader&, const SpanRow&) {}
  QUORIN_INLINE typename V::Px Get(int64_t, int) const { return V::Splat(0xFFFFFFFFu); }
};

// Stepped positions in V's 32-bit lanes: the whole part (at + k step) >> 24 for the pixels k of a
// block, without 64-bit lanes, and its low bits, whose byte 2 is the fraction. Whole parts are
// split off at the block's first pixel, so that only low + k step, below 2^31, is summed in the
// lanes.
template <class V>
struct LaneSteps {
  // The positions of pixels 0..n - 1 of a span fit the lanes.
  static bool Fit(int64_t at, int64_t step, int64_t n) {
    constexpr int64_t kLimit = int64_t{1} << 52;
    int64_t last = at + step * (n - 1), stepLimit = (int64_t{1} << 30) / V::kPixels;
    return step > -stepLimit && step < stepLimit && at > -kLimit && at < kLimit && last > -kLimit &&
           last < kLimit;
  }
  // k step for the pixels k of a block, made once per span.
  QUORIN_INLINE static typename V::Px Steps(int64_t step) {
    return V::Mul32(V::Ramp(), V::Splat(static_cast<uint32_t>(step)));
  }
  QUORIN_INLINE static typename V::Px Whole(int64_t at, typename V::Px steps, typename V::Px& low) {
    low = V::Add32(V::Splat(static_cast<uint32_t>(at & 0xFFFFFF)), steps);
    return V::Add32(V::Splat(static_cast<uint32_t>(at >> 24)), V::Shr32(low, 24));
  }
  // Texel coordinates outside the level brought inside as PxAddress does, where lanes can.
  static bool CanAddress(DevAddress mode, bool pow2) {
    return mode == DevAddress::Clamp || (mode == DevAddress::Wrap && pow2);
  }
  QUORIN_INLINE static typename V::Px Address(typename V::Px c, int64_t size, DevAddress mode) {
    typename V::Px last = V::Splat(static_cast<uint32_t>(size - 1));
    if (mode == DevAddress::Clamp) return V::Min32(V::Max32(c, V::Splat(0)), last);
    return V::And32(c, last);
  }
};

// How a block of pixels at any step gets its texels: in V's lanes or one by one, the positions
// taken as they are (all inside the level) or addressed.
enum class BlockFetch : uint8_t { InsideLanes, AddressedLanes, Inside, Addressed };

// Texel positions stepped at any step: the span's start and steps, and whether V's lanes can take
// the positions. A pixel's texels lie inside the level when its position, moved by a shift (half a
// texel back for bilinear pairs), lies within the level less a margin of whole texels at the far
// end (1 for bilinear pairs).
template <class V>
struct SteppedFetch {
  TexelLevel l;
  int64_t u0 = 0, v0 = 0, du, dv;
  int64_t shift;
  int64_t uInside = 0, vInside = 0;   // pixel 0's moved position, rounded as SpanTexel does
  uint64_t uEnd, vEnd;                // moved positions inside the level lie in 0..end - 1
  bool canAddress;                    // the lanes can address positions outside the level
  bool addressIsCheap;                // addressing in the lanes costs less than knowing it is not needed
  bool lanes = false;                 // the positions fit V's 32-bit lanes
  bool addressLanes = false;          // and the lanes can address positions outside the level
  bool alwaysAddress = false;         // and addressing costs less than knowing it is not needed
  typename V::Px stepsU{}, stepsV{};  // LaneSteps' k du and k dv

  SteppedFetch(const SpanShader& sh, const SpanRow& row, int64_t moved, int64_t margin, bool cheap)
      : l(sh.level), du(row.du), dv(row.dv), shift(moved), addressIsCheap(cheap) {
    uEnd = static_cast<uint64_t>(l.width - margin) << kSpanBits;
    vEnd = static_cast<uint64_t>(l.height - margin) << kSpanBits;
    canAddress = LaneSteps<V>::CanAddress(l.addressU, l.powU) && LaneSteps<V>::CanAddress(l.addressV, l.powV);
    if constexpr (V::kGather) {
      stepsU = LaneSteps<V>::Steps(du);
      stepsV = LaneSteps<V>::Steps(dv);
    }
    Move(row);
  }
  // Moves to another span of the same steps.
  QUORIN_INLINE void Move(const SpanRow& row) {
    constexpr int64_t kRound = int64_t{1} << (kSpanBits - 17);
    u0 = row.u;
    v0 = row.v;
    uInside = u0 + shift + kRound;
    vInside = v0 + shift + kRound;
    lanes = V::kGather && LaneSteps<V>::Fit(u0, du, row.count) && LaneSteps<V>::Fit(v0, dv, row.count);
    addressLanes = lanes && canAddress;
    alwaysAddress = addressLanes && addressIsCheap;
  }
  // Whether the texels of pixels i..i + count - 1 all lie inside the level: the positions step
  // evenly, so the first pixel's and the last one's tell.
  QUORIN_INLINE bool Inside(int64_t i, int count) const {
    int64_t u = uInside + i * du, v = vInside + i * dv, steps = count - 1;
    return static_cast<uint64_t>(u) < uEnd && static_cast<uint64_t>(u + steps * du) < uEnd &&
           static_cast<uint64_t>(v) < vEnd && static_cast<uint64_t>(v + steps * dv) < vEnd;
  }
  QUORIN_INLINE BlockFetch How(int64_t i, int count) const {
    if (alwaysAddress) return BlockFetch::AddressedLanes;
    bool inside = Inside(i, count);
    if (lanes && inside && count == V::kPixels) return BlockFetch::InsideLanes;
    if (addressLanes) return BlockFetch::AddressedLanes;
    return inside ? BlockFetch::Inside : BlockFetch::Addressed;
  }
};

// Point sampling at any step.
template <class V>
struct PointFetch {
  SteppedFetch<V> s;

  // Clamping or wrapping a block's positions in the lanes takes four instructions.
  PointFetch(const SpanShader& sh, const SpanRow& row) : s(sh, row, 0, 0, true) {}
  QUORIN_INLINE typename V::Px Get(int64_t i, int count) const {
    const TexelLevel& l = s.l;
    int64_t u = s.u0 + i * s.du, v = s.v0 + i * s.dv;
    BlockFetch how = s.How(i, count);
    if constexpr (V::kGather) {
      if (how == BlockFetch::InsideLanes || how == BlockFetch::AddressedLanes) {
        constexpr int64_t kRound = int64_t{1} << (kSpanBits - 17);
        typename V::Px low;
        typename V::Px x = LaneSteps<V>::Whole(u + kRound, s.stepsU, low);
        typename V::Px y = LaneSteps<V>::Whole(v + kRound, s.stepsV, low);
        if (how == BlockFetch::AddressedLanes) {
          x = LaneSteps<V>::Address(x, l.width, l.addressU);
          y = LaneSteps<V>::Address(y, l.height, l.addressV);
        }
        return V::Gather(l.texels, V::Add32(V::Mul32(y, V::Splat(static_cast<uint32_t>(l.width))), x));
      }
    }
    Block<V> b{};
    for (int k = 0; k < count; ++k, u += s.du, v += s.dv) {
      int64_t su = SpanTexel(u), sv = SpanTexel(v);
      b.px[k] =
          how == BlockFetch::Inside ? l.texels[(sv >> 16) * l.width + (su >> 16)] : PxSamplePoint(l, su, sv);
    }
    return V::Load(b.px);
  }
};

// Bilinear filtering at any step: a pixel's four texels lie inside the level when its position
// half a texel back does, with a margin of one texel.
template <class V>
struct LinearFetch {
  SteppedFetch<V> s;
  bool clampedPairs;  // clamped columns are read in pairs too (see ClampedPairs)

  // Texels inside the level are read a pair at a time, in half the reads that addressing takes.
  LinearFetch(const SpanShader& sh, const SpanRow& row)
      : s(sh, row, -(int64_t{1} << (kSpanBits - 1)), 1, false),
        clampedPairs(s.l.addressU == DevAddress::Clamp && s.l.width >= 2) {}
  // The texels of columns x and x + 1, clamped, in the rows that start at texels ra and rb. Both
  // columns lie in the pair read from x clamped to 0..width - 2: where x lay left of that, clamping
  // gives the pair's first texel twice; where it lay right of it, the second twice. At a turned
  // sprite's edges most blocks have such pixels, and this takes half the reads of addressing each
  // column on its own.
  QUORIN_INLINE void ClampedPairs(typename V::Px x, typename V::Px ra, typename V::Px rb, typename V::Px& t00,
                                  typename V::Px& t10, typename V::Px& t01, typename V::Px& t11) const {
    const typename V::Px from =
        V::Min32(V::Max32(x, V::Splat(0)), V::Splat(static_cast<uint32_t>(s.l.width - 2)));
    V::GatherPairs(s.l.texels, V::Add32(ra, from), t00, t10);
    V::GatherPairs(s.l.texels, V::Add32(rb, from), t01, t11);
    const typename V::Px left = V::Greater32(from, x), right = V::Greater32(x, from);
    t10 = V::Select(left, t00, t10);
    t11 = V::Select(left, t01, t11);
    t00 = V::Select(right, t10, t00);
    t01 = V::Select(right, t11, t01);
  }
  QUORIN_INLINE typename V::Px Get(int64_t i, int count) const {
    typename V::W lo, hi;
    Halves(i, count, lo, hi);
    return V::Pack(lo, hi);
  }
  QUORIN_INLINE void Halves(int64_t i, int count, typename V::W& lo, typename V::W& hi) const {
    const TexelLevel& l = s.l;
    int64_t u = s.u0 + i * s.du, v = s.v0 + i * s.dv;
    BlockFetch how = s.How(i, count);
    if constexpr (V::kGather) {
      if (how == BlockFetch::InsideLanes || how == BlockFetch::AddressedLanes) {
        // Half a texel back, to the pair of texels around the position, as PxBilinearAt does.
        constexpr int64_t kShift = (int64_t{1} << (kSpanBits - 17)) - (int64_t{1} << (kSpanBits - 1));
        typename V::Px lowX, lowY;
        typename V::Px x = LaneSteps<V>::Whole(u + kShift, s.stepsU, lowX);
        typename V::Px y = LaneSteps<V>::Whole(v + kShift, s.stepsV, lowY);
        uint32_t width = static_cast<uint32_t>(l.width);
        typename V::Px t00, t10, t01, t11;
        if (how == BlockFetch::InsideLanes) {
          // Each pixel's two texels of a row lie side by side: read as one pair.
          typename V::Px at = V::Add32(V::Mul32(y, V::Splat(width)), x);
          V::GatherPairs(l.texels, at, t00, t10);
          V::GatherPairs(l.texels + width, at, t01, t11);
        } else {
          typename V::Px one = V::Splat(1);
          typename V::Px ra = V::Mul32(LaneSteps<V>::Address(y, l.height, l.addressV), V::Splat(width));
          typename V::Px rb =
              V::Mul32(LaneSteps<V>::Address(V::Add32(y, one), l.height, l.addressV), V::Splat(width));
          if (clampedPairs) {
            ClampedPairs(x, ra, rb, t00, t10, t01, t11);
          } else {
            typename V::Px xa = LaneSteps<V>::Address(x, l.width, l.addressU);
            typename V::Px xb = LaneSteps<V>::Address(V::Add32(x, one), l.width, l.addressU);
            t00 = V::Gather(l.texels, V::Add32(ra, xa));
            t10 = V::Gather(l.texels, V::Add32(ra, xb));
            t01 = V::Gather(l.texels, V::Add32(rb, xa));
            t11 = V::Gather(l.texels, V::Add32(rb, xb));
          }
        }
        typename V::W fxLo, fxHi, fyLo, fyHi;
        V::Weights(lowX, fxLo, fxHi);
        V::Weights(lowY, fyLo, fyHi);
        lo = V::Lerp(V::Lerp(V::Lo(t00), V::Lo(t01), fyLo), V::Lerp(V::Lo(t10), V::Lo(t11), fyLo), fxLo);
        hi = V::Lerp(V::Lerp(V::Hi(t00), V::Hi(t01), fyHi), V::Lerp(V::Hi(t10), V::Hi(t11), fyHi), fxHi);
        return;
      }
    }
    Block<V> b{};
    for (int k = 0; k < count; ++k, u += s.du, v += s.dv) {
      if (how == BlockFetch::Inside) {
        Bilinear w = PxBilinearAt(SpanTexel(u), SpanTexel(v));
        const uint32_t* t = l.texels + w.y0 * l.width + w.x0;
        b.px[k] = PxBilinearOf(t[0], t[1], t[l.width], t[l.width + 1], w.fx, w.fy);
      } else {
        b.px[k] = PxSampleLinear(l, SpanTexel(u), SpanTexel(v));
      }
    }
    lo = V::Lo(V::Load(b.px));
    hi = V::Hi(V::Load(b.px));
  }
};

// A span along a row (vertical step 0) at a step below two texels a pixel, point sampled or
// filtered: every pixel reads the same one or two texel rows, and a block's texels lie within a
// window of 2 kPixels consecutive columns. The window is read whole, filtered down the columns
// once (the weight down is the same for every pixel), and each pixel's texels picked from it by
// lane. Columns are clamped in the lanes; other addressing takes the window only for blocks that
// need none and otherwise samples pixel by pixel.
template <class V, bool kLinear>
struct WindowFetch {
  // Half a texel back when filtering, to the pair of texels around the position, as PxBilinearAt
  // does.
  static constexpr int64_t kShift =
      (int64_t{1} << (kSpanBits - 17)) - (kLinear ? int64_t{1} << (kSpanBits - 1) : 0);
  static constexpr int64_t kMaxStep = int64_t{2} << kSpanBits;

  TexelLevel l;
  const uint32_t* row0;
  const uint32_t* row1;
  int64_t u0, du, v;
  bool clamp;
  uint32_t fy = 0;
  typename V::W wy;
  typename V::Px steps;  // LaneSteps' k du

  static bool Fits(const SpanRow& row) {
    return row.dv == 0 && row.du > -kMaxStep && row.du < kMaxStep &&
           LaneSteps<V>::Fit(row.u + kShift, row.du, row.count);
  }
  WindowFetch(const SpanShader& sh, const SpanRow& row)
      : l(sh.level), u0(row.u), du(row.du), clamp(l.addressU == DevAddress::Clamp) {
    Down(row.v);
    steps = LaneSteps<V>::Steps(du);
  }
  // Moves to the texel row at position at (kSpanBits fractional bits); the columns stay.
  QUORIN_INLINE void Down(int64_t at) {
    v = SpanTexel(at);
    int64_t y0 = v >> 16;
    if constexpr (kLinear) {
      Bilinear b = PxBilinearAt(0, v);
      y0 = b.y0;
      fy = b.fy;
    }
    row0 = l.texels + PxAddress(y0, l.height, l.powV, l.addressV) * l.width;
    row1 = l.texels + PxAddress(y0 + 1, l.height, l.powV, l.addressV) * l.width;
    wy = V::Weight(fy);
  }
  // The columns from p on, the first avail of them inside the row, as two vectors; those past
  // the row are 0.
  QUORIN_INLINE static void Window(const uint32_t* p, int64_t avail, bool both, typename V::Px& a,
                                   typename V::Px& b) {
    a = avail >= V::kPixels ? V::Load(p) : V::LoadFirst(p, static_cast<int>(avail));
    if (!both) {
      b = a;
    } else if (avail >= 2 * V::kPixels) {
      b = V::Load(p + V::kPixels);
    } else {
      b = V::LoadFirst(p + V::kPixels, static_cast<int>(avail - V::kPixels));
    }
  }
  // The window of a block whose first pixel's position is first: its first column base, and
  // whether the row has columns for a second vector (read whether or not the block needs them:
  // a test that hangs on the block's steps would mispredict); false when the block's columns
  // need addressing other than clamping.
  QUORIN_INLINE bool Place(int64_t first, int count, int64_t& base, bool& both) const {
    const int64_t last = first + (count - 1) * du;
    const int64_t lo = (du < 0 ? last : first) >> kSpanBits, hi = (du < 0 ? first : last) >> kSpanBits;
    const int64_t reach = kLinear ? 1 : 0;  // columns read past a pixel's own
    base = lo;
    if (clamp) {
      base = lo < 0 ? 0 : (lo > l.width - 1 ? l.width - 1 : lo);
    } else if (lo < 0 || hi + reach >= l.width) {
      return false;
    }
    // The columns this block reads lie in base..hi + reach, fewer than 2 kPixels of them.
    both = l.width - base > V::kPixels;
    return true;
  }
  // Each pixel's column in the window (x, the whole part of its position) and the low bits of
  // its position.
  QUORIN_INLINE typename V::Px Columns(int64_t first, int64_t base, typename V::Px& low) const {
    typename V::Px x = LaneSteps<V>::Whole(first, steps, low);
    if (clamp) x = LaneSteps<V>::Address(x, l.width, DevAddress::Clamp);
    return V::Add32(x, V::Splat(static_cast<uint32_t>(-base)));
  }
  // What a block reads of whichever texel row: its window and each pixel's columns in it, and
  // the weights across when filtering. Not windowed: the block needs addressing other than
  // clamping.
  struct Plan {
    bool windowed = false;
    bool both = false;
    int64_t base = 0;
    typename V::Px x, next;  // each pixel's column in the window, and the one after it
    typename V::W fxLo, fxHi;
  };
  QUORIN_INLINE Plan PlanOf(int64_t i, int count) const {
    Plan p;
    const int64_t first = u0 + kShift + i * du;
    p.windowed = Place(first, count, p.base, p.both);
    if (!p.windowed) return p;
    typename V::Px low;
    if constexpr (kLinear) {
      typename V::Px x = LaneSteps<V>::Whole(first, steps, low), next = V::Add32(x, V::Splat(1));
      if (clamp) {
        x = LaneSteps<V>::Address(x, l.width, DevAddress::Clamp);
        next = LaneSteps<V>::Address(next, l.width, DevAddress::Clamp);
      }
      const typename V::Px toWindow = V::Splat(static_cast<uint32_t>(-p.base));
      p.x = V::Add32(x, toWindow);
      p.next = V::Add32(next, toWindow);
      V::Weights(low, p.fxLo, p.fxHi);
    } else {
      p.x = Columns(first, p.base, low);
    }
    return p;
  }
  QUORIN_INLINE typename V::Px Get(int64_t i, int count) const { return Planned(PlanOf(i, count), i, count); }
  QUORIN_INLINE void Halves(int64_t i, int count, typename V::W& lo,
                            typename V::W& hi) const requires kLinear {
    PlannedHalves(PlanOf(i, count), i, count, lo, hi);
  }
  // The texels of the block of count pixels from pixel i on, whose plan is p.
  QUORIN_INLINE typename V::Px Planned(const Plan& p, int64_t i, int count) const {
    if constexpr (kLinear) {
      typename V::W lo, hi;
      PlannedHalves(p, i, count, lo, hi);
      return V::Pack(lo, hi);
    } else {
      if (!p.windowed) return Addressed(i, count);
      typename V::Px a, b;
      Window(row0 + p.base, l.width - p.base, p.both, a, b);
      return V::Permute2(a, b, p.x);
    }
  }
  // Filtered, in halves: each pixel's pair of texels picked from the window of each row, down
  // the pair's columns, then across.
  QUORIN_INLINE void PlannedHalves(const Plan& p, int64_t i, int count, typename V::W& lo,
                                   typename V::W& hi) const requires kLinear {
    if (!p.windowed) {
      typename V::Px t = Addressed(i, count);
      lo = V::Lo(t);
      hi = V::Hi(t);
      return;
    }
    typename V::Px a, b;
    Window(row0 + p.base, l.width - p.base, p.both, a, b);
    typename V::Px left = V::Permute2(a, b, p.x), right = V::Permute2(a, b, p.next);
    typename V::W leftLo = V::Lo(left), leftHi = V::Hi(left), rightLo = V::Lo(right), rightHi = V::Hi(right);
    if (fy != 0) {
      Window(row1 + p.base, l.width - p.base, p.both, a, b);
      left = V::Permute2(a, b, p.x);
      right = V::Permute2(a, b, p.next);
      leftLo = V::Lerp(leftLo, V::Lo(left), wy);
      leftHi = V::Lerp(leftHi, V::Hi(left), wy);
      rightLo = V::Lerp(rightLo, V::Lo(right), wy);
      rightHi = V::Lerp(rightHi, V::Hi(right), wy);
    }
    lo = V::Lerp(leftLo, rightLo, p.fxLo);  // across, each pixel by its own weight
    hi = V::Lerp(leftHi, rightHi, p.fxHi);
  }
  // A block whose columns need addressing other than clamping, pixel by pixel.
  typename V::Px Addressed(int64_t i, int count) const {
    Block<V> b{};
    int64_t u = u0 + i * du;
    for (int k = 0; k < count; ++k, u += du)
      b.px[k] = kLinear ? PxSampleLinear(l, SpanTexel(u), v) : PxSamplePoint(l, SpanTexel(u), v);
    return V::Load(b.px);
  }
};

// One texel per pixel along a row, point sampled or filtered with the same weights at every
// pixel. The rows are addressed once per span; columns inside the level are read a block at a
// time, columns outside are addressed one by one.
template <class V>
struct RowFetch {
  TexelLevel l;
  const uint32_t* row0;
  const uint32_t* row1;
  int64_t x0;               // column of pixel 0 (the left one of its pair when filtering)
  int64_t insideBegin = 0;  // pixels insideBegin..insideEnd - 1 read no column outside
  int64_t insideEnd = 0;
  uint32_t fx = 0, fy = 0;  // constant weights (0 for point sampling)
  typename V::W wx, wy;

  RowFetch(const SpanShader& sh, const SpanRow& row, bool linear) : l(sh.level) {
    int64_t u = SpanTexel(row.u), v = SpanTexel(row.v), y0;
    if (linear) {
      Bilinear b = PxBilinearAt(u, v);
      x0 = b.x0;
      y0 = b.y0;
      fx = b.fx;
      fy = b.fy;
    } else {
      x0 = u >> 16;
      y0 = v >> 16;
    }
    row0 = l.texels + PxAddress(y0, l.height, l.powV, l.addressV) * l.width;
    row1 = l.texels + PxAddress(y0 + 1, l.height, l.powV, l.addressV) * l.width;
    int64_t columns = l.width - (fx != 0 ? 1 : 0);  // pixel i reads x0 + i and, filtering, x0 + i + 1
    insideBegin = x0 < 0 ? -x0 : 0;
    insideEnd = columns - x0 < row.count ? columns - x0 : row.count;
    if (insideEnd < insideBegin) insideEnd = insideBegin;
    wx = V::Weight(fx);
    wy = V::Weight(fy);
  }
  bool Point() const { return fx == 0 && fy == 0; }
  // The texels of count pixels whose columns start at top and bottom (the two rows), filtered;
  // only the columns those pixels read are read.
  QUORIN_INLINE typename V::Px Filter(const uint32_t* top, const uint32_t* bottom, int count) const {
    auto load = [count](const uint32_t* p) QUORIN_INLINE_LAMBDA {
      return count == V::kPixels ? V::Load(p) : V::LoadFirst(p, count);
    };
    if (Point()) return load(top);
    typename V::W lo, hi;
    Columns(load(top), fy != 0 ? load(bottom) : V::Splat(0), lo, hi);
    if (fx != 0) {
      typename V::W lo1, hi1;
      Columns(load(top + 1), fy != 0 ? load(bottom + 1) : V::Splat(0), lo1, hi1);
      lo = V::Lerp(lo, lo1, wx);
      hi = V::Lerp(hi, hi1, wx);
    }
    return V::Pack(lo, hi);
  }
  // Down the columns.
  QUORIN_INLINE void Columns(typename V::Px t, typename V::Px b, typename V::W& lo, typename V::W& hi) const {
    lo = V::Lo(t);
    hi = V::Hi(t);
    if (fy == 0) return;
    lo = V::Lerp(lo, V::Lo(b), wy);
    hi = V::Lerp(hi, V::Hi(b), wy);
  }
  // Pixel i point sampled.
  uint32_t One(int64_t i) const { return row0[PxAddress(x0 + i, l.width, l.powU, l.addressU)]; }
  QUORIN_INLINE typename V::Px Get(int64_t i, int count) const {
    if (i >= insideBegin && i + count <= insideEnd) return Filter(row0 + x0 + i, row1 + x0 + i, count);
    // Columns addressed one by one into a row of our own, then the same arithmetic.
    alignas(32) uint32_t top[2 * V::kPixels] = {}, bottom[2 * V::kPixels] = {};
    for (int k = 0; k <= count; ++k) {
      int64_t a = PxAddress(x0 + i + k, l.width, l.powU, l.addressU);
      top[k] = row0[a];
      bottom[k] = row1[a];
    }
    return Filter(top, bottom, V::kPixels);
  }
};

// ---------------------------------------------------------------------------------------------
// Combine, alpha test, blend

template <class V>
struct Diffuse {
  bool gouraud;
  typename V::Px flat;
  int64_t c[4], dc[4];

  Diffuse(const SpanShader& sh, const SpanRow& row) : gouraud(sh.gouraud), flat(V::Splat(sh.flat)) {
    for (int k = 0; k < 4; ++k) {
      c[k] = gouraud ? row.c[k] : 0;
      dc[k] = gouraud ? row.dc[k] : 0;
    }
  }
  QUORIN_INLINE typename V::Px Get(int64_t i, int count) const {
    if (!gouraud) return flat;
    return Gouraud(i, count);
  }
  typename V::Px Gouraud(int64_t i, int count) const {
    Block<V> b{};
    for (int k = 0; k < count; ++k) {
      int64_t at = i + k;
      b.px[k] = PxPack(SpanChannel(c[3] + at * dc[3]), SpanChannel(c[0] + at * dc[0]),
                       SpanChannel(c[1] + at * dc[1]), SpanChannel(c[2] + at * dc[2]));
    }
    return V::Load(b.px);
  }
};

// The texels of a block in halves: straight from a fetch that filters in halves, else unpacked.
template <class V, class Fetch>
QUORIN_INLINE void FetchHalves(const Fetch& fetch, int64_t i, int count, typename V::W& lo,
                               typename V::W& hi) {
  if constexpr (requires { fetch.Halves(i, count, lo, hi); }) {
    fetch.Halves(i, count, lo, hi);
  } else {
    typename V::Px t = fetch.Get(i, count);
    lo = V::Lo(t);
    hi = V::Hi(t);
  }
}

// The combined colour of texels (halves tLo, tHi) and diffuse c, in both halves.
template <class V>
QUORIN_INLINE void CombineW(RasterCombine kind, typename V::W tLo, typename V::W tHi, typename V::Px c,
                            typename V::W& lo, typename V::W& hi) {
  typename V::W cl = V::Lo(c), ch = V::Hi(c);
  lo = V::Div255(V::Mul(tLo, cl));
  hi = V::Div255(V::Mul(tHi, ch));
  if (kind == RasterCombine::MultiplyAdd) {
    typename V::W all = V::Splat16(255), alpha = V::AlphaLanes();
    lo = V::Select(alpha, lo, V::Min(V::Add(cl, lo), all));
    hi = V::Select(alpha, hi, V::Min(V::Add(ch, hi), all));
  }
}

template <class V, BlendKind kBlend>
QUORIN_INLINE typename V::W BlendW(typename V::W s, typename V::W d) {
  typename V::W alpha = V::AlphaLanes(), all = V::Splat16(255);
  typename V::W sa = V::AlphaOf(s), ia = V::Sub(all, sa);
  typename V::W fs = V::Select(alpha, all, sa);  // alpha: one
  if constexpr (kBlend == BlendKind::Normal) {
    return V::Div255(V::Add(V::Mul(s, fs), V::Mul(d, ia)));
  } else {
    typename V::W fd = V::Select(alpha, ia, all);
    return V::Min(V::Add(V::Div255(V::Mul(s, fs)), V::Div255(V::Mul(d, fd))), all);
  }
}

// What every block of a span needs from the shader, held apart from it: vector stores may alias
// anything, and values read through a reference would be read again after each store.
struct BlockShading {
  RasterCombine combine;
  bool alphaTest;
  const bool* alphaPass;
  BlendFactors factors;
};

// Shades one block: src holds the combined colours (sLo, sHi its halves), loadDst() reads the
// destination, only once the alpha test and the source's alpha have shown that the block needs
// it; false when the destination stays as it is.
template <class V, BlendKind kBlend, bool kNoAlphaTest = false, class LoadDst>
QUORIN_INLINE bool BlendBlock(const BlockShading& sh, typename V::Px& out, typename V::Px src,
                              typename V::W sLo, typename V::W sHi, LoadDst loadDst) {
  int keep = V::kAllPixels;  // bit k: pixel k passes the alpha test
  if (!kNoAlphaTest && sh.alphaTest) {
    Block<V> s;
    V::Store(s.px, src);
    keep = 0;
    for (int k = 0; k < V::kPixels; ++k) keep |= sh.alphaPass[s.px[k] >> 24] ? 1 << k : 0;
    if (keep == 0) return false;
  }
  out = src;
  typename V::Px dst;
  bool loaded = false;
  if constexpr (kBlend == BlendKind::Normal || kBlend == BlendKind::Add) {
    // Over opaque pixels only the source counts (normal blending). Wholly transparent pixels
    // are blended all the same (their blend gives the destination back): a test for them would
    // hang on the texels and mispredict at every sprite's edge, which costs more.
    if (kBlend == BlendKind::Add || V::AlphaIs(src, 255) != V::kAllPixels) {
      dst = loadDst();
      loaded = true;
      out = V::Pack(BlendW<V, kBlend>(sLo, V::Lo(dst)), BlendW<V, kBlend>(sHi, V::Hi(dst)));
    }
  } else if constexpr (kBlend == BlendKind::Generic) {
    dst = loadDst();
    loaded = true;
    Block<V> s, d;
    V::Store(s.px, src);
    V::Store(d.px, dst);
    for (int k = 0; k < V::kPixels; ++k) s.px[k] = PxBlendGeneric(sh.factors, s.px[k], d.px[k]);
    out = V::Load(s.px);
  }
  if (keep != V::kAllPixels) {
    if (!loaded) dst = loadDst();
    Block<V> mask;
    for (int k = 0; k < V::kPixels; ++k) mask.px[k] = (keep >> k) & 1 ? 0xFFFFFFFFu : 0u;
    out = V::Select(V::Load(mask.px), out, dst);
  }
  return true;
}

// What a span's blocks are known to be before they start, so that the choices below are made once
// for the span instead of in every block: anything, or textured without an alpha test and either
// modulated by one colour (a tinted sprite) or by white (a sprite as it is).
enum class KnownSpan : uint8_t { Any, Tinted, Untinted };

template <class V, class Fetch, BlendKind kBlend, KnownSpan kKnown>
QUORIN_INLINE void ShadeSpanAs(const SpanShader& shader, const SpanRow& row, const Fetch& fetch) {
  constexpr bool kKnownSprite = kKnown != KnownSpan::Any;
  const BlockShading sh{shader.combine, shader.alphaTest, shader.alphaPass, shader.factors};
  const Diffuse<V> diffuse(shader, row);
  // Texture x white is the texture.
  const bool untinted =
      kKnown == KnownSpan::Untinted || (!kKnownSprite && sh.combine == RasterCombine::Modulate &&
                                        !shader.gouraud && shader.flat == 0xFFFFFFFFu);
  const bool plain = !kKnownSprite && sh.combine == RasterCombine::Diffuse;
  auto block = [&](int64_t i, int count, auto loadDst, typename V::Px& out) QUORIN_INLINE_LAMBDA {
    typename V::Px src;
    typename V::W lo, hi;
    if (plain) {
      src = diffuse.Get(i, count);
      lo = V::Lo(src);
      hi = V::Hi(src);
    } else if (untinted) {
      src = fetch.Get(i, count);
      lo = V::Lo(src);
      hi = V::Hi(src);
    } else {
      typename V::W tLo, tHi;
      FetchHalves<V>(fetch, i, count, tLo, tHi);
      if constexpr (kKnownSprite)
        CombineW<V>(RasterCombine::Modulate, tLo, tHi, diffuse.flat, lo, hi);
      else
        CombineW<V>(sh.combine, tLo, tHi, diffuse.Get(i, count), lo, hi);
      src = V::Pack(lo, hi);
    }
    return BlendBlock<V, kBlend, kKnownSprite>(sh, out, src, lo, hi, loadDst);
  };
  uint32_t* const dst = row.dst;
  const int64_t n = row.count;
  int64_t i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels) {
    typename V::Px out;
    auto load = [dst, i]() QUORIN_INLINE_LAMBDA { return V::Load(dst + i); };
    if (block(i, V::kPixels, load, out)) V::Store(dst + i, out);
  }
  if (i < n) {
    int count = static_cast<int>(n - i);
    typename V::Px out;
    auto load = [dst, i, count]() QUORIN_INLINE_LAMBDA { return V::LoadFirst(dst + i, count); };
    if (block(i, count, load, out)) V::StoreFirst(dst + i, out, count);
  }
}

// Sprites, textures tinted by one colour or by none and not alpha tested, are shaded by blocks of
// their own: calls shade.template operator()<kKnown>() with what the shader's spans are known to be.
template <class Shade>
QUORIN_INLINE void ForKnownSpan(const SpanShader& shader, Shade&& shade) {
  if (shader.combine != RasterCombine::Modulate || shader.alphaTest || shader.gouraud)
    shade.template operator()<KnownSpan::Any>();
  else if (shader.flat == 0xFFFFFFFFu)
    shade.template operator()<KnownSpan::Untinted>();
  else
    shade.template operator()<KnownSpan::Tinted>();
}

template <class V, class Fetch, BlendKind kBlend>
QUORIN_INLINE void ShadeSpan(const SpanShader& shader, const SpanRow& row, const Fetch& fetch) {
  ForKnownSpan(shader, [&]<KnownSpan kKnown>() QUORIN_INLINE_LAMBDA {
    ShadeSpanAs<V, Fetch, kBlend, kKnown>(shader, row, fetch);
  });
}

// An opaque, untinted span that steps one texel per pixel without filtering: a copy.
template <class V>
bool CopySpan(const SpanShader& sh, const SpanRow& row, const RowFetch<V>& fetch) {
  if (sh.blend != BlendKind::Opaque || sh.alphaTest || !fetch.Point()) return false;
  if (sh.combine != RasterCombine::Modulate || sh.gouraud || sh.flat != 0xFFFFFFFFu) return false;
  for (int64_t i = 0; i < fetch.insideBegin; ++i) row.dst[i] = fetch.One(i);
  if (fetch.insideEnd > fetch.insideBegin)
    std::memcpy(row.dst + fetch.insideBegin, fetch.row0 + fetch.x0 + fetch.insideBegin,
                sizeof(uint32_t) * (fetch.insideEnd - fetch.insideBegin));
  for (int64_t i = fetch.insideEnd; i < row.count; ++i) row.dst[i] = fetch.One(i);
  return true;
}

template <class V, SpanFetch kFetch, bool kOneTexel, BlendKind kBlend>
void FastSpan(const SpanShader& sh, const SpanRow& row) {
  if constexpr (kFetch == SpanFetch::None) {
    ShadeSpan<V, NoFetch<V>, kBlend>(sh, row, NoFetch<V>(sh, row));
  } else if constexpr (kOneTexel) {
    RowFetch<V> fetch(sh, row, kFetch == SpanFetch::Linear);
    if (!CopySpan<V>(sh, row, fetch)) ShadeSpan<V, RowFetch<V>, kBlend>(sh, row, fetch);
  } else {
    constexpr bool kLinear = kFetch == SpanFetch::Linear;
    if constexpr (V::kPermute) {
      if (WindowFetch<V, kLinear>::Fits(row)) {
        ShadeSpan<V, WindowFetch<V, kLinear>, kBlend>(sh, row, WindowFetch<V, kLinear>(sh, row));
        return;
      }
    }
    if constexpr (kLinear) {
      ShadeSpan<V, LinearFetch<V>, kBlend>(sh, row, LinearFetch<V>(sh, row));
    } else {
      ShadeSpan<V, PointFetch<V>, kBlend>(sh, row, PointFetch<V>(sh, row));
    }
  }
}

// A window fetch whose blocks were planned once for many rows: plans[k] is the plan of the block
// at pixel k kPixels of a part of the span that starts at the span's pixel from.
template <class V, bool kLinear>
struct PlannedWindow {
  using Window = WindowFetch<V, kLinear>;
  const Window& window;
  const typename Window::Plan* plans;
  int64_t from;

  QUORIN_INLINE typename V::Px Get(int64_t i, int count) const {
    return window.Planned(plans[i / V::kPixels], from + i, count);
  }
  QUORIN_INLINE void Halves(int64_t i, int count, typename V::W& lo,
                            typename V::W& hi) const requires kLinear {
    window.PlannedHalves(plans[i / V::kPixels], from + i, count, lo, hi);
  }
};

// The rows of an upright rectangle at any step along a row: every row reads the same columns of
// its texel row, so each block's columns are planned once, a part of the span at a time, and
// every row of the part then only moves down a texel row.
template <class V, bool kLinear, BlendKind kBlend>
QUORIN_INLINE void WindowRows(const SpanShader& sh, const SpanRows& rows) {
  constexpr int64_t kPartBlocks = 16;
  using Window = WindowFetch<V, kLinear>;
  Window window(sh, rows.first);
  typename Window::Plan plans[kPartBlocks];
  for (int64_t from = 0; from < rows.first.count; from += kPartBlocks * V::kPixels) {
    SpanRow part = rows.first;
    part.dst += from;
    part.count = std::min(rows.first.count - from, kPartBlocks * V::kPixels);
    for (int64_t i = 0; i < part.count; i += V::kPixels)
      plans[i / V::kPixels] =
          window.PlanOf(from + i, static_cast<int>(std::min<int64_t>(part.count - i, V::kPixels)));
    const PlannedWindow<V, kLinear> fetch{window, plans, from};
    for (int64_t k = 0; k < rows.rows; ++k, part.dst += rows.pitch, part.v += rows.vDown) {
      window.Down(part.v);
      ShadeSpan<V, PlannedWindow<V, kLinear>, kBlend>(sh, part, fetch);
    }
  }
}

// The rows of an upright rectangle; along a row at any step through their shared window plans,
// otherwise each row as a span of its own.
template <class V, SpanFetch kFetch, bool kOneTexel, BlendKind kBlend>
void FastRows(const SpanShader& sh, const SpanRows& rows) {
  SpanRow row = rows.first;
  if constexpr (V::kPermute && kFetch != SpanFetch::None && !kOneTexel) {
    constexpr bool kLinear = kFetch == SpanFetch::Linear;
    if (rows.uDown == 0 && WindowFetch<V, kLinear>::Fits(row)) {
      WindowRows<V, kLinear, kBlend>(sh, rows);
      return;
    }
  }
  for (int64_t k = 0; k < rows.rows; ++k, row.dst += rows.pitch, row.u += rows.uDown, row.v += rows.vDown)
    FastSpan<V, kFetch, kOneTexel, kBlend>(sh, row);
}

// The spans of one polygon, row after row. A turned or slanted one steps its texels by the same
// amounts along every row, so its fetch is made once and moved from span to span.
template <class V, SpanFetch kFetch, bool kOneTexel, BlendKind kBlend>
void FastSpans(const SpanShader& sh, const SpanRow* rows, int count) {
  if constexpr (kFetch != SpanFetch::None && !kOneTexel) {
    if (rows[0].dv != 0) {
      using Fetch = std::conditional_t<kFetch == SpanFetch::Linear, LinearFetch<V>, PointFetch<V>>;
      Fetch fetch(sh, rows[0]);
      ForKnownSpan(sh, [&]<KnownSpan kKnown>() QUORIN_INLINE_LAMBDA {
        for (int k = 0; k < count; ++k) {
          if (k > 0) fetch.s.Move(rows[k]);
          ShadeSpanAs<V, Fetch, kBlend, kKnown>(sh, rows[k], fetch);
        }
      });
      return;
    }
  }
  for (int k = 0; k < count; ++k) FastSpan<V, kFetch, kOneTexel, kBlend>(sh, rows[k]);
}

template <class V, SpanFetch kFetch, bool kOneTexel, BlendKind kBlend>
constexpr SpanKernelSet KernelSet() {
  return {&FastSpan<V, kFetch, kOneTexel, kBlend>, &FastRows<V, kFetch, kOneTexel, kBlend>,
          &FastSpans<V, kFetch, kOneTexel, kBlend>};
}

template <class V, SpanFetch kFetch, bool kOneTexel>
void FillBlends(SpanKernelSet (&sets)[4]) {
  sets[static_cast<int>(BlendKind::Opaque)] = KernelSet<V, kFetch, kOneTexel, BlendKind::Opaque>();
  sets[static_cast<int>(BlendKind::Normal)] = KernelSet<V, kFetch, kOneTexel, BlendKind::Normal>();
  sets[static_cast<int>(BlendKind::Add)] = KernelSet<V, kFetch, kOneTexel, BlendKind::Add>();
  sets[static_cast<int>(BlendKind::Generic)] = KernelSet<V, kFetch, kOneTexel, BlendKind::Generic>();
}

template <class V>
SpanKernels MakeSpanKernels() {
  SpanKernels k{};
  for (int one = 0; one < 2; ++one) FillBlends<V, SpanFetch::None, false>(k.sets[0][one]);
  FillBlends<V, SpanFetch::Point, false>(k.sets[1][0]);
  FillBlends<V, SpanFetch::Point, true>(k.sets[1][1]);
  FillBlends<V, SpanFetch::Linear, false>(k.sets[2][0]);
  FillBlends<V, SpanFetch::Linear, true>(k.sets[2][1]);
  return k;
}

}  // namespace
}  // namespace platform

#undef QUORIN_INLINE
#undef QUORIN_INLINE_LAMBDA

// The portable spans: the fast spans' kernels over plain C++ arrays of four pixels, for processors
// without the instruction sets of the others (and wherever TESSARY_SPANS asks for them). Every
// operation is the one the SSE2 spans make, lane by lane, so the pixels come out the same; the
// compiler is left to put the loops in whatever vector instructions the processor has.
#include "platform/raster_spans.h"

#include <cstring>

#include "platform/span_kernels.h"

namespace platform {
namespace {

// Every operation inlined where the kernels use it, as the intrinsics of the others are.
#define QUORIN_PORTABLE static inline __attribute__((always_inline))

struct Portable {
  // The compilers' generic vectors (g++ and clang alike): plain lane-by-lane arithmetic, which
  // each processor's vector instructions carry where it has them.
  using Lanes32 = uint32_t __attribute__((vector_size(16)));
  using Lanes16 = uint16_t __attribute__((vector_size(16)));
  using Signed16 = int16_t __attribute__((vector_size(16)));
  struct Px {
    Lanes32 p;  // four pixels
  };
  struct W {
    Lanes16 h;  // two pixels, 16 bits per channel: blue, green, red, alpha of each
  };
  static constexpr int kPixels = 4;
  static constexpr int kAllPixels = 0xF;
  static constexpr bool kGather = false;
  static constexpr bool kPermute = false;

  QUORIN_PORTABLE Px Load(const uint32_t* p) {
    Px x;
    std::memcpy(&x.p, p, sizeof x.p);
    return x;
  }
  QUORIN_PORTABLE void Store(uint32_t* p, Px x) { std::memcpy(p, &x.p, sizeof x.p); }
  QUORIN_PORTABLE Px LoadFirst(const uint32_t* p, int count) {
    Px x{};
    std::memcpy(&x.p, p, sizeof(uint32_t) * count);
    return x;
  }
  QUORIN_PORTABLE void StoreFirst(uint32_t* p, Px x, int count) {
    std::memcpy(p, &x.p, sizeof(uint32_t) * count);
  }
  QUORIN_PORTABLE Px Splat(uint32_t c) { return Px{Lanes32{c, c, c, c}}; }
  // The channels of two pixels, from pixel first on: byte k of a pixel (as a number) in lane k.
  QUORIN_PORTABLE W Widen(Px x, int first) {
    W w;
    for (int i = 0; i < 8; ++i) w.h[i] = static_cast<uint16_t>((x.p[first + i / 4] >> (8 * (i % 4))) & 0xFF);
    return w;
  }
  QUORIN_PORTABLE W Lo(Px x) { return Widen(x, 0); }
  QUORIN_PORTABLE W Hi(Px x) { return Widen(x, 2); }
  // A lane as a signed number saturated to a byte.
  QUORIN_PORTABLE uint32_t Saturated(uint16_t lane) {
    const int16_t v = static_cast<int16_t>(lane);
    return v < 0 ? 0u : (v > 255 ? 255u : static_cast<uint32_t>(v));
  }
  QUORIN_PORTABLE Px Pack(W lo, W hi) {
    Px x{};
    for (int i = 0; i < 8; ++i) {
      x.p[i / 4] |= Saturated(lo.h[i]) << (8 * (i % 4));
      x.p[2 + i / 4] |= Saturated(hi.h[i]) << (8 * (i % 4));
    }
    return x;
  }
  QUORIN_PORTABLE W Splat16(uint32_t v) {
    const auto c = static_cast<uint16_t>(v);
    return W{Lanes16{c, c, c, c, c, c, c, c}};
  }
  // In 16-bit lanes that wrap, as the vector instructions' do.
  QUORIN_PORTABLE W Add(W a, W b) { return W{a.h + b.h}; }
  QUORIN_PORTABLE W Sub(W a, W b) { return W{a.h - b.h}; }
  QUORIN_PORTABLE W Mul(W a, W b) { return W{a.h * b.h}; }
  QUORIN_PORTABLE W Select(W mask, W a, W b) { return W{(mask.h & a.h) | (~mask.h & b.h)}; }
  QUORIN_PORTABLE W Min(W a, W b) {
    const Lanes16 less =
        reinterpret_cast<Lanes16>(reinterpret_cast<Signed16>(a.h) < reinterpret_cast<Signed16>(b.h));
    return Select(W{less}, a, b);
  }
  QUORIN_PORTABLE W Shr8(W a) { return W{a.h >> 8}; }
  QUORIN_PORTABLE W Weight(uint32_t f) { return Splat16(f); }
  // a 256 + (b - a) w is a (256 - w) + b w, below 2^16, whatever the lanes wrap on the way.
  QUORIN_PORTABLE W Lerp(W a, W b, W w) {
    return Shr8(Add(Add(W{a.h << 8}, Mul(Sub(b, a), w)), Splat16(128)));
  }
  // x / 255 rounded, for x up to 65407: (x + 128) 257 / 2^16, the high half of one multiply.
  QUORIN_PORTABLE W Div255(W x) {
    using Wide = uint32_t __attribute__((vector_size(32)));
    const Wide wide = __builtin_convertvector(Add(x, Splat16(128)).h, Wide) * 257;
    return W{__builtin_convertvector(wide >> 16, Lanes16)};
  }
  QUORIN_PORTABLE W AlphaOf(W x) {
    const uint16_t first = x.h[3], second = x.h[7];
    return W{Lanes16{first, first, first, first, second, second, second, second}};
  }
  QUORIN_PORTABLE W AlphaLanes() { return W{Lanes16{0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF}}; }
  QUORIN_PORTABLE Px Select(Px mask, Px a, Px b) { return Px{(mask.p & a.p) | (~mask.p & b.p)}; }
  QUORIN_PORTABLE int AlphaIs(Px x, uint32_t alpha) {
    int bits = 0;
    for (int k = 0; k < 4; ++k) bits |= ((x.p[k] >> 24) == alpha ? 1 : 0) << k;
    return bits;
  }
};

#undef QUORIN_PORTABLE

}  // namespace

const SpanKernels& PortableSpanKernels() {
  static const SpanKernels kernels = MakeSpanKernels<Portable>();
  return kernels;
}

}  // namespace platform

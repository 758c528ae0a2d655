// The portable spans: the fast spans' kernels over plain C++ arrays of four pixels, for processors
// without the instruction sets of the others (and wherever TESSARY_SPANS asks for them). Every
// operation is the one the SSE2 spans make, lane by lane, so the pixels come out the same; the
// compiler is left to put the loops in whatever vector instructions the processor has.
#include "platform/raster_spans.h"

#include <cstring>

#include "platform/span_kernels.h"

namespace platform {
namespace {

struct Portable {
  struct Px {
    uint32_t p[4];  // four pixels
  };
  struct W {
    uint16_t h[8];  // two pixels, 16 bits per channel: blue, green, red, alpha of each
  };
  static constexpr int kPixels = 4;
  static constexpr int kAllPixels = 0xF;
  static constexpr bool kGather = false;
  static constexpr bool kPermute = false;

  static Px Load(const uint32_t* p) {
    Px x;
    std::memcpy(x.p, p, sizeof x.p);
    return x;
  }
  static void Store(uint32_t* p, Px x) { std::memcpy(p, x.p, sizeof x.p); }
  static Px LoadFirst(const uint32_t* p, int count) {
    Px x{};
    std::memcpy(x.p, p, sizeof(uint32_t) * count);
    return x;
  }
  static void StoreFirst(uint32_t* p, Px x, int count) { std::memcpy(p, x.p, sizeof(uint32_t) * count); }
  static Px Splat(uint32_t c) { return Px{{c, c, c, c}}; }
  // The channels of two pixels, from pixel first on: byte k of a pixel (as a number) in lane k.
  static W Widen(Px x, int first) {
    W w;
    for (int i = 0; i < 8; ++i) w.h[i] = static_cast<uint16_t>((x.p[first + i / 4] >> (8 * (i % 4))) & 0xFF);
    return w;
  }
  static W Lo(Px x) { return Widen(x, 0); }
  static W Hi(Px x) { return Widen(x, 2); }
  // Each lane as a signed number saturated to a byte.
  static uint32_t Saturated(uint16_t lane) {
    const int16_t v = static_cast<int16_t>(lane);
    return v < 0 ? 0u : (v > 255 ? 255u : static_cast<uint32_t>(v));
  }
  static Px Pack(W lo, W hi) {
    Px x{};
    for (int i = 0; i < 8; ++i) {
      x.p[i / 4] |= Saturated(lo.h[i]) << (8 * (i % 4));
      x.p[2 + i / 4] |= Saturated(hi.h[i]) << (8 * (i % 4));
    }
    return x;
  }
  static W Splat16(uint32_t v) {
    W w;
    for (uint16_t& lane : w.h) lane = static_cast<uint16_t>(v);
    return w;
  }
  // Lane by lane, in 16-bit arithmetic that wraps as the vector lanes do.
  template <class F>
  static W Lanes(W a, W b, F f) {
    W w;
    for (int i = 0; i < 8; ++i) w.h[i] = static_cast<uint16_t>(f(uint32_t{a.h[i]}, uint32_t{b.h[i]}));
    return w;
  }
  static W Add(W a, W b) {
    return Lanes(a, b, [](uint32_t x, uint32_t y) { return x + y; });
  }
  static W Sub(W a, W b) {
    return Lanes(a, b, [](uint32_t x, uint32_t y) { return x - y; });
  }
  static W Mul(W a, W b) {
    return Lanes(a, b, [](uint32_t x, uint32_t y) { return x * y; });
  }
  static W Min(W a, W b) {
    return Lanes(a, b, [](uint32_t x, uint32_t y) {
      return static_cast<int16_t>(x) < static_cast<int16_t>(y) ? x : y;
    });
  }
  static W Shr8(W a) {
    return Lanes(a, a, [](uint32_t x, uint32_t) { return x >> 8; });
  }
  static W Weight(uint32_t f) { return Splat16(f); }
  // a 256 + (b - a) w is a (256 - w) + b w, below 2^16, whatever the lanes wrap on the way.
  static W Lerp(W a, W b, W w) {
    return Lanes(a, Mul(Sub(b, a), w),
                 [](uint32_t x, uint32_t y) { return (((x << 8) + y + 128) & 0xFFFF) >> 8; });
  }
  // x / 255 rounded, for x up to 65407: (x + 128) 257 / 2^16.
  static W Div255(W x) {
    return Lanes(x, x, [](uint32_t v, uint32_t) { return (((v + 128) & 0xFFFF) * 257) >> 16; });
  }
  static W AlphaOf(W x) {
    W w;
    for (int i = 0; i < 8; ++i) w.h[i] = x.h[(i / 4) * 4 + 3];
    return w;
  }
  static W AlphaLanes() { return W{{0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF}}; }
  static W Select(W mask, W a, W b) {
    W w;
    for (int i = 0; i < 8; ++i) w.h[i] = static_cast<uint16_t>((mask.h[i] & a.h[i]) | (~mask.h[i] & b.h[i]));
    return w;
  }
  static Px Select(Px mask, Px a, Px b) {
    Px x;
    for (int k = 0; k < 4; ++k) x.p[k] = (mask.p[k] & a.p[k]) | (~mask.p[k] & b.p[k]);
    return x;
  }
  static int AlphaIs(Px x, uint32_t alpha) {
    int bits = 0;
    for (int k = 0; k < 4; ++k) bits |= ((x.p[k] >> 24) == alpha ? 1 : 0) << k;
    return bits;
  }
};

}  // namespace

const SpanKernels& PortableSpanKernels() {
  static const SpanKernels kernels = MakeSpanKernels<Portable>();
  return kernels;
}

}  // namespace platform

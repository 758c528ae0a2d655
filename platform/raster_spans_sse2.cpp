// The fast spans with SSE2, which every x86-64 processor has.
#include "platform/raster_spans.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstring>

#include "platform/span_kernels.h"

namespace platform {
namespace {

struct Sse2 {
  using Px = __m128i;  // four pixels
  using W = __m128i;   // two pixels, 16 bits per channel
  static constexpr int kPixels = 4;
  static constexpr int kAllPixels = 0xF;
  static constexpr bool kGather = false;
  static constexpr bool kPermute = false;

  static Px Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void Store(uint32_t* p, Px x) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), x); }
  static Px LoadFirst(const uint32_t* p, int count) {
    alignas(16) uint32_t block[kPixels] = {};
    std::memcpy(block, p, sizeof(uint32_t) * count);
    return Load(block);
  }
  static void StoreFirst(uint32_t* p, Px x, int count) {
    alignas(16) uint32_t block[kPixels];
    Store(block, x);
    std::memcpy(p, block, sizeof(uint32_t) * count);
  }
  static Px Splat(uint32_t c) { return _mm_set1_epi32(static_cast<int>(c)); }
  static W Lo(Px x) { return _mm_unpacklo_epi8(x, _mm_setzero_si128()); }
  static W Hi(Px x) { return _mm_unpackhi_epi8(x, _mm_setzero_si128()); }
  static Px Pack(W lo, W hi) { return _mm_packus_epi16(lo, hi); }
  static W Splat16(uint32_t v) { return _mm_set1_epi16(static_cast<short>(v)); }
  static W Add(W a, W b) { return _mm_add_epi16(a, b); }
  static W Sub(W a, W b) { return _mm_sub_epi16(a, b); }
  static W Mul(W a, W b) { return _mm_mullo_epi16(a, b); }
  static W Min(W a, W b) { return _mm_min_epi16(a, b); }
  static W Shr8(W a) { return _mm_srli_epi16(a, 8); }
  static W Weight(uint32_t f) { return Splat16(f); }
  // a 256 + (b - a) w is a (256 - w) + b w, below 2^16, whatever the lanes wrap on the way.
  static W Lerp(W a, W b, W w) {
    return Shr8(Add(Add(_mm_slli_epi16(a, 8), Mul(Sub(b, a), w)), Splat16(128)));
  }
  // x / 255 rounded, for x up to 65407: (x + 128) 257 / 2^16, the high half of one multiply.
  static W Div255(W x) { return _mm_mulhi_epu16(_mm_add_epi16(x, Splat16(128)), Splat16(257)); }
  static W AlphaOf(W x) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xFF), 0xFF); }
  static W AlphaLanes() { return _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0); }
  static W Select(W mask, W a, W b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
  }
  static int AlphaIs(Px x, uint32_t alpha) {
    Px equal = _mm_cmpeq_epi32(_mm_and_si128(x, Splat(0xFF000000u)), Splat(alpha << 24));
    return _mm_movemask_ps(_mm_castsi128_ps(equal));
  }
};

}  // namespace

const SpanKernels& Sse2SpanKernels() {
  static const SpanKernels kernels = MakeSpanKernels<Sse2>();
  return kernels;
}

}  // namespace platform

#else

namespace platform {

// Built without SSE2: the portable spans stand in.
const SpanKernels& Sse2SpanKernels() { return PortableSpanKernels(); }

}  // namespace platform

#endif

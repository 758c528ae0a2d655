// The fast spans with AVX2: eight pixels at a time. This file alone is compiled for AVX2; nothing
// in it may run before CpuHasAvx2() has said the processor has it.
#include "platform/raster_spans.h"

#if defined(__AVX2__)
#include <immintrin.h>

#include "platform/span_kernels.h"

namespace platform {
namespace {

struct Avx2 {
  using Px = __m256i;  // eight pixels
  using W = __m256i;   // four pixels, 16 bits per channel
  static constexpr int kPixels = 8;
  static constexpr int kAllPixels = 0xFF;
  static constexpr bool kGather = true;
  static constexpr bool kPermute = true;

  static Px Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static void Store(uint32_t* p, Px x) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), x); }
  // The first count lanes; the others are neither read nor written.
  static Px FirstMask(int count) { return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), Ramp()); }
  static Px LoadFirst(const uint32_t* p, int count) {
    return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), FirstMask(count));
  }
  static void StoreFirst(uint32_t* p, Px x, int count) {
    _mm256_maskstore_epi32(reinterpret_cast<int*>(p), FirstMask(count), x);
  }
  static Px Splat(uint32_t c) { return _mm256_set1_epi32(static_cast<int>(c)); }
  // Per 128-bit lane, so Lo holds pixels 0, 1, 4, 5 and Hi 2, 3, 6, 7; Pack puts them back.
  static W Lo(Px x) { return _mm256_unpacklo_epi8(x, _mm256_setzero_si256()); }
  static W Hi(Px x) { return _mm256_unpackhi_epi8(x, _mm256_setzero_si256()); }
  static Px Pack(W lo, W hi) { return _mm256_packus_epi16(lo, hi); }
  static W Splat16(uint32_t v) { return _mm256_set1_epi16(static_cast<short>(v)); }
  static W Add(W a, W b) { return _mm256_add_epi16(a, b); }
  static W Sub(W a, W b) { return _mm256_sub_epi16(a, b); }
  static W Mul(W a, W b) { return _mm256_mullo_epi16(a, b); }
  static W Min(W a, W b) { return _mm256_min_epi16(a, b); }
  static W Shr8(W a) { return _mm256_srli_epi16(a, 8); }
  // Weights of 0..255 kept as 128 times their value, for the rounding high multiply of Lerp.
  static W Weight(uint32_t f) { return Splat16(f << 7); }
  static W Lerp(W a, W b, W w) { return _mm256_add_epi16(a, _mm256_mulhrs_epi16(_mm256_sub_epi16(b, a), w)); }
  // Byte 2 of each pixel's lane as its weight, in the pixel's four channels.
  static void Weights(Px x, W& lo, W& hi) {
    const __m256i toLo = _mm256_setr_epi8(2, -1, 2, -1, 2, -1, 2, -1, 6, -1, 6, -1, 6, -1, 6, -1, 2, -1, 2,
                                          -1, 2, -1, 2, -1, 6, -1, 6, -1, 6, -1, 6, -1);
    const __m256i toHi = _mm256_setr_epi8(10, -1, 10, -1, 10, -1, 10, -1, 14, -1, 14, -1, 14, -1, 14, -1, 10,
                                          -1, 10, -1, 10, -1, 10, -1, 14, -1, 14, -1, 14, -1, 14, -1);
    lo = _mm256_slli_epi16(_mm256_shuffle_epi8(x, toLo), 7);
    hi = _mm256_slli_epi16(_mm256_shuffle_epi8(x, toHi), 7);
  }
  // x / 255 rounded, for x up to 65407: (x + 128) 257 / 2^16, the high half of one multiply.
  static W Div255(W x) { return _mm256_mulhi_epu16(_mm256_add_epi16(x, Splat16(128)), Splat16(257)); }
  // Each pixel's alpha word copied over its four by one byte shuffle.
  static W AlphaOf(W x) {
    const __m256i alphas =
        _mm256_broadcastsi128_si256(_mm_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15));
    return _mm256_shuffle_epi8(x, alphas);
  }
  static W AlphaLanes() { return _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0); }
  static W Select(W mask, W a, W b) { return _mm256_blendv_epi8(b, a, mask); }
  static int AlphaIs(Px x, uint32_t alpha) {
    Px equal = _mm256_cmpeq_epi32(_mm256_and_si256(x, Splat(0xFF000000u)), Splat(alpha << 24));
    return _mm256_movemask_ps(_mm256_castsi256_ps(equal));
  }
  // 32-bit lanes.
  static Px Ramp() { return _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7); }
  static Px Add32(Px a, Px b) { return _mm256_add_epi32(a, b); }
  static Px Mul32(Px a, Px b) { return _mm256_mullo_epi32(a, b); }
  static Px Shr32(Px a, int bits) { return _mm256_srai_epi32(a, bits); }
  static Px And32(Px a, Px b) { return _mm256_and_si256(a, b); }
  static Px Min32(Px a, Px b) { return _mm256_min_epi32(a, b); }
  static Px Max32(Px a, Px b) { return _mm256_max_epi32(a, b); }
  static Px Greater32(Px a, Px b) { return _mm256_cmpgt_epi32(a, b); }
  static Px Gather(const uint32_t* base, Px index) {
    return _mm256_i32gather_epi32(reinterpret_cast<const int*>(base), index, 4);
  }
  // Lane k: lane index_k of a and b taken as one row of 16 (index_k in 0..15).
  static Px Permute2(Px a, Px b, Px index) {
    __m256 fromB = _mm256_castsi256_ps(_mm256_slli_epi32(index, 28));  // sign: bit 3 of the index
    return _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(_mm256_permutevar8x32_epi32(a, index)),
                                                _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(b, index)),
                                                fromB));
  }
  // The texels at base + index_k and the ones after them, read as pairs: the pairs of pixels
  // 0, 1, 4, 5 and of 2, 3, 6, 7, so that each 128-bit lane unpacks into pixel order.
  static void GatherPairs(const uint32_t* base, Px index, Px& first, Px& second) {
    index = _mm256_permutevar8x32_epi32(index, _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7));
    const auto* at = reinterpret_cast<const long long*>(base);
    __m256 p0 = _mm256_castsi256_ps(_mm256_i32gather_epi64(at, _mm256_castsi256_si128(index), 4));
    __m256 p1 = _mm256_castsi256_ps(_mm256_i32gather_epi64(at, _mm256_extracti128_si256(index, 1), 4));
    first = _mm256_castps_si256(_mm256_shuffle_ps(p0, p1, 0x88));
    second = _mm256_castps_si256(_mm256_shuffle_ps(p0, p1, 0xDD));
  }
};

}  // namespace

const SpanKernels& Avx2SpanKernels() {
  static const SpanKernels kernels = MakeSpanKernels<Avx2>();
  return kernels;
}

}  // namespace platform

#else

namespace platform {

// Built without AVX2: the SSE2 spans stand in.
const SpanKernels& Avx2SpanKernels() { return Sse2SpanKernels(); }

}  // namespace platform

#endif

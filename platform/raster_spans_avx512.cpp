// The fast spans with AVX-512: sixteen pixels at a time. This file alone is compiled for AVX-512;
// nothing in it may run before CpuHasAvx512() has said the processor has it.
#include "platform/raster_spans.h"

#if defined(__AVX512F__) && defined(__AVX512BW__) && defined(__AVX512VL__) && defined(__AVX512DQ__)
#if defined(__GNUC__) && !defined(__clang__)
// g++'s AVX-512 intrinsics start many results from an undefined vector, which its own
// uninitialised-value warning then reports wherever they are inlined.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include <cstring>

#include "platform/span_kernels.h"

namespace platform {
namespace {

struct Avx512 {
  using Px = __m512i;  // sixteen pixels
  using W = __m512i;   // eight pixels, 16 bits per channel
  static constexpr int kPixels = 16;
  static constexpr int kAllPixels = 0xFFFF;
  static constexpr bool kGather = true;
  static constexpr bool kPermute = true;

  static Px Load(const uint32_t* p) { return _mm512_loadu_si512(p); }
  static void Store(uint32_t* p, Px x) { _mm512_storeu_si512(p, x); }
  // The first count lanes; the others are neither read nor written.
  static __mmask16 FirstMask(int count) { return static_cast<__mmask16>((1u << count) - 1); }
  static Px LoadFirst(const uint32_t* p, int count) { return _mm512_maskz_loadu_epi32(FirstMask(count), p); }
  static void StoreFirst(uint32_t* p, Px x, int count) { _mm512_mask_storeu_epi32(p, FirstMask(count), x); }
  static Px Splat(uint32_t c) { return _mm512_set1_epi32(static_cast<int>(c)); }
  // Per 128-bit lane, so Lo holds pixels 0, 1, 4, 5, 8, 9, 12, 13 and Hi the others; Pack puts
  // them back.
  static W Lo(Px x) { return _mm512_unpacklo_epi8(x, _mm512_setzero_si512()); }
  static W Hi(Px x) { return _mm512_unpackhi_epi8(x, _mm512_setzero_si512()); }
  static Px Pack(W lo, W hi) { return _mm512_packus_epi16(lo, hi); }
  static W Splat16(uint32_t v) { return _mm512_set1_epi16(static_cast<short>(v)); }
  static W Add(W a, W b) { return _mm512_add_epi16(a, b); }
  static W Sub(W a, W b) { return _mm512_sub_epi16(a, b); }
  static W Mul(W a, W b) { return _mm512_mullo_epi16(a, b); }
  static W Min(W a, W b) { return _mm512_min_epi16(a, b); }
  static W Shr8(W a) { return _mm512_srli_epi16(a, 8); }
  // Weights of 0..255 kept as 128 times their value, for the rounding high multiply of Lerp.
  static W Weight(uint32_t f) { return Splat16(f << 7); }
  static W Lerp(W a, W b, W w) { return _mm512_add_epi16(a, _mm512_mulhrs_epi16(_mm512_sub_epi16(b, a), w)); }
  // Byte 2 of each pixel's lane as its weight, in the pixel's four channels. (The broadcasts are
  // the zero-masking form, all lanes kept, for the reason Join gives.)
  static void Weights(Px x, W& lo, W& hi) {
    const __m512i toLo = _mm512_maskz_broadcast_i32x4(
        0xFFFF, _mm_setr_epi8(2, -1, 2, -1, 2, -1, 2, -1, 6, -1, 6, -1, 6, -1, 6, -1));
    const __m512i toHi = _mm512_maskz_broadcast_i32x4(
        0xFFFF, _mm_setr_epi8(10, -1, 10, -1, 10, -1, 10, -1, 14, -1, 14, -1, 14, -1, 14, -1));
    lo = _mm512_slli_epi16(_mm512_shuffle_epi8(x, toLo), 7);
    hi = _mm512_slli_epi16(_mm512_shuffle_epi8(x, toHi), 7);
  }
  // x / 255 rounded, for x up to 65407: (x + 128) 257 / 2^16, the high half of one multiply.
  static W Div255(W x) { return _mm512_mulhi_epu16(_mm512_add_epi16(x, Splat16(128)), Splat16(257)); }
  // Each pixel's alpha word copied over its four by one byte shuffle.
  static W AlphaOf(W x) {
    const __m512i alphas = _mm512_maskz_broadcast_i32x4(
        0xFFFF, _mm_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15));
    return _mm512_shuffle_epi8(x, alphas);
  }
  static W AlphaLanes() { return _mm512_set1_epi64(static_cast<long long>(0xFFFF000000000000ull)); }
  // mask ? a : b, bit by bit.
  static W Select(W mask, W a, W b) { return _mm512_ternarylogic_epi32(mask, a, b, 0xCA); }
  static int AlphaIs(Px x, uint32_t alpha) {
    return _mm512_cmpeq_epi32_mask(_mm512_and_si512(x, Splat(0xFF000000u)), Splat(alpha << 24));
  }
  // 32-bit lanes.
  static Px Ramp() { return _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15); }
  static Px Add32(Px a, Px b) { return _mm512_add_epi32(a, b); }
  static Px Mul32(Px a, Px b) { return _mm512_mullo_epi32(a, b); }
  static Px Shr32(Px a, int bits) { return _mm512_srai_epi32(a, static_cast<unsigned>(bits)); }
  static Px And32(Px a, Px b) { return _mm512_and_si512(a, b); }
  static Px Min32(Px a, Px b) { return _mm512_min_epi32(a, b); }
  static Px Max32(Px a, Px b) { return _mm512_max_epi32(a, b); }
  static Px Greater32(Px a, Px b) { return _mm512_movm_epi32(_mm512_cmpgt_epi32_mask(a, b)); }
  // Texels at the indices, read one by one: the processor's gather keeps the blocks after it
  // waiting longer than sixteen loads do.
  static Px Gather(const uint32_t* base, Px index) {
    alignas(64) uint32_t at[16];
    _mm512_store_si512(at, index);
    __m128i q[4];
    for (int k = 0; k < 4; ++k) {
      const uint32_t* i = at + 4 * k;
      __m128i v = _mm_cvtsi32_si128(static_cast<int>(base[i[0]]));
      v = _mm_insert_epi32(v, static_cast<int>(base[i[1]]), 1);
      v = _mm_insert_epi32(v, static_cast<int>(base[i[2]]), 2);
      q[k] = _mm_insert_epi32(v, static_cast<int>(base[i[3]]), 3);
    }
    return Join(q);
  }
  // Lane k: lane index_k of a and b taken as one row of 32 (index_k in 0..31).
  static Px Permute2(Px a, Px b, Px index) { return _mm512_permutex2var_epi32(a, index, b); }
  // Four 128-bit quarters as one vector, q[0] lowest. The insert is the zero-masking form (all lanes
  // kept): the plain form passes an undefined vector through, which g++ 12 reports as uninitialised.
  static Px Join(const __m128i* q) {
    return _mm512_maskz_inserti64x4(0xFF, _mm512_castsi256_si512(_mm256_set_m128i(q[1], q[0])),
                                    _mm256_set_m128i(q[3], q[2]), 1);
  }
  // The texels at base + index_k and the ones after them, read as pairs (one by one, as Gather).
  static void GatherPairs(const uint32_t* base, Px index, Px& first, Px& second) {
    alignas(64) uint32_t at[16];
    _mm512_store_si512(at, index);
    __m128i q[8];
    for (int k = 0; k < 8; ++k) {
      __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + at[2 * k]));
      long long next;
      std::memcpy(&next, base + at[2 * k + 1], sizeof next);
      q[k] = _mm_insert_epi64(v, next, 1);
    }
    __m512i p0 = Join(q), p1 = Join(q + 4);
    const __m512i even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    first = _mm512_permutex2var_epi32(p0, even, p1);
    second = _mm512_permutex2var_epi32(p0, _mm512_add_epi32(even, _mm512_set1_epi32(1)), p1);
  }
};

}  // namespace

const SpanKernels& Avx512SpanKernels() {
  static const SpanKernels kernels = MakeSpanKernels<Avx512>();
  return kernels;
}

}  // namespace platform

#else

namespace platform {

// Built without AVX-512: the AVX2 spans stand in.
const SpanKernels& Avx512SpanKernels() { return Avx2SpanKernels(); }

}  // namespace platform

#endif

/*
 * Holds the per-pixel general span and the choice among the fast span kernel tables. GeneralSpan
 * steps texel position and colour in fixed point and blends each pixel through the pixel
 * operations. ChooseSpanKernels picks one SpanKernels table from caller flags, an environment
 * setting and processor checks.
 */
#include "platform/raster_spans.h"

#include <cstdlib>
#include <cstring>

namespace platform {

void GeneralSpan(const SpanShader& sh, const SpanRow& row) {
  // Position and colour accumulate in 64 bits from the first pixel, so pixel i sees exactly u +
  // i·du, with no drift.
  int64_t u = row.u, v = row.v;
  int64_t c[4] = {};
  if (sh.gouraud)
    for (int k = 0; k < 4; ++k) c[k] = row.c[k];
  for (int64_t i = 0; i < row.count; ++i) {
    uint32_t diffuse = sh.flat;
    if (sh.gouraud)
      diffuse = PxPack(SpanChannel(c[3]), SpanChannel(c[0]), SpanChannel(c[1]), SpanChannel(c[2]));
    uint32_t texel = 0xFFFFFFFFu;
    if (sh.fetch == SpanFetch::Point) texel = PxSamplePoint(sh.level, SpanTexel(u), SpanTexel(v));
    if (sh.fetch == SpanFetch::Linear) texel = PxSampleLinear(sh.level, SpanTexel(u), SpanTexel(v));
    uint32_t src = PxCombine(sh.combine, sh.stage, texel, diffuse);
    // alphaPass is indexed by the source alpha byte, 0 to 255, and is read for every pixel, so it
    // must be set. A failed test leaves the destination pixel unchanged.
    if (sh.alphaPass[src >> 24]) row.dst[i] = PxBlendAny(sh.blend, sh.factors, src, row.dst[i]);
    u += row.du;
    v += row.dv;
    if (sh.gouraud)
      for (int k = 0; k < 4; ++k) c[k] += row.dc[k];
  }
}

bool CpuHasSse2() {
#if defined(__SSE2__)
  return true;
#else
  return false;
#endif
}

bool CpuHasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

bool CpuHasAvx512() {
#if defined(__x86_64__) || defined(__i386__)
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq");
#else
  return false;
#endif
}

const SpanKernels& ChooseSpanKernels(bool avx2, bool avx512, bool portable) {
  const char* asked = std::getenv("TESSARY_SPANS");
  // The portable request overrides the flags, and AVX-512 is tried only when both avx2 and avx512
  // are true.
  if (portable || (asked && std::strcmp(asked, "portable") == 0) || !CpuHasSse2())
    return PortableSpanKernels();
  if (avx2 && avx512 && CpuHasAvx512()) return Avx512SpanKernels();
  if (avx2 && CpuHasAvx2()) return Avx2SpanKernels();
  return Sse2SpanKernels();
}

}  // namespace platform

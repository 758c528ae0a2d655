#pragma once
// Spans: the pixels of one row of one triangle, shaded from a texel position and a colour stepped
// exactly in fixed point (kSpanBits fractional bits) from the span's first pixel, so that a pixel
// comes out the same whichever span it is drawn in. The general span takes every pixel through
// pixel_ops.h; the fast spans compute exactly the same pixels several at a time, with SSE2 or,
// where the processor has them, AVX2 or AVX-512, and on other processors in portable C++.
#include <cstdint>

#include "platform/pixel_ops.h"

namespace platform {

enum class SpanFetch : uint8_t { None, Point, Linear };

// Fractional bits of the values a span steps.
inline constexpr int kSpanBits = 24;

// A texel position stepped by a span as the sampler's 16.16, rounded to nearest.
inline int64_t SpanTexel(int64_t value) {
  return (value + (int64_t{1} << (kSpanBits - 17))) >> (kSpanBits - 16);
}
// A colour channel stepped by a span as a byte, rounded to nearest and clamped.
inline uint32_t SpanChannel(int64_t value) {
  int64_t c = (value + (int64_t{1} << (kSpanBits - 1))) >> kSpanBits;
  return c < 0 ? 0u : (c > 255 ? 255u : static_cast<uint32_t>(c));
}

// What a triangle's spans do, resolved once per triangle.
struct SpanShader {
  TexelLevel level;
  SpanFetch fetch = SpanFetch::None;
  RasterCombine combine = RasterCombine::Diffuse;
  RasterStage stage{};
  BlendKind blend = BlendKind::Opaque;
  BlendFactors factors;
  const bool* alphaPass = nullptr;  // alphaPass[a]: a pixel of alpha a is kept
  bool alphaTest = false;           // some alpha fails
  bool gouraud = false;             // the colour changes along the span
  uint32_t flat = 0xFFFFFFFFu;      // the colour when it does not (0xAARRGGBB)
};

// One span: count pixels from dst on. Values have kSpanBits fractional bits.
struct SpanRow {
  uint32_t* dst = nullptr;
  int64_t count = 0;
  int64_t u = 0, v = 0, du = 0, dv = 0;  // texel position of the first pixel, step per pixel
  int64_t c[4], dc[4];                   // r, g, b, a (0..255) of the first pixel, step; gouraud only
};

using SpanFn = void (*)(const SpanShader&, const SpanRow&);

// The rows of an upright rectangle, all of the same columns: the first row, and how the texel
// position moves from one row to the next (the colour is flat). Rows lie pitch pixels apart.
struct SpanRows {
  SpanRow first;
  int64_t rows = 0;
  int64_t pitch = 0;
  int64_t uDown = 0, vDown = 0;
};

using RowsFn = void (*)(const SpanShader&, const SpanRows&);

// Spans of one polygon, one after another: count spans of the same steps.
using SpansFn = void (*)(const SpanShader&, const SpanRow*, int);

// The general span: every pixel on its own. Handles every shader.
void GeneralSpan(const SpanShader& shader, const SpanRow& row);

// The fast spans of one instruction set, by texel fetch, by whether the span steps exactly one
// texel per pixel along a row (du one texel, dv 0), and by blend. They handle every shader but a
// Generic combine. The AVX2 ones may be used only once CpuHasAvx2() said so, the AVX-512 ones
// once CpuHasAvx512() did.
// The kernels of one kind of span: one span, the rows of an upright rectangle, and spans of one
// polygon one after another.
struct SpanKernelSet {
  SpanFn span;
  RowsFn rows;
  SpansFn batch;
};

struct SpanKernels {
  SpanKernelSet sets[3][2][4];  // [SpanFetch][one texel per pixel][BlendKind]

  const SpanKernelSet& Pick(const SpanShader& shader, bool oneTexelPerPixel) const {
    return sets[static_cast<int>(shader.fetch)][oneTexelPerPixel ? 1 : 0][static_cast<int>(shader.blend)];
  }
};

const SpanKernels& Sse2SpanKernels();
const SpanKernels& Avx2SpanKernels();
const SpanKernels& Avx512SpanKernels();
// The same kernels in plain C++, built for every processor.
const SpanKernels& PortableSpanKernels();
// True when the SSE2 spans are built (every x86-64 processor runs them); elsewhere
// Sse2SpanKernels() gives the portable ones.
bool CpuHasSse2();
// True when the processor runs AVX2.
bool CpuHasAvx2();
// True when the processor runs the AVX-512 the spans use (foundation, byte and word, vector length
// and doubleword and quadword instructions).
bool CpuHasAvx512();
// The fastest spans the processor runs: AVX-512, else AVX2, else SSE2, else the portable ones.
// avx2 or avx512 false keeps below them (tests hold the sets to each other); portable true, or
// TESSARY_SPANS set to "portable", takes the portable spans whatever the processor has.
const SpanKernels& ChooseSpanKernels(bool avx2, bool avx512, bool portable);

}  // namespace platform

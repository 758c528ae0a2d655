#pragma once
// The pixel arithmetic of the software device, one pixel at a time: texel addressing and
// filtering, the texture stage's combinations, the blends. Every fast span path computes exactly
// these values, several pixels at once; the general per-pixel path calls these functions.
//
// The functions have internal linkage on purpose: the span kernels are compiled once per
// instruction set (SSE2, AVX2), and an inline function shared by name between those translation
// units could be linked to its AVX2 copy on a processor without AVX2.
#include <cstdint>

#include "platform/device.h"

namespace platform {

// The blends the device tells apart; every other set of factors is Generic.
enum class BlendKind : uint8_t {
  Opaque,   // no blending, or one / zero
  Normal,   // colour source alpha / one minus source alpha, alpha one / one minus source alpha
  Add,      // colour source alpha / one, alpha one / one minus source alpha
  Generic,  // any factors, channel by channel
};

// The blend factors of a draw (DevBlend values).
struct BlendFactors {
  uint32_t srcColor = 2, dstColor = 1, srcAlpha = 2, dstAlpha = 1;
};

// One level of a texture as the sampler reads it. Texel positions are 16.16 fixed point in
// texels of the level; texel centres lie at whole + 0.5.
struct TexelLevel {
  const uint32_t* texels = nullptr;
  int64_t width = 1, height = 1;  // texels; rows are width apart
  bool powU = false, powV = false;
  DevAddress addressU = DevAddress::Wrap, addressV = DevAddress::Wrap;
};

// The weights of a bilinear sample: the top-left texel of the four and the fractions (0..255)
// towards the next column and row. A position on a texel centre has fractions 0.
struct Bilinear {
  int64_t x0, y0;
  uint32_t fx, fy;
};

// How the texture stage combines the texel and the diffuse colour.
enum class RasterCombine : uint8_t {
  Diffuse,      // no texture: the vertex colour
  Modulate,     // texture x diffuse
  MultiplyAdd,  // diffuse + texture x diffuse (saturating)
  Generic,      // any other stage set-up, evaluated per pixel from the stage states
};

// The states of texture stage 0 (DevTexOp and DevTexArg values).
struct RasterStage {
  uint32_t colorOp, colorArg0, colorArg1, colorArg2;
  uint32_t alphaOp, alphaArg0, alphaArg1, alphaArg2;
};

namespace {  // NOLINT(google-build-namespaces): see above

inline uint32_t PxChannel(uint32_t c, int shift) { return (c >> shift) & 0xFFu; }

inline uint32_t PxPack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

inline uint32_t PxMin(uint32_t a, uint32_t b) { return a < b ? a : b; }

inline uint32_t PxClampByte(int64_t v) { return v < 0 ? 0u : (v > 255 ? 255u : static_cast<uint32_t>(v)); }

// x / 255 rounded to nearest, for x in 0..65408: a multiply and a shift. (Halves never occur: 255
// is odd.)
inline uint32_t PxDiv255(uint32_t x) { return ((x + 127) * 0x8081u) >> 23; }

// x * y / 255 rounded to nearest, for x, y in 0..255.
inline uint32_t PxMul255(uint32_t x, uint32_t y) { return PxDiv255(x * y); }

// Texture x diffuse on every channel.
inline uint32_t PxModulate(uint32_t t, uint32_t c) {
  if (c == 0xFFFFFFFFu) return t;
  return PxPack(PxMul255(t >> 24, c >> 24), PxMul255(PxChannel(t, 16), PxChannel(c, 16)),
                PxMul255(PxChannel(t, 8), PxChannel(c, 8)), PxMul255(t & 0xFFu, c & 0xFFu));
}

// Colour: diffuse + texture x diffuse, saturated; alpha: texture x diffuse.
inline uint32_t PxMultiplyAdd(uint32_t t, uint32_t c) {
  uint32_t out = PxMul255(t >> 24, c >> 24) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    uint32_t cc = PxChannel(c, shift);
    out |= PxMin(255u, cc + PxMul255(PxChannel(t, shift), cc)) << shift;
  }
  return out;
}

// Source alpha / one minus source alpha on colour, one / one minus source alpha on alpha.
inline uint32_t PxBlendNormal(uint32_t s, uint32_t d) {
  uint32_t sa = s >> 24, ia = 255 - sa;
  if (sa == 255) return s;
  uint32_t out = (sa + PxMul255(d >> 24, ia)) << 24;
  for (int shift = 0; shift < 24; shift += 8)
    out |= PxDiv255(PxChannel(s, shift) * sa + PxChannel(d, shift) * ia) << shift;
  return out;
}

// Source alpha / one on colour, one / one minus source alpha on alpha.
inline uint32_t PxBlendAdd(uint32_t s, uint32_t d) {
  uint32_t sa = s >> 24;
  uint32_t out = (sa + PxMul255(d >> 24, 255 - sa)) << 24;
  for (int shift = 0; shift < 24; shift += 8)
    out |= PxMin(255u, PxMul255(PxChannel(s, shift), sa) + PxChannel(d, shift)) << shift;
  return out;
}

inline uint32_t PxStageArg(uint32_t arg, uint32_t texel, uint32_t diffuse) {
  switch (static_cast<DevTexArg>(arg & 0xF)) {
    case DevTexArg::Texture:
      return texel;
    default:
      return diffuse;  // Diffuse, and Current, which is the diffuse colour at stage 0
  }
}

inline uint32_t PxStageOp(uint32_t op, uint32_t a0, uint32_t a1, uint32_t a2, int shift, uint32_t diffuse) {
  uint32_t c0 = PxChannel(a0, shift), c1 = PxChannel(a1, shift), c2 = PxChannel(a2, shift);
  switch (static_cast<DevTexOp>(op)) {
    case DevTexOp::SelectArg1:
      return c1;
    case DevTexOp::Modulate:
      return PxMul255(c1, c2);
    case DevTexOp::MultiplyAdd:
      return PxMin(255u, c0 + PxMul255(c1, c2));
    default:
      return PxChannel(diffuse, shift);  // a disabled stage passes the diffuse colour on
  }
}

// Any stage set-up, channel by channel.
inline uint32_t PxCombineGeneric(const RasterStage& s, uint32_t texel, uint32_t diffuse) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8)
    out |=
        PxStageOp(s.colorOp, PxStageArg(s.colorArg0, texel, diffuse), PxStageArg(s.colorArg1, texel, diffuse),
                  PxStageArg(s.colorArg2, texel, diffuse), shift, diffuse)
        << shift;
  out |=
      PxStageOp(s.alphaOp, PxStageArg(s.alphaArg0, texel, diffuse), PxStageArg(s.alphaArg1, texel, diffuse),
                PxStageArg(s.alphaArg2, texel, diffuse), 24, diffuse)
      << 24;
  return out;
}

inline uint32_t PxCombine(RasterCombine kind, const RasterStage& stage, uint32_t texel, uint32_t diffuse) {
  switch (kind) {
    case RasterCombine::Diffuse:
      return diffuse;
    case RasterCombine::Modulate:
      return PxModulate(texel, diffuse);
    case RasterCombine::MultiplyAdd:
      return PxMultiplyAdd(texel, diffuse);
    default:
      return PxCombineGeneric(stage, texel, diffuse);
  }
}

// The factor of one channel (a DevBlend value); sc, dc are the channel's source and destination.
inline uint32_t PxFactor(uint32_t factor, uint32_t sc, uint32_t sa, uint32_t dc, uint32_t da,
                         bool alphaChannel) {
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
      return alphaChannel ? 255 : PxMin(sa, 255 - da);
  }
  return 0;
}

inline uint32_t PxBlendGeneric(const BlendFactors& f, uint32_t s, uint32_t d) {
  uint32_t sa = s >> 24, da = d >> 24;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    bool alpha = shift == 24;
    uint32_t sc = PxChannel(s, shift), dc = PxChannel(d, shift);
    uint32_t fs = PxFactor(alpha ? f.srcAlpha : f.srcColor, sc, sa, dc, da, alpha);
    uint32_t fd = PxFactor(alpha ? f.dstAlpha : f.dstColor, sc, sa, dc, da, alpha);
    out |= PxMin(255u, PxMul255(sc, fs) + PxMul255(dc, fd)) << shift;
  }
  return out;
}

inline uint32_t PxBlendAny(BlendKind kind, const BlendFactors& f, uint32_t s, uint32_t d) {
  switch (kind) {
    case BlendKind::Opaque:
      return s;
    case BlendKind::Normal:
      return PxBlendNormal(s, d);
    case BlendKind::Add:
      return PxBlendAdd(s, d);
    default:
      return PxBlendGeneric(f, s, d);
  }
}

// ---------------------------------------------------------------------------------------------
// Texels

inline int64_t PxFloorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

inline int64_t PxAddress(int64_t i, int64_t size, bool pow2, DevAddress mode) {
  if (mode == DevAddress::Clamp) return i < 0 ? 0 : (i >= size ? size - 1 : i);
  if (mode == DevAddress::Mirror) {
    int64_t period = PxFloorDiv(i, size);
    int64_t m = i - period * size;
    return (period & 1) ? size - 1 - m : m;
  }
  if (pow2) return i & (size - 1);
  int64_t m = i % size;
  return m < 0 ? m + size : m;
}

inline uint32_t PxTexel(const TexelLevel& l, int64_t x, int64_t y) {
  return l.texels[PxAddress(y, l.height, l.powV, l.addressV) * l.width +
                  PxAddress(x, l.width, l.powU, l.addressU)];
}

inline uint32_t PxSamplePoint(const TexelLevel& l, int64_t u, int64_t v) {
  return PxTexel(l, u >> 16, v >> 16);
}

// a (1 - f / 256) + b f / 256 on every channel, rounded to nearest; f in 0..255, so f = 0 gives a.
inline uint32_t PxLerp(uint32_t a, uint32_t b, uint32_t f) {
  uint32_t g = 256 - f;
  uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f + 0x00800080u) >> 8) & 0x00FF00FFu;
  uint32_t ag = ((((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f + 0x00800080u)) & 0xFF00FF00u;
  return rb | ag;
}

inline Bilinear PxBilinearAt(int64_t u, int64_t v) {
  u -= 0x8000;
  v -= 0x8000;
  return Bilinear{u >> 16, v >> 16, static_cast<uint32_t>((u >> 8) & 0xFF),
                  static_cast<uint32_t>((v >> 8) & 0xFF)};
}

// The four texels blended: down each column first, then across.
inline uint32_t PxBilinearOf(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t fx,
                             uint32_t fy) {
  return PxLerp(PxLerp(t00, t01, fy), PxLerp(t10, t11, fy), fx);
}

inline uint32_t PxSampleLinear(const TexelLevel& l, int64_t u, int64_t v) {
  Bilinear b = PxBilinearAt(u, v);
  int64_t ax0 = PxAddress(b.x0, l.width, l.powU, l.addressU);
  int64_t ax1 = PxAddress(b.x0 + 1, l.width, l.powU, l.addressU);
  const uint32_t* row0 = l.texels + PxAddress(b.y0, l.height, l.powV, l.addressV) * l.width;
  const uint32_t* row1 = l.texels + PxAddress(b.y0 + 1, l.height, l.powV, l.addressV) * l.width;
  return PxBilinearOf(row0[ax0], row0[ax1], row1[ax0], row1[ax1], b.fx, b.fy);
}

}  // namespace
}  // namespace platform

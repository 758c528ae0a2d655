/*
 * Builds the scenes the raster path tests draw. It lists the drawing-path configurations, makes
 * software devices whose projection maps vertex coordinates to pixels, and makes seeded
 * pseudo-random textures and backgrounds. DrawLook applies a Look's states and draws its random
 * quads or triangles in a single triangle list. PixelsOf and FirstDifference read a surface back
 * and describe where two pictures part. All randomness comes from std::mt19937 with an explicit
 * seed, so two devices given the same look and seed receive identical calls.
 */
#include "tests/platform/raster_test_scenes.h"

#include <cmath>
#include <sstream>

namespace raster_testing {

using namespace platform;

const std::vector<Paths>& AllPaths() {
  // The list is built once, on the first call, and the same vector is returned after that. Its
  // first entry is the one the path tests use as the reference.
  static const std::vector<Paths> paths = {
      {"general, one thread", 1, false, false, false, false},
      {"SSE2 spans, one thread", 1, true, false, false, false},
      {"AVX2 spans where the processor has them, one thread", 1, true, true, false, false},
      {"AVX-512 spans where the processor has them, one thread", 1, true, true, true, false},
      {"AVX-512 spans where the processor has them, five threads", 5, true, true, true, false},
      {"portable spans, one thread", 1, true, false, false, true},
      {"general, three threads", 3, false, false, false, false},
  };
  return paths;
}

// config is taken by value, so the caller's copy is untouched when the path fields are copied in.
// A 16-bit depth buffer is created only when depth is true.
std::unique_ptr<Device> MakeDevice(uint32_t width, uint32_t height, const Paths& paths, bool depth,
                                   SoftwareDeviceConfig config) {
  config.threads = paths.threads;
  config.fastSpans = paths.fastSpans;
  config.avx2 = paths.avx2;
  config.avx512 = paths.avx512;
  config.portableSpans = paths.portable;
  SoftwareDeviceFactory factory(config);
  DevPresentParameters params;
  params.backBufferWidth = width;
  params.backBufferHeight = height;
  params.backBufferFormat = DevFormat::A8R8G8B8;
  params.enableAutoDepthStencil = depth;
  params.autoDepthStencilFormat = DevFormat::D16;
  std::unique_ptr<Device> device = factory.CreateDevice(kDevCreateHardwareVertexProcessing, params);
  DevMatrix p = DevMatrix::Identity();
  // The projection maps x from 0..width to -1..1 and y from 0..height to 1..-1, so vertex
  // coordinates are pixels. With width 157, x = 157 gives 2 - 1 = 1.
  p.m[0][0] = 2.0f / width;
  p.m[1][1] = -2.0f / height;
  p.m[3][0] = -1.0f;
  p.m[3][1] = 1.0f;
  device->SetTransform(DevTransform::Projection, p);
  // Culling is off because rotated quads and random triangles come in either winding. Depth
  // testing is off, so draw order alone decides the result.
  device->SetRenderState(DevRenderState::CullMode, uint32_t(DevCull::None));
  device->SetRenderState(DevRenderState::ZEnable, 0);
  return device;
}

std::vector<uint32_t> BusyTexels(uint32_t width, uint32_t height, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint32_t> texels(size_t(width) * height);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      // The low 24 bits are a random colour. Alpha follows diagonal bands: band 0 is 0, band 1 is
      // 255, and bands 2 and 3 are random. Every picture thus has fully transparent, opaque and
      // mixed runs. For example, x = 9, y = 4 gives (1 + 1) % 4 = 2, a random alpha.
      uint32_t colour = random() & 0xFFFFFFu;
      uint32_t alpha = 0;
      switch ((x / 8 + y / 3) % 4) {
        case 0:
          alpha = 0;
          break;
        case 1:
          alpha = 255;
          break;
        default:
          // The generator advances for alpha only in random bands, so the sequence depends on the
          // layout as well as the seed.
          alpha = random() & 0xFF;
          break;
      }
      texels[size_t(y) * width + x] = (alpha << 24) | colour;
    }
  }
  return texels;
}

DevTexturePtr MakeTexture(Device& device, uint32_t width, uint32_t height,
                          const std::vector<uint32_t>& texels, uint32_t levels) {
  // A level count of 0 gives the full chain.
  DevTexturePtr t = device.CreateTexture(width, height, levels, 0, DevFormat::A8R8G8B8, DevPool::Managed);
  for (uint32_t level = 0; level < t->LevelCount(); ++level) {
    DevSurfacePtr s = t->SurfaceLevel(level);
    // Lower levels get their own texels, seeded level * 77, rather than a reduction of level 0.
    // texels must hold exactly width * height values, because the copy writes as many as it is
    // given.
    std::vector<uint32_t> own = level == 0 ? texels : BusyTexels(s->Width(), s->Height(), level * 77);
    std::copy(own.begin(), own.end(), s->Pixels());
  }
  return t;
}

void PaintBackground(Device& device, uint32_t seed) {
  DevSurfacePtr target = device.GetRenderTarget(0);
  std::vector<uint32_t> texels = BusyTexels(target->Width(), target->Height(), seed);
  // The background is written straight into the render target's memory, with no draw, as width *
  // height contiguous pixels.
  std::copy(texels.begin(), texels.end(), target->Pixels());
}

namespace {

// Sets the blend, alpha-test and sampler states from the look on every call, so a look never
// inherits them from whatever the device drew before.
void SetStates(Device& device, const Look& look) {
  device.SetRenderState(DevRenderState::AlphaBlendEnable, look.blend);
  device.SetRenderState(DevRenderState::SrcBlend, uint32_t(look.src));
  device.SetRenderState(DevRenderState::DestBlend, uint32_t(look.dst));
  device.SetRenderState(DevRenderState::SeparateAlphaBlendEnable, look.separateAlpha);
  device.SetRenderState(DevRenderState::SrcBlendAlpha, uint32_t(look.srcAlpha));
  device.SetRenderState(DevRenderState::DestBlendAlpha, uint32_t(look.dstAlpha));
  device.SetRenderState(DevRenderState::AlphaTestEnable, look.alphaTest);
  device.SetRenderState(DevRenderState::AlphaFunc, uint32_t(look.alphaFunc));
  device.SetRenderState(DevRenderState::AlphaRef, look.alphaRef);
  device.SetSamplerState(0, DevSamplerState::MagFilter, uint32_t(look.filter));
  device.SetSamplerState(0, DevSamplerState::MinFilter, uint32_t(look.filter));
  device.SetSamplerState(0, DevSamplerState::MipFilter, uint32_t(look.mipFilter));
  device.SetSamplerState(0, DevSamplerState::AddressU, uint32_t(look.address));
  device.SetSamplerState(0, DevSamplerState::AddressV, uint32_t(look.address));
  // SelectArg1 on the texture, for both colour and alpha, ignores the vertex colour.
  if (look.textureOnly) {
    device.SetTextureStageState(0, DevStageState::ColorOp, uint32_t(DevTexOp::SelectArg1));
    device.SetTextureStageState(0, DevStageState::ColorArg1, uint32_t(DevTexArg::Texture));
    device.SetTextureStageState(0, DevStageState::AlphaOp, uint32_t(DevTexOp::SelectArg1));
    device.SetTextureStageState(0, DevStageState::AlphaArg1, uint32_t(DevTexArg::Texture));
  } else {
    device.SetTextureStageState(0, DevStageState::ColorOp, uint32_t(look.colorOp));
    // Argument 0 is set for three-argument operations such as MultiplyAdd. Alpha always multiplies
    // the texture by the diffuse colour.
    device.SetTextureStageState(0, DevStageState::ColorArg0, uint32_t(DevTexArg::Diffuse));
    device.SetTextureStageState(0, DevStageState::ColorArg1, uint32_t(DevTexArg::Texture));
    device.SetTextureStageState(0, DevStageState::ColorArg2, uint32_t(DevTexArg::Diffuse));
    device.SetTextureStageState(0, DevStageState::AlphaOp, uint32_t(DevTexOp::Modulate));
    device.SetTextureStageState(0, DevStageState::AlphaArg1, uint32_t(DevTexArg::Texture));
    device.SetTextureStageState(0, DevStageState::AlphaArg2, uint32_t(DevTexArg::Diffuse));
  }
}

// Shapes are built once in this form and converted to whichever vertex format the look uses.
struct Corner {
  float x, y, u, v;
  uint32_t color;
};

}  // namespace

// Every primitive goes into one TriangleList draw. With count 0, the states, the texture and a
// zero-triangle draw are still issued. The texture comes from its own generator seeded with seed +
// 1, so it does not depend on count or shape.
void DrawLook(Device& device, const Look& look, uint32_t seed, int count, float left, float top, float right,
              float bottom) {
  SetStates(device, look);
  std::mt19937 random(seed);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  auto colour = [&] {
    uint32_t c = random();
    // A white tint gives 0xFFFFFFFF. Any other tint is random with bits 0x30 set in the alpha
    // byte, so alpha is never below 0x30.
    return look.tint == Tint::White ? 0xFFFFFFFFu : (c | 0x30000000u);
  };
  DevTexturePtr texture;
  if (look.textured) {
    texture = MakeTexture(device, look.textureWidth, look.textureHeight,
                          BusyTexels(look.textureWidth, look.textureHeight, seed + 1), look.textureLevels);
  }
  device.SetTexture(0, texture);
  device.SetVertexFormat(look.textured ? DevVertexFormat::XyzDiffuseTex1 : DevVertexFormat::XyzDiffuse);
  std::vector<Corner> corners;
  float tw = static_cast<float>(look.textureWidth), th = static_cast<float>(look.textureHeight);
  for (int i = 0; i < count; ++i) {
    uint32_t c = colour();
    uint32_t c4[4] = {c, c, c, c};
    // Flat keeps one colour per shape. Gouraud draws four more, and the first is discarded.
    if (look.tint == Tint::Gouraud)
      for (uint32_t& k : c4) k = colour();
    if (look.shape == Shape::Triangles) {
      // Triangles use the first three colours. Their corners reach up to 8 pixels beyond the area,
      // and texture coordinates run from -0.3 to 1.3, so clamping and wrapping act past the
      // texture's edges.
      for (int k = 0; k < 3; ++k)
        corners.push_back(Corner{uniform(left - 8, right + 8), uniform(top - 8, bottom + 8),
                                 uniform(-0.3f, 1.3f), uniform(-0.3f, 1.3f), c4[k]});
      continue;
    }
    float w = tw, h = th, angle = 0;
    // Positions are floored to whole pixels, then each shape adds its own fraction: Aligned adds 0
    // or 0.5, Offset and Scaled add any fraction, and the default, rotated, adds none but rotates.
    // The ranges let shapes hang up to half off the left and top.
    float x = std::floor(uniform(left - w / 2, right - w / 2)),
          y = std::floor(uniform(top - h / 2, bottom - h / 2));
    switch (look.shape) {
      case Shape::Aligned:
        x += (random() & 1) ? 0.5f : 0.0f;
        y += (random() & 1) ? 0.5f : 0.0f;
        break;
      case Shape::Offset:
        x += uniform(0, 1);
        y += uniform(0, 1);
        break;
      case Shape::Scaled:
        w *= uniform(0.3f, 2.5f);
        h *= uniform(0.3f, 2.5f);
        x += uniform(0, 1);
        y += uniform(0, 1);
        break;
      default:
        w *= uniform(0.5f, 2.0f);
        h *= uniform(0.5f, 2.0f);
        angle = uniform(0, 6.2832f);
        break;
    }
    // Corners top-left, top-right, bottom-right, bottom-left of a quad over pixel centres
    // x - 0.5 .. x + w - 0.5.
    float cx = x - 0.5f + w / 2, cy = y - 0.5f + h / 2, cs = std::cos(angle), sn = std::sin(angle);
    const float ox[4] = {-w / 2, w / 2, w / 2, -w / 2}, oy[4] = {-h / 2, -h / 2, h / 2, h / 2};
    const float u[4] = {0, look.repeat, look.repeat, 0}, v[4] = {0, 0, look.repeat, look.repeat};
    Corner q[4];
    for (int k = 0; k < 4; ++k)
      q[k] = Corner{cx + ox[k] * cs - oy[k] * sn, cy + ox[k] * sn + oy[k] * cs, u[k], v[k], c4[k]};
    // Two triangles, 0-1-2 and 2-3-0, share the diagonal 0-2. These pairs are what the
    // joined-quadrilateral test splits apart.
    for (int k : {0, 1, 2, 2, 3, 0}) corners.push_back(q[k]);
  }
  // Every shape adds 3 or 6 corners, so the division is exact.
  uint32_t triangles = static_cast<uint32_t>(corners.size() / 3);
  if (look.textured) {
    std::vector<DevVertexTex> v;
    for (const Corner& c : corners) v.push_back(DevVertexTex{c.x, c.y, 0, c.color, c.u, c.v});
    device.DrawPrimitiveUP(DevPrimitive::TriangleList, triangles, v.data(), sizeof(DevVertexTex));
  } else {
    std::vector<DevVertexColor> v;
    for (const Corner& c : corners) v.push_back(DevVertexColor{c.x, c.y, 0, c.color});
    device.DrawPrimitiveUP(DevPrimitive::TriangleList, triangles, v.data(), sizeof(DevVertexColor));
  }
}

std::vector<uint32_t> PixelsOf(const DevSurfacePtr& surface) {
  // Read only: the surface keeps its memory and the name of its contents.
  const uint32_t* p = static_cast<const DevSurface&>(*surface).Pixels();
  // The copy is width * height pixels in row order.
  return std::vector<uint32_t>(p, p + size_t(surface->Width()) * surface->Height());
}

std::string FirstDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, uint32_t width) {
  if (a.size() != b.size()) return "sizes differ";
  size_t differing = 0, first = 0;
  // Scanning from the end, first ends at the lowest differing index, while every difference is
  // still counted.
  for (size_t i = a.size(); i-- > 0;) {
    if (a[i] == b[i]) continue;
    ++differing;
    first = i;
  }
  if (differing == 0) return "";
  std::ostringstream text;
  // The index is reported as x,y. With width 157, index 160 is 3,1.
  text << differing << " pixels differ, first at " << first % width << "," << first / width << ": "
       << std::hex << a[first] << " against " << b[first];
  return text.str();
}

}  // namespace raster_testing

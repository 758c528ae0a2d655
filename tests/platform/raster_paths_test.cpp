// The software device's drawing paths held to each other: the fast spans (block texel fetch,
// copies, constant-weight filtering, SSE2, AVX2 and AVX-512) against the general per-pixel path, over
// every blend, tint, filter, address mode, alpha test, scissor and render target; joined
// quadrilaterals against their two triangles; and the filtering of a picture drawn 1:1.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/pixel_ops.h"
#include "platform/rasterizer.h"
#include "platform/recording_device.h"
#include "tests/platform/raster_test_scenes.h"

namespace {

using namespace platform;
using namespace raster_testing;

// 157 is not a multiple of 4, 8 or 16, so each row ends in a partial group of pixels.
constexpr uint32_t kWidth = 157, kHeight = 117;  // bands of rows do not divide it

// Each look starts from Look's default fields, and its lambda changes only the ones its name
// mentions. The generic add lambda lets each entry pass its own lambda type.
std::vector<Look> Looks() {
  std::vector<Look> looks;
  auto add = [&](const std::string& name, auto change) {
    Look look;
    look.name = name;
    change(look);
    looks.push_back(look);
  };
  add("opaque copy at whole and half pixels", [](Look&) {});
  add("opaque copy, linear at texel centres", [](Look& l) { l.filter = DevFilter::Linear; });
  add("opaque, linear at any offset", [](Look& l) {
    l.filter = DevFilter::Linear;
    l.shape = Shape::Offset;
  });
  add("normal blend, point, tinted", [](Look& l) {
    l.blend = true;
    l.tint = Tint::Flat;
    l.shape = Shape::Offset;
  });
  add("normal blend, linear, tinted, untinted edges", [](Look& l) {
    l.blend = true;
    l.filter = DevFilter::Linear;
    l.shape = Shape::Offset;
  });
  add("normal blend, linear, scaled", [](Look& l) {
    l.blend = true;
    l.filter = DevFilter::Linear;
    l.tint = Tint::Flat;
    l.shape = Shape::Scaled;
  });
  add("normal blend, point, rotated", [](Look& l) {
    l.blend = true;
    l.tint = Tint::Flat;
    l.shape = Shape::Rotated;
  });
  add("normal blend, linear, rotated", [](Look& l) {
    l.blend = true;
    l.filter = DevFilter::Linear;
    l.shape = Shape::Rotated;
  });
  // Gouraud gives each corner of a shape its own colour. With One as the destination factor, the
  // source is added to what is there.
  add("additive, linear, gouraud", [](Look& l) {
    l.blend = true;
    l.dst = DevBlend::One;
    l.filter = DevFilter::Linear;
    l.tint = Tint::Gouraud;
    l.shape = Shape::Offset;
  });
  add("additive, point, triangles", [](Look& l) {
    l.blend = true;
    l.dst = DevBlend::One;
    l.tint = Tint::Flat;
    l.shape = Shape::Triangles;
  });
  add("any factors: destination colour, source colour", [](Look& l) {
    l.blend = true;
    l.src = DevBlend::DestColor;
    l.dst = DevBlend::InvSrcColor;
    l.srcAlpha = DevBlend::SrcAlphaSat;
    l.dstAlpha = DevBlend::DestAlpha;
    l.tint = Tint::Flat;
    l.shape = Shape::Offset;
  });
  // With separateAlpha off, the One and Zero colour factors also blend alpha.
  add("one / zero is opaque, colour factors on alpha", [](Look& l) {
    l.blend = true;
    l.src = DevBlend::One;
    l.dst = DevBlend::Zero;
    l.separateAlpha = false;
    l.filter = DevFilter::Linear;
    l.shape = Shape::Rotated;
  });
  add("alpha test, opaque", [](Look& l) {
    l.alphaTest = true;
    l.alphaRef = 0x80;
  });
  add("alpha test, normal blend, linear", [](Look& l) {
    l.alphaTest = true;
    l.alphaFunc = DevCmp::LessEqual;
    l.alphaRef = 0xC0;
    l.blend = true;
    l.filter = DevFilter::Linear;
    l.tint = Tint::Flat;
    l.shape = Shape::Rotated;
  });
  add("multiply-add colour, normal blend", [](Look& l) {
    l.colorOp = DevTexOp::MultiplyAdd;
    l.blend = true;
    l.filter = DevFilter::Linear;
    l.tint = Tint::Flat;
    l.shape = Shape::Offset;
  });
  add("multiply-add colour, gouraud, point", [](Look& l) {
    l.colorOp = DevTexOp::MultiplyAdd;
    l.tint = Tint::Gouraud;
    l.shape = Shape::Scaled;
  });
  // textureOnly makes SetStates select the texture alone for both colour and alpha, so the random
  // tint must not show.
  add("texture alone (any stage set-up)", [](Look& l) {
    l.textureOnly = true;
    l.blend = true;
    l.tint = Tint::Flat;
    l.shape = Shape::Rotated;
  });
  // No texture is bound, and the vertices carry only position and colour.
  add("untextured, normal blend", [](Look& l) {
    l.textured = false;
    l.blend = true;
    l.tint = Tint::Flat;
    l.shape = Shape::Triangles;
  });
  add("untextured, gouraud, opaque", [](Look& l) {
    l.textured = false;
    l.tint = Tint::Gouraud;
    l.shape = Shape::Rotated;
  });
  // repeat sets the far corners' texture coordinates, so the texture wraps 2.5 times across each
  // shape.
  add("wrap over a power of two, point, repeated", [](Look& l) {
    l.address = DevAddress::Wrap;
    l.repeat = 2.5f;
    l.shape = Shape::Scaled;
    l.blend = true;
  });
  add("wrap over a power of two, linear, rotated", [](Look& l) {
    l.address = DevAddress::Wrap;
    l.repeat = 1.7f;
    l.filter = DevFilter::Linear;
    l.shape = Shape::Rotated;
  });
  // 24 by 20 are not powers of two.
  add("wrap over another size, linear, one texel per pixel", [](Look& l) {
    l.address = DevAddress::Wrap;
    l.textureWidth = 24;
    l.textureHeight = 20;
    l.filter = DevFilter::Linear;
    l.shape = Shape::Offset;
  });
  add("wrap over another size, point, triangles", [](Look& l) {
    l.address = DevAddress::Wrap;
    l.textureWidth = 24;
    l.textureHeight = 20;
    l.shape = Shape::Triangles;
    l.blend = true;
  });
  add("mirror, linear", [](Look& l) {
    l.address = DevAddress::Mirror;
    l.repeat = 2.2f;
    l.filter = DevFilter::Linear;
    l.shape = Shape::Rotated;
  });
  add("clamp, odd sizes, triangles reaching outside", [](Look& l) {
    l.textureWidth = 13;
    l.textureHeight = 7;
    l.filter = DevFilter::Linear;
    l.shape = Shape::Triangles;
    l.tint = Tint::Gouraud;
  });
  // A single column leaves linear filtering no second texel across, so clamping decides the
  // horizontal neighbour.
  add("one texel wide", [](Look& l) {
    l.textureWidth = 1;
    l.textureHeight = 5;
    l.filter = DevFilter::Linear;
    l.shape = Shape::Scaled;
    l.blend = true;
  });
  // A level count of 0 asks for the full chain (7 levels from 64x64). MakeTexture fills each lower
  // level with its own unrelated texels rather than a reduction, so a path that picked a different
  // level would give different pixels.
  add("minified through mipmaps", [](Look& l) {
    l.textureWidth = 64;
    l.textureHeight = 64;
    l.textureLevels = 0;
    l.mipFilter = DevFilter::Point;
    l.filter = DevFilter::Linear;
    l.shape = Shape::Scaled;
    l.blend = true;
  });
  return looks;
}

// Draws the look over the busy background on a device of each path; every path must give the
// reference's pixels.
void ExpectPathsAgree(const Look& look, const std::function<std::vector<uint32_t>(Device&)>& draw) {
  // The first entry of AllPaths, the general path on one thread, supplies the reference, and every
  // later path is compared with it.
  std::vector<uint32_t> reference;
  for (const Paths& paths : AllPaths()) {
    std::unique_ptr<Device> device = MakeDevice(kWidth, kHeight, paths);
    std::vector<uint32_t> pixels = draw(*device);
    if (reference.empty()) {
      reference = pixels;
      continue;
    }
    // EXPECT rather than ASSERT, so every disagreeing look and path is reported in one run.
    EXPECT_EQ(FirstDifference(reference, pixels, kWidth), "") << look.name << ", " << paths.name;
  }
}

TEST(PlatRasterPaths, EveryFastPathGivesTheGeneralPathsPixels) {
  for (const Look& look : Looks()) {
    ExpectPathsAgree(look, [&](Device& device) {
      // Every path starts from the same seeded background, so blending reads identical destination
      // pixels.
      PaintBackground(device, 5);
      DrawLook(device, look, 11, 24, 0, 0, kWidth, kHeight);
      return PixelsOf(device.GetRenderTarget(0));
    });
  }
}

TEST(PlatRasterPaths, ScissoredDrawsAndRenderTargetsGiveTheGeneralPathsPixels) {
  Look look;
  look.name = "scissor and render target";
  look.blend = true;
  look.filter = DevFilter::Linear;
  look.tint = Tint::Flat;
  look.shape = Shape::Offset;
  ExpectPathsAgree(look, [&](Device& device) {
    PaintBackground(device, 7);
    // A viewport narrowed to a box, its projection keeping coordinates on pixels.
    const DevViewport box{13, 9, 71, 45, 0, 1};
    // The viewport clips drawing to the box at 13,9, 71 by 45 pixels.
    device.SetViewport(box);
    DevMatrix p = DevMatrix::Identity();
    p.m[0][0] = 2.0f / box.width;
    p.m[1][1] = -2.0f / box.height;
    // The translation cancels the viewport's offset, so a vertex keeps its screen position: x = 13
    // gives 2*13/71 - 1 - 2*13/71 = -1, the viewport's left edge.
    p.m[3][0] = -1.0f - 2.0f * box.x / box.width;
    p.m[3][1] = 1.0f + 2.0f * box.y / box.height;
    device.SetTransform(DevTransform::Projection, p);
    DrawLook(device, look, 3, 16, 0, 0, kWidth, kHeight);
    // Into a texture of an odd size, then that texture drawn over the screen.
    DevSurfacePtr screen = device.GetRenderTarget(0);
    DevTexturePtr target =
        device.CreateTexture(61, 37, 1, kDevUsageRenderTarget, DevFormat::A8R8G8B8, DevPool::Default);
    device.SetRenderTarget(0, target->SurfaceLevel(0));
    // A partly transparent clear, so blending into the texture reads a destination alpha other
    // than FF.
    device.Clear(0, nullptr, kDevClearTarget, 0x40102030u, 1, 0);
    p = DevMatrix::Identity();
    p.m[0][0] = 2.0f / 61;
    p.m[1][1] = -2.0f / 37;
    p.m[3][0] = -1.0f;
    p.m[3][1] = 1.0f;
    device.SetTransform(DevTransform::Projection, p);
    Look inner = look;
    inner.shape = Shape::Rotated;
    DrawLook(device, inner, 4, 12, 0, 0, 61, 37);
    device.SetRenderTarget(0, screen);
    // Only the scales change. The -1 and 1 translations set above stay and map the whole screen.
    p.m[0][0] = 2.0f / kWidth;
    p.m[1][1] = -2.0f / kHeight;
    device.SetTransform(DevTransform::Projection, p);
    device.SetTexture(0, target);
    // Corners at 20.5 .. 81.5 and 60.5 .. 97.5 span 61 by 37 pixels, placing the texture 1:1 over
    // pixels 21..81 and 61..97 with texel centres on pixel centres.
    DevVertexTex quad[4] = {{20.5f, 60.5f, 0, 0xFFFFFFFFu, 0, 0},
                            {81.5f, 60.5f, 0, 0xFFFFFFFFu, 1, 0},
                            {81.5f, 97.5f, 0, 0xFFFFFFFFu, 1, 1},
                            {20.5f, 97.5f, 0, 0xFFFFFFFFu, 0, 1}};
    device.SetVertexFormat(DevVertexFormat::XyzDiffuseTex1);
    device.DrawPrimitiveUP(DevPrimitive::TriangleFan, 2, quad, sizeof(DevVertexTex));
    std::vector<uint32_t> pixels = PixelsOf(screen);
    std::vector<uint32_t> inside = PixelsOf(target->SurfaceLevel(0));
    // The texture's own pixels are appended, so a path that differs only inside the render target
    // is still caught.
    pixels.insert(pixels.end(), inside.begin(), inside.end());
    return pixels;
  });
}

// Each triangle of a quadrilateral in its own draw is never joined to the other.
TEST(PlatRasterPaths, JoinedQuadrilateralsDrawExactlyTheirTwoTriangles) {
  // Additive blending with Gouraud tint makes any pixel drawn twice along the shared diagonal, or
  // missed, change the sum.
  for (Shape shape : {Shape::Offset, Shape::Scaled, Shape::Rotated}) {
    Look look;
    look.blend = true;
    look.dst = DevBlend::One;
    look.filter = DevFilter::Linear;
    look.tint = Tint::Gouraud;
    look.shape = shape;
    // AllPaths()[2] is the AVX2 entry, which falls back where the processor lacks AVX2.
    std::unique_ptr<Device> joined = MakeDevice(kWidth, kHeight, AllPaths()[2]);
    PaintBackground(*joined, 9);
    DrawLook(*joined, look, 21, 30, 0, 0, kWidth, kHeight);

    // The same primitives, recorded, then drawn a triangle at a time.
    RecordingDeviceFactory factory{SoftwareDeviceConfig{}};
    DevPresentParameters params;
    params.backBufferWidth = kWidth;
    params.backBufferHeight = kHeight;
    std::unique_ptr<Device> recorder = factory.CreateDevice(kDevCreateHardwareVertexProcessing, params);
    DrawLook(*recorder, look, 21, 30, 0, 0, kWidth, kHeight);
    // DrawLook issues one triangle list, so the last draw the recorder kept holds every vertex the
    // joined device received.
    const DevDrawRecord& record = factory.last->draws.back();
    std::unique_ptr<Device> apart = MakeDevice(kWidth, kHeight, AllPaths()[2]);
    PaintBackground(*apart, 9);
    // The same seed makes MakeTexture build the same texels, because the texture comes from its
    // own generator seeded with seed + 1. A count of 0 therefore sets identical states and texture
    // while drawing nothing.
    DrawLook(*apart, look, 21, 0, 0, 0, kWidth, kHeight);  // the states and texture, no primitives
    // The condition stops at the last whole triangle.
    for (uint32_t t = 0; t * 3 + 2 < record.VertexCount(); ++t) {
      DevVertexTex v[3] = {record.Vertex(t * 3), record.Vertex(t * 3 + 1), record.Vertex(t * 3 + 2)};
      apart->DrawPrimitiveUP(DevPrimitive::TriangleList, 1, v, sizeof(DevVertexTex));
    }
    EXPECT_EQ(
        FirstDifference(PixelsOf(joined->GetRenderTarget(0)), PixelsOf(apart->GetRenderTarget(0)), kWidth),
        "")
        << int(shape);
  }
}

}  // namespace

namespace {

// A picture drawn over exactly its own size, each texel centre on a pixel centre.
std::vector<uint32_t> DrawnOneToOne(const Paths& paths, uint32_t width, uint32_t height,
                                    const std::vector<uint32_t>& texels, DevAddress address) {
  // Corners at -0.5 and size - 0.5 put each texel centre exactly on a pixel centre. Linear
  // filtering then gives all the weight to one texel, and any weight leaked to a neighbour, or
  // across the edge under Wrap, changes a pixel.
  std::unique_ptr<Device> device = MakeDevice(width, height, paths);
  device->SetTexture(0, MakeTexture(*device, width, height, texels));
  device->SetSamplerState(0, DevSamplerState::MagFilter, uint32_t(DevFilter::Linear));
  device->SetSamplerState(0, DevSamplerState::MinFilter, uint32_t(DevFilter::Linear));
  device->SetSamplerState(0, DevSamplerState::AddressU, uint32_t(address));
  device->SetSamplerState(0, DevSamplerState::AddressV, uint32_t(address));
  // The diffuse colour is white, so modulating alpha leaves the texel's alpha as it is.
  device->SetTextureStageState(0, DevStageState::AlphaOp, uint32_t(DevTexOp::Modulate));
  float r = width - 0.5f, b = height - 0.5f;
  DevVertexTex quad[4] = {{-0.5f, -0.5f, 0, 0xFFFFFFFFu, 0, 0},
                          {r, -0.5f, 0, 0xFFFFFFFFu, 1, 0},
                          {r, b, 0, 0xFFFFFFFFu, 1, 1},
                          {-0.5f, b, 0, 0xFFFFFFFFu, 0, 1}};
  device->SetVertexFormat(DevVertexFormat::XyzDiffuseTex1);
  device->DrawPrimitiveUP(DevPrimitive::TriangleFan, 2, quad, sizeof(DevVertexTex));
  return PixelsOf(device->GetRenderTarget(0));
}

}  // namespace

TEST(PlatRasterPaths, LinearFilteringOfAPictureDrawnOneToOneGivesThePictureItself) {
  // The sizes cover a long row, odd sizes, a square, a single column of 3 and a single texel.
  const uint32_t sizes[][2] = {{1280, 24}, {37, 23}, {64, 64}, {3, 200}, {1, 1}};
  for (const auto& size : sizes) {
    // The seed differs with each size, so each picture is different.
    std::vector<uint32_t> texels = BusyTexels(size[0], size[1], size[0] * 31 + size[1]);
    for (DevAddress address : {DevAddress::Clamp, DevAddress::Wrap}) {
      for (const Paths& paths : AllPaths()) {
        EXPECT_EQ(FirstDifference(texels, DrawnOneToOne(paths, size[0], size[1], texels, address), size[0]),
                  "")
            << size[0] << "x" << size[1] << ", " << paths.name;
      }
    }
  }
}

TEST(PlatRasterPaths, LinearFilteringRoundsHalfwayBetweenTexels) {
  // Three pixels over two texels, black and white: the middle pixel's centre lies halfway.
  for (const Paths& paths : AllPaths()) {
    std::unique_ptr<Device> device = MakeDevice(3, 1, paths);
    // The pixel centre at x = 1 lies at u = 1.5 / 3 = 0.5, which is texel coordinate 0.5 * 2 - 0.5
    // = 0.5, exactly between the black and the white texel.
    device->SetTexture(0, MakeTexture(*device, 2, 1, {0xFF000000u, 0xFFFFFFFFu}));
    device->SetSamplerState(0, DevSamplerState::MagFilter, uint32_t(DevFilter::Linear));
    device->SetSamplerState(0, DevSamplerState::AddressU, uint32_t(DevAddress::Clamp));
    DevVertexTex quad[4] = {{-0.5f, -0.5f, 0, 0xFFFFFFFFu, 0, 0},
                            {2.5f, -0.5f, 0, 0xFFFFFFFFu, 1, 0},
                            {2.5f, 0.5f, 0, 0xFFFFFFFFu, 1, 1},
                            {-0.5f, 0.5f, 0, 0xFFFFFFFFu, 0, 1}};
    device->SetVertexFormat(DevVertexFormat::XyzDiffuseTex1);
    device->DrawPrimitiveUP(DevPrimitive::TriangleFan, 2, quad, sizeof(DevVertexTex));
    EXPECT_EQ(PixelsOf(device->GetRenderTarget(0))[1], 0xFF808080u) << paths.name;  // 127.5 up to 128
  }
}

TEST(PlatRasterPaths, DivisionBy255IsExactlyRoundedForEverySumOfProducts) {
  // x / 255.0 is never exactly halfway: 2x is even while 255 times an odd number is odd. So
  // lround's handling of halves never matters, and the comparison is plain rounding.
  for (uint32_t x = 0; x <= 65408; ++x)
    ASSERT_EQ(PxDiv255(x), static_cast<uint32_t>(std::lround(x / 255.0))) << x;
  for (uint32_t x = 0; x < 256; ++x)
    for (uint32_t y = 0; y < 256; ++y) ASSERT_EQ(PxMul255(x, y), Mul255(x, y)) << x << " " << y;
}

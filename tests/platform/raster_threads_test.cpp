// Drawing by bands of rows on several threads gives exactly the pixels of one thread: primitives
// across every band edge, clears, lines and points, the floating-point path with its depth
// buffer, textures drawn into before being drawn from, and a draw that reads its own target. The
// pool of threads itself runs every piece of a job once.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/draw_queue.h"
#include "platform/worker_pool.h"
#include "tests/common/temp_dir.h"
#include "tests/platform/raster_test_scenes.h"

namespace {

using namespace platform;
using namespace raster_testing;

// The bands of several threads.
constexpr int32_t kBand = DrawQueue::BandRows(2);
// Seven whole bands and five rows over, so the last band is short and the edges fall at every
// multiple of kBand up to 7 * kBand; 90 columns keep a row narrow.
constexpr uint32_t kTargetWidth = 90, kTargetHeight = 7 * kBand + 5;

// Every device made here draws with the same fast spans and only its thread count differs, so any
// difference between two of them comes from splitting the rows between threads.
std::unique_ptr<Device> DeviceWithThreads(uint32_t threads, bool depth = false) {
  return MakeDevice(kTargetWidth, kTargetHeight, Paths{"threads", threads, true, true, true, false}, depth);
}

// With One as the destination factor each primitive adds onto what is already there, so a pixel
// drawn twice or missed by a band changes the result instead of being covered by a later draw.
void Additive(Device& device) {
  device.SetRenderState(DevRenderState::AlphaBlendEnable, 1);
  device.SetRenderState(DevRenderState::SrcBlend, uint32_t(DevBlend::SrcAlpha));
  device.SetRenderState(DevRenderState::DestBlend, uint32_t(DevBlend::One));
}

// Primitives that start, end or turn on the rows around every band edge.
void DrawAcrossBandEdges(Device& device) {
  // An opaque clear of the whole target first, so both devices start from the same pixels.
  device.Clear(0, nullptr, kDevClearTarget, 0xFF102030u, 1, 0);
  const int32_t band = kBand;
  std::vector<DevRect> rects;
  // One rectangle per band edge, from two rows above the edge to one row below it, so the clear
  // with rectangles must be cut at the edge.
  for (int32_t edge = band; edge < int32_t(kTargetHeight); edge += band)
    rects.push_back(DevRect{3, edge - 2, 40, edge + 1});
  // A clear limited to these rectangles, which every band has to clip to its own rows.
  device.Clear(static_cast<uint32_t>(rects.size()), rects.data(), kDevClearTarget, 0xFF405060u, 1, 0);
  Additive(device);
  device.SetVertexFormat(DevVertexFormat::XyzDiffuse);
  std::vector<DevVertexColor> triangles;
  for (int32_t edge = band; edge < int32_t(kTargetHeight); edge += band) {
    float e = static_cast<float>(edge);
    // Half alpha and a colour that grows with the edge's row, so a triangle that lands near the
    // wrong edge shows in a different colour.
    uint32_t c = 0x80000000u | (uint32_t(edge) * 0x010307u);
    // A thin sliver over the edge, a triangle with a corner on the edge row, one turning there.
    for (DevVertexColor v : {DevVertexColor{1.3f, e - 1.7f, 0, c}, DevVertexColor{88.1f, e - 0.5f, 0, c},
                             DevVertexColor{2.0f, e + 0.9f, 0, c}, DevVertexColor{20, e, 0, c},
                             DevVertexColor{60, e - 9.5f, 0, c | 0xFF}, DevVertexColor{45, e + 7.25f, 0, c},
                             DevVertexColor{70, e - 15.9f, 0, c}, DevVertexColor{89, e, 0, 0xFFFFFFFFu},
                             DevVertexColor{50, e + 15.9f, 0, c}})
      triangles.push_back(v);
  }
  // Nine vertices per edge make three triangles each: 21 triangles over the seven edges.
  device.DrawPrimitiveUP(DevPrimitive::TriangleList, static_cast<uint32_t>(triangles.size() / 3),
                         triangles.data(), sizeof(DevVertexColor));
  // Lines down across all bands, steep and shallow, and points on the edge rows.
  DevVertexColor lines[6] = {{5, 1, 0, 0xFFFF0000u},      {9, float(kTargetHeight) - 2, 0, 0xFF00FF00u},
                             {1, 3, 0, 0xFF0000FFu},      {88, float(kTargetHeight) - 4, 0, 0xFFFFFF00u},
                             {80, 14.5f, 0, 0xFF00FFFFu}, {10, 17.5f, 0, 0xFFFF00FFu}};
  // Six vertices, three lines: two run nearly the whole height, the third is shallow and crosses a
  // few rows.
  device.DrawPrimitiveUP(DevPrimitive::LineList, 3, lines, sizeof(DevVertexColor));
  std::vector<DevVertexColor> points;
  // Points on the row just above each edge and on the edge row itself, at a column taken modulo 80
  // so it stays inside the 90 columns.
  for (int32_t edge = band; edge < int32_t(kTargetHeight); edge += band)
    for (float dy : {-1.0f, 0.0f})
      points.push_back(DevVertexColor{float(edge % 80), float(edge) + dy, 0, 0xFFFFFFFFu});
  device.DrawPrimitiveUP(DevPrimitive::PointList, static_cast<uint32_t>(points.size()), points.data(),
                         sizeof(DevVertexColor));
  // Textured quads of every kind over the whole target.
  for (Shape shape : {Shape::Offset, Shape::Rotated, Shape::Triangles}) {
    Look look;
    look.shape = shape;
    look.blend = true;
    look.filter = DevFilter::Linear;
    look.tint = Tint::Flat;
    // Each shape gets its own seed, 40 plus its enum value, and spreads 20 blended, linearly
    // filtered, flat-tinted primitives over the whole target.
    DrawLook(device, look, 40 + int(shape), 20, 0, 0, kTargetWidth, kTargetHeight);
  }
}

// The single-threaded device is the reference; each other thread count draws the same list on a
// fresh device and must match it pixel for pixel.
TEST(PlatRasterThreads, BandEdgesDrawTheSameOnOneThreadAndOnMany) {
  std::unique_ptr<Device> one = DeviceWithThreads(1);
  DrawAcrossBandEdges(*one);
  std::vector<uint32_t> reference = PixelsOf(one->GetRenderTarget(0));
  for (uint32_t threads : {2u, 3u, 8u, 16u}) {
    std::unique_ptr<Device> many = DeviceWithThreads(threads);
    DrawAcrossBandEdges(*many);
    EXPECT_EQ(FirstDifference(reference, PixelsOf(many->GetRenderTarget(0)), kTargetWidth), "")
        << threads << " threads";
  }
}

// Perspective triangles through the depth buffer: the floating-point path, its depth clears and
// tests, by bands.
void DrawInDepth(Device& device) {
  // The depth test is turned on before the clear, which resets the depth buffer to 1 along with
  // the colour.
  device.SetRenderState(DevRenderState::ZEnable, 1);
  device.Clear(0, nullptr, kDevClearTarget | kDevClearZBuffer, 0xFF000000u, 1, 0);
  DevMatrix p;
  p.m[0][0] = 1;
  p.m[1][1] = 1;
  // Only the z terms differ from a plain scale: -10/9, that is 10 / (1 - 10), here and in m[3][2],
  // with -1 in m[2][3], so depth becomes non-linear and the perspective path is used.
  p.m[2][2] = 10.0f / (1 - 10.0f);
  p.m[2][3] = -1;
  p.m[3][2] = 10.0f / (1 - 10.0f);
  device.SetTransform(DevTransform::Projection, p);
  device.SetVertexFormat(DevVertexFormat::XyzDiffuse);
  // Three overlapping triangles whose vertices lie at depths from -1.2 to -5, so which one wins at
  // a pixel is decided by the depth test, not by drawing order alone.
  DevVertexColor tris[9] = {{-2, -2, -2, 0xFFFF0000u}, {2, -1, -3, 0xFF00FF00u},   {0, 3, -2.5f, 0xFF0000FFu},
                            {-3, 1, -4, 0xFFFFFF00u},  {3, 2, -1.5f, 0xFF00FFFFu}, {1, -3, -2, 0xFFFF00FFu},
                            {-1, -1, -5, 0xFFFFFFFFu}, {1, 1, -1.2f, 0xFF808080u}, {-2, 2, -2, 0xFF404040u}};
  device.DrawPrimitiveUP(DevPrimitive::TriangleList, 3, tris, sizeof(DevVertexColor));
}

TEST(PlatRasterThreads, DepthTestedPerspectiveDrawsTheSameOnOneThreadAndOnMany) {
  std::unique_ptr<Device> one = DeviceWithThreads(1, true);
  DrawInDepth(*one);
  std::unique_ptr<Device> many = DeviceWithThreads(6, true);
  DrawInDepth(*many);
  EXPECT_EQ(
      FirstDifference(PixelsOf(one->GetRenderTarget(0)), PixelsOf(many->GetRenderTarget(0)), kTargetWidth),
      "");
  // The depth buffer is read as width * height packed floats, and the two vectors must be equal
  // exactly, not just close.
  std::vector<float> depthOne(one->GetDepthStencilSurface()->Depth(),
                              one->GetDepthStencilSurface()->Depth() + kTargetWidth * kTargetHeight);
  std::vector<float> depthMany(many->GetDepthStencilSurface()->Depth(),
                               many->GetDepthStencilSurface()->Depth() + kTargetWidth * kTargetHeight);
  EXPECT_EQ(depthOne, depthMany);
}

// A texture drawn into, drawn from, drawn into again; and a draw from the texture it draws into.
void DrawThroughTargets(Device& device) {
  DevSurfacePtr screen = device.GetRenderTarget(0);
  // A render-target texture the same size as the screen, so the full-screen quad below maps one
  // texel to each pixel.
  DevTexturePtr target = device.CreateTexture(kTargetWidth, kTargetHeight, 1, kDevUsageRenderTarget,
                                              DevFormat::A8R8G8B8, DevPool::Default);
  Look look;
  look.shape = Shape::Rotated;
  look.blend = true;
  look.filter = DevFilter::Linear;
  device.Clear(0, nullptr, kDevClearTarget, 0xFF203040u, 1, 0);
  // Every round writes the texture after the previous round drew from it, so a threaded device
  // must finish those reads before the new writes land.
  for (int round = 0; round < 3; ++round) {
    device.SetRenderTarget(0, target->SurfaceLevel(0));
    // Only the first round clears the texture; the later rounds draw over what is left, so its
    // contents build up across the rounds.
    if (round == 0) device.Clear(0, nullptr, kDevClearTarget, 0x80000000u, 1, 0);
    DrawLook(device, look, 60 + round, 12, 0, 0, kTargetWidth, kTargetHeight);
    device.SetRenderTarget(0, screen);
    device.SetTexture(0, target);
    // Corners half a pixel outside the target put pixel centre i at u = (i + 0.5) / 90, the centre
    // of texel i; pixel 0, for example, reads texel 0.
    DevVertexTex quad[4] = {{-0.5f, -0.5f, 0, 0xC0FFFFFFu, 0, 0},
                            {kTargetWidth - 0.5f, -0.5f, 0, 0xC0FFFFFFu, 1, 0},
                            {kTargetWidth - 0.5f, kTargetHeight - 0.5f, 0, 0xC0FFFFFFu, 1, 1},
                            {-0.5f, kTargetHeight - 0.5f, 0, 0xC0FFFFFFu, 0, 1}};
    device.SetVertexFormat(DevVertexFormat::XyzDiffuseTex1);
    // A fan of four vertices draws the quad as two triangles.
    device.DrawPrimitiveUP(DevPrimitive::TriangleFan, 2, quad, sizeof(DevVertexTex));
  }
  // Drawn shifted down onto itself: each row reads rows that the same draw writes.
  device.SetRenderTarget(0, target->SurfaceLevel(0));
  device.SetTexture(0, target);
  // The top edge at 20.5 puts pixel row 21's centre at v = 0.5 / height, so row r reads texel row
  // r - 21; rows 0 to 20 are left alone and the last 21 rows of the quad fall outside the target.
  DevVertexTex shifted[4] = {{-0.5f, 20.5f, 0, 0x80FFFFFFu, 0, 0},
                             {kTargetWidth - 0.5f, 20.5f, 0, 0x80FFFFFFu, 1, 0},
                             {kTargetWidth - 0.5f, kTargetHeight + 20.5f, 0, 0x80FFFFFFu, 1, 1},
                             {-0.5f, kTargetHeight + 20.5f, 0, 0x80FFFFFFu, 0, 1}};
  device.DrawPrimitiveUP(DevPrimitive::TriangleFan, 2, shifted, sizeof(DevVertexTex));
  device.SetRenderTarget(0, screen);
}

TEST(PlatRasterThreads, TexturesDrawnIntoAreDoneBeforeTheyAreDrawnFrom) {
  std::unique_ptr<Device> one = DeviceWithThreads(1);
  DrawThroughTargets(*one);
  std::unique_ptr<Device> many = DeviceWithThreads(7);
  DrawThroughTargets(*many);
  EXPECT_EQ(
      FirstDifference(PixelsOf(one->GetRenderTarget(0)), PixelsOf(many->GetRenderTarget(0)), kTargetWidth),
      "");
}

TEST(PlatRasterThreads, PoolRunsEveryPieceOfEveryJobOnce) {
  // A pool of four threads must report exactly four.
  WorkerPool pool(4);
  EXPECT_EQ(pool.Threads(), 4u);
  // Zero pieces, fewer pieces than threads, and many pieces, each run 20 times so a race has more
  // chances to show.
  for (uint32_t count : {0u, 1u, 2u, 3u, 100u, 1000u}) {
    for (int job = 0; job < 20; ++job) {
      std::vector<std::atomic<int>> runs(count);
      for (std::atomic<int>& r : runs) r = 0;
      // The counters are atomic because pieces run on different threads; a count of 0 means a
      // skipped piece, and 2 means one that ran twice.
      pool.Run(count, [&](uint32_t i) { runs[i].fetch_add(1); });
      for (uint32_t i = 0; i < count; ++i) ASSERT_EQ(runs[i].load(), 1) << count << " pieces, piece " << i;
    }
  }
  // A pool of one thread must run the pieces in index order, and the plain vector relies on them
  // never running at once.
  WorkerPool alone(1);
  std::vector<int> order;
  alone.Run(5, [&](uint32_t i) { order.push_back(static_cast<int>(i)); });
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(PlatRasterThreads, ThreadCountComesFromTheRequestTheEnvironmentOrTheProcessors) {
  // A request above zero is returned as it stands.
  EXPECT_EQ(DrawingThreads(3), 3u);
  {
    // With a request of zero the environment variable decides; a request of 5 still wins over it.
    testing_support::ScopedEnv env("TESSARY_RENDER_THREADS", "1");
    EXPECT_EQ(DrawingThreads(0), 1u);
    EXPECT_EQ(DrawingThreads(5), 5u);
  }
  uint32_t processors;
  {
    testing_support::ScopedEnv env("TESSARY_RENDER_THREADS", nullptr);
    // With no variable set, the count comes from the processors and is at least one.
    processors = DrawingThreads(0);
    EXPECT_GE(processors, 1u);
  }
  // An empty value, zero, a negative value, trailing characters and a word are all rejected, and
  // the count falls back to the processors.
  for (const char* bad : {"", "0", "-2", "4x", "many"}) {
    testing_support::ScopedEnv env("TESSARY_RENDER_THREADS", bad);
    EXPECT_EQ(DrawingThreads(0), processors) << bad;
  }
  testing_support::ScopedEnv env("TESSARY_RENDER_THREADS", "2");
  // A factory with a default configuration must also take the count from the variable, here 2.
  SoftwareDeviceFactory factory{SoftwareDeviceConfig{}};
  DevPresentParameters params;
  std::unique_ptr<Device> device = factory.CreateDevice(kDevCreateHardwareVertexProcessing, params);
  EXPECT_EQ(static_cast<SoftwareDevice&>(*device).DrawingThreadCount(), 2u);
}

}  // namespace

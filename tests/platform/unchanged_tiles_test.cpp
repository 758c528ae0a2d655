// Tiles of the back buffer left as they are when a frame draws them as the one before did. Two
// devices draw the same frames, one leaving such tiles, the other drawing every frame whole; after
// every frame their pixels must be equal, whatever changed between the frames (a sprite moved, a
// state, a texture's texels, the back buffer written behind the device's back), and a frame drawn
// as the one before must leave every tile as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/software_device.h"
#include "tests/platform/raster_test_scenes.h"

// The helpers' names are this file's own even where a unity build puts it beside another test.
namespace {
namespace unchanged_tiles {

using namespace platform;
using raster_testing::BusyTexels;
using raster_testing::FirstDifference;
using raster_testing::MakeTexture;
using raster_testing::PixelsOf;

constexpr uint32_t kWidth = 600, kHeight = 200;

// What a frame draws: a clear, a background picture over the whole frame, a row of sprites, a
// blended plain rectangle and a fan of rotated, tinted pictures.
struct Scene {
  bool clearFirst = true;
  uint32_t clear = 0xFF203040u;
  float spriteX = 40;
  uint32_t tint = 0xFFFFFFFFu;
  bool blend = true;
  DevFilter filter = DevFilter::Linear;
  DevViewport viewport{0, 0, kWidth, kHeight, 0, 1};
  bool depthTest = false;
};

SoftwareDevice& Soft(Device& device) { return static_cast<SoftwareDevice&>(device); }

// One device and the pictures it draws with.
struct Side {
  std::unique_ptr<Device> device;
  DevTexturePtr background, sprite;

  Side(bool skip, bool depth, SoftwareDeviceConfig config) {
    config.skipUnchangedTiles = skip;
    device = raster_testing::MakeDevice(kWidth, kHeight, raster_testing::kDefaultPaths, depth, config);
    background = MakeTexture(*device, 64, 64, BusyTexels(64, 64, 11));
    sprite = MakeTexture(*device, 32, 32, BusyTexels(32, 32, 12));
  }

  void Quad(const DevTexturePtr& texture, float x0, float y0, float x1, float y1, uint32_t color) {
    device->SetTexture(0, texture);
    DevVertexTex v[6] = {{x0, y0, 0.5f, color, 0, 0}, {x1, y0, 0.5f, color, 1, 0},
                         {x1, y1, 0.5f, color, 1, 1}, {x1, y1, 0.5f, color, 1, 1},
                         {x0, y1, 0.5f, color, 0, 1}, {x0, y0, 0.5f, color, 0, 0}};
    device->SetVertexFormat(DevVertexFormat::XyzDiffuseTex1);
    device->DrawPrimitiveUP(DevPrimitive::TriangleList, 2, v, sizeof(DevVertexTex));
  }

  void Draw(const Scene& scene) {
    Device& d = *device;
    d.SetViewport(DevViewport{0, 0, kWidth, kHeight, 0, 1});
    if (scene.clearFirst) d.Clear(0, nullptr, kDevClearTarget | kDevClearZBuffer, scene.clear, 1.0f, 0);
    d.SetViewport(scene.viewport);
    d.SetRenderState(DevRenderState::ZEnable, scene.depthTest);
    d.SetRenderState(DevRenderState::AlphaBlendEnable, scene.blend);
    d.SetRenderState(DevRenderState::SrcBlend, uint32_t(DevBlend::SrcAlpha));
    d.SetRenderState(DevRenderState::DestBlend, uint32_t(DevBlend::InvSrcAlpha));
    d.SetRenderState(DevRenderState::SeparateAlphaBlendEnable, 1);
    d.SetRenderState(DevRenderState::SrcBlendAlpha, uint32_t(DevBlend::One));
    d.SetRenderState(DevRenderState::DestBlendAlpha, uint32_t(DevBlend::InvSrcAlpha));
    d.SetTextureStageState(0, DevStageState::AlphaOp, uint32_t(DevTexOp::Modulate));
    d.SetSamplerState(0, DevSamplerState::MagFilter, uint32_t(scene.filter));
    d.SetSamplerState(0, DevSamplerState::MinFilter, uint32_t(scene.filter));
    d.SetSamplerState(0, DevSamplerState::AddressU, uint32_t(DevAddress::Clamp));
    d.SetSamplerState(0, DevSamplerState::AddressV, uint32_t(DevAddress::Clamp));
    Quad(background, -0.5f, -0.5f, kWidth - 0.5f, kHeight - 0.5f, 0xC0FFFFFFu);
    for (int i = 0; i < 4; ++i)
      Quad(sprite, scene.spriteX + 60.0f * i, 30.5f + 7 * i, scene.spriteX + 60.0f * i + 48, 78.5f + 7 * i,
           scene.tint);
    d.SetTexture(0, nullptr);
    d.SetVertexFormat(DevVertexFormat::XyzDiffuse);
    DevVertexColor plain[6] = {{300, 120, 0.5f, 0x80FF8000u}, {420, 120, 0.5f, 0x80FF8000u},
                               {420, 180, 0.5f, 0x80FF8000u}, {420, 180, 0.5f, 0x80FF8000u},
                               {300, 180, 0.5f, 0x80FF8000u}, {300, 120, 0.5f, 0x80FF8000u}};
    d.DrawPrimitiveUP(DevPrimitive::TriangleList, 2, plain, sizeof(DevVertexColor));
    // A fan of turned pictures, each corner tinted its own way.
    d.SetVertexFormat(DevVertexFormat::XyzDiffuseTex1);
    d.SetTexture(0, sprite);
    for (int i = 0; i < 6; ++i) {
      const float angle = 0.4f * i, c = std::cos(angle), s = std::sin(angle), x = 520, y = 100;
      auto corner = [&](float dx, float dy, uint32_t color, float u, float v) {
        return DevVertexTex{x + dx * c - dy * s, y + dx * s + dy * c, 0.5f, color, u, v};
      };
      DevVertexTex v[6] = {corner(10, -12, 0xFFFF0000u, 0, 0), corner(70, -12, 0xC000FF00u, 1, 0),
                           corner(70, 12, 0x800000FFu, 1, 1),  corner(70, 12, 0x800000FFu, 1, 1),
                           corner(10, 12, scene.tint, 0, 1),   corner(10, -12, 0xFFFF0000u, 0, 0)};
      d.DrawPrimitiveUP(DevPrimitive::TriangleList, 2, v, sizeof(DevVertexTex));
    }
  }
};

// The two devices, fed the same frames.
struct Pair {
  Side kept, whole;

  explicit Pair(bool depth = false, SoftwareDeviceConfig config = {})
      : kept(true, depth, config), whole(false, depth, config) {}

  void Frame(const Scene& scene) {
    for (Side* side : {&kept, &whole}) {
      side->Draw(scene);
      side->device->Present(nullptr);
    }
  }
  template <class Change>
  void Both(Change change) {
    change(kept);
    change(whole);
  }
  std::string Difference() const {
    return FirstDifference(PixelsOf(kept.device->GetRenderTarget(0)),
                           PixelsOf(whole.device->GetRenderTarget(0)), kWidth);
  }
  uint64_t Drawn() { return Soft(*kept.device).DrawnTiles(); }
  uint64_t Skipped() { return Soft(*kept.device).SkippedTiles(); }
};

void WriteTexels(const DevTexturePtr& texture, uint32_t seed) {
  DevLockedRect locked;
  ASSERT_EQ(texture->LockRect(0, locked, nullptr, 0), DevResult::Ok);
  const DevSurfacePtr level = texture->SurfaceLevel(0);
  const std::vector<uint32_t> texels = BusyTexels(level->Width(), level->Height(), seed);
  std::memcpy(locked.bits, texels.data(), texels.size() * sizeof(uint32_t));
  texture->UnlockRect(0);
}

TEST(PlatUnchangedTiles, AFrameDrawnAsTheOneBeforeLeavesEveryTileAsItWas) {
  Pair pair;
  pair.Frame(Scene{});
  EXPECT_EQ(pair.Difference(), "");
  const uint64_t drawn = pair.Drawn(), skipped = pair.Skipped();
  EXPECT_GT(drawn, 0u) << "the first frame is drawn";
  for (int frame = 0; frame < 3; ++frame) {
    pair.Frame(Scene{});
    EXPECT_EQ(pair.Difference(), "") << frame;
  }
  EXPECT_EQ(pair.Drawn(), drawn) << "nothing drawn again";
  EXPECT_EQ(pair.Skipped() - skipped, 3 * drawn);
}

// What changes between two frames, and whether it touches the whole frame or a part of it.
struct Change {
  const char* name;
  std::function<void(Scene&)> scene;
  std::function<void(Side&)> side;
  bool everywhere;
};

TEST(PlatUnchangedTiles, WhatChangesBetweenFramesIsDrawnAgainAndTheRestLeftAsItWas) {
  const Change changes[] = {
      {"a sprite moved by a pixel", [](Scene& s) { s.spriteX += 1; }, nullptr, false},
      {"a sprite moved by a fraction of a pixel", [](Scene& s) { s.spriteX += 0.25f; }, nullptr, false},
      {"the sprites' tint", [](Scene& s) { s.tint = 0x80FFC0A0u; }, nullptr, false},
      {"blending turned off", [](Scene& s) { s.blend = false; }, nullptr, true},
      {"point sampling for linear", [](Scene& s) { s.filter = DevFilter::Point; }, nullptr, true},
      {"the clear colour under a see-through background", [](Scene& s) { s.clear = 0xFF402010u; }, nullptr,
       true},
      {"a smaller viewport", [](Scene& s) { s.viewport = DevViewport{100, 20, 300, 150, 0, 1}; }, nullptr,
       true},
      {"the sprite's texels written through a lock", nullptr, [](Side& s) { WriteTexels(s.sprite, 99); },
       false},
      {"the background's texels written through a lock", nullptr,
       [](Side& s) { WriteTexels(s.background, 98); }, true},
      {"the sprite's texture made anew with other texels", nullptr,
       [](Side& s) {
         s.sprite = nullptr;
         s.sprite = MakeTexture(*s.device, 32, 32, BusyTexels(32, 32, 97));
       },
       false},
      {"the sprite's texture made anew with the same texels", nullptr,
       [](Side& s) {
         s.sprite = nullptr;
         s.sprite = MakeTexture(*s.device, 32, 32, BusyTexels(32, 32, 12));
       },
       false},
  };
  for (const Change& change : changes) {
    Pair pair;
    Scene scene;
    pair.Frame(scene);
    pair.Frame(scene);
    const uint64_t frameTiles = pair.Skipped();
    ASSERT_GT(frameTiles, 0u) << change.name;
    if (change.scene) change.scene(scene);
    if (change.side) pair.Both(change.side);
    const uint64_t drawn = pair.Drawn(), skipped = pair.Skipped();
    pair.Frame(scene);
    EXPECT_EQ(pair.Difference(), "") << change.name;
    EXPECT_GT(pair.Drawn(), drawn) << change.name << ": drawn again";
    if (!change.everywhere) {
      EXPECT_GT(pair.Skipped(), skipped) << change.name << ": the rest left as it was";
    }
    // And the changed frame, drawn again, is left as it is.
    const uint64_t drawnAfter = pair.Drawn();
    pair.Frame(scene);
    EXPECT_EQ(pair.Difference(), "") << change.name;
    EXPECT_EQ(pair.Drawn(), drawnAfter) << change.name << ": drawn as the frame before";
  }
}

TEST(PlatUnchangedTiles, TheBackBufferWrittenBehindTheDeviceIsDrawnAgain) {
  struct Writer {
    const char* name;
    std::function<void(const DevSurfacePtr&)> write;
  };
  const Writer writers[] = {
      {"a lock for writing",
       [](const DevSurfacePtr& back) {
         DevLockedRect locked;
         DevRect rect{10, 10, 200, 150};
         ASSERT_EQ(back->LockRect(locked, &rect, 0), DevResult::Ok);
         for (int y = 0; y < 140; ++y)
           std::fill_n(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch),
                       190, 0xFF00FF00u);
         back->UnlockRect();
       }},
      {"direct access",
       [](const DevSurfacePtr& back) { std::fill_n(back->Pixels() + 3000, 5000, 0xFFFF00FFu); }},
  };
  for (const Writer& writer : writers) {
    Pair pair;
    Scene scene;
    pair.Frame(scene);
    pair.Frame(scene);
    pair.Both([&](Side& s) { writer.write(s.device->GetRenderTarget(0)); });
    pair.Frame(scene);
    EXPECT_EQ(pair.Difference(), "") << writer.name;
  }
}

TEST(PlatUnchangedTiles, FramesDrawnOverTheOneBeforeAreNeverLeftAsTheyWere) {
  // Without a clear, every frame blends over the last: the same draws give other pixels.
  Pair pair;
  Scene scene;
  scene.clearFirst = false;
  for (int frame = 0; frame < 4; ++frame) {
    pair.Frame(scene);
    EXPECT_EQ(pair.Difference(), "") << frame;
  }
  EXPECT_EQ(pair.Skipped(), 0u);
}

TEST(PlatUnchangedTiles, DrawsThroughTheDepthTestAreAlwaysDrawn) {
  Pair pair(true);
  Scene scene;
  scene.depthTest = true;
  for (int frame = 0; frame < 3; ++frame) {
    pair.Frame(scene);
    EXPECT_EQ(pair.Difference(), "") << frame;
  }
  EXPECT_EQ(pair.Skipped(), 0u) << "every tile has a draw that reads the depth buffer";
}

TEST(PlatUnchangedTiles, APictureDrawnIntoBeforeEachFrameIsDrawnFromAgain) {
  // The sprite's texture is a render target drawn into before each frame: its pixels are new each
  // time, even when they are the same.
  Pair pair;
  Scene scene;
  for (uint32_t colour : {0xFF0000FFu, 0xFF0000FFu, 0xFF00FF00u}) {
    pair.Both([colour](Side& s) {
      s.sprite = s.sprite && s.sprite->Usage() == kDevUsageRenderTarget
                     ? s.sprite
                     : s.device->CreateTexture(32, 32, 1, kDevUsageRenderTarget, DevFormat::A8R8G8B8,
                                               DevPool::Default);
      DevSurfacePtr back = s.device->GetRenderTarget(0);
      s.device->SetRenderTarget(0, s.sprite->SurfaceLevel(0));
      s.device->SetViewport(DevViewport{0, 0, 32, 32, 0, 1});
      s.device->Clear(0, nullptr, kDevClearTarget, colour, 1.0f, 0);
      s.device->SetRenderTarget(0, back);
    });
    pair.Frame(scene);
    EXPECT_EQ(pair.Difference(), "") << std::hex << colour;
  }
}

TEST(PlatUnchangedTiles, FramesKeptByWhoTheyWerePresentedToTakeTurnsInTheirMemory) {
  // The presenter keeps the last frame (a window showing it): the next is drawn in other memory,
  // which holds the frame before last. Each frame it is given must be the one drawn whole.
  struct Presented {
    SharedFrame last;
    std::vector<std::vector<uint32_t>> frames;
  };
  auto kept = std::make_shared<Presented>(), whole = std::make_shared<Presented>();
  auto presenter = [](std::shared_ptr<Presented> to) {
    return [to](const SharedFrame& frame) {
      to->last = frame;
      to->frames.emplace_back(frame.Data(), frame.Data() + size_t(frame.width) * frame.height);
    };
  };
  SoftwareDeviceConfig keptConfig, wholeConfig;
  keptConfig.presenter = presenter(kept);
  wholeConfig.presenter = presenter(whole);
  Side a(true, false, keptConfig), b(false, false, wholeConfig);
  Scene scene;
  for (int frame = 0; frame < 8; ++frame) {
    if (frame == 4) scene.spriteX += 3;
    for (Side* side : {&a, &b}) {
      side->Draw(scene);
      side->device->Present(nullptr);
    }
  }
  ASSERT_EQ(kept->frames.size(), whole->frames.size());
  for (size_t frame = 0; frame < kept->frames.size(); ++frame)
    EXPECT_EQ(FirstDifference(kept->frames[frame], whole->frames[frame], kWidth), "") << frame;
  EXPECT_GT(Soft(*a.device).SkippedTiles(), 0u) << "the memories' tiles are left as they were";
}

// A window that lends the back buffer four memories, as a window showing frames in memory shared
// with its display does, and keeps the frames presented to it as long as told (showing one, and
// sometimes still putting the one before): it never takes a frame back, so the device draws the
// next one in its spare memory when that is free, else in memory newly lent.
class LendingWindow {
 public:
  static constexpr size_t kMemories = 4;

  DevSurface::PixelSource Source() {
    return DevSurface::PixelSource{[this](uint32_t width, uint32_t height) { return Lend(width, height); },
                                   [](const Pixels32&) { return false; }};
  }
  DevPresenter Presenter() {
    return [this](const SharedFrame& frame) {
      frames_.emplace_back(frame.Data(), frame.Data() + size_t(frame.width) * frame.height);
      held_.push_back(frame);
    };
  }
  // Lets go of all but the last count frames.
  void Keep(size_t count) {
    while (held_.size() > count) held_.erase(held_.begin());
  }
  uint64_t Lends() const { return lends_; }
  const std::vector<std::vector<uint32_t>>& Frames() const { return frames_; }

 private:
  std::shared_ptr<Pixels32> Lend(uint32_t width, uint32_t height) {
    const size_t count = size_t(width) * height;
    for (size_t i = 0; i < kMemories; ++i) {
      if (lent_[i]) continue;
      if (memory_[i].size() != count) memory_[i].assign(count, 0);
      lent_[i] = true;
      ++lends_;
      return std::make_shared<Pixels32>(memory_[i].data(), count, [this, i] { lent_[i] = false; });
    }
    return nullptr;
  }

  std::array<std::vector<uint32_t>, kMemories> memory_;
  std::array<bool, kMemories> lent_{};
  uint64_t lends_ = 0;
  std::vector<std::vector<uint32_t>> frames_;
  std::vector<SharedFrame> held_;  // last, as frames hand their memory back to lent_ when they go
};

TEST(PlatUnchangedTiles, AStillFrameBackInMemoryThatHeldItIsLeftWholeHoweverManyMemoriesAreLent) {
  // How many frames the window still holds after each: one, or two while it puts the one before.
  // Holding two makes the device take a new memory while its spare is out; the keys of the memory
  // it comes back to must outlast those of memories it has let go.
  const size_t keep[] = {1, 1, 2, 1, 2, 1, 1, 2, 2, 1, 1, 2, 1, 2, 1, 1};
  LendingWindow keptWindow, wholeWindow;
  SoftwareDeviceConfig keptConfig, wholeConfig;
  keptConfig.frameMemory = keptWindow.Source();
  keptConfig.presenter = keptWindow.Presenter();
  wholeConfig.frameMemory = wholeWindow.Source();
  wholeConfig.presenter = wholeWindow.Presenter();
  Side a(true, false, keptConfig), b(false, false, wholeConfig);
  SoftwareDevice& device = Soft(*a.device);
  device.CheckSkippedTiles(true);
  const Scene scene;
  for (size_t frame = 0; frame < std::size(keep); ++frame) {
    const uint64_t lends = keptWindow.Lends(), drawn = device.DrawnTiles();
    for (Side* side : {&a, &b}) {
      side->Draw(scene);
      side->device->Present(nullptr);
    }
    keptWindow.Keep(keep[frame]);
    wholeWindow.Keep(keep[frame]);
    if (keptWindow.Lends() == lends) {
      EXPECT_EQ(device.DrawnTiles(), drawn) << "frame " << frame << ", in memory that held it";
    }
  }
  EXPECT_EQ(device.MismatchedTiles(), 0u);
  ASSERT_EQ(keptWindow.Frames().size(), wholeWindow.Frames().size());
  for (size_t frame = 0; frame < keptWindow.Frames().size(); ++frame)
    EXPECT_EQ(FirstDifference(keptWindow.Frames()[frame], wholeWindow.Frames()[frame], kWidth), "") << frame;
  EXPECT_GT(keptWindow.Lends(), 2u) << "more memories than the two the device keeps";
}

TEST(PlatUnchangedTiles, TheCheckFindsTilesLeftAsTheyWereThatDrawingWouldChange) {
  // The check behind the game's own test of the keys: pixels changed behind the device, without a
  // new name, are tiles the device leaves wrong; checked, it draws them and counts them.
  Pair pair;
  Scene scene;
  SoftwareDevice& device = Soft(*pair.kept.device);
  device.CheckSkippedTiles(true);
  pair.Frame(scene);
  pair.Frame(scene);
  EXPECT_EQ(device.MismatchedTiles(), 0u);
  EXPECT_GT(device.SkippedTiles(), 0u);
  uint32_t* memory =
      const_cast<uint32_t*>(static_cast<const DevSurface&>(*device.GetRenderTarget(0)).Pixels());
  std::fill_n(memory + kWidth * 100, kWidth, 0xFF123456u);  // one row across every tile
  pair.Frame(scene);
  EXPECT_EQ(device.MismatchedTiles(), (kWidth + DrawQueue::kTileColumns - 1) / DrawQueue::kTileColumns);
  EXPECT_EQ(pair.Difference(), "") << "checked tiles are drawn";
}

TEST(PlatUnchangedTiles, ASurfacesContentsAreNamedAfreshByWhatWritesThem) {
  struct Access {
    const char* name;
    std::function<void(DevSurface&)> access;
    bool renamed;
  };
  const Access accesses[] = {
      {"a lock for reading",
       [](DevSurface& s) {
         DevLockedRect locked;
         s.LockRect(locked, nullptr, kDevLockReadOnly);
         s.UnlockRect();
       },
       false},
      {"reading the pixels", [](DevSurface& s) { static_cast<const DevSurface&>(s).Pixels(); }, false},
      {"sharing them", [](DevSurface& s) { s.Share(); }, false},
      {"a lock for writing",
       [](DevSurface& s) {
         DevLockedRect locked;
         s.LockRect(locked, nullptr, 0);
         s.UnlockRect();
       },
       true},
      {"direct access for writing", [](DevSurface& s) { s.Pixels(); }, true},
      {"new memory while shared, without the pixels",
       [](DevSurface& s) {
         auto shared = s.Share();
         s.Discard();
       },
       true},
  };
  for (const Access& access : accesses) {
    DevSurface surface(8, 8, DevFormat::A8R8G8B8, DevPool::Default, kDevUsageRenderTarget);
    const uint64_t before = surface.Contents();
    access.access(surface);
    EXPECT_EQ(surface.Contents() != before, access.renamed) << access.name;
  }
  // Two surfaces never share a name.
  DevSurface a(8, 8, DevFormat::A8R8G8B8, DevPool::Default, 0),
      b(8, 8, DevFormat::A8R8G8B8, DevPool::Default, 0);
  EXPECT_NE(a.Contents(), b.Contents());
}

}  // namespace unchanged_tiles
}  // namespace

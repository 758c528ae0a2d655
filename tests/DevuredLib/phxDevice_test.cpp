/*
 * Tests TPHXDevice against a renderer that records its calls, and checks TPHXTexture's stream
 * format and its global texture list. Before each fixture test a TFakeProvider is registered, and
 * the factory is finalized afterwards, so a device built in the test finds it by name. The
 * provider gives the device one shared TFakeRenderer, and the tests read its call log and
 * last-draw fields afterwards. PHXRenderStats is a global set of counters that the device updates
 * and Flip resets, so each fixture test zeroes it first. The texture tests need no device: they
 * round-trip bytes through memory streams and count entries in TPHXCustomTexture::Textures().
 */
#include <gtest/gtest.h>

#include "DevuredLib/phxDevice.h"

using namespace phxDevice;

namespace {

// A renderer that writes down what the device asks of it.
class TFakeRenderer : public IPHXRenderer {
 public:
  // Log of calls as text, such as "Viewport 800x600". Tests match whole entries with Contains or
  // compare the whole log after clearing it.
  std::vector<std::string> calls;
  // Stay at -1 until Render is first called, so a test can tell that a draw never reached the
  // renderer.
  int32_t lastVertexCount = -1, lastIndexCount = -1;
  std::vector<TPHXVertex> lastVertices;
  std::vector<uint32_t> lastIndices;
  TColor4f lastClear{};
  TMatrix4f lastProjection{};

  void Finish() override { calls.push_back("Finish"); }
  void OpenWindow(const std::string& Title, const TPHXDisplayMode& Mode, TPHXWindowFlags Flags) override {
    calls.push_back("OpenWindow " + std::to_string(Mode.Width) + "x" + std::to_string(Mode.Height) +
                    " flags " + std::to_string(Flags));
  }
  void SetWindowFlags(TPHXWindowFlags Flags) override { calls.push_back("Flags " + std::to_string(Flags)); }
  void SetWindowIcon(TPHXBitmap&) override {}
  // Fixed size, so GetDisplayRect in the tests reports 640 wide whatever mode was opened.
  int32_t GetWidth() override { return 640; }
  int32_t GetHeight() override { return 480; }
  void BeginScene() override { calls.push_back("BeginScene"); }
  void Update() override {}
  void Clear(const TColor4f& Color) override { lastClear = Color; }
  void EndScene() override {}
  void Flip() override { calls.push_back("Flip"); }
  std::unique_ptr<TPHXTexture> CreateTexture() override { return std::make_unique<TPHXTexture>(); }
  std::unique_ptr<IPHXRenderTarget> CreateRenderTarget(int32_t, int32_t) override { return nullptr; }
  std::unique_ptr<IPHXVertexBuffer> CreateVertexBuffer(int32_t) override { return nullptr; }
  std::unique_ptr<TPHXStencilMask> CreateStencilMask() override { return nullptr; }
  void SetViewport(const TViewporti& V) override {
    calls.push_back("Viewport " + std::to_string(V.Width) + "x" + std::to_string(V.Height));
  }
  void SetWorldMatrix(const TMatrix4f&) override {}
  void SetViewMatrix(const TMatrix4f&) override {}
  void SetProjectionMatrix(const TMatrix4f& M) override { lastProjection = M; }
  void SetVertexStream(IPHXVertexBuffer*) override {}
  void SetTexture(TPHXTexture* T, int32_t Sampler) override {
    calls.push_back(std::string("Texture ") + (T ? "set" : "none") + " " + std::to_string(Sampler));
  }
  void SetRenderTarget(IPHXRenderTarget*) override { calls.push_back("Target"); }
  void SetBlendMode(TPHXRenderStateValue O, TPHXRenderStateValue N) override {
    calls.push_back("Blend " + std::to_string(O) + "->" + std::to_string(N));
  }
  void SetDepthTest(TPHXRenderStateValue, TPHXRenderStateValue) override { calls.push_back("DepthTest"); }
  void SetDepthMask(TPHXRenderStateValue, TPHXRenderStateValue) override { calls.push_back("DepthMask"); }
  void SetWireframe(TPHXRenderStateValue, TPHXRenderStateValue) override { calls.push_back("Wireframe"); }
  void Render(TPHXPrimitiveType, const TPHXVertex* V, int32_t VC, const uint32_t* I, int32_t IC) override {
    lastVertexCount = VC;
    lastIndexCount = IC;
    // A null pointer gives the empty range [V, V], so a draw without vertices or indices leaves
    // the copy empty instead of reading past null.
    lastVertices.assign(V, V ? V + VC : V);
    lastIndices.assign(I, I ? I + IC : I);
  }
  TVector3f Project(const TVector3f& P) override { return P; }
  TVector3f UnProject(const TVector3f& P) override { return P; }
  TVector3f UnProject(const TVector2i& P) override { return Vector3f(float(P.X), float(P.Y), 0); }
};

class TFakeProvider : public TPHXProvider {
 public:
  // Shared, and the same instance is returned on every CreateRenderer call, so the test can still
  // read the log while the device holds the renderer.
  std::shared_ptr<TFakeRenderer> renderer = std::make_shared<TFakeRenderer>();
  std::string GetName() const override { return "Fake"; }
  std::string GetVendor() const override { return "Tests"; }
  std::string GetRenderer() const override { return "Recorder"; }
  std::string GetVersion() const override { return "1"; }
  std::shared_ptr<IPHXRenderer> CreateRenderer(TPHXDevice&) override { return renderer; }
};

struct PhxDevice_Fixture : ::testing::Test {
  void SetUp() override {
    // Initialize runs first so that the Add that follows registers into a fresh factory;
    // TearDown's Finalize clears it again.
    TPHXProviderFactory::Initialize();
    // Keeps the registered instance so tests can compare it with Find's result and reach the
    // renderer's log.
    provider = static_cast<TFakeProvider*>(&TPHXProviderFactory::Add<TFakeProvider>());
    // The counters are global and outlive a device, so totals from earlier tests would leak into
    // the exact counts checked here.
    PHXRenderStats = {};
  }
  void TearDown() override { TPHXProviderFactory::Finalize(); }
  TFakeProvider* provider = nullptr;
};

// Looks for an exact entry anywhere in the log, so the order of setup calls does not matter.
bool Contains(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

}  // namespace

// With a freshly initialized, empty factory there is no provider to pick, so the default
// constructor must throw before a device exists.
TEST(PhxDevice_Providers, NoProviderNoDevice) {
  TPHXProviderFactory::Initialize();
  try {
    TPHXDevice device;
    ADD_FAILURE();
  } catch (const EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "Could not find the specified provider");
  }
  EXPECT_EQ(TPHXProviderFactory::First(), nullptr);
}

TEST_F(PhxDevice_Fixture, InitSetsViewportProjectionAndStates) {
  // The lookup ignores case: "FAKE" and "fake" both find the provider named "Fake", while an
  // unregistered name throws.
  EXPECT_EQ(TPHXProviderFactory::Find("FAKE"), provider);
  EXPECT_THROW(TPHXDevice("other"), EAssertionFailed);
  TPHXDevice device("fake");
  EXPECT_EQ(device.GetWindowFlags(), uint32_t(wfCursor | wfVerticalSync));
  // A zero width is rejected before any window is opened.
  EXPECT_THROW(device.Init("t", 0, 10), EAssertionFailed);
  device.Init("Title", 800, 600);
  auto& calls = provider->renderer->calls;
  EXPECT_TRUE(Contains(calls, "OpenWindow 800x600 flags 6"));
  EXPECT_TRUE(Contains(calls, "Viewport 800x600"));
  EXPECT_TRUE(Contains(calls, "Blend 256->256"));
  EXPECT_TRUE(Contains(calls, "Texture none 0"));
  EXPECT_EQ(device.GetViewport().Width, 800);
  // The projection maps the bottom-right pixel (800, 600) to Y = -1, so screen Y grows downward
  // from the top edge.
  TVector3f corner = phxMath::Matrix_Transform(device.GetProjectionMatrix(), Vector3f(800, 600, 0));
  EXPECT_NEAR(corner.Y, -1, 1e-6);
  EXPECT_EQ(device.GetDisplay().GetSelected().Bitdepth, 24);
  EXPECT_EQ(device.GetDisplayRect().Right, 640);
  // Called with no colour, Clear passes black to the renderer.
  device.Clear();
  EXPECT_TRUE(SameColor(provider->renderer->lastClear, clrBlack));
}

TEST_F(PhxDevice_Fixture, StateChangesTextureBindsAndStats) {
  TPHXDevice device;
  device.Init("t", 100, 50);
  auto& calls = provider->renderer->calls;
  calls.clear();
  // SetRenderState returns the previous value. Setting the same value again returns it unchanged
  // and neither calls the renderer nor counts a state change.
  EXPECT_EQ(device.SetRenderState(PHX_BLENDMODE, PHX_BLENDMODE_ADDITIVE), PHX_BLENDMODE_NORMAL);
  EXPECT_EQ(device.SetRenderState(PHX_BLENDMODE, PHX_BLENDMODE_ADDITIVE), PHX_BLENDMODE_ADDITIVE);
  EXPECT_EQ(PHXRenderStats.NumStateChanges, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"Blend 256->258"}));
  TPHXTexture texture;
  // SetTexture returns the previously bound texture, and rebinding the same one is not counted as
  // a bind.
  EXPECT_EQ(device.SetTexture(&texture), nullptr);
  EXPECT_EQ(device.SetTexture(&texture), &texture);
  EXPECT_EQ(PHXRenderStats.NumTextureBinds, 1);
  device.SetRenderTarget(nullptr);  // unbinds sampler 1 even without a change of target
  EXPECT_EQ(PHXRenderStats.NumTextureBinds, 2);

  TPHXVertexList empty;
  // An empty vertex list never reaches the renderer, so its count stays at -1.
  device.Render(PHX_TRIANGLES, empty);
  EXPECT_EQ(provider->renderer->lastVertexCount, -1);  // nothing to draw
  device.Render(PHX_POINTS, 3);
  EXPECT_EQ(provider->renderer->lastVertexCount, 3);
  // The overlay is one quad over the whole 100x50 viewport: four corners joined by two triangles,
  // 0-1-2 and 2-3-0, with corner 2 at (100, 50).
  device.RenderOverlay(clrBlue);
  EXPECT_EQ(provider->renderer->lastIndices, (std::vector<uint32_t>{0, 1, 2, 2, 3, 0}));
  EXPECT_EQ(provider->renderer->lastVertices[2].Position.X, 100);
  EXPECT_EQ(provider->renderer->lastVertices[2].Position.Y, 50);
  EXPECT_EQ(provider->renderer->lastVertices[3].TexCoord.Y, 1);
  EXPECT_EQ(PHXRenderStats.NumDrawCalls, 3);
  // 7 vertices: 3 points plus the 4 overlay corners.
  EXPECT_EQ(PHXRenderStats.NumVerticies, 7);
  // Flip ends the frame and zeroes the per-frame counters.
  device.Flip();
  EXPECT_EQ(PHXRenderStats.NumDrawCalls, 0);
  EXPECT_EQ(PHXRenderStats.NumTextureBinds, 0);

  calls.clear();
  // Changing the mode reopens the window at the new size, applies the flags again, unbinds
  // samplers up to 7 and resets the render target.
  device.ChangeDisplayMode(TPHXDisplayMode{"", 320, 200, 32});
  EXPECT_TRUE(Contains(calls, "OpenWindow 320x200 flags 6"));
  EXPECT_TRUE(Contains(calls, "Flags 6"));
  EXPECT_TRUE(Contains(calls, "Texture none 7"));
  EXPECT_TRUE(Contains(calls, "Target"));
}

TEST(PhxDevice_Texture, RawBlockRoundTripStopsAtItsEnd) {
  TPHXTexture texture;
  texture.SetName("t\xC3\xA9");
  const uint8_t pixels[6] = {1, 2, 3, 4, 5, 6};
  texture.Import(2, 1, pfRGB, pixels);
  texture.GetSettings().LoadDefaults();
  TMemoryStream s;
  texture.SaveToStream(s);
  s.WriteBuffer("TAIL", 4);
  std::string expected =
      std::string("PHXTEX\x01\0\0\0\x02\0t\xE9", 14) + std::string("\x02\0\0\0\x01\0\0\0\x03\x06\0\0\0", 13) +
      std::string("\x01\x01\x01\x05\x01\0\0", 7) + std::string("\x01\x02\x03\x04\x05\x06TAIL", 10);
  EXPECT_EQ(s.ToString(), expected);
  s.SetPosition(0);
  TPHXTexture back;
  back.LoadFromStream(s);
  EXPECT_EQ(s.Remaining(), 4);
  EXPECT_EQ(back.GetName(), "t\xC3\xA9");
  EXPECT_EQ(back.GetWidth(), 2);
  EXPECT_EQ(back.GetPixels()[5], 6);
  EXPECT_TRUE(back.GetSettings().GetMipmaps());
  // The loaded texture appears exactly once in the global list, even though it was registered when
  // constructed and then loaded.
  EXPECT_EQ(std::count(TPHXCustomTexture::Textures().begin(), TPHXCustomTexture::Textures().end(), &back), 1);

  struct Case {
    std::string bytes, message;
  } cases[] = {
      {std::string("PHXTEY\x01\0\0\0", 10), "Not a valid Devured texture."},
      {std::string("PHXTEX\x02\0\0\0", 10), "Texture version missmatch [File: 2 Code: 1]."},
      // Size that disagrees with the header's dimensions.
      {std::string("PHXTEX\x01\0\0\0\0\0\x02\0\0\0\x01\0\0\0\x03\xFF\0\0\0\0\0\0\0\0\0\0", 32),
       "Invalid texture size in \"\""},
  };
  // Each malformed input must throw a platform::Exception with its own message, and the loop
  // reuses the already loaded texture as the target.
  for (const Case& c : cases) {
    TBytesStream bad(c.bytes);
    try {
      back.LoadFromStream(bad);
      ADD_FAILURE() << c.message;
    } catch (const platform::Exception& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

TEST(PhxDevice_Texture, ListTracksLifetimeAndRebuilds) {
  size_t before = TPHXCustomTexture::Textures().size();
  int visited = 0;
  {
    // Constructing a texture adds it to the global list and destroying it removes it, so the count
    // returns to its earlier value after the block.
    TPHXTexture a, b;
    EXPECT_EQ(TPHXCustomTexture::Textures().size(), before + 2);
    // RebuildAll calls the callback once for each texture in the list, including any left by
    // earlier tests, hence before + 2.
    TPHXCustomTexture::RebuildAll([&](TPHXCustomTexture&) { ++visited; });
    TPHXCustomTexture::UnloadAll();
  }
  EXPECT_EQ(visited, int(before + 2));
  EXPECT_EQ(TPHXCustomTexture::Textures().size(), before);
  TPHXTexture t;
  // A file extension with no known loader throws rather than leaving an empty texture.
  EXPECT_THROW(t.LoadTexture("x.unknown"), platform::Exception);
}

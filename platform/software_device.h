#pragma once
// The software device: the drawing device in memory. A back buffer of 32-bit pixels (alpha kept),
// an optional depth buffer, the states, and a rasterizer behind one user-pointer draw. Draws and
// clears are queued and carried out together, by bands of rows on several threads, when
// something needs their pixels (presenting, reading a surface, drawing from a texture drawn
// into); the pixels are exactly those one thread gives. Presenting hands the back buffer to the
// presenter the factory was given.
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/draw_queue.h"

namespace platform {

struct ClipVertex;  // a vertex in clip space, while a draw is made ready (software_device.cpp)

struct SoftwareDeviceConfig {
  DevDisplayMode desktop{1024, 768, 60, DevFormat::X8R8G8B8};
  std::vector<DevDisplayMode> modes;  // the adapter's full-screen modes
  DevPresenter presenter;             // may be empty
  // Lends the back buffer memory that the presenter shows without copying it, and takes back a
  // frame presented in it and not yet shown (both may be empty).
  DevSurface::PixelSource frameMemory;
  uint32_t maxTextureSize = 8192;
  std::set<uint32_t> multiSampleTypes{0};  // accepted by CheckDeviceMultiSampleType
  std::string description = "Software rasterizer";
  // Creation flags the factory refuses (any of them set in the request): lets tests walk the
  // creation fall-back.
  uint32_t refusedBehaviourFlags = 0;
  // Threads that draw; 0: TESSARY_RENDER_THREADS when set, else one per processor (DrawingThreads).
  uint32_t threads = 0;
  // The fast spans: AVX-512 where the processor has it, else AVX2 where it has that, else SSE2,
  // else (off x86) the portable ones; TESSARY_SPANS=portable takes the portable ones anywhere.
  // Tests turn them off (every pixel through the general per-pixel path) or keep to SSE2, to AVX2
  // or to the portable ones, to hold the paths to each other.
  bool fastSpans = true;
  bool avx2 = true;
  bool avx512 = true;  // with avx2 alone
  bool portableSpans = false;
  // A tile of the back buffer whose draws are those that drew the pixels it holds is left as it is
  // (DrawQueue); benches turn it off to time frames drawn whole.
  bool skipUnchangedTiles = true;
};

class SoftwareDevice : public Device {
 public:
  SoftwareDevice(const SoftwareDeviceConfig& config, const DevPresentParameters& params);
  ~SoftwareDevice() override;

  DevResult TestCooperativeLevel() override;
  DevResult Reset(DevPresentParameters& params) override;
  const DevPresentParameters& Parameters() const override { return params_; }
  DevResult BeginScene() override;
  DevResult EndScene() override;
  DevResult Present(const DevRect* source) override;
  DevResult Clear(uint32_t rectCount, const DevRect* rects, uint32_t flags, uint32_t color, float z,
                  uint32_t stencil) override;
  DevResult SetViewport(const DevViewport& viewport) override;
  DevResult GetViewport(DevViewport& viewport) const override;
  DevResult SetTransform(DevTransform kind, const DevMatrix& matrix) override;
  DevResult GetTransform(DevTransform kind, DevMatrix& matrix) const override;
  DevResult SetRenderState(DevRenderState state, uint32_t value) override;
  uint32_t GetRenderState(DevRenderState state) const override;
  DevResult SetTextureStageState(uint32_t stage, DevStageState state, uint32_t value) override;
  uint32_t GetTextureStageState(uint32_t stage, DevStageState state) const override;
  DevResult SetSamplerState(uint32_t sampler, DevSamplerState state, uint32_t value) override;
  uint32_t GetSamplerState(uint32_t sampler, DevSamplerState state) const override;
  DevTexturePtr CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                              DevFormat format, DevPool pool) override;
  DevSurfacePtr CreateDepthStencilSurface(uint32_t width, uint32_t height, DevFormat format) override;
  DevSurfacePtr CreateOffscreenPlainSurface(uint32_t width, uint32_t height, DevFormat format,
                                            DevPool pool) override;
  DevResult SetTexture(uint32_t stage, const DevTexturePtr& texture) override;
  DevTexturePtr GetTexture(uint32_t stage) const override;
  DevSurfacePtr GetRenderTarget(uint32_t index) const override;
  DevResult SetRenderTarget(uint32_t index, const DevSurfacePtr& surface) override;
  DevSurfacePtr GetDepthStencilSurface() const override;
  DevResult SetDepthStencilSurface(const DevSurfacePtr& surface) override;
  DevResult GetRenderTargetData(const DevSurfacePtr& renderTarget, const DevSurfacePtr& destination) override;
  DevResult UpdateSurface(const DevSurfacePtr& source, const DevRect* sourceRect,
                          const DevSurfacePtr& destination, const DevRect* destPoint) override;
  DevResult SetVertexFormat(DevVertexFormat format) override;
  DevResult DrawPrimitiveUP(DevPrimitive type, uint32_t primitiveCount, const void* vertices,
                            uint32_t stride) override;

  // Test hook: the device becomes lost; TestCooperativeLevel reports it lost lostQueries times,
  // then ready to reset until Reset is called.
  void SimulateLoss(uint32_t lostQueries = 1);
  // The back buffer, for tests and captures.
  DevSurfacePtr BackBuffer() const { return backBuffer_; }
  bool InScene() const { return inScene_; }
  // The threads that draw.
  uint32_t DrawingThreadCount() const { return queue_.Threads(); }
  // Work left out because no pixel would show it: primitives that cannot change a pixel, and
  // clears painted over whole before anyone saw them (counted since the device was made).
  uint64_t InvisiblePrimitives() const { return invisiblePrimitives_; }
  uint64_t HiddenClears() const { return queue_.HiddenClears(); }
  // Whether a tile of the back buffer whose draws are those that drew the pixels it holds is left as
  // it is (SoftwareDeviceConfig::skipUnchangedTiles).
  void SkipUnchangedTiles(bool skip);
  // Tests: such tiles are drawn all the same, and those whose pixels that changed are counted.
  void CheckSkippedTiles(bool check) { queue_.CheckSkippedTiles(check); }
  // Tiles of the back buffer drawn into, left as they were, and (when checked) changed by drawing
  // although left as they were, since the device was made.
  uint64_t DrawnTiles() const { return queue_.DrawnTiles(); }
  uint64_t SkippedTiles() const { return queue_.SkippedTiles(); }
  uint64_t MismatchedTiles() const { return queue_.MismatchedTiles(); }

 private:
  void CreateBuffers();
  void ResetStates();

  SoftwareDeviceConfig config_;
  DevPresentParameters params_;
  DevSurfacePtr backBuffer_, autoDepth_;
  DevSurfacePtr renderTarget_, depthStencil_;
  DevViewport viewport_;
  std::array<DevMatrix, 4> transforms_;  // world, view, projection, texture 0
  std::array<uint32_t, 256> renderStates_{};
  std::array<uint32_t, 32> stageStates_{};
  std::array<uint32_t, 16> samplerStates_{};
  DevTexturePtr texture_;
  DevVertexFormat vertexFormat_ = DevVertexFormat::XyzDiffuse;
  bool inScene_ = false;
  bool lost_ = false;
  uint32_t lostQueries_ = 0;
  uint64_t invisiblePrimitives_ = 0;
  const SpanKernels* spans_ = nullptr;
  // The clip-space vertices of the draw being made ready, kept from draw to draw: a frame's draws
  // would otherwise allocate, and the system clear, a megabyte of them every frame.
  std::vector<ClipVertex> clipVertices_;
  DrawQueue queue_;  // last: finished before the surfaces above go
};

class SoftwareDeviceFactory : public DeviceFactory {
 public:
  explicit SoftwareDeviceFactory(SoftwareDeviceConfig config) : config_(std::move(config)) {}

  DevResult GetAdapterIdentifier(DevAdapterIdentifier& identifier) const override;
  DevResult GetDeviceCaps(DevCaps& caps) const override;
  DevResult GetAdapterDisplayMode(DevDisplayMode& mode) const override;
  uint32_t GetAdapterModeCount(DevFormat format) const override;
  DevResult EnumAdapterModes(DevFormat format, uint32_t index, DevDisplayMode& mode) const override;
  DevResult CheckDeviceMultiSampleType(DevFormat format, bool windowed,
                                       uint32_t multiSampleType) const override;
  std::unique_ptr<Device> CreateDevice(uint32_t behaviourFlags, DevPresentParameters& params) override;

  SoftwareDeviceConfig& Config() { return config_; }

 private:
  SoftwareDeviceConfig config_;
};

// The capabilities every software device reports.
DevCaps SoftwareDeviceCaps(uint32_t maxTextureSize);

}  // namespace platform

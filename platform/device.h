#pragma once
// The drawing device: the small Direct3D-9-like interface the engine draws through. It keeps that
// API's rules (pixel centres on whole numbers, row-vector matrices with the translation in the
// fourth row, the last pixel of a line left out, A8R8G8B8 texels stored as one 32-bit word
// 0xAARRGGBB each, texture coordinate v = 0 on the first row in memory). The numbers of the enums
// are the ones that API uses, so state values translated by arithmetic land where expected.
//
// Backends: the software device (software_device.h) and the recording device
// (recording_device.h) that logs every call for tests. Textures and surfaces are plain memory,
// shared by every backend.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/shared_frame.h"

namespace platform {

// ---------------------------------------------------------------------------------------------
// Enumerations

enum class DevFormat : uint32_t { Unknown = 0, R5G6B5 = 23, X8R8G8B8 = 22, A8R8G8B8 = 21, D16 = 80 };

enum class DevPool : uint32_t { Default = 0, Managed = 1, SystemMem = 2 };

enum class DevPrimitive : uint32_t {
  PointList = 1,
  LineList = 2,
  LineStrip = 3,
  TriangleList = 4,
  TriangleStrip = 5,
  TriangleFan = 6,
};

enum class DevResult : uint32_t {
  Ok = 0,
  DeviceLost,      // unusable; wait
  DeviceNotReset,  // lost but ready to be reset
  InvalidCall,
  OutOfMemory,
  NotAvailable,
};

// Render states (the subset the engine sets).
enum class DevRenderState : uint32_t {
  ZEnable = 7,
  ZWriteEnable = 14,
  AlphaTestEnable = 15,
  SrcBlend = 19,
  DestBlend = 20,
  CullMode = 22,
  ZFunc = 23,
  AlphaRef = 24,
  AlphaFunc = 25,
  AlphaBlendEnable = 27,
  Lighting = 137,
  BlendOp = 171,
  SeparateAlphaBlendEnable = 206,
  SrcBlendAlpha = 207,
  DestBlendAlpha = 208,
};

// Blend factors (values of SrcBlend, DestBlend, SrcBlendAlpha, DestBlendAlpha).
enum class DevBlend : uint32_t {
  Zero = 1,
  One = 2,
  SrcColor = 3,
  InvSrcColor = 4,
  SrcAlpha = 5,
  InvSrcAlpha = 6,
  DestAlpha = 7,
  InvDestAlpha = 8,
  DestColor = 9,
  InvDestColor = 10,
  SrcAlphaSat = 11,
};

enum class DevBlendOp : uint32_t { Add = 1 };

// Comparison functions (AlphaFunc, ZFunc).
enum class DevCmp : uint32_t {
  Never = 1,
  Less = 2,
  Equal = 3,
  LessEqual = 4,
  Greater = 5,
  NotEqual = 6,
  GreaterEqual = 7,
  Always = 8,
};

enum class DevCull : uint32_t { None = 1, Cw = 2, Ccw = 3 };

// Texture-stage states of stage 0.
enum class DevStageState : uint32_t {
  ColorOp = 1,
  ColorArg1 = 2,
  ColorArg2 = 3,
  AlphaOp = 4,
  AlphaArg1 = 5,
  AlphaArg2 = 6,
  ColorArg0 = 26,
  AlphaArg0 = 27,
};

// Texture-stage operations. MultiplyAdd gives argument 0 + argument 1 x argument 2, saturated.
enum class DevTexOp : uint32_t { Disable = 1, SelectArg1 = 2, Modulate = 4, MultiplyAdd = 25 };

// Texture-stage arguments.
enum class DevTexArg : uint32_t { Diffuse = 0, Current = 1, Texture = 2 };

enum class DevSamplerState : uint32_t {
  AddressU = 1,
  AddressV = 2,
  MagFilter = 5,
  MinFilter = 6,
  MipFilter = 7,
  MaxAnisotropy = 10,
};

// Filters. Anisotropic is taken as Linear: the software device has no anisotropy.
enum class DevFilter : uint32_t { None = 0, Point = 1, Linear = 2, Anisotropic = 3 };

enum class DevAddress : uint32_t { Wrap = 1, Mirror = 2, Clamp = 3 };

enum class DevTransform : uint32_t { View = 2, Projection = 3, Texture0 = 16, World = 256 };

// Clear flags.
enum : uint32_t { kDevClearTarget = 1, kDevClearZBuffer = 2, kDevClearStencil = 4 };

// Texture usage flags.
enum : uint32_t { kDevUsageRenderTarget = 1, kDevUsageDepthStencil = 2, kDevUsageAutoGenMipMap = 0x400 };

// Lock flags.
// Lock flags. Discard: the whole surface is locked to be written whole, so its contents before
// need not be kept (nor, for a surface never written, cleared).
enum : uint32_t { kDevLockReadOnly = 0x10, kDevLockDiscard = 0x2000 };

// The two vertex layouts of the user-pointer draw.
enum class DevVertexFormat : uint32_t {
  XyzDiffuse = 0x042,      // x, y, z (float), colour 0xAARRGGBB: 16 bytes
  XyzDiffuseTex1 = 0x142,  // x, y, z, colour, u, v (float): 24 bytes
};

enum class DevSwapEffect : uint32_t { Discard = 1, Copy = 3 };

// Behaviour flags of device creation.
enum : uint32_t {
  kDevCreateFpuPreserve = 0x02,
  kDevCreatePureDevice = 0x10,
  kDevCreateSoftwareVertexProcessing = 0x20,
  kDevCreateHardwareVertexProcessing = 0x40,
};

enum : uint32_t {
  kDevPresentIntervalDefault = 0,
  kDevPresentIntervalOne = 1,
  kDevPresentIntervalImmediate = 0x80000000u
};

// ---------------------------------------------------------------------------------------------
// Records

struct DevVertexColor {  // XyzDiffuse
  float x, y, z;
  uint32_t color;
};

struct DevVertexTex {  // XyzDiffuseTex1
  float x, y, z;
  uint32_t color;
  float u, v;
};

struct DevCaps {
  uint32_t maxTextureWidth = 0;
  uint32_t maxTextureHeight = 0;
  bool anisotropicFilter = false;  // min/mag anisotropic filtering supported
  uint32_t maxAnisotropy = 0;
  uint32_t maxSimultaneousTextures = 0;
  bool autoGenMipMap = false;
  bool separateAlphaBlend = false;
};

struct DevAdapterIdentifier {
  std::string description;
};

struct DevDisplayMode {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t refreshRate = 0;
  DevFormat format = DevFormat::Unknown;
};

struct DevPresentParameters {
  uint32_t backBufferWidth = 0;
  uint32_t backBufferHeight = 0;
  DevFormat backBufferFormat = DevFormat::Unknown;
  uint32_t backBufferCount = 1;
  uint32_t multiSampleType = 0;
  DevSwapEffect swapEffect = DevSwapEffect::Copy;
  void* deviceWindow = nullptr;  // opaque; the backend presents to its own window
  bool windowed = true;
  bool enableAutoDepthStencil = false;
  DevFormat autoDepthStencilFormat = DevFormat::Unknown;
  uint32_t fullScreenRefreshRate = 0;
  uint32_t presentationInterval = kDevPresentIntervalDefault;
};

struct DevViewport {
  uint32_t x = 0;
  uint32_t y = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  float minZ = 0.0f;
  float maxZ = 1.0f;
};

struct DevRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// Row-major 4 x 4 matrix, row vectors: p' = p x M, translation in m[3][0..2].
struct DevMatrix {
  float m[4][4] = {};
  static DevMatrix Identity() {
    DevMatrix r;
    for (int i = 0; i < 4; ++i) r.m[i][i] = 1.0f;
    return r;
  }
};

struct DevLockedRect {
  int32_t pitch = 0;  // bytes between rows
  void* bits = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Surfaces and textures: plain memory every backend shares.

// Drawing a device has queued and not carried out yet. A surface that queued work reads or
// writes refers to it, and has it finished before its memory is handed to anyone else.
class DevPendingWork {
 public:
  virtual ~DevPendingWork() = default;
  // Carries the work out; afterwards no surface refers to it.
  virtual void Finish() = 0;
};

// One 2D picture of 32-bit texels (colour formats) or floats (D16 depth). Rows top first.
class DevSurface {
 public:
  DevSurface(uint32_t width, uint32_t height, DevFormat format, DevPool pool, uint32_t usage);
  virtual ~DevSurface() = default;

  uint32_t Width() const { return width_; }
  uint32_t Height() const { return height_; }
  DevFormat Format() const { return format_; }
  DevPool Pool() const { return pool_; }
  uint32_t Usage() const { return usage_; }

  // Locks a rectangle (nullptr: the whole surface). A rectangle outside the surface fails.
  DevResult LockRect(DevLockedRect& locked, const DevRect* rect, uint32_t flags);
  DevResult UnlockRect();
  bool Locked() const { return locked_; }

  // Direct access, once every queued draw that touches the surface is done. The writable pointer
  // names the contents anew as it is handed out: write through it at once and do not keep it (the
  // draw queue takes pixels by their name for those it drew; draw_queue.h).
  uint32_t* Pixels() {
    Settle();
    Define();
    Own(true);
    NewContents();
    return pixels_->data();
  }
  const uint32_t* Pixels() const {
    Settle();
    Define();
    return pixels_->data();
  }
  float* Depth() {
    Settle();
    return depth_.data();
  }
  uint32_t PitchPixels() const { return width_; }

  // The memory as it stands, for the device that queues work on the surface (the writable one
  // only on the thread that queues, for the queue's own draws: it gives no new name).
  uint32_t* Bits() {
    Define();
    Own(true);
    return pixels_->data();
  }
  const uint32_t* Bits() const {
    Define();
    return pixels_->data();
  }
  float* DepthBits() { return depth_.data(); }
  // The colour pixels, shared with whoever keeps the result: they stay as they are, and the
  // surface writes its next pixels elsewhere (copying them first when it is not cleared whole),
  // unless the keeper lets them go first (PixelSource::withdraw).
  std::shared_ptr<const Pixels32> Share() const {
    Define();
    return pixels_;
  }
  // The contents are not needed any more (the whole surface is written next): the next write
  // need not copy shared pixels, nor clear a surface never written. Memory of its own is given up
  // here for memory its pixel source lends.
  void Discard();
  // Where the surface takes fresh colour pixels of its size: the window a back buffer's frames are
  // shown in lends the memory its display reads them from, so that a frame is drawn where it is
  // shown.
  struct PixelSource {
    // Lent memory of that size; an empty answer (or none asked): memory of the surface's own.
    std::function<std::shared_ptr<Pixels32>(uint32_t width, uint32_t height)> lend;
    // Asks whoever keeps the shared lent pixels (the window, a presented frame it has not begun to
    // show) to let them go; true when it did. The next frame is then written over them in place
    // and replaces that frame: the frames of a window shown less often than drawn stay in one
    // memory, warm in the cache, instead of taking turns with the memory of another.
    std::function<bool(const Pixels32& pixels)> withdraw;
  };
  void SetPixelSource(PixelSource source) { source_ = std::move(source); }
  // Whether the pixels are still as made, never set: they are cleared to 0 when first reached,
  // unless the first to reach them writes them whole.
  bool Unset() const { return undefined_; }
  // Whether every colour pixel has alpha 255, as the memory stands (queued work is not waited
  // for). Found once for each time the pixels were handed out for writing.
  bool AllOpaque() const;
  // Names the colour pixels as they stand: two surfaces, or one surface at two times, with the same
  // name hold the same pixels (a name is never given twice in a process). Whoever writes them
  // gives them a new name: a lock for writing (when taken and when let go), direct access, other
  // memory taken without the pixels, and the device's queue once it has drawn there.
  uint64_t Contents() const { return contents_; }
  void NewContents();
  // The device marks a surface that its queued work reads or writes (nullptr: none does).
  void SetPendingWork(DevPendingWork* work) const { pending_ = work; }
  DevPendingWork* PendingWork() const { return pending_; }

 private:
  void Settle() const {
    if (pending_) pending_->Finish();
  }
  void Define() const {
    if (!undefined_) return;
    std::fill(pixels_->begin(), pixels_->end(), 0u);
    undefined_ = false;
  }
  // Makes the colour pixels this surface's alone, keeping (or not) their contents: the same memory
  // when the one it was shared with lets it go, else other memory.
  void Own(bool keep);
  // Pixels of the surface's size lent by its source, or nullptr.
  std::shared_ptr<Pixels32> Borrow() const;

  uint32_t width_, height_;
  DevFormat format_;
  DevPool pool_;
  uint32_t usage_;
  bool locked_ = false;
  bool lockedForWriting_ = false;
  std::shared_ptr<Pixels32> pixels_;
  std::shared_ptr<Pixels32> spare_;  // shared pixels given up, taken back once free
  uint64_t spareContents_ = 0;       // what the spare holds (see Contents): left as it was given up
  PixelSource source_;
  mutable bool undefined_ = true;  // see Unset
  std::vector<float> depth_;
  mutable DevPendingWork* pending_ = nullptr;
  // Counts the times the pixels were handed out for writing; AllOpaque's answer and the count it
  // holds for.
  uint64_t writes_ = 0;
  mutable uint64_t opaqueChecked_ = UINT64_MAX;
  mutable bool opaque_ = false;
  uint64_t contents_;  // see Contents
};

using DevSurfacePtr = std::shared_ptr<DevSurface>;

// A texture: a chain of levels, each half the size of the one before (at least 1).
class DevTexture {
 public:
  // levels 0 means a full chain down to 1 x 1.
  DevTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, DevFormat format,
             DevPool pool);

  uint32_t Width() const { return levels_[0]->Width(); }
  uint32_t Height() const { return levels_[0]->Height(); }
  uint32_t LevelCount() const { return static_cast<uint32_t>(levels_.size()); }
  DevFormat Format() const { return format_; }
  DevPool Pool() const { return pool_; }
  uint32_t Usage() const { return usage_; }
  bool AutoGenMipMap() const { return (usage_ & kDevUsageAutoGenMipMap) != 0; }

  DevResult LockRect(uint32_t level, DevLockedRect& locked, const DevRect* rect, uint32_t flags);
  // Unlocking level 0 of an automatically mipmapped texture rebuilds the smaller levels.
  DevResult UnlockRect(uint32_t level);
  // The level's surface (shares the texture's memory), nullptr outside the chain.
  DevSurfacePtr SurfaceLevel(uint32_t level) const;
  // The same without sharing ownership, for the rasterizer's inner loops; level must exist.
  const DevSurface* Level(uint32_t level) const { return levels_[level].get(); }
  // Fills levels 1.. from level 0 by averaging 2 x 2 blocks.
  void GenerateMipSubLevels();

 private:
  DevFormat format_;
  DevPool pool_;
  uint32_t usage_;
  std::vector<DevSurfacePtr> levels_;
};

using DevTexturePtr = std::shared_ptr<DevTexture>;

// ---------------------------------------------------------------------------------------------
// The device

class Device {
 public:
  virtual ~Device() = default;

  // Lost, NotReset or Ok.
  virtual DevResult TestCooperativeLevel() = 0;
  // Resizes the back buffer and depth buffer to the parameters; textures are kept.
  virtual DevResult Reset(DevPresentParameters& params) = 0;
  virtual const DevPresentParameters& Parameters() const = 0;

  virtual DevResult BeginScene() = 0;
  virtual DevResult EndScene() = 0;
  // Hands the back buffer (or a rectangle of it; nullptr: all) to the presenter.
  virtual DevResult Present(const DevRect* source) = 0;
  // Clears the current viewport (rects nullptr) or the rectangles cut to it. colour 0xAARRGGBB.
  virtual DevResult Clear(uint32_t rectCount, const DevRect* rects, uint32_t flags, uint32_t color, float z,
                          uint32_t stencil) = 0;

  virtual DevResult SetViewport(const DevViewport& viewport) = 0;
  virtual DevResult GetViewport(DevViewport& viewport) const = 0;
  virtual DevResult SetTransform(DevTransform kind, const DevMatrix& matrix) = 0;
  virtual DevResult GetTransform(DevTransform kind, DevMatrix& matrix) const = 0;

  virtual DevResult SetRenderState(DevRenderState state, uint32_t value) = 0;
  virtual uint32_t GetRenderState(DevRenderState state) const = 0;
  virtual DevResult SetTextureStageState(uint32_t stage, DevStageState state, uint32_t value) = 0;
  virtual uint32_t GetTextureStageState(uint32_t stage, DevStageState state) const = 0;
  virtual DevResult SetSamplerState(uint32_t sampler, DevSamplerState state, uint32_t value) = 0;
  virtual uint32_t GetSamplerState(uint32_t sampler, DevSamplerState state) const = 0;

  // levels 0: a full chain. Fails (nullptr) above the largest texture size or for a size of 0.
  virtual DevTexturePtr CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                      DevFormat format, DevPool pool) = 0;
  virtual DevSurfacePtr CreateDepthStencilSurface(uint32_t width, uint32_t height, DevFormat format) = 0;
  virtual DevSurfacePtr CreateOffscreenPlainSurface(uint32_t width, uint32_t height, DevFormat format,
                                                    DevPool pool) = 0;
  // nullptr: no texture (draws take the diffuse colour).
  virtual DevResult SetTexture(uint32_t stage, const DevTexturePtr& texture) = 0;
  virtual DevTexturePtr GetTexture(uint32_t stage) const = 0;

  // Render target 0: the back buffer or a render-target texture's level. Setting one makes the
  // viewport cover it whole.
  virtual DevSurfacePtr GetRenderTarget(uint32_t index) const = 0;
  virtual DevResult SetRenderTarget(uint32_t index, const DevSurfacePtr& surface) = 0;
  virtual DevSurfacePtr GetDepthStencilSurface() const = 0;
  virtual DevResult SetDepthStencilSurface(const DevSurfacePtr& surface) = 0;
  // Copies a render target to a system-memory surface of the same size and format.
  virtual DevResult GetRenderTargetData(const DevSurfacePtr& renderTarget,
                                        const DevSurfacePtr& destination) = 0;
  // Copies a system-memory surface into a default-pool surface (nullptr rect/point: all at 0, 0).
  virtual DevResult UpdateSurface(const DevSurfacePtr& source, const DevRect* sourceRect,
                                  const DevSurfacePtr& destination, const DevRect* destPoint) = 0;

  virtual DevResult SetVertexFormat(DevVertexFormat format) = 0;
  // Draws primitiveCount primitives from vertices stride bytes apart, in the vertex format set.
  virtual DevResult DrawPrimitiveUP(DevPrimitive type, uint32_t primitiveCount, const void* vertices,
                                    uint32_t stride) = 0;
};

// Receives each presented frame.
using DevPresenter = std::function<void(const SharedFrame& frame)>;

// The object that describes the adapter and creates devices.
class DeviceFactory {
 public:
  virtual ~DeviceFactory() = default;
  virtual DevResult GetAdapterIdentifier(DevAdapterIdentifier& identifier) const = 0;
  virtual DevResult GetDeviceCaps(DevCaps& caps) const = 0;
  virtual DevResult GetAdapterDisplayMode(DevDisplayMode& mode) const = 0;
  virtual uint32_t GetAdapterModeCount(DevFormat format) const = 0;
  virtual DevResult EnumAdapterModes(DevFormat format, uint32_t index, DevDisplayMode& mode) const = 0;
  // Ok when the multisample type is supported for the format (and windowed flag).
  virtual DevResult CheckDeviceMultiSampleType(DevFormat format, bool windowed,
                                               uint32_t multiSampleType) const = 0;
  // behaviourFlags: one of the vertex-processing flags, optionally with FpuPreserve.
  virtual std::unique_ptr<Device> CreateDevice(uint32_t behaviourFlags, DevPresentParameters& params) = 0;
};

// Bytes per vertex of a layout.
inline uint32_t DevVertexSize(DevVertexFormat format) {
  return format == DevVertexFormat::XyzDiffuseTex1 ? 24u : 16u;
}

// Vertices a draw of primitiveCount primitives of the type reads.
inline uint32_t DevVertexCount(DevPrimitive type, uint32_t primitiveCount) {
  switch (type) {
    case DevPrimitive::PointList:
      return primitiveCount;
    case DevPrimitive::LineList:
      return primitiveCount * 2;
    case DevPrimitive::LineStrip:
      return primitiveCount + 1;
    case DevPrimitive::TriangleList:
      return primitiveCount * 3;
    case DevPrimitive::TriangleStrip:
    case DevPrimitive::TriangleFan:
      return primitiveCount + 2;
  }
  return 0;
}

}  // namespace platform

/*
 * Declares the device layer: textures listed in one static registry that can be rebuilt or
 * unloaded as a group, a TPHXTexture holding its own pixel buffer, settings and optional
 * compressor and reading and writing the "PHXTEX" stream block, and the abstract renderer objects
 * a provider hands out. A TPHXDevice is bound to one TPHXProvider, whose CreateRenderer gives it a
 * shared IPHXRenderer. Most device calls forward to that renderer. The device keeps its own copies
 * of matrices, viewport, window flags, bound textures, render target and render states. A device
 * holds only a raw pointer to its provider, which TPHXProviderFactory owns, so the provider must
 * outlive every device using it.
 */
#pragma once
// Device textures that read and write the "PHXTEX" block, and a device object that drives a
// renderer supplied by a registered provider. The program registers no provider, so the layer
// stays dormant; tests drive it through a fake provider.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxGraphics.h"
#include "DevuredLib/phxMath.h"
#include "DevuredLib/phxTypes.h"

namespace phxDevice {

using namespace phxTypes;
using namespace phxClasses;
using namespace phxGraphics;

inline constexpr int32_t PHXTEXTURE_VERSION = 1;

// The device module's texture settings (the image module has a namesake with the same stream).
class TPHXTextureSettings : public TPHXTextureSettingsBase {};

// Forward-declared so the progress callback below can take a texture by reference; RebuildAll and
// UnloadAll default it to an empty std::function, meaning no callback.
class TPHXCustomTexture;
using TPHXTextureProgress = std::function<void(TPHXCustomTexture& Texture)>;

// A texture known to the module's list from creation to destruction.
class TPHXCustomTexture {
 public:
  TPHXCustomTexture();
  virtual ~TPHXCustomTexture();
  // Copying is deleted, which also suppresses the implicit move, so each texture is one object
  // handled through pointers, as the Textures() list holds them.
  TPHXCustomTexture(const TPHXCustomTexture&) = delete;
  TPHXCustomTexture& operator=(const TPHXCustomTexture&) = delete;

  const std::string& GetName() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  int32_t GetWidth() const { return FWidth; }
  int32_t GetHeight() const { return FHeight; }
  // Virtual so a subclass can react to a size change; the base only stores the number, while
  // TPHXTexture reroutes both setters through SetSize.
  virtual void SetHeight(int32_t Value) { FHeight = Value; }
  virtual void SetWidth(int32_t Value) { FWidth = Value; }
  // Empty hooks here, for subclasses to override.
  virtual void Build() {}
  virtual void Unload() {}

  // Every texture alive.
  static std::vector<TPHXCustomTexture*>& Textures();
  static void RebuildAll(const TPHXTextureProgress& OnProgress = nullptr);
  static void UnloadAll(const TPHXTextureProgress& OnProgress = nullptr);

 protected:
  std::string FName;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
};

// Load options are a bit set; toBuildTexture is bit 0, so the default Options = 0 sets no option.
enum TPHXTextureLoadOption : uint32_t { toBuildTexture = 1 };
using TPHXTextureLoadOptions = uint32_t;

class TPHXTexture : public TPHXCustomTexture {
 public:
  TPHXTexture();
  ~TPHXTexture() override;

  TPHXPixelFormat GetFormat() const { return FFormat; }
  int32_t GetSize() const { return FSize; }
  uint8_t* GetPixels() { return FPixels; }
  // Dereferences FSettings without a check, so it needs the settings object to exist.
  TPHXTextureSettings& GetSettings() { return *FSettings; }
  TPHXGraphicExporter* GetCompressor() const { return FCompressor; }
  void SetCompressor(TPHXGraphicExporter* Value) { FCompressor = Value; }
  TPHXGraphic GetGraphic();

  void Clear();
  // Reallocates; contents are not converted.
  void SetSize(int32_t AWidth, int32_t AHeight, TPHXPixelFormat AFormat);
  // Each of these changes one of width, height or format and passes the other two current values,
  // so SetWidth(32) on a 64x16 texture calls SetSize(32, 16, FFormat) and reallocates.
  void SetWidth(int32_t Value) override { SetSize(Value, FHeight, FFormat); }
  void SetHeight(int32_t Value) override { SetSize(FWidth, Value, FFormat); }
  void SetFormat(TPHXPixelFormat Value) { SetSize(FWidth, FHeight, Value); }
  void Import(int32_t AWidth, int32_t AHeight, TPHXPixelFormat AFormat, const void* Data);
  void Import(const TPHXGraphic& Graphic);
  void Import(TPHXTexture& Texture);

  void LoadTexture(const std::string& FileName, TPHXTextureLoadOptions Options = 0);
  void LoadTexture(const std::string& FileName, TStream& Stream, TPHXTextureLoadOptions Options = 0);
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName);
  // The "PHXTEX" block; raw pixels are read to the block's end, not to the stream's.
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream);

 private:
  void TakeOver(TPHXGraphic& Graphic);

  // These defaults describe an empty texture: no format, zero size and no pixel buffer.
  TPHXPixelFormat FFormat = pfNone;
  int32_t FSize = 0;
  uint8_t* FPixels = nullptr;
  std::unique_ptr<TPHXTextureSettings> FSettings;
  TPHXGraphicExporter* FCompressor = nullptr;
};

// ---- renderer interfaces --------------------------------------------------------------------

enum TPHXVertexUsage : uint8_t { PHX_USAGE_STREAM = 0, PHX_USAGE_STATIC = 1, PHX_USAGE_DYNAMIC = 2 };

// Width and height live in protected fields that only implementations can set, since SetSize is
// pure virtual; GetWidth and GetHeight just read them.
class IPHXRenderTarget {
 public:
  virtual ~IPHXRenderTarget() = default;
  virtual void SetSize(int32_t Width, int32_t Height) = 0;
  virtual void Clear() = 0;
  virtual void SaveToBitmap(TPHXBitmap& Bitmap) = 0;
  virtual TPHXTexture* GetTexture() = 0;
  int32_t GetWidth() const { return FWidth; }
  int32_t GetHeight() const { return FHeight; }

 protected:
  int32_t FWidth = 0;
  int32_t FHeight = 0;
};

// Capacity is read from FCapacity, which only an implementation sets; usage starts as
// PHX_USAGE_STATIC.
class IPHXVertexBuffer {
 public:
  virtual ~IPHXVertexBuffer() = default;
  TPHXVertexUsage GetUsage() const { return FUsage; }
  virtual void SetUsage(TPHXVertexUsage Value) { FUsage = Value; }
  int32_t GetCapacity() const { return FCapacity; }
  virtual TPHXVertex* Lock() = 0;
  virtual void Unlock() = 0;

 protected:
  TPHXVertexUsage FUsage = PHX_USAGE_STATIC;
  int32_t FCapacity = 0;
};

class TPHXStencilMask {
 public:
  virtual ~TPHXStencilMask() = default;
  virtual void Clear() = 0;
  virtual void StartDefine() = 0;
  virtual void StopDefine() = 0;
  virtual void StartMask() = 0;
  virtual void StartMaskInveted() = 0;
  virtual void StopMask() = 0;
};

enum TPHXRenderState : uint8_t { PHX_BLENDMODE = 0, PHX_DEPTHTEST = 1, PHX_DEPTHMASK = 2, PHX_WIREFRAME = 3 };
// Values of one state share a high byte (value / 256): blend modes 1, wireframe 2, depth test 3,
// depth mask 4; the low byte picks the option, e.g. PHX_BLENDMODE_ADDITIVE = 258 = 1*256 + 2.
enum TPHXRenderStateValue : uint16_t {
  PHX_BLENDMODE_NORMAL = 256,
  PHX_BLENDMODE_ALPHABLEND = 257,
  PHX_BLENDMODE_ADDITIVE = 258,
  PHX_BLENDMODE_MULTIPLY = 259,
  PHX_BLENDMODE_MODULATE = 260,
  PHX_BLENDMODE_SCREEN = 261,
  PHX_WIREFRAME_FILL = 512,
  PHX_WIREFRAME_LINES = 513,
  PHX_DEPTHTEST_ON = 768,
  PHX_DEPTHTEST_OFF = 769,
  PHX_DEPTHMASK_ON = 1024,
  PHX_DEPTHMASK_OFF = 1025,
};
// Listed in TPHXRenderState order, so DefaultStateValues[PHX_DEPTHMASK] is PHX_DEPTHMASK_ON; the
// device's RenderState array starts with the same four values.
inline constexpr TPHXRenderStateValue DefaultStateValues[4] = {PHX_BLENDMODE_NORMAL, PHX_DEPTHTEST_ON,
                                                               PHX_DEPTHMASK_ON, PHX_WIREFRAME_FILL};

enum TPHXPrimitiveType : uint8_t {
  PHX_POINTS = 0,
  PHX_LINES = 1,
  PHX_TRIANGLES = 2,
  PHX_QUADS = 3,
  PHX_TRIANGLE_STRIP = 4,
  PHX_TRIANGLE_FAN = 5,
};
enum TPHXCompareFunction : uint8_t {
  PHX_COMPAREFUNCT_ALWAYS = 0,
  PHX_COMPAREFUNCT_EQUAL = 1,
  PHX_COMPAREFUNCT_GREATER = 2,
  PHX_COMPAREFUNCT_GREATEREQUAL = 3,
  PHX_COMPAREFUNCT_LESS = 4,
  PHX_COMPAREFUNCT_LESSEQUAL = 5,
  PHX_COMPAREFUNCT_NEVER = 6,
  PHX_COMPAREFUNCT_NOTEQUAL = 7,
};
enum TPHXBuffer : uint8_t {
  PHX_COLOR_BUFFER = 0,
  PHX_DEPTH_BUFFER = 1,
  PHX_ACCUM_BUFFER = 2,
  PHX_STENCIL_BUFFER = 3
};

// Window flags are bits combined with |; a device starts with wfCursor | wfVerticalSync, which is
// 6.
enum TPHXWindowFlag : uint32_t { wfResizable = 1, wfCursor = 2, wfVerticalSync = 4, wfMultisample = 8 };
using TPHXWindowFlags = uint32_t;

// Sampler slots run from PHX_TEXTURE_1 = 0 to PHX_TEXTURE_8 = 7, which is PHX_SAMPLERS - 1 and the
// last valid index into a device's Textures array.
inline constexpr int32_t PHX_TEXTURE_1 = 0;
inline constexpr int32_t PHX_TEXTURE_8 = 7;
inline constexpr int32_t PHX_SAMPLERS = 8;

// Counters held in the single global PHXRenderStats declared below.
struct TPHXRenderStats {
  int32_t NumVerticies = 0;
  int32_t NumDrawCalls = 0;
  int32_t NumTextureBinds = 0;
  int32_t NumStateChanges = 0;
};
extern TPHXRenderStats PHXRenderStats;

class TPHXDevice;

// What a device asks of the renderer its provider makes.
class IPHXRenderer {
 public:
  virtual ~IPHXRenderer() = default;
  // The device is going away.
  virtual void Finish() = 0;
  virtual void OpenWindow(const std::string& Title, const TPHXDisplayMode& Mode, TPHXWindowFlags Flags) = 0;
  virtual void SetWindowFlags(TPHXWindowFlags Flags) = 0;
  virtual void SetWindowIcon(TPHXBitmap& Icon) = 0;
  virtual int32_t GetWidth() = 0;
  virtual int32_t GetHeight() = 0;
  virtual void BeginScene() = 0;
  virtual void Update() = 0;
  virtual void Clear(const TColor4f& Color) = 0;
  virtual void EndScene() = 0;
  virtual void Flip() = 0;
  virtual std::unique_ptr<TPHXTexture> CreateTexture() = 0;
  virtual std::unique_ptr<IPHXRenderTarget> CreateRenderTarget(int32_t Width, int32_t Height) = 0;
  virtual std::unique_ptr<IPHXVertexBuffer> CreateVertexBuffer(int32_t Capacity) = 0;
  virtual std::unique_ptr<TPHXStencilMask> CreateStencilMask() = 0;
  virtual void SetViewport(const TViewporti& Viewport) = 0;
  virtual void SetWorldMatrix(const TMatrix4f& Matrix) = 0;
  virtual void SetViewMatrix(const TMatrix4f& Matrix) = 0;
  virtual void SetProjectionMatrix(const TMatrix4f& Matrix) = 0;
  virtual void SetVertexStream(IPHXVertexBuffer* Buffer) = 0;
  virtual void SetTexture(TPHXTexture* Texture, int32_t Sampler) = 0;
  virtual void SetRenderTarget(IPHXRenderTarget* Target) = 0;
  // Each state setter receives both the previous and the new value, so the renderer sees the
  // transition and not only the result.
  virtual void SetBlendMode(TPHXRenderStateValue Old, TPHXRenderStateValue New) = 0;
  virtual void SetDepthTest(TPHXRenderStateValue Old, TPHXRenderStateValue New) = 0;
  virtual void SetDepthMask(TPHXRenderStateValue Old, TPHXRenderStateValue New) = 0;
  virtual void SetWireframe(TPHXRenderStateValue Old, TPHXRenderStateValue New) = 0;
  // Vertices may be null (drawn from the vertex stream); indices may be null.
  virtual void Render(TPHXPrimitiveType Primitive, const TPHXVertex* Vertices, int32_t VertexCount,
                      const uint32_t* Indices, int32_t IndexCount) = 0;
  virtual TVector3f Project(const TVector3f& Position) = 0;
  virtual TVector3f UnProject(const TVector3f& Position) = 0;
  virtual TVector3f UnProject(const TVector2i& Position) = 0;
};

// Describes a renderer back end through four strings and builds a renderer for a given device; the
// renderer comes back as a shared pointer, so the device's reference need not be the only one.
class TPHXProvider {
 public:
  virtual ~TPHXProvider() = default;
  virtual std::string GetName() const = 0;
  virtual std::string GetVendor() const = 0;
  virtual std::string GetRenderer() const = 0;
  virtual std::string GetVersion() const = 0;
  virtual std::shared_ptr<IPHXRenderer> CreateRenderer(TPHXDevice& Device) = 0;
};

// Module start-up: the device-texture list (room for 128) and an empty provider list. Shutdown
// frees every provider and both lists.
void StartUp();
void ShutDown();

// The module's providers, created at start-up and freed at shutdown.
class TPHXProviderFactory {
 public:
  static void Initialize();
  static void Finalize();
  // Builds the provider type with make_unique and hands it to the owning overload, so
  // Add<TMyProvider>() registers a default-constructed instance and returns what that overload
  // returns.
  template <class TProviderClass>
  static TPHXProvider& Add() {
    return Add(std::make_unique<TProviderClass>());
  }
  static TPHXProvider& Add(std::unique_ptr<TPHXProvider> Provider);
  // By name ignoring case; nullptr when none.
  static TPHXProvider* Find(const std::string& Name);
  static TPHXProvider* First();
  static std::vector<std::unique_ptr<TPHXProvider>>& Providers();
};

// The inline forwarders dereference FRenderer without a check, so they work only once a renderer
// is attached. Getters for matrices, viewport, flags and states read the device's cached copies;
// the size getters ask the renderer on each call.
class TPHXDevice {
 public:
  // With the first registered provider; none fails an assertion.
  TPHXDevice();
  explicit TPHXDevice(const std::string& AProvider);
  explicit TPHXDevice(TPHXProvider* AProvider);
  virtual ~TPHXDevice();
  TPHXDevice(const TPHXDevice&) = delete;
  TPHXDevice& operator=(const TPHXDevice&) = delete;

  void Init(const std::string& Title, int32_t Width, int32_t Height);
  void Init(const std::string& Title, const TPHXDisplayMode& Mode);
  void ChangeDisplayMode(const TPHXDisplayMode& Mode);
  void ResetRenderStates();
  void OrthographicProjection(int32_t Width, int32_t Height);

  // These pass straight to the renderer; Clear() with no argument clears to clrBlack.
  void BeginScene() { FRenderer->BeginScene(); }
  void Update() { FRenderer->Update(); }
  void Clear() { FRenderer->Clear(clrBlack); }
  void Clear(const TColor4f& Color) { FRenderer->Clear(Color); }
  void EndScene() { FRenderer->EndScene(); }
  void Flip();

  std::unique_ptr<TPHXTexture> CreateTexture();
  std::unique_ptr<IPHXRenderTarget> CreateRenderTarget(int32_t Width, int32_t Height);
  std::unique_ptr<IPHXVertexBuffer> CreateVertexBuffer(int32_t Capacity);
  std::unique_ptr<TPHXStencilMask> CreateStencilMask();

  void SetViewport(const TViewporti& Value);
  void SetWorldMatrix(const TMatrix4f& Value);
  void SetViewMatrix(const TMatrix4f& Value);
  void SetProjectionMatrix(const TMatrix4f& Value);
  void SetWindowFlags(TPHXWindowFlags Value);
  void SetWindowIcon(TPHXBitmap& Icon) { FRenderer->SetWindowIcon(Icon); }
  void SetVertexStream(IPHXVertexBuffer* Buffer) { FRenderer->SetVertexStream(Buffer); }
  // Each returns what was there before.
  TPHXTexture* SetTexture(TPHXTexture* Texture, int32_t Sampler = PHX_TEXTURE_1);
  IPHXRenderTarget* SetRenderTarget(IPHXRenderTarget* Target);
  TPHXRenderStateValue SetRenderState(TPHXRenderState State, TPHXRenderStateValue Value);

  // The overloads differ only in how vertices and indices are passed, as pointer plus count or as
  // a list; those with no vertex argument leave only the vertex stream set by SetVertexStream,
  // which the renderer's Render accepts as null Vertices.
  void Render(TPHXPrimitiveType Primitive, const TPHXVertex* Vertices, int32_t Count);
  void Render(TPHXPrimitiveType Primitive, TPHXVertexList& Vertices);
  void Render(TPHXPrimitiveType Primitive, const TPHXVertex* Vertices, int32_t Count, const uint32_t* Indices,
              int32_t IndexCount);
  void Render(TPHXPrimitiveType Primitive, TPHXVertexList& Vertices, TPHXIndexList& Indices);
  void Render(TPHXPrimitiveType Primitive, const TPHXVertex* Vertices, int32_t Count, TPHXIndexList& Indices);
  void Render(TPHXPrimitiveType Primitive, TPHXVertexList& Vertices, const uint32_t* Indices,
              int32_t IndexCount);
  void Render(TPHXPrimitiveType Primitive, const uint32_t* Indices, int32_t IndexCount);
  void Render(TPHXPrimitiveType Primitive, TPHXIndexList& Indices);
  void Render(TPHXPrimitiveType Primitive, int32_t Count);
  void RenderOverlay(const TColor4f& Color);

  TVector3f Project(const TVector3f& Position) { return FRenderer->Project(Position); }
  TVector3f UnProject(const TVector3f& Position) { return FRenderer->UnProject(Position); }
  TVector3f UnProject(const TVector2i& Position) { return FRenderer->UnProject(Position); }

  int32_t GetWidth() { return FRenderer->GetWidth(); }
  int32_t GetHeight() { return FRenderer->GetHeight(); }
  // Rebuilt from the renderer's current size on every call.
  TRecti GetDisplayRect() { return Recti(0, 0, GetWidth(), GetHeight()); }
  const TMatrix4f& GetWorldMatrix() const { return FMatWorld; }
  const TMatrix4f& GetViewMatrix() const { return FMatView; }
  const TMatrix4f& GetProjectionMatrix() const { return FMatProjection; }
  const TViewporti& GetViewport() const { return FViewport; }
  // Always the identity; no texture matrix is stored.
  TMatrix4f GetTextureMatrix() const { return Matrix_Identity; }
  TPHXWindowFlags GetWindowFlags() const { return FWindowFlags; }
  // State indexes RenderState directly, so it must be one of the four TPHXRenderState values.
  TPHXRenderStateValue GetRenderState(TPHXRenderState State) const { return RenderState[State]; }
  // Dereferences FDisplay without a check.
  TPHXDisplay& GetDisplay() { return *FDisplay; }
  TPHXProvider* GetProvider() const { return FProvider; }

 private:
  void Attach(TPHXProvider* AProvider);
  void SendRenderState(TPHXRenderState State, TPHXRenderStateValue Old, TPHXRenderStateValue New);
  void Draw(TPHXPrimitiveType Primitive, const TPHXVertex* Vertices, int32_t Count, const uint32_t* Indices,
            int32_t IndexCount, bool AlwaysDraw);

  std::unique_ptr<TPHXDisplay> FDisplay;
  // The renderer is shared with any other holder; FProvider points into the factory's list and is
  // not owned here.
  std::shared_ptr<IPHXRenderer> FRenderer;
  TPHXProvider* FProvider = nullptr;
  TMatrix4f FMatWorld = Matrix_Identity;
  TMatrix4f FMatView = Matrix_Identity;
  TMatrix4f FMatProjection = Matrix_Identity;
  TViewporti FViewport{0, 0, 0, 0};
  TPHXWindowFlags FWindowFlags = wfCursor | wfVerticalSync;
  // One bound texture per sampler slot 0..7, all null at start.
  TPHXTexture* Textures[PHX_SAMPLERS] = {};
  // Same starting values as DefaultStateValues, in TPHXRenderState order.
  TPHXRenderStateValue RenderState[4] = {PHX_BLENDMODE_NORMAL, PHX_DEPTHTEST_ON, PHX_DEPTHMASK_ON,
                                         PHX_WIREFRAME_FILL};
  // Null at start, meaning no render target has been set.
  IPHXRenderTarget* RenderTarget = nullptr;
  TSizei FSize{0, 0};
};

}  // namespace phxDevice

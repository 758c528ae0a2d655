/*
 * Keeps the device's textures, its stored texture format and its providers, and routes drawing
 * state to a renderer. Every texture adds itself to one registry on construction and leaves it on
 * destruction, so the RebuildAll and UnloadAll loops reach every live texture. A texture file is
 * the "PHXTEX" header followed by either an exporter's encoded data or the raw pixels. The device
 * caches its matrices, viewport, render states, sampler textures and render target. It forwards
 * only changed values to the renderer from its provider and counts binds, state changes and draw
 * calls in PHXRenderStats until the next Flip.
 */
#include "DevuredLib/phxDevice.h"

#include <algorithm>
#include <cstring>

namespace phxDevice {

// Frame statistics shared by every device; Flip zeroes them.
TPHXRenderStats PHXRenderStats;

// ---- device textures ------------------------------------------------------------------------

std::vector<TPHXCustomTexture*>& TPHXCustomTexture::Textures() {
  // A function-local static, so the registry exists before the first texture registers itself,
  // whatever the order of static initialisation.
  static std::vector<TPHXCustomTexture*> list = [] {
    std::vector<TPHXCustomTexture*> reserved;
    reserved.reserve(128);
    return reserved;
  }();
  return list;
}

TPHXCustomTexture::TPHXCustomTexture() { Textures().push_back(this); }

TPHXCustomTexture::~TPHXCustomTexture() {
  auto& list = Textures();
  // Removes every entry equal to this, leaving the others in registration order.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Visits textures in registration order, reporting each one to OnProgress (when set) before it is
// built.
void TPHXCustomTexture::RebuildAll(const TPHXTextureProgress& OnProgress) {
  for (TPHXCustomTexture* texture : Textures()) {
    if (OnProgress) OnProgress(*texture);
    texture->Build();
  }
}

void TPHXCustomTexture::UnloadAll(const TPHXTextureProgress& OnProgress) {
  for (TPHXCustomTexture* texture : Textures()) {
    if (OnProgress) OnProgress(*texture);
    texture->Unload();
  }
}

TPHXTexture::TPHXTexture() : FSettings(std::make_unique<TPHXTextureSettings>()) {}

TPHXTexture::~TPHXTexture() {
  // The texture is unloaded before its pixel block is freed.
  Unload();
  GraphicFree(FPixels);
}

TPHXGraphic TPHXTexture::GetGraphic() { return {FWidth, FHeight, FFormat, FSize, FPixels}; }

void TPHXTexture::Clear() { SetSize(0, 0, pfNone); }

void TPHXTexture::SetSize(int32_t AWidth, int32_t AHeight, TPHXPixelFormat AFormat) {
  // Computed in 64 bits from widths and heights clamped at 0, so negative sizes give an empty
  // block. For example, 50000 x 50000 at one byte per pixel is 2500000000, which exceeds INT32_MAX
  // and throws before anything is freed.
  int64_t size = int64_t(std::max(AWidth, 0)) * std::max(AHeight, 0) * GetPixelFormatSize(AFormat);
  if (size > INT32_MAX) throw platform::Exception("Texture too large");
  GraphicFree(FPixels);
  FPixels = GraphicAlloc(static_cast<int32_t>(size));
  FWidth = std::max(AWidth, 0);
  FHeight = std::max(AHeight, 0);
  FFormat = AFormat;
  FSize = static_cast<int32_t>(size);
}

void TPHXTexture::Import(int32_t AWidth, int32_t AHeight, TPHXPixelFormat AFormat, const void* Data) {
  SetSize(AWidth, AHeight, AFormat);
  // A null Data leaves the new block as GraphicAlloc returned it; a zero size copies nothing.
  if (FSize > 0 && Data) std::memcpy(FPixels, Data, static_cast<size_t>(FSize));
}

void TPHXTexture::Import(const TPHXGraphic& Graphic) {
  // Guarantees that the FSize bytes the copy reads lie within Graphic.Pixels.
  PHXAssert(
      int64_t(Graphic.Size) >= int64_t(Graphic.Width) * Graphic.Height * GetPixelFormatSize(Graphic.Format),
      "Graphic smaller than its size says");
  Import(Graphic.Width, Graphic.Height, Graphic.Format, Graphic.Pixels);
}

void TPHXTexture::Import(TPHXTexture& Texture) { Import(Texture.GetGraphic()); }

// Adopts the graphic's pixel block without copying it. Clearing Graphic.Pixels leaves the block
// owned only by this texture.
void TPHXTexture::TakeOver(TPHXGraphic& Graphic) {
  GraphicFree(FPixels);
  FWidth = Graphic.Width;
  FHeight = Graphic.Height;
  FFormat = Graphic.Format;
  FSize = Graphic.Size;
  FPixels = Graphic.Pixels;
  Graphic.Pixels = nullptr;
}

void TPHXTexture::LoadTexture(const std::string& FileName, TPHXTextureLoadOptions Options) {
  ReadFromFile(FileName, fmOpenRead | fmShareDenyWrite,
               [&](TStream& file) { LoadTexture(FileName, file, Options); });
}

void TPHXTexture::LoadTexture(const std::string& FileName, TStream& Stream, TPHXTextureLoadOptions Options) {
  size_t slash = FileName.find_last_of("/\\");
  // Only the part after the last '/' or '\' becomes the name, e.g. "data\\img/hero.png" gives
  // "hero.png".
  FName = slash == std::string::npos ? FileName : FileName.substr(slash + 1);
  TPHXGraphicImporter* importer = GraphicFormats.FindImporter(FileName);
  if (!importer) throw platform::Exception("Could not find a graphic importer for " + FileName);
  TPHXGraphic graphic;
  importer->LoadGraphic(Stream, FileName, graphic);
  TakeOver(graphic);
  // May be null, in which case SaveToStream stores raw pixels.
  FCompressor = GraphicFormats.FindExporter(FileName);
  // Loading from a file builds only on request, whereas LoadFromStream always builds.
  if (Options & toBuildTexture) Build();
}

void TPHXTexture::LoadFromFile(const std::string& FileName) {
  ReadFromFile(FileName, fmOpenRead | fmShareDenyWrite, [this](TStream& file) { LoadFromStream(file); });
}

void TPHXTexture::SaveToFile(const std::string& FileName) {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

void TPHXTexture::SaveToStream(TStream& Stream) {
  // Layout: ident, version, name, width, height, format byte, byte size, settings, the exporter's
  // default extension, then the pixel data.
  Stream.WriteBuffer("PHXTEX", 6);
  Stream.WriteValue<int32_t>(PHXTEXTURE_VERSION);
  WriteAnsiString(Stream, FName);
  Stream.WriteValue<int32_t>(FWidth);
  Stream.WriteValue<int32_t>(FHeight);
  Stream.WriteValue<uint8_t>(FFormat);
  Stream.WriteValue<int32_t>(FSize);
  FSettings->SaveToStream(Stream);
  if (FCompressor) {
    WriteAnsiString(Stream, FCompressor->GetDefaultExt());
    FCompressor->Write(Stream, GetGraphic());
  } else {
    // No exporter: an empty name followed by exactly FSize raw bytes, which LoadFromStream reads
    // back on its raw path.
    WriteAnsiString(Stream, "");
    Stream.WriteBuffer(FPixels, FSize);
  }
}

void TPHXTexture::LoadFromStream(TStream& Stream) {
  char ident[6] = {};
  // A short read leaves the unread bytes zero, so the comparison fails and the stream is refused.
  Stream.Read(ident, 6);
  if (std::memcmp(ident, "PHXTEX", 6) != 0) throw platform::Exception("Not a valid Devured texture.");
  int32_t version = Stream.ReadValue<int32_t>();
  if (version != PHXTEXTURE_VERSION) {
    throw platform::Exception("Texture version missmatch [File: " + std::to_string(version) +
                              " Code: " + std::to_string(PHXTEXTURE_VERSION) + "].");
  }
  FName = ReadAnsiString(Stream);
  int32_t width = Stream.ReadValue<int32_t>();
  int32_t height = Stream.ReadValue<int32_t>();
  TPHXPixelFormat format = static_cast<TPHXPixelFormat>(Stream.ReadValue<uint8_t>());
  int32_t size = Stream.ReadValue<int32_t>();
  FSettings->LoadFromStream(Stream);
  std::string compressor = ReadAnsiString(Stream);
  // The stored name selects the importer. When one matches, the header's width, height, format and
  // size are not used, and the decoded graphic replaces the pixels.
  TPHXGraphicImporter* importer = GraphicFormats.FindImporter(compressor);
  if (importer) {
    TPHXGraphic graphic;
    importer->LoadGraphic(Stream, compressor, graphic);
    TakeOver(graphic);
  } else {
    // Raw pixels: the header must describe exactly the bytes that follow, so nothing later
    // reads past them.
    if (width < 0 || height < 0 || format > pfRGBA ||
        int64_t(width) * height * GetPixelFormatSize(format) != size || size > Stream.Remaining()) {
      throw EReadError("Invalid texture size in \"" + FName + "\"");
    }
    SetSize(width, height, format);
    Stream.ReadBuffer(FPixels, size);
  }
  FCompressor = GraphicFormats.FindExporter(compressor);
  // The texture is built after every stream load.
  Build();
}

// ---- providers ------------------------------------------------------------------------------

std::vector<std::unique_ptr<TPHXProvider>>& TPHXProviderFactory::Providers() {
  // Owns every provider; devices hold only raw pointers into it.
  static std::vector<std::unique_ptr<TPHXProvider>> providers;
  return providers;
}

void TPHXProviderFactory::Initialize() { Providers().clear(); }
void TPHXProviderFactory::Finalize() { Providers().clear(); }

TPHXProvider& TPHXProviderFactory::Add(std::unique_ptr<TPHXProvider> Provider) {
  Providers().push_back(std::move(Provider));
  // The reference stays valid until the providers are cleared, because each provider lives in its
  // own allocation.
  return *Providers().back();
}

// The first provider whose name matches, ignoring ASCII case; null when there is none.
TPHXProvider* TPHXProviderFactory::Find(const std::string& Name) {
  for (auto& provider : Providers()) {
    if (SameTextAscii(provider->GetName(), Name)) return provider.get();
  }
  return nullptr;
}

TPHXProvider* TPHXProviderFactory::First() {
  return Providers().empty() ? nullptr : Providers().front().get();
}

void StartUp() {
  TPHXCustomTexture::Textures().reserve(128);
  TPHXProviderFactory::Initialize();
}

void ShutDown() {
  TPHXProviderFactory::Finalize();
  // Swapping with empty vectors releases the storage too, which clear alone keeps.
  std::vector<std::unique_ptr<TPHXProvider>>().swap(TPHXProviderFactory::Providers());
  std::vector<TPHXCustomTexture*>().swap(TPHXCustomTexture::Textures());
}

// ---- device ---------------------------------------------------------------------------------

TPHXDevice::TPHXDevice() { Attach(TPHXProviderFactory::First()); }
// An unknown name makes Find return null, so Attach throws EAssertionFailed.
TPHXDevice::TPHXDevice(const std::string& AProvider) { Attach(TPHXProviderFactory::Find(AProvider)); }
TPHXDevice::TPHXDevice(TPHXProvider* AProvider) { Attach(AProvider); }

void TPHXDevice::Attach(TPHXProvider* AProvider) {
  PHXAssert(AProvider != nullptr, "Could not find the specified provider");
  FProvider = AProvider;
  FDisplay = std::make_unique<TPHXDisplay>();
  // The renderer is created after FDisplay, so it sees a device that already has its display list.
  FRenderer = AProvider->CreateRenderer(*this);
  FMatWorld = FMatView = FMatProjection = Matrix_Identity;
  // Every cached render state starts at its default; nothing is sent to the renderer until Init.
  std::copy(std::begin(DefaultStateValues), std::end(DefaultStateValues), RenderState);
  FWindowFlags = wfCursor | wfVerticalSync;
}

TPHXDevice::~TPHXDevice() {
  // Finish runs and the renderer is released before any other member is destroyed.
  if (FRenderer) FRenderer->Finish();
  FRenderer.reset();
}

void TPHXDevice::Init(const std::string& Title, int32_t Width, int32_t Height) {
  PHXAssert(Width > 0, "Width must be larger than 0");
  PHXAssert(Height > 0, "Height must be larger than 0");
  TPHXDisplayMode mode;
  mode.Width = Width;
  mode.Height = Height;
  // Sizes given without a mode are taken as 24 bits.
  mode.Bitdepth = 24;
  Init(Title, mode);
}

void TPHXDevice::Init(const std::string& Title, const TPHXDisplayMode& Mode) {
  // A listed mode of the same width and height is selected by index; otherwise the selected mode's
  // fields are set directly.
  int32_t index = FDisplay->IndexOf(Mode.Width, Mode.Height);
  if (index >= 0) {
    FDisplay->SetSelectedIndex(index);
  } else {
    FDisplay->SetWidth(Mode.Width);
    FDisplay->SetHeight(Mode.Height);
    FDisplay->SetBitDepth(Mode.Bitdepth);
  }
  FRenderer->OpenWindow(Title, Mode, FWindowFlags);
  FSize = {Mode.Width, Mode.Height};
  SetViewport(Viewporti(0, 0, Mode.Width, Mode.Height));
  // An orthographic projection over 0..Width and 0..Height with depth -1000..1000, matching the
  // full-window viewport set just above.
  SetProjectionMatrix(
      phxMath::Matrix_LoadOrthographic(0, float(Mode.Width), float(Mode.Height), 0, -1000, 1000));
  ResetRenderStates();
}

void TPHXDevice::ChangeDisplayMode(const TPHXDisplayMode& Mode) {
  // Init has just reset the cached states to their defaults and cleared sampler PHX_TEXTURE_1. The
  // loops below send those cached states, every sampler's texture and the render target to the
  // renderer again, with old and new equal.
  Init("", Mode);
  FRenderer->SetWindowFlags(FWindowFlags);
  for (int s = 0; s < 4; ++s) {
    TPHXRenderState state = static_cast<TPHXRenderState>(s);
    SendRenderState(state, RenderState[s], RenderState[s]);
  }
  for (int32_t sampler = 0; sampler < PHX_SAMPLERS; ++sampler)
    FRenderer->SetTexture(Textures[sampler], sampler);
  FRenderer->SetRenderTarget(RenderTarget);
}

void TPHXDevice::SendRenderState(TPHXRenderState State, TPHXRenderStateValue Old, TPHXRenderStateValue New) {
  // Values of State other than these four are ignored.
  switch (State) {
    case PHX_BLENDMODE:
      FRenderer->SetBlendMode(Old, New);
      break;
    case PHX_DEPTHTEST:
      FRenderer->SetDepthTest(Old, New);
      break;
    case PHX_DEPTHMASK:
      FRenderer->SetDepthMask(Old, New);
      break;
    case PHX_WIREFRAME:
      FRenderer->SetWireframe(Old, New);
      break;
  }
}

void TPHXDevice::ResetRenderStates() {
  // Each state is sent with its previous cached value and its default; these calls are not counted
  // in PHXRenderStats.
  for (int s = 0; s < 4; ++s) {
    TPHXRenderState state = static_cast<TPHXRenderState>(s);
    TPHXRenderStateValue old = RenderState[s];
    RenderState[s] = DefaultStateValues[s];
    SendRenderState(state, old, RenderState[s]);
  }
  // The sampler is cleared directly, bypassing SetTexture, so no texture bind is counted.
  Textures[PHX_TEXTURE_1] = nullptr;
  FRenderer->SetTexture(nullptr, PHX_TEXTURE_1);
}

void TPHXDevice::OrthographicProjection(int32_t Width, int32_t Height) {
  // Goes straight to the renderer: the cached viewport and projection are left unchanged.
  FRenderer->SetViewport(Viewporti(0, 0, Width, Height));
  FRenderer->SetProjectionMatrix(
      phxMath::Matrix_LoadOrthographic(0, float(Width), float(Height), 0, -1000, 1000));
}

void TPHXDevice::Flip() {
  FRenderer->Flip();
  // The statistics therefore cover one frame, from one Flip to the next.
  PHXRenderStats = TPHXRenderStats{};
}

std::unique_ptr<TPHXTexture> TPHXDevice::CreateTexture() {
  std::unique_ptr<TPHXTexture> texture = FRenderer->CreateTexture();
  // Sampler PHX_TEXTURE_1 is unbound after every creation, through the cache, so a bind is counted
  // only when something was bound.
  SetTexture(nullptr, PHX_TEXTURE_1);
  return texture;
}

std::unique_ptr<IPHXRenderTarget> TPHXDevice::CreateRenderTarget(int32_t Width, int32_t Height) {
  return FRenderer->CreateRenderTarget(Width, Height);
}

std::unique_ptr<IPHXVertexBuffer> TPHXDevice::CreateVertexBuffer(int32_t Capacity) {
  return FRenderer->CreateVertexBuffer(Capacity);
}

std::unique_ptr<TPHXStencilMask> TPHXDevice::CreateStencilMask() { return FRenderer->CreateStencilMask(); }

void TPHXDevice::SetViewport(const TViewporti& Value) {
  FViewport = Value;
  FRenderer->SetViewport(Value);
}

void TPHXDevice::SetWorldMatrix(const TMatrix4f& Value) {
  FMatWorld = Value;
  FRenderer->SetWorldMatrix(Value);
}

void TPHXDevice::SetViewMatrix(const TMatrix4f& Value) {
  FMatView = Value;
  FRenderer->SetViewMatrix(Value);
}

void TPHXDevice::SetProjectionMatrix(const TMatrix4f& Value) {
  FMatProjection = Value;
  FRenderer->SetProjectionMatrix(Value);
}

void TPHXDevice::SetWindowFlags(TPHXWindowFlags Value) {
  FWindowFlags = Value;
  FRenderer->SetWindowFlags(Value);
}

TPHXTexture* TPHXDevice::SetTexture(TPHXTexture* Texture, int32_t Sampler) {
  PHXAssert(Sampler >= 0 && Sampler < PHX_SAMPLERS, "Invalid sampler");
  // Only a different texture is sent and counted; the previous one is returned so the caller can
  // restore it.
  TPHXTexture* previous = Textures[Sampler];
  if (Texture != previous) {
    ++PHXRenderStats.NumTextureBinds;
    FRenderer->SetTexture(Texture, Sampler);
    Textures[Sampler] = Texture;
  }
  return previous;
}

IPHXRenderTarget* TPHXDevice::SetRenderTarget(IPHXRenderTarget* Target) {
  // Sampler PHX_TEXTURE_1 is unbound on every call, even when the target does not change.
  SetTexture(nullptr, PHX_TEXTURE_1);
  IPHXRenderTarget* previous = RenderTarget;
  if (Target != previous) {
    FRenderer->SetRenderTarget(Target);
    RenderTarget = Target;
  }
  return previous;
}

TPHXRenderStateValue TPHXDevice::SetRenderState(TPHXRenderState State, TPHXRenderStateValue Value) {
  TPHXRenderStateValue old = RenderState[State];
  // Unchanged values are neither sent nor counted; the old value is returned for restoring.
  if (Value != old) {
    ++PHXRenderStats.NumStateChanges;
    SendRenderState(State, old, Value);
    RenderState[State] = Value;
  }
  return old;
}

void TPHXDevice::Draw(TPHXPrimitiveType Primitive, const TPHXVertex* Vertices, int32_t Count,
                      const uint32_t* Indices, int32_t IndexCount, bool AlwaysDraw) {
  // The call and Count are recorded even when nothing reaches the renderer.
  ++PHXRenderStats.NumDrawCalls;
  PHXRenderStats.NumVerticies += Count;
  // Count 0 or below is skipped unless AlwaysDraw is set. The overloads that pass no vertices set
  // AlwaysDraw, so the renderer is called even for a zero count.
  if (AlwaysDraw || Count > 0) FRenderer->Render(Primitive, Vertices, Count, Indices, IndexCount);
}

void TPHXDevice::Render(TPHXPrimitiveType Primitive, const TPHXVertex* Vertices, int32_t Count) {
  Draw(Primitive, Vertices, Count, nullptr, 0, false);
}
void TPHXDevice::Render(TPHXPrimitiveType Primitive, TPHXVertexList& Vertices) {
  Draw(Primitive, Vertices.List(), Vertices.GetCount(), nullptr, 0, false);
}
void TPHXDevice::Render(TPHXPrimitiveType Primitive, const TPHXVertex* Vertices, int32_t Count,
                        const uint32_t* Indices, int32_t IndexCount) {
  Draw(Primitive, Vertices, Count, Indices, IndexCount, false);
}
void TPHXDevice::Render(TPHXPrimitiveType Primitive, TPHXVertexList& Vertices, TPHXIndexList& Indices) {
  Draw(Primitive, Vertices.List(), Vertices.GetCount(), Indices.List(), Indices.GetCount(), false);
}
void TPHXDevice::Render(TPHXPrimitiveType Primitive, const TPHXVertex* Vertices, int32_t Count,
                        TPHXIndexList& Indices) {
  Draw(Primitive, Vertices, Count, Indices.List(), Indices.GetCount(), false);
}
void TPHXDevice::Render(TPHXPrimitiveType Primitive, TPHXVertexList& Vertices, const uint32_t* Indices,
                        int32_t IndexCount) {
  Draw(Primitive, Vertices.List(), Vertices.GetCount(), Indices, IndexCount, false);
}
void TPHXDevice::Render(TPHXPrimitiveType Primitive, const uint32_t* Indices, int32_t IndexCount) {
  // Without vertices, the index count is passed as the vertex count, so the statistics record it
  // as vertices.
  Draw(Primitive, nullptr, IndexCount, Indices, IndexCount, true);
}
void TPHXDevice::Render(TPHXPrimitiveType Primitive, TPHXIndexList& Indices) {
  Draw(Primitive, nullptr, Indices.GetCount(), Indices.List(), Indices.GetCount(), true);
}
void TPHXDevice::Render(TPHXPrimitiveType Primitive, int32_t Count) {
  Draw(Primitive, nullptr, Count, nullptr, 0, true);
}

void TPHXDevice::RenderOverlay(const TColor4f& Color) {
  // The quad covers FSize under the current matrices and texture. For example, 800 x 600 gives
  // corners (0,0), (800,0), (800,600) and (0,600), with texture coordinates 0..1.
  float w = float(FSize.Width), h = float(FSize.Height);
  const TPHXVertex vertices[4] = {{{0, 0}, Color, {0, 0, 0}, {0, 0, 0}},
                                  {{1, 0}, Color, {0, 0, 0}, {w, 0, 0}},
                                  {{1, 1}, Color, {0, 0, 0}, {w, h, 0}},
                                  {{0, 1}, Color, {0, 0, 0}, {0, h, 0}}};
  // Two triangles sharing the diagonal from corner 0 to corner 2.
  const uint32_t indices[6] = {0, 1, 2, 2, 3, 0};
  Render(PHX_TRIANGLES, vertices, 4, indices, 6);
}

}  // namespace phxDevice

/*
 * Creates, resets and drives the single drawing device and publishes its capabilities and drawing
 * state as globals. d3d_StartUp resets the state and wires the application hooks to the functions
 * here. d3d_Create then picks a factory, reads the capabilities and the desktop mode, builds a
 * windowed and a full-screen parameter set, and creates the device with the first
 * vertex-processing flag that works. Each frame runs d3d_BeginScene, which also handles a lost or
 * reset-needing device through d3d_Restore, then d3d_EndScene, which presents. The GL-style state
 * calls used here (glBlendFunc, glDisable and the rest) come from zgl_direct3d_all.cpp and turn
 * into device states.
 */
#include "engine/zgl_direct3d.h"

#include <algorithm>
#include <string>

#include "engine/zgl_application.h"
#include "engine/zgl_camera_2d.h"
#include "engine/zgl_direct3d_all.h"
#include "engine/zgl_fx.h"
#include "engine/zgl_hooks.h"
#include "engine/zgl_log.h"
#include "engine/zgl_main.h"
#include "engine/zgl_render.h"
#include "engine/zgl_render_2d.h"
#include "engine/zgl_screen.h"
#include "engine/zgl_utils.h"
#include "engine/zgl_window.h"
#include "platform/frame_capture.h"
#include "platform/software_device.h"

namespace zgl {

using platform::DevFormat;
using platform::DevResult;

// Set by d3d_Create and released by d3d_Destroy; while it is null, d3d_CheckFSAA reports no
// multisample type above 1.
std::unique_ptr<platform::DeviceFactory> d3d;
std::unique_ptr<platform::Device> d3dDevice;
platform::DevCaps d3dCaps;
platform::DevAdapterIdentifier d3dAdapter;
platform::DevDisplayMode d3dMode;
// Starts as the desktop format in ChooseFullScreenFormat and is only raised to a format with a
// higher d3d_GetFormatID; Unknown after that makes full-screen creation fail.
DevFormat d3dFormat = DevFormat::Unknown;
// Points into d3dParamsW or d3dParamsF and is re-pointed by d3d_Create and d3d_Restore whenever
// wndFullScreen may have changed.
platform::DevPresentParameters* d3dParams = nullptr;
platform::DevPresentParameters d3dParamsW, d3dParamsF;
// True from a successful d3d_BeginScene until d3d_EndScene, so repeated BeginScene calls within
// one frame do nothing.
bool d3dCanDraw = false;
platform::DevPool d3dDefaultPool = platform::DevPool::Managed;
platform::DevSurfacePtr d3dSurface, d3dStencil;

int32_t oglWidth = 0, oglHeight = 0;
int32_t oglTargetW = 0, oglTargetH = 0;
// 2 is the mode that hooks.deviceMode2D reports as 2D; in mode 3 the viewport takes oglzNear and
// oglzFar as its depth range.
int32_t oglMode = 2;
int32_t oglTarget = TARGET_SCREEN;
float oglFOVY = 45.0f, oglzNear = 0.1f, oglzFar = 100.0f;
uint8_t oglFSAA = 0, oglStencil = 0;
int32_t oglMaxTexSize = 0, oglMaxAnisotropy = 0, oglMaxTexUnits = 0;
bool oglCanAnisotropy = false, oglCanAutoMipMap = false, oglSeparate = false;
uint32_t oglVRAMUsed = 0;
int32_t oglAnisotropy = 0;

namespace {

// Moved out by d3d_Create, so an installed factory serves one creation and later creations fall
// back to the software device.
std::unique_ptr<platform::DeviceFactory> nextFactory;

// The frames presented go to the window and, when asked, to numbered PNG files.
std::unique_ptr<platform::DeviceFactory> MakeSoftwareFactory() {
  platform::SoftwareDeviceConfig config;
  platform::Window& window = wnd_Backend();
  platform::DisplayMode desktop = window.DesktopMode();
  // The device's modes are 32-bit wherever the window shows its frames, converted to a desktop of
  // another depth.
  const bool converted = desktop.bytesPerPixel != 4 && window.ShowsFramesOnDesktop();
  // Negative sizes and rates become 0; a mode counts as X8R8G8B8 only when it is 32-bit or the
  // window converts frames for the desktop, otherwise it is Unknown, which ReadDesktopMode
  // rejects.
  auto toMode = [converted](const platform::DisplayMode& m) {
    return platform::DevDisplayMode{
        static_cast<uint32_t>(std::max(m.width, 0)), static_cast<uint32_t>(std::max(m.height, 0)),
        static_cast<uint32_t>(std::max(m.refresh, 0)),
        m.bytesPerPixel == 4 || converted ? DevFormat::X8R8G8B8 : DevFormat::Unknown};
  };
  config.desktop = toMode(desktop);
  for (const platform::DisplayMode& m : window.DisplayModes()) config.modes.push_back(toMode(m));
  // Shared by every copy of the presenter, so one capture object numbers all the frames.
  auto capture = std::make_shared<platform::FrameCapture>();
  config.presenter = [capture](const platform::SharedFrame& frame) {
    // The row length passed is frame.width, so rows are written as tightly packed.
    if (capture->Enabled()) capture->Write(frame.Data(), frame.width, frame.height, frame.width);
    wnd_Backend().Present(frame);
  };
  // The device draws its frames where the window shows them from, when the window lends memory,
  // and the next frame over one the window has not begun to show.
  config.frameMemory.lend = [](uint32_t width, uint32_t height) {
    return wnd_Backend().FrameMemory(width, height);
  };
  config.frameMemory.withdraw = [](const platform::Pixels32& pixels) {
    return wnd_Backend().WithdrawFrame(pixels);
  };
  return std::make_unique<platform::SoftwareDeviceFactory>(std::move(config));
}

const char* Bool(bool value) { return value ? "TRUE" : "FALSE"; }

// With vsync on, presentation waits for one refresh; otherwise frames are presented at once.
uint32_t PresentInterval() {
  return scrVSync ? platform::kDevPresentIntervalOne : platform::kDevPresentIntervalImmediate;
}

// Both parameter sets' common fields.
void FillCommon(platform::DevPresentParameters& p) {
  // One back buffer with a 16-bit depth buffer made by the device; the interval follows scrVSync
  // at the time of the call, and d3d_Restore refreshes it.
  p.backBufferCount = 1;
  p.enableAutoDepthStencil = true;
  p.autoDepthStencilFormat = DevFormat::D16;
  p.presentationInterval = PresentInterval();
}

// Fails both on a device error and on a desktop whose format the device cannot name; d3d_Create
// only gives up on this in windowed mode.
bool ReadDesktopMode() {
  if (d3d->GetAdapterDisplayMode(d3dMode) != DevResult::Ok || d3dMode.format == DevFormat::Unknown) {
    u_Warning("GetAdapterDisplayMode = D3DFMT_UNKNOWN");
    return false;
  }
  return true;
}

// The full-screen format: ARGB preferred over XRGB among the modes of the screen's size.
void ChooseFullScreenFormat() {
  d3dFormat = d3dMode.format;
  for (DevFormat format : {DevFormat::X8R8G8B8, DevFormat::A8R8G8B8}) {
    uint32_t count = d3d->GetAdapterModeCount(format);
    for (uint32_t i = 0; i < count; ++i) {
      platform::DevDisplayMode mode;
      if (d3d->EnumAdapterModes(format, i, mode) != DevResult::Ok) continue;
      if (mode.width != static_cast<uint32_t>(scrWidth) || mode.height != static_cast<uint32_t>(scrHeight))
        continue;
      // Example: at 800x600 the desktop is X8R8G8B8 (ID 4) and an A8R8G8B8 800x600 mode exists (ID
      // 5), so the A8R8G8B8 mode is chosen; modes of other sizes are never considered.
      if (d3d_GetFormatID(mode.format) > d3d_GetFormatID(d3dFormat)) d3dFormat = mode.format;
    }
  }
}

}  // namespace

// Takes effect on the next d3d_Create only; passing nullptr selects the software device.
void d3d_SetFactory(std::unique_ptr<platform::DeviceFactory> Factory) { nextFactory = std::move(Factory); }

// Ranks formats for ChooseFullScreenFormat: A8R8G8B8 above X8R8G8B8, and every other format at 0,
// so one of those two always wins.
uint32_t d3d_GetFormatID(DevFormat Format) {
  if (Format == DevFormat::A8R8G8B8) return 5;
  if (Format == DevFormat::X8R8G8B8) return 4;
  return 0;
}

// Returns 0 when no multisampling is asked for (oglFSAA below 2), the highest supported type from
// min(oglFSAA, 16) down to 2, or 1 when none is supported. Example: oglFSAA 8 with only 4
// supported tries 8, 7, 6, 5 and returns 4.
uint32_t d3d_CheckFSAA() {
  if (oglFSAA < 2) return 0;
  uint32_t level = std::min<uint32_t>(oglFSAA, 16);
  // The format tested matches the present parameters that will be used: the chosen full-screen
  // format or the desktop format.
  DevFormat format = wndFullScreen ? d3dFormat : d3dMode.format;
  bool windowed = !wndFullScreen;
  for (uint32_t type = level; type >= 2; --type)
    if (d3d && d3d->CheckDeviceMultiSampleType(format, windowed, type) == DevResult::Ok) return type;
  return 1;
}

bool d3d_Create() {
  d3dDefaultPool = platform::DevPool::Managed;
  // The factory is created here each time, so its caps and modes follow the window backend's
  // current state.
  d3d = nextFactory ? std::move(nextFactory) : MakeSoftwareFactory();
  if (!d3d) {
    u_Error("Direct3DCreate9 Error");
    return false;
  }
  log_Add("Direct3DCreate9");
  d3d->GetAdapterIdentifier(d3dAdapter);
  log_Add("D3D9_RENDERER: " + d3dAdapter.description);

  // The caps are copied into the ogl* globals that hooks.query reports to the application.
  d3d->GetDeviceCaps(d3dCaps);
  oglMaxTexSize = static_cast<int32_t>(d3dCaps.maxTextureWidth);
  oglCanAnisotropy = d3dCaps.anisotropicFilter;
  oglMaxAnisotropy = static_cast<int32_t>(d3dCaps.maxAnisotropy);
  oglMaxTexUnits = static_cast<int32_t>(d3dCaps.maxSimultaneousTextures);
  oglCanAutoMipMap = d3dCaps.autoGenMipMap;
  oglSeparate = d3dCaps.separateAlphaBlend;
  log_Add(std::string("D3D9_AUTOGENMIPMAP: ") + Bool(oglCanAutoMipMap));
  log_Add("D3D9_MAX_TEXTURE_SIZE: " + u_IntToStr(oglMaxTexSize));
  log_Add(std::string("D3D9_TEXTURE_FILTER_ANISOTROPIC: ") + Bool(oglCanAnisotropy));
  log_Add("D3D9_MAX_TEXTURE_ANISOTROPY: " + u_IntToStr(oglMaxAnisotropy));
  log_Add(std::string("D3DPMISCCAPS_SEPARATEALPHABLEND: ") + Bool(oglSeparate));

  // A failed desktop read aborts only in windowed mode, where the back buffer takes the desktop
  // format; full screen goes on with its own format.
  if (!ReadDesktopMode() && !wndFullScreen) return false;

  // The windowed set: window-sized, desktop format, no multisampling, copy swap effect.
  d3dParamsW = platform::DevPresentParameters{};
  d3dParamsW.backBufferWidth = static_cast<uint32_t>(std::max(wndWidth, 0));
  d3dParamsW.backBufferHeight = static_cast<uint32_t>(std::max(wndHeight, 0));
  d3dParamsW.backBufferFormat = d3dMode.format;
  d3dParamsW.multiSampleType = 0;
  d3dParamsW.windowed = true;
  d3dParamsW.swapEffect = platform::DevSwapEffect::Copy;
  FillCommon(d3dParamsW);

  ChooseFullScreenFormat();
  // Full screen with no usable format drops back to windowed, but this call still fails; a later
  // d3d_Create would try windowed.
  if (d3dFormat == DevFormat::Unknown && wndFullScreen) {
    u_Warning("Cannot set fullscreen mode");
    wndFullScreen = false;
    return false;
  }
  // The full-screen set: screen-sized, chosen format, multisampling when supported, discard swap
  // effect, refresh rate 0.
  d3dParamsF = platform::DevPresentParameters{};
  d3dParamsF.backBufferWidth = static_cast<uint32_t>(std::max(scrWidth, 0));
  d3dParamsF.backBufferHeight = static_cast<uint32_t>(std::max(scrHeight, 0));
  d3dParamsF.backBufferFormat = d3dFormat;
  d3dParamsF.multiSampleType = d3d_CheckFSAA();
  d3dParamsF.windowed = false;
  d3dParamsF.swapEffect = platform::DevSwapEffect::Discard;
  d3dParamsF.fullScreenRefreshRate = 0;
  FillCommon(d3dParamsF);

  d3dParams = wndFullScreen ? &d3dParamsF : &d3dParamsW;
  struct Attempt {
    uint32_t flags;
    const char* name;
  };
  // Tried in this order; the first that yields a device is logged and kept.
  const Attempt attempts[] = {
      {platform::kDevCreateHardwareVertexProcessing, "D3DCREATE_HARDWARE_VERTEXPROCESSING"},
      {platform::kDevCreateSoftwareVertexProcessing, "D3DCREATE_SOFTWARE_VERTEXPROCESSING"},
      {platform::kDevCreatePureDevice, "D3DCREATE_PUREDEVICE"},
  };
  for (const Attempt& attempt : attempts) {
    // Each attempt gets its own copy of the chosen set, so d3dParamsW and d3dParamsF are never
    // passed to the device.
    platform::DevPresentParameters params = *d3dParams;
    d3dDevice = d3d->CreateDevice(attempt.flags | platform::kDevCreateFpuPreserve, params);
    if (d3dDevice) {
      log_Add(attempt.name);
      break;
    }
  }
  if (!d3dDevice) {
    u_Error("Can't create d3d device");
    return false;
  }
  // A new device starts with its own defaults, so the engine's blend, alpha and culling states are
  // set before anything is drawn.
  d3d_ResetState();
  wnd_Update();
  return true;
}

void d3d_Destroy() {
  // Textures, the layer's state and the surfaces are dropped before the device, and the device
  // before its factory.
  for (zglD3DTexture& slot : d3dTexArray) slot.Texture = nullptr;
  d3d_ResetLayerState();
  d3dSurface = nullptr;
  d3dStencil = nullptr;
  d3dDevice = nullptr;
  d3d = nullptr;
  d3dCanDraw = false;
}

void d3d_ResetState() {
  // Sets the non-separate blend factors first; a device with separate alpha blending then switches
  // to separate factors with alpha blended as one minus source alpha.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glAlphaFunc(GL_GREATER, 0);
  if (oglSeparate && d3dDevice) {
    d3dDevice->SetRenderState(platform::DevRenderState::BlendOp, uint32_t(platform::DevBlendOp::Add));
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  // Every switch is left off here; the render code turns them on as needed.
  // glDisable(GL_TEXTURE_2D) also unbinds the device texture.
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // Culling and lighting have no GL call in this layer, so they are set on the device directly.
  if (d3dDevice) {
    d3dDevice->SetRenderState(platform::DevRenderState::CullMode, uint32_t(platform::DevCull::None));
    d3dDevice->SetRenderState(platform::DevRenderState::Lighting, 0);
  }
}

bool d3d_Restore() {
  if (!d3dDevice) return false;
  // Render targets are released before Reset and made again after it, through the hooks.
  hooks.renderTargetRelease();
  // Both sets take the current window size and vsync choice, so a later switch between windowed
  // and full screen finds them current.
  for (platform::DevPresentParameters* p : {&d3dParamsW, &d3dParamsF}) {
    p->backBufferWidth = static_cast<uint32_t>(std::max(wndWidth, 0));
    p->backBufferHeight = static_cast<uint32_t>(std::max(wndHeight, 0));
    p->presentationInterval = PresentInterval();
  }
  d3dParamsF.multiSampleType = d3d_CheckFSAA();
  d3dParams = wndFullScreen ? &d3dParamsF : &d3dParamsW;
  platform::DevPresentParameters params = *d3dParams;
  // On failure the device stays unusable and d3d_BeginScene keeps reporting it until a later reset
  // succeeds.
  if (d3dDevice->Reset(params) != DevResult::Ok) return false;
  d3d_ResetState();
  hooks.renderTargetRecreate();
  // Matrices and texture binding live in this layer; the device forgot them.
  for (int32_t i = 0; i < 3; ++i) d3dDevice->SetTransform(d3d_MatrixKind(i), d3dMatrices[i]);
  return true;
}

bool d3d_BeginScene() {
  // Repeat calls within a frame return at once.
  if (d3dCanDraw) return true;
  if (!d3dDevice) return false;
  DevResult level = d3dDevice->TestCooperativeLevel();
  // A lost device cannot be reset yet, so the frame is skipped and the test runs again next frame.
  if (level == DevResult::DeviceLost) return false;
  // The device can be reset: in windowed mode the desktop format may have changed, so it is
  // re-read first. The frame is still skipped; the next call begins a scene on the restored
  // device.
  if (level == DevResult::DeviceNotReset) {
    if (!wndFullScreen) {
      if (!ReadDesktopMode()) return false;
      d3dParamsW.backBufferFormat = d3dMode.format;
    }
    d3d_Restore();
    return false;
  }
  d3dDevice->BeginScene();
  d3dCanDraw = true;
  return true;
}

void d3d_EndScene() {
  // Cleared even without a device, so the next d3d_BeginScene tests the device again.
  d3dCanDraw = false;
  if (!d3dDevice) return;
  d3dDevice->EndScene();
  d3dDevice->Present(nullptr);
}

void d3d_ResetDeviceState() {
  // The device goes before the layer state is reset, and the layer, 2D, effects and camera states
  // are reset last.
  d3d = nullptr;
  d3dDevice = nullptr;
  nextFactory = nullptr;
  d3dCaps = platform::DevCaps{};
  d3dAdapter = platform::DevAdapterIdentifier{};
  d3dMode = platform::DevDisplayMode{};
  d3dFormat = DevFormat::Unknown;
  d3dParams = nullptr;
  d3dParamsW = d3dParamsF = platform::DevPresentParameters{};
  d3dCanDraw = false;
  d3dDefaultPool = platform::DevPool::Managed;
  d3dSurface = d3dStencil = nullptr;
  oglWidth = oglHeight = oglTargetW = oglTargetH = 0;
  oglMode = 2;
  oglTarget = TARGET_SCREEN;
  oglFOVY = 45.0f;
  oglzNear = 0.1f;
  oglzFar = 100.0f;
  oglFSAA = oglStencil = 0;
  oglMaxTexSize = oglMaxAnisotropy = oglMaxTexUnits = 0;
  oglCanAnisotropy = oglCanAutoMipMap = oglSeparate = false;
  oglVRAMUsed = 0;
  oglAnisotropy = 0;
  d3d_ResetLayerState();
  render2d_ResetState();
  fx_ResetState();
  cam2d_ResetState();
}

void d3d_StartUp() {
  d3d_ResetDeviceState();
  // Only records the requested multisampling and stencil bits; d3d_Create reads them when it
  // builds the parameter sets.
  hooks.deviceRequest = [](uint8_t FSAA, uint8_t StencilBits) {
    oglFSAA = FSAA;
    oglStencil = StencilBits;
  };
  hooks.deviceCreate = d3d_Create;
  hooks.deviceBeginScene = d3d_BeginScene;
  hooks.deviceEndScene = d3d_EndScene;
  hooks.deviceSetCurrentMode = SetCurrentMode;
  hooks.deviceDepthTest = [](bool On) {
    if (On)
      glEnable(GL_DEPTH_TEST);
    else
      glDisable(GL_DEPTH_TEST);
  };
  hooks.deviceDepthMask = [](bool On) { glDepthMask(On ? GL_TRUE : GL_FALSE); };
  hooks.render2dSetClip = [](bool On) { render2dClip = On; };
  hooks.deviceDestroy = d3d_Destroy;
  // Wraps a getter so that each query returns its value converted to uintptr_t.
  auto value = [](auto getter) {
    return [getter]() -> uintptr_t { return static_cast<uintptr_t>(getter()); };
  };
  hooks.query[GAPI_DEVICE] = [] { return reinterpret_cast<uintptr_t>(d3dDevice.get()); };
  hooks.query[GAPI_MAX_TEXTURE_SIZE] = value([] { return oglMaxTexSize; });
  hooks.query[GAPI_MAX_TEXTURE_UNITS] = value([] { return oglMaxTexUnits; });
  hooks.query[GAPI_MAX_ANISOTROPY] = value([] { return oglMaxAnisotropy; });
  hooks.query[GAPI_CAN_BLEND_SEPARATE] = value([] { return oglSeparate; });
  hooks.query[GAPI_CAN_AUTOGEN_MIPMAP] = value([] { return oglCanAutoMipMap; });
  hooks.query[RENDER_BATCHES_2D] = value([] { return b2dBatches + 1; });
  hooks.query[RENDER_CURRENT_MODE] = value([] { return oglMode; });
  hooks.query[RENDER_CURRENT_TARGET] = value([] { return oglTarget; });
  hooks.query[RENDER_VRAM_USED] = value([] { return oglVRAMUsed; });
  // The logical size under the resolution correction (the drawing size less the bars' share).
  hooks.query[VIEWPORT_WIDTH] = value([] { return static_cast<uint32_t>(oglWidth - scrSubCX); });
  hooks.query[VIEWPORT_HEIGHT] = value([] { return static_cast<uint32_t>(oglHeight - scrSubCY); });

  hooks.deviceExists = [] { return d3dDevice != nullptr; };
  hooks.render2dFlush = batch2d_Flush;
  hooks.deviceClear = [](uint32_t Flags) {
    GLbitfield mask = 0;
    if (Flags & COLOR_BUFFER_CLEAR) mask |= GL_COLOR_BUFFER_BIT;
    if (Flags & DEPTH_BUFFER_CLEAR) mask |= GL_DEPTH_BUFFER_BIT;
    if (Flags & STENCIL_BUFFER_CLEAR) mask |= GL_STENCIL_BUFFER_BIT;
    glClear(mask);
  };
  // Presents the frame and opens the next scene at once, so drawing calls between presents fall
  // inside a scene whenever the device allows it.
  hooks.devicePresent = [] {
    d3d_EndScene();
    d3d_BeginScene();
  };
  hooks.deviceRestore = d3d_Restore;
  hooks.deviceSetDrawingSize = [](int32_t Width, int32_t Height) {
    oglWidth = Width;
    oglHeight = Height;
  };
  hooks.deviceSetTargetSize = [](int32_t Width, int32_t Height) {
    oglTargetW = Width;
    oglTargetH = Height;
  };
  hooks.render2dSetClipSize = render2d_SetClipSize;
  hooks.deviceSetViewport = [](int32_t X, int32_t Y, int32_t W, int32_t H) { glViewport(X, Y, W, H); };
  // Reported to the screen code, which sizes its viewport from the target dimensions while a
  // texture target is in use.
  hooks.deviceDrawingToTarget = [] { return oglTarget == TARGET_TEXTURE; };
  hooks.deviceTargetWidth = [] { return oglTargetW; };
  hooks.deviceTargetHeight = [] { return oglTargetH; };
  hooks.deviceMode2D = [] { return oglMode == 2; };
}

}  // namespace zgl

#pragma once
// The one drawing device: creation with its fall-back, capabilities, loss and reset, scenes and
// presentation, the default render state, and the device-wide drawing state (drawing size,
// target, projection mode).
#include <cstdint>
#include <memory>

#include "platform/device.h"

namespace zgl {

constexpr int32_t TARGET_SCREEN = 1;
constexpr int32_t TARGET_TEXTURE = 2;

extern std::unique_ptr<platform::DeviceFactory> d3d;
extern std::unique_ptr<platform::Device> d3dDevice;
extern platform::DevCaps d3dCaps;
extern platform::DevAdapterIdentifier d3dAdapter;
extern platform::DevDisplayMode d3dMode;
extern platform::DevFormat d3dFormat;              // the full-screen back-buffer format
extern platform::DevPresentParameters* d3dParams;  // the set in use: d3dParamsW or d3dParamsF
extern platform::DevPresentParameters d3dParamsW, d3dParamsF;
extern bool d3dCanDraw;
extern platform::DevPool d3dDefaultPool;
extern platform::DevSurfacePtr d3dSurface, d3dStencil;

extern int32_t oglWidth, oglHeight;
extern int32_t oglTargetW, oglTargetH;
extern int32_t oglMode;
extern int32_t oglTarget;
extern float oglFOVY, oglzNear, oglzFar;
extern uint8_t oglFSAA, oglStencil;
extern int32_t oglMaxTexSize, oglMaxAnisotropy, oglMaxTexUnits;
extern bool oglCanAnisotropy, oglCanAutoMipMap, oglSeparate;
extern uint32_t oglVRAMUsed;
// The anisotropy level the texture filters ask for.
extern int32_t oglAnisotropy;

bool d3d_Create();
void d3d_Destroy();
bool d3d_Restore();
void d3d_ResetState();
bool d3d_BeginScene();
void d3d_EndScene();
uint32_t d3d_CheckFSAA();
uint32_t d3d_GetFormatID(platform::DevFormat Format);

// The factory d3d_Create uses next (tests install a recording one); nullptr: the software
// device over the window backend, presenting to it and capturing frames when asked.
void d3d_SetFactory(std::unique_ptr<platform::DeviceFactory> Factory);
// Puts the device state back to its program-start values (any device released).
void d3d_ResetDeviceState();
// Fills the application core's and the screen's hooks with the device's steps.
void d3d_StartUp();

}  // namespace zgl

#pragma once
// Render targets: textures drawn into, with their own depth surface when asked, and contents that
// survive a device reset.
#include <cstdint>

#include "platform/device.h"

namespace zgl {

struct zglTTexture;
using zglPTexture = zglTTexture*;

constexpr uint8_t RT_DEFAULT = 0;
constexpr uint8_t RT_FULL_SCREEN = 1;
constexpr uint8_t RT_USE_DEPTH = 2;
constexpr uint8_t RT_CLEAR_COLOR = 4;
constexpr uint8_t RT_CLEAR_DEPTH = 8;
constexpr uint8_t RT_SAVE_CONTENT = 16;

struct zglTD3DTarget {
  zglPTexture Old = nullptr;      // the texture the device texture was made for
  platform::DevSurfacePtr Depth;  // its depth surface, or none
};

struct zglTRenderTarget;
using zglPRenderTarget = zglTRenderTarget*;

struct zglTRenderTarget {
  uint8_t Type_ = 0;
  zglTD3DTarget* Handle = nullptr;
  zglPTexture Surface = nullptr;
  uint8_t Flags = 0;
  zglPRenderTarget prev = nullptr;
  zglPRenderTarget next = nullptr;
};

struct zglTRenderTargetManager {
  int32_t Count = 0;
  zglTRenderTarget First;  // sentinel: First.next is the first target
};

extern zglTRenderTargetManager managerRTarget;

// Saved state while a render target is set.
extern zglPRenderTarget lRTarget;
extern bool lCanDraw;
extern int32_t lGLW, lGLH;
extern float lResCX, lResCY;
extern zglPTexture lSurface;

zglPRenderTarget rtarget_Add(zglPTexture Surface, uint8_t Flags);
void rtarget_Del(zglPRenderTarget& Target);
void rtarget_Set(zglPRenderTarget Target);
void rtarget_Save(zglPTexture Texture);
void rtarget_Restore(zglPTexture Texture);

// Device reset support: release the render-target textures and depth surfaces, then re-make them
// with their saved contents.
void rtarget_ReleaseDeviceTextures();
void rtarget_RecreateDeviceTextures();

void rtarget_ResetState();
// Fills the application core's hooks: the list emptied at shutdown and its zgl_Get key.
void rtarget_StartUp();

}  // namespace zgl

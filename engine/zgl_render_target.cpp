/*
 * Lets drawing go into textures instead of the screen. Targets form a doubly linked list after
 * managerRTarget.First. Each one wraps a texture whose device slot is remade as a render-target
 * texture of its padded size, with an optional depth surface. rtarget_Set with a target records
 * the screen state on the first switch away (sizes, correction scales, device surfaces) and points
 * the device and projection at the texture; rtarget_Set(nullptr) puts all of it back. Around a
 * device reset, rtarget_ReleaseDeviceTextures drops default-pool textures and depth surfaces,
 * remembering slot and size. rtarget_RecreateDeviceTextures then rebuilds them and copies back the
 * saved contents.
 */
#include "engine/zgl_render_target.h"

#include <algorithm>
#include <vector>

#include "engine/zgl_application.h"
#include "engine/zgl_direct3d.h"
#include "engine/zgl_direct3d_all.h"
#include "engine/zgl_hooks.h"
#include "engine/zgl_main.h"
#include "engine/zgl_render.h"
#include "engine/zgl_render_2d.h"
#include "engine/zgl_screen.h"
#include "engine/zgl_textures.h"
#include "platform/rounding.h"

namespace zgl {

zglTRenderTargetManager managerRTarget;
// The target being drawn into; nullptr while drawing to the screen.
zglPRenderTarget lRTarget = nullptr;
// d3dCanDraw as it was when leaving the screen; false means the scene begun for the target is
// ended on the return.
bool lCanDraw = false;
int32_t lGLW = 0, lGLH = 0;
float lResCX = 1, lResCY = 1;
zglPTexture lSurface = nullptr;

namespace {

// Whether a target set since leaving the screen changed the correction scales.
bool lScalesChanged = false;

struct Released {
  uint32_t slot;
  uint32_t width, height;
};
std::vector<Released> releasedTextures;

zglD3DTexture* SlotOf(zglPTexture texture) {
  if (!texture || texture->ID >= d3dTexArray.size()) return nullptr;
  return &d3dTexArray[texture->ID];
}

platform::DevSurfacePtr LevelOf(zglPTexture texture) {
  zglD3DTexture* slot = SlotOf(texture);
  return slot && slot->Texture ? slot->Texture->SurfaceLevel(0) : nullptr;
}

// The device size of a texture: the picture's size over the fraction it covers.
uint32_t PaddedSize(uint16_t size, float fraction) {
  // Example: a Width of 200 covering U 0.78125 of the texture gives 256; the result is at least 1.
  return static_cast<uint32_t>(std::max(platform::RoundToInt(size / static_cast<double>(fraction)), 1));
}

platform::DevTexturePtr MakeTargetTexture(uint32_t width, uint32_t height) {
  if (!d3dDevice) return nullptr;
  return d3dDevice->CreateTexture(width, height, 1, platform::kDevUsageRenderTarget,
                                  platform::DevFormat::A8R8G8B8, platform::DevPool::Default);
}

platform::DevSurfacePtr MakeDepth(uint32_t width, uint32_t height) {
  return d3dDevice ? d3dDevice->CreateDepthStencilSurface(width, height, platform::DevFormat::D16) : nullptr;
}

// Turns the target's texture into a render-target texture of its padded size, keeping its
// contents, with a depth surface when the target asks for one.
void MakeDrawable(zglPRenderTarget target) {
  zglPTexture texture = target->Surface;
  zglD3DTexture* slot = SlotOf(texture);
  if (!slot) return;
  // The contents are saved before the slot's texture is replaced, and copied into the new one
  // afterwards.
  rtarget_Save(texture);
  uint32_t w = PaddedSize(texture->Width, texture->U), h = PaddedSize(texture->Height, texture->V);
  slot->Texture = MakeTargetTexture(w, h);
  // Pool 0 marks the slot as converted; rtarget_Set remakes a target whose slot shows another
  // pool.
  slot->Pool = 0;
  target->Handle->Depth = (target->Flags & RT_USE_DEPTH) ? MakeDepth(w, h) : nullptr;
  rtarget_Restore(texture);
  target->Handle->Old = texture;
}

// Copies the slot's saved system-memory surface back into its device texture's top level.
void RestoreSlot(uint32_t index) {
  if (!d3dDevice || index >= d3dTexArray.size() || !d3dTexArray[index].Texture) return;
  const platform::DevSurfacePtr& saved = d3dResArray[index];
  platform::DevSurfacePtr level = d3dTexArray[index].Texture->SurfaceLevel(0);
  if (!saved || !level) return;
  // Only the overlap of the saved and device surfaces is copied, so a size mismatch reads and
  // writes within both.
  platform::DevRect rect{0, 0, static_cast<int32_t>(std::min(saved->Width(), level->Width())),
                         static_cast<int32_t>(std::min(saved->Height(), level->Height()))};
  d3dDevice->UpdateSurface(saved, &rect, level, nullptr);
}

}  // namespace

void rtarget_Save(zglPTexture Texture) {
  zglD3DTexture* slot = SlotOf(Texture);
  if (!slot || !slot->Texture) return;
  d3d_SaveLevel(Texture->ID, slot->Texture->SurfaceLevel(0));
}

void rtarget_Restore(zglPTexture Texture) {
  if (SlotOf(Texture)) RestoreSlot(Texture->ID);
}

zglPRenderTarget rtarget_Add(zglPTexture Surface, uint8_t Flags) {
  // Appends at the tail by walking from the First node.
  zglPRenderTarget last = &managerRTarget.First;
  while (last->next) last = last->next;
  auto* target = new zglTRenderTarget;
  target->Handle = new zglTD3DTarget;
  target->Surface = Surface;
  target->Flags = Flags;
  target->prev = last;
  last->next = target;
  MakeDrawable(target);
  // Set here as well because MakeDrawable returns early when the texture has no device slot.
  target->Handle->Old = Surface;
  ++managerRTarget.Count;
  return target;
}

void rtarget_Del(zglPRenderTarget& Target) {
  if (!Target) return;
  // Deleting the target being drawn into returns to the screen first, so nothing keeps it.
  if (Target == lRTarget) rtarget_Set(nullptr);
  // The target's texture is deleted along with the target through tex_Del.
  tex_Del(Target->Surface);
  if (Target->prev) Target->prev->next = Target->next;
  if (Target->next) Target->next->prev = Target->prev;
  delete Target->Handle;
  delete Target;
  Target = nullptr;
  --managerRTarget.Count;
}

void rtarget_Set(zglPRenderTarget Target) {
  // Flushing first sends the batched draws to the old target before it changes.
  batch2d_Flush();
  if (Target) {
    bool fromScreen = lRTarget == nullptr;
    // Only the first switch away from the screen records the screen's sizes, scales and device
    // surfaces; switching between targets keeps that record.
    if (fromScreen) {
      lCanDraw = d3dCanDraw;
      d3d_BeginScene();
      lGLW = oglWidth;
      lGLH = oglHeight;
      lResCX = scrResCX;
      lResCY = scrResCY;
      lScalesChanged = false;
      if (d3dDevice) {
        d3dSurface = d3dDevice->GetRenderTarget(0);
        d3dStencil = d3dDevice->GetDepthStencilSurface();
      }
    } else if (lRTarget->Flags & RT_SAVE_CONTENT) {
      // Switching straight to another target still keeps what the first one drew.
      rtarget_Save(lRTarget->Surface);
    }
    lRTarget = Target;
    lSurface = Target->Surface;
    zglD3DTexture* slot = SlotOf(Target->Surface);
    // Remade when the target's Surface was replaced since it was made, or when the slot's pool no
    // longer marks it converted.
    if (slot && (Target->Handle->Old != Target->Surface || slot->Pool != 0)) MakeDrawable(Target);
    if (d3dDevice) {
      if (platform::DevSurfacePtr level = LevelOf(Target->Surface)) d3dDevice->SetRenderTarget(0, level);
      d3dDevice->SetDepthStencilSurface(Target->Handle->Depth);
    }
    oglTarget = TARGET_TEXTURE;
    oglTargetW = Target->Surface->Width;
    oglTargetH = Target->Surface->Height;
    // A full-screen target keeps the screen's correction scales and, with correction on, takes the
    // logical screen size; other targets draw 1:1 at their texture's size.
    if (Target->Flags & RT_FULL_SCREEN) {
      if (appFlags & CORRECT_RESOLUTION) {
        oglWidth = scrResW;
        oglHeight = scrResH;
      }
    } else {
      oglWidth = Target->Surface->Width;
      oglHeight = Target->Surface->Height;
      scrResCX = 1;
      scrResCY = 1;
      // Recorded so that returning to the screen restores scrResCX and scrResCY.
      lScalesChanged = true;
    }
    SetCurrentMode();
    if (d3dDevice) {
      if (Target->Flags & RT_CLEAR_COLOR)
        d3dDevice->Clear(0, nullptr, platform::kDevClearTarget, 0x00000000, 1.0f, 0);
      // Depth is cleared only when the target has a depth surface; colour clears to transparent
      // black.
      if ((Target->Flags & RT_CLEAR_DEPTH) && Target->Handle->Depth)
        d3dDevice->Clear(0, nullptr, platform::kDevClearZBuffer, 0, 1.0f, 0);
    }
    return;
  }
  // Already on the screen, so there is nothing to restore.
  if (!lRTarget) return;
  if (d3dDevice) {
    if (d3dSurface) d3dDevice->SetRenderTarget(0, d3dSurface);
    d3dDevice->SetDepthStencilSurface(d3dStencil);
  }
  // The recorded references are dropped so that the next switch away reads them afresh.
  d3dSurface = nullptr;
  d3dStencil = nullptr;
  if (lRTarget->Flags & RT_SAVE_CONTENT) rtarget_Save(lRTarget->Surface);
  oglTarget = TARGET_SCREEN;
  oglWidth = oglTargetW = lGLW;
  oglHeight = oglTargetH = lGLH;
  if (lScalesChanged) {
    scrResCX = lResCX;
    scrResCY = lResCY;
  }
  lRTarget = nullptr;
  lSurface = nullptr;
  SetCurrentMode();
  // Ends only the scene that rtarget_Set began; a scene the screen already had stays open.
  if (!lCanDraw) d3d_EndScene();
}

void rtarget_ReleaseDeviceTextures() {
  for (zglPRenderTarget t = managerRTarget.First.next; t; t = t->next) t->Handle->Depth = nullptr;
  releasedTextures.clear();
  for (uint32_t i = 0; i < d3dTexArray.size(); ++i) {
    zglD3DTexture& slot = d3dTexArray[i];
    // Only default-pool textures are released; other pools are kept. Example: a 256 by 256 target
    // in slot 5 is recorded as {5, 256, 256}.
    if (!slot.Texture || slot.Texture->Pool() != platform::DevPool::Default) continue;
    releasedTextures.push_back(Released{i, slot.Texture->Width(), slot.Texture->Height()});
    slot.Texture = nullptr;
  }
}

void rtarget_RecreateDeviceTextures() {
  for (zglPRenderTarget t = managerRTarget.First.next; t; t = t->next)
    if ((t->Flags & RT_USE_DEPTH) && t->Surface)
      t->Handle->Depth = MakeDepth(PaddedSize(t->Surface->Width, t->Surface->U),
                                   PaddedSize(t->Surface->Height, t->Surface->V));
  for (const Released& r : releasedTextures) {
    if (r.slot >= d3dTexArray.size()) continue;
    d3dTexArray[r.slot].Texture = MakeTargetTexture(r.width, r.height);
    // The contents are copied back from the slot's saved system-memory surface into the new
    // texture.
    RestoreSlot(r.slot);
  }
  releasedTextures.clear();
}

void rtarget_StartUp() {
  rtarget_ResetState();
  hooks.renderTargetRelease = rtarget_ReleaseDeviceTextures;
  hooks.renderTargetRecreate = rtarget_RecreateDeviceTextures;
  hooks.renderTargetManager.Count = [] { return managerRTarget.Count; };
  hooks.renderTargetManager.FreeAll = [] {
    // rtarget_Del unlinks the head each time, so the loop ends when the list is empty. The local
    // copy is needed because rtarget_Del clears the pointer it is given.
    while (managerRTarget.First.next) {
      zglPRenderTarget target = managerRTarget.First.next;
      rtarget_Del(target);
    }
  };
  hooks.query[MANAGER_RTARGET] = [] { return reinterpret_cast<uintptr_t>(&managerRTarget); };
}

void rtarget_ResetState() {
  // Targets still listed belong to a device that is gone; their records are dropped with it.
  zglPRenderTarget t = managerRTarget.First.next;
  while (t) {
    zglPRenderTarget next = t->next;
    delete t->Handle;
    delete t;
    t = next;
  }
  // The manager is replaced by its default value, which resets its count along with the list.
  managerRTarget = zglTRenderTargetManager{};
  lRTarget = nullptr;
  lCanDraw = false;
  lGLW = lGLH = 0;
  lResCX = lResCY = 1;
  lSurface = nullptr;
  lScalesChanged = false;
  releasedTextures.clear();
}

}  // namespace zgl

/*
 * Builds and manages every device texture, kept in a doubly linked list that hangs off the
 * sentinel managerTexture.First. A load finds readers by upper-cased extension and runs them,
 * logging any partial-read reason they report. Finish then applies the colour key and edge
 * bleeding, and tex_Create runs tex_CalcFlags (grayscale, invert, custom effect, power-of-two
 * enlargement), tex_CalcTexCoords and tex_CreateGL in that order. Any refusal deletes the record
 * and hands back managerZeroTexture. With resUseThreaded set, loads and frame-size changes only
 * queue a request and return at once. tex_StartUp wires the list, the zero texture and the count
 * into the core's hooks.
 */
#include "engine/zgl_textures.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/zgl_direct3d.h"
#include "engine/zgl_direct3d_all.h"
#include "engine/zgl_file.h"
#include "engine/zgl_hooks.h"
#include "engine/zgl_log.h"
#include "engine/zgl_main.h"
#include "engine/zgl_render_2d.h"
#include "engine/zgl_resources.h"
#include "engine/zgl_utils.h"
#include "platform/rounding.h"

namespace zgl {

// The texture list; Count.Items moves in step with tex_Add and tex_Del.
zglTTextureManager managerTexture;
// Null until the textureCreateZero hook makes it; returned in place of every texture that could
// not be made.
zglPTexture managerZeroTexture = nullptr;

// ---------------------------------------------------------------------------------------------
// Format registry

void tex_RegisterFormat(const char* Extension, zglTTextureFileLoader FileLoader,
                        zglTTextureMemLoader MemLoader) {
  zgl_Reg(TEX_FORMAT_EXTENSION, Extension);
  zgl_Reg(TEX_FORMAT_FILE_LOADER, FileLoader);
  zgl_Reg(TEX_FORMAT_MEM_LOADER, MemLoader);
}

// ---------------------------------------------------------------------------------------------
// Pixel preparation

void tex_CalcPOT(zglPTexture Texture, void*& Data, uint16_t Width, uint16_t Height, uint32_t BytesPerPixel) {
  // Example: a 100 x 60 picture whose sides round to 128 x 64 gets U = 100 / 128 = 0.78125 and V =
  // 60 / 64 = 0.9375.
  const uint32_t w2 = static_cast<uint32_t>(u_GetPOT(Width));
  const uint32_t h2 = static_cast<uint32_t>(u_GetPOT(Height));
  // Already of the rounded size: the data block is kept untouched and the picture covers the whole
  // texture.
  if (w2 == Width && h2 == Height) {
    Texture->U = 1;
    Texture->V = 1;
    return;
  }
  Texture->U = static_cast<float>(Width) / static_cast<float>(w2);
  Texture->V = static_cast<float>(Height) / static_cast<float>(h2);
  const size_t bpp = BytesPerPixel;
  const size_t srcRow = Width * bpp;
  const size_t dstRow = w2 * bpp;
  void* block = nullptr;
  zgl_GetMem(block, static_cast<uint32_t>(dstRow * h2));
  uint8_t* dst = static_cast<uint8_t*>(block);
  const uint8_t* src = static_cast<const uint8_t*>(Data);
  // Each source row is copied to the start of its wider destination row.
  for (size_t y = 0; y < Height; ++y) std::memcpy(dst + y * dstRow, src + y * srcRow, srcRow);
  // Rows below the picture repeat its last row, so filtering at the edge samples the picture's own
  // colours rather than garbage.
  for (size_t y = Height; y < h2; ++y) std::memcpy(dst + y * dstRow, src + (Height - 1u) * srcRow, srcRow);
  for (size_t y = 0; y < h2; ++y) {
    uint8_t* row = dst + y * dstRow;
    // Then every row, padded ones included, repeats its last pixel out to the new width (columns
    // 100..127 in the example).
    for (size_t x = Width; x < w2; ++x) std::memcpy(row + x * bpp, row + (Width - 1u) * bpp, bpp);
  }
  // The old block is freed and the caller's pointer now owns the enlarged one.
  zgl_FreeMem(Data);
  Data = block;
}

void tex_CalcGrayScale(void* Data, uint16_t Width, uint16_t Height) {
  uint8_t* p = static_cast<uint8_t*>(Data);
  const size_t count = size_t{Width} * Height;
  for (size_t i = 0; i < count; ++i, p += 4) {
    // Luma weights that sum to 1; pure red (255, 0, 0) gives 76.245, rounded to 76. Alpha in p[3]
    // is left as it is.
    float gray = p[0] * 0.299f + p[1] * 0.587f + p[2] * 0.114f;
    uint8_t level = static_cast<uint8_t>(platform::RoundToInt(gray));
    p[0] = p[1] = p[2] = level;
  }
}

void tex_CalcInvert(void* Data, uint16_t Width, uint16_t Height) {
  uint8_t* p = static_cast<uint8_t*>(Data);
  const size_t count = size_t{Width} * Height;
  for (size_t i = 0; i < count; ++i, p += 4) {
    // Colour channels only; alpha is kept.
    p[0] = static_cast<uint8_t>(255 - p[0]);
    p[1] = static_cast<uint8_t>(255 - p[1]);
    p[2] = static_cast<uint8_t>(255 - p[2]);
  }
}

void tex_CalcTransparent(void* Data, uint32_t TransparentColor, uint16_t Width, uint16_t Height) {
  // The sentinel key 0xFF000000 turns keying off; any other value is read as 0xRRGGBB.
  if (TransparentColor == TEX_NO_COLORKEY) return;
  const uint8_t r = static_cast<uint8_t>(TransparentColor >> 16);
  const uint8_t g = static_cast<uint8_t>(TransparentColor >> 8);
  // Red comes from bits 16..23 and is compared with byte 0, so the key 0xFF00FF matches pixels
  // (255, 0, 255) whatever their alpha.
  const uint8_t b = static_cast<uint8_t>(TransparentColor);
  uint8_t* p = static_cast<uint8_t*>(Data);
  const size_t count = size_t{Width} * Height;
  for (size_t i = 0; i < count; ++i, p += 4)
    if (p[0] == r && p[1] == g && p[2] == b) p[3] = 0;
}

// Edge bleeding: each fully transparent pixel takes the RGB of a nearby opaque one. Filtering next
// to it then blends towards a nearby colour instead of the black it is first cleared to.
void tex_CalcAlpha(void* Data, uint16_t Width, uint16_t Height) {
  uint8_t* pixels = static_cast<uint8_t*>(Data);
  const int64_t w = Width;
  const int64_t n = w * Height;
  auto opaque = [pixels](int64_t i) { return pixels[i * 4 + 3] > 0; };
  for (int64_t i = 0; i < n; ++i) {
    uint8_t* p = pixels + i * 4;
    if (p[3] != 0) continue;
    // Cleared to transparent black first, which stays when no neighbour qualifies.
    std::memset(p, 0, 4);
    // Neighbours by linear index, rows running into each other; the first opaque one gives its
    // colour. Pixels coloured here keep alpha 0 and so never serve as a source.
    const struct {
      int64_t index;
      bool allowed;
    } neighbours[8] = {
        {i + w, i + w <= n - 1}, {i + w + 1, i + w + 1 <= n - 1},
        {i + 1, i + 1 <= n - 1}, {i - w + 1, i + 1 <= n - 1 && i - w > 0},
        {i - w, i - w > 0},      {i - w - 1, i - 1 > 0 && i - w > 0},
        {i - 1, i - 1 > 0},      {i + w - 1, i - 1 > 0 && i + w <= n - 1},
    };
    // Neighbour order below, right, diagonals, above, left decides which colour wins when several
    // are opaque.
    for (const auto& nb : neighbours) {
      if (nb.allowed && opaque(nb.index)) {
        std::memcpy(p, pixels + nb.index * 4, 3);
        break;
      }
    }
  }
}

void tex_CalcTexCoords(zglPTexture Texture, int32_t FramesX, int32_t FramesY) {
  // Zero or negative frame counts fall back to one frame, so the divisions below never divide by
  // zero.
  if (FramesX <= 0) FramesX = 1;
  if (FramesY <= 0) FramesY = 1;
  const float U = Texture->U;
  const float V = Texture->V;
  // One extra element: index 0 is the whole picture, 1..FramesX*FramesY the frames row by row.
  Texture->FramesCoord.assign(static_cast<size_t>(FramesX) * FramesY + 1, zglTTextureCoord{});
  Texture->FramesCoord[0] = {zglTPoint2D{0, V}, zglTPoint2D{U, V}, zglTPoint2D{U, 0}, zglTPoint2D{0, 0}};
  const float u = U / FramesX;
  const float v = V / FramesY;
  // Example with 2 x 2 frames and U = V = 1: k = 1 is column 1, row 0, covering s 0..0.5 and t
  // 0.5..1, the top-left frame because t grows upwards; k = 3 covers t 0..0.5.
  for (int32_t k = 1; k <= FramesX * FramesY; ++k) {
    int32_t column = (k - 1) % FramesX + 1;
    int32_t row = (k - 1) / FramesX;
    float right = column * u;
    float left = right - u;
    float top = (FramesY - row) * v;
    float bottom = top - v;
    Texture->FramesCoord[k] = {zglTPoint2D{left, top}, zglTPoint2D{right, top}, zglTPoint2D{right, bottom},
                               zglTPoint2D{left, bottom}};
  }
}

}  // namespace zgl

// ---------------------------------------------------------------------------------------------
// The list and the device textures

namespace zgl {

namespace {

uint32_t DeviceWidth(const zglTTexture& t) {
  // Size of the enlarged device texture: 100 / 0.78125 = 128.
  return static_cast<uint32_t>(platform::RoundToInt(t.Width / static_cast<double>(t.U)));
}
uint32_t DeviceHeight(const zglTTexture& t) {
  return static_cast<uint32_t>(platform::RoundToInt(t.Height / static_cast<double>(t.V)));
}

bool IsCompressed(uint16_t format) {
  return format == TEX_FORMAT_RGBA_DXT1 || format == TEX_FORMAT_RGBA_DXT3 || format == TEX_FORMAT_RGBA_DXT5 ||
         format == TEX_FORMAT_RGBA_PVR2 || format == TEX_FORMAT_RGBA_PVR4;
}

// 16-bit pixels, red in the top four bits, alpha in the bottom four, as 8-bit RGBA.
std::vector<uint8_t> Expand4444(const void* data, size_t count) {
  std::vector<uint8_t> out(count * 4);
  const uint16_t* in = static_cast<const uint16_t*>(data);
  for (size_t i = 0; i < count; ++i) {
    uint16_t p = in[i];
    // Multiplying a nibble by 17 spreads 0..15 evenly over 0..255: 0xF gives 255, 0x8 gives 136.
    out[i * 4 + 0] = static_cast<uint8_t>(((p >> 12) & 0xF) * 17);
    out[i * 4 + 1] = static_cast<uint8_t>(((p >> 8) & 0xF) * 17);
    out[i * 4 + 2] = static_cast<uint8_t>(((p >> 4) & 0xF) * 17);
    out[i * 4 + 3] = static_cast<uint8_t>((p & 0xF) * 17);
  }
  return out;
}

bool DeviceHolds(uint32_t id) {
  // An upload counts as made only when the ID lies inside the device's texture table and that slot
  // holds a texture.
  return id < static_cast<uint32_t>(d3dTexCount) && d3dTexArray[id].Texture != nullptr;
}

}  // namespace

zglPTexture tex_Add() {
  // New textures go at the end, found by walking the whole list from the sentinel.
  zglPTexture last = &managerTexture.First;
  while (last->next) last = last->next;
  auto* texture = new zglTTexture;
  texture->prev = last;
  last->next = texture;
  ++managerTexture.Count.Items;
  return texture;
}

void tex_Del(zglPTexture& Texture) {
  // The shared zero texture is never freed here, or managerZeroTexture would dangle; the caller's
  // pointer is cleared either way.
  if (!Texture || Texture == managerZeroTexture) {
    Texture = nullptr;
    return;
  }
  if (resUseThreaded) res_DelItem(Texture);
  // Only an uploaded record has VRAM to give back and a device texture to delete.
  if (Texture->Uploaded) {
    oglVRAMUsed -= tex_GetVRAM(Texture);
    glDeleteTextures(1, &Texture->ID);
  }
  // Unlinks; prev is at least the sentinel for any texture made by tex_Add.
  if (Texture->prev) Texture->prev->next = Texture->next;
  if (Texture->next) Texture->next->prev = Texture->prev;
  delete Texture;
  Texture = nullptr;
  --managerTexture.Count.Items;
}

uint32_t tex_GetVRAM(zglPTexture Texture) {
  if (!Texture) return 0;
  // Counts the enlarged device size: a 128 x 64 RGBA texture is 32768 bytes, DXT1 half a byte per
  // pixel, DXT3 and DXT5 one. Formats not listed count 0.
  const uint32_t pixels = DeviceWidth(*Texture) * DeviceHeight(*Texture);
  switch (Texture->Format) {
    case TEX_FORMAT_RGBA:
      return pixels * 4;
    case TEX_FORMAT_RGBA_4444:
      return pixels * 2;
    case TEX_FORMAT_RGBA_DXT1:
      return pixels >> 1;
    case TEX_FORMAT_RGBA_DXT3:
    case TEX_FORMAT_RGBA_DXT5:
      return pixels;
    default:
      return 0;
  }
}

void tex_Filter(zglPTexture Texture, uint32_t Flags) {
  // Flushes queued 2D draws before changing state that may belong to a texture they still use.
  batch2d_Flush();
  if (!Texture) return;
  // Clears the first filter bit found in this order before the newly chosen one is added back.
  for (uint32_t bit : {TEX_FILTER_NEAREST, TEX_FILTER_LINEAR, TEX_FILTER_BILINEAR, TEX_FILTER_TRILINEAR,
                       TEX_FILTER_ANISOTROPY}) {
    if (Texture->Flags & bit) {
      Texture->Flags &= ~bit;
      break;
    }
  }
  // Every parameter call below acts on the texture bound here.
  glBindTexture(GL_TEXTURE_2D, Texture->ID);
  if (Flags & TEX_CLAMP) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  if (Flags & TEX_REPEAT) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  }
  // Without automatic mipmap support, tex_CreateGL builds the levels itself.
  if (oglCanAutoMipMap)
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, (Flags & TEX_MIPMAP) ? GL_TRUE : GL_FALSE);

  auto set = [](GLenum minFilter, GLenum magFilter) {
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLfloat>(minFilter));
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLfloat>(magFilter));
  };
  uint32_t chosen = 0;
  // With mipmaps the first filter flag in this order wins. Anisotropy without device support falls
  // back to trilinear. With no filter flag set, no filter is set and chosen stays 0.
  if (Flags & TEX_MIPMAP) {
    if (Flags & TEX_FILTER_NEAREST) {
      set(GL_NEAREST, GL_NEAREST);
      chosen = TEX_FILTER_NEAREST;
    } else if (Flags & TEX_FILTER_LINEAR) {
      set(GL_LINEAR, GL_LINEAR);
      chosen = TEX_FILTER_LINEAR;
    } else if (Flags & TEX_FILTER_BILINEAR) {
      set(GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR);
      chosen = TEX_FILTER_BILINEAR;
    } else if ((Flags & TEX_FILTER_TRILINEAR) || ((Flags & TEX_FILTER_ANISOTROPY) && !oglCanAnisotropy)) {
      set(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
      chosen = TEX_FILTER_TRILINEAR;
    } else if (Flags & TEX_FILTER_ANISOTROPY) {
      set(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
      glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<GLfloat>(oglAnisotropy));
      chosen = TEX_FILTER_ANISOTROPY;
    }
  } else if (Flags &
             (TEX_FILTER_LINEAR | TEX_FILTER_BILINEAR | TEX_FILTER_TRILINEAR | TEX_FILTER_ANISOTROPY)) {
    set(GL_LINEAR, GL_LINEAR);
    chosen = TEX_FILTER_LINEAR;
  } else {
    set(GL_NEAREST, GL_NEAREST);
    chosen = TEX_FILTER_NEAREST;
  }
  // Records what was actually applied, which may differ from what was asked.
  Texture->Flags |= chosen;
}

void tex_CalcFlags(zglTTexture& Texture, void*& Data) {
  // Pixel effects work only on 8-bit RGBA and only when there is data.
  if (Texture.Format == TEX_FORMAT_RGBA && Data) {
    if (Texture.Flags & TEX_GRAYSCALE) tex_CalcGrayScale(Data, Texture.Width, Texture.Height);
    if (Texture.Flags & TEX_INVERT) tex_CalcInvert(Data, Texture.Width, Texture.Height);
    if ((Texture.Flags & TEX_CUSTOM_EFFECT) && tex_CalcCustomEffect)
      tex_CalcCustomEffect(Data, Texture.Width, Texture.Height);
  }
  const bool enlargeable = Texture.Format == TEX_FORMAT_RGBA || Texture.Format == TEX_FORMAT_RGBA_4444;
  if ((Texture.Flags & TEX_CONVERT_TO_POT) && enlargeable && Data) {
    const uint16_t w = Texture.Width, h = Texture.Height;
    tex_CalcPOT(&Texture, Data, w, h, Texture.Format == TEX_FORMAT_RGBA ? 4 : 2);
    // Restores the picture's own size: 128 x 0.78125 rounds back to 100, so Width keeps meaning
    // the picture, not the device texture.
    Texture.Width = static_cast<uint16_t>(platform::RoundToInt(u_GetPOT(w) * static_cast<double>(Texture.U)));
    Texture.Height =
        static_cast<uint16_t>(platform::RoundToInt(u_GetPOT(h) * static_cast<double>(Texture.V)));
  }
}

bool tex_CreateGL(zglTTexture& Texture, void* Data) {
  Texture.Flags &= ~TEX_COMPRESS;  // the device has no S3TC
  const uint32_t width = DeviceWidth(Texture);
  const uint32_t height = DeviceHeight(Texture);
  // Computed from the format before any upload; added to oglVRAMUsed only on success.
  const uint32_t size = tex_GetVRAM(&Texture);

  glEnable(GL_TEXTURE_2D);
  glGenTextures(1, &Texture.ID);
  // tex_Filter binds the new ID itself and records the chosen filter in Flags.
  tex_Filter(&Texture, Texture.Flags);
  glBindTexture(GL_TEXTURE_2D, Texture.ID);
  // Each failure path deletes the generated ID and leaves Uploaded false, so tex_Del will not
  // touch VRAM or the device slot.
  auto refuse = [&Texture] {
    glDeleteTextures(1, &Texture.ID);
    glDisable(GL_TEXTURE_2D);
    return false;
  };
  if (IsCompressed(Texture.Format)) {
    log_Add("Compressed texture formats are not supported: " + u_IntToStr(Texture.Format));
    return refuse();
  }
  if (width == 0 || height == 0 || width > static_cast<uint32_t>(oglMaxTexSize) ||
      height > static_cast<uint32_t>(oglMaxTexSize))
    return refuse();
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

  std::vector<uint8_t> expanded;
  const void* pixels = Data;
  if (Texture.Format == TEX_FORMAT_RGBA_4444) {
    // The upload below takes 8-bit RGBA, so 4444 data is widened first; null data uploads an
    // uninitialised texture of the right size.
    if (Data) expanded = Expand4444(Data, size_t{width} * height);
    pixels = Data ? expanded.data() : nullptr;
  } else if (Texture.Format != TEX_FORMAT_RGBA) {
    return refuse();
  }
  // No automatic mipmaps: gluBuild2DMipmaps builds every level from the pixels.
  if ((Texture.Flags & TEX_MIPMAP) && !oglCanAutoMipMap)
    gluBuild2DMipmaps(GL_TEXTURE_2D, 4, static_cast<GLint>(width), static_cast<GLint>(height), GL_RGBA,
                      GL_UNSIGNED_BYTE, pixels);
  else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // Checks that the device really holds a texture under this ID before counting it.
  if (!DeviceHolds(Texture.ID)) return refuse();

  oglVRAMUsed += size;
  Texture.Uploaded = true;
  glDisable(GL_TEXTURE_2D);
  return true;
}

zglPTexture tex_Create(void*& Data, uint16_t Width, uint16_t Height, uint16_t Format, uint32_t Flags) {
  zglPTexture texture = tex_Add();
  texture->Width = Width;
  texture->Height = Height;
  texture->Format = Format;
  texture->Flags = Flags;
  tex_CalcFlags(*texture, Data);
  tex_CalcTexCoords(texture, 1, 1);
  // On refusal the half-made record is unlinked and the shared zero texture is returned; the
  // caller still owns and frees Data.
  if (!tex_CreateGL(*texture, Data)) {
    tex_Del(texture);
    return managerZeroTexture;
  }
  return texture;
}

zglPTexture tex_CreateZero(uint16_t Width, uint16_t Height, uint32_t Color, uint32_t Flags) {
  // Sides of 0 become 1, so there is always at least one pixel.
  Width = std::max<uint16_t>(Width, 1);
  Height = std::max<uint16_t>(Height, 1);
  void* data = nullptr;
  zgl_GetMem(data, uint32_t{Width} * Height * 4);
  // Byte order is low byte first, so 0xFF0000FF gives red 255, green 0, blue 0, alpha 255.
  uint8_t bytes[4] = {static_cast<uint8_t>(Color), static_cast<uint8_t>(Color >> 8),
                      static_cast<uint8_t>(Color >> 16), static_cast<uint8_t>(Color >> 24)};
  for (size_t i = 0; i < size_t{Width} * Height; ++i)
    std::memcpy(static_cast<uint8_t*>(data) + i * 4, bytes, 4);
  zglPTexture texture = tex_Create(data, Width, Height, TEX_FORMAT_RGBA, Flags);
  // tex_Create may have swapped data for an enlarged block; either way it is freed here.
  zgl_FreeMem(data);
  return texture;
}

namespace {

// Why the picture the reader on this thread delivered last is not whole; empty when it is.
thread_local std::string pictureNotWhole;

// Runs one reader and hands back why what it delivered is not whole.
template <class Loader>
std::string RunReader(Loader&& Load) {
  // Cleared first so a reason left by an earlier load on this thread is not reported again.
  pictureNotWhole.clear();
  Load();
  // Hands the reason back and leaves the slot empty.
  return std::exchange(pictureNotWhole, std::string());
}

void LogPartRead(const std::string& Source, const std::string& Why) {
  if (!Why.empty()) log_Add("Texture read only in part: " + Source + " (" + Why + ")");
}

// Colour key, edge bleeding and the texture, shared by both loaders; frees the data.
zglPTexture Finish(void*& data, uint16_t width, uint16_t height, uint16_t format, uint32_t transparentColor,
                   uint32_t flags) {
  // Keying and edge bleeding only for RGBA, and keying first so keyed pixels are bled too.
  if (format == TEX_FORMAT_RGBA) {
    tex_CalcTransparent(data, transparentColor, width, height);
    if (flags & TEX_CALCULATE_ALPHA) tex_CalcAlpha(data, width, height);
  }
  zglPTexture texture = tex_Create(data, width, height, format, flags);
  zgl_FreeMem(data);
  return texture;
}

// Hands a load to the resource queue with a fresh texture record that the queue fills later.
zglPTexture QueueTextureLoad(zglTResourceItem item, uint32_t transparentColor, uint32_t flags) {
  // The record is in the list at once but stays empty, sized 0 x 0, until the queue fills it.
  zglPTexture texture = tex_Add();
  item.Type = RES_TEXTURE;
  item.Resource = texture;
  item.TransparentColor = transparentColor;
  item.Flags = flags;
  res_AddToQueue(std::move(item));
  return texture;
}

}  // namespace

void tex_ReadOnlyInPart(const std::string& Why) {
  // Keeps the first reason only; later reports from the same reader are dropped.
  if (pictureNotWhole.empty()) pictureNotWhole = Why;
}

zglPTexture tex_LoadFromFile(const std::string& FileName, uint32_t TransparentColor, uint32_t Flags) {
  zglPTexture result = managerZeroTexture;
  if (!file_Exists(FileName)) {
    log_Add("Cannot read \"" + FileName + "\"");
    return result;
  }
  // Threaded loads hand the file name to the queue and return the empty record at once, without
  // logging.
  if (resUseThreaded) {
    zglTResourceItem item;
    item.FileName = FileName;
    return QueueTextureLoad(std::move(item), TransparentColor, Flags);
  }
  void* data = nullptr;
  uint16_t width = 0, height = 0, format = 0;
  const std::string extension = u_StrUp(file_GetExtension(FileName));
  const std::string notWhole = RunReader([&] {
    // Walks registrations from the newest to the oldest, calling the file reader of each entry
    // with a matching extension.
    for (int32_t i = texFormats.Count - 1; i >= 0; --i)
      if (texFormats.Formats[i].Extension == extension && texFormats.Formats[i].FileLoader)
        texFormats.Formats[i].FileLoader(FileName, data, width, height, format);
  });
  // No reader matched or none delivered data.
  if (!data) {
    log_Add("Unable to load texture: \"" + FileName + "\"");
    return result;
  }
  LogPartRead("\"" + FileName + "\"", notWhole);
  result = Finish(data, width, height, format, TransparentColor, Flags);
  if (result == managerZeroTexture)
    log_Add("Unable to load texture: \"" + FileName + "\"");
  else
    log_Add("Texture loaded: \"" + FileName + "\"");
  return result;
}

zglPTexture tex_LoadFromMemory(zglTMemory& Memory, const std::string& Extension, uint32_t TransparentColor,
                               uint32_t Flags) {
  zglPTexture result = managerZeroTexture;
  if (resUseThreaded) {
    zglTResourceItem item;
    item.Extension = Extension;
    const auto* bytes = static_cast<const uint8_t*>(Memory.Memory);
    // Copies the unread bytes from Position to Size into the queue item; with nothing left, the
    // item carries no bytes.
    if (bytes && Memory.Position < Memory.Size)
      item.Memory.assign(bytes + Memory.Position, bytes + Memory.Size);
    return QueueTextureLoad(std::move(item), TransparentColor, Flags);
  }
  void* data = nullptr;
  uint16_t width = 0, height = 0, format = 0;
  const std::string extension = u_StrUp(Extension);
  const std::string notWhole = RunReader([&] {
    for (int32_t i = texFormats.Count - 1; i >= 0; --i)
      if (texFormats.Formats[i].Extension == extension && texFormats.Formats[i].MemLoader)
        texFormats.Formats[i].MemLoader(Memory, data, width, height, format);
  });
  if (!data) {
    log_Add("Unable to load texture: From Memory");
    return result;
  }
  LogPartRead("From Memory", notWhole);
  result = Finish(data, width, height, format, TransparentColor, Flags);
  if (result == managerZeroTexture) log_Add("Unable to load texture: From Memory");
  return result;
}

void tex_SetFrameSize(zglPTexture& Texture, uint16_t FrameWidth, uint16_t FrameHeight) {
  if (!Texture) return;
  FrameWidth = std::max<uint16_t>(FrameWidth, 1);
  FrameHeight = std::max<uint16_t>(FrameHeight, 1);
  if (resUseThreaded) {
    zglTResourceItem item;
    item.Type = RES_TEXTURE_FRAMESIZE;
    item.Resource = Texture;
    item.FrameWidth = FrameWidth;
    item.FrameHeight = FrameHeight;
    res_AddToQueue(std::move(item));
    return;
  }
  // Whole frames only: a 100-pixel picture with 32-pixel frames gives 3 columns and the last 4
  // pixels go unused. A frame wider than the picture gives 0, raised to 1 by tex_CalcTexCoords.
  tex_CalcTexCoords(Texture, Texture->Width / FrameWidth, Texture->Height / FrameHeight);
}

void tex_SetData(zglPTexture Texture, const void* Data, uint16_t X, uint16_t Y, uint16_t Width,
                 uint16_t Height, int32_t Stride) {
  batch2d_Flush();
  if (!Texture || !Data) return;
  glEnable(GL_TEXTURE_2D);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, Stride);
  glBindTexture(GL_TEXTURE_2D, Texture->ID);
  // Device rows count from the bottom: for a 64-row picture, Y = 10 and Height = 20 give a row
  // offset of 64 - 20 - 10 = 34.
  glTexSubImage2D(GL_TEXTURE_2D, 0, X, int32_t{Texture->Height} - Height - Y, Width, Height, GL_RGBA,
                  GL_UNSIGNED_BYTE, Data);
  // The row length is reset so later uploads read tightly packed rows again.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glDisable(GL_TEXTURE_2D);
}

void tex_GetData(zglPTexture Texture, void*& Data) {
  batch2d_Flush();
  Data = nullptr;
  if (!Texture) return;
  // Sized for the whole device texture, padding included, because that is what glGetTexImage
  // writes.
  zgl_GetMem(Data, DeviceWidth(*Texture) * DeviceHeight(*Texture) * 4);
  if (!Data) return;
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, Texture->ID);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, Data);
  glDisable(GL_TEXTURE_2D);
}

void tex_StartUp() {
  hooks.textureCreateZero = [] { managerZeroTexture = tex_CreateZero(4, 4, 0xFFFFFFFF, TEX_DEFAULT_2D); };
  hooks.textureForgetZero = [] { managerZeroTexture = nullptr; };
  hooks.textureManager.Count = [] { return managerTexture.Count.Items; };
  hooks.textureManager.FreeAll = [] {
    // The zero texture must be forgotten first: while managerZeroTexture points at it, tex_Del
    // leaves it linked and this loop would not end.
    while (managerTexture.First.next) {
      zglPTexture first = managerTexture.First.next;
      tex_Del(first);
    }
  };
  // Gives the list's address as an integer for MANAGER_TEXTURE queries.
  hooks.query[MANAGER_TEXTURE] = [] { return reinterpret_cast<uintptr_t>(&managerTexture); };
}

}  // namespace zgl

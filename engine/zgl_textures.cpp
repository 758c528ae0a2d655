#include "engine/zgl_textures.h"

#include <cstring>

#include "engine/zgl_log.h"
#include "engine/zgl_main.h"
#include "engine/zgl_utils.h"
#include "platform/rounding.h"

namespace zgl {

zglTTextureManager managerTexture;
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

void tex_CalcPOT(zglPTexture Texture, void*& Data, uint16_t Width, uint16_t Height,
                 uint32_t BytesPerPixel) {
  const uint32_t w2 = static_cast<uint32_t>(u_GetPOT(Width));
  const uint32_t h2 = static_cast<uint32_t>(u_GetPOT(Height));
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
  for (size_t y = 0; y < Height; ++y) std::memcpy(dst + y * dstRow, src + y * srcRow, srcRow);
  for (size_t y = Height; y < h2; ++y)
    std::memcpy(dst + y * dstRow, src + (Height - 1u) * srcRow, srcRow);
  for (size_t y = 0; y < h2; ++y) {
    uint8_t* row = dst + y * dstRow;
    for (size_t x = Width; x < w2; ++x) std::memcpy(row + x * bpp, row + (Width - 1u) * bpp, bpp);
  }
  zgl_FreeMem(Data);
  Data = block;
}

void tex_CalcGrayScale(void* Data, uint16_t Width, uint16_t Height) {
  uint8_t* p = static_cast<uint8_t*>(Data);
  const size_t count = size_t{Width} * Height;
  for (size_t i = 0; i < count; ++i, p += 4) {
    float gray = p[0] * 0.299f + p[1] * 0.587f + p[2] * 0.114f;
    uint8_t level = static_cast<uint8_t>(platform::RoundToInt(gray));
    p[0] = p[1] = p[2] = level;
  }
}

void tex_CalcInvert(void* Data, uint16_t Width, uint16_t Height) {
  uint8_t* p = static_cast<uint8_t*>(Data);
  const size_t count = size_t{Width} * Height;
  for (size_t i = 0; i < count; ++i, p += 4) {
    p[0] = static_cast<uint8_t>(255 - p[0]);
    p[1] = static_cast<uint8_t>(255 - p[1]);
    p[2] = static_cast<uint8_t>(255 - p[2]);
  }
}

void tex_CalcTransparent(void* Data, uint32_t TransparentColor, uint16_t Width, uint16_t Height) {
  if (TransparentColor == TEX_NO_COLORKEY) return;
  const uint8_t r = static_cast<uint8_t>(TransparentColor >> 16);
  const uint8_t g = static_cast<uint8_t>(TransparentColor >> 8);
  const uint8_t b = static_cast<uint8_t>(TransparentColor);
  uint8_t* p = static_cast<uint8_t*>(Data);
  const size_t count = size_t{Width} * Height;
  for (size_t i = 0; i < count; ++i, p += 4)
    if (p[0] == r && p[1] == g && p[2] == b) p[3] = 0;
}

void tex_CalcAlpha(void* Data, uint16_t Width, uint16_t Height) {
  uint8_t* pixels = static_cast<uint8_t*>(Data);
  const int64_t w = Width;
  const int64_t n = w * Height;
  auto opaque = [pixels](int64_t i) { return pixels[i * 4 + 3] > 0; };
  for (int64_t i = 0; i < n; ++i) {
    uint8_t* p = pixels + i * 4;
    if (p[3] != 0) continue;
    std::memset(p, 0, 4);
    // Neighbours by linear index, rows running into each other; the first opaque one gives its
    // colour. Pixels coloured here keep alpha 0 and so never serve as a source.
    const struct {
      int64_t index;
      bool allowed;
    } neighbours[8] = {
        {i + w, i + w <= n - 1},
        {i + w + 1, i + w + 1 <= n - 1},
        {i + 1, i + 1 <= n - 1},
        {i - w + 1, i + 1 <= n - 1 && i - w > 0},
        {i - w, i - w > 0},
        {i - w - 1, i - 1 > 0 && i - w > 0},
        {i - 1, i - 1 > 0},
        {i + w - 1, i - 1 > 0 && i + w <= n - 1},
    };
    for (const auto& nb : neighbours) {
      if (nb.allowed && opaque(nb.index)) {
        std::memcpy(p, pixels + nb.index * 4, 3);
        break;
      }
    }
  }
}

void tex_CalcTexCoords(zglPTexture Texture, int32_t FramesX, int32_t FramesY) {
  if (FramesX <= 0) FramesX = 1;
  if (FramesY <= 0) FramesY = 1;
  const float U = Texture->U;
  const float V = Texture->V;
  Texture->FramesCoord.assign(static_cast<size_t>(FramesX) * FramesY + 1, zglTTextureCoord{});
  Texture->FramesCoord[0] = {zglTPoint2D{0, V}, zglTPoint2D{U, V}, zglTPoint2D{U, 0},
                             zglTPoint2D{0, 0}};
  const float u = U / FramesX;
  const float v = V / FramesY;
  for (int32_t k = 1; k <= FramesX * FramesY; ++k) {
    int32_t column = (k - 1) % FramesX + 1;
    int32_t row = (k - 1) / FramesX;
    float right = column * u;
    float left = right - u;
    float top = (FramesY - row) * v;
    float bottom = top - v;
    Texture->FramesCoord[k] = {zglTPoint2D{left, top}, zglTPoint2D{right, top},
                               zglTPoint2D{right, bottom}, zglTPoint2D{left, bottom}};
  }
}

}  // namespace zgl

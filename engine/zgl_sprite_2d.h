#pragma once
// Textured quads: one frame of a texture's frame grid, or a rectangle cut from its picture.
#include <cstdint>

#include "engine/zgl_textures.h"
#include "engine/zgl_types.h"

namespace zgl {

// Vertex v of a flipped sprite takes corner FLIP_TEXCOORD[(FX and 1) + (FX and 2)][v] of its frame.
extern const uint8_t FLIP_TEXCOORD[4][4];

// Frame 0 draws the last frame; frames above the count cycle (1..N).
void asprite2d_Draw(zglPTexture Texture, float X, float Y, float W, float H, float Angle, uint16_t Frame,
                    uint8_t Alpha = 255, uint32_t FX = 0x100000);
// CutRect in pixels of the picture, Y from its top.
void csprite2d_Draw(zglPTexture Texture, float X, float Y, float W, float H, float Angle,
                    const zglTRect& CutRect, uint8_t Alpha = 255, uint32_t FX = 0x100000);

// Shared by the textured draws: sets the quad states (blending or alpha test, the texture) when a
// new primitive list begins, and ends it again when batching is off.
void sprite2d_BeginQuads(zglPTexture Texture, uint32_t FX);
void sprite2d_EndQuads();

}  // namespace zgl

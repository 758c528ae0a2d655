#pragma once
// Videos played into textures: a stream decodes frames as time passes and uploads each new frame
// into its own texture. Decoders are registered by file extension (zgl_Reg VIDEO_FORMAT_DECODER).
#include <cstdint>
#include <string>

#include "engine/zgl_formats.h"
#include "engine/zgl_types.h"

namespace zgl {

struct zglTTexture;

struct zglTVideoStream {
  struct {
    void* Data = nullptr;  // the decoder's private data
    zglTFile File_ = FILE_ERROR;
    zglTMemory Memory;
    zglTVideoDecoder* Decoder = nullptr;
  } _private;
  void* Data = nullptr;  // the current frame, Width x Height RGBA, rows bottom-up
  zglTTexture* Texture = nullptr;
  int32_t Frame = -1;  // index of the frame shown
  double Time = 0;     // milliseconds played
  struct {
    uint16_t Width = 0;  // the picture's size
    uint16_t Height = 0;
    float FrameRate = 0;
    double Duration = 0;  // milliseconds
    int32_t Frames = 0;   // index of the last frame
  } Info;
  bool Loop = false;
  zglTVideoStream* prev = nullptr;
  zglTVideoStream* next = nullptr;
};
using zglPVideoStream = zglTVideoStream*;

}  // namespace zgl

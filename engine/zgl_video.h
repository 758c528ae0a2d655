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

struct zglTVideoManager {
  struct {
    int32_t Items = 0;
  } Count;
  zglTVideoStream First;  // sentinel; streams follow it in opening order
};
extern zglTVideoManager managerVideo;

// A new zero-filled stream with Frame -1, appended to the list.
zglTVideoStream* video_Add();
// Closes the decoder, frees a memory source and the frame, deletes the texture while the texture
// list is not empty, unlinks and frees the record, clears the pointer; nil: nothing.
void video_Del(zglTVideoStream*& Stream);
// An open stream with its texture and first frame, or nil.
zglTVideoStream* video_OpenFile(const std::string& FileName);
// Advances the video by Milliseconds (back to the start past the end when Loop) and decodes into
// Data; true when that holds a new frame, not yet uploaded. Nil or without a decoder: false.
bool video_Advance(zglTVideoStream* Stream, double Milliseconds, bool Loop);
// Advances the video by Milliseconds and uploads a new frame.
void video_Update(zglTVideoStream* Stream, double Milliseconds, bool Loop);

// Fills the engine's video hooks: the Theora library at start-up and shutdown, and the videos
// left at shutdown.
void video_StartUp();

}  // namespace zgl

/*
 * Keeps the open videos in a list behind the sentinel managerVideo.First. video_OpenFile appends a
 * stream, picks a decoder by the upper-cased file extension and lets it open the file. It then
 * gives the stream an opaque black texture and a frame block, and shows the first frame.
 * video_Update advances through the decoder and uploads only when Frame has changed.
 */
#include "engine/zgl_video.h"

#include <cstring>

#include "engine/zgl_file.h"
#include "engine/zgl_hooks.h"
#include "engine/zgl_lib_theora.h"
#include "engine/zgl_log.h"
#include "engine/zgl_main.h"
#include "engine/zgl_memory.h"
#include "engine/zgl_textures.h"
#include "engine/zgl_utils.h"

namespace zgl {

zglTVideoManager managerVideo;

namespace {

// prev is never null, since every stream follows the sentinel; the record itself is not freed
// here.
void Unlink(zglTVideoStream* Stream) {
  Stream->prev->next = Stream->next;
  if (Stream->next) Stream->next->prev = Stream->prev;
  --managerVideo.Count.Items;
}

void Upload(zglTVideoStream& Stream) {
  tex_SetData(Stream.Texture, Stream.Data, 0, 0, Stream.Info.Width, Stream.Info.Height, 0);
}

}  // namespace

zglTVideoStream* video_Add() {
  auto* stream = new zglTVideoStream;
  zglTVideoStream* last = &managerVideo.First;
  while (last->next) last = last->next;
  last->next = stream;
  stream->prev = last;
  ++managerVideo.Count.Items;
  return stream;
}

void video_Del(zglTVideoStream*& Stream) {
  if (!Stream) return;
  if (Stream->_private.Decoder && Stream->_private.Data) Stream->_private.Decoder->Close(*Stream);
  mem_Free(Stream->_private.Memory);
  zgl_FreeMem(Stream->Data);
  if (managerTexture.Count.Items > 0) tex_Del(Stream->Texture);
  Unlink(Stream);
  delete Stream;
  Stream = nullptr;
}

zglTVideoStream* video_OpenFile(const std::string& FileName) {
  zglTVideoStream* stream = video_Add();
  // The stream is appended before the checks, so each failure unlinks and deletes it again.
  if (!file_Exists(FileName)) {
    Unlink(stream);
    delete stream;
    log_Add("Cannot read \"" + FileName + "\"");
    return nullptr;
  }
  const std::string extension = u_StrUp(file_GetExtension(FileName));
  // Walking backwards, later matches overwrite earlier ones, so the matching decoder nearest the
  // front of videoDecoders wins.
  for (auto it = videoDecoders.rbegin(); it != videoDecoders.rend(); ++it)
    if ((*it)->Extension == extension) stream->_private.Decoder = *it;
  if (!stream->_private.Decoder || !stream->_private.Decoder->Open(*stream, FileName)) {
    // A failed open has released what it took.
    Unlink(stream);
    delete stream;
    return nullptr;
  }
  stream->Texture = tex_CreateZero(stream->Info.Width, stream->Info.Height, 0xFF000000, TEX_DEFAULT_2D);
  const uint32_t bytes = stream->Info.Width * stream->Info.Height * 4u;
  zgl_GetMem(stream->Data, bytes);
  // Every byte, alpha included, is 255 until the first decode.
  std::memset(stream->Data, 255, bytes);
  video_Update(stream, 0, false);
  return stream;
}

bool video_Advance(zglTVideoStream* Stream, double Milliseconds, bool Loop) {
  if (!Stream || !Stream->_private.Decoder) return false;
  zglTVideoDecoder& decoder = *Stream->_private.Decoder;
  const double duration = Stream->Info.Duration;
  if (Loop && duration > 0 && Stream->Time + Milliseconds > duration) {
    decoder.Loop(*Stream);
    double time = Stream->Time + Milliseconds;
    while (time > duration) time -= duration;
    Stream->Time = 0;
    // The decoder counts the frames it decodes onto Frame: from -1 the first one shown is 0.
    Stream->Frame = -1;
    decoder.Update(*Stream, time, Stream->Data);
    return true;
  }
  // Without Loop the time stops at the end: Time 900 plus 300 in a 1000 ms video advances by 100
  // only.
  if (Stream->Time + Milliseconds > duration) Milliseconds = duration - Stream->Time;
  const int32_t frame = Stream->Frame;
  Stream->Time += Milliseconds;
  decoder.Update(*Stream, Milliseconds, Stream->Data);
  return Stream->Frame != frame;
}

void video_Update(zglTVideoStream* Stream, double Milliseconds, bool Loop) {
  if (video_Advance(Stream, Milliseconds, Loop)) Upload(*Stream);
}

void video_StartUp() {
  hooks.theoraLoad = InitTheora;
  hooks.theoraUnload = FreeTheora;
  hooks.videoManager.Count = [] { return managerVideo.Count.Items; };
  hooks.videoManager.FreeAll = [] {
    while (managerVideo.First.next) {
      // The stream is taken into a local because video_Del clears the variable it is given; each
      // call unlinks the first stream, so the loop ends.
      zglTVideoStream* stream = managerVideo.First.next;
      video_Del(stream);
    }
  };
}

}  // namespace zgl

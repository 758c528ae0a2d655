#pragma once
// Theora video in an Ogg container, decoded through libtheoradec and libogg and converted from
// Y'CbCr 4:2:0 to RGBA. Only the picture region of a frame is shown, never the encoder's padding.
#include <cstdint>
#include <string>

#include "engine/zgl_lib_ogg.h"
#include "engine/zgl_lib_theora.h"
#include "engine/zgl_video.h"

namespace zgl {

// The private data of a Theora stream.
struct zglTTheoraData {
  zglTFile File_;
  zglTMemory Memory;  // a memory source when set
  ogg_sync_state SyncState;
  ogg_stream_state StreamState;
  th_info TheoraInfo;
  th_dec_ctx* DecoderCtx;
  double Time;  // milliseconds at which the last decoded frame ends
};

extern zglTVideoDecoder theoraDecoderOGV;
extern zglTVideoDecoder theoraDecoderOGG;
extern const char* const THEORA_EXTENSIONS[2];

bool theora_DecoderOpen(zglTVideoStream& Stream, const std::string& FileName);
bool theora_DecoderOpenMem(zglTVideoStream& Stream, const zglTMemory& Memory);
void theora_DecoderUpdate(zglTVideoStream& Stream, double Milliseconds, void*& Data);
void theora_DecoderSeek(zglTVideoStream& Stream, double Milliseconds);
void theora_DecoderLoop(zglTVideoStream& Stream);
void theora_DecoderClose(zglTVideoStream& Stream);

// Decodes up to the frame that shows at Milliseconds into Data; answers the frames decoded.
int32_t theora_Update(zglTTheoraData& Theora, double Milliseconds, void* Data, uint16_t Width,
                      uint16_t Height);
// Converts the picture region of a decoded frame to RGBA, bottom row first.
void theora_ConvertFrame(const th_ycbcr_buffer Frame, const th_info& Info, void* Data);

// Registers both decoders, "OGV" first (zgl_Reg key 304).
void theora_Register();

}  // namespace zgl

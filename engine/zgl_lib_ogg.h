#pragma once
// The Ogg container library and the Vorbis decoding libraries, loaded by name at run time. The
// entry points live in tables that the decoders call through, so a test can put a recording fake
// behind them.
#include <ogg/ogg.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace zgl {

constexpr const char* LIB_OGG = "libogg.so.0";
constexpr const char* LIB_VORBIS = "libvorbis.so.0";
constexpr const char* LIB_VORBISFILE = "libvorbisfile.so.3";

// libogg: the page and packet layer (the Vorbis files and the video decoder use it).
struct zglTOggApi {
  decltype(&::ogg_sync_init) ogg_sync_init = nullptr;
  decltype(&::ogg_sync_reset) ogg_sync_reset = nullptr;
  decltype(&::ogg_sync_clear) ogg_sync_clear = nullptr;
  decltype(&::ogg_sync_buffer) ogg_sync_buffer = nullptr;
  decltype(&::ogg_sync_wrote) ogg_sync_wrote = nullptr;
  decltype(&::ogg_sync_pageseek) ogg_sync_pageseek = nullptr;
  decltype(&::ogg_sync_pageout) ogg_sync_pageout = nullptr;
  decltype(&::ogg_stream_pagein) ogg_stream_pagein = nullptr;
  decltype(&::ogg_stream_packetout) ogg_stream_packetout = nullptr;
  decltype(&::ogg_stream_packetpeek) ogg_stream_packetpeek = nullptr;
  decltype(&::ogg_stream_init) ogg_stream_init = nullptr;
  decltype(&::ogg_stream_reset) ogg_stream_reset = nullptr;
  decltype(&::ogg_stream_clear) ogg_stream_clear = nullptr;
  decltype(&::ogg_page_bos) ogg_page_bos = nullptr;
  decltype(&::ogg_page_serialno) ogg_page_serialno = nullptr;
  decltype(&::ogg_page_granulepos) ogg_page_granulepos = nullptr;
};

// libvorbisfile: whole Vorbis files through read, seek, close and tell callbacks.
struct zglTVorbisFileApi {
  decltype(&::ov_clear) ov_clear = nullptr;
  decltype(&::ov_open_callbacks) ov_open_callbacks = nullptr;
  decltype(&::ov_info) ov_info = nullptr;
  decltype(&::ov_read) ov_read = nullptr;
  decltype(&::ov_pcm_seek) ov_pcm_seek = nullptr;
  decltype(&::ov_pcm_total) ov_pcm_total = nullptr;
  decltype(&::ov_time_seek) ov_time_seek = nullptr;
};

extern zglTOggApi oggApi;
extern zglTVorbisFileApi vorbisApi;
// The libraries are loaded and their tables filled.
extern bool oggInit;
extern bool vorbisInit;

// Loads libogg once (later calls answer true at once); false when it does not load.
bool InitOgg();
void FreeOgg();
// InitOgg, then libvorbis and libvorbisfile; true when all three loaded.
bool InitVorbis();
// Releases libvorbisfile, libvorbis and libogg when they were loaded.
void FreeVorbis();
}  // namespace zgl

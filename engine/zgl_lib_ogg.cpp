/*
 * Loads libogg, libvorbis and libvorbisfile by name at run time and fills the oggApi and vorbisApi
 * tables from them. The init flags make repeated calls return at once. InitVorbis loads libogg
 * first, keeps each Vorbis handle it manages to load across failed attempts, and takes entry
 * points from libvorbisfile only. FreeOgg and FreeVorbis release the handles and clear the flags,
 * so a later init loads the libraries again.
 */
#include "engine/zgl_lib_ogg.h"

#include "engine/zgl_lib_loader.h"

namespace zgl {

zglTOggApi oggApi;
zglTVorbisFileApi vorbisApi;
bool oggInit = false;
bool vorbisInit = false;

namespace {

// Kept between calls; the Vorbis handles survive an InitVorbis that fails, so a retry loads only
// the missing library.
platform::LibraryHandle oggLibrary = nullptr;
platform::LibraryHandle vorbisLibrary = nullptr;
platform::LibraryHandle vorbisfileLibrary = nullptr;

// Every entry is taken unchecked; only the library load itself was tested by the caller.
void TakeOggEntries(platform::LibraryHandle lib, zglTOggApi& api) {
  lib_Take(lib, api.ogg_sync_init, "ogg_sync_init");
  lib_Take(lib, api.ogg_sync_reset, "ogg_sync_reset");
  lib_Take(lib, api.ogg_sync_clear, "ogg_sync_clear");
  lib_Take(lib, api.ogg_sync_buffer, "ogg_sync_buffer");
  lib_Take(lib, api.ogg_sync_wrote, "ogg_sync_wrote");
  lib_Take(lib, api.ogg_sync_pageseek, "ogg_sync_pageseek");
  lib_Take(lib, api.ogg_sync_pageout, "ogg_sync_pageout");
  lib_Take(lib, api.ogg_stream_pagein, "ogg_stream_pagein");
  lib_Take(lib, api.ogg_stream_packetout, "ogg_stream_packetout");
  lib_Take(lib, api.ogg_stream_packetpeek, "ogg_stream_packetpeek");
  lib_Take(lib, api.ogg_stream_init, "ogg_stream_init");
  lib_Take(lib, api.ogg_stream_reset, "ogg_stream_reset");
  lib_Take(lib, api.ogg_stream_clear, "ogg_stream_clear");
  lib_Take(lib, api.ogg_page_bos, "ogg_page_bos");
  lib_Take(lib, api.ogg_page_serialno, "ogg_page_serialno");
  lib_Take(lib, api.ogg_page_granulepos, "ogg_page_granulepos");
}

void TakeVorbisFileEntries(platform::LibraryHandle lib, zglTVorbisFileApi& api) {
  lib_Take(lib, api.ov_clear, "ov_clear");
  lib_Take(lib, api.ov_open_callbacks, "ov_open_callbacks");
  lib_Take(lib, api.ov_info, "ov_info");
  lib_Take(lib, api.ov_read, "ov_read");
  lib_Take(lib, api.ov_pcm_seek, "ov_pcm_seek");
  lib_Take(lib, api.ov_pcm_total, "ov_pcm_total");
  lib_Take(lib, api.ov_time_seek, "ov_time_seek");
}

}  // namespace

// oggInit is set only after the table is filled, so a failed load leaves it false and the next
// call tries again.
bool InitOgg() {
  if (oggInit) return true;
  oggLibrary = platform::LibraryLoad(LIB_OGG);
  if (!oggLibrary) return false;
  TakeOggEntries(oggLibrary, oggApi);
  oggInit = true;
  return true;
}

void FreeOgg() {
  if (!oggInit) return;
  platform::LibraryFree(oggLibrary);
  oggLibrary = nullptr;
  oggInit = false;
}

bool InitVorbis() {
  if (vorbisInit) return true;
  const bool ogg = InitOgg();
  if (!vorbisLibrary) vorbisLibrary = platform::LibraryLoad(LIB_VORBIS);
  if (!vorbisfileLibrary) vorbisfileLibrary = platform::LibraryLoad(LIB_VORBISFILE);
  // The table is filled once both Vorbis libraries are loaded, even when libogg failed; vorbisInit
  // still reports false in that case.
  if (vorbisLibrary && vorbisfileLibrary) TakeVorbisFileEntries(vorbisfileLibrary, vorbisApi);
  // True only when all three libraries are loaded.
  vorbisInit = ogg && vorbisLibrary && vorbisfileLibrary;
  return vorbisInit;
}

// Releases in reverse order of loading, libvorbisfile before libvorbis, and clears both handles so
// a later InitVorbis loads them afresh.
void FreeVorbis() {
  FreeOgg();
  platform::LibraryFree(vorbisfileLibrary);
  platform::LibraryFree(vorbisLibrary);
  vorbisfileLibrary = nullptr;
  vorbisLibrary = nullptr;
  vorbisInit = false;
}

}  // namespace zgl

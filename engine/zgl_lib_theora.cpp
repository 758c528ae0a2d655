#include "engine/zgl_lib_theora.h"

#include "engine/zgl_lib_loader.h"
#include "engine/zgl_lib_ogg.h"

namespace zgl {

zglTTheoraApi theoraApi;
bool theoraInit = false;

namespace {

platform::LibraryHandle theoraLibrary = nullptr;

// The system's libtheoradec pulls in a drawing library whose own dependencies allocate in their
// constructors and never free that on unloading. One reference is therefore kept for the life of
// the process, so releasing the decoder never unloads them; FreeTheora still gives up its own.
void PinTheoraDependencies() {
  static const platform::LibraryHandle pin = platform::LibraryLoad(LIB_THEORA);
  (void)pin;
}

void TakeTheoraEntries(platform::LibraryHandle lib, zglTTheoraApi& api) {
  lib_Take(lib, api.th_info_init, "th_info_init");
  lib_Take(lib, api.th_info_clear, "th_info_clear");
  lib_Take(lib, api.th_comment_init, "th_comment_init");
  lib_Take(lib, api.th_comment_clear, "th_comment_clear");
  lib_Take(lib, api.th_setup_free, "th_setup_free");
  lib_Take(lib, api.th_granule_frame, "th_granule_frame");
  lib_Take(lib, api.th_granule_time, "th_granule_time");
  lib_Take(lib, api.th_decode_headerin, "th_decode_headerin");
  lib_Take(lib, api.th_decode_alloc, "th_decode_alloc");
  lib_Take(lib, api.th_decode_ctl, "th_decode_ctl");
  lib_Take(lib, api.th_decode_free, "th_decode_free");
  lib_Take(lib, api.th_decode_packetin, "th_decode_packetin");
  lib_Take(lib, api.th_decode_ycbcr_out, "th_decode_ycbcr_out");
}

}  // namespace

bool InitTheora() {
  if (theoraInit) return true;
  const bool ogg = InitOgg();
  PinTheoraDependencies();
  if (!theoraLibrary) theoraLibrary = platform::LibraryLoad(LIB_THEORA);
  if (theoraLibrary) TakeTheoraEntries(theoraLibrary, theoraApi);
  theoraInit = ogg && theoraLibrary;
  return theoraInit;
}

void FreeTheora() {
  platform::LibraryFree(theoraLibrary);
  theoraLibrary = nullptr;
  theoraInit = false;
}

}  // namespace zgl

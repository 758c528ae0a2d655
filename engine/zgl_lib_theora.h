#pragma once
// The Theora decoding library, loaded by name at run time. The entry points live in a table the
// video decoder calls through, so a test can put a recording fake behind them.
#include <theora/theoradec.h>

namespace zgl {

constexpr const char* LIB_THEORA = "libtheoradec.so.1";

struct zglTTheoraApi {
  decltype(&::th_info_init) th_info_init = nullptr;
  decltype(&::th_info_clear) th_info_clear = nullptr;
  decltype(&::th_comment_init) th_comment_init = nullptr;
  decltype(&::th_comment_clear) th_comment_clear = nullptr;
  decltype(&::th_setup_free) th_setup_free = nullptr;
  decltype(&::th_granule_frame) th_granule_frame = nullptr;
  decltype(&::th_granule_time) th_granule_time = nullptr;
  decltype(&::th_decode_headerin) th_decode_headerin = nullptr;
  decltype(&::th_decode_alloc) th_decode_alloc = nullptr;
  decltype(&::th_decode_ctl) th_decode_ctl = nullptr;
  decltype(&::th_decode_free) th_decode_free = nullptr;
  decltype(&::th_decode_packetin) th_decode_packetin = nullptr;
  decltype(&::th_decode_ycbcr_out) th_decode_ycbcr_out = nullptr;
};

extern zglTTheoraApi theoraApi;
// The library is loaded and its table filled.
extern bool theoraInit;

// Loads libogg (InitOgg) and libtheoradec once; later calls answer true at once.
bool InitTheora();
// Releases libtheoradec when it was loaded.
void FreeTheora();

}  // namespace zgl

/*
 * Copies each finished page from the stream, header bytes then body bytes, onto the end of Out
 * until the library has none left; with Flush, a partly filled page is forced out too.
 */
#include "tools/lib/ogg_pages.h"

namespace tools {

void AppendOggPages(ogg_stream_state& Stream, std::string& Out, bool Flush) {
  ogg_page page;
  while (Flush ? ogg_stream_flush(&Stream, &page) : ogg_stream_pageout(&Stream, &page)) {
    Out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    Out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
  }
}

}  // namespace tools

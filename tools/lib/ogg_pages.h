#pragma once
// Ogg framing for the tools' Vorbis and Theora writers: the pages a logical stream has ready,
// appended to the file being written.
#include <ogg/ogg.h>

#include <string>

namespace tools {

// Appends the pages the stream has complete; with Flush, also the packets still waiting, so that
// the next packet starts a page of its own.
void AppendOggPages(ogg_stream_state& Stream, std::string& Out, bool Flush);

}  // namespace tools

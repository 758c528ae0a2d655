/*
 * Encodes interleaved 16-bit PCM as an Ogg Vorbis stream in memory, using libvorbis VBR at
 * Quality. It writes the three header packets first, then feeds audio in chunks of 1024 frames and
 * moves each finished packet into Ogg pages. An empty final write marks the end of the stream. All
 * encoder and stream states are cleared before the bytes are returned.
 */
#include "tools/lib/vorbis_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

#include "tools/lib/ogg_pages.h"

namespace vorbis_writer {

std::string Encode(const std::vector<int16_t>& Pcm, int Channels, int Rate, float Quality, int Serial) {
  vorbis_info info;
  vorbis_info_init(&info);
  vorbis_encode_init_vbr(&info, Channels, Rate, Quality);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, Serial);

  std::string out;
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  tools::AppendOggPages(stream, out, true);

  const size_t frames = Pcm.size() / static_cast<size_t>(Channels);
  const size_t chunk = 1024;
  size_t at = 0;
  bool last = false;
  while (!last) {
    // at only grows by count, so frames - at never underflows. 2500 frames go in as 1024, 1024 and
    // 452, then 0, which ends the stream.
    const size_t count = std::min(chunk, frames - at);
    last = count == 0;
    if (last) {
      vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
      for (size_t i = 0; i < count; ++i)
        for (int c = 0; c < Channels; ++c) buffer[c][i] = Pcm[(at + i) * Channels + c] / 32768.0f;
      vorbis_analysis_wrote(&dsp, static_cast<int>(count));
      at += count;
    }
    // The loops drain every block and packet that is ready after each write, including the last
    // blocks released by the end-of-stream write.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        tools::AppendOggPages(stream, out, false);
      }
    }
  }
  tools::AppendOggPages(stream, out, true);
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace vorbis_writer

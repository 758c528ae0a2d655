/*
 * Makes test media: Tone and Noise give interleaved 16-bit PCM, and EncodeTheora encodes a clip of
 * flat-coloured frames into Ogg bytes. The encoder's settings come from the clip. The header
 * packets come first, with the first one alone on the opening page. Each frame is then painted,
 * encoded and paged out as packets appear. The end of the stream is flushed, and the library
 * objects are released in the reverse order of their creation.
 */
#include "tools/lib/media_writer.h"

#include <theora/theoraenc.h>

#include <algorithm>
#include <cmath>

#include "tools/lib/ogg_pages.h"

namespace tools {

std::vector<int16_t> Tone(double Hz, int Samples, int Rate, int Channels, double Amplitude) {
  std::vector<int16_t> pcm;
  pcm.reserve(static_cast<size_t>(Samples * Channels));
  for (int i = 0; i < Samples; ++i) {
    // Each sample is computed once and copied into every channel; at Hz 441 and Rate 44100 the
    // sine repeats every 100 samples.
    const auto value = static_cast<int16_t>(Amplitude * std::sin(2 * M_PI * Hz * i / Rate));
    for (int c = 0; c < Channels; ++c) pcm.push_back(value);
  }
  return pcm;
}

std::vector<int16_t> Noise(int Samples, int Channels) {
  std::vector<int16_t> pcm(static_cast<size_t>(Samples * Channels));
  // A fixed seed, so every call with the same arguments returns the same samples.
  uint32_t state = 12345;
  for (int16_t& value : pcm) {
    state = state * 1664525u + 1013904223u;
    // state >> 16 lies in 0..65535, and subtracting 32768 moves it into the full signed range
    // -32768..32767.
    value = static_cast<int16_t>(static_cast<int32_t>(state >> 16) - 32768);
  }
  return pcm;
}

std::string EncodeTheora(const TheoraClip& C) {
  th_info info;
  th_info_init(&info);
  info.frame_width = static_cast<ogg_uint32_t>(C.frameWidth);
  info.frame_height = static_cast<ogg_uint32_t>(C.frameHeight);
  info.pic_width = static_cast<ogg_uint32_t>(C.picWidth);
  info.pic_height = static_cast<ogg_uint32_t>(C.picHeight);
  info.pic_x = static_cast<ogg_uint32_t>(C.picX);
  info.pic_y = static_cast<ogg_uint32_t>(C.picY);
  info.fps_numerator = static_cast<ogg_uint32_t>(C.fps);
  info.fps_denominator = 1;
  info.aspect_numerator = 1;
  info.aspect_denominator = 1;
  info.colorspace = TH_CS_UNSPECIFIED;
  info.pixel_fmt = static_cast<th_pixel_fmt>(C.pixelFormat);
  info.quality = 60;
  info.keyframe_granule_shift = 3;
  th_enc_ctx* encoder = th_encode_alloc(&info);
  th_comment comment;
  th_comment_init(&comment);
  ogg_stream_state stream;
  ogg_stream_init(&stream, C.serial);
  std::string out;
  ogg_packet packet;
  bool first = true;
  // The first header is paged out on its own; the rest are flushed together after the loop, so the
  // first frame's packet starts a new page.
  while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
    ogg_stream_packetin(&stream, &packet);
    if (first) AppendOggPages(stream, out, true);  // the beginning page holds the first header alone
    first = false;
  }
  AppendOggPages(stream, out, true);

  // 4:4:4 keeps full chroma, 4:2:2 halves the width, and 4:2:0 halves both sides: 112x64 at 4:2:0
  // gives 56x32 chroma planes.
  const int chromaW = C.pixelFormat == TH_PF_444 ? C.frameWidth : C.frameWidth / 2;
  const int chromaH = C.pixelFormat == TH_PF_420 ? C.frameHeight / 2 : C.frameHeight;
  std::vector<uint8_t> planes[3];
  for (size_t f = 0; f < C.colours.size(); ++f) {
    th_ycbcr_buffer buffer;
    for (int p = 0; p < 3; ++p) {
      const int w = p == 0 ? C.frameWidth : chromaW, h = p == 0 ? C.frameHeight : chromaH;
      // Every frame refills the whole plane with padding (Y 235, Cb and Cr 128) before painting
      // the picture rectangle in plane coordinates. With picX 4, picWidth 100 and sx 2, chroma
      // columns 2 through 51 are painted.
      planes[p].assign(static_cast<size_t>(w * h), p == 0 ? 235 : 128);  // white padding
      const int sx = p == 0 ? 1 : C.frameWidth / chromaW, sy = p == 0 ? 1 : C.frameHeight / chromaH;
      for (int y = C.picY / sy; y < (C.picY + C.picHeight) / sy; ++y)
        for (int x = C.picX / sx; x < (C.picX + C.picWidth) / sx; ++x) planes[p][y * w + x] = C.colours[f][p];
      buffer[p].width = w;
      buffer[p].height = h;
      buffer[p].stride = w;
      buffer[p].data = planes[p].data();
    }
    th_encode_ycbcr_in(encoder, buffer);
    // The final frame passes 1 so the encoder marks the end of the stream; with no colours, no
    // frames are encoded and the file holds only the headers.
    const int last = f + 1 == C.colours.size() ? 1 : 0;
    while (th_encode_packetout(encoder, last, &packet) > 0) {
      ogg_stream_packetin(&stream, &packet);
      AppendOggPages(stream, out, false);
    }
  }
  // Forces out the last, partly filled page.
  AppendOggPages(stream, out, true);
  ogg_stream_clear(&stream);
  th_comment_clear(&comment);
  th_encode_free(encoder);
  th_info_clear(&info);
  return out;
}

}  // namespace tools

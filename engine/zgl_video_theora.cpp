/*
 * Plays Theora video from Ogg data, read from a file or a memory block through the buffer_
 * helpers. Opening finds the Theora stream and its headers, checks the pixel format and sizes, and
 * sets up the decoder. It then counts the frames from the granule positions near the end of the
 * source and rewinds. Updating feeds pages and packets to the decoder until a decoded frame's time
 * passes the stream time, then converts that frame from YCbCr 4:2:0 to RGBA. Seeking bisects the
 * source by granule positions, looping restarts from the first byte, and all decoder state lives
 * in the zglTTheoraData that _private.Data points to.
 */
#include "engine/zgl_video_theora.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/zgl_file.h"
#include "engine/zgl_log.h"
#include "engine/zgl_main.h"
#include "engine/zgl_memory.h"
#include "engine/zgl_textures.h"

namespace zgl {

// Both records share the same functions and differ only in the extension they answer to.
zglTVideoDecoder theoraDecoderOGV{"OGV",
                                  theora_DecoderOpen,
                                  theora_DecoderOpenMem,
                                  theora_DecoderUpdate,
                                  theora_DecoderSeek,
                                  theora_DecoderLoop,
                                  theora_DecoderClose};
zglTVideoDecoder theoraDecoderOGG{"OGG",
                                  theora_DecoderOpen,
                                  theora_DecoderOpenMem,
                                  theora_DecoderUpdate,
                                  theora_DecoderSeek,
                                  theora_DecoderLoop,
                                  theora_DecoderClose};
const char* const THEORA_EXTENSIONS[2] = {"OGV", "OGG"};

namespace {

// The bytes asked of the source for each refill of the sync layer.
constexpr uint32_t kTheoraReadSize = 4096;
// With 4096-byte steps, the frame count looks at no more than the last 256 KB.
constexpr int32_t FRAME_SCAN_STEPS = 64;
constexpr int32_t SEEK_PROBES = 100;
// A seek accepts a keyframe fewer than this many frames before the target, and the decoder then
// decodes forward from it.
constexpr int64_t SEEK_ACCEPT_FRAMES = 10;

zglTTheoraData& TheoraOf(zglTVideoStream& Stream) {
  return *static_cast<zglTTheoraData*>(Stream._private.Data);
}

uint32_t buffer_ReadData(zglTTheoraData& Theora, uint32_t Bytes) {
  // The sync layer hands out room for Bytes and is told afterwards how many arrived; 0 means the
  // source is exhausted. A memory source is used whenever Memory.Memory is set.
  char* buffer = oggApi.ogg_sync_buffer(&Theora.SyncState, static_cast<long>(Bytes));
  const uint32_t read =
      Theora.Memory.Memory ? mem_Read(Theora.Memory, buffer, Bytes) : file_Read(Theora.File_, buffer, Bytes);
  oggApi.ogg_sync_wrote(&Theora.SyncState, static_cast<long>(read));
  return read;
}

void buffer_Seek(zglTTheoraData& Theora, int32_t Offset, int32_t Mode) {
  if (Theora.Memory.Memory)
    mem_Seek(Theora.Memory, Offset, Mode);
  else
    file_Seek(Theora.File_, Offset, Mode);
}

uint32_t SourceSize(zglTTheoraData& Theora) {
  return Theora.Memory.Memory ? Theora.Memory.Size : file_GetSize(Theora.File_);
}

// Steps 2 and 3 of opening: finds the Theora stream among the beginning pages and reads all of
// its headers. False (logged where the format says so) when there is none or they are broken.
bool ReadHeaders(zglTTheoraData& Theora, th_comment& Comment, th_setup_info*& Setup, bool& Found) {
  ogg_page page;
  ogg_packet packet;
  int headers = 0;
  Found = false;
  bool beginning = true;
  while (beginning) {
    if (buffer_ReadData(Theora, kTheoraReadSize) == 0) break;
    while (oggApi.ogg_sync_pageout(&Theora.SyncState, &page) > 0) {
      // The first page that is not a beginning page ends the search for streams; it may belong to
      // the Theora stream and carry further headers, so it goes there.
      if (!oggApi.ogg_page_bos(&page)) {
        if (Found) oggApi.ogg_stream_pagein(&Theora.StreamState, &page);
        beginning = false;
        break;
      }
      ogg_stream_state test;
      // Each beginning page gets a trial stream. Only the first one whose packet the header parser
      // accepts is kept, by copying its state, and every other trial is cleared.
      oggApi.ogg_stream_init(&test, oggApi.ogg_page_serialno(&page));
      oggApi.ogg_stream_pagein(&test, &page);
      if (oggApi.ogg_stream_packetpeek(&test, &packet) == 1 && !Found &&
          (headers = theoraApi.th_decode_headerin(&Theora.TheoraInfo, &Comment, &Setup, &packet)) >= 0) {
        std::memcpy(&Theora.StreamState, &test, sizeof(test));
        Found = true;
        // A positive result asks for more headers, so the packet is taken out; a zero result
        // leaves the first video packet queued.
        if (headers > 0) oggApi.ogg_stream_packetout(&Theora.StreamState, nullptr);
      } else {
        oggApi.ogg_stream_clear(&test);
      }
    }
  }
  while (Found && headers > 0) {
    int peeked;
    // Feeds queued packets to the header parser until it reports the last header with 0.
    while (headers > 0 && (peeked = oggApi.ogg_stream_packetpeek(&Theora.StreamState, &packet)) != 0) {
      // A negative peek reports a gap in the packet data; the loop peeks again.
      if (peeked < 0) continue;
      headers = theoraApi.th_decode_headerin(&Theora.TheoraInfo, &Comment, &Setup, &packet);
      if (headers < 0) {
        log_Add("Theora: Error parsing Theora stream headers");
        return false;
      }
      if (headers > 0) oggApi.ogg_stream_packetout(&Theora.StreamState, nullptr);
    }
    if (headers == 0) break;
    // Pages already buffered go in first, and more is read only when none are left; a source
    // exhausted before the last header fails the open.
    if (oggApi.ogg_sync_pageout(&Theora.SyncState, &page) > 0) {
      oggApi.ogg_stream_pagein(&Theora.StreamState, &page);
    } else if (buffer_ReadData(Theora, kTheoraReadSize) == 0) {
      log_Add("Theora: End of file while searching for codec headers");
      return false;
    }
  }
  return Found;
}

// The index of the last frame, from the granule positions of the pages near the end. Each try
// reads a larger tail of the source, never reaching before its start.
int64_t CountFrames(zglTTheoraData& Theora) {
  const uint32_t size = SourceSize(Theora);
  int64_t frames = 0;
  ogg_page page;
  for (int32_t step = 1; step <= FRAME_SCAN_STEPS && frames < 1; ++step) {
    // For a 10000-byte source the tails are 4096, 8192 and then all 10000 bytes, after which the
    // loop stops.
    const uint32_t tail = std::min<uint32_t>(static_cast<uint32_t>(step) * kTheoraReadSize, size);
    oggApi.ogg_sync_reset(&Theora.SyncState);
    buffer_Seek(Theora, -static_cast<int32_t>(tail), FSM_END);
    buffer_ReadData(Theora, tail);
    long result;
    while ((result = oggApi.ogg_sync_pageseek(&Theora.SyncState, &page)) != 0) {
      // Pages of other streams are passed over.
      if (result < 0) continue;  // bytes skipped up to a page boundary
      if (oggApi.ogg_page_serialno(&page) != Theora.StreamState.serialno) continue;
      const ogg_int64_t granule = oggApi.ogg_page_granulepos(&page);
      // A page with a granule position sets the count; each page after it without one adds a
      // frame.
      if (granule >= 0)
        frames = theoraApi.th_granule_frame(Theora.DecoderCtx, granule);
      else if (frames > 0 && frames < INT64_MAX)
        ++frames;
    }
    if (tail == size) break;
  }
  return frames;
}

// The sizes and rate the headers announce, checked before the decoder is set up: a picture the
// device can take as a texture (its sides travel on as 16-bit values and size the frame block),
// lying inside a coded frame no larger than that, and a frame rate to divide by.
bool HeadersFit(const th_info& Info) {
  // The sums are taken in 64 bits so that an offset plus a width cannot wrap around.
  return tex_PictureSizeFits(Info.pic_width, Info.pic_height) && Info.frame_width <= TEX_MAX_PICTURE_SIDE &&
         Info.frame_height <= TEX_MAX_PICTURE_SIDE &&
         uint64_t{Info.pic_x} + Info.pic_width <= Info.frame_width &&
         uint64_t{Info.pic_y} + Info.pic_height <= Info.frame_height && Info.fps_numerator > 0 &&
         Info.fps_denominator > 0;
}

// Frees what an open took; the file is closed when it is the source.
void ReleaseTheora(zglTVideoStream& Stream, bool StreamFound) {
  zglTTheoraData& theora = TheoraOf(Stream);
  theoraApi.th_info_clear(&theora.TheoraInfo);
  // The stream state is set up only once the Theora stream was found.
  if (StreamFound) oggApi.ogg_stream_clear(&theora.StreamState);
  if (theora.DecoderCtx) theoraApi.th_decode_free(theora.DecoderCtx);
  oggApi.ogg_sync_clear(&theora.SyncState);
  if (!theora.Memory.Memory) file_Close(theora.File_);
  // The private data is freed last, because the steps above still read it through theora.
  zgl_FreeMem(Stream._private.Data);
}

bool theora_Open(zglTVideoStream& Stream) {
  zglTTheoraData& theora = TheoraOf(Stream);
  theora.Time = 0;
  oggApi.ogg_sync_init(&theora.SyncState);
  th_comment comment;
  theoraApi.th_comment_init(&comment);
  theoraApi.th_info_init(&theora.TheoraInfo);
  th_setup_info* setup = nullptr;
  bool found = false;
  bool ok = ReadHeaders(theora, comment, setup, found);
  // theora_ConvertFrame reads the chroma planes at half the rows and columns, which fits only
  // 4:2:0.
  if (ok && theora.TheoraInfo.pixel_fmt != TH_PF_420) {
    log_Add("Theora: Pixel format is not supported(YUV 4:2:0 is needed)");
    ok = false;
  }
  if (ok && !HeadersFit(theora.TheoraInfo)) {
    log_Add("Theora: Frame size is not supported");
    ok = false;
  }
  if (ok && !(theora.DecoderCtx = theoraApi.th_decode_alloc(&theora.TheoraInfo, setup))) {
    log_Add("Theora: Cannot set up the decoder");
    ok = false;
  }
  if (ok) {
    const th_info& info = theora.TheoraInfo;
    Stream.Info.Width = static_cast<uint16_t>(info.pic_width);
    Stream.Info.Height = static_cast<uint16_t>(info.pic_height);
    Stream.Info.FrameRate = static_cast<float>(info.fps_numerator) / static_cast<float>(info.fps_denominator);
    // The count comes from a granule position of the file; kept where Frames + 1 still counts.
    Stream.Info.Frames = static_cast<int32_t>(std::min<int64_t>(CountFrames(theora), INT32_MAX - 1));
    // For example, Frames 249 at 25 frames per second gives 250 / 25 × 1000 = 10000 ms.
    Stream.Info.Duration = (Stream.Info.Frames + 1) / Stream.Info.FrameRate * 1000.0;
    // CountFrames left the source near its end, so the sync layer, the stream and the source
    // position go back to the start for decoding.
    oggApi.ogg_sync_reset(&theora.SyncState);
    oggApi.ogg_stream_reset(&theora.StreamState);
    buffer_Seek(theora, 0, FSM_SET);
  }
  // The setup and comment serve only the opening, and are freed on success and failure alike.
  theoraApi.th_setup_free(setup);
  theoraApi.th_comment_clear(&comment);
  if (!ok) ReleaseTheora(Stream, found);
  return ok;
}

// Moves every complete page from the sync layer into the Theora stream.
void QueuePages(zglTTheoraData& Theora) {
  ogg_page page;
  while (oggApi.ogg_sync_pageout(&Theora.SyncState, &page) > 0)
    oggApi.ogg_stream_pagein(&Theora.StreamState, &page);
}

uint8_t Clamp13(int32_t Value) {
  if (Value < 0) Value = 0;
  // Values carry 13 fraction bits; 2088960 is 255 × 8192, so the shift gives 0 to 255.
  if (Value > 2088960) Value = 2088960;
  return static_cast<uint8_t>(Value >> 13);
}

void ConvertAndShow(zglTTheoraData& Theora, void* Data) {
  th_ycbcr_buffer frame;
  // Takes the frame the decoder decoded last.
  theoraApi.th_decode_ycbcr_out(Theora.DecoderCtx, frame);
  theora_ConvertFrame(frame, Theora.TheoraInfo, Data);
}

// The frame of the first page of the Theora stream that starts at or after Offset with a known
// granule position; -1 when there is none before the end.
int64_t FrameAt(zglTTheoraData& Theora, uint32_t Offset, ogg_int64_t& Granule) {
  // The sync layer is emptied so that pages are found from the new offset on; pageseek skips up to
  // the next page boundary.
  oggApi.ogg_sync_reset(&Theora.SyncState);
  buffer_Seek(Theora, static_cast<int32_t>(Offset), FSM_SET);
  ogg_page page;
  while (buffer_ReadData(Theora, kTheoraReadSize) > 0) {
    long result;
    while ((result = oggApi.ogg_sync_pageseek(&Theora.SyncState, &page)) != 0) {
      if (result < 0 || oggApi.ogg_page_serialno(&page) != Theora.StreamState.serialno) continue;
      Granule = oggApi.ogg_page_granulepos(&page);
      if (Granule >= 0) return theoraApi.th_granule_frame(Theora.DecoderCtx, Granule);
    }
  }
  return -1;
}

// Bisects the source for a page whose keyframe lies a little before Target (fewer than
// SEEK_ACCEPT_FRAMES frames) and answers its offset; 0 (the start) when none is found.
uint32_t theora_SeekToFrame(zglTTheoraData& Theora, int64_t Target) {
  const int shift = Theora.TheoraInfo.keyframe_granule_shift;
  // A page at or past the target, or no page at all, moves the upper bound down; an earlier one is
  // kept as best and moves the lower bound up.
  uint32_t low = 0, high = SourceSize(Theora), best = 0;
  for (int32_t probe = 0; probe < SEEK_PROBES && low < high; ++probe) {
    const uint32_t middle = low + (high - low) / 2;
    ogg_int64_t granule = -1;
    const int64_t frame = FrameAt(Theora, middle, granule);
    if (frame < 0 || frame >= Target) {
      high = middle;
      continue;
    }
    // The upper bits of a granule position hold the keyframe's frame: with a shift of 6, (100 <<
    // 6) | 5 is keyframe 100.
    const int64_t keyframe = granule >> shift;
    best = middle;
    if (Target - keyframe < SEEK_ACCEPT_FRAMES) break;
    low = middle + 1;
  }
  return best;
}

}  // namespace

void theora_ConvertFrame(const th_ycbcr_buffer Frame, const th_info& Info, void* Data) {
  const uint32_t width = Info.pic_width, height = Info.pic_height;
  auto* out = static_cast<uint8_t*>(Data);
  for (uint32_t y = 0; y < height; ++y) {
    const uint32_t row = Info.pic_y + y;
    const uint8_t* luma = Frame[0].data + static_cast<ptrdiff_t>(row) * Frame[0].stride;
    // Chroma rows and columns are halved, giving one chroma sample for each 2 × 2 block of luma.
    const uint8_t* cbRow = Frame[1].data + static_cast<ptrdiff_t>(row / 2) * Frame[1].stride;
    const uint8_t* crRow = Frame[2].data + static_cast<ptrdiff_t>(row / 2) * Frame[2].stride;
    // Output rows run bottom-up: picture row 0 goes to the last row of Data.
    uint8_t* pixel = out + static_cast<size_t>(height - 1 - y) * width * 4;
    for (uint32_t x = 0; x < width; ++x, pixel += 4) {
      const uint32_t column = Info.pic_x + x;
      // Fixed point with 13 fraction bits; 152560 is 16 × 9535, so luminance is 9535 × (Y − 16).
      const int32_t luminance = 9535 * luma[column] - 152560;
      const int32_t cb = cbRow[column / 2] - 128;
      const int32_t cr = crRow[column / 2] - 128;
      pixel[0] = Clamp13(luminance + 13074 * cr);
      pixel[1] = Clamp13(luminance - 6660 * cr - 3203 * cb);
      // pixel[3] is never written, so alpha keeps what Data held, which is 255 after
      // video_OpenFile fills it.
      pixel[2] = Clamp13(luminance + 16531 * cb);
    }
  }
}

int32_t theora_Update(zglTTheoraData& Theora, double Milliseconds, void* Data, uint16_t, uint16_t) {
  int32_t decoded = 0;
  while (true) {
    // The last frame decoded is already past the asked time, so it stays on show and nothing more
    // is decoded.
    if (Theora.Time > Milliseconds) return decoded;
    ogg_packet packet;
    while (oggApi.ogg_stream_packetout(&Theora.StreamState, &packet) > 0) {
      ogg_int64_t granule = 0;
      // Packets the decoder rejects are skipped and not counted.
      if (theoraApi.th_decode_packetin(Theora.DecoderCtx, &packet, &granule) < 0) continue;
      ++decoded;
      Theora.Time = theoraApi.th_granule_time(Theora.DecoderCtx, granule) * 1000;
      // Frames before the target are decoded but not converted; only the first whose time passes
      // Milliseconds is turned into pixels.
      if (Theora.Time > Milliseconds) {
        ConvertAndShow(Theora, Data);
        return decoded;
      }
    }
    if (buffer_ReadData(Theora, kTheoraReadSize) == 0) {
      // The end of the data: the last frame decoded is the one that stays on show.
      if (decoded > 0) ConvertAndShow(Theora, Data);
      return decoded;
    }
    QueuePages(Theora);
  }
}

bool theora_DecoderOpen(zglTVideoStream& Stream, const std::string& FileName) {
  if (!theoraInit) return false;
  if (!Stream._private.Data) zgl_GetMem(Stream._private.Data, sizeof(zglTTheoraData));
  zglTTheoraData& theora = TheoraOf(Stream);
  if (!file_Open(theora.File_, FileName, FOM_OPENR)) {
    // A failed file open frees the private data at once; theora_Open does the same through
    // ReleaseTheora on its own failures.
    zgl_FreeMem(Stream._private.Data);
    return false;
  }
  return theora_Open(Stream);
}

bool theora_DecoderOpenMem(zglTVideoStream& Stream, const zglTMemory& Memory) {
  if (!theoraInit) return false;
  if (!Stream._private.Data) zgl_GetMem(Stream._private.Data, sizeof(zglTTheoraData));
  // The block's pointer, size and position are taken by value, so reads advance this record's
  // Position, not the caller's.
  TheoraOf(Stream).Memory = Memory;
  return theora_Open(Stream);
}

void theora_DecoderUpdate(zglTVideoStream& Stream, double, void*& Data) {
  // The decoder targets Stream.Time, which video_Advance has already moved on, and the step passed
  // in goes unused; Frame grows by the number of frames decoded.
  Stream.Frame += theora_Update(TheoraOf(Stream), Stream.Time, Data, Stream.Info.Width, Stream.Info.Height);
}

void theora_DecoderSeek(zglTVideoStream& Stream, double Milliseconds) {
  zglTTheoraData& theora = TheoraOf(Stream);
  // For example, 2500 ms at 25 frames per second targets frame 62.
  const auto target = static_cast<int64_t>(Milliseconds / 1000 * Stream.Info.FrameRate);
  const uint32_t offset = theora_SeekToFrame(theora, target);
  ogg_int64_t granule = -1;
  // Offset 0 means no page was found before the target, so decoding starts over from the first
  // byte.
  const int64_t frame = offset > 0 ? FrameAt(theora, offset, granule) : -1;
  // Decoding resumes at the page found; the decoder learns where it stands in the stream.
  oggApi.ogg_sync_reset(&theora.SyncState);
  oggApi.ogg_stream_reset(&theora.StreamState);
  buffer_Seek(theora, static_cast<int32_t>(offset), FSM_SET);
  if (frame >= 0) {
    // The decoder is told the granule position of the page found, so the frames after it get the
    // right numbers; Frame starts at that page's frame.
    theoraApi.th_decode_ctl(theora.DecoderCtx, TH_DECCTL_SET_GRANPOS, &granule, sizeof(granule));
    theora.Time = 0;
    Stream.Frame = static_cast<int32_t>(frame);
  } else {
    theora_DecoderLoop(Stream);
    Stream.Frame = -1;
  }
  Stream.Time = Milliseconds;
  // Decodes forward from the resume point up to Milliseconds.
  Stream.Frame += theora_Update(theora, Milliseconds, Stream.Data, Stream.Info.Width, Stream.Info.Height);
}

void theora_DecoderLoop(zglTVideoStream& Stream) {
  zglTTheoraData& theora = TheoraOf(Stream);
  theora.Time = 0;
  oggApi.ogg_sync_reset(&theora.SyncState);
  oggApi.ogg_stream_reset(&theora.StreamState);
  const th_info& info = theora.TheoraInfo;
  // Streams of version 3.2.0 restart from granule position 0, and all others from 1.
  const bool version320 = info.version_major == 3 && info.version_minor == 2 && info.version_subminor == 0;
  ogg_int64_t granule = version320 ? 0 : 1;
  theoraApi.th_decode_ctl(theora.DecoderCtx, TH_DECCTL_SET_GRANPOS, &granule, sizeof(granule));
  buffer_Seek(theora, 0, FSM_SET);
}

void theora_DecoderClose(zglTVideoStream& Stream) {
  // A stream with private data is open, so its Theora stream was found.
  if (Stream._private.Data) ReleaseTheora(Stream, true);
}

void theora_Register() {
  // Registered under both extensions, OGV first.
  zgl_Reg(VIDEO_FORMAT_DECODER, &theoraDecoderOGV);
  zgl_Reg(VIDEO_FORMAT_DECODER, &theoraDecoderOGG);
}

}  // namespace zgl

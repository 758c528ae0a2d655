// The OGG stream decoder on real files and, for damaged data, behind a fake of libvorbisfile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/zgl_main.h"
#include "engine/zgl_sound_ogg.h"
#include "engine/zgl_vorbis_headers.h"
#include "tests/engine/sound_support.h"
#include "tools/lib/damaged_media.h"
#include "tools/lib/ogg_pages.h"

namespace zgl {
namespace {

class ZglSoundOgg_Decoder : public sound_testing::SoundTest {};

TEST_F(ZglSoundOgg_Decoder, OpensReadsLoopsAndClosesOnce) {
  const std::string name =
      dir.write("m.ogg", sound_testing::EncodeVorbis(sound_testing::Tone(440, 30000, 22050, 2), 2, 22050));
  zglTSoundStream stream;
  ASSERT_TRUE(ogg_DecoderOpen(stream, name));
  EXPECT_EQ(stream.Bits, 16u);
  EXPECT_EQ(stream.Channels, 2u);
  EXPECT_EQ(stream.Frequency, 22050u);
  EXPECT_EQ(stream.BufferSize, 65536u);
  EXPECT_NEAR(stream.Duration, 30000 * 1000.0 / 22050, 1e-6);
  uint32_t total = 0;
  bool end = false;
  while (!end) total += ogg_DecoderRead(stream, stream.Buffer, stream.BufferSize, end);
  EXPECT_EQ(total, 30000u * 4);
  ogg_DecoderLoop(stream);
  end = false;
  EXPECT_EQ(ogg_DecoderRead(stream, stream.Buffer, 4000, end), 4000u);
  ogg_DecoderSeek(stream, 1000);
  EXPECT_EQ(ogg_DecoderRead(stream, stream.Buffer, stream.BufferSize, end), (30000u - 22050u) * 4);
  ogg_DecoderClose(stream);
  ogg_DecoderClose(stream);  // a second close does nothing
  EXPECT_EQ(stream._file, FILE_ERROR);
  zgl_FreeMem(stream.Buffer);
  zgl_FreeMem(stream._data);
}

TEST_F(ZglSoundOgg_Decoder, FailedOpenGivesBackEverything) {
  zglTSoundStream stream;
  EXPECT_FALSE(ogg_DecoderOpen(stream, dir.write("bad.ogg", std::string(9000, 'z'))));
  EXPECT_EQ(stream._data, nullptr);
  EXPECT_EQ(stream.Buffer, nullptr);
  EXPECT_EQ(stream._file, FILE_ERROR);
  EXPECT_FALSE(ogg_DecoderOpen(stream, dir.file("missing.ogg")));
}

TEST_F(ZglSoundOgg_Decoder, NegativeReadEndsTheData) {
  const zglTVorbisFileApi real = vorbisApi;
  static int calls;
  calls = 0;
  vorbisApi.ov_read = [](OggVorbis_File*, char*, int length, int, int, int, int*) -> long {
    return ++calls == 1 ? std::min(length, 100) : OV_HOLE;
  };
  zglTSoundStream stream;
  zgl_GetMem(stream._data, sizeof(zglTOggStream));
  vorbis_info info{};
  static_cast<zglTOggStream*>(stream._data)->vi = &info;
  char buffer[1000];
  bool end = false;
  EXPECT_EQ(ogg_DecoderRead(stream, buffer, sizeof(buffer), end), 100u);
  EXPECT_TRUE(end);
  zgl_FreeMem(stream._data);
  vorbisApi = real;
}

// What a fake ov_open_callbacks saw of the sound: its initial bytes and then everything the data
// source gave, and the first bytes after seeking the source back to offset 0.
struct SeenByDecoder {
  static inline std::string bytes;
  static inline std::string afterRewind;
  static int Open(void* Source, OggVorbis_File*, const char* Initial, long InitialBytes,
                  ov_callbacks Callbacks) {
    bytes.assign(Initial ? Initial : "", Initial ? static_cast<size_t>(InitialBytes) : 0);
    char buffer[1000];
    for (size_t got; (got = Callbacks.read_func(buffer, 1, sizeof(buffer), Source)) > 0;)
      bytes.append(buffer, got);
    Callbacks.seek_func(Source, 0, SEEK_SET);
    afterRewind.assign(4, '\0');
    afterRewind.resize(Callbacks.read_func(afterRewind.data(), 1, 4, Source));
    return OV_ENOTVORBIS;
  }
};

// The memory readers hand the decoder each byte of the sound once, counted from the sound's first
// byte: handing the whole block as initial data while the source still started at it made the
// library read the file twice, and a damaged file then never ended.
TEST_F(ZglSoundOgg_Decoder, MemoryReadersHandEveryByteOverOnce) {
  const std::string sound = sound_testing::EncodeVorbis(sound_testing::Tone(440, 4000, 22050), 1, 22050);
  std::string block = "other" + sound;
  const zglTMemory memory{block.data(), static_cast<uint32_t>(block.size()), 5};
  const zglTVorbisFileApi real = vorbisApi;
  vorbisApi.ov_open_callbacks = SeenByDecoder::Open;

  void* data = nullptr;
  uint32_t size = 0, format = 0, frequency = 0;
  ogg_LoadFromMemory(memory, data, size, format, frequency);
  EXPECT_EQ(data, nullptr);
  EXPECT_TRUE(SeenByDecoder::bytes == sound)
      << SeenByDecoder::bytes.size() << " bytes seen of " << sound.size();
  EXPECT_EQ(SeenByDecoder::afterRewind, "OggS");

  zglTSoundStream stream;
  EXPECT_FALSE(ogg_DecoderOpenMem(stream, memory));
  EXPECT_TRUE(SeenByDecoder::bytes == sound)
      << SeenByDecoder::bytes.size() << " bytes seen of " << sound.size();
  EXPECT_EQ(SeenByDecoder::afterRewind, "OggS");
  vorbisApi = real;

  // With the real library both decode the sound that starts inside the block.
  ogg_LoadFromMemory(memory, data, size, format, frequency);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(size, 4000u * 2);
  zgl_FreeMem(data);
  ASSERT_TRUE(ogg_DecoderOpenMem(stream, memory));
  uint32_t total = 0;
  bool end = false;
  while (!end) total += ogg_DecoderRead(stream, stream.Buffer, stream.BufferSize, end);
  EXPECT_EQ(total, 4000u * 2);
  ogg_DecoderClose(stream);
  zgl_FreeMem(stream.Buffer);
  zgl_FreeMem(stream._data);
}

// The sample count comes from the last page's granule position: a count whose bytes pass the
// sound's 32-bit size is refused (it was cut to a few bytes), and a count larger than what the
// stream holds gives what it holds, read in pieces rather than allocated up front.
TEST_F(ZglSoundOgg_Decoder, SampleCountFromTheLastPageIsOnlyAClaim) {
  // Several pages of sound, so that the first of them still tells where the sound starts.
  const std::string sound = sound_testing::EncodeVorbis(tools::Noise(30000, 2), 2, 22050);
  const uint32_t soundBytes = 30000 * 4;
  struct Case {
    int64_t lastGranule;
    bool loads;
  };
  for (const Case& c : {Case{(int64_t{1} << 30) + 3, false}, Case{int64_t{1} << 40, false},
                        Case{INT64_MAX, false}, Case{900'000'000, true}, Case{30'000, true}}) {
    std::string damaged = tools::WithLastGranule(sound, c.lastGranule);
    const zglTMemory memory{damaged.data(), static_cast<uint32_t>(damaged.size()), 0};
    void* data = nullptr;
    uint32_t size = 0, format = 0, frequency = 0;
    const size_t linesBefore = LogLines().size();
    ogg_LoadFromMemory(memory, data, size, format, frequency);
    EXPECT_EQ(data != nullptr, c.loads) << c.lastGranule;
    if (data) {
      // What the stream holds: without a true last granule its last block is not cut short.
      EXPECT_GE(size, soundBytes) << c.lastGranule;
      EXPECT_LE(size, soundBytes + 2048 * 4) << c.lastGranule;
      // Fewer samples than claimed is a fault of the file, and the log tells it.
      const std::vector<std::string> lines = LogLines();
      const std::string shortfall =
          "Ogg: decoded " + std::to_string(size / 4) + " of " + std::to_string(c.lastGranule) + " samples";
      EXPECT_EQ(lines.size() > linesBefore && lines.back() == shortfall, c.lastGranule != 30'000)
          << c.lastGranule;
    }
    zgl_FreeMem(data);
  }
}

// ---- codebooks whose lengths do not fill their tree ----

// Vorbis bit packing, least significant bit first.
class BitWriter {
 public:
  void Put(uint32_t Value, int Bits) {
    for (int i = 0; i < Bits; ++i, ++bits_) {
      if (bits_ % 8 == 0) bytes_.push_back('\0');
      if ((Value >> i) & 1u) bytes_.back() = static_cast<char>(bytes_.back() | (1 << (bits_ % 8)));
    }
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
  size_t bits_ = 0;
};

// A one-dimensional codebook with these codeword lengths (0: the entry is unused), written entry
// by entry (sparse when an entry is unused) or, when Ordered, as runs of growing lengths.
struct Codebook {
  std::vector<int> lengths;
  bool ordered = false;
  int dimensions = 1;
  void Write(BitWriter& Out) const {
    Out.Put(0x564342, 24);
    Out.Put(static_cast<uint32_t>(dimensions), 16);
    Out.Put(static_cast<uint32_t>(lengths.size()), 24);
    Out.Put(ordered ? 1 : 0, 1);
    if (ordered) {
      Out.Put(static_cast<uint32_t>(lengths.front() - 1), 5);
      size_t at = 0;
      for (int length = lengths.front(); at < lengths.size(); ++length) {
        uint32_t run = 0;
        while (at + run < lengths.size() && lengths[at + run] == length) ++run;
        int width = 0;
        for (size_t left = lengths.size() - at; left != 0; left >>= 1) ++width;
        Out.Put(run, width);
        at += run;
      }
    } else {
      const bool sparse = std::find(lengths.begin(), lengths.end(), 0) != lengths.end();
      Out.Put(sparse ? 1 : 0, 1);
      for (int length : lengths) {
        if (sparse) Out.Put(length > 0 ? 1 : 0, 1);
        if (length > 0) Out.Put(static_cast<uint32_t>(length - 1), 5);
      }
    }
    Out.Put(0, 4);  // no value lookup
  }
};

// An Ogg stream whose setup header holds a good book and then Book (the check reads no further
// than the books, so nothing else of a setup header is needed).
std::string FileWithCodebook(const Codebook& Book) {
  BitWriter setup;
  for (char c : std::string("\x05vorbis", 7)) setup.Put(static_cast<uint8_t>(c), 8);
  setup.Put(1, 8);  // two books
  Codebook{{1, 2, 3, 3}}.Write(setup);
  Book.Write(setup);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 77);
  std::string out;
  std::string packets[] = {std::string("\x01vorbis", 7) + std::string(23, '\0'), std::string("\x03vorbis", 7),
                           setup.Bytes()};
  for (int i = 0; i < 3; ++i) {
    ogg_packet packet{};
    packet.packet = reinterpret_cast<unsigned char*>(packets[i].data());
    packet.bytes = static_cast<long>(packets[i].size());
    packet.b_o_s = i == 0;
    packet.packetno = i;
    ogg_stream_packetin(&stream, &packet);
  }
  tools::AppendOggPages(stream, out, true);
  ogg_stream_clear(&stream);
  return out;
}

bool Decodable(const std::string& File) {
  size_t at = 0;
  return vorbis_HeadersDecodable([&](void* Buffer, uint32_t Bytes) {
    const size_t count = std::min<size_t>(Bytes, File.size() - at);
    File.copy(static_cast<char*>(Buffer), count, at);
    at += count;
    return static_cast<uint32_t>(count);
  });
}

// libvorbis sets its decoder up only when every book's codeword lengths fill their prefix tree
// exactly; a book with too few or too many codewords fails the set-up, and the next read then set
// the decoder up again with that book emptied and divided by its zero dimensions. The header check
// refuses what libvorbis refuses and takes what it takes: a book with no codeword, and one
// codeword of length 1.
TEST_F(ZglSoundOgg_Decoder, CodebookLengthsMustFillTheirTree) {
  struct Case {
    const char* name;
    Codebook book;
    bool decodable;
  };
  const Case cases[] = {
      {"complete", {{2, 1, 3, 3}}, true},
      {"complete with unused entries", {{0, 1, 0, 2, 2}}, true},
      {"complete, ordered", {{1, 2, 3, 4, 4}, true}, true},
      {"one codeword of length 1", {{1}}, true},
      {"one used entry of length 1", {{0, 1, 0}}, true},
      {"no codeword", {{0, 0}}, true},
      {"incomplete", {{1, 2}}, false},
      {"incomplete, sparse", {{0, 1, 2, 0, 3}}, false},
      {"incomplete, ordered", {{1, 2, 3}, true}, false},
      {"over-full", {{1, 1, 1}}, false},
      {"over-full, ordered", {{1, 2, 2, 2}, true}, false},
      {"one codeword of length 2", {{2}}, false},
      {"one codeword of length 32", {{0, 32}}, false},
      {"no dimensions", {{1, 1}, false, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Decodable(FileWithCodebook(c.book)), c.decodable) << c.name;
}

// Files whose setup header declares a codebook libvorbis cannot decode are refused before
// libvorbisfile opens them, by the loader and by the stream, and the log says why. A book of zero
// dimensions was taken by libvorbis, which then divided by that count while decoding (or never
// ended reading the header). A one-byte change inside a page, its checksum made anew, left a book
// incomplete: the decoder's set-up failed, and the next read set it up again with the book emptied
// and divided by zero.
TEST_F(ZglSoundOgg_Decoder, UndecodableCodebookIsRefusedBeforeDecoding) {
  const std::string tone = sound_testing::EncodeVorbis(sound_testing::Tone(440, 3000, 22050), 1, 22050);
  struct Case {
    const char* name;
    std::string file;
  };
  const Case cases[] = {{"codebook without dimensions", tools::WithFlatFirstCodebook(tone)},
                        {"incomplete codebook", tools::ToneWithIncompleteCodebook()}};
  const zglTVorbisFileApi real = vorbisApi;
  static int opens;
  opens = 0;
  vorbisApi.ov_open_callbacks = [](void*, OggVorbis_File*, const char*, long, ov_callbacks) {
    ++opens;
    return OV_ENOTVORBIS;
  };
  for (const Case& c : cases) {
    std::string damaged = c.file;
    const zglTMemory memory{damaged.data(), static_cast<uint32_t>(damaged.size()), 0};
    void* data = nullptr;
    uint32_t size = 0, format = 0, frequency = 0;
    ogg_LoadFromMemory(memory, data, size, format, frequency);
    EXPECT_EQ(data, nullptr) << c.name;
    zglTSoundStream stream;
    EXPECT_FALSE(ogg_DecoderOpenMem(stream, memory)) << c.name;
    EXPECT_FALSE(ogg_DecoderOpen(stream, dir.write("damaged.ogg", damaged))) << c.name;
    EXPECT_EQ(stream._file, FILE_ERROR) << c.name;
    EXPECT_EQ(stream._data, nullptr) << c.name;
  }
  vorbisApi = real;
  EXPECT_EQ(opens, 0);
  EXPECT_EQ(LogLines(), std::vector<std::string>(3 * std::size(cases),
                                                 "Ogg: a codebook of the Vorbis stream cannot be decoded"));
}

// ---- failures of the decoder ----

std::string ToneFile() {
  return sound_testing::EncodeVorbis(sound_testing::Tone(440, 30000, 22050), 1, 22050);
}

// Reads a stream to its end; the bytes read.
std::string ReadAll(zglTSoundStream& Stream) {
  std::string pcm;
  bool end = false;
  while (!end) {
    const uint32_t read = ogg_DecoderRead(Stream, Stream.Buffer, Stream.BufferSize, end);
    pcm.append(static_cast<const char*>(Stream.Buffer), read);
  }
  return pcm;
}

void FreeStream(zglTSoundStream& Stream) {
  ogg_DecoderClose(Stream);
  zgl_FreeMem(Stream.Buffer);
  zgl_FreeMem(Stream._data);
}

// The seek to the first sample sets the decoder up; when it fails the open fails, for the next
// read would set the decoder up again over what the failure left.
TEST_F(ZglSoundOgg_Decoder, FailedSetUpFailsTheOpen) {
  const std::string name = dir.write("tone.ogg", ToneFile());
  const zglTVorbisFileApi real = vorbisApi;
  vorbisApi.ov_pcm_seek = [](OggVorbis_File*, ogg_int64_t) { return OV_EBADLINK; };
  void* data = nullptr;
  uint32_t size = 0, format = 0, frequency = 0;
  ogg_LoadFromFile(name, data, size, format, frequency);
  EXPECT_EQ(data, nullptr);
  zglTSoundStream stream;
  EXPECT_FALSE(ogg_DecoderOpen(stream, name));
  EXPECT_EQ(stream._file, FILE_ERROR);
  EXPECT_EQ(stream._data, nullptr);
  EXPECT_EQ(stream.Buffer, nullptr);
  vorbisApi = real;
  EXPECT_EQ(LogLines(), std::vector<std::string>(2, "Ogg: cannot set up the decoder (error -137)"));
}

// A libvorbisfile that refuses to read and to seek, and counts the calls.
struct RefusingLibrary {
  static inline int calls = 0;
  static long Read(OggVorbis_File*, char*, int, int, int, int, int*) {
    ++calls;
    return OV_EBADLINK;
  }
  static int PcmSeek(OggVorbis_File*, ogg_int64_t) {
    ++calls;
    return OV_EBADLINK;
  }
  static int TimeSeek(OggVorbis_File*, double) {
    ++calls;
    return OV_EINVAL;
  }
};

// What libvorbisfile refuses while a stream plays ends that stream: the decoder is closed on the
// spot and the library is not called for it again (called again, it would set itself up anew over
// what the failure left, and a damaged book then divided by zero). The stream reads as ended.
TEST_F(ZglSoundOgg_Decoder, RefusalWhilePlayingEndsTheStream) {
  struct Case {
    const char* failing;
    void (*fail)(zglTSoundStream&);
    const char* line;
  };
  const Case cases[] = {
      {"read",
       [](zglTSoundStream& s) {
         bool end = false;
         EXPECT_EQ(ogg_DecoderRead(s, s.Buffer, s.BufferSize, end), 0u);
         EXPECT_TRUE(end);
       },
       "Ogg: cannot decode the stream, it ends (error -137)"},
      {"loop", ogg_DecoderLoop, "Ogg: cannot start the stream over, it ends (error -137)"},
      {"seek", [](zglTSoundStream& s) { ogg_DecoderSeek(s, 500); },
       "Ogg: cannot seek the stream, it ends (error -131)"},
  };
  const std::string name = dir.write("tone.ogg", ToneFile());
  for (const Case& c : cases) {
    zglTSoundStream stream;
    ASSERT_TRUE(ogg_DecoderOpen(stream, name));
    const zglTVorbisFileApi real = vorbisApi;
    vorbisApi.ov_read = RefusingLibrary::Read;
    vorbisApi.ov_pcm_seek = RefusingLibrary::PcmSeek;
    vorbisApi.ov_time_seek = RefusingLibrary::TimeSeek;
    RefusingLibrary::calls = 0;
    c.fail(stream);
    EXPECT_EQ(RefusingLibrary::calls, 1) << c.failing;
    // Everything after the failure leaves the library alone.
    ogg_DecoderLoop(stream);
    ogg_DecoderSeek(stream, 100);
    bool end = false;
    EXPECT_EQ(ogg_DecoderRead(stream, stream.Buffer, stream.BufferSize, end), 0u) << c.failing;
    EXPECT_TRUE(end) << c.failing;
    EXPECT_EQ(RefusingLibrary::calls, 1) << c.failing;
    vorbisApi = real;
    EXPECT_EQ(stream._file, FILE_ERROR) << c.failing;  // closed with the decoder
    EXPECT_TRUE(LogHas(c.line)) << c.failing;
    FreeStream(stream);
  }
}

// ---- chained files ----

sound_testing::Link Mono(int Samples, int Rate, double Hz = 440) {
  return {sound_testing::Tone(Hz, Samples, Rate), 1, Rate};
}
sound_testing::Link Stereo(int Samples, int Rate) {
  return {sound_testing::Tone(300, Samples, Rate, 2), 2, Rate};
}

// The whole sound in 16-bit PCM; empty when the loader refused it.
std::string LoadWhole(const std::string& Ogg) {
  const zglTMemory memory{const_cast<char*>(Ogg.data()), static_cast<uint32_t>(Ogg.size()), 0};
  void* data = nullptr;
  uint32_t size = 0, format = 0, frequency = 0;
  ogg_LoadFromMemory(memory, data, size, format, frequency);
  std::string pcm(static_cast<const char*>(data), data ? size : 0);
  zgl_FreeMem(data);
  return pcm;
}

class ZglSoundOgg_Chains : public sound_testing::SoundTest {};

// A chained file loads whole, from its first link on, and so does its stream: both give the links
// decoded one by one. (The loader read from the second link on: libvorbisfile leaves an opened
// chain there.)
TEST_F(ZglSoundOgg_Chains, LoadAndStreamEveryLink) {
  const std::vector<std::vector<sound_testing::Link>> chains = {
      {Mono(2205, 22050), Mono(22050, 22050, 660)},
      {Mono(2205, 22050), Mono(11025, 22050, 550), Mono(22050, 22050, 660)},
      {Stereo(4410, 44100), Stereo(44100, 44100)},
  };
  for (const auto& links : chains) {
    std::string expected;
    size_t frames = 0;
    for (const sound_testing::Link& link : links) {
      expected += LoadWhole(sound_testing::EncodeVorbis(link.pcm, link.channels, link.rate));
      frames += link.pcm.size() / link.channels;
    }
    const std::string chain = sound_testing::EncodeChain(links);
    const std::string whole = LoadWhole(chain);
    EXPECT_EQ(whole.size(), expected.size()) << links.size() << " links";
    EXPECT_TRUE(whole == expected) << links.size() << " links";
    zglTSoundStream stream;
    ASSERT_TRUE(ogg_DecoderOpen(stream, dir.write("chain.ogg", chain)));
    EXPECT_NEAR(stream.Duration, frames * 1000.0 / links[0].rate, 1e-6);
    EXPECT_TRUE(ReadAll(stream) == expected) << links.size() << " links";
    FreeStream(stream);
  }
  EXPECT_EQ(LogLines(), std::vector<std::string>{});  // each read gave every sample its file claims
}

// The engine labels a sound, and every buffer of a stream, with one format: a chain whose links
// differ in channels or rate is refused by the loader and by the stream, and the log says why.
TEST_F(ZglSoundOgg_Chains, LinksOfAnotherFormatAreRefused) {
  const std::vector<std::vector<sound_testing::Link>> chains = {
      {Mono(2205, 22050), Stereo(4800, 48000)},
      {Mono(2205, 22050), Mono(4410, 44100)},
      {Mono(2205, 22050), Stereo(2205, 22050)},
      {Mono(2205, 22050), Mono(2205, 22050), Mono(2205, 44100)},
  };
  for (size_t i = 0; i < chains.size(); ++i) {
    const std::string chain = sound_testing::EncodeChain(chains[i]);
    EXPECT_EQ(LoadWhole(chain), "") << "chain " << i;
    zglTSoundStream stream;
    EXPECT_FALSE(ogg_DecoderOpen(stream, dir.write("chain.ogg", chain))) << "chain " << i;
    EXPECT_EQ(stream._file, FILE_ERROR);
    EXPECT_EQ(stream._data, nullptr);
    EXPECT_EQ(stream.Buffer, nullptr);
  }
  EXPECT_EQ(LogLines(),
            std::vector<std::string>(2 * chains.size(),
                                     "Ogg: the links of a chained file differ in channels or rate"));
}

}  // namespace
}  // namespace zgl

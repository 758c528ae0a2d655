#include "engine/zgl_vorbis_headers.h"

#include <cstring>
#include <map>
#include <vector>

#include "engine/zgl_lib_ogg.h"

namespace zgl {

namespace {

constexpr uint32_t kVorbisHeaderReadSize = 65536;
constexpr int SETUP_PACKET = 2;  // identification, comment, setup
constexpr uint32_t CODEBOOK_SYNC = 0x564342;

// The Vorbis bit packing: least significant bit first.
class BitReader {
 public:
  BitReader(const unsigned char* Data, long Bytes) : data_(Data), bits_(static_cast<uint64_t>(Bytes) * 8) {}
  bool Has(uint64_t Bits) const { return Bits <= bits_ - position_; }
  // 0 once the data are used up (callers test Has before what must be there).
  uint32_t Read(int Bits) {
    uint32_t value = 0;
    for (int i = 0; i < Bits; ++i, ++position_) {
      if (position_ >= bits_) return value;
      value |= static_cast<uint32_t>((data_[position_ / 8] >> (position_ % 8)) & 1u) << i;
    }
    return value;
  }
  void Skip(uint64_t Bits) { position_ = Bits > bits_ - position_ ? bits_ : position_ + Bits; }

 private:
  const unsigned char* data_;
  uint64_t bits_;
  uint64_t position_ = 0;
};

int BitsFor(uint32_t Value) {
  int bits = 0;
  for (; Value != 0; Value >>= 1) ++bits;
  return bits;
}

// The largest V with V^Dimensions <= Entries (Dimensions >= 1): the values of a lattice book.
uint64_t LatticeValues(uint32_t Entries, uint32_t Dimensions) {
  uint64_t low = 0, high = Entries;
  while (low < high) {
    const uint64_t middle = (low + high + 1) / 2;
    uint64_t power = 1;
    for (uint32_t d = 0; d < Dimensions && power <= Entries; ++d) power *= middle;
    if (power <= Entries)
      low = middle;
    else
      high = middle - 1;
  }
  return low;
}

enum class Verdict { kDecodable, kRefused, kUnknown };

// The codeword lengths of a book, summed as a prefix tree: each used codeword of length L takes
// 2^(32 - L) of the 2^32 leaves a tree of 32 levels has.
class CodeTree {
 public:
  void Add(uint32_t Length, uint64_t Count = 1) {
    leaves_ += Count << (32 - Length);
    used_ += Count;
  }
  // libvorbis builds a book's decoding tree only when its lengths fill the tree exactly: a tree
  // with too many codewords cannot be built, and one with too few leaves codes that decode to
  // nothing, so it refuses the book and the decoder's set-up fails. It accepts a book with no
  // codeword at all, and the one-codeword book whose codeword has length 1 (half the tree).
  bool Complete() const {
    constexpr uint64_t FULL = uint64_t{1} << 32;
    return used_ == 0 || leaves_ == FULL || (used_ == 1 && leaves_ == FULL / 2);
  }

 private:
  uint64_t leaves_ = 0;  // at most 2^24 codewords of 2^31 leaves: no overflow
  uint64_t used_ = 0;
};

// One codebook of a setup header; kRefused for zero dimensions or lengths that do not fill their
// tree, kUnknown where the header is cut or malformed (libvorbis refuses those).
Verdict ReadCodebook(BitReader& Bits) {
  if (!Bits.Has(24 + 16 + 24 + 1) || Bits.Read(24) != CODEBOOK_SYNC) return Verdict::kUnknown;
  const uint32_t dimensions = Bits.Read(16);
  const uint32_t entries = Bits.Read(24);
  if (dimensions == 0) return Verdict::kRefused;
  CodeTree tree;
  if (Bits.Read(1) == 0) {  // lengths listed entry by entry, possibly sparse
    const bool sparse = Bits.Read(1) != 0;
    for (uint32_t i = 0; i < entries; ++i) {
      if (!Bits.Has(6)) return Verdict::kUnknown;
      if (!sparse || Bits.Read(1) != 0) tree.Add(Bits.Read(5) + 1);
    }
  } else {  // ordered: runs of lengths, each one longer than the last
    uint32_t length = Bits.Read(5) + 1;
    for (uint32_t current = 0; current < entries; ++length) {
      const int width = BitsFor(entries - current);
      if (!Bits.Has(static_cast<uint64_t>(width))) return Verdict::kUnknown;
      const uint32_t run = Bits.Read(width);
      current += run;
      if (current > entries || length > 32) return Verdict::kUnknown;
      if (run > 0) tree.Add(length, run);
    }
  }
  if (!tree.Complete()) return Verdict::kRefused;
  if (!Bits.Has(4)) return Verdict::kUnknown;
  const uint32_t lookup = Bits.Read(4);
  if (lookup == 0) return Verdict::kDecodable;
  if (lookup > 2 || !Bits.Has(32 + 32 + 4 + 1)) return Verdict::kUnknown;
  Bits.Skip(64);
  const uint32_t valueBits = Bits.Read(4) + 1;
  Bits.Skip(1);
  const uint64_t values = lookup == 1 ? LatticeValues(entries, dimensions) : uint64_t{entries} * dimensions;
  Bits.Skip(values * valueBits);
  return Verdict::kDecodable;
}

// The codebooks of a setup packet ("\x05vorbis", count - 1, the books).
Verdict CheckSetup(const ogg_packet& Packet) {
  if (Packet.bytes < 8 || Packet.packet[0] != 5 || std::memcmp(Packet.packet + 1, "vorbis", 6) != 0)
    return Verdict::kUnknown;
  BitReader bits(Packet.packet + 7, Packet.bytes - 7);
  const uint32_t books = bits.Read(8) + 1;
  for (uint32_t i = 0; i < books; ++i) {
    const Verdict verdict = ReadCodebook(bits);
    if (verdict != Verdict::kDecodable) return verdict;
  }
  return Verdict::kDecodable;
}

// Every logical stream of the file with the packets seen so far, until its setup packet.
struct LogicalStream {
  ogg_stream_state state{};
  int packets = 0;
};

}  // namespace

bool vorbis_HeadersDecodable(const VorbisHeaderSource& Source) {
  if (!oggInit) return true;
  ogg_sync_state sync;
  oggApi.ogg_sync_init(&sync);
  std::map<int, LogicalStream> streams;
  bool decodable = true;
  for (bool more = true; more && decodable;) {
    char* buffer = oggApi.ogg_sync_buffer(&sync, kVorbisHeaderReadSize);
    const uint32_t read = buffer ? Source(buffer, kVorbisHeaderReadSize) : 0;
    oggApi.ogg_sync_wrote(&sync, static_cast<long>(read));
    more = read > 0;
    ogg_page page;
    while (decodable && oggApi.ogg_sync_pageout(&sync, &page) > 0) {
      const int serial = oggApi.ogg_page_serialno(&page);
      auto found = streams.find(serial);
      if (oggApi.ogg_page_bos(&page)) {
        // A stream begins, or a link of a chain begins anew under a serial number seen before.
        if (found != streams.end()) oggApi.ogg_stream_clear(&found->second.state);
        found = streams.insert_or_assign(serial, LogicalStream{}).first;
        oggApi.ogg_stream_init(&found->second.state, serial);
      } else if (found == streams.end()) {
        continue;
      }
      LogicalStream& stream = found->second;
      if (stream.packets > SETUP_PACKET) continue;
      oggApi.ogg_stream_pagein(&stream.state, &page);
      ogg_packet packet;
      int got;
      while (stream.packets <= SETUP_PACKET &&
             (got = oggApi.ogg_stream_packetout(&stream.state, &packet)) != 0) {
        if (got < 0) continue;
        if (stream.packets++ == SETUP_PACKET) decodable = CheckSetup(packet) != Verdict::kRefused;
      }
    }
  }
  for (auto& [serial, stream] : streams) oggApi.ogg_stream_clear(&stream.state);
  oggApi.ogg_sync_clear(&sync);
  return decodable;
}

}  // namespace zgl

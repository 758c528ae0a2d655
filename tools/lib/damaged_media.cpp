/*
 * Makes damaged copies of media files by editing a few bytes of a good one. Each function copies
 * its input, finds its spot by fixed header offsets or by searching for a marker (a JPEG SOS, an
 * Ogg "OggS" capture, the Vorbis setup packet), and changes the bytes there. For Ogg it then
 * recomputes the page CRC through libogg, so the page still passes its check and the change
 * reaches the decoder. Input with no such spot throws invalid_argument.
 */
#include "tools/lib/damaged_media.h"

#include <ogg/ogg.h>

#include <cstring>
#include <stdexcept>

#include "tools/lib/media_writer.h"
#include "tools/lib/vorbis_writer.h"

namespace tools {

std::string WithTgaSize(const std::string& tga, uint16_t width, uint16_t height) {
  // The header's width and height are little-endian at offsets 12 and 14 of its 18 bytes.
  if (tga.size() < 18) throw std::invalid_argument("WithTgaSize: no header");
  std::string out = tga;
  out[12] = static_cast<char>(width & 0xFF);
  out[13] = static_cast<char>(width >> 8);
  out[14] = static_cast<char>(height & 0xFF);
  out[15] = static_cast<char>(height >> 8);
  return out;
}

// The scan ends at the first 0xFF not followed by 0x00 (a stuffed byte) or by RST0–RST7, since
// both may appear inside entropy-coded data. If no marker follows, the final byte is left outside
// the scan.
std::string RepeatFirstJpegScan(const std::string& jpeg, int copies) {
  const size_t start = jpeg.find("\xFF\xDA");
  if (start == std::string::npos) throw std::invalid_argument("RepeatFirstJpegScan: no scan");
  size_t end = start + 2;
  while (end + 1 < jpeg.size()) {
    const auto next = static_cast<uint8_t>(jpeg[end + 1]);
    if (static_cast<uint8_t>(jpeg[end]) == 0xFF && next != 0x00 && (next < 0xD0 || next > 0xD7)) break;
    ++end;
  }
  const std::string scan = jpeg.substr(start, end - start);
  std::string out = jpeg.substr(0, end);
  // For example, copies 2 places the scan three times in a row, followed by the rest of the file;
  // copies of zero or less return the input unchanged.
  for (int i = 0; i < copies; ++i) out += scan;
  return out + jpeg.substr(end);
}

namespace {

// Makes the checksum of the Ogg page that starts at PageStart anew.
void RecomputePageChecksum(std::string& ogg, size_t pageStart) {
  // Byte 26 is the segment count, followed by that many lacing bytes whose sum is the body length.
  // The page must be whole in the string. ogg_page points into the string, so the CRC is written
  // in place.
  auto* header = reinterpret_cast<unsigned char*>(ogg.data() + pageStart);
  const size_t headerLength = 27 + header[26];
  size_t bodyLength = 0;
  for (size_t i = 0; i < header[26]; ++i) bodyLength += header[27 + i];
  ogg_page page;
  page.header = header;
  page.header_len = static_cast<long>(headerLength);
  page.body = header + headerLength;
  page.body_len = static_cast<long>(bodyLength);
  ogg_page_checksum_set(&page);
}

}  // namespace

std::string WithLastGranule(const std::string& ogg, int64_t granule) {
  // Pages start with "OggS"; the header is 27 bytes plus one lacing byte per segment.
  const size_t last = ogg.rfind("OggS");
  if (last == std::string::npos || last + 27 > ogg.size())
    throw std::invalid_argument("WithLastGranule: no page");
  std::string out = ogg;
  // The granule position is bytes 6–13 of the page, little-endian; negative values go in as two's
  // complement.
  for (int i = 0; i < 8; ++i)
    out[last + 6 + i] = static_cast<char>(static_cast<uint64_t>(granule) >> (8 * i));
  RecomputePageChecksum(out, last);
  return out;
}

std::string WithPageByteChanged(const std::string& ogg, size_t offset, uint8_t mask) {
  // The last "OggS" at or before offset is the page holding it. The offset must lie past that
  // page's header and lacing bytes.
  const size_t page = offset < ogg.size() ? ogg.rfind("OggS", offset) : std::string::npos;
  if (page == std::string::npos || page + 27 > ogg.size() ||
      offset < page + 27 + static_cast<uint8_t>(ogg[page + 26]))
    throw std::invalid_argument("WithPageByteChanged: no page body there");
  std::string out = ogg;
  out[offset] = static_cast<char>(out[offset] ^ mask);
  RecomputePageChecksum(out, page);
  return out;
}

std::string ToneWithIncompleteCodebook() {
  return WithPageByteChanged(vorbis_writer::Encode(Tone(440, 3000, 22050), 1, 22050), 1088, 0xA8);
}

std::string WithFlatFirstCodebook(const std::string& ogg) {
  // The setup packet: "\x05vorbis", the number of books less one, then the first book's sync
  // "BCV" and its 16-bit dimensions.
  const size_t setup = ogg.find(std::string("\x05vorbis", 7));
  if (setup == std::string::npos || ogg.compare(setup + 8, 3, "BCV") != 0)
    throw std::invalid_argument("WithFlatFirstCodebook: no setup header");
  std::string out = ogg;
  // After the 7-byte "\x05vorbis" and the one-byte count, "BCV" fills bytes 8–10, so the
  // dimensions are bytes 11–12.
  out[setup + 11] = out[setup + 12] = 0;
  // Only the page where the setup packet starts is re-checksummed, which is why the book must lie
  // on that page.
  RecomputePageChecksum(out, out.rfind("OggS", setup));
  return out;
}

}  // namespace tools

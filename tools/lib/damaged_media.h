#pragma once
// Damaged files made from good ones by one targeted change, for the readers' regression tests and
// the fuzz targets' regression inputs: the damage that once broke a reader, never a stored binary.
#include <cstdint>
#include <string>

namespace tools {

// A TGA file whose header claims another width and height (the pixels stay as written).
std::string WithTgaSize(const std::string& tga, uint16_t width, uint16_t height);

// A progressive JPEG with its first scan (the SOS segment and its entropy-coded data up to the
// next marker) repeated `copies` times more.
std::string RepeatFirstJpegScan(const std::string& jpeg, int copies);

// An Ogg file whose last page claims the granule position `granule` (its checksum made anew).
std::string WithLastGranule(const std::string& ogg, int64_t granule);

// An Ogg file with the byte at Offset changed to itself XOR Mask, inside a page whose checksum is
// made anew, so that the page still passes as whole and the change reaches the decoder.
std::string WithPageByteChanged(const std::string& ogg, size_t offset, uint8_t mask);

// The short mono tone of the Vorbis writer (3000 samples of 440 Hz at 22050 Hz) with byte 1088 of
// its setup header changed: the lengths of a codebook no longer fill its prefix tree. libogg takes
// the page, libvorbis reads the header and then fails to set its decoder up.
std::string ToneWithIncompleteCodebook();

// An Ogg Vorbis file whose first codebook declares zero dimensions (its page's checksum made anew);
// the setup header must not be split across pages before that book.
std::string WithFlatFirstCodebook(const std::string& ogg);

}  // namespace tools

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

// An Ogg Vorbis file whose first codebook declares zero dimensions (its page's checksum made anew);
// the setup header must not be split across pages before that book.
std::string WithFlatFirstCodebook(const std::string& ogg);

}  // namespace tools

#pragma once
// A look at the Vorbis headers of an Ogg file before libvorbis decodes it. libvorbis accepts a
// codebook of zero dimensions in a setup header and then divides by that count while decoding, or
// loops forever while reading the header; and a codebook whose codeword lengths do not fill their
// prefix tree fails the decoder's set-up, after which the next read sets the decoder up again with
// that book emptied and divides by its zero dimensions. A file that declares either is refused
// here first.
#include <cstdint>
#include <functional>

namespace zgl {

// Reads up to Bytes into Buffer; the count read, 0 at the end.
using VorbisHeaderSource = std::function<uint32_t(void* Buffer, uint32_t Bytes)>;

// False when a Vorbis stream of the file declares a codebook that cannot be decoded. Everything
// else (a file that is not Ogg, broken pages or headers) is left to libvorbis, which refuses it.
bool vorbis_HeadersDecodable(const VorbisHeaderSource& Source);

}  // namespace zgl

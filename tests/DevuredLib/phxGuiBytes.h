#pragma once
// Expected bytes of the GUI file records, assembled by hand independently of the writers.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "DevuredLib/phxStreams.h"

namespace phxGuiBytes {

inline std::string Bytes(std::initializer_list<uint8_t> b) { return std::string(b.begin(), b.end()); }

// The bytes of an object as this machine holds it (little-endian).
inline std::string Raw(const void* p, size_t n) { return std::string(static_cast<const char*>(p), n); }

template <class T>
std::string Le(T v) {
  return Raw(&v, sizeof v);
}

inline std::string Le32(int32_t v) {
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
  return out;
}

// A float as the little-endian machine writes it.
inline std::string F32(float v) {
  std::string out(4, '\0');
  std::memcpy(out.data(), &v, 4);
  return out;
}

inline std::string StringHeader(uint8_t size, size_t length) {
  std::string out = "PHXSTR";
  out += static_cast<char>(size);
  out += static_cast<char>(length & 0xFF);
  out += static_cast<char>((length >> 8) & 0xFF);
  return out;
}

// Tagged strings of ASCII text with 1-byte and 2-byte characters.
inline std::string Narrow(const std::string& ascii) { return StringHeader(1, ascii.size()) + ascii; }

inline std::string Wide(const std::string& ascii) {
  std::string out = StringHeader(2, ascii.size());
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

// The language record's tag: "PHXLANG" in two-byte characters and a two-byte terminator.
inline std::string LangTag() {
  std::string out;
  for (char c : std::string("PHXLANG")) out += std::string{c, '\0'};
  return out + std::string(2, '\0');
}

inline phxStreams::TMemoryStream StreamOf(const std::string& bytes) {
  phxStreams::TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  stream.SetPosition(0);
  return stream;
}

}  // namespace phxGuiBytes

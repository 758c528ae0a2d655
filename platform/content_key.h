#pragma once
// A 64-bit key folded from everything that decides some pixels: equal keys stand for equal pixels.
// Words are mixed in one at a time, order counting; a fold of a well-mixed 64-bit hash, so that two
// different sets of inputs meet on one key about once in 2^64. Never 0: 0 is left to whoever needs
// a key that says "not known".
#include <cstdint>
#include <cstring>

namespace platform {

class ContentKey {
 public:
  ContentKey() = default;
  explicit ContentKey(uint64_t start) : hash_(start) {}

  ContentKey& Add(uint64_t word) {
    hash_ = Mix(hash_ ^ Mix(word + kOdd));
    return *this;
  }
  ContentKey& Add(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return Add(uint64_t{bits});
  }
  // Plain bytes (no padding in them).
  ContentKey& AddBytes(const void* bytes, size_t count) {
    const auto* at = static_cast<const unsigned char*>(bytes);
    for (; count >= 8; at += 8, count -= 8) {
      uint64_t word = 0;
      std::memcpy(&word, at, 8);
      Add(word);
    }
    uint64_t rest = count;  // the length, so that trailing zero bytes count
    for (size_t i = 0; i < count; ++i) rest |= uint64_t{at[i]} << (8 * (i + 1));
    return Add(rest);
  }
  uint64_t Value() const { return hash_ == 0 ? 1 : hash_; }

 private:
  static constexpr uint64_t kOdd = 0x9E3779B97F4A7C15ull;
  // The finaliser of SplitMix64: every input bit moves about half the output bits.
  static uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint64_t hash_ = kOdd;
};

}  // namespace platform

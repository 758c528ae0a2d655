/*
 * Converts between text and numbers, walks and re-encodes UTF-8 text, hashes names, sorts string
 * lists and reports errors. The UTF-8 helpers address text by 1-based byte positions. ByteAt
 * answers 0 for any position outside the text, so SequenceLength treats it as a one-byte step and
 * every walk still ends. utf8_GetShift, utf8_Length and utf8_Backspace step by the lead byte
 * alone, while utf8_GetID also checks that the sequence fits and folds in the continuation bits.
 * utf8_ToUTF16 builds on utf8_GetID, and utf16_ToUTF8 builds on utf8_Append.
 */
#include "engine/zgl_utils.h"

#include <charconv>
#include <cstring>
#include <utility>

#include "engine/zgl_log.h"
#include "platform/clock.h"
#include "platform/message_box.h"

namespace zgl {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

uint8_t ByteAt(const std::string& text, int32_t pos) {
  if (pos < 1 || static_cast<size_t>(pos) > text.size()) return 0;
  return static_cast<uint8_t>(text[static_cast<size_t>(pos) - 1]);
}

// Length of the character whose first byte is `lead`, and the payload bits of that byte.
int32_t SequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC0 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  if (lead >= 0xF8 && lead <= 0xFB) return 5;
  if (lead == 0xFC || lead == 0xFD) return 6;
  // Continuation bytes (0x80..0xBF) and 0xFE, 0xFF also land here, as a one-byte step.
  return 1;
}

uint32_t LeadPayload(uint8_t lead, int32_t length) {
  static const uint8_t masks[] = {0, 0x7F, 0x1F, 0x0F, 0x07, 0x03, 0x01};
  // The mask keeps the bits a lead byte carries for a sequence of that length: 0xE2 with length 3
  // gives 0xE2 & 0x0F = 2.
  return lead & masks[length];
}

// Little-endian whatever the host's byte order, so u_Hash gives the same values on every platform.
uint32_t Word16(const uint8_t* bytes) { return bytes[0] | (uint32_t{bytes[1]} << 8); }

// The log line comes first: a box waits for a person, who may never see it (the program is ended
// from outside meanwhile), and the log must tell what happened all the same.
void ShowAndLog(platform::BoxKind kind, const char* title, const char* prefix, const std::string& text) {
  log_Add(prefix + text);
  platform::ShowMessageBox(kind, title, text);
}

}  // namespace

std::string u_IntToStr(int32_t Value) { return std::to_string(Value); }

int32_t u_StrToInt(const std::string& Value) {
  std::string_view text = Value;
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  // The sign comes before a hex prefix: "-$1F" is -31, while "$-1F" is rejected below.
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (!text.empty() && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // std::from_chars would accept a second '-' itself, so any sign left here makes the text
  // invalid.
  if (text.empty() || text.front() == '-' || text.front() == '+') return 0;
  int64_t magnitude = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  // Trailing text, including trailing blanks, no digits at all, or a value beyond int64 all give
  // 0.
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  int64_t value = negative ? -magnitude : magnitude;
  // Hexadecimal without a sign may use all 32 bits: "$FFFFFFFF" gives -1, while the decimal
  // "4294967295" is out of range and gives 0.
  if (base == 16 && !negative && value > INT32_MAX && value <= UINT32_MAX) {
    return static_cast<int32_t>(static_cast<uint32_t>(value));
  }
  if (value < INT32_MIN || value > INT32_MAX) return 0;
  return static_cast<int32_t>(value);
}

float u_StrToFloat(const std::string& Value) {
  std::string_view text = Trimmed(Value);
  // std::from_chars takes no leading '+', so it is dropped here; blanks are allowed on both sides,
  // unlike u_StrToInt, which skips only leading ones.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return 0;
  float value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text whose value lies outside the float range also fails and gives 0.
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

std::string u_BoolToStr(bool Value) { return Value ? "TRUE" : "FALSE"; }

// "1" is matched exactly, so " 1" and "01" are false.
bool u_StrToBool(const std::string& Value) { return Value == "1" || u_StrUp(Value) == "TRUE"; }

std::string u_StrUp(const std::string& Str) {
  std::string result = Str;
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return result;
}

std::string u_StrDown(const std::string& Str) {
  std::string result = Str;
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return result;
}

int32_t u_GetPOT(int32_t Value) {
  // Spreads the highest bit of Value - 1 downwards, on 32 bits as the engine always did; values
  // not above 0 give 0.
  uint32_t v = static_cast<uint32_t>(Value) - 1;
  // For example, Value 5 gives v = 4, which spreads to 7 and gives 8; Value 8 gives v = 7, which
  // stays 7 and gives 8; Value 1 gives 1.
  v |= v >> 1;
  v |= v >> 2;
  v |= v >> 4;
  v |= v >> 8;
  v |= v >> 16;
  return static_cast<int32_t>(v + 1);
}

void u_Sleep(uint32_t Milliseconds) { platform::SleepMs(Milliseconds); }

void utf8_Append(std::string& out, uint32_t cp) {
  // For example, U+00E9 takes the two-byte branch: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// A plain byte copy; embedded zero bytes are kept.
std::string utf8_Copy(const std::string& Str) { return std::string(Str.data(), Str.size()); }

int32_t utf8_Length(const std::string& Str) {
  int32_t count = 0;
  int32_t pos = 1;
  const auto size = static_cast<int32_t>(Str.size());
  while (pos <= size) {
    // A sequence cut off by the end still counts as one character.
    utf8_GetShift(Str, pos, pos);
    ++count;
  }
  return count;
}

void utf8_Backspace(std::string& Str) {
  int32_t last = 1;
  int32_t pos = 1;
  const auto size = static_cast<int32_t>(Str.size());
  while (pos <= size) {
    last = pos;
    utf8_GetShift(Str, pos, pos);
  }
  // last is the start of the final character: for "a" followed by C3 A9, last is 2 and the text
  // keeps 1 byte, "a". Empty text stays as it is.
  if (size > 0) Str.resize(static_cast<size_t>(last - 1));
}

void utf8_GetShift(const std::string& Text, int32_t Pos, int32_t& NewPos, int32_t Chars) {
  NewPos = Pos;
  for (int32_t i = 0; i < Chars; ++i) NewPos += SequenceLength(ByteAt(Text, NewPos));
}

uint32_t utf8_GetID(const std::string& Text, int32_t Pos, int32_t* Shift) {
  const uint8_t lead = ByteAt(Text, Pos);
  int32_t length = SequenceLength(lead);
  uint32_t code = 0;
  // The bytes 0xFE and 0xFF keep code 0 with a one-byte step.
  if (lead >= 0x80 && lead <= 0xBF)
    length = 1;  // continuation byte: starts no character
  else if (lead < 0xFE)
    code = LeadPayload(lead, length);
  const int64_t end = int64_t{Pos} + length - 1;
  // Only multi-byte sequences can run past the end; a position beyond the text reads byte 0 and
  // gives 0 with a step of one.
  if (length > 1 && end > static_cast<int64_t>(Text.size())) {
    if (Shift) *Shift = static_cast<int32_t>(Text.size()) + 1;
    return 0;
  }
  // Each continuation byte adds its low 6 bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9, with Shift at
  // Pos + 2.
  for (int32_t i = 1; i < length; ++i) code = (code << 6) | (ByteAt(Text, Pos + i) & 0x3F);
  if (Shift) *Shift = Pos + length;
  return code;
}

std::u16string utf8_ToUTF16(const std::string& Str) {
  std::u16string out;
  int32_t pos = 1;
  const auto size = static_cast<int32_t>(Str.size());
  while (pos <= size) {
    const uint8_t lead = ByteAt(Str, pos);
    uint32_t cp = utf8_GetID(Str, pos, &pos);
    // Continuation bytes, five- and six-byte forms, values past U+10FFFF and cut-off sequences
    // become U+FFFD; a real zero byte has lead 0 and stays 0.
    if ((lead >= 0x80 && lead < 0xC0) || lead >= 0xF8 || cp > 0x10FFFF || (cp == 0 && lead != 0)) {
      cp = 0xFFFD;
    }
    // A surrogate pair: U+1F600 minus 0x10000 is 0xF600, which gives 0xD83D and 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string utf16_ToUTF8(const std::u16string& Str) {
  std::string out;
  for (size_t i = 0; i < Str.size(); ++i) {
    uint32_t cp = Str[i];
    // A high surrogate pairs only with a low one right after it; the pair gives one code point and
    // consumes both units.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < Str.size() && Str[i + 1] >= 0xDC00 && Str[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (Str[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;  // unpaired surrogate
    }
    utf8_Append(out, cp);
  }
  return out;
}

char* utf8_GetPAnsiChar(const std::string& Str) {
  char* copy = new char[Str.size() + 1];
  // The terminator is copied from c_str as well.
  std::memcpy(copy, Str.c_str(), Str.size() + 1);
  return copy;
}

char16_t* utf8_GetPWideChar(const std::string& Str) {
  std::u16string wide = utf8_ToUTF16(Str);
  char16_t* copy = new char16_t[wide.size() + 1];
  std::memcpy(copy, wide.c_str(), (wide.size() + 1) * sizeof(char16_t));
  return copy;
}

std::string utf16_GetUTF8String(const char16_t* Str) {
  // Reads up to the first zero unit; nullptr gives an empty string.
  return Str ? utf16_ToUTF8(std::u16string(Str)) : std::string();
}

uint32_t u_Hash(const std::string& Str) {
  uint32_t hash = static_cast<uint32_t>(Str.size());
  if (hash == 0) return 0;
  const auto* data = reinterpret_cast<const uint8_t*>(Str.data());
  // Each group of four bytes is read as two little-endian 16-bit halves. The switch then mixes in
  // the 1 to 3 bytes left after the groups, and the final shifts spread every bit over the result.
  const size_t groups = Str.size() / 4;
  for (size_t i = 0; i < groups; ++i, data += 4) {
    hash += Word16(data);
    const uint32_t tmp = (Word16(data + 2) << 11) ^ hash;
    hash = (hash << 16) ^ tmp;
    hash += hash >> 11;
  }
  switch (Str.size() % 4) {
    case 3:
      hash += Word16(data);
      hash ^= hash << 16;
      hash ^= uint32_t{data[2]} << 18;
      hash += hash >> 11;
      break;
    case 2:
      hash += Word16(data);
      hash ^= hash << 11;
      hash += hash >> 17;
      break;
    case 1:
      hash += data[0];
      hash ^= hash << 10;
      hash += hash >> 1;
      break;
  }
  hash ^= hash << 3;
  hash += hash >> 5;
  hash ^= hash << 4;
  hash += hash >> 17;
  hash ^= hash << 25;
  hash += hash >> 6;
  return hash;
}

void u_SortList(zglTStringList& List, int32_t iLo, int32_t iHi) {
  // The bounds are checked against Items, not Count; an empty or one-item range, or one reaching
  // past the end, sorts nothing.
  if (iLo < 0 || iLo >= iHi || iHi >= static_cast<int32_t>(List.Items.size())) return;
  std::vector<std::string>& items = List.Items;
  int32_t lo = iLo;
  int32_t hi = iHi;
  // The middle item is copied because the swaps below move the item it came from.
  const std::string pivot = items[static_cast<size_t>((lo + hi) / 2)];
  do {
    while (items[static_cast<size_t>(lo)] < pivot) ++lo;
    while (items[static_cast<size_t>(hi)] > pivot) --hi;
    // Items equal to the pivot stop both scans and get swapped, which keeps lo and hi from running
    // past the range.
    if (lo <= hi) {
      std::swap(items[static_cast<size_t>(lo)], items[static_cast<size_t>(hi)]);
      ++lo;
      --hi;
    }
  } while (lo <= hi);
  // After the partition, Items[iLo..hi] are not above the pivot and Items[lo..iHi] not below it;
  // recursion sorts each side.
  if (iLo < hi) u_SortList(List, iLo, hi);
  if (lo < iHi) u_SortList(List, lo, iHi);
}

void u_Error(const std::string& ErrStr) { ShowAndLog(platform::BoxKind::Error, "ERROR!", "ERROR: ", ErrStr); }

void u_Warning(const std::string& ErrStr) {
  ShowAndLog(platform::BoxKind::Warning, "WARNING!", "WARNING: ", ErrStr);
}

}  // namespace zgl

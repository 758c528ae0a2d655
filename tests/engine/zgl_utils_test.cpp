/*
 * Tests the string and text helpers: the name hash against fixed values and a local reference,
 * integer, float and boolean conversions including malformed input and a comma-decimal locale,
 * ASCII case mapping and power-of-two rounding, UTF-8 stepping, decoding, backspace and UTF-16
 * round trips including a cut sequence, and byte-order sorting of a string list range.
 */
#include "engine/zgl_utils.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

using namespace zgl;

TEST(ZglUtils_Hash, KnownValues) {
  struct Case {
    std::string text;
    uint32_t hash;
  };
  // Tail bytes are taken unsigned; the values fix every lookup by name in the saved data.
  const Case cases[] = {
      {"", 0},
      {"a", 0x115ea782},
      {"abc", 0xd2be198a},
  };
  // An empty string hashes to 0; case and byte order both change the value.
  for (const Case& c : cases) EXPECT_EQ(u_Hash(c.text), c.hash) << c.text;
  EXPECT_NE(u_Hash("abc"), u_Hash("ABC"));
  EXPECT_NE(u_Hash("ab"), u_Hash("ba"));
}

// Mirrors the hash step by step: it starts from the length, mixes each 4-byte group as two 16-bit
// halves, handles a 1 to 3 byte tail, then applies a final shift-and-add mix.
uint32_t ReferenceHash(const std::string& s) {
  // A straightforward transcription of the hash, for lengths that exercise the whole-group loop.
  uint32_t h = static_cast<uint32_t>(s.size());
  if (h == 0) return 0;
  const auto* d = reinterpret_cast<const unsigned char*>(s.data());
  size_t n = s.size();
  // Reads two bytes little-endian: bytes 0x01, 0x02 give 0x0201.
  auto w = [](const unsigned char* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); };
  // "Config" has six bytes, so it runs one group and then the two-byte tail; "musicsfx/sfx/pop"
  // has sixteen and runs four groups with no tail.
  for (; n >= 4; n -= 4, d += 4) {
    h += w(d);
    uint32_t t = (w(d + 2) << 11) ^ h;
    h = (h << 16) ^ t;
    h += h >> 11;
  }
  if (n == 3) {
    h += w(d);
    h ^= h << 16;
    h ^= uint32_t(d[2]) << 18;
    h += h >> 11;
  }
  if (n == 2) {
    h += w(d);
    h ^= h << 11;
    h += h >> 17;
  }
  if (n == 1) {
    h += d[0];
    h ^= h << 10;
    h += h >> 1;
  }
  h ^= h << 3;
  h += h >> 5;
  h ^= h << 4;
  h += h >> 17;
  h ^= h << 25;
  h += h >> 6;
  return h;
}

TEST(ZglUtils_Hash, MatchesReference) {
  // Tail bytes above 127 ("\xE9", "ab\xFF") must be read unsigned.
  for (const char* text :
       {"\xE9", "ab\xFF", "x\xC3\xA9", "abcd", "Config", "musicsfx/sfx/pop", "\xC3\xA9t\xC3\xA9!"}) {
    EXPECT_EQ(u_Hash(text), ReferenceHash(text)) << text;
  }
}

TEST(ZglUtils_Convert, Integers) {
  EXPECT_EQ(u_IntToStr(0), "0");
  EXPECT_EQ(u_IntToStr(-42), "-42");
  EXPECT_EQ(u_IntToStr(INT32_MIN), "-2147483648");
  struct Case {
    const char* text;
    int32_t value;
  };
  // Leading "+" and spaces are accepted, "$" and "0x" read hex, and any trailing junk, fraction or
  // overflow past INT32_MAX gives 0.
  const Case cases[] = {{"12", 12},        {"-7", -7},   {"+5", 5}, {" 8", 8},
                        {"$FF", 255},      {"0x10", 16}, {"", 0},   {"12a", 0},
                        {"a", 0},          {"1.5", 0},   {"-", 0},  {"2147483647", INT32_MAX},
                        {"2147483648", 0}, {"--1", 0}};
  for (const Case& c : cases) EXPECT_EQ(u_StrToInt(c.text), c.value) << c.text;
}

TEST(ZglUtils_Convert, FloatsIgnoreTheLocale) {
  // A comma-decimal locale must not change how data is read.
  const char* previous = std::setlocale(LC_ALL, nullptr);
  std::string saved = previous ? previous : "C";
  bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  EXPECT_FLOAT_EQ(u_StrToFloat("1.5"), 1.5f);
  EXPECT_FLOAT_EQ(u_StrToFloat("-0.25"), -0.25f);
  EXPECT_FLOAT_EQ(u_StrToFloat("1e3"), 1000.0f);
  EXPECT_FLOAT_EQ(u_StrToFloat(" 2 "), 2.0f);
  // A comma is never a decimal point here, even when the German locale is active.
  EXPECT_EQ(u_StrToFloat("1,5"), 0.0f);
  EXPECT_EQ(u_StrToFloat("abc"), 0.0f);
  EXPECT_EQ(u_StrToFloat(""), 0.0f);
  EXPECT_EQ(u_IntToStr(1234567), "1234567");
  std::setlocale(LC_ALL, saved.c_str());
  // The checks above still ran in the current locale before the skip, and the locale is restored
  // before skipping.
  if (!german) GTEST_SKIP() << "locale de_DE.UTF-8 is not installed (scripts/deps generates it)";
}

TEST(ZglUtils_Convert, Booleans) {
  for (const char* yes : {"true", "True", "TRUE", "1"}) EXPECT_TRUE(u_StrToBool(yes)) << yes;
  // Only "true" in any case or "1" count as true; a leading space already makes "true" false.
  for (const char* no : {"yes", "2", "", " true", "0"}) EXPECT_FALSE(u_StrToBool(no)) << no;
  EXPECT_EQ(u_BoolToStr(true), "TRUE");
  EXPECT_EQ(u_BoolToStr(false), "FALSE");
}

TEST(ZglUtils_Convert, CaseAndPowersOfTwo) {
  // Only ASCII letters change; the bytes of multi-byte characters pass through untouched.
  EXPECT_EQ(u_StrUp("abz\xC3\xA9Z1"), "ABZ\xC3\xA9Z1");
  EXPECT_EQ(u_StrDown("ABZ\xC3\x89z1"), "abz\xC3\x89z1");
  // Values round up to the next power of two (5 to 8, 1000 to 1024); 0 and negative values give 0.
  const std::pair<int32_t, int32_t> pots[] = {{0, 0}, {1, 1}, {2, 2}, {5, 8}, {8, 8}, {1000, 1024}, {-5, 0}};
  for (auto [in, out] : pots) EXPECT_EQ(u_GetPOT(in), out) << in;
}

TEST(ZglUtils_Utf8, StepsAndCodePoints) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";  // a é € 😀 z
  // Positions are 1-based byte offsets: a at 1, the two-byte letter at 2, the euro sign at 4, the
  // four-byte emoji at 7, z at 11.
  EXPECT_EQ(utf8_Length(text), 5);
  int32_t next = 0;
  // Stepping three characters from position 1 passes positions 2 and 4 and lands on 7.
  utf8_GetShift(text, 1, next, 3);
  EXPECT_EQ(next, 7);
  int32_t shift = 0;
  EXPECT_EQ(utf8_GetID(text, 2, &shift), 0xE9u);
  EXPECT_EQ(shift, 4);
  EXPECT_EQ(utf8_GetID(text, 4, &shift), 0x20ACu);
  EXPECT_EQ(utf8_GetID(text, 7, &shift), 0x1F600u);
  EXPECT_EQ(shift, 11);
  // A continuation byte starts no character.
  EXPECT_EQ(utf8_GetID(text, 3, &shift), 0u);
  // The shift moves one byte past the continuation byte, to the next lead byte at 4.
  EXPECT_EQ(shift, 4);
}

TEST(ZglUtils_Utf8, CutSequenceNeverReadsPastTheEnd) {
  // "ab" followed by the first two bytes of a three-byte character, so the string is four bytes
  // long.
  const std::string cut = std::string("ab\xE2\x82", 4);
  int32_t shift = 0;
  EXPECT_EQ(utf8_GetID(cut, 3, &shift), 0u);
  // The returned shift of 5 lies just past the four bytes, and the cut sequence still counts as
  // one character in the length.
  EXPECT_EQ(shift, 5);
  EXPECT_EQ(utf8_Length(cut), 3);
  std::string text = cut;
  utf8_Backspace(text);
  EXPECT_EQ(text, "ab");
}

TEST(ZglUtils_Utf8, Backspace) {
  std::string text = "a\xE2\x82\xAC";
  utf8_Backspace(text);
  EXPECT_EQ(text, "a");
  utf8_Backspace(text);
  EXPECT_EQ(text, "");
  // Backspace on an empty string leaves it empty.
  utf8_Backspace(text);
  EXPECT_EQ(text, "");
}

TEST(ZglUtils_Utf8, Utf16RoundTrip) {
  const std::string text = "x\xC3\xA9\xF0\x9F\x98\x80";
  // The returned buffer is allocated with new[] and must be freed by the caller with delete[]; the
  // emoji becomes a surrogate pair.
  char16_t* wide = utf8_GetPWideChar(text);
  EXPECT_EQ(std::u16string(wide), u"x\u00E9\U0001F600");
  EXPECT_EQ(utf16_GetUTF8String(wide), text);
  delete[] wide;
  char* narrow = utf8_GetPAnsiChar(text);
  EXPECT_EQ(std::string(narrow), text);
  delete[] narrow;
  EXPECT_EQ(utf16_GetUTF8String(nullptr), "");
}

TEST(ZglUtils_Sort, ByBytes) {
  zglTStringList list;
  list.Items = {"b.png", "a.png", "B.png", "\xC3\xA9.png", "a"};
  list.Count = 5;
  // Items compare as raw bytes: "B" (0x42) comes before lowercase, "a" comes before "a.png" as its
  // prefix, and a lead byte above 127 sorts last; both bounds are inclusive indices.
  u_SortList(list, 0, list.Count - 1);
  EXPECT_EQ(list.Items, (std::vector<std::string>{"B.png", "a", "a.png", "b.png", "\xC3\xA9.png"}));
  zglTStringList empty;
  // An upper bound of -1 on an empty list sorts nothing and must not touch Items.
  u_SortList(empty, 0, -1);
  // Only the given range moves.
  zglTStringList part;
  part.Items = {"z", "c", "b", "a"};
  part.Count = 4;
  u_SortList(part, 1, 2);
  EXPECT_EQ(part.Items, (std::vector<std::string>{"z", "b", "c", "a"}));
}

}  // namespace

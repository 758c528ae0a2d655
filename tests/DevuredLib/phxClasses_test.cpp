/*
 * Tests of phxClasses: "PHXSTR" tagged strings and length-prefixed plain strings, text helpers,
 * rect and color values, growable arrays, the "PHXLIST" framing, the by-name factory and
 * display-mode selection. Most cases compare exact bytes, so the tests also pin the file formats
 * these classes read and write. Every read error is expected as a platform::Exception or subclass
 * with a set message, and it is thrown before any data the stream cannot hold is read or
 * allocated.
 */
#include <gtest/gtest.h>

#include "DevuredLib/phxClasses.h"
#include "tests/common/temp_dir.h"

using namespace phxClasses;

namespace {

std::string Bytes(TMemoryStream& s) { return s.ToString(); }

// Runs one writer on a fresh memory stream and returns the bytes it wrote.
std::string Written(void (*write)(TStream&, const std::string&), const std::string& value) {
  TMemoryStream s;
  write(s, value);
  return s.ToString();
}

}  // namespace

TEST(PhxClasses_TaggedString, GoldenBytesOfBothSizes) {
  // A tagged string is "PHXSTR", a type byte (1 for one byte per character, 2 for two), a 16-bit
  // little-endian character count, then the characters; an empty one is 9 bytes.
  EXPECT_EQ(Written(WriteString, ""), std::string("PHXSTR\x01\x00\x00", 9));
  // "Café €" in Windows-1252: é = E9, € = 80.
  EXPECT_EQ(Written(WriteString, "Caf\xC3\xA9 \xE2\x82\xAC"), std::string("PHXSTR\x01\x06\x00"
                                                                          "Caf\xE9 \x80",
                                                                          15));
  // Wide records hold UTF-16 little-endian: "A€" is 2 units, 4 bytes, 13 bytes in all.
  EXPECT_EQ(Written(WriteWideString, "A\xE2\x82\xAC"), std::string("PHXSTR\x02\x02\x00"
                                                                   "A\x00\xAC\x20",
                                                                   13));
  // A character outside the code page is written as '?'.
  EXPECT_EQ(Written(WriteString, "\xE4\xB8\xAD"), std::string("PHXSTR\x01\x01\x00?", 10));
}

TEST(PhxClasses_TaggedString, RoundTripsAndWideCallers) {
  const std::string texts[] = {"", "plain", "Caf\xC3\xA9 \xE2\x82\xAC \xC5\x92", "\xF0\x9F\x98\x80 x"};
  for (const std::string& text : texts) {
    TMemoryStream s;
    WriteWideString(s, text);
    // Text with a 4-byte UTF-8 sequence is written only in wide form, since it has no one-byte
    // form; other texts get a wide and then a one-byte record.
    if (text.find('\xF0') == std::string::npos) WriteString(s, text);
    s.SetPosition(0);
    EXPECT_EQ(ReadString(s), text);
    if (text.find('\xF0') == std::string::npos) {
      std::u16string wide;
      ReadString(s, wide);  // one-byte record read by a wide caller
      EXPECT_EQ(wide, Utf8ToUtf16(text));
    }
    // Each record read consumes exactly what was written.
    EXPECT_EQ(s.Remaining(), 0);
  }
}

// Cases: a wrong tag, a stream too short for the header, a wide count of 3 needing 6 bytes when 5
// remain, and an unknown type byte 3.
TEST(PhxClasses_TaggedString, ReadErrors) {
  struct Case {
    std::string bytes;
    std::string message;
  } cases[] = {
      {std::string("PHXSTX\x01\x00\x00", 9), "Not a valid string."},
      {std::string("PHX", 3), "Not a valid string."},
      {std::string("PHXSTR\x02\x03\x00"
                   "a\x00"
                   "b\x00"
                   "c",
                   14),
       "Stream read error: String length larger than stream length"},
      {std::string("PHXSTR\x03\x01\x00"
                   "abc",
                   12),
       "Unknown string type"},
  };
  for (const Case& c : cases) {
    TBytesStream s(c.bytes);
    try {
      ReadString(s);
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const platform::Exception& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
  // The length error comes before any character is read.
  TBytesStream s(
      std::string("PHXSTR\x02\x03\x00"
                  "a\x00"
                  "b\x00"
                  "c",
                  14));
  EXPECT_THROW(ReadString(s), EReadError);
  // Position 9 is just past the header: the length check fails before any character is read.
  EXPECT_EQ(s.GetPosition(), 9);
}

TEST(PhxClasses_TaggedString, TooLongIsRefusedNotCut) {
  TMemoryStream s;
  // 65535 characters is the most a 16-bit count holds; one more is refused for one-byte, wide and
  // plain strings alike.
  EXPECT_NO_THROW(WriteString(s, std::string(65535, 'a')));
  EXPECT_THROW(WriteString(s, std::string(65536, 'b')), platform::Exception);
  EXPECT_THROW(WriteString(s, std::u16string(65536, u'c')), platform::Exception);
  EXPECT_THROW(WriteAnsiString(s, std::string(70000, 'd')), platform::Exception);
  try {
    WriteString(s, "name:" + std::string(65536, 'e'));
  } catch (const platform::Exception& e) {
    // The message carries the start of the refused text.
    EXPECT_NE(std::string(e.what()).find("name:eee"), std::string::npos);
  }
  // Only the first write landed: its 9-byte header plus 65535 bytes.
  EXPECT_EQ(s.GetSize(), 9 + 65535);  // nothing of the refused strings was written
}

TEST(PhxClasses_PlainString, GoldenRoundTripAndLengthError) {
  // A plain string has no tag: a 16-bit byte count, then Windows-1252 bytes, read back as UTF-8.
  EXPECT_EQ(Written(WriteAnsiString, "ab\xC3\xA9"), std::string("\x03\x00"
                                                                "ab\xE9",
                                                                5));
  EXPECT_EQ(Written(WriteStr, ""), std::string("\x00\x00", 2));
  TBytesStream s(
      std::string("\x03\x00"
                  "ab\xE9",
                  5));
  EXPECT_EQ(ReadAnsiString(s), "ab\xC3\xA9");
  TBytesStream shorter(
      std::string("\x05\x00"
                  "ab",
                  4));
  std::string out;
  // A count of 5 with only 2 bytes left throws EReadError.
  EXPECT_THROW(ReadStr(shorter, out), EReadError);
}

TEST(PhxClasses_Text, PosExAndCase) {
  struct Case {
    const char* sub;
    const char* s;
    uint32_t offset;
    int32_t pos;
  } cases[] = {{"b", "abcabc", 1, 2}, {"b", "abcabc", 3, 5}, {"bc", "abcabc", 6, 0},
               {"x", "abc", 1, 0},    {"", "abc", 1, 0},     {"", "abc", 2, 0},
               {"a", "abc", 0, 0},    {"c", "abc", 3, 3},    {"c", "abc", 9, 0}};
  // PosEx counts from 1 and gives 0 when nothing is found, when sub is empty, or when the offset
  // is 0 or past the end; "b" in "abcabc" from offset 3 is found at 5.
  for (const Case& c : cases) EXPECT_EQ(PosEx(c.sub, c.s, c.offset), c.pos) << c.sub << c.offset;
  // Only ASCII letters are lowered; the two-byte É is left as it is.
  EXPECT_EQ(LowerAscii("HeLLo \xC3\x89"), "hello \xC3\x89");
  EXPECT_TRUE(SameTextAscii("AbC", "aBc"));
  // CutAnsi counts characters, not bytes: 2 keeps two é, 4 bytes.
  EXPECT_EQ(CutAnsi("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9");
}

TEST(PhxClasses_Values, RectiAndColorStreamsAndPacking) {
  TPHXRecti r;
  r.SetValue(TRecti{1, 3, 2, 4});  // Left 1, Right 3, Top 2, Bottom 4
  TMemoryStream s;
  r.SaveToStream(s);
  // Saved as Left, Top, Right, Bottom; ToString uses that order too, and the width is Right - Left
  // = 2.
  const int32_t expected[4] = {1, 2, 3, 4};
  EXPECT_EQ(Bytes(s), std::string(reinterpret_cast<const char*>(expected), 16));
  EXPECT_EQ(r.ToString(), "1,2,3,4");
  EXPECT_EQ(r.GetWidth(), 2);
  // PointInRect holds on the left edge but not on the right one: (1,2) is in, (3,2) is out.
  EXPECT_TRUE(r.PointInRect(1, 2));
  EXPECT_FALSE(r.PointInRect(Vector2i(3, 2)));
  s.SetPosition(0);
  TPHXRecti back;
  back.LoadFromStream(s);
  EXPECT_EQ(back.GetRight(), 3);
  EXPECT_EQ(back.GetTop(), 2);

  TPHXColor c(1, 0.5f, 0, 1);
  // The 0.5 channel becomes 0x7F (127.5 truncated); GetColor and GetColorRGB pack the same
  // channels in different byte orders.
  EXPECT_EQ(c.GetColor(), 0xFF007FFFu);
  EXPECT_EQ(c.GetColorRGB(), 0xFFFF7F00u);
  c.SetColor(rgba(255, 0, 51, 102));
  // 51/255 = 0.2 and 102/255 = 0.4.
  EXPECT_FLOAT_EQ(c.GetBlue(), 0.2f);
  EXPECT_FLOAT_EQ(c.GetAlpha(), 0.4f);
  c.SetColor3f(Vector3f(0.1f, 0.2f, 0.3f));
  // SetColor3f sets alpha back to 1.
  EXPECT_EQ(c.GetAlpha(), 1);
  EXPECT_TRUE(SameColor(TPHXColor().GetColor4f(), clrWhite));
  testing_support::TempDir dir;
  c.SaveToFile(dir.file("c.bin"));
  TPHXColor d;
  d.LoadFromFile(dir.file("c.bin"));
  EXPECT_TRUE(SameColor(c.GetColor4f(), d.GetColor4f()));
  // The file holds four 4-byte channels: 16 bytes.
  EXPECT_EQ(dir.read("c.bin").size(), 16u);
  EXPECT_EQ(GetBValue(0x00AB0000u), 0xAB);
  EXPECT_EQ(GetAValue(rgba(1, 2, 3, 4)), 4);
}

TEST(PhxClasses_Arrays, GrowthRulesDiffer) {
  TPHXSingleList singles;
  TPHXVertexList vertices;
  std::vector<int32_t> singleCaps, vertexCaps;
  for (int i = 0; i < 95; ++i) {
    singles.Add(float(i));
    vertices.Add(TPHXVertex{});
    if (singleCaps.empty() || singleCaps.back() != singles.GetCapacity())
      singleCaps.push_back(singles.GetCapacity());
    if (vertexCaps.empty() || vertexCaps.back() != vertices.GetCapacity())
      vertexCaps.push_back(vertices.GetCapacity());
  }
  // Capacity is recorded each time it changes over 95 adds. The single list goes 5, 10, then steps
  // of 17; the vertex list goes in steps of 4 up to 12, then 16, and ends at 95.
  EXPECT_EQ(singleCaps, (std::vector<int32_t>{5, 10, 27, 44, 61, 78, 98}));
  EXPECT_EQ(vertexCaps, (std::vector<int32_t>{4, 8, 12, 28, 44, 60, 76, 95}));
  EXPECT_EQ(singles[94], 94.0f);

  TPHXVertexList ten;
  // SetCount sizes the capacity exactly. Alloc returns the first new index (the old count, 10) and
  // grows to exactly 16, and Clear keeps the capacity.
  ten.SetCount(10);
  EXPECT_EQ(ten.GetCapacity(), 10);
  EXPECT_EQ(ten.Alloc(6), 10);
  EXPECT_EQ(ten.GetCount(), 16);
  EXPECT_EQ(ten.GetCapacity(), 16);
  ten.Clear();
  EXPECT_EQ(ten.GetCapacity(), 16);
  TPHXIndexList indices;
  // On an empty index list Alloc(3) returns index 0 and capacity 3; the next Add grows it to 7.
  EXPECT_EQ(indices.Alloc(3), 0);
  EXPECT_EQ(indices.GetCapacity(), 3);
  indices.Add(7);
  EXPECT_EQ(indices.GetCapacity(), 7);
}

TEST(PhxClasses_Arrays, DeleteLastTransformAndStreams) {
  TPHXColorList4f colors;
  // GetLast on an empty list gives clrNone.
  EXPECT_TRUE(SameColor(colors.GetLast(), clrNone));
  colors.Add(1, 0, 0);
  colors.Add(0, 1, 0, 0.5f);
  colors.Add(clrBlue);
  // Delete(7) is out of range and changes nothing, so only Delete(1) removes an item: 3 → 2.
  colors.Delete(7);
  colors.Delete(1);
  EXPECT_EQ(colors.GetCount(), 2);
  EXPECT_TRUE(SameColor(colors.GetLast(), clrBlue));
  // Add with three components sets alpha to 1.
  EXPECT_EQ(colors[0].Alpha, 1);

  TPHXVectorList3f points;
  points.Add(1, 2, 3);
  points.Add(Vector3f(4, 5, 6));
  TMemoryStream s;
  points.SaveToStream(s);
  // A 4-byte count plus two items of 12 bytes.
  EXPECT_EQ(s.GetSize(), 4 + 24);
  s.SetPosition(0);
  TPHXVectorList3f back;
  back.LoadFromStream(s);
  EXPECT_EQ(back.GetCount(), 2);
  // Loading sizes the capacity to the loaded count.
  EXPECT_EQ(back.GetCapacity(), 2);
  EXPECT_EQ(back[1].Z, 6);

  // A count the stream cannot hold is refused before anything is allocated.
  TBytesStream huge(std::string("\xFF\xFF\xFF\x7F", 4) + std::string(12, '\0'));
  EXPECT_THROW(back.LoadFromStream(huge), EReadError);
  // A count of -1 is refused as well.
  TBytesStream negative(std::string("\xFF\xFF\xFF\xFF", 4));
  EXPECT_THROW(back.LoadFromStream(negative), EReadError);

  TPHXVertexList vertices;
  // Position is the last initializer, {1,0,0}, so translating by (10,20,0) gives 11 and 20.
  vertices.Add(TPHXVertex{{0, 0}, clrWhite, {0, 0, 0}, {1, 0, 0}});
  vertices.Transform(phxMath::Matrix_Translation(Vector3f(10, 20, 0)));
  EXPECT_EQ(vertices[0].Position.X, 11);
  EXPECT_EQ(vertices[0].Position.Y, 20);
}

namespace {

// A list of integers, to exercise the "PHXLIST" framing.
class TIntList : public TPHXList {
 public:
  std::vector<int32_t> items;
  // CheckStreamCount checks that the stream holds Count items of 4 bytes before the vector is
  // resized.
  void LoadList(TStream& Stream, int32_t Count) override {
    CheckStreamCount(Stream, Count, 4, "item");
    items.resize(Count);
    for (int32_t& v : items) v = Stream.ReadValue<int32_t>();
  }
  void SaveList(TStream& Stream, int32_t Count) override {
    for (int32_t i = 0; i < Count; ++i) Stream.WriteValue(items[i]);
  }
  int32_t GetCount() const override { return static_cast<int32_t>(items.size()); }
};

}  // namespace

TEST(PhxClasses_List, FramingRoundTripAndErrors) {
  TIntList list;
  list.items = {7, -1};
  testing_support::TempDir dir;
  list.SaveToFile(dir.file("l.bin"));
  // "PHXLIST", an int32 version 1, an int32 count 2, then the items: 7 + 4 + 4 + 8 = 23 bytes.
  EXPECT_EQ(dir.read("l.bin"), std::string("PHXLIST\x01\0\0\0\x02\0\0\0\x07\0\0\0\xFF\xFF\xFF\xFF", 23));
  TIntList back;
  back.LoadFromFile(dir.file("l.bin"));
  EXPECT_EQ(back.items, list.items);

  struct Case {
    std::string bytes, message;
  } cases[] = {
      {std::string("PHXLIS\x01\x01\0\0\0\0\0\0\0", 15), "Not a valid Devured List."},
      {std::string("PHXLIST\x02\0\0\0\0\0\0\0", 15), "List version missmatch [File: 2 Code: 1]."},
  };
  for (const Case& c : cases) {
    TBytesStream s(c.bytes);
    try {
      back.LoadFromStream(s);
      ADD_FAILURE();
    } catch (const platform::Exception& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
  // A missing file throws EFOpenError.
  EXPECT_THROW(back.LoadFromFile(dir.file("missing.bin")), EFOpenError);
}

namespace {
struct TThing {
  virtual ~TThing() = default;
  virtual int Kind() const { return 0; }
};
struct TOtherThing : TThing {
  int Kind() const override { return 1; }
};
}  // namespace

TEST(PhxClasses_Factory, CreatesByNameIgnoringCase) {
  TPHXFactory<TThing> factory;
  // Before a class is registered, both CreateItem forms fail.
  EXPECT_EQ(factory.CreateItem("TThing"), nullptr);
  std::unique_ptr<TThing> item;
  EXPECT_FALSE(factory.CreateItem("TThing", item));
  factory.Add<TThing>("TThing");
  factory.Add<TOtherThing>("TOtherThing");
  // Two registrations leave room for 4.
  EXPECT_EQ(factory.GetCapacity(), 4);
  // The lookup ignores case but not spelling: "tothering" is a different name.
  EXPECT_EQ(factory.IndexOf("tothering"), -1);
  EXPECT_EQ(factory.IndexOf("TOTHERTHING"), 1);
  EXPECT_TRUE(factory.CreateItem("tOtherThing", item));
  EXPECT_EQ(item->Kind(), 1);
  // Deleting entry 0 removes "TThing" from the lookup.
  factory.Delete(0);
  EXPECT_EQ(factory.IndexOf("TThing"), -1);
}

TEST(PhxClasses_Display, SelectsModesOfTheSameRatio) {
  TPHXDisplay display;
  // A fresh display selects an 800-wide, 24-bit mode.
  EXPECT_EQ(display.GetSelected().Width, 800);
  EXPECT_EQ(display.GetSelected().Bitdepth, 24);
  for (auto [w, h] : {std::pair{1920, 1080}, {800, 600}, {1280, 720}, {1024, 768}, {640, 480}}) {
    display.Add(TPHXDisplayMode{std::to_string(w) + "x" + std::to_string(h), w, h, 32});
  }
  // Sort orders by size: 640, 800, 1024, 1280, 1920, and IndexOf by name ignores case.
  display.Sort();
  EXPECT_EQ(display.GetMode(0).Width, 640);
  EXPECT_EQ(display.IndexOf("1280X720"), 3);
  EXPECT_EQ(display.IndexOf(1024, 768), 2);
  display.SetSelectedIndex(1);  // 800 x 600
  // From 800x600 the next higher mode of the same ratio is 1024x768, passing over the wider modes;
  // nothing beyond it shares the ratio.
  EXPECT_TRUE(display.SelectHigher());
  EXPECT_EQ(display.GetSelected().Width, 1024);
  EXPECT_FALSE(display.SelectHigher());
  EXPECT_TRUE(display.SelectLower());
  EXPECT_TRUE(display.SelectLower());
  EXPECT_EQ(display.GetSelected().Width, 640);
  display.SetWidth(333);
  // After SetWidth(333) no higher mode is found.
  EXPECT_FALSE(display.SelectHigher());
}

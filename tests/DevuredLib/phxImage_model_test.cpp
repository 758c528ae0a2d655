/*
 * Checks the image model without drawing: pattern lists, texture atlases, tags, the image file
 * header, image lists and animations. Byte-level tests build records with Field and Le and compare
 * them with what is saved or read, so a change in a record's layout shows up here. Other tests pin
 * down bounds: far coordinates are clamped when read, lookups ignore case, out-of-range indexes
 * fall back to the first item or fail an assertion, and bad identifiers, versions, counts and
 * lengths raise errors with set messages.
 */
#include <gtest/gtest.h>

#include "DevuredLib/phxImage.h"
#include "engine/zgl_utils.h"
#include "tests/DevuredLib/phxGuiBytes.h"
#include "tests/common/temp_dir.h"

using namespace phxImage;

namespace {

using phxGuiBytes::Le;
using phxGuiBytes::Raw;

// A name field: length byte and Capacity bytes.
std::string Field(const std::string& ansi, size_t capacity) {
  // Capacity + 1 zero bytes with the name after the length byte; a name longer than capacity would
  // make replace grow the string past the record size.
  std::string f(capacity + 1, '\0');
  f[0] = char(ansi.size());
  f.replace(1, ansi.size(), ansi);
  return f;
}

std::string PatternRecord(const std::string& ansiName, int32_t x, int32_t y, int32_t w, int32_t h, int32_t px,
                          int32_t py) {
  // 1 + 128 name bytes, six little-endian 32-bit integers and flip 1 then mirror 0: 155 bytes in
  // all.
  return Field(ansiName, 128) + Le(x) + Le(y) + Le(w) + Le(h) + Le(px) + Le(py) + std::string("\x01\x00", 2);
}

// Exposes the header reader of images for tests that have no texture.
class THeaderImage : public TPHXImage {
 public:
  // LoadHeaderFromStream reads only the header, so no texture block is needed.
  void Load(TStream& s) { LoadHeaderFromStream(s); }
};

}  // namespace

TEST(PhxImage_Patterns, GoldenRecordAndEightBitNameHashedAsLookedUp) {
  std::string bytes = Le<int32_t>(1) + PatternRecord("Caf\xE9", 1, 2, 40, 20, 10, 5);
  ASSERT_EQ(bytes.size(), 4u + 155u);
  TBytesStream s(bytes);
  TPHXPatternList list;
  list.LoadFromStream(s);
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list[0].Name, "Caf\xC3\xA9");
  // The hash is taken from the lower-cased UTF-8 name, so lookups in any case match it.
  EXPECT_EQ(list[0].Hash, zgl::u_Hash("caf\xC3\xA9"));
  EXPECT_EQ(list.IndexOf("CAF\xC3\xA9"), 0);
  TPHXPattern found;
  EXPECT_TRUE(list.Find("caf\xC3\xA9", found));
  EXPECT_EQ(found.Width, 40);
  EXPECT_TRUE(list[0].Flip);
  EXPECT_FALSE(list[0].Mirror);
  TMemoryStream out;
  list.SaveToStream(out);
  EXPECT_EQ(out.ToString(), bytes);
  // The box is placed around the pivot (10, 5): left −10, top −5, right 40 − 10 = 30, bottom 20 −
  // 5 = 15.
  TRectf box = list.GetBoundingBox(0);
  EXPECT_EQ(box.Left, -10);
  EXPECT_EQ(box.Top, -5);
  EXPECT_EQ(box.Right, 30);
  EXPECT_EQ(box.Bottom, 15);
  EXPECT_THROW(list.GetBoundingBox(1), EAssertionFailed);

  // A length byte beyond the field, and a count beyond the stream, are refused.
  std::string badLength = bytes;
  // Byte 4 is the name's length byte, right after the 4-byte count; 129 exceeds the 128-byte
  // field.
  badLength[4] = char(129);
  TBytesStream bad(badLength);
  EXPECT_THROW(list.LoadFromStream(bad), EReadError);
  // A count of 1000 with only one record behind it is refused rather than read past the stream's
  // end.
  TBytesStream huge(Le<int32_t>(1000) + PatternRecord("a", 0, 0, 1, 1, 0, 0));
  EXPECT_THROW(list.LoadFromStream(huge), EReadError);
}

// Places and sizes far beyond any texture (a damaged pattern record, atlas line or image header)
// are kept at a far bound when read, so that a pattern's edges are defined sums.
TEST(PhxImage_Patterns, PlacesBeyondAnyTextureAreKeptAtAFarBound) {
  // The far bound is 1 << 20 = 1048576; larger values of either sign are held at ±far, and
  // in-range ones such as 7 are kept.
  const int32_t far = 1 << 20;
  TBytesStream s(Le<int32_t>(1) +
                 PatternRecord("wide", INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, 7));
  TPHXImage image;
  image.GetPatterns().LoadFromStream(s);
  const TPHXPattern p = image.GetPatterns()[0];
  EXPECT_EQ(p.X, far);
  EXPECT_EQ(p.Y, -far);
  EXPECT_EQ(p.Width, far);
  EXPECT_EQ(p.Height, far);
  EXPECT_EQ(p.Pivot.X, -far);
  EXPECT_EQ(p.Pivot.Y, 7);
  const zgl::zglTRect rect = image.PatternRect(0);
  EXPECT_EQ(rect.W, far);  // from the right edge, X + Width
  // The box's right edge is Width − Pivot.X = far − (−far) = 2 × far.
  EXPECT_EQ(image.GetPatterns().GetBoundingBox(0).Right, 2.0f * far);

  testing_support::TempDir dir;
  dir.write(
      "far.xml",
      "<SubTexture name=\"a\" x=\"2147483647\" y=\"-2147483648\" width=\"2147483647\" height=\"9\"/>\n");
  TPHXPatternList atlas;
  atlas.LoadFromXml(dir.file("far.xml"));
  ASSERT_EQ(atlas.GetCount(), 1);
  EXPECT_EQ(atlas[0].X, far);
  EXPECT_EQ(atlas[0].Y, -far);
  // The atlas's centred pivot halves the clamped width: far / 2.
  EXPECT_EQ(atlas[0].Pivot.X, far / 2);

  TPHXTagList tags(nullptr);
  tags.Add("t", INT32_MAX, INT32_MIN);
  TMemoryStream tagBytes;
  // Tag coordinates are held at ±far as well by the time a save and load are done.
  tags.SaveToStream(tagBytes);
  tagBytes.SetPosition(0);
  TPHXTagList back(nullptr);
  back.LoadFromStream(tagBytes);
  EXPECT_EQ(back[0].X, far);
  EXPECT_EQ(back[0].Y, -far);
}

TEST(PhxImage_Patterns, LastFoundCacheBelongsToItsList) {
  TPHXPattern p;
  {
    TPHXPatternList fresh;
    EXPECT_FALSE(fresh.Find("", p));  // the cache starts empty
  }
  TPHXPatternList a, b;
  a.Add("glow", 1, 1, 10, 10);
  b.Add("other", 0, 0, 1, 1);
  b.Add("glow", 2, 2, 20, 20);
  ASSERT_TRUE(a.Find("glow", p));
  EXPECT_EQ(p.Width, 10);
  // Each list answers from its own cache: after a hit on a, b still finds its own "glow", its
  // second item, 20 wide.
  ASSERT_TRUE(b.Find("GLOW", p));
  EXPECT_EQ(p.Width, 20);
  EXPECT_EQ(p.Index, 1);
  // A change to the list empties its cache entry.
  TPHXPattern changed = b[1];
  changed.Width = 21;
  // SetItem and Delete both drop the cached entry, so the next Find sees the new width of 21 and
  // then the shifted index 0.
  b.SetItem(1, changed);
  ASSERT_TRUE(b.Find("glow", p));
  EXPECT_EQ(p.Width, 21);
  b.Delete(0);
  ASSERT_TRUE(b.Find("glow", p));
  EXPECT_EQ(p.Index, 0);
  EXPECT_EQ(b.ByName("glow").Width, 21);
  EXPECT_EQ(b.ByName("nothing").Width, 0);
  // A list freed and another made: the new one never answers from the old one's entry.
  auto gone = std::make_unique<TPHXPatternList>();
  gone->Add("spark", 0, 0, 5, 5);
  ASSERT_TRUE(gone->Find("spark", p));
  gone.reset();
  TPHXPatternList made;
  // A list made after another is freed does not answer from the freed list's cached entry.
  EXPECT_FALSE(made.Find("spark", p));
  p.Width = 99;
  EXPECT_FALSE(made.Find("missing", p));
  EXPECT_EQ(p.Width, 99);  // untouched
}

TEST(PhxImage_Patterns, ItemsSortingAndPoints) {
  TPHXPatternList list;
  EXPECT_EQ(list.GetItem(0).Width, 0);  // empty list: a zeroed pattern
  list.Add("b", 0, 0, 10, 10);
  list.Add("a", 10, 0, 10, 10, 5, 5);
  list.Add("c", 20, 0, 10, 10);
  // Indexes below 0 and past the last item both fall back to the first item, "b".
  EXPECT_EQ(list.GetItem(-1).Name, "b");
  EXPECT_EQ(list.GetItem(3).Name, "b");
  // "a" covers x 10 to 19 and y 0 to 9, so (10, 9) hits index 1; "c" covers x 20 to 29, so x 30
  // hits nothing.
  EXPECT_EQ(list.PatternAt(10, 9), 1);
  EXPECT_EQ(list.PatternAt(30, 0), -1);
  // The comparator returns a three-way int as std::string::compare does, not a bool.
  list.Sort([](const TPHXPattern& x, const TPHXPattern& y) { return x.Name.compare(y.Name); });
  EXPECT_EQ(list[0].Name, "a");
  EXPECT_EQ(list[2].Name, "c");
  TPHXPatternList copy;
  copy.Assign(list);
  EXPECT_EQ(copy.GetCapacity(), 3);
  list.Add(std::string(200, 'n'), 0, 0, 1, 1);
  // A 200-character name is cut to 128 to fit the record's field, while the hash comes from the
  // full name.
  EXPECT_EQ(list[3].Name.size(), 128u);
  EXPECT_EQ(list[3].Hash, NameHash(std::string(200, 'n')));  // the full name passed
  std::vector<int32_t> caps;
  TPHXPatternList growing;
  for (int i = 0; i < 13; ++i) {
    growing.Add("p", 0, 0, 1, 1);
    if (caps.empty() || caps.back() != growing.GetCapacity()) caps.push_back(growing.GetCapacity());
  }
  // Adding 13 items one at a time, the capacity grows 4, 8, 12 and then jumps to 28.
  EXPECT_EQ(caps, (std::vector<int32_t>{4, 8, 12, 28}));
}

TEST(PhxImage_Atlas, SubTexturesWithCentredPivots) {
  testing_support::TempDir dir;
  // The atlas opens with a UTF-8 byte order mark and has CRLF line ends; attributes in another
  // order and an extra frameX still read.
  std::string xml =
      "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<TextureAtlas imagePath=\"elsewhere.png\">\r\n"
      "  <SubTexture name=\"Hero Idle\" x=\"0\" y=\"0\" width=\"33\" height=\"20\"/>\r\n"
      "  <SubTexture height=\"7\" width=\"8\" y=\"20\" x=\"33\" frameX=\"-1\" name=\"caf\xC3\xA9\"/>\r\n"
      "</TextureAtlas>\r\n";
  dir.write("sheet.xml", xml);
  TPHXPatternList list;
  list.LoadFromXml(dir.file("sheet.xml"));
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list[0].Name, "Hero Idle");
  // Pivots are centred with integer halving: 33 / 2 = 16 and 20 / 2 = 10.
  EXPECT_EQ(list[0].Pivot.X, 16);
  EXPECT_EQ(list[0].Pivot.Y, 10);
  EXPECT_EQ(list[1].X, 33);
  EXPECT_EQ(list[1].Height, 7);
  EXPECT_EQ(list.IndexOf("CAF\xC3\xA9"), 1);

  dir.write("broken.xml",
            "<SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>\n<!-- gap -->\n"
            "<SubTexture name=\"b\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>\n");
  // A comment line between two entries makes the whole load throw, while a file without entries
  // gives an empty list.
  EXPECT_THROW(list.LoadFromXml(dir.file("broken.xml")), platform::Exception);
  dir.write("none.xml", "<TextureAtlas/>\n");
  list.LoadFromXml(dir.file("none.xml"));
  EXPECT_EQ(list.GetCount(), 0);

  EXPECT_EQ(ReadText("x", "<a x=\"12\" y=\"3\"/>"), "12");
  EXPECT_EQ(ReadText("z", "<a x=\"12\"/>"), "");
  EXPECT_EQ(ReadText("x", "<a x=\"12/>"), "12/");  // no closing quote: up to the last character
}

// An atlas cut short is read through the picture that names it (a window's GUI project, the
// board): the error names the atlas, so that the log and the box say which file to mend, and keeps
// the conversion's own words.
TEST(PhxImage_Atlas, ACutAtlasIsNamedInTheErrorItRaises) {
  testing_support::TempDir dir;
  const std::string second = "  <SubTexture name=\"b\" x=\"8\" y=\"0\" width=\"8\" height=\"8\"/>\n";
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TextureAtlas imagePath=\"hud.png\">\n"
      "  <SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"8\" height=\"8\"/>\n";
  // Cut after 16 characters the line ends inside "name"; after 28 it ends just after x="8". Either
  // way an attribute that is absent reads as empty, and the message puts the atlas file name
  // before the conversion's words.
  for (const size_t kept : {size_t{16}, size_t{28}}) {
    SCOPED_TRACE("the second line cut to \"" + second.substr(0, kept) + "\"");
    const std::string fileName = dir.write("hud.xml", head + second.substr(0, kept));
    TPHXPatternList list;
    try {
      list.LoadFromXml(fileName);
      ADD_FAILURE() << "a cut atlas is refused";
    } catch (const platform::Exception& error) {
      EXPECT_EQ(std::string(error.what()),
                "Cannot read \"" + fileName + "\": '' is not a valid integer value");
    }
  }
}

TEST(PhxImage_Tags, GoldenRecordLookupsAndPositions) {
  TPHXImage image;
  image.GetPatterns().Add("p", 100, 50, 10, 10, 3, 4);
  TPHXTagList& tags = image.GetTags();
  // A tag name longer than the 32-byte field is refused with platform::Exception.
  EXPECT_THROW(Tag(std::string(33, 't'), 0, 0, 0, 0), platform::Exception);
  // Tag takes name, X, Y, pattern and rotation; the saved record orders them pattern, X, Y,
  // rotation, then 16-bit flags.
  tags.Add(Tag("Hand", 1, 2, 0, 90));
  tags.Add("free", 7, 8);
  EXPECT_EQ(tags[1].Pattern, PHXIMAGE_INVALID_PATTERN);
  TMemoryStream s;
  tags.SaveToStream(s);
  // A 4-byte count, then 51 bytes per tag: 33 for the name field, 12 for pattern, X and Y, 4 for
  // rotation and 2 for flags.
  EXPECT_EQ(s.GetSize(), 4 + 2 * 51);
  EXPECT_EQ(s.ToString().substr(4, 51), Field("Hand", 32) + Le<int32_t>(0) + Le<int32_t>(1) + Le<int32_t>(2) +
                                            Le<float>(90) + Le<uint16_t>(0));
  s.SetPosition(0);
  TPHXTagList back(&image);
  back.LoadFromStream(s);
  EXPECT_EQ(back.IndexOf("HAND"), 0);
  // The image point adds the pattern's place, the offset, the tag and the pattern's pivot: X = 100
  // + 1000 + 1 + 3, Y = 50 + 0 + 2 + 4.
  TVector2i point = tags.TagToImage(tags[0], Vector2i(1000, 0));
  EXPECT_EQ(point.X, 100 + 1000 + 1 + 3);
  EXPECT_EQ(point.Y, 50 + 2 + 4);
  // A tag without a pattern is only offset: 1 + 7 = 8.
  EXPECT_EQ(tags.TagToImage(tags[1], Vector2i(1, 1)).X, 8);
  // The first tag sits at (104, 56); within distance 1 that point finds it, and (105, 56), one
  // step right, does not.
  EXPECT_EQ(tags.TagAtPosition(104, 56, 1), 0);
  EXPECT_EQ(tags.TagAtPosition(105, 56, 1), -1);
  int32_t found[4];
  // FindByPattern writes at most the given number of indexes and returns how many, here 1, then 0
  // when there is no room.
  EXPECT_EQ(tags.FindByPattern(0, found, 4), 1);
  EXPECT_EQ(tags.FindByPattern(0, found, 0), 0);
  // A name not found gives a tag with rotation −1 and pattern 0.
  TPHXTag missing = tags.Find("none");
  EXPECT_EQ(missing.Rotation, -1);
  EXPECT_EQ(missing.Pattern, 0);
  TMatrix4f m;
  // The transform moves by the tag's X of 1 and turns by its 90 degrees, so m[1] is about 1 as for
  // a quarter turn.
  tags.TagTransform(0, m);
  EXPECT_EQ(m[12], 1);
  EXPECT_NEAR(m[1], 1, 1e-6);
}

TEST(PhxImage_File, HeaderRoundTripAndErrors) {
  THeaderImage image;
  image.SetName("Sheet");
  EXPECT_EQ(image.GetName(), "sheet");
  image.SetWidth(64);
  image.SetHeight(32);
  // A 64 x 32 image cut into 30 x 20 cells: columns at 0, 30 and 60 and rows at 0 and 20 give six
  // patterns, named by index, with pivot X at 30 / 2 = 15.
  image.GenerateRectangularPatterns(30, 20, true);
  ASSERT_EQ(image.GetPatterns().GetCount(), 6);  // 3 columns (the last reaching past), 2 rows
  EXPECT_EQ(image.GetPatterns()[4].Name, "Pattern 4");
  EXPECT_EQ(image.GetPatterns()[4].Pivot.X, 15);
  image.GetTags().Add("t", 1, 1);
  TMemoryStream s;
  image.SaveToStream(s);
  // Identifier with version 6, "sheet" as a wide string behind its 9-byte prefix, then width,
  // height and pattern count.
  std::string head = std::string("PHXIMG\x06\0\0\0", 10) + std::string("PHXSTR\x02\x05\0", 9) +
                     std::string("s\0h\0e\0e\0t\0", 10) + Le<int32_t>(64) + Le<int32_t>(32) + Le<int32_t>(6);
  EXPECT_EQ(s.ToString().substr(0, head.size()), head);
  // After the header come six 155-byte patterns, a 4-byte tag count and one 51-byte tag.
  EXPECT_EQ(s.GetSize(), int64_t(head.size() + 6 * 155 + 4 + 51));
  s.SetPosition(0);
  THeaderImage back;
  back.Load(s);
  EXPECT_EQ(back.GetName(), "sheet");
  EXPECT_EQ(back.GetHeight(), 32);
  EXPECT_EQ(back.GetPatterns()[5].Y, 20);
  EXPECT_EQ(back.GetTags().GetCount(), 1);

  // The file name set here ends the wrong-identifier message.
  back.SetFileName("bad.phximg");
  TBytesStream wrongIdent(std::string("PHXIMX\x06\0\0\0", 10));
  try {
    back.Load(wrongIdent);
    ADD_FAILURE();
  } catch (const platform::Exception& e) {
    EXPECT_STREQ(e.what(), "Not a valid Devured image. bad.phximg");
  }
  TBytesStream version5(std::string("PHXIMG\x05\0\0\0", 10));
  try {
    back.Load(version5);
    ADD_FAILURE();
  } catch (const platform::Exception& e) {
    EXPECT_STREQ(e.what(), "Image version missmatch [File: 5 Code: 6].");
  }
  back.ChangePivot(0, Vector2i(1, 2));
  EXPECT_EQ(back.GetPatterns()[0].Pivot.Y, 2);
  // Index 6 is past the six patterns and fails an assertion.
  EXPECT_THROW(back.ChangePivot(6, Vector2i(0, 0)), EAssertionFailed);
}

TEST(PhxImage_List, FindsByHashAndFramesItsImages) {
  TPHXImageList list;
  TPHXImage* hud = list.Add("HUD");
  TPHXImage* second = list.Add("hud");
  // The same name in another case adds a second image; the one-argument Find returns the first
  // added.
  EXPECT_EQ(list.Find("HUD"), hud);  // the first one added
  TPHXImage* out = nullptr;
  // The two-argument Find reports false for "HUD" but true for "hud".
  EXPECT_FALSE(list.Find("HUD", out));
  EXPECT_TRUE(list.Find("hud", out));
  EXPECT_EQ(list.IndexOf("HuD"), 0);
  hud->GetPatterns().Add("Button", 0, 0, 1, 1);
  EXPECT_EQ(list.FindPattern("hud", "button"), 0);
  EXPECT_EQ(list.FindPattern("nope", "button"), -1);
  EXPECT_THROW(list.Delete(2), EAssertionFailed);
  EXPECT_THROW(list.GetItem(-1), EAssertionFailed);
  // TemTexture is false for a pointer that no image in the list holds.
  EXPECT_FALSE(list.TemTexture(reinterpret_cast<zgl::zglTTexture*>(&list)));

  TMemoryStream s;
  list.SaveToStream(s);
  s.SetPosition(0);
  TPHXImageList back;
  // The list stream carries each image's patterns, so the first image loaded still has "Button".
  back.LoadFromStream(s);
  ASSERT_EQ(back.GetCount(), 2);
  EXPECT_EQ(back.GetItem(0)->GetPatterns()[0].Name, "Button");
  list.Remove(second);
  EXPECT_EQ(list.GetCount(), 1);
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(PhxImage_Animation, FramesOverTime) {
  TPHXAnimation animation;
  for (int i = 0; i < 3; ++i) animation.GetFrames().Add('f' + std::to_string(i), 0.1f, 10 + i);
  TPHXAnimationState state;
  animation.Reset(state);
  EXPECT_EQ(state.Pattern, 10);
  animation.Update(state, 0.25f);  // one frame at most, time restarts
  EXPECT_EQ(state.Index, 1);
  EXPECT_EQ(state.Time, 0);
  EXPECT_EQ(state.Pattern, 11);
  animation.Update(state, 0.1f);  // exactly the frame's time: stays
  EXPECT_EQ(state.Index, 1);
  animation.Update(state, 0.01f);
  // 0.01 and then 0.2 get past the second frame; unlooped, the animation stops on its last frame,
  // index 2, and stays there even after 5 seconds.
  animation.Update(state, 0.2f);
  EXPECT_EQ(state.Index, 2);
  EXPECT_FALSE(state.Active);
  animation.Update(state, 5);
  EXPECT_EQ(state.Index, 2);
  animation.SetLooped(true);
  animation.Reset(state);
  // Looped, each 0.2 step moves one frame: 0 to 1, 2, and back to 0.
  for (int i = 0; i < 3; ++i) animation.Update(state, 0.2f);
  EXPECT_EQ(state.Index, 0);
  EXPECT_TRUE(state.Active);
  // A state pointing past the frames reads nothing out of range.
  state.Index = 40;
  animation.Update(state, 0.05f);
  // An index of 40 is brought back to the last frame, 2.
  EXPECT_EQ(state.Index, 2);
  animation.SetFramerate(0);
  EXPECT_EQ(animation.GetFrames()[0].Time, 3.4e38f);
  animation.SetFramerate(4);
  // At framerate 4 each of the three frames lasts 0.25, a duration of 0.75, while GetFramerate
  // still reports 24.
  EXPECT_FLOAT_EQ(animation.GetDuration(), 0.75f);
  EXPECT_EQ(animation.GetFramerate(), 24);
  EXPECT_THROW(animation.GetFrames().GetItem(3), EAssertionFailed);
  TPHXAnimation empty;
  empty.Reset(state);
  // Reset on an animation without frames gives pattern −1.
  EXPECT_EQ(state.Pattern, -1);
}

TEST(PhxImage_Animation, FileFormatAndFramesByPatternName) {
  TPHXImage image;
  image.SetName("Coins");
  image.GetPatterns().Add("spin0", 0, 0, 8, 8);
  image.GetPatterns().Add("spin1", 8, 0, 8, 8);
  TPHXAnimation animation;
  animation.SetName("spin");
  // With no image set, a frame given by pattern name is not added.
  animation.GetFrames().Add("no image yet", 0.1f, std::string("spin1"));
  EXPECT_EQ(animation.GetFrames().GetCount(), 0);
  animation.SetImage(&image);
  EXPECT_EQ(animation.GetImageName(), "coins");
  animation.GetFrames().Add("b", 0.5f, std::string("SPIN1"));
  EXPECT_EQ(animation.GetFrames()[0].Pattern, 1);
  try {
    // An unknown pattern name fails an assertion whose message names the pattern and the image.
    animation.GetFrames().Add("c", 0.5f, std::string("jump"));
    ADD_FAILURE();
  } catch (const EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "Pattern \"jump\" not found in the image \"coins\".");
  }
  TMemoryStream s;
  animation.SaveToStream(s);
  // Identifier with version 1, name and image name as wide strings, one byte, 24, the frame count,
  // then each frame as a 129-byte name field, its time and pattern index.
  std::string expected =
      std::string("PHXANI\x01\0\0\0", 10) + std::string("PHXSTR\x02\x04\0s\0p\0i\0n\0", 17) +
      std::string("PHXSTR\x02\x05\0c\0o\0i\0n\0s\0", 19) + std::string("\0", 1) + Le<int32_t>(24) +
      Le<int32_t>(1) + Field("b", 128) + Le<float>(0.5f) + Le<int32_t>(1);
  EXPECT_EQ(s.ToString(), expected);
  s.SetPosition(0);
  TPHXAnimation back;
  back.LoadFromStream(s);
  EXPECT_EQ(back.GetName(), "spin");
  EXPECT_EQ(back.GetImageName(), "coins");
  // A loaded animation keeps only the image's name; no image is bound.
  EXPECT_EQ(back.GetImage(), nullptr);
  EXPECT_EQ(back.GetFrames()[0].Name, "b");

  struct Case {
    std::string bytes, message;
  } cases[] = {{std::string("PHXANX\x01\0\0\0", 10), "Not a valid Devured animation."},
               {std::string("PHXANI\x02\0\0\0", 10), "Animation version missmatch [File: 2 Code: 1]."}};
  for (const Case& c : cases) {
    TBytesStream bad(c.bytes);
    try {
      back.LoadFromStream(bad);
      ADD_FAILURE();
    } catch (const platform::Exception& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

TEST(PhxImage_AnimationSet, ActivationAndFiles) {
  testing_support::TempDir dir;
  TPHXAnimationSet set;
  TPHXAnimation* walk = set.Add("walk");
  walk->GetFrames().Add("a", 0.1f, 3);
  walk->GetFrames().Add("b", 0.1f, 4);
  TPHXAnimation* run = set.Add("run");
  // The first animation added becomes the active one.
  EXPECT_EQ(set.GetAnimation(), walk);
  // 0.2 with frames of 0.1 still advances just one frame, to index 1.
  set.Update(0.2f);
  EXPECT_EQ(set.GetState().Index, 1);
  set.Stop();
  set.Activate(walk);  // the active one: not reset, but active again
  EXPECT_EQ(set.GetState().Index, 1);
  EXPECT_TRUE(set.GetState().Active);
  set.Activate("RUN");
  EXPECT_EQ(set.GetAnimation(), run);
  // Switching animations resets the state; "run" has no frames, so the pattern is −1.
  EXPECT_EQ(set.GetState().Pattern, -1);
  // An unknown name leaves the active animation as it was.
  set.Activate("none");
  EXPECT_EQ(set.GetAnimation(), run);
  walk->SaveToFile(dir.file("walk.phxani"));
  TPHXAnimation* loaded = set.LoadAnimation(dir.file("walk.phxani"));
  EXPECT_EQ(loaded->GetFrames().GetCount(), 2);
  EXPECT_EQ(set.IndexOf("WALK"), 0);
  TPHXAnimation* found = nullptr;
  // A failed Find sets its output to null.
  EXPECT_FALSE(set.Find("jump", found));
  EXPECT_EQ(found, nullptr);
  EXPECT_THROW(set.LoadAnimation(dir.file("missing.phxani")), EFOpenError);
  set.Clear();
  EXPECT_EQ(set.GetAnimation(), nullptr);
  // After Clear nothing is active, and Update is still called without an animation.
  set.Update(1);
}

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "DevuredLib/phxFont.h"
#include "tests/DevuredLib/phxFont_fixture.h"
#include "tests/common/temp_dir.h"

namespace phxTypes {
bool operator==(const TVector2i& A, const TVector2i& B) { return A.X == B.X && A.Y == B.Y; }
std::ostream& operator<<(std::ostream& Out, const TVector2i& V) {
  return Out << "(" << V.X << ", " << V.Y << ")";
}
}  // namespace phxTypes

using namespace phxFont;
using namespace phxfont_fixture;

namespace {

std::unique_ptr<TPHXFont> LoadedFont(const std::string& Bytes = FontBytes()) {
  auto font = std::make_unique<TPHXFont>();
  TBytesStream s(Bytes);
  font->LoadFromStream(s);
  return font;
}

std::string ErrorOf(const std::string& Bytes) {
  try {
    LoadedFont(Bytes);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no error";
}

const TRectf kRect = {0, 45, 0, 200};  // Left 0, Right 45: four glyphs and a bit

}  // namespace

TEST(PhxFont_File, RoundTripKeepsEverythingAndTheTexture) {
  TRecordingBackend backend;
  auto font = LoadedFont(FontBytes("PNG-BYTES"));
  EXPECT_EQ(font->GetName(), "Test Sans");
  EXPECT_EQ(font->GetAuthor(), "fixture");
  EXPECT_EQ(font->GetSize(), 12);
  EXPECT_TRUE(font->GetBold());
  EXPECT_FALSE(font->GetItalic());
  EXPECT_EQ(font->GetHeight(), kLineHeight);
  EXPECT_EQ(font->GetMetric().GetDescent(), 4);
  ASSERT_EQ(font->GetKernings().GetCount(), 2);
  EXPECT_EQ(font->GetKernings()[1].Amount, -2);
  EXPECT_EQ(font->GetCharacters().GetCapacity(), font->GetCharacters().GetCount());
  EXPECT_EQ(backend.Textures, (std::vector<std::string>{"PNG:PNG-BYTES"}));
  EXPECT_EQ(backend.Calls.back(), "texture memory ff000000 432");
  EXPECT_EQ(font->GlyphIndex('A'), font->GetCharacters().Find(u'A'));
  // The glyph's Y offset less the descent, texels undivided.
  const TPHXCharacterBuffer& a = font->GetCharacterBuffer()[font->GlyphIndex('A')];
  EXPECT_EQ(a.Y, -1);
  EXPECT_EQ(a.TexCoord.Left, 650);
  EXPECT_EQ(a.TexCoord.Right, 658);

  // Saved again: the same bytes up to the texture block, which is never written.
  TMemoryStream saved;
  font->SaveToStream(saved);
  EXPECT_EQ(saved.ToString() + TextureBlock("PNG-BYTES"), FontBytes("PNG-BYTES"));
  font.reset();
  EXPECT_EQ(backend.LiveTextures, 0);
}

TEST(PhxFont_File, BadStreamsRaiseTheirErrors) {
  TRecordingBackend backend;
  const std::string good = FontBytes();
  auto withVersion = [&](int32_t Version) {
    std::string bytes = good;
    std::memcpy(&bytes[6], &Version, 4);
    return bytes;
  };
  std::string badTexture = good;
  badTexture.replace(badTexture.find("PHXTEX"), 6, "PHXTXX");
  struct Case {
    const char* name;
    std::string bytes;
    std::string error;
  } cases[] = {
      {"wrong ident", "PHXFNX" + good.substr(6), "Not a valid Devured font."},
      {"older version", withVersion(5), "Font version missmatch: File: 5,  Code: 6."},
      {"newer version", withVersion(7), "Font version missmatch: File: 7,  Code: 6."},
      {"cut inside the name", good.substr(0, 22),
       "Stream read error: String length larger than stream length"},
      {"texture block ident", badTexture, "Not a valid Devured texture."},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(ErrorOf(test.bytes), test.error);
  }
}

TEST(PhxFont_File, GlyphMapTakesTheLastOfEqualCodesAndSkipsCodesBeyond16Bits) {
  TPHXFont font;
  font.GetCharacters().Add(Glyph('x', 8, 10));
  font.GetCharacters().Add(Glyph('x', 8, 12));
  font.GetCharacters().Add(Glyph(0x1F600));
  font.GetCharacters().Add(Glyph(65536 + 'y'));
  font.Initialize();
  EXPECT_EQ(font.GlyphIndex('x'), 1);
  EXPECT_EQ(font.GlyphIndex('y'), -1);
  EXPECT_EQ(font.GetCharacters().Find(u'x'), 0);
  EXPECT_EQ(font.CharWidth(u'x'), 12);
}

// Glyph fields and metrics far beyond any texture (a damaged file) are kept at a far bound when
// read, and extents are summed without wrapping: measuring and drawing such a font is defined.
TEST(PhxFont_File, MetricsBeyondAnyTextureMeasureAndDrawDefined) {
  TRecordingBackend backend;
  TPHXFont written;
  written.GetMetric().SetHeight(INT32_MAX);
  written.GetMetric().SetDescent(INT32_MIN);
  written.GetCharacters().Add(
      TPHXCharacter{'A', INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, 0, INT32_MAX});
  written.GetCharacters().Add(TPHXCharacter{'B', 0, 0, INT32_MIN, 5, INT32_MAX, 0, INT32_MIN});
  TMemoryStream stream;
  written.SaveToStream(stream);
  stream.WriteBuffer(TextureBlock("PNG").data(), static_cast<int64_t>(TextureBlock("PNG").size()));
  stream.SetPosition(0);
  TPHXFont font;
  font.LoadFromStream(stream);
  EXPECT_EQ(font.GetCharacters()[0].XAdvance, 1 << 20);
  EXPECT_EQ(font.GetCharacters()[1].Width, -(1 << 20));
  const std::u16string text = u"ABBA\rAAAA\rB";
  EXPECT_EQ(font.TextWidth(text), 4 << 20);
  EXPECT_EQ(font.TextHeight(text, 100), 3 << 20);
  EXPECT_EQ(font.TextWidth(std::u16string(3000, u'A')), INT32_MAX);  // no wrap
  font.TextOut(0, 0, text);
}

TEST(PhxFont_Measure, ExtentsSelectionsAndKerningIgnored) {
  TRecordingBackend backend;
  auto font = LoadedFont();
  EXPECT_EQ(font->TextExtent(u""), Vector2i(0, 0));
  EXPECT_EQ(font->TextWidth(std::u16string()), 0);
  // First glyph counts Width - XOffset, later ones their advance.
  EXPECT_EQ(font->TextExtent(u"A"), Vector2i(7, 20));
  EXPECT_EQ(font->TextExtent(u"AV"), Vector2i(17, 20));  // the A-V kerning is not applied
  EXPECT_EQ(font->TextWidth(std::string("AV")), 17);
  // Two lines: twice the height, the wider line's width.
  EXPECT_EQ(font->TextExtent(u"AB\rC"), Vector2i(17, 40));
  EXPECT_EQ(font->TextHeight(std::string("A\rB\rC"), 100), 60);
  // One-byte text is Windows-1252: 0x80 is the euro sign; UTF-8 text measures its characters.
  EXPECT_EQ(font->TextWidthAnsi("\x80\x80"), 17);
  EXPECT_EQ(font->CharWidthAnsi('\x80'), kAdvance);
  EXPECT_EQ(font->TextWidth(std::string("\xC3\xA9\xC3\xA9")), 17);
  EXPECT_EQ(font->TextWidth(std::string("\xE4\xB8\xAD")), 0);  // no glyph

  const TRectf rect{100, 300, 5, 25};
  TRectf first = font->SelectionRect(rect, u"AB", 1, 1);
  EXPECT_EQ(first.Left, 100);
  EXPECT_EQ(first.Right, 108);
  TRectf second = font->SelectionRect(rect, u"AB", 2, 0);
  EXPECT_EQ(second.Left, 110);
  EXPECT_EQ(second.Right, 118);
  EXPECT_EQ(second.Top, 5);
  TRectf span = font->SelectionRect(rect, u"ABCD", 2, 2);
  EXPECT_EQ(span.Right, 128);
}

TEST(PhxFont_Draw, GlyphsWithTheirFaintCopyTabsAndLines) {
  TRecordingBackend backend;
  auto font = LoadedFont();
  backend.Calls.clear();
  font->TextOut(Vector3f(10, 50, 0), u"AB", Color4f(1, 0, 0, 0.5f), clrBlue, 0, 1);
  ASSERT_EQ(backend.Glyphs.size(), 4u);
  // A faint copy at (+1, +1) with alpha x 100, then the glyph at the pen; Y offset not applied.
  EXPECT_EQ(backend.Glyphs[0].Code, 'A');
  EXPECT_EQ(backend.Glyphs[0].X, 10 + 1 + 1);
  EXPECT_EQ(backend.Glyphs[0].Y, 51);
  EXPECT_EQ(backend.Glyphs[0].Alpha, 50);
  EXPECT_EQ(backend.Glyphs[0].Flags, 0x100010u);
  EXPECT_EQ(backend.Glyphs[1].X, 11);
  EXPECT_EQ(backend.Glyphs[1].Y, 50);
  EXPECT_EQ(backend.Glyphs[1].Alpha, 255);
  EXPECT_EQ(backend.Glyphs[1].Flags, 0x100014u);
  EXPECT_EQ(backend.Glyphs[3].X, 21);
  EXPECT_EQ(backend.Calls.front(), "begin");
  EXPECT_EQ(backend.Calls[1], "vca ff0000 ff0000 0000ff 0000ff 128 128 255 255");
  EXPECT_EQ(backend.Calls.back(), "end");

  // Character 8 jumps to the next 100-pixel stop from the start; 9 is not a tab (no glyph: the
  // pen stays); a carriage return starts a new line at the scaled height. The engine scales each
  // glyph (8 wide) about its middle, so it is handed over 4 pixels right of where its scaled left
  // edge lands: the pen plus the scaled offset of 1.
  backend.Glyphs.clear();
  font->TextOut(Vector3f(10, 50, 0), u"A\bB\tC\rD", clrWhite, clrWhite, 0, 2);
  ASSERT_EQ(backend.DrawnText(), "ABCD");
  EXPECT_EQ(backend.Glyphs[3].X, 110 + 2 + 4);
  EXPECT_EQ(backend.Glyphs[5].X, 110 + 20 + 2 + 4);
  EXPECT_EQ(backend.Glyphs[7].X, 10 + 2 + 4);
  EXPECT_EQ(backend.Glyphs[7].Y, 90);

  // The rectangle form places the scaled extent by the alignment.
  backend.Glyphs.clear();
  font->TextOut(Rectf(0, 0, 100, 60), u"AB", taBottomRight, clrWhite, 1);
  EXPECT_EQ(backend.Glyphs[1].X, 100 - 17 + 1);
  EXPECT_EQ(backend.Glyphs[1].Y, 40);
  backend.Glyphs.clear();
  font->TextOut(Rectf(0, 0, 100, 60), u"AB", taCenter, clrWhite, 1);
  EXPECT_EQ(backend.Glyphs[1].X, 41.5f + 1);
  EXPECT_EQ(backend.Glyphs[1].Y, 20);
}

TEST(PhxFont_Draw, TransformFormKeepsOnlyTheLastTextsQuads) {
  TRecordingBackend backend;
  auto font = LoadedFont();
  TMatrix4f m = Matrix_Identity;
  m[12] = 100;
  m[13] = 10;
  for (int i = 0; i < 3; ++i) font->TextOut(m, u"AB\rC", clrWhite, clrBlack);
  TPHXVertexList& quads = font->GetBuffer();
  ASSERT_EQ(quads.GetCount(), 12);
  EXPECT_EQ(quads[0].Position.X, 101);
  EXPECT_EQ(quads[0].Position.Y, 9);  // Y offset less the descent is applied here
  EXPECT_EQ(quads[4].Position.X, 111);
  EXPECT_EQ(quads[8].Position.X, 101);
  EXPECT_EQ(quads[8].Position.Y, 29);
  EXPECT_EQ(quads[2].Color.Red, 0);
  EXPECT_EQ(quads[1].TexCoord.X, 658);
}

TEST(PhxFont_Wrap, LinesBreakAtSpacesAndReturns) {
  TRecordingBackend backend;
  auto font = LoadedFont();
  struct Case {
    const char* text;
    float right;
    std::vector<float> lineY;  // Y of each line's first glyph
    std::string drawn;
  } cases[] = {
      {"abc def", 45, {0, 20}, "abcdef"},
      {"abc def", 200, {0}, "abc def"},
      {"abcdefgh ij", 45, {0, 20}, "abcdefghij"},  // a long word is not split
      {" abcdef", 45, {0}, " abcdef"},             // never breaks at its first space
      {"ab\rcd", 200, {0, 20}, "abcd"},            // the return ends a line, not drawn
      {"\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9", 45, {0, 20}, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.text);
    backend.Glyphs.clear();
    font->WrapText(Rectf(0, 0, test.right, 200), test.text, alLeft);
    EXPECT_EQ(backend.DrawnText(), test.drawn);
    std::vector<float> lineY;
    for (const TDrawnGlyph& glyph : backend.Glyphs) {
      if (glyph.Alpha == 255 && (lineY.empty() || lineY.back() != glyph.Y)) lineY.push_back(glyph.Y);
    }
    EXPECT_EQ(lineY, test.lineY);
    EXPECT_EQ(font->WrapTextHeight(Rectf(0, 0, test.right, 200), test.text, alLeft, 2),
              static_cast<int32_t>(test.lineY.size()) * 40);
  }
  EXPECT_EQ(font->WrapTextHeight(kRect, "", alLeft, 1), 0);
}

TEST(PhxFont_Wrap, ReturnWithoutAGlyphMovesTheRestOfItsLineDownButNotTheNextLine) {
  TRecordingBackend backend;
  auto font = LoadedFont(FontBytes("PNGDATA", /*WithReturn=*/false));
  // The return does not end the wrapped line "ab\rcd"; drawing it still starts a new line at the
  // return, and the next wrapped line "ef" starts only one line below the first.
  font->WrapText(Rectf(0, 0, 45, 200), "ab\rcd ef", alLeft);
  ASSERT_EQ(backend.DrawnText(), "abcdef");
  std::vector<std::pair<float, float>> at;
  for (const TDrawnGlyph& glyph : backend.Glyphs) {
    if (glyph.Alpha == 255) at.emplace_back(glyph.X, glyph.Y);
  }
  EXPECT_EQ(at,
            (std::vector<std::pair<float, float>>{{1, 0}, {11, 0}, {1, 20}, {11, 20}, {1, 20}, {11, 20}}));
  EXPECT_EQ(font->WrapTextHeight(Rectf(0, 0, 45, 200), "ab\rcd ef", alLeft, 1), 40);
}

TEST(PhxFont_Wrap, AlignmentResultAndCentring) {
  TRecordingBackend backend;
  auto font = LoadedFont();
  TVector2f result = font->WrapText(Rectf(0, 10, 100, 110), "abc", alRight, clrWhite, clrWhite, -1, 1, false);
  EXPECT_EQ(result.X, 100 - 27);
  EXPECT_EQ(result.Y, 20);
  result = font->WrapText(Rectf(0, 10, 100, 110), "abc", alCenter, clrWhite, clrWhite, -1, 1, false);
  EXPECT_EQ(result.X, 36.5f);

  // One 20-pixel line in a 100-pixel rectangle: its top 40 pixels down, at any scale.
  backend.Glyphs.clear();
  font->WrapTextCenter(Rectf(0, 10, 100, 110), "ab", alLeft, clrWhite, clrWhite, -1, 1);
  EXPECT_EQ(backend.Glyphs[1].Y, 50);
  backend.Glyphs.clear();
  font->WrapTextCenter(Rectf(0, 10, 100, 110), "ab", alLeft, clrWhite, clrWhite, -1, 2);
  EXPECT_EQ(backend.Glyphs[1].Y, 40);
}

TEST(PhxFont_Typewriter, LibraryFontShowsOneLetterLessThanThePosition) {
  TRecordingBackend backend;
  auto font = LoadedFont();
  struct Case {
    const char* text;
    float right;
    float letterPos;
    std::string drawn;
  } cases[] = {
      {"abc def", 45, 1, ""},         {"abc def", 45, 4, "abc"},
      {"abc def", 45, 5, "abcd"},  // the space dropped at the break is not counted
      {"abc def", 200, 5, "abc "},    {"abc def", 200, 5.9f, "abc "},
      {"ab\r\rcd", 200, 4, "abc"},  // a blank line does not stop what follows
      {"ab\r\rcd", 200, 100, "abcd"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.text) + " @ " + std::to_string(test.letterPos));
    backend.Glyphs.clear();
    font->WrapText(Rectf(0, 0, test.right, 200), test.text, alLeft, clrWhite, clrWhite, test.letterPos, 1,
                   false);
    EXPECT_EQ(backend.DrawnText(), test.drawn);
  }
  // The result is the end of the letters drawn last.
  TVector2f end = font->WrapText(Rectf(0, 0, 45, 200), "abc def", alLeft, clrWhite, clrWhite, 6, 1, false);
  EXPECT_EQ(end.X, 17);
  EXPECT_EQ(end.Y, 30);
}

TEST(PhxFont_Typewriter, EngineFontHandsTheLengthToTheEngineAndClearsTheReport) {
  TRecordingBackend backend;
  TPHXFont font;
  font.LoadFromFile("fonts/Title.zfi");
  EXPECT_EQ(font.GetFontType(), ftEngine);
  EXPECT_EQ(font.GetName(), "Title");
  EXPECT_EQ(font.GetHeight(), 0);
  backend.Calls.clear();
  TVector2f at =
      font.WrapText(Rectf(10, 20, 110, 220), "caf\xC3\xA9 ok", alRight, clrWhite, clrWhite, 3.5f, 2, true);
  EXPECT_EQ(at.X, 7);
  EXPECT_EQ(at.Y, 9);
  EXPECT_EQ(backend.Calls, (std::vector<std::string>{"length 4 report",
                                                     "rect 10,20,100,200 x2 a255 cffffff f224 caf\xC3\xA9 ok",
                                                     "length 4 none"}));
  EXPECT_EQ(backend.Report, nullptr);

  backend.Calls.clear();
  font.WrapText(Rectf(10, 20, 110, 220), "caf\xC3\xA9", alLeft, clrWhite, clrBlack, -1, 1, false);
  EXPECT_EQ(backend.Calls[0], "length 4 report");
  EXPECT_EQ(backend.Calls[1], "vca ffffff ffffff 000000 000000 255 255 255 255");
  EXPECT_EQ(backend.Calls[2], "rect 10,20,100,200 x1 a255 cffffff f311 caf\xC3\xA9");

  // The colour form centres whatever the alignment says.
  backend.Calls.clear();
  font.WrapText(Rectf(0, 0, 50, 50), "x", clrBlue, alLeft);
  EXPECT_EQ(backend.Calls[0], "rect 0,0,50,50 x1 a255 c0000ff f22 x");
  EXPECT_EQ(font.WrapTextHeight(Rectf(0, 0, 50, 50), "x", alLeft, 3), 30);
  EXPECT_EQ(backend.Calls.back(), "height 50 x1");
  EXPECT_EQ(font.TextWidth(std::string("abcd")), 26);
  EXPECT_EQ(font.SelectionRect(Rectf(4, 0, 50, 10), u"ab", 1, 1).Right, 4);
  EXPECT_EQ(font.TextExtent(u"ab"), Vector2i(0, 0));
}

TEST(PhxFont_Typewriter, JapaneseRuleKeepsEveryLineAdvancing) {
  TRecordingBackend backend;
  auto font = LoadedFont();
  Japan = true;
  backend.Glyphs.clear();
  font->WrapText(Rectf(0, 0, 25, 400), "abcdefghij?klm", alLeft);
  int32_t height = font->WrapTextHeight(Rectf(0, 0, 5, 400), "abcdefgh", alLeft, 1);
  Japan = false;
  EXPECT_EQ(backend.DrawnText(), "abcdefghij?klm");
  EXPECT_GT(height, 0);
  EXPECT_LE(height, 8 * kLineHeight);
}

TEST(PhxFont_File, FilesPickTheirKindAndTexture) {
  testing_support::TempDir dir;
  TRecordingBackend backend;
  dir.write("a.phxfnt", FontBytes("EMBEDDED"));
  dir.write("b.phxfnt", FontBytes("EMBEDDED"));
  dir.write("b.png", "png beside");
  dir.write("c.PHXFNT", FontBytes());
  {
    TPHXFont a;
    a.LoadFont(dir.file("a.phxfnt"));
    EXPECT_EQ(a.GetFontType(), ftDevured);
    EXPECT_EQ(a.FileName, dir.file("a.phxfnt"));
    TPHXFont b;
    b.LoadFont(dir.file("b.phxfnt"));
    EXPECT_TRUE(b.GetExternalTexture());
    TPHXFont c;
    c.LoadFont(dir.file("c.PHXFNT"));
    EXPECT_EQ(c.GetFontType(), ftEngine);
  }
  EXPECT_EQ(backend.Textures, (std::vector<std::string>{"PNG:EMBEDDED", "file:" + dir.file("b.png")}));
  EXPECT_EQ(backend.LiveTextures, 0);
  EXPECT_EQ(backend.LiveFonts, 0);
}

TEST(PhxFont_List, FindFormsListFilesAndBounds) {
  testing_support::TempDir dir;
  TRecordingBackend backend;
  TPHXFontList list;
  TPHXFont* mixed = list.Add("MixedCase");
  mixed->SetSize(10);
  TPHXFont* bold = list.Add("MixedCase");
  bold->SetSize(12);
  bold->SetBold(true);
  EXPECT_EQ(list.Find("MIXEDCASE"), mixed);
  EXPECT_EQ(list.IndexOf("mixedcase"), 0);
  EXPECT_EQ(list.Find("mixedcase", 12), bold);
  EXPECT_EQ(list.Find("mixedcase", 12, true, false), bold);
  EXPECT_EQ(list.Find("mixedcase", 12, false, false), nullptr);
  EXPECT_EQ(list.Find("other"), nullptr);
  EXPECT_EQ(list.IndexOf("other"), -1);
  EXPECT_THROW(list.GetItem(2), platform::Exception);
  EXPECT_THROW(list.GetItem(-1), platform::Exception);

  list.Unload(bold);
  EXPECT_EQ(list.GetCount(), 1);
  delete bold;

  // A missing file gives an empty font; the list frame round-trips its fonts.
  TMemoryStream none;
  TPHXFont* missing = list.LoadFont(dir.file("missing.phxfnt"), none);
  EXPECT_EQ(missing->GetName(), "Unnamed");
  TBytesStream source(FontBytes());
  list.GetItem(0)->LoadFromStream(source);
  TMemoryStream saved;
  list.SaveList(saved, 1);
  dir.write("named.phxfnt", FontBytes());
  EXPECT_EQ(list.LoadFont(dir.file("named.phxfnt"), "Alias")->GetName(), "Alias");

  TPHXFontList copy;
  std::string bytes = saved.ToString() + TextureBlock("again");
  TBytesStream in(bytes);
  copy.LoadList(in, 1);
  ASSERT_EQ(copy.GetCount(), 1);
  EXPECT_EQ(copy.GetItem(0)->GetName(), "Test Sans");
}

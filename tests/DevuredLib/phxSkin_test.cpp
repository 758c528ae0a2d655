/*
 * Tests skin loading, writing and drawing. A TPHXSkin file holds a versioned header and named
 * elements with bounds, margins and colour. Its texture comes either from an image file beside the
 * skin or from a block embedded after the elements. The helpers here build those byte records by
 * hand so that writer output and reader input can be compared exactly. FakeTextures and the
 * recording-link subclasses return a fixed texture and record the loads and draw calls made, while
 * element tests check how Initialize turns bounds and margins into texture coordinates and how
 * Render emits nine-slice quads or one cut sprite.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "DevuredLib/phxEngineLink.h"
#include "DevuredLib/phxSkin.h"
#include "platform/exception.h"
#include "tests/DevuredLib/phxGuiBytes.h"
#include "tests/common/temp_dir.h"

using namespace phxSkin;

namespace {

using phxGuiBytes::Bytes;
using phxGuiBytes::Narrow;
using phxGuiBytes::Wide;
std::string F(float f) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &f, 4);
  return s;
}
std::string I(int32_t v) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &v, 4);
  return s;
}
// Rectangles are written in the order left, right, top, bottom.
std::string Rect(int32_t l, int32_t r, int32_t t, int32_t b) { return I(l) + I(r) + I(t) + I(b); }
std::string White() { return F(1) + F(1) + F(1) + F(1); }

// One element record: bounds 10..30 x 20..60, fixed left margin 4.
std::string ElementRecord(const std::string& name, bool wide = true) {
  // After the name come: colour 0.5, 1, 1, 1; the bounds; fixed margins with left 4; a zero
  // rectangle; content margins 1, 2, 3, 4; then four 1.0 floats.
  return (wide ? Wide(name) : Narrow(name)) + F(0.5f) + F(1) + F(1) + F(1) + Rect(10, 30, 20, 60) +
         Rect(4, 0, 0, 0) + Rect(0, 0, 0, 0) + Rect(1, 2, 3, 4) + White();
}

std::string SkinFile(int32_t version, const std::vector<std::string>& elements) {
  // The header holds the tag, the version, the name Blue, width 64, height 32 and the element
  // count, followed by the element records.
  std::string s = "PHXSKIN" + I(version) + Wide("Blue") + I(64) + I(32) + I(int32_t(elements.size()));
  for (const auto& e : elements) s += e;
  return s;
}

std::string TextureBlock(const std::string& name, const std::string& png) {
  // A texture block carrying name, with the image bytes png at its end.
  return "PHXTEX" + I(3) + Bytes({uint8_t(name.size()), 0}) + name + I(1) + I(1) + Bytes({7}) + I(0) +
         Bytes({1, 2, 3, 4, 5}) + Bytes({0, 0}) + png;
}

// A texture manager stand-in: every load gives a 128 x 64 texture and remembers what it read.
struct FakeTextures : phxEngineLink::TPHXRecordingLink {
  // Every load returns this same 128 x 64 texture, so sizes taken from the texture can be told
  // apart from the 64 x 32 in the skin header.
  FakeTextures() {
    texture.Width = 128;
    texture.Height = 64;
  }
  zgl::zglPTexture LoadTextureFromFile(const std::string& name, uint32_t key, uint32_t flags) override {
    // Records the name, key and flags of each file load, and the extension and bytes of each
    // memory load.
    loads.push_back("file:" + name + ":" + std::to_string(key) + ":" + std::to_string(flags));
    return &texture;
  }
  zgl::zglPTexture LoadTextureFromMemory(const std::vector<uint8_t>& data, const std::string& ext, uint32_t,
                                         uint32_t) override {
    loads.push_back("mem:" + ext + ":" + std::string(data.begin(), data.end()));
    return &texture;
  }
  zgl::zglTTexture texture;
  std::vector<std::string> loads;
};

}  // namespace

TEST(PhxSkin_File, WriterBytesAndRoundTrip) {
  TPHXSkin skin;
  skin.SetName("Blue");
  skin.SetWidth(64);
  skin.SetHeight(32);
  // Add takes x, y, width and height: 10, 20, 20, 40 gives the bounds 10..30 by 20..60 used in
  // ElementRecord.
  TPHXSkinElement* e = skin.GetElements().Add("TPHXButton.Normal", 10, 20, 20, 40);
  e->SetColor({0.5f, 1, 1, 1});
  e->SetFixedMargins({4, 0, 0, 0});
  e->SetContentMargins({1, 2, 3, 4});
  TMemoryStream out;
  skin.SaveToStream(out);
  // The writer emits version 4 with a wide name, matching the hand-built record byte for byte.
  EXPECT_EQ(out.ToString(), SkinFile(4, {ElementRecord("TPHXButton.Normal")}));
}

TEST(PhxSkin_File, RefusedTagAndVersions) {
  struct Case {
    std::string bytes;
    const char* message;
  } cases[] = {
      {SkinFile(3, {}), "Skin version missmatch [File: 3 Code: 4]."},
      {SkinFile(5, {}), "Skin version missmatch [File: 5 Code: 4]."},
      {"PHXSKIM" + I(3), "Not a valid Devured Skin."},
      {SkinFile(4, {}) + "PHXTEY" + I(1), "Not a valid Devured texture."},
  };
  for (const Case& c : cases) {
    TPHXSkin skin;
    TBytesStream in(c.bytes);
    try {
      skin.LoadFromStream(in);
      ADD_FAILURE() << c.message;
    } catch (const platform::Exception& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(PhxSkin_File, TextureBesideOrEmbedded) {
  FakeTextures fake;
  testing_support::TempDir dir;
  const std::string body = SkinFile(4, {ElementRecord("A", false), ElementRecord("B")}) +
                           TextureBlock("Embedded", "\x89PNG-bytes");
  dir.write("ui/skin.phxskin", body);
  {
    TPHXSkin skin;
    skin.LoadFromFile(dir.file("ui/skin.phxskin"));
    // With no image beside the skin, the embedded block is loaded from memory as PNG. The skin
    // then takes that block's name and the texture's 128 x 64 size instead of Blue and 64 x 32.
    ASSERT_EQ(fake.loads.size(), 1u);
    EXPECT_EQ(fake.loads[0], "mem:PNG:\x89PNG-bytes");
    EXPECT_EQ(skin.GetName(), "Embedded");
    EXPECT_EQ(skin.GetWidth(), 128);
    EXPECT_EQ(skin.GetHeight(), 64);
    ASSERT_EQ(skin.GetElements().GetCount(), 2);
    EXPECT_EQ(skin.GetElements()[0]->GetName(), "A");
    EXPECT_EQ(skin.GetElements()[1]->GetContentMargins().Bottom, 4);
  }
  dir.write("ui/skin.png", "png");
  fake.loads.clear();
  TPHXSkin skin;
  // Once skin.png exists beside the skin file it is loaded instead, and the name stays the one in
  // the skin header.
  skin.LoadFromFile(dir.file("ui/skin.phxskin"));
  ASSERT_EQ(fake.loads.size(), 1u);
  EXPECT_EQ(fake.loads[0], "file:" + dir.file("ui/skin.png") + ":4278190080:1074");
  EXPECT_EQ(skin.GetName(), "Blue");
  // Elements are initialised with the texture: the fixed margin makes nine quads.
  TPHXSkinElement* a = skin.GetElements()[0];
  // Entry 1's X is the left edge 10 plus the fixed margin 4, divided by the texture width: 14 /
  // 128. Entry 3's Y is the bottom 60 divided by the height 64.
  EXPECT_EQ(a->PrimitiveCount, 9);
  EXPECT_FLOAT_EQ(a->PrimitiveCoords[1].X, 14.0f / 128);
  EXPECT_FLOAT_EQ(a->PrimitiveCoords[3].Y, 60.0f / 64);

  // A missing skin file throws EFOpenError.
  EXPECT_THROW(skin.LoadFromFile(dir.file("ui/none.phxskin")), EFOpenError);
}

TEST(PhxSkin_Element, InitializeForms) {
  zgl::zglTTexture tex;
  tex.Width = 100;
  tex.Height = 50;
  TPHXSkinElement e(nullptr);
  e.SetBounds({10, 30, 5, 25});
  // With no margins, one quad covers the bounds. Entry 1 is (30 / 100, 25 / 50) = (0.3, 0.5), and
  // entry 2 is unused and stays 0.
  e.Initialize(&tex);
  EXPECT_EQ(e.PrimitiveCount, 1);
  EXPECT_FLOAT_EQ(e.PrimitiveCoords[1].X, 0.3f);
  EXPECT_FLOAT_EQ(e.PrimitiveCoords[1].Y, 0.5f);
  EXPECT_EQ(e.PrimitiveCoords[2].X, 0);
  e.SetOuterMargins({0, 2, 0, 0});
  e.Initialize(nullptr);  // no texture: coordinates 0
  // Any margin, here only an outer one, makes nine quads.
  EXPECT_EQ(e.PrimitiveCount, 9);
  EXPECT_EQ(e.PrimitiveCoords[3].X, 0);
  e.SetBounds({10, 10, 5, 25});
  // A bounds width of 0 gives no quads.
  e.Initialize(&tex);
  EXPECT_EQ(e.PrimitiveCount, 0);
  EXPECT_EQ(e.GetWidth(), 0);
  // With no content margins set, the client rectangle keeps the given right edge, 100.
  TRectf c = e.GetClientRect({0, 100, 0, 50});
  EXPECT_EQ(c.Right, 100);
}

TEST(PhxSkin_Element, NineSliceVertices) {
  TPHXSkinElement e(nullptr);
  e.SetBounds({0, 32, 0, 32});
  e.SetFixedMargins({4, 0, 0, 0});
  e.SetColor({0.25f, 0.5f, 0.75f, 1});
  e.Initialize(nullptr);
  TPHXVertexList out;
  TMatrix4f move = Matrix_Identity;
  // Entry 12 of the matrix is its X translation.
  move[12] = 100;
  // Render centres the size on the origin: 20 x 10 spans X -10..10 and Y -5..5, then the matrix
  // moves it 100 in X. Nine quads of four vertices give 36.
  e.Render(out, move, 0.5f, {20, 10});
  ASSERT_EQ(out.GetCount(), 36);
  // First quad: columns X0..X1 = -10..-6, rows Y0..Y1 = -5..-5.
  EXPECT_FLOAT_EQ(out[0].Position.X, 90);
  EXPECT_FLOAT_EQ(out[1].Position.X, 94);
  EXPECT_FLOAT_EQ(out[0].Position.Y, -5);
  // The last vertex: column 2 at row 3, the bottom-left corner of the last quad.
  EXPECT_FLOAT_EQ(out[35].Position.X, 110);
  EXPECT_FLOAT_EQ(out[35].Position.Y, 5);
  // Vertex alpha is the element's alpha 1 times the 0.5 passed; green keeps the element's own 0.5.
  EXPECT_EQ(out[7].Color.Alpha, 0.5f);
  EXPECT_EQ(out[7].Color.Green, 0.5f);

  TPHXSkinElement plain(nullptr);
  plain.SetBounds({0, 8, 0, 8});
  plain.Initialize(nullptr);
  out.Clear();
  // Without margins there is a single quad, and vertex 2 is the corner (10, 5).
  plain.Render(out, Matrix_Identity, 1, {20, 10});
  ASSERT_EQ(out.GetCount(), 4);
  EXPECT_FLOAT_EQ(out[2].Position.X, 10);
  EXPECT_FLOAT_EQ(out[2].Position.Y, 5);
  out.Clear();
  // A zero width draws nothing.
  plain.Render(out, Matrix_Identity, 1, {0, 10});
  EXPECT_EQ(out.GetCount(), 0);
}

TEST(PhxSkin_Element, SpriteFormColourAndRounding) {
  struct Sprites : phxEngineLink::TPHXRecordingLink {
    void SetColor(uint32_t c) override { calls.push_back("color " + std::to_string(c)); }
    void DrawCutSprite(zgl::zglPTexture, float x, float y, float w, float h, float, const zgl::zglTRect& r,
                       uint8_t a, uint32_t fx) override {
      calls.push_back("draw " + std::to_string(int(r.X)) + "," + std::to_string(int(r.W)) + " at " +
                      std::to_string(int(x)) + "," + std::to_string(int(y)) + " " + std::to_string(int(w)) +
                      "x" + std::to_string(int(h)) + " a" + std::to_string(a) + " fx" + std::to_string(fx));
    }
    std::vector<std::string> calls;
  };
  auto link = std::make_unique<Sprites>();
  std::vector<std::string>& calls = link->calls;
  TPHXSkinElement e(nullptr);
  // With no texture given, Render draws one cut sprite of the bounds: source X 4, width 8.
  e.SetBounds({4, 12, 0, 8});
  // Each edge rounds by itself, halves to even: 0.5 -> 0, 10.5 -> 10, 1.5 -> 2, 3.5 -> 4.
  e.Render(nullptr, {0.5f, 1.5f, 0}, {10, 2}, 0.5f, 0xFFFFFF);
  e.Render(nullptr, {0, 0, 0}, {0, 2}, 1, 0x00FF00);  // nothing
  e.Render(nullptr, {0, 0, 0}, {2, 2}, 1, 0x00FF00);
  // Alpha 0.5 becomes 128 out of 255. A colour other than white is set before its draw and white
  // is set again after each draw; the zero-width call makes no calls at all.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"draw 4,8 at 0,2 10x2 a128 fx3145728", "color 16777215", "color 65280",
                                      "draw 4,8 at 0,0 2x2 a255 fx3145728", "color 16777215"}));
}

// A control spread across the whole 32-bit range (positions read from a damaged project) draws its
// sprite-form element over that span: each edge fits 32 bits, the span between them does not.
TEST(PhxSkin_Element, SpriteFormSpanBeyond32BitsStaysDefined) {
  struct Sizes : phxEngineLink::TPHXRecordingLink {
    void DrawCutSprite(zgl::zglPTexture, float, float, float w, float h, float, const zgl::zglTRect&, uint8_t,
                       uint32_t) override {
      drawn.push_back({w, h});
    }
    std::vector<std::pair<float, float>> drawn;
  };
  auto link = std::make_unique<Sizes>();
  const auto& drawn = link->drawn;
  TPHXSkinElement e(nullptr);
  e.SetBounds({0, 8, 0, 8});
  // Left -2135425280 and width 4270850816 put the right edge at 2135425536. Both edges fit in 32
  // bits, and the width reaches the draw call unchanged.
  e.Render(nullptr, {-2135425280.0f, 10, 0}, {4270850816.0f, 20}, 1, 0xFFFFFF);
  e.Render(nullptr, {10, -2135425280.0f, 0}, {20, 4270850816.0f}, 1, 0xFFFFFF);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_FLOAT_EQ(drawn[0].first, 4270850816.0f);
  EXPECT_FLOAT_EQ(drawn[0].second, 20);
  EXPECT_FLOAT_EQ(drawn[1].first, 20);
  EXPECT_FLOAT_EQ(drawn[1].second, 4270850816.0f);
}

// Rectangles far beyond any texture (damaged files) are kept at a far bound: widths, client
// rectangles and the nine-slice edges drawing sums from them stay defined.
TEST(PhxSkin_Element, CoordinatesBeyondAnyTextureStayDefined) {
  TPHXSkin written;
  TPHXSkinElement* e = written.GetElements().Add("Wide", 0, 0, 4, 4);
  // Height is bottom minus top, so these bounds give a positive width and a negative height.
  e->SetBounds({INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN});
  e->SetFixedMargins({INT32_MAX, INT32_MAX, INT32_MIN, INT32_MAX});
  e->SetOuterMargins({INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX});
  TMemoryStream stream;
  // The extreme values pass through the element's own save and load.
  e->SaveToStream(stream);
  stream.SetPosition(0);
  TPHXSkinElement read(nullptr);
  read.LoadFromStream(stream);
  EXPECT_GT(read.GetWidth(), 0);
  EXPECT_LT(read.GetHeight(), 0);
  zgl::zglTTexture texture;
  texture.Width = texture.Height = 64;
  // The margins still make nine quads and 36 vertices; GetClientRect runs only to show that it
  // completes.
  read.Initialize(&texture);
  EXPECT_EQ(read.PrimitiveCount, 9);
  TPHXVertexList out;
  read.Render(out, Matrix_Identity, 1, {20, 10});
  EXPECT_EQ(out.GetCount(), 36);
  read.GetClientRect({0, 10, 0, 10});
}

TEST(PhxSkin_List, FindIndexAndBounds) {
  TPHXSkin skin;
  TPHXSkinElementList& list = skin.GetElements();
  list.Add("TPHXButton.Hover", 0, 0, 10, 10);
  TPHXSkinElement* normal = list.Add("TPHXButton.Normal", 10, 0, 10, 10);
  // FindState ignores case and returns its second argument when no name matches.
  EXPECT_EQ(skin.FindState("tphxbutton.hover"), list[0]);
  EXPECT_EQ(skin.FindState("none", normal), normal);
  EXPECT_EQ(list.Find(teButtonNormal), normal);
  // A right edge is not inside its element. (20, 0) lies on Normal's right edge and finds nothing,
  // while (10, 0), which is Hover's right edge and Normal's left, finds Normal at index 1.
  EXPECT_EQ(skin.ElementAt(10, 0), 1);
  EXPECT_EQ(skin.ElementAt(20, 0), -1);
  EXPECT_EQ(list.IndexOf(normal), 1);
  try {
    // An index past the end fails with EAssertionFailed.
    list.GetItem(2);
    FAIL();
  } catch (const EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds");
  }
  list.Delete(0);
  EXPECT_EQ(list.GetCount(), 1);
  // Add with no arguments gives the default name, spelled as shown.
  EXPECT_EQ(list.Add()->GetName(), "Unnamned");
}

TEST(PhxSkin_Factory, NamesAndDefaults) {
  EXPECT_EQ(TPHXSkinFactory::GetControlName(tcScrollbar), "TPHXScrollbar");
  EXPECT_EQ(TPHXSkinFactory::GetElementName(teListBoxItemSelected), "TPHXListBox.Item.Selected");
  EXPECT_EQ(TPHXSkinFactory::GetElementName(teCheckBoxChecked), "TPHXCheckBox.Checked");
  try {
    TPHXSkinFactory::GetElementName(44);
    FAIL();
  } catch (const platform::Exception& e) {
    EXPECT_STREQ(e.what(), "Unknown TPHXThemeElement value: 44");
  }
  EXPECT_THROW(TPHXSkinFactory::GetControlName(-1), platform::Exception);
  std::vector<std::string> list{"junk"};
  // DefaultControls and DefaultElements replace the list's contents rather than appending to them:
  // junk is gone, and the panel call leaves only its two names.
  TPHXSkinFactory::DefaultControls(list);
  EXPECT_EQ(list.size(), 9u);
  // The control can be named regardless of case or given as its enum value.
  TPHXSkinFactory::DefaultElements(list, "tphxscrollbar");
  EXPECT_EQ(list.size(), 13u);
  TPHXSkinFactory::DefaultElements(list, tcPanel);
  EXPECT_EQ(list, (std::vector<std::string>{"TPHXPanel.Normal", "TPHXPanel.Disabled"}));
  // A name with no dot has no control part.
  EXPECT_EQ(ExtractControlName("NoDot"), "");
}

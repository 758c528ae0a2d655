/*
 * Checks how GUI references to images, patterns, animations and fonts bind to what their owning
 * engine holds. Each test points an engine at lists, sets names directly or loads them from a
 * stream of wide strings, and reads back the bound object, its index and its size. Binding depends
 * on the engine: a plain engine leaves a streamed picture unbound until it is first drawn, while
 * one that reports auto-loading binds during the load. Saving gives back the loaded bytes even
 * when a name did not resolve.
 */
#include <gtest/gtest.h>

#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxGuiEngine.h"
#include "DevuredLib/phxImage.h"
#include "platform/exception.h"
#include "tests/DevuredLib/engine_link_hooks.h"

using namespace phxGuiEngine;

namespace {

// An engine with an image list holding "one" (a single pattern "only", 8 x 4) and "sheet"
// (64 x 32, patterns "a" 10 x 20 and "b"), and an animation set.
struct Resources {
  Resources() {
    phxImage::TPHXImage* one = images.Add("one");
    one->SetWidth(16);
    one->SetHeight(16);
    one->GetPatterns().Add("only", 0, 0, 8, 4);
    phxImage::TPHXImage* sheet = images.Add("sheet");
    sheet->SetWidth(64);
    sheet->SetHeight(32);
    sheet->GetPatterns().Add("a", 0, 0, 10, 20);
    sheet->GetPatterns().Add("b", 10, 0, 5, 5);
    phxImage::TPHXAnimation* walk = animations.Add("walk");
    walk->SetImageName("sheet");
    engine.SetImages(&images);
    engine.SetAnimations(&animations);
  }
  // The engine keeps pointers to both lists, so they are declared before engine: members are
  // destroyed in reverse order, and the lists outlive the engine that refers to them.
  phxImage::TPHXImageList images;
  phxImage::TPHXAnimationSet animations;
  TPHXGuiEngine engine;
};

// The extended engine with auto-loading on.
class AutoLoadEngine : public TPHXGuiEngine, public IPHXGuiEngineEX {
 public:
  bool GetDesignMode() const override { return false; }
  bool GetAutoLoadImages() const override { return true; }
  void PlaySfx(const std::string&, bool, float, float) override {}
  void LoadSfx(const std::string&) override {}
};

// Builds the stream form of a picture reference, the image name and then the pattern name as wide
// strings; it serves both as load input and as the expected save output.
std::string Record(const std::string& image, const std::string& pattern) {
  phxStreams::TMemoryStream s;
  phxClasses::WriteWideString(s, image);
  phxClasses::WriteWideString(s, pattern);
  return s.ToString();
}

}  // namespace

TEST(PhxGuiPicture_Bind, NamesIndexAndSize) {
  Resources r;
  TPHXGuiPicture p(&r.engine);
  EXPECT_EQ(p.GetphxPattern(), 0);
  p.SetImageName("sheet");
  p.SetPatternName("b");
  EXPECT_EQ(p.GetphxPattern(), 1);
  EXPECT_EQ(p.GetWidth(), 5);
  p.SetPatternName("zzz");
  // An unknown pattern gives index -1, and the size falls back to the whole 64 x 32 image.
  EXPECT_EQ(p.GetphxPattern(), -1);
  EXPECT_EQ(p.GetWidth(), 64);  // the whole image
  p.SetPattern(0);
  EXPECT_EQ(p.GetPattern(), "a");
  EXPECT_EQ(p.GetHeight(), 20);
  p.SetImageName("");  // an empty name keeps the image
  EXPECT_NE(p.GetphxImage(), nullptr);
  p.SetImageName("missing");
  EXPECT_EQ(p.GetphxImage(), nullptr);
  EXPECT_EQ(p.GetWidth(), 0);
  try {
    TPHXGuiPicture none(nullptr);
    FAIL();
  } catch (const platform::Exception& e) {
    EXPECT_STREQ(e.what(), "Creating a gui icon without a owning engine is not allowed");
  }
}

TEST(PhxGuiPicture_Stream, AutoLoadAndLateBinding) {
  // Without auto-loading the picture stays unbound until its first draw.
  Resources r;
  TPHXGuiPicture p(&r.engine);
  phxStreams::TBytesStream in(Record("one", "nothing"));
  p.LoadFromStream(in);
  EXPECT_EQ(p.GetphxImage(), nullptr);
  EXPECT_EQ(p.GetWidth(), 0);
  p.DrawAlpha(0, 0, 1);  // binds instead of drawing
  EXPECT_NE(p.GetphxImage(), nullptr);

  // With auto-loading, a missing pattern of a one-pattern image means that pattern.
  AutoLoadEngine engine;
  engine.SetImages(&r.images);
  TPHXGuiPicture q(&engine);
  phxStreams::TBytesStream in2(Record("one", "nothing"));
  q.LoadFromStream(in2);
  // "nothing" is not among the patterns of "one", but that image has exactly one pattern, so
  // auto-loading takes index 0 and its width of 8.
  EXPECT_EQ(q.GetphxPattern(), 0);
  EXPECT_EQ(q.GetWidth(), 8);
  phxStreams::TMemoryStream out;
  q.SaveToStream(out);
  // The unresolved pattern name is kept as loaded, so the saved bytes match the input and not the
  // pattern actually bound.
  EXPECT_EQ(out.ToString(), Record("one", "nothing"));

  std::vector<int> drawn;
  engine_link_hooks::EngineLinkHooks link;
  link.Picture = [&](phxImage::TPHXImage*, int32_t pattern, float, float, uint8_t alpha, float, float) {
    drawn.push_back(pattern);
    drawn.push_back(alpha);
  };
  q.DrawAlpha(1, 2, 0.5f);
  q.Draw(1, 2);
  // DrawAlpha with 0.5 sends alpha 128 (127.5 rounded up) and Draw sends full alpha 255, both with
  // pattern 0.
  EXPECT_EQ(drawn, (std::vector<int>{0, 128, 0, 255}));
}

TEST(PhxGuiAnimationRef_Bind, AnimationTakesItsImage) {
  Resources r;
  TPHXGuiAnimation a(&r.engine);
  phxStreams::TMemoryStream s;
  phxClasses::WriteWideString(s, "walk");
  s.SetPosition(0);
  a.LoadFromStream(s);
  EXPECT_EQ(a.GetphxAnimation(), r.animations.Find("walk"));
  EXPECT_EQ(a.GetImage(), "sheet");
  EXPECT_EQ(a.GetphxImage(), r.images.Find("sheet"));
  phxStreams::TMemoryStream out;
  a.SaveToStream(out);
  EXPECT_EQ(out.ToString(), s.ToString());
  EXPECT_THROW(TPHXGuiAnimation(nullptr), platform::Exception);
}

TEST(PhxGuiFontRef_Bind, FirstFontNameAndStream) {
  TPHXGuiEngine engine;
  std::unique_ptr<TPHXControl> c(NewControl<TPHXControl>(&engine, nullptr));
  TPHXGuiFont none(c.get());
  EXPECT_EQ(none.GetFont(), nullptr);
  EXPECT_EQ(none.GetColor1(), 0xFFFFFFFFu);

  phxFont::TPHXFontList fonts;
  phxFont::TPHXFont* first = fonts.Add("Sans");
  phxFont::TPHXFont* second = fonts.Add("Serif");
  engine.SetFonts(&fonts);
  TPHXGuiFont f(c.get());
  EXPECT_EQ(f.GetFont(), first);
  EXPECT_EQ(f.GetName(), "Sans");

  phxStreams::TMemoryStream s;
  // Stream layout read back here: the font name as a wide string, two 32-bit colours, then two
  // floats, the last of which becomes the vertical offset. The lower-case "serif" still finds the
  // font added as "Serif".
  phxClasses::WriteWideString(s, "serif");
  s.WriteValue<uint32_t>(0xFF0000FF);
  s.WriteValue<uint32_t>(0x00FF00FF);
  s.WriteValue<float>(1.5f);
  s.WriteValue<float>(-2);
  s.SetPosition(0);
  f.LoadFromStream(s);
  EXPECT_EQ(f.GetFont(), second);
  EXPECT_EQ(f.GetColor2(), 0x00FF00FFu);
  EXPECT_EQ(f.GetOffsetY(), -2);
  phxStreams::TMemoryStream out;
  f.SaveToStream(out);
  EXPECT_EQ(out.ToString(), s.ToString());

  EXPECT_THROW(TPHXGuiFont(nullptr), phxClasses::EAssertionFailed);
}

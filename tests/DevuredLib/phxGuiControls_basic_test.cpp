// Windows, dialogs, labels and pictures.
#include <gtest/gtest.h>

#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxLibrary.h"
#include "DevuredLib/phxScripting.h"
#include "platform/exception.h"
#include "tests/DevuredLib/engine_link_hooks.h"
#include "tests/DevuredLib/phxFont_fixture.h"
#include "tests/DevuredLib/phxGuiControls_fixture.h"

using namespace phxguicontrols_fixture;
using phxGuiBytes::Le32;
using phxGuiBytes::Wide;

namespace {

// An engine with the fixture font as its only font.
struct FontEngine {
  // Loads the fixture font from its bytes into a new TPHXFont, adds it to the list and hands the
  // list to the engine, so labels made on this engine find a font.
  FontEngine() {
    auto* font = new phxFont::TPHXFont();
    phxStreams::TBytesStream s(phxfont_fixture::FontBytes());
    font->LoadFromStream(s);
    fonts.Add(font);
    engine.SetFonts(&fonts);
  }
  phxfont_fixture::TRecordingBackend backend;  // before the font, which loads through it
  phxFont::TPHXFontList fonts;
  // Members are built in declaration order and destroyed in reverse, so the engine, which was
  // given a pointer to fonts, is destroyed before the list, and the backend outlives both.
  RecordingEngine engine;
};

}  // namespace

TEST(PhxGuiControls_Registry, StandardClassesInOrder) {
  // Finalize empties the factory first, so the list read below holds only what StartUp registers,
  // in registration order.
  TPHXControlFactory::Finalize();
  phxLibrary::StartUp();  // the library's start-up registers them
  std::vector<std::string> names;
  for (const TPHXControlFactoryItem& item : TPHXControlFactory::List()) names.push_back(item.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"TPHXWindow", "TPHXDialog", "TPHXLabel", "TPHXPicture",
                                             "TPHXSpinner", "TPHXButton", "TPHXCheckbox", "TPHXAnimationCtrl",
                                             "TPHXEdit", "TPHXComboBox", "TPHXKeyBinder", "TPHXSlider",
                                             "TPHXListBox", "TPHXScrollBar", "TPHXMessageBox",
                                             "TPHXActionBar", "TPHXPageControl", "TPHXPanel3D"}));
  RecordingEngine engine;
  // Class names are looked up without regard to case: "tphxlabel" creates a TPHXLabel with the
  // default name Label.
  std::unique_ptr<TPHXControl> label(TPHXControlFactory::CreateControl("tphxlabel", &engine, nullptr));
  EXPECT_EQ(label->GetClassName(), "TPHXLabel");
  EXPECT_EQ(label->GetName(), "Label");
  // ShutDown unregisters every class, leaving the factory with a count of 0.
  phxLibrary::ShutDown();
  EXPECT_EQ(TPHXControlFactory::Count(), 0);
}

TEST(PhxGuiControls_Label, DefaultsCaptionAndLocale) {
  RecordingEngine engine;
  std::unique_ptr<TPHXLabel> l(NewControl<TPHXLabel>(&engine, nullptr));
  // A detached label's caption is the bare Label, while the two root children get Label1 and
  // Label2.
  TPHXLabel* second = NewControl<TPHXLabel>(&engine, engine.GetRoot());
  TPHXLabel* third = NewControl<TPHXLabel>(&engine, engine.GetRoot());
  EXPECT_EQ(third->GetCaption(), u"Label2");  // the numbered name at creation
  EXPECT_EQ(second->GetCaptionLocalized(), "Label1");
  EXPECT_EQ(l->GetCaption(), u"Label");
  EXPECT_EQ(l->GetWidth(), 128);
  EXPECT_EQ(l->GetHeight(), 16);
  EXPECT_FALSE(l->GetFocusable());
  EXPECT_TRUE(l->GetAlignCenter());
  EXPECT_TRUE(l->GetMultiLine());
  EXPECT_FALSE(l->GetDropShadow());
  // SetCaptionLocalized sets the shown text directly, and SetLocale then works it out again from
  // the caption and the locale.
  l->SetCaptionLocalized("Shown");
  l->SetLocale("");  // an empty locale shows the caption itself
  EXPECT_EQ(l->GetCaptionLocalized(), "Label");
  l->SetCaption(u"");
  l->SetCaptionLocalized("kept");
  l->SetLocale("en");  // an empty caption keeps what is shown
  EXPECT_EQ(l->GetCaptionLocalized(), "kept");
}

TEST(PhxGuiControls_Label, BlockBytesAndVersionGates) {
  RecordingEngine engine;
  std::unique_ptr<TPHXLabel> l(NewControl<TPHXLabel>(&engine, nullptr));
  l->SetCaption(u"Hi");
  l->SetAlignment(alRight);
  l->SetDropShadow(true);
  // Own block layout: the caption as a wide string, an alignment byte (alRight is 2 here, alCenter
  // 1 in the version 8 record), the font block, then the AlignCenter, DropShadow and MultiLine
  // flags, one byte each.
  EXPECT_EQ(OwnBlock<TPHXControl>(*l),
            Wide("Hi") + std::string("\x02", 1) + FontBlock("") + std::string("\x01\x01\x01", 3));

  // Version 8: neither AlignCenter, DropShadow nor MultiLine; defaults stay.
  const std::string v8 = BaseRecord(8, "Old") + Wide("Hi") + std::string("\x01", 1) + FontBlock("");
  // The three trailing zero bytes would turn the flags off if read; AlignCenter and MultiLine
  // staying true shows that a version 8 record stops after the font block.
  auto a = Loaded<TPHXLabel>(engine, v8 + "\x00\x00\x00");
  EXPECT_EQ(a->GetName(), "Old");
  EXPECT_EQ(a->GetCaptionLocalized(), "Hi");
  EXPECT_EQ(a->GetAlignment(), alCenter);
  EXPECT_TRUE(a->GetAlignCenter());
  EXPECT_FALSE(a->GetDropShadow());
  EXPECT_TRUE(a->GetMultiLine());
  // Version 76 reads AlignCenter and DropShadow but not MultiLine.
  const std::string v76 = BaseRecord(76, "Mid") + Wide("Hi") + std::string("\x00", 1) + FontBlock("") +
                          std::string("\x00\x01", 2);
  // One spare zero byte follows; the stream ending at the record's size shows MultiLine was not
  // read, so it keeps its default of true.
  phxStreams::TBytesStream in(v76 + std::string("\x00", 1));
  std::unique_ptr<TPHXLabel> b(NewControl<TPHXLabel>(&engine, nullptr));
  b->LoadFromStream(in);
  EXPECT_FALSE(b->GetAlignCenter());
  EXPECT_TRUE(b->GetDropShadow());
  EXPECT_TRUE(b->GetMultiLine());
  EXPECT_EQ(in.GetPosition(), static_cast<int64_t>(v76.size()));

  // Saving, loading and saving again gives identical bytes.
  auto [first, second] = RoundTrip(engine, *l);
  EXPECT_EQ(first, second);
}

TEST(PhxGuiControls_Label, SingleLineShrinksToFitEachCaption) {
  FontEngine f;
  std::unique_ptr<TPHXLabel> l(NewControl<TPHXLabel>(&f.engine, nullptr));
  ASSERT_NE(l->GetFont().GetFont(), nullptr);
  l->SetMultiLine(false);
  l->SetWidth(40);
  l->SetCaption(u"ABCDEFG");  // 70 wide at scale 1: 40 + 10 < 70 until the scale is 0.7
  // The fitted scale is cached in GetScaleSemMultiLine, with -1 meaning not yet fitted, and the
  // cache is reused on later renders until the caption or the multi-line setting changes.
  l->Render(nullptr);
  EXPECT_NEAR(l->GetScaleSemMultiLine(), 0.7f, 1e-5);
  EXPECT_EQ(f.backend.DrawnText(), "ABCDEFG");
  l->Render(nullptr);
  EXPECT_NEAR(l->GetScaleSemMultiLine(), 0.7f, 1e-5);  // kept while the caption stays
  l->SetCaption(u"A");                                 // a new caption (a name set later) is fitted anew
  l->Render(nullptr);
  EXPECT_EQ(l->GetScaleSemMultiLine(), 1);
  l->SetCaption(u"ABCDEFGHIJ");  // a longer one shrinks no further than 0.6, then ends in dots
  f.backend.Glyphs.clear();
  l->Render(nullptr);
  EXPECT_NEAR(l->GetScaleSemMultiLine(), 0.6f, 1e-5);
  EXPECT_EQ(f.backend.DrawnText(), "ABCDE...");
  // Setting MultiLine resets the cache to -1 even when the value stays the same; the next render
  // fits again and reaches the same 0.6.
  l->SetMultiLine(false);  // forgets it
  EXPECT_EQ(l->GetScaleSemMultiLine(), -1);
  l->Render(nullptr);
  EXPECT_NEAR(l->GetScaleSemMultiLine(), 0.6f, 1e-5);
  // A record may give a negative width; with no text the shrinking then stops at its smallest
  // instead of running forever, and nothing is drawn.
  auto odd = Loaded<TPHXLabel>(f.engine, BaseRecord(90, "N", -50) + Wide("") + std::string(1, '\0') +
                                             FontBlock("Test Sans") + std::string("\x01\x00\x00", 3));
  ASSERT_NE(odd->GetFont().GetFont(), nullptr);
  f.backend.Glyphs.clear();
  odd->Render(nullptr);
  EXPECT_NEAR(odd->GetScaleSemMultiLine(), 0.6f, 1e-5);
  EXPECT_EQ(f.backend.DrawnText(), "");
}

TEST(PhxGuiControls_Label, ShadowBeforeTextAndNothingWithoutFont) {
  FontEngine f;
  std::unique_ptr<TPHXLabel> l(NewControl<TPHXLabel>(&f.engine, nullptr));
  l->SetCaption(u"AB");
  l->SetDropShadow(true);
  l->SetAlpha(0.5f);
  for (bool multi : {true, false}) {
    f.backend.Glyphs.clear();
    f.backend.Calls.clear();
    l->SetMultiLine(multi);
    l->Render(nullptr);
    // The black copy first, one pixel right; then the text at the final alpha.
    const auto& g = f.backend.Glyphs;
    // The glyph list holds the shadow pass and then the text pass, equal in length, so entries i
    // and i + half are the same glyph in each pass.
    const size_t half = g.size() / 2;
    ASSERT_GE(half, 2u) << multi;
    for (size_t i = 0; i < half; ++i) EXPECT_EQ(g[i].X, g[i + half].X + 1) << multi;
    std::vector<std::string> colours;
    for (const std::string& call : f.backend.Calls) {
      // Keeps only calls starting with vca; the first is the shadow's black at 255, whatever the
      // control's alpha, and the last is the text's white at 128, which is 0.5 of 255 rounded.
      if (call.rfind("vca", 0) == 0) colours.push_back(call);
    }
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(colours.front(), "vca 000000 000000 000000 000000 255 255 255 255");
    EXPECT_EQ(colours.back(), "vca ffffff ffffff ffffff ffffff 128 128 128 128");
  }
  RecordingEngine plain;  // no font list: no font, nothing drawn
  std::unique_ptr<TPHXLabel> none(NewControl<TPHXLabel>(&plain, nullptr));
  f.backend.Glyphs.clear();
  none->Render(nullptr);
  EXPECT_TRUE(f.backend.Glyphs.empty());
}

TEST(PhxGuiControls_Label, ScriptCaptionAndRefusal) {
  phxScripting::TPHXScript script("x");
  lua_State* L = script.GetLuaState();
  RecordingEngine engine;
  std::unique_ptr<TPHXLabel> l(NewControl<TPHXLabel>(&engine, nullptr));
  phxScripting::TPHXScriptProperty prop(L);
  prop.SetLuaIndex(-1);
  // The name matches without regard to case; the UTF-8 Lua string is stored as the UTF-16 caption
  // and also becomes the shown text.
  prop.SetName("cAPTION");
  prop.pushString("Olá");
  l->ReadProperty(prop);
  EXPECT_EQ(l->GetCaption(), u"Olá");
  EXPECT_EQ(l->GetCaptionLocalized(), "Olá");
  l->SetCaption(u"x");
  l->PushProperty(prop);
  EXPECT_EQ(prop.toString(), "x");
  prop.SetName("Left");  // the base's names still answer
  l->PushProperty(prop);
  EXPECT_EQ(prop.toNumber(), 0);
  prop.SetName("Nothing");
  try {
    // An unknown name throws, with the property name quoted in the message.
    l->PushProperty(prop);
    FAIL();
  } catch (const platform::Exception& e) {
    EXPECT_STREQ(e.what(), "Property \"Nothing\" is not scriptable.");
  }
}

TEST(PhxGuiControls_Picture, BlockAndDrawing) {
  RecordingEngine engine;
  phxImage::TPHXImageList images;
  phxImage::TPHXImage* img = images.Add("icons");
  img->SetWidth(16);
  img->SetHeight(16);
  // The only pattern, star, sits at index 0, which the render hook reports as pattern 0.
  img->GetPatterns().Add("star", 0, 0, 8, 8);
  engine.SetImages(&images);
  std::unique_ptr<TPHXPicture> p(NewControl<TPHXPicture>(&engine, nullptr));
  EXPECT_EQ(p->GetName(), "Picture");
  EXPECT_FALSE(p->GetFocusable());
  EXPECT_EQ(p->GetWidth(), 32);
  p->GetImage().SetImageName("icons");
  p->GetImage().SetPatternName("star");
  // Own block: the image name, then the pattern name, each as a wide string and nothing more.
  EXPECT_EQ(OwnBlock<TPHXControl>(*p), Wide("icons") + Wide("star"));
  auto q = Loaded<TPHXPicture>(engine, BaseRecord(90, "P") + Wide("icons") + Wide("star"));
  EXPECT_EQ(q->GetImage().GetImage(), "icons");
  EXPECT_EQ(q->GetImage().GetPattern(), "star");

  std::vector<std::string> drawn;
  engine_link_hooks::EngineLinkHooks link;
  // The hook stands in for drawing and records the pattern, position, alpha and scale as text;
  // alpha 0.5 arrives as 128, and the position equals Left and Top.
  link.Picture = [&](phxImage::TPHXImage*, int32_t pattern, float x, float y, uint8_t alpha, float scale,
                     float) {
    drawn.push_back(std::to_string(pattern) + "@" + std::to_string(int(x)) + "," + std::to_string(int(y)) +
                    " a" + std::to_string(alpha) + " s" + std::to_string(int(scale)));
  };
  p->SetLeft(5);
  p->SetTop(7);
  p->SetAlpha(0.5f);
  p->Render(nullptr);
  EXPECT_EQ(drawn, (std::vector<std::string>{"0@5,7 a128 s1"}));
}

TEST(PhxGuiControls_Window, DrawsItsElementThenChildren) {
  SkinRecorder rec;
  rec.Add("TPHXWindow.Normal");
  rec.Add("TPHXWindow.Disabled");
  rec.Add("TPHXWindow.Hover");
  RecordingEngine engine;
  engine.SetSkin(&rec.skin);
  TPHXWindow* w = NewControl<TPHXWindow>(&engine, engine.GetRoot());
  EXPECT_EQ(w->GetName(), "Window1");
  EXPECT_EQ(w->GetWidth(), 320);
  EXPECT_EQ(w->GetHeight(), 200);
  TPHXWindow* inner = NewControl<TPHXWindow>(&engine, w);
  inner->SetLeft(3);
  w->SetLeft(10);
  w->SetTop(20);
  // Render draws the window's skin element at its own left, top and size, then its children at
  // screen positions: inner's Left 3 plus the window's 10 gives 13.
  w->Render(engine.GetRenderer());
  ASSERT_EQ(rec.drawn.size(), 2u);
  EXPECT_EQ(rec.drawn[0].Name, "TPHXWindow.Normal");
  EXPECT_EQ(rec.drawn[0].X, 10);
  EXPECT_EQ(rec.drawn[0].Y, 20);
  EXPECT_EQ(rec.drawn[0].W, 320);
  EXPECT_EQ(rec.drawn[1].X, 13);
  // Disabled, or outside the modal control: the Disabled element.
  rec.drawn.clear();
  TPHXWindow* other = NewControl<TPHXWindow>(&engine, engine.GetRoot());
  // Once another window is modal, the first window and its child are outside it, so both draw the
  // Disabled element.
  engine.SetModal(other, true);
  w->Render(engine.GetRenderer());
  EXPECT_EQ(rec.Names(), (std::vector<std::string>{"TPHXWindow.Disabled", "TPHXWindow.Disabled"}));
  rec.drawn.clear();
  // Being disabled picks Disabled even for the modal window itself.
  other->SetEnabled(false);
  other->Render(engine.GetRenderer());
  EXPECT_EQ(rec.Names(), (std::vector<std::string>{"TPHXWindow.Disabled"}));
}

TEST(PhxGuiControls_Window, MoveAndResizeByDragging) {
  struct Case {
    bool movable, resizable;
    int pressX, pressY;
    float left, top, width, height;
  } cases[] = {
      // Within 10 pixels of the right edge (client Right 120): resizes while dragging.
      {true, true, 111, 50, 20, 20, 105, 105},
      // The same press on a window that is only movable: resize mode, nothing happens.
      {true, false, 111, 50, 20, 20, 100, 100},
      // Elsewhere: moves a movable window.
      {true, true, 50, 50, 25, 25, 100, 100},
      {false, true, 50, 50, 20, 20, 100, 100},
  };
  for (const Case& c : cases) {
    RecordingEngine engine;
    std::unique_ptr<TPHXWindow> w(NewControl<TPHXWindow>(&engine, nullptr));
    w->SetLeft(20);
    w->SetTop(20);
    w->SetWidth(100);
    w->SetHeight(100);
    w->SetMovable(c.movable);
    w->SetResizable(c.resizable);
    // Each case presses, then drags 2 and then 5 pixels from the press; the result follows the
    // last drag's offset from the press, so 20 becomes 25 for a move and 100 becomes 105 for a
    // resize, not 7 more.
    w->mousePressed(Mouse(c.pressX, c.pressY));
    w->mouseDragged(Mouse(c.pressX + 2, c.pressY + 2));
    w->mouseDragged(Mouse(c.pressX + 5, c.pressY + 5));
    EXPECT_EQ(w->GetLeft(), c.left) << c.pressX << c.movable << c.resizable;
    EXPECT_EQ(w->GetTop(), c.top);
    EXPECT_EQ(w->GetWidth(), c.width);
    EXPECT_EQ(w->GetHeight(), c.height);
  }
  // Only the left button chooses a mode.
  RecordingEngine engine;
  std::unique_ptr<TPHXWindow> w(NewControl<TPHXWindow>(&engine, nullptr));
  w->SetResizable(true);
  // At Left 0 and width 320, x 315 is within 10 of the right edge: button 1 leaves MODE_MOVE in
  // place, while button 0 picks MODE_RESIZE.
  w->mousePressed(Mouse(315, 5, 1));
  EXPECT_EQ(w->GetMoveMode(), MODE_MOVE);
  w->mousePressed(Mouse(315, 5, 0));
  EXPECT_EQ(w->GetMoveMode(), MODE_RESIZE);
}

TEST(PhxGuiControls_Window, ShowHideEventsScriptAndBlock) {
  RecordingEngine engine;
  std::unique_ptr<TPHXWindow> w(NewControl<TPHXWindow>(&engine, nullptr));
  w->SetOnShow("Opened");
  w->SetOnClose("Closed");
  // Hiding runs OnClose and showing runs OnShow, each recorded as a script event under the default
  // name Window.
  w->SetVisible(false);
  w->SetVisible(true);
  EXPECT_EQ(engine.events, (std::vector<std::string>{"Window:Closed", "Window:Opened"}));

  phxScripting::TPHXScript script("x");
  phxScripting::TPHXScriptProperty prop(script.GetLuaState());
  prop.SetLuaIndex(-1);
  // Property names match without regard to case; resizable was never set, so it pushes false.
  prop.SetName("MOVABLE");
  prop.pushBoolean(true);
  w->ReadProperty(prop);
  EXPECT_TRUE(w->GetMovable());
  prop.SetName("resizable");
  w->PushProperty(prop);
  EXPECT_FALSE(prop.toBoolean());

  w->SetMovable(true);
  w->GetSkinSet().SetNameHover("Other");
  // Own block after the container's: the movable and resizable bytes, the OnShow and OnClose
  // names, then the Normal, Hover and Disabled skin names.
  EXPECT_EQ(OwnBlock<TPHXContainer>(*w), std::string("\x01\x00", 2) + Wide("Opened") + Wide("Closed") +
                                             Wide("TPHXWindow.Normal") + Wide("Other") +
                                             Wide("TPHXWindow.Disabled"));
  auto [first, second] = RoundTrip(engine, *w);
  EXPECT_EQ(first, second);
}

TEST(PhxGuiControls_Dialog, ModalWhileShownAndOverlay) {
  RecordingEngine engine;
  TPHXDialog* d = NewControl<TPHXDialog>(&engine, engine.GetRoot());
  EXPECT_EQ(d->GetName(), "Dialog1");
  EXPECT_EQ(d->GetOverlayColor(), 0x80000000u);
  // Showing the dialog makes it the engine's modal control and hiding it clears that; the first
  // hide, with nothing modal yet, leaves it null.
  d->SetVisible(false);
  EXPECT_EQ(engine.GetModal(), nullptr);
  d->SetVisible(true);
  EXPECT_EQ(engine.GetModal(), d);
  d->SetVisible(false);
  EXPECT_EQ(engine.GetModal(), nullptr);

  std::vector<std::string> rects;
  engine_link_hooks::EngineLinkHooks link;
  link.Rect = [&](float x, float y, float w, float h, uint32_t color, uint8_t alpha, uint32_t fx) {
    rects.push_back(std::to_string(int(x)) + "," + std::to_string(int(y)) + " " + std::to_string(int(w)) +
                    "x" + std::to_string(int(h)) + " " + std::to_string(color) + " a" +
                    std::to_string(alpha) + " fx" + std::to_string(fx));
  };
  engine.GetProject()->SetWidth(640);  // the project's area, whatever the viewport
  engine.GetProject()->SetHeight(480);
  engine.SetViewport({0, 0, 1024, 768});
  d->SetOverlayColor(0xFF0000FF);  // stored only: the overlay stays black at 128
  // Only this render draws an overlay rectangle; with the overlay disabled the second adds none,
  // so exactly one is recorded.
  d->Render(engine.GetRenderer());
  d->SetOverlayEnabled(false);
  d->Render(engine.GetRenderer());
  EXPECT_EQ(rects, (std::vector<std::string>{"0,0 640x480 0 a128 fx65536"}));

  // Own block after the window's: the overlay-enabled byte, now 0, then the overlay colour written
  // through Le32.
  std::string block = OwnBlock<TPHXWindow>(*d);
  EXPECT_EQ(block, std::string("\x00", 1) + Le32(static_cast<int32_t>(0xFF0000FF)));
  auto [first, second] = RoundTrip(engine, *d);
  EXPECT_EQ(first, second);
}

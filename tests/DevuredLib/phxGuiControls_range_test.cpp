// Sliders, scroll bars and list boxes.
#include <gtest/gtest.h>

#include "DevuredLib/phxScripting.h"
#include "engine/zgl_window.h"
#include "platform/headless_window.h"
#include "tests/DevuredLib/phxFont_fixture.h"
#include "tests/DevuredLib/phxGuiControls_fixture.h"

using namespace phxguicontrols_fixture;
using phxGuiBytes::F32;
using phxGuiBytes::Le32;
using phxGuiBytes::Wide;

namespace {

// A headless window whose left button the test holds or releases.
struct HeldMouse {
  // The headless window becomes the zgl window backend, so controls that ask for the button state
  // read what Hold sets. The destructor removes it again.
  HeldMouse() {
    auto w = std::make_unique<platform::HeadlessWindow>();
    window = w.get();
    zgl::wnd_SetBackend(std::move(w));
  }
  ~HeldMouse() { zgl::wnd_SetBackend(nullptr); }
  void Hold(bool Down) { window->SetButton(platform::Button::Left, Down); }
  platform::HeadlessWindow* window;
};

}  // namespace

TEST(PhxGuiControls_Slider, PositionThumbAndDragging) {
  HeldMouse mouse;
  SkinRecorder rec;
  rec.Add("TPHXSlider.Track.Normal");
  rec.Add("TPHXSlider.Thumb.Normal", 8, 12);
  RecordingEngine engine;
  engine.SetSkin(&rec.skin);
  std::unique_ptr<TPHXSlider> s(NewControl<TPHXSlider>(&engine, nullptr));
  EXPECT_EQ(s->GetName(), "Slider");
  s->SetOnChange("Moved");
  // 150 is clamped to the default maximum of 100.
  s->SetPosition(150);
  EXPECT_EQ(s->GetPosition(), 100);
  s->SetMin(50);  // not re-clamped
  EXPECT_EQ(s->GetPosition(), 100);
  s->SetMin(20);
  s->SetMax(40);
  s->SetPosition(30);
  // Position 30 is (30 - 20) / (40 - 20) = 0.5 of the range. The travel is 128 - 8 = 120, so the
  // thumb stands at 0.5 × 120 = 60.
  EXPECT_EQ(s->GetSliderPosition(), 60);  // halfway along 128 - 8
  const TRectf t = s->GetThumbRect();
  EXPECT_EQ(t.Left, 60);
  EXPECT_EQ(t.Right, 68);
  EXPECT_EQ(t.Bottom, 16);
  s->Render(engine.GetRenderer());
  ASSERT_EQ(rec.Names(), (std::vector<std::string>{"TPHXSlider.Track.Normal", "TPHXSlider.Thumb.Normal"}));
  EXPECT_EQ(rec.drawn[0].W, 128);
  EXPECT_EQ(rec.drawn[1].X, 60);
  EXPECT_EQ(rec.drawn[1].W, 8);  // the thumb keeps its own size
  EXPECT_EQ(rec.drawn[1].H, 12);

  engine.events.clear();
  mouse.Hold(true);
  s->mousePressed(Mouse(0, 5));  // left of the travel: Min
  EXPECT_EQ(s->GetPosition(), 20);
  // The travel is inset by half the thumb (8 / 2 = 4) at each end. (64 - 4) / 120 = 0.5 of 20 ..
  // 40 gives 30.
  s->mouseDragged(Mouse(64, 5));  // the middle of 4 .. 124
  EXPECT_EQ(s->GetPosition(), 30);
  // The press and the drag each ran the change event once.
  EXPECT_EQ(engine.events.size(), 2u);
  // Released: the drag ends and nothing moves.
  mouse.Hold(false);
  // With the button up, a drag only clears the dragged state, keeping hover, and leaves the
  // position where it was.
  s->SetControlStates(csDragged | csHover);
  s->mouseDragged(Mouse(120, 5));
  EXPECT_EQ(s->GetPosition(), 30);
  EXPECT_EQ(s->GetControlStates(), csHover);
  // Disabled: no change at all.
  mouse.Hold(true);
  s->SetEnabled(false);
  s->mouseDragged(Mouse(120, 5));
  EXPECT_EQ(s->GetPosition(), 30);
}

TEST(PhxGuiControls_Slider, BlockAndScript) {
  RecordingEngine engine;
  std::unique_ptr<TPHXSlider> s(NewControl<TPHXSlider>(&engine, nullptr));
  s->SetPosition(25);
  s->SetOnChange("C");
  // The block holds Max 100, Min 0 and Position 25 as floats, then the change event's name and
  // four skin names.
  EXPECT_EQ(OwnBlock<TPHXControl>(*s),
            F32(100) + F32(0) + F32(25) + Wide("C") + Wide("TPHXSlider.Track.Normal") +
                Wide("TPHXSlider.Track.Disabled") + Wide("TPHXSlider.Thumb.Normal") +
                Wide("TPHXSlider.Thumb.Disabled"));
  engine.events.clear();
  auto [first, second] = RoundTrip(engine, *s);
  EXPECT_EQ(first, second);
  EXPECT_TRUE(engine.events.empty());  // values read run no event

  phxScripting::TPHXScript script("x");
  phxScripting::TPHXScriptProperty prop(script.GetLuaState());
  prop.SetLuaIndex(-1);
  // 250 set through the script is clamped to the maximum of 100, as the setter does.
  prop.SetName("position");
  prop.pushNumber(250);
  s->ReadProperty(prop);
  EXPECT_EQ(s->GetPosition(), 100);
  prop.SetName("MIN");
  s->PushProperty(prop);
  EXPECT_EQ(prop.toNumber(), 0);
}

TEST(PhxGuiControls_ScrollBar, GeometryAndKind) {
  RecordingEngine engine;
  std::unique_ptr<TPHXScrollBar> b(NewControl<TPHXScrollBar>(&engine, nullptr));
  EXPECT_EQ(b->GetName(), "ScrollBar");
  auto box = [](const TRectf& r) { return std::vector<float>{r.Left, r.Top, r.Right, r.Bottom}; };
  // A new bar is vertical, 16 by 128. A 16-pixel button sits at each end, leaving the track from
  // 16 to 112.
  EXPECT_EQ(box(b->GetButtonRect(ButtonDec)), (std::vector<float>{0, 0, 16, 16}));
  EXPECT_EQ(box(b->GetButtonRect(ButtonInc)), (std::vector<float>{0, 112, 16, 128}));
  EXPECT_EQ(box(b->GetTrackRect()), (std::vector<float>{0, 16, 16, 112}));
  // Without a thumb element: the client rectangle cut to the track length from the top.
  EXPECT_EQ(box(b->GetThumbRect()), (std::vector<float>{0, 0, 16, 96}));
  // Switching to horizontal swaps the size to 128 by 16. Setting the same kind again leaves the
  // size alone rather than swapping it back.
  b->SetKind(skHorisontal);
  EXPECT_EQ(b->GetWidth(), 128);
  EXPECT_EQ(b->GetHeight(), 16);
  b->SetKind(skHorisontal);
  EXPECT_EQ(b->GetWidth(), 128);
  EXPECT_EQ(box(b->GetButtonRect(ButtonInc)), (std::vector<float>{112, 0, 128, 16}));
  EXPECT_EQ(box(b->GetTrackRect()), (std::vector<float>{16, 0, 112, 16}));

  SkinRecorder rec;
  rec.Add("TPHXScrollbar.Thumb.Normal", 10, 10);
  engine.SetSkin(&rec.skin);
  b->SetSkin(&rec.skin);
  b->SetPosition(50);
  // The track starts at 16 and its free length is 128 less the 10-wide thumb and the two 16-pixel
  // buttons, 86. Half of that gives 16 + 43 = 59, so the thumb spans 59 .. 69.
  EXPECT_EQ(b->GetThumbPosition(), 16 + (128 - 10 - 32) * 0.5f);
  EXPECT_EQ(box(b->GetThumbRect()), (std::vector<float>{59, 0, 69, 16}));
}

TEST(PhxGuiControls_ScrollBar, ButtonsStepOnReleaseAndShowTheirState) {
  SkinRecorder rec;
  for (const char* n : {"TPHXScrollbar.Track.Normal", "TPHXScrollbar.Thumb.Normal",
                        "TPHXScrollbar.ButtonInc.Normal", "TPHXScrollbar.ButtonInc.Hover",
                        "TPHXScrollbar.ButtonInc.Pressed", "TPHXScrollbar.ButtonInc.Disabled",
                        "TPHXScrollbar.ButtonDec.Normal", "TPHXScrollbar.ButtonDec.Disabled"}) {
    rec.Add(n, 16, 16);
  }
  RecordingEngine engine;
  engine.SetSkin(&rec.skin);
  std::unique_ptr<TPHXScrollBar> b(NewControl<TPHXScrollBar>(&engine, nullptr));
  b->SetKind(skHorisontal);
  b->SetOnChange("Changed");
  b->mouseReleased(Mouse(120, 8));  // before any drawing no rectangle is known
  EXPECT_EQ(b->GetPosition(), 0);
  b->Render(engine.GetRenderer());
  // At position 0, the minimum, the decrement button is drawn Disabled, while increment is Normal.
  EXPECT_EQ(rec.Names(),
            (std::vector<std::string>{"TPHXScrollbar.Track.Normal", "TPHXScrollbar.Thumb.Normal",
                                      "TPHXScrollbar.ButtonInc.Normal", "TPHXScrollbar.ButtonDec.Disabled"}));
  b->mousePressed(Mouse(120, 8));
  // The press only marks the button pressed. The step of one comes on release, which also clears
  // the state.
  EXPECT_EQ(b->GetButtonState(), ButtonIncPressed);
  b->mouseDragged(Mouse(60, 8));  // pressed on a button: the drag does nothing
  EXPECT_EQ(b->GetPosition(), 0);
  b->mouseReleased(Mouse(120, 8));
  EXPECT_EQ(b->GetPosition(), 1);
  EXPECT_EQ(b->GetButtonState(), 0);
  b->SetPosition(100);
  engine.events.clear();
  b->mouseReleased(Mouse(120, 8));  // at Max: stays, still runs OnChange
  EXPECT_EQ(b->GetPosition(), 100);
  EXPECT_EQ(engine.events, (std::vector<std::string>{"ScrollBar:Changed"}));
  // At the maximum, the increment button's skin is its Disabled element.
  EXPECT_EQ(b->GetButtonSkin(ButtonInc)->GetName(), "TPHXScrollbar.ButtonInc.Disabled");
  b->mouseMoved(Mouse(120, 8));
  EXPECT_EQ(b->GetButtonSkin(ButtonInc)->GetName(), "TPHXScrollbar.ButtonInc.Hover");
  b->mouseMoved(Mouse(60, 8));  // leaving a button keeps its hover state
  EXPECT_EQ(b->GetButtonState(), ButtonIncHover);
  b->mouseExited(Mouse(300, 8));
  EXPECT_EQ(b->GetButtonState(), 0);
  // Dragging maps the whole track to Min..Max.
  b->mouseDragged(Mouse(16 + 48, 8));
  EXPECT_EQ(b->GetPosition(), 50);
  b->mouseReleased(Mouse(8, 8));  // the decrement button
  EXPECT_EQ(b->GetPosition(), 49);
}

TEST(PhxGuiControls_ScrollBar, Block) {
  RecordingEngine engine;
  std::unique_ptr<TPHXScrollBar> b(NewControl<TPHXScrollBar>(&engine, nullptr));
  b->SetKind(skHorisontal);
  b->SetPosition(7);
  std::string names;
  for (const char* part :
       {"Track.Normal", "Track.Disabled", "Thumb.Normal", "Thumb.Disabled", "ButtonInc.Normal",
        "ButtonInc.Hover", "ButtonInc.Disabled", "ButtonInc.Pressed", "ButtonDec.Normal", "ButtonDec.Hover",
        "ButtonDec.Disabled", "ButtonDec.Pressed"}) {
    names += Wide(std::string("TPHXScrollbar.") + part);
  }
  // After the leading byte come Max 100, Min 0 and Position 7 as 32-bit integers, unlike the
  // slider's floats. Then come the change event's name and twelve skin names.
  EXPECT_EQ(OwnBlock<TPHXControl>(*b),
            std::string(1, '\x01') + Le32(100) + Le32(0) + Le32(7) + Wide("") + names);
  auto [first, second] = RoundTrip(engine, *b);
  EXPECT_EQ(first, second);
}

TEST(PhxGuiControls_ListBox, ScrollBarLinkAndRange) {
  RecordingEngine engine;
  TPHXListBox* l = NewControl<TPHXListBox>(&engine, engine.GetRoot());
  // A new list box starts with three items and no selection, so its text is empty.
  EXPECT_EQ(l->GetItems().Count(), 3);
  EXPECT_EQ(l->GetItems().Get(0), "1024x760");
  EXPECT_EQ(l->GetItemIndex(), -1);
  EXPECT_EQ(l->GetText(), "");
  TPHXLabel* notBar = NewControl<TPHXLabel>(&engine, engine.GetRoot());
  notBar->SetName("Bar");
  l->SetScrollbarName("Bar");  // another class: no link
  EXPECT_EQ(l->GetScrollbar(), nullptr);
  notBar->SetName("Label");
  TPHXScrollBar* bar = NewControl<TPHXScrollBar>(&engine, engine.GetRoot());
  bar->SetName("Bar");
  // Loaded looks the scroll bar up by name again, and this time finds a ScrollBar.
  l->Loaded();
  EXPECT_EQ(l->GetScrollbar(), bar);

  std::vector<std::string> lines;
  for (int i = 0; i < 20; ++i) lines.push_back('L' + std::to_string(i));
  l->SetItems(lines);
  bar->SetPosition(3);
  l->Update(0);
  // 256 pixels at the default item height of 16 show 16 lines, so 20 lines leave a maximum of 4.
  // The top index follows the bar's position of 3.
  EXPECT_EQ(bar->GetMax(), 4);
  EXPECT_EQ(l->GetTopIndex(), 3);
  lines.resize(10);
  l->SetItems(lines);
  l->Update(0);
  // Ten lines all fit: the maximum drops to 0, the bar is disabled, and the top index returns to
  // 0.
  EXPECT_EQ(bar->GetMax(), 0);
  EXPECT_FALSE(bar->GetEnabled());
  EXPECT_EQ(l->GetTopIndex(), 0);
  lines.resize(30);
  l->SetItems(lines);
  l->Update(0);
  EXPECT_FALSE(bar->GetEnabled());  // never enabled again
  // An item height of 0 is taken as one pixel rather than dividing by zero: all 30 lines fit.
  bar->SetMax(7);
  l->SetItemHeight(0);
  l->Update(0);
  EXPECT_EQ(bar->GetMax(), 0);
  l->SetItemHeight(4);  // 64 lines fit in 256 pixels
  l->Update(0);
  EXPECT_EQ(bar->GetMax(), 0);
  l->SetItemHeight(8);  // 32 lines fit
  l->Update(0);
  EXPECT_EQ(bar->GetMax(), 0);
  l->SetItemHeight(16);  // 16 fit, 14 do not
  l->Update(0);
  // 256 / 16 = 16 lines fit, so 30 lines leave a maximum of 14.
  EXPECT_EQ(bar->GetMax(), 14);
}

TEST(PhxGuiControls_ListBox, SelectionDrawingAndBlock) {
  phxfont_fixture::TRecordingBackend backend;
  phxFont::TPHXFontList fonts;
  auto* font = new phxFont::TPHXFont();
  phxStreams::TBytesStream bytes(phxfont_fixture::FontBytes());
  font->LoadFromStream(bytes);
  fonts.Add(font);
  SkinRecorder rec;
  rec.Add("TPHXListBox.Normal");
  rec.Add("TPHXListBox.Item.Selected");
  RecordingEngine engine;
  engine.SetFonts(&fonts);
  engine.SetSkin(&rec.skin);
  std::unique_ptr<TPHXListBox> l(NewControl<TPHXListBox>(&engine, nullptr));
  l->SetItems({"A", "B", "C", "D", "E"});
  l->SetHeight(50);
  l->SetOnChange("Picked");
  // y = 20 with 16-pixel items falls in the second line, index 1.
  l->mousePressed(Mouse(5, 20));
  EXPECT_EQ(l->GetItemIndex(), 1);
  EXPECT_EQ(l->GetText(), "B");
  l->mouseDragged(Mouse(5, 25));   // the same line: no event
  l->mouseDragged(Mouse(5, 300));  // outside the control: nothing
  l->SetItemIndex(9);              // past the end: refused
  EXPECT_EQ(l->GetItemIndex(), 1);
  EXPECT_EQ(engine.events, (std::vector<std::string>{"ListBox:Picked"}));
  l->Render(engine.GetRenderer());
  EXPECT_EQ(rec.Names(), (std::vector<std::string>{"TPHXListBox.Normal", "TPHXListBox.Item.Selected"}));
  // The selected item's element is drawn one item height down, at 16.
  EXPECT_EQ(rec.drawn[1].Y, 16);
  // Slots start at 0, 16 and 32. A fourth at 48 would end at 64, past the height of 50.
  EXPECT_EQ(backend.DrawnText(), "ABC");  // the fourth slot would pass the bottom

  l->SetItems({"a", "b"});
  l->SetMargins(TPHXRecti(1, 2, 3, 4));
  // The block holds item index 1, kept from the earlier click, and item height 16. The items come
  // as one string with CR LF after each, then the event name, the font block, four skin names and
  // the four margins.
  EXPECT_EQ(OwnBlock<TPHXControl>(*l),
            Le32(1) + Le32(16) + Wide("") + Wide("a\r\nb\r\n") + Wide("Picked") + Wide("Test Sans") +
                Le32(-1) + Le32(-1) + Le32(0) + Le32(0) + Wide("TPHXListBox.Normal") +
                Wide("TPHXListBox.Disabled") + Wide("TPHXListBox.Item.Normal") +
                Wide("TPHXListBox.Item.Selected") + Le32(1) + Le32(2) + Le32(3) + Le32(4));
  auto [first, second] = RoundTrip(engine, *l);
  EXPECT_EQ(first, second);
}

// A range from -2^31 to 2^31-1 with the position at either end, as a file may hold it: the thumb,
// the buttons and dragging work without a 32-bit overflow.
TEST(PhxGuiControls_ScrollBar, ValuesAtTheEndsOfTheRangeNeverOverflow) {
  SkinRecorder rec;
  for (const char* n : {"TPHXScrollbar.Track.Normal", "TPHXScrollbar.Thumb.Normal",
                        "TPHXScrollbar.ButtonInc.Normal", "TPHXScrollbar.ButtonDec.Normal"}) {
    rec.Add(n, 16, 16);
  }
  RecordingEngine engine;
  engine.SetSkin(&rec.skin);
  std::unique_ptr<TPHXScrollBar> written(NewControl<TPHXScrollBar>(&engine, nullptr));
  written->SetKind(skHorisontal);
  written->SetMin(INT32_MIN);
  written->SetMax(INT32_MAX);
  written->SetPosition(INT32_MAX);
  phxStreams::TMemoryStream record;
  written->SaveToStream(record);
  auto b = Loaded<TPHXScrollBar>(engine, record.ToString());
  b->SetSkin(&rec.skin);
  // The position at INT32_MAX is the end of the range, so the thumb stands at 16 + (128 - 16 - 32)
  // = 96.
  EXPECT_FLOAT_EQ(b->GetThumbPosition(), 16 + (128 - 16 - 2 * 16));  // at the end of the track
  b->Render(engine.GetRenderer());
  // Stepping past INT32_MAX would wrap a 32-bit value, but the position stays at the maximum
  // instead.
  b->mouseReleased(Mouse(120, 8));  // the increment button at the top of the range
  EXPECT_EQ(b->GetPosition(), INT32_MAX);
  b->SetPosition(INT32_MIN);
  EXPECT_FLOAT_EQ(b->GetThumbPosition(), 16);
  b->mouseReleased(Mouse(8, 8));  // the decrement button at the bottom of the range
  EXPECT_EQ(b->GetPosition(), INT32_MIN);
  // The middle of a track spanning the full 32-bit range lands on 0. A drag past the end clamps to
  // the maximum.
  b->mouseDragged(Mouse(16 + 48, 8));  // the middle of the track
  EXPECT_EQ(b->GetPosition(), 0);
  b->mouseDragged(Mouse(200, 8));  // past the track's end
  EXPECT_EQ(b->GetPosition(), INT32_MAX);
}

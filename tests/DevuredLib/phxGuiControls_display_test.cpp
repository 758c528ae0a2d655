// Spinners, animation controls, message boxes, action bars, page controls and 3D panels.
#include <gtest/gtest.h>

#include <cmath>

#include "DevuredLib/phxImage.h"
#include "DevuredLib/phxScripting.h"
#include "tests/DevuredLib/engine_link_hooks.h"
#include "tests/DevuredLib/phxFont_fixture.h"
#include "tests/DevuredLib/phxGuiControls_fixture.h"

using namespace phxguicontrols_fixture;
using phxGuiBytes::F32;
using phxGuiBytes::Le32;
using phxGuiBytes::Wide;

namespace {

// Builds a font from the font fixture's bytes; the caller takes ownership.
std::unique_ptr<phxFont::TPHXFont> FixtureFont() {
  auto font = std::make_unique<phxFont::TPHXFont>();
  phxStreams::TBytesStream bytes(phxfont_fixture::FontBytes());
  font->LoadFromStream(bytes);
  return font;
}

}  // namespace

TEST(PhxGuiControls_Spinner, TurnsOncePerSecondAndBuildsTwelveSpokes) {
  RecordingEngine engine;
  std::unique_ptr<TPHXSpinner> s(NewControl<TPHXSpinner>(&engine, nullptr));
  EXPECT_EQ(s->GetName(), "Spinner");
  EXPECT_FALSE(s->GetFocusable());
  // Four updates of 0.3 s add up to 1.2 s; at one turn per second the progress wraps around to
  // 0.2.
  for (int i = 0; i < 4; ++i) s->Update(0.3f);
  EXPECT_NEAR(s->GetProgress(), 0.2f, 1e-5);

  s->SetProgress(0);
  phxClasses::TPHXVertexList buffer;
  s->RenderSpinner(nullptr, buffer, 0.5f, TRectf{10, 42, 20, 52});
  // 48 vertices means four for each of the twelve spokes.
  ASSERT_EQ(buffer.GetCount(), 48);
  // The leading spoke points up (-90 degrees), its first vertex on the inner radius at -97.5.
  const float a = -97.5f * 3.14159265358979f / 180;
  EXPECT_NEAR(buffer[0].Position.X, 26 + 8 * std::cos(a), 1e-4);
  EXPECT_NEAR(buffer[0].Position.Y, 36 + 8 * std::sin(a), 1e-4);
  // The second vertex of the spoke lies on the outer radius, twice the inner one.
  EXPECT_NEAR(buffer[1].Position.Y, 36 + 16 * std::sin(a), 1e-4);
  EXPECT_EQ(buffer[0].Normal.Z, 1);
  EXPECT_EQ(buffer[0].Color.Red, 1);
  // The leading spoke takes Color1 at full strength, with the alpha passed to RenderSpinner.
  EXPECT_EQ(buffer[0].Color.Alpha, 0.5f);
  // Each spoke fades one twelfth of the way to Color2 (grey 128).
  const float step = (128 / 255.0f - 1) / 12;
  // Vertex 44 starts the twelfth spoke (11 * 4), eleven fade steps along from the leading one.
  EXPECT_NEAR(buffer[44].Color.Green, 1 + 11 * step, 1e-5);
  EXPECT_EQ(buffer[44].Color.Alpha, 0.5f);

  phxScripting::TPHXScript script("x");
  phxScripting::TPHXScriptProperty prop(script.GetLuaState());
  prop.SetLuaIndex(-1);
  prop.SetName("Color1");
  s->PushProperty(prop);
  // Color1 pushes as -1, all 32 bits set, matching the full red of the leading spoke.
  EXPECT_EQ(prop.toInteger(), -1);
  prop.SetName("progress");
  prop.pushNumber(0.5);
  s->ReadProperty(prop);
  EXPECT_EQ(s->GetProgress(), 0.5f);

  // Own block: progress as float32, then Color1, Color2 and the spoke skin name.
  EXPECT_EQ(OwnBlock<TPHXControl>(*s),
            F32(0.5f) + Le32(-1) + Le32(static_cast<int32_t>(0xFF808080)) + Wide("TPHXSpinner.Spoke"));
  auto [first, second] = RoundTrip(engine, *s);
  EXPECT_EQ(first, second);
}

TEST(PhxGuiControls_AnimationCtrl, RestsAfterLoadingAndEndsOncePerRun) {
  phxImage::TPHXImageList images;
  phxImage::TPHXImage* sheet = images.Add("sheet");
  sheet->SetWidth(32);
  sheet->SetHeight(32);
  sheet->GetPatterns().Add("p", 0, 0, 8, 8);
  phxImage::TPHXAnimationSet animations;
  phxImage::TPHXAnimation* walk = animations.Add("walk");
  walk->SetImageName("sheet");
  // Three frames of 0.1 s each, 0.3 s for a whole run.
  for (int i = 0; i < 3; ++i) walk->GetFrames().Add("f", 0.1f, 0);
  RecordingEngine engine;
  engine.SetImages(&images);
  engine.SetAnimations(&animations);
  // A version-90 record whose own block holds OnAnimationEnd, then the animation name.
  auto c = Loaded<TPHXAnimationCtrl>(engine, BaseRecord(90, "Anim") + Wide("Done") + Wide("walk"));
  EXPECT_EQ(c->GetOnAnimationEnd(), "Done");
  EXPECT_TRUE(c->GetAnimation().GetState().Active);  // reading resets it
  // Loaded() stops the animation and rests it on its last frame, index 2 of 3.
  c->Loaded();
  EXPECT_FALSE(c->GetAnimation().GetState().Active);
  EXPECT_EQ(c->GetAnimation().GetState().Index, 2);
  c->Update(1);
  // A stopped animation raises no end event, however long it is updated.
  EXPECT_TRUE(engine.events.empty());
  c->Reset();
  for (int i = 0; i < 10; ++i) c->Update(0.15f);
  // Ten updates of 0.15 s run far past the 0.3 s run, yet the end event fires only once.
  EXPECT_EQ(engine.events, (std::vector<std::string>{"Anim:Done"}));

  std::vector<int> drawn;
  engine_link_hooks::EngineLinkHooks link;
  link.Picture = [&](phxImage::TPHXImage*, int32_t, float x, float y, uint8_t, float, float) {
    // Packs each drawn picture's position into one number, x * 1000 + y.
    drawn.push_back(int(x) * 1000 + int(y));
  };
  c->SetLeft(4);
  c->SetTop(6);
  c->Render(nullptr);
  EXPECT_FALSE(drawn.empty());

  phxScripting::TPHXScript script("x");
  phxScripting::TPHXScriptProperty prop(script.GetLuaState());
  prop.SetLuaIndex(-1);
  // An uppercase name matches the animation property.
  prop.SetName("ANIMATION");
  c->PushProperty(prop);
  EXPECT_EQ(prop.toString(), "walk");
  EXPECT_EQ(OwnBlock<TPHXControl>(*c), Wide("Done") + Wide("walk"));
}

TEST(PhxGuiControls_MessageBox, OneLineFadingIn) {
  phxfont_fixture::TRecordingBackend backend;
  phxFont::TPHXFontList fonts;
  fonts.Add(FixtureFont().release());
  RecordingEngine engine;
  engine.SetFonts(&fonts);
  std::unique_ptr<TPHXMessageBox> m(NewControl<TPHXMessageBox>(&engine, nullptr));
  // A new box holds ten message slots.
  EXPECT_EQ(m->GetMessageCount(), 10);
  EXPECT_FALSE(m->GetMessages()[0].Visible) << "a new box shows nothing";
  m->Add("first", 5);
  m->Add("second");  // replaces the first: one line at most
  EXPECT_EQ(m->GetMessages()[0].Text, "second");
  EXPECT_FALSE(m->GetMessages()[1].Visible);

  auto alphas = [&]() {
    std::vector<std::string> out;
    for (const std::string& call : backend.Calls) {
      // Keeps the last space-separated field of each call starting with "vca", which is the alpha
      // this lambda returns.
      if (call.rfind("vca", 0) == 0) out.push_back(call.substr(call.rfind(' ') + 1));
    }
    backend.Calls.clear();
    return out;
  };
  backend.Calls.clear();
  m->Render(nullptr);
  EXPECT_EQ(alphas().front(), "0");  // transparent at first
  m->Update(4.9f);
  m->Render(nullptr);
  EXPECT_EQ(alphas().front(), "250");  // nearly opaque just before its end
  m->Update(0.2f);
  // Once its time is over, the line hides.
  EXPECT_FALSE(m->GetMessages()[0].Visible);
  backend.Glyphs.clear();
  m->Render(nullptr);
  // A hidden line draws no glyphs.
  EXPECT_TRUE(backend.Glyphs.empty());
  // Nothing shows up by itself, however long the box runs.
  for (int i = 0; i < 10; ++i) m->Update(4.9f);
  for (const auto& message : m->GetMessages()) EXPECT_FALSE(message.Visible) << message.Text;

  m->SetMessageTime(-3);
  // Times below 1 are raised to 1.
  EXPECT_EQ(m->GetMessageTime(), 1);
  m->SetMessageCount(0);  // with no lines, adding does nothing
  m->Add("lost");
  // With zero slots the message list is empty and Add has nowhere to put the text.
  EXPECT_TRUE(m->GetMessages().empty());
  m->SetMessageCount(-2);
  // Negative counts are raised to 0.
  EXPECT_EQ(m->GetMessageCount(), 0);
}

TEST(PhxGuiControls_ActionBar, SlotsHoverDropsAndBlock) {
  SkinRecorder rec;
  rec.Add("TPHXButton.Normal");
  rec.Add("TPHXButton.Hover");
  rec.Add("TPHXButton.Pressed");
  RecordingEngine engine;
  engine.SetSkin(&rec.skin);
  TPHXActionBar* bar = NewControl<TPHXActionBar>(&engine, engine.GetRoot());
  EXPECT_EQ(bar->GetName(), "ActionBar1");
  // The skin has no "TPHXAction.Empty" element, and the empty-slot skin is element 0, Normal.
  EXPECT_EQ(bar->GetSkinSet().GetEmpty(), rec.skin.GetElements()[0]);
  for (int i = 0; i < 3; ++i) bar->AddButton();
  EXPECT_EQ(bar->GetButton(2)->GetShortcut(), 61);
  bar->SetLeft(10);
  bar->mouseMoved(Mouse(80, 5));  // 70 past the left edge: slot 2
  EXPECT_EQ(bar->GetButtonIndex(), 2);
  bar->SetControlStates(csHover);
  bar->Render(engine.GetRenderer());
  // Only the hovered slot draws Hover; the others draw Normal.
  EXPECT_EQ(rec.Names(),
            (std::vector<std::string>{"TPHXButton.Normal", "TPHXButton.Normal", "TPHXButton.Hover"}));
  // Slot 2 is drawn at 74 = 10 + 2 * 32, so the slots sit 32 apart from the bar's left edge.
  EXPECT_EQ(rec.drawn[2].X, 74);
  bar->SetOnMouseReleased("Released");
  bar->mouseReleased(Mouse(20, 5));
  // This release runs no OnMouseReleased event.
  EXPECT_TRUE(engine.events.empty());

  TPHXActionBar* other = NewControl<TPHXActionBar>(&engine, engine.GetRoot());
  bar->controlDropped(Mouse(0, 0), other);
  bar->controlDropped(Mouse(0, 0), bar);  // not onto itself
  // Dropping onto another bar adds one slot there; the drop onto the bar itself added nothing.
  EXPECT_EQ(other->GetButtonCount(), 1);
  EXPECT_EQ(other->GetButton(0)->GetShortcut(), 59);
  EXPECT_EQ(bar->GetButtonCount(), 3);

  bar->GetButton(0)->SetActionName("Attack");
  // The block starts with the slot count, then each slot's two-byte shortcut and action name.
  const std::string expected = Le32(3) + std::string("\x3B\x00", 2) + Wide("Attack") +
                               std::string("\x3C\x00", 2) + Wide("") + std::string("\x3D\x00", 2) + Wide("") +
                               Wide("") + Le32(-1) + Le32(-1) + Le32(0) + Le32(0) + Wide("TPHXAction.Empty") +
                               Wide("TPHXButton.Normal") + Wide("TPHXButton.Hover") +
                               Wide("TPHXButton.Disabled") + Wide("TPHXButton.Pressed");
  EXPECT_EQ(OwnBlock<TPHXControl>(*bar), expected);
  auto copy = Loaded<TPHXActionBar>(engine, BaseRecord(90, "B") + expected);
  ASSERT_EQ(copy->GetButtonCount(), 3);
  EXPECT_EQ(copy->GetButton(0)->GetActionName(), "Attack");
  // Loading keeps the action name without resolving an action, and each loaded slot points back to
  // its new bar.
  EXPECT_EQ(copy->GetButton(0)->GetAction(), nullptr);  // names stay names
  EXPECT_EQ(copy->GetButton(0)->GetActionBar(), copy.get());
}

TEST(PhxGuiControls_PageControl, PlainContainerUntilAPageIsChosen) {
  RecordingEngine engine;
  TPHXPageControl* pc = NewControl<TPHXPageControl>(&engine, engine.GetRoot());
  EXPECT_EQ(pc->GetName(), "PageControl1");
  EXPECT_EQ(pc->GetPageIndex(), -1);
  TPHXPage* one = pc->AddPage();
  TPHXPage* two = pc->AddPage();
  TPHXLabel* a = NewControl<TPHXLabel>(&engine, pc);
  EXPECT_TRUE(one->GetControls().empty());  // no page selected: pages list nothing
  pc->SetPageIndex(0);
  EXPECT_EQ(pc->GetControls()->GetCount(), 0);  // a belonged to no page
  TPHXLabel* b = NewControl<TPHXLabel>(&engine, pc);
  // Controls added while a page is selected join that page.
  EXPECT_EQ(one->GetControls(), (std::vector<TPHXControl*>{b}));
  pc->SetPageIndex(1);
  EXPECT_EQ(pc->GetControls()->GetCount(), 0);
  TPHXLabel* c = NewControl<TPHXLabel>(&engine, pc);
  EXPECT_EQ(two->GetControls(), (std::vector<TPHXControl*>{c}));
  pc->SetPageIndex(0);
  // Returning to page 0 brings back only b.
  ASSERT_EQ(pc->GetControls()->GetCount(), 1);
  EXPECT_EQ(pc->GetControls()->GetItem(0), b);
  EXPECT_EQ(one->GetControls(), (std::vector<TPHXControl*>{b}));
  EXPECT_EQ(a->GetParent(), nullptr);
  // The page control frees the resting controls (a and c) with itself; the sanitizer checks.
  delete pc;
}

TEST(PhxGuiControls_Panel3D, TransformMouseAndSkin) {
  SkinRecorder rec;
  rec.Add("TPHXWindow.Normal");
  rec.Add("TPHXCheckBox.Normal");
  RecordingEngine engine;
  engine.SetSkin(&rec.skin);
  TPHXPanel3D* p = NewControl<TPHXPanel3D>(&engine, engine.GetRoot());
  EXPECT_EQ(p->GetPanelSkin(), rec.skin.GetElements()[0]);
  EXPECT_EQ(p->GetDotSkin(), rec.skin.GetElements()[1]);
  p->SetLeft(100);
  p->SetTop(50);
  // Transform runs before mouse input so the mouse maps into the panel: 110,70 minus the position
  // 100,50 gives 10,20.
  p->Transform();
  p->mouseMoved(Mouse(110, 70));
  EXPECT_NEAR(p->GetMouseWorld().X, 10, 1e-4);
  EXPECT_NEAR(p->GetMouseWorld().Y, 20, 1e-4);
  // The local mouse keeps the raw screen coordinates.
  EXPECT_EQ(p->GetMouseLocal().X, 110);
  rec.skin.GetElements()[0]->Initialize(nullptr);
  p->Render(engine.GetRenderer());
  ASSERT_EQ(rec.Names(), (std::vector<std::string>{"TPHXCheckBox.Normal"}));  // the 4 x 4 dot
  EXPECT_EQ(rec.drawn[0].X, 10);
  EXPECT_EQ(rec.drawn[0].W, 4);
  EXPECT_EQ(engine.GetRenderer()->GetBuffer().GetCount(), 4);  // the panel, through its transform
  // The scale applies to the translation too: the local transform is the scale times the
  // rotation that carries the position.
  p->SetScale(2);
  p->Transform();
  EXPECT_EQ(p->GetWorldTransform()[0], 2);
  // Entries 12 and 13 hold the translation, each doubled by the scale: 2 * 100 and 2 * 50.
  EXPECT_EQ(p->GetWorldTransform()[12], 200);
  EXPECT_EQ(p->GetWorldTransform()[13], 100);

  std::unique_ptr<TPHXPanel3D> q(NewControl<TPHXPanel3D>(&engine, nullptr));
  // A fresh panel's block, from TPHXContainer on: an empty wide string and four 32-bit values.
  EXPECT_EQ(OwnBlock<TPHXContainer>(*q), Wide("") + Le32(-1) + Le32(-1) + Le32(0) + Le32(0));
  auto [first, second] = RoundTrip(engine, *q);
  EXPECT_EQ(first, second);
}

// Buttons and check boxes.
#include <gtest/gtest.h>

#include "DevuredLib/phxScripting.h"
#include "tests/DevuredLib/phxGuiControls_fixture.h"

using namespace phxguicontrols_fixture;
using phxGuiBytes::Le32;
using phxGuiBytes::Wide;

namespace {

// The four skin names in the order the button block stores them (Normal, Hover, Disabled,
// Pressed). This is not the order the element test adds them in, where Pressed comes before
// Disabled.
std::string ButtonSkinNames() {
  return Wide("TPHXButton.Normal") + Wide("TPHXButton.Hover") + Wide("TPHXButton.Disabled") +
         Wide("TPHXButton.Pressed");
}

// Duration 0.2 (float32), enabled.
std::string TransitionBlock() { return std::string("\xCD\xCC\x4C\x3E\x01", 5); }

}  // namespace

// A left release inside the button counts only once the click timer is past 0.2 s. The timer
// starts at creation and restarts after each accepted click.
TEST(PhxGuiControls_Button, ClickDebounceAndSound) {
  SoundEngine engine;
  TPHXButton* b = NewControl<TPHXButton>(&engine, engine.GetRoot());
  EXPECT_EQ(b->GetName(), "Button1");
  EXPECT_EQ(b->GetCaptionLocalized(), "Button1");
  EXPECT_EQ(b->GetHeight(), 23);
  b->SetOnClick("Clicked");
  b->mouseReleased(Mouse(5, 5));  // at creation: refused
  b->Update(0.2f);
  b->mouseReleased(Mouse(5, 5));  // 0.2 s itself: refused
  // After 0.25 s in total the timer is past 0.2 s, so the next two refusals come only from the
  // right button and the outside position.
  b->Update(0.05f);
  b->mouseReleased(Mouse(5, 5, 1));  // the right button: refused
  b->mouseReleased(Mouse(500, 5));   // outside: refused
  EXPECT_TRUE(engine.events.empty());
  b->mouseReleased(Mouse(5, 5));
  EXPECT_EQ(engine.events, (std::vector<std::string>{"Button1:Clicked"}));
  EXPECT_EQ(engine.played, (std::vector<std::string>{"click"}));
  // An accepted click resets the timer to zero, which is why the immediate repeat below is
  // refused.
  EXPECT_EQ(b->GetTickCountClick(), 0);
  b->mouseReleased(Mouse(5, 5));  // again at once: refused
  EXPECT_EQ(engine.events.size(), 1u);

  // While the parent is animated the click resets the debounce and runs nothing.
  TPHXWindow* w = NewControl<TPHXWindow>(&engine, engine.GetRoot());
  TPHXButton* inner = NewControl<TPHXButton>(&engine, w);
  inner->SetOnClick("Inner");
  // 0.3 s puts the inner button past the debounce, so only its parent's animation can refuse the
  // click below.
  inner->Update(0.3f);
  w->GetAnimation().AnimateAlpha(0, 1, 0, 5, false);
  inner->mouseReleased(Mouse(5, 5));
  // The timer is reset even though no event ran, so the button must wait the full debounce again.
  EXPECT_EQ(inner->GetTickCountClick(), 0);
  EXPECT_EQ(engine.events.size(), 1u);

  // A disabled button takes no click; a plain engine plays nothing.
  RecordingEngine plain;
  // Without a parent the unique_ptr owns the control, and the name carries no number suffix, as
  // the expected "Button:Go" shows.
  std::unique_ptr<TPHXButton> p(NewControl<TPHXButton>(&plain, nullptr));
  p->SetOnClick("Go");
  p->Update(1);
  p->SetEnabled(false);
  p->mouseReleased(Mouse(5, 5));
  p->SetEnabled(true);
  p->mouseReleased(Mouse(5, 5));
  // Only the second release, made while enabled, is recorded.
  EXPECT_EQ(plain.events, (std::vector<std::string>{"Button:Go"}));
}

TEST(PhxGuiControls_Button, SceneSelectionHoldsTheTimerAndHoverSounds) {
  SoundEngine engine;
  FakeScene* scene = NewControl<FakeScene>(&engine, engine.GetRoot());
  TPHXButton* b = NewControl<TPHXButton>(&engine, scene);
  b->mouseEntered(Mouse(1, 1));
  // Entering plays two sounds in this order: "pop" first, then whatever the hover setting names.
  EXPECT_EQ(engine.played, (std::vector<std::string>{"pop", "sfx-mouse-hover"}));
  engine.played.clear();
  b->SetSfxHover("something");  // the fixed name plays whatever the setting holds
  TPHXLabel label(&engine, nullptr);
  // Any non-null selection in the parent scene counts; a label outside the control tree is enough.
  scene->selected = &label;
  b->mouseEntered(Mouse(1, 1));
  // With a selection the "pop" is left out, but the hover sound still plays.
  EXPECT_EQ(engine.played, (std::vector<std::string>{"sfx-mouse-hover"}));
  b->Update(1);
  // Update does not advance the click timer while the scene has a selection.
  EXPECT_EQ(b->GetTickCountClick(), 0);
  scene->selected = nullptr;
  b->Update(1);
  // Once the selection is cleared, Update(1) advances the timer to 1.
  EXPECT_EQ(b->GetTickCountClick(), 1);
  b->SetSfxHover("");  // an empty setting: no hover sound, and the update restores the name
  engine.played.clear();
  b->mouseEntered(Mouse(1, 1));
  EXPECT_EQ(engine.played, (std::vector<std::string>{"pop"}));
  // Even an update of zero seconds restores the default hover name.
  b->Update(0);
  EXPECT_EQ(b->GetSfxHover(), "sfx-mouse-hover");
  b->SetEnabled(false);
  engine.played.clear();
  b->mouseEntered(Mouse(1, 1));
  // A disabled button plays neither sound on entering.
  EXPECT_TRUE(engine.played.empty());
}

TEST(PhxGuiControls_Button, BlockBytesAndVersionGates) {
  SoundEngine engine;
  std::unique_ptr<TPHXButton> b(NewControl<TPHXButton>(&engine, nullptr));
  b->SetCaption(u"OK");
  b->SetOnClick("Go");
  b->GetTransition().SetEnabled(true);
  b->SetEnterButtonExecute(true);
  // The button's own block, in order: caption, OnClick, font, skin names, transition, an empty
  // wide string, the EnterButtonExecute byte (set here), Sfx and SfxHover.
  EXPECT_EQ(OwnBlock<TPHXControl>(*b), Wide("OK") + Wide("Go") + FontBlock() + ButtonSkinNames() +
                                           TransitionBlock() + Wide("") + std::string(1, '\x01') +
                                           Wide("click") + Wide("sfx-mouse-hover"));
  // Saving, loading into a fresh button and saving again must give identical bytes.
  auto [first, second] = RoundTrip(engine, *b);
  EXPECT_EQ(first, second);

  // The part shared by both old-version records: everything up to the EnterButtonExecute byte.
  const std::string body =
      Wide("OK") + Wide("Go") + FontBlock() + ButtonSkinNames() + TransitionBlock() + Wide("");
  // Version 50: no EnterButtonExecute byte.
  phxStreams::TBytesStream v50(BaseRecord(50, "B") + body + "tail");
  std::unique_ptr<TPHXButton> c(NewControl<TPHXButton>(&engine, nullptr));
  c->LoadFromStream(v50);
  EXPECT_FALSE(c->GetEnterButtonExecute());
  // Version 50 stores no Sfx, so the default "click" stays.
  EXPECT_EQ(c->GetSfx(), "click");
  // Loading stops just before the 4-byte tail, so nothing past the body is read.
  EXPECT_EQ(v50.GetPosition() + 4, v50.GetSize());
  EXPECT_EQ(c->GetCaptionLocalized(), "OK");
  // Version 80: Sfx but no SfxHover; a sound other than "click" is loaded.
  auto d = Loaded<TPHXButton>(
      engine, BaseRecord(80, "B") + body + std::string(1, '\x01') + Wide("ding") + Wide("never read"));
  // Version 80 reads the flag byte and Sfx but stops before SfxHover, so the trailing string is
  // never read and the default hover name stays.
  EXPECT_TRUE(d->GetEnterButtonExecute());
  EXPECT_EQ(d->GetSfx(), "ding");
  EXPECT_EQ(d->GetSfxHover(), "sfx-mouse-hover");
  // Only "ding" was handed to the engine to load; the version-50 load with its default "click"
  // added nothing.
  EXPECT_EQ(engine.loaded, (std::vector<std::string>{"ding"}));
}

TEST(PhxGuiControls_Button, ElementByStateAndCaption) {
  SkinRecorder rec;
  rec.Add("TPHXButton.Normal");
  rec.Add("TPHXButton.Hover");
  rec.Add("TPHXButton.Pressed");
  rec.Add("TPHXButton.Disabled");
  RecordingEngine engine;
  engine.SetSkin(&rec.skin);
  std::unique_ptr<TPHXButton> b(NewControl<TPHXButton>(&engine, nullptr));
  // The transition finds its elements by name: element 0 is Normal and element 2 is Pressed, in
  // the order they were added.
  EXPECT_EQ(b->GetTransition().GetNormal(), rec.skin.GetElements()[0]);
  EXPECT_EQ(b->GetTransition().GetPressed(), rec.skin.GetElements()[2]);
  struct Case {
    TPHXControlStates states;
    bool enabled;
    const char* element;
  } cases[] = {{0, true, "TPHXButton.Normal"},
               {csHover, true, "TPHXButton.Hover"},
               {csHover | csPressed, true, "TPHXButton.Pressed"},
               {csHover | csPressed, false, "TPHXButton.Disabled"}};
  for (const Case& c : cases) {
    rec.drawn.clear();
    b->SetControlStates(c.states);
    b->SetEnabled(c.enabled);
    // Deactivating the transition before each render keeps the draw to a single element.
    b->GetTransition().SetActive(false);
    b->Render(engine.GetRenderer());
    EXPECT_EQ(rec.Names(), std::vector<std::string>{c.element});
  }
  // With an active transition (enabled) the cross-fade draws both elements.
  b->SetEnabled(true);
  b->GetTransition().SetEnabled(true);
  // Moving from no state to hover is what starts the cross-fade.
  b->SetControlStates(0);
  b->SetControlStates(csHover);
  ASSERT_TRUE(b->GetTransition().GetActive());
  rec.drawn.clear();
  b->Render(engine.GetRenderer());
  // The element being left is drawn first, then the one being entered.
  EXPECT_EQ(rec.Names(), (std::vector<std::string>{"TPHXButton.Normal", "TPHXButton.Hover"}));
}

TEST(PhxGuiControls_Button, ScriptCaption) {
  phxScripting::TPHXScript script("x");
  RecordingEngine engine;
  std::unique_ptr<TPHXButton> b(NewControl<TPHXButton>(&engine, nullptr));
  phxScripting::TPHXScriptProperty prop(script.GetLuaState());
  // Index -1 reads the value just pushed on top of the Lua stack.
  prop.SetLuaIndex(-1);
  prop.SetName("caption");
  prop.pushString("Play");
  // The lowercase "caption" still matches the caption property.
  b->ReadProperty(prop);
  EXPECT_EQ(b->GetCaption(), u"Play");
  EXPECT_EQ(b->GetCaptionLocalized(), "Play");
  b->PushProperty(prop);
  EXPECT_EQ(prop.toString(), "Play");
  prop.SetName("Sfx");
  // Not every stored field is open to scripts: pushing "Sfx" throws.
  EXPECT_THROW(b->PushProperty(prop), platform::Exception);
}

TEST(PhxGuiControls_Checkbox, ElementsClickAndBlock) {
  SkinRecorder rec;
  rec.Add("TPHXCheckBox.Normal");
  rec.Add("TPHXCheckBox.Hover");
  rec.Add("TPHXCheckBox.Checked");
  rec.Add("TPHXCheckBox.Disabled");
  SoundEngine engine;
  engine.SetSkin(&rec.skin);
  std::unique_ptr<TPHXCheckbox> c(NewControl<TPHXCheckbox>(&engine, nullptr));
  // Without a parent the name carries no number, and the caption starts out as the name.
  EXPECT_EQ(c->GetName(), "CheckBox");
  EXPECT_EQ(c->GetCaption(), "CheckBox");
  struct Case {
    bool checked, enabled;
    TPHXControlStates states;
    const char* element;
  } cases[] = {{false, true, 0, "TPHXCheckBox.Normal"},
               {false, true, csHover, "TPHXCheckBox.Hover"},
               {true, true, csHover, "TPHXCheckBox.Checked"},
               {true, false, 0, "TPHXCheckBox.Disabled"}};
  for (const Case& k : cases) {
    rec.drawn.clear();
    c->SetChecked(k.checked);
    c->SetEnabled(k.enabled);
    c->SetControlStates(k.states);
    c->Render(engine.GetRenderer());
    ASSERT_EQ(rec.Names(), std::vector<std::string>{k.element});
    EXPECT_EQ(rec.drawn[0].W, 16);  // a square of the control's height
    EXPECT_EQ(rec.drawn[0].H, 16);
  }
  c->SetEnabled(true);
  c->SetChecked(false);
  c->SetOnChange("Changed");
  c->mouseReleased(Mouse(3, 3, 1));  // any button toggles, no debounce
  c->mouseReleased(Mouse(3, 3));
  c->mouseReleased(Mouse(3, 3));
  c->mouseReleased(Mouse(300, 3));  // outside
  // Three toggles from unchecked leave the box checked; the outside release neither toggles, runs
  // the event nor plays a click.
  EXPECT_TRUE(c->GetChecked());
  EXPECT_EQ(engine.events.size(), 3u);
  EXPECT_EQ(engine.played, (std::vector<std::string>{"click", "click", "click"}));

  // Unlike the button, the checked byte comes right after OnChange and before the font, and
  // Checked is the last skin name.
  EXPECT_EQ(OwnBlock<TPHXControl>(*c), Wide("CheckBox") + Wide("Changed") + std::string(1, '\x01') +
                                           FontBlock() + Wide("TPHXCheckBox.Normal") +
                                           Wide("TPHXCheckBox.Hover") + Wide("TPHXCheckBox.Disabled") +
                                           Wide("TPHXCheckBox.Checked"));
  auto [first, second] = RoundTrip(engine, *c);
  EXPECT_EQ(first, second);

  phxScripting::TPHXScript script("x");
  phxScripting::TPHXScriptProperty prop(script.GetLuaState());
  prop.SetLuaIndex(-1);
  // An uppercase name matches the checked property.
  prop.SetName("CHECKED");
  prop.pushBoolean(false);
  engine.events.clear();
  c->ReadProperty(prop);
  EXPECT_FALSE(c->GetChecked());
  EXPECT_TRUE(engine.events.empty());  // setting the flag runs no event
  c->PushProperty(prop);
  // The pushed value reflects the state just read in.
  EXPECT_FALSE(prop.toBoolean());
}

// Font-drawn buttons, the typing, strike and counting labels, the timer and the background.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "DevuredLib/phxScripting.h"
#include "platform/exception.h"
#include "scene/phxHiddenObject_fontbuttons.h"
#include "tests/DevuredLib/engine_link_hooks.h"
#include "tests/DevuredLib/phxFont_fixture.h"
#include "tests/DevuredLib/phxGuiControls_fixture.h"
#include "tests/scene/scene_widgets_fixture.h"

using namespace phxHiddenObject;
using phxGuiBytes::F32;
using phxGuiBytes::Le32;
using phxGuiBytes::Wide;
using phxguicontrols_fixture::BaseRecord;
using phxguicontrols_fixture::Loaded;
using phxguicontrols_fixture::OwnBlock;
using phxguicontrols_fixture::RoundTrip;
using phxguicontrols_fixture::SkinRecorder;
using phxguicontrols_fixture::SoundEngine;
using scene_widgets_fixture::ButtonFontRecord;
using scene_widgets_fixture::FontBlock;
using scene_widgets_fixture::RectRecorder;
using scene_widgets_fixture::WidgetEngine;

namespace {

// ---- TPHXButtonFont ---------------------------------------------------------------------------

TEST(PhxFontButtons_ButtonFont, DefaultsBlockAndVersionGates) {
  // The defaults are checked with no fonts set.
  WidgetEngine engine;
  engine.SetFonts(nullptr);
  std::unique_ptr<TPHXButtonFont> b(NewControl<TPHXButtonFont>(&engine, nullptr));
  EXPECT_EQ(b->GetClassName(), "TPHXButtonFont");
  EXPECT_EQ(b->GetMarginX(), 0);
  EXPECT_TRUE(b->GetHoverGlow());
  EXPECT_EQ(b->GetHoverGlowAlpha(), 180);
  EXPECT_EQ(b->GetFontScale(), 1.0f);
  EXPECT_TRUE(b->GetFocusableWithGameDialog());
  EXPECT_FALSE(b->GetWordWrap());
  EXPECT_EQ(b->GetAlign(), taCenter);
  // The button answers to its own interface through SceneAs with the same pointer.
  EXPECT_EQ(SceneAs<IPHXButtonFont>(static_cast<TPHXControl*>(b.get())), b.get());

  b->SetMarginX(7);
  b->SetMarginY(6);
  b->SetHoverGlow(false);
  b->SetFontScale(0.5f);
  b->SetFocusableWithGameDialog(false);
  b->SetHoverGlowAlpha(99);
  b->SetAlign(static_cast<TPHXTextAlign>(6));
  b->SetWordWrap(true);
  // After two font blocks, the block follows the setters: margins 7 and 6, hover glow off as 0,
  // scale 0.5, word wrap on as 1, focusable off as 0, glow alpha 99 and align 6.
  EXPECT_EQ(OwnBlock<TPHXButton>(*b), FontBlock() + FontBlock() + Le32(7) + Le32(6) + std::string(1, '\0') +
                                          F32(0.5f) + "\x01" + std::string(1, '\0') + Le32(99) + "\x06");
  // Saving, loading the result and saving again gives the same bytes.
  auto [first, second] = RoundTrip(engine, *b);
  EXPECT_EQ(first, second);

  // Each case lists what a record of that version loads, built with a stored horizontal margin of
  // 7.
  struct Case {
    uint32_t version;
    int32_t marginX, marginY;
    bool glow;
    float scale;
    bool wrap, focusable;
    int32_t glowAlpha;
    uint8_t align;
  } cases[] = {
      {13, 15, 0, true, 1.0f, false, true, 180, 4},   // no margins, glow or scale; the fixed margin
      {30, 15, 6, false, 0.5f, false, true, 180, 4},  // the stored margin is replaced
      {31, 7, 6, false, 0.5f, true, true, 180, 4},   {58, 7, 6, false, 0.5f, true, true, 180, 4},
      {59, 7, 6, false, 0.5f, true, false, 180, 4},  {66, 7, 6, false, 0.5f, true, false, 99, 4},
      {71, 7, 6, false, 0.5f, true, false, 99, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const std::string record = ButtonFontRecord(engine, c.version, 7);
    std::unique_ptr<TPHXButtonFont> l(NewControl<TPHXButtonFont>(&engine, nullptr));
    // The trailing "end" shows that the reader stops at the record's end for every version.
    phxStreams::TBytesStream in(record + "end");
    l->LoadFromStream(in);
    EXPECT_EQ(in.Remaining(), 3);
    // Up to version 30 the horizontal margin is 15 whatever the record holds. From 31 the stored 7
    // is used and word wrap is read, from 59 the dialog focus flag, from 66 the glow alpha and
    // from 71 the alignment.
    EXPECT_EQ(l->GetMarginX(), c.marginX);
    EXPECT_EQ(l->GetMarginY(), c.marginY);
    EXPECT_EQ(l->GetHoverGlow(), c.glow);
    EXPECT_EQ(l->GetFontScale(), c.scale);
    EXPECT_EQ(l->GetWordWrap(), c.wrap);
    EXPECT_EQ(l->GetFocusableWithGameDialog(), c.focusable);
    EXPECT_EQ(l->GetHoverGlowAlpha(), c.glowAlpha);
    EXPECT_EQ(l->GetAlign(), c.align);
  }
}

TEST(PhxFontButtons_ButtonFont, CaptionShrinksToFit) {
  WidgetEngine engine;
  std::unique_ptr<TPHXButtonFont> b(NewControl<TPHXButtonFont>(&engine, nullptr));
  // The fixture engine's font is needed for fitting.
  ASSERT_NE(b->GetFont().GetFont(), nullptr);
  b->SetWidth(150);
  b->SetMarginX(10);
  // 197 pixels at scale 1 (the last glyph counts its own width, not its advance).
  const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
  ASSERT_EQ(b->GetFont().GetFont()->TextWidth(twenty), 197);
  // Fitting uses 150 − 2 × 10 = 130 pixels: at 0.66 the caption is 197 × 0.66 = 130.02, still too
  // wide, and at 0.64 it is 126.08.
  b->SetCaptionLocalized(twenty);
  EXPECT_NEAR(b->GetFontScaleAtual(), 0.64f, 1e-4);  // 18 steps of 0.02 until 130 >= 197 x scale
  // Wrapped captions with a space keep the requested scale; without a space they still shrink.
  b->SetWordWrap(true);
  // This caption has a space, so wrapping keeps scale 1 instead of shrinking.
  b->SetCaptionLocalized("ABCDEFGHIJ KLMNOPQRS");
  EXPECT_EQ(b->GetFontScaleAtual(), 1.0f);
  b->SetCaptionLocalized(twenty);
  EXPECT_NEAR(b->GetFontScaleAtual(), 0.64f, 1e-4);
  // Loaded fits again from the requested scale.
  b->SetWordWrap(false);
  b->SetFontScale(0.5f);
  // Loaded starts from the requested 0.5, and 197 × 0.5 = 98.5 fits in 130, so the scale stays
  // 0.5.
  b->Loaded();
  EXPECT_EQ(b->GetFontScaleAtual(), 0.5f);
  EXPECT_FALSE(b->GetWordWrap());
  // A button narrower than its margins stops at the smallest positive scale.
  b->SetFontScale(1);
  b->SetWidth(10);
  // With width 10 the room is 10 − 20, below zero, so no positive scale fits and the search stops
  // at its smallest positive step.
  b->SetCaptionLocalized("");
  EXPECT_GT(b->GetFontScaleAtual(), 0.0f);
  EXPECT_LT(b->GetFontScaleAtual(), 0.03f);
  // Scales so large that a step of 0.02 no longer changes them (or infinite) end too, close
  // above the fitting scale; a large one still fits the caption.
  b->SetWidth(150);
  for (float scale : {1e9f, std::numeric_limits<float>::infinity(), 3e4f}) {
    SCOPED_TRACE(scale);
    b->SetFontScale(scale);
    b->SetCaptionLocalized(twenty);
    // Each of these ends with the caption within the 130 pixels.
    EXPECT_LE(197 * b->GetFontScaleAtual(), 130.0f);
    EXPECT_GT(b->GetFontScaleAtual(), 0.6f);
  }
  // Without a font nothing is fitted.
  engine.SetFonts(nullptr);
  std::unique_ptr<TPHXButtonFont> bare(NewControl<TPHXButtonFont>(&engine, nullptr));
  bare->SetWidth(10);
  // Without a font there is no width to measure, so the requested scale is kept.
  bare->SetCaptionLocalized(twenty);
  EXPECT_EQ(bare->GetFontScaleAtual(), 1.0f);
}

TEST(PhxFontButtons_ButtonFont, SkinGlowPressAndCaptionFonts) {
  SkinRecorder rec;
  rec.Add("TPHXButton.Normal");
  rec.Add("TPHXButton.Hover");
  rec.Add("TPHXButton.Pressed");
  rec.Add("TPHXButton.Disabled");
  scene_widgets_fixture::SpriteRecorder sprites;  // records the blend switches
  WidgetEngine engine;
  engine.SetSkin(&rec.skin);
  std::unique_ptr<TPHXButtonFont> b(NewControl<TPHXButtonFont>(&engine, nullptr));
  b->SetPosition({10, 20});
  b->SetSize({100, 20});
  b->SetCaptionLocalized("A");
  // The fonts are told apart by their offsets.
  b->GetFontHover().SetOffsetX(1000);
  b->GetFontDisabled().SetOffsetX(2000);

  struct Case {
    TPHXControlStates states;
    bool enabled;
    std::vector<std::string> elements;
    std::vector<int> alphas;
    float elementX;
    float glyphBase;
  } cases[] = {{0, true, {"TPHXButton.Normal"}, {255}, 10, 0},
               // the skin has its own hover picture: no glow
               {csHover, true, {"TPHXButton.Hover"}, {255}, 10, 1000},
               {csHover | csPressed, true, {"TPHXButton.Pressed"}, {255}, 11, 1000},
               {csHover | csPressed, false, {"TPHXButton.Disabled"}, {255}, 10, 2000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elements[0]);
    b->SetControlStates(c.states);
    b->SetEnabled(c.enabled);
    // The transition is switched off so the render shows the state at once rather than a blend
    // between states.
    b->GetTransition().SetActive(false);
    rec.drawn.clear();
    engine.backend.Glyphs.clear();
    b->Render(engine.GetRenderer());
    // Each state draws its own skin element; a disabled button draws Disabled even while it is
    // hovered and pressed.
    EXPECT_EQ(rec.Names(), c.elements);
    // Pressing shifts the element one pixel right, from 10 to 11.
    EXPECT_EQ(rec.drawn[0].X, c.elementX);
    std::vector<float> solid;  // the glyph itself, not its faint copies
    // Glyphs below full alpha are the caption's faint copies and are skipped.
    for (const auto& g : engine.backend.Glyphs)
      if (g.Alpha == 255) solid.push_back(g.X);
    ASSERT_EQ(solid.size(), 1u);
    // The solid glyph lies within 200 pixels past its font's offset, so 1000 marks the hover font
    // and 2000 the disabled font.
    EXPECT_GT(solid[0], c.glyphBase);
    EXPECT_LT(solid[0], c.glyphBase + 200);
  }

  // Without a hover picture of its own the hovered element is drawn again, additively, at the
  // glow strength.
  b->GetSkinSet().SetNameHover("");
  b->SetSkin(&rec.skin);
  b->SetEnabled(true);
  b->SetControlStates(csHover);
  b->GetTransition().SetActive(false);
  rec.drawn.clear();
  sprites.blends.clear();
  // Half the control alpha gives the element 128 out of 255.
  b->SetAlpha(0.5f);
  b->Render(engine.GetRenderer());
  ASSERT_EQ(rec.drawn.size(), 2u);
  EXPECT_EQ(rec.drawn[1].Name, rec.drawn[0].Name);
  EXPECT_EQ(rec.drawn[0].Alpha, 128);
  EXPECT_EQ(rec.drawn[1].Alpha, 90);  // 0.5 x 180 / 255 of 255
  // The blend switches to 1 for the glow copy and back to 0 afterwards.
  EXPECT_EQ(sprites.blends, (std::vector<int>{1, 0}));
  b->SetHoverGlow(false);
  rec.drawn.clear();
  b->Render(engine.GetRenderer());
  // With the glow off, the hovered element is drawn once.
  EXPECT_EQ(rec.drawn.size(), 1u);
}

TEST(PhxFontButtons_ButtonFont, ClickHandlerRunsInsideAndNotWhileTheParentAnimates) {
  WidgetEngine engine;
  std::vector<TPHXContainer*> clicks;
  // The handler records its sender, which for this button is its parent, the root.
  TPHXButtonFont* b = NewControl<TPHXButtonFont>(&engine, engine.GetRoot(),
                                                 [&](TPHXContainer* Sender) { clicks.push_back(Sender); });
  b->SetPosition({10, 10});
  b->SetSize({100, 20});
  struct Case {
    TVector2f mouse;
    int32_t button;
    bool enabled, useCamera, clicked;
  } cases[] = {{{20, 15}, 0, true, false, true},   {{20, 15}, 1, true, false, true},
               {{20, 15}, 2, true, false, false},  {{200, 15}, 0, true, false, false},
               {{20, 15}, 0, false, false, false}, {{20, 15}, 0, true, true, false}};
  // Left and right buttons click and the third does not. A point outside, a disabled button, or a
  // button using the camera position (set far off at 500, 500) gives no click.
  for (const Case& c : cases) {
    clicks.clear();
    engine.SetMousePos(c.mouse);
    engine.SetMousePosCamera({500, 500});
    b->SetEnabled(c.enabled);
    b->SetUseCamera(c.useCamera);
    // The event's own coordinates are zero; the hit test uses the engine's mouse position instead.
    b->mouseReleased({0, 0, c.button});
    EXPECT_EQ(clicks.size(), c.clicked ? 1u : 0u) << c.mouse.X << " " << c.button;
    if (c.clicked) {
      EXPECT_EQ(clicks[0], engine.GetRoot());
    }
  }
  b->SetUseCamera(false);
  b->SetEnabled(true);
  engine.SetMousePos({20, 15});
  // An alpha animation running on the parent keeps a release from clicking.
  engine.GetRoot()->GetAnimation().AnimateAlpha(0, 1, 0, 1, false);
  clicks.clear();
  b->mouseReleased({0, 0, 0});
  EXPECT_TRUE(clicks.empty());
}

// ---- labels -----------------------------------------------------------------------------------

TEST(PhxFontButtons_LabelWriting, TypesOutAfterTheDelay) {
  WidgetEngine engine;
  std::unique_ptr<TPHXLabelWriting> l(NewControl<TPHXLabelWriting>(&engine, nullptr));
  // The defaults are 5 s to type and 2 s of delay.
  EXPECT_EQ(l->GetTime(), 5.0f);
  EXPECT_EQ(l->GetDelay(), 2.0f);
  l->SetCaptionLocalized("0123456789");
  l->SetVisible(false);
  // Play's argument is the wait: 1 s here, not the 2 s default.
  l->Play(1);
  l->Update(0.5f);
  EXPECT_EQ(l->GetCaptionLocalized(), "");  // waiting
  l->Update(0.5f);
  EXPECT_EQ(l->GetCaptionLocalized(), "");  // the delay ran out on this update
  // All 2 s of this update count toward the typing, and typing makes the hidden label visible.
  l->Update(2);
  EXPECT_TRUE(l->GetVisible());
  EXPECT_EQ(l->GetCaptionLocalized(), "0123");  // 10 bytes x 2 / 5
  l->Update(3);
  EXPECT_EQ(l->GetCaptionLocalized(), "0123456789");
  EXPECT_TRUE(l->GetPlaying());  // exactly 5 s: not past the time yet
  l->Update(0.01f);
  // Just past 5 s the typing stops with the whole caption shown.
  EXPECT_FALSE(l->GetPlaying());
  EXPECT_EQ(l->GetCaptionLocalized(), "0123456789");
  // Skip shows the whole text on the next update.
  l->Play(0);
  // Play(0) starts over from an empty caption.
  l->Update(0.1f);
  EXPECT_EQ(l->GetCaptionLocalized(), "");
  l->Skip();
  l->Update(0.1f);
  EXPECT_EQ(l->GetCaptionLocalized(), "0123456789");
  EXPECT_FALSE(l->GetPlaying());

  l->SetTime(3);
  l->SetDelay(0.5f);
  // The block holds the time and the delay as floats, then one byte.
  EXPECT_EQ(OwnBlock<TPHXLabel>(*l), F32(3) + F32(0.5f) + "\x01");
  auto [first, second] = RoundTrip(engine, *l);
  EXPECT_EQ(first, second);
}

TEST(PhxFontButtons_LabelWriting, DrawsTheTypedPartWrapped) {
  WidgetEngine engine;
  std::unique_ptr<TPHXLabelWriting> l(NewControl<TPHXLabelWriting>(&engine, nullptr));
  l->SetSize({300, 40});
  l->SetCaptionLocalized("AB");
  engine.backend.Glyphs.clear();
  l->Render(nullptr);
  // A caption set directly, without Play, is drawn whole.
  EXPECT_EQ(engine.backend.DrawnText(), "AB");
  engine.SetFonts(nullptr);
  std::unique_ptr<TPHXLabelWriting> bare(NewControl<TPHXLabelWriting>(&engine, nullptr));
  engine.backend.Glyphs.clear();
  bare->Render(nullptr);
  // With no fonts the label draws nothing.
  EXPECT_TRUE(engine.backend.Glyphs.empty());
}

TEST(PhxFontButtons_LabelStrike, LineScriptAndBlock) {
  WidgetEngine engine;
  RectRecorder rects;
  std::unique_ptr<TPHXLabelStrike> l(NewControl<TPHXLabelStrike>(&engine, nullptr));
  l->SetPosition({10, 20});
  l->SetSize({100, 30});
  l->SetCaptionLocalized("ABC");  // 27 pixels
  l->GetFont().SetColor1(0xFF123456);
  l->SetAlpha(0.5f);
  l->Render(nullptr);
  // With strike off, no line is drawn.
  EXPECT_TRUE(rects.rects.empty());
  l->SetStrike(true);
  l->SetScale(2);
  l->Render(nullptr);
  // At scale 2 the line is 54 pixels long, centred across at 10 + (100 − 54) / 2 = 33. It is 2
  // pixels high at y 34 within the 30-pixel height, in the font's first colour at alpha 128 from
  // 0.5.
  EXPECT_EQ(rects.rects, (std::vector<std::string>{"33,34 54x2 cff123456 a128 f10000"}));

  // A script property sets and reads strike as a boolean.
  phxScripting::TPHXScript script("x");
  phxScripting::TPHXScriptProperty prop(script.GetLuaState());
  prop.SetLuaIndex(-1);
  prop.SetName("strike");
  prop.pushBoolean(false);
  l->ReadProperty(prop);
  EXPECT_FALSE(l->GetStrike());
  l->PushProperty(prop);
  EXPECT_FALSE(prop.toBoolean());
  prop.SetName("Caption");  // the label's names still answer
  l->PushProperty(prop);
  prop.SetName("Nothing");
  // An unknown property name throws.
  EXPECT_THROW(l->PushProperty(prop), platform::Exception);

  l->SetStrike(true);
  // The strike class adds just one byte, the flag.
  EXPECT_EQ(OwnBlock<TPHXLabel>(*l), "\x01");
  auto [first, second] = RoundTrip(engine, *l);
  EXPECT_EQ(first, second);
}

TEST(PhxFontButtons_LabelContagem, CountsUpWithTicks) {
  WidgetEngine engine;
  std::unique_ptr<TPHXLabelContagem> l(NewControl<TPHXLabelContagem>(&engine, nullptr));
  // The default sound name is stored without a load request.
  EXPECT_EQ(l->GetSfx(), "sfx-results-number-increase");
  EXPECT_TRUE(engine.loaded.empty());  // the default is stored, not loaded
  EXPECT_EQ(l->GetDelay(), -1.0f);
  // Counting to 100 over 2 s gives 5 per 0.1 s update, and each update plays the tick.
  l->Play(0);
  EXPECT_TRUE(l->GetActive());
  for (int i = 0; i < 10; ++i) l->Update(0.1f);
  EXPECT_EQ(l->GetCaptionLocalized(), "x 50");
  EXPECT_EQ(engine.played.size(), 10u);
  for (int i = 0; i < 20; ++i) l->Update(0.1f);
  // Counting stops once it reaches 100, and the caption shows 100.
  EXPECT_EQ(l->GetCaptionLocalized(), "x 100");
  EXPECT_FALSE(l->GetActive());
  // Steps of exactly 5 reach 100 on the 20th update; the 21st passes it, stops and still ticks.
  EXPECT_EQ(engine.played.size(), 21u);
  EXPECT_EQ(engine.played.back(), "sfx-results-number-increase");

  // A delay waits, then starts from 0.
  engine.played.clear();
  l->Play(0.5f);
  l->Update(0.3f);
  EXPECT_FALSE(l->GetActive());
  EXPECT_TRUE(engine.played.empty());
  // The delay runs out within this update, yet the whole 0.3 s counts toward the value.
  l->Update(0.3f);
  EXPECT_TRUE(l->GetActive());
  EXPECT_NEAR(l->GetValue(), 15, 1e-3);  // started on this update: 0.3 x 100 / 2

  // MaxValue 0 never counts; a zero duration ends at once.
  l->SetMaxValue(0);
  // Activating with a maximum of 0 is undone on the next update.
  l->SetActive(true);
  l->Update(0.1f);
  EXPECT_FALSE(l->GetActive());
  l->SetMaxValue(7);
  l->SetDuration(0);
  l->Play(0);
  // With duration 0, even a zero-length update jumps straight to the maximum and stops.
  l->Update(0);
  EXPECT_EQ(l->GetCaptionLocalized(), "x 7");
  EXPECT_FALSE(l->GetActive());
}

TEST(PhxFontButtons_LabelContagem, BlockLoadsTheSound) {
  WidgetEngine engine;
  std::unique_ptr<TPHXLabelContagem> l(NewControl<TPHXLabelContagem>(&engine, nullptr));
  l->SetActive(true);
  l->SetValue(2.5f);
  l->SetMaxValue(30);
  l->SetDuration(4);
  // Setting the sound loads it at once.
  l->SetSfx("tick");
  l->SetTextFormat("%d pts");
  EXPECT_EQ(engine.loaded, (std::vector<std::string>{"tick"}));
  // The block follows the setters: active as 1, value 2.5, maximum 30 as a 32-bit integer,
  // duration 4, then the sound and the format.
  EXPECT_EQ(OwnBlock<TPHXLabel>(*l),
            std::string("\x01") + F32(2.5f) + Le32(30) + F32(4) + Wide("tick") + Wide("%d pts"));
  auto [first, second] = RoundTrip(engine, *l);
  EXPECT_EQ(first, second);
  // Loading the saved copy requests the sound again.
  EXPECT_EQ(engine.loaded, (std::vector<std::string>{"tick", "tick"}));
}

TEST(PhxFontButtons_Format, OneIntegerArgument) {
  struct Case {
    const char* format;
    int64_t value;
    const char* text;
  } cases[] = {
      {"x %d", 50, "x 50"}, {"%d%%", -3, "-3%"}, {"[%5d]", 42, "[   42]"},          {"[%-4d]", 7, "[7   ]"},
      {"%.3d", 7, "007"},   {"none", 1, "none"}, {"%d", 5000000000LL, "5000000000"}};
  // Each format takes exactly one integer conversion with flags, width and precision; 64-bit
  // values print in full, %% prints %, and text without a conversion comes back as it is.
  for (const Case& c : cases) EXPECT_EQ(FormatInteger(c.format, c.value), c.text) << c.format;
  // Width and precision come from data: beyond 255 they are refused, however long the number.
  EXPECT_EQ(FormatInteger("%255d", 1).size(), 255u);
  EXPECT_EQ(FormatInteger("%.255d", 1).size(), 255u);
  // Refused here: other or repeated conversions, a lone %, %n and %x, a width or precision of 256,
  // and numbers too large for any integer.
  for (const char* bad : {"%s", "%d %d", "%", "%n", "%x", "%256d", "%.256d", "%1500000000d",
                          "%99999999999999999999999d", "%-.18446744073709551617d"}) {
    try {
      FormatInteger(bad, 1);
      ADD_FAILURE() << bad;
    } catch (const platform::Exception& e) {
      // The message quotes the format as given.
      EXPECT_EQ(std::string(e.what()),
                std::string("Format '") + bad + "' invalid or incompatible with argument");
    }
  }
}

// ---- timer ------------------------------------------------------------------------------------

TEST(PhxFontButtons_Contador, LoopsAndCompletes) {
  WidgetEngine engine;
  std::unique_ptr<TPHXContador> c(NewControl<TPHXContador>(&engine, nullptr));
  // A new timer is active and looped, with a maximum of 10.
  EXPECT_TRUE(c->GetActive());
  EXPECT_TRUE(c->GetLooped());
  EXPECT_EQ(c->GetMaxValue(), 10.0f);
  c->SetName("T");
  c->SetOnCompleted("Done");
  c->SetValor(9.9f);
  // 9.9 + 0.3 = 10.2 passes the maximum, so the value wraps to 0.2 and completion is reported as
  // name:event.
  c->Update(0.3f);
  EXPECT_NEAR(c->GetValor(), 0.2f, 1e-4);
  EXPECT_EQ(engine.events, (std::vector<std::string>{"T:Done"}));
  // Not looped: holds the maximum and completes on every later update.
  c->SetLooped(false);
  // Three updates at the maximum add three completions, four in all.
  c->SetValor(9.9f);
  c->Update(0.3f);
  c->Update(0.1f);
  c->Update(0.1f);
  EXPECT_EQ(c->GetValor(), 10.0f);
  EXPECT_EQ(engine.events.size(), 4u);
  // An inactive timer neither counts nor completes.
  c->SetActive(false);
  c->Update(1);
  EXPECT_EQ(engine.events.size(), 4u);
  // The bounds pull the value in.
  c->SetMaxValue(4);
  EXPECT_EQ(c->GetValor(), 4.0f);
  c->SetMinValue(6);
  EXPECT_EQ(c->GetValor(), 6.0f);

  phxScripting::TPHXScript script("x");
  phxScripting::TPHXScriptProperty prop(script.GetLuaState());
  prop.SetLuaIndex(-1);
  prop.SetName("VALOR");
  // A script property sets and reads the value as a number.
  prop.pushNumber(2.5);
  c->ReadProperty(prop);
  EXPECT_EQ(c->GetValor(), 2.5f);
  c->PushProperty(prop);
  EXPECT_EQ(prop.toNumber(), 2.5);
  prop.SetName("Nothing");
  EXPECT_THROW(c->PushProperty(prop), platform::Exception);
}

TEST(PhxFontButtons_Contador, BlockKeepsOnlyTheLowByteOfTheMinimum) {
  WidgetEngine engine;
  std::unique_ptr<TPHXContador> c(NewControl<TPHXContador>(&engine, nullptr));
  c->SetLooped(false);
  c->SetMaxValue(20);
  c->SetMinValue(5);  // 0x40A00000: the low byte is 0
  c->SetOnCompleted("Go");
  // The block holds three bytes, the third being the minimum's low byte, then the maximum as a
  // float and the completion event.
  EXPECT_EQ(OwnBlock<TPHXControl>(*c), std::string("\x01\x00\x00", 3) + F32(20) + Wide("Go"));
  phxStreams::TMemoryStream saved;
  c->SaveToStream(saved);
  auto loaded = Loaded<TPHXContador>(engine, saved.ToString());
  // The loaded minimum is 0, not 5, because only the low byte travels.
  EXPECT_EQ(loaded->GetMinValue(), 0.0f);
  EXPECT_EQ(loaded->GetOnCompleted(), "Go");
  // Only the low byte is replaced.
  float odd;
  const uint32_t bits = 0x3F800001;  // just above 1.0
  std::memcpy(&odd, &bits, 4);
  c->SetMinValue(odd);
  std::unique_ptr<TPHXContador> target(NewControl<TPHXContador>(&engine, nullptr));
  // The target's minimum of 2 has the bits 0x40000000; loading puts the saved low byte 0x01 into
  // it, giving 0x40000001.
  target->SetMinValue(2);  // 0x40000000
  phxStreams::TMemoryStream second;
  c->SaveToStream(second);
  phxStreams::TBytesStream in(second.ToString());
  target->LoadFromStream(in);
  uint32_t result;
  const float min = target->GetMinValue();
  std::memcpy(&result, &min, 4);
  EXPECT_EQ(result, 0x40000001u);
  // Version 55 has no completion event.
  const std::string v55 = BaseRecord(55, "T") + std::string("\x01\x01\x00", 3) + F32(3);
  auto old = Loaded<TPHXContador>(engine, v55 + "rest");
  EXPECT_EQ(old->GetOnCompleted(), "");
  EXPECT_EQ(old->GetMaxValue(), 3.0f);
}

TEST(PhxFontButtons_Contador, DrawsOnlyInDesignMode) {
  WidgetEngine engine;
  RectRecorder rects;
  std::unique_ptr<TPHXContador> c(NewControl<TPHXContador>(&engine, nullptr));
  c->SetPosition({10, 20});
  c->SetSize({40, 30});
  c->Render(nullptr);
  EXPECT_TRUE(rects.rects.empty());
  engine.design = true;
  c->Render(nullptr);
  // Design mode draws the bounds as a red frame, then four more frames, each inset by 2 further
  // pixels.
  EXPECT_EQ(rects.rects,
            (std::vector<std::string>{"10,20 40x30 cff0000 a255 f10000", "12,22 36x26 cffffff a255 f20000",
                                      "14,24 32x22 cffffff a255 f20000", "16,26 28x18 c0fffff a255 f20000",
                                      "18,28 24x14 c0fffff a255 f20000"}));
}

// ---- background -------------------------------------------------------------------------------

TEST(PhxFontButtons_Background, DrawsFromTheTopLeftAtItsOwnSize) {
  scene_widgets_fixture::SpriteRecorder sprites;
  WidgetEngine engine;
  phxImage::TPHXImageList images;
  phxImage::TPHXImage* image = images.Add("back");
  image->SetTexture(sprites.Make());  // 1024 x 64
  // A zero-sized image takes its size from the texture when it is drawn.
  image->SetWidth(0);
  image->SetHeight(0);
  engine.SetImages(&images);
  std::vector<std::string> drawn;
  engine_link_hooks::EngineLinkHooks link;
  link.Picture = [&](phxImage::TPHXImage*, int32_t, float X, float Y, uint8_t Alpha, float, float) {
    drawn.push_back(std::to_string(int(X)) + "," + std::to_string(int(Y)) + " a" + std::to_string(Alpha));
  };
  std::unique_ptr<TPHXBackground> b(NewControl<TPHXBackground>(&engine, nullptr));
  EXPECT_EQ(b->GetName(), "Background");
  // A new background sits at (−1, −1).
  EXPECT_EQ(b->GetLeft(), -1);
  EXPECT_EQ(b->GetTop(), -1);
  b->GetImage().SetImage(image);
  b->SetPosition({5, 7});
  // The first render draws at the set position, then puts the control back at (−1, −1) with size 1
  // by 1, while the image takes the texture's width of 1024.
  b->Render(nullptr);
  EXPECT_EQ(b->GetLeft(), -1);
  EXPECT_EQ(b->GetWidth(), 1);
  EXPECT_EQ(b->GetHeight(), 1);
  EXPECT_EQ(image->GetWidth(), 1024);
  EXPECT_EQ(b->GetImage().GetWidth(), 1024);
  b->Render(nullptr);
  // Each draw is at the control's corner plus half the image: 5 + 512 = 517 and 7 + 32 = 39 first,
  // then −1 + 512 = 511 and −1 + 32 = 31.
  EXPECT_EQ(drawn, (std::vector<std::string>{"517,39 a255", "511,31 a255"}));
}

}  // namespace

namespace {

// An engine whose game root puts the asked animation into the set and records its loads.
struct LoaderEngine : SoundEngine, IPHXSceneResourceLoader {
  // Adds spin, with image spin.png, to the set the engine searches and records every request; it
  // answers true even for names it does not add.
  bool CarregaAnimacao(const std::string& AName) override {
    loads.push_back("animation " + AName);
    if (AName == "spin" && !set.Find(AName)) set.Add(AName)->SetImageName("spin.png");
    return true;
  }
  bool CarregaImagem(const std::string& AName) override {
    loads.push_back("image " + AName);
    return true;
  }
  phxImage::TPHXAnimationSet set;
  std::vector<std::string> loads;
};

TEST(PhxFontButtons_Animacao, LoadsItsAnimationOnDemand) {
  LoaderEngine engine;
  engine.SetAnimations(&engine.set);
  std::unique_ptr<TPHXAnimacao> a(NewControl<TPHXAnimacao>(&engine, nullptr));
  // With no animation named, Loaded requests nothing.
  a->Loaded();
  EXPECT_TRUE(engine.loads.empty());  // no animation named
  a->GetAnimation().SetAnimationName("spin");
  // Loaded asks for the animation, then for its image, and binds the control to the set's entry.
  a->Loaded();
  EXPECT_EQ(engine.loads, (std::vector<std::string>{"animation spin", "image spin.png"}));
  EXPECT_EQ(a->GetAnimation().GetphxAnimation(), engine.set.Find("spin"));
  engine.loads.clear();
  a->Loaded();
  EXPECT_TRUE(engine.loads.empty());  // resolved already
  // An animation the root cannot load stops after the request.
  std::unique_ptr<TPHXAnimacao> missing(NewControl<TPHXAnimacao>(&engine, nullptr));
  missing->GetAnimation().SetAnimationName("nothing");
  missing->Loaded();
  EXPECT_EQ(engine.loads, (std::vector<std::string>{"animation nothing"}));
}

}  // namespace

#include "scene/phxHiddenObject_container.h"

namespace {

TEST(PhxFontButtons_Registry, WidgetsAndDialogsJoinTheSceneClassesInOrder) {
  // Clearing the factory first makes the list hold only what RegisterSceneControls adds, in its
  // order; clearing afterwards leaves none of it behind.
  TPHXControlFactory::Finalize();
  RegisterSceneControls();
  std::vector<std::string> names;
  for (const TPHXControlFactoryItem& item : TPHXControlFactory::List()) names.push_back(item.Name);
  TPHXControlFactory::Finalize();
  EXPECT_EQ(names, (std::vector<std::string>{"TPHXButtonFont",
                                             "TPHXLabelWriting",
                                             "TPHXLabelStrike",
                                             "TPHXGameContainer",
                                             "TPHXListBoxNew",
                                             "TPHXLayer",
                                             "TPHXLayerGoto",
                                             "TPHXLayerAnim",
                                             "TPHXImagem",
                                             "TPHXJanela",
                                             "TPHXAnimacao",
                                             "TPHXParticle",
                                             "TPHXPopUp",
                                             "TPHXWindowFrame",
                                             "TPHXWindowBasic",
                                             "TPHXButtonBasic",
                                             "TPHXCheckBoxBasic",
                                             "TPHXRadioButtonBasic",
                                             "TPHXBackground",
                                             "TDragableObject",
                                             "TDragToPolygon",
                                             "TPHXLayerParticle",
                                             "TPHXSparkle",
                                             "TPHXSparkleNew",
                                             "TPHXLayerPath",
                                             "TPHXDialogEX",
                                             "TPHXDialogEXModal",
                                             "TGameDialog",
                                             "TInventoryObject",
                                             "TDragToPolygonAttach",
                                             "TDragToPolygonBalanca",
                                             "TLayerClickRotate",
                                             "TPHXLayerParallax",
                                             "TPHXRect",
                                             "TPHXButtonFontNew",
                                             "TPHXWindowNew",
                                             "TPHXDialogNew",
                                             "TPHXButtonFontImage",
                                             "TPHXButtonFontImagePlus",
                                             "TGameDialogNew",
                                             "TGameDialogNewStretch",
                                             "TGameDialogNewPedacos",
                                             "TPHXCheckBoxNew",
                                             "TPHXEditNew",
                                             "TPHXRadioBox",
                                             "TPHXSliderNew",
                                             "TPHXSliderNewImage",
                                             "TPHXButtonFontAnimation",
                                             "TPHXContador",
                                             "TAnimation",
                                             "TPHXLayerGrid",
                                             "TPHXLayerGridCortina",
                                             "TPHXColorFrame",
                                             "TPHXCamada",
                                             "TWAnimation",
                                             "TWAnimationObject",
                                             "TWAnimationFrame",
                                             "TWAnimationGridPoint",
                                             "TWAnimationGrid",
                                             "TCoolSprite",
                                             "TPhxLayerStretch",
                                             "TPHXLayerVideo",
                                             "TPHXLayerVideoMask",
                                             "TPHXPanelPedacos",
                                             "TPHXSparkleSuper",
                                             "TPHXLayerGetItem",
                                             "TPHXLayerBlackBar",
                                             "TDragToPolygonObject",
                                             "TPHXLayerNavigation",
                                             "TPHXLayerNavigationHOScene",
                                             "TPHXSFXAmbience",
                                             "TPHXLabelContagem"}));
}

}  // namespace

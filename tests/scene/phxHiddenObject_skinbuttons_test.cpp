// Skinned font buttons: the bar button, the image button and its greyed and ticked variant, and
// the animated button.
#include <gtest/gtest.h>

#include "DevuredLib/phxGuiBinding.h"
#include "DevuredLib/phxScripting.h"
#include "platform/exception.h"
#include "scene/phxHiddenObject_skinbuttons.h"
#include "tests/scene/scene_widgets_fixture.h"

using namespace phxHiddenObject;
using phxGuiBytes::Le32;
using phxGuiBytes::Wide;
using phxguicontrols_fixture::BaseRecord;
using phxguicontrols_fixture::OwnBlock;
using phxguicontrols_fixture::RoundTrip;
using scene_widgets_fixture::ButtonFontRecord;
using scene_widgets_fixture::SpriteRecorder;
using scene_widgets_fixture::WidgetEngine;

namespace {

// Loads Bytes into a new control of class T and checks that exactly the record was read.
template <class T>
std::unique_ptr<T> Read(WidgetEngine& Engine, const std::string& Bytes) {
  std::unique_ptr<T> control(NewControl<T>(&Engine, nullptr));
  phxStreams::TBytesStream in(Bytes + "end");
  control->LoadFromStream(in);
  EXPECT_EQ(in.Remaining(), 3);
  return control;
}

// The spacing of the first two glyphs drawn at full alpha: the caption's scale times 10.
float GlyphSpacing(const WidgetEngine& Engine) {
  std::vector<float> xs;
  for (const auto& glyph : Engine.backend.Glyphs)
    if (glyph.Alpha == 255) xs.push_back(glyph.X);
  return xs.size() < 2 ? 0 : xs[1] - xs[0];
}

// ---- TPHXButtonFontImage ----------------------------------------------------------------------

struct ImageButtonFixture {
  ImageButtonFixture() {
    button.reset(NewControl<TPHXButtonFontImage>(&engine, nullptr));
    button->SetPosition({10, 20});
    button->SetSize({40, 30});
  }
  // Binds an image with the given patterns (names only; each 40 x 30) and resolves again.
  void Bind(const std::vector<std::string>& Names) {
    std::vector<std::tuple<std::string, int32_t, int32_t>> patterns;
    for (const std::string& name : Names) patterns.emplace_back(name, 40, 30);
    image = sprites.Image(patterns);
    names = Names;
    button->GetImage()->SetImage(image.get());
    button->SetPatternName(button->GetPatternName());
  }
  std::vector<std::string> Drawn() {
    std::vector<std::string> out = sprites.Drawn(names);
    sprites.sprites.clear();
    return out;
  }

  WidgetEngine engine;
  SpriteRecorder sprites;
  std::unique_ptr<phxImage::TPHXImage> image;
  std::vector<std::string> names;
  std::unique_ptr<TPHXButtonFontImage> button;
};

TEST(PhxSkinButtons_Image, ResolvesStatePatternsWithFallbacks) {
  ImageButtonFixture f;
  EXPECT_EQ(f.button->GetPatternName(), "x_");
  EXPECT_EQ(f.button->GetHoverGlowAlpha(), 100);
  EXPECT_TRUE(f.button->GetHoverWhenPressed());
  EXPECT_EQ(f.button->PatternNomalIndex, -1);

  f.Bind({"other", "x_normal", "x_hover", "x_disabled"});
  EXPECT_EQ(f.button->PatternNomalIndex, 1);
  EXPECT_EQ(f.button->PatternHoverIndex, 2);
  EXPECT_EQ(f.button->PatternDisabledIndex, 3);
  EXPECT_EQ(f.button->GetImage()->GetPattern(), "x_normal");  // the picture shows the normal face

  // Missing hover and disabled patterns take the normal one.
  f.Bind({"x_normal"});
  EXPECT_EQ(f.button->PatternHoverIndex, 0);
  EXPECT_EQ(f.button->PatternDisabledIndex, 0);
  EXPECT_EQ(f.button->PatternHover.Width, 40);

  // Without "x_normal" the prefix names the one picture of every state.
  f.Bind({"a", "x_"});
  EXPECT_EQ(f.button->PatternNomalIndex, 1);
  EXPECT_EQ(f.button->PatternHoverIndex, 1);
  EXPECT_EQ(f.button->PatternDisabledIndex, 1);

  // A prefix naming nothing stays unresolved and draws the image's first pattern.
  f.Bind({"first", "second"});
  EXPECT_EQ(f.button->PatternNomalIndex, -1);
  f.button->Render(nullptr);
  EXPECT_EQ(f.Drawn(), (std::vector<std::string>{"first 10,20 40x30"}));

  f.Bind({"x_normal"});
  f.button->SetSize({1, 1});
  f.button->ResizeSkinSize();
  EXPECT_EQ(f.button->GetSize().X, 40.0f);
  EXPECT_EQ(f.button->GetSize().Y, 30.0f);
}

TEST(PhxSkinButtons_Image, FacesHoverPatternGlowAndPressedShift) {
  ImageButtonFixture f;
  f.Bind({"x_normal", "x_hover"});
  f.button->Render(nullptr);
  EXPECT_EQ(f.Drawn(), (std::vector<std::string>{"x_normal 10,20 40x30"}));
  EXPECT_EQ(f.sprites.blends, std::vector<int>{});

  // Hovered: the own hover pattern shows only when the skin's hover and normal names differ;
  // with an own hover pattern there is no glow.
  f.button->SetControlStates(csHover);
  f.button->GetSkinSet().SetNameNormal("n");
  f.button->GetSkinSet().SetNameHover("n");
  f.button->Render(nullptr);
  EXPECT_EQ(f.Drawn(), (std::vector<std::string>{"x_normal 10,20 40x30"}));
  f.button->GetSkinSet().SetNameHover("h");
  f.button->Render(nullptr);
  EXPECT_EQ(f.Drawn(), (std::vector<std::string>{"x_hover 10,20 40x30"}));

  // Without an own hover pattern it glows additively at 100 / 255.
  f.Bind({"x_normal"});
  f.button->Render(nullptr);
  ASSERT_EQ(f.sprites.sprites.size(), 2u);
  EXPECT_EQ(f.sprites.sprites[0].Alpha, 255);
  EXPECT_EQ(f.sprites.sprites[1].Alpha, 100);
  EXPECT_EQ(f.sprites.sprites[0].FX, phxImage::FX_BLEND | phxImage::FX_COLOR);
  EXPECT_EQ(f.sprites.blends, (std::vector<int>{phxImage::FX_BLEND_ADD, phxImage::FX_BLEND_NORMAL}));
  f.Drawn();

  // Pressed: face one pixel right and down; the glow stays unless HoverWhenPressed is off.
  f.button->SetControlStates(csHover | csPressed);
  f.button->Render(nullptr);
  EXPECT_EQ(f.Drawn(), (std::vector<std::string>{"x_normal 11,21 40x30", "x_normal 11,21 40x30"}));
  f.button->SetHoverWhenPressed(false);
  f.button->Render(nullptr);
  EXPECT_EQ(f.Drawn(), (std::vector<std::string>{"x_normal 11,21 40x30"}));

  // The face is stretched by the horizontal scale only.
  f.button->SetControlStates(0);
  f.button->SetScaleX(2);
  f.button->SetAlpha(0.5f);
  f.button->Render(nullptr);
  ASSERT_EQ(f.sprites.sprites.size(), 1u);
  EXPECT_EQ(f.sprites.sprites[0].W, 80);
  EXPECT_EQ(f.sprites.sprites[0].H, 30);
  EXPECT_EQ(f.sprites.sprites[0].Alpha, 128);
}

TEST(PhxSkinButtons_Image, DisabledFaceAndCaption) {
  ImageButtonFixture f;
  f.Bind({"x_normal", "x_disabled"});
  f.button->SetEnabled(false);
  f.button->SetControlStates(csPressed | csHover);  // neither shift nor glow while disabled
  f.button->Render(nullptr);
  EXPECT_EQ(f.Drawn(), (std::vector<std::string>{"x_disabled 10,20 40x30"}));
  f.Bind({"x_normal"});
  f.button->Render(nullptr);
  EXPECT_EQ(f.Drawn(), (std::vector<std::string>{"x_normal 10,20 40x30"}));

  // The caption is drawn wrapped at the requested scale, not at the one fitted to the width.
  f.button->GetFont().SetName(f.engine.fonts.GetItem(0)->GetName());
  f.button->SetEnabled(true);
  f.button->SetControlStates(0);
  f.button->SetFontScale(1);
  f.button->SetCaptionLocalized("ABCDEFGH");
  ASSERT_LT(f.button->GetFontScaleAtual(), 0.6f);
  f.engine.backend.Glyphs.clear();
  f.button->Render(nullptr);
  EXPECT_FLOAT_EQ(GlyphSpacing(f.engine), 10);
}

TEST(PhxSkinButtons_Image, ScriptProperties) {
  ImageButtonFixture f;
  f.Bind({"x_normal", "y_normal"});
  phxScripting::TPHXScript script("x");
  phxScripting::TPHXScriptProperty prop(script.GetLuaState());
  prop.SetLuaIndex(-1);
  prop.SetName("patternname");
  prop.pushString("y_");
  f.button->ReadProperty(prop);
  EXPECT_EQ(f.button->GetPatternName(), "y_");
  EXPECT_EQ(f.button->PatternNomalIndex, 1);  // looked up again at once
  f.button->PushProperty(prop);
  EXPECT_EQ(prop.toString(), "y_");
  f.button->SetScaleX(3);
  prop.SetName("ScaleX");
  f.button->PushProperty(prop);
  EXPECT_EQ(prop.toNumber(), 3.0);
  prop.SetName("Image");
  f.button->PushProperty(prop);
  EXPECT_EQ(phxGuiBinding::Lua_This(script.GetLuaState(), -1), f.button->GetImage());
  prop.SetName("Caption");  // the button's names still answer
  f.button->PushProperty(prop);
  prop.SetName("Nothing");
  EXPECT_THROW(f.button->PushProperty(prop), platform::Exception);
}

// The image button's own block of a record of version V.
std::string ImageButtonBlock(uint32_t V, const std::string& Prefix, bool HoverWhenPressed) {
  std::string block = Wide("hud") + Wide("p") + Wide(Prefix);
  if (V >= 69) block += HoverWhenPressed ? "\x01" : std::string(1, '\0');
  return block;
}

TEST(PhxSkinButtons_Image, BlockAndHoverWhenPressedGate) {
  WidgetEngine engine;
  std::unique_ptr<TPHXButtonFontImage> b(NewControl<TPHXButtonFontImage>(&engine, nullptr));
  b->GetImage()->SetImageName("hud");
  b->GetImage()->SetPatternName("p");
  b->SetPatternName("q_");
  b->SetHoverWhenPressed(false);
  EXPECT_EQ(OwnBlock<TPHXButtonFont>(*b), ImageButtonBlock(90, "q_", false));
  auto [first, second] = RoundTrip(engine, *b);
  EXPECT_EQ(first, second);

  auto v68 =
      Read<TPHXButtonFontImage>(engine, ButtonFontRecord(engine, 68, 7) + ImageButtonBlock(68, "q_", false));
  EXPECT_TRUE(v68->GetHoverWhenPressed());  // not in the record: the default
  EXPECT_EQ(v68->GetPatternName(), "q_");
  auto v69 =
      Read<TPHXButtonFontImage>(engine, ButtonFontRecord(engine, 69, 7) + ImageButtonBlock(69, "q_", false));
  EXPECT_FALSE(v69->GetHoverWhenPressed());
  EXPECT_EQ(v69->GetImage()->GetImage(), "hud");
}

// ---- TPHXButtonFontImagePlus ------------------------------------------------------------------

struct PlusFixture {
  PlusFixture() {
    button.reset(NewControl<TPHXButtonFontImagePlus>(&engine, nullptr));
    button->SetPosition({10, 20});
    button->SetSize({40, 30});
    image =
        sprites.Image({{"house", 40, 30}, {"house_bw", 40, 30}, {"buldings_check", 12, 8}, {"shed", 40, 30}});
    button->GetImage()->SetImage(image.get());
    button->GetImage()->SetPatternName("house");
  }
  std::vector<std::string> Drawn() {
    std::vector<std::string> out = sprites.Drawn({"house", "house_bw", "check", "shed"});
    sprites.sprites.clear();
    return out;
  }

  WidgetEngine engine;
  SpriteRecorder sprites;
  std::unique_ptr<phxImage::TPHXImage> image;
  std::unique_ptr<TPHXButtonFontImagePlus> button;
};

TEST(PhxSkinButtons_ImagePlus, GreyedTickedAndFollowingThePicture) {
  PlusFixture f;
  f.button->Update(0);
  EXPECT_EQ(f.button->GetPatternName(), "house");  // the picture's pattern became the prefix
  EXPECT_EQ(f.button->GetCheckPatternIndex(), 2);
  f.button->SetBlackWhite(true);
  f.button->Render(nullptr);
  EXPECT_EQ(f.Drawn(), (std::vector<std::string>{"house_bw 10,20 40x30"}));
  // Greyed and checked: the normal face and the tick, not the greyed face.
  f.button->SetChecked(true);
  f.button->SetCheckOffSetX(3);
  f.button->SetCheckOffSetY(-2);
  f.button->Render(nullptr);
  EXPECT_EQ(f.Drawn(), (std::vector<std::string>{"house 10,20 40x30", "check 13,18 12x8"}));
  // A greyed button whose image lacks the "_bw" face shows its normal face.
  f.button->SetChecked(false);
  f.button->GetImage()->SetPatternName("shed");
  f.button->Update(0);
  EXPECT_EQ(f.button->GetPatternName(), "shed");
  f.button->Render(nullptr);
  EXPECT_EQ(f.Drawn(), (std::vector<std::string>{"shed 10,20 40x30"}));
  // The face is stretched to the rectangle without the horizontal scale.
  f.button->SetBlackWhite(false);
  f.button->SetScaleX(2);
  f.button->Render(nullptr);
  EXPECT_EQ(f.Drawn(), (std::vector<std::string>{"shed 10,20 40x30"}));
}

TEST(PhxSkinButtons_ImagePlus, ScriptPropertiesBlockAndCheckPatternGate) {
  PlusFixture f;
  phxScripting::TPHXScript script("x");
  phxScripting::TPHXScriptProperty prop(script.GetLuaState());
  prop.SetLuaIndex(-1);
  prop.SetName("BlackWhite");
  prop.pushBoolean(true);
  f.button->ReadProperty(prop);
  EXPECT_TRUE(f.button->GetBlackWhite());
  prop.SetName("checked");
  f.button->ReadProperty(prop);
  EXPECT_TRUE(f.button->GetChecked());
  f.button->PushProperty(prop);
  EXPECT_TRUE(prop.toBoolean());
  prop.SetName("PatternName");  // the image button's names still answer
  f.button->PushProperty(prop);
  EXPECT_EQ(prop.toString(), "x_");

  f.button->SetCheckPattern("tick");
  f.button->SetCheckOffSetX(4);
  f.button->SetCheckOffSetY(-5);
  const std::string plus = std::string("\x01\x01", 2) + Wide("tick") + Le32(4) + Le32(-5);
  EXPECT_EQ(OwnBlock<TPHXButtonFontImage>(*f.button), plus);
  auto [first, second] = RoundTrip(f.engine, *f.button);
  EXPECT_EQ(first, second);

  const std::string image = ImageButtonBlock(71, "x_", true);
  auto v71 = Read<TPHXButtonFontImagePlus>(f.engine, ButtonFontRecord(f.engine, 71, 7) + image + "\x01\x01");
  EXPECT_EQ(v71->GetCheckPattern(), "buldings_check");
  EXPECT_EQ(v71->GetCheckOffSetX(), 0);
  EXPECT_TRUE(v71->GetChecked());
  auto v72 = Read<TPHXButtonFontImagePlus>(f.engine, ButtonFontRecord(f.engine, 72, 7) + image + plus);
  EXPECT_EQ(v72->GetCheckPattern(), "tick");
  EXPECT_EQ(v72->GetCheckOffSetY(), -5);
}

// ---- TPHXButtonFontNew ------------------------------------------------------------------------

TEST(PhxSkinButtons_Bar, BarHighlightDisabledPiecesAndBlock) {
  WidgetEngine engine;
  SpriteRecorder sprites;
  auto image = sprites.Image({{"b_left", 10, 20},
                              {"b_middle", 30, 20},
                              {"b_right", 10, 20},
                              {"b_left.disabled", 10, 20},
                              {"b_middle.disabled", 30, 20},
                              {"b_right.disabled", 10, 20}});
  const std::vector<std::string> names = {"left", "middle", "right", "left.d", "middle.d", "right.d"};
  std::unique_ptr<TPHXButtonFontNew> b(NewControl<TPHXButtonFontNew>(&engine, nullptr));
  b->SetPosition({100, 50});
  b->SetSize({80, 20});
  b->GetImage().SetImage(image.get());
  b->SetPatternName("b_");
  EXPECT_EQ(b->GetButtonPegaPedacos().GetPatternName(), "b_");
  b->Update(0);
  b->Render(nullptr);
  EXPECT_EQ(sprites.Drawn(names), (std::vector<std::string>{"middle 110,50 30x20", "middle 140,50 30x20",
                                                            "left 100,50 10x20", "right 170,50 10x20"}));
  // Hovered: the bar again, added at alpha 0.4.
  sprites.sprites.clear();
  b->SetControlStates(csHover);
  b->Render(nullptr);
  ASSERT_EQ(sprites.sprites.size(), 8u);
  EXPECT_EQ(sprites.sprites[4].Alpha, 102);
  EXPECT_EQ(sprites.blends, (std::vector<int>{phxImage::FX_BLEND_ADD, phxImage::FX_BLEND_NORMAL}));
  // Disabling switches to the ".disabled" pieces at once.
  sprites.sprites.clear();
  b->SetControlStates(0);
  b->SetEnabled(false);
  b->Render(nullptr);
  EXPECT_EQ(sprites.Drawn(names)[0], "middle.d 110,50 30x20");

  EXPECT_EQ(OwnBlock<TPHXButtonFont>(*b), Wide(image->GetName()) + Wide("") + Wide("b_"));
  auto [first, second] = RoundTrip(engine, *b);
  EXPECT_EQ(first, second);
}

// ---- TPHXButtonFontAnimation ------------------------------------------------------------------

TEST(PhxSkinButtons_Animation, PlaysForwardWhileHoveredAndBack) {
  WidgetEngine engine;
  SpriteRecorder sprites;
  auto image =
      sprites.Image({{"a1", 20, 20}, {"a2", 20, 20}, {"a3", 20, 20}, {"a4", 20, 20}, {"a5", 20, 20}});
  std::unique_ptr<TPHXButtonFontAnimation> b(NewControl<TPHXButtonFontAnimation>(&engine, nullptr));
  EXPECT_EQ(b->GetSpeed(), 10);
  EXPECT_EQ(b->GetPosicao(), -1);
  b->SetPatternName("a");  // no image yet: no frames
  EXPECT_EQ(b->GetTotalPatterns(), 0);
  b->GetImage().SetImage(image.get());
  b->SetPatternName("a");
  EXPECT_EQ(b->GetTotalPatterns(), 5);
  EXPECT_EQ(b->GetPosicao(), 0);
  b->Update(0);
  EXPECT_EQ(b->GetPosicao(), 1);
  b->SetControlStates(csHover);
  for (int i = 0; i < 4; ++i) b->Update(0.1f);
  EXPECT_EQ(b->GetPosicao(), 5);
  EXPECT_EQ(b->GetPatternIndex(), 4);
  b->Update(1);
  EXPECT_EQ(b->GetPosicao(), 5);  // held on the last frame
  b->SetControlStates(0);
  for (int i = 0; i < 4; ++i) b->Update(0.1f);
  EXPECT_EQ(b->GetPosicao(), 1);

  b->SetPosition({7, 9});
  b->Render(nullptr);
  EXPECT_EQ(sprites.Drawn({"a1", "a2", "a3", "a4", "a5"}), (std::vector<std::string>{"a1 7,9 20x20"}));

  b->SetSpeed(4);
  EXPECT_EQ(OwnBlock<TPHXButtonFont>(*b), Wide(image->GetName()) + Wide("") + Wide("a") + Le32(4));
  auto [first, second] = RoundTrip(engine, *b);
  EXPECT_EQ(first, second);
}

}  // namespace

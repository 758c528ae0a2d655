/*
 * Checks the navigation layers (the goto arrow, the level arrow, the hidden-object scene arrow,
 * the item layer and the black-bar layer) under a SceneFixture engine. Byte records are built per
 * stream version from the scene_records helpers, read with ReadControl and saved back with Saved.
 * This pins which fields each version gate adds and that saving writes the version-90 layout. The
 * other tests create controls with NewControl and drive Update, Render, hover and mouse events.
 * They check fades, level requests, the hover scene name, variable-driven visibility and the scene
 * hooks that RecordingScene captures.
 */
#include "scene/phxHiddenObject_navigation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxGuiControls.h"
#include "platform/rounding.h"
#include "scene/phxHiddenObject_translations.h"
#include "tests/DevuredLib/phxFont_fixture.h"
#include "tests/scene/scene_fixture.h"
#include "tests/scene/scene_records.h"
#include "tests/scene/scene_widgets_fixture.h"

using namespace phxHiddenObject;
using namespace scene_records;
using scene_test::SceneFixture;
using scene_widgets_fixture::SpriteRecorder;

namespace {

// The goto arrow's block is the layer record, then its level name as a Wide string and its angle
// as Le32. The stream test reads these back as "cellar" and 45.
std::string GotoRecord(TPHXGuiEngine* Engine, uint32_t Version) {
  return LayerRecord(Engine, Version) + Wide("cellar") + Le32(45);
}

// A level name as the navigation arrow writes it: one-byte characters.
std::string NavigationRecord(TPHXGuiEngine* Engine, uint32_t Version, const std::string& LevelField,
                             bool AlwaysVisible = true) {
  // The always-visible byte exists only from version 86, so a version-85 read leaves
  // GetAlwaysVisible() false, as the stream test checks.
  std::string bytes = LayerRecord(Engine, Version) + LevelField;
  if (Version >= 86) bytes += OneByte(AlwaysVisible);
  return bytes;
}

std::string HOSceneRecord(TPHXGuiEngine* Engine, uint32_t Version) {
  // The hidden-object arrow writes a navigation block (level "attic", not always visible), then
  // its particle name. The initial value joins at version 82, so a version-81 read yields 0.
  std::string bytes = NavigationRecord(Engine, Version, Narrow("attic"), false) + Wide("dust");
  if (Version >= 82) bytes += Le32(3);
  return bytes;
}

std::string GetItemRecord(TPHXGuiEngine* Engine, uint32_t Version) {
  // The item layer's block holds four Wide strings. The tests read "shine" as the animation
  // pattern and "items" / "key" as the item image and pattern. The close-popup byte joins at
  // version 90, and older reads keep it true.
  std::string bytes = LayerRecord(Engine, Version) + Wide("fx") + Wide("shine") + Wide("items") + Wide("key");
  if (Version >= 90) bytes += OneByte(0);
  return bytes;
}

// The record an arrow writes once the name its level name gave it is cleared.
template <class T>
std::string SavedUnnamed(T& Control) {
  // Reading gives the arrow a name taken from its level (the stream test sees "gotokitchen"). The
  // name is cleared first so that the saved bytes match a record built with LayerRecord.
  Control.SetName("");
  return Saved(Control);
}

// The scene's hint-bar and found-item hooks, recorded.
class RecordingScene : public TPHXGameContainer {
  PHX_GUI_CLASS(RecordingScene, TPHXGameContainer)

 public:
  using TPHXGameContainer::TPHXGameContainer;
  // Each call is kept as the text, a space and the number, in call order. The click test expects
  // the number -1 from the black-bar layer.
  void BlackHint(const std::string& AText, int32_t ANumber) override {
    shown.push_back(AText + " " + std::to_string(ANumber));
  }
  std::vector<std::string> shown;
};

// A scene fixture with the test font (glyphs advance 10 pixels) and a scene-name button.
struct HoverScene : SceneFixture {
  // The font comes from the fixture bytes and is handed to the engine, so the scene name's width
  // can be measured. The translation lets the hover test check the localized caption. The button
  // is named "scenename" so the arrow can find it. Its height of 20 enters the expected top: 200 -
  // 20 - 35 = 145.
  HoverScene() {
    auto* font = new phxFont::TPHXFont();
    phxStreams::TBytesStream s(phxfont_fixture::FontBytes());
    font->LoadFromStream(s);
    fonts.Add(font);
    engine->SetFonts(&fonts);
    root->GetTranslations()->Add("kitchen", "The Kitchen");
    sceneName = NewControl<phxGuiControls::TPHXButton>(engine.get(), engine->GetRoot());
    sceneName->SetName("scenename");
    sceneName->SetHeight(20);
    sceneName->SetVisible(false);
  }
  phxfont_fixture::TRecordingBackend backend;
  phxFont::TPHXFontList fonts;
  phxGuiControls::TPHXButton* sceneName;
};

}  // namespace

// There is one round trip per layer kind. Each gate is read on both sides of its version, and only
// the newer read is saved back, which must equal the version-90 record.
TEST(PhxNavigation_Stream, GatesOfEachArrowAndItemLayerAndTheNewestLayoutWritten) {
  SceneFixture f;
  auto* go = ReadControl<TPHXLayerGoto>(f.engine.get(), GotoRecord(f.engine.get(), 90));
  EXPECT_EQ(go->GetLevelName(), "cellar");
  EXPECT_EQ(go->GetAngle(), 45);
  EXPECT_EQ(Saved(*go), GotoRecord(f.engine.get(), 90));

  for (uint32_t version : {85u, 86u}) {
    auto* arrow = ReadControl<TPHXLayerNavigation>(
        f.engine.get(), NavigationRecord(f.engine.get(), version, Narrow("kitchen")));
    EXPECT_EQ(arrow->GetLevelName(), "kitchen");
    EXPECT_EQ(arrow->GetName(), "gotokitchen");
    EXPECT_FLOAT_EQ(arrow->GetMaxAlpha(), 1);  // the record's alpha
    EXPECT_EQ(arrow->GetAlwaysVisible(), version >= 86) << version;
    if (version == 86) {
      EXPECT_EQ(SavedUnnamed(*arrow), NavigationRecord(f.engine.get(), 90, Narrow("kitchen")));
    }
  }
  for (uint32_t version : {81u, 82u}) {
    auto* arrow =
        ReadControl<TPHXLayerNavigationHOScene>(f.engine.get(), HOSceneRecord(f.engine.get(), version));
    EXPECT_EQ(arrow->GetParticleName(), "dust");
    EXPECT_EQ(arrow->GetInitialHOValue(), version >= 82 ? 3 : 0) << version;
    EXPECT_EQ(arrow->GetCursor(), "hand");  // the layer record's
    if (version == 82) {
      EXPECT_EQ(SavedUnnamed(*arrow), HOSceneRecord(f.engine.get(), 90));
    }
  }
  for (uint32_t version : {89u, 90u}) {
    auto* item = ReadControl<TPHXLayerGetItem>(f.engine.get(), GetItemRecord(f.engine.get(), version));
    EXPECT_EQ(item->GetFImagemAnimacao().GetPattern(), "shine");
    EXPECT_EQ(item->GetFImagemItem().GetImage(), "items");
    EXPECT_EQ(item->GetFImagemItem().GetPattern(), "key");
    EXPECT_EQ(item->GetClosePopUp(), version < 90) << version;  // older records keep true
  }
  auto* bar = ReadControl<TPHXLayerBlackBar>(f.engine.get(),
                                             LayerRecord(f.engine.get(), 90) + Wide("A locked door."));
  EXPECT_EQ(bar->GetBlackBarText(), "A locked door.");
  EXPECT_EQ(Saved(*bar), LayerRecord(f.engine.get(), 90) + Wide("A locked door."));
}

// A level name comes in as UTF-8. "kitchen" is written as a one-byte field, and "café" with one
// byte per character, é becoming the single byte 0xE9. The Cyrillic name has no one-byte form, so
// it is written after the header StringHeader(2, 5) with each UTF-16 unit low byte first. Every
// name must read back unchanged.
TEST(PhxNavigation_Stream, ALevelNameTheOneByteCodePageLacksIsWrittenInTwoByteCharacters) {
  SceneFixture f;
  struct Case {
    std::string name;
    std::string field;
  };
  std::string cyrillic = phxGuiBytes::StringHeader(2, 5);
  for (char16_t c : std::u16string(u"Кухня")) cyrillic += std::string{char(c & 0xFF), char(c >> 8)};
  for (const Case& c : {Case{"kitchen", Narrow("kitchen")},
                        Case{"caf\xC3\xA9", phxGuiBytes::StringHeader(1, 4) + "caf\xE9"},  // byte for byte
                        Case{"Кухня", cyrillic}}) {
    auto* arrow = NewControl<TPHXLayerNavigation>(f.engine.get(), f.engine->GetRoot());
    arrow->SetLevelName(c.name);
    const std::string saved = Saved(*arrow);
    ASSERT_GT(saved.size(), c.field.size());
    // A new arrow's field is followed by one zero byte, its always-visible flag, so the comparison
    // takes the last field-plus-one bytes.
    EXPECT_EQ(saved.substr(saved.size() - c.field.size() - 1), c.field + OneByte(0)) << c.name;
    auto* back = ReadControl<TPHXLayerNavigation>(f.engine.get(), saved);
    EXPECT_EQ(back->GetLevelName(), c.name);
  }
}

TEST(PhxLayerGoto, FadesInOnceGlowsInPulsesAndAsksForItsLevel) {
  SceneFixture f;
  auto* go = NewControl<TPHXLayerGoto>(f.engine.get(), f.engine->GetRoot());
  go->Update(0.5f);
  EXPECT_FLOAT_EQ(go->GetAlphaAparece(), 127.5f);
  go->Update(0.6f);
  EXPECT_FLOAT_EQ(go->GetAlphaAparece(), 255);
  go->SetVisible(false);
  go->Update(1);
  go->SetVisible(true);
  go->Update(0.1f);
  EXPECT_FLOAT_EQ(go->GetAlphaAparece(), 255);  // never faded back down
  // The pulse: dark for a second, then up to 100 / 255 and down to 50 / 255 in turns.
  auto* pulse = NewControl<TPHXLayerGoto>(f.engine.get(), f.engine->GetRoot());
  // highest tracks the peak of the glow over 3 seconds of 0.01 s frames. lowestAfterPeak tracks
  // the trough seen only after frame 220, that is after 2.2 s.
  float highest = 0, lowestAfterPeak = 1;
  for (int frame = 1; frame <= 300; ++frame) {
    pulse->Update(0.01f);
    // Before frame 95 (0.95 s of updates), the glow must stay at zero.
    if (frame < 95) {
      EXPECT_FLOAT_EQ(pulse->GetRenderAlpha(), 0) << frame;
    }
    highest = std::max(highest, pulse->GetRenderAlpha());
    if (frame > 220) lowestAfterPeak = std::min(lowestAfterPeak, pulse->GetRenderAlpha());
  }
  EXPECT_NEAR(highest, 100.0f / 255, 2.0f / 255);
  EXPECT_NEAR(lowestAfterPeak, 50.0f / 255, 2.0f / 255);

  f.Run(1);  // level requests are taken only after half a second
  // A press asks for nothing when there is no level name or the arrow is not focusable. Otherwise
  // the request is the parent directory plus "levels\\", the name and ".phxgui".
  go->mousePressed({});
  EXPECT_EQ(f.engine->GetLevelToLoad(), "");  // no level name
  go->SetLevelName("cellar");
  go->SetFocusable(false);
  go->mousePressed({});
  EXPECT_EQ(f.engine->GetLevelToLoad(), "");
  go->SetFocusable(true);
  go->mousePressed({});
  EXPECT_EQ(f.engine->GetLevelToLoad(), f.engine->GetParentDirectory() + "levels\\cellar.phxgui");
}

// Each name contains "..", a leading slash or a drive colon. Both the goto arrow (on press) and
// the level arrow (on release) must refuse it. A fresh fixture per name, run past the half-second
// gate, ensures the empty result comes neither from timing nor from an earlier request.
TEST(PhxNavigation_Level, ANameLeavingTheLevelsFolderIsRefusedByEveryArrow) {
  for (const char* name : {"../../etc/passwd", "..\\saves\\x", "/tmp/scene", "C:evil", "a/../../b"}) {
    SceneFixture f;
    f.Run(1);
    auto* go = NewControl<TPHXLayerGoto>(f.engine.get(), f.engine->GetRoot());
    go->SetLevelName(name);
    go->mousePressed({});
    auto* arrow = NewControl<TPHXLayerNavigation>(f.engine.get(), f.engine->GetRoot());
    arrow->SetLevelName(name);
    arrow->mouseReleased({});
    EXPECT_EQ(f.engine->GetLevelToLoad(), "") << name;
  }
  SceneFixture f;
  f.Run(1);
  auto* arrow = NewControl<TPHXLayerNavigation>(f.engine.get(), f.engine->GetRoot());
  // A slash inside a name that stays within the folder is accepted and joined unchanged.
  arrow->SetLevelName("house/attic");
  arrow->mouseReleased({});
  EXPECT_EQ(f.engine->GetLevelToLoad(), f.engine->GetParentDirectory() + "levels\\house/attic.phxgui");
}

TEST(PhxNavigation_Hover, TheSceneNameFollowsAHoveredArrowAndFadesForAnyOtherClass) {
  HoverScene f;
  f.engine->SetMousePos({300, 200});
  auto* arrow = NewControl<TPHXLayerNavigation>(f.engine.get(), f.engine->GetRoot());
  arrow->SetLevelName("kitchen");
  TMemoryStream in = StreamOf(Saved(*arrow));  // MaxAlpha is the alpha read: 0.5
  arrow->LoadFromStream(in);
  auto* other = NewControl<TPHXLayerNavigationHOScene>(f.engine.get(), f.engine->GetRoot());

  f.engine->SetHover(arrow);
  // While hovered, AlphaTemp climbs one per second, so 0.2 s gives 0.2.
  arrow->Update(0.2f);
  EXPECT_FLOAT_EQ(arrow->GetAlphaTemp(), 0.2f);
  EXPECT_EQ(arrow->GetSceneName(), f.sceneName);
  EXPECT_EQ(f.sceneName->GetCaptionLocalized(), "The Kitchen");
  // The name button is the caption's width plus 10, centred on the mouse x, so left = 300 - width
  // / 2.
  const float width = float(f.fonts.GetItem(0)->TextWidth(std::string("The Kitchen")) + 10);
  EXPECT_FLOAT_EQ(f.sceneName->GetWidth(), width);
  EXPECT_FLOAT_EQ(f.sceneName->GetLeft(), 300 - width / 2);
  EXPECT_FLOAT_EQ(f.sceneName->GetTop(), 200 - 20 - 35);
  ASSERT_TRUE(f.sceneName->GetAnimation().GetActive());  // fading in to 0.7
  f.sceneName->Update(1);
  EXPECT_NEAR(f.sceneName->GetAlpha(), 0.7f, 1e-5f);
  // A further second would bring AlphaTemp to 1.2, but it stops at MaxAlpha. A second update under
  // the same class starts no new fade of the name.
  arrow->Update(1);
  EXPECT_FLOAT_EQ(arrow->GetAlphaTemp(), 0.5f);           // capped at MaxAlpha
  EXPECT_FALSE(f.sceneName->GetAnimation().GetActive());  // its own class keeps the name

  // A hovered hidden-object arrow is another class: the name fades out.
  f.engine->SetHover(other);
  // Hovering another class lowers AlphaTemp by one per second (0.5 - 0.2 = 0.3) and fades the name
  // to 0. With no hover at all, AlphaTemp falls to 0 and stays there.
  arrow->Update(0.2f);
  EXPECT_FLOAT_EQ(arrow->GetAlphaTemp(), 0.3f);
  EXPECT_TRUE(f.sceneName->GetAnimation().GetActive());
  f.sceneName->Update(1);
  EXPECT_FLOAT_EQ(f.sceneName->GetAlpha(), 0);
  f.engine->SetHover(nullptr);
  arrow->Update(1);
  EXPECT_FLOAT_EQ(arrow->GetAlphaTemp(), 0);
}

// Update on both arrow kinds leaves TPHXLayer's TimeToDie countdown untouched, so a half-second
// life never ends.
TEST(PhxNavigation_Update, ArrowsSkipTheLayersOwnUpdateAndTransformOnlyByPosition) {
  SceneFixture f;
  auto* container = NewControl<TPHXContainer>(f.engine.get(), f.engine->GetRoot());
  container->SetPosition({100, 50});
  auto* arrow = NewControl<TPHXLayerNavigation>(f.engine.get(), container);
  auto* hidden = NewControl<TPHXLayerNavigationHOScene>(f.engine.get(), container);
  for (TPHXLayer* layer : std::vector<TPHXLayer*>{arrow, hidden}) {
    layer->TimeToDie(0.5f);
    layer->Update(1);
    EXPECT_FLOAT_EQ(layer->GetTimeToDie(), 0.5f);  // the layer's countdown never ran
    EXPECT_FALSE(layer->GetisDead());
  }
  arrow->GetLocalPolygon().CreateBox(40, 20);
  arrow->SetSize({40, 20});
  arrow->SetRotation(90);
  arrow->SetScale(2);
  arrow->GetPivot().SetX(20);
  arrow->SetPosition({10, 5});
  // Rotation 90, scale 2 and pivot x 20 are all set, yet the world box is just the local 40 x 20
  // box moved by the container's (100, 50) plus the arrow's (10, 5). That puts corner 0 at (110,
  // 55) and corner 2 at (150, 75).
  arrow->Transform();
  const TPHXGuiPolygon& world = arrow->GetWorldPolygon();
  ASSERT_EQ(world.GetSize(), 4);
  EXPECT_FLOAT_EQ(world.GetPoint(0).X, 110);
  EXPECT_FLOAT_EQ(world.GetPoint(0).Y, 55);
  EXPECT_FLOAT_EQ(world.GetPoint(2).X, 150);
  EXPECT_FLOAT_EQ(world.GetPoint(2).Y, 75);
}

TEST(PhxNavigationHOScene, ItsVariableShowsItAndAnEmptyLevelNameReadsNothing) {
  SceneFixture f;
  auto* arrow = NewControl<TPHXLayerNavigationHOScene>(f.engine.get(), f.engine->GetRoot());
  // By default, the hidden-object arrow uses the "lupa" cursor and the "ho" particle.
  EXPECT_EQ(arrow->GetCursor(), "lupa");
  EXPECT_EQ(arrow->GetParticleName(), "ho");
  // No level name: no variable is taken or read, and the arrow stays hidden.
  arrow->Update(0.1f);
  EXPECT_EQ(arrow->GetLiberationVariable(), nullptr);
  EXPECT_FALSE(arrow->GetVisible());

  arrow->SetLevelName("attic");
  arrow->SetInitialHOValue(2);
  // Once the arrow has a level name, Update creates an integer variable of that name holding the
  // initial value. The arrow is then shown only while that variable holds 1 or 3.
  arrow->Update(0.1f);
  ASSERT_NE(arrow->GetLiberationVariable(), nullptr);
  EXPECT_EQ(f.engine->getInteger("attic", 0)->FValue, 2);  // created with the initial value
  for (int32_t value : {0, 1, 2, 3, 4}) {
    f.engine->getInteger("attic", 0)->FValue = value;
    arrow->Update(0.1f);
    EXPECT_EQ(arrow->GetVisible(), value == 1 || value == 3) << value;
  }
  // A global load replaces the variables: the arrow reads the new one, not the freed old one.
  f.engine->getInteger("attic", 0)->FValue = 1;
  // The saved value 1 comes back with the load even though 0 was set in between. Visibility
  // therefore shows that the arrow followed the new variable.
  f.engine->SalvaGlobal();
  f.engine->getInteger("attic", 0)->FValue = 0;
  f.engine->CarregaGlobal();
  arrow->Update(0.1f);
  EXPECT_TRUE(arrow->GetVisible());
}

TEST(PhxNavigation_Draw, TheArrowDrawsAtItsHoverFadeAndTheGotoArrowTwice) {
  SceneFixture f;
  SpriteRecorder sprites;
  auto icon = sprites.Image({{"navigation", 30, 20}});
  auto* arrow = NewControl<TPHXLayerNavigation>(f.engine.get(), f.engine->GetRoot());
  arrow->GetImage().SetImage(icon.get());
  arrow->SetPosition({10, 20});
  // An arrow that is neither hovered nor always visible draws nothing.
  arrow->Render(nullptr);
  EXPECT_TRUE(sprites.sprites.empty());  // not hovered yet
  f.engine->SetHover(arrow);
  arrow->SetAlpha(0.8f);
  TMemoryStream in = StreamOf(Saved(*arrow));
  arrow->LoadFromStream(in);  // MaxAlpha 0.8
  arrow->GetImage().SetImage(icon.get());
  // 0.25 s of hover puts AlphaTemp at 0.25, which scales the drawn alpha against MaxAlpha.
  arrow->Update(0.25f);
  arrow->Render(nullptr);
  ASSERT_EQ(sprites.sprites.size(), 1u);
  EXPECT_EQ(sprites.sprites[0].Alpha, 51);   // 0.8 x 0.25 x 255
  EXPECT_FLOAT_EQ(arrow->GetAlpha(), 0.8f);  // given back after drawing
  // An always-visible arrow draws at its full alpha, 0.8 x 255 = 204, without the hover fade.
  arrow->SetAlwaysVisible(true);
  arrow->Render(nullptr);
  EXPECT_EQ(sprites.sprites[1].Alpha, 204);

  sprites.sprites.clear();
  auto* go = NewControl<TPHXLayerGoto>(f.engine.get(), f.engine->GetRoot());
  go->GetImage().SetImage(icon.get());
  // 1.5 s of updates finishes the goto arrow's fade-in. It then draws the same rectangle twice:
  // the image at full alpha, then the glow at its render alpha.
  for (int frame = 0; frame < 15; ++frame) go->Update(0.1f);
  go->Render(nullptr);
  EXPECT_EQ(sprites.Drawn({"n"}), (std::vector<std::string>{"n 0,0 30x20", "n 0,0 30x20"}));
  EXPECT_EQ(sprites.sprites[0].Alpha, 255);  // faded in
  EXPECT_GT(sprites.sprites[1].Alpha, 0);    // the glow, added
  EXPECT_EQ(sprites.sprites[1].Alpha, platform::RoundToInt(go->GetRenderAlpha() * 255));
  // A disabled goto arrow draws neither sprite.
  go->SetEnabled(false);
  go->Render(nullptr);
  EXPECT_EQ(sprites.sprites.size(), 2u);
}

TEST(PhxNavigation_Click, TheItemLayerAnnouncesItsItemAndTheBarLayerItsText) {
  SceneFixture f;
  auto* scene = NewControl<RecordingScene>(f.engine.get(), f.engine->GetRoot());
  auto* item = NewControl<TPHXLayerGetItem>(f.engine.get(), scene);
  // The item layer starts with the "get" cursor and closes its pop-up by default.
  EXPECT_EQ(item->GetCursor(), "get");
  EXPECT_TRUE(item->GetClosePopUp());
  item->GetFImagemItem().SetImageName("items");
  item->GetFImagemItem().SetPatternName("key");
  // A release adds "image|pattern" to the engine's inventory. It also starts an animation that
  // leaves the layer hidden after a second.
  item->mouseReleased({});
  EXPECT_EQ(f.engine->GetItemsInventario(), std::vector<std::string>{"items|key"});
  EXPECT_TRUE(item->GetAnimation().GetActive());
  item->Update(1);
  EXPECT_FALSE(item->GetVisible());

  auto* bar = NewControl<TPHXLayerBlackBar>(f.engine.get(), scene);
  // A release with no bar text still reaches the scene's BlackHint, with an empty text and -1.
  bar->mouseReleased({});
  bar->SetBlackBarText("A locked door.");
  bar->mouseReleased({});
  EXPECT_EQ(scene->shown, (std::vector<std::string>{" -1", "A locked door. -1"}));
}

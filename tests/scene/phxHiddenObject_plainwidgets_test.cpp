/*
 * Checks the plain widgets from three sides: the records they save and read back, the primitives
 * they draw, and the custom cursor's frames and placement. Each test builds controls on a
 * SceneFixture engine. Recorders are created before the Render calls, and each draw call they see
 * is stored as a formatted string in call order. The tests then compare those strings with exact
 * expected lists. The frame test swaps in a recording skin, and the cursor test uses the global
 * mouse state and the active cursor, so those tests reset what they change.
 */
#include "scene/phxHiddenObject_plainwidgets.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DevuredLib/phxEngineLink.h"
#include "engine/zgl_camera_2d.h"
#include "engine/zgl_mouse.h"
#include "engine/zgl_window.h"
#include "scene/phxHiddenObject_container.h"
#include "tests/scene/scene_fixture.h"
#include "tests/scene/scene_records.h"
#include "tests/scene/scene_widgets_fixture.h"

using namespace phxHiddenObject;
using namespace scene_records;
using scene_test::SceneFixture;
using scene_widgets_fixture::RectRecorder;
using scene_widgets_fixture::SpriteRecorder;

namespace {

// The record Control's parent class TBase writes for it.
template <class TBase, class T>
std::string AsParent(T& Control) {
  // Calling the base class's SaveToStream by qualified name skips the virtual override, so the
  // result is only what TBase writes; comparing it with Saved shows whether the derived class adds
  // any bytes.
  TMemoryStream out;
  Control.TBase::SaveToStream(out);
  return out.ToString();
}

// Records the lines and circles the GUI's primitives draw.
struct ShapeRecorder : phxEngineLink::TPHXRecordingLink {
  // %g drops trailing zeros, so 1.0f prints as "1"; the colour always takes six hex digits and FX
  // is hex, so white with FX 0x20000 reads "cffffff a255 f20000".
  void DrawLine(float X1, float Y1, float X2, float Y2, uint32_t Color, uint8_t Alpha, uint32_t FX) override {
    char line[128];
    std::snprintf(line, sizeof line, "line %g,%g %g,%g c%06x a%u f%x", X1, Y1, X2, Y2, Color, Alpha, FX);
    shapes.push_back(line);
  }
  void DrawCircle(float X, float Y, float R, uint32_t Color, uint8_t Alpha, uint16_t Quality,
                  uint32_t FX) override {
    char line[128];
    std::snprintf(line, sizeof line, "circle %g,%g r%g c%06x a%u q%u f%x", X, Y, R, Color, Alpha, Quality,
                  FX);
    shapes.push_back(line);
  }
  // Kept in call order; tests clear it between checks so each expectation sees only its own
  // render.
  std::vector<std::string> shapes;
};

}  // namespace

TEST(PhxPlainWidgets_Stream, OwnBlocksAndTheWidgetsThatStoreNoColours) {
  SceneFixture f;
  RegisterSceneControls();  // the default colours
  // The flat window and button write their parent's record only: a read one has the defaults.
  auto* window = NewControl<TPHXWindowBasic>(f.engine.get(), f.engine->GetRoot());
  window->SetTitle("Inventory");
  window->GetBackColor().SetColor4f({1, 0, 0, 1});
  // Equal records mean neither the title nor the red back colour is stored, so the read window
  // below falls back to registered defaults: blue 1, alpha 0.6, header red 128/255.
  EXPECT_EQ(Saved(*window), AsParent<TPHXWindow>(*window));
  auto* readWindow = ReadControl<TPHXWindowBasic>(f.engine.get(), Saved(*window));
  EXPECT_FLOAT_EQ(readWindow->GetBackColor().GetBlue(), 1);
  EXPECT_FLOAT_EQ(readWindow->GetBackColor().GetAlpha(), 0.6f);
  EXPECT_EQ(readWindow->GetTitle().substr(0, 6), "Window");  // its first name, not "Inventory"
  EXPECT_FLOAT_EQ(readWindow->GetHeaderColor().GetRed(), 128.0f / 255);

  auto* button = NewControl<TPHXButtonBasic>(f.engine.get(), f.engine->GetRoot());
  button->GetHoverColor().SetColor4f({1, 1, 0, 1});
  // The yellow hover colour is not written either; the read button gets green 128/255 and alpha
  // 0.8.
  EXPECT_EQ(Saved(*button), AsParent<TPHXButton>(*button));
  auto* readButton = ReadControl<TPHXButtonBasic>(f.engine.get(), Saved(*button));
  EXPECT_FLOAT_EQ(readButton->GetHoverColor().GetGreen(), 128.0f / 255);
  EXPECT_FLOAT_EQ(readButton->GetHoverColor().GetAlpha(), 0.8f);

  auto* frame = NewControl<TPHXWindowFrame>(f.engine.get(), f.engine->GetRoot());
  frame->Setframetype(3);
  // Frame type 3 is set, yet the record still matches TPHXWindow's, so the type is not saved.
  EXPECT_EQ(Saved(*frame), AsParent<TPHXWindow>(*frame));

  auto* box = NewControl<TPHXCheckBoxBasic>(f.engine.get(), f.engine->GetRoot());
  EXPECT_FLOAT_EQ(box->GetWidth(), 20);
  EXPECT_EQ(Saved(*box), AsParent<TPHXCheckbox>(*box));

  auto* radio = NewControl<TPHXRadioButtonBasic>(f.engine.get(), f.engine->GetRoot());
  radio->SetGroup(7);
  // The radio adds exactly one 32-bit group value after the checkbox record, and reading it back
  // restores 7.
  EXPECT_EQ(Saved(*radio), AsParent<TPHXCheckbox>(*radio) + Le32(7));
  EXPECT_EQ(ReadControl<TPHXRadioButtonBasic>(f.engine.get(), Saved(*radio))->GetGroup(), 7);

  const std::string control = ControlRecord(f.engine.get(), 90);
  // The rectangle's own block is a 32-bit colour followed by one fill byte; 0 reads as no fill,
  // and saving gives the same bytes back.
  auto* rect = ReadControl<TPHXRect>(f.engine.get(), control + Le32(0x00FF8800) + scene_records::OneByte(0));
  EXPECT_EQ(rect->GetColor(), 0x00FF8800u);
  EXPECT_FALSE(rect->GetFill());
  EXPECT_EQ(Saved(*rect), control + Le32(0x00FF8800) + scene_records::OneByte(0));
  auto* panel =
      ReadControl<TPHXColorFrame>(f.engine.get(), control + F32(0.25f) + F32(0.5f) + F32(0.75f) + F32(0.4f));
  EXPECT_FLOAT_EQ(panel->GetColor().GetGreen(), 0.5f);
  EXPECT_EQ(Saved(*panel), control + F32(0.25f) + F32(0.5f) + F32(0.75f) + F32(0.4f));
}

TEST(PhxPlainWidgets_Radio, CheckingOneUnchecksItsGroupEverywhereUnderTheRoot) {
  SceneFixture f;
  auto* outer = NewControl<TPHXContainer>(f.engine.get(), f.engine->GetRoot());
  auto* inner = NewControl<TPHXContainer>(f.engine.get(), outer);
  auto radio = [&](TPHXContainer* Parent, int32_t Group) {
    auto* r = NewControl<TPHXRadioButtonBasic>(f.engine.get(), Parent);
    r->SetGroup(Group);
    // The base class setter checks every radio without any group logic, so all four start checked.
    r->TPHXCheckbox::SetChecked(true);
    return r;
  };
  auto* a = radio(f.engine->GetRoot(), 1);
  auto* b = radio(inner, 1);
  auto* c = radio(outer, 2);
  auto* d = radio(inner, 1);
  // Checking b clears a at the root and d in the same container, at different depths; c, in group
  // 2, is left alone.
  b->SetChecked(true);
  EXPECT_FALSE(a->GetChecked());
  EXPECT_TRUE(b->GetChecked());
  EXPECT_TRUE(c->GetChecked());  // another group
  EXPECT_FALSE(d->GetChecked());
  b->SetChecked(false);  // unchecking touches nobody else
  EXPECT_TRUE(c->GetChecked());
}

TEST(PhxPlainWidgets_Draw, FlatButtonStatesAndTheCheckBoxAndRadioShapes) {
  SceneFixture f;
  RegisterSceneControls();
  RectRecorder rects;
  ShapeRecorder shapes;
  auto* button = NewControl<TPHXButtonBasic>(f.engine.get(), f.engine->GetRoot());
  button->SetPosition({10, 20});
  button->SetSize({40, 10});
  button->Render(nullptr);
  // Hovered and pressed together, both rectangles move one pixel to 11,21 and the fill turns green
  // at alpha 204 (0.8 × 255) instead of blue at 153 (0.6 × 255).
  button->SetControlStates(csHover | csPressed);
  button->Render(nullptr);
  // The control states stay set, so the disabled button keeps the one-pixel offset but fills grey
  // at full alpha.
  button->SetEnabled(false);
  button->Render(nullptr);
  EXPECT_EQ(rects.rects,
            (std::vector<std::string>{
                "10,20 40x10 c0000ff a153 f10000", "10,20 40x10 cffffff a255 f20000",
                "11,21 40x10 c008000 a204 f10000", "11,21 40x10 cffffff a255 f20000",     // hovered, pressed
                "11,21 40x10 c808080 a255 f10000", "11,21 40x10 cffffff a255 f20000"}));  // disabled

  rects.rects.clear();
  auto* box = NewControl<TPHXCheckBoxBasic>(f.engine.get(), f.engine->GetRoot());
  box->SetPosition({0, 0});
  box->SetChecked(true);
  box->Render(nullptr);
  // The checkbox is a blue fill with a white outline at alpha 150, and its cross runs inset one
  // pixel from each corner, 1,1 to 19,19 and 1,19 to 19,1.
  EXPECT_EQ(rects.rects,
            (std::vector<std::string>{"0,0 20x20 c0000ff a255 f10000", "0,0 20x20 cffffff a150 f20000"}));
  EXPECT_EQ(shapes.shapes, (std::vector<std::string>{"line 1,1 19,19 cffffff a150 f20000",
                                                     "line 1,19 19,1 cffffff a150 f20000"}));
  shapes.shapes.clear();
  auto* radio = NewControl<TPHXRadioButtonBasic>(f.engine.get(), f.engine->GetRoot());
  radio->SetPosition({30, 0});
  radio->SetChecked(true);
  radio->Render(nullptr);
  // A radio at 30,0 with size 20 centres its circles at 40,10: a blue ring of radius 10, a filled
  // white dot of radius 5, then the white ring drawn last.
  EXPECT_EQ(shapes.shapes, (std::vector<std::string>{"circle 40,10 r10 c0000ff a255 q32 f20000",
                                                     "circle 40,10 r5 cffffff a150 q32 f10000",
                                                     "circle 40,10 r10 cffffff a255 q32 f20000"}));
}

TEST(PhxPlainWidgets_Draw, TheRectangleAndThePanelAndTheFlatWindow) {
  SceneFixture f;
  RegisterSceneControls();
  RectRecorder rects;
  auto* holder = NewControl<TPHXContainer>(f.engine.get(), f.engine->GetRoot());
  holder->SetPosition({100, 100});
  // Half alpha gives the rectangle 128 (0.5 × 255 rounded); its coordinates stay 5,6 and are not
  // moved by the holder's 100,100.
  holder->SetAlpha(0.5f);
  auto* rect = NewControl<TPHXRect>(f.engine.get(), holder);
  rect->SetPosition({5, 6});
  rect->SetSize({7, 8});
  rect->SetRotation(45);  // not used: its stored place and size
  rect->Render(nullptr);
  rect->SetFill(false);
  rect->Render(nullptr);
  auto* panel = NewControl<TPHXColorFrame>(f.engine.get(), holder);
  panel->SetPosition({1, 2});
  panel->SetSize({3, 4});
  panel->GetColor().SetColor4f({1, 0, 0, 0.2f});
  panel->Render(nullptr);  // its colour's alpha, not the control's
  auto* window = NewControl<TPHXWindowBasic>(f.engine.get(), f.engine->GetRoot());
  window->SetPosition({0, 0});
  window->SetSize({50, 30});
  window->Render(nullptr);  // no font: no title bar
  // The panel is drawn offset by the holder to 101,102 with alpha 51 (0.2 × 255), not halved; the
  // window fills blue at 153 and outlines with FX 0.
  EXPECT_EQ(rects.rects,
            (std::vector<std::string>{"5,6 7x8 cffffff a128 f10000", "5,6 7x8 cffffff a128 f20000",
                                      "101,102 3x4 cff0000 a51 f10000", "0,0 50x30 c0000ff a153 f10000",
                                      "0,0 50x30 cffffff a255 f0"}));
}

TEST(PhxPlainWidgets_Frame, TiledPiecesAndPiecesMissingOrEmptyLeftOut) {
  SceneFixture f;
  zgl::cam2d_Set(nullptr);  // the back is clipped to the window through the camera
  phxguicontrols_fixture::SkinRecorder recorder;
  f.engine->SetSkin(&recorder.skin);
  auto* window = NewControl<TPHXWindowFrame>(f.engine.get(), f.engine->GetRoot());
  window->SetPosition({20, 20});
  window->SetSize({16, 8});
  auto* child = NewControl<TPHXRect>(f.engine.get(), window);
  RectRecorder rects;
  // No back piece: nothing, not even the children.
  window->Render(nullptr);
  // Without a back piece the frame returns early, so neither skin pieces nor the child rectangle
  // are drawn.
  EXPECT_TRUE(recorder.drawn.empty());
  EXPECT_TRUE(rects.rects.empty());

  recorder.Add("frame1.back", 8, 8);
  recorder.Add("frame1.b", 4, 4);
  recorder.Add("frame1.h", 6, 2);
  recorder.Add("frame1.v", 2, 5);
  window->Render(nullptr);
  std::vector<std::string> drawn;
  for (const auto& d : recorder.drawn) {
    char line[96];
    std::snprintf(line, sizeof line, "%s %g,%g %gx%g", d.Name.c_str(), d.X, d.Y, d.W, d.H);
    drawn.push_back(line);
  }
  // Back tiles of 8 step from 20,20 in three columns and two rows; corners sit 2 pixels outside
  // the 16 × 8 window and are mirrored by negative sizes at 38 and 30, as are the bottom and right
  // edges.
  EXPECT_EQ(
      drawn,
      (std::vector<std::string>{
          "frame1.back 20,20 8x8", "frame1.back 28,20 8x8", "frame1.back 36,20 8x8", "frame1.back 20,28 8x8",
          "frame1.back 28,28 8x8", "frame1.back 36,28 8x8", "frame1.b 18,18 4x4",    "frame1.b 38,18 -4x4",
          "frame1.b 18,30 4x-4",   "frame1.b 38,30 -4x-4",  "frame1.h 15,19 6x2",    "frame1.h 15,29 6x-2",
          "frame1.h 21,19 6x2",    "frame1.h 21,29 6x-2",   "frame1.h 27,19 6x2",    "frame1.h 27,29 6x-2",
          "frame1.v 18,16 2x6",    "frame1.v 38,16 -2x6",   "frame1.v 18,22 2x4",    "frame1.v 38,22 -2x4"}));
  EXPECT_EQ(rects.rects.size(), 1u);  // the child
  (void)child;

  // Pieces of no width or height are left out: the tiling ends and the rest still draws.
  phxguicontrols_fixture::SkinRecorder empty;
  f.engine->SetSkin(&empty.skin);
  empty.Add("frame1.back", 0, 8);
  empty.Add("frame1.b", 4, 0);
  empty.Add("frame1.h", 0, 0);
  empty.Add("frame1.v", 2, 5);
  window->Render(nullptr);
  std::vector<std::string> names = empty.Names();
  // With the back of zero width, corners of zero height and empty edges, only the vertical piece
  // draws, six times; the child still renders, bringing the rectangle count to 2.
  EXPECT_EQ(names, std::vector<std::string>(6, "frame1.v"));
  EXPECT_EQ(rects.rects.size(), 2u);
  // The recorder skins are local to this test, so the engine must not keep a pointer to them.
  f.engine->SetSkin(nullptr);
}

TEST(PhxCustomCursor, PicksItsPatternPlaysItsFramesAndDrawsAtTheMouse) {
  SpriteRecorder sprites;
  auto image = sprites.Image({{"cursor-seta", 16, 16},
                              {"cursor-mao", 20, 20},
                              {"cursor-mao1", 20, 20},
                              {"cursor-mao2", 20, 20},
                              {"cursor-mao3", 20, 20},
                              {"lens", 30, 30}});
  // A new cursor starts on the "cursor-seta" pattern and has no frames.
  TCustomCursor cursor(image.get(), 0);
  EXPECT_EQ(cursor.GetPatternName(), "cursor-seta");
  zgl::ActiveCursor = 0;
  // Three numbered patterns, "cursor-mao1" to "cursor-mao3", give three frames.
  cursor.SetCursor("cursor-mao");
  EXPECT_EQ(cursor.GetFrames(), 3);
  EXPECT_EQ(cursor.GetPatternName(), "cursor-mao3");  // starts on the last frame
  std::vector<std::string> frames;
  // The trace goes as follows: 0.05 keeps mao3, 0.06 more (0.11 in all) moves to mao1, 0.11 to
  // mao2, 0.2 only to mao3, and 0.11 to mao1, so an update moves at most one frame.
  for (float step : {0.05f, 0.06f, 0.11f, 0.2f, 0.11f}) {
    cursor.Update(step);
    frames.push_back(cursor.GetPatternName());
  }
  EXPECT_EQ(frames, (std::vector<std::string>{"cursor-mao3", "cursor-mao1", "cursor-mao2", "cursor-mao3",
                                              "cursor-mao1"}));
  cursor.SetCursor("cursor-mao");  // the same name again: nothing changes
  EXPECT_EQ(cursor.GetPatternName(), "cursor-mao1");
  EXPECT_EQ(zgl::ActiveCursor, 0u);

  cursor.SetCursor("lupa");  // the window's lens, and the arrow for want of a "lupa" pattern
  EXPECT_EQ(zgl::ActiveCursor, 2u);
  EXPECT_EQ(cursor.GetPatternName(), "cursor-seta");
  EXPECT_EQ(cursor.GetFrames(), 0);

  // Arrows are drawn by their corner at the mouse, other pictures centred on it.
  zgl::mouse_OnPosition(100, 50);
  cursor.Render();
  cursor.SetCursor("lens");
  cursor.Render();
  cursor.SetVisible(false);
  cursor.Render();
  EXPECT_EQ(sprites.Drawn({"seta", "mao", "mao1", "mao2", "mao3", "lens"}),
            (std::vector<std::string>{"seta 100,50 16x16", "lens 85,35 30x30"}));

  auto bare = sprites.Image({});
  TCustomCursor noPatterns(bare.get(), 0);
  noPatterns.SetCursor("cursor-mao");
  // With no patterns the index is −1, and Render draws nothing, so the sprite count stays at 2.
  EXPECT_EQ(noPatterns.GetPatternIndex(), -1);
  noPatterns.Render();
  EXPECT_EQ(sprites.sprites.size(), 2u);
  // Mouse state is global and would carry over into later tests.
  zgl::mouse_ResetState();
}

/*
 * Paints the options scene's art and builds its controls. WriteDialogArt paints a valley backdrop
 * into one PNG, cuts the window pieces and widget faces into one atlas saved under the hud name,
 * and bakes the dialog font. BuildDialogScene then makes a full-screen layer and the "formOptions"
 * dialog with its children, naming those images and that font through the same DialogSceneArt, so
 * both calls need matching names. The slider and the button get "slider_" and "ok_" as pattern
 * names, the prefixes of their atlas keys. SaveDialogProject builds the scene in an engine of its
 * own and saves the project.
 */
#include "tools/lib/dialog_scene.h"

#include <stdexcept>

#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxGuiProject.h"
#include "platform/png_writer.h"
#include "scene/phxHiddenObject_dialogs.h"
#include "scene/phxHiddenObject_layer.h"
#include "scene/phxHiddenObject_skinbuttons.h"
#include "scene/phxHiddenObject_skincontrols.h"
#include "tools/lib/art_atlas.h"
#include "tools/lib/art_scenery.h"
#include "tools/lib/art_widgets.h"
#include "tools/lib/phxfnt_baker.h"

namespace tools {

using namespace phxHiddenObject;

namespace {

// The panel is cut as a three by three frame: with 144 and 24, the corners are 24 x 24 squares at
// 0 and at 120 ("far"), which leaves 96 pixels between them.
constexpr int kPanelSize = 144, kPanelBorder = 24;
// The edges are thin slices across the frame, and the background a tile from the panel's middle,
// so that their runs show no seams where one piece meets the next.
constexpr int kEdgeSlice = 4, kBackTile = 48;
// The two ink colours that SetInk gives each font it is handed, as the first and second colour.
constexpr uint32_t kInk = 0xFF3B2412, kInkLight = 0xFF6E4A22;

// The part of From at (X, Y) of W x H as a picture of its own.
art::Canvas Cut(const art::Canvas& From, int X, int Y, int W, int H) {
  art::Canvas piece(W, H);
  // Drawing From shifted by (-X, -Y) puts its pixel (X, Y) at the piece's top-left corner.
  piece.Draw(From, -X, -Y);
  return piece;
}

// The window piece skin ("window_" + piece) cut from one framed parchment panel: corners of the
// border's size, the edges and the background from between them.
void AddWindowPieces(art::Atlas& Atlas) {
  // One painted panel is the source of all nine window pieces, so they share its colours and
  // grain.
  const art::Canvas panel = art::PaintPanel(kPanelSize, kPanelSize, art::PanelKind::Parchment, kPanelBorder);
  const int b = kPanelBorder, far = kPanelSize - kPanelBorder;
  // These offsets centre the cuts: (144 - 4) / 2 = 70 for the 4-pixel edge slices, and (144 - 48)
  // / 2 = 48 for the 48 x 48 background.
  const int slice = (kPanelSize - kEdgeSlice) / 2, tile = (kPanelSize - kBackTile) / 2;
  Atlas.Add("window_corner_up_left", Cut(panel, 0, 0, b, b));
  Atlas.Add("window_corner_up_right", Cut(panel, far, 0, b, b));
  Atlas.Add("window_corner_down_left", Cut(panel, 0, far, b, b));
  Atlas.Add("window_corner_down_right", Cut(panel, far, far, b, b));
  // Top and bottom edges are 4 wide and as tall as the border; left and right are the same turned
  // a quarter, as wide as the border and 4 tall.
  Atlas.Add("window_up", Cut(panel, slice, 0, kEdgeSlice, b));
  Atlas.Add("window_down", Cut(panel, slice, far, kEdgeSlice, b));
  Atlas.Add("window_left", Cut(panel, 0, slice, b, kEdgeSlice));
  Atlas.Add("window_right", Cut(panel, far, slice, b, kEdgeSlice));
  // The tile at (48, 48) to (96, 96) lies wholly inside the border's inner edge, which runs from
  // 24 to 120.
  Atlas.Add("window_back", Cut(panel, tile, tile, kBackTile, kBackTile));
}

// The faces of the widgets: the close cross, the image button, the check box, the slider's track
// in three pieces and its knob, and the list rows.
void AddWidgetFaces(art::Atlas& Atlas) {
  // The hover cross is the same icon with its gold lightened by 0.4.
  Atlas.Add("x_normal", art::PaintIcon(art::Icon::Close, 32, art::palette::Gold));
  Atlas.Add("x_hover", art::PaintIcon(art::Icon::Close, 32, art::Lighter(art::palette::Gold, 0.4)));
  Atlas.Add("ok_normal", art::PaintButton(180, 48, art::WidgetState::Normal, art::palette::Forest));
  Atlas.Add("ok_hover", art::PaintButton(180, 48, art::WidgetState::Hover, art::palette::Forest));
  Atlas.Add("checkbox_normal", art::PaintCheckBox(30, art::WidgetState::Normal));
  Atlas.Add("checkbox_checked", art::PaintCheckBox(30, art::WidgetState::Checked));
  // The track is painted once at 240 x 18 and cut into 12-pixel ends (0 to 12 and 228 to 240) and
  // a 40-pixel middle from 100 to 140, well clear of both ends.
  const art::Canvas track = art::PaintSliderTrack(240, 18, art::WidgetState::Normal);
  Atlas.Add("slider_left", Cut(track, 0, 0, 12, 18));
  Atlas.Add("slider_middle", Cut(track, 100, 0, 40, 18));
  Atlas.Add("slider_right", Cut(track, 228, 0, 12, 18));
  Atlas.Add("slider_point", art::PaintSliderKnob(30, art::WidgetState::Normal));
  // Both rows are 360 x 30, the width of the list box and the item height that BuildDialogScene
  // sets.
  Atlas.Add("listbox.normal", art::PaintListRow(360, 30, false));
  Atlas.Add("listbox.selected", art::PaintListRow(360, 30, true));
}

// Names the baked font and gives it both ink colours; the title, check box and list use it, while
// the play button gets only the font name.
void SetInk(TPHXGuiFont& Font, const std::string& Name) {
  Font.SetName(Name);
  Font.SetColor1(kInk);
  Font.SetColor2(kInkLight);
}

// Sets the same inset on all four sides of an offset.
void InsetBy(TPedacoOffSet& OffSet, int32_t Pixels) {
  OffSet.SetLeft(Pixels);
  OffSet.SetTop(Pixels);
  OffSet.SetRight(Pixels);
  OffSet.SetBottom(Pixels);
}

// Makes a control of type T under Parent with NewControl, then names it and sets its left, top and
// size; the caller sets everything else through the returned pointer.
template <class T>
T* Child(TPHXGuiEngineEX& Engine, TPHXContainer* Parent, const std::string& Name, float X, float Y, float W,
         float H) {
  T* control = NewControl<T>(&Engine, Parent);
  control->SetName(Name);
  control->SetLeft(X);
  control->SetTop(Y);
  control->SetSize({W, H});
  return control;
}

}  // namespace

void WriteDialogArt(const std::string& DataFolder, const DialogSceneArt& Art) {
  const std::string background = DataFolder + "images/" + Art.background + ".png";
  const SamplePicture valley =
      art::PaintScenery(kDialogSceneWidth, kDialogSceneHeight, art::DuskValley(7)).Picture();
  // The rows are tightly packed RGBA, so the stride is the width times 4 bytes.
  if (!platform::SavePngRgba(background, valley.width, valley.height, valley.rgba.data(),
                             size_t(valley.width) * 4))
    throw std::runtime_error("Cannot write " + background);
  // One atlas holds every piece, and it is saved under the hud name that the dialog, check box,
  // slider, list and button all take as their image.
  art::Atlas atlas;
  AddWindowPieces(atlas);
  AddWidgetFaces(atlas);
  atlas.Save(DataFolder + "images/" + Art.hud + ".png");
  BakeOptions options;
  options.pixelSize = 22;
  const std::string font = DataFolder + "fonts/" + Art.font + ".phxfnt";
  if (!SavePhxFnt(art::FontFile("URWBookman-Demi.otf"), Art.font, options, font))
    throw std::runtime_error("Cannot write " + font);
}

void BuildDialogScene(TPHXGuiEngineEX& Engine, const DialogSceneArt& Art) {
  TPHXContainer* root = Engine.GetRoot();
  // The project gets the scene's size before any control is placed in it.
  Engine.GetProject()->SetWidth(kDialogSceneWidth);
  Engine.GetProject()->SetHeight(kDialogSceneHeight);

  // Made first under the root, the backdrop covers the whole screen and is set not to take focus.
  auto* back = Child<TPHXLayer>(Engine, root, "back", 0, 0, kDialogSceneWidth, kDialogSceneHeight);
  back->SetFocusable(false);
  back->GetImage().SetImageName(Art.background);

  // The 480 x 440 dialog is centred: (1024 - 480) / 2 = 272 and (768 - 440) / 2 = 164.
  auto* dialog = Child<TGameDialogNewPedacos>(Engine, root, "formOptions", 272, 164, 480, 440);
  dialog->GetImage().SetImageName(Art.hud);
  // The parchment stays inside the frame's rounded corners, and the edges run between the
  // corners, which are not square.
  InsetBy(*dialog->GetPedacos().GetBackgroundOffSet(), 8);
  // The border inset equals the panel border, the size of the cut corners.
  InsetBy(*dialog->GetPedacos().GetBorderOffSet(), kPanelBorder);

  auto* title = Child<TPHXLabel>(Engine, dialog, "lbTitle", 40, 34, 400, 40);
  SetInk(title->GetFont(), Art.font);
  title->SetAlignment(alCenter);
  title->SetCaption(u"Options");

  auto* music = Child<TPHXCheckBoxNew>(Engine, dialog, "cbMusic", 60, 92, 320, 32);
  music->GetImage().SetImageName(Art.hud);
  SetInk(music->GetFont(), Art.font);
  music->SetCaption("Music");
  music->SetChecked(true);

  // At 18 pixels tall the slider matches the painted track's height; position 65 lies in its range
  // of 0 to 100.
  auto* volume = Child<TPHXSliderNew>(Engine, dialog, "slVolume", 60, 146, 360, 18);
  volume->GetImage().SetImageName(Art.hud);
  volume->SetPatternName("slider_");
  volume->SetMin(0);
  volume->SetMax(100);
  volume->SetPosition(65);

  // At 150 pixels tall the list shows all five items of 30 pixels each; item index 1 selects
  // "Timed".
  auto* modes = Child<TPHXListBoxNew>(Engine, dialog, "lbModes", 60, 186, 360, 150);
  modes->GetImage().SetImageName(Art.hud);
  SetInk(modes->GetFont(), Art.font);
  modes->GetFont().SetOffsetX(14);
  modes->GetFont().SetOffsetY(2);
  modes->SetItems({"Relaxed", "Timed", "Expert", "Marathon", "Puzzle"});
  modes->SetItemHeight(30);
  modes->SetItemIndex(1);

  // At 180 x 48 the button matches the "ok_" faces, and x = (480 - 180) / 2 = 150 centres it in
  // the dialog.
  auto* play = Child<TPHXButtonFontImage>(Engine, dialog, "btPlay", 150, 356, 180, 48);
  play->GetImage()->SetImageName(Art.hud);
  play->SetPatternName("ok_");
  play->GetFont().SetName(Art.font);
  play->SetCaption(u"Play");
}

void SaveDialogProject(const std::string& FileName, const DialogSceneArt& Art) {
  // The engine lives only for this call, so the written file is all that is left of the scene.
  TPHXGuiEngineEX engine(nullptr, nullptr, false);
  BuildDialogScene(engine, Art);
  engine.GetProject()->SaveToFile(FileName, false);
}

}  // namespace tools

/*
 * Paints the adventure's art, builds its two scenes as GUI controls and saves each scene as a
 * project file. WriteAdventure writes the art first. Then, for "hall" and "garden" in turn, it
 * makes a fresh engine, builds only that scene under its root and saves the engine's project, so
 * each file holds one scene. Every control comes from Child. Sprites name the "adventure" image
 * and one of its patterns, while each background layer names the image that has its level's name,
 * the stem of the PNG written for it.
 */
#include "tools/lib/adventure_scene.h"

#include <stdexcept>

#include "DevuredLib/phxGuiProject.h"
#include "platform/png_writer.h"
#include "scene/phxHiddenObject_container.h"
#include "scene/phxHiddenObject_layer.h"
#include "scene/phxHiddenObject_navigation.h"
#include "scene/phxHiddenObject_pivotlayers.h"
#include "scene/phxHiddenObject_plainwidgets.h"
#include "tools/lib/art_atlas.h"
#include "tools/lib/art_scenery.h"
#include "tools/lib/art_widgets.h"

namespace tools {

using namespace phxHiddenObject;
using Places = AdventurePlaces;

namespace {

// Both the image name every sprite asks for and the stem of the atlas file WriteAdventureArt
// saves, so the two always agree.
const char* const kArt = "adventure";

// A picture of one colour.
art::Canvas Solid(int W, int H, const art::Rgba& Colour) {
  art::Canvas canvas(W, H);
  art::SetColour(canvas.Cr(), Colour);
  // cairo_paint needs no path: it covers the whole canvas with the colour just set.
  cairo_paint(canvas.Cr());
  return canvas;
}

// Upright stripes of two colours, Stripe pixels wide: the mesh's waves show in them.
art::Canvas Stripes(int W, int H, int Stripe, const art::Rgba& A, const art::Rgba& B) {
  art::Canvas canvas = Solid(W, H, A);
  art::SetColour(canvas.Cr(), B);
  // The bands start at x = Stripe. For W 128 and Stripe 16, B covers 16–32, 48–64, 80–96 and
  // 112–128, four rectangles on one path that the next line fills at once.
  for (int x = Stripe; x < W; x += 2 * Stripe) cairo_rectangle(canvas.Cr(), x, 0, Stripe, H);
  cairo_fill(canvas.Cr());
  return canvas;
}

void WriteBackground(const std::string& FileName, const art::Scenery& Scenery) {
  // The row stride is width × 4 bytes because the picture is RGBA. A failed write throws, as
  // WriteAdventureArt promises.
  const SamplePicture picture = art::PaintScenery(kAdventureWidth, kAdventureHeight, Scenery).Picture();
  if (!platform::SavePngRgba(FileName, picture.width, picture.height, picture.rgba.data(),
                             size_t(picture.width) * 4))
    throw std::runtime_error("Cannot write " + FileName);
}

template <class T>
T* Child(TPHXGuiEngineEX& Engine, TPHXContainer* Parent, const std::string& Name, float X, float Y, float W,
         float H) {
  T* control = NewControl<T>(&Engine, Parent);
  // An empty Name leaves the control's default name, as with the hall's exit arrow.
  if (!Name.empty()) control->SetName(Name);
  control->SetPosition({X, Y});
  control->SetSize({W, H});
  return control;
}

// The scene container of Level with its background picture as a layer that takes no clicks.
TPHXGameContainer* SceneWithBackground(TPHXGuiEngineEX& Engine, const std::string& Level) {
  // The container takes the level's name both as its control name and as its level name. Its
  // background layer is the adventure's size and names the image called after the level.
  auto* scene = Child<TPHXGameContainer>(Engine, Engine.GetRoot(), Level, 0, 0, 1024, 768);
  scene->SetLevelName(Level);
  auto* back = Child<TPHXLayer>(Engine, scene, "back", 0, 0, kAdventureWidth, kAdventureHeight);
  back->SetFocusable(false);
  back->GetImage().SetImageName(Level);
  return scene;
}

void BuildHall(TPHXGuiEngineEX& Engine) {
  TPHXGameContainer* scene = SceneWithBackground(Engine, "hall");
  // Always shown, so that the way out is seen before the mouse finds it.
  auto* exit = Child<TPHXLayerNavigation>(Engine, scene, "", Places::ArrowX, Places::ArrowY, 64, 64);
  // The hit area is a box the size of the 64 × 64 arrow, and clicking it leads to the level
  // "garden".
  exit->GetLocalPolygon().CreateBox(64, 64);
  exit->GetImage().SetImageName(kArt);
  exit->GetImage().SetPatternName("arrow_right");
  exit->SetAlpha(1);
  exit->SetAlwaysVisible(true);
  exit->SetLevelName("garden");

  // The wheel turns about its centre; the arm, attached to its pivot, swings round with it.
  auto* wheel = Child<TPHXCamada>(Engine, scene, "wheel", Places::WheelX, Places::WheelY, 160, 20);
  wheel->GetImage().SetImageName(kArt);
  wheel->GetImage().SetPatternName("wheel");
  wheel->SetFocusable(false);
  // The arm spans y 5 to 15, so its middle row, 10, lies on WheelPivotY.
  auto* arm = Child<TPHXCamada>(Engine, wheel, "arm", 110, 5, 60, 10);
  arm->GetImage().SetImageName(kArt);
  arm->GetImage().SetPatternName("arm");
  arm->SetFocusable(false);

  auto* flag = Child<TPHXLayerGrid>(Engine, scene, "flag", Places::FlagX, Places::FlagY, 128, 96);
  flag->GetImage().SetImageName(kArt);
  flag->GetImage().SetPatternName("flag");
  // The flag takes no clicks, like the background. Its grid is set moving as soon as it is built.
  flag->SetFocusable(false);
  flag->SetMovimento(8);
  flag->SetSpeed(0.5f);
  flag->SetActive(true);
}

void BuildGarden(TPHXGuiEngineEX& Engine) {
  TPHXGameContainer* scene = SceneWithBackground(Engine, "garden");
  auto* back =
      Child<TPHXLayerGoto>(Engine, scene, "backToHall", Places::BackArrowX, Places::BackArrowY, 64, 64);
  // The same box hit area as the hall's arrow, leading back to "hall". Unlike that arrow, it is
  // not made always visible.
  back->GetLocalPolygon().CreateBox(64, 64);
  back->GetImage().SetImageName(kArt);
  back->GetImage().SetPatternName("arrow_left");
  back->SetLevelName("hall");
  auto* panel = Child<TPHXColorFrame>(Engine, scene, "panel", Places::PanelX, Places::PanelY, 160, 90);
  // The components are 0 to 1. An alpha of 0.7 lets the forest show through the panel.
  panel->GetColor().SetColor4f({0.2f, 0.6f, 1.0f, 0.7f});
}

}  // namespace

void WriteAdventureArt(const std::string& DataFolder) {
  WriteBackground(DataFolder + "images/hall.png", art::NightCastle(3));
  WriteBackground(DataFolder + "images/garden.png", art::ForestDawn(5));
  // Every pattern name must be new, since Atlas::Add throws on a repeat. The three numbered cursor
  // frames are therefore separate entries painted alike.
  art::Atlas atlas;
  atlas.Add("arrow_right", art::PaintIcon(art::Icon::ArrowRight, 64, art::palette::Sun));
  atlas.Add("arrow_left", art::PaintIcon(art::Icon::ArrowLeft, 64, art::palette::Sun));
  atlas.Add("wheel", Solid(160, 20, art::palette::Ocean));
  atlas.Add("arm", Solid(60, 10, art::palette::Fire));
  atlas.Add("flag", Stripes(128, 96, 16, art::palette::Fire, art::palette::White));
  atlas.Add("cursor-seta", Solid(12, 12, art::palette::White));
  atlas.Add("cursor-mao", Solid(16, 16, art::palette::Amethyst));
  for (const char* frame : {"cursor-mao1", "cursor-mao2", "cursor-mao3"})
    atlas.Add(frame, Solid(16, 16, art::palette::Amethyst));
  // Packs and writes the sheet with its XML atlas, throwing std::runtime_error if it cannot.
  atlas.Save(DataFolder + "images/" + kArt + ".png");
}

void BuildAdventureScene(TPHXGuiEngineEX& Engine, const std::string& Level) {
  // Both scenes use a 640 × 480 project.
  Engine.GetProject()->SetWidth(kAdventureWidth);
  Engine.GetProject()->SetHeight(kAdventureHeight);
  // Any Level other than "hall" builds the garden.
  if (Level == "hall")
    BuildHall(Engine);
  else
    BuildGarden(Engine);
}

void WriteAdventure(const std::string& DataFolder) {
  WriteAdventureArt(DataFolder);
  for (const char* level : {"hall", "garden"}) {
    // A new engine for each level keeps the hall's controls out of the garden's file.
    TPHXGuiEngineEX engine(nullptr, nullptr, false);
    BuildAdventureScene(engine, level);
    engine.GetProject()->SaveToFile(DataFolder + "levels/" + level + ".phxgui", false);
  }
}

}  // namespace tools

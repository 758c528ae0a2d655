// The projects of the screens between the levels: the map with its road of levels, and the
// illustrated pages of the story and the ending.
#include <string>
#include <vector>

#include "scene/phxHiddenObject_particles.h"
#include "scene/phxHiddenObject_pathimage.h"
#include "tools/lib/art_worldmap.h"
#include "tools/lib/game_data_art.h"
#include "tools/lib/game_data_gui_shared.h"
#include "tools/lib/game_data_names.h"
#include "tools/lib/game_data_text.h"

namespace game_data {

using namespace phxGuiControls;
using tools::GuiBounds;
using tools::GuiControl;
using tools::GuiProjectWriter;

namespace {

GuiControl Root(GuiProjectWriter& Gui) { return GuiControl(*Gui.Project().GetRoot()); }

// A line of text over a darker copy of itself, two pixels down and right: the copy is its shadow.
void ShadowedLabel(GuiProjectWriter& Gui, const GuiControl& Parent, const std::string& Name,
                   const std::string& ShadowName, const std::string& Text, const GuiBounds& Bounds,
                   const char* Font, uint32_t Top, uint32_t Bottom, float Alpha) {
  const GuiBounds shadowBounds{Bounds.Left + 2, Bounds.Top + 2, Bounds.Width, Bounds.Height};
  auto& shadow = Label(Gui, Parent, ShadowName, Text, shadowBounds, Font, 0x1A0E04, 0x000000);
  auto& label = Label(Gui, Parent, Name, Text, Bounds, Font, Top, Bottom);
  for (TPHXLabel* line : {&shadow, &label}) {
    line->SetMultiLine(false);
    line->SetAlphaField(Alpha);
  }
}

// The map's path: one key per level, in level order, along the painted road. The image itself is
// not drawn; the map screen draws the levels' points and the player's head on its keys.
void LevelPath(GuiProjectWriter& Gui) {
  auto& path = Gui.Add<phxHiddenObject::TPHXImagem>("path", {0, 0, 16, 16});
  path.SetVisible(false);
  path.SetAutoPlay(false);
  path.GetPath().SetLooped(false);
  for (const art::MapPoint& place : art::WorldMapRoad(MapLevels)) {
    path.GetPath().Items().Add(1, {float(place.X), float(place.Y), 1}, phxTypes::clrWhite, {0, 0, 0});
  }
}

// The burst on a level's point: the layer is moved to the point less 5 pixels each way, so its
// emission point, 5 pixels in, is the point itself.
void LevelBurst(GuiProjectWriter& Gui) {
  auto& burst = Gui.Add<phxHiddenObject::TPHXLayerParticle>("levelparticle", {0, 0, 10, 10});
  burst.SetAutoPlay(false);
  burst.SetParticleName(MapBurstEffect);
  burst.SetParticleX(5);
  burst.SetParticleY(5);
}

// An illustrated page: its picture over the whole screen with a parchment scroll painted in, the
// title and the lines of the tale on the scroll, and the button that goes on.
void WritePage(const std::string& FileName, const std::string& Name, const char* Illustration,
               const std::string& TitleTag, const std::vector<std::string>& LineTags,
               const std::string& ButtonName) {
  GuiProjectWriter gui(1280, 720);
  gui.Project().SetName(Name);
  const GuiControl root = Root(gui);
  Picture(gui, Name + "back", {0, 0, 1280, 720}, root, Illustration, nullptr);
  auto& title = Label(gui, root, Name + "Title", Caption(TitleTag),
                      {PageScrollLeft, PageScrollTop + 14, PageScrollWidth, 50}, TitleFont, 0x8A5A12, InkTop);
  title.SetMultiLine(false);
  float top = PageScrollTop + 76;
  for (size_t i = 0; i < LineTags.size(); ++i) {
    auto& line = Label(gui, root, Name + "Line" + std::to_string(i + 1), Caption(LineTags[i]),
                       {PageScrollLeft + 40, top, PageScrollWidth - 80, 34}, TextFont, InkTop, InkBottom);
    line.SetMultiLine(false);
    top += 36;
  }
  Button(gui, root, ButtonName, "continue", {640 - 100, PageScrollTop + PageScrollHeight - 66, 200, 52},
         "StartGame");
  gui.Save(FileName);
}

}  // namespace

void WriteMapProject(const std::string& FileName) {
  GuiProjectWriter gui(1280, 720);
  gui.Project().SetName("map");
  const GuiControl root = Root(gui);
  Picture(gui, "mapback", {0, 0, 1280, 720}, root, "map", nullptr);
  LevelPath(gui);
  LevelBurst(gui);
  Picture(gui, "lbLevelPlate", {20, 12, 360, 72}, root, "gui", "map_banner");
  ShadowedLabel(gui, root, "lbLevel", "lbLevelBack", "", {40, 24, 320, 48}, TitleFont, GoldTop, GoldBottom,
                1);
  ShadowedLabel(gui, root, "lbClickStart", "lbClickStartFundo", Caption("holdtostart"), {240, 652, 800, 44},
                TitleFont, PaleTop, PaleBottom, 0);
  Button(gui, root, "btMapMenu", "menu", {1094, 652, 170, 52}, "QuitSave");
  gui.Save(FileName);
}

void WriteStoryProject(const std::string& FileName) {
  WritePage(FileName, "story", "story", "storytitle", {"story1", "story2", "story3", "story4"},
            "btStoryContinue");
}

void WriteEndingProject(const std::string& FileName) {
  WritePage(FileName, "ending", "ending", "endingtitle", {"ending1", "ending2", "ending3", "ending4"},
            "btEndingContinue");
}

}  // namespace game_data

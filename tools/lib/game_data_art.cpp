/*
 * Paints the game's pictures and GUI skin on the art kit's canvases, mostly with cairo, and writes
 * them under the data folder. A full-screen picture is composed from painted scenery, an optional
 * darkening fill and a vignette, then passed to SaveCanvas, which picks JPEG or PNG by the file's
 * extension. Sets of small pictures are added to an Atlas under pattern names and saved as one
 * sheet. WritePictures calls the screen, page, atlas and background writers in sequence, while the
 * skin is packed on its own and written as a skin file plus its PNG. A failed write raises
 * std::runtime_error naming the file.
 */
#include "tools/lib/game_data_art.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "DevuredLib/phxSkin.h"
#include "platform/png_writer.h"
#include "tools/lib/art_atlas.h"
#include "tools/lib/art_board.h"
#include "tools/lib/art_gems.h"
#include "tools/lib/art_scenery.h"
#include "tools/lib/art_widgets.h"
#include "tools/lib/art_worldmap.h"
#include "tools/lib/game_data_names.h"
#include "tools/lib/hud_art.h"
#include "tools/lib/jpeg_writer.h"

namespace game_data {

using namespace art;

namespace {

// Each entry names an atlas pattern with the size its panel is painted at. Panel() searches this
// table before kLevelPanels, so a name present in both would resolve to this table's entry.
const PanelSize kPanels[] = {
    {"panel_menu", 300, 340},     {"panel_player", 360, 132},  {"panel_select", 480, 470},
    {"panel_create", 480, 290},   {"panel_confirm", 480, 250}, {"panel_error", 440, 230},
    {"panel_gamemode", 560, 330}, {"panel_options", 540, 500}, {"panel_achievement", 560, 120},
};
// The level screen's windows, in its own picture.
const PanelSize kLevelPanels[] = {
    {"panel_levelside", 240, 150},
    {"panel_levelmenu", 420, 400},
    {"panel_levelcompleted", 520, 380},
    {"panel_timeover", 480, 270},
};

const std::vector<Stop>& Gold() {
  // A function-local static, built on the first call and shared by TitleStyle and Badge. The
  // gradient runs from pale gold at 0, through palette gold at 0.5, to dark gold at 1.
  static const std::vector<Stop> stops = {{0, Hex(0xFFF4C0)}, {0.5, palette::Gold}, {1, palette::GoldDark}};
  return stops;
}

TextStyle TitleStyle(double Size) {
  TextStyle style;
  style.Font = "URWBookman-Demi.otf";
  style.Size = Size;
  style.Gradient = Gold();
  style.Outline = Hex(0x2A1606);
  // The outline scales with the text: a size 44 title gets an outline of about 2.4, and the
  // splash's size 84 gets about 4.7.
  style.OutlineWidth = Size / 18;
  style.ShadowAlpha = 0.7;
  return style;
}

TextStyle PlainStyle(double Size, const Rgba& Colour, const std::string& Font = "URWBookman-Light.otf") {
  TextStyle style;
  style.Font = Font;
  style.Size = Size;
  style.Fill = Colour;
  style.ShadowAlpha = 0.5;
  return style;
}

void Ensure(const std::string& FileName) {
  // Creates every missing parent folder of the file, since picture paths reach into subfolders
  // such as "images/story/".
  std::filesystem::create_directories(std::filesystem::path(FileName).parent_path());
}

void WriteBytes(const std::string& FileName, const std::string& Bytes) {
  Ensure(FileName);
  std::ofstream file(FileName, std::ios::binary);
  file.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
  // The stream's state after the write reflects both a failed open and a failed write, so this one
  // check reports either.
  if (!file) throw std::runtime_error("Cannot write " + FileName);
}

// A darkening towards the edges, which draws the eye to the middle.
void Vignette(const Canvas& Target, double Strength) {
  cairo_t* cr = Target.Cr();
  const double w = Target.Width(), h = Target.Height();
  cairo_rectangle(cr, 0, 0, w, h);
  // The shade is clear inside 0.35 of the height around the centre and reaches Strength alpha at
  // 0.75 of the width. For 1280 x 720 that ramp runs from radius 252 to 960, so a corner, about
  // 734 from the centre, gets roughly 0.68 of Strength.
  cairo_pattern_t* shade = cairo_pattern_create_radial(w / 2, h / 2, h * 0.35, w / 2, h / 2, w * 0.75);
  cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, Strength);
  cairo_set_source(cr, shade);
  cairo_fill(cr);
  cairo_pattern_destroy(shade);
}

void FillRect(const Canvas& Target, double X, double Y, double W, double H, const Rgba& Colour) {
  cairo_rectangle(Target.Cr(), X, Y, W, H);
  SetColour(Target.Cr(), Colour);
  cairo_fill(Target.Cr());
}

// The four element gems side by side, centred on (Cx, Cy).
void ElementGems(const Canvas& Target, double Cx, double Cy, int Size, double Gap) {
  // Tokens in the order forest, mountain, ocean, fire, matching Splash2's line and the gems
  // WriteAchievements gives the forest, mountain, ocean and fire badges.
  const int tokens[] = {1, 2, 7, 8};
  // Four gems and three gaps make the row's width: with Size 96 and Gap 40, as in Splash2, it is
  // 504, so the first gem starts 252 left of Cx.
  const double width = 4 * Size + 3 * Gap;
  for (int i = 0; i < 4; ++i) {
    const Canvas gem = PaintGem(TokenGem(tokens[i]), Size);
    const Canvas glow = GlowOf(gem, Lighter(TokenGem(tokens[i]).Colour, 0.3), Size / 6, Size / 4);
    const double x = Cx - width / 2 + i * (Size + Gap);
    // The glow goes Size/4 up and left of the gem and is added with the ADD operator, brightening
    // whatever lies beneath it; the gem is then drawn on top with its shadow.
    Target.Draw(glow, x - Size / 4.0, Cy - Size / 2.0 - Size / 4.0, 0.8, CAIRO_OPERATOR_ADD);
    WithShadow(Target, gem, x, Cy - Size / 2.0, 3, 5, 6, 0.6);
  }
}

// The game's logo: its name in gold over the four element gems.
Canvas PaintLogo(int Width, int Height) {
  Canvas logo(Width, Height);
  // The gems sit at 26% of the height, each a quarter of the height in size, and the name sits at
  // 78% in a font of 32%. For 760 x 250 that gives gems of 62 pixels around y 65 and text of size
  // 80 at y 195.
  ElementGems(logo, Width / 2.0, Height * 0.26, Height / 4, Height / 7.0);
  Text(logo, "Quorin - Velkaris", Width / 2.0, Height * 0.78, Align::Centre, TitleStyle(Height * 0.32));
  return logo;
}

// ---- screens ------------------------------------------------------------------------------------

// The splash screen draws its 1024 x 768 pictures from x 160 of the 1280 x 720 screen: the
// screen's middle is x 480 of the picture, and only its top 720 rows show.
constexpr double kSplashCentre = 480;

Canvas Splash1() {
  Canvas c(1024, 768);
  Scenery night = NightCastle(21);
  // The scenery is reused without its castle and with heavier mist, then darkened by a 45% black
  // fill and a strong vignette so the title stands out.
  night.Castle = false;
  night.Mist = 0.7;
  c.Draw(PaintScenery(1024, 768, night), 0, 0);
  FillRect(c, 0, 0, 1024, 768, Hex(0x000000, 0.45));
  Vignette(c, 0.95);
  Canvas star(160, 160);
  Star(star.Cr(), 80, 80, 8, 70, 22, 0);
  FillRadial(star.Cr(), 80, 80, 70, {{0, Hex(0xFFF8D8)}, {0.5, palette::Gold}, {1, palette::GoldDark}}, 70,
             70);
  cairo_new_path(star.Cr());
  // The 160-pixel star is drawn 80 up and left of (kSplashCentre, 230), so it centres there; its
  // glow is placed with an offset of 110 instead.
  c.Draw(GlowOf(star, palette::Gold, 18, 30), kSplashCentre - 110, 230 - 110, 0.9, CAIRO_OPERATOR_ADD);
  c.Draw(star, kSplashCentre - 80, 230 - 80);
  Text(c, "ORVELLE", kSplashCentre, 410, Align::Centre, TitleStyle(84));
  TextStyle sub = PlainStyle(30, Hex(0xE8E0FF, 0.9), "URWBookman-LightItalic.otf");
  Text(c, "presents", kSplashCentre, 470, Align::Centre, sub);
  return c;
}

Canvas Splash2() {
  Canvas c(1024, 768);
  Scenery dusk = EmberPeaks(22);
  c.Draw(PaintScenery(1024, 768, dusk), 0, 0);
  FillRect(c, 0, 0, 1024, 768, Hex(0x000000, 0.55));
  Vignette(c, 0.95);
  ElementGems(c, kSplashCentre, 250, 96, 40);
  // The elements in the order of their gems above.
  TextStyle line = PlainStyle(34, Hex(0xFFF1D0), "URWBookman-LightItalic.otf");
  Text(c, "Forest, mountain, ocean and fire.", kSplashCentre, 410, Align::Centre, line);
  Text(c, "Four powers, one kingdom to save.", kSplashCentre, 460, Align::Centre, line);
  return c;
}

Canvas LoadingBackground() {
  Canvas c(1280, 720);
  c.Draw(PaintScenery(1280, 720, NightCastle(31)), 0, 0);
  FillRect(c, 0, 0, 1280, 720, Hex(0x05071A, 0.35));
  Vignette(c, 0.8);
  // The bar's empty groove, which the loading bar fills.
  const Canvas groove = PaintBarFrame(LoadingBarWidth + 16, LoadingBarHeight + 16);
  WithShadow(c, groove, LoadingBarX - 8, LoadingBarY - 8, 2, 4, 8, 0.7);
  return c;
}

Canvas LoadingBar() {
  Canvas c(LoadingBarWidth, LoadingBarHeight);
  c.Draw(PaintBarFill(LoadingBarWidth, LoadingBarHeight, Hex(0x3FA9F5)), 0, 0);
  return c;
}

Canvas MainBackground() {
  Canvas c(1280, 720);
  Scenery s = DuskValley(41);
  s.LightX = 0.16;
  s.LightY = 0.42;
  c.Draw(PaintScenery(1280, 720, s), 0, 0);
  Vignette(c, 0.6);
  const Canvas logo = PaintLogo(760, 250);
  c.Draw(logo, 640 - 380, 24);
  return c;
}

Canvas CreditsBackground() {
  Canvas c(1280, 720);
  c.Draw(PaintScenery(1280, 720, ForestDawn(51)), 0, 0);
  FillRect(c, 0, 0, 1280, 720, Hex(0x000000, 0.5));
  Vignette(c, 0.7);
  return c;
}

// A credits picture: a glass plate with a name and a line under it.
Canvas CreditsPlate(const std::string& Name, const std::string& Line, Icon Symbol, const Rgba& Colour) {
  Canvas c(230, 110);
  c.Draw(PaintPanel(230, 110, PanelKind::Glass, 18), 0, 0);
  c.Draw(PaintIcon(Symbol, 34, Colour), 18, 20);
  TextStyle name = PlainStyle(26, palette::White, "URWBookman-Demi.otf");
  name.Outline = Hex(0x101030);
  name.OutlineWidth = 2;
  // The icon sits at the left; the name is centred at x 132 to its right, and the second line at x
  // 115 beneath both.
  Text(c, Name, 132, 50, Align::Centre, name);
  Text(c, Line, 115, 86, Align::Centre, PlainStyle(15, Hex(0xE8E8FF)));
  return c;
}

// ---- the menu's pieces --------------------------------------------------------------------------

PanelKind KindOf(const std::string& Pattern) {
  // These four names get the dark stone panel and panel_player gets the glass one; every other
  // name, including an unknown one, gets parchment.
  if (Pattern == "panel_menu" || Pattern == "panel_options" || Pattern == "panel_levelside" ||
      Pattern == "panel_levelmenu")
    return PanelKind::NightStone;
  if (Pattern == "panel_player") return PanelKind::Glass;
  return PanelKind::Parchment;
}

void WriteMenuAtlas(const std::string& Folder) {
  Atlas atlas(2048);
  for (const PanelSize& panel : kPanels) {
    atlas.Add(panel.Pattern, PaintPanel(panel.Width, panel.Height, KindOf(panel.Pattern), 30));
  }
  Canvas title(520, 70);
  Text(title, "Quorin - Velkaris", 260, 52, Align::Centre, TitleStyle(44));
  atlas.Add("title", std::move(title));
  // The shelf the achievement badges stand on.
  Canvas shelf(9 * 72 + 40, 92);
  shelf.Draw(PaintPanel(9 * 72 + 40, 92, PanelKind::Glass, 18), 0, 0);
  atlas.Add("badges", std::move(shelf));
  atlas.Save(Folder + "images/menu.png");
}

// A gold medal with its emblem.
Canvas Badge(const Rgba& Colour, Icon Symbol, int GemToken) {
  const int s = BadgeSize;
  Canvas c(s, s);
  cairo_t* cr = c.Cr();
  // A gold disc with a 2-pixel margin comes first, then an inner disc of the badge's colour 5
  // pixels smaller in radius, which leaves a gold rim. At BadgeSize 64 the radii are 30 and 25.
  cairo_arc(cr, s / 2.0, s / 2.0, s / 2.0 - 2, 0, 2 * M_PI);
  FillLinear(cr, 0, 0, 0, s, Gold());
  cairo_new_path(cr);
  cairo_arc(cr, s / 2.0, s / 2.0, s / 2.0 - 7, 0, 2 * M_PI);
  FillRadial(cr, s / 2.0, s / 2.0, s / 2.0, {{0, Lighter(Colour, 0.35)}, {1, Darker(Colour, 0.55)}}, s * 0.4,
             s * 0.35);
  cairo_new_path(cr);
  // A positive token puts that gem at half size in the middle, from s/4 to 3s/4; otherwise the
  // icon is drawn there in white.
  if (GemToken > 0) {
    c.Draw(PaintGem(TokenGem(GemToken), s / 2), s / 4.0, s / 4.0);
  } else {
    c.Draw(PaintIcon(Symbol, s / 2, palette::White), s / 4.0, s / 4.0);
  }
  return c;
}

void WriteAchievements(const std::string& Folder) {
  Atlas atlas(1024);
  Canvas elements(BadgeSize, BadgeSize);
  elements.Draw(Badge(palette::Amethyst, Icon::Star, 0), 0, 0);
  const int tokens[] = {1, 2, 7, 8};
  for (int i = 0; i < 4; ++i) {
    // The four gems, each a third of the badge, form a 2 x 2 grid over a star badge. At 64 the
    // gems are 21 pixels wide, and their corners lie at x and y of about 10.67 and 32.
    elements.Draw(PaintGem(TokenGem(tokens[i]), BadgeSize / 3), (i % 2) * BadgeSize / 3.0 + BadgeSize / 6.0,
                  (i / 2) * BadgeSize / 3.0 + BadgeSize / 6.0);
  }
  atlas.Add("power_of_elements", std::move(elements));
  atlas.Add("power_of_forest", Badge(palette::Forest, Icon::Star, 1));
  atlas.Add("power_of_ocean", Badge(palette::Ocean, Icon::Star, 7));
  atlas.Add("power_of_mind", Badge(palette::Amethyst, Icon::Eye, 0));
  atlas.Add("path_to_castle", Badge(palette::Stone, Icon::ArrowRight, 0));
  // Fire is the yellow gems' element and the mountain the red gems': each badge shows the gem
  // whose matches earn it.
  atlas.Add("power_of_fire", Badge(palette::Amber, Icon::Star, 8));
  atlas.Add("power_of_mountains", Badge(palette::Fire, Icon::Star, 2));
  atlas.Add("book_of_quorin", Badge(palette::Rose, Icon::Heart, 0));
  atlas.Add("marduk_crystal", Badge(palette::Frost, Icon::Clock, 0));
  atlas.Save(Folder + "images/achievements.png");
}

// ---- the map and the illustrated pages ----------------------------------------------------------

// An illustrated page: a painted scene with its emblem above, and the parchment scroll that the
// page's text stands on.
Canvas Page(const Scenery& Scene, void (*Emblem)(const Canvas&)) {
  Canvas c(1280, 720);
  c.Draw(PaintScenery(1280, 720, Scene), 0, 0);
  Vignette(c, 0.6);
  Emblem(c);
  // The scroll's place and size come from the header's constants, which also mark where the page's
  // text stands.
  const Canvas scroll = PaintPanel(int(PageScrollWidth), int(PageScrollHeight), PanelKind::Parchment, 30);
  WithShadow(c, scroll, PageScrollLeft, PageScrollTop, 4, 8, 12, 0.7);
  return c;
}

void StoryEmblem(const Canvas& C) { ElementGems(C, 640, 200, 96, 48); }

// The crystal back on its place, shining over the castle.
void EndingEmblem(const Canvas& C) {
  Canvas crystal(140, 140);
  Polygon(crystal.Cr(), 70, 70, 6, 50, 90);
  FillRadial(crystal.Cr(), 70, 70, 50, {{0, palette::White}, {0.5, palette::Frost}, {1, palette::Ocean}}, 56,
             56);
  cairo_new_path(crystal.Cr());
  C.Draw(GlowOf(crystal, palette::Frost, 24, 30), 430 - 100, 130 - 100, 0.9, CAIRO_OPERATOR_ADD);
  C.Draw(crystal, 430 - 70, 130 - 70);
}

void WritePages(const std::string& Folder) {
  SaveCanvas(PaintWorldMap(71), Folder + "images/map.jpg");
  Scenery story = DuskValley(61);
  story.LightX = 0.5;
  SaveCanvas(Page(story, StoryEmblem), Folder + "images/story/story.jpg");
  Scenery ending = MorningLake(62);
  ending.Castle = true;
  SaveCanvas(Page(ending, EndingEmblem), Folder + "images/story/ending.jpg");
}

}  // namespace

// The board's picture for cells of the size the levels are laid out with.
void WriteBoardPicture(const std::string& Folder) {
  Atlas atlas(1024);
  AddBoardPatterns(atlas, BoardCell);
  atlas.Save(Folder + "images/gameobjects.png");
}

void WriteLevelPanels(const std::string& Folder) {
  Atlas atlas(1024);
  for (const PanelSize& panel : kLevelPanels) {
    atlas.Add(panel.Pattern, PaintPanel(panel.Width, panel.Height, KindOf(panel.Pattern), 30));
  }
  // The map's plate under the level's name.
  atlas.Add("map_banner", PaintPanel(360, 72, PanelKind::NightStone, 16));
  atlas.Save(Folder + LevelPanelsFile);
}

namespace {

// The landscapes behind the boards, one per region of the map, darkened in the middle where the
// board lies so that the gems stand out.
Scenery BackgroundScenery(size_t Region) {
  // Regions cycle through five landscapes with fixed seeds, so regions whose numbers share a
  // remainder mod 5, such as 0 and 5, get identical pictures.
  switch (Region % 5) {
    case 0:
      return ForestDawn(61);
    case 1:
      return DuskValley(62);
    case 2:
      return MorningLake(63);
    case 3:
      return EmberPeaks(64);
    default:
      return NightCastle(65);
  }
}

// The game-over page's night, with its castle on the hill.
Scenery GameOverScenery() {
  Scenery night = NightCastle(71);
  night.Stars = true;
  return night;
}

void WriteBackgrounds(const std::string& Folder) {
  const std::vector<std::string>& names = LevelBackgrounds();
  // One picture is written per name that LevelBackgrounds lists, in that order, so the i-th name
  // gets region i's landscape. WriteLevels hands the same names to the level set.
  for (size_t i = 0; i < names.size(); ++i) {
    Canvas c(1280, 720);
    c.Draw(PaintScenery(1280, 720, BackgroundScenery(i)), 0, 0);
    Vignette(c, 0.7);
    SaveCanvas(c, Folder + "images/" + names[i] + ".jpg");
  }
  Canvas page(1280, 720);
  page.Draw(PaintScenery(1280, 720, GameOverScenery()), 0, 0);
  // The game-over page is darker than the boards' backgrounds, with a 45% tint and a 0.9 vignette
  // against their 0.7.
  FillRect(page, 0, 0, 1280, 720, Hex(0x05030F, 0.45));
  Vignette(page, 0.9);
  SaveCanvas(page, Folder + "images/" + GameOverPicture + ".jpg");
}

// A strip of square frames of soft light, sparks and stars, for particles.
Canvas ParticleSheet(int Frame, int Count) {
  Canvas sheet(Frame * Count, Frame);
  const Rgba colours[] = {palette::White, palette::Gold, palette::Frost, palette::Rose};
  for (int i = 0; i < Count; ++i) {
    const Rgba colour = colours[i % 4];
    // Even frames are soft glows and odd frames are stars, and the colours cycle every four
    // frames. For Count 8, frames 1, 3, 5 and 7 are gold, rose, gold and rose stars with 5, 4, 6
    // and 5 points.
    if (i % 2 == 0) {
      sheet.Draw(PaintGlow(Frame, colour), i * Frame, 0);
    } else {
      Canvas star(Frame, Frame);
      Star(star.Cr(), Frame / 2.0, Frame / 2.0, 4 + i % 3, Frame * 0.45, Frame * 0.12, 0);
      // Each star fades from white at its centre to its colour at zero alpha, reaching that at
      // 0.45 of the frame.
      FillRadial(star.Cr(), Frame / 2.0, Frame / 2.0, Frame * 0.45,
                 {{0, palette::White}, {1, WithAlpha(colour, 0)}}, Frame / 2.0, Frame / 2.0);
      cairo_new_path(star.Cr());
      sheet.Draw(star, i * Frame, 0);
    }
  }
  return sheet;
}

}  // namespace

art::SceneryBox GameOverCastle() {
  art::SceneryBox castle;
  // The scenery is painted only to fill in the castle's box, and the painted canvas is discarded.
  // The same GameOverScenery seed is used as in WriteBackgrounds, so the box matches the saved
  // page.
  PaintScenery(1280, 720, GameOverScenery(), &castle);
  return castle;
}

const PanelSize& Panel(const std::string& Pattern) {
  for (const PanelSize& panel : kPanels) {
    if (Pattern == panel.Pattern) return panel;
  }
  for (const PanelSize& panel : kLevelPanels) {
    if (Pattern == panel.Pattern) return panel;
  }
  // An unknown name raises std::invalid_argument rather than falling back to a default size.
  throw std::invalid_argument("No panel " + Pattern);
}

void SaveCanvas(const Canvas& Picture, const std::string& FileName) {
  const tools::SamplePicture picture = Picture.Picture();
  const std::string extension = std::filesystem::path(FileName).extension().string();
  if (extension == ".jpg") {
    tools::JpegImage image;
    image.width = static_cast<uint32_t>(picture.width);
    image.height = static_cast<uint32_t>(picture.height);
    image.quality = 90;
    image.pixels.reserve(size_t(picture.width) * picture.height * 3);
    for (size_t i = 0; i < picture.rgba.size(); i += 4) {
      // Pictures stored without alpha are seen over black.
      const double alpha = picture.rgba[i + 3] / 255.0;
      for (int k = 0; k < 3; ++k)
        image.pixels.push_back(static_cast<uint8_t>(std::lround(picture.rgba[i + k] * alpha)));
    }
    const std::string bytes = tools::EncodeJpeg(image);
    // An empty result from the encoder is treated as a failure.
    if (bytes.empty()) throw std::runtime_error("Cannot encode " + FileName);
    WriteBytes(FileName, bytes);
    return;
  }
  // Any extension other than exactly ".jpg", ".jpeg" included, is written as a PNG with a row
  // stride of width times four bytes.
  Ensure(FileName);
  if (!platform::SavePngRgba(FileName, static_cast<uint32_t>(picture.width),
                             static_cast<uint32_t>(picture.height), picture.rgba.data(),
                             size_t(picture.width) * 4)) {
    throw std::runtime_error("Cannot write " + FileName);
  }
}

void WritePictures(const std::string& Folder) {
  SaveCanvas(Splash1(), Folder + "logos/splash1.jpg");
  SaveCanvas(Splash2(), Folder + "logos/splash2.jpg");
  SaveCanvas(LoadingBackground(), Folder + "images/loading_background.jpg");
  // The bar's picture is its one pattern, so the bar's width is the picture's.
  Ensure(Folder + "images/loading_bar.png");
  // The folder is made by hand because this write goes through SaveAtlas rather than SaveCanvas.
  // The single pattern covers the whole 438 x 34 picture from (0, 0).
  if (!tools::SaveAtlas(Folder + "images/loading_bar.png", LoadingBar().Picture(),
                        {{"loading_bar", 0, 0, LoadingBarWidth, LoadingBarHeight}})) {
    throw std::runtime_error("Cannot write " + Folder + "images/loading_bar.png");
  }
  SaveCanvas(MainBackground(), Folder + "images/mainscreen_background.jpg");
  SaveCanvas(CreditsBackground(), Folder + "images/bk11.jpg");
  // The in-level display, the map's marks and the cursor share one picture.
  std::filesystem::create_directories(Folder + "images");
  // These atlases save straight to their paths, so the images folder is created just before.
  HudAtlas().Save(Folder + "images/hud.png");
  HelpAtlas().Save(Folder + "images/help.png");
  WritePages(Folder);
  WriteMenuAtlas(Folder);
  WriteAchievements(Folder);
  WriteBoardPicture(Folder);
  WriteLevelPanels(Folder);
  WriteBackgrounds(Folder);
  // particles.png and particulasquebrando.png get the same 256 x 32 sheet of eight 32-pixel
  // frames, while particlesexplode.png uses 64-pixel frames, 512 x 64.
  SaveCanvas(ParticleSheet(32, 8), Folder + "images/particles.png");
  SaveCanvas(ParticleSheet(64, 8), Folder + "images/particlesexplode.png");
  // The pieces that break off locked tokens and rocks, in frames of 32 pixels.
  SaveCanvas(ParticleSheet(32, 8), Folder + "images/particulasquebrando.png");
  SaveCanvas(PaintLogo(640, 220), Folder + "credits/logo.png");
  // The 230 x 110 credits plates are saved as PNG, so their alpha channel is kept rather than
  // flattened over black as the JPEG path does.
  SaveCanvas(CreditsPlate("DevuredLib", "game library and GUI", Icon::Gear, palette::Gold),
             Folder + "credits/devuredlib.png");
  SaveCanvas(CreditsPlate("Tessary", "engine and renderer", Icon::Star, palette::Frost),
             Folder + "credits/engine.png");
  SaveCanvas(CreditsPlate("Lua", "scripting", Icon::Eye, palette::Ocean), Folder + "credits/LUA.png");
  SaveCanvas(CreditsPlate("OpenAL", "sound", Icon::Speaker, palette::Forest), Folder + "credits/openAL.png");
  SaveCanvas(CreditsPlate("Atlases", "packed by our tools", Icon::Check, palette::Amber),
             Folder + "credits/TexturePacker.png");
  SaveCanvas(CreditsPlate("SDL2", "window and input", Icon::ArrowRight, palette::Rose),
             Folder + "credits/SDL.png");
}

// ---- the skin -----------------------------------------------------------------------------------

void WriteSkin(const std::string& Folder) {
  using WS = WidgetState;
  Atlas atlas(1024);
  const Rgba blue = Hex(0x2E5AA8);
  // Patterns are named Class.State or Class.Part.State, and the skin file lists each one at its
  // packed place.
  atlas.Add("TPHXButton.Normal", PaintButton(200, 52, WS::Normal, blue));
  atlas.Add("TPHXButton.Hover", PaintButton(200, 52, WS::Hover, blue));
  atlas.Add("TPHXButton.Pressed", PaintButton(200, 52, WS::Pressed, blue));
  atlas.Add("TPHXButton.Disabled", PaintButton(200, 52, WS::Disabled, blue));
  atlas.Add("TPHXCheckBox.Normal", PaintCheckBox(36, WS::Normal));
  atlas.Add("TPHXCheckBox.Hover", PaintCheckBox(36, WS::Hover));
  atlas.Add("TPHXCheckBox.Checked", PaintCheckBox(36, WS::Checked));
  atlas.Add("TPHXCheckBox.Disabled", PaintCheckBox(36, WS::Disabled));
  atlas.Add("TPHXEdit.Normal", PaintField(380, 48, WS::Normal));
  atlas.Add("TPHXEdit.Hover", PaintField(380, 48, WS::Hover));
  atlas.Add("TPHXEdit.Disabled", PaintField(380, 48, WS::Disabled));
  Canvas caret(3, 32);
  FillRect(caret, 0, 0, 3, 32, palette::Ink);
  atlas.Add("TPHXEdit.Cursor", std::move(caret));
  Canvas selection(8, 8);
  FillRect(selection, 0, 0, 8, 8, Hex(0x3F7FE0, 0.4));
  atlas.Add("TPHXEdit.Selection", std::move(selection));
  atlas.Add("TPHXSlider.Track.Normal", PaintSliderTrack(300, 32, WS::Normal));
  atlas.Add("TPHXSlider.Track.Disabled", PaintSliderTrack(300, 32, WS::Disabled));
  atlas.Add("TPHXSlider.Thumb.Normal", PaintSliderKnob(32, WS::Normal));
  atlas.Add("TPHXSlider.Thumb.Disabled", PaintSliderKnob(32, WS::Disabled));
  atlas.Add("TPHXListBox.Normal", PaintField(400, 268, WS::Normal));
  atlas.Add("TPHXListBox.Disabled", PaintField(400, 268, WS::Disabled));
  atlas.Add("TPHXListBox.Item.Normal", PaintListRow(400, 36, false));
  atlas.Add("TPHXListBox.Item.Selected", PaintListRow(400, 36, true));
  // The skin's size and element rectangles are read from this one Pack result, the same one whose
  // sheet is saved below, so the two files agree.
  const Atlas::Packed packed = atlas.Pack();

  phxSkin::TPHXSkin skin;
  skin.SetName("Quorin");
  skin.SetWidth(packed.Sheet.width);
  skin.SetHeight(packed.Sheet.height);
  for (const tools::SamplePattern& pattern : packed.Patterns) {
    skin.GetElements().Add(pattern.name, pattern.x, pattern.y, pattern.width, pattern.height);
  }
  Ensure(Folder + "gui/Skin.phxskn");
  skin.SaveToFile(Folder + "gui/Skin.phxskn");
  if (!platform::SavePngRgba(Folder + "gui/Skin.png", static_cast<uint32_t>(packed.Sheet.width),
                             static_cast<uint32_t>(packed.Sheet.height), packed.Sheet.rgba.data(),
                             size_t(packed.Sheet.width) * 4)) {
    throw std::runtime_error("Cannot write " + Folder + "gui/Skin.png");
  }
}

}  // namespace game_data

#include "tools/lib/hud_art.h"

#include <cmath>
#include <filesystem>

#include "tools/lib/art_board.h"
#include "tools/lib/art_gems.h"
#include "tools/lib/art_widgets.h"

namespace art {

namespace {

struct Element {
  const char* Name;
  int Token;  // the gem of the element's token
  Rgba Colour;
};

// Green is the forest, yellow fire, red the mountain and blue the ocean; the colours are the
// paints of their gems.
const Element Elements[] = {{"green", 1, palette::Forest},
                            {"yellow", 8, palette::Sun},
                            {"red", 2, palette::Fire},
                            {"blue", 7, palette::Ocean}};

// The gauges' centres relative to the bar's top-left corner (the bar lies at (396, 600)).
constexpr double GaugeX[] = {481 - 396, 573 - 396, 527 - 396, 527 - 396};
constexpr double GaugeY[] = {651 - 600, 651 - 600, 679 - 600, 623 - 600};

void Circle(cairo_t* Cr, double X, double Y, double R) {
  cairo_new_sub_path(Cr);
  cairo_arc(Cr, X, Y, R, 0, 2 * M_PI);
}

// The player's mark on the map: a gold star in a halo of sunlight.
Canvas PaintMapHead(int Size) {
  Canvas head(Size, Size);
  head.Draw(PaintGlow(Size, palette::Sun), 0, 0);
  cairo_t* cr = head.Cr();
  const double c = Size / 2.0;
  Star(cr, c, c, 5, Size * 0.36, Size * 0.16, -90);
  FillRadial(cr, c, c, Size * 0.36, {{0, palette::White}, {0.45, palette::Gold}, {1, palette::GoldDark}}, c,
             c - Size * 0.1);
  cairo_set_line_width(cr, Size / 28.0);
  SetColour(cr, Hex(0x4A2C12));
  cairo_stroke(cr);
  return head;
}

// The bar: a night-stone band in a gold frame, with four round sockets for the gauges and three
// sunken slots for level, lives and score.
Canvas PaintBar() {
  Canvas bar(kHudBarWidth, kHudBarHeight);
  const Canvas panel = PaintPanel(kHudBarWidth, kHudBarHeight - 14, PanelKind::NightStone, 12);
  bar.Draw(panel, 0, 14);
  cairo_t* cr = bar.Cr();
  // The diamond of sockets rises above the band.
  Circle(cr, 131, 60, 60);
  FillRadial(cr, 131, 60, 60, {{0, Hex(0x2B2250)}, {0.8, Hex(0x171232)}, {1, Hex(0x8A5A12)}}, 120, 40);
  cairo_new_path(cr);
  for (int i = 0; i < 4; ++i) {
    Circle(cr, GaugeX[i], GaugeY[i], 26);
    FillRadial(cr, GaugeX[i], GaugeY[i], 26, {{0, Hex(0x05060C)}, {0.85, Hex(0x1B1A2E)}, {1, palette::Gold}},
               GaugeX[i] - 6, GaugeY[i] - 6);
    cairo_new_path(cr);
  }
  // The slots, behind the captions and values (level, lives, score).
  const double left[] = {600 - 396, 710 - 396, 820 - 396}, width[] = {82, 80, 145};
  for (int i = 0; i < 3; ++i) {
    RoundedRect(cr, left[i], 28, width[i], 64, 8);
    FillLinear(cr, 0, 28, 0, 92, {{0, Hex(0x0A0A18, 0.95)}, {1, Hex(0x262046, 0.95)}});
    cairo_set_line_width(cr, 1.5);
    SetColour(cr, WithAlpha(palette::Gold, 0.7));
    cairo_stroke(cr);
  }
  return bar;
}

// A gauge: a glass orb full of the element's liquid, with its token's gem faint inside.
Canvas PaintGauge(const Element& E) {
  Canvas gauge(kGaugeSize, kGaugeSize);
  gauge.Draw(PaintOrb(kGaugeSize, E.Colour), 0, 0);
  return gauge;
}

// The lock, drawn additively over a gauge: a pale padlock that lightens the orb.
Canvas PaintLock() {
  Canvas lock(kGaugeSize, kGaugeSize);
  const Canvas icon = PaintIcon(Icon::Lock, 30, Hex(0x9AA0B8));
  lock.Draw(icon, (kGaugeSize - 30) / 2.0, (kGaugeSize - 30) / 2.0);
  return lock;
}

// The clock of timed play: a night-stone frame whose groove holds the bar, with the word "Time"
// standing on the frame's top edge and an hourglass in its corner. The display puts the pattern's
// top at 720 less its height and the bar 16 pixels below that top, and centres the word (its
// letters 14 pixels high) on y 645: at 80 pixels high the word's foot is at the pattern's row 10,
// so the frame's edge starts just below it and the groove just below that edge. Above the edge the
// word has only a soft shade behind it, which keeps it legible on every level's backdrop: a plate
// around it would draw its own edge through the letters.
Canvas PaintTimedHud() {
  constexpr int Width = 236, Height = 80, PanelTop = 10;
  constexpr double WordX = 125;  // the word's centre across the pattern
  Canvas hud(Width, Height);
  cairo_t* cr = hud.Cr();
  cairo_save(cr);
  cairo_translate(cr, WordX, PanelTop);
  cairo_scale(cr, 4.5, 1);
  Circle(cr, 0, 0, 10);
  FillRadial(cr, 0, 0, 10, {{0, Hex(0x06060E, 0.8)}, {0.6, Hex(0x06060E, 0.5)}, {1, Hex(0x06060E, 0)}}, 0, 0);
  cairo_new_path(cr);
  cairo_restore(cr);
  hud.Draw(PaintPanel(Width, Height - PanelTop, PanelKind::NightStone, 10), 0, PanelTop);
  RoundedRect(cr, 20, 14, 191, 46, 6);
  FillLinear(cr, 0, 14, 0, 60, {{0, Hex(0x06060E)}, {1, Hex(0x1E1A38)}});
  cairo_new_path(cr);
  hud.Draw(PaintIcon(Icon::Clock, 22, palette::Gold), 212, 54);
  return hud;
}

Canvas PaintTimedBar() { return PaintBarFill(185, 41, palette::Amber); }

Canvas PaintPanelOf(int Width, int Height) { return PaintPanel(Width, Height, PanelKind::NightStone, 12); }

// An emblem: a gold medallion with the achievement's sign on a coloured field.
Canvas PaintEmblem(int Index) {
  const int size = 96;
  Canvas emblem(size, size);
  cairo_t* cr = emblem.Cr();
  const Rgba fields[] = {palette::Amethyst, palette::Forest, palette::Ocean, palette::Rose, palette::Stone,
                         palette::Fire,     palette::Amber,  palette::Gold,  palette::Frost};
  const Rgba field = fields[Index];
  Circle(cr, 48, 48, 46);
  FillLinear(cr, 0, 0, 0, size, {{0, Hex(0xFFF1B8)}, {0.5, palette::Gold}, {1, palette::GoldDark}});
  cairo_new_path(cr);
  Circle(cr, 48, 48, 38);
  FillRadial(cr, 48, 48, 38, {{0, Lighter(field, 0.3)}, {1, Darker(field, 0.45)}}, 38, 34);
  cairo_new_path(cr);
  switch (Index) {
    case 0:  // the four elements together
      for (int i = 0; i < 4; ++i) {
        const Canvas gem = PaintGem(TokenGem(Elements[i].Token), 30);
        emblem.Draw(gem, i % 2 == 0 ? 18 + i * 8 : 33, i % 2 == 0 ? 33 : 18 + (i - 1) * 15);
      }
      break;
    case 1:  // forest, ocean, fire, mountains: the element's gem
    case 2:
    case 5:
    case 6: {
      const int token = Index == 1 ? 1 : Index == 2 ? 7 : Index == 5 ? 8 : 2;
      emblem.Draw(PaintGem(TokenGem(token), 54), 21, 21);
      break;
    }
    case 3:  // the mind: an eye
      emblem.Draw(PaintIcon(Icon::Eye, 52, palette::White), 22, 22);
      break;
    case 4: {  // the path to the castle: towers
      for (int i = 0; i < 3; ++i) {
        const double x = 26 + i * 15, h = i == 1 ? 44 : 32;
        cairo_rectangle(cr, x, 70 - h, 13, h);
        for (int k = 0; k < 3; ++k) cairo_rectangle(cr, x + k * 5, 70 - h - 4, 3, 4);
      }
      SetColour(cr, palette::Parchment);
      cairo_fill(cr);
      break;
    }
    case 7:  // the book
      RoundedRect(cr, 26, 28, 44, 40, 4);
      SetColour(cr, Hex(0x7A2A1A));
      cairo_fill(cr);
      cairo_rectangle(cr, 30, 31, 36, 34);
      SetColour(cr, palette::Parchment);
      cairo_fill(cr);
      emblem.Draw(PaintIcon(Icon::Star, 22, palette::Gold), 37, 37);
      break;
    default:  // the crystal
      Star(cr, 48, 48, 6, 30, 12, 0);
      FillRadial(cr, 48, 48, 30, {{0, palette::White}, {1, palette::Frost}}, 44, 40);
      cairo_new_path(cr);
      break;
  }
  return emblem;
}

// ---- the tutorials' pictures: corners of a board, drawn with the board's own pieces ---------------

constexpr int kHelpWidth = 200, kHelpHeight = 150;
// The little board of four columns and three rows, and its cells' size.
constexpr int kHelpCell = 40;
constexpr double kHelpLeft = 34, kHelpTop = 15;

// One cell as the board draws it: its floor and golden layers, the gem with its eyes, the force
// field holding the gem (added light: blue, or olive for the stronger one), and the highlight of a
// chosen gem.
struct HelpCell {
  int Token = 0;  // no gem at 0
  int Layers = 0;
  int ForceField = 0;
  bool Chosen = false;
};

void AddLight(const Canvas& Target, double X, double Y, const Rgba& Colour, double Alpha) {
  Canvas light = PaintBoardPattern("forcefield2", kHelpCell);
  light.Tint(Colour);
  Target.Draw(light, X, Y, Alpha, CAIRO_OPERATOR_ADD);
}

void DrawHelpCell(const Canvas& Target, double X, double Y, const HelpCell& Cell) {
  Target.Draw(PaintBoardPattern("tab", kHelpCell), X, Y);
  for (int layer = 1; layer <= Cell.Layers; ++layer)
    Target.Draw(PaintBoardPattern("token_special_" + std::to_string(layer), kHelpCell), X, Y);
  if (Cell.Token > 0) {
    Target.Draw(PaintBoardPattern("token" + std::to_string(Cell.Token), kHelpCell), X, Y);
    const double eyes = kHelpCell * 15.0 / 44;
    Target.Draw(PaintBoardPattern("eye0", kHelpCell), X + eyes, Y + eyes);
  }
  const Rgba olive = Hex(0x808000), blue = Hex(0x0000FF), skyBlue = Hex(0xA6CAF0);
  if (Cell.ForceField == 2) {
    AddLight(Target, X, Y, olive, 1);
    AddLight(Target, X, Y, olive, 205.0 / 255);
    AddLight(Target, X, Y, olive, 0.5);
  } else if (Cell.ForceField == 1) {
    AddLight(Target, X, Y, blue, 1);
    AddLight(Target, X, Y, skyBlue, 0.5);
  }
  if (Cell.Chosen) Target.Draw(PaintBoardPattern("tab_focused", kHelpCell), X, Y, 0.9, CAIRO_OPERATOR_ADD);
}

// A gold double arrow left of the board between the first column's top two cells: swap them.
void SwapArrow(cairo_t* Cr) {
  const double x = kHelpLeft / 2, top = kHelpTop + kHelpCell * 0.3, bottom = kHelpTop + kHelpCell * 1.7;
  const double head = 9, shaft = 3;
  cairo_move_to(Cr, x, top);
  cairo_line_to(Cr, x + head, top + head * 1.3);
  cairo_line_to(Cr, x + shaft, top + head * 1.3);
  cairo_line_to(Cr, x + shaft, bottom - head * 1.3);
  cairo_line_to(Cr, x + head, bottom - head * 1.3);
  cairo_line_to(Cr, x, bottom);
  cairo_line_to(Cr, x - head, bottom - head * 1.3);
  cairo_line_to(Cr, x - shaft, bottom - head * 1.3);
  cairo_line_to(Cr, x - shaft, top + head * 1.3);
  cairo_line_to(Cr, x - head, top + head * 1.3);
  cairo_close_path(Cr);
  FillLinear(Cr, 0, top, 0, bottom, {{0, Hex(0xFFF1B0)}, {1, Hex(0xE9A020)}});
  cairo_set_line_width(Cr, 1.5);
  SetColour(Cr, Hex(0x5A3508));
  cairo_stroke(Cr);
}

// The little board: swapping the top two gems of the first column lines up three green gems along
// the middle row, over the cells that Middle describes (left to right).
void DrawSwapBoard(const Canvas& Help, const HelpCell (&Middle)[3]) {
  const int tokens[3][4] = {{1, 2, 7, 8}, {7, 1, 1, 2}, {8, 7, 2, 1}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      HelpCell cell;
      if (r == 1 && c >= 1) cell = Middle[c - 1];
      cell.Token = tokens[r][c];
      cell.Chosen = c == 0 && r < 2;
      DrawHelpCell(Help, kHelpLeft + c * kHelpCell, kHelpTop + r * kHelpCell, cell);
    }
  SwapArrow(Help.Cr());
}

// A cell with two golden layers, one match later with one, and one more match later plain, with
// the hint's arrows between them.
void DrawTwoLayerSteps(const Canvas& Help) {
  const double top = (kHelpHeight - kHelpCell) / 2.0, gap = (kHelpWidth - 3 * kHelpCell) / 4.0;
  const Canvas arrow = PaintBoardPattern("arrow", kHelpCell);
  for (int step = 0; step < 3; ++step) {
    const double left = gap + step * (kHelpCell + gap);
    DrawHelpCell(Help, left, top, {7, 2 - step, 0, false});
    if (step < 2)
      Help.Draw(arrow, left + kHelpCell + (gap - arrow.Width()) / 2,
                top + (kHelpCell - arrow.Height()) / 2.0);
  }
}

// A tutorial's picture, help1 to help5: the swap that makes a line of three; golden cells under
// that line; the two-layer cell breaking in two steps; a gem held by the blue and by the stronger
// olive force field in that line.
Canvas PaintHelp(int Number) {
  Canvas help(kHelpWidth, kHelpHeight);
  cairo_t* cr = help.Cr();
  RoundedRect(cr, 0, 0, kHelpWidth, kHelpHeight, 10);
  FillLinear(cr, 0, 0, 0, kHelpHeight, {{0, Hex(0x2A3550)}, {1, Hex(0x141A2C)}});
  cairo_new_path(cr);
  switch (Number) {
    case 1:
      DrawSwapBoard(help, {{}, {}, {}});
      break;
    case 2:
      DrawSwapBoard(help, {{0, 1}, {0, 1}, {}});
      break;
    case 3:
      DrawTwoLayerSteps(help);
      break;
    default:
      DrawSwapBoard(help, {{}, {0, 0, Number == 4 ? 1 : 2}, {}});
      break;
  }
  return help;
}

}  // namespace

const std::vector<std::string>& AchievementPatterns() {
  static const std::vector<std::string> names = {"power_of_elements",  "power_of_forest", "power_of_ocean",
                                                 "power_of_mind",      "path_to_castle",  "power_of_fire",
                                                 "power_of_mountains", "book_of_quorin",  "marduk_crystal"};
  return names;
}

Atlas HudAtlas() {
  Atlas atlas;
  atlas.Add("gui", PaintBar());
  for (const Element& e : Elements) {
    atlas.Add(e.Name, PaintGauge(e));
    atlas.Add(std::string(e.Name) + "_glow", PaintGlow(64, e.Colour));
  }
  atlas.Add("locked", PaintLock());
  atlas.Add("timed_hud", PaintTimedHud());
  atlas.Add("timed_bar", PaintTimedBar());
  atlas.Add("map-point", PaintOrb(24, palette::Gold));
  atlas.Add("map-head", PaintMapHead(56));
  atlas.Add("cursor", PaintPointer(32));
  atlas.Add("panel_hint", PaintPanelOf(290, 120));
  atlas.Add("panel_tutorial", PaintPanelOf(340, 140));
  atlas.Add("panel_popup", PaintPanelOf(440, 130));
  atlas.Add("panel_help", PaintPanelOf(520, 300));
  return atlas;
}

Atlas AchievementsAtlas() {
  Atlas atlas;
  for (size_t i = 0; i < AchievementPatterns().size(); ++i)
    atlas.Add(AchievementPatterns()[i], PaintEmblem(int(i)));
  return atlas;
}

Atlas HelpAtlas() {
  Atlas atlas;
  for (int n = 1; n <= 5; ++n) atlas.Add("help" + std::to_string(n), PaintHelp(n));
  return atlas;
}

void WriteHudImages(const std::string& ImagesFolder) {
  std::filesystem::create_directories(ImagesFolder);
  const std::string folder = (std::filesystem::path(ImagesFolder) / "").string();
  HudAtlas().Save(folder + "hud.png");
  AchievementsAtlas().Save(folder + "achievements.png");
  HelpAtlas().Save(folder + "help.png");
}

}  // namespace art

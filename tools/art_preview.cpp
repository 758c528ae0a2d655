// Paints a sheet of the game's art pieces into one PNG, to look at while drawing them:
//   art_preview <file.png>
#include <cstdio>
#include <exception>

#include "platform/png_writer.h"
#include "tools/lib/art_canvas.h"
#include "tools/lib/art_gems.h"
#include "tools/lib/art_scenery.h"
#include "tools/lib/art_widgets.h"

// Any exception while painting or saving is caught below and ends the program with status 1. A
// missing argument gives 2.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: art_preview <file.png>\n");
    return 2;
  }
  try {
    art::Canvas sheet(900, 300);
    cairo_rectangle(sheet.Cr(), 0, 0, 900, 300);
    art::FillLinear(sheet.Cr(), 0, 0, 0, 300, {{0, art::palette::Dusk}, {1, art::palette::Night}});
    // Clears the rectangle that was just filled, so the next drawing starts from an empty path.
    cairo_new_path(sheet.Cr());
    // Gems sit 108 pixels apart. The 96-pixel gem goes at x = 10 + (n-1)*108 with a shadow, and
    // the 48-pixel gem 24 pixels further in, which centres it below (10 and 34 for n = 1).
    for (int n = 1; n <= 8; ++n) {
      const art::Canvas gem = art::PaintGem(art::TokenGem(n), 96);
      art::WithShadow(sheet, gem, 10 + (n - 1) * 108, 20, 3, 5, 6, 0.6);
      const art::Canvas small = art::PaintGem(art::TokenGem(n), 48);
      sheet.Draw(small, 34 + (n - 1) * 108, 140);
    }
    art::TextStyle title;
    title.Size = 56;
    title.Gradient = {{0, art::Hex(0xFFF4C0)}, {0.5, art::palette::Gold}, {1, art::palette::GoldDark}};
    title.Outline = art::Hex(0x2A1606);
    title.OutlineWidth = 3;
    title.ShadowAlpha = 0.7;
    // x = 450 is the middle of the 900-pixel sheet.
    art::Text(sheet, "Quorin - Velkaris", 450, 270, art::Align::Centre, title);
    // Six scenes fill the top 720 rows. The sheet goes beneath them at x = 190, which centres 900
    // pixels in 1280.
    art::Canvas page(1280, 720 + 300);
    page.Draw(sheet, 190, 720);
    const art::Scenery scenes[] = {art::DuskValley(1), art::NightCastle(2), art::MorningLake(3),
                                   art::EmberPeaks(4), art::ForestDawn(5),  art::NightCastle(6)};
    for (int i = 0; i < 6; ++i) {
      const art::Canvas scene = art::PaintScenery(1280, 720, scenes[i]);
      cairo_save(page.Cr());
      // Scaling by a third across and a half down shrinks each 1280x720 scene to about 427x360. So
      // i % 3 picks the column and i / 3 the row, and i = 4 lands at (426.7, 360). Save and
      // restore keep this transform away from later drawing.
      cairo_translate(page.Cr(), (i % 3) * 1280 / 3.0, (i / 3) * 360.0);
      cairo_scale(page.Cr(), 1 / 3.0, 0.5);
      cairo_set_source_surface(page.Cr(), scene.Surface(), 0, 0);
      cairo_paint(page.Cr());
      cairo_restore(page.Cr());
    }
    // Interface pieces over a background.
    art::Canvas widgets(1280, 400);
    // Drawn 200 pixels up, the 720-pixel scene shows its rows 200 to 600 in this 400-pixel strip.
    widgets.Draw(art::PaintScenery(1280, 720, art::NightCastle(9)), 0, -200);
    using art::WidgetState;
    widgets.Draw(art::PaintPanel(420, 300, art::PanelKind::Parchment, 36), 30, 40);
    widgets.Draw(art::PaintPanel(300, 220, art::PanelKind::NightStone, 32), 480, 40);
    widgets.Draw(art::PaintPanel(220, 160, art::PanelKind::Glass, 28), 480, 280 - 20);
    const WidgetState states[] = {WidgetState::Normal, WidgetState::Hover, WidgetState::Pressed,
                                  WidgetState::Disabled, WidgetState::Checked};
    // Buttons take the first four states, while the check boxes and radios below take all five.
    for (int i = 0; i < 4; ++i) {
      widgets.Draw(art::PaintButton(180, 54, states[i], art::Hex(0x2E5AA8)), 60, 70 + i * 62);
      art::TextStyle caption;
      caption.Font = "NimbusSansNarrow-Bold.otf";
      caption.Size = 26;
      caption.Outline = art::Hex(0x101030);
      caption.OutlineWidth = 2;
      art::Text(widgets, "Play", 150, 106 + i * 62, art::Align::Centre, caption);
    }
    for (int i = 0; i < 5; ++i) {
      widgets.Draw(art::PaintCheckBox(40, states[i]), 270, 70 + i * 48);
      widgets.Draw(art::PaintRadio(40, states[i]), 320, 70 + i * 48);
    }
    widgets.Draw(art::PaintSliderTrack(240, 30, WidgetState::Normal), 510, 80);
    widgets.Draw(art::PaintSliderKnob(34, WidgetState::Normal), 600, 78);
    widgets.Draw(art::PaintField(240, 36, WidgetState::Hover), 510, 125);
    widgets.Draw(art::PaintListRow(240, 30, true), 510, 170);
    widgets.Draw(art::PaintListRow(240, 30, false), 510, 202);
    widgets.Draw(art::PaintBarFrame(300, 30), 800, 60);
    widgets.Draw(art::PaintBarFill(200, 22, art::palette::Forest), 805, 64);
    const art::Rgba orbs[] = {art::palette::Forest, art::palette::Fire, art::palette::Ocean,
                              art::palette::Sun};
    for (int i = 0; i < 4; ++i) {
      // The glow is added onto what lies beneath it, so it brightens. Each 60-pixel orb goes 15
      // pixels in, centring it in its 90-pixel glow.
      widgets.Draw(art::PaintGlow(90, orbs[i]), 790 + i * 100, 100, 1, CAIRO_OPERATOR_ADD);
      widgets.Draw(art::PaintOrb(60, orbs[i]), 805 + i * 100, 115);
    }
    const art::Icon icons[] = {art::Icon::Close,      art::Icon::Gear,      art::Icon::Music,
                               art::Icon::Speaker,    art::Icon::Heart,     art::Icon::Clock,
                               art::Icon::Star,       art::Icon::Lock,      art::Icon::Eye,
                               art::Icon::ArrowRight, art::Icon::ArrowLeft, art::Icon::Check};
    // The icons form two rows of six, 50 pixels apart.
    for (int i = 0; i < 12; ++i)
      widgets.Draw(art::PaintIcon(icons[i], 40, art::palette::Gold), 790 + (i % 6) * 50, 200 + (i / 6) * 50);
    widgets.Draw(art::PaintPointer(40), 1150, 200);
    // The page's 1020 rows sit above the widgets' 400.
    art::Canvas all(1280, 1020 + 400);
    all.Draw(page, 0, 0);
    all.Draw(widgets, 0, 1020);
    const tools::SamplePicture picture = all.Picture();
    // The row stride is four bytes per pixel, 5120 for a width of 1280. A failed save throws into
    // the handler below.
    if (!platform::SavePngRgba(argv[1], uint32_t(picture.width), uint32_t(picture.height),
                               picture.rgba.data(), size_t(picture.width) * 4))
      throw std::runtime_error("cannot write the sheet");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "art_preview: %s\n", error.what());
    return 1;
  }
  return 0;
}

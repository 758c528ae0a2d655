// Paints a sheet of the game's art pieces into one PNG, to look at while drawing them:
//   art_preview <file.png>
#include <cstdio>
#include <exception>

#include "platform/png_writer.h"
#include "tools/lib/art_canvas.h"
#include "tools/lib/art_gems.h"
#include "tools/lib/art_scenery.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: art_preview <file.png>\n");
    return 2;
  }
  try {
    art::Canvas sheet(900, 300);
    cairo_rectangle(sheet.Cr(), 0, 0, 900, 300);
    art::FillLinear(sheet.Cr(), 0, 0, 0, 300, {{0, art::palette::Dusk}, {1, art::palette::Night}});
    cairo_new_path(sheet.Cr());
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
    art::Text(sheet, "Quorin - Velkaris", 450, 270, art::Align::Centre, title);
    art::Canvas page(1280, 720 + 300);
    page.Draw(sheet, 190, 720);
    const art::Scenery scenes[] = {art::DuskValley(1), art::NightCastle(2), art::MorningLake(3),
                                   art::EmberPeaks(4), art::ForestDawn(5),  art::NightCastle(6)};
    for (int i = 0; i < 6; ++i) {
      const art::Canvas scene = art::PaintScenery(1280, 720, scenes[i]);
      cairo_save(page.Cr());
      cairo_translate(page.Cr(), (i % 3) * 1280 / 3.0, (i / 3) * 360.0);
      cairo_scale(page.Cr(), 1 / 3.0, 0.5);
      cairo_set_source_surface(page.Cr(), scene.Surface(), 0, 0);
      cairo_paint(page.Cr());
      cairo_restore(page.Cr());
    }
    const tools::SamplePicture picture = page.Picture();
    if (!platform::SavePngRgba(argv[1], uint32_t(picture.width), uint32_t(picture.height),
                               picture.rgba.data(), size_t(picture.width) * 4))
      throw std::runtime_error("cannot write the sheet");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "art_preview: %s\n", error.what());
    return 1;
  }
  return 0;
}

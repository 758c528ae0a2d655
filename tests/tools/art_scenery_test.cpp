// The painted landscapes and the grain of paper and stone are the same picture for the same seed
// however often they are painted, and another seed paints another: the game's backgrounds and
// panels are written from fixed seeds at build time.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tools/lib/art_scenery.h"

namespace {

struct Preset {
  const char* name;
  art::Scenery (*make)(uint64_t Seed);
};

std::vector<uint8_t> Landscape(const Preset& P, uint64_t Seed) {
  return art::PaintScenery(256, 144, P.make(Seed)).Picture().rgba;
}

std::vector<uint8_t> Grained(uint64_t Seed) {
  art::Canvas canvas(120, 80);
  cairo_rectangle(canvas.Cr(), 0, 0, 120, 80);
  art::SetColour(canvas.Cr(), art::Hex(0x808080));
  cairo_fill(canvas.Cr());
  art::Random rng(Seed);
  art::Grain(canvas, rng, 0.8);
  return canvas.Picture().rgba;
}

TEST(ArtScenery, TheSameSeedPaintsTheSamePictureAndAnotherSeedAnother) {
  for (const Preset& preset : {Preset{"DuskValley", art::DuskValley}, Preset{"NightCastle", art::NightCastle},
                               Preset{"MorningLake", art::MorningLake}, Preset{"EmberPeaks", art::EmberPeaks},
                               Preset{"ForestDawn", art::ForestDawn}}) {
    SCOPED_TRACE(preset.name);
    const std::vector<uint8_t> first = Landscape(preset, 3);
    EXPECT_TRUE(first == Landscape(preset, 3)) << "painted again";
    EXPECT_FALSE(first == Landscape(preset, 4)) << "another seed";
  }
  EXPECT_TRUE(Grained(5) == Grained(5)) << "grain painted again";
  EXPECT_FALSE(Grained(5) == Grained(6)) << "grain of another seed";
}

}  // namespace

// The seeded random player (tools/lib/random_player.h) plays the whole game over a few fixed seeds
// and over the seeds kept in random_player_seeds.txt, each of which once found a fault: no game
// ends in one. scripts/random-play plays it for longer with new seeds.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/temp_dir.h"
#include "tools/lib/random_player.h"

namespace {

struct Seed {
  uint64_t seed;
  int frames;
};

// Within the CI's budget: a timed game whose clocks run out, through the pause menu and the
// options, until the game over and back to the menu.
const Seed kFixedSeeds[] = {{7, 5000}};

std::vector<Seed> KeptSeeds() {
  std::ifstream file(std::string(QUORIN_SOURCE_DIR) + "/tests/game/random_player_seeds.txt");
  std::vector<Seed> seeds;
  for (std::string line; std::getline(file, line);) {
    std::istringstream fields(line.substr(0, line.find('#')));
    Seed seed{};
    if (fields >> seed.seed >> seed.frames) seeds.push_back(seed);
  }
  return seeds;
}

TEST(RandomPlayer, FixedAndKeptSeedsPlayWithoutAFault) {
  const std::vector<Seed> kept = KeptSeeds();
  EXPECT_FALSE(kept.empty()) << "the list of kept seeds is read";
  testing_support::TempDir dir;
  random_play::WriteData(dir.path() + "program");
  std::vector<Seed> seeds(std::begin(kFixedSeeds), std::end(kFixedSeeds));
  seeds.insert(seeds.end(), kept.begin(), kept.end());
  for (const Seed& seed : seeds) {
    random_play::Options options;
    options.Seed = seed.seed;
    options.Frames = seed.frames;
    options.ProgramFolder = dir.path() + "program";
    options.HomeFolder = dir.path() + "home-" + std::to_string(seed.seed);
    const random_play::Report report = random_play::Play(options);
    EXPECT_FALSE(report.Fault) << random_play::Details(report);
    EXPECT_EQ(report.Frames, seed.frames) << random_play::Summary(report);
  }
}

}  // namespace

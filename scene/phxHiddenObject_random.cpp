/*
 * Keeps one Mersenne Twister for the scene engine, seeded with its standard default 5489 until
 * SceneRandomize reseeds it; both draws take from it.
 */
#include "scene/phxHiddenObject_random.h"

#include <random>

namespace phxHiddenObject {

namespace {
std::mt19937& Generator() {
  static std::mt19937 generator(5489u);
  return generator;
}
}  // namespace

void SceneRandomize(uint32_t Seed) { Generator().seed(Seed); }

int32_t SceneRandom(int32_t Range) {
  // This also keeps the distribution from getting an empty range.
  if (Range <= 0) return 0;
  return std::uniform_int_distribution<int32_t>(0, Range - 1)(Generator());
}

float SceneRandomFloat() {
  float value = std::uniform_real_distribution<float>(0.0f, 1.0f)(Generator());
  // Maps an edge result of 1 to 0, keeping the answer below 1.
  return value < 1.0f ? value : 0.0f;
}

}  // namespace phxHiddenObject

#pragma once
// The scene engine's random numbers (window slide directions, shakes, behaviours that come and
// go). One generator for the whole scene engine; the program seeds it at start-up.
#include <cstdint>

namespace phxHiddenObject {

void SceneRandomize(uint32_t Seed);
// An integer in 0..Range-1 (0 when Range is not above 0).
int32_t SceneRandom(int32_t Range);
// A number in [0, 1).
float SceneRandomFloat();

}  // namespace phxHiddenObject

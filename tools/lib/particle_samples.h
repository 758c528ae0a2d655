#pragma once
// Sample particle effects written through the library's own effect writer: the effects the game
// loads at start-up, built from a small table of looks (burst or stream, colours, speed, size).
#include <string>
#include <vector>

#include "DevuredLib/phxParticle.h"

namespace tools {

// The file names (without ".phxpar") of the effects the game loads, in its loading order.
const std::vector<std::string>& GameParticleEffectNames();

// The sample effect of that name (a default effect for an unknown name), named as the file.
void BuildSampleEffect(const std::string& Name, phxParticle::TPHXParticleEffect& Effect);

// Writes every sample effect into Folder (which must exist) as <name>.phxpar; false on the
// first file that cannot be written.
bool WriteSampleEffects(const std::string& Folder);

}  // namespace tools

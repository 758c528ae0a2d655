// "PHXPAR" on any bytes: the effect is read into a manager, started (its quota becomes the
// system's capacity) and simulated for a few frames.
#include "DevuredLib/phxParticle.h"
#include "fuzz/fuzz_support.h"

// The random table is filled once (filling it costs far more than a run); each input starts from
// its first entry, so that every run of an input draws the same numbers.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  phxParticle::TPHXParticleRandom::Initialize(77);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace phxParticle;
  TPHXParticleRandom::SetIndex(0);
  TPHXParticleManager manager(nullptr, 2);
  TPHXParticleEffect* effect = manager.GetEffects()->Add();
  if (!fuzz_support::ReadsStream(Data, Size, [&](phxStreams::TStream& s) { effect->LoadFromStream(s); }))
    return 0;
  TPHXParticleSystem* system = nullptr;
  // A shape the system cannot draw refuses to start with the system's error, as a bad file does.
  bool started = false;
  if (!fuzz_support::Reads([&] { started = manager.AddSystem(effect, system); }) || !started) return 0;
  system->SetPosition({10, 20, 0});
  for (int frame = 0; frame < 6; ++frame) {
    system->SetPosition({10.0f + frame * 4, 20, 0});
    manager.Update(0.1f);
  }
  return 0;
}

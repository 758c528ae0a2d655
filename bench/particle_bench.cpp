// One update of a particle system whose quota is full, with half of its particles expiring.
#include <benchmark/benchmark.h>

#include "DevuredLib/phxParticle.h"

namespace {

using namespace phxParticle;

void BM_UpdateWithHalfExpiring(benchmark::State& state) {
  const auto quota = static_cast<int32_t>(state.range(0));
  TPHXParticleManager manager(nullptr, 1);
  manager.GetEffects()->Add("Spark")->SetQuota(quota);
  TPHXParticleSystem* system = nullptr;
  manager.AddSystem("spark", system);
  system->setActive(false);
  TPHXParticleList& particles = system->GetParticles();
  for (auto _ : state) {
    // The refill runs outside the timing, so each timed Update starts again from a full quota.
    state.PauseTiming();
    particles.Clear();
    const int32_t first = particles.Alloc(quota);
    for (int32_t i = 0; i < quota; ++i) {
      particles[first + i] = TPHXParticle{};
      // Even indices get a short life and odd ones a long one, so half of the quota is meant to
      // expire; with 1024, that is 512 of each.
      particles[first + i].Life = i % 2 == 0 ? 0.01f : 10.0f;
    }
    state.ResumeTiming();
    system->Update(0.1f);
  }
}
// Runs at quotas of 1024 and 65536, reported in milliseconds.
BENCHMARK(BM_UpdateWithHalfExpiring)->Arg(1024)->Arg(65536)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

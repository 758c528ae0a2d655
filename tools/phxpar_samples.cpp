// Writes the sample particle effects: phxpar_samples <out folder>
#include <cstdio>

#include "tools/lib/particle_samples.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: phxpar_samples <out folder>\n");
    return 2;
  }
  if (!tools::WriteSampleEffects(argv[1])) {
    std::fprintf(stderr, "phxpar_samples: cannot write into %s\n", argv[1]);
    return 1;
  }
  // The count comes from the list of effect names, not from the files that were written.
  std::printf("%zu effects written to %s\n", tools::GameParticleEffectNames().size(), argv[1]);
  return 0;
}

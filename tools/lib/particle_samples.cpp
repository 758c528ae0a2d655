/*
 * Builds sample particle effects from a table of looks and writes them as files. Each row of
 * kLooks becomes an effect through ApplyLook, which starts from defaults and then applies settings
 * shared by every look and settings for its kind. GameParticleEffectNames lists the table's names
 * in table order. BuildSampleEffect looks a name up in the same table, and WriteSampleEffects
 * writes each listed effect as <name>.phxpar.
 */
#include "tools/lib/particle_samples.h"

#include <exception>

namespace tools {

using namespace phxParticle;

namespace {

// Burst emits its particles once, Stream emits one particle every 0.03 s, and Fire emits two every
// 0.02 s, rising from a short line.
enum class Kind { Burst, Stream, Fire };

struct SampleLook {
  const char* name;
  Kind kind;
  TColor4f inner;  // colour at birth
  TColor4f outer;  // colour the particle fades into
  float speed;
  float size;
  const char* texture;
};

// The picture of the pieces that break off locked tokens, cages, rocks and roots.
constexpr const char* kShards = "particulasquebrando";

// Row order is the order GameParticleEffectNames returns, and each name is also the file name; a
// lookup takes the first row with a matching name.
const SampleLook kLooks[] = {
    {"box", Kind::Burst, {0.80f, 0.60f, 0.35f, 1}, {0.45f, 0.30f, 0.15f, 1}, 140, 18, "particlesexplode"},
    {"specialhint", Kind::Stream, {1, 1, 0.7f, 1}, {1, 0.8f, 0.2f, 1}, 25, 24, "particles"},
    {"mapexplode", Kind::Burst, {1, 0.9f, 0.5f, 1}, {1, 0.4f, 0.1f, 1}, 180, 20, "particles"},
    {"blue", Kind::Stream, {0.4f, 0.6f, 1, 1}, {0.1f, 0.2f, 1, 1}, 15, 20, "particles"},
    {"red", Kind::Stream, {1, 0.4f, 0.4f, 1}, {1, 0.1f, 0.1f, 1}, 15, 20, "particles"},
    {"green", Kind::Stream, {0.5f, 1, 0.5f, 1}, {0.1f, 0.8f, 0.1f, 1}, 15, 20, "particles"},
    {"yellow", Kind::Stream, {1, 1, 0.5f, 1}, {1, 0.8f, 0.1f, 1}, 15, 20, "particles"},
    {"blueunlock", Kind::Burst, {0.5f, 0.7f, 1, 1}, {0.1f, 0.2f, 1, 1}, 120, 16, "particles"},
    {"redunlock", Kind::Burst, {1, 0.5f, 0.5f, 1}, {1, 0.1f, 0.1f, 1}, 120, 16, "particles"},
    {"greenunlock", Kind::Burst, {0.6f, 1, 0.6f, 1}, {0.1f, 0.8f, 0.1f, 1}, 120, 16, "particles"},
    {"yellowunlock", Kind::Burst, {1, 1, 0.6f, 1}, {1, 0.8f, 0.1f, 1}, 120, 16, "particles"},
    {"blueforce", Kind::Stream, {0.4f, 0.7f, 1, 1}, {0.2f, 0.3f, 1, 1}, 40, 28, "particles"},
    {"orangeforce", Kind::Stream, {1, 0.7f, 0.3f, 1}, {1, 0.4f, 0.1f, 1}, 40, 28, "particles"},
    {"greenuse", Kind::Stream, {0.6f, 1, 0.6f, 1}, {0.2f, 0.9f, 0.2f, 1}, 30, 22, "particles"},
    {"reduse", Kind::Stream, {1, 0.6f, 0.6f, 1}, {1, 0.2f, 0.2f, 1}, 30, 22, "particles"},
    {"yellowuse", Kind::Stream, {1, 1, 0.6f, 1}, {1, 0.8f, 0.2f, 1}, 30, 22, "particles"},
    {"blueuse", Kind::Stream, {0.6f, 0.8f, 1, 1}, {0.2f, 0.4f, 1, 1}, 30, 22, "particles"},
    {"mainmenuleft", Kind::Fire, {1, 0.8f, 0.4f, 1}, {0.8f, 0.2f, 0.05f, 1}, 50, 32, "particles"},
    {"mainmenufire", Kind::Fire, {1, 0.85f, 0.5f, 1}, {0.9f, 0.25f, 0.05f, 1}, 60, 40, "particles"},
    {"token_explode", Kind::Burst, {1, 1, 0.9f, 1}, {1, 0.7f, 0.3f, 1}, 160, 14, "particles"},
    {"SmokeExplode", Kind::Burst, {0.7f, 0.7f, 0.7f, 1}, {0.3f, 0.3f, 0.3f, 1}, 90, 30, "particles"},
    {"bombparticle", Kind::Fire, {1, 0.9f, 0.5f, 1}, {1, 0.3f, 0.05f, 1}, 40, 10, "particles"},
    {"rock_quebrando", Kind::Burst, {0.6f, 0.6f, 0.6f, 1}, {0.35f, 0.3f, 0.25f, 1}, 150, 16, kShards},
    {"cage_quebrando_1", Kind::Burst, {0.9f, 0.9f, 0.8f, 1}, {0.6f, 0.55f, 0.4f, 1}, 140, 14, kShards},
    {"cage_quebrando_2", Kind::Burst, {0.8f, 0.75f, 0.6f, 1}, {0.5f, 0.45f, 0.3f, 1}, 160, 12, kShards},
    {"ice_quebrando", Kind::Burst, {0.8f, 0.95f, 1, 1}, {0.4f, 0.7f, 1, 1}, 150, 14, kShards},
    {"root_quebrando_1", Kind::Burst, {0.6f, 0.45f, 0.25f, 1}, {0.35f, 0.25f, 0.1f, 1}, 130, 14, kShards},
    {"root_quebrando_2", Kind::Burst, {0.5f, 0.8f, 0.4f, 1}, {0.25f, 0.5f, 0.15f, 1}, 130, 12, kShards},
};

void ApplyLook(const SampleLook& Look, TPHXParticleEffect& Effect) {
  // Loading defaults first means nothing set on the effect earlier survives.
  Effect.LoadDefaults();
  Effect.SetName(Look.name);
  Effect.SetTextureName(Look.texture);
  Effect.SetBlending(bmAdd);
  Effect.SetShape(psAlignZRotated);
  Effect.SetColor({Look.inner, Look.inner});
  // Sizes range from 0.75 to 1.25 times the look's size (size 20 gives 15 to 25), and speeds from
  // half the look's speed up to its full value.
  Effect.SetSize(ParticleParameter1f(Look.size * 0.75f, Look.size * 1.25f));
  Effect.SetVelocity(ParticleParameter1f(Look.speed * 0.5f, Look.speed));
  Effect.SetSpin(ParticleParameter1f(-90, 90));

  TPHXGraphKeyList4c& colour = Effect.GetGraphs().GetColor().GetKeys();
  colour.Clear();
  colour.Add(0, clrWhite);
  // The end key is outer divided by inner, channel by channel: box's red is 0.45 / 0.80 = 0.5625.
  // Every inner channel in the table is non-zero, which this division needs.
  colour.Add(1, TColor4f{Look.outer.Red / Look.inner.Red, Look.outer.Green / Look.inner.Green,
                         Look.outer.Blue / Look.inner.Blue, 1});
  TPHXGraphKeyList1f& scale = Effect.GetGraphs().GetScale().GetKeys();
  scale.Clear();

  switch (Look.kind) {
    case Kind::Burst:
      // Twenty-four particles in a single emission, within the burst quota of 32 set below.
      Effect.SetEmissionCount(24);
      Effect.SetEmissionRepeats(1);
      Effect.SetLife(ParticleParameter1f(0.5f, 0.9f));
      Effect.SetAcceleration({0, 120, 0});
      scale.Add(0, 1.0f);
      scale.Add(1, 0.3f);
      break;
    case Kind::Stream:
      Effect.SetEmissionDelay(0.03f);
      Effect.SetEmissionCount(1);
      Effect.SetLife(ParticleParameter1f(0.4f, 0.8f));
      scale.Add(0, 1.0f);
      scale.Add(1, 0.2f);
      break;
    case Kind::Fire:
      Effect.SetEmissionDelay(0.02f);
      Effect.SetEmissionCount(2);
      Effect.SetLife(ParticleParameter1f(0.6f, 1.2f));
      Effect.SetDirection({0, -1, 0});
      Effect.SetSpread(ParticleParameter1f(15, 25));
      Effect.SetGrowth(ParticleParameter1f(-10, -4));
      // Eight emission points spread along a line from x -20 to x 20.
      Effect.GetEmissionPoints().CreateLine(8, {-20, 0, 0}, {20, 0, 0});
      scale.Add(0, 0.6f);
      scale.Add(0.3f, 1.0f);
      scale.Add(1, 0.4f);
      break;
  }
  // Bursts get a quota of 32 and the continuous kinds 120; Initialize then runs after every
  // setting has been made.
  Effect.SetQuota(Look.kind == Kind::Burst ? 32 : 120);
  Effect.Initialize();
}

}  // namespace

const std::vector<std::string>& GameParticleEffectNames() {
  // The list is built once, on the first call, and the returned reference stays valid for the
  // program's lifetime.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const SampleLook& look : kLooks) list.emplace_back(look.name);
    return list;
  }();
  return names;
}

void BuildSampleEffect(const std::string& Name, TPHXParticleEffect& Effect) {
  for (const SampleLook& look : kLooks) {
    if (Name == look.name) {
      ApplyLook(look, Effect);
      return;
    }
  }
  // An unknown name gets a default effect that carries the requested name.
  Effect.LoadDefaults();
  Effect.SetName(Name);
}

bool WriteSampleEffects(const std::string& Folder) {
  std::string folder = Folder;
  // A '/' is appended unless the folder is empty or already ends in one; an empty folder gives
  // bare file names.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  for (const std::string& name : GameParticleEffectNames()) {
    TPHXParticleEffect effect;
    BuildSampleEffect(name, effect);
    try {
      effect.SaveToFile(folder + name + ".phxpar");
    } catch (const std::exception&) {
      // Only std::exception is caught; files written before the failure stay on disk.
      return false;
    }
  }
  return true;
}

}  // namespace tools

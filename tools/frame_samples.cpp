// Runs the engine on a sample scene and presents its frames:
//   frame_samples <work folder> [drawing | particles]
// drawing (the default): pictures from each image reader, primitives, a deformed grid and wrapped
// text, written into the work folder, loaded through the engine and drawn for a few frames.
// particles: sample particle effects written into the work folder, read back and run from a
// fixed seed with a fixed time step for a second.
// With TESSARY_CAPTURE naming a folder, every presented frame lands there as a PNG (without a
// display, or with TESSARY_VIDEO=headless, the frames are drawn headless).
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/phxParticle.h"
#include "engine/zgl_fx.h"
#include "engine/zgl_main.h"
#include "engine/zgl_primitives_2d.h"
#include "engine/zgl_startup.h"
#include "engine/zgl_textures.h"
#include "platform/png_writer.h"
#include "tools/lib/drawing_steps.h"
#include "tools/lib/frame_scene.h"
#include "tools/lib/particle_samples.h"

namespace {

std::string folder;
bool loaded = false;
int framesDrawn = 0;

// ---- the drawing scene ----

constexpr int kDrawingFrames = 2;
tools::FrameScene scene;

void LoadDrawing() { loaded = tools::LoadScene(folder, scene); }

void DrawDrawing() {
  tools::DrawScene(scene);
  if (++framesDrawn >= kDrawingFrames) zgl::zgl_Exit();
}

void ExitDrawing() { tools::FreeScene(scene); }

// ---- the particle scene ----

constexpr int kParticleFrames = 60;
constexpr float kFrameTime = 1.0f / 60;
constexpr uint32_t kParticleSeed = 20260101;
constexpr int kGlowSize = 32;
// Effects run at once: a fire along the bottom, a stream circling the centre and bursts.
const char* const kFireEffect = "mainmenufire";
const char* const kStreamEffect = "blue";
const char* const kBurstEffects[2] = {"mapexplode", "greenunlock"};

std::unique_ptr<phxParticle::TPHXParticleManager> particles;
zgl::zglPTexture glow = nullptr;
phxParticle::TPHXParticleSystem* stream = nullptr;

// A white disc whose alpha falls from the centre to the rim.
bool WriteGlow(const std::string& fileName) {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < kGlowSize; ++y) {
    for (int x = 0; x < kGlowSize; ++x) {
      const float dx = (x + 0.5f) / kGlowSize * 2 - 1, dy = (y + 0.5f) / kGlowSize * 2 - 1;
      const float falloff = std::max(0.0f, 1 - std::sqrt(dx * dx + dy * dy));
      rgba.insert(rgba.end(), {255, 255, 255, static_cast<uint8_t>(255 * falloff * falloff)});
    }
  }
  return platform::SavePngRgba(fileName, kGlowSize, kGlowSize, rgba.data(), size_t{kGlowSize} * 4);
}

bool WriteParticleFiles() { return tools::WriteSampleEffects(folder) && WriteGlow(folder + "glow.png"); }

// Starts a system of the effect at the place, drawing with the glow.
phxParticle::TPHXParticleSystem* StartEffect(const std::string& name, float x, float y) {
  phxParticle::TPHXParticleSystem* system = nullptr;
  if (!particles->AddSystem(name, system)) return nullptr;
  system->SetTexture(glow);
  system->SetPosition({x, y, 0});
  return system;
}

void LoadParticles() {
  phxParticle::TPHXParticleRandom::Initialize(kParticleSeed);
  glow = zgl::tex_LoadFromFile(folder + "glow.png");
  particles = std::make_unique<phxParticle::TPHXParticleManager>(nullptr, 16);
  try {
    for (const std::string& name : {std::string(kFireEffect), std::string(kStreamEffect),
                                    std::string(kBurstEffects[0]), std::string(kBurstEffects[1])})
      particles->GetEffects()->Add(name)->LoadFromFile(folder + name + ".phxpar");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "frame_samples: %s\n", e.what());
    return;
  }
  loaded = glow != zgl::managerZeroTexture && StartEffect(kFireEffect, 160, 220) &&
           (stream = StartEffect(kStreamEffect, 160, 60)) != nullptr;
}

void DrawParticles() {
  if (!loaded) {
    zgl::zgl_Exit();
    return;
  }
  // The stream circles the centre; bursts go off at two moments.
  const float turn = 2 * 3.14159265f * framesDrawn / kParticleFrames;
  stream->SetPosition({160 + 90 * std::sin(turn), 110 - 60 * std::cos(turn), 0});
  if (framesDrawn == 10) StartEffect(kBurstEffects[0], 80, 90);
  if (framesDrawn == 35) StartEffect(kBurstEffects[1], 240, 100);
  particles->Update(kFrameTime);
  zgl::pr2d_Rect(0, 0, tools::kSceneWidth, tools::kSceneHeight, 0x101020, 255, zgl::PR2D_FILL);
  particles->Render();
  if (++framesDrawn >= kParticleFrames) zgl::zgl_Exit();
}

void ExitParticles() {
  particles.reset();
  zgl::tex_Del(glow);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 3 ? argv[2] : "drawing";
  if (argc < 2 || argc > 3 || (mode != "drawing" && mode != "particles")) {
    std::fprintf(stderr, "usage: frame_samples <work folder> [drawing | particles]\n");
    return 2;
  }
  folder = argv[1];
  if (folder.back() != '/') folder += '/';
  const bool drawing = mode == "drawing";
  if (!(drawing ? tools::WriteSceneFiles(folder) : WriteParticleFiles())) {
    std::fprintf(stderr, "frame_samples: cannot write the scene's files into %s\n", folder.c_str());
    return 1;
  }
  zgl::zgl_StartUp(tools::DrawingSteps());
  tools::RunDrawing(tools::kSceneWidth, tools::kSceneHeight, drawing ? LoadDrawing : LoadParticles,
                    drawing ? DrawDrawing : DrawParticles, drawing ? ExitDrawing : ExitParticles);
  if (!loaded) {
    std::fprintf(stderr, "frame_samples: the scene did not load\n");
    return 1;
  }
  std::printf("%d frames drawn\n", framesDrawn);
  return 0;
}

// Draws the map screen's scene in small through the scene engine and presents its frames:
//   map_frame <work folder> [level]
// The program writes a data folder into the work folder (the map's painted background, the hud
// picture with its point and head patterns, the particle pictures and effects, and the map's GUI
// project), loads the project into an extended GUI engine, stands the path image on the level's
// key and lets the particle layer burn there (the fire effect), drawing the level points over it
// as the map screen does. With TESSARY_CAPTURE naming a folder, every presented frame lands there
// as a PNG (TESSARY_VIDEO=headless runs the program without a display).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxImage.h"
#include "DevuredLib/phxLibrary.h"
#include "DevuredLib/phxParticle.h"
#include "engine/zgl_file.h"
#include "engine/zgl_main.h"
#include "platform/png_writer.h"
#include "scene/phxHiddenObject_container.h"
#include "scene/phxHiddenObject_engine.h"
#include "scene/phxHiddenObject_game.h"
#include "scene/phxHiddenObject_pathimage.h"
#include "tools/lib/art_canvas.h"
#include "tools/lib/art_scenery.h"
#include "tools/lib/drawing_steps.h"
#include "tools/lib/image_samples.h"
#include "tools/lib/map_scene.h"
#include "tools/lib/particle_samples.h"

namespace {

using namespace phxHiddenObject;

constexpr int kFrames = 100;
constexpr float kFrameTime = 1.0f / 60;
constexpr uint32_t kParticleSeed = 20260101;
constexpr int kCell = 32;  // the particle picture's frame size

std::string data;
int level = 50;
tools::MapSceneArt art;
std::unique_ptr<phxImage::TPHXImageList> images;
std::unique_ptr<TPHXGuiEngineEX> engine;
std::unique_ptr<TPHXHiddenObjectGame> root;
phxImage::TPHXImage* hud = nullptr;
bool loaded = false;
int framesDrawn = 0;

// ---- the data folder ----

// Soft white discs, one per 32 x 32 frame, each a little smaller than the one before.
bool WriteParticlePicture(const std::string& FileName) {
  constexpr int size = kCell * 4;
  std::vector<uint8_t> rgba;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int frame = (y / kCell) * 4 + x / kCell;
      const float radius = 1.0f - frame * 0.03f;
      const float dx = ((x % kCell) + 0.5f) / kCell * 2 - 1, dy = ((y % kCell) + 0.5f) / kCell * 2 - 1;
      const float falloff = std::max(0.0f, 1 - std::sqrt(dx * dx + dy * dy) / radius);
      rgba.insert(rgba.end(), {255, 255, 255, static_cast<uint8_t>(255 * falloff * falloff)});
    }
  }
  return platform::SavePngRgba(FileName, size, size, rgba.data(), size_t{size} * 4);
}

bool WriteBackground(const std::string& FileName) {
  const art::Canvas canvas = art::PaintScenery(tools::kMapWidth, tools::kMapHeight, art::NightCastle(7));
  const tools::SamplePicture picture = canvas.Picture();
  return platform::SavePngRgba(FileName, picture.width, picture.height, picture.rgba.data(),
                               size_t(picture.width) * 4);
}

// The hud: a gold point for each level and the head that marks the player's level.
bool WriteHud(const std::string& FileName) {
  art::Canvas canvas(64, 32);
  cairo_t* cr = canvas.Cr();
  cairo_arc(cr, 12, 16, 8, 0, 2 * M_PI);
  art::FillRadial(cr, 10, 13, 9, {{0, art::Lighter(art::palette::Gold, 0.6)}, {1, art::palette::GoldDark}},
                  10, 13);
  cairo_new_path(cr);
  art::Star(cr, 48, 16, 5, 15, 7, -90);
  art::FillRadial(cr, 48, 16, 15, {{0, art::palette::White}, {1, art::palette::Fire}}, 46, 13);
  cairo_new_path(cr);
  const std::vector<tools::SamplePattern> patterns = {{"map-point", 0, 0, 24, 32, 0, 0},
                                                      {"map-head", 32, 0, 32, 32, 0, 0}};
  return tools::SavePhxImage(FileName, art.hud, canvas.Picture(), patterns);
}

bool WriteData(const std::string& Folder) {
  data = Folder + "data/";
  zgl::file_MakeDir(data);
  zgl::file_MakeDir(data + "gui");
  zgl::file_MakeDir(data + "images");
  zgl::file_MakeDir(data + "particles");
  art.effect = "mainmenufire";
  if (!tools::WriteSampleEffects(data + "particles") ||
      !WriteParticlePicture(data + "images/particles.png") ||
      !WriteBackground(data + "images/" + art.background + ".png") ||
      !WriteHud(data + "images/" + art.hud + ".phximg"))
    return false;
  try {
    tools::SaveMapProject(data + "gui/map.phxgui", art);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "map_frame: %s\n", e.what());
    return false;
  }
  return true;
}

// ---- the engine ----

void Load() {
  phxLibrary::StartUp();
  RegisterSceneControls();
  phxParticle::TPHXParticleRandom::Initialize(kParticleSeed);
  images = std::make_unique<phxImage::TPHXImageList>();
  engine = std::make_unique<TPHXGuiEngineEX>(nullptr, nullptr, false);
  root = std::make_unique<TPHXHiddenObjectGame>("", data, engine.get());
  engine->SetHOGame(root.get());
  engine->SetImages(images.get());
  try {
    // The screens load their pictures before their project, as the map screen does.
    engine->GetProject()->SetFileName(data + "gui/map.phxgui");
    if (!engine->SelectOrLoadImage(art.background)) return;
    engine->GetProject()->LoadFromFile(data + "gui/map.phxgui", true, false);
    engine->Init(true);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "map_frame: %s\n", e.what());
    return;
  }
  hud = engine->SelectOrLoadImage(art.hud);
  auto* path = dynamic_cast<TPHXImagem*>(engine->GetRoot()->ComponentByName("path"));
  TPHXControl* particle = engine->GetRoot()->ComponentByName("levelparticle");
  if (!hud || !path || !particle || !tools::BurstAtLevel(*engine, level)) return;
  // Half the layer's alpha: the flames add up to white where they overlap less.
  particle->SetAlpha(0.5f);
  // The path image stands on the level's key: its head marks the burning point.
  path->SetPathSelectedIndex(level - 1);
  loaded = true;
}

// The points of the levels after the burning one, as the map screen draws them over its scene
// once a point has burst.
void DrawLevelPoints() {
  for (int index = level; index < tools::kMapLevels; ++index) {
    const phxTypes::TVector2f place = tools::MapLevelPlace(index);
    hud->Draw(place.X, place.Y, "map-point", 1, 0, 255, 0xFFFFFF, true, phxImage::dfNormal);
  }
}

void Draw() {
  if (!loaded) {
    zgl::zgl_Exit();
    return;
  }
  engine->Update(kFrameTime);
  engine->Render();
  DrawLevelPoints();
  if (++framesDrawn >= kFrames) zgl::zgl_Exit();
}

void Exit() {
  engine.reset();
  root.reset();
  images.reset();
  phxLibrary::ShutDown();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: map_frame <work folder> [level]\n");
    return 2;
  }
  std::string folder = argv[1];
  if (folder.back() != '/') folder += '/';
  if (argc == 3) level = std::clamp(std::atoi(argv[2]), 1, tools::kMapLevels);
  zgl::zgl_StartUp(tools::DrawingSteps());
  if (!WriteData(folder)) {
    std::fprintf(stderr, "map_frame: cannot write the map's files into %s\n", folder.c_str());
    return 1;
  }
  tools::RunDrawing(tools::kMapWidth, tools::kMapHeight, Load, Draw, Exit);
  if (!loaded) {
    std::fprintf(stderr, "map_frame: the map did not load\n");
    return 1;
  }
  std::printf("%d frames drawn\n", framesDrawn);
  return 0;
}

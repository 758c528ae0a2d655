/*
 * Builds the map screen's scene: a background layer, a path image with one key per level, and a
 * particle layer, all under the engine's root. MapLevelPlace lays the 110 level points along a
 * winding road, and those points become the path's keys. SaveMapProject builds the scene in an
 * engine of its own and saves it, and BurstAtLevel finds the controls again by the names "path"
 * and "levelparticle", which tie it to BuildMapScene.
 */
#include "tools/lib/map_scene.h"

#include <cmath>

#include "DevuredLib/phxGuiProject.h"
#include "scene/phxHiddenObject_layer.h"
#include "scene/phxHiddenObject_particles.h"
#include "scene/phxHiddenObject_pathimage.h"

namespace tools {

using namespace phxHiddenObject;

namespace {

constexpr int kPointsPerRow = 22;

}  // namespace

// Odd rows run right to left, so a row ends in the column where the next row begins: index 21 is
// column 21, and index 22 (row 1, step 0) is column 22 - 1 - 0 = 21. Index 23 is column 20, at x =
// 80 + 20 * 41 = 900.
phxTypes::TVector2f MapLevelPlace(int Index) {
  const int row = Index / kPointsPerRow;
  const int step = Index % kPointsPerRow;
  const int column = row % 2 == 0 ? step : kPointsPerRow - 1 - step;
  const float x = 80.0f + column * 41.0f;
  const float y = 150.0f + row * 125.0f + 28.0f * std::sin(column * 0.55f + row);
  return {x, y};
}

void BuildMapScene(TPHXGuiEngineEX& Engine, const MapSceneArt& Art) {
  TPHXContainer* root = Engine.GetRoot();
  Engine.GetProject()->SetWidth(kMapWidth);
  Engine.GetProject()->SetHeight(kMapHeight);

  auto* back = NewControl<TPHXLayer>(&Engine, root);
  back->SetName("back");
  back->SetSize({kMapWidth, kMapHeight});
  back->SetFocusable(false);
  back->GetImage().SetImageName(Art.background);

  auto* path = NewControl<TPHXImagem>(&Engine, root);
  path->SetName("path");
  path->GetImage().SetImageName(Art.hud);
  path->GetImage().SetPatternName("map-head");
  path->GetPath().SetLooped(false);
  for (int level = 0; level < kMapLevels; ++level) {
    const phxTypes::TVector2f place = MapLevelPlace(level);
    // Key Level - 1 is level Level's place, the index BurstAtLevel reads back.
    path->GetPath().Items().Add(1, {place.X, place.Y, 1}, phxTypes::clrWhite, {0, 0, 0});
  }
  path->GetPathState().Reset();

  auto* particle = NewControl<TPHXLayerParticle>(&Engine, root);
  particle->SetName("levelparticle");
  // Autoplay is off, so the layer plays only when BurstAtLevel calls Play.
  particle->SetAutoPlay(false);
  particle->SetParticleName(Art.effect);
}

void SaveMapProject(const std::string& FileName, const MapSceneArt& Art) {
  TPHXGuiEngineEX engine(nullptr, nullptr, false);
  BuildMapScene(engine, Art);
  engine.GetProject()->SaveToFile(FileName, false);
}

bool BurstAtLevel(TPHXGuiEngineEX& Engine, int Level) {
  TPHXContainer* root = Engine.GetRoot();
  auto* path = root ? dynamic_cast<TPHXImagem*>(root->ComponentByName("path")) : nullptr;
  auto* particle = root ? dynamic_cast<TPHXLayerParticle*>(root->ComponentByName("levelparticle")) : nullptr;
  // Level must lie between 1 and the number of keys; a missing control or a level outside that
  // range changes nothing.
  if (!path || !particle || Level < 1 || Level > path->GetPath().Items().GetCount()) return false;
  const phxTypes::TVector3f key = path->GetPath().Items()[Level - 1].Position;
  particle->SetLeft(key.X - 5);
  particle->SetTop(key.Y - 5);
  particle->Play(0);
  return true;
}

}  // namespace tools

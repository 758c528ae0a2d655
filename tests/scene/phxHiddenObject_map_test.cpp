// The map screen's scene in small, written through the project writer and read back: a path
// image of 110 keys and a particle layer moved along it and played.
#include <gtest/gtest.h>

#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxGuiProject.h"
#include "scene/phxHiddenObject_container.h"
#include "scene/phxHiddenObject_particles.h"
#include "scene/phxHiddenObject_pathimage.h"
#include "tests/scene/scene_fixture.h"
#include "tools/lib/map_scene.h"
#include "tools/lib/particle_samples.h"

using namespace phxHiddenObject;
using scene_test::SceneFixture;

TEST(PhxMapScene, APathOfEveryLevelAndABurstMovedAlongIt) {
  SceneFixture f;
  phxGuiControls::RegisterGuiControls();
  RegisterSceneControls();
  phxParticle::TPHXParticleEffect effect;
  tools::BuildSampleEffect("mapexplode", effect);
  effect.SaveToFile(f.dir.write("data/particles/mapexplode.phxpar", ""));
  const std::string file = f.dir.write("data/gui/map.phxgui", "");
  tools::SaveMapProject(file, tools::MapSceneArt());

  f.engine->GetProject()->LoadFromFile(file, true, false);
  f.engine->Init(true);
  EXPECT_EQ(f.engine->GetProject()->GetWidth(), tools::kMapWidth);
  auto* path = dynamic_cast<TPHXImagem*>(f.engine->GetRoot()->ComponentByName("path"));
  auto* particle = dynamic_cast<TPHXLayerParticle*>(f.engine->GetRoot()->ComponentByName("levelparticle"));
  ASSERT_NE(path, nullptr);
  ASSERT_NE(particle, nullptr);
  ASSERT_EQ(path->GetPath().Items().GetCount(), tools::kMapLevels);
  for (int level : {0, 41, 109}) {
    EXPECT_FLOAT_EQ(path->GetPath().Items()[level].Position.X, tools::MapLevelPlace(level).X);
    EXPECT_FLOAT_EQ(path->GetPath().Items()[level].Position.Y, tools::MapLevelPlace(level).Y);
  }
  EXPECT_EQ(particle->GetParticleName(), "mapexplode");
  EXPECT_EQ(particle->GetParticle(), nullptr);  // read without AutoPlay: nothing burns yet

  // The map's path image is never played: it stands on its first key.
  f.engine->Update(0.1f);
  EXPECT_EQ(path->GetPathStatus(), psStop);
  EXPECT_FLOAT_EQ(path->TempLeft, tools::MapLevelPlace(0).X);

  for (int level : {1, 42, 110}) {
    ASSERT_TRUE(tools::BurstAtLevel(*f.engine, level));
    f.engine->Update(0.05f);
    TPHXParticleSystem* system = particle->GetParticle();
    ASSERT_NE(system, nullptr) << level;
    EXPECT_GT(system->GetParticles().GetCount(), 0) << level;
    // The emission point, 10 pixels into the layer, lies 5 pixels past the level's point.
    EXPECT_FLOAT_EQ(system->GetPosition().X, tools::MapLevelPlace(level - 1).X + 5) << level;
    EXPECT_FLOAT_EQ(system->GetPosition().Y, tools::MapLevelPlace(level - 1).Y + 5) << level;
  }
  for (int i = 0; i < 40 && particle->GetParticle(); ++i) f.engine->Update(0.05f);
  EXPECT_EQ(particle->GetParticle(), nullptr);
  EXPECT_EQ(f.engine->GetParticlesManuais()->GetSystemsAliveCount(), 0);
}

// The owner of the game-wide objects: what it holds its global names point at, a replaced object
// ends before its successor is kept, and the game's objects end with it or before it.
#include "game/GameObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DevuredLib/phxImage.h"
#include "DevuredLib/phxParticle.h"
#include "DevuredLib/phxSkin.h"
#include "game/GameRoutines.h"
#include "tools/lib/particle_samples.h"

namespace {

using namespace Game_Main;

// Writes down its own end and the step the owner runs before it.
struct Probe {
  Probe(std::vector<std::string>& Log, std::string Name) : log(Log), name(std::move(Name)) {}
  ~Probe() { log.push_back("end " + name); }
  std::vector<std::string>& log;
  std::string name;
};

void Before(Probe& Ending) { Ending.log.push_back("before " + Ending.name); }

TEST(GameObjects_Held, NamesWhatItHoldsAndEndsTheOldObjectBeforeKeepingTheNew) {
  std::vector<std::string> log;
  Probe* name = nullptr;
  {
    THeld<Probe> held(name, Before);
    Probe& first = held.Make(log, "first");
    EXPECT_EQ(name, &first);
    held.Make(log, "second");
    EXPECT_EQ(log, (std::vector<std::string>{"before first", "end first"}));
    EXPECT_EQ(name, held.Get());
    EXPECT_EQ(name->name, "second");
    held.Free();
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(held.Get(), nullptr);
    held.Free();  // nothing held: nothing ends twice
    held.Make(log, "third");
  }
  EXPECT_EQ(log, (std::vector<std::string>{"before first", "end first", "before second", "end second",
                                           "before third", "end third"}))
      << "the owner's own end ends what it holds";
}

TEST(GameObjects_Held, LeavesTheNameAloneWhenItNamesAnotherObject) {
  std::vector<std::string> log;
  Probe* name = nullptr;
  Probe borrowed(log, "borrowed");
  THeld<Probe> held(name);
  held.Make(log, "held");
  name = &borrowed;  // as a test puts its own cursor under the global's name
  held.Free();
  EXPECT_EQ(name, &borrowed);
  EXPECT_EQ(log, (std::vector<std::string>{"end held"}));
}

TEST(GameObjects_Order, EndingEverythingEndsEachObjectOnceAndClearsEveryName) {
  InitGlobals();
  TGameObjects& objects = GameObjects();
  TGame& game = objects.Game.Make();
  EXPECT_EQ(Game, &game);
  game.CreateLists();
  ASSERT_NE(GameParticles, nullptr) << "the lists bring the manager that owns the effects";
  objects.GameMouse.Make(game.GetImages());
  phxParticle::TPHXParticleEffect* effect = GameParticles->GetEffects()->Add();
  tools::BuildSampleEffect("box", *effect);
  // The loading screen's managers share the effects; each has a system of a shared effect alive.
  for (THeld<phxParticle::TPHXParticleManager>* layer :
       {&objects.FrontLayerParticles, &objects.ParticlesManuais, &objects.ParticlesBoard}) {
    phxParticle::TPHXParticleManager& manager = layer->Make(nullptr, 4);
    manager.SetEffects(GameParticles->GetEffects());
    phxParticle::TPHXParticleSystem* system = nullptr;
    ASSERT_TRUE(manager.AddSystem(effect, system));
  }
  objects.GlobalSkin.Make();

  objects.FreeAll();
  for (const void* name :
       {static_cast<const void*>(Game), static_cast<const void*>(GameMouse),
        static_cast<const void*>(GameParticles), static_cast<const void*>(FrontLayerParticles),
        static_cast<const void*>(ParticlesManuais), static_cast<const void*>(ParticlesBoard),
        static_cast<const void*>(GlobalSkin)})
    EXPECT_EQ(name, nullptr);
}

TEST(GameObjects_Order, TheOrderlyStopEndsTheGamesObjectsButKeepsTheGame) {
  InitGlobals();
  TGameObjects& objects = GameObjects();
  TGame& game = objects.Game.Make();
  game.CreateLists();
  objects.GameMouse.Make(game.GetImages());
  objects.FreeAfterGame();
  EXPECT_EQ(Game, &game);
  EXPECT_EQ(GameMouse, nullptr);
  EXPECT_EQ(GameParticles, nullptr);
  EXPECT_NE(game.GetImages(), nullptr) << "the game's own lists are the game's to end";
  InitGlobals();
  EXPECT_EQ(Game, nullptr) << "a fresh start ends the game the owner holds";
  EXPECT_EQ(objects.Game.Get(), nullptr);
}

}  // namespace

/*
 * Binds each held object to its global and to the step run on it before it ends.
 */
#include "game/GameObjects.h"

#include "DevuredLib/phxParticle.h"

namespace Game_Main {

namespace {
void ClearEffects(phxParticle::TPHXParticleManager& Manager) { Manager.Clear(); }
void LetGoOfSharedEffects(phxParticle::TPHXParticleManager& Manager) { Manager.DetachEffects(); }
}  // namespace

// GameParticles is cleared before it ends; the three managers that share its effects only detach
// them.
TGameObjects::TGameObjects()
    : Game(Game_Main::Game),
      GameMouse(Game_Main::GameMouse),
      GameParticles(Game_Main::GameParticles, ClearEffects),
      Achievements(Game_Main::FAchievements),
      FrontLayerParticles(Game_Main::FrontLayerParticles, LetGoOfSharedEffects),
      ParticlesManuais(Game_Main::ParticlesManuais, LetGoOfSharedEffects),
      ParticlesBoard(Game_Main::ParticlesBoard, LetGoOfSharedEffects),
      GlobalSkin(Game_Main::GlobalSkin) {}

// Ends the members in the reverse of their declared order, so the sharing managers let go before
// GameParticles ends.
void TGameObjects::FreeAfterGame() {
  GlobalSkin.Free();
  ParticlesBoard.Free();
  ParticlesManuais.Free();
  FrontLayerParticles.Free();
  Achievements.Free();
  GameParticles.Free();
  GameMouse.Free();
}

void TGameObjects::FreeAll() {
  FreeAfterGame();
  Game.Free();
}

TGameObjects& GameObjects() {
  // Made on the first call; at program exit its destructor runs FreeAll.
  static TGameObjects objects;
  return objects;
}

}  // namespace Game_Main

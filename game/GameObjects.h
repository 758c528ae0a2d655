#pragma once
// The one owner of the game-wide objects that the game's globals name (Game, GameMouse, the
// particle managers, the achievement pop-ups, GlobalSkin). The owner makes or takes each object,
// points its global at it and ends it again; the globals stay plain pointers to what the owner
// holds, so the game and its tests use them by those names as before.
//
// Order: the objects come in the order the game makes them (the game object, its cursor, the
// particle manager that owns the effects, the pop-ups, the three managers that share its effects,
// the skin) and end in the opposite order. Ending the game object ends everything made after it
// first, since those objects draw with the game's image and font lists.
#include <memory>
#include <utility>

#include "game/Game.h"

namespace Game_Main {

// One object the owner holds, and the global that names it.
template <class T>
class THeld {
 public:
  // Before: run on the object just before it ends (nil for none).
  explicit THeld(T*& Name, void (*Before)(T&) = nullptr) : FName(Name), FBefore(Before) {}
  ~THeld() { Free(); }
  THeld(const THeld&) = delete;
  THeld& operator=(const THeld&) = delete;

  // Ends the object held so far, keeps Object and names it.
  T& Take(std::unique_ptr<T> Object) {
    Free();
    FObject = TOwned(Object.release(), [](T* Ending) { delete Ending; });
    FName = FObject.get();
    return *FObject;
  }
  template <class... Args>
  T& Make(Args&&... Arguments) {
    return Take(std::make_unique<T>(std::forward<Args>(Arguments)...));
  }
  // Ends the object, if one is held, and clears the global when it still names that object.
  void Free() {
    if (!FObject) return;
    if (FBefore) FBefore(*FObject);
    T* const ended = FObject.get();
    FObject.reset();
    if (FName == ended) FName = nullptr;
  }
  T* Get() const { return FObject.get(); }

 private:
  // The deleter is chosen where the object is taken, so a held class may be incomplete here.
  using TOwned = std::unique_ptr<T, void (*)(T*)>;
  TOwned FObject{nullptr, nullptr};
  T*& FName;
  void (*FBefore)(T&);
};

class TGameObjects {
 public:
  TGameObjects();
  ~TGameObjects() { FreeAll(); }
  TGameObjects(const TGameObjects&) = delete;
  TGameObjects& operator=(const TGameObjects&) = delete;

  // In the order the game makes them.
  THeld<TGame> Game;
  THeld<GameRoutines::TMatch3GameMouse> GameMouse;
  // Cleared before it ends; it owns every particle effect the game loads.
  THeld<phxParticle::TPHXParticleManager> GameParticles;
  THeld<achievements::TAchievements> Achievements;
  // These three share the effects of GameParticles and let go of them before they end.
  THeld<phxParticle::TPHXParticleManager> FrontLayerParticles;
  THeld<phxParticle::TPHXParticleManager> ParticlesManuais;
  THeld<phxParticle::TPHXParticleManager> ParticlesBoard;
  THeld<phxSkin::TPHXSkin> GlobalSkin;

  // Ends everything made after the game object, the newest first (the orderly stop).
  void FreeAfterGame();
  // Ends everything, the game object last.
  void FreeAll();
};

// The owner for the program's run, made on first use.
TGameObjects& GameObjects();

}  // namespace Game_Main

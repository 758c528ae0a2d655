// The running side of particle effects: emission, the per-frame particle update, systems and
// the manager's pool, and the renderers.
#include <cmath>

#include "DevuredLib/phxEngineLink.h"
#include "DevuredLib/phxImage.h"
#include "DevuredLib/phxMath.h"
#include "DevuredLib/phxParticle.h"
#include "engine/zgl_fx.h"
#include "engine/zgl_log.h"
#include "platform/rounding.h"

namespace phxParticle {

using namespace phxMath;
using phxEngineLink::EngineLink;
using phxEngineLink::TPHXEngineLink;

namespace {

// The graph sample for a particle's age: round(32 x Time / Life) within 0..31. A particle
// without a positive life never ages out; it takes the last sample rather than dividing by zero.
int32_t GraphSample(const TPHXParticle& Particle, int32_t SampleCount) {
  const int32_t last = SampleCount - 1;
  if (!(Particle.Life > 0)) return last;
  float position = static_cast<float>(PHXPARTICLE_GRAPH_COUNT) * Particle.Time / Particle.Life;
  // NaN and infinite positions fail this test and take the last sample too; Time 1.95 of Life 2
  // gives 31.2, which is past 31.
  if (!(position < static_cast<float>(last))) return last;
  // A negative Time rounds below 0 and is clamped to the first sample.
  return std::clamp(platform::RoundToInt(position), 0, last);
}

TVector3f Scaled(const TVector3f& V, float S) { return {V.X * S, V.Y * S, V.Z * S}; }

}  // namespace

// ---- effect: simulation ---------------------------------------------------------------------

void TPHXParticleEffect::Update(TPHXParticleSystem* System, float FrameTime) {
  PHXAssert(System != nullptr, "Updating a particle emittor with a null particle system is not allowed.");
  TPHXParticleSystem& system = *System;
  // Repeats of 0 mean no limit; otherwise Reset loads the counter with the repeats and each burst
  // takes one, so with 3 repeats the system goes inactive on the update after three bursts.
  // Nothing here turns it back on.
  system.setActive(system.GetActive() && !(FEmissionRepeats != 0 && system.EmissionCounter < 1));
  if (system.GetActive()) UpdateEmittor(system, FrameTime);

  const TPHXParticleGraphs& graphs = *FGraphs;
  const int32_t samples = graphs.GetCount();
  TPHXParticleList& particles = system.GetParticles();
  // Expired particles are dropped in one pass: each survivor moves up once to the next free place,
  // so the drawing order stays and a large quota costs one sweep instead of a move per particle.
  int32_t kept = 0;
  // With no samples no particle is touched and the list keeps its count, since the SetCount below
  // is skipped too.
  for (int32_t index = 0; index < particles.GetCount() && samples > 0; ++index) {
    TPHXParticle& p = particles[index];
    p.Time += FrameTime;
    // Skipping without raising kept drops the particle; one with Life 0 or below never expires.
    if (p.Life > 0 && p.Time > p.Life) continue;
    p.PreviousPosition = p.Position;
    const int32_t g = GraphSample(p, samples);
    // Linked particles sit on the system's position; neither velocity nor acceleration applies.
    if (FLinkToSystem) {
      p.Position = system.GetPosition();
    } else {
      // The velocity sample scales each component of the particle's own velocity rather than
      // replacing it.
      const TVector3f& speed = graphs.GetValuesVelocity()[g];
      p.Position.X += FrameTime * p.Velocity.X * speed.X;
      p.Position.Y += FrameTime * p.Velocity.Y * speed.Y;
      p.Position.Z += FrameTime * p.Velocity.Z * speed.Z;
      // Acceleration changes velocity after the move, so this frame moves with the old velocity.
      p.Velocity = VectorAdd(p.Velocity, Scaled(FAcceleration, FrameTime));
    }
    p.Angle += FrameTime * p.Spin * graphs.GetValuesSpin()[g];
    // Growth builds up in InitialSize and the scale sample multiplies the grown size: InitialSize
    // 2, Growth 1, FrameTime 0.5 and sample 2 give 2.5 and Size 5.
    p.InitialSize += FrameTime * p.Growth;
    p.Size = p.InitialSize * graphs.GetValuesScale()[g];
    const TColor4f& tint = graphs.GetValuesColor()[g];
    p.Color.Red = p.InitialColor.Red * tint.Red;
    p.Color.Green = p.InitialColor.Green * tint.Green;
    p.Color.Blue = p.InitialColor.Blue * tint.Blue;
    // Alpha is the product of the particle's starting alpha, the alpha sample, the effect's global
    // alpha and the system's alpha.
    p.Color.Alpha = p.InitialColor.Alpha * graphs.GetValuesAlpha()[g] * FGlobalAlpha * system.GetAlpha();
    p.ColorRGB = ColorToRGB(p.Color);
    if (kept != index) particles.MoveUp(index, kept);
    ++kept;
  }
  if (samples > 0) particles.SetCount(kept);

  // A system stays alive while it is active or still holds particles.
  system.SetAlive(system.GetActive() || particles.GetCount() > 0);
  if (system.GetAlive()) {
    // Affectors run only on live systems; the destroyed callback runs on an update that finds the
    // system neither active nor holding particles.
    for (int32_t i = 0; i < FAffectors->GetCount(); ++i) {
      FAffectors->GetItem(i)->Affect(system, FrameTime);
    }
  } else if (FOnSystemDestroyed) {
    FOnSystemDestroyed(system);
  }
}

void TPHXParticleEffect::UpdateEmittor(TPHXParticleSystem& System, float FrameTime) {
  TPHXParticleList& particles = System.GetParticles();
  // A burst that adds nothing ends the loop: with nothing to emit, a negative delay or one too
  // small to change the sum would otherwise never let it end.
  auto burst = [&](float& Accumulated) {
    // A full list drops the pending amount so it cannot pile up into one large burst once space
    // frees.
    if (particles.GetCount() >= particles.GetCapacity()) {
      Accumulated = 0;
      return false;
    }
    // Each burst uses one repeat whether or not it adds particles.
    System.EmissionCounter -= 1;
    Accumulated -= FEmissionDelay;
    int32_t before = particles.GetCount();
    Emit(System, FrameTime);
    return FEmissionDelay != 0 && particles.GetCount() > before;
  };
  if (FEmissionMode == emDistance) {
    // PreviousPosition is set after each system update, so this is the distance moved since the
    // last one.
    TVector3f moved = VectorSub(System.GetPosition(), System.PreviousPosition);
    System.EmissionDistance += Magnitude(moved);
    // One burst per EmissionDelay units travelled, keeping the rest: delay 2 and 5 units moved
    // give bursts at 5 and 3 and carry 1 to the next update.
    while (System.EmissionDistance > FEmissionDelay && burst(System.EmissionDistance)) {
    }
  } else {
    System.EmissionTime += FrameTime;
    // Time mode emits as soon as the sum is positive, then once per delay: delay 0.1 and a 0.25
    // frame give bursts at 0.25, 0.15 and 0.05, leaving -0.05.
    while (System.EmissionTime > 0 && burst(System.EmissionTime)) {
    }
  }
}

void TPHXParticleEffect::Emit(TPHXParticleSystem& System, float Delta) {
  TPHXParticleList& particles = System.GetParticles();
  // Only the free capacity is filled; Alloc returns the index of the first new particle.
  int32_t count = std::min(FEmissionCount, particles.GetCapacity() - particles.GetCount());
  if (count <= 0) return;
  int32_t first = particles.Alloc(count);
  for (int32_t i = 0; i < count; ++i) Emit(System, particles[first + i], Delta);
}

void TPHXParticleEffect::Emit(TPHXParticleSystem& System, TPHXParticle& Particle, float Time) {
  using Random = TPHXParticleRandom;
  // Clears every field before the random draws, so nothing survives from the slot's last particle.
  Particle = TPHXParticle{};
  Particle.Time = 0;
  Particle.Angle = 0;
  Particle.Color = Random::RandomInterval(FColor);
  Particle.ColorRGB = ColorToRGB(Particle.Color);
  Particle.Life = Random::RandomInterval(FLife);
  Particle.Size = Random::RandomInterval(FSize);
  Particle.Growth = Random::RandomInterval(FGrowth);
  Particle.Spin = Random::RandomInterval(FSpin);
  // Only the low byte of the pattern index is kept.
  Particle.Pattern = static_cast<uint8_t>(Random::RandomInterval(FPatternIndex) & 0xFF);
  if (FColorAsGrayscale) {
    Particle.Color.Green = Particle.Color.Red;
    Particle.Color.Blue = Particle.Color.Red;
  }

  Particle.Position = System.GetPosition();
  const int32_t points = FEmissionPoints->GetCount();
  if (points > 0) {
    int32_t index;
    if (FEmissionPointsInOrder) {
      // The double modulo keeps a negative counter in range: EmissionIndex -1 with 4 points gives
      // index 3, and the counter then moves to 0.
      index = ((System.EmissionIndex % points) + points) % points;
      System.EmissionIndex = (index + 1) % points;
    } else {
      // The random index is clamped in case it falls outside 0..points-1.
      index = std::clamp(Random::RandomIndex(points), 0, points - 1);
    }
    Particle.Position = VectorAdd(Particle.Position, (*FEmissionPoints)[index]);
  }

  Particle.Velocity = {0, 0, 0};
  float spread = Random::RandomInterval(FSpread);
  float speed = Random::RandomInterval(FVelocity);
  // Rotates the system's direction by a random angle within plus or minus the spread about the
  // given axis, then scales it by the drawn speed; spread and speed are drawn once per particle,
  // the angle once per call.
  auto turned = [&](TMatrix4f (*Rotation)(float)) {
    float angle = Random::RandomInterval(-spread, spread);
    return Scaled(Matrix_Rotate(Rotation(angle), System.GetDirection()), speed);
  };
  // Shapes other than the six aligned ones leave the particle at rest.
  switch (FShape) {
    case psAlignX:
    case psAlignXRotated:
      Particle.Velocity = turned(Matrix_RotationX);
      break;
    case psAlignY:
    case psAlignYRotated:
      Particle.Velocity = turned(Matrix_RotationY);
      break;
    case psAlignZ:
    case psAlignZRotated:
      Particle.Velocity = turned(Matrix_RotationZ);
      break;
    default:
      break;
  }
  // Starting values are taken after the random draws and grayscale, because Update scales size and
  // colour from them each frame.
  Particle.InitialPosition = Particle.Position;
  Particle.InitialSize = Particle.Size;
  Particle.InitialColor = Particle.Color;
}

// ---- systems --------------------------------------------------------------------------------

TPHXParticleSystem::TPHXParticleSystem(TPHXParticleManager* AOwner)
    : FOwner(AOwner), FRenderer(&TPHXParticleRenderers::AlignZRotated) {}

void TPHXParticleSystem::SetEffect(TPHXParticleEffect* Value) {
  // Capacity is set before the count and Reset so the quota is in place and the counter takes this
  // effect's repeats; the created callback runs last and sees the reset system.
  PHXAssert(Value != nullptr, "Assigning an null effect to a particle system is not allowed.");
  FEffect = Value;
  FEffectName = Value->GetName();
  FDirection = Value->GetDirection();
  FRenderer = Value->GetRenderer();
  ResolveTexture(*Value);
  FParticles.SetCapacity(Value->GetQuota());
  FParticles.SetCount(0);
  Reset();
  if (Value->GetOnSystemCreated()) Value->GetOnSystemCreated()(*this);
}

void TPHXParticleSystem::ResolveTexture(TPHXParticleEffect& Effect) {
  // A texture found once is stored on the effect, so later systems of the same effect skip the
  // lookup; a missing one is logged once per effect.
  if (Effect.GetTexture()) {
    FTexture = Effect.GetTexture();
    return;
  }
  // An effect whose texture cannot be found draws without one, never with a texture another
  // effect left behind, and keeps its name so that a later start can still find it. A manager
  // without a texture list looks nothing up: whoever starts the system gives it its texture.
  FTexture = nullptr;
  if (!FOwner || !FOwner->GetTextures()) return;
  zglPTexture found = FOwner->FindTexture(Effect.GetTextureName());
  if (found) {
    FTexture = found;
    Effect.SetTexture(found);
  } else if (!Effect.GetMissingTextureLogged()) {
    Effect.SetMissingTextureLogged(true);
    zgl::log_Add("Particle texture not found: \"" + Effect.GetTextureName() + "\" (effect " +
                 Effect.GetName() + ")");
  }
}

void TPHXParticleSystem::Reset() {
  FAlive = true;
  setActive(true);
  FTime = 0;
  EmissionTime = 0;
  EmissionDistance = 0;
  EmissionCounter = FEffect ? FEffect->GetEmissionRepeats() : 0;
}

void TPHXParticleSystem::Update(float FrameTime) {
  // Dead systems do nothing until Reset, which SetEffect also calls.
  if (!FAlive) return;
  if (FParent) {
    // A child whose effect idles while its parent is active neither ages nor follows the parent.
    if (FEffect && FEffect->GetIdleWhileParentActive() && FParent->GetActive()) return;
    FTime += FrameTime;
    // The parent's position is taken before the effect runs, so emission starts from it.
    FPosition = FParent->GetPosition();
  } else {
    FTime += FrameTime;
  }
  if (FEffect) FEffect->Update(this, FrameTime);
  UpdateBounds();
  // Set after the effect update, so distance emission measures movement between updates.
  PreviousPosition = FPosition;
}

// Advances Count steps without the alive check, bounds, or following a parent.
void TPHXParticleSystem::Update(int32_t Count, float FrameTime) {
  for (int32_t i = 0; i < Count; ++i) {
    FTime += FrameTime;
    if (FEffect) FEffect->Update(this, FrameTime);
    PreviousPosition = FPosition;
  }
}

void TPHXParticleSystem::UpdateBounds() {
  // Bounds start as the system's position, so an empty system has a point box, and grow by each
  // particle's square of side Size.
  FBounds = {FPosition.X, FPosition.X, FPosition.Y, FPosition.Y, FPosition.Z, FPosition.Z};
  for (int32_t i = 0; i < FParticles.GetCount(); ++i) {
    const TPHXParticle& p = FParticles[i];
    const float half = p.Size / 2;
    FBounds.MinX = std::min(FBounds.MinX, p.Position.X - half);
    FBounds.MaxX = std::max(FBounds.MaxX, p.Position.X + half);
    FBounds.MinY = std::min(FBounds.MinY, p.Position.Y - half);
    FBounds.MaxY = std::max(FBounds.MaxY, p.Position.Y + half);
    FBounds.MinZ = std::min(FBounds.MinZ, p.Position.Z - half);
    FBounds.MaxZ = std::max(FBounds.MaxZ, p.Position.Z + half);
  }
}

void TPHXParticleSystem::Render(TPHXVertexList* Buffer, TPHXPrimitiveType& Mode) {
  PHXAssert(FRenderer != nullptr, "Renderer might not be null");
  FRenderer(FParticles, Buffer, FTexture, Mode);
}

void TPHXParticleSystem::Render(void* Device) {
  // Passes no vertex list, so only a renderer that draws directly, such as AlignZRotated, shows
  // anything; additive blending is set and reset around it.
  static_cast<void>(Device);
  if (!FAlive || FParticles.GetCount() == 0) return;
  const bool additive = FEffect && FEffect->GetBlending() == bmAdd;
  if (additive) EngineLink().SetBlendMode(zgl::FX_BLEND_ADD, true);
  TPHXPrimitiveType mode;
  Render(nullptr, mode);
  if (additive) EngineLink().SetBlendMode(zgl::FX_BLEND_NORMAL, true);
}

// ---- manager --------------------------------------------------------------------------------

TPHXParticleManager::TPHXParticleManager(void* ADevice, int32_t AQuota)
    : FDevice(ADevice), FOwnEffects(std::make_unique<TPHXParticleEffectList>()) {
  // The manager starts with its own empty effect list.
  FEffects = FOwnEffects.get();
  SetQuota(AQuota);
}

TPHXParticleManager::~TPHXParticleManager() {
  Clear();
  // Without AutoFreeEffects whoever holds the list frees it.
  if (!FAutoFreeEffects) static_cast<void>(FOwnEffects.release());
}

void TPHXParticleManager::SetQuota(int32_t Value) {
  // Changing the quota destroys every running and pooled system, then creates Value fresh dead
  // systems; a negative quota leaves the pool empty.
  Clear();
  FQuota = Value;
  const size_t count = static_cast<size_t>(std::max(Value, 0));
  FSystemsDead.reserve(count);
  FSystemsAlive.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    FSystemsDead.push_back(std::make_unique<TPHXParticleSystem>(this));
  }
}

void TPHXParticleManager::Clear() {
  FSystemsAlive.clear();
  FSystemsDead.clear();
}

void TPHXParticleManager::Initialize() {
  for (int32_t i = 0; i < FEffects->GetCount(); ++i) FEffects->GetItem(i)->Initialize();
}

void TPHXParticleManager::KillAlive() {
  // Systems are only marked; the next Update moves them back to the pool.
  for (auto& system : FSystemsAlive) system->SetAlive(false);
}

void TPHXParticleManager::SetEffects(TPHXParticleEffectList* Value) {
  if (Value == nullptr || Value == FEffects) return;
  // Adopting another list frees the owned one; afterwards the manager owns none, so the adopted
  // list is freed by whoever gave it.
  if (Value != FOwnEffects.get()) FOwnEffects.reset();
  FEffects = Value;
}

void TPHXParticleManager::DetachEffects() {
  // Already on its own list: nothing changes. Otherwise the adopted list is dropped, not freed,
  // for a new empty own list.
  if (FOwnEffects && FEffects == FOwnEffects.get()) return;
  FOwnEffects = std::make_unique<TPHXParticleEffectList>();
  FEffects = FOwnEffects.get();
}

bool TPHXParticleManager::TakeFromPool(TPHXParticleEffect* Effect, TPHXParticleSystem*& System,
                                       bool Extended) {
  System = nullptr;
  // Systems come from the back of the pool; an empty pool fails with System null.
  if (FSystemsDead.empty()) return false;
  // Extended replaces the pooled system with a new TPHXParticleSystemEX, destroying the old one.
  if (Extended) FSystemsDead.back() = std::make_unique<TPHXParticleSystemEX>(this);
  TPHXParticleSystem* candidate = FSystemsDead.back().get();
  // SetEffect runs before the move, so if it throws the system stays in the pool and System stays
  // null.
  candidate->SetEffect(Effect);
  FSystemsAlive.push_back(std::move(FSystemsDead.back()));
  FSystemsDead.pop_back();
  System = candidate;
  return true;
}

bool TPHXParticleManager::TakeFromPool(const std::string& Name, TPHXParticleSystem*& System, bool Extended) {
  System = nullptr;
  TPHXParticleEffect* effect = nullptr;
  if (!FEffects->Find(Name, effect)) return false;
  // Failures while starting a named effect are logged and reported as false; the pointer overload
  // lets them propagate.
  try {
    return TakeFromPool(effect, System, Extended);
  } catch (const std::exception& error) {
    zgl::log_Add("Particle system " + Name + " could not be started: " + error.what());
    System = nullptr;
    return false;
  }
}

bool TPHXParticleManager::AddSystem(TPHXParticleEffect* Effect, TPHXParticleSystem*& System) {
  return TakeFromPool(Effect, System, false);
}

bool TPHXParticleManager::AddSystem(const std::string& Name, TPHXParticleSystem*& System) {
  return TakeFromPool(Name, System, false);
}

bool TPHXParticleManager::AddSystemEX(TPHXParticleEffect* Effect, TPHXParticleSystem*& System) {
  return TakeFromPool(Effect, System, true);
}

bool TPHXParticleManager::AddSystemEX(const std::string& Name, TPHXParticleSystem*& System) {
  return TakeFromPool(Name, System, true);
}

void TPHXParticleManager::Update(float FrameTime) {
  size_t index = 0;
  // index is not advanced after an erase because the next system shifts into its slot.
  while (index < FSystemsAlive.size()) {
    TPHXParticleSystem& system = *FSystemsAlive[index];
    system.Update(FrameTime);
    if (system.GetAlive()) {
      ++index;
      continue;
    }
    // Particles are dropped as the system returns to the pool.
    system.GetParticles().Clear();
    FSystemsDead.push_back(std::move(FSystemsAlive[index]));
    FSystemsAlive.erase(FSystemsAlive.begin() + static_cast<std::ptrdiff_t>(index));
  }
}

zglPTexture TPHXParticleManager::FindTexture(const std::string& Name) const {
  if (!FTextures) return nullptr;
  // Exact name first, then the name without its extension, only when the last dot follows the last
  // slash: fx/spark.png retries as fx/spark, fx.d/spark does not retry.
  int32_t index = FTextures->IndexOf(Name);
  if (index < 0) {
    size_t dot = Name.find_last_of('.');
    size_t slash = Name.find_last_of("/\\");
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
      index = FTextures->IndexOf(Name.substr(0, dot));
    }
  }
  return index < 0 ? nullptr : FTextures->GetItem(index)->GetTexture();
}

int32_t TPHXParticleManager::Render() {
  int32_t drawn = 0;
  // Walks back to front so erasing at index leaves the unvisited systems in place.
  for (size_t index = FSystemsAlive.size(); index-- > 0;) {
    TPHXParticleSystem& system = *FSystemsAlive[index];
    const int32_t count = system.GetParticles().GetCount();
    if (count == 0) continue;
    const bool additive = system.GetEffect() && system.GetEffect()->GetBlending() == bmAdd;
    // Blend and colour mode are set per system; normal blending is restored after the loop.
    EngineLink().SetBlendMode(additive ? zgl::FX_BLEND_ADD : zgl::FX_BLEND_NORMAL, true);
    EngineLink().SetColorMode(zgl::FX_COLOR_MIX);
    try {
      TPHXPrimitiveType mode;
      system.Render(nullptr, mode);
      // drawn counts particles, not systems.
      drawn += count;
    } catch (const std::exception& error) {
      zgl::log_Add(std::string("Particle system could not be drawn: ") + error.what());
      // The pool never shrinks: a system that cannot draw is returned to it.
      system.GetParticles().Clear();
      system.SetAlive(false);
      FSystemsDead.push_back(std::move(FSystemsAlive[index]));
      FSystemsAlive.erase(FSystemsAlive.begin() + static_cast<std::ptrdiff_t>(index));
    }
  }
  EngineLink().SetBlendMode(zgl::FX_BLEND_NORMAL, true);
  return drawn;
}

void TPHXParticleManager::Render(void* Device) {
  // Front to back, each system setting and resetting its own blending.
  for (auto& system : FSystemsAlive) system->Render(Device);
}

// ---- renderers ------------------------------------------------------------------------------

void TPHXParticleRenderers::AlignZRotated(TPHXParticleList& Particles, TPHXVertexList*, zglPTexture Texture,
                                          TPHXPrimitiveType& Mode) {
  // Draws straight through the engine's 2D batch; the vertex list is ignored.
  Mode = PHX_QUADS;
  TPHXEngineLink& engine = EngineLink();
  engine.Batch2DBegin();
  // The sprites carry the scale flag, which reads the engine's sprite scale: that is whatever the
  // last scaled drawing left behind, and 0 before any, which would shrink every particle to a
  // point. Particles are drawn at their own size.
  engine.SetScale(1, 1);
  for (int32_t i = 0; i < Particles.GetCount(); ++i) {
    const TPHXParticle& p = Particles[i];
    engine.SetColor(p.ColorRGB);
    // Alpha is scaled to 0..255 and clamped: Alpha 1.2 gives 306, drawn as 255.
    const int32_t alpha = std::clamp(platform::RoundToInt(255.0 * p.Color.Alpha), 0, 255);
    // The sprite is placed by its top-left corner, so Position is its centre.
    engine.DrawFrameSprite(Texture, p.Position.X - p.Size / 2, p.Position.Y - p.Size / 2, p.Size, p.Size,
                           p.Angle, static_cast<uint16_t>(p.Pattern + 1), static_cast<uint8_t>(alpha),
                           zgl::FX_BLEND | zgl::FX_COLOR | zgl::FX2D_SCALE);
  }
  engine.Batch2DEnd();
  // Draw colour is reset to white after the batch.
  engine.SetColor(0xFFFFFF);
}

TPHXParticleRenderer TPHXParticleRenderers::ShapeRenderer(TPHXParticleShape Shape) {
  // Only the Z-aligned shapes have a renderer here; any other shape throws.
  if (Shape == psAlignZ || Shape == psAlignZRotated) return &AlignZRotated;
  throw platform::Exception("Not implemented");
}

namespace {

const TPHXTextureCell& CellOf(const TPHXParticle& Particle) {
  // Pattern wraps around the cell table's size.
  return PHXPAR_TEXTURE_CORDS[Particle.Pattern % PHXPAR_TEXTURE_CORDS.size()];
}

void AddVertex(TPHXVertexList& Vertices, const TVector3f& Position, const TColor4f& Color, float U, float V) {
  TPHXVertex vertex{};
  vertex.Position = Position;
  vertex.Color = Color;
  vertex.TexCoord = {U, V};
  vertex.Normal = {0, 0, 1};
  Vertices.Add(vertex);
}

// A quad of four corners, each taking the matching corner of the particle's texture cell.
void AddQuad(TPHXVertexList& Vertices, const TPHXParticle& Particle, const TVector3f (&Corners)[4]) {
  const TPHXTextureCell& cell = CellOf(Particle);  // Left, Right, Top, Bottom
  const TColor4f color = Particle.Color;
  AddVertex(Vertices, Corners[0], color, cell[0], cell[2]);
  AddVertex(Vertices, Corners[1], color, cell[1], cell[2]);
  AddVertex(Vertices, Corners[2], color, cell[1], cell[3]);
  AddVertex(Vertices, Corners[3], color, cell[0], cell[3]);
}

}  // namespace

void TPHXParticleRenderers::Point(TPHXParticleList& Particles, TPHXVertexList* Vertices, zglPTexture,
                                  TPHXPrimitiveType& Mode) {
  // One vertex per particle at the top-left corner of its cell; without a list nothing is added.
  Mode = PHX_POINTS;
  if (!Vertices) return;
  for (int32_t i = 0; i < Particles.GetCount(); ++i) {
    const TPHXParticle& p = Particles[i];
    const TPHXTextureCell& cell = CellOf(p);
    AddVertex(*Vertices, p.Position, p.Color, cell[0], cell[2]);
  }
}

void TPHXParticleRenderers::AlignX(TPHXParticleList&, TPHXVertexList*, zglPTexture, TPHXPrimitiveType& Mode) {
  // Sets the mode but adds no vertices.
  Mode = PHX_QUADS;
}

void TPHXParticleRenderers::Billboard(TPHXParticleList&, TPHXVertexList*, zglPTexture,
                                      TPHXPrimitiveType& Mode) {
  // Sets the mode but adds no vertices.
  Mode = PHX_QUADS;
}

void TPHXParticleRenderers::AlignY(TPHXParticleList& Particles, TPHXVertexList* Vertices, zglPTexture,
                                   TPHXPrimitiveType& Mode) {
  Mode = PHX_QUADS;
  if (!Vertices) return;
  for (int32_t i = 0; i < Particles.GetCount(); ++i) {
    const TPHXParticle& p = Particles[i];
    const TVector3f& c = p.Position;
    const float s = p.Size;
    // The quad lies in the XZ plane with half-width Size, so it is twice the width of an AlignZ
    // quad: Size 2 spans 4 units here and 2 in AlignZ.
    const TVector3f corners[4] = {
        {c.X - s, c.Y, c.Z - s}, {c.X + s, c.Y, c.Z - s}, {c.X + s, c.Y, c.Z + s}, {c.X - s, c.Y, c.Z + s}};
    AddQuad(*Vertices, p, corners);
  }
}

void TPHXParticleRenderers::AlignZ(TPHXParticleList& Particles, TPHXVertexList* Vertices, zglPTexture,
                                   TPHXPrimitiveType& Mode) {
  Mode = PHX_QUADS;
  if (!Vertices) return;
  for (int32_t i = 0; i < Particles.GetCount(); ++i) {
    const TPHXParticle& p = Particles[i];
    const TVector3f& c = p.Position;
    const float h = p.Size / 2;
    const TVector3f corners[4] = {
        {c.X - h, c.Y - h, c.Z}, {c.X + h, c.Y - h, c.Z}, {c.X + h, c.Y + h, c.Z}, {c.X - h, c.Y + h, c.Z}};
    AddQuad(*Vertices, p, corners);
  }
}

TVector3f TPHXParticleRenderers::GetPosition(const TPHXParticle& Particle) { return Particle.Position; }

void TPHXParticleRenderers::BeamPoints(const TVector3f& Position, const TVector3f& Direction,
                                       const TVector3f& Normal, float Size, TVector3f& A, TVector3f& B) {
  // A and B lie Size/2 either side of Position, across both the direction and the normal.
  TVector3f side = Normalize(VectorCross(Direction, Normal));
  TVector3f offset = Scaled(side, Size / 2);
  A = VectorAdd(Position, offset);
  B = VectorSub(Position, offset);
}

void TPHXParticleRenderers::GenerateRibbon(TPHXParticleList& Particles, TPHXVertexList& Vertices,
                                           bool FaceViewer) {
  const int32_t count = Particles.GetCount();
  // One quad per neighbouring pair, so n particles make n-1 quads; each end takes its own
  // particle's size and colour, so widths can taper.
  if (count < 2) return;
  for (int32_t i = 0; i + 1 < count; ++i) {
    const TPHXParticle& p0 = Particles[i];
    const TPHXParticle& p1 = Particles[i + 1];
    TVector3f from = GetPosition(p0);
    TVector3f to = GetPosition(p1);
    TVector3f direction = VectorSub(to, from);
    // Facing the viewer uses the line from the segment start to Eye_position; otherwise the Z
    // axis.
    TVector3f normal = FaceViewer ? VectorSub(Eye_position, from) : Vector3f_AxisZ;
    TVector3f a0, b0, a1, b1;
    BeamPoints(from, direction, normal, p0.Size, a0, b0);
    BeamPoints(to, direction, normal, p1.Size, a1, b1);
    const TPHXTextureCell& cell = CellOf(p0);
    AddVertex(Vertices, a0, p0.Color, cell[0], cell[2]);
    AddVertex(Vertices, a1, p1.Color, cell[1], cell[2]);
    AddVertex(Vertices, b1, p1.Color, cell[1], cell[3]);
    AddVertex(Vertices, b0, p0.Color, cell[0], cell[3]);
  }
}

void TPHXParticleRenderers::RenderTrail(TPHXParticleList& Particles, TPHXVertexList* Vertices, zglPTexture,
                                        TPHXPrimitiveType& Mode) {
  Mode = PHX_QUADS;
  // Faces the viewer; TrailZ builds the same ribbon flat against the Z axis.
  if (Vertices) GenerateRibbon(Particles, *Vertices, true);
}

void TPHXParticleRenderers::TrailZ(TPHXParticleList& Particles, TPHXVertexList* Vertices, zglPTexture,
                                   TPHXPrimitiveType& Mode) {
  Mode = PHX_QUADS;
  if (Vertices) GenerateRibbon(Particles, *Vertices, false);
}

}  // namespace phxParticle

#pragma once
// Particle effects and their simulation. An effect ("PHXPAR" file) defines how a system emits
// particles and how each particle changes over its life; a system is one running instance of an
// effect at a position; a manager owns a list of effects and a fixed pool of systems, hands out
// a pooled system when an effect starts and takes it back once it has died.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxParticleGraphs.h"
#include "DevuredLib/phxTypes.h"

namespace zgl {
struct zglTTexture;
using zglPTexture = zglTTexture*;
}  // namespace zgl

namespace phxImage {
class TPHXImageList;
}

namespace phxParticle {

using namespace phxTypes;
using namespace phxClasses;
using namespace phxParticleGraphs;
using zgl::zglPTexture;

inline constexpr int32_t PHXPARTICLE_VERSION = 5;
// The largest quota, emission point count and affector count a file may carry: far above any
// effect, low enough that a damaged file cannot make the reader allocate without bound.
inline constexpr int32_t PHXPARTICLE_MAX_QUOTA = 65536;

#pragma pack(push, 1)
struct TPHXParticleParameter1f {
  float Min, Max;
};
struct TPHXParticleParameter1w {
  uint16_t Min, Max;
};
struct TPHXParticleParameter3f {
  TVector3f Min, Max;
};
struct TPHXParticleParameterCf {
  TColor4f Min, Max;
};
struct TPHXEffectHeader {
  char Ident[6];
  int32_t Version;
};
#pragma pack(pop)

TPHXParticleParameter1f ParticleParameter1f(float Min, float Max);

enum TPHXEmissionMode : uint8_t { emTime = 0, emDistance = 1 };
enum TPHXParticleShape : uint8_t {
  psPoint = 0,
  psBillboard = 1,
  psBillboardRotated = 2,
  psAlignX = 3,
  psAlignXRotated = 4,
  psAlignY = 5,
  psAlignYRotated = 6,
  psAlignZ = 7,
  psAlignZRotated = 8,
  psTrail = 9,
  psTrailZ = 10,
};
enum TPHXParticleBlending : uint8_t { bmNone = 0, bmAdd = 1, bmSub = 2, bmAlpha = 3 };
enum TPHXParticlePatternSize : uint8_t { ps1x1 = 0, ps2x2 = 1, ps4x4 = 2, ps8x8 = 3 };
enum TPHXPrimitiveType : uint8_t {
  PHX_POINTS = 0,
  PHX_LINES = 1,
  PHX_TRIANGLES = 2,
  PHX_QUADS = 3,
  PHX_TRIANGLE_STRIP = 4,
  PHX_TRIANGLE_FAN = 5,
};

// ---- random table ---------------------------------------------------------------------------

// 65536 uniform numbers in 0..1 drawn in turn through a running 16-bit index. Only particles use
// it; the program fills it from the clock, tests from a seed of their choosing.
class TPHXParticleRandom {
 public:
  static constexpr int32_t TableSize = 65536;

  // Fills the table from a generator seeded with the clock and sets the index to 0.
  static void Initialize();
  // The same from a given seed, for repeatable runs.
  static void Initialize(uint32_t Seed);
  static uint16_t GetIndex();
  static void SetIndex(uint16_t Value);
  // The entry at the index; the index advances and wraps.
  static float Next();

  static int32_t RandomIndex(int32_t Value);
  static float RandomInterval(float Min, float Max);
  static float RandomInterval(const TPHXParticleParameter1f& Parameter);
  static uint16_t RandomInterval(const TPHXParticleParameter1w& Parameter);
  static TVector3f RandomInterval(const TPHXParticleParameter3f& Parameter);
  static TColor4f RandomInterval(const TPHXParticleParameterCf& Parameter);
  static TColor4f RandomInterval(const TColor4f& Range);
};

// Texture-coordinate cells (Left, Right, Top, Bottom): the whole texture, the top row of a 4 x 4
// grid, the 4 x 4 grid and the 8 x 8 grid.
using TPHXTextureCell = std::array<float, 4>;
extern const std::array<TPHXTextureCell, 85> PHXPAR_TEXTURE_CORDS;

// ---- particles ------------------------------------------------------------------------------

struct TBoxf {
  float MinX, MaxX, MinY, MaxY, MinZ, MaxZ;
};

struct TPHXParticle {
  float Time;
  float Life;
  float Size;
  float Growth;
  uint8_t Pattern;
  TColor4f Color;
  uint32_t ColorRGB;
  TVector3f Position;
  TVector3f Velocity;
  float Angle;
  float Spin;
  TRectf Bounds;
  TVector3f PreviousPosition;
  uint8_t FinalPattern;
  TVector3f InitialPosition;
  float InitialSize;
  TColor4f InitialColor;
};

// Particle records of one system; removed records are closed up in place.
class TPHXParticleList : public TPHXRecordArray<TPHXParticle> {
 public:
  TPHXParticle& GetItem(int32_t Index) { return (*this)[Index]; }
  void Add(const TPHXParticle& Particle) { AppendGrowingFromCount() = Particle; }
  // N records appended uninitialised; the index of the first.
  int32_t Alloc(int32_t N);
  // Removes one record; every record after it moves up one place.
  void Delete(int32_t Index);
  // Record From copied over record To, an earlier one, to close up a gap.
  void MoveUp(int32_t From, int32_t To) {
    (*this)[To] = (*this)[From];
    ++FMoves;
  }
  // Count 0; the storage stays.
  void Clear() { FCount = 0; }
  void SetCount(int32_t Value);
  // Records moved to close up gaps since the list was made: what removing from it has cost.
  int64_t GetMoves() const { return FMoves; }

 private:
  int64_t FMoves = 0;
};

class TPHXParticleEffect;
class TPHXParticleSystem;
class TPHXParticleManager;

// ---- affectors ------------------------------------------------------------------------------

// Something that works on a system's particles every frame once they have moved. The system
// registers no affector class; effects that name one cannot be read.
class TPHXParticleAffector {
 public:
  TPHXParticleAffector() = default;
  virtual ~TPHXParticleAffector() = default;

  virtual std::string GetName() const = 0;
  virtual void SaveAffector(TStream& Stream) = 0;
  virtual void LoadAffector(TStream& Stream) = 0;
  virtual void LoadDefaults() = 0;
  virtual void Initialize() {}
  virtual void Affect(TPHXParticleSystem& System, float FrameTime) = 0;

  TPHXParticleEffect* GetEmittor() const { return FEmittor; }
  void SetEmittor(TPHXParticleEffect* Value) { FEmittor = Value; }
  void LoadFromStream(TStream& Stream) { LoadAffector(Stream); }
  void SaveToStream(TStream& Stream) { SaveAffector(Stream); }
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName);

 protected:
  TPHXParticleEffect* FEmittor = nullptr;
};

// Affector classes by name.
TPHXFactory<TPHXParticleAffector>& ParticleAffectorFactory();

class TPHXParticleAffectorList {
 public:
  explicit TPHXParticleAffectorList(TPHXParticleEffect* AEmittor = nullptr) : FEmittor(AEmittor) {}
  ~TPHXParticleAffectorList() { Clear(); }
  TPHXParticleAffectorList(const TPHXParticleAffectorList&) = delete;
  TPHXParticleAffectorList& operator=(const TPHXParticleAffectorList&) = delete;

  int32_t GetCount() const { return static_cast<int32_t>(FList.size()); }
  TPHXParticleAffector* GetItem(int32_t Index) const { return FList[Index]; }
  // Takes ownership.
  void Add(TPHXParticleAffector* Affector);
  // Frees the affector after removing every entry of it.
  void Remove(TPHXParticleAffector* Affector);
  // Drops the entry without freeing it (the caller takes the affector back).
  void Delete(int32_t Index);
  int32_t IndexOf(const TPHXParticleAffector* Affector) const;
  void Clear();

  // A count, then per affector its class name and its data.
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName) const;

 private:
  TPHXParticleEffect* FEmittor;
  std::vector<TPHXParticleAffector*> FList;
};

// ---- emission points ------------------------------------------------------------------------

class TPHXEmissionPoints : public TPHXVectorList3f {
 public:
  // Count points from Min towards Max.
  void CreateLine(int32_t Count, const TVector3f& Min, const TVector3f& Max);
  void CreateRectangle(int32_t Count, bool ConstrainToSurface, const TRectf& Rect);
  void CreateCircle(int32_t Count, bool ConstrainToSurface, float Radius);
};

// ---- renderers ------------------------------------------------------------------------------

// Draws a system's particles, or turns them into vertices.
using TPHXParticleRenderer = void (*)(TPHXParticleList& Particles, TPHXVertexList* Vertices,
                                      zglPTexture Texture, TPHXPrimitiveType& Mode);

// The viewer's position the trail renderer faces its ribbons to.
extern TVector3f Eye_position;

struct TPHXParticleRenderers {
  // The renderer of a shape: the Z-aligned rotated sprites for psAlignZ and psAlignZRotated;
  // every other shape raises "Not implemented".
  static TPHXParticleRenderer ShapeRenderer(TPHXParticleShape Shape);

  // Rotated, tinted sprites through the engine's 2D batch: the one renderer that draws.
  static void AlignZRotated(TPHXParticleList& Particles, TPHXVertexList* Vertices, zglPTexture Texture,
                            TPHXPrimitiveType& Mode);
  // Vertex builders nothing hands out.
  static void Point(TPHXParticleList& Particles, TPHXVertexList* Vertices, zglPTexture Texture,
                    TPHXPrimitiveType& Mode);
  static void AlignX(TPHXParticleList& Particles, TPHXVertexList* Vertices, zglPTexture Texture,
                     TPHXPrimitiveType& Mode);
  static void AlignY(TPHXParticleList& Particles, TPHXVertexList* Vertices, zglPTexture Texture,
                     TPHXPrimitiveType& Mode);
  static void AlignZ(TPHXParticleList& Particles, TPHXVertexList* Vertices, zglPTexture Texture,
                     TPHXPrimitiveType& Mode);
  static void Billboard(TPHXParticleList& Particles, TPHXVertexList* Vertices, zglPTexture Texture,
                        TPHXPrimitiveType& Mode);
  static void RenderTrail(TPHXParticleList& Particles, TPHXVertexList* Vertices, zglPTexture Texture,
                          TPHXPrimitiveType& Mode);
  static void TrailZ(TPHXParticleList& Particles, TPHXVertexList* Vertices, zglPTexture Texture,
                     TPHXPrimitiveType& Mode);

  // The two edge points of a ribbon half Size to each side of Position across Direction, the
  // side found against Normal.
  static void BeamPoints(const TVector3f& Position, const TVector3f& Direction, const TVector3f& Normal,
                         float Size, TVector3f& A, TVector3f& B);
  static TVector3f GetPosition(const TPHXParticle& Particle);
  // Appends 4 x (count - 1) vertices joining consecutive particles (at least two).
  static void GenerateRibbon(TPHXParticleList& Particles, TPHXVertexList& Vertices, bool FaceViewer);
};

// ---- effects --------------------------------------------------------------------------------

using TPHXParticleSystemEvent = std::function<void(TPHXParticleSystem& System)>;

class TPHXParticleEffect {
 public:
  TPHXParticleEffect();
  virtual ~TPHXParticleEffect();
  TPHXParticleEffect(const TPHXParticleEffect&) = delete;
  TPHXParticleEffect& operator=(const TPHXParticleEffect&) = delete;

  // The settings of a new effect (graphs included).
  void LoadDefaults();
  // Samples the graphs, then initializes every affector.
  void Initialize();

  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName);
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream);

  TPHXParticleRenderer GetRenderer() const;

  // Simulation: one frame of a system running this effect, its emission, one burst, one
  // particle.
  void Update(TPHXParticleSystem* System, float FrameTime);
  void UpdateEmittor(TPHXParticleSystem& System, float FrameTime);
  void Emit(TPHXParticleSystem& System, float Delta);
  void Emit(TPHXParticleSystem& System, TPHXParticle& Particle, float Time);

  const std::string& GetName() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  int32_t GetQuota() const { return FQuota; }
  void SetQuota(int32_t Value) { FQuota = Value; }
  float GetDuration() const { return FDuration; }
  void SetDuration(float Value) { FDuration = Value; }
  float GetActivationDelay() const { return FActivationDelay; }
  void SetActivationDelay(float Value) { FActivationDelay = Value; }
  TPHXParticleEffect* GetParent() const { return FParent; }
  // Also copies the parent's name (empty for none).
  void SetParent(TPHXParticleEffect* Value);
  const std::string& GetParentName() const { return FParentName; }
  int32_t GetInitalUpdateCount() const { return FInitalUpdateCount; }
  void SetInitalUpdateCount(int32_t Value) { FInitalUpdateCount = Value; }
  float GetInitalUpdateInterval() const { return FInitalUpdateInterval; }
  void SetInitalUpdateInterval(float Value) { FInitalUpdateInterval = Value; }
  bool GetLinkToSystem() const { return FLinkToSystem; }
  void SetLinkToSystem(bool Value) { FLinkToSystem = Value; }
  bool GetIdleWhileParentActive() const { return FIdleWhileParentActive; }
  void SetIdleWhileParentActive(bool Value) { FIdleWhileParentActive = Value; }
  TPHXParticleAffectorList& GetAffectors() { return *FAffectors; }
  TPHXParticleGraphs& GetGraphs() { return *FGraphs; }

  TPHXEmissionMode GetEmissionMode() const { return FEmissionMode; }
  void SetEmissionMode(TPHXEmissionMode Value) { FEmissionMode = Value; }
  float GetEmissionDelay() const { return FEmissionDelay; }
  void SetEmissionDelay(float Value) { FEmissionDelay = Value; }
  int32_t GetEmissionCount() const { return FEmissionCount; }
  void SetEmissionCount(int32_t Value) { FEmissionCount = Value; }
  uint16_t GetEmissionRepeats() const { return FEmissionRepeats; }
  void SetEmissionRepeats(uint16_t Value) { FEmissionRepeats = Value; }
  TPHXEmissionPoints& GetEmissionPoints() { return *FEmissionPoints; }
  bool GetEmissionPointsInOrder() const { return FEmissionPointsInOrder; }
  void SetEmissionPointsInOrder(bool Value) { FEmissionPointsInOrder = Value; }

  TPHXParticleParameter1f GetLife() const { return FLife; }
  // Max first, then Min.
  void SetLife(const TPHXParticleParameter1f& Value);
  float GetLifeMin() const { return FLife.Min; }
  float GetLifeMax() const { return FLife.Max; }
  // A negative life is stored as 0.
  void SetLifeMin(float Value);
  void SetLifeMax(float Value);

  zglPTexture GetTexture() const { return FTexture; }
  // Stores the texture and forgets the name it was found by.
  void SetTexture(zglPTexture Value);
  const std::string& GetTextureName() const { return FTextureName; }
  void SetTextureName(const std::string& Value) { FTextureName = Value; }
  TPHXParticleShape GetShape() const { return FShape; }
  void SetShape(TPHXParticleShape Value) { FShape = Value; }
  TPHXParticleBlending GetBlending() const { return FBlending; }
  void SetBlending(TPHXParticleBlending Value) { FBlending = Value; }
  TPHXParticlePatternSize GetPatternSize() const { return FPatternSize; }
  void SetPatternSize(TPHXParticlePatternSize Value) { FPatternSize = Value; }
  TPHXParticleParameter1w GetPatternIndex() const { return FPatternIndex; }
  void SetPatternIndex(const TPHXParticleParameter1w& Value) { FPatternIndex = Value; }
  uint16_t GetPatternIndexMin() const { return FPatternIndex.Min; }
  uint16_t GetPatternIndexMax() const { return FPatternIndex.Max; }
  void SetPatternIndexMin(uint16_t Value) { FPatternIndex.Min = Value; }
  void SetPatternIndexMax(uint16_t Value) { FPatternIndex.Max = Value; }
  TPHXParticleParameterCf GetColor() const { return FColor; }
  void SetColor(const TPHXParticleParameterCf& Value) { FColor = Value; }
  TColor4f GetColorMin() const { return FColor.Min; }
  TColor4f GetColorMax() const { return FColor.Max; }
  void SetColorMin(const TColor4f& Value) { FColor.Min = Value; }
  void SetColorMax(const TColor4f& Value) { FColor.Max = Value; }
  bool GetColorAsGrayscale() const { return FColorAsGrayscale; }
  void SetColorAsGrayscale(bool Value) { FColorAsGrayscale = Value; }
  TPHXParticleParameter1f GetSize() const { return FSize; }
  void SetSize(const TPHXParticleParameter1f& Value) { FSize = Value; }
  float GetSizeMin() const { return FSize.Min; }
  float GetSizeMax() const { return FSize.Max; }
  void SetSizeMin(float Value) { FSize.Min = Value; }
  void SetSizeMax(float Value) { FSize.Max = Value; }
  TPHXParticleParameter1f GetGrowth() const { return FGrowth; }
  void SetGrowth(const TPHXParticleParameter1f& Value) { FGrowth = Value; }
  float GetGrowthMin() const { return FGrowth.Min; }
  float GetGrowthMax() const { return FGrowth.Max; }
  void SetGrowthMin(float Value) { FGrowth.Min = Value; }
  void SetGrowthMax(float Value) { FGrowth.Max = Value; }
  TVector3f GetDirection() const { return FDirection; }
  void SetDirection(const TVector3f& Value) { FDirection = Value; }
  float GetDirectionX() const { return FDirection.X; }
  float GetDirectionY() const { return FDirection.Y; }
  float GetDirectionZ() const { return FDirection.Z; }
  void SetDirectionX(float Value) { FDirection.X = Value; }
  void SetDirectionY(float Value) { FDirection.Y = Value; }
  void SetDirectionZ(float Value) { FDirection.Z = Value; }
  TPHXParticleParameter1f GetSpread() const { return FSpread; }
  void SetSpread(const TPHXParticleParameter1f& Value) { FSpread = Value; }
  float GetSpreadMin() const { return FSpread.Min; }
  float GetSpreadMax() const { return FSpread.Max; }
  void SetSpreadMin(float Value) { FSpread.Min = Value; }
  void SetSpreadMax(float Value) { FSpread.Max = Value; }
  TPHXParticleParameter1f GetVelocity() const { return FVelocity; }
  void SetVelocity(const TPHXParticleParameter1f& Value) { FVelocity = Value; }
  float GetVelocityMin() const { return FVelocity.Min; }
  float GetVelocityMax() const { return FVelocity.Max; }
  void SetVelocityMin(float Value) { FVelocity.Min = Value; }
  void SetVelocityMax(float Value) { FVelocity.Max = Value; }
  TPHXParticleParameter1f GetSpin() const { return FSpin; }
  void SetSpin(const TPHXParticleParameter1f& Value) { FSpin = Value; }
  float GetSpinMin() const { return FSpin.Min; }
  float GetSpinMax() const { return FSpin.Max; }
  void SetSpinMin(float Value) { FSpin.Min = Value; }
  void SetSpinMax(float Value) { FSpin.Max = Value; }
  TVector3f GetAcceleration() const { return FAcceleration; }
  void SetAcceleration(const TVector3f& Value) { FAcceleration = Value; }
  float GetAccelerationX() const { return FAcceleration.X; }
  float GetAccelerationY() const { return FAcceleration.Y; }
  float GetAccelerationZ() const { return FAcceleration.Z; }
  void SetAccelerationX(float Value) { FAcceleration.X = Value; }
  void SetAccelerationY(float Value) { FAcceleration.Y = Value; }
  void SetAccelerationZ(float Value) { FAcceleration.Z = Value; }
  const TPHXParticleSystemEvent& GetOnSystemCreated() const { return FOnSystemCreated; }
  void SetOnSystemCreated(TPHXParticleSystemEvent Value) { FOnSystemCreated = std::move(Value); }
  const TPHXParticleSystemEvent& GetOnSystemDestroyed() const { return FOnSystemDestroyed; }
  void SetOnSystemDestroyed(TPHXParticleSystemEvent Value) { FOnSystemDestroyed = std::move(Value); }
  float GetGlobalAlpha() const { return FGlobalAlpha; }
  void SetGlobalAlpha(float Value) { FGlobalAlpha = Value; }

  // Whether a missing texture has been reported for this effect.
  bool GetMissingTextureLogged() const { return FMissingTextureLogged; }
  void SetMissingTextureLogged(bool Value) { FMissingTextureLogged = Value; }

 private:
  void ReadFields(TStream& Stream);
  void ReadAffectors(TStream& Stream);
  void ReadEmissionPoints(TStream& Stream);

  std::string FName;
  int32_t FQuota = 0;
  float FDuration = 0;
  float FActivationDelay = 0;
  TPHXParticleEffect* FParent = nullptr;
  std::string FParentName;
  int32_t FInitalUpdateCount = 0;
  float FInitalUpdateInterval = 0;
  bool FLinkToSystem = false;
  bool FIdleWhileParentActive = false;
  std::unique_ptr<TPHXParticleAffectorList> FAffectors;
  std::unique_ptr<TPHXParticleGraphs> FGraphs;
  TPHXEmissionMode FEmissionMode = emTime;
  float FEmissionDelay = 0;
  int32_t FEmissionCount = 0;
  uint16_t FEmissionRepeats = 0;
  std::unique_ptr<TPHXEmissionPoints> FEmissionPoints;
  bool FEmissionPointsInOrder = false;
  TPHXParticleParameter1f FLife{};
  zglPTexture FTexture = nullptr;
  std::string FTextureName;
  TPHXParticleShape FShape = psAlignZ;
  TPHXParticleBlending FBlending = bmAdd;
  TPHXParticlePatternSize FPatternSize = ps1x1;
  TPHXParticleParameter1w FPatternIndex{};
  TPHXParticleParameterCf FColor{};
  bool FColorAsGrayscale = false;
  TPHXParticleParameter1f FSize{};
  TPHXParticleParameter1f FGrowth{};
  TVector3f FDirection{1, 0, 0};
  TPHXParticleParameter1f FSpread{};
  TPHXParticleParameter1f FVelocity{};
  TPHXParticleParameter1f FSpin{};
  TVector3f FAcceleration{0, 0, 0};
  TPHXParticleSystemEvent FOnSystemCreated;
  TPHXParticleSystemEvent FOnSystemDestroyed;
  float FGlobalAlpha = 1;
  bool FMissingTextureLogged = false;
};

// Effects owned by the list.
class TPHXParticleEffectList {
 public:
  TPHXParticleEffectList() = default;
  ~TPHXParticleEffectList() { Clear(); }
  TPHXParticleEffectList(const TPHXParticleEffectList&) = delete;
  TPHXParticleEffectList& operator=(const TPHXParticleEffectList&) = delete;

  int32_t GetCount() const { return static_cast<int32_t>(FList.size()); }
  TPHXParticleEffect* GetItem(int32_t Index) const { return FList[Index].get(); }
  TPHXParticleEffect* Add();
  TPHXParticleEffect* Add(const std::string& Name);
  // Takes ownership.
  TPHXParticleEffect* Add(TPHXParticleEffect* Effect);
  void Delete(int32_t Index);
  void Clear() { FList.clear(); }
  // The first effect of that name, ignoring case; -1 or nil when none.
  int32_t IndexOf(const std::string& Name) const;
  TPHXParticleEffect* Find(const std::string& Name) const;
  bool Find(const std::string& Name, TPHXParticleEffect*& Effect) const;

 private:
  std::vector<std::unique_ptr<TPHXParticleEffect>> FList;
};

// ---- systems --------------------------------------------------------------------------------

class TPHXParticleSystem {
 public:
  explicit TPHXParticleSystem(TPHXParticleManager* AOwner);
  virtual ~TPHXParticleSystem() = default;
  TPHXParticleSystem(const TPHXParticleSystem&) = delete;
  TPHXParticleSystem& operator=(const TPHXParticleSystem&) = delete;

  // Binds an effect: direction, renderer, texture, particle capacity; then resets.
  void SetEffect(TPHXParticleEffect* Value);
  void Reset();
  void Update(float FrameTime);
  // Count steps of the effect alone, without the alive test, parent or bounds.
  void Update(int32_t Count, float FrameTime);
  void Render(TPHXVertexList* Buffer, TPHXPrimitiveType& Mode);
  // Draws with the effect's blending; nothing when dead or empty. The device is not consulted.
  void Render(void* Device);

  virtual void setActive(bool Value) { FActive = Value; }

  TPHXParticleManager* GetOwner() const { return FOwner; }
  TPHXParticleSystem* GetParent() const { return FParent; }
  void SetParent(TPHXParticleSystem* Value) { FParent = Value; }
  TPHXParticleEffect* GetEffect() const { return FEffect; }
  const std::string& GetEffectName() const { return FEffectName; }
  float GetTime() const { return FTime; }
  bool GetAlive() const { return FAlive; }
  void SetAlive(bool Value) { FAlive = Value; }
  bool GetActive() const { return FActive; }
  TVector3f GetPosition() const { return FPosition; }
  void SetPosition(const TVector3f& Value) { FPosition = Value; }
  TVector3f GetDirection() const { return FDirection; }
  void SetDirection(const TVector3f& Value) { FDirection = Value; }
  const TBoxf& GetBounds() const { return FBounds; }
  zglPTexture GetTexture() const { return FTexture; }
  void SetTexture(zglPTexture Value) { FTexture = Value; }
  TPHXParticleList& GetParticles() { return FParticles; }
  TPHXParticleRenderer GetRenderer() const { return FRenderer; }
  void SetRenderer(TPHXParticleRenderer Value) { FRenderer = Value; }
  float GetAlpha() const { return FAlpha; }
  void SetAlpha(float Value) { FAlpha = Value; }

  // Emission state the effect advances.
  int32_t EmissionCounter = 0;
  float EmissionTime = 0;
  float EmissionDistance = 0;
  int32_t EmissionIndex = 0;
  TVector3f PreviousPosition{0, 0, 0};

 private:
  void ResolveTexture(TPHXParticleEffect& Effect);
  void UpdateBounds();

  TPHXParticleManager* FOwner;
  TPHXParticleSystem* FParent = nullptr;
  TPHXParticleEffect* FEffect = nullptr;
  std::string FEffectName;
  float FTime = 0;
  bool FAlive = false;
  bool FActive = false;
  TVector3f FPosition{0, 0, 0};
  TVector3f FDirection{1, 0, 0};
  zglPTexture FTexture = nullptr;
  TPHXParticleList FParticles;
  TPHXParticleRenderer FRenderer;
  TBoxf FBounds{};
  float FAlpha = 1;
};

// Behaves exactly as its base.
class TPHXParticleSystemEX : public TPHXParticleSystem {
 public:
  using TPHXParticleSystem::TPHXParticleSystem;
  void setActive(bool Value) override { TPHXParticleSystem::setActive(Value); }
};

// ---- manager --------------------------------------------------------------------------------

class TPHXParticleManager {
 public:
  TPHXParticleManager(void* ADevice, int32_t AQuota);
  virtual ~TPHXParticleManager();
  TPHXParticleManager(const TPHXParticleManager&) = delete;
  TPHXParticleManager& operator=(const TPHXParticleManager&) = delete;

  // Frees every system and builds a new pool of Value systems.
  void SetQuota(int32_t Value);
  int32_t GetQuota() const { return FQuota; }
  // Frees every system of both lists.
  void Clear();
  // Samples every effect's graphs again.
  void Initialize();
  // Every alive system goes back to the pool at the next update.
  void KillAlive();

  // A pooled system bound to the effect; false and nil when the pool is empty.
  bool AddSystem(TPHXParticleEffect* Effect, TPHXParticleSystem*& System);
  // The same by effect name; false and nil for an unknown name or a start that fails.
  bool AddSystem(const std::string& Name, TPHXParticleSystem*& System);
  // As AddSystem, with the pooled system replaced by a TPHXParticleSystemEX.
  bool AddSystemEX(TPHXParticleEffect* Effect, TPHXParticleSystem*& System);
  bool AddSystemEX(const std::string& Name, TPHXParticleSystem*& System);

  void Update(float FrameTime);
  // Draws every alive system holding particles, last to first; the number of particles drawn.
  // A system whose drawing fails goes back to the pool.
  int32_t Render();
  // Draws every alive system through its own Render (Device).
  void Render(void* Device);

  void* GetDevice() const { return FDevice; }
  int32_t GetSystemsAliveCount() const { return static_cast<int32_t>(FSystemsAlive.size()); }
  int32_t GetSystemsDeadCount() const { return static_cast<int32_t>(FSystemsDead.size()); }
  TPHXParticleSystem* GetSystemAlive(int32_t Index) const { return FSystemsAlive[Index].get(); }
  TPHXParticleSystem* GetSystemDead(int32_t Index) const { return FSystemsDead[Index].get(); }
  phxImage::TPHXImageList* GetTextures() const { return FTextures; }
  void SetTextures(phxImage::TPHXImageList* Value) { FTextures = Value; }

  // The effect list. A manager owns its own list; it may instead borrow another manager's, which
  // it then never frees. Assigning a borrowed list frees the manager's own.
  TPHXParticleEffectList* GetEffects() const { return FEffects; }
  void SetEffects(TPHXParticleEffectList* Value);
  // Forgets a borrowed list (the manager is left with an empty list of its own).
  void DetachEffects();
  bool GetAutoFreeEffects() const { return FAutoFreeEffects; }
  void SetAutoFreeEffects(bool Value) { FAutoFreeEffects = Value; }

  // The texture of the image of that name in the texture list (tried again without the
  // extension); nil when there is no list or no such image.
  zglPTexture FindTexture(const std::string& Name) const;

 private:
  using TSystemList = std::vector<std::unique_ptr<TPHXParticleSystem>>;
  bool TakeFromPool(TPHXParticleEffect* Effect, TPHXParticleSystem*& System, bool Extended);
  bool TakeFromPool(const std::string& Name, TPHXParticleSystem*& System, bool Extended);

  void* FDevice;
  TSystemList FSystemsAlive;
  TSystemList FSystemsDead;
  std::unique_ptr<TPHXParticleEffectList> FOwnEffects;
  TPHXParticleEffectList* FEffects = nullptr;
  phxImage::TPHXImageList* FTextures = nullptr;
  int32_t FQuota = 0;
  bool FAutoFreeEffects = true;
};

}  // namespace phxParticle

/*
 * Implements the particle library's shared random table, its texture cell table, the particle
 * record list, the affector list, the emission point shapes, the effect settings with their binary
 * file format, and the list that owns effects. Every random draw in this file reads the next entry
 * of one lazily filled table of 65536 floats in 0..1 through a wrapping 16-bit index, so seeding
 * it and saving or restoring the index make runs repeatable. An effect owns its affector list,
 * graphs and emission points. LoadDefaults and LoadFromStream both end by calling Initialize, so
 * the graphs and affectors are sampled from the new settings. Stream reading mirrors SaveToStream
 * field for field and throws on a wrong ident, a different version, an out-of-range quota or an
 * unknown affector class.
 */
#include "DevuredLib/phxParticle.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <random>

#include "DevuredLib/phxMath.h"
#include "engine/zgl_log.h"
#include "platform/rounding.h"

namespace phxParticle {

using namespace phxMath;

// ---- random table ---------------------------------------------------------------------------

namespace {

// Shared state of the random table: the entries and the read position. Index is 16-bit, so with
// 65536 entries it wraps from 65535 to 0 by itself and never reads past the end.
struct TRandomTable {
  std::vector<float> Values;
  uint16_t Index = 0;
};

// A function-local static, so the table exists on first use whatever the static initialisation
// order is; it stays empty until something fills it.
TRandomTable& RandomTable() {
  static TRandomTable table;
  return table;
}

// Refills every entry from a Mersenne Twister seeded with Seed, so the same seed always gives the
// same 65536 values.
void FillRandomTable(uint32_t Seed) {
  TRandomTable& table = RandomTable();
  std::mt19937 generator(Seed);
  std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
  table.Values.resize(TPHXParticleRandom::TableSize);
  for (float& value : table.Values) {
    // The distribution may round up to 1 for floats; keep every entry below 1.
    do value = uniform(generator);
    while (value >= 1.0f);
  }
  // Restarting at 0 makes every run after the same seed draw the same sequence.
  table.Index = 0;
}

// Every accessor goes through here, so the first draw fills the table from the clock if nothing
// has seeded it.
TRandomTable& FilledRandomTable() {
  TRandomTable& table = RandomTable();
  if (table.Values.empty()) TPHXParticleRandom::Initialize();
  return table;
}

}  // namespace

void TPHXParticleRandom::Initialize() {
  // Folds the upper 32 bits of the tick count into the lower ones before truncating, so both
  // halves of the count affect the seed.
  auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  FillRandomTable(static_cast<uint32_t>(ticks ^ (ticks >> 32)));
}

void TPHXParticleRandom::Initialize(uint32_t Seed) { FillRandomTable(Seed); }

uint16_t TPHXParticleRandom::GetIndex() { return FilledRandomTable().Index; }

// Saving the index and restoring it later replays the same draws, as long as the table has not
// been refilled in between.
void TPHXParticleRandom::SetIndex(uint16_t Value) { FilledRandomTable().Index = Value; }

float TPHXParticleRandom::Next() {
  TRandomTable& table = FilledRandomTable();
  // Returns the current entry, then advances; at 65535 the index wraps to 0.
  return table.Values[table.Index++];
}

int32_t TPHXParticleRandom::RandomIndex(int32_t Value) {
  // Entries are below 1, so for a positive Value the result is 0 to Value - 1: Value 4 with a draw
  // of 0.99 gives trunc(3.96) = 3.
  return static_cast<int32_t>(std::trunc(static_cast<float>(Value) * Next()));
}

// Min plus a fraction of the span: Min 10, Max 20 and a draw of 0.25 give 12.5; with Min above Max
// the result runs downwards from Min.
float TPHXParticleRandom::RandomInterval(float Min, float Max) { return Min + (Max - Min) * Next(); }

float TPHXParticleRandom::RandomInterval(const TPHXParticleParameter1f& Parameter) {
  return RandomInterval(Parameter.Min, Parameter.Max);
}

uint16_t TPHXParticleRandom::RandomInterval(const TPHXParticleParameter1w& Parameter) {
  // The difference is taken in int32, so a Max below Min gives a negative span instead of wrapping
  // as unsigned: Min 5, Max 2 gives -3.
  float span = static_cast<float>(int32_t(Parameter.Max) - int32_t(Parameter.Min));
  // The scaled span is made whole by platform::RoundToInt and added to Min, and the sum is cast
  // back to 16 bits.
  return static_cast<uint16_t>(Parameter.Min + platform::RoundToInt(span * Next()));
}

TVector3f TPHXParticleRandom::RandomInterval(const TPHXParticleParameter3f& Parameter) {
  TVector3f result;
  // Each component draws its own value, so X, Y and Z use three consecutive table entries in that
  // order.
  result.X = RandomInterval(Parameter.Min.X, Parameter.Max.X);
  result.Y = RandomInterval(Parameter.Min.Y, Parameter.Max.Y);
  result.Z = RandomInterval(Parameter.Min.Z, Parameter.Max.Z);
  return result;
}

TColor4f TPHXParticleRandom::RandomInterval(const TPHXParticleParameterCf& Parameter) {
  TColor4f result;
  // Four draws in channel order, so the channels vary independently rather than as one blend
  // between Min and Max.
  result.Red = RandomInterval(Parameter.Min.Red, Parameter.Max.Red);
  result.Green = RandomInterval(Parameter.Min.Green, Parameter.Max.Green);
  result.Blue = RandomInterval(Parameter.Min.Blue, Parameter.Max.Blue);
  result.Alpha = RandomInterval(Parameter.Min.Alpha, Parameter.Max.Alpha);
  return result;
}

TColor4f TPHXParticleRandom::RandomInterval(const TColor4f& Range) {
  TColor4f result;
  // Each channel is a fraction of its Range value, from 0 up to that value: a Range red of 0.5
  // with a draw of 0.4 gives 0.2.
  result.Red = Next() * Range.Red;
  result.Green = Next() * Range.Green;
  result.Blue = Next() * Range.Blue;
  result.Alpha = Next() * Range.Alpha;
  return result;
}

TPHXParticleParameter1f ParticleParameter1f(float Min, float Max) { return {Min, Max}; }

// ---- texture cells --------------------------------------------------------------------------

namespace {

// Cells are numbered row by row: Cell 6 of Size 4 is column 2, row 1, giving {0.5, 0.75, 0.25,
// 0.5}.
TPHXTextureCell GridCell(int32_t Cell, int32_t Size) {
  float left = static_cast<float>(Cell % Size) / static_cast<float>(Size);
  float top = static_cast<float>(Cell / Size) / static_cast<float>(Size);
  float step = 1.0f / static_cast<float>(Size);
  return {left, left + step, top, top + step};
}

// Slots 0, 1 to 4, 5 to 20 and 21 to 84 hold the whole texture, the first four cells of the 4 x 4
// grid, the full 4 x 4 grid and the 8 x 8 grid: 1 + 4 + 16 + 64 = 85.
std::array<TPHXTextureCell, 85> BuildTextureCords() {
  std::array<TPHXTextureCell, 85> cells{};
  cells[0] = {0, 1, 0, 1};
  for (int32_t c = 0; c < 4; ++c) cells[1 + c] = GridCell(c, 4);
  for (int32_t c = 0; c < 16; ++c) cells[5 + c] = GridCell(c, 4);
  for (int32_t c = 0; c < 64; ++c) cells[21 + c] = GridCell(c, 8);
  return cells;
}

}  // namespace

const std::array<TPHXTextureCell, 85> PHXPAR_TEXTURE_CORDS = BuildTextureCords();

TVector3f Eye_position{0, 0, 0};

// ---- particle list --------------------------------------------------------------------------

int32_t TPHXParticleList::Alloc(int32_t N) {
  // The old count is the index of the first new record; a negative N adds nothing and still
  // returns the current count.
  int32_t first = FCount;
  SetCount(FCount + std::max(N, 0));
  return first;
}

void TPHXParticleList::Delete(int32_t Index) {
  if (Index < 0 || Index >= FCount) return;
  // RemoveAt shifts every later record up by one, so the cost counted is the number of records
  // after Index: deleting index 3 of 10 adds 6.
  FMoves += FCount - Index - 1;
  RemoveAt(Index);
}

void TPHXParticleList::SetCount(int32_t Value) {
  FCount = std::max(Value, 0);
  // A negative value is clamped to 0. Storage grows only when the count exceeds the capacity, with
  // GrowthDelta extra room; lowering the count frees nothing.
  if (FCount > FCapacity) SetCapacity(FCount + GrowthDelta(FCapacity));
}

// ---- affectors ------------------------------------------------------------------------------

void TPHXParticleAffector::LoadFromFile(const std::string& FileName) {
  // The file is opened for reading while others may still read it but not write it; the callback
  // reads only the affector's own data, with no class name in front.
  ReadFromFile(FileName, fmOpenRead | fmShareDenyWrite, [this](TStream& file) { LoadFromStream(file); });
}

void TPHXParticleAffector::SaveToFile(const std::string& FileName) {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

TPHXFactory<TPHXParticleAffector>& ParticleAffectorFactory() {
  // One factory for the whole program, created on first use.
  static TPHXFactory<TPHXParticleAffector> factory;
  return factory;
}

void TPHXParticleAffectorList::Add(TPHXParticleAffector* Affector) {
  // Ownership passes to the list, and the affector is pointed at the list's effect before it is
  // stored.
  Affector->SetEmittor(FEmittor);
  FList.push_back(Affector);
}

void TPHXParticleAffectorList::Remove(TPHXParticleAffector* Affector) {
  // std::remove moves every entry equal to Affector to the tail; when nothing matched, the
  // affector is left alone and not freed.
  auto end = std::remove(FList.begin(), FList.end(), Affector);
  if (end == FList.end()) return;
  FList.erase(end, FList.end());
  // Freed once, however many entries it had.
  Affector->SetEmittor(nullptr);
  delete Affector;
}

void TPHXParticleAffectorList::Delete(int32_t Index) {
  // An out-of-range index is ignored. The affector is not freed and keeps its emittor.
  if (Index >= 0 && Index < GetCount()) FList.erase(FList.begin() + Index);
}

int32_t TPHXParticleAffectorList::IndexOf(const TPHXParticleAffector* Affector) const {
  for (int32_t i = 0; i < GetCount(); ++i) {
    if (FList[i] == Affector) return i;
  }
  return -1;
}

void TPHXParticleAffectorList::Clear() {
  // Each affector is detached from its effect before it is freed.
  for (TPHXParticleAffector* affector : FList) {
    affector->SetEmittor(nullptr);
    delete affector;
  }
  FList.clear();
  // Asks the vector to give back its storage as well as its entries.
  FList.shrink_to_fit();
}

void TPHXParticleAffectorList::LoadFromStream(TStream& Stream) {
  // Clearing first frees the previous affectors; if reading throws part way, the list keeps those
  // read so far.
  Clear();
  int32_t count = Stream.ReadValue<int32_t>();
  // Every stored affector begins with its class name, a tagged string of at least 9 bytes.
  CheckStreamCount(Stream, count, sizeof(TPHXStringHeader), "affector");
  for (int32_t i = 0; i < count; ++i) {
    std::string className = ReadString(Stream);
    std::unique_ptr<TPHXParticleAffector> affector = ParticleAffectorFactory().CreateItem(className);
    // An unknown affector's data has no recorded length, so nothing after it can be read.
    if (!affector) throw EReadError("Unknown particle affector \"" + className + "\".");
    // The affector is pointed at the effect before it reads its data, and the unique_ptr owns it
    // until Add, so one whose LoadAffector throws is freed.
    affector->SetEmittor(FEmittor);
    affector->LoadAffector(Stream);
    Add(affector.release());
  }
}

void TPHXParticleAffectorList::SaveToStream(TStream& Stream) const {
  // Writes the count, then for each affector its class name followed by its own data, the layout
  // LoadFromStream expects.
  Stream.WriteValue<int32_t>(GetCount());
  for (TPHXParticleAffector* affector : FList) {
    WriteString(Stream, affector->GetName());
    affector->SaveAffector(Stream);
  }
}

void TPHXParticleAffectorList::LoadFromFile(const std::string& FileName) {
  ReadFromFile(FileName, fmOpenRead | fmShareDenyWrite, [this](TStream& file) { LoadFromStream(file); });
}

void TPHXParticleAffectorList::SaveToFile(const std::string& FileName) const {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

// ---- emission points ------------------------------------------------------------------------

void TPHXEmissionPoints::CreateLine(int32_t Count, const TVector3f& Min, const TVector3f& Max) {
  // Points sit at i / Count of the way, so Max itself is never reached: Count 4 gives fractions 0,
  // 0.25, 0.5 and 0.75.
  PHXAssert(Count > 0);
  Clear();
  for (int32_t i = 0; i < Count; ++i) {
    float f = static_cast<float>(i) / static_cast<float>(Count);
    Add(Min.X + (Max.X - Min.X) * f, Min.Y + (Max.Y - Min.Y) * f, Min.Z + (Max.Z - Min.Z) * f);
  }
}

void TPHXEmissionPoints::CreateRectangle(int32_t Count, bool ConstrainToSurface, const TRectf& Rect) {
  PHXAssert(Count > 0);
  Clear();
  // Without the constraint, each point is a random position inside the rectangle, with Z 0.
  if (!ConstrainToSurface) {
    for (int32_t i = 0; i < Count; ++i) {
      float x = TPHXParticleRandom::RandomInterval(Rect.Left, Rect.Right);
      float y = TPHXParticleRandom::RandomInterval(Rect.Top, Rect.Bottom);
      Add(x, y, 0);
    }
    return;
  }
  // Integer division gives each edge Count / 4 points. Points come in rounds of four: left and
  // right edges at the same height, then top and bottom edges at the same offset.
  const float perSide = static_cast<float>(Count / 4);
  float a = 0;
  float b = 0;
  // For Count 8 and a 100 x 100 rectangle at the origin, perSide is 2 and the points are (0,0),
  // (100,0), (0,0), (0,100), (0,50), (100,50), (50,0), (50,100).
  for (int32_t i = 0; i < Count; ++i) {
    switch (i % 4) {
      case 0:
        Add(Rect.Left, Rect.Top + b, 0);
        break;
      case 1:
        Add(Rect.Right, Rect.Top + b, 0);
        b += (Rect.Bottom - Rect.Top) / perSide;
        break;
      case 2:
        Add(Rect.Left + a, Rect.Top, 0);
        break;
      default:
        Add(Rect.Left + a, Rect.Bottom, 0);
        a += (Rect.Right - Rect.Left) / perSide;
        break;
    }
  }
}

void TPHXEmissionPoints::CreateCircle(int32_t Count, bool ConstrainToSurface, float Radius) {
  PHXAssert(Count > 0);
  Clear();
  // A full turn split into Count equal steps, starting at angle 0 on the +X axis.
  const float step = 6.283185308f / static_cast<float>(Count);
  float angle = 0;
  for (int32_t i = 0; i < Count; ++i, angle += step) {
    // On the surface every point lies at Radius; otherwise the distance is drawn from -Radius to
    // Radius, and a negative one puts the point on the opposite side of the centre. Count 4 on the
    // surface with Radius 10 gives about (10,0), (0,10), (-10,0), (0,-10).
    float distance = ConstrainToSurface ? Radius : TPHXParticleRandom::RandomInterval(-Radius, Radius);
    Add(distance * std::cos(angle), distance * std::sin(angle), 0);
  }
}

// ---- effects: settings and file ------------------------------------------------------------

TPHXParticleEffect::TPHXParticleEffect()
    : FAffectors(std::make_unique<TPHXParticleAffectorList>(this)),
      FGraphs(std::make_unique<TPHXParticleGraphs>()),
      FEmissionPoints(std::make_unique<TPHXEmissionPoints>()) {
  // The owned lists and graphs are made in the initialiser list before this call because
  // LoadDefaults clears and fills them; the affector list is given this effect as its emittor.
  LoadDefaults();
}

TPHXParticleEffect::~TPHXParticleEffect() = default;

void TPHXParticleEffect::LoadDefaults() {
  FName = "Effect";
  FQuota = 100;
  FDuration = 0;
  FActivationDelay = 0;
  // Also clears the stored parent name.
  SetParent(nullptr);
  FInitalUpdateCount = 0;
  FInitalUpdateInterval = 0;
  FLinkToSystem = false;
  FIdleWhileParentActive = false;
  FAffectors->Clear();
  FEmissionMode = emTime;
  FEmissionDelay = 0.25f;
  FEmissionCount = 1;
  FEmissionRepeats = 0;
  FEmissionPoints->Clear();
  FEmissionPointsInOrder = false;
  FLife = {1, 1};
  FTexture = nullptr;
  FTextureName.clear();
  FShape = psAlignZ;
  FBlending = bmAdd;
  FPatternSize = ps1x1;
  FPatternIndex = {0, 0};
  FColor = {clrWhite, clrWhite};
  FColorAsGrayscale = false;
  FSize = {16, 16};
  FGrowth = {0, 0};
  FDirection = {1, 0, 0};
  FSpread = {180, 180};
  FVelocity = {20, 20};
  FSpin = {0, 0};
  FAcceleration = {0, 0, 0};
  FGlobalAlpha = 1;

  // Each graph gets a single key at 0, except alpha, which runs from 1 at key 0 to 0 at key 1.
  TPHXParticleGraphs& graphs = *FGraphs;
  graphs.GetScale().GetKeys().Clear();
  graphs.GetScale().GetKeys().Add(0, 1.0f);
  graphs.GetColor().GetKeys().Clear();
  graphs.GetColor().GetKeys().Add(0, clrWhite);
  graphs.GetAlpha().GetKeys().Clear();
  graphs.GetAlpha().GetKeys().Add(0, 1.0f);
  graphs.GetAlpha().GetKeys().Add(1, 0.0f);
  graphs.GetVelocity().GetKeys().Clear();
  graphs.GetVelocity().GetKeys().Add(0, 1, 1, 1);
  graphs.GetSpin().GetKeys().Clear();
  graphs.GetSpin().GetKeys().Add(0, 1.0f);
  graphs.GetEmissionCount().GetKeys().Clear();
  graphs.GetEmissionCount().GetKeys().Add(0, 1.0f);
  // Samples the freshly set graphs; the affectors were just cleared, so only the graphs take part.
  Initialize();
}

void TPHXParticleEffect::Initialize() {
  FGraphs->Initialize();
  for (int32_t i = 0; i < FAffectors->GetCount(); ++i) FAffectors->GetItem(i)->Initialize();
}

void TPHXParticleEffect::SetParent(TPHXParticleEffect* Value) {
  FParent = Value;
  // The name is kept beside the pointer because only the name is written to a file.
  FParentName = Value ? Value->GetName() : std::string();
}

void TPHXParticleEffect::SetLife(const TPHXParticleParameter1f& Value) {
  SetLifeMax(Value.Max);
  SetLifeMin(Value.Min);
}

// Clamps negatives: -2 is stored as 0.
void TPHXParticleEffect::SetLifeMin(float Value) { FLife.Min = Value < 0 ? 0 : Value; }

void TPHXParticleEffect::SetLifeMax(float Value) { FLife.Max = Value < 0 ? 0 : Value; }

void TPHXParticleEffect::SetTexture(zglPTexture Value) {
  FTexture = Value;
  FTextureName.clear();
}

void TPHXParticleEffect::LoadFromFile(const std::string& FileName) {
  ReadFromFile(FileName, fmOpenRead | fmShareDenyWrite, [this](TStream& file) { LoadFromStream(file); });
}

void TPHXParticleEffect::SaveToFile(const std::string& FileName) {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

namespace {

// Any nonzero byte reads as true; writing stores 1 or 0.
bool ReadBool(TStream& Stream) { return Stream.ReadValue<uint8_t>() != 0; }
void WriteBool(TStream& Stream, bool Value) { Stream.WriteValue<uint8_t>(Value ? 1 : 0); }

}  // namespace

void TPHXParticleEffect::LoadFromStream(TStream& Stream) {
  TPHXEffectHeader header;
  // Read as its packed 10 bytes: 6 ident characters and a 32-bit version.
  Stream.ReadBuffer(&header, sizeof(header));
  if (std::memcmp(header.Ident, "PHXPAR", 6) != 0) {
    throw platform::Exception("Not a valid Devured particle effect.");
  }
  // Only the exact current version is accepted; older files are not converted.
  if (header.Version != PHXPARTICLE_VERSION) {
    throw platform::Exception("Particle effect version missmatch.");
  }
  ReadFields(Stream);
  // Resamples the graphs and initializes the affectors from the loaded settings. FParentName and
  // FTextureName are only stored as names; no parent or texture is looked up here.
  Initialize();
}

// Reads fields in exactly the order SaveToStream writes them after the header; a change to one
// must be made to the other.
void TPHXParticleEffect::ReadFields(TStream& Stream) {
  FName = ReadString(Stream);
  FParentName = ReadString(Stream);
  int32_t quota = Stream.ReadValue<int32_t>();
  // Checked before it is stored, so a damaged file cannot set a negative or huge quota.
  if (quota < 0 || quota > PHXPARTICLE_MAX_QUOTA) {
    throw EReadError("Invalid particle quota " + std::to_string(quota) + ".");
  }
  FQuota = quota;
  FDuration = Stream.ReadValue<float>();
  FActivationDelay = Stream.ReadValue<float>();
  FLinkToSystem = ReadBool(Stream);
  FIdleWhileParentActive = ReadBool(Stream);
  FInitalUpdateCount = Stream.ReadValue<int32_t>();
  FInitalUpdateInterval = Stream.ReadValue<float>();
  // Affectors and graphs sit in the middle of the record, so their readers must consume exactly
  // what their writers produced or every later field is misread.
  FAffectors->LoadFromStream(Stream);
  FGraphs->LoadFromStream(Stream);
  FEmissionMode = static_cast<TPHXEmissionMode>(Stream.ReadValue<uint8_t>());
  FEmissionDelay = Stream.ReadValue<float>();
  FEmissionCount = Stream.ReadValue<int32_t>();
  FEmissionRepeats = Stream.ReadValue<uint16_t>();
  ReadEmissionPoints(Stream);
  FEmissionPointsInOrder = ReadBool(Stream);
  // Packed parameter structs are read as raw bytes in one piece: two floats for a 1f range.
  FLife = Stream.ReadValue<TPHXParticleParameter1f>();
  FTextureName = ReadString(Stream);
  FShape = static_cast<TPHXParticleShape>(Stream.ReadValue<uint8_t>());
  FBlending = static_cast<TPHXParticleBlending>(Stream.ReadValue<uint8_t>());
  FPatternSize = static_cast<TPHXParticlePatternSize>(Stream.ReadValue<uint8_t>());
  FPatternIndex = Stream.ReadValue<TPHXParticleParameter1w>();
  FColor = Stream.ReadValue<TPHXParticleParameterCf>();
  FColorAsGrayscale = ReadBool(Stream);
  FSize = Stream.ReadValue<TPHXParticleParameter1f>();
  FGrowth = Stream.ReadValue<TPHXParticleParameter1f>();
  FDirection = Stream.ReadValue<TVector3f>();
  FSpread = Stream.ReadValue<TPHXParticleParameter1f>();
  FVelocity = Stream.ReadValue<TPHXParticleParameter1f>();
  FSpin = Stream.ReadValue<TPHXParticleParameter1f>();
  FAcceleration = Stream.ReadValue<TVector3f>();
}

void TPHXParticleEffect::ReadEmissionPoints(TStream& Stream) {
  int32_t count = Stream.ReadValue<int32_t>();
  // The count is validated before SetCapacity, so storage is reserved only for a count that passed
  // the check.
  CheckStreamCount(Stream, count, sizeof(TVector3f), "emission point");
  FEmissionPoints->Clear();
  FEmissionPoints->SetCapacity(count);
  for (int32_t i = 0; i < count; ++i) FEmissionPoints->Add(Stream.ReadValue<TVector3f>());
}

void TPHXParticleEffect::SaveToStream(TStream& Stream) {
  // The ident has no terminating zero; its six characters fill Ident exactly.
  TPHXEffectHeader header{{'P', 'H', 'X', 'P', 'A', 'R'}, PHXPARTICLE_VERSION};
  Stream.WriteBuffer(&header, sizeof(header));
  WriteString(Stream, FName);
  WriteString(Stream, FParentName);
  Stream.WriteValue<int32_t>(FQuota);
  Stream.WriteValue<float>(FDuration);
  Stream.WriteValue<float>(FActivationDelay);
  WriteBool(Stream, FLinkToSystem);
  WriteBool(Stream, FIdleWhileParentActive);
  Stream.WriteValue<int32_t>(FInitalUpdateCount);
  Stream.WriteValue<float>(FInitalUpdateInterval);
  FAffectors->SaveToStream(Stream);
  FGraphs->SaveToStream(Stream);
  Stream.WriteValue<uint8_t>(FEmissionMode);
  Stream.WriteValue<float>(FEmissionDelay);
  Stream.WriteValue<int32_t>(FEmissionCount);
  Stream.WriteValue<uint16_t>(FEmissionRepeats);
  // ReadEmissionPoints reads this back as an int32 count followed by that many raw TVector3f
  // values.
  FEmissionPoints->SaveToStream(Stream);
  WriteBool(Stream, FEmissionPointsInOrder);
  Stream.WriteValue(FLife);
  WriteString(Stream, FTextureName);
  Stream.WriteValue<uint8_t>(FShape);
  Stream.WriteValue<uint8_t>(FBlending);
  Stream.WriteValue<uint8_t>(FPatternSize);
  Stream.WriteValue(FPatternIndex);
  Stream.WriteValue(FColor);
  WriteBool(Stream, FColorAsGrayscale);
  Stream.WriteValue(FSize);
  Stream.WriteValue(FGrowth);
  Stream.WriteValue(FDirection);
  Stream.WriteValue(FSpread);
  Stream.WriteValue(FVelocity);
  Stream.WriteValue(FSpin);
  Stream.WriteValue(FAcceleration);
}

TPHXParticleRenderer TPHXParticleEffect::GetRenderer() const {
  return TPHXParticleRenderers::ShapeRenderer(FShape);
}

// ---- effect list ----------------------------------------------------------------------------

TPHXParticleEffect* TPHXParticleEffectList::Add() { return Add(new TPHXParticleEffect()); }

TPHXParticleEffect* TPHXParticleEffectList::Add(const std::string& Name) {
  TPHXParticleEffect* effect = Add();
  effect->SetName(Name);
  return effect;
}

// From here the list owns Effect and deletes it when its entry is removed or the list is cleared.
TPHXParticleEffect* TPHXParticleEffectList::Add(TPHXParticleEffect* Effect) {
  FList.emplace_back(Effect);
  return Effect;
}

void TPHXParticleEffectList::Delete(int32_t Index) {
  // Out-of-range indexes are ignored; the effect is destroyed with its entry, unlike
  // TPHXParticleAffectorList::Delete.
  if (Index >= 0 && Index < GetCount()) FList.erase(FList.begin() + Index);
}

int32_t TPHXParticleEffectList::IndexOf(const std::string& Name) const {
  for (int32_t i = 0; i < GetCount(); ++i) {
    // ASCII case-insensitive comparison; when names repeat, the first match wins.
    if (SameTextAscii(FList[i]->GetName(), Name)) return i;
  }
  return -1;
}

TPHXParticleEffect* TPHXParticleEffectList::Find(const std::string& Name) const {
  int32_t index = IndexOf(Name);
  return index < 0 ? nullptr : FList[index].get();
}

bool TPHXParticleEffectList::Find(const std::string& Name, TPHXParticleEffect*& Effect) const {
  // Effect is always written, and set to null when no effect has that name.
  Effect = Find(Name);
  return Effect != nullptr;
}

}  // namespace phxParticle

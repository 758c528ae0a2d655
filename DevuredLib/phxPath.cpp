/*
 * Stores keyframe paths, plays them back and reads and writes them to streams. Every Add overload
 * ends in Add(TPHXPathKey). TPHXPath::SaveToStream writes a header and then hands off to the key
 * list, and LoadFromStream picks the key layout from the version read. TPHXPathState keeps a
 * pointer to a path it does not own and must have a non-null path before Reset or Update, which
 * both assert it. Each Update advances the time and index, then Interpolate sets position,
 * rotation and colour, then CalculateTransformation rebuilds the matrix. TPathObject creates the
 * path first so the state it builds next can point at it.
 */
#include "DevuredLib/phxPath.h"

#include <cmath>
#include <cstring>

namespace phxPath {

using namespace phxMath;

namespace {

// The 44 bytes of a key before its pattern name.
#pragma pack(push, 1)
struct TKeyValues {
  float Time;
  TVector3f Position;
  TVector3f Rotation;
  TColor4f Color;
};
#pragma pack(pop)
// The on-disk key record is 4 + 12 + 12 + 16 bytes, so the vector and colour types must pack to 12
// and 16 bytes for streams to stay readable.
static_assert(sizeof(TKeyValues) == 44);

// The smallest pattern-name record: its 9-byte header.
constexpr int64_t kEmptyTaggedString = 9;

// The C++ % operator can give a negative result, so Count is added before the second modulo:
// Wrap(-1, 4) gives -1 + 4 = 3, then 3 % 4 = 3. Count must be above 0.
int32_t Wrap(int32_t Index, int32_t Count) { return ((Index % Count) + Count) % Count; }

}  // namespace

// ---- interpolation --------------------------------------------------------------------------

float LinearInterpolate(float Y1, float Y2, float MU) { return Y1 * (1 - MU) + Y2 * MU; }

TVector2f LinearInterpolate(const TVector2f& Y1, const TVector2f& Y2, float MU) {
  return {LinearInterpolate(Y1.X, Y2.X, MU), LinearInterpolate(Y1.Y, Y2.Y, MU)};
}

TVector3f LinearInterpolate(const TVector3f& Y1, const TVector3f& Y2, float MU) {
  return {LinearInterpolate(Y1.X, Y2.X, MU), LinearInterpolate(Y1.Y, Y2.Y, MU),
          LinearInterpolate(Y1.Z, Y2.Z, MU)};
}

TColor4f LinearInterpolate(const TColor4f& Y1, const TColor4f& Y2, float MU) {
  return {LinearInterpolate(Y1.Red, Y2.Red, MU), LinearInterpolate(Y1.Green, Y2.Green, MU),
          LinearInterpolate(Y1.Blue, Y2.Blue, MU), LinearInterpolate(Y1.Alpha, Y2.Alpha, MU)};
}

// The curve passes through Y1 at MU 0 and through Y2 at MU 1, with Y0 and Y3 shaping its slope.
// For points on a line, 0,1,2,3 at MU 0.5, the terms are a0=2, a1=-3, a2=2, a3=1, giving 0.25 -
// 0.75 + 1 + 1 = 1.5.
float CubicInterpolate(float Y0, float Y1, float Y2, float Y3, float MU) {
  float a0 = Y3 - Y2 - Y0 + Y1;
  float a1 = Y0 - Y1 - a0;
  float a2 = Y2 - Y0;
  float a3 = Y1;
  return a0 * MU * MU * MU + a1 * MU * MU + a2 * MU + a3;
}

TVector3f CubicInterpolate(const TVector3f& Y0, const TVector3f& Y1, const TVector3f& Y2, const TVector3f& Y3,
                           float MU) {
  return {CubicInterpolate(Y0.X, Y1.X, Y2.X, Y3.X, MU), CubicInterpolate(Y0.Y, Y1.Y, Y2.Y, Y3.Y, MU),
          CubicInterpolate(Y0.Z, Y1.Z, Y2.Z, Y3.Z, MU)};
}

TColor4f CubicInterpolate(const TColor4f& Y0, const TColor4f& Y1, const TColor4f& Y2, const TColor4f& Y3,
                          float MU) {
  return {CubicInterpolate(Y0.Red, Y1.Red, Y2.Red, Y3.Red, MU),
          CubicInterpolate(Y0.Green, Y1.Green, Y2.Green, Y3.Green, MU),
          CubicInterpolate(Y0.Blue, Y1.Blue, Y2.Blue, Y3.Blue, MU),
          CubicInterpolate(Y0.Alpha, Y1.Alpha, Y2.Alpha, Y3.Alpha, MU)};
}

// ---- key list -------------------------------------------------------------------------------

void TPHXPathKeyList::Add(const TPHXPathKey& Value) { AppendGrowingFromCount() = Value; }

// The short overloads fill in white, zero rotation and an empty pattern name.
void TPHXPathKeyList::Add(float Time, float X, float Y, float Z) {
  Add(Time, Vector3f(X, Y, Z), clrWhite, Vector3f_Zero, "");
}

void TPHXPathKeyList::Add(float Time, const TVector3f& Position) {
  Add(Time, Position, clrWhite, Vector3f_Zero, "");
}

void TPHXPathKeyList::Add(float Time, const TVector3f& Position, const TVector3f& Rotation) {
  Add(Time, Position, clrWhite, Rotation, "");
}

void TPHXPathKeyList::Add(float Time, float X, float Y, float Z, const TColor4f& Color) {
  Add(Time, Vector3f(X, Y, Z), Color, Vector3f_Zero, "");
}

void TPHXPathKeyList::Add(float Time, const TVector3f& Position, const TColor4f& Color) {
  Add(Time, Position, Color, Vector3f_Zero, "");
}

void TPHXPathKeyList::Add(float Time, const TVector3f& Position, const TColor4f& Color,
                          const TVector3f& Rotation) {
  Add(Time, Position, Color, Rotation, "");
}

// The colour comes before the rotation here, while the key struct below stores the rotation first.
void TPHXPathKeyList::Add(float Time, const TVector3f& Position, const TColor4f& Color,
                          const TVector3f& Rotation, const std::string& APatternName) {
  Add(TPHXPathKey{Time, Position, Rotation, Color, CutAnsi(APatternName, PHXPATH_PATTERN_NAME_LENGTH)});
}

void TPHXPathKeyList::Append(const TPHXPathKeyList& Keys) {
  int32_t count = Keys.GetCount();  // the same list may be appended to itself
  // The key is copied before Add runs, so a grow during self-append does not change the value
  // being added.
  for (int32_t i = 0; i < count; ++i) Add(TPHXPathKey(Keys[i]));
}

void TPHXPathKeyList::Delete(int32_t Index) {
  if (Index >= 0 && Index < FCount) RemoveAt(Index);
}

TPHXPathKey TPHXPathKeyList::GetItem(int32_t Index) const {
  // Unlike Delete, a bad index here throws instead of being ignored.
  if (Index < 0 || Index >= FCount) throw platform::Exception("Path Index is out of range");
  return FList[Index];
}

// Each key is written as its 44 value bytes followed by its pattern name.
void TPHXPathKeyList::SaveToStream(TStream& Stream) const {
  Stream.WriteValue<int32_t>(FCount);
  for (int32_t i = 0; i < FCount; ++i) {
    const TPHXPathKey& key = FList[i];
    Stream.WriteValue(TKeyValues{key.Time, key.Position, key.Rotation, key.Color});
    WriteString(Stream, key.PatternName);
  }
}

void TPHXPathKeyList::LoadKeys(TStream& Stream, bool WithPatternNames) {
  int32_t count = Stream.ReadValue<int32_t>();
  // Each key takes at least 44 bytes, or 53 with an empty name record. The check runs before
  // FreeAll, so the current keys are untouched if it throws.
  int64_t smallestKey = sizeof(TKeyValues) + (WithPatternNames ? kEmptyTaggedString : 0);
  CheckStreamCount(Stream, count, smallestKey, "path key");
  FreeAll();
  // Reserving the exact count lets the Adds below fill the block without growing it.
  SetCapacity(count);
  for (int32_t i = 0; i < count; ++i) {
    TKeyValues values = Stream.ReadValue<TKeyValues>();
    std::string name;
    // Names from a stream are cut to the same 50 characters as names added directly.
    if (WithPatternNames) name = CutAnsi(ReadString(Stream), PHXPATH_PATTERN_NAME_LENGTH);
    Add(TPHXPathKey{values.Time, values.Position, values.Rotation, values.Color, name});
  }
}

void TPHXPathKeyList::LoadFromStream(TStream& Stream) { LoadKeys(Stream, true); }
// Version 6 streams hold no pattern names, so keys loaded from them get empty names.
void TPHXPathKeyList::LoadFromStreamVersion6(TStream& Stream) { LoadKeys(Stream, false); }

void TPHXPathKeyList::SaveToFile(const std::string& FileName) const {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

void TPHXPathKeyList::LoadFromFile(const std::string& FileName) {
  ReadFromFile(FileName, fmOpenRead | fmShareDenyWrite, [this](TStream& file) { LoadFromStream(file); });
}

// ---- path -----------------------------------------------------------------------------------

float TPHXPath::GetTotalTime() const {
  float total = 0;
  // The last key's time is included, which is the segment back to the first key.
  for (int32_t i = 0; i < FItems.GetCount(); ++i) total += FItems[i].Time;
  return total;
}

void TPHXPath::CalculateTimeBySpeed(float Speed) {
  PHXAssert(Speed > 0);
  int32_t count = FItems.GetCount();
  // With fewer than two keys there is no distance, so the times are left unchanged.
  if (count < 2) return;
  for (int32_t i = 0; i < count; ++i) {
    // The last key measures back to the first. For keys at (0,0,0) and (3,4,0) at speed 5, both
    // times become 1.
    TVector3f way = VectorSub(FItems[(i + 1) % count].Position, FItems[i].Position);
    FItems[i].Time = Magnitude(way) / Speed;
  }
}

void TPHXPath::Draw(TPHXVertexList& Buffer) const {
  const int32_t count = FItems.GetCount();
  if (count == 0) return;
  constexpr int32_t kSteps = 25;
  // Each key gets 25 segments of 2 vertices, 50 per key, and v starts at the index Alloc returns.
  int32_t v = Buffer.Alloc(count * kSteps * 2);
  for (int32_t i = 0; i < count; ++i) {
    const TPHXPathKey& key = FItems[i];
    TVector3f current = key.Position;
    for (int32_t j = 1; j <= kSteps; ++j) {
      float mu = static_cast<float>(j) / kSteps;
      // For ipStep, next stays equal to current, so the segments have zero length but still fill
      // every allocated vertex.
      TVector3f next = current;
      switch (FInterpolation) {
        case ipLinear:
          // The segment from the last key back to the first is drawn whether or not the path
          // loops.
          next = LinearInterpolate(key.Position, FItems[(i + 1) % count].Position, mu);
          break;
        case ipCubic:
          // The neighbour indices wrap in both directions, so the first key uses the last as its
          // previous point.
          next = CubicInterpolate(FItems[Wrap(i - 1, count)].Position, key.Position,
                                  FItems[(i + 1) % count].Position, FItems[(i + 2) % count].Position, mu);
          break;
        default:
          break;
      }
      for (const TVector3f& point : {current, next}) {
        Buffer[v++] = TPHXVertex{{1, 1}, key.Color, {0, 0, 0}, point};
      }
      current = next;
    }
  }
}

void TPHXPath::SaveToStream(TStream& Stream) const {
  // The identifier is written as 7 bytes without a terminator. The version, name, loop flag,
  // interpolation byte and key block follow in that order.
  Stream.WriteBuffer("PHXPATH", 7);
  Stream.WriteValue<int32_t>(PHXPATH_VERSION);
  WriteWideString(Stream, FName);
  Stream.WriteValue<uint8_t>(FLooped ? 1 : 0);
  Stream.WriteValue<uint8_t>(FInterpolation);
  FItems.SaveToStream(Stream);
}

void TPHXPath::LoadFromStream(TStream& Stream) {
  char ident[7] = {};
  Stream.Read(ident, 7);
  if (std::memcmp(ident, "PHXPATH", 7) != 0) {
    throw platform::Exception("Not a valid Devured Path.");
  }
  int32_t version = Stream.ReadValue<int32_t>();
  FName = ReadString(Stream);
  FLooped = Stream.ReadValue<uint8_t>() != 0;
  FInterpolation = static_cast<TPHXPathInterpolation>(Stream.ReadValue<uint8_t>());
  // Only version 6 uses the nameless key layout. Every other version, including the current 7, is
  // read with names.
  if (version == 6) {
    FItems.LoadFromStreamVersion6(Stream);
  } else {
    FItems.LoadFromStream(Stream);
  }
}

void TPHXPath::SaveToFile(const std::string& FileName) const {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

void TPHXPath::LoadFromFile(const std::string& FileName) {
  ReadFromFile(FileName, fmOpenRead | fmShareDenyWrite, [this](TStream& file) { LoadFromStream(file); });
}

// ---- playback state -------------------------------------------------------------------------

TPHXPathState::TPHXPathState(TPHXPath* Path) : FPath(Path) { Reset(); }

void TPHXPathState::SetPath(TPHXPath* Value) {
  // Setting the same path again does not restart playback.
  if (Value == FPath) return;
  FPath = Value;
  Reset();
}

float TPHXPathState::GetTimeUntilHere() const {
  if (!FPath) return 0;
  const TPHXPathKeyList& keys = FPath->Items();
  float total = 0;
  // The index is also checked against the key count, because keys may have been removed since it
  // was set.
  for (int32_t i = 0; i < FIndex && i < keys.GetCount(); ++i) total += keys[i].Time;
  return total;
}

void TPHXPathState::Reset() {
  PHXAssert(FPath != nullptr);
  // The parent matrix goes back to identity, so SetParent has to be called after Reset to keep its
  // effect.
  FParent = Matrix_Identity;
  FDone = false;
  FIndex = 0;
  FTime = 0;
  const TPHXPathKeyList& keys = FPath->Items();
  // With no keys the state shows the origin in white.
  if (keys.GetCount() == 0) {
    FPosition = Vector3f_Zero;
    FRotation = Vector3f_Zero;
    FColor = clrWhite;
  } else {
    FPosition = keys[0].Position;
    FRotation = keys[0].Rotation;
    FColor = keys[0].Color;
  }
  CalculateTransformation();
}

void TPHXPathState::Update(float FrameTime) {
  PHXAssert(FPath != nullptr);
  const TPHXPathKeyList& keys = FPath->Items();
  const int32_t count = keys.GetCount();
  // An empty path counts as finished at once.
  if (count == 0) {
    FDone = true;
    return;
  }
  if (FDone) return;
  // Keys may have been taken away since the last update (a path object emptied and refilled
  // without a reset): stay within the keys there are.
  if (FIndex >= count) FIndex = count - 1;
  if (FIndex < 0) FIndex = 0;

  FTime += FrameTime;
  // The comparison is strict, and FTime restarts at 0 below, so any overshoot is lost. With a key
  // time of 1, FTime 0.9 plus a frame of 0.3 moves to the next key at time 0, and the extra 0.2 is
  // dropped.
  if (FTime > keys[FIndex].Time) {
    ++FIndex;
    if (FPath->GetLooped()) {
      if (FIndex >= count) FIndex = 0;
    } else if (FIndex >= count - 1) {
      FDone = true;
      FIndex = count - 1;
    }
    FTime = 0;
    FPosition = keys[FIndex].Position;
    FRotation = keys[FIndex].Rotation;
    FColor = keys[FIndex].Color;
    FPatternName = keys[FIndex].PatternName;
  }
  Interpolate(keys);
  // The pattern name is refreshed on every update, not only when a key is passed.
  FPatternName = keys[FIndex].PatternName;
  CalculateTransformation();
}

void TPHXPathState::Interpolate(const TPHXPathKeyList& keys) {
  const int32_t n = keys.GetCount();
  const int32_t i = FIndex;
  const TPHXPathKey& key = keys[i];
  // The last key pairs with key 0, which is how a looped path returns to its start.
  const TPHXPathKey& next = keys[(i + 1) % n];
  // A key time of 0 or less gives mu 0 instead of dividing by zero. After Update's check, mu falls
  // between 0 and 1.
  float mu = key.Time > 0 ? FTime / key.Time : 0;
  switch (FPath->GetInterpolation()) {
    case ipLinear:
      FPosition = LinearInterpolate(key.Position, next.Position, mu);
      FRotation = LinearInterpolate(key.Rotation, next.Rotation, mu);
      FColor = LinearInterpolate(key.Color, next.Color, mu);
      break;
    case ipCubic: {
      const TPHXPathKey& before = keys[Wrap(i - 1, n)];
      const TPHXPathKey& after = keys[(i + 2) % n];
      FPosition = CubicInterpolate(before.Position, key.Position, next.Position, after.Position, mu);
      FRotation = CubicInterpolate(before.Rotation, key.Rotation, next.Rotation, after.Rotation, mu);
      // Colour stays linear even in cubic mode.
      FColor = LinearInterpolate(key.Color, next.Color, mu);
      break;
    }
    case ipStep:
      FPosition = key.Position;
      FRotation = key.Rotation;
      FColor = key.Color;
      break;
  }
}

void TPHXPathState::CalculateTransformation() {
  // The matrices are combined in the order parent, translation, rotation.
  FTransform = Matrix_Multiply(FParent, Matrix_Translation(FPosition), Matrix_Rotation(FRotation));
}

// ---- path object ----------------------------------------------------------------------------

TPathObject::TPathObject(bool ALooped, TPHXPathInterpolation AInterpolation)
    : FPath(std::make_unique<TPHXPath>()) {
  FPath->SetLooped(ALooped);
  FPath->SetInterpolation(AInterpolation);
  // The state is built after the path, so its pointer is valid. Its Reset sees an empty list and
  // shows the origin in white.
  FPathState = std::make_unique<TPHXPathState>(FPath.get());
}

void TPathObject::AddKey(const TPHXPathKey& AKey) { FPath->Items().Add(AKey); }

void TPathObject::AddKey(float Time, const TVector3f& Position, const TVector3f& Rotation,
                         const TColor4f& Color) {
  // The rotation and colour are passed in swapped order to match that Add overload's parameters.
  FPath->Items().Add(Time, Position, Color, Rotation);
}

}  // namespace phxPath

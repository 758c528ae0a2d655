#pragma once
// Keyframe paths: a list of keys (duration, position, rotation, colour, pattern name) played
// back by a state that interpolates between neighbouring keys frame by frame, the "PHXPATH"
// file format, and the path object that the rest of the system drives itself with.
#include <cstdint>
#include <memory>
#include <string>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxMath.h"
#include "DevuredLib/phxTypes.h"

namespace phxPath {

using namespace phxTypes;
using namespace phxClasses;

enum TPHXPathInterpolation : uint8_t { ipLinear = 0, ipCubic = 1, ipStep = 2 };

inline constexpr int32_t PHXPATH_VERSION = 7;
inline constexpr size_t PHXPATH_PATTERN_NAME_LENGTH = 50;

struct TPHXPathKey {
  float Time = 0;  // seconds the segment starting at this key lasts
  TVector3f Position{0, 0, 0};
  TVector3f Rotation{0, 0, 0};  // degrees
  TColor4f Color = clrWhite;
  std::string PatternName;  // at most 50 characters
};

float LinearInterpolate(float Y1, float Y2, float MU);
TVector2f LinearInterpolate(const TVector2f& Y1, const TVector2f& Y2, float MU);
TVector3f LinearInterpolate(const TVector3f& Y1, const TVector3f& Y2, float MU);
TColor4f LinearInterpolate(const TColor4f& Y1, const TColor4f& Y2, float MU);
float CubicInterpolate(float Y0, float Y1, float Y2, float Y3, float MU);
TVector3f CubicInterpolate(const TVector3f& Y0, const TVector3f& Y1, const TVector3f& Y2, const TVector3f& Y3,
                           float MU);
TColor4f CubicInterpolate(const TColor4f& Y0, const TColor4f& Y1, const TColor4f& Y2, const TColor4f& Y3,
                          float MU);

// Keys in a growable block (capacity Count + delta when full).
class TPHXPathKeyList : public TPHXGrowableArray<TPHXPathKey> {
 public:
  void Add(const TPHXPathKey& Value);
  void Add(float Time, float X, float Y, float Z);
  void Add(float Time, const TVector3f& Position);
  void Add(float Time, const TVector3f& Position, const TVector3f& Rotation);
  void Add(float Time, float X, float Y, float Z, const TColor4f& Color);
  void Add(float Time, const TVector3f& Position, const TColor4f& Color);
  void Add(float Time, const TVector3f& Position, const TColor4f& Color, const TVector3f& Rotation);
  // The name is cut to 50 characters.
  void Add(float Time, const TVector3f& Position, const TColor4f& Color, const TVector3f& Rotation,
           const std::string& APatternName);
  void Append(const TPHXPathKeyList& Keys);
  // Out of range is ignored.
  void Delete(int32_t Index);
  // Count and capacity 0.
  void Clear() { FreeAll(); }
  // A copy; "Path Index is out of range" outside 0..Count-1.
  TPHXPathKey GetItem(int32_t Index) const;

  // The key block: count, then per key 44 bytes of singles and the pattern name as a one-byte
  // tagged string.
  void SaveToStream(TStream& Stream) const;
  void LoadFromStream(TStream& Stream);
  // Keys of the older layout: the same 44 bytes, no pattern name.
  void LoadFromStreamVersion6(TStream& Stream);
  void SaveToFile(const std::string& FileName) const;
  void LoadFromFile(const std::string& FileName);

 private:
  void LoadKeys(TStream& Stream, bool WithPatternNames);
};

class TPHXPath {
 public:
  TPHXPath() = default;
  virtual ~TPHXPath() = default;

  const std::string& GetName() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  bool GetLooped() const { return FLooped; }
  void SetLooped(bool Value) { FLooped = Value; }
  TPHXPathInterpolation GetInterpolation() const { return FInterpolation; }
  void SetInterpolation(TPHXPathInterpolation Value) { FInterpolation = Value; }
  TPHXPathKeyList& Items() { return FItems; }
  const TPHXPathKeyList& Items() const { return FItems; }

  // The sum of all keys' times.
  float GetTotalTime() const;
  // Each key's time becomes the distance to the next key (the last one: back to the first)
  // divided by Speed, which must be above 0.
  void CalculateTimeBySpeed(float Speed);
  // Appends the path as a line list for debugging: Count x 50 vertices.
  void Draw(TPHXVertexList& Buffer) const;

  void SaveToStream(TStream& Stream) const;
  void LoadFromStream(TStream& Stream);
  void SaveToFile(const std::string& FileName) const;
  void LoadFromFile(const std::string& FileName);

 private:
  std::string FName;
  bool FLooped = true;
  TPHXPathInterpolation FInterpolation = ipLinear;
  TPHXPathKeyList FItems;
};

// The playback of one path (not owned).
class TPHXPathState {
 public:
  TPHXPathState() = default;
  explicit TPHXPathState(TPHXPath* Path);
  virtual ~TPHXPathState() = default;

  TPHXPath* GetPath() const { return FPath; }
  // Resets when the path changes.
  void SetPath(TPHXPath* Value);
  const TMatrix4f& GetParent() const { return FParent; }
  void SetParent(const TMatrix4f& Value) { FParent = Value; }
  bool GetDone() const { return FDone; }
  const TVector3f& GetPosition() const { return FPosition; }
  const TVector3f& GetRotation() const { return FRotation; }
  const TColor4f& GetColor() const { return FColor; }
  const TMatrix4f& GetTransform() const { return FTransform; }
  int32_t GetIndex() const { return FIndex; }
  float GetTime() const { return FTime; }
  // Seconds into the current key's segment (a saved playback resumes there).
  void SetTime(float Value) { FTime = Value; }
  const std::string& GetPatternName() const { return FPatternName; }
  // The sum of the times of the keys before the current one.
  float GetTimeUntilHere() const;

  // Back to key 0, not done, parent identity.
  void Reset();
  // Advances by FrameTime seconds; at most one key is passed per call.
  void Update(float FrameTime);
  void CalculateTransformation();

 private:
  void Interpolate(const TPHXPathKeyList& Keys);

  TPHXPath* FPath = nullptr;
  bool FDone = false;
  TMatrix4f FTransform = Matrix_Identity;
  TVector3f FRotation{0, 0, 0};
  TMatrix4f FParent = Matrix_Identity;
  TColor4f FColor = clrWhite;
  int32_t FIndex = 0;
  float FTime = 0;
  TVector3f FPosition{0, 0, 0};
  std::string FPatternName;
};

// A path with its playback state, both owned: the interface the rest of the system uses.
class TPathObject {
 public:
  TPathObject(bool ALooped, TPHXPathInterpolation AInterpolation);
  virtual ~TPathObject() = default;

  void AddKey(const TPHXPathKey& AKey);
  void AddKey(float Time, const TVector3f& Position, const TVector3f& Rotation, const TColor4f& Color);
  void doMove(float MoveCount) { FPathState->Update(MoveCount); }
  void Reset() { FPathState->Reset(); }
  // Empties the keys; the state is not reset (callers add keys and Reset).
  void Limpa() { FPath->Items().Clear(); }
  TPHXPathKey Key(int32_t AIndex) const { return FPath->Items().GetItem(AIndex); }
  TPHXPathKey LastKey() const { return Key(FPath->Items().GetCount() - 1); }
  int32_t getTotalKeys() const { return FPath->Items().GetCount(); }
  bool getLooped() const { return FPath->GetLooped(); }
  void setLooped(bool Value) { FPath->SetLooped(Value); }
  TPHXPathInterpolation getInterpolation() const { return FPath->GetInterpolation(); }
  void setInterpolation(TPHXPathInterpolation Value) { FPath->SetInterpolation(Value); }
  TPHXPathState& Status() { return *FPathState; }
  TPHXPath& Path() { return *FPath; }

 private:
  std::unique_ptr<TPHXPath> FPath;
  std::unique_ptr<TPHXPathState> FPathState;
};

}  // namespace phxPath

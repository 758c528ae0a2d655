#pragma once
// Key graphs that shape a particle over its life (colour, alpha, size, speed, spin, emission
// count). Each graph holds keys at times 0 (birth) to 1 (death) and is sampled once into a small
// table, so the per-frame update reads a sample by index instead of interpolating keys.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxPath.h"
#include "DevuredLib/phxTypes.h"

namespace phxParticleGraphs {

using namespace phxTypes;
using namespace phxClasses;
using namespace phxPath;

// Samples every graph is expanded to.
inline constexpr int32_t PHXPARTICLE_GRAPH_COUNT = 32;

#pragma pack(push, 1)
struct TPHXGraphKey1f {
  float Time;
  float Value;
};
struct TPHXGraphKey3f {
  float Time;
  TVector3f Value;
};
struct TPHXGraphKeyCf {
  float Time;
  TColor4f Value;
};
#pragma pack(pop)
static_assert(sizeof(TPHXGraphKey1f) == 8 && sizeof(TPHXGraphKey3f) == 16 && sizeof(TPHXGraphKeyCf) == 20);

// Keys of one graph; grows to the new count plus the common growth step when full. On file: the
// key count, then the raw key records.
template <class TKey, class TValue>
class TPHXGraphKeyList : public TPHXRecordArray<TKey> {
  using Base = TPHXRecordArray<TKey>;

 public:
  using KeyType = TKey;
  using ValueType = TValue;

  const TKey& GetItem(int32_t Index) const { return (*this)[Index]; }
  void SetItem(int32_t Index, const TKey& Value) { (*this)[Index] = Value; }

  void Add(const TKey& Value) { this->AppendGrowingFromCount() = Value; }
  void Add(float Time, const TValue& Value) { Add(TKey{Time, Value}); }
  // Out of range is ignored.
  void Delete(int32_t Index) {
    if (Index >= 0 && Index < this->FCount) this->RemoveAt(Index);
  }
  // Count 0 and the storage released.
  void Clear() {
    this->FCount = 0;
    this->SetCapacity(0);
  }
  // Raises the capacity to exactly the count when needed.
  void SetCount(int32_t Value) {
    Value = std::max(Value, 0);
    if (Value > this->FCapacity) this->SetCapacity(Value);
    this->FCount = Value;
  }
  // Ascending time; a quicksort on the middle element, so keys of equal time may swap.
  void SortByTime() {
    if (this->FCount > 1) QuickSortByTime(0, this->FCount - 1);
  }

 private:
  void QuickSortByTime(int32_t Low, int32_t High) {
    while (Low < High) {
      int32_t i = Low;
      int32_t j = High;
      float pivot = (*this)[(Low + High) / 2].Time;
      while (i <= j) {
        while ((*this)[i].Time < pivot) ++i;
        while ((*this)[j].Time > pivot) --j;
        if (i <= j) {
          std::swap((*this)[i], (*this)[j]);
          ++i;
          --j;
        }
      }
      if (Low < j) QuickSortByTime(Low, j);
      Low = i;
    }
  }
};

class TPHXGraphKeyList1f : public TPHXGraphKeyList<TPHXGraphKey1f, float> {};

class TPHXGraphKeyList3f : public TPHXGraphKeyList<TPHXGraphKey3f, TVector3f> {
 public:
  using TPHXGraphKeyList::Add;
  void Add(float Time, float X, float Y, float Z) { Add(Time, TVector3f{X, Y, Z}); }
};

class TPHXGraphKeyList4c : public TPHXGraphKeyList<TPHXGraphKeyCf, TColor4f> {
 public:
  using TPHXGraphKeyList::Add;
  void Add(float Time, float Red, float Green, float Blue, float Alpha) {
    Add(Time, TColor4f{Red, Green, Blue, Alpha});
  }
};

// A graph over the life of a particle: a name, an interpolation and keys.
template <class TKeyList>
class TPHXGraph {
 public:
  using ValueType = typename TKeyList::ValueType;

  virtual ~TPHXGraph() = default;

  const std::string& GetName() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  TPHXPathInterpolation GetInterpolation() const { return FInterpolation; }
  void SetInterpolation(TPHXPathInterpolation Value) { FInterpolation = Value; }
  TKeyList& GetKeys() { return FKeys; }
  const TKeyList& GetKeys() const { return FKeys; }

  virtual void LoadFromStream(TStream& Stream) = 0;
  virtual void SaveToStream(TStream& Stream) const = 0;
  void LoadFromFile(const std::string& FileName) {
    ReadFromFile(FileName, fmOpenRead | fmShareDenyWrite, [this](TStream& file) { LoadFromStream(file); });
  }
  void SaveToFile(const std::string& FileName) const {
    TFileStream file(FileName, fmCreate);
    SaveToStream(file);
  }

 protected:
  std::string FName;
  TPHXPathInterpolation FInterpolation = ipLinear;
  TKeyList FKeys;
};

// A graph whose multi-key samples are bounded by MinValue and MaxValue (every component of a
// vector).
template <class TKeyList>
class TPHXBoundedGraph : public TPHXGraph<TKeyList> {
 public:
  using ValueType = typename TKeyList::ValueType;

  float GetMinValue() const { return FMinValue; }
  float GetMaxValue() const { return FMaxValue; }
  void SetMinValue(float Value) { FMinValue = Value; }
  void SetMaxValue(float Value) { FMaxValue = Value; }

  // Fills Count samples spread evenly over the life.
  void Expand(ValueType* Values, int32_t Count) const;

  // On file: name, interpolation byte, MinValue, MaxValue, keys.
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) const override;

 protected:
  float FMinValue = 0;
  float FMaxValue = 1;
};

class TPHXGraph1f : public TPHXBoundedGraph<TPHXGraphKeyList1f> {
 public:
  using TPHXBoundedGraph::Expand;
  // Sets the list's count to Count and fills it.
  void Expand(TPHXSingleList& List, int32_t Count) const;
};

class TPHXGraph3f : public TPHXBoundedGraph<TPHXGraphKeyList3f> {
 public:
  using TPHXBoundedGraph::Expand;
  void Expand(TPHXVectorList3f& List, int32_t Count) const;
};

// Colour graphs carry no bounds of their own: their multi-key samples are bounded to 0..1.
class TPHXGraphCf : public TPHXGraph<TPHXGraphKeyList4c> {
 public:
  void Expand(TColor4f* Values, int32_t Count) const;
  void Expand(TPHXColorList4f& List, int32_t Count) const;

  // On file: name, interpolation byte, keys.
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) const override;
};

// The six graphs of an effect with their sampled tables.
class TPHXParticleGraphs {
 public:
  TPHXParticleGraphs();
  virtual ~TPHXParticleGraphs() = default;

  int32_t GetCount() const { return FCount; }
  // Reallocates the six sample tables.
  void SetCount(int32_t Value);

  TPHXGraphCf& GetColor() { return FColor; }
  TPHXGraph1f& GetAlpha() { return FAlpha; }
  TPHXGraph1f& GetScale() { return FScale; }
  TPHXGraph3f& GetVelocity() { return FVelocity; }
  TPHXGraph1f& GetSpin() { return FSpin; }
  TPHXGraph1f& GetEmissionCount() { return FEmissionCount; }

  const float* GetValuesScale() const { return FValuesScale.data(); }
  const TColor4f* GetValuesColor() const { return FValuesColor.data(); }
  const float* GetValuesAlpha() const { return FValuesAlpha.data(); }
  const TVector3f* GetValuesVelocity() const { return FValuesVelocity.data(); }
  const float* GetValuesSpin() const { return FValuesSpin.data(); }
  const float* GetValuesEmissionCount() const { return FValuesEmissionCount.data(); }

  // Samples all six graphs into their tables.
  void Initialize();

  // The six graph blocks: colour, alpha, velocity, scale, spin, emission count.
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;

 private:
  int32_t FCount = 0;
  TPHXGraphCf FColor;
  TPHXGraph1f FAlpha;
  TPHXGraph1f FScale;
  TPHXGraph3f FVelocity;
  TPHXGraph1f FSpin;
  TPHXGraph1f FEmissionCount;
  std::vector<float> FValuesScale;
  std::vector<TColor4f> FValuesColor;
  std::vector<float> FValuesAlpha;
  std::vector<TVector3f> FValuesVelocity;
  std::vector<float> FValuesSpin;
  std::vector<float> FValuesEmissionCount;
};

}  // namespace phxParticleGraphs

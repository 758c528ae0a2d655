/*
 * Turns key graphs into fixed-size sample tables. ExpandKeys visits Count evenly spaced times from
 * 0, moves a key cursor forward as time passes each key, interpolates by the graph's mode and
 * bounds the result. Bounded graphs use their own MinValue and MaxValue and sample as 1 without
 * keys; colour graphs bound to 0..1 and sample as opaque white without keys. TPHXParticleGraphs
 * owns six graphs and six tables: SetCount zero-fills the tables and only Initialize fills them
 * from the keys, so it must follow SetCount and any change to keys or bounds. Streams hold the
 * graphs as colour, alpha, velocity, scale, spin, emission count.
 */
#include "DevuredLib/phxParticleGraphs.h"

namespace phxParticleGraphs {

namespace {

// Min is applied first, so when Min exceeds Max every value ends as Max: 0 with Min 3 and Max 1
// becomes 3, then 1. A NaN fails both tests and passes through unchanged.
float BoundValue(float Value, float Min, float Max) {
  if (Value < Min) Value = Min;
  if (Value > Max) Value = Max;
  return Value;
}
TVector3f BoundValue(const TVector3f& Value, float Min, float Max) {
  return {BoundValue(Value.X, Min, Max), BoundValue(Value.Y, Min, Max), BoundValue(Value.Z, Min, Max)};
}
TColor4f BoundValue(const TColor4f& Value, float Min, float Max) {
  return {BoundValue(Value.Red, Min, Max), BoundValue(Value.Green, Min, Max),
          BoundValue(Value.Blue, Min, Max), BoundValue(Value.Alpha, Min, Max)};
}

// Needs Count of at least 1; the only caller passes at least two keys.
int32_t ClampIndex(int32_t Index, int32_t Count) { return std::clamp(Index, 0, Count - 1); }

// The part of the way from key A to key B at time T; 1 when the keys share a time.
template <class TKeyList>
float SegmentFraction(const TKeyList& Keys, int32_t A, int32_t B, float T) {
  // Expects A's time not after B's; a zero or negative span gives 1, the whole way to B.
  float span = Keys[B].Time - Keys[A].Time;
  return span > 0 ? (T - Keys[A].Time) / span : 1.0f;
}

// Samples the keys at Count evenly spaced times from 0. A graph without keys samples as NoKeys
// and one key as its value, both unbounded; with more keys every sample is bounded.
template <class TKeyList, class TValue>
void ExpandKeys(const TKeyList& Keys, TPHXPathInterpolation Interpolation, TValue* Values, int32_t Count,
                const TValue& NoKeys, float Min, float Max) {
  if (Count <= 0) return;
  const int32_t keyCount = Keys.GetCount();
  if (keyCount < 2) {
    std::fill(Values, Values + Count, keyCount == 0 ? NoKeys : Keys[0].Value);
    return;
  }
  // The last sample sits at (Count-1)/Count, never at 1: with 32 samples t runs 0, 0.03125, ...
  // 0.96875, summed in floats.
  const float step = 1.0f / static_cast<float>(Count);
  float t = 0;
  int32_t i = 0;
  for (int32_t k = 0; k < Count; ++k, t += step) {
    // i is the start of the segment holding t; it moves one key at a time once t passes the next
    // key's time, and stops at the last key.
    if (i < keyCount - 1 && t > Keys[i + 1].Time) ++i;
    TValue value;
    if (t < Keys[0].Time) {
      value = Keys[0].Value;
    } else if (Interpolation == ipCubic) {
      // Neighbour indices are clamped, so the first segment repeats key 0 as p0, and past the last
      // key p1 and p2 are both the last key with fraction 1.
      int32_t p0 = ClampIndex(i - 1, keyCount), p1 = ClampIndex(i, keyCount);
      int32_t p2 = ClampIndex(i + 1, keyCount), p3 = ClampIndex(i + 2, keyCount);
      value = CubicInterpolate(Keys[p0].Value, Keys[p1].Value, Keys[p2].Value, Keys[p3].Value,
                               SegmentFraction(Keys, p1, p2, t));
    } else if (Interpolation == ipStep) {
      value = Keys[i].Value;
    } else {
      // Every mode other than cubic and step interpolates linearly; past the last key a and b are
      // both the last key.
      int32_t a = ClampIndex(i, keyCount), b = ClampIndex(i + 1, keyCount);
      value = LinearInterpolate(Keys[a].Value, Keys[b].Value, SegmentFraction(Keys, a, b, t));
    }
    Values[k] = BoundValue(value, Min, Max);
  }
}

// Interpolation is stored as a single byte.
TPHXPathInterpolation ReadInterpolation(TStream& Stream) {
  return static_cast<TPHXPathInterpolation>(Stream.ReadValue<uint8_t>());
}

template <class TValue>
TValue Uniform(float V);
// A value with every component V, used for the keyless default of a bounded graph.
template <>
float Uniform<float>(float V) {
  return V;
}
template <>
TVector3f Uniform<TVector3f>(float V) {
  return {V, V, V};
}

}  // namespace

// ---- bounded graphs -------------------------------------------------------------------------

template <class TKeyList>
void TPHXBoundedGraph<TKeyList>::Expand(ValueType* Values, int32_t Count) const {
  // Keyless and single-key graphs skip the bounds, whatever MinValue and MaxValue are.
  ExpandKeys(this->FKeys, this->FInterpolation, Values, Count, Uniform<ValueType>(1), FMinValue, FMaxValue);
}

template <class TKeyList>
void TPHXBoundedGraph<TKeyList>::LoadFromStream(TStream& Stream) {
  // Fields are read in the order SaveToStream writes them; changing one side breaks files written
  // by the other.
  this->FName = ReadString(Stream);
  this->FInterpolation = ReadInterpolation(Stream);
  FMinValue = Stream.ReadValue<float>();
  FMaxValue = Stream.ReadValue<float>();
  this->FKeys.LoadFromStream(Stream);
}

template <class TKeyList>
void TPHXBoundedGraph<TKeyList>::SaveToStream(TStream& Stream) const {
  WriteString(Stream, this->FName);
  Stream.WriteValue<uint8_t>(this->FInterpolation);
  Stream.WriteValue<float>(FMinValue);
  Stream.WriteValue<float>(FMaxValue);
  this->FKeys.SaveToStream(Stream);
}

// Member definitions live in this file, so both bounded key types are instantiated here.
template class TPHXBoundedGraph<TPHXGraphKeyList1f>;
template class TPHXBoundedGraph<TPHXGraphKeyList3f>;

void TPHXGraph1f::Expand(TPHXSingleList& List, int32_t Count) const {
  // The count is set before List() is taken so the pointer covers Count entries.
  List.SetCount(Count);
  Expand(List.List(), Count);
}

void TPHXGraph3f::Expand(TPHXVectorList3f& List, int32_t Count) const {
  List.SetCount(Count);
  Expand(List.List(), Count);
}

// ---- colour graphs --------------------------------------------------------------------------

void TPHXGraphCf::Expand(TColor4f* Values, int32_t Count) const {
  ExpandKeys(FKeys, FInterpolation, Values, Count, TColor4f{1, 1, 1, 1}, 0.0f, 1.0f);
}

void TPHXGraphCf::Expand(TPHXColorList4f& List, int32_t Count) const {
  List.SetCount(Count);
  Expand(List.List(), Count);
}

void TPHXGraphCf::LoadFromStream(TStream& Stream) {
  FName = ReadString(Stream);
  FInterpolation = ReadInterpolation(Stream);
  FKeys.LoadFromStream(Stream);
}

void TPHXGraphCf::SaveToStream(TStream& Stream) const {
  WriteString(Stream, FName);
  Stream.WriteValue<uint8_t>(FInterpolation);
  FKeys.SaveToStream(Stream);
}

// ---- the six graphs -------------------------------------------------------------------------

TPHXParticleGraphs::TPHXParticleGraphs() {
  // Scale is bounded to 0..10000 rather than the default 0..1.
  FScale.SetMinValue(0);
  FScale.SetMaxValue(10000);
  SetCount(PHXPARTICLE_GRAPH_COUNT);
}

void TPHXParticleGraphs::SetCount(int32_t Value) {
  // A negative count becomes 0.
  FCount = std::max(Value, 0);
  const size_t count = static_cast<size_t>(FCount);
  FValuesScale.assign(count, 0.0f);
  FValuesColor.assign(count, TColor4f{0, 0, 0, 0});
  FValuesAlpha.assign(count, 0.0f);
  FValuesVelocity.assign(count, TVector3f{0, 0, 0});
  FValuesSpin.assign(count, 0.0f);
  FValuesEmissionCount.assign(count, 0.0f);
}

void TPHXParticleGraphs::Initialize() {
  FColor.Expand(FValuesColor.data(), FCount);
  FAlpha.Expand(FValuesAlpha.data(), FCount);
  FScale.Expand(FValuesScale.data(), FCount);
  FVelocity.Expand(FValuesVelocity.data(), FCount);
  FSpin.Expand(FValuesSpin.data(), FCount);
  FEmissionCount.Expand(FValuesEmissionCount.data(), FCount);
}

void TPHXParticleGraphs::LoadFromStream(TStream& Stream) {
  // Reads in a different order from Initialize and the member list; SaveToStream writes this same
  // order.
  FColor.LoadFromStream(Stream);
  FAlpha.LoadFromStream(Stream);
  FVelocity.LoadFromStream(Stream);
  FScale.LoadFromStream(Stream);
  FSpin.LoadFromStream(Stream);
  FEmissionCount.LoadFromStream(Stream);
}

void TPHXParticleGraphs::SaveToStream(TStream& Stream) const {
  FColor.SaveToStream(Stream);
  FAlpha.SaveToStream(Stream);
  FVelocity.SaveToStream(Stream);
  FScale.SaveToStream(Stream);
  FSpin.SaveToStream(Stream);
  FEmissionCount.SaveToStream(Stream);
}

}  // namespace phxParticleGraphs

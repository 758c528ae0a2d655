/*
 * Tests the particle library's parts that need no device: graph sampling and key lists, the seeded
 * random table, the texture cell table, the effect file format, effect setters, the effect list,
 * emission point builders and the sample game effects. Graph tests add keys through GetKeys() and
 * read values back through Samples, which expands a graph into a buffer. File tests compare
 * SaveToStream output with bytes that ExpectedBytes builds on its own. The bad-file cases patch a
 * valid default save at offsets taken from that layout. Random tests call Initialize before
 * drawing, because every draw advances the table's shared static index.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "DevuredLib/phxParticle.h"
#include "tests/common/temp_dir.h"
#include "tools/lib/particle_samples.h"

using namespace phxParticle;

namespace {

// The buffer starts at -99 so that any sample Expand fails to write shows up as a value no graph
// here can produce.
std::vector<float> Samples(const TPHXGraph1f& Graph, int32_t Count = 32) {
  std::vector<float> values(static_cast<size_t>(Count), -99.0f);
  Graph.Expand(values.data(), Count);
  return values;
}

// Builds expected file bytes field by field, independently of the effect's writer.
class ExpectedBytes {
 public:
  // Appends the value's raw bytes in host byte order, sizeof(T) of them, with no padding or length
  // prefix.
  template <class T>
  ExpectedBytes& Put(T Value) {
    const char* p = reinterpret_cast<const char*>(&Value);
    data.append(p, sizeof(T));
    return *this;
  }
  // A string is written as a 7-byte marker, a 16-bit length and the text with no terminator, so an
  // empty string takes 9 bytes and "Effect" takes 15.
  ExpectedBytes& Str(const std::string& Text) {
    data.append("PHXSTR\x01", 7);
    Put<uint16_t>(static_cast<uint16_t>(Text.size()));
    data += Text;
    return *this;
  }
  ExpectedBytes& Raw(const std::string& Text) {
    data += Text;
    return *this;
  }
  std::string data;
};

// Serialises into memory and returns the whole file, so two effects can be compared byte for byte.
std::string Saved(TPHXParticleEffect& Effect) {
  TMemoryStream stream;
  Effect.SaveToStream(stream);
  return stream.ToString();
}

}  // namespace

// ---- graphs -----------------------------------------------------------------------------------

TEST(PhxParticleGraphs_Expand, FallingLinearGraphLosesAThirtySecondPerSample) {
  TPHXGraph1f graph;
  graph.GetKeys().Add(0, 1.0f);
  graph.GetKeys().Add(1, 0.0f);
  std::vector<float> values = Samples(graph);
  // Sample k is taken at time k/32, so the last sample is at 31/32 and never reaches the key at
  // time 1.
  for (int k = 0; k < 32; ++k) EXPECT_NEAR(values[k], 1.0f - k / 32.0f, 1e-5f) << k;
}

// Before the first key at 0.5, samples 0..15 hold that key's value. After it the line rises toward
// 4, and sample 31 would be 2 + 2 * (31/32 - 0.5) / 0.5 = 3.875, which the maximum of 3 cuts back.
// A single key or no key at all is returned as is, so the empty graph gives 1 despite its maximum
// of 0.5.
TEST(PhxParticleGraphs_Expand, BoundsApplyOnlyWithTwoOrMoreKeys) {
  TPHXGraph1f late;
  late.SetMaxValue(3);
  late.GetKeys().Add(0.5f, 2.0f);
  late.GetKeys().Add(1, 4.0f);
  std::vector<float> values = Samples(late);
  for (int k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(values[k], 2.0f) << k;
  for (int k = 0; k < 32; ++k) EXPECT_LE(values[k], 3.0f) << k;
  EXPECT_FLOAT_EQ(values[31], 3.0f);

  TPHXGraph1f single;
  single.GetKeys().Add(0, 5.0f);
  for (float v : Samples(single)) EXPECT_FLOAT_EQ(v, 5.0f);

  TPHXGraph1f none;
  none.SetMaxValue(0.5f);
  for (float v : Samples(none)) EXPECT_FLOAT_EQ(v, 1.0f);
}

// The maximum of 100 keeps clamping from hiding which of the two keys at time 0 wins.
TEST(PhxParticleGraphs_Expand, KeysSharingATimeTakeTheLaterValue) {
  TPHXGraph1f graph;
  graph.SetMaxValue(100);
  graph.GetKeys().Add(0, 1.0f);
  graph.GetKeys().Add(0, 7.0f);
  graph.GetKeys().Add(1, 7.0f);
  EXPECT_FLOAT_EQ(Samples(graph)[0], 7.0f);
}

TEST(PhxParticleGraphs_Expand, StepAndCubicFollowTheirKeys) {
  TPHXGraph1f step;
  step.SetInterpolation(ipStep);
  step.GetKeys().Add(0, 0.25f);
  step.GetKeys().Add(0.5f, 0.75f);
  // At t = 0.5, which equals the second key's time, the step still gives 0.25. The value only
  // changes once time passes the key.
  std::vector<float> stepped = Samples(step, 4);  // t = 0, .25, .5, .75
  EXPECT_EQ(stepped, (std::vector<float>{0.25f, 0.25f, 0.25f, 0.75f}));

  // The cubic passes through its keys; next to the first key the clamped neighbour bends it.
  TPHXGraph1f cubic;
  cubic.SetInterpolation(ipCubic);
  cubic.GetKeys().Add(0, 0.0f);
  cubic.GetKeys().Add(0.5f, 0.5f);
  cubic.GetKeys().Add(1, 1.0f);
  // Eight samples at t = k/8. Sample 2 (t = 0.25) would be 0.25 on a straight line, but the cubic
  // gives 0.1875, while sample 4 lands on the middle key exactly.
  std::vector<float> curved = Samples(cubic, 8);
  EXPECT_FLOAT_EQ(curved[0], 0);
  EXPECT_FLOAT_EQ(curved[2], 0.1875f);
  EXPECT_FLOAT_EQ(curved[4], 0.5f);
}

TEST(PhxParticleGraphs_Expand, ColourAndVectorForms) {
  // With no keys, every colour sample is white.
  TPHXGraphCf empty;
  TColor4f colours[32];
  empty.Expand(colours, 32);
  for (const TColor4f& c : colours) EXPECT_TRUE(SameColor(c, clrWhite));

  TPHXGraphCf bright;
  // Components outside 0..1 come back as 1, 1 and 0, while the alpha of 0.5 is kept.
  bright.GetKeys().Add(0, 2, 2, -1, 0.5f);
  bright.GetKeys().Add(1, 2, 2, -1, 0.5f);
  bright.Expand(colours, 32);
  EXPECT_TRUE(SameColor(colours[5], TColor4f{1, 1, 0, 0.5f}));

  TPHXGraph3f vector;
  // The maximum of 2 cuts Y from 4 to 2 and leaves Z at 1. Expanding into a list sets the list's
  // count to the requested 3.
  vector.SetMaxValue(2);
  vector.GetKeys().Add(0, 0, 4, 1);
  vector.GetKeys().Add(1, 0, 4, 1);
  TPHXVectorList3f list;
  vector.Expand(list, 3);
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_FLOAT_EQ(list[2].Y, 2.0f);
  EXPECT_FLOAT_EQ(list[2].Z, 1.0f);
}

TEST(PhxParticleGraphs_KeyList, GrowsSortsAndDeletes) {
  TPHXGraphKeyList1f keys;
  for (int i = 0; i < 10; ++i) keys.Add(static_cast<float>(9 - i), static_cast<float>(i));
  // Full blocks grow to the new count plus 4 up to a capacity of 8, plus 16 up to 64.
  EXPECT_EQ(keys.GetCount(), 10);
  EXPECT_EQ(keys.GetCapacity(), 10);  // 1 + 4, then 6 + 4
  keys.Add(10, 0.0f);
  // The eleventh key finds the list full at a capacity of 10, which is already past 8, so it grows
  // to 11 + 16 = 27.
  EXPECT_EQ(keys.GetCapacity(), 27);
  keys.Delete(10);
  // The keys were added with times 9 down to 0, so after sorting, key i has time i.
  keys.SortByTime();
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(keys[i].Time, static_cast<float>(i));
  keys.Delete(0);
  // An index past the end deletes nothing: the count stays at 9.
  keys.Delete(99);
  EXPECT_EQ(keys.GetCount(), 9);
  EXPECT_FLOAT_EQ(keys[0].Time, 1.0f);
  // Clear releases the storage as well as the keys.
  keys.Clear();
  EXPECT_EQ(keys.GetCapacity(), 0);
}

// ---- random table -----------------------------------------------------------------------------

TEST(PhxParticleRandom_Table, SeededDrawsRepeatAndStayInRange) {
  // Reseeding with the same value replays the same 100 draws exactly.
  TPHXParticleRandom::Initialize(7);
  std::vector<float> first;
  for (int i = 0; i < 100; ++i) first.push_back(TPHXParticleRandom::Next());
  TPHXParticleRandom::Initialize(7);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(TPHXParticleRandom::Next(), first[i]);

  std::set<uint16_t> seen;
  // Both ends of the word interval are reachable: 2000 draws hit every value from 2 to 5 and
  // nothing else.
  for (int i = 0; i < 2000; ++i)
    seen.insert(TPHXParticleRandom::RandomInterval(TPHXParticleParameter1w{2, 5}));
  EXPECT_EQ(seen, (std::set<uint16_t>{2, 3, 4, 5}));

  for (int i = 0; i < 1000; ++i) {
    int32_t index = TPHXParticleRandom::RandomIndex(3);
    EXPECT_GE(index, 0);
    EXPECT_LE(index, 2);
  }
}

TEST(PhxParticleRandom_Table, IndexWrapsAndMultiComponentDrawsTakeConsecutiveEntries) {
  TPHXParticleRandom::Initialize(11);
  // Index 65535 is the last entry, and drawing it wraps the index to 0.
  TPHXParticleRandom::SetIndex(65535);
  float last = TPHXParticleRandom::Next();
  EXPECT_EQ(TPHXParticleRandom::GetIndex(), 0);
  float first = TPHXParticleRandom::Next();

  TPHXParticleRandom::SetIndex(65535);
  // A colour draw takes four consecutive entries: here 65535, 0, 1 and 2. With bounds 0 and 1,
  // each channel equals its raw entry, and the index is left at 3.
  TColor4f c = TPHXParticleRandom::RandomInterval(TPHXParticleParameterCf{{0, 0, 0, 0}, {1, 1, 1, 1}});
  EXPECT_FLOAT_EQ(c.Red, last);
  EXPECT_FLOAT_EQ(c.Green, first);
  EXPECT_EQ(TPHXParticleRandom::GetIndex(), 3);
}

// Each cell holds left, right, top and bottom. Row 0 is the whole texture, rows 5..20 are the 4 x
// 4 grid row by row, and rows 21..84 are the 8 x 8 grid. For example, row 6 is the 4 x 4 grid's
// second cell.
TEST(PhxParticleTextureCords, CellsOfTheGrids) {
  auto expect = [](int row, float l, float r, float t, float b) {
    const TPHXTextureCell& cell = PHXPAR_TEXTURE_CORDS[row];
    EXPECT_FLOAT_EQ(cell[0], l) << row;
    EXPECT_FLOAT_EQ(cell[1], r) << row;
    EXPECT_FLOAT_EQ(cell[2], t) << row;
    EXPECT_FLOAT_EQ(cell[3], b) << row;
  };
  expect(0, 0, 1, 0, 1);
  expect(2, 0.25f, 0.5f, 0, 0.25f);  // the top row of the 4 x 4 grid, not a 2 x 2 grid
  expect(6, 0.25f, 0.5f, 0, 0.25f);
  expect(20, 0.75f, 1, 0.75f, 1);
  expect(21, 0, 0.125f, 0, 0.125f);
  expect(84, 0.875f, 1, 0.875f, 1);
}

// ---- effects ----------------------------------------------------------------------------------

TEST(PhxParticleEffect_File, DefaultEffectHasTheGoldenBytes) {
  TPHXParticleEffect effect;
  ExpectedBytes b;
  // The header is a 6-byte ident and the version 5 as an int32, followed by the effect name and an
  // empty parent name.
  b.Raw("PHXPAR").Put<int32_t>(5).Str("Effect").Str("");
  b.Put<int32_t>(100).Put<float>(0).Put<float>(0).Put<uint8_t>(0).Put<uint8_t>(0);
  b.Put<int32_t>(0).Put<float>(0);
  b.Put<int32_t>(0);  // affectors
  // colour graph: one white key
  b.Str("").Put<uint8_t>(0).Put<int32_t>(1).Put<float>(0);
  // Unlike the scalar graphs, the colour graph writes no bounds between its interpolation byte and
  // its key count. Each key is a time followed by four channels.
  b.Put<float>(1).Put<float>(1).Put<float>(1).Put<float>(1);
  // alpha: (0, 1), (1, 0)
  b.Str("").Put<uint8_t>(0).Put<float>(0).Put<float>(1).Put<int32_t>(2);
  // Scalar graphs write a minimum and a maximum before the key count, and each key is a time and a
  // value.
  b.Put<float>(0).Put<float>(1).Put<float>(1).Put<float>(0);
  // velocity: (0, (1, 1, 1))
  b.Str("").Put<uint8_t>(0).Put<float>(0).Put<float>(1).Put<int32_t>(1);
  b.Put<float>(0).Put<float>(1).Put<float>(1).Put<float>(1);
  // scale (bounds 0..10000), spin, emission count: one key (0, 1)
  b.Str("").Put<uint8_t>(0).Put<float>(0).Put<float>(10000).Put<int32_t>(1).Put<float>(0).Put<float>(1);
  // Spin and emission count repeat the scale graph's layout, except for bounds of 0..1.
  for (int i = 0; i < 2; ++i) {
    b.Str("").Put<uint8_t>(0).Put<float>(0).Put<float>(1).Put<int32_t>(1).Put<float>(0).Put<float>(1);
  }
  b.Put<uint8_t>(0).Put<float>(0.25f).Put<int32_t>(1).Put<uint16_t>(0);
  b.Put<int32_t>(0).Put<uint8_t>(0);                  // emission points, in order
  b.Put<float>(1).Put<float>(1).Str("");              // life, texture name
  b.Put<uint8_t>(7).Put<uint8_t>(1).Put<uint8_t>(0);  // align Z, additive, 1x1
  b.Put<uint16_t>(0).Put<uint16_t>(0);
  for (int i = 0; i < 8; ++i) b.Put<float>(1);  // colour min and max
  b.Put<uint8_t>(0);
  b.Put<float>(16).Put<float>(16).Put<float>(0).Put<float>(0);      // size, growth
  b.Put<float>(1).Put<float>(0).Put<float>(0);                      // direction
  b.Put<float>(180).Put<float>(180).Put<float>(20).Put<float>(20);  // spread, velocity
  b.Put<float>(0).Put<float>(0);                                    // spin
  b.Put<float>(0).Put<float>(0).Put<float>(0);                      // acceleration
  EXPECT_EQ(Saved(effect), b.data);
  // Checking the size catches a mistake in the expected bytes themselves, not only a mismatch with
  // the writer.
  EXPECT_EQ(b.data.size(), 397u);
}

TEST(PhxParticleEffect_File, EveryFieldSurvivesARoundTripThroughAFile) {
  testing_support::TempDir dir;
  TPHXParticleEffect effect;
  effect.SetName("Sparkle");
  TPHXParticleEffect parent;
  parent.SetName("Fire");
  // Only the parent's name goes into the file. The loaded copy keeps the name but gets no parent
  // pointer.
  effect.SetParent(&parent);
  effect.SetQuota(250);
  effect.SetDuration(3.5f);
  effect.SetLinkToSystem(true);
  effect.SetIdleWhileParentActive(true);
  effect.SetInitalUpdateCount(4);
  effect.GetGraphs().GetAlpha().SetInterpolation(ipCubic);
  effect.GetGraphs().GetColor().GetKeys().Add(0.5f, 1, 0, 0, 1);
  effect.SetEmissionMode(emDistance);
  effect.SetEmissionDelay(12);
  effect.SetEmissionCount(3);
  effect.SetEmissionRepeats(9);
  effect.GetEmissionPoints().Add(1, 2, 3);
  effect.GetEmissionPoints().Add(-4, 5, 0);
  effect.SetEmissionPointsInOrder(true);
  effect.SetLife(ParticleParameter1f(0.5f, 2));
  effect.SetTextureName("particles.png");
  effect.SetShape(psAlignZRotated);
  effect.SetBlending(bmAlpha);
  effect.SetPatternSize(ps4x4);
  effect.SetPatternIndex({1, 4});
  effect.SetColor({{0.1f, 0.2f, 0.3f, 0.4f}, {0.5f, 0.6f, 0.7f, 0.8f}});
  effect.SetColorAsGrayscale(true);
  effect.SetDirection({0, -1, 0});
  effect.SetAcceleration({0, 98, 0});
  effect.SaveToFile(dir.file("sparkle.phxpar"));

  TPHXParticleEffect loaded;
  loaded.LoadFromFile(dir.file("sparkle.phxpar"));
  EXPECT_EQ(loaded.GetName(), "Sparkle");
  EXPECT_EQ(loaded.GetParentName(), "Fire");
  EXPECT_EQ(loaded.GetParent(), nullptr);
  EXPECT_EQ(loaded.GetEmissionPoints().GetCount(), 2);
  EXPECT_FLOAT_EQ(loaded.GetAccelerationY(), 98);
  EXPECT_EQ(loaded.GetTextureName(), "particles.png");
  // Saving the loaded effect again must give the same bytes, which covers every field not checked
  // one by one above.
  EXPECT_EQ(Saved(loaded), Saved(effect));
}

TEST(PhxParticleEffect_File, BadFilesAreRefused) {
  TPHXParticleEffect good;
  const std::string valid = Saved(good);
  // Overwrites four bytes in place in a copy of the valid file.
  auto withInt = [&](size_t Offset, int32_t Value) {
    std::string bytes = valid;
    std::memcpy(&bytes[Offset], &Value, 4);
    return bytes;
  };
  // The quota offset is the 6-byte ident plus the 4-byte version, then 15 bytes for the name
  // "Effect" and 9 for the empty parent string.
  const size_t quotaOffset = 10 + 15 + 9;
  // The 22 bytes are the int32 quota, two floats, two bytes, an int32 and a float.
  const size_t affectorsOffset = quotaOffset + 22;
  // The colour key count follows the 4-byte affector count, the colour graph's empty name (9
  // bytes) and its interpolation byte.
  const size_t colourKeysOffset = affectorsOffset + 4 + 9 + 1;
  // The graphs take 34 (colour) + 38 (alpha) + 38 (velocity) + 3 x 30 = 200 bytes, and the
  // emission fields before the point count take 11.
  const size_t pointsOffset = affectorsOffset + 4 + 200 + 11;
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;  // empty: any error
  };
  ExpectedBytes unknownAffector;
  // The affector count of 0 is replaced by 1, followed by one affector named by a class the loader
  // does not know.
  unknownAffector.Raw(valid.substr(0, affectorsOffset)).Put<int32_t>(1).Str("TGravity");
  unknownAffector.Raw(valid.substr(affectorsOffset + 4));
  const Case cases[] = {
      {"ident", "PHXPAX" + valid.substr(6), "Not a valid Devured particle effect."},
      {"version 4", withInt(6, 4), "Particle effect version missmatch."},
      {"version 6", withInt(6, 6), "Particle effect version missmatch."},
      {"truncated", valid.substr(0, valid.size() - 3), ""},
      {"negative quota", withInt(quotaOffset, -1), ""},
      {"huge quota", withInt(quotaOffset, 0x7FFFFFFF), ""},
      {"huge affector count", withInt(affectorsOffset, 0x10000000), ""},
      {"unknown affector", unknownAffector.data, "Unknown particle affector \"TGravity\"."},
      {"huge key count", withInt(colourKeysOffset, 0x7FFFFFF0), ""},
      {"negative key count", withInt(colourKeysOffset, -5), ""},
      {"huge point count", withInt(pointsOffset, 0x40000000), ""},
  };
  for (const Case& c : cases) {
    TBytesStream stream(c.bytes);
    TPHXParticleEffect effect;
    try {
      effect.LoadFromStream(stream);
      // Reaching this line means the loader accepted a file it should have rejected.
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const std::exception& e) {
      // An empty message only checks that some exception was thrown.
      if (!c.message.empty()) {
        EXPECT_EQ(e.what(), c.message) << c.what;
      }
    }
  }
}

TEST(PhxParticleEffect_Settings, WritersWithRules) {
  TPHXParticleEffect effect;
  effect.SetLifeMin(-1);
  EXPECT_EQ(effect.GetLifeMin(), 0);
  // A negative maximum becomes 0, and the minimum of 3 is kept rather than lowered to match it.
  effect.SetLife(ParticleParameter1f(3, -2));
  EXPECT_EQ(effect.GetLifeMax(), 0);
  EXPECT_EQ(effect.GetLifeMin(), 3);

  effect.SetTextureName("glow");
  // The pointer is only compared and stored, never drawn with.
  auto* texture = reinterpret_cast<zglPTexture>(&effect);
  effect.SetTexture(texture);
  EXPECT_EQ(effect.GetTexture(), texture);
  // Assigning a texture clears the texture name.
  EXPECT_EQ(effect.GetTextureName(), "");

  TPHXParticleEffect parent;
  parent.SetName("Smoke");
  effect.SetParent(&parent);
  // The effect copies the parent's name, and a null parent clears it.
  EXPECT_EQ(effect.GetParentName(), "Smoke");
  effect.SetParent(nullptr);
  EXPECT_EQ(effect.GetParentName(), "");
}

TEST(PhxParticleEffectList, FindsByNameIgnoringCase) {
  TPHXParticleEffectList list;
  list.Add();
  list.Add("Spark");
  // Add() with no name gives the default "Effect", and lookups ignore case.
  EXPECT_EQ(list.IndexOf("EFFECT"), 0);
  EXPECT_EQ(list.Find("spark"), list.GetItem(1));
  // The pointer is set to non-null first, to show that a failed Find resets it.
  TPHXParticleEffect* found = reinterpret_cast<TPHXParticleEffect*>(&list);
  EXPECT_FALSE(list.Find("smoke", found));
  EXPECT_EQ(found, nullptr);
  // Deleting index 0 moves "Spark" down to index 0.
  list.Delete(0);
  EXPECT_EQ(list.IndexOf("Effect"), -1);
  EXPECT_EQ(list.GetCount(), 1);
}

TEST(PhxParticleEmissionPoints, BuildersPlaceTheirPoints) {
  TPHXEmissionPoints points;
  // Four points step by (8, 4) / 4 = (2, 1) from the start, so point 3 is (6, 3) and the end point
  // itself is not reached.
  points.CreateLine(4, {0, 0, 0}, {8, 4, 0});
  ASSERT_EQ(points.GetCount(), 4);
  EXPECT_FLOAT_EQ(points[3].X, 6);
  EXPECT_FLOAT_EQ(points[3].Y, 3);

  points.CreateRectangle(8, true, Rectf(0, 0, 10, 20));
  ASSERT_EQ(points.GetCount(), 8);
  EXPECT_FLOAT_EQ(points[4].Y, 10);  // left edge, second step down
  EXPECT_FLOAT_EQ(points[7].X, 5);   // bottom edge, second step across
  EXPECT_FLOAT_EQ(points[7].Y, 20);

  // Four points on a circle of radius 2, so point 1 lies a quarter turn round, at (0, 2).
  points.CreateCircle(4, true, 2);
  EXPECT_NEAR(points[1].X, 0, 1e-5f);
  EXPECT_NEAR(points[1].Y, 2, 1e-5f);

  // A line of zero points is refused with an assertion exception.
  EXPECT_THROW(points.CreateLine(0, {0, 0, 0}, {1, 1, 1}), EAssertionFailed);
}

TEST(PhxParticleEffect_Samples, GameEffectsWriteReadAndStartByName) {
  testing_support::TempDir dir;
  ASSERT_TRUE(tools::WriteSampleEffects(dir.path()));
  ASSERT_EQ(tools::GameParticleEffectNames().size(), 28u);
  // A quota of 40 leaves room for one system for each of the 28 effects.
  TPHXParticleManager manager(nullptr, 40);
  for (const std::string& name : tools::GameParticleEffectNames()) {
    manager.GetEffects()->Add()->LoadFromFile(dir.file(name + ".phxpar"));
  }
  for (const std::string& name : tools::GameParticleEffectNames()) {
    TPHXParticleSystem* system = nullptr;
    ASSERT_TRUE(manager.AddSystem(name, system)) << name;
  }
  manager.Update(0.1f);
  // One update of 0.1 s must give every started system at least one particle.
  for (int32_t i = 0; i < manager.GetSystemsAliveCount(); ++i) {
    EXPECT_GT(manager.GetSystemAlive(i)->GetParticles().GetCount(), 0)
        << manager.GetSystemAlive(i)->GetEffectName();
  }
}

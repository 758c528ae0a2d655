/*
 * Tests path playback: a TPHXPathState steps through the keys of a TPHXPath, or of the path inside
 * a TPathObject, and blends position, rotation and colour by the chosen interpolation. Further
 * tests cover the rising and falling helper value, the versioned binary path file (read and
 * written through streams), key times derived from a speed, drawing the path as lines, and edits
 * to the key list. The last test covers the alignment-flag, atan2 and parent-folder helpers.
 * ThreeKeys supplies a three-key path, looped or not, for several of these tests.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "DevuredLib/helpers.h"
#include "DevuredLib/phxPath.h"
#include "tests/DevuredLib/phxGuiBytes.h"
#include "tests/common/temp_dir.h"

using namespace phxPath;

namespace {

// Keys at X = 0, 10, 20, one second each.
struct ThreeKeys : TPHXPath {
  explicit ThreeKeys(bool looped) {
    SetLooped(looped);
    for (float x : {0.0f, 10.0f, 20.0f}) Items().Add(1, x, 0, 0);
  }
};

using phxGuiBytes::Raw;

}  // namespace

// Each step's dt is added to the time within the current key. The expected values show that
// passing a key's time moves to the next key with the time restarted, so the 0.1 beyond the first
// key is not carried over: X is 10, not 11. Reaching the last key of a path that is not looped
// sets done, and later updates change nothing.
TEST(PhxPath_State, NotLoopedPlaysToTheLastKeyAndStops) {
  ThreeKeys path(false);
  TPHXPathState state(&path);
  struct Step {
    float dt;
    float x;
    int32_t index;
    bool done;
  } steps[] = {{0.5f, 5, 0, false},
               {0.5f, 10, 0, false},  // exactly the key's time: not passed
               {0.1f, 10, 1, false},
               {1.2f, 20, 2, true},
               {5, 20, 2, true}};
  for (const Step& s : steps) {
    state.Update(s.dt);
    EXPECT_FLOAT_EQ(state.GetPosition().X, s.x) << s.dt;
    EXPECT_EQ(state.GetIndex(), s.index);
    EXPECT_EQ(state.GetDone(), s.done);
  }
  // After stopping, the time within the key is 0, and the time until here is the two passed keys,
  // 1 + 1.
  EXPECT_EQ(state.GetTime(), 0);
  EXPECT_FLOAT_EQ(state.GetTimeUntilHere(), 2);
}

TEST(PhxPath_State, LoopedReturnsToTheFirstKey) {
  ThreeKeys path(true);
  TPHXPathState state(&path);
  state.Update(1.5f);  // to key 1
  state.Update(1.5f);  // to key 2
  EXPECT_EQ(state.GetIndex(), 2);
  // In a looped path the last key blends towards the first: 0.25 of the way from 20 to 0 is 15.
  // Passing the last key's time returns to index 0 without setting done.
  state.Update(0.25f);
  EXPECT_FLOAT_EQ(state.GetPosition().X, 15);  // from 20 back towards 0
  state.Update(1);
  EXPECT_EQ(state.GetIndex(), 0);
  EXPECT_FALSE(state.GetDone());
}

TEST(PhxPath_State, EmptyPathsAndRemovedKeys) {
  TPHXPath empty;
  TPHXPathState state(&empty);
  // A state over a path with no keys reports an opaque colour and is done after its first update.
  // A state built with no path at all fails its assertion on update.
  EXPECT_EQ(state.GetColor().Alpha, 1);
  state.Update(0.1f);
  EXPECT_TRUE(state.GetDone());
  TPHXPathState none;
  EXPECT_THROW(none.Update(1), EAssertionFailed);

  // Emptied and refilled with fewer keys, without a reset: the state stays within the keys.
  TPathObject object(true, ipLinear);
  for (float x : {0.0f, 1.0f, 2.0f, 3.0f}) object.AddKey(1, Vector3f(x, 0, 0), Vector3f_Zero, clrWhite);
  object.Reset();
  // Three moves of 1.5 pass one key each, since the leftover half second is not carried. This
  // leaves index 3, the last of four keys.
  for (int i = 0; i < 3; ++i) object.doMove(1.5f);
  EXPECT_EQ(object.Status().GetIndex(), 3);
  object.Limpa();
  object.AddKey(1, Vector3f(7, 0, 0), Vector3f_Zero, clrWhite);
  // Index 3 now lies beyond the single key; the update keeps the state within the list, so the
  // position is that key's 7.
  object.doMove(0.1f);
  EXPECT_FLOAT_EQ(object.Status().GetPosition().X, 7);
  // Key and LastKey check their index, throwing for a missing key or an empty list.
  EXPECT_THROW(object.Key(1), platform::Exception);
  object.Limpa();
  EXPECT_THROW(object.LastKey(), platform::Exception);
}

TEST(PhxPath_Object, PositionRotationColourAndPatternBetweenKeysAndAtTheEnd) {
  TPathObject object(false, ipLinear);
  object.AddKey(TPHXPathKey{2, {0, 0, 0}, {0, 0, 0}, {1, 0, 0, 1}, "start"});
  object.AddKey(TPHXPathKey{2, {100, 50, 0}, {0, 0, 90}, {0, 0, 1, 0}, "end"});
  object.Reset();
  // Halfway through the first 2-second key every blended value is at its midpoint: X 0 to 100
  // gives 50, rotation Z 0 to 90 gives 45, and red and alpha 1 to 0 give 0.5. The pattern name is
  // the current key's and is not blended.
  object.doMove(1);
  TPHXPathState& s = object.Status();
  EXPECT_FLOAT_EQ(s.GetPosition().X, 50);
  EXPECT_FLOAT_EQ(s.GetPosition().Y, 25);
  EXPECT_FLOAT_EQ(s.GetRotation().Z, 45);
  EXPECT_FLOAT_EQ(s.GetColor().Red, 0.5f);
  EXPECT_FLOAT_EQ(s.GetColor().Alpha, 0.5f);
  EXPECT_EQ(s.GetPatternName(), "start");
  // The transform rotates first, then translates.
  TVector3f p = phxMath::Matrix_Transform(s.GetTransform(), Vector3f(1, 0, 0));
  // Rotating (1, 0, 0) by 45 degrees about Z gives (0.7071, 0.7071), which the translation then
  // moves by (50, 25).
  EXPECT_NEAR(p.X, 50 + 0.70710678f, 1e-4);
  EXPECT_NEAR(p.Y, 25 + 0.70710678f, 1e-4);
  // 1 + 1.5 passes the first key's 2 seconds and reaches the last key of a path that does not
  // loop, so the state is done and shows that key's values.
  object.doMove(1.5f);
  EXPECT_TRUE(s.GetDone());
  EXPECT_FLOAT_EQ(s.GetPosition().X, 100);
  EXPECT_FLOAT_EQ(s.GetRotation().Z, 90);
  EXPECT_EQ(s.GetColor().Blue, 1);
  EXPECT_EQ(s.GetPatternName(), "end");
  EXPECT_EQ(object.getTotalKeys(), 2);
  EXPECT_EQ(object.LastKey().PatternName, "end");
}

TEST(PhxPath_State, CubicAndStepInterpolation) {
  TPHXPath path;
  path.SetInterpolation(ipCubic);
  for (float x : {0.0f, 10.0f, 20.0f, 30.0f}) path.Items().Add(1, x, 0, 0, Color4f(x / 30, 0, 0, 1));
  TPHXPathState state(&path);
  state.Update(1.5f);  // key 1, MU 0
  EXPECT_FLOAT_EQ(state.GetPosition().X, 10);
  state.Update(0.5f);
  // Keys 0, 10, 20, 30 lie on a line, so the cubic passes through 15 at the middle.
  EXPECT_FLOAT_EQ(state.GetPosition().X, 15);
  // Colour keys are X / 30, so red at the midpoint of keys 1 and 2 is halfway between 1/3 and 2/3.
  EXPECT_FLOAT_EQ(state.GetColor().Red, 0.5f);  // colour stays linear
  // The result falls between the two middle values, 1 and 4, with the outer values pulling it
  // below their midpoint 2.5.
  EXPECT_FLOAT_EQ(CubicInterpolate(0.0f, 1.0f, 4.0f, 9.0f, 0.5f), 2.0f);
  // Step mode shows the current key's value with no blending: at 0.75 into key 1, X stays 10.
  path.SetInterpolation(ipStep);
  state.Update(0.25f);
  EXPECT_FLOAT_EQ(state.GetPosition().X, 10);
}

TEST(PhxPath_Swing, RisesAndFalls) {
  helpers::TValorSobeDesce swing(0, 1, 2);
  EXPECT_EQ(swing.GetValor(), 0);
  std::vector<float> seen;
  for (int i = 0; i < 7; ++i) {
    // Each one-second move covers half the range 0..1. The value reaches 1 in two moves and holds
    // for one. It falls back to 0 in two more, holds again, then rises.
    swing.doMove(1);
    seen.push_back(swing.GetValor());
  }
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 1, 1, 0.5f, 0, 0, 0.5f}));
  swing.Reset();
  EXPECT_EQ(swing.GetValor(), 0);
}

TEST(PhxPath_File, GoldenVersion7RoundTrip) {
  TPHXPath path;
  path.SetName("p");
  path.SetLooped(false);
  path.SetInterpolation(ipStep);
  path.Items().Add(0.5f, Vector3f(1, 2, 3), Color4f(0, 0, 0, 1), Vector3f(4, 5, 6), "glow");
  TMemoryStream s;
  path.SaveToStream(s);
  // The key record is eleven 4-byte floats, 44 bytes, in the order time, position, rotation,
  // colour. Add takes colour before rotation, but the file holds rotation (4, 5, 6) first.
  const float values[11] = {0.5f, 1, 2, 3, 4, 5, 6, 0, 0, 0, 1};
  std::string expected = std::string("PHXPATH\x07\0\0\0", 11) + std::string("PHXSTR\x02\x01\0p\0", 11) +
                         std::string("\x00\x02\x01\0\0\0", 6) + Raw(values, 44) +
                         std::string("PHXSTR\x01\x04\0glow", 13);
  EXPECT_EQ(s.ToString(), expected);
  s.SetPosition(0);
  TPHXPath back;
  back.LoadFromStream(s);
  EXPECT_EQ(back.GetName(), "p");
  EXPECT_FALSE(back.GetLooped());
  EXPECT_EQ(back.GetInterpolation(), ipStep);
  EXPECT_EQ(back.Items().GetItem(0).PatternName, "glow");
  EXPECT_EQ(back.Items()[0].Rotation.Y, 5);
}

TEST(PhxPath_File, Version6KeysAre44BytesWithoutNames) {
  const float key1[11] = {1, 10, 0, 0, 0, 0, 0, 1, 1, 1, 1};
  const float key2[11] = {2, 20, 0, 0, 0, 0, 30, 0, 0, 0, 1};
  std::string bytes = std::string("PHXPATH\x06\0\0\0", 11) + std::string("PHXSTR\x01\x00\x00", 9) +
                      std::string("\x01\x00\x02\0\0\0", 6) + Raw(key1, 44) + Raw(key2, 44);
  TBytesStream s(bytes);
  TPHXPath path;
  path.LoadFromStream(s);
  // Version 6 keys carry no pattern name, so both 44-byte records are consumed, nothing is left
  // and the loaded names are empty. The total time is the sum of the key times, 1 + 2.
  EXPECT_EQ(s.Remaining(), 0);
  ASSERT_EQ(path.Items().GetCount(), 2);
  EXPECT_EQ(path.Items()[1].Position.X, 20);
  EXPECT_EQ(path.Items()[1].Rotation.Z, 30);
  EXPECT_EQ(path.Items()[1].PatternName, "");
  EXPECT_FLOAT_EQ(path.GetTotalTime(), 3);
}

TEST(PhxPath_File, BadInput) {
  TBytesStream wrong(std::string("PHXPATX\x07\0\0\0", 11));
  TPHXPath path;
  try {
    path.LoadFromStream(wrong);
    ADD_FAILURE();
  } catch (const platform::Exception& e) {
    EXPECT_STREQ(e.what(), "Not a valid Devured Path.");
  }
  // A key count the file cannot hold is refused before anything is allocated.
  std::string huge = std::string("PHXPATH\x07\0\0\0", 11) + std::string("PHXSTR\x01\x00\x00", 9) +
                     std::string("\x01\x00\xFF\xFF\xFF\x0F", 6) + std::string(60, '\0');
  TBytesStream s(huge);
  EXPECT_THROW(path.LoadFromStream(s), EReadError);
  // Long pattern names are cut to 50 characters.
  TPHXPathKeyList keys;
  keys.Add(1, Vector3f_Zero, clrWhite, Vector3f_Zero, std::string(80, 'n'));
  EXPECT_EQ(keys[0].PatternName.size(), 50u);
}

TEST(PhxPath_Path, SpeedTotalsDrawAndListEdits) {
  ThreeKeys path(true);
  // Each key's time is the distance to the next key divided by the speed. Because the path loops,
  // the last key measures back to the first: 10 / 5 = 2 and 20 / 5 = 4, for a total of 2 + 2 + 4 =
  // 8. A speed of 0 fails its assertion.
  path.CalculateTimeBySpeed(5);
  EXPECT_FLOAT_EQ(path.Items()[0].Time, 2);
  EXPECT_FLOAT_EQ(path.Items()[2].Time, 4);
  EXPECT_FLOAT_EQ(path.GetTotalTime(), 8);
  EXPECT_THROW(path.CalculateTimeBySpeed(0), EAssertionFailed);
  TPHXVertexList buffer;
  buffer.Alloc(2);
  // Draw appends after the 2 vertices already allocated: 25 lines of 2 vertices for each of the 3
  // keys, 150 in all.
  path.Draw(buffer);
  EXPECT_EQ(buffer.GetCount(), 2 + 150);
  EXPECT_FLOAT_EQ(buffer[2 + 49].Position.X, 10);  // end of the first key's 25 lines
  EXPECT_EQ(buffer[2].TexCoord.X, 1);

  TPHXPathKeyList& keys = path.Items();
  // Appending the list to itself doubles it to 6 keys. Delete(9), beyond the count, leaves the
  // list unchanged. Delete(0) drops the first key, so the list now starts at X 10.
  keys.Append(keys);
  EXPECT_EQ(keys.GetCount(), 6);
  keys.Delete(9);
  keys.Delete(0);
  EXPECT_EQ(keys.GetCount(), 5);
  EXPECT_EQ(keys[0].Position.X, 10);
  // Clear also releases the capacity, and reading any item afterwards throws.
  keys.Clear();
  EXPECT_EQ(keys.GetCapacity(), 0);
  EXPECT_THROW(keys.GetItem(0), platform::Exception);
}

TEST(PhxPath_Helpers, AlignmentFlagsAndParentFolder) {
  EXPECT_EQ(helpers::PHXTextAlignToFlags(taCenter), 34u);
  EXPECT_EQ(helpers::PHXTextAlignToFlags(taBottomRight), 68u);
  // Values outside the enumerations give no flags.
  EXPECT_EQ(helpers::PHXTextAlignToFlags(static_cast<TPHXTextAlign>(9)), 0u);
  EXPECT_EQ(helpers::AlignToFlags(alRight, false), 20u);
  EXPECT_EQ(helpers::AlignToFlags(alLeft, true), 33u);
  EXPECT_EQ(helpers::AlignToFlags(static_cast<TPHXAlign>(5), true), 0u);
  // The arguments are in std::atan2 order, y then x: atan2(1, -1) is 3π/4.
  EXPECT_FLOAT_EQ(helpers::atan2(1, -1), 2.3561945f);
  testing_support::TempDir dir;
  std::string sub = dir.path() + "a\\b";
  std::string expected = std::filesystem::path(dir.path() + "a").lexically_normal().generic_string();
  // Both parent-folder helpers accept backslash separators and a trailing slash, and return the
  // normalised folder with forward slashes.
  EXPECT_EQ(helpers::DiretorioPai(sub), expected);
  EXPECT_EQ(helpers::pegaParentDirectory(dir.path() + "a/b/"), expected);
}

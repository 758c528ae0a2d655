/*
 * Checks the game-variable store: named integers, strings and string lists, an inventory of
 * "group|name" entries with one item held in hand, and the binary global save. The save tests
 * build the expected bytes from 32-bit counts (Le32) and strings (Wide or Narrow) with the
 * phxGuiBytes helpers, then read them back into a second store. Loading from a stream follows
 * ClearGlobals, while loading from a file replaces the store by itself.
 */
#include "scene/phxHiddenObject_variables.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/DevuredLib/phxGuiBytes.h"
#include "tests/common/file_size_limit.h"
#include "tests/common/temp_dir.h"

using namespace phxHiddenObject;
using namespace phxGuiBytes;

TEST(PhxVariables_Lookup, IntegersIgnoreCaseStringsDoNot) {
  TPHXGameVariables vars;
  // The default 5 applies only when the integer is created. The second lookup, in another case,
  // returns the same object and ignores 9.
  TVariavelInteger* gold = vars.getInteger("Gold", 5);
  EXPECT_EQ(vars.getInteger("GOLD", 9), gold);
  EXPECT_EQ(gold->FValue, 5);
  // String names are case-sensitive, so "Name" and "NAME" are two variables, hence the size of 2.
  // List names behave the same way.
  EXPECT_NE(vars.getString("Name"), vars.getString("NAME"));
  EXPECT_EQ(vars.GetVariaveisString().size(), 2u);
  EXPECT_NE(vars.getStringList("L"), vars.getStringList("l"));

  // Keys inside a list ignore case: "KEY" finds "Key", and setting "key" overwrites that item
  // instead of adding a second one.
  vars.setStringinlist("list", "Key", "v1");
  EXPECT_EQ(vars.getStringinlist("list", "KEY", "other")->FValue, "v1");
  vars.setStringinlist("list", "key", "v2");
  EXPECT_EQ(vars.getStringList("list")->GetCount(), 1);
  EXPECT_EQ(vars.getStringList("list")->GetItem(0)->FValue, "v2");
}

TEST(PhxVariables_Inventory, MatchesWholeEntryOrPattern) {
  TPHXGameVariables vars;
  // A query without '|' matches either the part after '|' or the whole entry. A query with '|'
  // must match the whole entry, except that "|ring" still finds the group-less "ring". The group
  // alone, "objects", does not match.
  vars.GetItemsInventario() = {"objects|key", "ring"};
  EXPECT_TRUE(vars.TemItemInventario("key"));
  EXPECT_TRUE(vars.TemItemInventario("objects|key"));
  EXPECT_TRUE(vars.TemItemInventario("ring"));
  EXPECT_TRUE(vars.TemItemInventario("|ring"));
  EXPECT_FALSE(vars.TemItemInventario("objects"));
  EXPECT_FALSE(vars.TemItemInventario("other|key"));
}

TEST(PhxVariables_Inventory, HandTakesAndReturnsItems) {
  TPHXGameVariables vars;
  vars.GetItemsInventario() = {"a|1", "b|2"};
  // Taking index 0 moves that entry from the list into the hand. Taking again replaces the held
  // item, and "a|1" is not put back, which leaves the list empty.
  vars.TakeItemIntoHand(0);
  EXPECT_EQ(vars.GetItemInventarioNaMao(), "a|1");
  vars.TakeItemIntoHand(0);
  EXPECT_EQ(vars.GetItemInventarioNaMao(), "b|2");
  EXPECT_TRUE(vars.GetItemsInventario().empty());
  EXPECT_THROW(vars.TakeItemIntoHand(0), platform::Exception);
  // Returning appends the held item to the end of the list and clears the hand.
  vars.ReturnItemInHand();
  EXPECT_EQ(vars.GetItemsInventario(), std::vector<std::string>{"b|2"});
  EXPECT_EQ(vars.GetItemInventarioNaMao(), "");
}

TEST(PhxVariables_GlobalSave, WritesTheLayoutAndReadsItBack) {
  TPHXGameVariables vars;
  vars.getString("s1")->FValue = "one";
  vars.getString("s2")->FValue = "two";
  vars.getInteger("i", 7);
  vars.setStringinlist("L", "k", "v");
  TMemoryStream stream;
  vars.SaveGlobalToStream(stream);
  // Traced layout: version 2, then a count of 2 string name/value pairs, 1 integer ("i" then 7), 0
  // inventory entries, and 1 list "L" holding 1 key/value pair.
  const std::string expected = Le32(2) + Le32(2) + Wide("s1") + Wide("one") + Wide("s2") + Wide("two") +
                               Le32(1) + Wide("i") + Le32(7) + Le32(0) + Le32(1) + Wide("L") + Le32(1) +
                               Wide("k") + Wide("v");
  EXPECT_EQ(stream.ToString(), expected);

  TPHXGameVariables back;
  back.getInteger("stale", 1);
  TMemoryStream in = StreamOf(expected);
  // ClearGlobals drops "stale", so the counts below reflect only the stream. Entries keep stream
  // order, so "s2" is second.
  back.ClearGlobals();
  back.LoadGlobalFromStream(in);
  ASSERT_EQ(back.GetVariaveisString().size(), 2u);
  EXPECT_EQ(back.GetVariaveisString()[1]->FName, "s2");
  EXPECT_EQ(back.GetVariaveisString()[1]->FValue, "two");
  ASSERT_EQ(back.GetVariaveisInteger().size(), 1u);
  EXPECT_EQ(back.GetVariaveisInteger()[0]->FValue, 7);
  EXPECT_TRUE(back.GetItemsInventario().empty());
  ASSERT_EQ(back.GetVariaveisStringList().size(), 1u);
  EXPECT_EQ(back.GetVariaveisStringList()[0]->GetItem(0)->FValue, "v");
}

TEST(PhxVariables_GlobalSave, ReadsNarrowStringsAndAnyVersion) {
  // A record with version 99 and narrow strings: one string pair, no integers, one inventory
  // entry, no lists. The version is stored in GlobalVersion and the same layout is read.
  const std::string bytes =
      Le32(99) + Le32(1) + Narrow("n") + Narrow("v") + Le32(0) + Le32(1) + Narrow("img|pat") + Le32(0);
  TPHXGameVariables vars;
  TMemoryStream in = StreamOf(bytes);
  vars.LoadGlobalFromStream(in);
  EXPECT_EQ(vars.GlobalVersion, 99);
  EXPECT_EQ(vars.GetItemsInventario(), std::vector<std::string>{"img|pat"});
}

TEST(PhxVariables_GlobalSave, CutFileRaisesAndKeepsWhatWasRead) {
  // The record ends after the name "b" of the second pair, so reading its value throws. The first
  // pair, already added, stays.
  const std::string bytes = Le32(2) + Le32(2) + Wide("a") + Wide("1") + Wide("b");
  TPHXGameVariables vars;
  TMemoryStream in = StreamOf(bytes);
  EXPECT_THROW(vars.LoadGlobalFromStream(in), phxStreams::EStreamError);
  ASSERT_EQ(vars.GetVariaveisString().size(), 1u);
  EXPECT_EQ(vars.GetVariaveisString()[0]->FValue, "1");
}

TEST(PhxVariables_GlobalSave, FileRoundTripMissingFileAndFailedWrite) {
  testing_support::TempDir dir;
  TPHXGameVariables vars;
  vars.getInteger("x", 3);
  vars.SaveGlobalToFile(dir.file("p_data.global"));

  TPHXGameVariables back;
  back.getString("old");
  // Loading the file replaces the store: the "old" string is gone.
  back.LoadGlobalFromFile(dir.file("p_data.global"));
  EXPECT_TRUE(back.GetVariaveisString().empty());
  ASSERT_EQ(back.GetVariaveisInteger().size(), 1u);

  // A missing file leaves the store empty, dropping the integer loaded just before.
  back.LoadGlobalFromFile(dir.file("none_data.global"));
  EXPECT_TRUE(back.GetVariaveisInteger().empty());

  // A save that cannot be written raises and leaves the previous file whole.
  const std::string before = dir.read("p_data.global");
  // The 200-character string makes the new save larger than the old file, so a size limit equal to
  // the old file's size makes the write fail.
  vars.getString("long")->SetValue(std::string(200, 'x'));
  {
    testing_support::ScopedFileSizeLimit diskFull(before.size());
    EXPECT_THROW(vars.SaveGlobalToFile(dir.file("p_data.global")), phxStreams::EFOpenError);
  }
  EXPECT_EQ(dir.read("p_data.global"), before);
}

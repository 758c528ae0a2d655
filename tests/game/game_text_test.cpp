// Translations used as formats, and the options window's single holder of script functions.
#include <gtest/gtest.h>

#include "game/GameText.h"
#include "game/LuaEvents.h"
#include "platform/exception.h"

namespace {

// Only %s takes the argument, and each %s takes it again; %% becomes one %, other conversions and
// a trailing % stay as written, and the argument's own % signs are not read as a format.
TEST(GameText, OnlyTheTextConversionIsAFormat) {
  struct Case {
    const char* format;
    const char* argument;
    const char* shown;
  } cases[] = {
      {"There is already a player called %s.", "Anna", "There is already a player called Anna."},
      {"%s and %s", "x", "x and x"},
      {"100%% sure", "x", "100% sure"},
      {"%d %n %x %p %s", "%s%n", "%d %n %x %p %s%n"},
      {"ends with %", "x", "ends with %"},
      {"no conversion", "x", "no conversion"},
      {"", "x", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(GameText::FormatText(c.format, c.argument), c.shown) << c.format;
}

// With no translation table loaded, a tag translates to itself, and TranslateFormat returns it
// unformatted.
TEST(GameText, TagWithoutTableShowsItself) {
  EXPECT_EQ(GameText::Translate("playernameblank"), "playernameblank");
  EXPECT_EQ(GameText::TranslateFormat("alreadyexista", "Anna"), "alreadyexista");
}

// Building the object directly throws; any AccessInstance request other than 0 and 2 throws too.
TEST(GameLuaEvents, OneInstanceReachedThroughInstanceOnly) {
  using LuaEvents::TLuaEvents;
  EXPECT_THROW(TLuaEvents direct, platform::Exception);
  TLuaEvents* first = TLuaEvents::Instance();
  EXPECT_EQ(TLuaEvents::Instance(), first);
  EXPECT_EQ(TLuaEvents::AccessInstance(0), first);
  try {
    TLuaEvents::AccessInstance(7);
    FAIL() << "an unknown request";
  } catch (const platform::Exception& error) {
    EXPECT_STREQ(error.what(), "Illegal request 7 in AccessInstance");
  }
  // After a release, AccessInstance(0) answers null and Instance makes a new object.
  TLuaEvents::ReleaseInstance();
  EXPECT_EQ(TLuaEvents::AccessInstance(0), nullptr);
  TLuaEvents* second = TLuaEvents::Instance();
  EXPECT_NE(second, nullptr);
  // Request 2 drops the held pointer without freeing it, so the test deletes it itself.
  TLuaEvents::AccessInstance(2);
  EXPECT_EQ(TLuaEvents::AccessInstance(0), nullptr) << "forgotten, not freed";
  delete second;
}

}  // namespace

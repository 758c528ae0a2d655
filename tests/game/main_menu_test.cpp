// The main menu's list of stored profiles.
#include "game/MainMenu.h"

#include <gtest/gtest.h>

namespace {

TEST(GameMainMenu_PlayerList, FindsTheFileOfTheFirstExactName) {
  MainMenu::TPlayerList list;
  list.Add("anna", "01.sav");
  list.Add("Anna", "02.sav");
  // The duplicate "anna" goes in with another file, so the lookup below proves the earliest entry
  // wins.
  list.Add("anna", "03.sav");
  EXPECT_EQ(list.getFileName("anna"), "01.sav");
  EXPECT_EQ(list.getFileName("Anna"), "02.sav");
  // Names match by exact case; a name with no match gives an empty file name.
  EXPECT_EQ(list.getFileName("ANNA"), "");
  // After Clear, a name stored before is no longer found.
  list.Clear();
  EXPECT_EQ(list.getFileName("anna"), "");
  EXPECT_EQ(list.GetCount(), 0);
}

}  // namespace

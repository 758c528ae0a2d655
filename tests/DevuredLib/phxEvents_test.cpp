/*
 * Tests the bounded event queue, the names given to keys, mouse buttons and shortcuts, and where
 * the application data folder is found. The queue has a fixed capacity and is first-in first-out.
 * A push into a full queue is dropped. When empty, Poll and the bool Peek return false, while Pop
 * and the reference Peek return the shared DefaultEvent. The global Events() queue holds 16.
 */
#include "DevuredLib/phxEvents.h"

#include <gtest/gtest.h>

#include <deque>

#include "DevuredLib/phxHelperClasses.h"
#include "tests/common/temp_dir.h"

using namespace phxEvents;

namespace {

TPHXEvent KeyEvent(int32_t key) {
  // Zero-initialised, so fields other than the event type and key have fixed values.
  TPHXEvent event{};
  event.Event = PHX_KEY_PRESSED;
  event.Keyboard.Key = key;
  return event;
}

}  // namespace

TEST(PhxEvents_Queue, SeventeenthPushIsDropped) {
  TPHXEvents queue(16);
  // Capacity 16: the 17th push is dropped, and the first 16 come out in order.
  for (int i = 1; i <= 17; ++i) queue.Push(KeyEvent(i));
  EXPECT_EQ(16, queue.GetCount());
  TPHXEvent event;
  for (int i = 1; i <= 16; ++i) {
    ASSERT_TRUE(queue.Poll(event));
    EXPECT_EQ(i, event.Keyboard.Key);
  }
  EXPECT_FALSE(queue.Poll(event));
}

TEST(PhxEvents_Queue, OrderAcrossTheWrap) {
  // Push three, take two, many times, against a plain model: head and tail wrap round again and
  // again, and pushes into the full ring are dropped.
  TPHXEvents queue(4);
  // Reference model that takes a push only while it holds fewer than 4. With capacity 4: round 0
  // leaves [3], round 1 leaves [5,6], and in round 2 pushing 7, 8, 9 gives [5,6,7,8] with 9
  // dropped.
  std::deque<int> model;
  int next = 0;
  for (int round = 0; round < 10; ++round) {
    for (int i = 0; i < 3; ++i) {
      queue.Push(KeyEvent(++next));
      if (model.size() < 4) model.push_back(next);
    }
    for (int i = 0; i < 2; ++i) {
      ASSERT_EQ(model.front(), queue.Peek().Keyboard.Key);
      ASSERT_EQ(model.front(), queue.Pop().Keyboard.Key);
      model.pop_front();
    }
    ASSERT_EQ(static_cast<int>(model.size()), queue.GetCount());
  }
  TPHXEvent peeked;
  ASSERT_TRUE(queue.Peek(peeked));
  EXPECT_EQ(model.front(), peeked.Keyboard.Key);
}

TEST(PhxEvents_Queue, EmptyQueueAnswersTheDefaultEvent) {
  TPHXEvents queue(2);
  TPHXEvent event = KeyEvent(9);
  EXPECT_FALSE(queue.Poll(event));
  EXPECT_FALSE(queue.Peek(event));
  // Pop on an empty queue returns a reference to the shared default event, not a copy.
  EXPECT_EQ(&DefaultEvent(), &queue.Pop());
  EXPECT_EQ(&DefaultEvent(), &queue.Peek());
  EXPECT_EQ(PHX_EVENT_NONE, queue.Pop().Event);
  queue.Push(KeyEvent(1));
  queue.Clear();
  EXPECT_EQ(0, queue.GetCount());
  EXPECT_EQ(&DefaultEvent(), &queue.Pop());
  EXPECT_EQ(16, Events().GetCapacity());
}

TEST(PhxEvents_Names, KeysButtonsAndShortcuts) {
  const std::pair<int32_t, const char*> keys[] = {
      {0, ""},
      {-1, "Unknown"},
      {32, "Spacebar"},
      {65, "A"},
      {256, "Special"},
      {257, "Escape"},
      {258, "F1"},
      {282, "F25"},
      {283, "Up Arrow"},
      {286, "Right Arrow"},
      {288, "Shift"},
      {290, "Ctrl"},
      {292, "Alt"},
      {293, "Tab"},
      {297, "Delete"},
      {301, "End"},
      {302, "Num Pad 0"},
      {311, "Num Pad 9"},
      {316, "Num Pad ,"},
      {318, "Num Pad Return"},
      {0xE9, "\xC3\xA9"},
  };
  // Each name is compared with its key code in the failure message, so a mismatch shows which code
  // failed.
  for (const auto& [key, name] : keys) EXPECT_EQ(name, KeyToString(key)) << key;
  const std::pair<int32_t, const char*> buttons[] = {
      {0, "Left Mouse"},
      {1, "Right Mouse"},
      {2, "Middle Mouse"},
      {3, "Mouse Button 4"},
      {7, "Mouse Button 8"},
      {8, ""},
      {-1, ""},
  };
  for (const auto& [button, name] : buttons) EXPECT_EQ(name, MouseToString(button)) << button;
  EXPECT_EQ("CTRL + Escape", ShortCutToString(0x1000 + 257));
  EXPECT_EQ("Right Mouse", ShortCutToString(0x4000 + 1));
  EXPECT_EQ("A", ShortCutToString(65));
  EXPECT_EQ("SHIFT + CTRL + ALT + Middle Mouse", ShortCutToString(0x0800 | 0x1000 | 0x2000 | 0x4000 | 2));
}

TEST(PhxHelperClasses_Folders, ApplicationDataIsTheXdgDataFolder) {
  testing_support::TempDir dir;
  testing_support::ScopedEnv xdg("XDG_DATA_HOME", dir.path().c_str());
  // The path ends in a separator, and the expected folder drops it.
  std::string expected = dir.path().substr(0, dir.path().size() - 1);
  EXPECT_EQ(expected, phxHelperClasses::GetSpecialFolderPath(phxHelperClasses::CSIDL_APPDATA));
  EXPECT_EQ("", phxHelperClasses::GetSpecialFolderPath(5));
  phxHelperClasses::InitAPPDataFolder();
  EXPECT_EQ(expected, phxHelperClasses::APPDataFolder);

  // With XDG_DATA_HOME unset, the folder is built from HOME plus ".local/share".
  testing_support::ScopedEnv noXdg("XDG_DATA_HOME", nullptr);
  testing_support::ScopedEnv home("HOME", dir.path().c_str());
  EXPECT_EQ(dir.path() + ".local/share", phxHelperClasses::GetSpecialFolderPath(26));
}

// The game and the tools' level writer in one process: the seeded player that checks each written
// level plays through the game's board and fonts, so the game may leave it nothing dangling.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/GameScreens.h"
#include "tests/game/play_test.h"

namespace {

using namespace game_driver;

class OneProcess : public play_test::PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    LeaveOutTheSplash();
    options.FrameMilliseconds = 100;
  }
  void WriteOneLevel(const std::string& Folder) {
    game_data::WriteLevels(dir.path() + Folder, 1);
    EXPECT_TRUE(std::filesystem::exists(dir.path() + Folder + "/levels/1.lvl"));
  }
};

// The game's fonts go when it stops; the seeded player's score pop-ups then find none.
TEST_F(OneProcess, LevelsAreWrittenAfterTheGameStopped) {
  ASSERT_TRUE(Driver::Run(options, {WaitForScreen(GameScreens::ScreenLoading), WaitFrames(2)}));
  WriteOneLevel("after");
}

}  // namespace

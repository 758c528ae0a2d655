// The game's sound services over a recording sound backend: effect names, stereo positions from
// screen positions, and the volume rules of effects, music and streams.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DevuredLib/MusicSFX.h"
#include "game/Game.h"
#include "tests/game/recording_sound.h"

namespace {

using namespace Game_Main;
using game_testing::RecordingSound;

class GameSound : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGlobals();
    game.MusicSfxEngine = std::make_unique<MusicSFX::TMusicSFXEngine>(sound);
    game.MusicSfxEngine->LoadSfx("sfx_click", "click.ogg");
    game.MusicSfxEngine->LoadSfx("sfx_match", "match.ogg");
  }
  // Effects of the same name within a twentieth of a second play once: let time pass.
  int32_t Play(const std::string& name, float x, float y) {
    game.MusicSfxEngine->Update(1);
    return game.PlaySfx(name, x, y);
  }
  RecordingSound sound;
  TGame game;
};

TEST_F(GameSound, ClickInAnyCaseIsTheClickEffect) {
  Play("CLICK", 0, 0);
  ASSERT_EQ(sound.played.size(), 1u);
  EXPECT_EQ(sound.played[0].name, "click.ogg");
  EXPECT_EQ(Play("never loaded", 0, 0), -1);
  EXPECT_EQ(sound.played.size(), 1u);
}

TEST_F(GameSound, ScreenPositionsPan) {
  struct Case {
    float x, y, panX, panY;
  } cases[] = {{0, 0, 0, 0}, {1024, 768, 0.25f, 0.25f}, {0, 768, -0.25f, 0.25f}};
  for (const Case& c : cases) {
    Play("sfx_match", c.x, c.y);
    ASSERT_FALSE(sound.played.empty());
    EXPECT_FLOAT_EQ(sound.played.back().x, c.panX) << c.x;
    EXPECT_FLOAT_EQ(sound.played.back().y, c.panY) << c.y;
  }
}

TEST_F(GameSound, VolumeZeroSilencesEffectsAndMusic) {
  game.GameSave.SfxVolume = 0;
  EXPECT_EQ(Play("sfx_match", 0, 0), -1);
  EXPECT_TRUE(sound.played.empty());
  game.MusicSfxEngine->LoadMusic("MainMenuMusic", "menu.ogg");
  game.GameSave.MusicVolume = 0;
  game.PlayMusic("MainMenuMusic", true, true, 1, 1);
  EXPECT_FALSE(game.MusicSfxEngine->PlayingMusic());
  game.SetMusicVolume(50);
  EXPECT_FALSE(game.MusicSfxEngine->PlayingMusic()) << "raising the volume starts nothing";
}

TEST_F(GameSound, StreamsTakeTheEffectVolumeAsAPercent) {
  game.GameSave.SfxVolume = 70;
  game.PlayStream("voice.ogg");
  ASSERT_EQ(sound.streamVolumes.size(), 1u);
  EXPECT_EQ(sound.streamVolumes[0], 70) << "not divided by 100 as effects are";
  game.MusicSfxEngine.reset();
  EXPECT_EQ(game.PlayStream("voice.ogg"), -1) << "nothing once the sound manager is gone";
  EXPECT_EQ(game.PlaySfx("sfx_match"), -1);
}

TEST_F(GameSound, StopStreamIgnoresIdsThatNameNoStreamSlot) {
  // 0 is what a stream that waits for its delay answers, -1 what a refused one answers.
  for (int32_t id : {0, -1, 9, 1000}) game.StopStream(id);
  EXPECT_TRUE(sound.stopped.empty());
  game.StopStream(3);
  game.StopStream(8);
  EXPECT_EQ(sound.stopped, (std::vector<int32_t>{3, 8}));
}

}  // namespace

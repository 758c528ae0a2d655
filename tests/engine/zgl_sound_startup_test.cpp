// The sound and video modules as the engine's start-up routine wires them: the OGG reader and
// decoder, the two Theora decoders in order, and the sound hooks.
#include <gtest/gtest.h>

#include "engine/zgl_hooks.h"
#include "engine/zgl_main.h"
#include "engine/zgl_sound.h"
#include "engine/zgl_sound_ogg.h"
#include "engine/zgl_startup.h"
#include "engine/zgl_video_theora.h"

namespace zgl {
namespace {

TEST(ZglSound_StartUp, RegistrationOrderAndHooks) {
  zglTStartUpSteps steps;
  steps.soundOGG = ogg_Register;
  steps.videoTheora = theora_Register;
  steps.sound = snd_StartUp;
  zgl_StartUp(steps);

  ASSERT_EQ(sndFormats.Count, 1);
  EXPECT_EQ(sndFormats.Formats[0].Extension, "OGG");
  EXPECT_EQ(sndFormats.Formats[0].Decoder, &oggDecoder);
  EXPECT_EQ(sndFormats.Formats[0].FileLoader, ogg_LoadFromFile);
  EXPECT_EQ(sndFormats.Formats[0].MemLoader, ogg_LoadFromMemory);
  ASSERT_EQ(videoDecoders.size(), 2u);
  EXPECT_EQ(videoDecoders[0], &theoraDecoderOGV);
  EXPECT_EQ(videoDecoders[1], &theoraDecoderOGG);
  EXPECT_EQ(video_FindDecoder("ogv"), &theoraDecoderOGV);
  EXPECT_EQ(video_FindDecoder("ogg"), &theoraDecoderOGG);

  zgl_Disable(SND_CAN_PLAY | SND_CAN_PLAY_FILE);
  EXPECT_FALSE(sndCanPlay);
  EXPECT_FALSE(sndCanPlayFile);
  zgl_Enable(SND_CAN_PLAY_FILE);
  EXPECT_TRUE(sndCanPlayFile);
  EXPECT_FALSE(sndCanPlay);
  zgl_Enable(SND_CAN_PLAY);

  EXPECT_TRUE(hooks.oggLoad());
  hooks.oggUnload();
  hooks.soundMainLoop();  // nothing before start-up
  hooks.soundFree();
  zgl_StartUp();
}

}  // namespace
}  // namespace zgl

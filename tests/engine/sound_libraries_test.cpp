// The decoding and sound-output libraries load by their versioned names and fill their tables;
// the source pool shrinks while OpenAL refuses sources.
#include <gtest/gtest.h>

#include <map>

#include "engine/zgl_lib_ogg.h"
#include "engine/zgl_lib_theora.h"
#include "engine/zgl_sound_openal.h"

namespace zgl {
namespace {

TEST(ZglSoundLibs_Load, VorbisLoadsOggAndBothVorbisLibraries) {
  ASSERT_TRUE(InitVorbis());
  EXPECT_TRUE(oggInit);
  EXPECT_TRUE(vorbisInit);
  EXPECT_NE(oggApi.ogg_sync_init, nullptr);
  EXPECT_NE(oggApi.ogg_page_granulepos, nullptr);
  EXPECT_NE(vorbisApi.ov_open_callbacks, nullptr);
  EXPECT_NE(vorbisApi.ov_time_seek, nullptr);
  EXPECT_TRUE(InitOgg());  // once loaded, answers at once
  FreeVorbis();
  EXPECT_FALSE(oggInit);
  EXPECT_FALSE(vorbisInit);
}

TEST(ZglSoundLibs_Load, TheoraLoadsOggAndTheoradec) {
  ASSERT_TRUE(InitTheora());
  EXPECT_TRUE(oggInit);
  EXPECT_NE(theoraApi.th_decode_ycbcr_out, nullptr);
  EXPECT_NE(theoraApi.th_granule_frame, nullptr);
  EXPECT_TRUE(InitTheora());
  FreeTheora();
  FreeOgg();
  EXPECT_FALSE(theoraInit);
  EXPECT_FALSE(oggInit);
}

TEST(ZglSoundLibs_Load, OpenALFillsEveryEntry) {
  ASSERT_TRUE(InitOpenAL());
  EXPECT_NE(oal.alcOpenDevice, nullptr);
  EXPECT_NE(oal.alBufferData, nullptr);
  EXPECT_NE(oal.alSourceUnqueueBuffers, nullptr);
  FreeOpenAL();
}

// A pool fake: OpenAL gives sources only for requests up to `limit`; sources listed in `playing`
// report AL_PLAYING.
struct PoolFake {
  int limit = 64;
  ALenum error = AL_NO_ERROR;
  uint32_t next = 100;
  std::map<uint32_t, bool> playing;
  std::vector<int> requests;
};
PoolFake pool;

zglTOpenALApi PoolApi() {
  zglTOpenALApi api;
  api.alGetError = []() -> ALenum {
    const ALenum e = pool.error;
    pool.error = AL_NO_ERROR;
    return e;
  };
  api.alGenSources = [](ALsizei n, ALuint* out) {
    pool.requests.push_back(n);
    if (n > pool.limit) {
      pool.error = AL_INVALID_VALUE;
      return;
    }
    for (ALsizei i = 0; i < n; ++i) out[i] = pool.next++;
  };
  api.alDeleteSources = [](ALsizei, const ALuint*) {};
  api.alGetSourcei = [](ALuint source, ALenum param, ALint* value) {
    if (param == AL_SOURCE_STATE) *value = pool.playing[source] ? AL_PLAYING : AL_STOPPED;
  };
  return api;
}

TEST(ZglSoundOpenAL_Pool, ShrinksByEightWhileRefused) {
  struct Case {
    int limit;
    size_t size;
    std::vector<int> requests;
  };
  const Case cases[] = {
      {64, 64, {64}},
      {50, 48, {64, 56, 48}},
      {7, 0, {64, 56, 48, 40, 32, 24, 16, 8}},
  };
  for (const Case& c : cases) {
    pool = PoolFake{};
    pool.limit = c.limit;
    oal = PoolApi();
    oal_CreatePool();
    EXPECT_EQ(oalSources.size(), c.size) << c.limit;
    EXPECT_EQ(oalSrcPtrs.size(), c.size);
    EXPECT_EQ(oalSrcState.size(), c.size);
    EXPECT_EQ(pool.requests, c.requests);
    oal_FreePool();
    EXPECT_TRUE(oalSources.empty());
  }
}

TEST(ZglSoundOpenAL_Pool, ChannelsTakeSourcesThatDoNotPlay) {
  pool = PoolFake{};
  pool.limit = 8;
  oal = PoolApi();
  oal_CreatePool();
  ASSERT_EQ(oalSources.size(), 8u);
  for (uint32_t s : oalSources) pool.playing[s] = true;
  uint32_t first = 0, second = 0;
  EXPECT_EQ(oal_GetSource(&first), 0u);  // all play

  pool.playing[oalSources[3]] = false;
  first = oal_GetSource(&first);
  EXPECT_EQ(first, oalSources[3]);
  // Another channel takes the same idle source: the first holder loses it.
  second = oal_GetSource(&second);
  EXPECT_EQ(second, oalSources[3]);
  EXPECT_EQ(first, 0u);
  // A forgotten holder is never written again.
  oal_ForgetHolder(&second);
  uint32_t third = oal_GetSource(&third);
  EXPECT_EQ(third, oalSources[3]);
  EXPECT_EQ(second, oalSources[3]);
  oal_FreePool();
  oal = zglTOpenALApi{};
}

}  // namespace
}  // namespace zgl

/*
 * Tests for the engine's central module. The first part covers the global flag word and its enable
 * and disable switches. It then covers zgl_Reg, which fills callback slots and the texture, sound
 * and video format registries, and zgl_Get, which answers some keys itself and routes the rest
 * through hooks.query. The rest covers zero-filled memory blocks, the start-up routine that runs
 * module steps in a fixed order, and the resource queue. Side effects are observed by swapping
 * hooks for lambdas that record a label, and by reading engine globals directly. State persists
 * between tests, so tests restore what they change or end with a bare zgl_StartUp() to empty the
 * registries.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/zgl_direct3d.h"
#include "engine/zgl_formats.h"
#include "engine/zgl_hooks.h"
#include "engine/zgl_log.h"
#include "engine/zgl_resources.h"
#include "engine/zgl_screen.h"
#include "engine/zgl_startup.h"
#include "tests/engine/spine_fixture.h"

namespace {

using spine_testing::FakeClockTest;
using namespace zgl;

// ---- flag word ----

class ZglMain_Flags : public FakeClockTest {
 protected:
  // The base set-up runs first, so these hook assignments are the ones left in place. Each hook
  // appends a label to calls, which lets a test compare the exact order of side effects that a
  // zgl_Enable or zgl_Disable call triggers.
  void SetUp() override {
    FakeClockTest::SetUp();
    hooks.deviceDepthTest = [this](bool on) { calls.push_back(on ? "depth on" : "depth off"); };
    hooks.deviceDepthMask = [this](bool on) { calls.push_back(on ? "mask on" : "mask off"); };
    hooks.screenResetCorrection = [this] { calls.push_back("reset correction"); };
    hooks.soundCanPlay = [this](bool on) { calls.push_back(on ? "snd on" : "snd off"); };
    hooks.soundCanPlayFile = [this](bool on) { calls.push_back(on ? "file on" : "file off"); };
    hooks.render2dSetClip = [this](bool on) { calls.push_back(on ? "clip on" : "clip off"); };
  }
  // Labels in the order the hooks fired. Tests clear it between phases.
  std::vector<std::string> calls;
};

// Checks the starting word against its boolean mirrors and bits: autopause on, invisible-clip bit
// set, both sound bits clear.
TEST_F(ZglMain_Flags, StartsAt0x9B01WithItsSwitches) {
  EXPECT_EQ(appFlags, 0x9B01u);
  EXPECT_TRUE(appAutoPause);
  EXPECT_EQ(appFlags & CLIP_INVISIBLE, CLIP_INVISIBLE);
  EXPECT_EQ(appFlags & (SND_CAN_PLAY | SND_CAN_PLAY_FILE), 0u);
}

// Enabling CORRECT_RESOLUTION also sets CORRECT_WIDTH and CORRECT_HEIGHT, so the 0xE0 mask sees
// all three. Disabling clears only the resolution bit, keeps both axis bits and calls the
// reset-correction hook once. The enable fires no recorded hook.
TEST_F(ZglMain_Flags, CorrectResolutionSetsBothAxesAndLeavesThemOnDisable) {
  zgl_Enable(CORRECT_RESOLUTION);
  EXPECT_EQ(appFlags & 0xE0, 0xE0u);
  zgl_Disable(CORRECT_RESOLUTION);
  EXPECT_EQ(appFlags & 0xE0, CORRECT_WIDTH | CORRECT_HEIGHT);
  EXPECT_EQ(calls, std::vector<std::string>{"reset correction"});
  // Clearing one axis and then enabling the resolution bit restores both axes, so an earlier
  // per-axis choice is not kept.
  zgl_Disable(CORRECT_WIDTH);
  zgl_Enable(CORRECT_RESOLUTION);
  EXPECT_EQ(appFlags & 0xE0, 0xE0u) << "enabling sets the axes anyway";
}

TEST_F(ZglMain_Flags, SeveralBitsClearExactlyThoseAndSwitchTheirSwitches) {
  // SND_CAN_PLAY and DEPTH_MASK are not in the starting word, which is why the expected value
  // below leaves them out. Their hooks still fire, so the switches follow the mask passed in, not
  // a change in the word.
  zgl_Disable(APP_USE_AUTOPAUSE | APP_USE_LOG | SND_CAN_PLAY | CLIP_INVISIBLE | DEPTH_MASK);
  EXPECT_EQ(appFlags, 0x9B01u & ~(APP_USE_AUTOPAUSE | APP_USE_LOG | CLIP_INVISIBLE));
  EXPECT_FALSE(appAutoPause);
  EXPECT_FALSE(appLog);
  // Autopause and log only flip appAutoPause and appLog and call no hook. The recorded order is
  // mask, sound, clip, whatever order the bits were ORed in.
  EXPECT_EQ(calls, (std::vector<std::string>{"mask off", "snd off", "clip off"}));
  calls.clear();
  // Autopause again only sets its mirror. Depth and file-sound each fire their hook.
  zgl_Enable(DEPTH_BUFFER | SND_CAN_PLAY_FILE | APP_USE_AUTOPAUSE);
  EXPECT_TRUE(appAutoPause);
  EXPECT_EQ(calls, (std::vector<std::string>{"depth on", "file on"}));
  EXPECT_EQ(appFlags & (DEPTH_BUFFER | SND_CAN_PLAY_FILE), DEPTH_BUFFER | SND_CAN_PLAY_FILE);
}

// ---- registry ----

class ZglMain_Reg : public FakeClockTest {};

// Free functions with the signatures the callback slots store. Tests compare their addresses; the
// loads counter is not checked.
int loads = 0;
void Load() { ++loads; }
void Update(double) {}
bool RefuseClose() { return false; }

// Passing a function stores it in the slot for its key. Passing nullptr restores the default
// procedure for SYS_APP_INIT and SYS_CLOSE_QUERY, but empties SYS_LOAD.
TEST_F(ZglMain_Reg, CallbacksAndDefaults) {
  zgl_Reg(SYS_LOAD, Load);
  zgl_Reg(SYS_UPDATE, Update);
  zgl_Reg(SYS_CLOSE_QUERY, RefuseClose);
  // Load has the void() signature the init slot takes, so the same function fills two slots.
  zgl_Reg(SYS_APP_INIT, Load);
  EXPECT_EQ(app_PLoad, &Load);
  EXPECT_EQ(app_PUpdate, &Update);
  EXPECT_EQ(app_PCloseQuery, &RefuseClose);
  EXPECT_EQ(app_PInit, &Load);
  zgl_Reg(SYS_APP_INIT, nullptr);
  zgl_Reg(SYS_CLOSE_QUERY, nullptr);
  zgl_Reg(SYS_LOAD, nullptr);
  EXPECT_EQ(app_PInit, &app_Init) << "nil restores the default procedure";
  EXPECT_EQ(app_PCloseQuery, &app_CloseQuery);
  EXPECT_EQ(app_PLoad, nullptr) << "nil removes the other callbacks";
  // Only shows that the call returns; no slot is checked after it.
  zgl_Reg(9999, Load);  // ignored
}

// Texture readers. The memory loader takes a non-const zglTMemory, unlike the sound readers below.
void TgaFile(const std::string&, void*&, uint16_t&, uint16_t&, uint16_t&) {}
void TgaMem(zglTMemory&, void*&, uint16_t&, uint16_t&, uint16_t&) {}
void PngFile(const std::string&, void*&, uint16_t&, uint16_t&, uint16_t&) {}
void PngMem(zglTMemory&, void*&, uint16_t&, uint16_t&, uint16_t&) {}

// A texture entry is built in three calls: the extension opens a pending entry, the file loader
// fills it, and only the memory loader commits it and raises Count. Extensions are stored
// uppercase and lookups ignore case.
TEST_F(ZglMain_Reg, TextureEntryCountsOnlyAfterItsMemoryLoader) {
  zgl_Reg(TEX_FORMAT_EXTENSION, "tga");
  zgl_Reg(TEX_FORMAT_FILE_LOADER, TgaFile);
  EXPECT_EQ(texFormats.Count, 0);
  EXPECT_EQ(tex_FindFormat("TGA"), nullptr) << "a pending entry is not found";
  zgl_Reg(TEX_FORMAT_EXTENSION, "png");  // reopens the same pending entry
  zgl_Reg(TEX_FORMAT_FILE_LOADER, PngFile);
  zgl_Reg(TEX_FORMAT_MEM_LOADER, PngMem);
  // One entry: "tga" was overwritten by "png" before it reached a memory loader.
  ASSERT_EQ(texFormats.Count, 1);
  EXPECT_EQ(texFormats.Formats[0].Extension, "PNG");
  EXPECT_EQ(texFormats.Formats[0].FileLoader, &PngFile);

  // A second reader of the same extension wins: the search runs from the last entry back.
  zgl_Reg(TEX_FORMAT_EXTENSION, "PNG");
  zgl_Reg(TEX_FORMAT_FILE_LOADER, TgaFile);
  zgl_Reg(TEX_FORMAT_MEM_LOADER, TgaMem);
  ASSERT_EQ(texFormats.Count, 2);
  // The newer PNG entry, holding the Tga loaders, is returned for a lowercase query.
  ASSERT_NE(tex_FindFormat("png"), nullptr);
  EXPECT_EQ(tex_FindFormat("png")->MemLoader, &TgaMem);
  EXPECT_EQ(tex_FindFormat("JPG"), nullptr);

  // Unary plus turns the captureless lambda into a plain function pointer. It can then match
  // zgl_Reg's function-pointer form and compare equal to tex_CalcCustomEffect.
  auto effect = +[](void*, uint16_t, uint16_t) {};
  zgl_Reg(TEX_CURRENT_EFFECT, effect);
  EXPECT_EQ(tex_CalcCustomEffect, effect);
}

// Sound readers use 32-bit out parameters and a const memory block.
void OggFile(const std::string&, void*&, uint32_t&, uint32_t&, uint32_t&) {}
void OggMem(const zglTMemory&, void*&, uint32_t&, uint32_t&, uint32_t&) {}

TEST_F(ZglMain_Reg, SoundDecoderGoesToEveryCompleteEntryOfItsExtension) {
  for (const char* ext : {"ogg", "wav", "OGG"}) {
    zgl_Reg(SND_FORMAT_EXTENSION, ext);
    zgl_Reg(SND_FORMAT_FILE_LOADER, OggFile);
    zgl_Reg(SND_FORMAT_MEM_LOADER, OggMem);
  }
  zgl_Reg(SND_FORMAT_EXTENSION, "OGG");  // pending: gets no decoder
  zglTSoundDecoder decoder;
  decoder.Ext = "OGG";
  zgl_Reg(SND_FORMAT_DECODER, &decoder);
  ASSERT_EQ(sndFormats.Count, 3);
  EXPECT_EQ(sndFormats.Formats[0].Decoder, &decoder);
  EXPECT_EQ(sndFormats.Formats[1].Decoder, nullptr);
  EXPECT_EQ(sndFormats.Formats[2].Decoder, &decoder);
  EXPECT_EQ(sndFormats.Formats[3].Decoder, nullptr);
  // The lookup returns the last matching entry, index 2, not the first.
  EXPECT_EQ(snd_FindFormat("Ogg"), &sndFormats.Formats[2]);

  zgl_Reg(SND_FORMAT_EXTENSION, "OGG");  // a new extension step clears the pending decoder
  EXPECT_EQ(sndFormats.Formats[3].Decoder, nullptr);
}

// Video decoders are appended even when their extensions repeat. Lookup ignores case and runs
// backward, so ogg2 shadows ogg.
TEST_F(ZglMain_Reg, VideoDecodersAreAppendedAndSearchedFromTheLast) {
  zglTVideoDecoder ogv, ogg, ogg2;
  ogv.Extension = "OGV";
  ogg.Extension = ogg2.Extension = "OGG";
  zgl_Reg(VIDEO_FORMAT_DECODER, &ogv);
  zgl_Reg(VIDEO_FORMAT_DECODER, &ogg);
  zgl_Reg(VIDEO_FORMAT_DECODER, &ogg2);
  EXPECT_EQ(videoDecoders.size(), 3u);
  EXPECT_EQ(video_FindDecoder("ogv"), &ogv);
  EXPECT_EQ(video_FindDecoder("OGG"), &ogg2);
  EXPECT_EQ(video_FindDecoder("AVI"), nullptr);
}

// ---- queries ----

class ZglMain_Get : public FakeClockTest {};

// Version and directory keys are answered by the module itself. Directories end in a slash,
// unknown keys give 0, and module keys such as WINDOW_X give 0 until a hook is placed in
// hooks.query.
TEST_F(ZglMain_Get, AnswersItsOwnKeysAndAsksTheOthers) {
  EXPECT_EQ(zgl_Get(ENGINE_VERSION), 772u);
  EXPECT_STREQ(zgl_GetPointer<const char>(ENGINE_VERSION_STRING), "Tessary 0.3.4");
  EXPECT_STREQ(zgl_GetPointer<const char>(ENGINE_VERSION_DATE), "2012.09.23");
  std::string app = zgl_GetPointer<const char>(DIRECTORY_APPLICATION);
  std::string home = zgl_GetPointer<const char>(DIRECTORY_HOME);
  ASSERT_FALSE(app.empty());
  EXPECT_EQ(app.back(), '/');
  ASSERT_FALSE(home.empty());
  EXPECT_EQ(home.back(), '/');
  EXPECT_EQ(zgl_Get(12345), 0u);
  EXPECT_EQ(zgl_Get(WINDOW_X), 0u) << "nothing answers before the window fills its hook";

  // A negative coordinate passes through the unsigned result by going through uint32_t first: -20
  // becomes 0xFFFFFFEC in the low 32 bits, and the cast back to int32_t recovers -20.
  hooks.query[WINDOW_X] = [] { return static_cast<uintptr_t>(static_cast<uint32_t>(-20)); };
  EXPECT_EQ(static_cast<int32_t>(zgl_Get(WINDOW_X)), -20);
  // FPS and the timer manager are also answered directly, with no hook.
  appFPS = 59;
  EXPECT_EQ(zgl_Get(RENDER_FPS), 59u);
  EXPECT_EQ(zgl_GetPointer<zglTTimerManager>(MANAGER_TIMER), &managerTimer);
}

// LOG_FILENAME yields the address of logFile while the loop is stopped and 0 while appWork is set.
// The flag is reset afterwards because later tests share it.
TEST_F(ZglMain_Get, LogFileNameOnlyWhileTheLoopIsNotRunning) {
  EXPECT_EQ(zgl_GetPointer<char*>(LOG_FILENAME), &logFile);
  appWork = true;
  EXPECT_EQ(zgl_Get(LOG_FILENAME), 0u);
  appWork = false;
}

// No fixture is needed. The 1 is a non-null sentinel that is never dereferenced: size 0 must
// overwrite it with nullptr. A nonzero size gives a zero-filled block, and zgl_FreeMem nulls the
// caller's pointer.
TEST(ZglMain_Memory, BlocksAreZeroedAndSizeZeroGivesNil) {
  void* block = reinterpret_cast<void*>(1);
  zgl_GetMem(block, 0);
  EXPECT_EQ(block, nullptr);
  zgl_GetMem(block, 64);
  ASSERT_NE(block, nullptr);
  const auto* bytes = static_cast<const unsigned char*>(block);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(bytes[i], 0) << i;
  zgl_FreeMem(block);
  EXPECT_EQ(block, nullptr);
}

}  // namespace

namespace {

// zgl_StartUp(steps) runs the thirteen steps in its own fixed order: the image, sound and video
// readers first, then window, device, managers, 2D engines, sound and video. Before any step it
// resets appFlags to APP_DEFAULT_FLAGS and empties the registries.
TEST(ZglMain_StartUp, RunsTheStepsInTheEnginesOrderOnAFreshState) {
  std::vector<std::string> order;
  // Each closure keeps the label pointer; string literals have static storage, so the pointer
  // stays valid when the closure runs.
  auto note = [&order](const char* what) { return [&order, what] { order.push_back(what); }; };
  zgl::zglTStartUpSteps steps;
  // Filled in reverse to show the order is the routine's, not the caller's.
  steps.video = note("video");
  steps.sound = note("sound");
  steps.engines2D = note("engines2D");
  steps.renderTargets = note("renderTargets");
  steps.fonts = note("fonts");
  steps.textures = note("textures");
  steps.device = note("device");
  steps.window = note("window");
  steps.videoTheora = note("theora");
  steps.soundOGG = note("ogg");
  steps.textureJPG = note("jpg");
  steps.texturePNG = note("png");
  // The TGA step registers an extension to show the registries are emptied before the steps run,
  // not after: its pending entry survives.
  steps.textureTGA = [&order] {
    order.push_back("tga");
    zgl::zgl_Reg(zgl::TEX_FORMAT_EXTENSION, "TGA");
  };
  // Zeroing the flags first shows that start-up itself restores the default flags.
  zgl::appFlags = 0;
  zgl::zgl_StartUp(steps);
  EXPECT_EQ(order,
            (std::vector<std::string>{"tga", "png", "jpg", "ogg", "theora", "window", "device", "textures",
                                      "fonts", "renderTargets", "engines2D", "sound", "video"}));
  EXPECT_EQ(zgl::appFlags, zgl::APP_DEFAULT_FLAGS);
  ASSERT_EQ(zgl::texFormats.Formats.size(), 1u) << "registered after the registries were emptied";
  // Without steps, start-up just empties the registries; later tests use it as teardown.
  zgl::zgl_StartUp();
  EXPECT_TRUE(zgl::texFormats.Formats.empty());
}

// The real steps register one sound format with an OGG decoder and four image extensions in
// registration order. They also register two video decoders, with OGV first; an "ogg" lookup finds
// the second.
TEST(ZglMain_StartUp, EngineStepsRegisterTheReadersAndFillTheHooks) {
  zgl::zgl_StartUp(zgl::zgl_EngineSteps());
  const zgl::zglTSoundFormat* ogg = zgl::snd_FindFormat("ogg");
  ASSERT_NE(ogg, nullptr);
  ASSERT_NE(ogg->Decoder, nullptr);
  EXPECT_EQ(ogg->Decoder->Ext, "OGG");
  EXPECT_EQ(zgl::sndFormats.Count, 1);
  std::vector<std::string> images;
  for (int32_t i = 0; i < zgl::texFormats.Count; ++i) images.push_back(zgl::texFormats.Formats[i].Extension);
  EXPECT_EQ(images, (std::vector<std::string>{"TGA", "PNG", "JPG", "JPEG"}));
  ASSERT_EQ(zgl::videoDecoders.size(), 2u);
  EXPECT_EQ(zgl::videoDecoders[0]->Extension, "OGV");
  EXPECT_EQ(zgl::video_FindDecoder("ogg"), zgl::videoDecoders[1]);
  zgl::zgl_StartUp();
}

TEST(ZglMain_StartUp, EngineStepsCoverEveryModuleAndItsQueries) {
  const zgl::zglTStartUpSteps steps = zgl::zgl_EngineSteps();
  const std::function<void()>* all[] = {
      &steps.textureTGA, &steps.texturePNG, &steps.textureJPG, &steps.soundOGG, &steps.videoTheora,
      &steps.window,     &steps.device,     &steps.textures,   &steps.fonts,    &steps.renderTargets,
      &steps.engines2D,  &steps.sound,      &steps.video};
  // A std::function converts to true only when it holds a target, so every step must be filled.
  for (const std::function<void()>* step : all) EXPECT_TRUE(*step);
  zgl::zgl_StartUp(steps);
  // Each module answers its own queries once its step has run.
  for (uint32_t key :
       {zgl::GAPI_DEVICE, zgl::MANAGER_TEXTURE, zgl::MANAGER_FONT, zgl::MANAGER_RTARGET,
        zgl::MANAGER_EMITTER2D, zgl::VIEWPORT_WIDTH, zgl::VIEWPORT_HEIGHT, zgl::DESKTOP_WIDTH}) {
    // hooks.query is keyed by query code, so a count of 1 means the module installed exactly one
    // hook for that key.
    EXPECT_EQ(zgl::hooks.query.count(key), 1u) << key;
  }
  EXPECT_NE(zgl::zgl_Get(zgl::MANAGER_TEXTURE), 0u);
  zgl::zgl_StartUp();
}

// Viewport size is the drawing size minus the bar share: 1280 - 0 = 1280 and 800 - 80 = 720. The
// shares are zeroed again because later tests read them.
TEST(ZglMain_StartUp, ViewportSizeIsTheDrawingSizeLessTheBarsShare) {
  zgl::zgl_StartUp(zgl::zgl_EngineSteps());
  zgl::oglWidth = 1280;
  zgl::oglHeight = 800;
  zgl::scrSubCX = 0;
  zgl::scrSubCY = 80;
  EXPECT_EQ(zgl::zgl_Get(zgl::VIEWPORT_WIDTH), 1280u);
  EXPECT_EQ(zgl::zgl_Get(zgl::VIEWPORT_HEIGHT), 720u);
  zgl::scrSubCX = 0;
  zgl::scrSubCY = 0;
  zgl::zgl_StartUp();
}

// With the queue emptied, res_Proc reports 100 percent and no threading. After a load and a delete
// are queued for the same address, res_Proc shows item 0 at 0 and a total below 100. After
// res_DelItem for that address, the next res_Proc shows item 0 and the total back at 100.
TEST(ZglResources_Queue, InertQueueReportsEverythingDone) {
  zgl::res_Free();
  zgl::res_Proc();
  EXPECT_EQ(zgl::resCompleted, 100);
  EXPECT_FALSE(zgl::resUseThreaded);
  int texture = 0;
  zgl::res_AddToQueue(zgl::RES_TEXTURE, &texture, "a.png");
  zgl::res_AddToQueue(zgl::RES_TEXTURE_DELETE, &texture, "");
  zgl::res_Proc();
  EXPECT_EQ(zgl::resQueue[0].Completed, 0);
  EXPECT_LT(zgl::resCompleted, 100);
  zgl::res_DelItem(&texture);
  zgl::res_Proc();
  EXPECT_EQ(zgl::resQueue[0].Completed, 100);
  EXPECT_EQ(zgl::resCompleted, 100);
  zgl::res_Free();
}

}  // namespace

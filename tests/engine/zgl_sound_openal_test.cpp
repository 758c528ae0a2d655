// Sound start-up against a recording fake of OpenAL: which device is opened, and how each failure
// is logged and leaves nothing open. Against the real library: no call OpenAL refuses, and a
// missing device is told in the log, with nothing of ALSA's or OpenAL's on standard error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/zgl_sound.h"
#include "engine/zgl_sound_openal.h"
#include "platform/dynlib.h"
#include "tests/engine/sound_support.h"

namespace zgl {
namespace {

// State shared by the fake's captureless lambdas, which can reach it only through the global
// below. Each test resets it to these defaults: the default device opens, context creation and
// making it current succeed, and at most 64 sources may be generated. `calls` records the order of
// the calls the tests check, and `nextName` hands out AL names from 1.
struct FakeAL {
  bool libraryLoads = true;
  bool preferredExists = false;
  bool defaultExists = true;
  bool contextCreates = true;
  bool contextCurrent = true;
  int poolLimit = 64;
  ALenum error = AL_NO_ERROR;
  std::vector<std::string> calls;
  uint32_t nextName = 1;
};
FakeAL fake;
// Their addresses are the non-null device and context pointers the fake returns; their contents
// are never read.
char fakeDevice, fakeContext;

// Loader hook. When the library "fails to load", it returns false before touching `api`, so that
// case records only "load". The lambdas capture nothing so they convert to the plain function
// pointers of the API table.
bool LoadFake(zglTOpenALApi& api) {
  fake.calls.push_back("load");
  if (!fake.libraryLoads) return false;
  api = zglTOpenALApi{};
  api.alcOpenDevice = [](const ALCchar* name) -> ALCdevice* {
    fake.calls.push_back(std::string("open ") + (name ? name : "default"));
    // A named open succeeds only for "Generic Software" and only when `preferredExists` is set; a
    // null name is the default device.
    const bool exists =
        name ? fake.preferredExists && std::string(name) == "Generic Software" : fake.defaultExists;
    return exists ? reinterpret_cast<ALCdevice*>(&fakeDevice) : nullptr;
  };
  api.alcGetString = [](ALCdevice*, ALCenum) -> const ALCchar* { return "Fake Default"; };
  api.alcCloseDevice = [](ALCdevice*) -> ALCboolean {
    fake.calls.push_back("close device");
    return ALC_TRUE;
  };
  api.alcCreateContext = [](ALCdevice*, const ALCint*) -> ALCcontext* {
    return fake.contextCreates ? reinterpret_cast<ALCcontext*>(&fakeContext) : nullptr;
  };
  // Making a null context current always succeeds, so unsetting the context cannot fail; only a
  // real context obeys `contextCurrent`.
  api.alcMakeContextCurrent = [](ALCcontext* c) -> ALCboolean { return c == nullptr || fake.contextCurrent; };
  api.alcDestroyContext = [](ALCcontext*) { fake.calls.push_back("destroy context"); };
  // Returns the pending error once and clears it, as alGetError does, so a second call reports
  // AL_NO_ERROR.
  api.alGetError = []() -> ALenum {
    const ALenum e = fake.error;
    fake.error = AL_NO_ERROR;
    return e;
  };
  api.alListenerfv = [](ALenum, const ALfloat*) {};
  // A request above `poolLimit` sets AL_OUT_OF_MEMORY and writes no names. With the limit at 40,
  // PreferredDeviceFirst expects initialisation to end with 40 sources.
  api.alGenSources = [](ALsizei n, ALuint* out) {
    if (n > fake.poolLimit) {
      fake.error = AL_OUT_OF_MEMORY;
      return;
    }
    for (ALsizei i = 0; i < n; ++i) out[i] = fake.nextName++;
  };
  api.alGenBuffers = [](ALsizei n, ALuint* out) {
    for (ALsizei i = 0; i < n; ++i) out[i] = fake.nextName++;
  };
  api.alDeleteSources = [](ALsizei, const ALuint*) {};
  api.alDeleteBuffers = [](ALsizei, const ALuint*) {};
  api.alGetSourcei = [](ALuint, ALenum, ALint* value) { *value = 0; };
  api.alSourceStop = [](ALuint) {};
  api.alSourcePlay = [](ALuint) {};
  return true;
}
void ReleaseFake() { fake.calls.push_back("release"); }

class ZglSoundOpenAL_Fake : public sound_testing::SoundTest {
 protected:
  // Each test starts from a fresh fake. TearDown restores the real loader and empties the `oal`
  // table, so no fake function pointer outlives the test.
  void SetUp() override {
    SoundTest::SetUp();
    fake = FakeAL{};
    oalLoader = zglTOpenALLoader{LoadFake, ReleaseFake};
  }
  void TearDown() override {
    SoundTest::TearDown();
    oalLoader = zglTOpenALLoader{oal_LoadLibrary, oal_ReleaseLibrary};
    oal = zglTOpenALApi{};
  }
};

// Once the preferred device opens, the default device is never tried. Because start-up succeeds,
// nothing is closed or released.
TEST_F(ZglSoundOpenAL_Fake, PreferredDeviceFirst) {
  fake.preferredExists = true;
  fake.poolLimit = 40;
  ASSERT_TRUE(snd_Init());
  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{"OpenAL: load libopenal.so.1", "OpenAL: opening \"Generic Software\"",
                                      "OpenAL: creating context", "OpenAL: sound system initialized",
                                      "OpenAL: generated 40 source"}));
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"load", "open Generic Software"}));
}

TEST_F(ZglSoundOpenAL_Fake, EachFailureIsLoggedAndReleasesWhatWasOpened) {
  struct Case {
    const char* name;
    void (*arrange)();
    std::string lastLine;
    std::vector<std::string> calls;
  };
  // Each failure undoes only what came before it, in reverse order: destroy context, then close
  // device, then release the library.
  const Case cases[] = {
      {"no library", [] { fake.libraryLoads = false; }, "Error while loading libopenal.so.1", {"load"}},
      {"no device",
       [] { fake.defaultExists = false; },
       "Cannot open sound device",
       {"load", "open Generic Software", "open default", "release"}},
      {"no context",
       [] { fake.contextCreates = false; },
       "Cannot create sound context",
       {"load", "open Generic Software", "open default", "close device", "release"}},
      {"not current",
       [] { fake.contextCurrent = false; },
       "OpenAL: cannot set current context",
       {"load", "open Generic Software", "open default", "destroy context", "close device", "release"}},
  };
  for (const Case& c : cases) {
    // Reset per case, because each `arrange` flips a single flag on top of the defaults.
    fake = FakeAL{};
    c.arrange();
    EXPECT_FALSE(snd_Init()) << c.name;
    EXPECT_EQ(LogLines().back(), c.lastLine) << c.name;
    EXPECT_EQ(fake.calls, c.calls) << c.name;
    EXPECT_FALSE(sndInitialized);
  }
  // Logged by the cases that got as far as opening the default device, using the name the fake's
  // alcGetString returns.
  EXPECT_TRUE(LogHas("OpenAL: opening default device - \"Fake Default\""));
}

class ZglSound_RealCalls : public sound_testing::SoundTest {};

// Clears any error left by start-up, so each later check sees only what playing and stopping
// caused.
TEST_F(ZglSound_RealCalls, PlayingSetsNothingOpenALRefuses) {
  ASSERT_TRUE(snd_Init());
  oal.alGetError();
  const std::string name =
      dir.write("t.ogg", sound_testing::EncodeVorbis(sound_testing::Tone(440, 4410, 44100), 1, 44100));
  zglTSound* sound = snd_LoadFromFile(name, 2);
  ASSERT_EQ(snd_Play(sound, true, 1, 2, 3, 0.5f), 0);
  EXPECT_EQ(oal.alGetError(), AL_NO_ERROR);
  snd_Stop(sound, SND_ALL_SOURCES);
  EXPECT_EQ(oal.alGetError(), AL_NO_ERROR);
}

// Standard error, as the process writes it, goes to a file for as long as this lives.
class StderrToFile {
 public:
  // The original descriptor 2 is duplicated before anything else. Buffered output is then flushed
  // so earlier text still reaches the real stream. The file's own descriptor is closed once
  // descriptor 2 holds it.
  explicit StderrToFile(const std::string& FileName) : saved_(dup(2)) {
    std::fflush(stderr);
    const int file = open(FileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, 2);
    close(file);
  }
  // Flushes first so everything printed lands in the file, then puts back and closes the saved
  // descriptor.
  ~StderrToFile() {
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
  }
  // A copy would restore and close the same saved descriptor twice.
  StderrToFile(const StderrToFile&) = delete;
  StderrToFile& operator=(const StderrToFile&) = delete;

 private:
  int saved_;
};

// OpenAL on ALSA, told to open an output that does not exist.
class ZglSound_MissingDevice : public sound_testing::SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    // Without a loadable libasound the case cannot run, so the test is skipped. The written config
    // points OpenAL's ALSA output at a device name that does not exist.
    platform::LibraryHandle alsa = platform::LibraryLoad("libasound.so.2");
    if (!alsa) GTEST_SKIP() << "no ALSA library on this machine";
    platform::LibraryFree(alsa);
    conf = dir.write("alsoft.conf", "[alsa]\ndevice = quorin_missing_output\n");
  }
  // Starts the sound; what it printed on standard error.
  std::string FailedStart() {
    {
      StderrToFile quiet(dir.file("stderr.txt"));
      EXPECT_FALSE(snd_Init());
    }
    return dir.read("stderr.txt");
  }
  std::string conf;
  // Limits OpenAL to its ALSA backend for every test of this fixture.
  testing_support::ScopedEnv drivers{"ALSOFT_DRIVERS", "alsa"};
};

TEST_F(ZglSound_MissingDevice, IsOneLogLineAndNothingOnStandardError) {
  testing_support::ScopedEnv config("ALSOFT_CONF", conf.c_str());
  // With the user's level and log file both unset, OpenAL's own messages must not appear on
  // standard error.
  testing_support::ScopedEnv level("ALSOFT_LOGLEVEL", nullptr);
  testing_support::ScopedEnv logFile("ALSOFT_LOGFILE", nullptr);
  EXPECT_EQ(FailedStart(), "");
  EXPECT_TRUE(LogHas("OpenAL: ALSA reported - Unknown PCM quorin_missing_output"));
  EXPECT_EQ(LogLines().back(), "Cannot open sound device");
  // After the failed start the level variable is unset again.
  EXPECT_EQ(std::getenv("ALSOFT_LOGLEVEL"), nullptr) << "the release takes the level back";
}

// A user who asked for OpenAL's log, by its level or its file, gets it as they asked.
TEST_F(ZglSound_MissingDevice, TheUsersOwnOpenALLogWins) {
  const std::string logName = dir.file("openal.log");
  struct Case {
    const char* level;
    const char* file;
    bool printed;
    bool written;
  };
  // Level "1" alone prints OpenAL's error on standard error and writes no file. A log file alone
  // gets the line written to it and nothing printed.
  const Case cases[] = {{"1", nullptr, true, false}, {nullptr, logName.c_str(), false, true}};
  for (const Case& c : cases) {
    testing_support::ScopedEnv config("ALSOFT_CONF", conf.c_str());
    testing_support::ScopedEnv level("ALSOFT_LOGLEVEL", c.level);
    testing_support::ScopedEnv logFile("ALSOFT_LOGFILE", c.file);
    const std::string printed = FailedStart();
    const std::string written = dir.read("openal.log");
    const std::string line = "AL lib: (EE) ALCplaybackAlsa_open";
    EXPECT_EQ(printed.find(line) != std::string::npos, c.printed) << printed;
    EXPECT_EQ(written.find(line) != std::string::npos, c.written) << written;
    // Whatever level the user set is still set after the failed start.
    EXPECT_EQ(std::getenv("ALSOFT_LOGLEVEL") ? std::string(std::getenv("ALSOFT_LOGLEVEL")) : "",
              c.level ? c.level : "");
  }
}

}  // namespace
}  // namespace zgl

/*
 * Builds, for each scene test, an extended engine joined to a game root that saves into and reads
 * from a temporary folder of its own. Sound requests go through a real music and effects engine
 * into RecordingSound, which keeps every call so a test can count them or read them back. The
 * members are declared in the order they must be built: the folder, then the recording sound, the
 * music engine over it, the engine and finally the root. So the root is destroyed before the
 * engine it points at.
 */
#pragma once
// A scene engine with a recording sound behind the game's sound manager and a data folder of the
// test's own.
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/MusicSFX.h"
#include "scene/phxHiddenObject_engine.h"
#include "scene/phxHiddenObject_game.h"
#include "tests/common/temp_dir.h"

namespace scene_test {

// Records what the sound manager asks of the engine's sound.
class RecordingSound : public MusicSFX::TMusicSound {
 public:
  // One recorded request. Fields a given kind of call does not use are left at 0 or empty.
  struct Call {
    std::string what;  // "play", "stop", "stream", "stopstream", "volume"
    std::string file;
    float volume;
    int32_t id;
  };

  bool FileExists(const std::string&) override { return true; }
  zgl::zglPSound LoadFromFile(const std::string&, int32_t) override {
    sounds.push_back(std::make_unique<zgl::zglTSound>());
    return sounds.back().get();
  }
  // Every effect gets id 0; only stream calls hand out ids that differ.
  int32_t Play(zgl::zglPSound, bool, float, float, float, float Volume) override {
    calls.push_back({"play", "", Volume, 0});
    return 0;
  }
  void Stop(zgl::zglPSound, int32_t ID) override { calls.push_back({"stop", "", 0, ID}); }
  void SetVolume(zgl::zglPSound, int32_t ID, float Volume) override {
    calls.push_back({"volume", "", Volume, ID});
  }
  int32_t Get(zgl::zglPSound, int32_t, int32_t) override { return 0; }
  // Streams get ids 1, 2, 3 in the order they are opened, so a test can match a later stop to its
  // start.
  int32_t PlayFile(const std::string& FileName, bool, float Volume) override {
    calls.push_back({"stream", FileName, Volume, next_stream});
    return next_stream++;
  }
  void StopStream(int32_t ID) override { calls.push_back({"stopstream", "", 0, ID}); }
  uint32_t StreamStarts(int32_t) override { return 1; }

  // How many recorded calls are of the given kind, for example Count("stream").
  int Count(const std::string& what) const {
    int n = 0;
    for (const Call& c : calls) n += c.what == what;
    return n;
  }

  std::vector<Call> calls;
  std::vector<std::unique_ptr<zgl::zglTSound>> sounds;
  int32_t next_stream = 1;
};

struct SceneFixture {
  SceneFixture()
      : music(sound), engine(std::make_unique<phxHiddenObject::TPHXGuiEngineEX>(nullptr, nullptr, false)) {
    // The root is made in the body because it needs the folder's data path and the engine already
    // built.
    root = std::make_unique<phxHiddenObject::TPHXHiddenObjectGame>("", dir.file("data"), engine.get());
    // Each folder gets a placeholder file, so the saves and data folders both exist before the
    // root or engine use them.
    dir.write("saves/.keep", "");
    dir.write("data/.keep", "");
    root->SetSaveGamePath(dir.file("saves/"));
    engine->SetHOGame(root.get());
    engine->SetDataFolder(dir.file("data"));
    engine->SetSoundEngine(&music);
    engine->SetSFXVolume(0.8f);
    engine->SetMusicVolume(0.5f);
  }
  // An (empty) file under the data folder.
  std::string Data(const std::string& name) const { return dir.write("data/" + name, "x"); }
  // Steps the engine in fixed steps while the time run so far is under `seconds`: Run(1) makes 4
  // steps of 0.25, and Run(0.6) makes 3 steps, 0.75 s in all.
  void Run(float seconds, float step = 0.25f) {
    for (float t = 0; t < seconds; t += step) engine->Update(step);
  }

  testing_support::TempDir dir;
  RecordingSound sound;
  // The music engine is built over `sound`, which is declared just before it so it exists first.
  MusicSFX::TMusicSFXEngine music;
  std::unique_ptr<phxHiddenObject::TPHXGuiEngineEX> engine;
  std::unique_ptr<phxHiddenObject::TPHXHiddenObjectGame> root;
};

}  // namespace scene_test

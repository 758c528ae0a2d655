#pragma once
// A sound backend for the game's sound manager that plays nothing and writes down what it is asked:
// the files loaded, the effects played with their stereo position, the volumes of streams started
// and the ids of streams stopped. Every file exists; each effect played and each stream started
// answers a new id.
#include <cstdint>
#include <string>
#include <vector>

#include "DevuredLib/MusicSFX.h"

namespace game_testing {

class RecordingSound : public MusicSFX::TMusicSound {
 public:
  struct Played {
    std::string name;
    float x, y;
  };
  std::vector<std::string> loaded;
  std::vector<Played> played;
  std::vector<float> streamVolumes;
  std::vector<int32_t> stopped;

  bool FileExists(const std::string&) override { return true; }
  MusicSFX::zglPSound LoadFromFile(const std::string& name, int32_t) override {
    loaded.push_back(name);
    return reinterpret_cast<MusicSFX::zglPSound>(loaded.size());
  }
  int32_t Play(MusicSFX::zglPSound sound, bool, float x, float y, float, float) override {
    played.push_back({loaded[reinterpret_cast<size_t>(sound) - 1], x, y});
    return static_cast<int32_t>(played.size());
  }
  void Stop(MusicSFX::zglPSound, int32_t) override {}
  void SetVolume(MusicSFX::zglPSound, int32_t, float) override {}
  int32_t Get(MusicSFX::zglPSound, int32_t, int32_t) override { return 0; }
  int32_t PlayFile(const std::string&, bool, float volume) override {
    streamVolumes.push_back(volume);
    return static_cast<int32_t>(streamVolumes.size());
  }
  void StopStream(int32_t id) override { stopped.push_back(id); }
  uint32_t StreamStarts(int32_t) override { return 1; }

  // How often the file of that name was played.
  int32_t Count(const std::string& name) const {
    int32_t n = 0;
    for (const Played& p : played) n += p.name == name;
    return n;
  }
};

}  // namespace game_testing

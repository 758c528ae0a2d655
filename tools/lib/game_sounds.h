#pragma once
// Every music track and sound effect of the game's data folder, each with the recipe that
// synthesises it, and the writer that encodes them to Ogg Vorbis under "musicsfx/".
#include <functional>
#include <string>
#include <vector>

#include "tools/lib/sound_synth.h"

namespace game_sounds {

struct SoundFile {
  std::string Path;  // relative to the data folder, with "/"
  std::function<sound_synth::Mix()> Make;
};

// "musicsfx/music/<name>.ogg": the menu, map and story tracks, seven level tracks and the
// level-completed fanfare. Stereo.
std::vector<SoundFile> MusicTracks();
// "musicsfx/sfx/<name>.ogg": every effect the game and its scenes play by name. Mono, so the game
// can place them.
std::vector<SoundFile> SoundEffects();

// "musicsfx/sfx/tuto1.ogg" to "tuto13.ogg": the narration of the tutorials. Mono.
std::vector<SoundFile> Narrations();

// Synthesises and encodes each file into DataFolder (made where missing); answers the paths
// written. Raises std::runtime_error when a file cannot be written.
std::vector<std::string> WriteSounds(const std::string& DataFolder, const std::vector<SoundFile>& Files);

}  // namespace game_sounds

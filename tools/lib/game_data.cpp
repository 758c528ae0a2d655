/*
 * Builds the game's data folder by calling each part's writer in turn. Translations, skin, GUI
 * projects and particle effects are always written; fonts, pictures, sounds and levels are written
 * as DataParts selects. WriteDataFolderAlone wraps the whole writing between starting and shutting
 * down the library, and after the shutdown it rethrows any failure unchanged.
 */
#include "tools/lib/game_data.h"

#include <filesystem>
#include <stdexcept>

#include "DevuredLib/phxLibrary.h"
#include "scene/phxHiddenObject_container.h"
#include "tools/lib/game_data_art.h"
#include "tools/lib/game_data_fonts.h"
#include "tools/lib/game_data_gui.h"
#include "tools/lib/game_data_names.h"
#include "tools/lib/game_data_text.h"
#include "tools/lib/game_sounds.h"
#include "tools/lib/level_set.h"
#include "tools/lib/particle_samples.h"

namespace game_data {

void WriteDataFolder(const std::string& Folder, const DataParts& Parts) {
  std::string folder = Folder;
  // A trailing slash is added when missing, because every writer below appends file names straight
  // onto the folder.
  if (folder.empty() || folder.back() != '/') folder += '/';
  std::filesystem::create_directories(folder + "particles");
  WriteTranslations(folder);
  WriteSkin(folder);
  WriteGuiProjects(folder);
  if (!tools::WriteSampleEffects(folder + "particles/"))
    throw std::runtime_error("Cannot write the particle effects");
  if (Parts.Fonts) WriteFonts(folder);
  if (Parts.Pictures) WritePictures(folder);
  if (Parts.Sounds) {
    std::vector<game_sounds::SoundFile> files = game_sounds::MusicTracks();
    // Music tracks and sound effects reach WriteSounds as one list, with the effects after the
    // tracks; each effect is moved out of its temporary vector.
    for (game_sounds::SoundFile& effect : game_sounds::SoundEffects()) files.push_back(std::move(effect));
    game_sounds::WriteSounds(folder, files);
  }
  if (Parts.Levels > 0) WriteLevels(folder, Parts.Levels);
}

void WriteLevels(const std::string& Folder, int32_t Count) {
  std::string folder = Folder;
  if (folder.empty() || folder.back() != '/') folder += '/';
  std::filesystem::create_directories(folder + "levels");
  tools::LevelSetOptions options;
  options.last = Count;
  options.backgrounds = LevelBackgrounds();
  tools::WriteLevelSet(folder + "levels", options);
}

void WriteDataFolderAlone(const std::string& Folder, const DataParts& Parts) {
  phxLibrary::StartUp();
  phxHiddenObject::RegisterSceneControls();
  try {
    WriteDataFolder(Folder, Parts);
  } catch (...) {
    phxLibrary::ShutDown();
    throw;
  }
  phxLibrary::ShutDown();
}

}  // namespace game_data

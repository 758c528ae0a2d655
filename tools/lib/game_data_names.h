#pragma once
// The names the game's code asks the data folder for, in one place: the files it opens, the
// controls it looks up in each GUI project and the script functions those projects call, the
// patterns it draws from each picture, the tags it translates and the sounds and particle effects
// it plays. The data writer writes from these lists, and the data test holds the written folder to
// them, so a name the code asks for and the folder lacks is a failing test, not a silent blank.
#include <string>
#include <vector>

namespace game_data {

struct GuiProjectNames {
  std::string File;                    // relative to the data folder
  std::vector<std::string> Controls;   // looked up by name by the game's code
  std::vector<std::string> Functions;  // script functions the project's controls call
};

// "gui/MainMenu.phxgui", "gui/formOptions.phxgui", "gui/formachievement.phxgui", "gui/level.phxgui",
// "gui/gameover.phxgui", and the map's, the story's and the ending's projects.
const std::vector<GuiProjectNames>& GuiProjects();

// The map's path holds one key per level.
inline constexpr int MapLevels = 110;
// The effect that bursts on a level's point of the map.
extern const char* const MapBurstEffect;

struct PictureNames {
  std::string File;                   // relative to the data folder
  std::vector<std::string> Patterns;  // named patterns of its atlas (none for a plain picture)
};
// Every picture the game loads by file name.
const std::vector<PictureNames>& Pictures();

// The board backgrounds of the map's regions in map order ("images/<name>.jpg"); the levels are
// shared out among them evenly.
const std::vector<std::string>& LevelBackgrounds();
// The game-over page's picture, as its project names it ("images/<name>.jpg").
extern const char* const GameOverPicture;
// The picture "gui" with the level screen's window panels, which its project's pictures name.
extern const char* const LevelPanelsFile;

// The engine fonts the game object loads and the library fonts the GUI projects name (files
// relative to the data folder).
const std::vector<std::string>& FontFiles();
// The library fonts' names, as the projects give them ("fonts/<name>.phxfnt").
extern const char* const TitleFont;
extern const char* const ButtonFont;
extern const char* const TextFont;

// Every tag the code translates.
const std::vector<std::string>& CodeTags();

// Particle effect files ("particles/<name>.phxpar").
std::vector<std::string> ParticleFiles();
// Sound files ("musicsfx/music/...", "musicsfx/sfx/...") the game object loads.
const std::vector<std::string>& SoundFiles();

}  // namespace game_data

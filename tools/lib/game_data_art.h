#pragma once
// The game's pictures and its skin, painted with the art kit: the splash logos, the loading
// screen, the main menu's background, window panels and title, the in-level display with the
// cursor and the map's marks, the achievement badges, the board's picture, the level screen's
// window panels, the boards' backgrounds, the game-over page, particle sprites and the credits
// roll's pictures.
#include <string>

#include "tools/lib/art_canvas.h"
#include "tools/lib/art_scenery.h"

namespace game_data {

// Sizes of the main menu's windows; the GUI projects lay their controls out on the same panels.
struct PanelSize {
  const char* Pattern;
  int Width;
  int Height;
};
const PanelSize& Panel(const std::string& Pattern);

// The loading bar's place on the 1280 x 720 screen and its size.
constexpr int LoadingBarX = 421, LoadingBarY = 385, LoadingBarWidth = 438, LoadingBarHeight = 34;
// The parchment scroll painted into the story's and the ending's pictures, where their text stands.
constexpr float PageScrollLeft = 190, PageScrollTop = 372, PageScrollWidth = 900, PageScrollHeight = 300;
// The size each achievement badge is painted at.
constexpr int BadgeSize = 64;
// The side of a board cell the levels are laid out with, which the board's picture is painted for.
constexpr int BoardCell = 44;

// Writes every picture of Pictures() under Folder (the data folder, ending with "/"); raises
// std::runtime_error when a file cannot be written.
void WritePictures(const std::string& Folder);
// The board's picture, "images/gameobjects.png" with its atlas "images/gameobjects.xml".
void WriteBoardPicture(const std::string& Folder);
// The level's windows' panels and the map's banner, "images/gui.png".
void WriteLevelPanels(const std::string& Folder);
// "gui/Skin.phxskn" with its picture "gui/Skin.png".
void WriteSkin(const std::string& Folder);

// Where the castle stands in the game-over page's picture (1280 x 720, drawn over the screen).
art::SceneryBox GameOverCastle();

// Writes a canvas as a JPEG or a PNG (by the name's extension).
void SaveCanvas(const art::Canvas& Picture, const std::string& FileName);

}  // namespace game_data

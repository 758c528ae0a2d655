#pragma once
// A scene's options window in small: a painted landscape under the piece-skinned game dialog
// "formOptions", which holds a title, a skinned check box, slider and list, an image button, and
// its image close button. The art is painted and baked into a data folder ("images", "fonts");
// the scene is written as a GUI project through the library's own project writer. The dialog
// frame program and the tests load it.
#include <string>

#include "scene/phxHiddenObject_engine.h"

namespace tools {

inline constexpr int kDialogSceneWidth = 1024;
inline constexpr int kDialogSceneHeight = 768;

// The names of the pictures and the font the scene's controls use.
struct DialogSceneArt {
  std::string background = "valley";  // an image drawn over the whole screen
  std::string hud = "hud";            // the dialog's pieces, the widgets' faces and the "x_" cross
  std::string font = "dialogfont";
};

// Paints and bakes the scene's files into the data folder DataFolder (ending in "/"):
// "images/<background>.png", "images/<hud>.png" with its atlas, "fonts/<font>.phxfnt". Raises
// std::runtime_error when one cannot be made.
void WriteDialogArt(const std::string& DataFolder, const DialogSceneArt& Art);

// Makes the scene's controls under the engine's root, and the project's size the screen's.
void BuildDialogScene(phxHiddenObject::TPHXGuiEngineEX& Engine, const DialogSceneArt& Art);

// Builds the scene in an engine of its own and writes it as the GUI project FileName.
void SaveDialogProject(const std::string& FileName, const DialogSceneArt& Art);

}  // namespace tools

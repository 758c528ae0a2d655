#pragma once
// The small windows of the level screen's project that the powers and the tutorials fill, and the
// achievement pop-up's own project, made with the GUI engine's controls and written through the
// project writer:
// - "fmHintPower": the hint over a locked gauge, with the picture "manaLocked" and the labels
//   "lbPowerName", "lbMana" and "lbUnlockWith"; hidden at alpha 0 until the hint fades it in.
// - "fmUnlockPower": a power's tutorial, with the label "lbUnlockText" and the picture
//   "manaUnLocked", on the panel "panel_tutorial"; hidden at alpha 0 likewise.
// - "formHelp": the tutorials of the first levels, a dialog hidden until one opens it, with the label
//   "lbHelp", the picture "imgHelp" (image "help", patterns "help1" to "help5"), the check box
//   "cbShowHelp" and a button that runs "CloseHelp".
// - "formachievement.phxgui": the form "formAC" with the picture "acPattern" (image
//   "achievements") and the label "lbacname".
// Panels come from the image "hud" (see tools/lib/hud_art.h); labels use the font named Font.
#include <string>

#include "DevuredLib/phxGuiEngine.h"

namespace tools {

void BuildPowerWindows(phxGuiEngine::TPHXGuiEngine& Engine, phxGuiEngine::TPHXContainer* Parent,
                       const std::string& Font);
void BuildHelpWindow(phxGuiEngine::TPHXGuiEngine& Engine, phxGuiEngine::TPHXContainer* Parent,
                     const std::string& Font);
void BuildAchievementForm(phxGuiEngine::TPHXGuiEngine& Engine, phxGuiEngine::TPHXContainer* Parent,
                          const std::string& Font);
// Writes the pop-up's project (1280 x 720) as FileName.
void SaveAchievementForm(const std::string& FileName, const std::string& Font);

}  // namespace tools

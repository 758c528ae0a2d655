#pragma once
// The sample scene of fonts and polygon sprites: a paragraph wrapped in a library font baked from
// DejaVu Sans, and a small cut-out robot posed with its arm half raised. The scene program draws
// it into a captured frame; the tests draw it on the software device and look at its pixels.
#include <string>

#include "DevuredLib/CoolSprite.h"
#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxTypes.h"

namespace tools {

// The canvas the scene is laid out for.
inline constexpr int kSpriteSceneWidth = 320;
inline constexpr int kSpriteSceneHeight = 240;
// The paragraph's box; the text wraps inside its width.
inline const phxTypes::TRectf kSceneTextRect{.Left = 16, .Right = 176, .Top = 16, .Bottom = 224};
extern const char* const kSpriteSceneText;

// Where the robot stands and the frame it is posed at: its arm turns from 0 degrees at frame 1
// to 90 degrees at frame 21, so frame 11 holds it at 45 degrees.
inline constexpr float kRobotX = 248;
inline constexpr float kRobotY = 140;
inline constexpr float kRobotScale = 1.5f;
inline constexpr float kRobotFrame = 11;
// Colours of the robot's picture: body, arm, head (0xRRGGBB).
inline constexpr uint32_t kBodyColor = 0x3070E0;
inline constexpr uint32_t kArmColor = 0x30C040;
inline constexpr uint32_t kHeadColor = 0xE04030;

struct SpriteSceneFiles {
  std::string font;    // the baked ".phxfnt"
  std::string sprite;  // the polygon sprite text file, its picture beside it
};

// Bakes the font and writes the robot's text file and picture into folder (ending in '/').
// Throws std::runtime_error when DejaVu Sans is missing or a file cannot be written.
SpriteSceneFiles WriteSpriteScene(const std::string& folder);

// The robot's animation text: three parts cut from robot.png, the arm turning over 20 frames.
std::string RobotSpriteText();

// The paragraph in the font (white above, yellow below), then the robot posed at Frame.
void DrawSpriteScene(phxFont::TPHXFont& font, CoolSprite::clTSprite* robot, float Frame);

}  // namespace tools

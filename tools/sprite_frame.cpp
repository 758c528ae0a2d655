// Draws the sample scene of fonts and polygon sprites in a headless engine run on the software
// device: a paragraph wrapped in a freshly baked ".phxfnt" font and a posed polygon sprite. With
// TESSARY_CAPTURE naming a folder the presented frames land there as PNGs; the scene is the
// frame after the loading one.
//   sprite_frame [work folder for the baked font and the sprite files]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "DevuredLib/CoolSprite.h"
#include "DevuredLib/phxFont.h"
#include "engine/zgl_main.h"
#include "engine/zgl_startup.h"
#include "tools/lib/drawing_steps.h"
#include "tools/lib/sprite_scene.h"

namespace {

tools::SpriteSceneFiles sceneFiles;
std::unique_ptr<phxFont::TPHXFont> font;
CoolSprite::clTSprite* robot = nullptr;
std::string failure;

void Load() {
  try {
    font = std::make_unique<phxFont::TPHXFont>();
    font->LoadFont(sceneFiles.font);
    robot = CoolSprite::clSprite_LoadFromFile(sceneFiles.sprite);
  } catch (const std::exception& e) {
    failure = e.what();
    zgl::zgl_Exit();
  }
}

void Draw() {
  if (font && robot != nullptr) tools::DrawSpriteScene(*font, robot, tools::kRobotFrame);
  zgl::zgl_Exit();  // one frame is all the scene needs
}

void Exit() {
  font.reset();
  if (robot != nullptr) CoolSprite::clSprite_Free(robot);
  robot = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("TESSARY_VIDEO", "headless", 0);
  std::string folder;
  bool ownFolder = false;
  if (argc > 1) {
    folder = argv[1];
    std::filesystem::create_directories(folder);
  } else {
    char pattern[] = "/tmp/sprite_frame.XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
      std::perror("sprite_frame: mkdtemp");
      return 1;
    }
    folder = pattern;
    ownFolder = true;
  }
  if (folder.back() != '/') folder += '/';
  try {
    sceneFiles = tools::WriteSpriteScene(folder);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sprite_frame: %s\n", e.what());
    return 1;
  }

  zgl::zgl_StartUp(tools::DrawingSteps());
  tools::RunDrawing(tools::kSpriteSceneWidth, tools::kSpriteSceneHeight, Load, Draw, Exit);

  if (ownFolder) std::filesystem::remove_all(folder);
  if (!failure.empty()) {
    std::fprintf(stderr, "sprite_frame: %s\n", failure.c_str());
    return 1;
  }
  const char* capture = std::getenv("TESSARY_CAPTURE");
  std::printf("scene drawn%s%s\n", capture != nullptr ? "; frames in " : "",
              capture != nullptr ? capture : "");
  return 0;
}

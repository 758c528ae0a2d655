// Runs the engine on a sample scene and presents its frames: frame_samples <work folder>
// The scene's pictures and font are written into the work folder, loaded through the engine and
// drawn; the program ends after a few frames. With TESSARY_CAPTURE naming a folder, every
// presented frame lands there as a PNG (TESSARY_VIDEO=headless runs it without a display).
#include <cstdio>
#include <string>

#include "engine/zgl_main.h"
#include "engine/zgl_screen.h"
#include "tools/lib/drawing_steps.h"
#include "tools/lib/frame_scene.h"

namespace {

constexpr int kFrames = 2;

std::string folder;
tools::FrameScene scene;
bool loaded = false;
int framesDrawn = 0;

void Load() { loaded = tools::LoadScene(folder, scene); }

void Draw() {
  tools::DrawScene(scene);
  if (++framesDrawn >= kFrames) zgl::zgl_Exit();
}

void Exit() { tools::FreeScene(scene); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: frame_samples <work folder>\n");
    return 2;
  }
  folder = argv[1];
  if (folder.back() != '/') folder += '/';
  if (!tools::WriteSceneFiles(folder)) {
    std::fprintf(stderr, "frame_samples: cannot write the scene's files into %s\n", folder.c_str());
    return 1;
  }
  zgl::zgl_StartUp(tools::DrawingSteps());
  zgl::zgl_Disable(zgl::APP_USE_LOG);
  zgl::zgl_Reg(zgl::SYS_LOAD, Load);
  zgl::zgl_Reg(zgl::SYS_DRAW, Draw);
  zgl::zgl_Reg(zgl::SYS_EXIT, Exit);
  zgl::scr_SetOptions(tools::kSceneWidth, tools::kSceneHeight, 0, false, false);
  zgl::zgl_Init();
  if (!loaded) {
    std::fprintf(stderr, "frame_samples: the scene did not load\n");
    return 1;
  }
  std::printf("%d frames drawn\n", framesDrawn);
  return 0;
}

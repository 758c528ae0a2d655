#include "tools/lib/drawing_steps.h"

#include <cstdlib>
#include <memory>
#include <utility>

#include "engine/zgl_direct3d.h"
#include "engine/zgl_font.h"
#include "engine/zgl_main.h"
#include "engine/zgl_particles_2d.h"
#include "engine/zgl_render_target.h"
#include "engine/zgl_screen.h"
#include "engine/zgl_startup.h"
#include "engine/zgl_textures.h"
#include "engine/zgl_window.h"
#include "platform/window.h"

namespace tools {

zgl::zglTStartUpSteps DrawingSteps() {
  zgl::zglTStartUpSteps steps = zgl::zgl_EngineSteps();
  steps.soundOGG = nullptr;
  steps.videoTheora = nullptr;
  steps.sound = nullptr;
  steps.video = nullptr;
  if (!steps.device) steps.device = zgl::d3d_StartUp;
  if (!steps.textures) steps.textures = zgl::tex_StartUp;
  if (!steps.fonts) steps.fonts = zgl::font_StartUp;
  if (!steps.renderTargets) steps.renderTargets = zgl::rtarget_StartUp;
  if (!steps.engines2D) steps.engines2D = zgl::engines2d_StartUp;
  return steps;
}

namespace {

// A tool shows its frames in a window where a display can be reached, and draws them headless
// where none can (its frames still land in TESSARY_CAPTURE): it keeps no saves that a run nobody
// sees would spoil, as the game does, which therefore runs without a window only when asked.
void ShowOnTheDisplayOrHeadless() {
  if (zgl::wnd_BackendIfMade()) return;
  std::unique_ptr<platform::Window> window = platform::CreateWindowBackend();
  if (!window) {
    setenv("TESSARY_VIDEO", "headless", 1);
    window = platform::CreateWindowBackend();
  }
  zgl::wnd_SetBackend(std::move(window));
}

}  // namespace

void RunDrawing(int Width, int Height, void (*Load)(), void (*Draw)(), void (*Exit)()) {
  zgl::zgl_Disable(zgl::APP_USE_LOG);
  zgl::zgl_Reg(zgl::SYS_LOAD, Load);
  zgl::zgl_Reg(zgl::SYS_DRAW, Draw);
  zgl::zgl_Reg(zgl::SYS_EXIT, Exit);
  ShowOnTheDisplayOrHeadless();
  zgl::scr_SetOptions(Width, Height, 0, false, false);
  zgl::zgl_Init();
}

}  // namespace tools

/*
 * Runs the engine's start-up: returns shared state to its program-start values and empties the
 * reader and decoder registries and the hooks. Then it runs each step that is set, in a fixed
 * order with the readers before the modules.
 */
#include "engine/zgl_startup.h"

#include "engine/zgl_application.h"
#include "engine/zgl_direct3d.h"
#include "engine/zgl_font.h"
#include "engine/zgl_formats.h"
#include "engine/zgl_hooks.h"
#include "engine/zgl_particles_2d.h"
#include "engine/zgl_render_target.h"
#include "engine/zgl_resources.h"
#include "engine/zgl_sound.h"
#include "engine/zgl_sound_ogg.h"
#include "engine/zgl_textures.h"
#include "engine/zgl_textures_jpg.h"
#include "engine/zgl_textures_png.h"
#include "engine/zgl_textures_tga.h"
#include "engine/zgl_timers.h"
#include "engine/zgl_video.h"
#include "engine/zgl_video_theora.h"
#include "engine/zgl_window.h"

namespace zgl {

void zgl_StartUp(const zglTStartUpSteps& Steps) {
  app_ResetState();
  timer_ResetState();
  res_Free();
  // The registries are emptied first, so readers and decoders from an earlier start-up do not stay
  // alongside the new ones.
  texFormats.Clear();
  tex_CalcCustomEffect = nullptr;
  sndFormats.Clear();
  videoDecoders.clear();
  hooks = zglTHooks{};

  const std::function<void()>* ordered[] = {
      &Steps.textureTGA, &Steps.texturePNG, &Steps.textureJPG, &Steps.soundOGG, &Steps.videoTheora,
      &Steps.window,     &Steps.device,     &Steps.textures,   &Steps.fonts,    &Steps.renderTargets,
      &Steps.engines2D,  &Steps.sound,      &Steps.video};
  // Unset steps are skipped, so zglTStartUpSteps{} runs nothing but the resets.
  for (const std::function<void()>* step : ordered)
    if (*step) (*step)();
}

zglTStartUpSteps zgl_EngineSteps() {
  // Every step is filled with the engine's own function; a caller may clear or replace single
  // steps before passing the list on.
  zglTStartUpSteps steps;
  steps.textureTGA = tga_Register;
  steps.texturePNG = png_Register;
  steps.textureJPG = jpg_Register;
  steps.soundOGG = ogg_Register;
  steps.videoTheora = theora_Register;
  steps.window = wnd_StartUp;
  steps.device = d3d_StartUp;
  steps.textures = tex_StartUp;
  steps.fonts = font_StartUp;
  steps.renderTargets = rtarget_StartUp;
  steps.engines2D = engines2d_StartUp;
  steps.sound = snd_StartUp;
  steps.video = video_StartUp;
  return steps;
}

}  // namespace zgl

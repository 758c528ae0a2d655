#pragma once
// The engine's start-up registration: the one file that knows every module. It sits on top of the
// engine; no engine module includes it, so the modules below it stay free of one another.
#include <functional>

namespace zgl {

// The start-up registration, run in this fixed order: the application and timer state return to
// their program-start values and fresh hooks are put in place; then each step that is set runs.
// Readers and decoders register through zgl_Reg; modules fill their hooks. Every step starts
// unset, so a list may name only the steps it runs.
struct zglTStartUpSteps {
  std::function<void()> textureTGA{};   // "TGA"
  std::function<void()> texturePNG{};   // "PNG"
  std::function<void()> textureJPG{};   // "JPG", then "JPEG"
  std::function<void()> soundOGG{};     // "OGG" reader, then its stream decoder
  std::function<void()> videoTheora{};  // "OGV", then "OGG"
  // Modules filling their hooks, in the engine's order: window and screen, device, textures,
  // fonts, render targets, 2D engines, sound, video.
  std::function<void()> window{};
  std::function<void()> device{};
  std::function<void()> textures{};
  std::function<void()> fonts{};
  std::function<void()> renderTargets{};
  std::function<void()> engines2D{};
  std::function<void()> sound{};
  std::function<void()> video{};
};
void zgl_StartUp(const zglTStartUpSteps& Steps = {});
// The steps of the engine's own modules: what the program passes to zgl_StartUp.
zglTStartUpSteps zgl_EngineSteps();

}  // namespace zgl

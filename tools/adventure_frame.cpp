// Plays a small adventure through the scene engine and presents its frames:
//   adventure_frame <work folder>
// The program writes a data folder into the work folder (two painted scenes, the art of their
// arrows, wheel, arm, flag and cursor, and the two scenes' GUI projects), loads the hall and plays
// it as a player would: the wheel turns with the arm on its pivot, the flag ripples, the custom
// cursor follows the mouse to the exit arrow, a click there leads to the garden (the hall is
// saved), and the garden's arrow leads back to the hall as it was left. With TESSARY_CAPTURE
// naming a folder, every presented frame lands there as a PNG (TESSARY_VIDEO=headless runs the
// program without a display).
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxGuiEngine.h"
#include "DevuredLib/phxImage.h"
#include "DevuredLib/phxLibrary.h"
#include "engine/zgl_main.h"
#include "engine/zgl_mouse.h"
#include "scene/phxHiddenObject_container.h"
#include "scene/phxHiddenObject_engine.h"
#include "scene/phxHiddenObject_game.h"
#include "scene/phxHiddenObject_pivotlayers.h"
#include "scene/phxHiddenObject_plainwidgets.h"
#include "tools/lib/adventure_scene.h"
#include "tools/lib/drawing_steps.h"

namespace {

using namespace phxHiddenObject;
using Places = tools::AdventurePlaces;

constexpr int kFrames = 120;
constexpr float kFrameTime = 1.0f / 30;
// Frames at which the player clicks the hall's exit arrow and then the garden's arrow back.
constexpr int kClickExit = 45, kClickBack = 85;

std::string data;
std::unique_ptr<phxImage::TPHXImageList> images;
std::unique_ptr<TPHXGuiEngineEX> engine;
std::unique_ptr<TPHXHiddenObjectGame> root;
std::unique_ptr<TCustomCursor> cursor;
bool loaded = false;
int framesDrawn = 0;

bool WriteData(const std::string& Folder) {
  data = Folder + "data/";
  for (const char* folder : {"levels", "images"}) std::filesystem::create_directories(data + folder);
  std::filesystem::create_directories(Folder + "saves");
  try {
    tools::WriteAdventure(data);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "adventure_frame: %s\n", e.what());
    return false;
  }
  return true;
}

void MoveMouse(float X, float Y, phxEvents::TPHXEventType Type = phxEvents::PHX_MOUSE_MOVED) {
  zgl::mouse_OnPosition(int(X), int(Y));
  engine->SetMousePos({X, Y});
  engine->SetMousePosCamera({X, Y});
  phxEvents::TPHXEvent e{};
  e.Event = Type;
  e.Mouse = {int(X), int(Y), 0};
  engine->HandleEvent(e);
}

void Click(float X, float Y) {
  MoveMouse(X, Y, phxEvents::PHX_MOUSE_PRESSED);
  MoveMouse(X, Y, phxEvents::PHX_MOUSE_RELEASED);
}

// The level a click asked for, loaded as the game loads it.
void FollowLevelChange() {
  const std::string level = engine->GetLevelToLoad();
  if (level.empty()) return;
  engine->SetLevelToLoad("");
  engine->LoadLevel(level);
}

void Load() {
  phxLibrary::StartUp();
  phxGuiControls::RegisterGuiControls();
  RegisterSceneControls();
  images = std::make_unique<phxImage::TPHXImageList>();
  engine = std::make_unique<TPHXGuiEngineEX>(nullptr, nullptr, false);
  root = std::make_unique<TPHXHiddenObjectGame>("player", data, engine.get());
  root->SetSaveGamePath(data + "../saves/");
  engine->SetHOGame(root.get());
  engine->SetImages(images.get());
  try {
    engine->LoadLevel(data + "levels/hall.phxgui");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "adventure_frame: %s\n", e.what());
    return;
  }
  phxImage::TPHXImage* art = images->Find("adventure");
  if (!art) return;
  cursor = std::make_unique<TCustomCursor>(art, art->GetPatterns().IndexOf("cursor-seta"));
  engine->SetCursor(cursor.get());
  loaded = true;
}

// The mouse drifts from the middle towards the arrow the player clicks next.
void Play() {
  const bool inHall = framesDrawn < kClickExit || framesDrawn >= kClickBack;
  const float targetX = inHall ? Places::ArrowX + 32 : Places::BackArrowX + 32;
  const float targetY = inHall ? Places::ArrowY + 32 : Places::BackArrowY + 32;
  const int start = framesDrawn < kClickExit ? 0 : framesDrawn < kClickBack ? kClickExit : kClickBack;
  const float t = std::min(1.0f, float(framesDrawn - start) / 30);
  MoveMouse(320 + (targetX - 320) * t, 240 + (targetY - 240) * t);
  if (auto* wheel = dynamic_cast<TPHXCamada*>(engine->ComponentByName("wheel")))
    wheel->SetRotation(wheel->GetRotation() + 90 * kFrameTime);
  if (framesDrawn == kClickExit - 1 || framesDrawn == kClickBack - 1) {
    Click(targetX, targetY);
    FollowLevelChange();
  }
}

void Draw() {
  if (!loaded) {
    zgl::zgl_Exit();
    return;
  }
  Play();
  engine->Update(kFrameTime);
  engine->Render();
  cursor->Render();
  if (++framesDrawn >= kFrames) zgl::zgl_Exit();
}

void Exit() {
  engine.reset();
  root.reset();
  cursor.reset();
  images.reset();
  phxLibrary::ShutDown();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: adventure_frame <work folder>\n");
    return 2;
  }
  std::string folder = argv[1];
  if (folder.back() != '/') folder += '/';
  zgl::zgl_StartUp(tools::DrawingSteps());
  if (!WriteData(folder)) {
    std::fprintf(stderr, "adventure_frame: cannot write the scenes' files into %s\n", folder.c_str());
    return 1;
  }
  tools::RunDrawing(tools::kAdventureWidth, tools::kAdventureHeight, Load, Draw, Exit);
  if (!loaded) {
    std::fprintf(stderr, "adventure_frame: the scene did not load\n");
    return 1;
  }
  std::printf("%d frames drawn\n", framesDrawn);
  return 0;
}

// Draws a scene's options window through the scene engine and presents its frames:
//   dialog_frame <work folder>
// The program writes a data folder into the work folder (a painted landscape, the hud picture
// with the window's pieces and the widgets' faces, a baked font, and the scene's GUI project),
// loads the project into an extended GUI engine and shows the piece-skinned game dialog as a
// script shows it: it fades in over the landscape, which it dims, with its check box, slider,
// list, image button and close cross. With TESSARY_CAPTURE naming a folder, every presented frame
// lands there as a PNG (TESSARY_VIDEO=headless runs the program without a display); the last one
// shows the dialog settled.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxGuiEngine.h"
#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxImage.h"
#include "DevuredLib/phxLibrary.h"
#include "engine/zgl_main.h"
#include "scene/phxHiddenObject_container.h"
#include "scene/phxHiddenObject_engine.h"
#include "scene/phxHiddenObject_game.h"
#include "tools/lib/dialog_scene.h"
#include "tools/lib/drawing_steps.h"

namespace {

using namespace phxHiddenObject;

constexpr int kFrames = 40;
constexpr float kFrameTime = 1.0f / 60;
constexpr float kFadeInTime = 0.4f;
const char* const kDialog = "formOptions";

std::string data;
tools::DialogSceneArt art;
std::unique_ptr<phxImage::TPHXImageList> images;
std::unique_ptr<phxFont::TPHXFontList> fonts;
std::unique_ptr<TPHXGuiEngineEX> engine;
std::unique_ptr<TPHXHiddenObjectGame> root;
bool loaded = false;
int framesDrawn = 0;

bool WriteData(const std::string& Folder) {
  data = Folder + "data/";
  for (const char* folder : {"gui", "images", "fonts"}) std::filesystem::create_directories(data + folder);
  try {
    tools::WriteDialogArt(data, art);
    tools::SaveDialogProject(data + "gui/options.phxgui", art);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dialog_frame: %s\n", e.what());
    return false;
  }
  return true;
}

void Load() {
  phxLibrary::StartUp();
  RegisterSceneControls();
  images = std::make_unique<phxImage::TPHXImageList>();
  fonts = std::make_unique<phxFont::TPHXFontList>();
  engine = std::make_unique<TPHXGuiEngineEX>(nullptr, nullptr, false);
  root = std::make_unique<TPHXHiddenObjectGame>("", data, engine.get());
  engine->SetHOGame(root.get());
  engine->SetImages(images.get());
  engine->SetFonts(fonts.get());
  try {
    engine->GetProject()->LoadFromFile(data + "gui/options.phxgui", true, false);
    engine->Init(true);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dialog_frame: %s\n", e.what());
    return;
  }
  if (!engine->GetRoot()->ComponentByName(kDialog)) return;
  // A game dialog read from its file hides at its first update; a script then shows it.
  engine->Update(0);
  engine->CenterWindow(kDialog, true, kFadeInTime, anFade, true);
  loaded = true;
}

void Draw() {
  if (!loaded) {
    zgl::zgl_Exit();
    return;
  }
  engine->Update(kFrameTime);
  engine->Render();
  if (++framesDrawn >= kFrames) zgl::zgl_Exit();
}

void Exit() {
  engine.reset();
  root.reset();
  fonts.reset();
  images.reset();
  phxLibrary::ShutDown();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dialog_frame <work folder>\n");
    return 2;
  }
  std::string folder = argv[1];
  if (folder.back() != '/') folder += '/';
  zgl::zgl_StartUp(tools::DrawingSteps());
  if (!WriteData(folder)) {
    std::fprintf(stderr, "dialog_frame: cannot write the scene's files into %s\n", folder.c_str());
    return 1;
  }
  tools::RunDrawing(tools::kDialogSceneWidth, tools::kDialogSceneHeight, Load, Draw, Exit);
  if (!loaded) {
    std::fprintf(stderr, "dialog_frame: the scene did not load\n");
    return 1;
  }
  std::printf("%d frames drawn\n", framesDrawn);
  return 0;
}

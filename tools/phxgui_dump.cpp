// Shows what a GUI project holds: phxgui_dump <file.phxgui>
// prints the control tree (class, name, position and size, children indented), the actions and
// the project's Lua script, read through the library's own project reader.
#include <cstdio>
#include <exception>
#include <string>

#include "DevuredLib/phxGuiEngine.h"
#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxLibrary.h"
#include "scene/phxHiddenObject_container.h"
#include "tools/lib/gui_project_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: phxgui_dump <file.phxgui>\n");
    return 2;
  }
  phxLibrary::StartUp();
  phxHiddenObject::RegisterSceneControls();
  int status = 0;
  try {
    phxGuiEngine::TPHXGuiEngine engine;
    phxGuiProject::TPHXGuiProject& project = *engine.GetProject();
    project.LoadFromFile(argv[1], true, false);
    std::printf("project %s %dx%d\n", project.GetName().c_str(), project.GetWidth(), project.GetHeight());
    std::fputs(tools::DescribeTree(*project.GetRoot()).c_str(), stdout);
    for (int32_t i = 0; i < project.GetActions()->GetCount(); ++i) {
      const phxGuiProject::TPHXAction& action = *project.GetActions()->GetAction(i);
      std::printf("action %s: %s\n", action.GetName().c_str(), action.GetScript().c_str());
    }
    std::printf("script:\n%s\n", project.GetScript().c_str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "phxgui_dump: %s\n", error.what());
    status = 1;
  }
  phxLibrary::ShutDown();
  return status;
}

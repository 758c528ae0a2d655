#pragma once
// GUI projects (".phxgui") made from code and saved through the library's own project writer:
// windows and controls by class name with their properties, the project's Lua script and its
// actions. Test fixtures and the game's GUI data are written with it.
//
//   tools::GuiProjectWriter gui(1024, 768);
//   tools::GuiControl menu = gui.Add("TPHXWindow", "frmMenu", {0, 0, 1024, 768});
//   gui.Add("TPHXLabel", "lbTitle", {412, 100, 200, 40}, &menu).Set("Caption", "Quorin");
//   gui.Add<phxGuiControls::TPHXButton>("btPlay", {412, 300, 200, 40}, &menu).SetOnClick("PlayClicked");
//   gui.Script("function PlayClicked(sender) StartGame() end");
//   gui.Save(folder + "gui/MainMenu.phxgui");
//
// Control classes are found through the control factory: the library's start-up registers the
// standard ones, the scene engine's registration its own.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "DevuredLib/phxGuiEngine.h"
#include "DevuredLib/phxGuiProject.h"

namespace tools {

// A script property's value as a script would give it.
using GuiValue = std::variant<double, bool, std::string>;

// A control being written, with its properties set by name as a script sets them.
class GuiControl {
 public:
  explicit GuiControl(phxGuiEngine::TPHXControl& Control) : FControl(Control) {}
  // Raises std::runtime_error with the Lua error text for a property the class does not know or
  // a value it refuses.
  GuiControl& Set(const std::string& Property, const GuiValue& Value);
  GuiControl& Set(const std::string& Property, double Value) { return Set(Property, GuiValue(Value)); }
  GuiControl& Set(const std::string& Property, int Value) { return Set(Property, GuiValue(double(Value))); }
  GuiControl& Set(const std::string& Property, bool Value) { return Set(Property, GuiValue(Value)); }
  GuiControl& Set(const std::string& Property, const char* Value) {
    return Set(Property, GuiValue(std::string(Value)));
  }
  GuiControl& Set(const std::string& Property, const std::string& Value) {
    return Set(Property, GuiValue(Value));
  }
  // The script functions the control's mouse events run (the function's name; empty for none).
  GuiControl& OnMouseEntered(const std::string& Function);
  GuiControl& OnMouseExited(const std::string& Function);
  GuiControl& OnMousePressed(const std::string& Function);
  GuiControl& OnMouseReleased(const std::string& Function);
  phxGuiEngine::TPHXControl& Control() const { return FControl; }
  // The control as a container (to add children to); raises when it is none.
  phxGuiEngine::TPHXContainer& Container() const;
  template <class T>
  T& As() const {
    return dynamic_cast<T&>(FControl);
  }

 private:
  phxGuiEngine::TPHXControl& FControl;
};

struct GuiBounds {
  float Left = 0;
  float Top = 0;
  float Width = 100;
  float Height = 100;
};

class GuiProjectWriter {
 public:
  explicit GuiProjectWriter(int32_t Width = 1024, int32_t Height = 768);
  ~GuiProjectWriter();
  GuiProjectWriter(const GuiProjectWriter&) = delete;
  GuiProjectWriter& operator=(const GuiProjectWriter&) = delete;

  // A control of a registered class under Parent (the project's root when none); raises
  // std::runtime_error for a class the factory does not know or a parent that holds no controls.
  GuiControl Add(const std::string& ClassName, const std::string& Name, const GuiBounds& Bounds,
                 const GuiControl* Parent = nullptr);
  // A control by its C++ class, for setting what no script property reaches.
  template <class T>
  T& Add(const std::string& Name, const GuiBounds& Bounds, const GuiControl* Parent = nullptr) {
    return Add(T::StaticClassName(), Name, Bounds, Parent).template As<T>();
  }
  // Appends a chunk to the project's Lua script (each chunk on lines of its own).
  GuiProjectWriter& Script(const std::string& Lua);
  // A named action with its Lua script.
  phxGuiProject::TPHXAction& Action(const std::string& Name, const std::string& Lua);
  // Writes the project file through the project's own writer.
  void Save(const std::string& FileName) const;
  // The project's bytes as the file holds them.
  std::string Bytes() const;

  phxGuiEngine::TPHXGuiEngine& Engine() const { return *FEngine; }
  phxGuiProject::TPHXGuiProject& Project() const { return *FEngine->GetProject(); }

 private:
  std::unique_ptr<phxGuiEngine::TPHXGuiEngine> FEngine;
};

// The tree of a project, one control a line ("class name left,top widthxheight"), children
// indented by two spaces under their container.
std::string DescribeTree(const phxGuiEngine::TPHXContainer& Root);

}  // namespace tools

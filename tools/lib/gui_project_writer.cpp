/*
 * Builds a GUI project in memory and serialises it. The writer owns an engine, and controls are
 * created under the engine's root or a parent container through the control factory; GuiControl
 * wraps one created control. Properties are set by running a small Lua chunk on the engine's own
 * Lua state, so they pass through the same setters a script's assignment reaches, while mouse
 * handlers are stored directly as function names. Script chunks and actions go into the engine's
 * project, which Save and Bytes write through the project's own writer.
 */
#include "tools/lib/gui_project_writer.h"

#include <cstdio>
#include <stdexcept>

#include "DevuredLib/phxGuiBinding.h"
#include "DevuredLib/phxLuaLibrary.h"
#include "DevuredLib/phxScripting.h"
#include "DevuredLib/phxStreams.h"

namespace tools {

using phxGuiEngine::TPHXContainer;
using phxGuiEngine::TPHXControl;
using phxGuiEngine::TPHXControlFactory;
using phxScripting::Lua;
using phxScripting::TLuaApi;

namespace {

// Sets the property through the control's Lua table, exactly as a script's assignment does.
const char* const kAssign = "local control, name, value = ... control[name] = value";

// Leaves exactly one value on the stack, the third argument the assignment chunk reads.
void PushValue(lua_State* L, const GuiValue& Value) {
  const TLuaApi& lua = Lua();
  if (const double* number = std::get_if<double>(&Value)) {
    lua.lua_pushnumber(L, *number);
  } else if (const bool* flag = std::get_if<bool>(&Value)) {
    lua.lua_pushboolean(L, *flag ? 1 : 0);
  } else {
    lua.pushText(L, std::get<std::string>(Value));
  }
}

// Depth first: a control's line comes before its children's lines, and each level is indented two
// more spaces. %g prints whole values without decimals, so a control at 412,100 sized 200 by 40
// reads " 412,100 200x40".
void Describe(const TPHXContainer& Container, const std::string& Indent, std::string& Out) {
  const phxGuiEngine::TPHXControlList& children = *Container.GetControls();
  for (int32_t i = 0; i < children.GetCount(); ++i) {
    const TPHXControl& control = *children.GetItem(i);
    char bounds[96];
    std::snprintf(bounds, sizeof bounds, " %g,%g %gx%g", control.GetLeft(), control.GetTop(),
                  control.GetWidth(), control.GetHeight());
    Out += Indent + control.GetClassName() + " " + control.GetName() + bounds + "\n";
    // Only containers are descended into; any other control ends its branch.
    if (auto* container = dynamic_cast<const TPHXContainer*>(&control))
      Describe(*container, Indent + "  ", Out);
  }
}

}  // namespace

std::string DescribeTree(const TPHXContainer& Root) {
  std::string out;
  Describe(Root, "", out);
  return out;
}

GuiControl& GuiControl::Set(const std::string& Property, const GuiValue& Value) {
  lua_State* L = FControl.GetEngine()->GetScript()->GetLuaState();
  const TLuaApi& lua = Lua();
  // Remembered so that both exits restore the stack to its height on entry, dropping the chunk and
  // any error message.
  const int top = lua.lua_gettop(L);
  int failed = lua.luaL_loadbuffer(L, kAssign, std::char_traits<char>::length(kAssign), "GuiProjectWriter");
  if (failed == 0) {
    phxGuiBinding::Lua_PushControl(L, &FControl);
    lua.pushText(L, Property);
    PushValue(L, Value);
    // Three arguments and no results. A property the control's table rejects raises a Lua error,
    // which pcall turns into a non-zero code with the message on top of the stack.
    failed = lua.lua_pcall(L, 3, 0, 0);
  }
  if (failed != 0) {
    // The message is read before settop, which would discard it.
    const std::string message = lua.toText(L, -1);
    lua.lua_settop(L, top);
    throw std::runtime_error(FControl.GetName() + "." + Property + ": " + message);
  }
  lua.lua_settop(L, top);
  return *this;
}

GuiControl& GuiControl::OnMouseEntered(const std::string& Function) {
  FControl.SetOnMouseEntered(Function);
  return *this;
}
GuiControl& GuiControl::OnMouseExited(const std::string& Function) {
  FControl.SetOnMouseExited(Function);
  return *this;
}
GuiControl& GuiControl::OnMousePressed(const std::string& Function) {
  FControl.SetOnMousePressed(Function);
  return *this;
}
GuiControl& GuiControl::OnMouseReleased(const std::string& Function) {
  FControl.SetOnMouseReleased(Function);
  return *this;
}

TPHXContainer& GuiControl::Container() const {
  auto* container = dynamic_cast<TPHXContainer*>(&FControl);
  if (container == nullptr) throw std::runtime_error(FControl.GetName() + " holds no controls");
  return *container;
}

GuiProjectWriter::GuiProjectWriter(int32_t Width, int32_t Height)
    : FEngine(std::make_unique<phxGuiEngine::TPHXGuiEngine>()) {
  Project().SetWidth(Width);
  Project().SetHeight(Height);
}

GuiProjectWriter::~GuiProjectWriter() = default;

GuiControl GuiProjectWriter::Add(const std::string& ClassName, const std::string& Name,
                                 const GuiBounds& Bounds, const GuiControl* Parent) {
  // Parent's Container raises when the parent is no container, so nothing is created under a plain
  // control.
  TPHXContainer* parent = Parent != nullptr ? &Parent->Container() : FEngine->GetRoot();
  TPHXControl* control = TPHXControlFactory::CreateControl(ClassName, FEngine.get(), parent);
  // The factory answers null for a class name that no registration added.
  if (control == nullptr) throw std::runtime_error("No control class " + ClassName + " is registered");
  control->SetName(Name);
  control->SetLeft(Bounds.Left);
  control->SetTop(Bounds.Top);
  control->SetWidth(Bounds.Width);
  control->SetHeight(Bounds.Height);
  return GuiControl(*control);
}

GuiProjectWriter& GuiProjectWriter::Script(const std::string& Lua) {
  std::string script = Project().GetScript();
  // A newline is added only when the script so far lacks a trailing one, so chunks never share a
  // line: "a()" followed by "b()" gives "a()\nb()".
  if (!script.empty() && script.back() != '\n') script += '\n';
  script += Lua;
  Project().SetScript(script);
  return *this;
}

phxGuiProject::TPHXAction& GuiProjectWriter::Action(const std::string& Name, const std::string& Lua) {
  phxGuiProject::TPHXAction* action = Project().GetActions()->Add();
  action->SetName(Name);
  action->SetCaption(Name);
  action->SetEnabled(true);
  action->SetScript(Lua);
  return *action;
}

void GuiProjectWriter::Save(const std::string& FileName) const { Project().SaveToFile(FileName, false); }

std::string GuiProjectWriter::Bytes() const {
  phxStreams::TMemoryStream stream;
  Project().SaveToStream(stream);
  // Copies GetSize bytes from the stream's memory; the string carries its own length, so zero
  // bytes in the data are kept.
  return std::string(reinterpret_cast<const char*>(stream.Memory()), stream.GetSize());
}

}  // namespace tools

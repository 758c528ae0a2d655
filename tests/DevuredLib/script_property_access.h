#pragma once
// What a script's `control.Name` and `control.Name = value` do, without a script: one script
// property on a fresh Lua state, whose values travel on the stack's top.
#include <string>

#include "DevuredLib/phxGuiEngine.h"
#include "DevuredLib/phxScripting.h"

namespace script_property_test {

struct ScriptAccess {
  phxScripting::TPHXScript script{"x"};
  phxScripting::TPHXScriptProperty prop{script.GetLuaState()};

  ScriptAccess() { prop.SetLuaIndex(-1); }

  // Pushes the property's value; read it from prop.
  void Push(phxGuiEngine::TPHXControl& Control, const std::string& Name) {
    prop.SetName(Name);
    Control.PushProperty(prop);
  }
  void Write(phxGuiEngine::TPHXControl& Control, const std::string& Name, double Value) {
    prop.SetName(Name);
    prop.pushNumber(Value);
    Control.ReadProperty(prop);
  }
  // A whole number is a number, not a bool.
  void Write(phxGuiEngine::TPHXControl& Control, const std::string& Name, int Value) {
    Write(Control, Name, static_cast<double>(Value));
  }
  void Write(phxGuiEngine::TPHXControl& Control, const std::string& Name, bool Value) {
    prop.SetName(Name);
    prop.pushBoolean(Value);
    Control.ReadProperty(prop);
  }
  void Write(phxGuiEngine::TPHXControl& Control, const std::string& Name, const std::string& Value) {
    prop.SetName(Name);
    prop.pushString(Value);
    Control.ReadProperty(prop);
  }
  // A string literal is text, not a bool.
  void Write(phxGuiEngine::TPHXControl& Control, const std::string& Name, const char* Value) {
    Write(Control, Name, std::string(Value));
  }
  double Number(phxGuiEngine::TPHXControl& Control, const std::string& Name) {
    Push(Control, Name);
    return prop.toNumber();
  }
  bool Boolean(phxGuiEngine::TPHXControl& Control, const std::string& Name) {
    Push(Control, Name);
    return prop.toBoolean();
  }
  std::string String(phxGuiEngine::TPHXControl& Control, const std::string& Name) {
    Push(Control, Name);
    return prop.toString();
  }
};

}  // namespace script_property_test

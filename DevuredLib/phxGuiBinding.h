#pragma once
// The GUI's objects as Lua sees them: controls, the engine, the font settings of text controls
// and the picture settings of picture controls. Each push makes a fresh plain table whose
// metatable holds the host object under "this", its kind under "kind" and its script handle's
// serial under "handle" (phxScriptHandle.h), and the "__index" / "__newindex" handlers of its
// kind; tables do not own their objects. Every handler and method checks the table it is given:
// one of another kind, or whose object is gone (a control freed by a load, say), raises a Lua
// error naming the function, never reaches the wrong or freed object.
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxGuiEngine.h"
#include "DevuredLib/phxLuaLibrary.h"
#include "DevuredLib/phxScripting.h"

namespace phxGuiBinding {

using phxGuiEngine::TPHXControl;
using phxGuiEngine::TPHXGuiEngine;
using phxGuiEngine::TPHXGuiFont;
using phxGuiEngine::TPHXGuiPicture;
using phxScripting::TPHXScriptProperty;

// ---- script properties ------------------------------------------------------------------------
//
// A script reads `control.Caption` and writes `control.Caption = "Go"` through the control's
// PushProperty and ReadProperty, which ask the table of script properties of the control's class:
// one entry per property, with its name, its getter (pushes the value) and its setter (takes the
// script's value). A class answers its own names and passes every other name to its parent class's
// table; the base control's tables (its listed properties below the rest) end the chain, which
// raises 'Property "<name>" is not scriptable.' for a name no class knows. Names match in any ASCII letter
// case. An entry without a setter is read-only: a write passes on to the parent class, and so raises unless a
// parent class sets that name.
//
// How to give a control class its script properties (the GUI's controls have theirs in
// DevuredLib/phxGuiBinding_properties.cpp, the scene's classes in scene/phxHiddenObject_binding.cpp,
// a section per scene unit; the tests of the tables are in phxGuiBinding_properties_test.cpp):
//
// 1. Declare the table in the class. A class without its own table answers with its parent's.
//
//      const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const override;
//
// 2. Define it with the binding code, starting from the parent class's table:
//
//      const TPHXPropertyTable& TPHXSlider::ScriptProperties() const {
//        static const TPHXPropertyTable table =
//            TPHXProperties<TPHXSlider>(TPHXControl::ScriptProperties())
//                .Add("Min", &TPHXSlider::GetMin, &TPHXSlider::SetMin)
//                .Add("Position", &TPHXSlider::GetPosition, &TPHXSlider::SetPosition)
//                .ReadOnly("Range", [](TPHXSlider& s) { return s.GetMax() - s.GetMin(); })
//                .Custom("Font", [](TPHXSlider& s, TPHXScriptProperty& p) {
//                  Lua_PushFont(p.GetLuaState(), &s.GetFont());
//                })
//                .Build();
//        return table;
//      }
//
//    Getters and setters are member functions or lambdas taking the object. The getter's type picks
//    the conversion: bool; float and double (Lua numbers); int32_t and the other integers (Lua
//    integers; uint32_t colours travel as their signed 32-bit pattern); std::string (UTF-8) and
//    std::u16string (UTF-8 in Lua). The setter takes a value of the getter's type. Custom takes
//    functions that push onto and read from the script property themselves, for objects (fonts,
//    pictures), lists and values no conversion fits; without the second function it is read-only.
//
// A table lives as long as the program (a function-local static) and holds no object: its
// functions receive the control they act on.

class TPHXPropertyTable {
 public:
  // Pushes a property's value onto the script property's Lua state, or takes it from there.
  using TAccessor = std::function<void(TPHXControl&, TPHXScriptProperty&)>;
  struct TEntry {
    std::string Name;
    TAccessor Get;
    // Empty for a read-only property.
    TAccessor Set;
  };

  // Parent is the parent class's table, nullptr for the base control's. Two entries of one name
  // (in any letter case) raise.
  TPHXPropertyTable(const TPHXPropertyTable* Parent, std::vector<TEntry> Entries);

  const TPHXPropertyTable* GetParent() const { return FParent; }
  const std::vector<TEntry>& GetEntries() const { return FEntries; }
  // This class's own entry of that name, nullptr when it has none.
  const TEntry* Find(const std::string& Name) const;
  // Runs the getter (Push) or setter (Read) of Prop's name that the nearest class along the chain
  // has; raises "Property \"<name>\" is not scriptable." when none has one.
  void Push(TPHXControl& Control, TPHXScriptProperty& Prop) const;
  void Read(TPHXControl& Control, TPHXScriptProperty& Prop) const;

 private:
  // The getter or setter (Accessor) of Name that the nearest class along the chain has.
  const TAccessor& Nearest(const std::string& Name, TAccessor TEntry::*Accessor) const;

  const TPHXPropertyTable* FParent;
  std::vector<TEntry> FEntries;
};

// The value conversions of TPHXProperties (see above).
template <class TValue>
void PushScriptValue(TPHXScriptProperty& Prop, const TValue& Value) {
  if constexpr (std::is_same_v<TValue, bool>) {
    Prop.pushBoolean(Value);
  } else if constexpr (std::is_floating_point_v<TValue>) {
    Prop.pushNumber(Value);
  } else if constexpr (std::is_integral_v<TValue>) {
    Prop.pushInteger(static_cast<int32_t>(Value));
  } else if constexpr (std::is_same_v<TValue, std::string>) {
    Prop.pushString(Value);
  } else if constexpr (std::is_same_v<TValue, std::u16string>) {
    Prop.pushString(phxClasses::Utf16ToUtf8(Value));
  } else {
    static_assert(!sizeof(TValue*), "no script conversion for this type; use Custom");
  }
}

template <class TValue>
TValue ReadScriptValue(TPHXScriptProperty& Prop) {
  if constexpr (std::is_same_v<TValue, bool>) {
    return Prop.toBoolean();
  } else if constexpr (std::is_floating_point_v<TValue>) {
    return static_cast<TValue>(Prop.toNumber());
  } else if constexpr (std::is_integral_v<TValue>) {
    return static_cast<TValue>(Prop.toInteger());
  } else if constexpr (std::is_same_v<TValue, std::string>) {
    return Prop.toString();
  } else if constexpr (std::is_same_v<TValue, std::u16string>) {
    return phxClasses::Utf8ToUtf16(Prop.toString());
  } else {
    static_assert(!sizeof(TValue*), "no script conversion for this type; use Custom");
  }
}

// Builds the table of the control class T (see above).
template <class T>
class TPHXProperties {
 public:
  using THandler = std::function<void(T&, TPHXScriptProperty&)>;

  // The base control's table, which has no parent.
  TPHXProperties() = default;
  explicit TPHXProperties(const TPHXPropertyTable& Parent) : FParent(&Parent) {}

  template <class TGet, class TSet>
  TPHXProperties& Add(const char* Name, TGet Get, TSet Set) {
    using TValue = ValueOf<TGet>;
    FEntries.push_back({Name, Getter(Get), [Set](TPHXControl& C, TPHXScriptProperty& P) {
                          std::invoke(Set, Self(C), ReadScriptValue<TValue>(P));
                        }});
    return *this;
  }

  template <class TGet>
  TPHXProperties& ReadOnly(const char* Name, TGet Get) {
    FEntries.push_back({Name, Getter(Get), {}});
    return *this;
  }

  TPHXProperties& Custom(const char* Name, THandler Push, THandler Read = {}) {
    TPHXPropertyTable::TAccessor set;
    if (Read) set = [Read](TPHXControl& C, TPHXScriptProperty& P) { Read(Self(C), P); };
    FEntries.push_back({Name, [Push](TPHXControl& C, TPHXScriptProperty& P) { Push(Self(C), P); }, set});
    return *this;
  }

  TPHXPropertyTable Build() { return TPHXPropertyTable(FParent, std::move(FEntries)); }

 private:
  template <class TGet>
  using ValueOf = std::decay_t<std::invoke_result_t<TGet, T&>>;

  // The tables are reached through the object's own class, so the object is a T.
  static T& Self(TPHXControl& Control) { return static_cast<T&>(Control); }

  template <class TGet>
  static TPHXPropertyTable::TAccessor Getter(TGet Get) {
    return [Get](TPHXControl& C, TPHXScriptProperty& P) {
      PushScriptValue<ValueOf<TGet>>(P, std::invoke(Get, Self(C)));
    };
  }

  const TPHXPropertyTable* FParent = nullptr;
  std::vector<TPHXPropertyTable::TEntry> FEntries;
};

// Nil for no object (the engine always pushes a table).
void Lua_PushFont(lua_State* L, TPHXGuiFont* Font);
void Lua_PushImage(lua_State* L, TPHXGuiPicture* Picture);
void Lua_PushEngine(lua_State* L, TPHXGuiEngine* Engine);
void Lua_PushControl(lua_State* L, TPHXControl* Control);

// The live object that the table at Index names; nullptr when the value is not a table, has no
// such metatable or its object is gone (Lua_ControlFromTable: also when it names no control).
void* Lua_This(lua_State* L, int Index);
TPHXControl* Lua_ControlFromTable(lua_State* L, int Index);

// The handlers and methods (Lua C functions; the object's table is at index 1).
int Lua_FontGetProperty(lua_State* L);
int Lua_FontSetProperty(lua_State* L);
int Lua_ImageGetProperty(lua_State* L);
int Lua_ImageSetProperty(lua_State* L);
int Lua_EngineGetProperty(lua_State* L);
int Lua_EngineSetProperty(lua_State* L);
int Lua_EngineLoad(lua_State* L);
int Lua_EngineFocused(lua_State* L);
int Lua_ControlGetProperty(lua_State* L);
int Lua_ControlSetProperty(lua_State* L);
int Lua_ControlShow(lua_State* L);
int Lua_ControlHide(lua_State* L);
int Lua_ControlFocus(lua_State* L);
int Lua_ControlFadeIn(lua_State* L);
int Lua_ControlFadeOut(lua_State* L);
int Lua_ControlAnimatePosition(lua_State* L);
int Lua_ControlAnimateRotation(lua_State* L);
int Lua_ControlAnimateScale(lua_State* L);
int Lua_ControlAnimateAlpha(lua_State* L);
int Lua_ControlPlay(lua_State* L);

// The registration tables, each closed by an empty entry. Their functions are the handlers
// above behind the host's exception guard.
extern const luaL_Reg luaFont_meta[];
extern const luaL_Reg luaImage_meta[];
extern const luaL_Reg luaEngine_meta[];
extern const luaL_Reg luaEngine_method[];
extern const luaL_Reg luaControl_meta[];
extern const luaL_Reg luaControl_method[];

}  // namespace phxGuiBinding

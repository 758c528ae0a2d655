/*
 * Gives Lua scripts access to GUI controls, the engine, fonts and pictures, and dispatches
 * property reads and writes through per-class property tables. Each push builds a new table whose
 * metatable records a light pointer, the object's kind and its script-handle serial, plus the
 * "__index" and "__newindex" handlers. Every handler first calls ObjectAt, which reads that
 * metatable through TableObject and looks the serial up with FindScriptObject. Only a table whose
 * serial is still registered, and whose kind matches, reaches the host object. Control properties
 * not handled here go to the class's TPHXPropertyTable chain. That chain walks from the most
 * derived class up through FParent and throws when no class supplies the needed getter or setter.
 */
#include "DevuredLib/phxGuiBinding.h"

#include <string>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxScripting.h"
#include "engine/zgl_file.h"
#include "platform/exception.h"
#include "platform/folders.h"

namespace phxGuiBinding {

using namespace phxGuiEngine;
using phxScriptHandle::FindScriptObject;
using phxScriptHandle::KindName;
using phxScriptHandle::TPHXScriptHandle;
using phxScriptHandle::TPHXScriptKind;
using phxScriptHandle::TPHXScriptObject;
using phxScripting::Lua;
using phxScripting::LuaGuarded;
using phxScripting::RaiseLuaError;
using phxScripting::TLuaApi;

// Every registration table ends with a null entry, which is where SetFunctions and MethodOf stop.
// Fonts and images have only these two metamethods, because PushObject is given no methods table
// for them.
const luaL_Reg luaFont_meta[] = {
    {"__index", LuaGuarded<Lua_FontGetProperty>},
    {"__newindex", LuaGuarded<Lua_FontSetProperty>},
    {nullptr, nullptr},
};
const luaL_Reg luaImage_meta[] = {
    {"__index", LuaGuarded<Lua_ImageGetProperty>},
    {"__newindex", LuaGuarded<Lua_ImageSetProperty>},
    {nullptr, nullptr},
};
const luaL_Reg luaEngine_meta[] = {
    {"__index", LuaGuarded<Lua_EngineGetProperty>},
    {"__newindex", LuaGuarded<Lua_EngineSetProperty>},
    {nullptr, nullptr},
};
// Methods are stored directly in the object table, so Lua finds engine:Load without calling
// "__index", which Lua only calls for absent keys.
const luaL_Reg luaEngine_method[] = {
    {"Load", LuaGuarded<Lua_EngineLoad>},
    {"Focused", LuaGuarded<Lua_EngineFocused>},
    {nullptr, nullptr},
};
const luaL_Reg luaControl_meta[] = {
    {"__index", LuaGuarded<Lua_ControlGetProperty>},
    {"__newindex", LuaGuarded<Lua_ControlSetProperty>},
    {nullptr, nullptr},
};
const luaL_Reg luaControl_method[] = {
    {"Show", LuaGuarded<Lua_ControlShow>},
    {"Hide", LuaGuarded<Lua_ControlHide>},
    {"Focus", LuaGuarded<Lua_ControlFocus>},
    {"FadeIn", LuaGuarded<Lua_ControlFadeIn>},
    {"FadeOut", LuaGuarded<Lua_ControlFadeOut>},
    {"AnimatePosition", LuaGuarded<Lua_ControlAnimatePosition>},
    {"AnimateRotation", LuaGuarded<Lua_ControlAnimateRotation>},
    {"AnimateScale", LuaGuarded<Lua_ControlAnimateScale>},
    {"AnimateAlpha", LuaGuarded<Lua_ControlAnimateAlpha>},
    {"Play", LuaGuarded<Lua_ControlPlay>},
    {nullptr, nullptr},
};

// ---- script property tables ------------------------------------------------------------------

TPHXPropertyTable::TPHXPropertyTable(const TPHXPropertyTable* Parent, std::vector<TEntry> Entries)
    : FParent(Parent), FEntries(std::move(Entries)) {
  // Runs a pairwise check, and names match ignoring ASCII case, so "Caption" next to "caption"
  // throws. Only this table's own entries are compared, so a class may reuse a name from a parent
  // table and hide the parent's entry.
  for (size_t i = 0; i < FEntries.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (phxClasses::SameTextAscii(FEntries[i].Name, FEntries[j].Name)) {
        throw platform::Exception("Property \"" + FEntries[i].Name + "\" is listed twice.");
      }
    }
  }
}

// Linear scan. The constructor's duplicate check guarantees that at most one entry matches.
const TPHXPropertyTable::TEntry* TPHXPropertyTable::Find(const std::string& Name) const {
  for (const TEntry& entry : FEntries) {
    if (phxClasses::SameTextAscii(entry.Name, Name)) return &entry;
  }
  return nullptr;
}

namespace {

[[noreturn]] void NotScriptable(const std::string& Name) {
  throw platform::Exception("Property \"" + Name + "\" is not scriptable.");
}

}  // namespace

// Accessor selects Get or Set through a member pointer, so the same search serves both reads and
// writes.
const TPHXPropertyTable::TAccessor& TPHXPropertyTable::Nearest(const std::string& Name,
                                                               TAccessor TEntry::*Accessor) const {
  // An entry whose selected accessor is empty does not end the search. For example, a write to the
  // base table's read-only "ClassName" moves on to the listed table, finds nothing there, reaches
  // the null parent and throws.
  for (const TPHXPropertyTable* table = this; table; table = table->FParent) {
    const TEntry* entry = table->Find(Name);
    if (entry && entry->*Accessor) return entry->*Accessor;
  }
  // NotScriptable is [[noreturn]], so no return value is needed after the loop.
  NotScriptable(Name);
}

void TPHXPropertyTable::Push(TPHXControl& Control, TPHXScriptProperty& Prop) const {
  Nearest(Prop.GetName(), &TEntry::Get)(Control, Prop);
}

void TPHXPropertyTable::Read(TPHXControl& Control, TPHXScriptProperty& Prop) const {
  Nearest(Prop.GetName(), &TEntry::Set)(Control, Prop);
}

// ---- Lua objects ------------------------------------------------------------------------------

namespace {

// Sets every function of Entries as a field of the table on the stack top.
void SetFunctions(lua_State* L, const luaL_Reg* Entries) {
  // Each function is pushed and then stored into the table just below it (index -2), so the table
  // stays on top after every step.
  const TLuaApi& lua = Lua();
  for (const luaL_Reg* entry = Entries; entry->name; ++entry) {
    lua.pushCFunction(L, entry->func);
    lua.lua_setfield(L, -2, entry->name);
  }
}

// A fresh table (holding Methods when given) with a fresh metatable of "this", the object's kind
// and handle serial, and Meta.
void PushObject(lua_State* L, void* Object, const TPHXScriptHandle& Handle, const luaL_Reg* Meta,
                const luaL_Reg* Methods) {
  const TLuaApi& lua = Lua();
  // Stack trace: the object table is pushed, then the metatable, which sits above it. Fields go
  // into the metatable at -2, and lua_setmetatable pops the metatable. That leaves exactly one new
  // value, the object table.
  lua.newTable(L);
  if (Methods) SetFunctions(L, Methods);
  lua.newTable(L);
  lua.lua_pushlightuserdata(L, Object);
  lua.lua_setfield(L, -2, "this");
  // The serial is stored as a Lua number; TableObject reads it back with lua_tonumber.
  lua.lua_pushinteger(L, static_cast<int32_t>(Handle.GetKind()));
  lua.lua_setfield(L, -2, "kind");
  lua.lua_pushnumber(L, static_cast<double>(Handle.GetSerial()));
  lua.lua_setfield(L, -2, "handle");
  SetFunctions(L, Meta);
  lua.lua_setmetatable(L, -2);
}

// What the table at Index names.
struct TTableObject {
  // toMalformed is the default, so any early return from TableObject reports a table that does not
  // describe an object.
  enum { toMalformed, toGone, toLive } State = toMalformed;
  TPHXScriptKind Kind = TPHXScriptKind::skControl;
  void* Object = nullptr;
};

TTableObject TableObject(lua_State* L, int Index) {
  const TLuaApi& lua = Lua();
  TTableObject result;
  // When lua_getmetatable fails, it has pushed nothing, so this early return leaves the stack
  // unchanged.
  if (!lua.isTable(L, Index) || !lua.lua_getmetatable(L, Index)) return result;
  if (lua.isTable(L, -1)) {
    // The metatable moves down one slot with each getfield, which is why the indices are -1, -2
    // and -3. Popping 3 here and 1 at the end leaves the stack as it was.
    lua.lua_getfield(L, -1, "this");
    const bool hasObject = lua.lua_touserdata(L, -1) != nullptr;
    lua.lua_getfield(L, -2, "kind");
    const auto kind = static_cast<TPHXScriptKind>(lua.lua_tointeger(L, -1));
    lua.lua_getfield(L, -3, "handle");
    const auto serial = static_cast<uint64_t>(lua.lua_tonumber(L, -1));
    lua.pop(L, 3);
    // A missing "this" or a serial of 0 (which is what a missing "handle" reads as) leaves the
    // result malformed. The pointer returned comes from the live registry, not from "this", so
    // "this" only has to be non-null.
    if (hasObject && serial != 0) {
      const TPHXScriptObject* live = FindScriptObject(serial);
      result.Kind = kind;
      result.State = live ? TTableObject::toLive : TTableObject::toGone;
      result.Object = live ? live->Object : nullptr;
    }
  }
  lua.pop(L, 1);
  return result;
}

// The function of a registration table by name.
lua_CFunction MethodOf(const luaL_Reg* Entries, const char* Name) {
  for (const luaL_Reg* entry = Entries; entry->name; ++entry) {
    // Compares case-sensitively, unlike property names, which match in any ASCII case.
    if (std::string(entry->name) == Name) return entry->func;
  }
  return nullptr;
}

// The live object of the kind Kind that the table at index 1 names. A table that is no object's
// raises "Malformed meta table for <kind>."; one of another kind, or whose object is gone, raises
// an error naming Function.
template <class T>
T* ObjectAt(lua_State* L, TPHXScriptKind Kind, const char* Function) {
  // Malformed is checked first because a malformed result still carries the default skControl
  // kind. A freed font passed to a control handler reports the wrong kind, not "no longer exists",
  // because the kind check comes before the gone check.
  const TTableObject found = TableObject(L, 1);
  const std::string kind = KindName(Kind);
  if (found.State == TTableObject::toMalformed) RaiseLuaError(L, "Malformed meta table for " + kind + ".");
  if (found.Kind != Kind) {
    RaiseLuaError(L,
                  std::string(Function) + ": a " + kind + " expected, got a " + KindName(found.Kind) + ".");
  }
  if (found.State == TTableObject::toGone) {
    RaiseLuaError(L, std::string(Function) + ": the object of this " + kind + " no longer exists.");
  }
  return static_cast<T*>(found.Object);
}

TPHXControl* ControlAt(lua_State* L, const char* Function) {
  return ObjectAt<TPHXControl>(L, TPHXScriptKind::skControl, Function);
}

// For "__index" and "__newindex", Lua passes the table at 1, the key at 2 and, for writes, the
// value at 3.
std::string PropertyName(lua_State* L) { return Lua().toText(L, 2); }

// Prefixes the kind to the name, for example "Font.Size", unlike the table-chain overload, which
// reports the name alone.
[[noreturn]] void NotScriptable(const std::string& Kind, const std::string& Name) {
  throw platform::Exception("Property \"" + Kind + "." + Name + "\" is not scriptable.");
}

bool Is(const std::string& Name, const char* Property) { return phxClasses::SameTextAscii(Name, Property); }

// lua_tonumber yields 0 for a missing or non-numeric argument, so omitted animation arguments
// become 0.
float NumberArg(lua_State* L, int Index) { return static_cast<float>(Lua().lua_tonumber(L, Index)); }

}  // namespace

// ---- pushes -------------------------------------------------------------------------------------

void Lua_PushFont(lua_State* L, TPHXGuiFont* Font) {
  // A null object becomes Lua nil instead of a table.
  if (!Font) return Lua().lua_pushnil(L);
  PushObject(L, Font, Font->GetScriptHandle(), luaFont_meta, nullptr);
}

void Lua_PushImage(lua_State* L, TPHXGuiPicture* Picture) {
  if (!Picture) return Lua().lua_pushnil(L);
  PushObject(L, Picture, Picture->GetScriptHandle(), luaImage_meta, nullptr);
}

// No null check here, unlike the other pushes.
void Lua_PushEngine(lua_State* L, TPHXGuiEngine* Engine) {
  PushObject(L, Engine, Engine->GetScriptHandle(), luaEngine_meta, luaEngine_method);
}

void Lua_PushControl(lua_State* L, TPHXControl* Control) {
  if (!Control) return Lua().lua_pushnil(L);
  PushObject(L, Control, Control->GetScriptHandle(), luaControl_meta, luaControl_method);
}

// The object is non-null only when the serial is live; the kind is not checked.
void* Lua_This(lua_State* L, int Index) { return TableObject(L, Index).Object; }

TPHXControl* Lua_ControlFromTable(lua_State* L, int Index) {
  const TTableObject found = TableObject(L, Index);
  // A malformed or gone table still has Object null, so the skControl default cannot yield a
  // pointer.
  return found.Kind == TPHXScriptKind::skControl ? static_cast<TPHXControl*>(found.Object) : nullptr;
}

// ---- fonts ----------------------------------------------------------------------------------------

int Lua_FontGetProperty(lua_State* L) {
  auto* font = ObjectAt<TPHXGuiFont>(L, TPHXScriptKind::skFont, __func__);
  const TLuaApi& lua = Lua();
  const std::string name = PropertyName(L);
  if (Is(name, "Name")) {
    lua.pushText(L, font->GetName());
  } else if (Is(name, "Color1")) {
    // The colour's bits are pushed as a signed 32-bit value. For example, 0xFF000000 reads as
    // -16777216, and the setter's uint32_t cast restores the same bits.
    lua.lua_pushinteger(L, static_cast<int32_t>(font->GetColor1()));
  } else if (Is(name, "Color2")) {
    lua.lua_pushinteger(L, static_cast<int32_t>(font->GetColor2()));
  } else if (Is(name, "OffsetX")) {
    lua.lua_pushnumber(L, font->GetOffsetX());
  } else if (Is(name, "OffsetY")) {
    lua.lua_pushnumber(L, font->GetOffsetY());
  } else {
    NotScriptable("Font", name);
  }
  // The else branch throws, so the 1 returned here always counts a value that was pushed.
  return 1;
}

int Lua_FontSetProperty(lua_State* L) {
  auto* font = ObjectAt<TPHXGuiFont>(L, TPHXScriptKind::skFont, __func__);
  const TLuaApi& lua = Lua();
  const std::string name = PropertyName(L);
  if (Is(name, "Name")) {
    font->SetName(lua.toText(L, 3));
  } else if (Is(name, "Color1")) {
    font->SetColor1(static_cast<uint32_t>(lua.lua_tointeger(L, 3)));
  } else if (Is(name, "Color2")) {
    font->SetColor2(static_cast<uint32_t>(lua.lua_tointeger(L, 3)));
  } else if (Is(name, "OffsetX")) {
    font->SetOffsetX(NumberArg(L, 3));
  } else if (Is(name, "OffsetY")) {
    font->SetOffsetY(NumberArg(L, 3));
  } else {
    NotScriptable("Font", name);
  }
  return 0;
}

// ---- pictures -------------------------------------------------------------------------------------

int Lua_ImageGetProperty(lua_State* L) {
  auto* picture = ObjectAt<TPHXGuiPicture>(L, TPHXScriptKind::skImage, __func__);
  const std::string name = PropertyName(L);
  if (Is(name, "Image")) {
    Lua().pushText(L, picture->GetImage());
  } else if (Is(name, "Pattern")) {
    Lua().pushText(L, picture->GetPattern());
  } else {
    NotScriptable("Image", name);
  }
  return 1;
}

int Lua_ImageSetProperty(lua_State* L) {
  auto* picture = ObjectAt<TPHXGuiPicture>(L, TPHXScriptKind::skImage, __func__);
  const std::string name = PropertyName(L);
  if (Is(name, "Image")) {
    picture->SetImageName(Lua().toText(L, 3));
  } else if (Is(name, "Pattern")) {
    picture->SetPatternName(Lua().toText(L, 3));
  } else {
    NotScriptable("Image", name);
  }
  return 0;
}

// ---- the engine -----------------------------------------------------------------------------------

int Lua_EngineGetProperty(lua_State* L) {
  auto* engine = ObjectAt<TPHXGuiEngine>(L, TPHXScriptKind::skEngine, __func__);
  const std::string name = PropertyName(L);
  if (Is(name, "Cursor")) {
    // Yields nil when the engine has no project or the project has no cursor.
    Lua_PushImage(L, engine->GetProject() ? engine->GetProject()->GetCursor() : nullptr);
  } else if (Is(name, "Hover")) {
    Lua_PushControl(L, engine->GetHover());
  } else if (Is(name, "Modal")) {
    Lua_PushControl(L, engine->GetModal());
  } else {
    NotScriptable("GuiEngine", name);
  }
  return 1;
}

int Lua_EngineSetProperty(lua_State* L) {
  ObjectAt<TPHXGuiEngine>(L, TPHXScriptKind::skEngine, __func__);
  // Validates the table and then always throws, so every engine property is read-only to scripts.
  NotScriptable("GuiEngine", PropertyName(L));
}

int Lua_EngineLoad(lua_State* L) {
  auto* engine = ObjectAt<TPHXGuiEngine>(L, TPHXScriptKind::skEngine, __func__);
  // luaL_checklstring raises a Lua error when the argument is not a string. The name is appended
  // to ProgramFolder() with no separator added, so it is taken as relative to that folder.
  const std::string fileName = Lua().luaL_checklstring(L, 2, nullptr);
  const std::string path = platform::ProgramFolder() + fileName;
  if (!zgl::file_Exists(path)) RaiseLuaError(L, "Lua_EngineLoad: Could not find file");
  // Loading can free existing controls, after which their Lua tables report "no longer exists".
  // Init(true) runs after the load.
  engine->GetProject()->LoadFromFile(path, true, false);
  engine->Init(true);
  return 0;
}

int Lua_EngineFocused(lua_State* L) {
  auto* engine = ObjectAt<TPHXGuiEngine>(L, TPHXScriptKind::skEngine, __func__);
  Lua_PushControl(L, engine->GetFocused());
  return 1;
}

// ---- controls ---------------------------------------------------------------------------------------

int Lua_ControlGetProperty(lua_State* L) {
  TPHXControl* control = ControlAt(L, __func__);
  const TLuaApi& lua = Lua();
  const std::string name = PropertyName(L);
  // Lookup order is Parent, the four method names, Play, child names (containers only) and then
  // the property table. A child named "Visible" therefore hides the Visible property, and a child
  // named "Parent" cannot be reached this way.
  if (Is(name, "Parent")) {
    Lua_PushControl(L, control->GetParent());
    return 1;
  }
  for (const char* method : {"Hide", "Show", "FadeOut", "FadeIn"}) {
    if (Is(name, method)) {
      lua.pushCFunction(L, MethodOf(luaControl_method, method));
      return 1;
    }
  }
  // On a control without particles, "Play" continues to the child and property lookups.
  if (Is(name, "Play") && control->PlaysParticles()) {
    lua.pushCFunction(L, MethodOf(luaControl_method, "Play"));
    return 1;
  }
  if (auto* container = dynamic_cast<TPHXContainer*>(control)) {
    if (TPHXControl* child = container->GetControls()->Find(name)) {
      Lua_PushControl(L, child);
      return 1;
    }
  }
  // The number of results returned to Lua is whatever StackDelta reports after the class's getter
  // has pushed.
  phxScripting::TPHXScriptProperty property;
  property.SetLuaState(L);
  property.SetName(name);
  control->PushProperty(property);
  return property.StackDelta(false);
}

int Lua_ControlSetProperty(lua_State* L) {
  TPHXControl* control = ControlAt(L, __func__);
  const TLuaApi& lua = Lua();
  // An assigned function is stored raw on this table only. A later Lua_PushControl of the same
  // control builds a new table that does not have it.
  if (lua.isFunction(L, 3)) {
    lua.lua_pushvalue(L, 2);
    lua.lua_pushvalue(L, 3);
    lua.lua_rawset(L, 1);
    return 0;
  }
  phxScripting::TPHXScriptProperty property;
  property.SetLuaState(L);
  // The value to write is at index 3; ReadProperty passes it on to the class's setter.
  property.SetLuaIndex(3);
  property.SetName(PropertyName(L));
  control->ReadProperty(property);
  return 0;
}

int Lua_ControlShow(lua_State* L) {
  ControlAt(L, __func__)->SetVisible(true);
  return 0;
}

int Lua_ControlHide(lua_State* L) {
  ControlAt(L, __func__)->SetVisible(false);
  return 0;
}

int Lua_ControlFocus(lua_State* L) {
  ControlAt(L, __func__)->Focus();
  return 0;
}

int Lua_ControlFadeIn(lua_State* L) {
  TPHXControl* control = ControlAt(L, __func__);
  // luaL_checknumber raises when the duration is missing or not a number. FadeIn and FadeOut
  // differ only in the order of the first two arguments.
  const float duration = static_cast<float>(Lua().luaL_checknumber(L, 2));
  control->GetAnimation().AnimateAlpha(0, 1, 0, duration, true);
  return 0;
}

int Lua_ControlFadeOut(lua_State* L) {
  TPHXControl* control = ControlAt(L, __func__);
  const float duration = static_cast<float>(Lua().luaL_checknumber(L, 2));
  control->GetAnimation().AnimateAlpha(1, 0, 0, duration, true);
  return 0;
}

int Lua_ControlAnimatePosition(lua_State* L) {
  TPHXControl* control = ControlAt(L, __func__);
  // Takes six numbers after the table, at indices 2 to 7; any that are missing become 0.
  control->GetAnimation().AnimatePosition({NumberArg(L, 2), NumberArg(L, 3)},
                                          {NumberArg(L, 4), NumberArg(L, 5)}, NumberArg(L, 6),
                                          NumberArg(L, 7), false);
  return 0;
}

int Lua_ControlAnimateRotation(lua_State* L) {
  TPHXControl* control = ControlAt(L, __func__);
  control->GetAnimation().AnimateRotation(NumberArg(L, 2), NumberArg(L, 3), NumberArg(L, 4), NumberArg(L, 5));
  return 0;
}

int Lua_ControlAnimateScale(lua_State* L) {
  TPHXControl* control = ControlAt(L, __func__);
  control->GetAnimation().AnimateScale(NumberArg(L, 2), NumberArg(L, 3), NumberArg(L, 4), NumberArg(L, 5));
  return 0;
}

int Lua_ControlAnimateAlpha(lua_State* L) {
  TPHXControl* control = ControlAt(L, __func__);
  control->GetAnimation().AnimateAlpha(NumberArg(L, 2), NumberArg(L, 3), NumberArg(L, 4), NumberArg(L, 5),
                                       true);
  return 0;
}

int Lua_ControlPlay(lua_State* L) {
  TPHXControl* control = ControlAt(L, __func__);
  control->PlayParticles(0);
  return 0;
}

}  // namespace phxGuiBinding

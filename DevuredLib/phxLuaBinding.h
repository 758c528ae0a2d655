#pragma once
// The Lua side of the scripting host: the functions "Print" and "Include", the closure behind a
// registered method, the TLuaStrings table, the text forms of tables and exports, and dotted paths.
#include <string>

#include "DevuredLib/phxScripting.h"

namespace phxScripting {

// A number as general text: up to 15 significant digits, '.' as separator, "E" exponent when
// fixed notation would not do.
std::string NumberText(double value);

// The globals "Print" and "Include".
int lua_Print(lua_State* L);
int lua_Include(lua_State* L);

// Pushes a closure calling the method (its code and object as upvalues 1 and 2).
void PushMethodClosure(lua_State* L, TPHXScriptMethod method);

// Pushes a closure calling the plain C function through the exception guard.
void PushGuardedFunction(lua_State* L, lua_CFunction function);

// Pushes a TLuaStrings table over the live list (not copied, not owned).
void lua_pushStrings(lua_State* L, TPHXStringList& list);

// The text "Print" shows for the table at index: one line per entry, each ended by CR LF.
std::string LuaTableToString(lua_State* L, int index, const std::string& indent);

// Appends the export lines of the value on the stack top (named path) to lines and pops it.
void LuaExportValue(lua_State* L, const std::string& path, TPHXStringList& lines);

// Splits path at its first "." into the first name and the rest, both trimmed.
void NextFieldName(const std::string& path, std::string& name, std::string& rest);
// Pushes the value at the dotted path (nil when the path breaks off).
void GetLuaValue(lua_State* L, const std::string& path);
// Stores the value on the stack top at the dotted path and pops it (nothing stored when the path
// breaks off).
void SetLuaValue(lua_State* L, const std::string& path);

}  // namespace phxScripting

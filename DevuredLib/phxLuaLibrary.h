#pragma once
// The Lua 5.1 library, loaded at run time.
//
// The host talks to Lua only through the table of entry points below, resolved by name from the
// C++ build of Lua 5.1 (a Lua error there is a C++ exception, so host exceptions and Lua errors can
// cross each other). The headers give the types and constants; no Lua symbol is linked.
#include <lua5.1/lua.hpp>

#include <string>

#include "platform/exception.h"

namespace phxScripting {

// The library sought by default: the C++ build of Lua 5.1.
inline constexpr const char* kLuaLibraryName = "liblua5.1-c++.so.0";

struct TLuaApi {
  lua_State* (*luaL_newstate)();
  void (*lua_close)(lua_State*);
  int (*lua_gettop)(lua_State*);
  int (*lua_checkstack)(lua_State*, int);
  void (*lua_settop)(lua_State*, int);
  void (*lua_insert)(lua_State*, int);
  void (*lua_pushvalue)(lua_State*, int);
  int (*lua_type)(lua_State*, int);
  int (*lua_isnumber)(lua_State*, int);
  lua_Number (*lua_tonumber)(lua_State*, int);
  lua_Integer (*lua_tointeger)(lua_State*, int);
  int (*lua_toboolean)(lua_State*, int);
  const char* (*lua_tolstring)(lua_State*, int, size_t*);
  size_t (*lua_objlen)(lua_State*, int);
  void* (*lua_touserdata)(lua_State*, int);
  const void* (*lua_topointer)(lua_State*, int);
  lua_CFunction (*lua_tocfunction)(lua_State*, int);
  void (*lua_pushnil)(lua_State*);
  void (*lua_pushnumber)(lua_State*, lua_Number);
  void (*lua_pushinteger)(lua_State*, lua_Integer);
  void (*lua_pushstring)(lua_State*, const char*);
  void (*lua_pushlstring)(lua_State*, const char*, size_t);
  void (*lua_pushboolean)(lua_State*, int);
  void (*lua_pushlightuserdata)(lua_State*, void*);
  void (*lua_pushcclosure)(lua_State*, lua_CFunction, int);
  void (*lua_createtable)(lua_State*, int, int);
  void (*lua_getfield)(lua_State*, int, const char*);
  void (*lua_setfield)(lua_State*, int, const char*);
  void (*lua_rawget)(lua_State*, int);
  void (*lua_rawset)(lua_State*, int);
  int (*lua_getmetatable)(lua_State*, int);
  int (*lua_setmetatable)(lua_State*, int);
  int (*lua_next)(lua_State*, int);
  int (*lua_pcall)(lua_State*, int, int, int);
  int (*lua_error)(lua_State*);
  int (*luaL_loadbuffer)(lua_State*, const char*, size_t, const char*);
  int (*luaL_loadfile)(lua_State*, const char*);
  void (*luaL_register)(lua_State*, const char*, const luaL_Reg*);
  lua_Integer (*luaL_checkinteger)(lua_State*, int);
  const char* (*luaL_checklstring)(lua_State*, int, size_t*);
  lua_Number (*luaL_checknumber)(lua_State*, int);

  // The header's macros, over the table.
  void pop(lua_State* L, int n) const { lua_settop(L, -n - 1); }
  void pushText(lua_State* L, const std::string& s) const { lua_pushlstring(L, s.data(), s.size()); }
  void pushCFunction(lua_State* L, lua_CFunction f) const { lua_pushcclosure(L, f, 0); }
  void newTable(lua_State* L) const { lua_createtable(L, 0, 0); }
  void getGlobal(lua_State* L, const std::string& name) const {
    lua_getfield(L, LUA_GLOBALSINDEX, name.c_str());
  }
  void setGlobal(lua_State* L, const std::string& name) const {
    lua_setfield(L, LUA_GLOBALSINDEX, name.c_str());
  }
  bool isFunction(lua_State* L, int i) const { return lua_type(L, i) == LUA_TFUNCTION; }
  bool isTable(lua_State* L, int i) const { return lua_type(L, i) == LUA_TTABLE; }
  // The text of the value at i, copied; empty when the value is neither text nor a number.
  std::string toText(lua_State* L, int i) const;
};

// Loads the library when it is not loaded yet and answers its entry points. Raises
// platform::Exception "Failed to load NAME" when the library cannot be loaded (NAME being the
// library actually sought) and "Cannot load method 'F' from dynamic library." when it lacks F.
const TLuaApi& LoadLuaLibrary();
// The entry points of the loaded library; only valid once a script exists.
const TLuaApi& Lua();
bool LuaLibraryLoaded();

// A fresh state (loading the library first when needed) and its closing; the library is never
// released while a state is open.
lua_State* NewLuaState();
void CloseLuaState(lua_State* L);

// Seam: the library name sought (kLuaLibraryName unless a test names another one). Setting it
// releases a library loaded earlier when no state is open, so the next script loads anew.
void SetLuaLibraryName(const std::string& name);
const std::string& LuaLibraryName();

// Every C function registered with Lua runs through this guard: a standard or project exception
// becomes a Lua error with its text. Nothing else is caught: a Lua error is itself a C++ exception
// in the C++ build of Lua and must travel on to the protected call that expects it.
[[noreturn]] void RaiseLuaError(lua_State* L, const std::string& message);

template <int (*Function)(lua_State*)>
int LuaGuarded(lua_State* L) {
  std::string message;
  try {
    return Function(L);
  } catch (const platform::Exception& e) {
    message = e.what();
  } catch (const std::exception& e) {
    message = e.what();
  }
  RaiseLuaError(L, message);
}

}  // namespace phxScripting

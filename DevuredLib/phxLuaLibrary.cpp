/*
 * Loads the Lua library once per process and resolves every entry point by name into a TLuaApi
 * table. The handle, the table, the name sought and a count of open states live together in one
 * function-local static record. LoadLuaLibrary fills that record on first use. NewLuaState loads
 * the library when needed and counts each state it opens; CloseLuaState uncounts it.
 * SetLuaLibraryName releases the library only while that count is zero. Lua() reads the table
 * without loading, so its entries are null until a load has succeeded.
 */
#include "DevuredLib/phxLuaLibrary.h"

#include <cstdlib>

#include "platform/dynlib.h"
#include "platform/files.h"
#include "platform/folders.h"

namespace phxScripting {

namespace {

struct LoadedLibrary {
  void* handle = nullptr;
  TLuaApi api{};
  std::string name = kLuaLibraryName;
  // States made by NewLuaState and not yet closed; while this is above zero, SetLuaLibraryName
  // keeps the library loaded.
  int liveStates = 0;
};

// A function-local static is built on first call, so the record exists whatever order static
// objects are initialized in.
LoadedLibrary& Library() {
  static LoadedLibrary library;
  return library;
}

// The library beside the program when it is there, else the one the system finds by name.
void* OpenLuaLibrary(const std::string& name) {
  std::string besideProgram = platform::ProgramFolder() + name;
  if (platform::PathExists(besideProgram)) {
    // A file beside the program that exists but fails to load falls through to the system search
    // by name.
    if (void* handle = platform::LibraryLoad(besideProgram)) return handle;
  }
  return platform::LibraryLoad(name);
}

template <typename F>
void Resolve(void* handle, F& entry, const char* name) {
  void* symbol = platform::LibrarySymbol(handle, name);
  if (!symbol)
    throw platform::Exception("Cannot load method '" + std::string(name) + "' from dynamic library.");
  entry = reinterpret_cast<F>(symbol);
}

void ResolveAll(void* handle, TLuaApi& a) {
// The stringized field name is the symbol sought, so each field must be named exactly as the
// library exports it.
#define PHX_LUA_ENTRY(f) Resolve(handle, a.f, #f)
  PHX_LUA_ENTRY(luaL_newstate);
  PHX_LUA_ENTRY(lua_close);
  PHX_LUA_ENTRY(lua_gettop);
  PHX_LUA_ENTRY(lua_checkstack);
  PHX_LUA_ENTRY(lua_settop);
  PHX_LUA_ENTRY(lua_insert);
  PHX_LUA_ENTRY(lua_pushvalue);
  PHX_LUA_ENTRY(lua_type);
  PHX_LUA_ENTRY(lua_isnumber);
  PHX_LUA_ENTRY(lua_tonumber);
  PHX_LUA_ENTRY(lua_tointeger);
  PHX_LUA_ENTRY(lua_toboolean);
  PHX_LUA_ENTRY(lua_tolstring);
  PHX_LUA_ENTRY(lua_objlen);
  PHX_LUA_ENTRY(lua_touserdata);
  PHX_LUA_ENTRY(lua_topointer);
  PHX_LUA_ENTRY(lua_tocfunction);
  PHX_LUA_ENTRY(lua_pushnil);
  PHX_LUA_ENTRY(lua_pushnumber);
  PHX_LUA_ENTRY(lua_pushinteger);
  PHX_LUA_ENTRY(lua_pushstring);
  PHX_LUA_ENTRY(lua_pushlstring);
  PHX_LUA_ENTRY(lua_pushboolean);
  PHX_LUA_ENTRY(lua_pushlightuserdata);
  PHX_LUA_ENTRY(lua_pushcclosure);
  PHX_LUA_ENTRY(lua_createtable);
  PHX_LUA_ENTRY(lua_getfield);
  PHX_LUA_ENTRY(lua_setfield);
  PHX_LUA_ENTRY(lua_rawget);
  PHX_LUA_ENTRY(lua_rawset);
  PHX_LUA_ENTRY(lua_getmetatable);
  PHX_LUA_ENTRY(lua_setmetatable);
  PHX_LUA_ENTRY(lua_next);
  PHX_LUA_ENTRY(lua_pcall);
  PHX_LUA_ENTRY(lua_error);
  PHX_LUA_ENTRY(luaL_loadbuffer);
  PHX_LUA_ENTRY(luaL_loadfile);
  PHX_LUA_ENTRY(luaL_register);
  PHX_LUA_ENTRY(luaL_checkinteger);
  PHX_LUA_ENTRY(luaL_checknumber);
  PHX_LUA_ENTRY(luaL_checklstring);
#undef PHX_LUA_ENTRY
}

}  // namespace

// A length is asked for, so text with embedded zero bytes is copied whole; lua_tolstring converts
// a number at i into a string in place.
std::string TLuaApi::toText(lua_State* L, int i) const {
  size_t length = 0;
  const char* text = lua_tolstring(L, i, &length);
  return text ? std::string(text, length) : std::string();
}

const TLuaApi& LoadLuaLibrary() {
  LoadedLibrary& library = Library();
  // A non-null handle means the table was filled completely, so later calls return the same table
  // without touching the library.
  if (library.handle) return library.api;
  void* handle = OpenLuaLibrary(library.name);
  if (!handle) throw platform::Exception("Failed to load " + library.name);
  // The symbols are resolved into a local table, so a failure partway leaves the stored table as
  // it was.
  TLuaApi api{};
  try {
    ResolveAll(handle, api);
  } catch (const platform::Exception&) {
    // The handle is freed before rethrowing, so nothing stays loaded and the next call tries the
    // whole load again.
    platform::LibraryFree(handle);
    throw;
  }
  library.api = api;
  // The handle is stored only after the table, so LuaLibraryLoaded turns true only with every
  // entry filled.
  library.handle = handle;
  return library.api;
}

const TLuaApi& Lua() { return Library().api; }

bool LuaLibraryLoaded() { return Library().handle != nullptr; }

lua_State* NewLuaState() {
  lua_State* L = LoadLuaLibrary().luaL_newstate();
  // A null state from luaL_newstate is not counted.
  if (L) ++Library().liveStates;
  return L;
}

void CloseLuaState(lua_State* L) {
  if (!L) return;
  Lua().lua_close(L);
  --Library().liveStates;
}

void SetLuaLibraryName(const std::string& name) {
  LoadedLibrary& library = Library();
  library.name = name;
  // The new name is stored in any case, but while a state is open the old library stays in use and
  // is still returned by later loads.
  if (!library.handle || library.liveStates > 0) return;
  platform::LibraryFree(library.handle);
  library.handle = nullptr;
  // The table is reset to nulls so Lua() hands out no pointers into the freed library.
  library.api = TLuaApi{};
}

const std::string& LuaLibraryName() { return Library().name; }

void RaiseLuaError(lua_State* L, const std::string& message) {
  const TLuaApi& api = Lua();
  api.pushText(L, message);
  api.lua_error(L);
  // Reached only if lua_error returns, which keeps the [[noreturn]] promise.
  std::abort();  // lua_error never returns
}

}  // namespace phxScripting

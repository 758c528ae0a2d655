/*
 * Links the Lua interpreter to the host. It writes Lua values as text, formats numbers, wraps C
 * functions and object methods into closures, exposes TPHXStringList objects to scripts and reads
 * or writes globals by dotted path. Table text walks entries with lua_next and keeps a path of the
 * tables being written so that cycles end. Closures carry their C function and object pointers as
 * light userdata upvalues, which LuaObjectEventCall and LuaFunctionCall read back. A TLuaStrings
 * table keeps its methods as plain fields, while its metatable holds the list pointer under
 * "object" along with __index and __newindex.
 */
#include "DevuredLib/phxLuaBinding.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <vector>

namespace phxScripting {

namespace {

const char* const kCRLF = "\r\n";
const char* const kMalformedStrings = "Malformed meta table for TLuaStrings.";
constexpr size_t kShownStringLength = 255;

int AbsoluteIndex(lua_State* L, int index) {
  // Relative negative indices become absolute, so they stay valid after later pushes. For example,
  // with a top of 5, index -2 becomes 4. Positive indices and pseudo-indices are returned
  // unchanged.
  return (index < 0 && index > LUA_REGISTRYINDEX) ? Lua().lua_gettop(L) + index + 1 : index;
}

// The first count characters of UTF-8 text (a character never cut in two).
std::string FirstCharacters(const std::string& text, size_t count) {
  // Counts lead bytes and skips UTF-8 continuation bytes (10xxxxxx). A count of 0 gives an empty
  // string.
  size_t pos = 0;
  for (size_t chars = 0; pos < text.size() && chars < count; ++chars) {
    ++pos;
    while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
  }
  return text.substr(0, pos);
}

// The bracketed name of a kind of value that has no text of its own.
std::string KindText(int type) {
  switch (type) {
    case LUA_TLIGHTUSERDATA:
      return "[LIGHTUSERDATA]";
    case LUA_TFUNCTION:
      return "[FUNCTION]";
    case LUA_TUSERDATA:
      return "[USERDATA]";
    case LUA_TTHREAD:
      return "[THREAD]";
    case LUA_TTABLE:
      return "[TABLE]";
    default:
      // Nil and any type not listed above are both shown as "[NIL]".
      return "[NIL]";
  }
}

// The text of a table key (never converting the key in place, which would upset lua_next).
std::string KeyText(lua_State* L, int index) {
  const TLuaApi& api = Lua();
  switch (api.lua_type(L, index)) {
    case LUA_TBOOLEAN:
      // Boolean and number keys are put in brackets, such as "[1]", while string keys are shown as
      // they are.
      return api.lua_toboolean(L, index) ? "[true]" : "[false]";
    case LUA_TNUMBER:
      return std::string("[").append(NumberText(api.lua_tonumber(L, index))).append("]");
    case LUA_TSTRING:
      return api.toText(L, index);
    default:
      return KindText(api.lua_type(L, index));
  }
}

const char* BoolText(bool value) { return value ? "true" : "false"; }

// The tables being written, so that a table holding itself (directly or further down) is
// written once instead of without end.
using TablePath = std::vector<const void*>;

bool OnPath(const TablePath& path, const void* table) {
  for (const void* t : path)
    if (t == table) return true;
  return false;
}

// Walks the table at index, calling entry(key text) with the value on the stack top, unless the
// table is already on the path or the stack cannot grow for its entries.
template <typename Entry>
void ForEachEntry(lua_State* L, int index, TablePath& path, Entry entry) {
  const TLuaApi& api = Lua();
  index = AbsoluteIndex(L, index);
  const void* table = api.lua_topointer(L, index);
  // A table already on the path is skipped, and so is any table when the stack cannot take 4 more
  // slots, so very deep nesting is cut short instead of overflowing.
  if (OnPath(path, table) || !api.lua_checkstack(L, 4)) return;
  path.push_back(table);
  api.lua_pushnil(L);
  // lua_next leaves the key at -2 and the value at -1. Popping only the value keeps the key on the
  // stack for the next call.
  while (api.lua_next(L, index)) {
    entry(KeyText(L, -2));
    api.pop(L, 1);
  }
  path.pop_back();
}

// Writes one "key=value\r\n" line per entry. Strings are quoted and cut to 255 characters, nested
// tables appear in braces with two more spaces of indent, and other types are skipped. For
// example, {a=1, b={c=true}} gives "a=1", "b = {", "  c=true" and "}", in lua_next order.
void TableText(lua_State* L, int index, const std::string& indent, TablePath& path, std::string& out) {
  const TLuaApi& api = Lua();
  ForEachEntry(L, index, path, [&](const std::string& key) {
    switch (api.lua_type(L, -1)) {
      case LUA_TBOOLEAN:
        out += indent + key + "=" + BoolText(api.lua_toboolean(L, -1)) + kCRLF;
        break;
      case LUA_TNUMBER:
        out += indent + key + "=" + NumberText(api.lua_tonumber(L, -1)) + kCRLF;
        break;
      case LUA_TSTRING:
        out += indent + key + "=\"" + FirstCharacters(api.toText(L, -1), kShownStringLength) + "\"" + kCRLF;
        break;
      case LUA_TTABLE:
        // A table already being written is left out entirely, braces included.
        if (OnPath(path, api.lua_topointer(L, -1))) break;
        out += indent + key + " = {" + kCRLF;
        TableText(L, -1, indent + "  ", path, out);
        out += indent + "}" + kCRLF;
        break;
      default:
        break;
    }
  });
}

// Same walk as TableText, but it adds one list line per entry, each ending with a comma.
void ExportEntries(lua_State* L, int index, const std::string& indent, TablePath& path,
                   TPHXStringList& lines) {
  const TLuaApi& api = Lua();
  ForEachEntry(L, index, path, [&](const std::string& key) {
    switch (api.lua_type(L, -1)) {
      case LUA_TBOOLEAN:
        lines.Add(indent + key + " = " + BoolText(api.lua_toboolean(L, -1)) + ",");
        break;
      case LUA_TNUMBER:
        lines.Add(indent + key + "=" + NumberText(api.lua_tonumber(L, -1)) + ",");
        break;
      case LUA_TSTRING:
        lines.Add(indent + key + "=\"" + FirstCharacters(api.toText(L, -1), kShownStringLength) + "\",");
        break;
      case LUA_TTABLE:
        if (OnPath(path, api.lua_topointer(L, -1))) break;
        lines.Add(indent + key + " = {");
        ExportEntries(L, -1, indent + "  ", path, lines);
        lines.Add(indent + "},");
        break;
      default:
        break;
    }
  });
}

std::string ArgumentText(lua_State* L, int index) {
  const TLuaApi& api = Lua();
  int type = api.lua_type(L, index);
  switch (type) {
    case LUA_TNIL:
      return "nil";
    case LUA_TBOOLEAN:
      return BoolText(api.lua_toboolean(L, index));
    case LUA_TNUMBER:
      return NumberText(api.lua_tonumber(L, index));
    case LUA_TSTRING:
      return api.toText(L, index);
    case LUA_TTABLE:
      // A table prints as "{\r", its entry lines, then "}".
      return "{\r" + LuaTableToString(L, index, "  ") + "}";
    default:
      return KindText(type);
  }
}

int LuaObjectEventCall(lua_State* L) {
  const TLuaApi& api = Lua();
  // Upvalue 1 is the code pointer and upvalue 2 is the object, in the order PushMethodClosure
  // pushes them.
  auto code = reinterpret_cast<int (*)(void*, lua_State*)>(
      const_cast<void*>(api.lua_topointer(L, lua_upvalueindex(1))));
  void* object = const_cast<void*>(api.lua_topointer(L, lua_upvalueindex(2)));
  return code(object, L);
}

int LuaFunctionCall(lua_State* L) {
  auto function =
      reinterpret_cast<lua_CFunction>(const_cast<void*>(Lua().lua_topointer(L, lua_upvalueindex(1))));
  return function(L);
}

// The host list behind the TLuaStrings table at stack index 1.
TPHXStringList& StringsFromTable(lua_State* L) {
  const TLuaApi& api = Lua();
  TPHXStringList* list = nullptr;
  if (api.isTable(L, 1) && api.lua_getmetatable(L, 1)) {
    api.lua_pushstring(L, "object");
    api.lua_rawget(L, -2);
    if (api.lua_type(L, -1) == LUA_TLIGHTUSERDATA)
      list = static_cast<TPHXStringList*>(api.lua_touserdata(L, -1));
    // Pops both the field and the metatable, leaving the stack as it was on entry.
    api.pop(L, 2);
  }
  if (!list) RaiseLuaError(L, kMalformedStrings);
  return *list;
}

// A list index from Lua, kept in range rather than wrapped (2^32 must not become 0).
int32_t ListIndex(lua_Integer value) {
  // For example, 2^32 becomes INT32_MAX instead of truncating to 0.
  return static_cast<int32_t>(std::clamp<lua_Integer>(value, INT32_MIN, INT32_MAX));
}

// Lua calls __index only for keys missing from the table, so method names resolve to their raw
// fields and never reach this function. Numeric keys, including numeric strings, are 0-based
// indices, and an index out of range gives nil. The key "count" in any ASCII case gives the size,
// and any other key returns no value, which Lua reads as nil.
int lua_StringsRead(lua_State* L) {
  const TLuaApi& api = Lua();
  TPHXStringList& list = StringsFromTable(L);
  if (api.lua_isnumber(L, 2)) {
    lua_Integer i = api.lua_tointeger(L, 2);
    if (i >= 0 && i < list.Count())
      api.pushText(L, list.Get(static_cast<int32_t>(i)));
    else
      api.lua_pushnil(L);
    return 1;
  }
  std::string key = api.toText(L, 2);
  // OR-ing with 0x20 turns an upper-case ASCII letter into lower case, so "Count" and "COUNT" both
  // match.
  if (key.size() == 5 && (key[0] | 0x20) == 'c' && (key[1] | 0x20) == 'o' && (key[2] | 0x20) == 'u' &&
      (key[3] | 0x20) == 'n' && (key[4] | 0x20) == 't') {
    api.lua_pushinteger(L, list.Count());
    return 1;
  }
  return 0;
}

// Writes of new keys are swallowed, so the table gains no fields from assignments.
int lua_StringsWrite(lua_State* L) { return 0; }

int lua_StringsClear(lua_State* L) {
  StringsFromTable(L).Clear();
  return 0;
}

int lua_StringsAdd(lua_State* L) {
  const TLuaApi& api = Lua();
  TPHXStringList& list = StringsFromTable(L);
  int top = api.lua_gettop(L);
  for (int i = 2; i <= top; ++i) {
    int type = api.lua_type(L, i);
    // Every argument after the table is added, and a value that is neither a string nor a number
    // is added as an empty string.
    list.Add(type == LUA_TSTRING || type == LUA_TNUMBER ? api.toText(L, i) : std::string());
  }
  return 0;
}

int lua_StringsInsert(lua_State* L) {
  const TLuaApi& api = Lua();
  TPHXStringList& list = StringsFromTable(L);
  lua_Integer index = api.luaL_checkinteger(L, 2);
  size_t length = 0;
  const char* text = api.luaL_checklstring(L, 3, &length);
  // The index is kept within int32 range before it reaches the list.
  list.Insert(ListIndex(index), std::string(text, length));
  return 0;
}

int lua_StringsDelete(lua_State* L) {
  const TLuaApi& api = Lua();
  TPHXStringList& list = StringsFromTable(L);
  int top = api.lua_gettop(L);
  for (int i = 2; i <= top; ++i) {
    lua_Integer index = api.luaL_checkinteger(L, i);
    // Negative indices are skipped. The deletions are made one at a time, in argument order.
    if (index >= 0) list.Delete(ListIndex(index));
  }
  return 0;
}

int lua_StringsIndexOf(lua_State* L) {
  const TLuaApi& api = Lua();
  TPHXStringList& list = StringsFromTable(L);
  int top = api.lua_gettop(L);
  // One result is pushed for each argument after the table, so the stack is first checked for top
  // - 1 free slots.
  if (top > 1 && !api.lua_checkstack(L, top - 1)) RaiseLuaError(L, "stack overflow");
  for (int i = 2; i <= top; ++i) api.lua_pushinteger(L, list.IndexOf(api.toText(L, i)));
  return top - 1;
}

const luaL_Reg kStringsMeta[] = {
    {"__index", LuaGuarded<lua_StringsRead>},
    {"__newindex", LuaGuarded<lua_StringsWrite>},
    {nullptr, nullptr},
};

const luaL_Reg kStringsMethods[] = {
    {"Clear", LuaGuarded<lua_StringsClear>},     {"Add", LuaGuarded<lua_StringsAdd>},
    {"Insert", LuaGuarded<lua_StringsInsert>},   {"Delete", LuaGuarded<lua_StringsDelete>},
    {"IndexOf", LuaGuarded<lua_StringsIndexOf>}, {nullptr, nullptr},
};

// Treats all bytes up to the space character, control characters included, as trimmable. Bytes at
// or above 0x80 count as non-space because the comparison is unsigned.
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string Trim(const std::string& s) {
  size_t first = 0, last = s.size();
  while (first < last && IsTrimmed(s[first])) ++first;
  while (last > first && IsTrimmed(s[last - 1])) --last;
  return s.substr(first, last - first);
}

}  // namespace

// Gives at most 15 significant digits with no trailing zeros. Decimal exponents of 15 or more, or
// below -4, use E notation. For example, 1234.5 gives "1234.5", 0.001 gives "0.001", 100 gives
// "100", 1e15 gives "1E15" and 0.00001 gives "1E-5". Negative zero compares equal to 0 and gives
// "0".
std::string NumberText(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  if (value == 0) return "0";
  // Fifteen significant digits in scientific form: d.dddddddddddddde±x.
  char buffer[64];
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
  std::string text(buffer, result.ptr);
  size_t e = text.find('e');
  // Takes the first digit and the fraction digits without the decimal point. For 1234.5,
  // "1.23450000000000e+03" gives "123450000000000", then "12345" once trailing zeros are removed.
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
  int exponent = 0;
  // The exponent starts after the 'e'. A '+' is skipped because from_chars does not accept one,
  // while a '-' is passed through.
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = value < 0 ? "-" : "";
  if (exponent >= 15 || exponent < -4) {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out.append(".").append(digits, 1);
    return out + "E" + std::to_string(exponent);
  }
  // A negative exponent needs -exponent - 1 zeros after "0.". For example, an exponent of -3 with
  // digits "1" gives "0.001".
  if (exponent < 0) return out + "0." + std::string(-exponent - 1, '0') + digits;
  size_t whole = static_cast<size_t>(exponent) + 1;
  // When there are no more digits than whole places, zeros fill out the integer: "1" with an
  // exponent of 2 gives "100".
  if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
  return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

int lua_Print(lua_State* L) {
  int top = Lua().lua_gettop(L);
  // Each argument is printed through a separate call.
  for (int i = 1; i <= top; ++i) TPHXScript::Print(L, ArgumentText(L, i));
  return 0;
}

int lua_Include(lua_State* L) {
  int top = Lua().lua_gettop(L);
  for (int i = 1; i <= top; ++i) TPHXScript::Include(L, Lua().toText(L, i));
  return 0;
}

void PushMethodClosure(lua_State* L, TPHXScriptMethod method) {
  const TLuaApi& api = Lua();
  // Pushes the code pointer and then the object, which become upvalues 1 and 2 read by
  // LuaObjectEventCall.
  api.lua_pushlightuserdata(L, reinterpret_cast<void*>(method.Code));
  api.lua_pushlightuserdata(L, method.Object);
  api.lua_pushcclosure(L, LuaGuarded<LuaObjectEventCall>, 2);
}

void PushGuardedFunction(lua_State* L, lua_CFunction function) {
  Lua().lua_pushlightuserdata(L, reinterpret_cast<void*>(function));
  Lua().lua_pushcclosure(L, LuaGuarded<LuaFunctionCall>, 1);
}

// Leaves a new table on the stack, holding the Clear, Add, Insert, Delete and IndexOf fields. Its
// metatable holds "object" (the list pointer), __index and __newindex. The rawset at -3 stores
// "object" into the metatable, which sits under the key and the value. lua_setmetatable then pops
// the metatable.
void lua_pushStrings(lua_State* L, TPHXStringList& list) {
  const TLuaApi& api = Lua();
  api.newTable(L);
  api.luaL_register(L, nullptr, kStringsMethods);
  api.newTable(L);
  api.lua_pushstring(L, "object");
  api.lua_pushlightuserdata(L, &list);
  api.lua_rawset(L, -3);
  api.luaL_register(L, nullptr, kStringsMeta);
  api.lua_setmetatable(L, -2);
}

std::string LuaTableToString(lua_State* L, int index, const std::string& indent) {
  std::string out;
  TablePath path;
  TableText(L, index, indent, path, out);
  return out;
}

// Always pops the value on top of the stack. A string at this level is written in full, while
// strings inside tables are cut to 255 characters. Types other than booleans, numbers, strings and
// tables add no line.
void LuaExportValue(lua_State* L, const std::string& path, TPHXStringList& lines) {
  const TLuaApi& api = Lua();
  switch (api.lua_type(L, -1)) {
    case LUA_TBOOLEAN:
      lines.Add(path + " = " + BoolText(api.lua_toboolean(L, -1)));
      break;
    case LUA_TNUMBER:
      lines.Add(path + " = " + NumberText(api.lua_tonumber(L, -1)));
      break;
    case LUA_TSTRING:
      lines.Add(path + " = \"" + api.toText(L, -1) + "\"");
      break;
    case LUA_TTABLE: {
      lines.Add(path + " = {");
      TablePath tables;
      ExportEntries(L, -1, "  ", tables, lines);
      lines.Add("}");
      break;
    }
    default:
      break;
  }
  api.pop(L, 1);
}

// Splits at the first dot and trims both parts. For example, "a . b.c" gives the name "a" and the
// rest "b.c".
void NextFieldName(const std::string& path, std::string& name, std::string& rest) {
  size_t dot = path.find('.');
  if (dot == std::string::npos) {
    name = Trim(path);
    rest.clear();
    return;
  }
  name = Trim(path.substr(0, dot));
  rest = Trim(path.substr(dot + 1));
}

// Always leaves exactly one value on the stack: the value at the path, or nil when some step on
// the way is not a table. For "a.b.c" it pushes a, a.b and a.b.c, moves the last below the other
// two and pops the two tables.
void GetLuaValue(lua_State* L, const std::string& path) {
  const TLuaApi& api = Lua();
  std::string name, rest;
  NextFieldName(path, name, rest);
  api.lua_getfield(L, LUA_GLOBALSINDEX, name.c_str());
  int fetched = 1;
  while (!rest.empty()) {
    if (!api.isTable(L, -1) || !api.lua_checkstack(L, 2)) {
      api.pop(L, fetched);
      api.lua_pushnil(L);
      return;
    }
    NextFieldName(rest, name, rest);
    api.lua_getfield(L, -1, name.c_str());
    ++fetched;
  }
  if (fetched > 1) {
    api.lua_insert(L, -fetched);
    api.pop(L, fetched - 1);
  }
}

// Expects the value on top of the stack and pops it in every case. For "a.b" the stack holds the
// value and then a. The copy pushed from -(fetched + 1) is the value, lua_setfield stores it into
// a as b, and the final pop removes a and the original value.
void SetLuaValue(lua_State* L, const std::string& path) {
  const TLuaApi& api = Lua();
  std::string name, rest;
  NextFieldName(path, name, rest);
  if (rest.empty()) {
    api.lua_setfield(L, LUA_GLOBALSINDEX, name.c_str());
    return;
  }
  api.lua_getfield(L, LUA_GLOBALSINDEX, name.c_str());
  int fetched = 1;
  for (;;) {
    if (!api.isTable(L, -1) || !api.lua_checkstack(L, 2)) {
      // Pops the tables fetched so far and the value. The assignment is dropped without any error.
      api.pop(L, fetched + 1);
      return;
    }
    NextFieldName(rest, name, rest);
    if (rest.empty()) break;
    api.lua_getfield(L, -1, name.c_str());
    ++fetched;
  }
  api.lua_pushvalue(L, -(fetched + 1));
  api.lua_setfield(L, -2, name.c_str());
  api.pop(L, fetched + 1);
}

}  // namespace phxScripting

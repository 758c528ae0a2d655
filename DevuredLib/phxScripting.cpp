/*
 * Runs Lua scripts, each in its own state, and keeps every live script in a registry that the
 * constructor fills and the destructor empties. Source text is loaded as a chunk and then called,
 * or a named global function is called with typed arguments. Every load or call failure leaves an
 * error value that ReportError pops and hands to OnError. Print and Include arrive from Lua with
 * only a state, so they search the registry for the scripts owning that state. The file also holds
 * a bounds-checked string list with CR LF text output, date-to-text conversion, and a property
 * helper that pushes and reads values against a remembered stack top.
 */
#include "DevuredLib/phxScripting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "DevuredLib/phxLuaBinding.h"
#include "platform/files.h"

namespace phxScripting {

namespace {

// Appended to only after a script's Lua state exists, so a constructor that throws leaves no entry
// behind.
std::vector<TPHXScript*>& Scripts() {
  static std::vector<TPHXScript*> scripts;
  return scripts;
}

// Starts at 1, and only the default constructor advances it, after the name is built: the first
// unnamed script is "Script1" and the counter then reads 2.
uint32_t& Counter() {
  static uint32_t counter = 1;
  return counter;
}

// An empty text counts as blank too. Every byte up to space counts as blank, compared unsigned, so
// UTF-8 bytes of 0x80 and above do not.
bool OnlyBlanks(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// Only A to Z are folded; every other byte, including non-ASCII, compares exactly.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool SameTextAscii(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  // Counts years as starting on 1 March so a leap day falls last in its year, which is why January
  // and February (mp 10 and 11) are moved into the next year. Traced for z = 0: era 4, doe 135080,
  // yoe 369, doy 306, mp 10, giving day 1, month 1 and year 1969 + 1 = 1970.
  z += 719468;
  // Rounds the era towards minus infinity for negative z, so doe stays in 0..146096.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2) ++y;
}

}  // namespace

// ---- TPHXStringList

void TPHXStringList::CheckIndex(int32_t index, int32_t limit) const {
  // The limit is inclusive. Get and Delete pass Count() - 1, while Insert passes Count() so it may
  // append at the end. On an empty list Get(0) throws.
  if (index < 0 || index > limit)
    throw platform::Exception("List index out of bounds (" + std::to_string(index) + ")");
}

const std::string& TPHXStringList::Get(int32_t index) const {
  CheckIndex(index, Count() - 1);
  return FItems[static_cast<size_t>(index)];
}

void TPHXStringList::Insert(int32_t index, const std::string& s) {
  CheckIndex(index, Count());
  FItems.insert(FItems.begin() + index, s);
}

void TPHXStringList::Delete(int32_t index) {
  CheckIndex(index, Count() - 1);
  FItems.erase(FItems.begin() + index);
}

int32_t TPHXStringList::IndexOf(const std::string& s) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (CaseSensitive ? FItems[i] == s : SameTextAscii(FItems[i], s)) return static_cast<int32_t>(i);
  return -1;
}

std::string TPHXStringList::Text() const {
  std::string text;
  // An empty list gives empty text; otherwise the last item also ends with CR LF.
  for (const std::string& item : FItems) text += item + "\r\n";
  return text;
}

void TPHXStringList::SaveToFile(const std::string& fileName) const {
  // The file is truncated and written in binary, so the CR LF pairs reach it unchanged.
  std::ofstream file(platform::ResolveName(fileName), std::ios::binary | std::ios::trunc);
  std::string text = Text();
  // The message names the file as the caller gave it, not the resolved name.
  if (!file || !file.write(text.data(), static_cast<std::streamsize>(text.size())))
    throw platform::Exception("Cannot create file \"" + fileName + "\"");
}

// ---- dates

std::string DateTimeText(TPHXDateTime value) {
  // The floor (not a truncation) keeps the time of day non-negative before day 0: -0.25 gives day
  // -1 and fraction 0.75, so 1899-12-29 18:00:00.
  double days = std::floor(value.Value);
  // Day 0 is 1899-12-30; 1970-01-01 is day 25569.
  int64_t sinceEpoch = static_cast<int64_t>(days) - 25569;
  int64_t year;
  unsigned month, day;
  CivilFromDays(sinceEpoch, year, month, day);
  // Rounds to the nearest second. A fraction within half a second of the next day would round to
  // 86400, so it is held at 23:59:59 and the date does not roll over.
  int64_t seconds = std::llround((value.Value - days) * 86400.0);
  if (seconds >= 86400) seconds = 86399;
  char text[64];
  // Midnight, including a time rounding to 0 seconds, gives the date alone. For example, 25569.5
  // gives "1970-01-01 12:00:00" and 25569 gives "1970-01-01".
  if (seconds == 0)
    std::snprintf(text, sizeof text, "%04lld-%02u-%02u", static_cast<long long>(year), month, day);
  else
    std::snprintf(text, sizeof text, "%04lld-%02u-%02u %02lld:%02lld:%02lld", static_cast<long long>(year),
                  month, day, static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

// ---- TPHXScript

const std::vector<TPHXScript*>& ScriptList() { return Scripts(); }

uint32_t ScriptCounter() { return Counter(); }

TPHXScript::TPHXScript(const std::string& Name) : FName(Name) {
  // Checked before registering, so the registry never holds a script without a state.
  FLuaState = NewLuaState();
  if (!FLuaState) throw platform::Exception("Failed to create a Lua state");
  Scripts().push_back(this);
  Lua().pushCFunction(FLuaState, LuaGuarded<lua_Print>);
  Lua().setGlobal(FLuaState, "Print");
  Lua().pushCFunction(FLuaState, LuaGuarded<lua_Include>);
  Lua().setGlobal(FLuaState, "Include");
}

// The delegated constructor runs first, so the counter only advances when that constructor
// succeeds.
TPHXScript::TPHXScript() : TPHXScript("Script" + std::to_string(Counter())) { ++Counter(); }

TPHXScript::~TPHXScript() {
  auto& scripts = Scripts();
  // Leaves the registry before the state closes, so Print and Include can no longer match this
  // script.
  scripts.erase(std::remove(scripts.begin(), scripts.end(), this), scripts.end());
  CloseLuaState(FLuaState);
}

void TPHXScript::ReportError() {
  const TLuaApi& api = Lua();
  // A non-string error value, such as a table raised by error, gives empty text. The value is
  // popped either way, so the stack stays balanced, and with no OnError set the error is dropped.
  std::string error = api.lua_type(FLuaState, -1) == LUA_TSTRING ? api.toText(FLuaState, -1) : std::string();
  api.pop(FLuaState, 1);
  if (FOnError) FOnError(*this, error);
}

bool TPHXScript::CallPushed(int nargs) {
  // No results are kept, and no message handler is given.
  if (Lua().lua_pcall(FLuaState, nargs, 0, 0) == 0) return true;
  ReportError();
  return false;
}

namespace {

// Lua's own mark of a precompiled chunk. The loader does not check bytecode, and bytecode can
// reach any memory of the program, so only source text is ever run.
constexpr char kPrecompiledMark = '\x1b';

}  // namespace

bool TPHXScript::LoadChunk(const std::string& Chunk, const std::string& ChunkName) {
  const TLuaApi& api = Lua();
  // Only the first byte is checked; an empty chunk goes on to the loader.
  if (!Chunk.empty() && Chunk[0] == kPrecompiledMark) {
    // The refusal is pushed as an error value so that ReportError handles it like a load error.
    api.pushText(FLuaState, ChunkName + ": precompiled chunks are refused");
    ReportError();
    return false;
  }
  if (api.luaL_loadbuffer(FLuaState, Chunk.data(), Chunk.size(), ChunkName.c_str()) != 0) {
    ReportError();
    return false;
  }
  return true;
}

bool TPHXScript::RunString(const std::string& Script) {
  // A blank script returns false without calling OnError.
  if (OnlyBlanks(Script)) return false;
  return LoadChunk(Script, FName) && CallPushed(0);
}

bool TPHXScript::RunFile(const std::string& FileName) {
  // Names written for a case-insensitive file system with "\\" separators find their files too.
  std::ifstream file(platform::ResolveName(FileName), std::ios::binary);
  if (!file) {
    Lua().pushText(FLuaState, "cannot open " + FileName);
    ReportError();
    return false;
  }
  std::string chunk((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // As Lua's own file loader: a first line starting with "#" is skipped, its line end kept.
  if (!chunk.empty() && chunk[0] == '#') chunk.erase(0, std::min(chunk.find('\n'), chunk.size()));
  // The "@" prefix makes Lua's messages treat the chunk name as a file name.
  return LoadChunk(chunk, "@" + FileName) && CallPushed(0);
}

bool TPHXScript::Run(const std::string& Method) { return Run(Method, {}); }

namespace {

void PushArg(lua_State* L, const TPHXScriptArg& arg) {
  const TLuaApi& api = Lua();
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // Currency is divided by 10000, so a Scaled value of 12345 reaches Lua as 1.2345. A 64-bit
        // integer becomes a double, and TPHXUnsupported becomes nil.
        if constexpr (std::is_same_v<T, int32_t>)
          api.lua_pushinteger(L, v);
        else if constexpr (std::is_same_v<T, bool>)
          api.lua_pushboolean(L, v);
        else if constexpr (std::is_same_v<T, double>)
          api.lua_pushnumber(L, v);
        else if constexpr (std::is_same_v<T, TPHXCurrency>)
          api.lua_pushnumber(L, static_cast<double>(v.Scaled) / 10000.0);
        else if constexpr (std::is_same_v<T, int64_t>)
          api.lua_pushnumber(L, static_cast<double>(v));
        else if constexpr (std::is_same_v<T, std::string>)
          api.pushText(L, v);
        else if constexpr (std::is_same_v<T, void*>)
          api.lua_pushlightuserdata(L, v);
        else
          api.lua_pushnil(L);
      },
      arg.Get());
}

}  // namespace

bool TPHXScript::Run(const std::string& Method, const std::vector<TPHXScriptArg>& Args) {
  const TLuaApi& api = Lua();
  // A missing or non-function global returns false without calling OnError, and the stack is left
  // as it was.
  api.getGlobal(FLuaState, Method);
  if (!api.isFunction(FLuaState, -1)) {
    api.pop(FLuaState, 1);
    return false;
  }
  // Makes room for every argument; on failure only the function is popped.
  if (!api.lua_checkstack(FLuaState, static_cast<int>(Args.size()))) {
    api.pop(FLuaState, 1);
    return false;
  }
  for (const TPHXScriptArg& arg : Args) PushArg(FLuaState, arg);
  return CallPushed(static_cast<int>(Args.size()));
}

void TPHXScript::RegisterFunction(const std::string& AName, TPHXScriptMethod AEvent) {
  // Overwrites any global already of that name.
  PushMethodClosure(FLuaState, AEvent);
  Lua().setGlobal(FLuaState, AName);
}

void TPHXScript::RegisterFunction(const std::string& AName, lua_CFunction AEvent) {
  PushGuardedFunction(FLuaState, AEvent);
  Lua().setGlobal(FLuaState, AName);
}

// Lists in Lua's table traversal order. A true flag lists only functions, and false lists every
// other global. Keys that are not strings are listed as "[number]".
void TPHXScript::ListGlobalsWhere(TPHXStringList& List, bool functions) {
  const TLuaApi& api = Lua();
  List.Clear();
  api.lua_pushnil(FLuaState);
  while (api.lua_next(FLuaState, LUA_GLOBALSINDEX)) {
    if (api.isFunction(FLuaState, -1) == functions) {
      bool textKey = api.lua_type(FLuaState, -2) == LUA_TSTRING;
      List.Add(textKey ? api.toText(FLuaState, -2)
                       : std::string("[").append(NumberText(api.lua_tonumber(FLuaState, -2))).append("]"));
    }
    // Pops the value but keeps the key, which lua_next needs to find the next entry.
    api.pop(FLuaState, 1);
  }
}

void TPHXScript::ListFunctions(TPHXStringList& List) { ListGlobalsWhere(List, true); }

std::string TPHXScript::ListFunctions() {
  TPHXStringList list;
  ListFunctions(list);
  return list.Text();
}

void TPHXScript::ListGlobals(TPHXStringList& List) { ListGlobalsWhere(List, false); }

void TPHXScript::Export(const std::string& NameOrPath, TPHXStringList& Lines) {
  GetLuaValue(FLuaState, NameOrPath);
  LuaExportValue(FLuaState, NameOrPath, Lines);
}

void TPHXScript::Export(const std::string& NameOrPath, const std::string& FileName) {
  TPHXStringList lines;
  Export(NameOrPath, lines);
  // Throws platform::Exception when the file cannot be written.
  lines.SaveToFile(FileName);
}

void TPHXScript::SetGlobal(const std::string& NameOrPath, const TPHXScriptVariant& Value) {
  const TLuaApi& api = Lua();
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // A date is stored as its text from DateTimeText, and an empty variant as nil.
        if constexpr (std::is_same_v<T, bool>)
          api.lua_pushboolean(FLuaState, v);
        else if constexpr (std::is_same_v<T, int32_t>)
          api.lua_pushinteger(FLuaState, v);
        else if constexpr (std::is_same_v<T, double>)
          api.lua_pushnumber(FLuaState, v);
        else if constexpr (std::is_same_v<T, std::string>)
          api.pushText(FLuaState, v);
        else if constexpr (std::is_same_v<T, TPHXDateTime>)
          api.pushText(FLuaState, DateTimeText(v));
        else
          api.lua_pushnil(FLuaState);
      },
      Value);
  SetLuaValue(FLuaState, NameOrPath);
}

void TPHXScript::SetGlobal(const std::string& NameOrPath, TPHXScriptableObject& Value) {
  // Keeps exactly one value above top. If an object pushes three values at top+1..top+3,
  // lua_insert moves the last one to top+1 and settop drops the other two.
  int top = Lua().lua_gettop(FLuaState);
  Value.CreateLuaObject(FLuaState);
  // An object that pushed nothing stores nil; one that pushed more stores its last value.
  if (Lua().lua_gettop(FLuaState) == top) Lua().lua_pushnil(FLuaState);
  if (Lua().lua_gettop(FLuaState) > top + 1) {
    Lua().lua_insert(FLuaState, top + 1);
    Lua().lua_settop(FLuaState, top + 1);
  }
  SetLuaValue(FLuaState, NameOrPath);
}

void TPHXScript::SetGlobal(const std::string& NameOrPath, TPHXMethodPublisher& Value) {
  const TLuaApi& api = Lua();
  // Filled with rawset, so no metamethod runs. When names repeat, the later method replaces the
  // earlier one.
  api.newTable(FLuaState);
  for (const auto& [name, method] : Value.PublishedMethods()) {
    api.pushText(FLuaState, name);
    PushMethodClosure(FLuaState, method);
    api.lua_rawset(FLuaState, -3);
  }
  SetLuaValue(FLuaState, NameOrPath);
}

void TPHXScript::Print(lua_State* L, const std::string& Text) {
  // A handler may create or destroy scripts: walk a copy.
  std::vector<TPHXScript*> scripts = Scripts();
  for (TPHXScript* script : scripts)
    if (script->FLuaState == L && script->FOnPrint) script->FOnPrint(*script, Text);
}

void TPHXScript::Include(lua_State* L, const std::string& Name) {
  std::vector<TPHXScript*> scripts = Scripts();
  for (TPHXScript* script : scripts)
    if (script->FLuaState == L && script->FOnInclude) script->FOnInclude(*script, Name);
}

// ---- TPHXScriptProperty

void TPHXScriptProperty::SetLuaState(lua_State* AValue) {
  FLuaState = AValue;
  // A null state remembers a top of 0.
  FLuaTop = AValue ? Lua().lua_gettop(AValue) : 0;
}

int32_t TPHXScriptProperty::StackDelta(bool Reset) {
  int32_t top = Lua().lua_gettop(FLuaState);
  // With a remembered top of 3 and a current top of 5 the delta is 2.
  int32_t delta = top - FLuaTop;
  if (Reset) FLuaTop = top;
  return delta;
}

void TPHXScriptProperty::pushNil() { Lua().lua_pushnil(FLuaState); }
void TPHXScriptProperty::pushNumber(double Value) { Lua().lua_pushnumber(FLuaState, Value); }
void TPHXScriptProperty::pushInteger(int32_t Value) { Lua().lua_pushinteger(FLuaState, Value); }
void TPHXScriptProperty::pushString(const std::string& Value) { Lua().pushText(FLuaState, Value); }
void TPHXScriptProperty::pushBoolean(bool Value) { Lua().lua_pushboolean(FLuaState, Value); }
void TPHXScriptProperty::pushPointer(void* Value) { Lua().lua_pushlightuserdata(FLuaState, Value); }
void TPHXScriptProperty::pushFunction(lua_CFunction Value) { Lua().pushCFunction(FLuaState, Value); }
void TPHXScriptProperty::pushStrings(TPHXStringList& Value) { lua_pushStrings(FLuaState, Value); }

double TPHXScriptProperty::toNumber(int32_t Index) {
  // Unreadable gives 0, and the default index reads FLuaIndex.
  return Readable(Index) ? Lua().lua_tonumber(FLuaState, ResolveIndex(Index)) : 0;
}
int32_t TPHXScriptProperty::toInteger(int32_t Index) {
  return Readable(Index) ? static_cast<int32_t>(Lua().lua_tointeger(FLuaState, ResolveIndex(Index))) : 0;
}
std::string TPHXScriptProperty::toString(int32_t Index) {
  return Readable(Index) ? Lua().toText(FLuaState, ResolveIndex(Index)) : std::string();
}
bool TPHXScriptProperty::toBoolean(int32_t Index) {
  return Readable(Index) && Lua().lua_toboolean(FLuaState, ResolveIndex(Index)) != 0;
}
const void* TPHXScriptProperty::toPointer(int32_t Index) {
  return Readable(Index) ? Lua().lua_topointer(FLuaState, ResolveIndex(Index)) : nullptr;
}
lua_CFunction TPHXScriptProperty::toFunction(int32_t Index) {
  return Readable(Index) ? Lua().lua_tocfunction(FLuaState, ResolveIndex(Index)) : nullptr;
}

}  // namespace phxScripting

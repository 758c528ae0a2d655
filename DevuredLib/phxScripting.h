#pragma once
// The Lua scripting host: one Lua 5.1 state per script, the functions scripts may call, the
// property object controls read and write their script properties through, and the host string
// list scripts see as a table. Text crosses between the host and Lua as UTF-8.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "DevuredLib/phxLuaLibrary.h"

namespace phxScripting {

class TPHXScript;

using TPHXScriptErrorEvent = std::function<void(TPHXScript& Script, const std::string& Error)>;
using TPHXScriptPrintEvent = std::function<void(TPHXScript& Script, const std::string& Text)>;
using TPHXScriptIncludeEvent = std::function<void(TPHXScript& Script, const std::string& Name)>;

// A method of an object callable from Lua: its code and its object. The code returns the number
// of results it pushed; the call's arguments are on the stack from index 1.
struct TPHXScriptMethod {
  int (*Code)(void* Object, lua_State* L) = nullptr;
  void* Object = nullptr;
};

// The script method calling Member on object.
template <auto Member, typename T>
TPHXScriptMethod ScriptMethod(T* object) {
  return {[](void* self, lua_State* L) -> int { return (static_cast<T*>(self)->*Member)(L); }, object};
}

// A host string list; scripts reach it through a TLuaStrings table. Lists count from 0; IndexOf
// compares without regard to ASCII case unless CaseSensitive is set.
class TPHXStringList {
 public:
  virtual ~TPHXStringList() = default;
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  const std::string& Get(int32_t index) const;
  void Add(const std::string& s) { FItems.push_back(s); }
  void Insert(int32_t index, const std::string& s);
  void Delete(int32_t index);
  void Clear() { FItems.clear(); }
  int32_t IndexOf(const std::string& s) const;
  // Every item followed by CR LF.
  std::string Text() const;
  // Saves Text() to the file as it stands; raises platform::Exception when it cannot be written.
  void SaveToFile(const std::string& fileName) const;
  bool CaseSensitive = false;
  const std::vector<std::string>& Items() const { return FItems; }

 private:
  void CheckIndex(int32_t index, int32_t limit) const;
  std::vector<std::string> FItems;
};

// A value of the kinds Run passes as arguments: integer, Boolean, floating point, currency (a
// 64-bit value scaled by 10000), 64-bit integer, text, pointer or object; any other kind is
// Unsupported and reaches Lua as nil.
struct TPHXCurrency {
  int64_t Scaled = 0;
};
struct TPHXUnsupported {};
class TPHXScriptArg {
 public:
  using Value =
      std::variant<TPHXUnsupported, int32_t, bool, double, TPHXCurrency, int64_t, std::string, void*>;
  TPHXScriptArg(TPHXUnsupported v) : FValue(v) {}
  TPHXScriptArg(int32_t v) : FValue(v) {}
  TPHXScriptArg(bool v) : FValue(v) {}
  TPHXScriptArg(double v) : FValue(v) {}
  TPHXScriptArg(float v) : FValue(static_cast<double>(v)) {}
  TPHXScriptArg(TPHXCurrency v) : FValue(v) {}
  TPHXScriptArg(int64_t v) : FValue(v) {}
  TPHXScriptArg(char v) : FValue(std::string(1, v)) {}
  TPHXScriptArg(const char* v) : FValue(std::string(v)) {}
  TPHXScriptArg(std::string v) : FValue(std::move(v)) {}
  TPHXScriptArg(void* v) : FValue(v) {}
  const Value& Get() const { return FValue; }

 private:
  Value FValue;
};

// A date and time as days since 1899-12-30 (the fraction is the time of day).
struct TPHXDateTime {
  double Value = 0;
};
// The values SetGlobal stores: empty (nil), Boolean, number, text, or a date (stored as its text).
using TPHXScriptVariant = std::variant<std::monostate, bool, int32_t, double, std::string, TPHXDateTime>;

// "yyyy-mm-dd hh:nn:ss", the time left out at midnight.
std::string DateTimeText(TPHXDateTime value);

// An object that publishes methods by name (SetGlobal stores them as a table of functions).
class TPHXMethodPublisher {
 public:
  virtual ~TPHXMethodPublisher() = default;
  virtual std::vector<std::pair<std::string, TPHXScriptMethod>> PublishedMethods() = 0;
};

// An object that pushes its own Lua representation.
class TPHXScriptableObject {
 public:
  virtual ~TPHXScriptableObject() = default;
  virtual void CreateLuaObject(lua_State* LuaState) = 0;
};

class TPHXScript {
 public:
  // Loads the Lua library when needed (raising its error when it cannot be loaded), opens a state
  // with no standard library and defines "Print" and "Include".
  explicit TPHXScript(const std::string& Name);
  // As above with the name "Script" and the next number of the script counter.
  TPHXScript();
  virtual ~TPHXScript();
  TPHXScript(const TPHXScript&) = delete;
  TPHXScript& operator=(const TPHXScript&) = delete;

  bool RunString(const std::string& Script);
  bool RunFile(const std::string& FileName);
  bool Run(const std::string& Method);
  bool Run(const std::string& Method, const std::vector<TPHXScriptArg>& Args);

  void RegisterFunction(const std::string& AName, TPHXScriptMethod AEvent);
  void RegisterFunction(const std::string& AName, lua_CFunction AEvent);

  void ListFunctions(TPHXStringList& List);
  std::string ListFunctions();
  void ListGlobals(TPHXStringList& List);

  void Export(const std::string& NameOrPath, TPHXStringList& Lines);
  void Export(const std::string& NameOrPath, const std::string& FileName);

  void SetGlobal(const std::string& NameOrPath, const TPHXScriptVariant& Value);
  void SetGlobal(const std::string& NameOrPath, TPHXScriptableObject& Value);
  void SetGlobal(const std::string& NameOrPath, TPHXMethodPublisher& Value);

  // Hands text to OnPrint (name to OnInclude) of every script whose state is L.
  static void Print(lua_State* L, const std::string& Text);
  static void Include(lua_State* L, const std::string& Name);

  const std::string& GetName() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  lua_State* GetLuaState() const { return FLuaState; }
  const TPHXScriptErrorEvent& GetOnError() const { return FOnError; }
  void SetOnError(TPHXScriptErrorEvent Value) { FOnError = std::move(Value); }
  const TPHXScriptPrintEvent& GetOnPrint() const { return FOnPrint; }
  void SetOnPrint(TPHXScriptPrintEvent Value) { FOnPrint = std::move(Value); }
  const TPHXScriptIncludeEvent& GetOnInclude() const { return FOnInclude; }
  void SetOnInclude(TPHXScriptIncludeEvent Value) { FOnInclude = std::move(Value); }

 private:
  void ListGlobalsWhere(TPHXStringList& List, bool functions);
  // Calls the function pushed below nargs arguments; reports a failure. True when it ran.
  bool CallPushed(int nargs);
  // Loads Chunk (source text only) as a function on the stack; false after reporting the error.
  bool LoadChunk(const std::string& Chunk, const std::string& ChunkName);
  // Takes the error text off the stack and hands it to OnError.
  void ReportError();

  std::string FName;
  lua_State* FLuaState = nullptr;
  TPHXScriptErrorEvent FOnError;
  TPHXScriptPrintEvent FOnPrint;
  TPHXScriptIncludeEvent FOnInclude;
};

// The live scripts, in order of creation.
const std::vector<TPHXScript*>& ScriptList();
// The number the next default script name takes.
uint32_t ScriptCounter();

// The index readers take for "the property's own LuaIndex".
inline constexpr int32_t kScriptPropertyDefaultIndex = -100000;

// The short-lived object through which a control reads or pushes one script property.
class TPHXScriptProperty {
 public:
  TPHXScriptProperty() = default;
  explicit TPHXScriptProperty(lua_State* ALuaState) { SetLuaState(ALuaState); }
  virtual ~TPHXScriptProperty() = default;

  const std::string& GetName() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  lua_State* GetLuaState() const { return FLuaState; }
  // Also remembers the state's current stack top.
  void SetLuaState(lua_State* AValue);
  int32_t GetLuaIndex() const { return FLuaIndex; }
  void SetLuaIndex(int32_t Value) { FLuaIndex = Value; }
  int32_t GetLuaTop() const { return FLuaTop; }

  // The stack top now minus the one remembered; Reset makes the current top the remembered one.
  int32_t StackDelta(bool Reset);

  void pushNil();
  void pushNumber(double Value);
  void pushInteger(int32_t Value);
  void pushString(const std::string& Value);
  void pushBoolean(bool Value);
  void pushPointer(void* Value);
  void pushFunction(lua_CFunction Value);
  void pushStrings(TPHXStringList& Value);

  double toNumber(int32_t Index = kScriptPropertyDefaultIndex);
  int32_t toInteger(int32_t Index = kScriptPropertyDefaultIndex);
  std::string toString(int32_t Index = kScriptPropertyDefaultIndex);
  bool toBoolean(int32_t Index = kScriptPropertyDefaultIndex);
  const void* toPointer(int32_t Index = kScriptPropertyDefaultIndex);
  lua_CFunction toFunction(int32_t Index = kScriptPropertyDefaultIndex);

 private:
  int32_t ResolveIndex(int32_t Index) const {
    return Index == kScriptPropertyDefaultIndex ? FLuaIndex : Index;
  }
  // False when there is nothing to read at the index (no state, or index 0 before LuaIndex is set).
  bool Readable(int32_t Index) const { return FLuaState && ResolveIndex(Index) != 0; }

  std::string FName;
  lua_State* FLuaState = nullptr;
  int32_t FLuaIndex = 0;
  int32_t FLuaTop = 0;
};

}  // namespace phxScripting

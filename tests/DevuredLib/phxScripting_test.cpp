/*
 * Tests the Lua scripting layer: a TPHXScript runs text, files and named functions, and sends
 * errors, prints and includes to handlers set on that one script. It exchanges values with the
 * host through call arguments, globals, exported text and string-list proxies. Host methods are
 * bound with ScriptMethod and called from scripts. The tests check that Lua errors and C++
 * exceptions crossing between the two end only the failing run, run local destructors and leave
 * the Lua stack at its starting height. The library name and the list of live scripts are shared
 * by every script, so the library test skips itself while any script exists.
 */
#include "DevuredLib/phxScripting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DevuredLib/phxLuaBinding.h"
#include "platform/dynlib.h"
#include "tests/common/temp_dir.h"

using namespace phxScripting;

namespace {

// A script whose events are recorded.
struct RecordedScript {
  // Each test builds its own script, so recorded events belong to it alone; the handlers capture
  // this and write into this object's vectors.
  TPHXScript script{"test"};
  std::vector<std::string> errors, prints, includes;
  RecordedScript() {
    script.SetOnError([this](TPHXScript&, const std::string& e) { errors.push_back(e); });
    script.SetOnPrint([this](TPHXScript&, const std::string& t) { prints.push_back(t); });
    script.SetOnInclude([this](TPHXScript&, const std::string& n) { includes.push_back(n); });
  }
  // Top is the Lua stack height. Tests expect 0 after runs, showing that each run popped what it
  // pushed.
  int Top() { return Lua().lua_gettop(script.GetLuaState()); }
};

// Counts live instances, to show that unwinding ran their destructors.
struct Tracked {
  // live returns to 0 only if each guard's destructor ran, which shows that an error left the
  // callback by C++ unwinding.
  static int live;
  Tracked() { ++live; }
  ~Tracked() { --live; }
};
int Tracked::live = 0;

// Light userdata is the only userdata these tests pass, so tables, functions and every other kind
// read as other.
std::string TypeName(int type) {
  switch (type) {
    case LUA_TNIL:
      return "nil";
    case LUA_TBOOLEAN:
      return "boolean";
    case LUA_TNUMBER:
      return "number";
    case LUA_TSTRING:
      return "string";
    case LUA_TLIGHTUSERDATA:
      return "userdata";
    default:
      return "other";
  }
}

// A host object whose methods scripts call.
struct Host {
  std::vector<std::string> seen;
  TPHXScript* script = nullptr;

  // Records the kind and text of every argument.
  int Record(lua_State* L) {
    const TLuaApi& api = Lua();
    // Arguments are read from index 1 up to the stack top, so the count recorded is the count the
    // script passed. Nil and userdata get empty text.
    for (int i = 1; i <= api.lua_gettop(L); ++i) {
      int type = api.lua_type(L, i);
      std::string text = type == LUA_TBOOLEAN  ? (api.lua_toboolean(L, i) ? "true" : "false")
                         : type == LUA_TNUMBER ? NumberText(api.lua_tonumber(L, i))
                         : type == LUA_TSTRING ? api.toText(L, i)
                                               : "";
      seen.push_back(TypeName(type) + ":" + text);
    }
    return 0;
  }
  // Adds two integers (a Lua argument error when they are not numbers).
  int Add(lua_State* L) {
    // The guard and the local are both alive when luaL_checkinteger raises its argument error; the
    // tests check afterwards that live is 0.
    Tracked guard;
    std::string local(100, 'x');  // a heap-owning local that the unwinding must free
    lua_Integer a = Lua().luaL_checkinteger(L, 1);
    lua_Integer b = Lua().luaL_checkinteger(L, 2);
    Lua().lua_pushinteger(L, a + b);
    return 1;
  }
  int ThrowProject(lua_State*) {
    Tracked guard;
    throw platform::Exception("project trouble");
  }
  int ThrowStandard(lua_State*) { throw std::out_of_range("standard trouble"); }
  // Runs the global "inner" from inside a call made by Lua.
  int CallInner(lua_State* L) {
    // A Run made from inside a callback must leave the outer call going. An error in inner only
    // makes this Run return false, and 7 is still returned to the calling Lua code.
    seen.push_back(script->Run("inner") ? "inner ran" : "inner failed");
    Lua().lua_pushinteger(L, 7);
    return 1;
  }
};

}  // namespace

TEST(PhxScripting_Library, MissingLibraryNamesTheLibrarySought) {
  // The library name is shared by all scripts, so it can only be changed while none exists.
  if (!ScriptList().empty()) GTEST_SKIP() << "a script is alive";
  // A library that cannot be found makes the constructor throw with the library's name, and no
  // script is left in the list.
  SetLuaLibraryName("libnot-a-lua-library.so.0");
  try {
    TPHXScript script("x");
    ADD_FAILURE() << "no error";
  } catch (const platform::Exception& e) {
    EXPECT_STREQ("Failed to load libnot-a-lua-library.so.0", e.what());
  }
  EXPECT_TRUE(ScriptList().empty());
  // A library that loads but is no Lua names the first entry point it lacks.
  SetLuaLibraryName("libz.so.1");
  try {
    TPHXScript script("x");
    ADD_FAILURE() << "no error";
  } catch (const platform::Exception& e) {
    EXPECT_STREQ("Cannot load method 'luaL_newstate' from dynamic library.", e.what());
  }
  // A failed entry-point lookup leaves no library loaded, so the next script loads afresh under
  // the restored name.
  EXPECT_FALSE(LuaLibraryLoaded());
  SetLuaLibraryName(kLuaLibraryName);
  TPHXScript script("y");
  EXPECT_EQ(kLuaLibraryName, LuaLibraryName());
  EXPECT_EQ(1u, ScriptList().size());
}

TEST(PhxScripting_Library, StandardLibrariesAreNotOpened) {
  RecordedScript s;
  TPHXStringList functions, globals;
  s.script.ListFunctions(functions);
  s.script.ListGlobals(globals);
  std::vector<std::string> names = functions.Items();
  std::sort(names.begin(), names.end());
  // Only the two host functions exist: Include and Print are the listed functions and there are no
  // other globals. string is nil, so string.len fails with one reported error.
  EXPECT_EQ((std::vector<std::string>{"Include", "Print"}), names);
  EXPECT_EQ(0, globals.Count());
  EXPECT_FALSE(s.script.RunString("x = string.len('abc')"));
  ASSERT_EQ(1u, s.errors.size());
}

TEST(PhxScripting_Script, DefaultNamesCountUp) {
  // Each default-named script takes the counter's value and increments it, so two scripts built in
  // a row get consecutive names.
  uint32_t first = ScriptCounter();
  TPHXScript a, b;
  EXPECT_EQ("Script" + std::to_string(first), a.GetName());
  EXPECT_EQ("Script" + std::to_string(first + 1), b.GetName());
  EXPECT_EQ(first + 2, ScriptCounter());
}

TEST(PhxScripting_Script, RunStringReportsErrorsAndStaysUsable) {
  RecordedScript s;
  s.script.SetName("chunky");
  // Text that is only whitespace is not run; it returns false without an error event.
  EXPECT_FALSE(s.script.RunString(" \t\r\n "));
  EXPECT_TRUE(s.errors.empty());

  EXPECT_FALSE(s.script.RunString("x = = 1"));  // compile error
  ASSERT_EQ(1u, s.errors.size());
  // Compile errors name the script, as set by SetName, in their text.
  EXPECT_NE(std::string::npos, s.errors[0].find("chunky")) << s.errors[0];
  EXPECT_FALSE(s.script.RunString("local t = nil; t.x = 1"));  // run-time error
  EXPECT_EQ(2u, s.errors.size());
  EXPECT_EQ(0, s.Top());

  // Print shows the integer without a decimal part: 42.
  EXPECT_TRUE(s.script.RunString("answer = 42 Print(answer)"));
  EXPECT_EQ(std::vector<std::string>{"42"}, s.prints);
}

TEST(PhxScripting_Script, RunFileRunsAndReports) {
  testing_support::TempDir dir;
  RecordedScript s;
  EXPECT_TRUE(s.script.RunFile(dir.write("Scripts/Ok.lua", "Print('from file')")));
  EXPECT_TRUE(s.script.RunFile(dir.path() + "scripts\\OK.LUA"));  // found as the file layer finds it
  EXPECT_EQ((std::vector<std::string>{"from file", "from file"}), s.prints);
  // A missing file returns false and reports one error, and the stack is left balanced.
  EXPECT_FALSE(s.script.RunFile(dir.file("missing.lua")));
  EXPECT_EQ(1u, s.errors.size());
  EXPECT_EQ(0, s.Top());
}

// Bytecode of Source as Lua's own compiler writes it.
std::string Precompiled(lua_State* L, const std::string& Source) {
  using Writer = int (*)(lua_State*, const void*, size_t, void*);
  using Dump = int (*)(lua_State*, Writer, void*);
  // lua_dump is taken straight from the Lua library, which is loaded again by name here and freed
  // afterwards.
  platform::LibraryHandle library = platform::LibraryLoad(phxScripting::kLuaLibraryName);
  auto dump = reinterpret_cast<Dump>(platform::LibrarySymbol(library, "lua_dump"));
  Lua().luaL_loadbuffer(L, Source.data(), Source.size(), "source");
  std::string bytes;
  // The capture-free lambda converts to the Writer function pointer. It appends each chunk to the
  // string passed as user data.
  dump(
      L,
      [](lua_State*, const void* Part, size_t Size, void* Out) {
        static_cast<std::string*>(Out)->append(static_cast<const char*>(Part), Size);
        return 0;
      },
      &bytes);
  // The compiled function left by luaL_loadbuffer is popped, so the script's stack ends as it
  // began.
  Lua().pop(L, 1);
  platform::LibraryFree(library);
  return bytes;
}

// Bytecode is never run, from text or from a file: Lua does not check it, and it can reach any
// memory of the program.
TEST(PhxScripting_Script, PrecompiledChunksAreRefused) {
  testing_support::TempDir dir;
  RecordedScript s;
  const std::string bytecode = Precompiled(s.script.GetLuaState(), "ran = 1");
  ASSERT_FALSE(bytecode.empty());
  // Both the text and the file are refused with an error naming precompiled chunks, and ran stays
  // nil.
  EXPECT_FALSE(s.script.RunString(bytecode));
  EXPECT_FALSE(s.script.RunFile(dir.write("compiled.lua", bytecode)));
  ASSERT_EQ(2u, s.errors.size());
  for (const std::string& error : s.errors) EXPECT_NE(error.find("precompiled"), std::string::npos) << error;
  EXPECT_TRUE(s.script.RunString("if ran == nil then Print('never ran') end"));
  EXPECT_EQ(std::vector<std::string>{"never ran"}, s.prints);
  EXPECT_EQ(0, s.Top());
  // A first line starting with "#" is still skipped in script files.
  EXPECT_TRUE(s.script.RunFile(dir.write("hashbang.lua", "#!/usr/bin/lua\nPrint('after')")));
}

TEST(PhxScripting_Script, RunPassesEveryArgumentKind) {
  RecordedScript s;
  Host host;
  s.script.RegisterFunction("Record", ScriptMethod<&Host::Record>(&host));
  ASSERT_TRUE(s.script.RunString("function f(...) Record(...) end"));
  int object = 0;
  // Each argument kind maps to one Lua type. Currency 12345 arrives as 1.2345, the 64-bit integer
  // keeps all its digits and a char becomes a one-letter string. UTF-8 text passes byte for byte,
  // a pointer becomes light userdata with no text, and an unsupported value becomes nil.
  ASSERT_TRUE(s.script.Run(
      "f", {TPHXScriptArg(int32_t{-3}), TPHXScriptArg(true), TPHXScriptArg(2.5),
            TPHXScriptArg(TPHXCurrency{12345}), TPHXScriptArg(int64_t{1} << 40), TPHXScriptArg('c'),
            TPHXScriptArg("h\xC3\xA9llo"), TPHXScriptArg(&object), TPHXScriptArg(TPHXUnsupported{})}));
  EXPECT_EQ((std::vector<std::string>{"number:-3", "boolean:true", "number:2.5", "number:1.2345",
                                      "number:1099511627776", "string:c", "string:h\xC3\xA9llo",
                                      "userdata:", "nil:"}),
            host.seen);
  host.seen.clear();
  // Run with no argument list calls f with no arguments, so Record sees nothing.
  EXPECT_TRUE(s.script.Run("f"));
  EXPECT_TRUE(host.seen.empty());
  EXPECT_EQ(0, s.Top());
}

TEST(PhxScripting_Script, RunOfNonFunctionOrFailingFunction) {
  RecordedScript s;
  ASSERT_TRUE(s.script.RunString("notfn = 3 function bad() local t; t.x = 1 end"));
  // Running a global that is a number, or one that is absent, returns false without an error
  // event. Only a function that fails when called reports one.
  EXPECT_FALSE(s.script.Run("notfn"));
  EXPECT_FALSE(s.script.Run("absent"));
  EXPECT_TRUE(s.errors.empty());
  EXPECT_FALSE(s.script.Run("bad", {TPHXScriptArg(1)}));
  EXPECT_EQ(1u, s.errors.size());
  EXPECT_EQ(0, s.Top());
}

TEST(PhxScripting_Boundary, LuaErrorInsideCallbackUnwindsCleanly) {
  RecordedScript s;
  Host host;
  host.script = &s.script;
  s.script.RegisterFunction("Add", ScriptMethod<&Host::Add>(&host));
  s.script.RegisterFunction("CallInner", ScriptMethod<&Host::CallInner>(&host));
  ASSERT_TRUE(
      s.script.RunString("function inner() return Add(1, {}) end\n"
                         "function outer() r = CallInner() + Add(2, 3) end"));
  // C++ -> Lua -> host -> Lua -> host: the innermost argument error ends only the inner call.
  EXPECT_TRUE(s.script.Run("outer"));
  // inner failed inside CallInner, yet outer went on: r is the 7 from CallInner plus Add(2, 3),
  // which the export below shows as 12. Only the one argument error was reported.
  EXPECT_EQ(std::vector<std::string>{"inner failed"}, host.seen);
  ASSERT_EQ(1u, s.errors.size());
  EXPECT_NE(std::string::npos, s.errors[0].find("bad argument #2")) << s.errors[0];
  EXPECT_EQ(0, Tracked::live);

  // The error travels out of the callback to the run that started it.
  EXPECT_FALSE(s.script.RunString("Add('x', 1)"));
  EXPECT_EQ(2u, s.errors.size());
  EXPECT_EQ(0, Tracked::live);
  EXPECT_EQ(0, s.Top());
  // Export writes the global as name = value lines.
  TPHXStringList lines;
  s.script.Export("r", lines);
  EXPECT_EQ(std::vector<std::string>{"r = 12"}, lines.Items());
}

TEST(PhxScripting_Boundary, HostExceptionsBecomeLuaErrors) {
  RecordedScript s;
  Host host;
  s.script.RegisterFunction("ThrowProject", ScriptMethod<&Host::ThrowProject>(&host));
  s.script.RegisterFunction("ThrowStandard", ScriptMethod<&Host::ThrowStandard>(&host));
  // A thrown exception's message becomes the Lua error text, whether the exception is the
  // project's own type or a standard one.
  EXPECT_FALSE(s.script.RunString("ThrowProject()"));
  EXPECT_FALSE(s.script.RunString("ThrowStandard()"));
  // A plain C function registered by the host runs behind the same guard.
  s.script.RegisterFunction("ThrowPlain",
                            [](lua_State*) -> int { throw platform::Exception("plain trouble"); });
  EXPECT_FALSE(s.script.RunString("ThrowPlain()"));
  EXPECT_EQ((std::vector<std::string>{"project trouble", "standard trouble", "plain trouble"}), s.errors);
  EXPECT_EQ(0, Tracked::live);
  // An exception from an event handler reached through "Print" is one too.
  s.script.SetOnPrint(
      [](TPHXScript&, const std::string&) -> void { throw platform::Exception("no printer"); });
  // The exception from the handler fails only this run; the next RunString succeeds.
  EXPECT_FALSE(s.script.RunString("Print(1)"));
  EXPECT_EQ("no printer", s.errors.back());
  EXPECT_TRUE(s.script.RunString("ok = true"));
}

TEST(PhxScripting_Script, RegisteringTwiceKeepsTheSecond) {
  RecordedScript s;
  Host first, second;
  s.script.RegisterFunction("Record", ScriptMethod<&Host::Record>(&first));
  // The later registration replaces the earlier one under the same name, so only second records
  // the call.
  s.script.RegisterFunction("Record", ScriptMethod<&Host::Record>(&second));
  ASSERT_TRUE(s.script.RunString("Record(1)"));
  EXPECT_TRUE(first.seen.empty());
  EXPECT_EQ(1u, second.seen.size());
  // A capture-free lambda is accepted as a plain C function.
  s.script.RegisterFunction("Plain", [](lua_State* L) -> int {
    Lua().lua_pushinteger(L, 5);
    return 1;
  });
  ASSERT_TRUE(s.script.RunString("Print(Plain())"));
  EXPECT_EQ(std::vector<std::string>{"5"}, s.prints);
}

TEST(PhxScripting_Print, EachArgumentByKind) {
  RecordedScript s;
  // Print sends one event per argument. Numbers use NumberText, functions show as [FUNCTION], and
  // an empty table is an opening brace, a carriage return and a closing brace.
  ASSERT_TRUE(s.script.RunString("Print(true, false, nil, 0.1, -2, 1e20, 'txt', Print, {})"));
  EXPECT_EQ(
      (std::vector<std::string>{"true", "false", "nil", "0.1", "-2", "1E20", "txt", "[FUNCTION]", "{\r}"}),
      s.prints);
}

TEST(PhxScripting_Print, TableText) {
  RecordedScript s;
  // long is 300 characters; printed strings are cut to 255.
  ASSERT_TRUE(
      s.script.RunString("long = '' for i = 1, 30 do long = long .. '0123456789' end\n"
                         "t = {} t[1] = 1.5 t[true] = false t.s = long t.n = {a = 'b'}\n"
                         "Print(t)"));
  ASSERT_EQ(1u, s.prints.size());
  const std::string& text = s.prints[0];
  EXPECT_EQ(0u, text.find("{\r"));
  EXPECT_EQ('}', text.back());
  // Entries are indented two spaces per level and end in CR LF. Scalar entries print as key=value,
  // with non-string keys in brackets; a nested table prints as key = { with its body indented
  // further.
  EXPECT_NE(std::string::npos, text.find("  [1]=1.5\r\n"));
  EXPECT_NE(std::string::npos, text.find("  [true]=false\r\n"));
  std::string tens;
  for (int i = 0; i < 30; ++i) tens += "0123456789";
  EXPECT_NE(std::string::npos, text.find("  s=\"" + tens.substr(0, 255) + "\"\r\n"));
  EXPECT_NE(std::string::npos, text.find("  n = {\r\n    a=\"b\"\r\n  }\r\n"));
}

TEST(PhxScripting_Print, SelfReferencingTableEnds) {
  RecordedScript s;
  // A table already being printed is left out entirely. The keys me and up, which point back at t,
  // do not appear at all, while the nested y is printed at four spaces.
  ASSERT_TRUE(s.script.RunString("t = {x = 1} t.me = t t.sub = {up = t, y = 2} Print(t)"));
  ASSERT_EQ(1u, s.prints.size());
  EXPECT_NE(std::string::npos, s.prints[0].find("  x=1\r\n"));
  EXPECT_NE(std::string::npos, s.prints[0].find("    y=2\r\n"));
  EXPECT_EQ(std::string::npos, s.prints[0].find("me"));
  EXPECT_EQ(std::string::npos, s.prints[0].find("up"));
}

TEST(PhxScripting_Print, PrintAndIncludeReachOnlyTheirScript) {
  RecordedScript a, b;
  ASSERT_TRUE(a.script.RunString("Include('gui/one.lua', 2) Print('a')"));
  // Each Include argument is its own event, with the number 2 turned into text. Events reach only
  // the script that ran.
  EXPECT_EQ((std::vector<std::string>{"gui/one.lua", "2"}), a.includes);
  EXPECT_EQ(std::vector<std::string>{"a"}, a.prints);
  EXPECT_TRUE(b.includes.empty());
  EXPECT_TRUE(b.prints.empty());
  // Without handlers nothing is seen and nothing fails.
  TPHXScript quiet("quiet");
  EXPECT_TRUE(quiet.RunString("Print('x') Include('y')"));
}

TEST(PhxScripting_Number, GeneralText) {
  // NumberText keeps 15 significant digits. It switches to exponent form from 1E15 up and below
  // 0.0001, writing a capital E with no plus sign or leading zeros.
  const std::pair<double, const char*> cases[] = {
      {0, "0"},
      {0.5, "0.5"},
      {-2, "-2"},
      {1.0 / 3, "0.333333333333333"},
      {123456789012345, "123456789012345"},
      {1e15, "1E15"},
      {1.5e-7, "1.5E-7"},
      {0.0001, "0.0001"},
      {1e-5, "1E-5"},
      {2.5e20, "2.5E20"},
      {100, "100"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(text, NumberText(value)) << value;
}

TEST(PhxScripting_Export, TextFormat) {
  RecordedScript s;
  ASSERT_TRUE(
      s.script.RunString("cfg = {sub = {half = 0.5}} flag = false name = 'Q' fn = Print\n"
                         "t = {b = true} t[2] = 'two' t.n = {k = 1}"));
  TPHXStringList lines;
  // A dotted path reads nested tables, and the line starts with the path as given. Spaces around
  // the parts are ignored for the lookup but kept in the text.
  s.script.Export("cfg.sub.half", lines);
  s.script.Export("flag", lines);
  s.script.Export("name", lines);
  // A function, and a path through missing tables, produce no lines at all.
  s.script.Export("fn", lines);
  s.script.Export("missing.table.x", lines);
  s.script.Export(" cfg . sub ", lines);
  EXPECT_EQ((std::vector<std::string>{"cfg.sub.half = 0.5", "flag = false", "name = \"Q\"", " cfg . sub  = {",
                                      "  half=0.5,", "}"}),
            lines.Items());
  lines.Clear();
  s.script.Export("t", lines);
  ASSERT_EQ(7u, lines.Count());
  EXPECT_EQ("t = {", lines.Get(0));
  EXPECT_EQ("}", lines.Get(6));
  std::vector<std::string> body(lines.Items().begin() + 1, lines.Items().end() - 1);
  // The body lines are sorted before comparing, since the order of Lua's table traversal is not
  // fixed.
  std::sort(body.begin(), body.end());
  // Scalar entries inside a table end in a comma; a nested table opens with key = { and closes
  // with its own indented },.
  EXPECT_EQ((std::vector<std::string>{"    k=1,", "  [2]=\"two\",", "  b = true,", "  n = {", "  },"}), body);
  EXPECT_EQ(0, s.Top());
}

TEST(PhxScripting_Export, ToFileWithCrLf) {
  testing_support::TempDir dir;
  RecordedScript s;
  ASSERT_TRUE(s.script.RunString("v = {x = 'y'}"));
  s.script.Export("v", dir.file("out.txt"));
  // Written to a file, every line ends in CR LF, the last one included.
  EXPECT_EQ("v = {\r\n  x=\"y\",\r\n}\r\n", dir.read("out.txt"));
}

TEST(PhxScripting_Globals, ListFunctionsAndGlobals) {
  RecordedScript s;
  ASSERT_TRUE(s.script.RunString("function f() end g = 1 h = 'x'"));
  std::string functions = s.script.ListFunctions();
  // ListFunctions gives one name per line ending in CR LF, with the registered Print among them.
  EXPECT_NE(std::string::npos, functions.find("f\r\n"));
  EXPECT_NE(std::string::npos, functions.find("Print\r\n"));
  TPHXStringList globals;
  globals.Add("stale");
  // ListGlobals replaces the list's contents, so stale is gone. It holds only globals that are not
  // functions, leaving out f and Print.
  s.script.ListGlobals(globals);
  std::vector<std::string> names = globals.Items();
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::string>{"g", "h"}), names);
}

TEST(PhxScripting_Globals, SetGlobalForms) {
  RecordedScript s;
  // Each variant kind becomes the matching Lua value; an empty variant stores nil.
  s.script.SetGlobal("a", TPHXScriptVariant{std::string("text")});
  s.script.SetGlobal("b", TPHXScriptVariant{true});
  s.script.SetGlobal("c", TPHXScriptVariant{2.25});
  s.script.SetGlobal("d", TPHXScriptVariant{TPHXDateTime{45000.5}});
  s.script.SetGlobal("e", TPHXScriptVariant{});
  ASSERT_TRUE(s.script.RunString("t = {inner = {}} s = 'str'"));
  // A dotted name is set inside existing tables. When a part is not a table, like the string s, or
  // does not exist, like nothere, nothing is stored and no table is created.
  s.script.SetGlobal("t.inner.v", TPHXScriptVariant{int32_t{9}});
  s.script.SetGlobal("s.x.v", TPHXScriptVariant{int32_t{9}});  // breaks off: nothing stored
  s.script.SetGlobal("nothere.v", TPHXScriptVariant{int32_t{9}});
  ASSERT_TRUE(s.script.RunString("Print(a, b, c, d, e, t.inner.v, s, nothere)"));
  // The date-time value prints as date and time text, and s keeps its string.
  EXPECT_EQ(
      (std::vector<std::string>{"text", "true", "2.25", "2023-03-15 12:00:00", "nil", "9", "str", "nil"}),
      s.prints);
  EXPECT_EQ(0, s.Top());
}

TEST(PhxScripting_Globals, SetGlobalObjects) {
  struct Scriptable : TPHXScriptableObject {
    // Builds the value that the global obj holds: a table whose id field is 11.
    void CreateLuaObject(lua_State* L) override {
      Lua().newTable(L);
      Lua().lua_pushinteger(L, 11);
      Lua().lua_setfield(L, -2, "id");
    }
  };
  struct Publisher : TPHXMethodPublisher {
    Host host;
    // Each published name and method becomes a field of the global table pub.
    std::vector<std::pair<std::string, TPHXScriptMethod>> PublishedMethods() override {
      return {{"Record", ScriptMethod<&Host::Record>(&host)}, {"Add", ScriptMethod<&Host::Add>(&host)}};
    }
  };
  RecordedScript s;
  Scriptable object;
  Publisher publisher;
  s.script.SetGlobal("obj", object);
  s.script.SetGlobal("pub", publisher);
  // Methods are called with a dot and receive no self argument: Record sees only 11 and the 3
  // returned by Add.
  ASSERT_TRUE(s.script.RunString("pub.Record(obj.id, pub.Add(1, 2))"));
  EXPECT_EQ((std::vector<std::string>{"number:11", "number:3"}), publisher.host.seen);
}

TEST(PhxScripting_Strings, TableOverHostList) {
  RecordedScript s;
  TPHXStringList list;
  list.Add("first");
  list.Add("second");
  lua_State* L = s.script.GetLuaState();
  // lua_pushStrings pushes a proxy over the host list, which setGlobal then names, so reads and
  // edits from Lua act on list directly.
  lua_pushStrings(L, list);
  Lua().setGlobal(L, "list");
  // Indexes start at 0, and numeric strings count as numbers. Out-of-range indexes and unknown
  // fields read nil, and Count is matched regardless of case.
  ASSERT_TRUE(
      s.script.RunString("Print(list[0], list[1], list['1'], list[2], list[-1], list.Count, list.COUNT,"
                         " list.other)"));
  EXPECT_EQ((std::vector<std::string>{"first", "second", "second", "nil", "nil", "2", "2", "nil"}), s.prints);
  s.prints.clear();
  // Assigning a new field on the proxy stores nothing.
  ASSERT_TRUE(s.script.RunString("list.fresh = 1 Print(list.fresh)"));
  EXPECT_EQ(std::vector<std::string>{"nil"}, s.prints);
  // Add appends every argument, converting the number 4 to text.
  ASSERT_TRUE(s.script.RunString("list:Add('third', 4)"));
  EXPECT_EQ(4, list.Count());
  EXPECT_EQ("4", list.Get(3));
  s.prints.clear();
  // IndexOf ignores case and returns one result per argument, with -1 for one that is absent.
  ASSERT_TRUE(s.script.RunString("Print(list:IndexOf('SECOND', 'absent'))"));
  EXPECT_EQ((std::vector<std::string>{"1", "-1"}), s.prints);
  // Inserting at 1 gives first, between, second, third, 4. Each Delete index applies to the list
  // as it stands: the two deletes at 0 drop first and then between, and -5 leaves the list
  // unchanged without an error.
  ASSERT_TRUE(s.script.RunString("list:Insert(1, 'between') list:Delete(0, 0, -5)"));
  EXPECT_EQ((std::vector<std::string>{"second", "third", "4"}), list.Items());
  // Add accepts a table without an error, and Clear empties the list.
  ASSERT_TRUE(s.script.RunString("list:Add({}) list:Clear()"));
  EXPECT_EQ(0, list.Count());
}

TEST(PhxScripting_Strings, MisuseRaisesLuaErrors) {
  RecordedScript s;
  TPHXStringList list;
  TPHXScriptProperty property;
  property.SetLuaState(s.script.GetLuaState());
  property.pushStrings(list);
  Lua().setGlobal(s.script.GetLuaState(), "list");
  // Calling with a dot passes no list as self, which the proxy reports as a malformed meta table.
  EXPECT_FALSE(s.script.RunString("list.Add('x')"));
  EXPECT_EQ("Malformed meta table for TLuaStrings.", s.errors.back());
  EXPECT_FALSE(s.script.RunString("list:Insert('abc', 'x')"));
  EXPECT_NE(std::string::npos, s.errors.back().find("bad argument")) << s.errors.back();
  // On an empty list, inserting at 3 is past the end. The index 2^32 is held at the largest 32-bit
  // value instead of wrapping to 0, which would have been a valid position.
  EXPECT_FALSE(s.script.RunString("list:Insert(3, 'x')"));
  EXPECT_EQ("List index out of bounds (3)", s.errors.back());
  EXPECT_FALSE(s.script.RunString("list:Insert(4294967296, 'x')"));  // not wrapped to 0
  EXPECT_EQ("List index out of bounds (2147483647)", s.errors.back());
  // Deleting from an empty list raises the same bounds error, and no failed call changed the list.
  EXPECT_FALSE(s.script.RunString("list:Delete(0)"));
  EXPECT_EQ("List index out of bounds (0)", s.errors.back());
  EXPECT_EQ(0, list.Count());
}

TEST(PhxScripting_Property, ReadsAndPushes) {
  RecordedScript s;
  lua_State* L = s.script.GetLuaState();
  Lua().lua_pushinteger(L, 1);
  TPHXScriptProperty property;
  property.SetName("Caption");
  property.SetLuaState(L);
  // GetLuaTop reads the stack height: 1, for the integer pushed first.
  EXPECT_EQ(1, property.GetLuaTop());
  EXPECT_EQ("", property.toString());  // no index yet
  property.pushString("new");
  property.pushNumber(2.5);
  // StackDelta counts the values pushed since the state was set, two so far. With true it also
  // makes the current height the new starting point, so the next call gives 0.
  EXPECT_EQ(2, property.StackDelta(false));
  property.SetLuaIndex(2);
  EXPECT_EQ("new", property.toString());
  // toNumber and toInteger read the index given; 2.5 read as an integer is 2.
  EXPECT_EQ(2.5, property.toNumber(3));
  EXPECT_EQ(2, property.toInteger(3));
  property.pushBoolean(true);
  EXPECT_TRUE(property.toBoolean(-1));
  property.pushFunction(lua_Print);
  EXPECT_EQ(&lua_Print, property.toFunction(-1));
  int anything = 0;
  property.pushPointer(&anything);
  EXPECT_EQ(&anything, property.toPointer(-1));
  property.pushNil();
  property.pushInteger(-4);
  EXPECT_EQ(-4, property.toInteger(-1));
  // Seven pushes in all: string, number, boolean, function, pointer, nil and integer.
  EXPECT_EQ(7, property.StackDelta(true));
  EXPECT_EQ(0, property.StackDelta(false));
  // The stack is emptied so the script ends at height 0.
  Lua().lua_settop(L, 0);
}

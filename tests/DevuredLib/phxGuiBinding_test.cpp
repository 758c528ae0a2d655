/*
 * Tests the Lua binding of the GUI engine, through which scripts act on controls, fonts, pictures
 * and the engine itself as tables. The Scripted fixture builds a small tree under the engine's
 * root, calls Init, and keeps the last script error so that each check can see whether a chunk ran
 * or failed with a given message. Values come back to C++ by defining a throwaway Lua function and
 * running it as an event. The last test saves a project to a temporary folder and loads it from a
 * script by a path relative to the program's folder.
 */
#include "DevuredLib/phxGuiBinding.h"

#include <gtest/gtest.h>

#include <string>

#include "DevuredLib/phxGuiProject.h"
#include "platform/folders.h"
#include "tests/common/temp_dir.h"

using namespace phxGuiBinding;
using namespace phxGuiEngine;

namespace {

// A control that is also a particle layer; Play records each delay it gets, so a test can see
// whether the binding's Play reached it and with what delay.
class ParticleLayer : public TPHXControl, public IPHXLayerParticle {
  PHX_GUI_CLASS(ParticleLayer, TPHXControl)

 public:
  using TPHXControl::TPHXControl;
  void Play(float ADelay) override { played.push_back(ADelay); }
  std::vector<float> played;
};

// A container of its own class, so Top can hold Child and the load test can register a class the
// saved project needs.
class Box : public TPHXContainer {
  PHX_GUI_CLASS(Box, TPHXContainer)

 public:
  using TPHXContainer::TPHXContainer;
};

// An engine whose root holds Top (a box with a child Child) and the particle layer Fx, both
// published as globals; script errors are kept.
struct Scripted {
  // Top and Fx hang from the root and Child from Top, giving scripts a parent chain below the
  // root; all three are named before Init.
  Scripted() {
    top = NewControl<Box>(&engine, engine.GetRoot());
    top->SetName("Top");
    child = NewControl<Box>(&engine, top);
    child->SetName("Child");
    fx = NewControl<ParticleLayer>(&engine, engine.GetRoot());
    fx->SetName("Fx");
    engine.Init(false);
    // The handler only stores the message; Run clears it first, so an empty result means the chunk
    // raised nothing.
    engine.GetScript()->SetOnError([this](phxScripting::TPHXScript&, const std::string& e) { error = e; });
  }
  // Runs a chunk; the error text, empty when it ran.
  std::string Run(const std::string& chunk) {
    error.clear();
    engine.GetScript()->RunString(chunk);
    return error;
  }
  // The expression is returned by a global __value run as an event with no control; the result
  // arrives as an int32_t, which is why callers turn booleans into numbers with "and 1 or 0".
  int32_t Value(const std::string& expression) {
    Run("function __value() return " + expression + " end");
    return engine.ExecuteEvent(nullptr, "__value");
  }
  bool Contains(const std::string& text) { return error.find(text) != std::string::npos; }
  lua_State* L() { return engine.GetScript()->GetLuaState(); }

  TPHXGuiEngine engine;
  Box* top;
  Box* child;
  ParticleLayer* fx;
  std::string error;
};

}  // namespace

TEST(PhxGuiBinding_Control, ParentChildrenMethodsAndProperties) {
  Scripted s;
  // The root's Name reads as its class name, and the root's own Parent is nil.
  EXPECT_EQ(s.Value("Top.Parent.Name == 'TPHXContainer' and 1 or 0"), 1);
  EXPECT_EQ(s.Value("Top.Parent.Parent == nil and 1 or 0"), 1);
  EXPECT_EQ(s.Value("Top.Child.Parent.Name == 'Top' and 1 or 0"), 1);
  // Each read builds a new table for the same control, so two reads compare unequal; the lowercase
  // name still finds Child.
  EXPECT_EQ(s.Value("Top.child ~= Top.child and 1 or 0"), 1);  // a fresh table each time

  // A function goes into the table itself; other values become properties.
  EXPECT_EQ(s.Run("c = Top.Child c.Hello = function() return 5 end"), "");
  EXPECT_EQ(s.Value("c.Hello()"), 5);
  // Hello lives only in the table kept in c; a fresh table has no such field, so the read falls to
  // the property lookup and raises.
  EXPECT_NE(s.Run("x = Top.Child.Hello"), "");
  EXPECT_TRUE(s.Contains("is not scriptable."));
  EXPECT_EQ(s.Run("Top.Left = 12 Top.visible = false"), "");
  EXPECT_FLOAT_EQ(s.top->GetLeft(), 12);
  EXPECT_FALSE(s.top->GetVisible());
  EXPECT_EQ(s.Run("Top:Show()"), "");
  EXPECT_TRUE(s.top->GetVisible());
  EXPECT_EQ(s.Run("Top:Hide() Top.Child:Focus()"), "");
  EXPECT_FALSE(s.top->GetVisible());
  EXPECT_EQ(s.engine.GetFocused(), s.child);
  EXPECT_EQ(s.Value("TPHXGuiEngine:Focused().Name == 'Child' and 1 or 0"), 1);

  // Play runs only on particle layers; the method is in every table.
  EXPECT_EQ(s.Run("Top:Play() Fx:Play()"), "");
  // Top's Play does nothing; Fx's Play, called with no delay, records 0.
  EXPECT_EQ(s.fx->played, std::vector<float>{0});
  EXPECT_EQ(s.Value("Top.Play ~= nil and 1 or 0"), 1);

  // A malformed table at index 1.
  EXPECT_NE(s.Run("local show = Top.Show show(5)"), "");
  // Show is called with the number 5 where its table should be.
  EXPECT_TRUE(s.Contains("Malformed meta table for TLuaControl."));
  EXPECT_NE(s.Run("Top:FadeIn()"), "");  // the duration is required
}

TEST(PhxGuiBinding_Control, AnimationsReachTheAnimator) {
  Scripted s;
  EXPECT_EQ(s.Run("Top:FadeIn(1)"), "");
  s.top->Update(0.5f);
  EXPECT_FLOAT_EQ(s.top->GetAlpha(), 0.5f);
  EXPECT_EQ(s.Run("Top:FadeIn(1)"), "");  // the same target: not restarted
  s.top->Update(0.25f);
  EXPECT_FLOAT_EQ(s.top->GetAlpha(), 0.75f);
  EXPECT_EQ(s.Run("Top:FadeOut(1)"), "");  // another target replaces it
  s.top->Update(0.25f);
  EXPECT_FLOAT_EQ(s.top->GetAlpha(), 0.75f);

  EXPECT_EQ(s.Run("Top:AnimateRotation(10, 20)"), "");
  s.top->Update(0.01f);
  EXPECT_FLOAT_EQ(s.top->GetRotation(), 20);
  // Halfway through one second, the position is halfway from (0, 0) to (100, 50): left 50, top 25.
  EXPECT_EQ(s.Run("Top:AnimatePosition(0, 0, 100, 50, 0, 1)"), "");
  s.top->Update(0.5f);
  EXPECT_FLOAT_EQ(s.top->GetLeft(), 50);
  EXPECT_FLOAT_EQ(s.top->GetTop(), 25);
  // Scale 1 to 3 over one second reads 2 at half a second.
  EXPECT_EQ(s.Run("Top:AnimateScale(1, 3, 0, 1)"), "");
  s.top->Update(0.5f);
  EXPECT_FLOAT_EQ(s.top->GetScale(), 2);
}

TEST(PhxGuiBinding_Objects, FontsPicturesAndTheEngine) {
  Scripted s;
  TPHXGuiFont font(s.top);
  font.SetColor1(0xFF102030);
  TPHXGuiPicture picture(&s.engine);
  picture.SetImageName("cursor");
  const phxScripting::TLuaApi& lua = phxScripting::Lua();
  Lua_PushFont(s.L(), &font);
  lua.setGlobal(s.L(), "F");
  Lua_PushImage(s.L(), &picture);
  lua.setGlobal(s.L(), "P");

  // Color1 0xFF102030 has its top bit set, so as a signed 32-bit value it is negative in Lua;
  // writing it to Color2 restores the same unsigned pattern.
  EXPECT_EQ(s.Value("F.Color1 < 0 and 1 or 0"), 1);
  EXPECT_EQ(s.Run("F.Color2 = F.Color1 F.OffsetX = 1.5 F.name = 'big'"), "");
  EXPECT_EQ(font.GetColor2(), 0xFF102030u);
  EXPECT_FLOAT_EQ(font.GetOffsetX(), 1.5f);
  EXPECT_EQ(font.GetName(), "big");
  EXPECT_NE(s.Run("x = F.Size"), "");
  EXPECT_TRUE(s.Contains("Property \"Font.Size\" is not scriptable."));

  EXPECT_EQ(s.Run("P.Pattern = 'arrow'"), "");
  EXPECT_EQ(picture.GetPattern(), "arrow");
  EXPECT_EQ(s.Value("P.Image == 'cursor' and 1 or 0"), 1);
  EXPECT_NE(s.Run("P.Width = 3"), "");
  EXPECT_TRUE(s.Contains("Property \"Image.Width\" is not scriptable."));

  s.engine.GetProject()->GetCursor()->SetImageName("hand");
  EXPECT_EQ(s.Value("TPHXGuiEngine.Cursor.Image == 'hand' and 1 or 0"), 1);
  EXPECT_EQ(s.Value("TPHXGuiEngine.Modal == nil and 1 or 0"), 1);
  s.engine.SetModal(s.top, true);
  EXPECT_EQ(s.Value("TPHXGuiEngine.modal.Name == 'Top' and 1 or 0"), 1);
  EXPECT_NE(s.Run("TPHXGuiEngine.Hover = 1"), "");
  EXPECT_TRUE(s.Contains("Property \"GuiEngine.Hover\" is not scriptable."));

  // Each kind refuses a table without its object.
  const struct {
    // Each handler is called with an empty table, a name and a value; the table holds no object,
    // so each raises its kind's malformed message, and settop restores the stack after each case.
    lua_CFunction handler;
    const char* message;
  } kinds[] = {{luaFont_meta[0].func, "Malformed meta table for TLuaFont."},
               {luaImage_meta[1].func, "Malformed meta table for TLuaImage."},
               {luaEngine_meta[0].func, "Malformed meta table for TLuaEngine."},
               {luaEngine_method[1].func, "Malformed meta table for TLuaEngine."},
               {luaControl_meta[1].func, "Malformed meta table for TLuaControl."}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.message);
    const int top = lua.lua_gettop(s.L());
    lua.pushCFunction(s.L(), kind.handler);
    lua.newTable(s.L());
    lua.pushText(s.L(), "Name");
    lua.pushText(s.L(), "value");
    ASSERT_NE(lua.lua_pcall(s.L(), 3, 0, 0), 0);
    EXPECT_EQ(lua.toText(s.L(), -1), kind.message);
    lua.lua_settop(s.L(), top);
  }
  // Lua_This gives null for a number and for a plain table; a table pushed for a control gives the
  // control back.
  lua.lua_pushinteger(s.L(), 3);
  EXPECT_EQ(Lua_This(s.L(), -1), nullptr);
  lua.newTable(s.L());
  EXPECT_EQ(Lua_This(s.L(), -1), nullptr);
  Lua_PushControl(s.L(), s.top);
  EXPECT_EQ(Lua_ControlFromTable(s.L(), -1), s.top);
  lua.pop(s.L(), 3);
  // A null object is pushed as nil for each of the three kinds.
  Lua_PushControl(s.L(), nullptr);
  Lua_PushFont(s.L(), nullptr);
  Lua_PushImage(s.L(), nullptr);
  for (int i = -1; i >= -3; --i) EXPECT_EQ(lua.lua_type(s.L(), i), LUA_TNIL);
  lua.pop(s.L(), 3);
}

// The factory is emptied and only Box registered so the load can build the saved controls; the
// final Finalize leaves no registration behind for later tests.
TEST(PhxGuiBinding_Objects, EngineLoadsAProjectBesideTheProgram) {
  testing_support::TempDir dir;
  TPHXControlFactory::Finalize();
  TPHXControlFactory::Add<Box>();
  {
    // The writing engine lives in its own scope, so it is gone before the script loads its file.
    TPHXGuiEngine author;
    NewControl<Box>(&author, author.GetRoot())->SetName("Fresh");
    author.GetProject()->SetScript("function Loaded() loadedFresh = 1 end");
    author.GetProject()->SaveToFile(dir.file("next.phxgui"), false);
  }
  // The name is taken from the program's folder: climb to the root, then down to the file.
  std::string climb;
  const std::string program = platform::ProgramFolder();
  // One "../" per slash after the first character; for a folder written as /a/b/ that gives
  // ../../, and the file's path without its leading slash follows.
  for (char c : program.substr(1)) {
    if (c == '/') climb += "../";
  }
  const std::string relative = climb + dir.file("next.phxgui").substr(1);

  Scripted s;
  // A failed load leaves the current project in place, so Top is still found.
  EXPECT_NE(s.Run("TPHXGuiEngine:Load('no/such/file.phxgui')"), "");
  EXPECT_TRUE(s.Contains("Lua_EngineLoad: Could not find file"));
  EXPECT_EQ(s.engine.ComponentByName("Top"), s.top);
  // The argument evaluates to false, not a string, so the load raises.
  EXPECT_NE(s.Run("TPHXGuiEngine:Load(3 == nil)"), "");  // not a string

  // Loading replaces the root's children, runs the new project's script so that Loaded sets
  // loadedFresh, and publishes Fresh as a global.
  EXPECT_EQ(s.Run("TPHXGuiEngine:Load('" + relative + "')"), "");
  EXPECT_NE(s.engine.GetRoot()->GetControls()->Find("Fresh"), nullptr);
  EXPECT_EQ(s.engine.GetRoot()->GetControls()->Find("Top"), nullptr);
  EXPECT_EQ(s.Value("loadedFresh"), 1);
  EXPECT_EQ(s.Value("Fresh.Name == 'Fresh' and 1 or 0"), 1);
  TPHXControlFactory::Finalize();
}

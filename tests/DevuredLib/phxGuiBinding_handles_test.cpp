// Scripts' tables of the GUI's objects know their kind and whether their object still lives: a
// table handed to a function of another kind, or kept past the load that freed its control, makes
// a Lua error naming the function instead of reaching the wrong or freed object.
#include <gtest/gtest.h>

#include <string>

#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxGuiProject.h"
#include "tests/common/temp_dir.h"
#include "tools/lib/gui_project_writer.h"

using namespace phxGuiEngine;
using phxGuiControls::TPHXButton;
using phxGuiControls::TPHXLabel;

namespace {

// An engine over "first.phxgui" (Button1 and Label1) that can load "second.phxgui" (Button2 only)
// as a script's Load does; both projects are made by the project writer. Script errors are kept.
class Handles : public ::testing::Test {
 protected:
  Handles() {
    TPHXControlFactory::Add<TPHXButton>();
    TPHXControlFactory::Add<TPHXLabel>();
    {
      tools::GuiProjectWriter first;
      first.Add<TPHXButton>("Button1", {0, 0, 100, 40});
      first.Add("TPHXLabel", "Label1", {0, 50, 100, 40}).Set("Caption", "Hello");
      first.Script("function Keep() kept = Button1 keptFont = Label1.Font end");
      first.Save(dir.file("first.phxgui"));
    }
    {
      tools::GuiProjectWriter second;
      second.Add<TPHXButton>("Button2", {0, 0, 100, 40});
      second.Save(dir.file("second.phxgui"));
    }
    Load("first.phxgui");
  }
  ~Handles() override { TPHXControlFactory::Finalize(); }

  void Load(const std::string& Name) {
    engine.GetProject()->LoadFromFile(dir.file(Name), true, false);
    engine.Init(true);
    engine.GetScript()->SetOnError([this](phxScripting::TPHXScript&, const std::string& e) { error = e; });
  }
  // Runs a chunk; the error text, empty when it ran.
  std::string Run(const std::string& Chunk) {
    error.clear();
    engine.GetScript()->RunString(Chunk);
    return error;
  }
  // The error a chunk ends with, from the name of the function that raised it on.
  std::string ErrorOf(const std::string& Chunk) {
    const std::string text = Run(Chunk);
    const size_t start = text.find("Lua_");
    return start == std::string::npos ? text : text.substr(start);
  }

  testing_support::TempDir dir;
  TPHXGuiEngine engine;
  std::string error;
};

TEST_F(Handles, ATableOfAnotherKindIsRefusedByName) {
  auto* label = dynamic_cast<TPHXLabel*>(engine.ComponentByName("Label1"));
  ASSERT_NE(label, nullptr);
  const struct {
    const char* chunk;
    const char* error;
  } cases[] = {
      {"Button1.Show(Label1.Font)", "Lua_ControlShow: a TLuaControl expected, got a TLuaFont."},
      {"Button1.Hide(TPHXGuiEngine)", "Lua_ControlHide: a TLuaControl expected, got a TLuaEngine."},
      {"Button1.FadeIn(TPHXGuiEngine.Cursor, 1)",
       "Lua_ControlFadeIn: a TLuaControl expected, got a TLuaImage."},
      {"TPHXGuiEngine.Focused(Button1)", "Lua_EngineFocused: a TLuaEngine expected, got a TLuaControl."},
      {"TPHXGuiEngine.Load(Label1, 'x')", "Lua_EngineLoad: a TLuaEngine expected, got a TLuaControl."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chunk);
    EXPECT_EQ(ErrorOf(c.chunk), c.error);
  }
  EXPECT_TRUE(label->GetVisible());
  EXPECT_EQ(label->GetFont().GetName(), "");
  // The right kinds still work.
  EXPECT_EQ(Run("Button1.Hide(Button1) Button1:Show() Label1.Font.Color1 = 5"), "");
  EXPECT_EQ(label->GetFont().GetColor1(), 5u);
}

TEST_F(Handles, TablesKeptPastALoadAreGone) {
  ASSERT_EQ(Run("Keep()"), "");
  Load("second.phxgui");
  ASSERT_NE(engine.ComponentByName("Button2"), nullptr);
  const struct {
    const char* chunk;
    const char* error;
  } cases[] = {
      // a kept table of a control the load freed
      {"kept:Show()", "Lua_ControlShow: the object of this TLuaControl no longer exists."},
      {"kept.Caption = 'x'", "Lua_ControlSetProperty: the object of this TLuaControl no longer exists."},
      // a global of a control the new project lacks
      {"x = Label1.Caption", "Lua_ControlGetProperty: the object of this TLuaControl no longer exists."},
      {"Label1:AnimateAlpha(0, 1, 0, 1)",
       "Lua_ControlAnimateAlpha: the object of this TLuaControl no longer exists."},
      // the font setting of a freed control
      {"x = keptFont.Name", "Lua_FontGetProperty: the object of this TLuaFont no longer exists."},
      // a gone table of another kind is refused for its kind first
      {"Button2.Show(keptFont)", "Lua_ControlShow: a TLuaControl expected, got a TLuaFont."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chunk);
    EXPECT_EQ(ErrorOf(c.chunk), c.error);
  }
  // The new project's controls and the engine answer as before.
  EXPECT_EQ(Run("Button2:Hide() f = TPHXGuiEngine:Focused()"), "");
  EXPECT_FALSE(engine.ComponentByName("Button2")->GetVisible());
}

}  // namespace

// The standard controls inside a whole engine: actions, hover and drag state, key events with
// their modifiers, and the font and picture objects scripts see.
#include <gtest/gtest.h>

#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxScripting.h"
#include "engine/zgl_window.h"
#include "platform/folders.h"
#include "tests/DevuredLib/engine_link_hooks.h"
#include "tests/DevuredLib/phxGuiControls_fixture.h"
#include "tests/common/temp_dir.h"
#include "tools/lib/gui_project_writer.h"

using namespace phxguicontrols_fixture;

// A button runs the action of its name in the project loaded now: the file's own action (read
// after its controls), and after another load that project's action, never one freed with the
// project before.
TEST(PhxGuiControls_Engine, ButtonRunsTheActionOfItsNameInTheProjectLoadedNow) {
  testing_support::TempDir dir;
  TPHXControlFactory::Add<TPHXButton>();
  for (int tag : {1, 2}) {
    tools::GuiProjectWriter gui;
    gui.Add<TPHXButton>("btGo", {0, 0, 50, 50}).SetActionName("Go");
    gui.Action("Go", "btGo.Tag = " + std::to_string(tag));
    gui.Save(dir.file(std::to_string(tag) + ".phxgui"));
  }
  TPHXGuiEngine engine;
  for (int tag : {1, 2}) {
    engine.GetProject()->LoadFromFile(dir.file(std::to_string(tag) + ".phxgui"), true, false);
    engine.Init(true);
    auto* button = dynamic_cast<TPHXButton*>(engine.ComponentByName("btGo"));
    ASSERT_NE(button, nullptr);
    button->Update(1);
    button->mouseReleased(Mouse(3, 3));
    EXPECT_EQ(button->GetTag(), tag);
  }
  TPHXControlFactory::Finalize();
}

// An engine without image or font lists reads a project's windows and names what they are drawn
// with, each once: the pictures with the pieces cut from them (none for a picture drawn whole) and
// the fonts of their texts, also where the same is named again.
TEST(PhxGuiControls_Engine, AProjectReadNamesThePicturesAndFontsItsWindowsAreDrawnWith) {
  testing_support::TempDir dir;
  TPHXControlFactory::Add<TPHXPicture>();
  TPHXControlFactory::Add<TPHXLabel>();
  {
    tools::GuiProjectWriter gui;
    const auto picture = [&](const char* Name, const char* Image, const char* Piece) {
      auto& added = gui.Add<TPHXPicture>(Name, {0, 0, 50, 50});
      added.GetImage().SetImageName(Image);
      added.GetImage().SetPatternName(Piece);
    };
    picture("panel", "menu", "panel_menu");
    picture("back", "map", "");
    picture("again", "menu", "panel_menu");
    picture("title", "menu", "title");
    for (const char* font : {"quorin_title", "quorin_text", "quorin_title"})
      gui.Add<TPHXLabel>(std::string("lb") + font, {0, 0, 50, 20}).GetFont().SetName(font);
    gui.Save(dir.file("window.phxgui"));
  }
  TPHXGuiEngine engine;
  engine.GetProject()->LoadFromFile(dir.file("window.phxgui"), true, false);
  using Named = TPHXGuiEngine::TNamedPicture;
  EXPECT_EQ(engine.GetNamedPictures(),
            (std::vector<Named>{{"menu", "panel_menu"}, {"map", ""}, {"menu", "title"}}));
  EXPECT_EQ(engine.GetNamedFonts(), (std::vector<std::string>{"quorin_title", "quorin_text"}));
  TPHXControlFactory::Finalize();
}

TEST(PhxGuiControls_Engine, ButtonActionsByName) {
  RecordingEngine engine;
  phxGuiProject::TPHXAction* go = engine.GetActions()->Add();
  go->SetName("Go");
  TPHXButton* b = NewControl<TPHXButton>(&engine, engine.GetRoot());
  b->SetActionName("go");
  EXPECT_EQ(b->GetAction(), go);
  b->SetActionName("");  // no name, no action
  EXPECT_EQ(b->GetAction(), nullptr);
  b->SetActionName("Missing");
  EXPECT_EQ(b->GetAction(), nullptr);
  b->SetAction(go);
  EXPECT_EQ(b->GetActionName(), "Go");
  b->SetOnClick("Clicked");
  b->Update(1);
  b->mouseReleased(Mouse(3, 3));  // runs the event, then the action (an empty script)
  EXPECT_EQ(engine.events, (std::vector<std::string>{"Button1:Clicked"}));
  b->SetAction(nullptr);
  EXPECT_EQ(b->GetActionName(), "");

  TPHXActionBar* bar = NewControl<TPHXActionBar>(&engine, engine.GetRoot());
  TPHXActionButton* slot = bar->AddButton();
  slot->SetAction(go);
  EXPECT_EQ(slot->GetActionName(), "Go");
  std::vector<int> drawn;
  engine_link_hooks::EngineLinkHooks link;
  link.Picture = [&](phxImage::TPHXImage*, int32_t, float x, float y, uint8_t, float, float) {
    drawn.push_back(int(x) * 1000 + int(y));
  };
  bar->Render(engine.GetRenderer());
  // The icon has no image: nothing is drawn, and nothing fails.
  EXPECT_TRUE(drawn.empty());
}

TEST(PhxGuiControls_Engine, SceneSelectionClearsAButtonsHover) {
  RecordingEngine engine;
  FakeScene* scene = NewControl<FakeScene>(&engine, engine.GetRoot());
  TPHXButton* b = NewControl<TPHXButton>(&engine, scene);
  engine.SetHover(b);
  ASSERT_EQ(engine.GetHover(), b);
  b->Update(0.1f);
  EXPECT_EQ(engine.GetHover(), b);
  TPHXLabel* thing = NewControl<TPHXLabel>(&engine, scene);
  scene->selected = thing;
  b->Update(0.1f);
  EXPECT_EQ(engine.GetHover(), nullptr);
}

TEST(PhxGuiControls_Engine, SliderDropsTheEnginesDragWhenTheButtonIsUp) {
  zgl::wnd_SetBackend(nullptr);  // a fresh headless window: no button held
  RecordingEngine engine;
  TPHXSlider* s = NewControl<TPHXSlider>(&engine, engine.GetRoot());
  engine.SetDragged(s);
  s->mouseDragged(Mouse(10, 5));
  EXPECT_EQ(engine.GetDragged(), nullptr);
}

TEST(PhxGuiControls_Engine, KeyEventsReachControlsWithTheirModifiers) {
  RecordingEngine engine;
  TPHXKeyBinder* k = NewControl<TPHXKeyBinder>(&engine, engine.GetRoot());
  engine.SetFocused(k);
  phxEvents::TPHXEvent e{};
  e.Event = phxEvents::PHX_KEY_PRESSED;
  e.Shift = phxEvents::ssShift;
  e.Keyboard.Key = 30;
  engine.HandleEvent(e);
  EXPECT_EQ(k->GetShortCut(), 0x81E);
}

TEST(PhxGuiControls_Engine, FontAndImageReachScriptsAsObjects) {
  phxScripting::TPHXScript script("x");
  lua_State* L = script.GetLuaState();
  const phxScripting::TLuaApi& lua = phxScripting::Lua();
  RecordingEngine engine;
  std::vector<std::unique_ptr<TPHXControl>> controls;
  controls.emplace_back(NewControl<TPHXLabel>(&engine, nullptr));
  controls.emplace_back(NewControl<TPHXButton>(&engine, nullptr));
  controls.emplace_back(NewControl<TPHXCheckbox>(&engine, nullptr));
  controls.emplace_back(NewControl<TPHXEdit>(&engine, nullptr));
  controls.emplace_back(NewControl<TPHXComboBox>(&engine, nullptr));
  controls.emplace_back(NewControl<TPHXListBox>(&engine, nullptr));
  for (auto& c : controls) {
    phxScripting::TPHXScriptProperty prop(L);
    prop.SetName("font");
    c->PushProperty(prop);
    EXPECT_EQ(prop.StackDelta(false), 1) << c->GetClassName();
    EXPECT_EQ(lua.lua_type(L, -1), LUA_TTABLE) << c->GetClassName();
    lua.pop(L, 1);
    prop.SetLuaIndex(-1);
    lua.lua_pushnumber(L, 1);
    EXPECT_THROW(c->ReadProperty(prop), platform::Exception) << c->GetClassName();  // read-only
    lua.pop(L, 1);
  }
  std::unique_ptr<TPHXPicture> p(NewControl<TPHXPicture>(&engine, nullptr));
  phxScripting::TPHXScriptProperty prop(L);
  prop.SetName("IMAGE");
  p->PushProperty(prop);
  EXPECT_EQ(lua.lua_type(L, -1), LUA_TTABLE);
  lua.pop(L, 1);
}

// A button whose click loads another project: the load happens at once (the script lines after it
// see the new tree), while the old tree, the clicked button included, is freed only after the
// click's handler has returned.
TEST(PhxGuiControls_Engine, LoadingInsideAClickFreesTheOldTreeAfterTheHandler) {
  testing_support::TempDir dir;
  TPHXControlFactory::Add<TPHXButton>();
  {
    tools::GuiProjectWriter next;
    next.Add<TPHXButton>("btNext", {0, 0, 50, 50});
    next.Save(dir.file("next.phxgui"));
  }
  // The engine's Load takes names from the program's folder: climb to the root, then down.
  std::string climb;
  for (char c : platform::ProgramFolder().substr(1)) {
    if (c == '/') climb += "../";
  }
  {
    tools::GuiProjectWriter first;
    first.Add<TPHXButton>("btGo", {0, 0, 100, 100}).SetOnClick("Go");
    first.Script("function Go(sender) TPHXGuiEngine:Load('" + climb + dir.file("next.phxgui").substr(1) +
                 "') seen = (btNext ~= nil) and 1 or 0 end");
    first.Save(dir.file("first.phxgui"));
  }
  TPHXGuiEngine engine;
  engine.GetProject()->LoadFromFile(dir.file("first.phxgui"), true, false);
  engine.Init(true);
  engine.Update(1);  // the button takes clicks 0.2 s after it was made
  engine.SetMousePos({10, 10});
  phxEvents::TPHXEvent click{};
  click.Event = phxEvents::PHX_MOUSE_PRESSED;
  click.Mouse = Mouse(10, 10);
  engine.HandleEvent(click);
  click.Event = phxEvents::PHX_MOUSE_RELEASED;
  engine.HandleEvent(click);
  EXPECT_EQ(engine.GetErrorMessage().find("Script error"), std::string::npos) << engine.GetErrorMessage();
  EXPECT_NE(engine.GetRoot()->GetControls()->Find("btNext"), nullptr);
  EXPECT_EQ(engine.GetRoot()->GetControls()->Find("btGo"), nullptr);
  EXPECT_EQ(engine.GetRoot()->GetControls()->GetCount(), 1);
  lua_State* L = engine.GetScript()->GetLuaState();
  phxScripting::Lua().getGlobal(L, "seen");
  EXPECT_EQ(phxScripting::Lua().lua_tointeger(L, -1), 1) << "the lines after Load see the new tree";
  phxScripting::Lua().pop(L, 1);
  TPHXControlFactory::Finalize();
}

// The standard controls inside a whole engine: actions, hover and drag state, key events with
// their modifiers, and the font and picture objects scripts see.
#include <gtest/gtest.h>

#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxScripting.h"
#include "engine/zgl_window.h"
#include "tests/DevuredLib/phxGuiControls_fixture.h"

using namespace phxguicontrols_fixture;

namespace {

class FakeScene : public TPHXContainer, public IPHXGameContainer {
  PHX_GUI_CLASS(FakeScene, TPHXContainer)

 public:
  using TPHXContainer::TPHXContainer;
  TPHXControl* GetObjectSelected() const override { return selected; }
  TPHXControl* selected = nullptr;
};

}  // namespace

TEST(PhxGuiControls_Engine, ButtonActionsByName) {
  RecordingEngine engine;
  phxGuiProject::TPHXAction* go = engine.GetActions()->Add();
  go->SetName("Go");
  TPHXButton* b = NewControl<TPHXButton>(&engine, engine.GetRoot());
  b->SetActionName("go");
  EXPECT_EQ(b->GetAction(), go);
  b->SetActionName("");  // keeps the action
  EXPECT_EQ(b->GetAction(), go);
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
  TPHXGuiPrimitives saved = GuiPrimitives();
  GuiPrimitives().DrawImage = [&](phxImage::TPHXImage*, int32_t, float x, float y, uint8_t, float, float) {
    drawn.push_back(int(x) * 1000 + int(y));
  };
  bar->Render(engine.GetRenderer());
  GuiPrimitives() = saved;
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

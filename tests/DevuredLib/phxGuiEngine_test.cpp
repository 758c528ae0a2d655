#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxGuiEngine.h"
#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxImage.h"
#include "engine/zgl_keyboard.h"
#include "platform/exception.h"
#include "platform/png_writer.h"
#include "tests/common/temp_dir.h"
#include "tests/engine/log_capture.h"

using namespace phxGuiEngine;
using phxEvents::TPHXEvent;
using phxEvents::TPHXKeyboardEvent;
using phxEvents::TPHXMouseEvent;

namespace {

// Records the mouse and key calls it receives; throws on a press when asked.
class Probe : public TPHXControl {
  PHX_GUI_CLASS(Probe, TPHXControl)

 public:
  using TPHXControl::TPHXControl;
  // Logs before calling the base handler so the base press behaviour still runs; the modal test
  // relies on it toggling csDown. When ThrowOnPress is set it throws before logging, so a refused
  // press leaves no "press" entry.
  void mousePressed(const TPHXMouseEvent& E) override {
    if (ThrowOnPress) throw platform::Exception("refused");
    log.push_back("press");
    TPHXControl::mousePressed(E);
  }
  void mouseReleased(const TPHXMouseEvent&) override { log.push_back("release"); }
  void mouseEntered(const TPHXMouseEvent&) override { log.push_back("enter"); }
  void mouseExited(const TPHXMouseEvent&) override { log.push_back("exit"); }
  // Records which control the release landed on; a plain click on a probe reports itself, as in
  // "dropped on Inside".
  void controlDropped(const TPHXMouseEvent&, TPHXControl* On) override {
    log.push_back("dropped on " + (On ? On->GetName() : std::string("none")));
  }
  void keyPressed(const TPHXKeyboardEvent&) override { log.push_back("key"); }
  // Set by a test to make the next press throw, so the engine's catch path can be checked.
  bool ThrowOnPress = false;
  // Every callback appends here in arrival order; tests clear it between steps and compare whole
  // sequences.
  std::vector<std::string> log;
};

class Box : public TPHXContainer {
  PHX_GUI_CLASS(Box, TPHXContainer)

 public:
  using TPHXContainer::TPHXContainer;
};

using DefaultButton = phxGuiControls::TPHXButton;

using Edit = phxGuiControls::TPHXEdit;

// Stand-ins for the scene classes the accept rule knows.
class GameDialog : public TPHXContainer, public IPHXGameDialog {
  PHX_GUI_CLASS(GameDialog, TPHXContainer)

 public:
  using TPHXContainer::TPHXContainer;
  // GetGameDialog picks the last dialog in the list whose GetModal is true; clearing Modal makes a
  // dialog count as open but not modal.
  bool GetModal() const override { return Modal; }
  bool Modal = true;
};
class InventoryObject : public Probe, public IPHXInventoryObject {
 public:
  using Probe::Probe;
};
class ButtonFont : public phxGuiControls::TPHXButton, public IPHXButtonFont {
 public:
  using TPHXButton::TPHXButton;
  // When this returns false, Accepts refuses the button even with no modal window open, as checked
  // after the case table.
  bool GetFocusableWithGameDialog() const override { return Focusable; }
  bool Focusable = true;
};
class GameContainer : public TPHXContainer, public IPHXGameContainer {
  PHX_GUI_CLASS(GameContainer, TPHXContainer)

 public:
  using TPHXContainer::TPHXContainer;
  // While this is non-null, SetHover keeps the hover on the selection rather than moving it to a
  // button.
  TPHXControl* GetObjectSelected() const override { return Selected; }
  TPHXControl* Selected = nullptr;
};

template <class T>
T* Place(TPHXGuiEngine& E, TPHXContainer* Parent, const std::string& Name, float X, float Y, float W = 50,
         float H = 50) {
  // A null Parent gives a control outside the tree, as the popup test does; the caller then
  // deletes it itself.
  T* c = NewControl<T>(&E, Parent);
  c->SetName(Name);
  c->SetLeft(X);
  c->SetTop(Y);
  c->SetWidth(W);
  c->SetHeight(H);
  return c;
}

TPHXEvent Mouse(phxEvents::TPHXEventType Kind) {
  // Zero-initialised so only the type is set; the engine takes the position from SetMousePos, not
  // from the event.
  TPHXEvent e{};
  e.Event = Kind;
  return e;
}

// The move comes first so the control under the cursor is hovered, and gets "enter", before the
// press and release reach it.
void Click(TPHXGuiEngine& E, float X, float Y) {
  E.SetMousePos({X, Y});
  E.HandleEvent(Mouse(phxEvents::PHX_MOUSE_MOVED));
  E.HandleEvent(Mouse(phxEvents::PHX_MOUSE_PRESSED));
  E.HandleEvent(Mouse(phxEvents::PHX_MOUSE_RELEASED));
}

// A value the script computes, through an event function returning it.
int32_t ScriptValue(TPHXGuiEngine& E, const std::string& Expression) {
  // Wraps the expression in a function because ExecuteEvent returns an integer; a non-number
  // result comes back as 0, so booleans are written as "cond and 1 or 0".
  E.ExecuteScript("function __value() return " + Expression + " end");
  return E.ExecuteEvent(nullptr, "__value");
}

}  // namespace

TEST(PhxGuiEngine_Input, ModalWindowTakesTheClicksInsideIt) {
  TPHXGuiEngine engine;
  TPHXContainer* root = engine.GetRoot();
  Probe* outside = Place<Probe>(engine, root, "Outside", 0, 0);
  Box* dialog = Place<Box>(engine, root, "Dialog", 100, 100, 200, 200);
  Probe* inside = Place<Probe>(engine, dialog, "Inside", 10, 10);
  Click(engine, 10, 10);
  // With no modal window, a click at (10,10) lands on Outside and focuses it.
  EXPECT_EQ(engine.GetFocused(), outside);
  engine.SetModal(dialog, true);
  // Making Dialog modal drops focus and hover that lie outside it; Outside was focused and hovered
  // by the first click.
  EXPECT_EQ(engine.GetFocused(), nullptr);  // not inside the new modal window
  EXPECT_EQ(engine.GetHover(), nullptr);
  outside->log.clear();
  // The same click outside the modal window reaches nothing and leaves focus empty.
  Click(engine, 10, 10);
  EXPECT_TRUE(outside->log.empty());
  EXPECT_EQ(engine.GetFocused(), nullptr);
  // Dialog sits at (100,100) and Inside at (10,10) within it, covering 110..160, so (120,120) hits
  // Inside.
  Click(engine, 120, 120);
  EXPECT_EQ(inside->log, (std::vector<std::string>{"enter", "press", "release", "dropped on Inside"}));
  EXPECT_EQ(engine.GetFocused(), inside);
  EXPECT_TRUE(inside->GetControlStates() & csFocused);
  EXPECT_TRUE(inside->GetControlStates() & csDown);  // toggled by the press
  // After the release the engine holds no pressed or dragged control, and the control's own
  // pressed flag is cleared too.
  EXPECT_EQ(engine.GetPressed(), nullptr);
  EXPECT_EQ(engine.GetDragged(), nullptr);
  EXPECT_FALSE(inside->GetControlStates() & csPressed);
}

TEST(PhxGuiEngine_Input, GameDialogsDecideWhoIsAccepted) {
  TPHXGuiEngine engine;
  TPHXContainer* root = engine.GetRoot();
  Probe* plain = Place<Probe>(engine, root, "Plain", 0, 0);
  auto* inventory = Place<InventoryObject>(engine, root, "Bag", 0, 0);
  auto* fontButton = Place<ButtonFont>(engine, root, "Font", 0, 0);
  auto* dialog = Place<GameDialog>(engine, root, "Dialog", 100, 100);
  Probe* inDialog = Place<Probe>(engine, dialog, "InDialog", 0, 0);
  auto* otherDialog = Place<GameDialog>(engine, root, "Other", 300, 300);
  otherDialog->Modal = false;
  Probe* inOther = Place<Probe>(engine, otherDialog, "InOther", 0, 0);
  Box* modal = Place<Box>(engine, root, "Modal", 500, 500);
  Probe* inModal = Place<Probe>(engine, modal, "InModal", 0, 0);

  // With no game dialog listed, any visible control is accepted.
  EXPECT_TRUE(engine.Accepts(plain));  // nothing open
  // Dialog is modal and Other is not, so the last modal one is Dialog and a modal game dialog is
  // counted as open.
  engine.GetGamesDialog() = {dialog, otherDialog};
  EXPECT_EQ(engine.GetGameDialog(), dialog);  // the last modal one
  EXPECT_FALSE(engine.NaoTemGameDialogModal());
  struct Case {
    const char* what;
    TPHXControl* control;
    bool withModal, accepted;
  };
  // The rows read as a rule: with a modal game dialog open, only its children, inventory objects,
  // children of other game dialogs and font buttons pass; when a plain modal window is also open,
  // only its children and focusable font buttons pass.
  const Case cases[] = {
      {"outside the game dialog", plain, false, false},
      {"inside the game dialog", inDialog, false, true},
      {"inventory object", inventory, false, true},
      {"child of another game dialog", inOther, false, true},
      {"font button", fontButton, false, true},
      {"font button with a modal window", fontButton, true, true},
      {"inventory object with a modal window", inventory, true, false},
      {"inside the modal window", inModal, true, true},
      {"inside the game dialog with a modal window", inDialog, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The modal window is set or cleared on every row, so each row starts from its own modal
    // state.
    engine.SetModal(modal, c.withModal);
    EXPECT_EQ(engine.Accepts(c.control), c.accepted);
  }
  fontButton->Focusable = false;
  EXPECT_FALSE(engine.Accepts(fontButton));
  plain->SetVisible(false);
  // Game dialogs and the modal window are cleared so the hidden control is refused for its
  // visibility alone.
  engine.GetGamesDialog().clear();
  engine.SetModal(modal, false);
  EXPECT_FALSE(engine.Accepts(plain));  // hidden
  EXPECT_FALSE(engine.Accepts(nullptr));
}

TEST(PhxGuiEngine_Input, LockHoverRefusalAndFailingHandlers) {
  TPHXGuiEngine engine;
  TPHXContainer* root = engine.GetRoot();
  auto* scene = Place<GameContainer>(engine, root, "Scene", 0, 0, 1024, 768);
  auto* button = Place<DefaultButton>(engine, root, "Button", 0, 0);
  Probe* probe = Place<Probe>(engine, root, "Probe", 200, 200);

  // Locks GUI input for 0.5 seconds of update time: after 0.3 s a click is still ignored, and
  // after a further 0.3 s (0.6 s in all) it reaches the probe.
  engine.SetTravaGuiTickCont(0.5f);
  Click(engine, 210, 210);
  EXPECT_TRUE(probe->log.empty());
  engine.Update(0.3f);
  Click(engine, 210, 210);
  EXPECT_TRUE(probe->log.empty());
  engine.Update(0.3f);  // the lock runs out
  Click(engine, 210, 210);
  EXPECT_FALSE(probe->log.empty());

  // The scene container reports a selected object, which blocks the button from taking the hover
  // below.
  scene->Selected = probe;
  engine.SetHover(button);
  // The hover stays on the probe from the earlier clicks, and the probe's hover flag reads false
  // here.
  EXPECT_EQ(engine.GetHover(), probe);  // a button does not take the hover over a selection
  EXPECT_FALSE(probe->GetControlStates() & csHover);
  scene->Selected = nullptr;
  engine.SetHover(button);
  EXPECT_EQ(engine.GetHover(), button);

  probe->ThrowOnPress = true;
  engine.SetMousePos({210, 210});
  // Captures the log before the press so the caught exception's message can be checked.
  testing_support::LogCapture log;
  engine.HandleEvent(Mouse(phxEvents::PHX_MOUSE_PRESSED));
  EXPECT_TRUE(log.Has("GUI event failed: ")) << "what the engine catches reaches the log";
  // After the handler throws, the engine drops hover, focus and pressed, but leaves the probe's
  // csFocused flag from the earlier clicks as it was.
  EXPECT_EQ(engine.GetHover(), nullptr);
  EXPECT_EQ(engine.GetFocused(), nullptr);
  EXPECT_EQ(engine.GetPressed(), nullptr);
  EXPECT_TRUE(probe->GetControlStates() & csFocused);  // the flags stay as they were
}

TEST(PhxGuiEngine_Input, TabCyclesVisibleSiblingsAndKeysReachListeners) {
  TPHXGuiEngine engine;
  Box* window = Place<Box>(engine, engine.GetRoot(), "Window", 0, 0, 500, 500);
  Probe* a = Place<Probe>(engine, window, "A", 0, 0);
  Probe* b = Place<Probe>(engine, window, "B", 0, 60);
  Probe* c = Place<Probe>(engine, window, "C", 0, 120);
  TPHXEvent tab{};
  // Tab acts on the key release; a zeroed press of another key is used later for listeners.
  tab.Event = phxEvents::PHX_KEY_RELEASED;
  tab.Keyboard.Key = phxEvents::VK_TAB;
  engine.SetFocused(c);
  // Tab from the last sibling wraps to the first: C goes to A.
  engine.HandleEvent(tab);
  EXPECT_EQ(engine.GetFocused(), a);
  a->SetVisible(false);
  b->SetVisible(false);
  engine.SetFocused(c);
  // With A and B hidden, C is the only visible sibling, so Tab keeps the focus on it.
  engine.HandleEvent(tab);
  EXPECT_EQ(engine.GetFocused(), c);

  Probe* listener = Place<Probe>(engine, engine.GetRoot(), "Listener", 0, 0);
  engine.GetListeners().push_back(listener);
  engine.GetListeners().push_back(c);  // the focused one hears it once
  TPHXEvent key{};
  key.Event = phxEvents::PHX_KEY_PRESSED;
  // A key press reaches each listener and the focused control, and a control that is both hears it
  // only once.
  engine.HandleEvent(key);
  EXPECT_EQ(listener->log, std::vector<std::string>{"key"});
  EXPECT_EQ(c->log, std::vector<std::string>{"key"});
  engine.GetListeners().clear();

  // Focusing an edit turns on text input in the keyboard layer and loads its text; focusing a
  // probe turns it off again.
  auto* edit = Place<Edit>(engine, window, "Edit", 0, 200);
  edit->SetText("typed");
  engine.SetFocused(edit);
  EXPECT_TRUE(zgl::keysCanText);
  EXPECT_EQ(zgl::key_GetText(), "typed");
  engine.SetFocused(a);
  EXPECT_FALSE(zgl::keysCanText);
}

TEST(PhxGuiEngine_Frame, EnterRunsTheDefaultButtonAndSkipsTheCamera) {
  // Key states are global in zgl, so they are reset before and after to keep other tests clean.
  zgl::key_ResetState();
  TPHXGuiEngine engine;
  Box* window = Place<Box>(engine, engine.GetRoot(), "Window", 0, 0, 500, 500);
  Probe* field = Place<Probe>(engine, window, "Field", 0, 0);
  auto* cancel = Place<DefaultButton>(engine, window, "Cancel", 0, 100);
  cancel->SetOnClick("Cancel");
  auto* ok = Place<DefaultButton>(engine, window, "Ok", 0, 200);
  // Only buttons with EnterButtonExecute run on Enter; Cancel has a click handler but no such
  // flag, so it never runs.
  ok->SetEnterButtonExecute(true);
  ok->SetOnClick("OkClick");
  engine.ExecuteScript("clicks = 0 function OkClick(sender) clicks = clicks + 1 last = sender.Name end");
  engine.SetFocused(field);
  engine.Camera.Zoom = {2, 2};
  // Starts easing the camera back; the first update after it leaves the zoom unchanged.
  engine.ResetaCamera(false);

  // Enter stays held through both updates below, until the reset at the end of the test.
  zgl::keysPress[zgl::K_ENTER] = true;
  // With a plain field focused, Enter runs only the one default button, which passes itself as
  // sender, so clicks becomes 1 and last is 'Ok'.
  engine.Update(0.5f);
  EXPECT_EQ(ScriptValue(engine, "clicks"), 1);
  EXPECT_EQ(ScriptValue(engine, "last == 'Ok' and 1 or 0"), 1);
  EXPECT_FLOAT_EQ(engine.Camera.Zoom.X, 2);  // the camera waits this frame

  // With the window itself focused, every default button inside it runs.
  auto* second = Place<DefaultButton>(engine, window, "Second", 0, 300);
  second->SetEnterButtonExecute(true);
  second->SetOnClick("OkClick");
  // With the window focused, both default buttons run, adding 2 to reach 3.
  engine.SetFocused(window);
  engine.Update(0.5f);
  EXPECT_EQ(ScriptValue(engine, "clicks"), 3);
  // The camera now eases: 2 - 0.5 s = 1.5, the same one-per-second rate as in the next test.
  EXPECT_FLOAT_EQ(engine.Camera.Zoom.X, 1.5f);
  zgl::key_ResetState();
}

TEST(PhxGuiEngine_Frame, CameraEasesBackZoomFirst) {
  TPHXGuiEngine engine;
  engine.Camera.Zoom = {2, 2};
  engine.Camera.X = 100;
  engine.ResetaCamera(false);
  // Four updates of 0.25 s take the zoom from 2 down to 1, while X stays at 100 until the zoom is
  // done.
  for (int i = 0; i < 4; ++i) engine.Update(0.25f);
  EXPECT_FLOAT_EQ(engine.Camera.Zoom.X, 1);
  EXPECT_FLOAT_EQ(engine.Camera.X, 100);
  EXPECT_TRUE(engine.CameraNeedReset);
  // Only once the zoom is back to 1 does the position reset, and then the reset flag clears.
  engine.Update(0.2f);
  EXPECT_FLOAT_EQ(engine.Camera.X, 0);
  EXPECT_FALSE(engine.CameraNeedReset);

  engine.Camera = {};
  engine.Camera.Zoom = {0.5f, 3};
  engine.Camera.Y = -7;
  // Passing true resets at once: zoom on both axes goes to 1 (from 0.5 and 3) and the position
  // goes to 0 with no updates.
  engine.ResetaCamera(true);
  EXPECT_FLOAT_EQ(engine.Camera.Zoom.Y, 1);
  EXPECT_FLOAT_EQ(engine.Camera.Y, 0);
}

TEST(PhxGuiEngine_Frame, DeviceResizeReappliesAnchors) {
  TPHXGuiEngine engine;
  engine.SetViewport({0, 0, 1024, 768});
  Probe* right = Place<Probe>(engine, engine.GetRoot(), "Right", 900, 10, 100, 20);
  right->SetAnchor(anRight | anTop);
  TPHXEvent resized{};
  resized.Event = phxEvents::PHX_DEVICE_RESIZED;
  resized.Device = {800, 600};
  engine.HandleEvent(resized);
  EXPECT_EQ(engine.GetViewport().Width, 800);
  EXPECT_EQ(engine.GetViewport().Height, 600);
  // The right margin is 1024 - (900 + 100) = 24; on an 800 width, left = 800 - 24 - 100 = 676.
  EXPECT_FLOAT_EQ(right->GetLeft(), 676);
}

TEST(PhxGuiEngine_Script, EventsResultsAndErrors) {
  TPHXGuiEngine engine;
  engine.ExecuteScript(
      "function Seven(s) return 7 end "
      "function Text(s) return 'x' end "
      "function Fails(s) return nil + 1 end "
      "function Named(s) return s == nil and 1 or 2 end");
  lua_State* L = engine.GetScript()->GetLuaState();
  // The Lua stack depth is recorded so the test can check that ExecuteEvent leaves nothing pushed,
  // on success or failure.
  const int top = phxScripting::Lua().lua_gettop(L);
  EXPECT_EQ(engine.ExecuteEvent(nullptr, "Seven"), 7);
  // A string result comes back as 0, not as an error.
  EXPECT_EQ(engine.ExecuteEvent(nullptr, "Text"), 0);
  EXPECT_EQ(phxScripting::Lua().lua_gettop(L), top);
  // A missing function returns 0 and sets an error message naming it.
  EXPECT_EQ(engine.ExecuteEvent(nullptr, "Missing"), 0);
  EXPECT_EQ(engine.GetErrorMessage(), "The function Missing not found in the script.");
  // Cleared so the next message seen comes only from the failing call.
  engine.SetErrorMessage("");
  EXPECT_EQ(engine.ExecuteEvent(nullptr, "Fails"), 0);
  // A failing function is reported with the script's own error text, not as missing.
  EXPECT_EQ(engine.GetErrorMessage().rfind("Script error: ", 0), 0u) << engine.GetErrorMessage();
  EXPECT_NE(engine.GetErrorMessage().find("arithmetic"), std::string::npos) << engine.GetErrorMessage();
  // An empty name returns 0.
  EXPECT_EQ(engine.ExecuteEvent(nullptr, ""), 0);
  EXPECT_EQ(engine.ExecuteEvent(nullptr, "Named"), 1);
  Probe* probe = Place<Probe>(engine, engine.GetRoot(), "P", 0, 0);
  // Named returns 1 for a nil sender and 2 once a control is passed, so the sender reaches the
  // script.
  EXPECT_EQ(engine.ExecuteEvent(probe, "Named"), 2);
  EXPECT_EQ(phxScripting::Lua().lua_gettop(L), top);

  engine.ClearScript();
  // ClearScript drops every function defined so far, so Seven no longer exists.
  EXPECT_EQ(engine.ExecuteEvent(nullptr, "Seven"), 0);  // a fresh state
}

TEST(PhxGuiEngine_Script, InitPublishesAndUpdateStartsOnTheFiftiethFrame) {
  testing_support::TempDir dir;
  // Empties the factory and registers only Probe, so the saved tree of one Probe can be loaded
  // back.
  TPHXControlFactory::Finalize();
  TPHXControlFactory::Add<Probe>();
  {
    TPHXGuiEngine author;
    Place<Probe>(author, author.GetRoot(), "Top", 0, 0);
    author.GetProject()->SetScript(
        "frames = 0 function Update(dt) frames = frames + 1 step = dt end "
        "function Loaded(s) loaded = (s == nil) and 1 or 2 end");
    // Saves the tree and the script together into one project file; a second engine saves a script
    // whose Update raises an error.
    author.GetProject()->SaveToFile(dir.file("main.phxgui"), false);
    TPHXGuiEngine other;
    other.GetProject()->SetScript("function Update(dt) error('bad') end");
    other.GetProject()->SaveToFile(dir.file("bad.phxgui"), false);
  }
  TPHXGuiEngine engine;
  engine.SetViewport({0, 0, 640, 480});
  // The second argument marks a main load; the merge further down passes false.
  engine.GetProject()->LoadFromFile(dir.file("main.phxgui"), true, false);
  engine.SetViewport({0, 0, 640, 480});
  // Init runs the script's Loaded with no sender (loaded becomes 1), publishes each control by
  // name as a global, exposes the engine's hover, and sizes the root to the 640 viewport.
  engine.Init(true);
  EXPECT_EQ(ScriptValue(engine, "loaded"), 1);
  EXPECT_EQ(ScriptValue(engine, "Top.Name == 'Top' and 1 or 0"), 1);
  EXPECT_EQ(ScriptValue(engine, "TPHXGuiEngine.Hover == nil and 1 or 0"), 1);
  EXPECT_FLOAT_EQ(engine.GetRoot()->GetWidth(), 640);
  // The script's Update is not called on the first 49 frames; it runs on the 50th with that
  // frame's dt.
  for (int i = 0; i < 49; ++i) engine.Update(0.5f);
  EXPECT_EQ(ScriptValue(engine, "frames"), 0);
  engine.Update(0.5f);
  EXPECT_EQ(ScriptValue(engine, "frames"), 1);
  // ScriptValue returns an integer, so the 0.5 step is read as 0.5 * 10 = 5.
  EXPECT_EQ(ScriptValue(engine, "step * 10"), 5);

  engine.GetProject()->LoadFromFile(dir.file("bad.phxgui"), false, false);  // a merge
  engine.Update(0.5f);
  // The count reaching 2 shows the loaded Update still runs after the merge, not the merged file's
  // failing one.
  EXPECT_EQ(ScriptValue(engine, "frames"), 2);  // the count goes on

  engine.ExecuteScript("function Update(dt) return nil + dt end");
  try {
    // A failing script Update is thrown as a platform::Exception whose text starts with "Script
    // error: " and is also stored as the engine's error message.
    engine.Update(0.5f);
    ADD_FAILURE() << "no exception";
  } catch (const platform::Exception& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Script error: ", 0), 0u);
    EXPECT_NE(std::string(e.what()).find("arithmetic"), std::string::npos);
    EXPECT_EQ(engine.GetErrorMessage(), e.what());
  }
  // Clears the registration made above.
  TPHXControlFactory::Finalize();
}

TEST(PhxGuiEngine_Resources, FoldersImagesAndFonts) {
  testing_support::TempDir dir;
  TPHXGuiEngine engine;
  engine.GetProject()->SetFileName(dir.file("data/gui/main.phxgui"));
  const std::string data = dir.path() + "data/";
  // From data/gui/main.phxgui the parent of the file's folder is data/, which is kept because it
  // is named data.
  EXPECT_EQ(engine.GetParentDirectory(), data);
  EXPECT_EQ(engine.GetDataFolder(), dir.path() + "data/") << "ends in a delimiter, as a stored one does";
  // A stored folder gets a trailing '/' added, and an empty one falls back to the folder derived
  // from the project file.
  engine.SetDataFolder("/somewhere");
  EXPECT_EQ(engine.GetDataFolder(), "/somewhere/");
  engine.SetDataFolder("");
  EXPECT_EQ(engine.GetDataFolder(), dir.path() + "data/");
  // The data folder is a folder named "data" in any letter case, never a name holding it.
  struct Case {
    const char* file;
    const char* parent;
  } cases[] = {{"metadata/gui/main.phxgui", "metadata/data/"},
               {"DATA/gui/main.phxgui", "DATA/"},
               {"Data/menus/gui/main.phxgui", "Data/menus/"},
               {"database/gui/main.phxgui", "database/data/"}};
  for (const Case& c : cases) {
    engine.GetProject()->SetFileName(dir.file(c.file));
    EXPECT_EQ(engine.GetParentDirectory(), dir.path() + c.parent) << c.file;
  }
  engine.GetProject()->SetFileName(dir.file("data/gui/main.phxgui"));
  // A default GUI path is used in place of the file name: the parent of assets/x/ is assets/, plus
  // data/.
  engine.GetProject()->SetGuiDefaultPath(dir.file("assets/x/y"));
  EXPECT_EQ(engine.GetParentDirectory(), dir.path() + "assets/data/");
  // A base directory is returned as it stands, ahead of both; it is cleared afterwards so later
  // lookups use the file name again.
  engine.GetProject()->SetDiretorioBase("/base/");
  EXPECT_EQ(engine.GetParentDirectory(), "/base/");
  engine.GetProject()->SetDiretorioBase("");
  engine.GetProject()->SetGuiDefaultPath("");

  phxImage::TPHXImageList images;
  engine.SetImages(&images);
  // Sets up AutoLoadedImages and LevelImages, which are read below, and is paired with
  // GuiEngineFinalization.
  GuiEngineInitialization();
  const uint8_t pixel[4] = {1, 2, 3, 255};
  dir.write("data/images/backgrounds/sky.png", platform::EncodePngRgba(1, 1, pixel, 4));
  // Found under images/backgrounds in the data folder by a case-insensitive name; a second lookup
  // returns the same image, and the project, AutoLoadedImages and LevelImages each record it once,
  // stored as "sky".
  phxImage::TPHXImage* sky = engine.SelectOrLoadImage("Sky");
  ASSERT_NE(sky, nullptr);
  EXPECT_EQ(engine.SelectOrLoadImage("sky"), sky);
  ASSERT_EQ(engine.GetProject()->ImagesControlLoading->GetCount(), 1);
  EXPECT_EQ(engine.GetProject()->ImagesControlLoading->GetItem(0)->FName, "sky");
  EXPECT_EQ(AutoLoadedImages->Count(), 1);
  EXPECT_EQ(LevelImages->Count(), 1);
  EXPECT_EQ(engine.SelectOrLoadImage("nowhere"), nullptr);
  GuiEngineFinalization();

  phxFont::TPHXFontList fonts;
  fonts.Add("arial8px");
  fonts.Add("big");
  engine.SetFonts(&fonts);
  // The test expects arial8px to give null even though it is in the list, while "big" resolves and
  // an unlisted name gives null.
  EXPECT_EQ(engine.SelectOrLoadFont("arial8px"), nullptr);
  EXPECT_NE(engine.SelectOrLoadFont("big"), nullptr);
  EXPECT_EQ(engine.SelectOrLoadFont("missing"), nullptr);
}

TEST(PhxGuiEngine_Tree, LookupsAlphaVisibilityAndRender) {
  TPHXGuiEngine engine;
  Box* box = Place<Box>(engine, engine.GetRoot(), "Holder", 0, 0);
  Probe* deep = Place<Probe>(engine, box, "Deep", 0, 0);
  // Name lookup searches the whole tree, nested controls included, and ignores letter case.
  EXPECT_EQ(engine.ComponentByName("deep"), deep);
  EXPECT_EQ(engine.ComponentByName("none"), nullptr);
  EXPECT_EQ(engine.ComponentByType("Probe"), deep);
  engine.SetAlpha(0.5f);
  EXPECT_FLOAT_EQ(engine.GetAlpha(), 0.5f);
  engine.SetVisible(false);
  EXPECT_FALSE(engine.GetVisible());
  int grids = 0;
  engine.SetOnRenderGrid([&](TPHXGuiRenderer*, TPHXControl*) { ++grids; });
  engine.Render();
  // While the engine is hidden, nothing renders, so the grid callback never fires.
  EXPECT_EQ(grids, 0);
  engine.SetVisible(true);
  engine.Render();
  // The grid callback fires for the two containers only: the root and the box, not the probe.
  EXPECT_EQ(grids, 2);  // the root and the box

  // Captions follow the engine's locale through the project's languages.
  auto* ok = Place<DefaultButton>(engine, engine.GetRoot(), "Ok", 300, 300);
  ok->SetCaption(u"Ok");
  engine.GetLanguages()->Add("English", "en")->Add("ok", u"Fine");
  // The locale "EN" matches the language code "en", so the caption is looked up and gives "Fine";
  // an empty locale gives the caption as written.
  engine.SetLocale("EN");
  EXPECT_EQ(ok->GetCaptionLocalized(), "Fine");
  engine.SetLocale("");
  EXPECT_EQ(ok->GetCaptionLocalized(), "Ok");

  // A popup is found before the tree.
  Probe* popup = Place<Probe>(engine, nullptr, "Popup", 0, 0);
  engine.GetPopups().push_back(popup);
  engine.SetMousePos({5, 5});
  // Popups are searched before the tree; passing the popup as the last argument skips it, so the
  // search falls through to Deep.
  EXPECT_EQ(engine.ComponentAt(0, 0, nullptr, nullptr), popup);
  EXPECT_EQ(engine.ComponentAt(0, 0, nullptr, popup), deep);
  engine.GetPopups().clear();
  // The popup has no parent, so after taking it out of the list the test deletes it itself.
  delete popup;
}

// A control that goes takes every reference the engine held to it along: hover, focus, pressed,
// dragged, the source control, the modal stack, the game dialogs, popups and listeners; a main
// load that fails half-way leaves no reference to the controls it freed either.
TEST(PhxGuiEngine_Tree, ReferencesToAFreedControlAreCleared) {
  TPHXGuiEngine engine;
  Box* window = Place<Box>(engine, engine.GetRoot(), "Window", 0, 0, 200, 200);
  GameDialog* dialog = Place<GameDialog>(engine, engine.GetRoot(), "Dialog", 0, 0, 50, 50);
  Probe* probe = Place<Probe>(engine, window, "P", 0, 0);
  engine.SetHover(probe);
  engine.SetFocused(probe);
  engine.SetPressed(probe);
  engine.SetDragged(probe);
  engine.SetSourceControl(probe);
  engine.SetModal(window, true);
  engine.GetGamesDialog().push_back(dialog);
  engine.GetPopups().push_back(probe);
  engine.GetListeners().push_back(probe);
  // Deleting the control clears every engine reference to it, including its place in the popup and
  // listener lists.
  delete probe;
  EXPECT_EQ(engine.GetHover(), nullptr);
  EXPECT_EQ(engine.GetFocused(), nullptr);
  EXPECT_EQ(engine.GetPressed(), nullptr);
  EXPECT_EQ(engine.GetDragged(), nullptr);
  EXPECT_EQ(engine.GetSourceControl(), nullptr);
  EXPECT_TRUE(engine.GetPopups().empty());
  EXPECT_TRUE(engine.GetListeners().empty());
  // Deleting the modal window clears the modal slot.
  delete window;
  EXPECT_EQ(engine.GetModal(), nullptr);

  // A main load whose file fails after the tree was cleared: its control class is not registered.
  engine.SetModal(dialog, true);
  TPHXGuiEngine author;
  // Box is never registered with the factory, so loading this file throws partway through.
  Place<Box>(author, author.GetRoot(), "Unregistered", 0, 0, 10, 10);
  phxStreams::TMemoryStream file;
  author.GetProject()->SaveToStream(file);
  file.SetPosition(0);
  // The load fails after clearing the tree; the root ends empty, and the modal slot and
  // game-dialog list no longer point at the freed Dialog.
  EXPECT_THROW(engine.GetProject()->LoadFromStream(file, true, false), platform::Exception);
  EXPECT_EQ(engine.GetRoot()->GetControls()->GetCount(), 0);
  EXPECT_EQ(engine.GetModal(), nullptr);
  EXPECT_TRUE(engine.GetGamesDialog().empty());
}

// A modal window holds the whole screen, so the engine keeps it one the player sees and can
// answer: one hidden without closing, faded out or taken out of the tree gives the screen back,
// and so does one whose container is hidden or faded out, since it is seen through its parents;
// one left wholly outside the screen with nothing moving it comes to the middle, where the click
// on its control reaches it. A fade or a slide that will bring it in, under way or still waiting
// for its delay, of the window or of its container, is left to do so.
TEST(PhxGuiEngine_Modal, AModalWindowIsOneThePlayerSeesAndCanAnswer) {
  struct Case {
    const char* what;
    // Change gets the modal window and its container, so each row can alter either one before the
    // update.
    std::function<void(TPHXControl& Window, TPHXControl& Container)> change;
    // staysModal is whether the engine still holds the window as modal after one update; onScreen
    // is whether its rectangle lies inside the 1280x720 project area.
    bool staysModal;
    bool onScreen;
  };
  const Case cases[] = {
      {"shown on the screen", [](TPHXControl&, TPHXControl&) {}, true, true},
      {"hidden without closing", [](TPHXControl& W, TPHXControl&) { W.SetVisible(false); }, false, true},
      {"faded out", [](TPHXControl& W, TPHXControl&) { W.SetAlphaField(0); }, false, true},
      {"taken out of the tree", [](TPHXControl& W, TPHXControl&) { W.SetParent(nullptr); }, false, true},
      // Out of the tree nothing updates the window any more, so no fade of its own would end.
      {"taken out of the tree while it fades",
       [](TPHXControl& W, TPHXControl&) {
         // A fade that is under way, followed by removal from the tree, still gives up the modal
         // slot, since nothing updates a detached window.
         W.GetAnimation().AnimateAlpha(1, 0, 0, 0.5f, false);
         W.SetParent(nullptr);
       },
       false, true},
      {"in a container taken out of the tree while it fades",
       [](TPHXControl&, TPHXControl& C) {
         C.GetAnimation().AnimateAlpha(1, 0, 0, 0.5f, false);
         C.SetParent(nullptr);
       },
       false, true},
      {"in a hidden container", [](TPHXControl&, TPHXControl& C) { C.SetVisible(false); }, false, true},
      {"in a container faded to 0.001", [](TPHXControl&, TPHXControl& C) { C.SetAlphaField(0.001f); }, false,
       true},
      {"hidden, with a fade bringing it in",
       [](TPHXControl& W, TPHXControl&) {
         W.SetVisible(false);
         // A fade that is waiting on its 0.5 s delay to bring a hidden window in keeps the modal
         // slot.
         W.GetAnimation().AnimateAlpha(0, 1, 0.5f, 0.2f, false);
       },
       true, true},
      {"in a hidden container, with a fade bringing the container in",
       [](TPHXControl&, TPHXControl& C) {
         C.SetVisible(false);
         C.GetAnimation().AnimateAlpha(0, 1, 0.5f, 0.2f, false);
       },
       true, true},
      {"slid out of the screen above", [](TPHXControl& W, TPHXControl&) { W.SetTop(-W.GetHeight()); }, true,
       true},
      {"slid out of the screen to the right", [](TPHXControl& W, TPHXControl&) { W.SetLeft(1280 + 20); },
       true, true},
      {"sliding in from outside",
       [](TPHXControl& W, TPHXControl&) {
         // While a slide is under way, or queued after a delay, the window is left outside, so
         // onScreen is false for these rows.
         W.GetAnimation().AnimatePosition({1300, 125}, {400, 125}, 0, 10, false);
       },
       true, false},
      {"queued to slide in from outside after a delay",
       [](TPHXControl& W, TPHXControl&) {
         W.SetLeft(1300);
         W.GetAnimation().AnimatePosition({1300, 125}, {400, 125}, 0.5f, 10, true);
       },
       true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPHXGuiEngine engine;
    // The project size, not the viewport, sets the 1280x720 area the window is checked against.
    engine.GetProject()->SetWidth(1280);
    engine.GetProject()->SetHeight(720);
    Place<Probe>(engine, engine.GetRoot(), "Behind", 0, 0, 1280, 720);
    Box* container = Place<Box>(engine, engine.GetRoot(), "Container", 0, 0, 1280, 720);
    Box* window = Place<Box>(engine, container, "Window", 400, 125, 480, 470);
    Probe* answer = Place<Probe>(engine, window, "Answer", 40, 362, 190, 46);
    engine.SetModal(window, true);
    c.change(*window, *container);
    // One short update is enough for the engine to release or re-centre the modal window.
    engine.Update(0.01f);
    EXPECT_EQ(engine.GetModal(), c.staysModal ? window : nullptr);
    const phxTypes::TRectf r = window->GetClientRect();
    EXPECT_EQ(r.Left >= 0 && r.Right <= 1280 && r.Top >= 0 && r.Bottom <= 720, c.onScreen)
        << r.Left << "," << r.Top;
    // The click is only tried when the window should answer, and it checks that the press reaches
    // the button at the window's new place.
    if (c.staysModal && c.onScreen && window->GetVisible() && container->GetVisible()) {
      const phxTypes::TRectf button = answer->GetClientRect();
      Click(engine, (button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2);
      EXPECT_NE(std::find(answer->log.begin(), answer->log.end(), "press"), answer->log.end());
    }
    // A control taken out of the tree is no longer freed with the engine, so the test deletes
    // whichever of the two was detached.
    if (!container->GetParent())
      delete container;
    else if (!window->GetParent())
      delete window;
  }
}

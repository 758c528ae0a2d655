/*
 * Exercises TPHXControl through three small subclasses: Probe counts its Moved, Resized, Show,
 * Hide and Transform hooks, EventRecordingEngine stores each script event as text instead of
 * running it, and Watched logs children added to and removed from it. Each test builds an engine
 * and creates controls with NewControl, either detached with a nullptr parent and held in a
 * unique_ptr, or under the engine's root. It then drives setters, frame updates, mouse calls and
 * script properties and checks the results and hook counts. The script tests take a Lua state from
 * a TPHXScript and move values through a TPHXScriptProperty set to index -1, the top of the stack.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "DevuredLib/phxGuiEngine.h"
#include "DevuredLib/phxScripting.h"
#include "platform/exception.h"

using namespace phxGuiEngine;

namespace {

// A control that counts its hooks and states.
class Probe : public TPHXControl {
  PHX_GUI_CLASS(Probe, TPHXControl)

 public:
  using TPHXControl::TPHXControl;
  // Children created under a parent get this name with a number appended (Button3 below), while a
  // detached Probe keeps it bare, which is why the recorded events read "Button:...".
  std::string GetDefaultName() const override { return "Button"; }
  void Moved() override { ++moved; }
  void Resized() override { ++resized; }
  void Show() override { ++shown; }
  void Hide() override { ++hidden; }
  // Counts the call and then still runs the base transform, so the geometry the later tests check
  // is still worked out.
  void Transform() override {
    ++transforms;
    TPHXControl::Transform();
  }
  // Public counters, reset by a test just before the step it measures, as transforms is reset
  // after creation has already run one transform.
  int moved = 0, resized = 0, shown = 0, hidden = 0, transforms = 0;
};

// Records every script event the controls run.
class EventRecordingEngine : public TPHXGuiEngine {
 public:
  // Returns 1 for each event and stores the sender's current name, a colon and the event, in call
  // order.
  int32_t ExecuteEvent(TPHXControl* Sender, const TPHXGuiEvent& Event) override {
    events.push_back(Sender->GetName() + ":" + Event);
    return 1;
  }
  std::vector<std::string> events;
};

// Notes additions and removals of children.
class Watched : public TPHXContainer {
  PHX_GUI_CLASS(Watched, TPHXContainer)

 public:
  using TPHXContainer::TPHXContainer;
  // Logs "+" or "-" followed by the child's name, so the z-order test can see which moves take a
  // child out and put it back.
  void ControlAdded(TPHXControl* C) override { log.push_back("+" + C->GetName()); }
  void ControlRemoved(TPHXControl* C) override { log.push_back("-" + C->GetName()); }
  std::vector<std::string> log;
};

// Child names in the container's list order; in the z-order test SendToBack puts a control at the
// start of this list and MoveToFront at its end.
std::vector<std::string> Names(const TPHXContainer& C) {
  std::vector<std::string> out;
  for (TPHXControl* c : C.GetControls()->GetList()) out.push_back(c->GetName());
  return out;
}

}  // namespace

TEST(PhxGuiControl_Life, DefaultsNamesAndNullEngine) {
  EventRecordingEngine engine;
  // A nullptr parent leaves the control outside any tree, so the unique_ptr is what deletes it.
  std::unique_ptr<Probe> lone(NewControl<Probe>(&engine, nullptr));
  EXPECT_EQ(lone->GetName(), "Button");  // no parent: the default name itself
  // Width 32 is the default size; once a width setter runs, the centre does follow it, as
  // SetWidth(100) gives centre X 50 in the geometry test.
  EXPECT_EQ(lone->GetWidth(), 32);
  EXPECT_EQ(lone->GetCenter().X, 0);  // not derived from the default size
  EXPECT_EQ(lone->GetAnchor(), anLeft | anTop);
  EXPECT_TRUE(lone->GetVisible() && lone->GetEnabled() && lone->GetSaveable());
  EXPECT_FALSE(lone->HasAnimation());
  EXPECT_EQ(lone->transforms, 1);  // the first transform runs at creation

  TPHXContainer* root = engine.GetRoot();
  // Both earlier siblings end up with the numbered forms, so the third default name carries the
  // sequence on to Button3.
  NewControl<Probe>(&engine, root)->SetName("Button1");
  NewControl<Probe>(&engine, root)->SetName("Button2");
  Probe* third = NewControl<Probe>(&engine, root);
  EXPECT_EQ(third->GetName(), "Button3");
  EXPECT_EQ(third->GetParent(), root);

  try {
    // The constructor refuses a null engine by throwing platform::Exception; FAIL is reached only
    // if nothing is thrown.
    TPHXControl bad(nullptr, nullptr);
    FAIL();
  } catch (const platform::Exception& e) {
    EXPECT_STREQ(e.what(), "Cannot create a TPHXGuiControl with a null engine.");
  }
}

TEST(PhxGuiControl_Names, CheckControlNameAndSetName) {
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {{"", true},
               {"_abc12", true},
               {"Btn9", true},
               {"9Btn", false},
               {"a-b", false},
               {"a b", false},
               {"\xC3\xA9t\xC3\xA9", false}};
  // Empty passes; a name may start with a letter or underscore and go on with letters and digits,
  // while a leading digit, a hyphen, a space or bytes above the ASCII range fail.
  for (const Case& c : cases) EXPECT_EQ(CheckControlName(c.name), c.ok) << c.name;
  EventRecordingEngine engine;
  std::unique_ptr<Probe> p(NewControl<Probe>(&engine, nullptr));
  try {
    // SetName runs the same check, throws on failure and leaves the previous name in place.
    p->SetName("1st");
    FAIL();
  } catch (const platform::Exception& e) {
    EXPECT_STREQ(e.what(), "1st is not a valid name for the control.");
  }
  EXPECT_EQ(p->GetName(), "Button");
}

TEST(PhxGuiControl_Geometry, SettersRunTheirHooks) {
  EventRecordingEngine engine;
  std::unique_ptr<Probe> p(NewControl<Probe>(&engine, nullptr));
  p->transforms = 0;
  // A negative width is ignored: the width stays 32 and Resized does not run.
  p->SetWidth(-1);
  EXPECT_EQ(p->GetWidth(), 32);
  EXPECT_EQ(p->resized, 0);
  // A real change runs Resized once and sets the centre to half the width (100 gives 50) but runs
  // no Transform, unlike the position change after it, which runs Moved and Transform once each.
  p->SetWidth(100);
  EXPECT_EQ(p->GetCenter().X, 50);
  EXPECT_EQ(p->resized, 1);
  EXPECT_EQ(p->transforms, 0);
  p->SetPosition({7, 0});
  EXPECT_EQ(p->GetLeft(), 7);
  EXPECT_EQ(p->moved, 1);
  EXPECT_EQ(p->transforms, 1);
  p->SetLeft(7);  // unchanged: nothing runs
  EXPECT_EQ(p->moved, 1);
  p->SetSize({10, 0});  // height must be positive
  // The size pair is refused as a whole, so the valid width 10 is not applied either.
  EXPECT_EQ(p->GetWidth(), 100);

  // Alpha 0 hides the control through Hide, and a positive alpha such as 0.5 shows it again
  // through Show.
  p->SetAlpha(0);
  EXPECT_FALSE(p->GetVisible());
  EXPECT_EQ(p->hidden, 1);
  p->SetAlpha(0.5f);
  EXPECT_TRUE(p->GetVisible());
  EXPECT_EQ(p->shown, 1);
}

TEST(PhxGuiControl_Geometry, TransformClientRectAndHits) {
  EventRecordingEngine engine;
  TPHXContainer* root = engine.GetRoot();
  TPHXContainer* panel = NewControl<TPHXContainer>(&engine, root);
  panel->SetLeft(100);
  panel->SetTop(50);
  panel->SetMargins(TPHXRecti(5, 6, 0, 0));
  Probe* p = NewControl<Probe>(&engine, panel);
  p->SetLeft(10);
  p->SetTop(20);
  p->SetWidth(40);
  p->SetHeight(20);
  // Trace: the panel origin (100, 50) plus margins 5 and 6 gives (105, 56); the child's Left 10
  // and Top 20 give (115, 76), and its 40 by 20 size gives Right 155 and Bottom 96.
  TRectf r = p->GetClientRect();
  EXPECT_FLOAT_EQ(r.Left, 115);
  EXPECT_FLOAT_EQ(r.Top, 76);
  EXPECT_FLOAT_EQ(r.Right, 155);
  EXPECT_FLOAT_EQ(r.Bottom, 96);
  // Without a polygon, the client rectangle with its edges counts.
  EXPECT_TRUE(p->PointInControl(115, 76, false));
  // Points on the far edge count as well, so (155, 96) is inside while x 156 is out.
  EXPECT_TRUE(p->PointInControl(155.0f, 96.0f));
  EXPECT_FALSE(p->PointInControl(156, 90, false));
  // ClientToScreen adds the client origin (115 + 1 = 116) and ScreenToClient subtracts it (80 - 76
  // = 4).
  EXPECT_EQ(p->ClientToScreen(1, 2).X, 116);
  EXPECT_FLOAT_EQ(p->ScreenToClient(120.5f, 80.0f).Y, 4);

  // With a polygon, only the rotated shape counts: a box turned 90 degrees about its centre.
  p->GetLocalPolygon().CreateBox(40, 20);
  p->SetRotation(90);
  EXPECT_EQ(p->GetWorldPolygon().GetSize(), 4);
  // World shape: centre (110+20, 70+10) = (130, 80), now 20 wide and 40 high.
  EXPECT_TRUE(p->PointInControl(130, 65, false));
  EXPECT_FALSE(p->PointInControl(145, 80, false));
  EXPECT_FLOAT_EQ(p->GetClientAngle(), 90);
  panel->SetAlpha(0.5f);
  p->SetAlpha(0.5f);
  // Final alpha multiplies the control's alpha by the panel's: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(p->GetFinalAlpha(), 0.25f);
}

TEST(PhxGuiControl_Anchors, RightAndBottomFollowTheParent) {
  EventRecordingEngine engine;
  TPHXContainer* panel = NewControl<TPHXContainer>(&engine, engine.GetRoot());
  panel->SetWidth(200);
  panel->SetHeight(100);
  Probe* stretch = NewControl<Probe>(&engine, panel);
  stretch->SetWidth(150);
  stretch->SetAnchor(anLeft | anRight);
  Probe* corner = NewControl<Probe>(&engine, panel);
  corner->SetTop(60);
  corner->SetAnchor(anBottom);
  // The anchor size is the gap kept to the parent's far edge; growing the panel by 100 each way
  // keeps that gap, so the stretched width goes from 150 to 250 and the bottom-anchored top from
  // 60 to 160.
  EXPECT_FLOAT_EQ(stretch->GetAnchorSize().Width, 50);
  EXPECT_FLOAT_EQ(corner->GetAnchorSize().Height, 40);
  stretch->resized = 0;
  panel->SetWidth(300);
  panel->SetHeight(200);
  EXPECT_FLOAT_EQ(stretch->GetWidth(), 250);
  EXPECT_EQ(stretch->resized, 0);  // fields written directly
  EXPECT_FLOAT_EQ(corner->GetTop(), 160);
  // Under the root, the viewport is the reference.
  Probe* top = NewControl<Probe>(&engine, engine.GetRoot());
  top->SetLeft(1000);
  top->SetAnchor(anRight);
  EXPECT_FLOAT_EQ(top->GetAnchorSize().Width, 24);
}

TEST(PhxGuiControl_Frame, DelayedShowStalePressAndDeath) {
  EventRecordingEngine engine;
  std::unique_ptr<Probe> p(NewControl<Probe>(&engine, nullptr));
  p->SetVisible(false);
  // The show waits for 0.5 of update time: the first 0.25 leaves the control hidden, and the
  // second reaches the delay, shows it and resets the pending delay to 0.
  p->SetControlVisible(0.5f);
  p->Update(0.25f);
  EXPECT_FALSE(p->GetVisible());
  p->Update(0.25f);
  EXPECT_TRUE(p->GetVisible());
  EXPECT_EQ(p->GetDelaySetControlVisible(), 0);

  // Update drops a stale pressed state but keeps hover.
  p->SetControlStates(csPressed | csHover);
  p->Update(0);  // no button is down
  EXPECT_EQ(p->GetControlStates(), csHover);

  // Sets the dead flag and hides and disables the control.
  p->Dead(false);
  EXPECT_TRUE(p->GetisDead());
  EXPECT_FALSE(p->GetVisible() || p->GetEnabled());
  EXPECT_TRUE(p->GetSaveable());
  // A running tween ends at once, and Dead(false) keeps the control saveable; the next update
  // kills it for good.
  p->GetAnimation().AnimateAlpha(1, 0.5f, 0, 10, false);
  p->Dead(false);
  EXPECT_FALSE(p->GetAnimation().GetActive());
  // Ending the tween jumps it to its target, so alpha reads 0.5, not the starting 1.
  EXPECT_FLOAT_EQ(p->GetAlpha(), 0.5f);
  EXPECT_TRUE(p->GetSaveable());
  p->Update(0);
  EXPECT_FALSE(p->GetSaveable());
}

// Dead ends the control's own tweens only: a tween too long to end in one step does not recurse
// (the stack held before), and a child whose delayed show is pending stays hidden.
TEST(PhxGuiControl_Frame, DeadAdvancesOnlyItsOwnAnimator) {
  EventRecordingEngine engine;
  std::unique_ptr<Watched> box(NewControl<Watched>(&engine, nullptr));
  Probe* child = NewControl<Probe>(&engine, box.get());
  child->SetVisible(false);
  child->SetControlVisible(5);
  box->GetAnimation().AnimateScale(1, 2, 0, 1e30f);
  box->Dead(false);
  EXPECT_TRUE(box->GetisDead());
  EXPECT_FALSE(child->GetVisible()) << "its delayed show is still pending";
  EXPECT_FLOAT_EQ(child->GetDelaySetControlVisible(), 5);
  box->Update(0);  // dead: killed again, its tween still running, without recursing
  EXPECT_FALSE(box->GetSaveable());
}

TEST(PhxGuiControl_Events, MouseEventsRunTheirFunctions) {
  EventRecordingEngine engine;
  std::unique_ptr<Probe> p(NewControl<Probe>(&engine, nullptr));
  p->SetOnMouseEntered("OnIn");
  p->SetOnMousePressed("OnDown");
  p->SetOnMouseReleased("OnUp");
  phxEvents::TPHXMouseEvent e{0, 0, 0};
  // Entered fires while the control is enabled; after SetEnabled(false) the press is dropped but
  // the release still reaches the engine, so only two events are recorded.
  p->mouseEntered(e);
  p->SetEnabled(false);
  p->mousePressed(e);   // disabled: no press event
  p->mouseReleased(e);  // released whether or not enabled
  EXPECT_EQ(engine.events, (std::vector<std::string>{"Button:OnIn", "Button:OnUp"}));
}

TEST(PhxGuiControl_ZOrder, MovesWithinTheParent) {
  EventRecordingEngine engine;
  Watched* w = NewControl<Watched>(&engine, engine.GetRoot());
  TPHXControl* a = NewControl<TPHXControl>(&engine, w);
  TPHXControl* b = NewControl<TPHXControl>(&engine, w);
  TPHXControl* c = NewControl<TPHXControl>(&engine, w);
  a->SetName("a");
  b->SetName("b");
  c->SetName("c");
  a->MoveUp();    // first: nothing
  c->MoveDown();  // last: nothing
  EXPECT_EQ(Names(*w), (std::vector<std::string>{"a", "b", "c"}));
  // Trace: SendToBack moves c from the end to the start (c, a, b); MoveToFront returns it to the
  // end (a, b, c); MoveUp swaps b with the entry before it (b, a, c) and MoveDown swaps it back.
  c->SendToBack();
  EXPECT_EQ(Names(*w), (std::vector<std::string>{"c", "a", "b"}));
  c->MoveToFront();
  b->MoveUp();
  EXPECT_EQ(Names(*w), (std::vector<std::string>{"b", "a", "c"}));
  b->MoveDown();
  EXPECT_EQ(Names(*w), (std::vector<std::string>{"a", "b", "c"}));
  w->log.clear();
  // ChangePos(nullptr) on a logs nothing, while on b it takes the child out and adds it back,
  // running the parent's ControlRemoved and then ControlAdded.
  a->ChangePos(nullptr);
  b->ChangePos(nullptr);
  EXPECT_EQ(w->log, (std::vector<std::string>{"-b", "+b"}));
}

TEST(PhxGuiControl_Queries, ModalFocusAndAncestry) {
  EventRecordingEngine engine;
  TPHXContainer* dialog = NewControl<TPHXContainer>(&engine, engine.GetRoot());
  TPHXControl* inside = NewControl<TPHXControl>(&engine, dialog);
  TPHXControl* outside = NewControl<TPHXControl>(&engine, engine.GetRoot());
  // With no modal control set, a control outside the dialog counts as inside; SetModal then limits
  // that to the dialog's subtree.
  EXPECT_TRUE(outside->InModalControl());
  engine.SetModal(dialog, true);
  EXPECT_TRUE(inside->InModalControl());
  EXPECT_FALSE(outside->InModalControl());
  // IsChildOf(nullptr) answers true, and an ancestor is not a child of its own descendant.
  EXPECT_TRUE(inside->IsChildOf(nullptr));
  EXPECT_FALSE(dialog->IsChildOf(inside));
  // Focus makes this the engine's focused control and sets csFocused on it; focusing another
  // control later clears the flag here.
  inside->Focus();
  EXPECT_EQ(engine.GetFocused(), inside);
  EXPECT_TRUE(inside->GetControlStates() & csFocused);
  EXPECT_FALSE(inside->InFocusedControl());  // the focused control itself
  EXPECT_TRUE(dialog->InFocusedControl());   // the focused control's top ancestor
  EXPECT_FALSE(outside->InFocusedControl());
  outside->Focus();
  EXPECT_FALSE(inside->GetControlStates() & csFocused);
}

TEST(PhxGuiControl_Snapshot, SaveAndLoadProperties) {
  EventRecordingEngine engine;
  std::unique_ptr<Probe> p(NewControl<Probe>(&engine, nullptr));
  p->SetLeft(3);
  p->SetRotation(30);
  // SaveProperties takes a snapshot, and LoadProperties brings back the left, the rotation and the
  // visibility lost to alpha 0.
  p->SaveProperties();
  p->SetLeft(9);
  p->SetRotation(60);
  p->SetAlpha(0);
  p->shown = 0;
  p->LoadProperties();
  EXPECT_EQ(p->GetLeft(), 3);
  EXPECT_EQ(p->GetRotation(), 30);
  EXPECT_TRUE(p->GetVisible());
  EXPECT_EQ(p->shown, 0);  // written straight into the field
}

// ---- script properties -------------------------------------------------------------------------

namespace {

// Adds the IPHXLayer focusable flag, backed by a plain field so the script test can see writes
// made through the Focusable property.
class Layer : public TPHXControl, public IPHXLayer {
  PHX_GUI_CLASS(Layer, TPHXControl)

 public:
  using TPHXControl::TPHXControl;
  bool GetFocusable() const override { return focusable; }
  void SetFocusable(bool V) override { focusable = V; }
  bool focusable = true;
};

}  // namespace

TEST(PhxGuiControl_Script, PushReadAndRefuse) {
  phxScripting::TPHXScript script("x");
  lua_State* L = script.GetLuaState();
  ASSERT_NE(L, nullptr);
  EventRecordingEngine engine;
  std::unique_ptr<Layer> c(NewControl<Layer>(&engine, nullptr));
  phxScripting::TPHXScriptProperty prop(L);
  prop.SetLuaIndex(-1);

  // Property names match without regard to case; ClassName gives the class name, Layer.
  prop.SetName("cLaSsNaMe");
  c->PushProperty(prop);
  EXPECT_EQ(prop.toString(), "Layer");
  prop.SetName("Left");
  // The pushed number sits on the Lua stack top, which index -1 reads, so ReadProperty sets Left
  // to 12.5.
  prop.pushNumber(12.5);
  c->ReadProperty(prop);
  EXPECT_EQ(c->GetLeft(), 12.5f);
  // Focusable goes through the IPHXLayer setter and getter, so the write reaches the field and
  // reads back false.
  prop.SetName("Focusable");
  prop.pushBoolean(false);
  c->ReadProperty(prop);
  EXPECT_FALSE(c->focusable);
  c->PushProperty(prop);
  EXPECT_FALSE(prop.toBoolean());
  // AnimationActive can be pushed (false with no tween), but reading it into the control throws
  // the not-scriptable error, and an unknown name throws on push.
  prop.SetName("AnimationActive");
  c->PushProperty(prop);
  EXPECT_FALSE(prop.toBoolean());
  try {
    c->ReadProperty(prop);
    FAIL();
  } catch (const platform::Exception& e) {
    EXPECT_STREQ(e.what(), "Property \"AnimationActive\" is not scriptable.");
  }
  prop.SetName("Nope");
  EXPECT_THROW(c->PushProperty(prop), platform::Exception);

  // A plain control has no draggable flag: reads false, writes change nothing.
  std::unique_ptr<TPHXControl> plain(NewControl<TPHXControl>(&engine, nullptr));
  prop.SetName("Dragable");
  plain->PushProperty(prop);
  EXPECT_FALSE(prop.toBoolean());
  prop.pushBoolean(true);
  EXPECT_NO_THROW(plain->ReadProperty(prop));

  std::vector<std::string> names;
  plain->EnumProperties(names);
  ASSERT_EQ(names.size(), 12u);
  EXPECT_EQ(names.front(), "Name");
  EXPECT_EQ(names.back(), "Alpha");
}

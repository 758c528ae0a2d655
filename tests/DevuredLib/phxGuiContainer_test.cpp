#include <gtest/gtest.h>

#include <cstring>

#include "DevuredLib/phxGuiEngine.h"
#include "platform/exception.h"
#include "tests/DevuredLib/phxGuiBytes.h"

using namespace phxGuiEngine;

namespace {

class Button : public TPHXControl {
  PHX_GUI_CLASS(TPHXButton, TPHXControl)

 public:
  using TPHXControl::TPHXControl;
  std::string GetDefaultName() const override { return "Button"; }
};

class Window : public TPHXContainer {
  PHX_GUI_CLASS(TPHXWindow, TPHXContainer)

 public:
  using TPHXContainer::TPHXContainer;
};

// Registers the two test classes for the test's lifetime.
struct Registered {
  Registered() {
    TPHXControlFactory::Finalize();
    TPHXControlFactory::Add<Window>();
    TPHXControlFactory::Add<Button>();
  }
  ~Registered() { TPHXControlFactory::Finalize(); }
};

using phxGuiBytes::Bytes;
using phxGuiBytes::Narrow;
using phxGuiBytes::Wide;
std::string F(float f) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &f, 4);
  return s;
}
std::string I(int32_t v) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &v, 4);
  return s;
}

// The base record of a control named Name at (1, 2), 3 x 4, as the format lays it out.
std::string BaseRecord(uint32_t version, const std::string& name, bool scales, bool pivot) {
  std::string s = "PHXGUI" + I(int32_t(version)) + Wide(name) + Wide("") + I(7) + Bytes({1, 0}) + F(1) +
                  F(2) + F(3) + F(4) + F(0) + F(1);
  if (scales) s += F(2) + F(0.5f);
  s += F(1) + Bytes({anLeft | anTop}) + F(1.5f) + F(2) + Wide("In") + Wide("") + Wide("") + Wide("Up") +
       I(0) + I(0);
  if (pivot) s += I(5) + I(6) + Bytes({0});
  return s;
}

}  // namespace

TEST(PhxGuiContainer_Record, WrittenBytesAndVersionGates) {
  TPHXGuiEngine engine;
  std::unique_ptr<Button> b(NewControl<Button>(&engine, nullptr));
  b->SetName("Ok");
  b->SetTag(7);
  b->SetEnabled(false);
  b->SetLeft(1);
  b->SetTop(2);
  b->SetWidth(3);
  b->SetHeight(4);
  b->SetCenter({1.5f, 2});
  b->SetScaleX(2);
  b->SetScaleY(0.5f);
  b->SetOnMouseEntered("In");
  b->SetOnMouseReleased("Up");
  b->GetPivot().SetX(5);
  b->GetPivot().SetY(6);
  b->GetPivot().SetCenter(false);
  TMemoryStream out;
  b->SaveToStream(out);
  EXPECT_EQ(out.ToString(), BaseRecord(90, "Ok", true, true));

  struct Case {
    uint32_t version;
    float scaleX;
    int32_t pivotX;
  } cases[] = {{11, 1, 0}, {12, 2, 0}, {40, 2, 0}, {41, 2, 5}, {90, 2, 5}};
  for (const Case& c : cases) {
    std::unique_ptr<Button> r(NewControl<Button>(&engine, nullptr));
    TBytesStream in(BaseRecord(c.version, "Ok", c.version >= 12, c.version >= 41));
    r->LoadFromStream(in);
    EXPECT_EQ(in.Remaining(), 0) << c.version;
    EXPECT_EQ(r->GetScaleX(), c.scaleX) << c.version;
    EXPECT_EQ(r->GetPivot().GetX(), c.pivotX) << c.version;
    EXPECT_EQ(r->GetName(), "Ok");
    EXPECT_EQ(r->GetCenter().X, 1.5f);
    EXPECT_FALSE(r->GetEnabled());
    EXPECT_EQ(r->GetOnMouseReleased(), "Up");
  }
  std::unique_ptr<Button> r(NewControl<Button>(&engine, nullptr));
  TBytesStream future(BaseRecord(91, "Ok", true, true));
  try {
    r->LoadFromStream(future);
    FAIL();
  } catch (const platform::Exception& e) {
    EXPECT_STREQ(e.what(), "Gui File version missmatch [File: 91 Code: 90].");
  }
  TBytesStream wrong("PHXGUX" + I(90));
  EXPECT_THROW(r->LoadFromStream(wrong), platform::Exception);
}

TEST(PhxGuiContainer_List, SaveOnlySaveableAndLoadThroughTheFactory) {
  Registered reg;
  TPHXGuiEngine engine;
  Window* w = NewControl<Window>(&engine, engine.GetRoot());
  NewControl<Button>(&engine, w);
  NewControl<Button>(&engine, w)->SetSaveable(false);
  NewControl<Button>(&engine, w);
  TMemoryStream out;
  w->GetControls()->SaveToStream(out);
  const std::string bytes = out.ToString();
  EXPECT_EQ(bytes.substr(0, 4), I(2));
  EXPECT_EQ(bytes.substr(4, 19), Narrow("TPHXButton"));

  // Loading clears what the container had, keeps the file's children saveable.
  Window* other = NewControl<Window>(&engine, engine.GetRoot());
  NewControl<Window>(&engine, other);
  out.SetPosition(0);
  other->GetControls()->LoadFromStream(out, true);
  ASSERT_EQ(other->GetControls()->GetCount(), 2);
  EXPECT_EQ(other->GetControls()->GetItem(0)->GetClassName(), "TPHXButton");
  EXPECT_EQ(other->GetControls()->GetItem(1)->GetName(), "Button3");
  EXPECT_TRUE(other->GetControls()->GetItem(0)->GetSaveable());
  // A merge keeps what was there and marks the new ones unsaveable.
  out.SetPosition(0);
  other->GetControls()->LoadFromStream(out, false);
  ASSERT_EQ(other->GetControls()->GetCount(), 4);
  EXPECT_FALSE(other->GetControls()->GetItem(3)->GetSaveable());

  TBytesStream unknown(I(1) + Narrow("TPHXGizmo"));
  for (bool empty : {true, false}) {
    unknown.SetPosition(0);
    try {
      other->GetControls()->LoadFromStream(unknown, empty);
      FAIL();
    } catch (const platform::Exception& e) {
      EXPECT_STREQ(e.what(), "Failed to create control\rUnregistered controll class: TPHXGizmo");
    }
  }
}

TEST(PhxGuiContainer_Factory, CaseInsensitiveLookup) {
  Registered reg;
  TPHXGuiEngine engine;
  EXPECT_EQ(TPHXControlFactory::Count(), 2);
  TPHXControl* c = TPHXControlFactory::CreateControl("tphxbutton", &engine, engine.GetRoot());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetClassName(), "TPHXButton");
  EXPECT_EQ(c->GetParent(), engine.GetRoot());
  EXPECT_EQ(TPHXControlFactory::CreateControl("TPHXGizmo", &engine, nullptr), nullptr);
}

TEST(PhxGuiContainer_Record, ContainerRoundTripReappliesAnchors) {
  Registered reg;
  TPHXGuiEngine engine;
  Window* w = NewControl<Window>(&engine, engine.GetRoot());
  w->SetWidth(200);
  w->SetMargins(TPHXRecti(1, 2, 3, 4));
  Button* b = NewControl<Button>(&engine, w);
  b->SetWidth(150);
  b->SetAnchor(anLeft | anRight);
  TMemoryStream out;
  w->SaveToStream(out);
  out.SetPosition(0);
  Window* copy = NewControl<Window>(&engine, engine.GetRoot());
  copy->LoadFromStream(out);
  EXPECT_EQ(out.Remaining(), 0);
  EXPECT_EQ(copy->GetMargins().GetBottom(), 4);
  ASSERT_EQ(copy->GetControls()->GetCount(), 1);
  copy->SetWidth(300);
  EXPECT_FLOAT_EQ(copy->GetControls()->GetItem(0)->GetWidth(), 250);
}

TEST(PhxGuiContainer_Lookup, ByNameTypePathAndPoint) {
  TPHXGuiEngine engine;
  TPHXContainer* root = engine.GetRoot();
  Window* a = NewControl<Window>(&engine, root);
  Window* a2 = NewControl<Window>(&engine, a);
  Window* a3 = NewControl<Window>(&engine, a2);
  Button* deep = NewControl<Button>(&engine, a3);
  deep->SetName("Target");
  Button* later = NewControl<Button>(&engine, root);
  later->SetName("Target");
  EXPECT_EQ(root->ComponentByName("target"), deep);
  deep->Dead(false);
  EXPECT_EQ(root->ComponentByName("TARGET"), later);
  EXPECT_EQ(root->ComponentByType("tphxbutton"), later);
  std::vector<TPHXControl*> all;
  root->ComponentsByType("TPHXContainer", all);  // windows match by their parent class
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0], a);
  EXPECT_EQ(root->ComponentByPath(a->GetName() + "." + a2->GetName() + "." + a3->GetName()), a3);
  EXPECT_EQ(root->ComponentByPath(a->GetName() + ".nothing"), nullptr);
  std::vector<std::string> names;
  root->ListControls(names);
  EXPECT_EQ(names.size(), 5u);

  // Two overlapping windows: the button of the later one wins.
  TPHXGuiEngine e2;
  Window* w1 = NewControl<Window>(&e2, e2.GetRoot());
  Window* w2 = NewControl<Window>(&e2, e2.GetRoot());
  for (Window* w : {w1, w2}) {
    w->SetWidth(100);
    w->SetHeight(100);
  }
  Button* b1 = NewControl<Button>(&e2, w1);
  Button* b2 = NewControl<Button>(&e2, w2);
  e2.SetMousePos({10, 10});
  EXPECT_EQ(e2.GetRoot()->ComponentAt(0, 0, nullptr, nullptr), b2);
  EXPECT_EQ(e2.GetRoot()->ComponentAt(0, 0, nullptr, b2), w2);
  w2->SetVisible(false);
  EXPECT_EQ(e2.GetRoot()->ComponentAt(0, 0, nullptr, nullptr), b1);
  e2.SetMousePos({60, 60});
  EXPECT_EQ(e2.GetRoot()->ComponentAt(0, 0, nullptr, nullptr), w1);
}

TEST(PhxGuiContainer_List, ClearFreesAndNotifies) {
  TPHXGuiEngine engine;
  Window* w = NewControl<Window>(&engine, engine.GetRoot());
  for (int i = 0; i < 4; ++i) NewControl<Button>(&engine, w);
  w->Clear();
  EXPECT_EQ(w->GetControls()->GetCount(), 0);
  // Freeing a child takes it out of its parent's list.
  Button* b = NewControl<Button>(&engine, w);
  delete b;
  EXPECT_EQ(w->GetControls()->GetCount(), 0);
  // SetParent moves a control between lists.
  Window* other = NewControl<Window>(&engine, engine.GetRoot());
  Button* moved = NewControl<Button>(&engine, w);
  moved->SetParent(other);
  EXPECT_EQ(w->GetControls()->GetCount(), 0);
  EXPECT_EQ(other->GetControls()->IndexOf(moved), 0);
}

namespace {

// Takes itself out of its parent's list during its own update.
class Leaver : public TPHXControl {
  PHX_GUI_CLASS(Leaver, TPHXControl)

 public:
  using TPHXControl::TPHXControl;
  void Update(float FrameTime) override {
    ++updates;
    TPHXControl::Update(FrameTime);
    if (FParent) SetParent(nullptr);
  }
  int updates = 0;
};
class Counter : public TPHXControl {
  PHX_GUI_CLASS(Counter, TPHXControl)

 public:
  using TPHXControl::TPHXControl;
  void Update(float) override { ++updates; }
  int updates = 0;
};

}  // namespace

TEST(PhxGuiContainer_Update, ChildLeavingDuringItsUpdate) {
  TPHXGuiEngine engine;
  Window* w = NewControl<Window>(&engine, engine.GetRoot());
  Counter* first = NewControl<Counter>(&engine, w);
  Leaver* leaver = NewControl<Leaver>(&engine, w);
  Counter* last = NewControl<Counter>(&engine, w);
  w->SetVisible(false);
  last->SetVisible(false);  // hidden children update too
  w->Update(0.1f);
  EXPECT_EQ(first->updates, 1);
  EXPECT_EQ(leaver->updates, 1);
  EXPECT_EQ(last->updates, 1);
  EXPECT_EQ(w->GetControls()->GetCount(), 2);
  delete leaver;
}

namespace {

// Moves itself to the back or the front of its parent's list during its first update.
class Mover : public TPHXControl {
  PHX_GUI_CLASS(Mover, TPHXControl)

 public:
  using TPHXControl::TPHXControl;
  void Update(float) override {
    if (++updates > 1) return;
    if (toBack) {
      SendToBack();
    } else {
      MoveToFront();
    }
  }
  bool toBack = true;
  int updates = 0;
};

// Notes its own end.
class Mortal : public TPHXControl {
  PHX_GUI_CLASS(Mortal, TPHXControl)

 public:
  using TPHXControl::TPHXControl;
  ~Mortal() override {
    if (freed) *freed = true;
  }
  bool* freed = nullptr;
};

// A list of one window holding one window ... Depth levels deep, made from the bytes the list's
// own writer gives one empty window.
std::string NestedWindows(TPHXGuiEngine& Engine, int32_t Depth) {
  std::unique_ptr<Window> holder(NewControl<Window>(&Engine, nullptr));
  NewControl<Window>(&Engine, holder.get());
  TMemoryStream out;
  holder->GetControls()->SaveToStream(out);
  std::string level = out.ToString();
  level.resize(level.size() - 4);  // the innermost window's child count, 0
  std::string bytes;
  bytes.reserve(level.size() * size_t(Depth) + 4);
  for (int32_t i = 0; i < Depth; ++i) bytes += level;
  return bytes + I(0);
}

}  // namespace

// Every child is updated exactly once in a pass, whichever way a sibling moves itself during its
// own update.
TEST(PhxGuiContainer_Update, ChildMovingItselfDuringItsUpdate) {
  for (bool toBack : {true, false}) {
    SCOPED_TRACE(toBack ? "to the back" : "to the front");
    TPHXGuiEngine engine;
    Window* w = NewControl<Window>(&engine, engine.GetRoot());
    Counter* first = NewControl<Counter>(&engine, w);
    Mover* mover = NewControl<Mover>(&engine, w);
    mover->toBack = toBack;
    Counter* middle = NewControl<Counter>(&engine, w);
    Counter* last = NewControl<Counter>(&engine, w);
    w->Update(0.1f);
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(mover->updates, 1);
    EXPECT_EQ(middle->updates, 1);
    EXPECT_EQ(last->updates, 1);
  }
}

// The control put in by name leaves the list it was in and takes the replaced one's place; the
// replaced one is freed, and only the first match is replaced.
TEST(PhxGuiContainer_Lookup, SetComponentByNameMovesTheNewControlAndFreesTheOld) {
  TPHXGuiEngine engine;
  TPHXContainer* root = engine.GetRoot();
  Window* w = NewControl<Window>(&engine, root);
  Button* before = NewControl<Button>(&engine, w);
  bool oldFreed = false;
  Mortal* old = NewControl<Mortal>(&engine, w);
  old->SetName("Slot");
  old->freed = &oldFreed;
  Button* after = NewControl<Button>(&engine, w);
  Button* second = NewControl<Button>(&engine, root);
  second->SetName("Slot");
  Window* elsewhere = NewControl<Window>(&engine, root);
  Button* fresh = NewControl<Button>(&engine, elsewhere);
  fresh->SetName("Fresh");

  root->SetComponentByName("slot", fresh);
  EXPECT_TRUE(oldFreed) << "the replaced control does not leak";
  ASSERT_EQ(w->GetControls()->GetCount(), 3);
  EXPECT_EQ(w->GetControls()->GetItem(0), before);
  EXPECT_EQ(w->GetControls()->GetItem(1), fresh);
  EXPECT_EQ(w->GetControls()->GetItem(2), after);
  EXPECT_EQ(fresh->GetParent(), w);
  EXPECT_EQ(elsewhere->GetControls()->GetCount(), 0) << "a control is in one list only";
  EXPECT_EQ(root->ComponentByName("Slot"), second) << "one control replaces one";
}

// Nesting read from a file is bounded: a deep file gives an error, not a stack overflow; a
// nesting within the bound loads whole.
TEST(PhxGuiContainer_List, NestingReadFromAFileIsBounded) {
  Registered reg;
  TPHXGuiEngine engine;
  Window* w = NewControl<Window>(&engine, engine.GetRoot());
  TBytesStream deep(NestedWindows(engine, 100000));
  try {
    w->GetControls()->LoadFromStream(deep, true);
    FAIL() << "a nesting of 100000 levels was read";
  } catch (const platform::Exception& e) {
    EXPECT_STREQ(e.what(), "Controls nest deeper than 256 levels.");
  }
  TBytesStream fits(NestedWindows(engine, TPHXControlList::kMaxNesting - 1));
  w->GetControls()->LoadFromStream(fits, true);
  int32_t depth = 0;
  for (TPHXContainer* c = w; c->GetControls()->GetCount() > 0; ++depth) {
    c = dynamic_cast<TPHXContainer*>(c->GetControls()->GetItem(0));
    ASSERT_NE(c, nullptr);
  }
  EXPECT_EQ(depth, TPHXControlList::kMaxNesting - 1);
}

// Controls read from a file keep the names their records hold; controls made in code take the
// first free number after their default name. Reading many controls named as the tools name them
// stays near-linear (a few thousand took minutes before).
TEST(PhxGuiContainer_List, ManyControlsReadKeepTheirNames) {
  Registered reg;
  TPHXGuiEngine engine;
  const int32_t count = 20000;
  // The list's bytes, each record written by the control's own writer with the next name.
  std::unique_ptr<Button> one(NewControl<Button>(&engine, nullptr));
  TMemoryStream out;
  out.WriteValue<int32_t>(count);
  const std::string className = Narrow("TPHXButton");
  for (int32_t i = 0; i < count; ++i) {
    out.WriteBuffer(className.data(), int64_t(className.size()));
    one->SetName("Button" + std::to_string(i + 1));
    one->SaveToStream(out);
  }
  Window* copy = NewControl<Window>(&engine, engine.GetRoot());
  out.SetPosition(0);
  copy->GetControls()->LoadFromStream(out, true);
  ASSERT_EQ(copy->GetControls()->GetCount(), count);
  EXPECT_EQ(copy->GetControls()->GetItem(0)->GetName(), "Button1");
  EXPECT_EQ(copy->GetControls()->GetItem(count - 1)->GetName(), "Button" + std::to_string(count));

  // In code: the first free number, whatever the letter case of the names taken.
  Window* w = NewControl<Window>(&engine, engine.GetRoot());
  NewControl<Button>(&engine, w)->SetName("BUTTON1");
  NewControl<Button>(&engine, w)->SetName("Button3");
  NewControl<Button>(&engine, w)->SetName("Button02");
  EXPECT_EQ(NewControl<Button>(&engine, w)->GetName(), "Button2");
  EXPECT_EQ(NewControl<Button>(&engine, w)->GetName(), "Button4");
}

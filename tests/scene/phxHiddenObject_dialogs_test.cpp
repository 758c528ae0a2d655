// Game dialogs: their records and version gates, the list of open dialogs, hiding after a load,
// the close buttons, the dimming overlay, the modal stack with CloseModal, and the item-found
// dialog.
#include <gtest/gtest.h>

#include "DevuredLib/phxGuiBinding.h"
#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxScripting.h"
#include "engine/zgl_mouse.h"
#include "platform/exception.h"
#include "scene/phxHiddenObject_container.h"
#include "scene/phxHiddenObject_dialogs.h"
#include "scene/phxHiddenObject_game.h"
#include "scene/phxHiddenObject_skinbuttons.h"
#include "scene/phxHiddenObject_windows.h"
#include "tests/common/temp_dir.h"
#include "tests/scene/dialogs_fixture.h"

using namespace phxHiddenObject;
using dialogs_fixture::DialogEngine;
using phxGuiBytes::Le32;
using phxGuiBytes::Wide;
using phxguicontrols_fixture::BaseRecord;
using phxguicontrols_fixture::OwnBlock;
using phxguicontrols_fixture::RoundTrip;
using scene_widgets_fixture::kPicture;
using scene_widgets_fixture::RectRecorder;

namespace {

// ---- records ----------------------------------------------------------------------------------

// A window's block (no children, Movable as given) and a picture naming "img" / "pat".
std::string WindowBlock(DialogEngine& Engine, bool Movable) {
  std::unique_ptr<TPHXWindow> window(NewControl<TPHXWindow>(&Engine, nullptr));
  window->SetMovable(Movable);
  return OwnBlock<TPHXControl>(*window);
}

struct DialogCase {
  uint32_t version;
  bool movable, useCloseButton, useOverlay, autoClose, modal, loadedVisible;
};

// The game dialog's fields after the picture, as a record of Case.version lays them out; the
// stored values are the opposite of the defaults.
std::string GameDialogFields(uint32_t V) {
  std::string out = "\x01" + Le32(-50) + Le32(7) + "\x01";
  if (V >= 24) out += std::string(1, '\0');
  if (V >= 25) out += std::string(1, '\0');
  if (V >= 26) out += std::string(2, '\0');
  if (V >= 60) out += "\x01";
  return out;
}

TEST(PhxDialogs_GameDialog, BlockAndEveryVersionGate) {
  DialogEngine engine;
  std::unique_ptr<TGameDialog> d(NewControl<TGameDialog>(&engine, nullptr));
  EXPECT_EQ(d->GetButtonOffSetX(), -35);
  EXPECT_EQ(d->GetButtonOffSetY(), 0);
  EXPECT_TRUE(d->GetUseCloseButton() && d->GetUseOverlay() && d->GetModal() && d->GetAutoClose());
  EXPECT_FALSE(d->GetCanbeLoadedVisible());
  EXPECT_FALSE(d->GetMovable());
  EXPECT_FALSE(d->GetResizable());

  d->SetButtonOffSetX(-50);
  d->SetButtonOffSetY(7);
  d->SetUseOverlay(false);
  d->SetModal(false);
  d->SetCanbeLoadedVisible(true);
  d->GetImage().SetImageName("img");
  d->GetImage().SetPatternName("pat");
  EXPECT_EQ(OwnBlock<TPHXWindow>(*d), kPicture + "\x01" + Le32(-50) + Le32(7) + "\x01\x01" +
                                          std::string(1, '\0') + "\x01" + std::string(1, '\0') + "\x01");
  auto [first, second] = RoundTrip(engine, *d);
  EXPECT_EQ(first, second);

  const DialogCase cases[] = {
      {8, false, true, true, true, true, false},     {9, true, true, true, true, true, false},
      {23, true, true, true, true, true, false},     {24, true, false, true, true, true, false},
      {25, true, false, false, true, true, false},   {26, true, false, false, false, false, false},
      {59, true, false, false, false, false, false}, {60, true, false, false, false, false, true},
  };
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(c.version);
    const std::string record =
        BaseRecord(c.version, "G") + WindowBlock(engine, true) + kPicture + GameDialogFields(c.version);
    std::unique_ptr<TGameDialog> l(NewControl<TGameDialog>(&engine, nullptr));
    phxStreams::TBytesStream in(record + "end");
    l->LoadFromStream(in);
    EXPECT_EQ(in.Remaining(), 3);
    EXPECT_EQ(l->GetButtonOffSetX(), -50);
    EXPECT_EQ(l->GetButtonOffSetY(), 7);
    EXPECT_EQ(l->GetMovable(), c.movable);
    EXPECT_EQ(l->GetUseCloseButton(), c.useCloseButton);
    EXPECT_EQ(l->GetUseOverlay(), c.useOverlay);
    EXPECT_EQ(l->GetAutoClose(), c.autoClose);
    EXPECT_EQ(l->GetModal(), c.modal);
    EXPECT_EQ(l->GetCanbeLoadedVisible(), c.loadedVisible);
    EXPECT_EQ(l->GetImage().GetImage(), "img");
  }
}

// "Modal" reads and writes, "Image" is the dialog's picture, every other name is the window's.
TEST(PhxDialogs_GameDialog, ScriptProperties) {
  DialogEngine engine;
  std::unique_ptr<TGameDialog> d(NewControl<TGameDialog>(&engine, nullptr));
  phxScripting::TPHXScript script("x");
  phxScripting::TPHXScriptProperty prop(script.GetLuaState());
  prop.SetLuaIndex(-1);
  prop.SetName("modal");
  prop.pushBoolean(false);
  d->ReadProperty(prop);
  EXPECT_FALSE(d->GetModal());
  d->SetModal(true);
  d->PushProperty(prop);
  EXPECT_TRUE(prop.toBoolean());
  prop.SetName("Image");
  d->PushProperty(prop);
  EXPECT_EQ(phxGuiBinding::Lua_This(script.GetLuaState(), -1), &d->GetImage());
  EXPECT_THROW(d->ReadProperty(prop), platform::Exception);  // the picture is read-only
  prop.SetName("Movable");
  prop.pushBoolean(true);
  d->ReadProperty(prop);
  EXPECT_TRUE(d->GetMovable());
  prop.SetName("Nothing");
  EXPECT_THROW(d->PushProperty(prop), platform::Exception);
}

TEST(PhxDialogs_Family, BlocksOfTheOtherDialogs) {
  DialogEngine engine;
  // The picture dialog: the window block, the picture, an end byte.
  std::unique_ptr<TPHXDialogEX> ex(NewControl<TPHXDialogEX>(&engine, nullptr));
  ex->GetImage().SetImageName("img");
  ex->GetImage().SetPatternName("pat");
  EXPECT_EQ(OwnBlock<TPHXWindow>(*ex), kPicture + "\x01");
  // The modal dialog: the dialog block, the picture, an end byte.
  std::unique_ptr<TPHXDialogEXModal> modal(NewControl<TPHXDialogEXModal>(&engine, nullptr));
  modal->GetImage().SetImageName("img");
  modal->GetImage().SetPatternName("pat");
  EXPECT_EQ(OwnBlock<TPHXDialog>(*modal), kPicture + "\x01");
  // The stretched dialog: the prefix after the game dialog's block.
  std::unique_ptr<TGameDialogNewStretch> stretch(NewControl<TGameDialogNewStretch>(&engine, nullptr));
  stretch->SetPatternName("bar_");
  EXPECT_EQ(stretch->GetButtonPegaPedacos().GetPatternName(), "bar_");
  EXPECT_EQ(OwnBlock<TGameDialog>(*stretch), Wide("bar_"));
  // The image-close dialog has no fields of its own.
  std::unique_ptr<TGameDialogNew> plain(NewControl<TGameDialogNew>(&engine, nullptr));
  EXPECT_EQ(OwnBlock<TGameDialog>(*plain), "");
  for (TPHXControl* c : std::vector<TPHXControl*>{ex.get(), modal.get(), stretch.get(), plain.get()}) {
    SCOPED_TRACE(c->GetClassName());
    phxStreams::TMemoryStream out;
    c->SaveToStream(out);
    std::unique_ptr<TPHXControl> copy(TPHXControlFactory::CreateControl(c->GetClassName(), &engine, nullptr));
    if (!copy) {
      RegisterSceneControls();
      copy.reset(TPHXControlFactory::CreateControl(c->GetClassName(), &engine, nullptr));
    }
    phxStreams::TBytesStream in(out.ToString());
    copy->LoadFromStream(in);
    EXPECT_EQ(in.Remaining(), 0);
    phxStreams::TMemoryStream again;
    copy->SaveToStream(again);
    EXPECT_EQ(again.ToString(), out.ToString());
  }
}

// The piece-skinned dialog carries the window skin block with its two gates.
TEST(PhxDialogs_Pedacos, SkinBlockGatesInsideTheDialogRecord) {
  DialogEngine engine;
  std::unique_ptr<TGameDialogNewPedacos> d(NewControl<TGameDialogNewPedacos>(&engine, nullptr));
  EXPECT_EQ(d->GetPedacos().GetPatternName(), "window_");
  EXPECT_EQ(d->GetPedacos().GetImage(), &d->GetImage());
  auto [first, second] = RoundTrip(engine, *d);
  EXPECT_EQ(first, second);

  struct Case {
    uint32_t version;
    int32_t borderTop;
    bool upVisible;
  } cases[] = {{57, 0, true}, {58, 9, true}, {63, 9, true}, {64, 9, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    std::string skin = Wide("w_") + Le32(1) + Le32(2) + Le32(3) + Le32(4);
    if (c.version >= 58) skin += Le32(9) + Le32(8) + Le32(7) + Le32(6);
    for (int i = 0; i < 8; ++i) skin += Le32(i);
    skin += Le32(-21) + Le32(-41);
    if (c.version >= 64) skin += std::string(1, '\0') + "\x01";
    const std::string record = BaseRecord(c.version, "P") + WindowBlock(engine, false) + kPicture +
                               GameDialogFields(c.version) + skin;
    std::unique_ptr<TGameDialogNewPedacos> l(NewControl<TGameDialogNewPedacos>(&engine, nullptr));
    phxStreams::TBytesStream in(record + "end");
    l->LoadFromStream(in);
    EXPECT_EQ(in.Remaining(), 3);
    EXPECT_EQ(l->GetPedacos().GetPatternName(), "w_");
    EXPECT_EQ(l->GetPedacos().GetBackgroundOffSet()->GetRight(), 4);
    EXPECT_EQ(l->GetPedacos().GetBorderOffSet()->GetTop(), c.borderTop);
    EXPECT_EQ(l->GetPedacos().GetCenterDownOffSetY(), -41);
    EXPECT_EQ(l->GetPedacos().GetCenterUpVisible(), c.upVisible);
  }
}

// ---- showing, hiding and loading --------------------------------------------------------------

// Two game dialogs and a button under the engine's root.
struct OpenDialogs {
  OpenDialogs() {
    TPHXContainer* root = engine.GetRoot();
    first = NewControl<TGameDialog>(&engine, root);
    first->SetName("first");
    second = NewControl<TGameDialog>(&engine, root);
    second->SetName("second");
    button = NewControl<TPHXButton>(&engine, root);
    for (TPHXControl* c : {static_cast<TPHXControl*>(first), static_cast<TPHXControl*>(second)})
      c->SetVisible(false);
  }
  std::vector<TPHXControl*>& List() { return engine.GetGamesDialog(); }

  DialogEngine engine;
  TGameDialog* first;
  TGameDialog* second;
  TPHXButton* button;
};

// Records the cursor pattern the engine's cursor is asked for.
struct CursorRecorder : TCustomCursorBase {
  void Update(float) override {}
  void SetCursor(const std::string& APattern) override { patterns.push_back(APattern); }
  std::vector<std::string> patterns;
};

TEST(PhxDialogs_GameDialog, ShowJoinsTheListOnceHideLeavesIt) {
  OpenDialogs f;
  CursorRecorder cursor;
  f.engine.SetCursor(&cursor);
  f.engine.SetHover(f.button);
  f.first->SetVisible(true);
  EXPECT_EQ(f.List(), std::vector<TPHXControl*>{f.first});
  EXPECT_EQ(f.engine.GetRoot()->GetControls()->GetList().back(), f.first);  // brought to the front
  EXPECT_EQ(f.engine.GetHover(), nullptr);  // a modal dialog takes the hover away
  EXPECT_EQ(cursor.patterns, std::vector<std::string>{"cursor-seta"});
  f.first->Show();  // shown again: still listed once
  EXPECT_EQ(f.List().size(), 1u);
  EXPECT_EQ(f.engine.GetGameDialog(), f.first);

  // A dialog that is not modal is listed but does not hold the input.
  f.second->SetModal(false);
  f.engine.SetHover(f.button);
  f.second->SetVisible(true);
  EXPECT_EQ(f.engine.GetHover(), f.button);
  EXPECT_EQ(f.List(), (std::vector<TPHXControl*>{f.first, f.second}));
  EXPECT_EQ(f.engine.GetGameDialog(), f.first);

  f.first->SetVisible(false);
  EXPECT_EQ(f.List(), std::vector<TPHXControl*>{f.second});
  EXPECT_EQ(f.engine.GetGameDialog(), nullptr);
  f.engine.SetCursor(nullptr);
}

TEST(PhxDialogs_GameDialog, LoadedVisibleHidesAtTheNextUpdateAndJoinsOnlyWhenShownAgain) {
  DialogEngine engine;
  TPHXContainer* root = engine.GetRoot();
  auto* plain = NewControl<TGameDialog>(&engine, root);
  auto* wellDone = NewControl<TGameDialog>(&engine, root);
  wellDone->SetName("formWellDone");
  auto* allowed = NewControl<TGameDialog>(&engine, root);
  allowed->SetCanbeLoadedVisible(true);
  for (TGameDialog* d : {plain, wellDone, allowed}) {
    d->SetMovable(true);
    d->Loaded();
    EXPECT_FALSE(d->GetMovable());
  }
  // Read visible: none ran Show, so none is listed.
  EXPECT_TRUE(engine.GetGamesDialog().empty());
  EXPECT_TRUE(plain->GetSetInvisibleNextFrame());
  EXPECT_FALSE(wellDone->GetSetInvisibleNextFrame());
  EXPECT_FALSE(allowed->GetSetInvisibleNextFrame());
  root->Update(0.01f);
  EXPECT_FALSE(plain->GetVisible());
  EXPECT_TRUE(wellDone->GetVisible());
  EXPECT_TRUE(allowed->GetVisible());
  EXPECT_TRUE(engine.GetGamesDialog().empty());
  plain->SetVisible(true);
  EXPECT_EQ(engine.GetGamesDialog(), std::vector<TPHXControl*>{plain});
}

// ---- the close button -------------------------------------------------------------------------

TEST(PhxDialogs_CloseButton, MadeInTheFirstUpdateNamedPlacedAndRemovable) {
  DialogEngine engine;
  auto* d = NewControl<TGameDialog>(&engine, engine.GetRoot());
  d->SetName("shop");
  d->SetSize({300, 200});
  EXPECT_EQ(d->GetCloseButton(), nullptr);
  d->Update(0.01f);
  TPHXButtonFont* button = d->GetCloseButton();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetParent(), d);
  EXPECT_FALSE(button->GetSaveable());
  EXPECT_EQ(button->GetName(), "shopcbutton");
  EXPECT_EQ(button->GetSkinSet().GetNameNormal(), "button_x.normal");
  EXPECT_EQ(button->GetSkinSet().GetNameHover(), "button_x.normal");
  EXPECT_EQ(button->GetSkinSet().GetNamePressed(), "button_x.normal");
  EXPECT_EQ(button->GetSize().X, 30.0f);
  EXPECT_EQ(button->GetSize().Y, 28.0f);
  EXPECT_EQ(button->GetCaptionLocalized(), "");
  EXPECT_EQ(button->GetLeft(), 265.0f);
  EXPECT_EQ(button->GetTop(), 0.0f);
  // Bound, named and placed again in every frame.
  d->SetName("market");
  d->SetWidth(400);
  d->SetButtonOffSetY(-5);
  d->Update(0.01f);
  EXPECT_EQ(button->GetName(), "marketcbutton");
  EXPECT_EQ(button->GetLeft(), 365.0f);
  EXPECT_EQ(button->GetTop(), -5.0f);
  // Saved without its close button.
  phxStreams::TMemoryStream saved;
  d->SaveToStream(saved);
  EXPECT_EQ(saved.ToString().find(Wide("marketcbutton")), std::string::npos);

  // Turned off: the button dies; turned on again: a new one in the next frame.
  d->SetUseCloseButton(false);
  EXPECT_EQ(d->GetCloseButton(), nullptr);
  EXPECT_TRUE(button->GetisDead());
  EXPECT_FALSE(button->GetVisible());
  d->SetUseCloseButton(true);
  d->Update(0.01f);
  ASSERT_NE(d->GetCloseButton(), nullptr);
  EXPECT_NE(d->GetCloseButton(), button);
}

// A name read from a file is taken as it stands, even one no control may be given; the close
// button then keeps its own name, and the frame's update goes on.
TEST(PhxDialogs_CloseButton, ADialogReadWithAnUnfitNameStillGetsItsButton) {
  DialogEngine engine;
  auto* d = NewControl<TGameDialog>(&engine, engine.GetRoot());
  phxStreams::TBytesStream in(BaseRecord(60, "form Options") + WindowBlock(engine, false) + kPicture +
                              GameDialogFields(60));
  d->LoadFromStream(in);
  ASSERT_EQ(d->GetName(), "form Options");
  d->SetUseCloseButton(true);  // the record's fields are the opposite of the defaults
  EXPECT_NO_THROW(d->Update(0.01f));
  TPHXButtonFont* button = d->GetCloseButton();
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(CheckControlName(button->GetName())) << button->GetName();
  EXPECT_EQ(button->GetLeft(), -50.0f + 10);
  EXPECT_NO_THROW(d->Update(0.01f));
}

TEST(PhxDialogs_CloseButton, ClickFadesTheDialogOutWithAClick) {
  struct Case {
    int32_t tag;
    float fade;
  } cases[] = {{0, 0.2f}, {5, 0.01f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    DialogEngine engine;
    auto* d = NewControl<TGameDialog>(&engine, engine.GetRoot());
    d->SetTag(c.tag);
    d->SetVisible(false);
    d->SetVisible(true);
    d->Update(0);
    d->GetCloseButton()->GetButtonClickEvent()(d);
    EXPECT_EQ(engine.played, std::vector<std::string>{"click"});
    d->Update(c.fade * 0.9f);
    EXPECT_TRUE(d->GetVisible());
    d->Update(c.fade * 0.2f);
    EXPECT_FALSE(d->GetVisible());
    EXPECT_TRUE(engine.GetGamesDialog().empty());  // the fade's end ran Hide
  }
}

TEST(PhxDialogs_CloseButton, NewDialogsUseTheHudImageButton) {
  DialogEngine engine;
  auto* d = NewControl<TGameDialogNew>(&engine, engine.GetRoot());
  d->Update(0);
  auto* button = dynamic_cast<TPHXButtonFontImage*>(d->GetCloseButton());
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->GetSaveable());
  EXPECT_EQ(button->GetImage()->GetphxImage(), engine.hud);
  EXPECT_EQ(button->GetPatternName(), "x_");
  EXPECT_EQ(button->PatternNomalIndex, 0);
  EXPECT_EQ(button->GetSize().X, 26.0f);  // the normal pattern's width
  EXPECT_EQ(button->GetSize().Y, 25.0f);  // the hover pattern's height
  EXPECT_EQ(button->GetCaptionLocalized(), "");
  button->GetButtonClickEvent()(d);
  EXPECT_EQ(engine.played, std::vector<std::string>{"click"});
}

// ---- the overlay ------------------------------------------------------------------------------

TEST(PhxDialogs_Overlay, DrawnOncePerFrameByTheTopmostModalDialog) {
  OpenDialogs f;
  RectRecorder rects;
  f.engine.GetProject()->SetWidth(1280);
  f.engine.GetProject()->SetHeight(720);
  f.first->SetVisible(true);
  f.second->SetVisible(true);
  f.engine.Render();
  EXPECT_EQ(rects.rects, std::vector<std::string>{"0,0 1280x720 c000000 a150 f10000"});
  // The flag is cleared with every frame.
  rects.rects.clear();
  f.engine.Render();
  EXPECT_EQ(rects.rects.size(), 1u);
  // The one below the top does not dim; a dialog without the overlay does not either.
  rects.rects.clear();
  f.second->SetUseOverlay(false);
  f.engine.Render();
  EXPECT_TRUE(rects.rects.empty());
  // With the unit-wide switch off no game dialog dims.
  f.second->SetUseOverlay(true);
  OverlayGameDialog = false;
  f.engine.Render();
  EXPECT_TRUE(rects.rects.empty());
  OverlayGameDialog = true;
}

TEST(PhxDialogs_Overlay, SkinnedDialogsTakeTheOverlayWhereverTheyAre) {
  DialogEngine engine;
  RectRecorder rects;
  TPHXContainer* root = engine.GetRoot();
  auto* stretch = NewControl<TGameDialogNewStretch>(&engine, root);
  auto* top = NewControl<TGameDialog>(&engine, root);
  stretch->SetVisible(false);
  top->SetVisible(false);
  top->SetVisible(true);
  // Drawn first and not in the list at all, the stretched dialog still takes the frame's overlay.
  engine.Render();
  EXPECT_EQ(rects.rects, std::vector<std::string>{"0,0 800x600 c000000 a150 f10000"});
  EXPECT_TRUE(AlreadyRenderedOverlay);
}

TEST(PhxDialogs_Overlay, ModalPictureDialogDimsAFixedArea) {
  DialogEngine engine;
  RectRecorder rects;
  engine.GetProject()->SetWidth(1280);
  auto* modal = NewControl<TPHXDialogEXModal>(&engine, engine.GetRoot());
  modal->SetOverlayColor(0xFF00FF00);
  OverlayGameDialog = false;
  modal->Render(nullptr);
  EXPECT_EQ(rects.rects, std::vector<std::string>{"0,0 1024x768 c000000 a128 f10000"});
  rects.rects.clear();
  modal->SetOverlayEnabled(false);
  modal->Render(nullptr);
  EXPECT_TRUE(rects.rects.empty());
  OverlayGameDialog = true;
}

TEST(PhxDialogs_Drawing, SkinElementPictureAndStretchedBar) {
  DialogEngine engine;
  phxguicontrols_fixture::SkinRecorder skins;
  auto* element = skins.Add("frame", 8, 8);
  auto* d = NewControl<TGameDialog>(&engine, engine.GetRoot());
  d->SetPosition({40, 30});
  d->SetSize({200, 100});
  d->GetSkinSet().SetNormal(element);
  d->GetImage().SetImage(engine.hud);
  d->GetImage().SetPattern(1);
  d->SetAlpha(0.5f);
  d->Render(nullptr);
  ASSERT_EQ(skins.drawn.size(), 1u);
  EXPECT_EQ(skins.drawn[0].Name, "frame");
  EXPECT_EQ(skins.drawn[0].X, 40);
  EXPECT_EQ(skins.drawn[0].W, 200);
  EXPECT_EQ(engine.sprites.Drawn({"x_normal", "x_hover"}), std::vector<std::string>{"x_hover 40,30 26x25"});
  EXPECT_EQ(engine.sprites.sprites[0].Alpha, 128);
}

// ---- the modal stack and CloseModal -----------------------------------------------------------

// Two piece-skinned modal dialogs, each with a button, and a button outside them.
struct ModalStack {
  ModalStack() {
    TPHXContainer* root = engine.GetRoot();
    outside = NewControl<TPHXButton>(&engine, root);
    for (auto** d : {&lower, &upper}) {
      *d = NewControl<TPHXDialogNew>(&engine, root);
      (*d)->SetVisible(false);
      NewControl<TPHXButton>(&engine, *d);
    }
    lower->SetName("lower");
    upper->SetName("upper");
  }
  TPHXControl* ButtonOf(TPHXDialogNew* Dialog) { return Dialog->GetControls()->GetItem(0); }

  DialogEngine engine;
  TPHXButton* outside;
  TPHXDialogNew* lower;
  TPHXDialogNew* upper;
};

TEST(PhxDialogs_Modal, SecondModalOverFirstAndCloseModalReturnsInput) {
  ModalStack f;
  f.lower->SetVisible(true);
  EXPECT_EQ(f.engine.GetModal(), f.lower);
  EXPECT_TRUE(f.engine.Accepts(f.ButtonOf(f.lower)));
  EXPECT_FALSE(f.engine.Accepts(f.outside));
  f.upper->SetVisible(true);
  EXPECT_EQ(f.engine.GetModal(), f.upper);
  EXPECT_FALSE(f.engine.Accepts(f.ButtonOf(f.lower)));
  EXPECT_TRUE(f.engine.Accepts(f.ButtonOf(f.upper)));

  f.engine.CloseModal(nullptr);  // the game's call: the top modal window
  EXPECT_FALSE(f.upper->GetVisible());
  EXPECT_EQ(f.engine.GetModal(), f.lower);
  EXPECT_TRUE(f.engine.Accepts(f.ButtonOf(f.lower)));
  EXPECT_EQ(f.engine.played, std::vector<std::string>{"closemenu"});

  f.engine.CloseModal(nullptr);
  EXPECT_EQ(f.engine.GetModal(), nullptr);
  EXPECT_TRUE(f.engine.Accepts(f.outside));
  // Nothing open: nothing hidden, the sound all the same.
  f.engine.CloseModal(nullptr);
  EXPECT_EQ(f.engine.played.size(), 3u);
}

TEST(PhxDialogs_Modal, CloseModalTakesTheScriptsNameOrTheOpenGameDialog) {
  ModalStack f;
  auto* game = NewControl<TGameDialog>(&f.engine, f.engine.GetRoot());
  game->SetName("shop");
  game->SetVisible(false);
  game->SetVisible(true);
  f.engine.CloseModal(nullptr);  // no modal window: the open game dialog
  EXPECT_FALSE(game->GetVisible());

  // Called by a script with a name; a name that exists nowhere still plays the sound.
  f.lower->SetVisible(true);
  f.upper->SetVisible(true);
  lua_State* L = f.engine.GetScript()->GetLuaState();
  const phxScripting::TLuaApi& lua = phxScripting::Lua();
  lua.pushText(L, "lower");
  f.engine.CloseModal(L);
  lua.pop(L, 1);
  EXPECT_FALSE(f.lower->GetVisible());
  EXPECT_TRUE(f.upper->GetVisible());
  lua.pushText(L, "nobody");
  f.engine.CloseModal(L);
  lua.pop(L, 1);
  EXPECT_TRUE(f.upper->GetVisible());
  EXPECT_EQ(f.engine.played, (std::vector<std::string>{"closemenu", "closemenu", "closemenu"}));
}

// ---- the item-found dialog --------------------------------------------------------------------

TEST(PhxDialogs_ItemFound, BuiltInCodeAndFreedAfterTheClickThatLoadsTheNextScene) {
  testing_support::TempDir dir;
  phxGuiControls::RegisterGuiControls();
  RegisterSceneControls();
  DialogEngine engine;
  TPHXHiddenObjectGame root("", dir.file("data"), &engine);
  dir.write("saves/.keep", "");
  root.SetSaveGamePath(dir.file("saves/"));
  engine.SetHOGame(&root);
  engine.SetDataFolder(dir.file("data/"));
  {
    TPHXGuiEngineEX writer(nullptr, nullptr, false);
    NewControl<TPHXWindow>(&writer, writer.GetRoot())->SetName("cellar");
    dir.write("data/.keep", "");
    writer.GetProject()->SaveToFile(dir.file("data/cellar.phxgui"), false);
  }

  auto* dialog = NewControl<TPHXItemFoundDialog>(&engine, engine.GetRoot(), "key", "cellar");
  EXPECT_EQ(dialog->GetName(), "ItemFoundDialog");
  EXPECT_EQ(dialog->GetNextScene(), "cellar");
  EXPECT_EQ(dialog->GetSkinSet().GetNameNormal(), "dialog_itemfound");
  EXPECT_EQ(dialog->GetSkinSet().GetNameDisabled(), "dialog_itemfound");
  EXPECT_EQ(dialog->GetSize().X, 500.0f);
  EXPECT_EQ(dialog->GetLeft(), 800 / 2 - 250.0f);  // centred on the project area
  EXPECT_FALSE(dialog->GetResizable());
  EXPECT_EQ(dialog->GetLocalPolygon().GetSize(), 4);
  EXPECT_EQ(dialog->GetLocalPolygon().GetPoint(2).X, 1024.0f);
  ASSERT_EQ(dialog->GetControls()->GetCount(), 3);
  auto* label = dynamic_cast<TPHXLabel*>(dialog->GetControls()->GetItem(0));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetCaptionLocalized(), "Well Done! You'll get this item into your inventory!");
  EXPECT_EQ(label->GetFont().GetName(), "charis_sil_24");
  EXPECT_EQ(label->GetAlignment(), alCenter);
  auto* picture = dynamic_cast<TPHXPicture*>(dialog->GetControls()->GetItem(2));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetImage().GetPattern(), "key");
  EXPECT_EQ(picture->GetLeft(), 274.0f);

  // Shown by the slide-in; a press on it takes it out of the tree and loads the next scene.
  engine.Update(1);
  ASSERT_TRUE(dialog->GetVisible());
  EXPECT_EQ(engine.GetModal(), dialog);
  engine.SetMousePos({dialog->GetLeft() + 10, dialog->GetTop() + 10});
  phxEvents::TPHXEvent press{};
  press.Event = phxEvents::PHX_MOUSE_PRESSED;
  press.Mouse = {int32_t(dialog->GetLeft() + 10), int32_t(dialog->GetTop() + 10), 0};
  engine.HandleEvent(press);
  // The dialog is gone (the memory checker sees any use of it) and nothing points at it.
  EXPECT_EQ(engine.GetLevelAtual(), dir.file("data/cellar.phxgui"));
  EXPECT_NE(engine.GetRoot()->ComponentByName("cellar"), nullptr);
  EXPECT_EQ(engine.GetRoot()->ComponentByName("ItemFoundDialog"), nullptr);
  EXPECT_EQ(engine.GetHover(), nullptr);
  EXPECT_EQ(engine.GetFocused(), nullptr);
  EXPECT_EQ(engine.GetPressed(), nullptr);
  EXPECT_EQ(engine.GetDragged(), nullptr);
  EXPECT_EQ(engine.GetModal(), nullptr);
  engine.Update(0.01f);
  engine.Render();
}

}  // namespace

namespace {

// ---- the achievement pop-up -------------------------------------------------------------------

// "formachievement.phxgui" as the game ships it: the piece-skinned dialog "formAC" with the
// achievement's caption and picture.
void WriteAchievementForm(const std::string& FileName) {
  TPHXGuiEngineEX writer(nullptr, nullptr, false);
  writer.GetProject()->SetWidth(1024);
  writer.GetProject()->SetHeight(768);
  auto* form = NewControl<TGameDialogNewPedacos>(&writer, writer.GetRoot());
  form->SetName("formAC");
  form->SetSize({420, 160});
  form->GetImage().SetImageName("hud");
  form->GetPedacos().SetPatternName("x_");
  auto* caption = NewControl<TPHXLabel>(&writer, form);
  caption->SetName("lbacname");
  caption->SetPosition({120, 40});
  auto* picture = NewControl<TPHXPicture>(&writer, form);
  picture->SetName("acPattern");
  picture->SetPosition({20, 20});
  writer.GetProject()->SaveToFile(FileName, false);
}

TEST(PhxDialogs_AchievementForm, LoadsShowsSlidesInAndClosesWithItsImageButton) {
  testing_support::TempDir dir;
  phxGuiControls::RegisterGuiControls();
  RegisterSceneControls();
  dir.write("data/gui/.keep", "");
  WriteAchievementForm(dir.file("data/gui/formachievement.phxgui"));

  DialogEngine engine;
  engine.GetProject()->LoadFromFile(dir.file("data/gui/formachievement.phxgui"), true, false);
  engine.Init(true);
  auto* form = dynamic_cast<TGameDialogNewPedacos*>(engine.ComponentByName("formAC"));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->GetImage().GetphxImage(), engine.hud);
  EXPECT_EQ(form->GetPedacos().GetPatternName(), "x_");
  // Saved visible, hidden by its first update; the close button is made in that update.
  engine.Update(0.01f);
  EXPECT_FALSE(form->GetVisible());
  auto* close = dynamic_cast<TPHXButtonFontImage*>(form->GetCloseButton());
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->GetName(), "formACcbutton");

  // Shown as the achievement queue shows it: slid from above to (300, 200) over 2 s.
  form->SetVisible(true);
  form->GetAnimation().AnimatePosition({300, -160}, {300, 200}, 0, 2, false);
  dynamic_cast<TPHXLabel*>(engine.ComponentByName("lbacname"))->SetCaption(u"Power of Fire");
  form->SetAlpha(1);
  EXPECT_EQ(engine.GetGameDialog(), form);
  engine.Update(1);
  EXPECT_FLOAT_EQ(form->GetTop(), 20);
  engine.Update(1.01f);
  EXPECT_EQ(form->GetLeft(), 300.0f);
  EXPECT_EQ(form->GetTop(), 200.0f);
  EXPECT_EQ(close->GetLeft(), 420.0f - 35);

  // A click on the close button fades the form out; it leaves the list once invisible.
  const TRectf button = close->GetClientRect();
  const phxEvents::TPHXMouseEvent at{int32_t(button.Left + 5), int32_t(button.Top + 5), 0};
  engine.SetMousePos({float(at.X), float(at.Y)});
  engine.mouseMoved(at);
  EXPECT_EQ(engine.GetHover(), close);
  engine.mousePressed(at);
  engine.mouseReleased(at);
  EXPECT_EQ(engine.played.back(), "click");
  engine.Update(0.1f);
  EXPECT_TRUE(form->GetVisible());
  engine.Update(0.15f);
  EXPECT_FALSE(form->GetVisible());
  EXPECT_TRUE(engine.GetGamesDialog().empty());
}

}  // namespace

// Picture and piece-skinned windows, the dimming piece-skinned dialog, the piece-skinned panel
// and the pop-up.
#include <gtest/gtest.h>

#include "DevuredLib/phxGuiProject.h"
#include "scene/phxHiddenObject_container.h"
#include "scene/phxHiddenObject_game.h"
#include "scene/phxHiddenObject_windows.h"
#include "tests/DevuredLib/engine_link_hooks.h"
#include "tests/common/temp_dir.h"
#include "tests/scene/dialogs_fixture.h"

using namespace phxHiddenObject;
using dialogs_fixture::DialogEngine;
using phxGuiBytes::Le32;
using phxGuiBytes::Wide;
using phxguicontrols_fixture::OwnBlock;
using phxguicontrols_fixture::RoundTrip;
using scene_widgets_fixture::kPicture;
using scene_widgets_fixture::RectRecorder;

namespace {

// The window piece-skin block of a fresh skin with the prefix given.
std::string SkinBlock(const std::string& Prefix) {
  // The layout of a fresh piece skin: the wide prefix, sixteen zero 32-bit fields, then −20 and
  // −40 as 32-bit values, then two bytes of 1.
  std::string out = Wide(Prefix);
  for (int i = 0; i < 16; ++i) out += Le32(0);
  return out + Le32(-20) + Le32(-40) + "\x01\x01";
}

template <class T>
void NamePicture(T& Control) {
  // These names make each window's own block begin with kPicture, the fixture's expected picture
  // bytes.
  Control.GetImage().SetImageName("img");
  Control.GetImage().SetPatternName("pat");
}

TEST(PhxWindows_Blocks, EachClassWritesItsOwnFieldsAfterItsParents) {
  DialogEngine engine;
  std::unique_ptr<TPHXJanela> janela(NewControl<TPHXJanela>(&engine, nullptr));
  NamePicture(*janela);
  // OwnBlock<Parent> gives only the bytes the class writes after its parent's part. The plain
  // picture window adds just the two names and nothing after them.
  EXPECT_EQ(OwnBlock<TPHXWindow>(*janela), kPicture);  // no end byte
  std::unique_ptr<TPHXWindowNew> window(NewControl<TPHXWindowNew>(&engine, nullptr));
  NamePicture(*window);
  EXPECT_EQ(window->GetPedacos().GetPatternName(), "window_");
  EXPECT_EQ(OwnBlock<TPHXWindow>(*window), kPicture + SkinBlock("window_"));
  std::unique_ptr<TPHXDialogNew> dialog(NewControl<TPHXDialogNew>(&engine, nullptr));
  EXPECT_TRUE(dialog->GetOverlayEnabled());
  dialog->SetOverlayEnabled(false);
  // With its overlay turned off, the dialog adds a single zero byte after the window's part.
  EXPECT_EQ(OwnBlock<TPHXWindowNew>(*dialog), std::string(1, '\0'));
  std::unique_ptr<TPHXPanelPedacos> panel(NewControl<TPHXPanelPedacos>(&engine, nullptr));
  NamePicture(*panel);
  EXPECT_EQ(OwnBlock<TPHXContainer>(*panel), kPicture + SkinBlock("window_"));
  std::unique_ptr<TPHXPopUp> popup(NewControl<TPHXPopUp>(&engine, nullptr));
  NamePicture(*popup);
  popup->SetEscureceFundo(false);
  // The pop-up adds its picture and one byte for its darkening flag, here 0.
  EXPECT_EQ(OwnBlock<TPHXContainer>(*popup), kPicture + std::string(1, '\0'));

  // For each class the two records RoundTrip hands back must be byte for byte the same.
  EXPECT_EQ(RoundTrip(engine, *janela).first, RoundTrip(engine, *janela).second);
  EXPECT_EQ(RoundTrip(engine, *window).first, RoundTrip(engine, *window).second);
  EXPECT_EQ(RoundTrip(engine, *dialog).first, RoundTrip(engine, *dialog).second);
  EXPECT_EQ(RoundTrip(engine, *panel).first, RoundTrip(engine, *panel).second);
}

TEST(PhxWindows_Janela, LoadsItsPictureThroughTheGameRootAndDrawsItAtItsCorner) {
  testing_support::TempDir dir;
  DialogEngine engine;
  engine.SetAutoLoadImages(false);
  // The game root is what Loaded asks for images by name; auto-loading is off, so nothing is
  // fetched behind the test's back.
  TPHXHiddenObjectGame root("", dir.file("data"), &engine);
  engine.SetHOGame(&root);
  // An image the root cannot find, then one already in the list.
  auto* janela = NewControl<TPHXJanela>(&engine, engine.GetRoot());
  janela->GetImage().SetImageName("nowhere");
  janela->Loaded();
  EXPECT_EQ(janela->GetImage().GetphxImage(), nullptr);
  phxStreams::TMemoryStream out;
  janela->SaveToStream(out);
  janela->GetImage().SetImageName("");
  janela->GetImage().SetPatternName("");
  // Read from a record naming "hud" / "x_hover", before the image is bound.
  std::string record = out.ToString();
  // The picture names are the last thing the window writes, so cutting from the last "nowhere" to
  // the end and adding two new names gives a full record.
  const size_t at = record.rfind(Wide("nowhere"));
  record.replace(at, std::string::npos, Wide("hud") + Wide("x_hover"));
  phxStreams::TBytesStream in(record);
  janela->LoadFromStream(in);
  // A plain read only stores the names; binding waits for Loaded.
  EXPECT_EQ(janela->GetImage().GetphxImage(), nullptr);  // no on-demand loading for a plain read
  janela->Loaded();
  EXPECT_EQ(janela->GetImage().GetphxImage(), engine.hud);
  // Pattern 1 is where the name "x_hover" resolves in the engine's hud image.
  EXPECT_EQ(janela->GetImage().GetphxPattern(), 1);

  std::vector<std::string> drawn;
  engine_link_hooks::EngineLinkHooks link;
  link.Picture = [&](phxImage::TPHXImage*, int32_t Pattern, float X, float Y, uint8_t Alpha, float, float) {
    drawn.push_back(std::to_string(Pattern) + " " + std::to_string(int(X)) + "," + std::to_string(int(Y)) +
                    " " + std::to_string(Alpha));
  };
  janela->SetPosition({100, 40});
  janela->SetAlpha(0.5f);
  // The drawn point 113,52 is the corner 100,40 plus half the pattern's size, and the alpha stays
  // 255 despite SetAlpha(0.5).
  janela->Render(nullptr);
  // Centred on its middle, so its corner is at the window's; always opaque.
  EXPECT_EQ(drawn, std::vector<std::string>{"1 113,52 255"});
}

TEST(PhxWindows_DialogNew, ModalWhileShownWithOrWithoutItsOverlay) {
  DialogEngine engine;
  RectRecorder rects;
  auto* dialog = NewControl<TPHXDialogNew>(&engine, engine.GetRoot());
  // Hiding and then showing goes through the show path that makes the dialog the engine's modal
  // control.
  dialog->SetVisible(false);
  dialog->SetVisible(true);
  EXPECT_EQ(engine.GetModal(), dialog);
  dialog->Render(nullptr);
  // The overlay covers the whole 800 × 600 screen in black at alpha 128.
  EXPECT_EQ(rects.rects, std::vector<std::string>{"0,0 800x600 c000000 a128 f10000"});
  rects.rects.clear();
  dialog->SetOverlayEnabled(false);
  dialog->Render(nullptr);
  EXPECT_TRUE(rects.rects.empty());
  EXPECT_EQ(engine.GetModal(), dialog);  // still modal without the overlay
  dialog->SetVisible(false);
  EXPECT_EQ(engine.GetModal(), nullptr);
}

TEST(PhxWindows_DialogNew, VisibleWellDoneRunsItsEventAndHidesBeforeASave) {
  // The children are not asked, and nothing is reported changed.
  struct Engine : DialogEngine {
    // Only events with a name are recorded, each as "sender:event".
    int32_t ExecuteEvent(TPHXControl* Sender, const TPHXGuiEvent& Event) override {
      if (!Event.empty()) events.push_back(Sender->GetName() + ":" + Event);
      return 0;
    }
    std::vector<std::string> events;
  } recording;
  auto* wellDone = NewControl<TPHXDialogNew>(&recording, recording.GetRoot());
  wellDone->SetName("formWellDone");
  auto* child = NewControl<TPHXWindow>(&recording, wellDone);
  // A pending alpha delay of 5 on the child shows whether BeforeSave reached the children.
  child->GetAnimation().AnimateAlpha(1, 0, 5, 1, false);  // a pending delay a save would clear
  // BeforeSave returns false, fires the dialog's OK event with the dialog as sender, and hides it.
  EXPECT_FALSE(wellDone->BeforeSave());
  EXPECT_EQ(recording.events, std::vector<std::string>{"formWellDone:btOkWellDoneClick"});
  EXPECT_FALSE(wellDone->GetVisible());
  EXPECT_EQ(child->GetAnimation().FAlphaDelay, 5.0f);
  EXPECT_FALSE(wellDone->BeforeSave());  // hidden now: nothing more
  EXPECT_EQ(recording.events.size(), 1u);
}

TEST(PhxWindows_Panel, NeverTakesTheMouse) {
  DialogEngine engine;
  auto* panel = NewControl<TPHXPanelPedacos>(&engine, engine.GetRoot());
  panel->SetPosition({100, 100});
  panel->SetSize({200, 200});
  auto* button = NewControl<TPHXButton>(&engine, panel);
  button->SetPosition({10, 10});
  EXPECT_FALSE(panel->GetFocusable());
  // The engine's lookup passes over a container that is not focusable, and over what it holds.
  for (TVector2f point : {TVector2f{150, 250}, TVector2f{115, 115}}) {
    engine.SetMousePos(point);
    engine.mouseMoved({int32_t(point.X), int32_t(point.Y), 0});
    EXPECT_EQ(engine.GetHover(), nullptr);
  }
}

TEST(PhxWindows_PieceSkins, WindowAndPanelResolveOnLoadedAndUpdateAndDrawTheFrame) {
  DialogEngine engine;
  std::unique_ptr<phxImage::TPHXImage> image =
      engine.sprites.Image({{"window_up", 20, 4}, {"window_left", 4, 20}, {"window_back", 50, 50}});
  auto* window = NewControl<TPHXWindowNew>(&engine, engine.GetRoot());
  auto* panel = NewControl<TPHXPanelPedacos>(&engine, engine.GetRoot());
  for (TWindowPegaPedacos* skin : {&window->GetPedacos(), &panel->GetPedacos()})
    skin->GetImage()->SetImage(image.get());
  // Only the window is loaded, so only its skin resolves the "left" pattern to index 1; the
  // panel's stays −1 until its first Update.
  window->Loaded();
  EXPECT_EQ(window->GetPedacos().PatternLeftIndex, 1);
  EXPECT_EQ(panel->GetPedacos().PatternLeftIndex, -1);
  panel->Update(0);
  EXPECT_EQ(panel->GetPedacos().PatternLeftIndex, 1);
  window->SetSize({40, 40});
  window->Render(nullptr);
  // At 40 × 40 the 20-wide top piece is tiled twice across and the 20-tall left piece twice down.
  // The back is drawn 50 wide and 40 high.
  EXPECT_EQ(engine.sprites.Drawn({"up", "left", "back"}),
            (std::vector<std::string>{"back 0,0 50x40", "up 0,0 20x4", "up 20,0 20x4", "left 0,0 4x20",
                                      "left 0,20 4x20"}));
}

// ---- the pop-up -------------------------------------------------------------------------------

TEST(PhxWindows_PopUp, CloseButtonFollowsTheSizeAndFadesThePopUpOut) {
  DialogEngine engine;
  auto* popup = NewControl<TPHXPopUp>(&engine, engine.GetRoot());
  EXPECT_EQ(popup->GetSize().X, 100.0f);
  EXPECT_TRUE(popup->GetEscureceFundo());
  TPHXButtonFont* button = popup->GetCloseButton();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetName(), popup->GetName() + "_close");
  EXPECT_TRUE(button->GetSaveable());
  EXPECT_EQ(button->GetSkinSet().GetNameNormal(), "buttonx.normal");
  EXPECT_EQ(button->GetSkinSet().GetNameDisabled(), "buttonx.disabled");
  EXPECT_EQ(button->GetSize().X, 24.0f);  // the hover element's size
  // The close button's x is the width minus 44: 100 − 44 = 56, and after resizing to 300 it is
  // 256.
  EXPECT_EQ(button->GetLeft(), 56.0f);
  EXPECT_EQ(button->GetTop(), -30.0f);
  popup->SetWidth(300);
  popup->Resized();
  EXPECT_EQ(button->GetLeft(), 256.0f);

  popup->SetVisible(false);
  popup->SetVisible(true);
  EXPECT_EQ(engine.GetModal(), popup);
  popup->Update(0);
  // The click starts a fade: after 1.9 s the pop-up still shows, and after 2.1 s it is hidden and
  // no longer modal.
  button->GetButtonClickEvent()(popup);
  popup->Update(1.9f);
  EXPECT_TRUE(popup->GetVisible());
  popup->Update(0.2f);
  EXPECT_FALSE(popup->GetVisible());
  EXPECT_EQ(engine.GetModal(), nullptr);

  // A skin without "buttonx.normal": no close button.
  phxSkin::TPHXSkin bare;
  // A skin without "buttonx.normal" makes a pop-up built under it skip the close button.
  engine.SetSkin(&bare);
  auto* plain = NewControl<TPHXPopUp>(&engine, engine.GetRoot());
  EXPECT_EQ(plain->GetCloseButton(), nullptr);
  // This points the engine back at its own skin before `bare`, which was declared after the
  // engine, goes out of scope.
  engine.SetSkin(&engine.skin);
}

TEST(PhxWindows_PopUp, ReadFromAFileFindsItsSavedCloseButton) {
  phxGuiControls::RegisterGuiControls();
  RegisterSceneControls();
  DialogEngine engine;
  auto* popup = NewControl<TPHXPopUp>(&engine, engine.GetRoot());
  popup->SetName("hint");
  phxStreams::TMemoryStream saved;
  popup->SaveToStream(saved);
  // Reading frees the button the constructor made and reads the saved one; the pop-up uses that
  // one in Resized (inside the read), Update and its click.
  auto* loaded = NewControl<TPHXPopUp>(&engine, engine.GetRoot());
  phxStreams::TBytesStream in(saved.ToString());
  // The read takes the place of the constructor's button with the saved one, so the single child
  // must be the button the pop-up reports.
  loaded->LoadFromStream(in);
  ASSERT_EQ(loaded->GetControls()->GetCount(), 1);
  TPHXButtonFont* button = loaded->GetCloseButton();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button, loaded->GetControls()->GetItem(0));
  loaded->SetWidth(200);
  loaded->Resized();
  // The rule of width minus 44 holds for the loaded button too: 200 − 44 = 156.
  EXPECT_EQ(button->GetLeft(), 156.0f);
  loaded->Update(0);
  button->GetButtonClickEvent()(loaded);
  loaded->Update(2.5f);
  EXPECT_FALSE(loaded->GetVisible());
}

TEST(PhxWindows_PopUp, DarkensWithItsAlphaOutsideDesignModeAndCoversItselfWithItsIcon) {
  struct Engine : DialogEngine {
    bool GetDesignMode() const override { return design; }
    bool design = false;
  } engine;
  RectRecorder rects;
  auto* popup = NewControl<TPHXPopUp>(&engine, engine.GetRoot());
  engine.SetViewport({0, 0, 1280, 720});
  popup->SetPosition({100, 50});
  popup->SetSize({60, 40});
  popup->GetImage().SetImage(engine.hud);
  popup->GetImage().SetPattern(0);
  popup->SetAlpha(0.5f);
  popup->Render(nullptr);
  // Outside design mode the darkening rectangle fills the 1280 × 720 viewport, not a fixed screen
  // size, and its alpha follows the pop-up's alpha.
  EXPECT_EQ(rects.rects, std::vector<std::string>{"0,0 1280x720 c000000 a50 f10000"});
  ASSERT_EQ(engine.sprites.sprites.size(), 1u);
  // The 26 x 24 pattern centred on the pop-up's middle, scaled to its size by the engine.
  EXPECT_EQ(engine.sprites.sprites[0].X, 130 - 13);
  EXPECT_EQ(engine.sprites.sprites[0].Y, 70 - 12);
  EXPECT_EQ(engine.sprites.sprites[0].Alpha, 128);
  rects.rects.clear();
  engine.design = true;
  // In design mode the screen is not darkened.
  popup->Render(nullptr);
  EXPECT_TRUE(rects.rects.empty());
}

}  // namespace

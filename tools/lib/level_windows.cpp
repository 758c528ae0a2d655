#include "tools/lib/level_windows.h"

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxGuiProject.h"

namespace tools {

using namespace phxGuiControls;
using phxGuiEngine::NewControl;
using phxGuiEngine::TPHXContainer;
using phxGuiEngine::TPHXGuiEngine;

namespace {

template <class TWindow = TPHXWindow>
TWindow* Window(TPHXGuiEngine& Engine, TPHXContainer* Parent, const std::string& Name, float Width,
                float Height, const std::string& Panel) {
  auto* window = NewControl<TWindow>(&Engine, Parent);
  window->SetName(Name);
  window->SetWidth(Width);
  window->SetHeight(Height);
  // A picture draws its pattern centred on the control's place: the panel stands at the middle.
  auto* back = NewControl<TPHXPicture>(&Engine, window);
  back->SetName(Name + "Panel");
  back->SetLeft(Width / 2);
  back->SetTop(Height / 2);
  back->SetWidth(Width);
  back->SetHeight(Height);
  back->GetImage().SetImageName("hud");
  back->GetImage().SetPatternName(Panel);
  return window;
}

TPHXLabel* Label(TPHXGuiEngine& Engine, TPHXContainer* Parent, const std::string& Name, float Left, float Top,
                 float Width, float Height, const std::string& Font) {
  auto* label = NewControl<TPHXLabel>(&Engine, Parent);
  label->SetName(Name);
  label->SetLeft(Left);
  label->SetTop(Top);
  label->SetWidth(Width);
  label->SetHeight(Height);
  label->GetFont().SetName(Font);
  label->GetFont().SetColor1(0xFFFFFF);
  label->GetFont().SetColor2(0xFFFFFF);
  return label;
}

// A picture showing its pattern over the square of side Size at (Left, Top).
TPHXPicture* Picture(TPHXGuiEngine& Engine, TPHXContainer* Parent, const std::string& Name, float Left,
                     float Top, float Size, const std::string& Image, const std::string& Pattern) {
  auto* picture = NewControl<TPHXPicture>(&Engine, Parent);
  picture->SetName(Name);
  picture->SetLeft(Left + Size / 2);
  picture->SetTop(Top + Size / 2);
  picture->SetWidth(Size);
  picture->SetHeight(Size);
  picture->GetImage().SetImageName(Image);
  picture->GetImage().SetPatternName(Pattern);
  return picture;
}

}  // namespace

void BuildPowerWindows(TPHXGuiEngine& Engine, TPHXContainer* Parent, const std::string& Font) {
  // Wide enough for the longest power's name on one line.
  TPHXWindow* hint = Window(Engine, Parent, "fmHintPower", 290, 120, "panel_hint");
  hint->SetAlpha(0);
  hint->SetVisible(false);
  Picture(Engine, hint, "manaLocked", 14, 14, 44, "gameobjects", "token1");
  Label(Engine, hint, "lbPowerName", 66, 12, 210, 30, Font);
  Label(Engine, hint, "lbMana", 66, 46, 210, 26, Font);
  Label(Engine, hint, "lbUnlockWith", 66, 78, 210, 26, Font);

  // Wide and tall enough for the longest tutorial in the text font: four lines.
  TPHXWindow* unlock = Window(Engine, Parent, "fmUnlockPower", 340, 140, "panel_tutorial");
  unlock->SetAlpha(0);
  unlock->SetVisible(false);
  Picture(Engine, unlock, "manaUnLocked", 14, 48, 44, "gameobjects", "token1");
  Label(Engine, unlock, "lbUnlockText", 66, 10, 264, 120, Font);
}

void BuildHelpWindow(TPHXGuiEngine& Engine, TPHXContainer* Parent, const std::string& Font) {
  // A dialog: modal while shown, so the board waits and closing it closes the top modal window.
  TPHXDialog* help = Window<TPHXDialog>(Engine, Parent, "formHelp", 520, 300, "panel_help");
  help->SetVisible(false);
  TPHXPicture* picture = Picture(Engine, help, "imgHelp", 24, 24, 200, "help", "help1");
  picture->SetHeight(150);
  picture->SetTop(24 + 75);
  Label(Engine, help, "lbHelp", 240, 24, 256, 180, Font);
  auto* show = NewControl<TPHXCheckbox>(&Engine, help);
  show->SetName("cbShowHelp");
  show->SetLeft(24);
  show->SetTop(236);
  show->SetWidth(240);
  show->SetHeight(32);
  show->SetChecked(true);
  show->SetCaption("Show tutorials");
  // The caption starts where the box ends; it stands a little way off, as the other boxes' do.
  show->GetFont().SetOffsetX(12);
  auto* close = NewControl<TPHXButton>(&Engine, help);
  close->SetName("btCloseHelp");
  close->SetLeft(376);
  close->SetTop(232);
  close->SetWidth(120);
  close->SetHeight(40);
  close->SetCaption(u"OK");
  close->SetOnClick("CloseHelp");
}

void BuildAchievementForm(TPHXGuiEngine& Engine, TPHXContainer* Parent, const std::string& Font) {
  TPHXWindow* form = Window(Engine, Parent, "formAC", 440, 130, "panel_popup");
  form->SetVisible(false);
  Picture(Engine, form, "acPattern", 18, 17, 96, "achievements", "power_of_elements");
  TPHXLabel* title = Label(Engine, form, "lbacname", 130, 20, 290, 90, Font);
  title->GetFont().SetColor1(0xFFF1B8);
  title->GetFont().SetColor2(0xE9B949);
}

void SaveAchievementForm(const std::string& FileName, const std::string& Font) {
  TPHXGuiEngine engine;
  phxGuiProject::TPHXGuiProject& project = *engine.GetProject();
  project.SetWidth(1280);
  project.SetHeight(720);
  BuildAchievementForm(engine, project.GetRoot(), Font);
  project.SaveToFile(FileName, false);
}

}  // namespace tools

/*
 * Builds the game's GUI project files (main menu, options window, achievement pop-up, level screen
 * and game-over screen) and writes them, with the map, story and ending projects, into a "gui"
 * folder. The shared helpers each add one control to a GuiProjectWriter under a given parent and
 * give it the game's fonts and colours. The screen builders in the anonymous namespace call those
 * helpers to lay out windows in 1280 x 720 screen pixels. Each Write function makes its own
 * writer, names the project, adds its controls, attaches Lua where the screen has any, and saves.
 * The control and callback names used here are the names GuiProjects() lists for these files.
 */
#include "tools/lib/game_data_gui.h"

#include "tools/lib/game_data_gui_shared.h"

#include <filesystem>
#include <utility>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxGuiControls.h"
#include "tools/lib/game_data_art.h"
#include "tools/lib/game_data_names.h"
#include "tools/lib/game_data_text.h"
#include "tools/lib/hud_art.h"
#include "tools/lib/level_windows.h"
#include "tools/lib/level_writer.h"

namespace game_data {

using namespace phxGuiControls;
using tools::GuiBounds;
using tools::GuiControl;
using tools::GuiProjectWriter;

// Sets full alpha and swaps the red and blue bytes, keeping green in place: 0x4A2C12 becomes
// 0xFF122C4A. Any alpha byte in the input is dropped.
uint32_t Colour(uint32_t Rgb) {
  return 0xFF000000u | ((Rgb & 0xFF) << 16) | (Rgb & 0xFF00) | ((Rgb >> 16) & 0xFF);
}

// Top and Bottom are plain RGB values; each goes through Colour, so callers never pass the stored
// blue-green-red form.
void SetFont(TPHXGuiFont& Font, const char* Name, uint32_t Top, uint32_t Bottom) {
  Font.SetName(Name);
  Font.SetColor1(Colour(Top));
  Font.SetColor2(Colour(Bottom));
}

TPHXPicture& Picture(GuiProjectWriter& Gui, const std::string& Name, const GuiBounds& Bounds,
                     const GuiControl& Parent, const char* Image, const char* Pattern) {
  // The position passed to Add is the centre of Bounds: Bounds {0, 0, 400, 300} gives a control at
  // {200, 150} with size 400 x 300.
  auto& picture = Gui.Add<TPHXPicture>(
      Name, {Bounds.Left + Bounds.Width / 2, Bounds.Top + Bounds.Height / 2, Bounds.Width, Bounds.Height},
      &Parent);
  picture.GetImage().SetImageName(Image);
  // A null Pattern leaves the image with no pattern name, so the picture shows the whole image.
  if (Pattern) picture.GetImage().SetPatternName(Pattern);
  return picture;
}

GuiControl Window(GuiProjectWriter& Gui, const char* Class, const std::string& Name, const char* Pattern,
                  float Left, float Top, bool Visible, const char* Image) {
  // The window's size comes from the panel pattern alone, so a pattern must be known to Panel
  // before any window on it is built.
  const PanelSize& panel = game_data::Panel(Pattern);
  GuiControl window = Gui.Add(Class, Name, {Left, Top, float(panel.Width), float(panel.Height)});
  // The panel picture is a child of the window at its origin and covers it exactly. It is named
  // after the window with "Panel" appended.
  Picture(Gui, Name + "Panel", {0, 0, float(panel.Width), float(panel.Height)}, window, Image, Pattern);
  // Visibility is set after the panel is added, so it is the window, not the panel, that the game
  // later shows.
  window.Control().SetVisible(Visible);
  return window;
}

TPHXLabel& Label(GuiProjectWriter& Gui, const GuiControl& Parent, const std::string& Name,
                 const std::string& Text, const GuiBounds& Bounds, const char* Font, uint32_t Top,
                 uint32_t Bottom, TPHXAlign Alignment) {
  auto& label = Gui.Add<TPHXLabel>(Name, Bounds, &Parent);
  // Text arrives as UTF-8 and is converted to UTF-16 for the caption, so tags with non-ASCII
  // letters keep them.
  label.SetCaption(phxClasses::Utf8ToUtf16(Text));
  SetFont(label.GetFont(), Font, Top, Bottom);
  label.SetAlignment(Alignment);
  return label;
}

void Title(GuiProjectWriter& Gui, const GuiControl& Window, const std::string& Name, const std::string& Tag,
           float Top, uint32_t TopColour, uint32_t BottomColour) {
  // The title spans the window's width less 30 pixels on each side. For a 480-pixel window it runs
  // from x 30 to x 450.
  auto& title = Label(Gui, Window, Name, Caption(Tag), {30, Top, Window.Control().GetWidth() - 60, 50},
                      TitleFont, TopColour, BottomColour);
  // Single-line, so a long title shrinks instead of wrapping, and a drop shadow keeps it readable
  // on the panel.
  title.SetMultiLine(false);
  title.SetDropShadow(true);
}

TPHXButton& Button(GuiProjectWriter& Gui, const GuiControl& Parent, const std::string& Name,
                   const std::string& Tag, const GuiBounds& Bounds, const std::string& OnClick) {
  auto& button = Gui.Add<TPHXButton>(Name, Bounds, &Parent);
  button.SetCaption(phxClasses::Utf8ToUtf16(Caption(Tag)));
  // Every button uses the same white-to-pale-blue gradient; only the caption and the click handler
  // vary.
  SetFont(button.GetFont(), ButtonFont, 0xFFFFFF, 0xDCE6FF);
  button.SetOnClick(OnClick);
  return button;
}

TPHXCheckbox& CheckBox(GuiProjectWriter& Gui, const GuiControl& Parent, const std::string& Name,
                       const std::string& Tag, const GuiBounds& Bounds, uint32_t Top, uint32_t Bottom,
                       const std::string& OnChange) {
  auto& box = Gui.Add<TPHXCheckbox>(Name, Bounds, &Parent);
  box.SetCaption(Caption(Tag));
  SetFont(box.GetFont(), TextFont, Top, Bottom);
  // Shifts the caption 12 pixels right so the text clears the box drawn at the control's left.
  box.GetFont().SetOffsetX(12);
  box.SetOnChange(OnChange);
  return box;
}

TPHXSlider& Slider(GuiProjectWriter& Gui, const GuiControl& Parent, const std::string& Name,
                   const GuiBounds& Bounds, const std::string& OnChange) {
  auto& slider = Gui.Add<TPHXSlider>(Name, Bounds, &Parent);
  // Every slider runs from 0 to 100, so the options script must read and set the volumes on that
  // scale.
  slider.SetMin(0);
  slider.SetMax(100);
  slider.SetOnChange(OnChange);
  return slider;
}

namespace {

// A window of the level screen on its panel of the level's picture "gui", centred on the screen.
GuiControl LevelWindow(GuiProjectWriter& Gui, const char* Class, const std::string& Name,
                       const char* Pattern) {
  const PanelSize& panel = game_data::Panel(Pattern);
  // Centres the panel on the 1280 x 720 screen: a 500 x 400 panel gets its top-left corner at
  // (390, 160). It is hidden until the game shows it.
  return Window(Gui, Class, Name, Pattern, 640 - panel.Width / 2.0f, 360 - panel.Height / 2.0f, false, "gui");
}

// ---- the main menu ------------------------------------------------------------------------------

const char* const kMenuScript = R"lua(
-- The main menu's windows. Each window is shown by the game or by the buttons below, and hidden
-- with a short fade.
function CloseForm(form)
  form:FadeOut(0.2)
end

function MenuOptions()
  OptionsShow()
  LoadOptions()
end

-- The player windows open as the game opens its windows: in their places in the middle of the
-- screen, fading in, in front of the others. The OK that chose a player slid the list off the
-- screen, and it would come back there; the name box opens over the list, which stands in front
-- once the game has shown it.
function ChangePlayer()
  LoadPlayers()
  ShowWindow("formSelectPlayer", 0.2, 1, 1)
end

function SelectNewPlayer()
  formCreatePlayer.PlayerName.Text = ""
  ShowWindow("formCreatePlayer", 0.2, 1, 1)
  formCreatePlayer.PlayerName:Focus()
end

function CreatePlayerClick()
  CreateNewPlayer(formCreatePlayer.PlayerName.Text)
end

function CloseSelectPlayer() CloseForm(formSelectPlayer) end
function CloseCreatePlayer() CloseForm(formCreatePlayer) end
function CloseConfirmation() CloseForm(formConfirmation) end
function CloseErrorDialog() CloseForm(formErrorDialog) end
function CloseGameMode() CloseForm(formGameMode) end

-- Relaxed and timed play exclude each other.
function RelaxedChanged()
  formGameMode.cbTimed.Checked = not formGameMode.cbRelaxed.Checked
end

function TimedChanged()
  formGameMode.cbRelaxed.Checked = not formGameMode.cbTimed.Checked
end
)lua";

void MenuButtons(GuiProjectWriter& Gui) {
  // The menu window is centred horizontally from its panel's width, at a fixed top of 268.
  const PanelSize& panel = Panel("panel_menu");
  GuiControl menu =
      Window(Gui, "TPHXWindow", "formMenu_Down", "panel_menu", 640 - panel.Width / 2.0f, 268, true);
  struct Entry {
    const char* Name;
    const char* Tag;
    const char* OnClick;
  };
  const Entry entries[] = {{"btPlay", "play", "StartGame"},
                           {"btOptions", "options", "MenuOptions"},
                           {"btCredits", "credits", "Credits"},
                           {"btExit", "exit", "ExitGame"}};
  // The count 4 matches the entries table. The buttons are 56 high on a 70-pixel step, so their
  // tops are 36, 106, 176 and 246.
  for (int i = 0; i < 4; ++i) {
    Button(Gui, menu, entries[i].Name, entries[i].Tag, {30, 36 + i * 70.0f, 240, 56}, entries[i].OnClick);
  }
}

// The current player's corner. The game centres the window it shows, so the window spans the
// screen and holds its panel at the top left. Shown, it comes to the front: its hit shape is the
// panel alone, so that a click anywhere else still reaches the menu under it.
void PlayerWindow(GuiProjectWriter& Gui) {
  // Spans the whole screen at (0, 0), so wherever the game centres it, the panel stays at the top
  // left.
  GuiControl form = Gui.Add("TPHXWindow", "formPlayer", {0, 0, 1280, 720});
  form.Control().SetVisible(false);
  const PanelSize& panel = Panel("panel_player");
  // The four corners are added clockwise from the top left, so the hit polygon matches the panel
  // rectangle drawn at (24, 24).
  phxGuiEngine::TPHXGuiPolygon& shape = form.Control().GetLocalPolygon();
  const float left = 24, top = 24, right = left + float(panel.Width), bottom = top + float(panel.Height);
  for (const auto& [x, y] : {std::pair{left, top}, {right, top}, {right, bottom}, {left, bottom}})
    shape.Add(x, y);
  Picture(Gui, "formPlayerPanel", {left, top, float(panel.Width), float(panel.Height)}, form, "menu",
          "panel_player");
  // The welcome caption is left-aligned above the name, and both sit inside the panel that starts
  // at (24, 24).
  Label(Gui, form, "lbWelcome", Caption("welcome"), {48, 38, 160, 30}, TextFont, PaleTop, PaleBottom, alLeft);
  // A single-line label shrinks a long name until it is at most 10 pixels wider than itself: its
  // width leaves those 10 and the glyphs' rounding inside the panel's gold frame.
  auto& name =
      Label(Gui, form, "lbPlayerName", "", {48, 64, 290, 40}, TitleFont, GoldTop, GoldBottom, alLeft);
  // Single-line with a shadow; the caption starts empty.
  name.SetMultiLine(false);
  name.SetDropShadow(true);
  // Calls ChangePlayer in the main menu's Lua, which loads the list before showing
  // formSelectPlayer.
  Button(Gui, form, "btChangePlayer", "changeplayer", {174, 104, 190, 40}, "ChangePlayer");
}

void SelectPlayerWindow(GuiProjectWriter& Gui) {
  GuiControl form = Window(Gui, "TPHXDialog", "formSelectPlayer", "panel_select", 400, 125, false);
  Title(Gui, form, "lbSelectTitle", "chooseplayer", 26, InkTop, InkBottom);
  // The list is a child of the dialog at (40, 84). Rows are 36 high, and the font is nudged down 6
  // pixels to sit inside each row.
  auto& list = Gui.Add<TPHXListBox>("playerList", {40, 84, 400, 268}, &form);
  list.SetItemHeight(36);
  list.SetMargins(TPHXRecti(18, 8, 0, 8));
  SetFont(list.GetFont(), TextFont, InkTop, InkBottom);
  list.GetFont().SetOffsetY(6);
  // Four buttons in a 2 x 2 grid on a 210-pixel column step and 52-pixel row step. The Cancel and
  // New handlers are defined in kMenuScript; the other two are script functions the screen
  // registers.
  Button(Gui, form, "btspOk", "ok", {40, 362, 190, 46}, "SelectPlayer");
  Button(Gui, form, "btspCancel", "cancel", {250, 362, 190, 46}, "CloseSelectPlayer");
  Button(Gui, form, "btspCreate", "newplayer", {40, 414, 190, 46}, "SelectNewPlayer");
  Button(Gui, form, "btspDelete", "delete", {250, 414, 190, 46}, "DeletePlayerClick");
}

void CreatePlayerWindow(GuiProjectWriter& Gui) {
  GuiControl form = Window(Gui, "TPHXDialog", "formCreatePlayer", "panel_create", 400, 215, false);
  Title(Gui, form, "lbCreateTitle", "createplayer", 26, InkTop, InkBottom);
  Label(Gui, form, "lbTypeName", Caption("typename"), {50, 84, 380, 32}, TextFont, InkTop, InkBottom, alLeft);
  auto& edit = Gui.Add<TPHXEdit>("PlayerName", {50, 122, 380, 48}, &form);
  // At most 20 characters, and non-ASCII input is accepted, matching the UTF-16 captions the
  // labels use.
  edit.SetMaxLength(20);
  edit.SetOnlyASCII(false);
  SetFont(edit.GetFont(), TextFont, InkTop, InkBottom);
  edit.GetFont().SetOffsetX(14);
  // Pressing Enter in the dialog runs this button, so typing a name and pressing Enter creates the
  // player.
  Button(Gui, form, "btcpOk", "create", {50, 200, 180, 50}, "CreatePlayerClick").SetEnterButtonExecute(true);
  Button(Gui, form, "btcpCancel", "cancel", {250, 200, 180, 50}, "CloseCreatePlayer");
}

void MessageWindows(GuiProjectWriter& Gui) {
  GuiControl confirm = Window(Gui, "TPHXDialog", "formConfirmation", "panel_confirm", 400, 235, false);
  Title(Gui, confirm, "lbConfirmTitle", "deleteplayer", 26, InkTop, InkBottom);
  // The message label starts empty so the text can be put in when the dialog is shown; it uses the
  // default centred alignment.
  Label(Gui, confirm, "ConfirmationMessage", "", {44, 80, 392, 76}, TextFont, InkTop, InkBottom);
  Button(Gui, confirm, "btConfirmYes", "yes", {50, 170, 180, 50}, "DeletePlayer");
  Button(Gui, confirm, "btConfirmNo", "no", {250, 170, 180, 50}, "CloseConfirmation");

  GuiControl error = Window(Gui, "TPHXDialog", "formErrorDialog", "panel_error", 420, 245, false);
  Title(Gui, error, "lbErrorTitle", "oops", 26, InkTop, InkBottom);
  Label(Gui, error, "ErrorLabel", "", {40, 78, 360, 70}, TextFont, InkTop, InkBottom);
  Button(Gui, error, "btErrorOk", "ok", {130, 158, 180, 50}, "CloseErrorDialog");

  GuiControl mode = Window(Gui, "TPHXDialog", "formGameMode", "panel_gamemode", 360, 195, false);
  Title(Gui, mode, "lbGameModeTitle", "gamemode", 26, InkTop, InkBottom);
  // Relaxed starts checked and Timed unchecked, which is the one consistent state of the pair that
  // RelaxedChanged and TimedChanged keep.
  CheckBox(Gui, mode, "cbRelaxed", "relaxedmode", {50, 100, 470, 36}, InkTop, InkBottom, "RelaxedChanged")
      .SetChecked(true);
  CheckBox(Gui, mode, "cbTimed", "timed", {50, 156, 470, 36}, InkTop, InkBottom, "TimedChanged");
  Button(Gui, mode, "btGameModeStart", "start", {80, 246, 180, 50}, "GameModeStartGame");
  Button(Gui, mode, "btGameModeCancel", "cancel", {300, 246, 180, 50}, "CloseGameMode");
}

void AchievementShelf(GuiProjectWriter& Gui) {
  // Nine 72-pixel slots plus 40 pixels of margin give 688. Centring puts the shelf's left edge at
  // 640 - 344 = 296.
  const float width = 9 * 72 + 40;
  GuiControl shelf = Gui.Add("TPHXWindow", "formAchievements", {640 - width / 2, 618, width, 92});
  Picture(Gui, "formAchievementsPanel", {0, 0, width, 92}, shelf, "menu", "badges");
  const char* const patterns[] = {"power_of_elements",  "power_of_forest", "power_of_ocean",
                                  "power_of_mind",      "path_to_castle",  "power_of_fire",
                                  "power_of_mountains", "book_of_quorin",  "marduk_crystal"};
  // The count 9 matches the patterns table. The badges are named ac1 to ac9 in table order, and
  // their left edges run from 24 to 600 inside the shelf.
  for (int i = 0; i < 9; ++i) {
    auto& badge =
        Picture(Gui, "ac" + std::to_string(i + 1), {24 + i * 72.0f, 14, float(BadgeSize), float(BadgeSize)},
                shelf, "achievements", patterns[i]);
    // Not held yet: a faint shape of what is to come.
    badge.SetAlphaField(0.25f);
  }
}

void WriteMainMenu(const std::string& FileName) {
  // Every screen uses one 1280 x 720 design size, so all coordinates here are in that space.
  GuiProjectWriter gui(1280, 720);
  gui.Project().SetName("MainMenu");
  PlayerWindow(gui);
  MenuButtons(gui);
  AchievementShelf(gui);
  SelectPlayerWindow(gui);
  CreatePlayerWindow(gui);
  MessageWindows(gui);
  // The Lua is attached to the project after every control exists, just before saving.
  gui.Script(kMenuScript);
  gui.Save(FileName);
}

// ---- options ------------------------------------------------------------------------------------

void WriteOptions(const std::string& FileName) {
  GuiProjectWriter gui(1280, 720);
  gui.Project().SetName("formOptions");
  const PanelSize& panel = Panel("panel_options");
  GuiControl form = Window(gui, "TPHXDialog", "formOptions", "panel_options", 640 - panel.Width / 2.0f,
                           360 - panel.Height / 2.0f, false);
  // Uses Title's default gold colours, unlike the ink titles of the parchment dialogs.
  Title(gui, form, "lbOptionsTitle", "options", 26);
  // Full screen and show hints have no change handler, so their state is presumably only read when
  // OptionsOk runs.
  CheckBox(gui, form, "cbFullScreen", "fullscreen", {60, 92, 420, 36}, PaleTop, PaleBottom, "");
  CheckBox(gui, form, "cbCustomCursor", "customcursor", {60, 140, 420, 36}, PaleTop, PaleBottom,
           "ChangeCustomCursor");
  CheckBox(gui, form, "cbOptionsShowHints", "showhints", {60, 188, 420, 36}, PaleTop, PaleBottom, "");
  Label(gui, form, "lbMusic", Caption("music"), {60, 246, 420, 30}, TextFont, PaleTop, PaleBottom, alLeft);
  Slider(gui, form, "MusicVolume", {60, 280, 420, 32}, "ChangeMusicVolume");
  Label(gui, form, "lbSound", Caption("sound"), {60, 324, 420, 30}, TextFont, PaleTop, PaleBottom, alLeft);
  Slider(gui, form, "SfxVolume", {60, 358, 420, 32}, "ChangeSfxVolume");
  // Three 144-wide buttons with 14-pixel gaps: 40-184, 198-342 and 356-500.
  Button(gui, form, "btOptionsOk", "ok", {40, 420, 144, 50}, "OptionsOk");
  Button(gui, form, "btOptionsCredits", "credits", {198, 420, 144, 50}, "Credits");
  Button(gui, form, "btOptionsCancel", "cancel", {356, 420, 144, 50}, "OptionsCancel");
  gui.Save(FileName);
}

// ---- the achievement pop-up ---------------------------------------------------------------------

void WriteAchievementPopUp(const std::string& FileName) {
  GuiProjectWriter gui(1280, 720);
  gui.Project().SetName("formachievement");
  // It rests in the middle of the screen's width, above "Level completed!" (which a won level's
  // award comes with), so that it covers neither that window's title nor its rows.
  const PanelSize& panel = Panel("panel_achievement");
  // The pop-up is centred horizontally from its panel width, 30 pixels below the top edge, and
  // starts hidden.
  GuiControl form =
      Window(gui, "TPHXWindow", "formAC", "panel_achievement", 640 - panel.Width / 2.0f, 30, false);
  Label(gui, form, "lbacnew", Caption("newachievement"), {110, 16, 300, 30}, TextFont, InkTop, InkBottom,
        alLeft);
  // Wide enough for the longest title at the font's own size: a label shrinks a text that does not
  // fit, and a shrunk library font spaces its letters unevenly (each shrinks about its centre).
  auto& name = Label(gui, form, "lbacname", "", {110, 46, 430, 50}, TitleFont, 0x8A5A12, 0x4A2C12, alLeft);
  name.SetMultiLine(false);
  // No pattern is given, so the badge picture is created without one.
  Picture(gui, "acPattern", {28, 28, float(BadgeSize), float(BadgeSize)}, form, "achievements", nullptr);
  gui.Save(FileName);
}

// ---- the level screen ---------------------------------------------------------------------------

const char* const kLevelScript = R"lua(
-- The level's own menu pauses the board while it is open (it is modal); the options window opens
-- over it.
function LevelMenuShow()
  ShowWindow("formLevelMenu", 0.2, 1, 1)
end

function LevelMenuClose()
  CloseModal()
end

function LevelOptions()
  OptionsShow()
  LoadOptions()
end
)lua";

// The level's menu panel stands this far from the screen's top and right edges.
constexpr int kLevelSideMargin = 24;

// The side panel's left edge sits its width plus the margin from the right edge: a 240-wide panel
// gives 1280 - 240 - 24 = 1016. LevelPlayArea uses this value too.
int LevelSideBarLeft() { return 1280 - Panel("panel_levelside").Width - kLevelSideMargin; }

void LevelSideBar(GuiProjectWriter& Gui) {
  const PanelSize& panel = Panel("panel_levelside");
  // Drawn on the level's "gui" image and shown from the start, unlike the level's dialogs.
  GuiControl side = Window(Gui, "TPHXWindow", "formLevelSide", "panel_levelside", float(LevelSideBarLeft()),
                           kLevelSideMargin, true, "gui");
  Title(Gui, side, "lbLevelSideTitle", "levelmenu", 18);
  Button(Gui, side, "btLevelMenu", "menu", {30, 80, panel.Width - 60.0f, 50}, "LevelMenuShow");
}

void LevelMenu(GuiProjectWriter& Gui) {
  GuiControl menu = LevelWindow(Gui, "TPHXDialog", "formLevelMenu", "panel_levelmenu");
  Title(Gui, menu, "lbLevelMenuTitle", "paused", 26);
  struct Entry {
    const char* Name;
    const char* Tag;
    const char* OnClick;
  };
  const Entry entries[] = {{"btLevelResume", "resume", "LevelMenuClose"},
                           {"btLevelOptions", "options", "LevelOptions"},
                           {"btLevelRestart", "restartlevel", "RestartLevel"},
                           {"btLevelQuit", "quittomenu", "QuitSave"}};
  // The buttons fill the window less 50 pixels on each side. Four rows of 54 on a 66-pixel step
  // give tops of 96, 162, 228 and 294.
  const float width = menu.Control().GetWidth() - 100;
  for (int i = 0; i < 4; ++i)
    Button(Gui, menu, entries[i].Name, entries[i].Tag, {50, 96 + i * 66.0f, width, 54}, entries[i].OnClick);
}

void LevelCompletedWindow(GuiProjectWriter& Gui) {
  GuiControl form = LevelWindow(Gui, "TPHXDialog", "formLevelCompleted", "panel_levelcompleted");
  Title(Gui, form, "lbLevelCompletedTitle", "levelcompleted", 28, InkTop, InkBottom);
  const char* const rows[][2] = {{"matches", "lbMatches"}, {"timeleft", "lbTimeLeft"}, {"bonus", "lbBonus"}};
  // Three rows with tops 100, 162 and 224. The left caption label is named "lbCaption" plus the
  // value label's name, for example "lbCaptionlbMatches".
  for (int i = 0; i < 3; ++i) {
    const float top = 100 + i * 62.0f;
    Label(Gui, form, std::string("lbCaption") + rows[i][1], Caption(rows[i][0]), {50, top, 200, 44}, TextFont,
          InkTop, InkBottom, alLeft);
    // The value label starts at "0" and is right-aligned in x 250-470, just right of its 50-250
    // caption.
    Label(Gui, form, rows[i][1], "0", {250, top, 220, 44}, TitleFont, 0x8A5A12, 0x4A2C12, alRight)
        .SetMultiLine(false);
  }
  Button(Gui, form, "btContinue", "continue", {160, 296, 200, 54}, "LevelCompleted");
}

void TimeOverWindow(GuiProjectWriter& Gui) {
  GuiControl form = LevelWindow(Gui, "TPHXDialog", "fmTimeOver", "panel_timeover");
  Title(Gui, form, "lbTimeOverTitle", "timeover", 26, InkTop, InkBottom);
  Label(Gui, form, "lbTimeOverText", Caption("timeovertext"), {44, 84, 392, 80}, TextFont, InkTop, InkBottom);
  Button(Gui, form, "btTryAgain", "tryagain", {40, 190, 190, 54}, "RestartLevel");
  Button(Gui, form, "btTimeOverQuit", "quittomenu", {250, 190, 190, 54}, "QuitSave");
}

void WriteLevel(const std::string& FileName) {
  GuiProjectWriter gui(1280, 720);
  gui.Project().SetName("level");
  LevelSideBar(gui);
  // The power and help windows are built straight on the engine's root, not through the shared
  // helpers. They get the same text font.
  tools::BuildPowerWindows(gui.Engine(), gui.Engine().GetRoot(), TextFont);
  // The level's dialogs follow, each hidden until the game or the level's Lua shows it.
  tools::BuildHelpWindow(gui.Engine(), gui.Engine().GetRoot(), TextFont);
  LevelMenu(gui);
  LevelCompletedWindow(gui);
  TimeOverWindow(gui);
  gui.Script(kLevelScript);
  gui.Save(FileName);
}

// ---- game over ----------------------------------------------------------------------------------

void WriteGameOver(const std::string& FileName) {
  GuiProjectWriter gui(1280, 720);
  gui.Project().SetName("gameover");
  // A full-screen window, so the background picture and text are placed in screen coordinates.
  GuiControl page = gui.Add("TPHXWindow", "formGameOver", {0, 0, 1280, 720});
  Picture(gui, "imgGameOver", {0, 0, 1280, 720}, page, GameOverPicture, nullptr);
  auto& title = Label(gui, page, "lbGameOverTitle", Caption("gameover"), {240, 150, 800, 90}, TitleFont,
                      GoldTop, GoldBottom);
  title.SetMultiLine(false);
  title.SetDropShadow(true);
  // Narrow enough that its lines stay clear of the castle on the hill to the right.
  Label(gui, page, "lbGameOverText", Caption("gameovertext"), {420, 260, 440, 120}, TextFont, PaleTop,
        PaleBottom);
  // Runs StartGame, the same function the main menu's Play button calls.
  Button(gui, page, "btGameOverMenu", "backtomenu", {520, 520, 240, 60}, "StartGame");
  gui.Save(FileName);
}

}  // namespace

ScreenArea LevelPlayArea() {
  // Right and bottom are exclusive. The board's right edge meets the side panel's left edge, and
  // its bottom stops at the HUD bar.
  return {tools::kBoardOriginX, tools::kBoardOriginY, LevelSideBarLeft(), 720 - art::kHudBarHeight};
}

void WriteGuiProjects(const std::string& Folder) {
  // Folder is joined by plain concatenation, so it must end with a path separator.
  // create_directories succeeds if the folder already exists.
  std::filesystem::create_directories(Folder + "gui");
  // These file paths are the same strings GuiProjects() lists, relative to Folder.
  WriteMainMenu(Folder + "gui/MainMenu.phxgui");
  WriteOptions(Folder + "gui/formOptions.phxgui");
  WriteAchievementPopUp(Folder + "gui/formachievement.phxgui");
  WriteLevel(Folder + "gui/level.phxgui");
  WriteGameOver(Folder + "gui/gameover.phxgui");
  WriteMapProject(Folder + "gui/map.phxgui");
  WriteStoryProject(Folder + "gui/story.phxgui");
  WriteEndingProject(Folder + "gui/ending.phxgui");
}

}  // namespace game_data

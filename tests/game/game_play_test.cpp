// The game played headless from its start to a won level and to a game over, as a person plays
// it, over a data folder written by the tools with the map's first levels: the menu, a new player,
// the story and the map (the button held to start; while the game holds neither, the level is
// started from the menu), level 1 played by swaps until it is won, the level-completed window's
// count, and its button back to the map with level 2 open; started again, the game takes the
// player up at level 2. On the way the player gathers mana before going for the goals: orbs from
// matches unlock the powers (their window and gauges), the last unlock earns an achievement (its
// pop-up), and the green power's strike breaks a goal. A timed level lost on its clock ends, once
// no life is left, on the game-over page and back at the menu. The frames are checked by pixels,
// and kept as PNG files in $QUORIN_FRAMES_OUT when it names a folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxGuiControls.h"
#include "engine/zgl_direct3d.h"
#include "engine/zgl_main.h"
#include "engine/zgl_textures_png.h"
#include "game/Board.h"
#include "game/BoardGame.h"
#include "game/BoardObject.h"
#include "game/BoardTab.h"
#include "game/Elements.h"
#include "game/Game.h"
#include "game/GameScreenEX.h"
#include "game/GameScreens.h"
#include "game/LevelFile.h"
#include "game/LevelScreen.h"
#include "game/Match3Engine.h"
#include "game/Player.h"
#include "game/Tutorials.h"
#include "game/achievements.h"
#include "platform/png_writer.h"
#include "platform/software_device.h"
#include "scene/phxHiddenObject_engine.h"
#include "tests/common/temp_dir.h"
#include "tests/game/frame_pixels.h"
#include "tests/game/level_steps.h"
#include "tests/game/play_test.h"
#include "tools/lib/game_data.h"
#include "tools/lib/game_data_names.h"
#include "tools/lib/game_driver.h"
#include "tools/lib/level_player.h"
#include "tools/lib/level_writer.h"

namespace {

using namespace game_driver;
using namespace game_testing;
using testing_support::TempDir;

using play_test::Append;

// The frame the game presented last; with $QUORIN_FRAMES_OUT naming a folder it is kept there as
// Name + ".png", so that a person can look at what the checks look at.
tools::SamplePicture Shown(Driver& D, const std::string& Name) {
  tools::SamplePicture frame = D.Picture();
  const char* folder = std::getenv("QUORIN_FRAMES_OUT");
  if (folder != nullptr && *folder != '\0') {
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::SavePngRgba(std::string(folder) + "/" + Name + ".png", uint32_t(frame.width),
                                      uint32_t(frame.height), frame.rgba.data(), size_t(frame.width) * 4));
  }
  return frame;
}

// Until the condition holds; after Seconds of game time without it, the check named What fails
// and the scenario goes on.
Step WaitUntilWithin(double Seconds, std::function<bool(Driver&)> Condition, std::string What) {
  auto left = std::make_shared<double>(Seconds);
  return [left, Condition, What](Driver& D) {
    if (Condition(D)) return true;
    *left -= D.FrameSeconds();
    if (*left > 0) return false;
    ADD_FAILURE() << "waited in vain for " << What;
    return true;
  };
}

using Player::TElemento;

// The token colour of an element's gems on the board ("token1" is colour 1).
int32_t ColourOf(TElemento Element) {
  return std::stoi(std::string(Elements::Elemento(Element).Token).substr(5));
}

// The colour a cell holds once a move has exchanged its two cells' tokens; -1 for none.
int32_t ColourAfter(const Board::TBoard& B, const Board::TMovimentoValido& Move, phxTypes::TVector2i Cell) {
  if (Cell.X == Move.A.X && Cell.Y == Move.A.Y) {
    Cell = Move.B;
  } else if (Cell.X == Move.B.X && Cell.Y == Move.B.Y) {
    Cell = Move.A;
  }
  const Board::TBoardTab* tab = B.BoardTabInColunaLinha(Cell.X, Cell.Y);
  const Board::TBoardObject* token = tab != nullptr ? tab->GetBoardToken() : nullptr;
  return token != nullptr ? token->GetTipoToken() : -1;
}

bool RunsOverAGoal(const Board::TBoard& B, const Board::TMovimentoValido& Move) {
  for (const phxTypes::TVector2i& cell : Move.Corrida) {
    const Board::TBoardTab* tab = B.BoardTabInColunaLinha(cell.X, cell.Y);
    if (tab != nullptr && tab->GetTokenSpecial() > 0) return true;
  }
  return false;
}

// What a player gathering mana matches: the colours of the powers still locked, then green, whose
// gauge is the cheapest to fill.
bool Gathers(int32_t Colour) {
  const Player::TPowers& powers = *ThePlayer().GetPowers();
  bool locked = false;
  for (TElemento element : Elements::Todos) {
    if (!powers.GetLocked(element)) continue;
    locked = true;
    if (ColourOf(element) == Colour) return true;
  }
  return !locked && Colour == ColourOf(Player::elGreen);
}

// A player who gathers mana before going for the level's goals: a swap that matches a colour they
// gather, away from the goal cells; failing one, any swap away from them; failing that, the seeded
// player's choice.
std::optional<Board::TMovimentoValido> GatheringMana(const Board::TBoard& B) {
  std::optional<Board::TMovimentoValido> away;
  for (Board::TMovimentoValido& move : B.MovimentosValidos()) {
    if (RunsOverAGoal(B, move)) continue;
    for (const phxTypes::TVector2i& cell : move.Corrida)
      if (Gathers(ColourAfter(B, move, cell))) return move;
    if (!away) away = move;
  }
  return away ? away : tools::ChooseMove(B);
}

// A goal cell with a gem standing on it, to strike.
const Board::TBoardTab* GoalUnderAGem(const Board::TBoard& B) {
  for (int32_t c = 0; c < B.Info.TotalColunas; ++c) {
    for (int32_t r = 0; r < B.Info.TotalLinhas; ++r) {
      const Board::TBoardTab* tab = B.BoardTabInColunaLinha(c, r);
      if (tab == nullptr || tab->GetTokenSpecial() <= 0) continue;
      const Board::TBoardObject* token = tab->GetBoardToken();
      if (token != nullptr && token->IsToken() && !token->GetEmMovimento()) return tab;
    }
  }
  return nullptr;
}

bool AnyUnlocked() {
  for (TElemento element : Elements::Todos)
    if (!ThePlayer().GetPowers()->GetLocked(element)) return true;
  return false;
}

bool AllUnlocked() {
  for (TElemento element : Elements::Todos)
    if (ThePlayer().GetPowers()->GetLocked(element)) return false;
  return true;
}

// The window that tells of a power just unlocked, fully faded in.
bool UnlockWindowShown() {
  phxGuiEngine::TPHXControl* window = LevelGui() ? LevelGui()->ComponentByName("fmUnlockPower") : nullptr;
  return window != nullptr && window->GetVisible() && window->GetAlpha() > 0.89f &&
         !window->GetAnimation().GetActive();
}

phxGuiEngine::TPHXControl* AchievementForm() {
  achievements::TAchievements* popups = Game_Main::FAchievements;
  return popups != nullptr ? popups->GetGuiEngine()->GetRoot()->ComponentByName("formAC") : nullptr;
}

// ---- what the frames show ----

// Pixels of a frame's box (virtual coordinates) that Test accepts.
int CountPixels(const tools::SamplePicture& F, const phxTypes::TRectf& Box,
                const std::function<bool(const Rgb&)>& Test) {
  int count = 0;
  for (int32_t y = int32_t(Box.Top); y < int32_t(Box.Bottom); ++y) {
    for (int32_t x = int32_t(Box.Left); x < int32_t(Box.Right); ++x) {
      const uint32_t p = Driver::PixelOf(F, x, y);
      count += Test(Rgb{int(p >> 16) & 0xFF, int(p >> 8) & 0xFF, int(p & 0xFF)});
    }
  }
  return count;
}

int Area(const phxTypes::TRectf& Box) { return int((Box.Right - Box.Left) * (Box.Bottom - Box.Top)); }

// The element's own colour: the gems and the gauge's liquid.
bool HasElementColour(const Rgb& C, TElemento Element) {
  switch (Element) {
    case Player::elGreen:
      return C.g > C.r + 30 && C.g > C.b + 30;
    case Player::elRed:
      return C.r > C.g + 50 && C.r > C.b + 50;
    case Player::elBlue:
      return C.b > C.r + 50 && C.b > C.g + 20;
    case Player::elYellow:
      return C.r > C.b + 60 && C.g > C.b + 40;
  }
  return false;
}

// A locked gauge wears a pale padlock over its orb; an unlocked one shows its gem over its socket.
bool GaugeLocked(const tools::SamplePicture& F, TElemento Element) {
  const Elements::TElementoInfo& info = Elements::Elemento(Element);
  const Rgb centre = Mean(F, info.GaugeX, info.GaugeY);
  return std::min({centre.r, centre.g, centre.b}) > 150;
}
bool GaugeShowsItsGem(const tools::SamplePicture& F, TElemento Element) {
  const Elements::TElementoInfo& info = Elements::Elemento(Element);
  return !GaugeLocked(F, Element) && HasElementColour(Mean(F, info.GaugeX, info.GaugeY), Element);
}
// The upper part of a gauge: its liquid once full, the dark socket while it fills from the bottom.
Rgb GaugeTop(const tools::SamplePicture& F, TElemento Element) {
  const Elements::TElementoInfo& info = Elements::Elemento(Element);
  return Mean(F, info.GaugeX, info.GaugeY - 16);
}

// A pattern of a picture sheet the tools wrote with its XML atlas beside it (rows top first).
tools::SamplePicture SheetPattern(const std::string& PngFile, const std::string& Name) {
  tools::SamplePicture pattern;
  std::ifstream atlas(std::filesystem::path(PngFile).replace_extension(".xml"));
  const std::string xml((std::istreambuf_iterator<char>(atlas)), std::istreambuf_iterator<char>());
  const size_t entry = xml.find("name=\"" + Name + "\"");
  int32_t left = 0, top = 0;
  if (entry == std::string::npos ||
      std::sscanf(xml.c_str() + entry + Name.size() + 7, " x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\"",
                  &left, &top, &pattern.width, &pattern.height) != 4)
    return {};
  void* data = nullptr;
  uint16_t width = 0, height = 0, format = 0;
  zgl::png_LoadFromFile(PngFile, data, width, height, format);
  if (data == nullptr) return {};
  // The engine's reader delivers the rows bottom first.
  const auto* bytes = static_cast<const uint8_t*>(data);
  for (int32_t row = top; row < top + pattern.height; ++row) {
    const uint8_t* line = bytes + (size_t(height - 1 - row) * width + size_t(left)) * 4;
    pattern.rgba.insert(pattern.rgba.end(), line, line + size_t(pattern.width) * 4);
  }
  zgl::zgl_FreeMem(data);
  return pattern;
}

// How far a frame's picture with its top-left at (Left, Top) stands from a pattern drawn there
// unscaled: the mean difference of a colour channel over the pattern's opaque points.
int Distance(const tools::SamplePicture& F, int32_t Left, int32_t Top, const tools::SamplePicture& Pattern) {
  int sum = 0, points = 0;
  for (int32_t y = 4; y < Pattern.height - 4; y += 3) {
    for (int32_t x = 4; x < Pattern.width - 4; x += 3) {
      const uint8_t* p = &Pattern.rgba[(size_t(y) * size_t(Pattern.width) + size_t(x)) * 4];
      if (p[3] < 255) continue;
      const uint32_t f = Driver::PixelOf(F, Left + x, Top + y);
      sum += std::abs(int(f >> 16 & 0xFF) - p[0]) + std::abs(int(f >> 8 & 0xFF) - p[1]) +
             std::abs(int(f & 0xFF) - p[2]);
      ++points;
    }
  }
  return points > 0 ? sum / (3 * points) : 255;
}

// The least Distance within three pixels of that place: the frame's pixels stand up to two pixels
// off their virtual place.
int BestDistance(const tools::SamplePicture& F, int32_t Left, int32_t Top,
                 const tools::SamplePicture& Pattern) {
  int best = 255;
  for (int32_t dy = -3; dy <= 3; ++dy)
    for (int32_t dx = -3; dx <= 3; ++dx) best = std::min(best, Distance(F, Left + dx, Top + dy, Pattern));
  return best;
}

// The map's first levels, written in this process before the game starts: the seeded player that
// checks them leaves the game nothing of its own.
void WriteLevelsApart(const std::string& Folder, int32_t Count) { game_data::WriteLevels(Folder, Count); }

class GamePlay : public testing::Test {
 protected:
  void SetUp() override {
    game_data::DataParts parts;
    parts.Sounds = false;
    game_data::WriteDataFolderAlone(dir.path() + "program/data", parts);
    WriteLevelsApart(dir.path() + "program/data", 2);
    std::filesystem::remove_all(dir.path() + "program/data/logos");
    options.ProgramFolder = dir.path() + "program";
    options.HomeFolder = dir.path() + "home";
    options.FrameMilliseconds = 100;
  }
  std::string SaveFolder() const { return options.HomeFolder + "/Orvelle/Quorin - Velkaris/"; }
  std::string Settings() const { return dir.read("home/Orvelle/Quorin - Velkaris/config.dat"); }

  // From the loading screen to the story with a new player of that game type.
  std::vector<Step> NewPlayer(const std::string& Name, bool Timed) {
    std::vector<Step> s = {WaitForScreen(GameScreens::ScreenLoading), WaitFrames(2)};
    Append(s, Click(640, 600));
    s.push_back(WaitForScreen(GameScreens::ScreenMainMenu));
    s.push_back(WaitSeconds(2.0));
    Append(s, ClickControl("PlayerName"));
    s.push_back(Type(Name));
    s.push_back(WaitSeconds(0.2));
    Append(s, ClickControl("btcpOk"));
    s.push_back(WaitSeconds(1.0));
    Append(s, ClickControl("btPlay"));
    s.push_back(WaitSeconds(0.5));
    if (Timed) Append(s, ClickControl("cbTimed"));
    Append(s, ClickControl("btGameModeStart"));
    return s;
  }
  // The story's page, then the map, where holding the button starts the level. While the game
  // holds no story and no map, the menu stays where it would leave and the level is started from
  // it, with a stand-in for the map to come back to.
  std::vector<Step> StoryAndMap() {
    if (!DataHolds("gui/map.phxgui")) {
      return {WaitSeconds(0.5), StartLevelFromHere(), WaitForScreen(GameScreens::ScreenLevel)};
    }
    std::vector<Step> s = {WaitForScreen(GameScreens::ScreenHistory), WaitSeconds(0.5)};
    Append(s, ClickControl("btStoryContinue"));
    s.push_back(WaitForScreen(GameScreens::ScreenMap));
    s.push_back(WaitSeconds(2.2));
    s.push_back(MoveTo(1000, 400));
    s.push_back(Do([](Driver& D) { D.SetLeftButton(true); }));
    s.push_back(WaitUntil([](Driver& D) { return D.TopScreen() == int32_t(GameScreens::ScreenLevel); }));
    s.push_back(Do([](Driver& D) { D.SetLeftButton(false); }));
    s.push_back(WaitForScreen(GameScreens::ScreenLevel));
    return s;
  }

  // Level 1 as a player who gathers mana before going for the goals plays it: an orb from a match
  // unlocks each power (its window opens, its gauge loses its lock), the fourth earns Power of
  // Elements (its pop-up slides in with that achievement's picture), green matches fill the green
  // gauge, and the green power, clicked and then released on a goal's gem, breaks that goal.
  std::vector<Step> PowersFromMana() {
    std::vector<Step> s;
    s.push_back(WaitUntil(
        [](Driver&) { return LevelBoard() && LevelBoard()->GetLevelStatus() == Board::lsPlaying; }));
    s.push_back(Do([](Driver& D) {
      const tools::SamplePicture F = Shown(D, "play-gauges-locked");
      for (TElemento element : Elements::Todos)
        EXPECT_TRUE(GaugeLocked(F, element)) << "gauge " << int(element);
    }));
    s.push_back(PlayUntilWon(AnyUnlocked, GatheringMana));
    s.push_back(WaitUntilWithin(
        10, [](Driver&) { return UnlockWindowShown(); }, "the unlock window"));
    s.push_back(WaitFrames(1));
    s.push_back(Do([](Driver& D) { CheckUnlockWindow(Shown(D, "play-power-unlocked")); }));
    s.push_back(PlayUntilWon(AllUnlocked, GatheringMana));
    // Slid in: on the screen, where it stays a while.
    auto lastTop = std::make_shared<float>(-1);
    s.push_back(WaitUntilWithin(
        5,
        [lastTop](Driver&) {
          phxGuiEngine::TPHXControl* form = AchievementForm();
          if (form == nullptr || !form->GetVisible()) return false;
          const bool resting = form->GetTop() >= 0 && form->GetTop() == *lastTop;
          *lastTop = form->GetTop();
          return resting;
        },
        "the achievement's pop-up"));
    s.push_back(WaitFrames(1));
    s.push_back(Do([this](Driver& D) { CheckAchievementPopUp(Shown(D, "play-achievement")); }));
    const Elements::TElementoInfo& green = Elements::Elemento(Player::elGreen);
    s.push_back(PlayUntilWon(
        [cost = green.Custo] { return ThePlayer().GetPowers()->GetManaNow(Player::elGreen) >= cost; },
        GatheringMana));
    s.push_back(WaitFrames(1));
    s.push_back(Do([](Driver& D) {
      const tools::SamplePicture F = Shown(D, "play-green-full");
      EXPECT_TRUE(HasElementColour(GaugeTop(F, Player::elGreen), Player::elGreen)) << "the full green gauge";
    }));
    // A click on the full gauge arms the green power...
    Append(s, Click(green.GaugeX, green.GaugeY));
    s.push_back(Do([](Driver&) { EXPECT_EQ(LevelBoard()->GetPoderAtivo(), Board::tpGreen); }));
    // ... and a click on a goal's gem sends the strike, which spends the gauge and breaks the goal.
    auto goals = std::make_shared<int32_t>(0);
    s.push_back([goals](Driver& D) {
      Board::TBoard& board = *LevelBoard();
      if (!board.TaTudoParado()) return false;
      const Board::TBoardTab* goal = GoalUnderAGem(board);
      if (goal == nullptr) {
        ADD_FAILURE() << "no goal is left to strike";
        return true;
      }
      *goals = board.GetSpecialTokenAEncontrar();
      D.MoveTo(board.BoardXToX(goal->GetColuna()) + board.Info.TabWidth / 2,
               board.BoardYToY(goal->GetLinha()) + board.Info.TabHeight / 2);
      return true;
    });
    s.push_back(WaitFrames(1));
    s.push_back(Do([](Driver& D) { D.SetLeftButton(true); }));
    s.push_back(WaitFrames(2));
    s.push_back(Do([](Driver& D) { D.SetLeftButton(false); }));
    s.push_back(WaitFrames(1));
    s.push_back(Do([](Driver&) {
      EXPECT_EQ(LevelBoard()->GetPoderAtivo(), Board::tpNone) << "the power is spent";
      EXPECT_EQ(ThePlayer().GetPowers()->GetManaNow(Player::elGreen), 0);
      EXPECT_TRUE(Game_Main::UsouElemental);
    }));
    s.push_back(WaitUntilWithin(
        5, [goals](Driver&) { return LevelBoard()->GetSpecialTokenAEncontrar() == *goals - 1; },
        "the strike to break the goal"));
    return s;
  }

  // The window of the power unlocked last: the night-blue panel where that power has it, with the
  // power's gem and its text in pale ink; on the display its gauge has lost its lock and shows its
  // gem over the empty socket.
  static void CheckUnlockWindow(const tools::SamplePicture& F) {
    phxGuiEngine::TPHXControl* window = LevelGui()->ComponentByName("fmUnlockPower");
    auto* picture = dynamic_cast<phxGuiControls::TPHXPicture*>(LevelGui()->ComponentByName("manaUnLocked"));
    ASSERT_NE(picture, nullptr);
    const TElemento* told = std::find_if(
        std::begin(Elements::Todos), std::end(Elements::Todos),
        [&](TElemento e) { return picture->GetImage().GetPattern() == Elements::Elemento(e).Token; });
    ASSERT_NE(told, std::end(Elements::Todos)) << "the window shows an element's gem";
    const TElemento element = *told;
    const Elements::TTutorialPoder& tutorial = Elements::Elemento(element).Desbloqueado;
    EXPECT_EQ(window->GetLeft(), float(tutorial.Left)) << "where the power has it";
    EXPECT_EQ(window->GetTop(), float(tutorial.Top));
    EXPECT_FALSE(ThePlayer().GetPowers()->GetLocked(element));
    EXPECT_GE(ThePlayer().GetPowers()->GetMana(element), Elements::Elemento(element).Desbloqueio);
    const phxTypes::TRectf panel = window->GetClientRect();
    EXPECT_GT(CountPixels(F, panel, [](const Rgb& c) { return Brightness(c) < 100 && c.b > c.r + 15; }),
              Area(panel) / 2)
        << "the night-blue panel";
    const phxTypes::TRectf text = LevelGui()->ComponentByName("lbUnlockText")->GetClientRect();
    EXPECT_GT(CountPixels(F, text,
                          [](const Rgb& c) {
                            return std::min({c.r, c.g, c.b}) > 190;
                          }),
              Area(text) / 40)
        << "the text";
    // A picture shows its pattern centred on its place.
    const phxTypes::TRectf gem = LevelGui()->ComponentByName("manaUnLocked")->GetClientRect();
    EXPECT_TRUE(HasElementColour(Mean(F, int32_t(gem.Left), int32_t(gem.Top)), element)) << "the power's gem";
    EXPECT_TRUE(GaugeShowsItsGem(F, element)) << "its gauge without the lock";
    EXPECT_LT(Brightness(GaugeTop(F, element)), 70) << "its gauge empty";
  }

  // The pop-up of Power of Elements: its title in dark ink on the parchment beside that
  // achievement's own picture from "images/achievements.png"; the award is the player's.
  void CheckAchievementPopUp(const tools::SamplePicture& F) {
    EXPECT_TRUE(ThePlayer().GetAchievementsSave()->Flags[achievements::akPowerofElements]);
    phxHiddenObject::TPHXGuiEngineEX& popup = *Game_Main::FAchievements->GetGuiEngine();
    auto* caption = dynamic_cast<phxGuiControls::TPHXLabel*>(popup.GetRoot()->ComponentByName("lbacname"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(phxClasses::Utf16ToUtf8(caption->GetCaption()), Tutorials::Traduz("achievement1title"));
    EXPECT_NE(Tutorials::Traduz("achievement1title"), "achievement1title") << "the game's text";
    const phxTypes::TRectf title = caption->GetClientRect();
    EXPECT_GT(CountPixels(F, title, [](const Rgb& c) { return Brightness(c) > 200; }), Area(title) / 2)
        << "the parchment";
    EXPECT_GT(CountPixels(F, title, [](const Rgb& c) { return Brightness(c) < 130 && c.r > c.b + 30; }),
              Area(title) / 20)
        << "the title's ink";
    // Every achievement's title fits the label at the font's own size: the label would shrink a
    // longer one, and a shrunk library font spaces its letters unevenly.
    phxFont::TPHXFont* font = caption->GetFont().GetFont();
    ASSERT_NE(font, nullptr);
    for (int kind = achievements::akPowerofElements; kind <= achievements::akMardukCrystal; ++kind) {
      const std::string text =
          Tutorials::Traduz(achievements::Info(achievements::TAchievementKind(kind)).TitleTag);
      EXPECT_LE(font->TextWidth(text), title.Right - title.Left + 10) << text;
    }
    // A picture shows its pattern centred on its place: the pop-up's is the closest of the nine.
    const phxTypes::TRectf place = popup.GetRoot()->ComponentByName("acPattern")->GetClientRect();
    const std::string sheet = options.ProgramFolder + "/data/images/achievements.png";
    auto resemblance = [&](achievements::TAchievementKind Kind) {
      const tools::SamplePicture pattern = SheetPattern(sheet, achievements::Info(Kind).Pattern);
      EXPECT_GT(pattern.width, 0) << achievements::Info(Kind).Pattern;
      return BestDistance(F, int32_t(place.Left) - pattern.width / 2, int32_t(place.Top) - pattern.height / 2,
                          pattern);
    };
    const int own = resemblance(achievements::akPowerofElements);
    EXPECT_LT(own, 30) << "the picture of Power of Elements";
    for (int kind = achievements::akPowerofForest; kind <= achievements::akMardukCrystal; ++kind)
      EXPECT_GT(resemblance(achievements::TAchievementKind(kind)), own + 10) << kind;
  }

  // The level's Menu, then its Restart level.
  static std::vector<Step> RestartFromTheLevelsMenu() {
    std::vector<Step> s = ClickControl("btLevelMenu");
    s.push_back(WaitUntil([](Driver&) { return Visible("formLevelMenu"); }));
    Append(s, ClickControl("btLevelRestart"));
    return s;
  }
  // Back on the menu after a game over: only what a returning player expects is shown, and Play
  // asks afresh for the game mode, which the game over took away.
  static void AfterTheGameOver(std::vector<Step>& s) {
    s.push_back(WaitSeconds(0.5));
    s.push_back(Do([](Driver&) { play_test::ExpectTheMenuAsAReturningPlayerMeetsIt(); }));
    Append(s, ClickControl("btPlay"));
    s.push_back(WaitSeconds(0.5));
    s.push_back(Do([](Driver&) {
      EXPECT_EQ(play_test::MenuWindowsShown(), (std::vector<std::string>{"formAchievements", "formGameMode",
                                                                         "formMenu_Down", "formPlayer"}));
    }));
  }
  static std::string LabelText(const char* Name) {
    auto* label = dynamic_cast<phxGuiControls::TPHXLabel*>(LevelGui()->ComponentByName(Name));
    return label != nullptr ? phxClasses::Utf16ToUtf8(label->GetCaption()) : "<none>";
  }

  TempDir dir;
  RunOptions options;
};

TEST_F(GamePlay, LevelOneWonThenTheMapOpensLevelTwoAndTheProgressOutlivesARestart) {
  std::vector<Step> s = NewPlayer("Anna", false);
  s.push_back(Do([](Driver&) {
    // A real player stores this much mana over several levels; here each power is one orb short
    // of unlocking, so that the orbs of this level's matches unlock it.
    Player::TPowers& powers = *ThePlayer().GetPowers();
    for (TElemento element : Elements::Todos)
      powers.SetMana(element, Elements::Elemento(element).Desbloqueio - 1);
    // The gems that fall in are the same every run.
    Board::BoardLink().Randomize(7);
  }));
  Append(s, StoryAndMap());
  s.push_back(WaitSeconds(1.0));
  // The level as a person sees it: the landscape of its region around the board, the cells of the
  // board, the display along the bottom and the level's menu beside.
  s.push_back(Do([](Driver& D) {
    EXPECT_EQ(ThePlayer().GetActiveLevel(), 1);
    Board::TBoard* board = LevelBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetBackgroundName(), game_data::LevelBackgrounds()[0]);
    const tools::SamplePicture F = Shown(D, "play-level");
    EXPECT_GT(Brightness(Mean(F, 90, 250)), 25) << "the landscape left of the board";
    const phxTypes::TVector2i first = FirstBoardCell(*board);
    const Rgb cell = Mean(F, board->BoardXToX(first.X) + 4, board->BoardYToY(first.Y) + 4);
    EXPECT_GT(cell.b, cell.r) << "a board cell's blue";
    EXPECT_GT(Brightness(Mean(F, 640, 700)), 30) << "the display";
    const Rgb menu = Mean(F, 1280 - 24 - 120, 24 + 105);
    EXPECT_GT(menu.b, menu.r + 40) << "the blue Menu button";
  }));
  Append(s, PowersFromMana());
  s.push_back(PlayUntilWon());
  // The level-completed window hides its button, counts the matches into the score, then offers
  // to go on (the button stands visible in the project until the window takes it).
  s.push_back(WaitUntil([](Driver&) { return !Visible("btContinue"); }));
  s.push_back(WaitUntil([](Driver&) { return Visible("btContinue"); }));
  s.push_back(Do([](Driver& D) {
    const tools::SamplePicture F = Shown(D, "play-level-completed");
    EXPECT_GT(Brightness(Mean(F, 640, 258)), 150) << "the parchment of the level-completed window";
    EXPECT_GT(ThePlayer().GetScore(), 0);
    EXPECT_EQ(ThePlayer().GetActiveLevel(), 2) << "the win is the player's before Continue";
    EXPECT_FALSE(ThePlayer().GetPassouLevel()) << "and recorded";
    // With no clock, the time row says so in words that fit it at the font's own size (a shrunk
    // library font runs its letters into each other).
    auto* timeLeft = dynamic_cast<phxGuiControls::TPHXLabel*>(LevelGui()->ComponentByName("lbTimeLeft"));
    ASSERT_NE(timeLeft, nullptr);
    const std::string words = phxClasses::Utf16ToUtf8(timeLeft->GetCaption());
    EXPECT_EQ(words, Tutorials::Traduz("relaxed"));
    phxFont::TPHXFont* font = timeLeft->GetFont().GetFont();
    ASSERT_NE(font, nullptr);
    const phxTypes::TRectf row = timeLeft->GetClientRect();
    EXPECT_LE(font->TextWidth(words), row.Right - row.Left) << words;
  }));
  // Going on leads back to the map with the next level open.
  Append(s, ClickControl("btContinue"));
  s.push_back(WaitForScreen(GameScreens::ScreenMap));
  auto profile = std::make_shared<std::string>();
  s.push_back(Do([profile](Driver&) {
    EXPECT_EQ(ThePlayer().GetActiveLevel(), 2);
    *profile = ThePlayer().GetFileName();
  }));
  ASSERT_TRUE(Driver::Run(options, std::move(s)));
  // The board's effects (gems breaking, golden cells, the orbs) are given their pictures as they
  // start: nothing is missing, and the log says nothing of them.
  EXPECT_EQ(dir.read("program/log.txt").find("Particle texture not found"), std::string::npos)
      << dir.read("program/log.txt");

  // Started again, the game takes up the last player where the map left them.
  ASSERT_FALSE(profile->empty());
  EXPECT_NE(Settings().find("Player = " + *profile), std::string::npos) << "config.dat names the last player";
  EXPECT_TRUE(std::filesystem::exists(SaveFolder() + *profile)) << "the profile is saved";
  std::vector<Step> again = {WaitForScreen(GameScreens::ScreenLoading), WaitFrames(2)};
  Append(again, Click(640, 600));
  again.push_back(WaitForScreen(GameScreens::ScreenMainMenu));
  again.push_back(Do([](Driver&) {
    EXPECT_EQ(ThePlayer().GetName(), "Anna");
    EXPECT_EQ(ThePlayer().GetActiveLevel(), 2) << "the profile holds the won level";
    EXPECT_TRUE(ThePlayer().GetAchievementsSave()->Flags[achievements::akPowerofElements]) << "and the award";
    for (TElemento element : Elements::Todos) {
      EXPECT_FALSE(ThePlayer().GetPowers()->GetLocked(element)) << "and the unlocked powers";
      EXPECT_GE(ThePlayer().GetPowers()->GetMana(element), Elements::Elemento(element).Desbloqueio);
    }
    EXPECT_EQ(ThePlayer().GetStatistics()->GetLevelsWithOutElementalPower(), 0) << "a power was used";
  }));
  // Play takes the returning player straight to the map.
  again.push_back(WaitSeconds(2.0));
  Append(again, ClickControl("btPlay"));
  again.push_back(WaitForScreen(GameScreens::ScreenMap));
  ASSERT_TRUE(Driver::Run(options, std::move(again)));
}

// A timed level whose clock runs out: the time-over window offers another try for a life; with
// none left, the game is over and its page leads back to the menu.
TEST_F(GamePlay, ALevelLostOnTimeEndsTheGameWhenNoLifeIsLeft) {
  // Level 1 against a clock of two seconds.
  tools::LevelSketch rushed;
  rushed.rows = {"........", ".SSSSSS.", ".o*oooo.", ".oooooo.",
                 ".ooo*oo.", ".oooooo.", ".oooooo.", "........"};
  rushed.levelTime = 2;
  rushed.background = game_data::LevelBackgrounds()[0];
  tools::WriteLevel(dir.path() + "program/data/levels/1.lvl", rushed);
  options.FrameMilliseconds = 100;

  std::vector<Step> s = NewPlayer("Bo", true);
  Append(s, StoryAndMap());
  s.push_back(Do([](Driver&) {
    EXPECT_EQ(ThePlayer().GetTipoJogo(), Player::tjTimed);
    ThePlayer().SetLives(1);
  }));
  s.push_back(WaitUntil([](Driver&) { return Visible("fmTimeOver"); }));
  s.push_back(WaitSeconds(0.5));
  s.push_back(Do([](Driver& D) {
    const tools::SamplePicture F = Shown(D, "timed-time-over");
    EXPECT_GT(Brightness(Mean(F, 640, 300)), 150) << "the parchment of the time-over window";
    const Rgb again = Mean(F, 640 - 240 + 135, 360 - 135 + 217);
    EXPECT_GT(again.b, again.r + 40) << "the blue Try again button";
  }));
  Append(s, ClickControl("btTryAgain"));
  s.push_back(Do([](Driver&) { EXPECT_EQ(ThePlayer().GetLives(), 0) << "another try costs a life"; }));
  s.push_back(WaitForScreen(GameScreens::ScreenGameOver));
  s.push_back(WaitSeconds(0.5));
  s.push_back(Do([](Driver& D) {
    EXPECT_EQ(ThePlayer().GetActiveLevel(), 1) << "the player starts anew";
    EXPECT_EQ(ThePlayer().GetLives(), 5);
    const tools::SamplePicture F = Shown(D, "timed-game-over");
    const Rgb title = Mean(F, 640, 195);
    EXPECT_GT(title.r, title.b + 40) << "the gold title";
    const Rgb button = Mean(F, 640, 550);
    EXPECT_GT(button.b, button.r + 40) << "the blue button back to the menu";
  }));
  Append(s, ClickControl("btGameOverMenu"));
  s.push_back(WaitForScreen(GameScreens::ScreenMainMenu));
  AfterTheGameOver(s);
  ASSERT_TRUE(Driver::Run(options, std::move(s)));
}

// The level's menu offers another try for a life: with one life left the level starts again with
// none, and with none left the restart ends the game as a lost clock does; the lives shown never
// fall below zero.
TEST_F(GamePlay, ARestartWithNoLifeLeftEndsTheGame) {
  options.MaxFrames = 3000;
  std::vector<Step> s = NewPlayer("Cy", true);
  s.push_back(Do([](Driver&) { ThePlayer().SetMostraHints(false); }));
  Append(s, StoryAndMap());
  s.push_back(Do([](Driver&) { ThePlayer().SetLives(1); }));
  s.push_back(WaitUntil([](Driver&) { return LevelBoard()->GetLevelStatus() == Board::lsPlaying; }));
  Append(s, RestartFromTheLevelsMenu());
  s.push_back(WaitForScreen(GameScreens::ScreenLevel));
  s.push_back(Do([](Driver& D) {
    EXPECT_EQ(ThePlayer().GetLives(), 0) << "another try costs a life";
    EXPECT_EQ(Game_Main::Game->LivesTexto(2), "00");
    // The display's lives: white digits on their dark slot.
    const tools::SamplePicture F = Shown(D, "restart-no-life-left");
    EXPECT_GT(
        CountPixels(F, phxTypes::Rectf(720, 650, 780, 680), [](const Rgb& c) { return Brightness(c) > 200; }),
        20);
  }));
  s.push_back(WaitUntil([](Driver&) { return LevelBoard()->GetLevelStatus() == Board::lsPlaying; }));
  Append(s, RestartFromTheLevelsMenu());
  // The restart itself leads to the game over: the level does not come back to be lost on its clock
  // (which also ends in the game over), and the lives never read below zero on the way.
  auto fewest = std::make_shared<int32_t>(0);
  s.push_back(WaitUntilWithin(
      5,
      [fewest](Driver& D) {
        *fewest = std::min(*fewest, ThePlayer().GetLives());  // 0 as the restart is asked
        return D.TopScreen() == int32_t(GameScreens::ScreenGameOver);
      },
      "the game over the restart leads to"));
  s.push_back(Do([fewest](Driver&) {
    EXPECT_GE(*fewest, 0) << "the fewest lives on the way";
    EXPECT_EQ(ThePlayer().GetLives(), 5) << "the player starts anew";
    EXPECT_EQ(ThePlayer().GetActiveLevel(), 1);
    EXPECT_EQ(ThePlayer().GetTipoJogo(), Player::tjMustDefine);
  }));
  Append(s, ClickControl("btGameOverMenu"));
  s.push_back(WaitForScreen(GameScreens::ScreenMainMenu));
  AfterTheGameOver(s);
  ASSERT_TRUE(Driver::Run(options, std::move(s)));
}

// A relaxed level whose board keeps no move through three reshuffles is lost: the window that
// offers another try says what happened, in words of its own, and the try leads back into the
// level.
TEST_F(GamePlay, ARelaxedLevelWithNoMoveLeftSaysSo) {
  // Level 1: two rows of four gems, each colour twice, and a goal: no arrangement has a move.
  tools::LevelSketch sketch;
  sketch.rows = {"1278", "7812"};
  LevelFile::TLevelFile stuck = tools::BuildLevel(sketch);
  stuck.Cell(0, 0).TokenSpecial = 1;
  LevelFile::SaveLevelFile(dir.path() + "program/data/levels/1.lvl", stuck);

  options.MaxFrames = 3000;
  std::vector<Step> s = NewPlayer("Di", false);
  // No tutorial window pauses the board.
  s.push_back(Do([](Driver&) { ThePlayer().SetMostraHints(false); }));
  Append(s, StoryAndMap());
  s.push_back(WaitUntilWithin(
      40, [](Driver&) { return Visible("fmTimeOver"); }, "the window of a lost level"));
  s.push_back(WaitSeconds(0.5));
  s.push_back(Do([](Driver& D) {
    EXPECT_EQ(LevelBoard()->GetShufflesSemMovimento(), 3);
    EXPECT_FALSE(LevelBoard()->GetLevelCompleted());
    EXPECT_EQ(LabelText("lbTimeOverTitle"), "No moves left!");
    EXPECT_EQ(LabelText("lbTimeOverText"), Tutorials::Traduz("nomovestext"));
    EXPECT_EQ(LabelText("lbTimeOverText").find("clock"), std::string::npos);
    // The title fits its line at the font's own size, and the text stands on the parchment.
    auto* title = dynamic_cast<phxGuiControls::TPHXLabel*>(LevelGui()->ComponentByName("lbTimeOverTitle"));
    const phxTypes::TRectf line = title->GetClientRect();
    EXPECT_LE(title->GetFont().GetFont()->TextWidth(LabelText("lbTimeOverTitle")), line.Right - line.Left);
    const tools::SamplePicture F = Shown(D, "relaxed-no-moves");
    EXPECT_GT(Brightness(Mean(F, 640, 300)), 150) << "the parchment of the window";
  }));
  Append(s, ClickControl("btTryAgain"));
  s.push_back(WaitForScreen(GameScreens::ScreenLevel));
  s.push_back(WaitFrames(2));
  s.push_back(Do([](Driver&) {
    EXPECT_EQ(ThePlayer().GetLives(), 99) << "relaxed play keeps its lives";
    EXPECT_FALSE(Visible("fmTimeOver"));
  }));
  ASSERT_TRUE(Driver::Run(options, std::move(s)));
}

// The parts of frames the device leaves as they were hold what drawing them would give, through
// the menu, a new player, the story, the map and a level played to its end: checked, the device
// draws them all the same and counts those that drawing changed.
TEST_F(GamePlay, WhatTheDeviceLeavesOfAFrameBeforeIsWhatDrawingItGives) {
  options.FrameMilliseconds = 1000.0 / 30;
  options.MaxFrames = 6000;
  auto device = [] { return dynamic_cast<platform::SoftwareDevice*>(zgl::d3dDevice.get()); };
  std::vector<Step> s = {Do([device](Driver&) {
    ASSERT_NE(device(), nullptr);
    device()->CheckSkippedTiles(true);
  })};
  Append(s, NewPlayer("Eve", false));
  s.push_back(Do([](Driver&) { Board::BoardLink().Randomize(7); }));
  Append(s, StoryAndMap());
  s.push_back(PlayUntilWon());
  s.push_back(Do([device](Driver&) {
    EXPECT_EQ(device()->MismatchedTiles(), 0u);
    EXPECT_GT(device()->SkippedTiles(), device()->DrawnTiles()) << "most of the frames stand still";
  }));
  ASSERT_TRUE(Driver::Run(options, std::move(s)));
}

}  // namespace

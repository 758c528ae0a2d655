// The level screen and the game-over screen in a game object of their own: the data folder holds
// the screens' GUI projects, the translations, the skin and the board's and display's pictures as
// the tools write them, and the level files the tests make; the other screens they leave to are
// stand-ins that only say they were shown.
#include "game/LevelScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "DevuredLib/MusicSFX.h"
#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxScripting.h"
#include "engine/zgl_textures.h"
#include "engine/zgl_textures_png.h"
#include "game/Board.h"
#include "game/Elements.h"
#include "game/FontEffects.h"
#include "game/Game.h"
#include "game/GameObjects.h"
#include "game/GameOverScreen.h"
#include "game/GameRoutines.h"
#include "game/GameScreens.h"
#include "game/Match3Engine.h"
#include "game/Player.h"
#include "game/Tutorials.h"
#include "game/achievements.h"
#include "scene/phxHiddenObject_container.h"
#include "scene/phxHiddenObject_engine.h"
#include "tests/common/temp_dir.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/log_capture.h"
#include "tests/game/recording_sound.h"
#include "tests/game/screen_fixture.h"
#include "tools/lib/art_atlas.h"
#include "tools/lib/art_board.h"
#include "tools/lib/game_data_art.h"
#include "tools/lib/game_data_gui.h"
#include "tools/lib/game_data_text.h"
#include "tools/lib/hud_art.h"
#include "tools/lib/level_writer.h"

namespace {

using namespace Game_Main;
using LevelScreen::TGameScreen_Level;

// A screen the level screen leaves to: it only counts its showings.
class StandIn : public phxTemplate::TPHXGameScreen {
 public:
  using TPHXGameScreen::TPHXGameScreen;
  void Render() override {}
  void Show() override { ++Shown; }
  int Shown = 0;
};

constexpr float Frame = 0.05f;

class LevelScreenTest : public game_testing::ScreenFixture {
 protected:
  void SetUp() override {
    SetUpFolders();
    std::filesystem::create_directories(DataFolder + "levels");
    art::WriteHudImages(DataFolder + "images");
    art::Atlas board(1024);
    art::AddBoardPatterns(board, game_data::BoardCell);
    board.Save(DataFolder + "images/gameobjects.png");
    WriteLevel(1, "");

    game = std::make_unique<TGame>();
    Game = game.get();
    game->CreateLists();
    game->MusicSfxEngine = std::make_unique<MusicSFX::TMusicSFXEngine>(sound);
    for (const char* effect :
         {"achievement", "sfx_levelstart", "sfx_roll", "closemenu", "sfx_levelcompleted"})
      game->MusicSfxEngine->LoadSfx(effect, effect);
    game->GameSave.SfxVolume = 100;
    game->SetPlayer(std::make_unique<Player::TPlayer>("Player"));
    GameScreens::CreateAchievements(*game);
    GameRoutines::CarregaImagem("images/gameobjects.png", "gameobjects");
    GameRoutines::CarregaImagem("images/hud.png", "hud");
    phxTemplate::TPHXScreenManager& manager = *game->GetScreenManager();
    manager.SetClockReset([] {});
    for (uint32_t ident : {GameScreens::ScreenMainMenu, GameScreens::ScreenMap, GameScreens::ScreenEnding,
                           GameScreens::ScreenCredits})
      standIns[ident] = manager.Add<StandIn>(ident);
    level = manager.Add<TGameScreen_Level>(GameScreens::ScreenLevel, game.get());
  }
  void TearDown() override {
    GameObjects().Achievements.Free();
    GuiEngineEX = nullptr;
    Game = nullptr;
    game.reset();
  }

  // A small level: a 6 x 6 board with two goal cells and its background.
  void WriteLevel(int32_t Number, const std::string& Background) {
    tools::LevelSketch sketch;
    sketch.rows = {"........", ".SSSSSS.", ".o*oooo.", ".oooooo.",
                   ".ooo*oo.", ".oooooo.", ".oooooo.", "........"};
    sketch.background = Background;
    tools::WriteLevel(DataFolder + "levels/" + std::to_string(Number) + ".lvl", sketch);
  }
  Player::TPlayer& player() { return *game->GetPlayer(); }
  phxTemplate::TPHXScreenManager& manager() { return *game->GetScreenManager(); }
  // Runs frames of the screen manager as the game's update does.
  void Frames(float Seconds) {
    for (float t = 0; t < Seconds; t += Frame) {
      manager().Update(Frame);
      game->MusicSfxEngine->Update(Frame);
    }
  }
  void Show() {
    manager().ShowScreen(GameScreens::ScreenLevel);
    Frames(1.1f);  // the fade-in
  }
  void Call(const std::string& Function) {
    ASSERT_TRUE(level->GetGuiEngine()->GetScript()->RunString(Function + "()")) << Function;
  }
  int32_t Top() const { return int32_t(game->GetScreenManager()->GetActive()->GetIdent()); }
  bool Shown(const char* Window) const {
    const phxGuiEngine::TPHXControl* control = level->GetGuiEngine()->ComponentByName(Window);
    return control != nullptr && control->GetVisible();
  }
  // The level's own menu, then its way back to the main menu, faded out.
  void QuitToTheMenu() {
    Call("LevelMenuShow");
    Frames(0.3f);
    Call("QuitSave");
    Frames(1.2f);
    ASSERT_EQ(Top(), int32_t(GameScreens::ScreenMainMenu));
  }
  // The animated banners on the board's sprite engine.
  int Banners() const {
    AsphyreSprite::TSpriteEngine& sprites = *level->GetMatch3Engine()->GetMatch3SpriteEngine();
    int banners = 0;
    for (int32_t i = 0; i < sprites.GetCount(); ++i)
      banners += dynamic_cast<FontEffects::TMensagemAnimada*>(sprites.GetItem(i)) != nullptr;
    return banners;
  }

  game_testing::RecordingSound sound;
  std::unique_ptr<TGame> game;
  std::map<uint32_t, StandIn*> standIns;
  TGameScreen_Level* level = nullptr;
};

TEST_F(LevelScreenTest, ShowLoadsTheActiveLevelAndGreetsIt) {
  WriteLevel(3, "bk_forest");
  player().SetActiveLevel(3);
  UsouElemental = true;
  manager().ShowScreen(GameScreens::ScreenLevel);
  EXPECT_EQ(LevelScreen::FLevel, level);
  ASSERT_TRUE(level->GetLevelCarregado());
  Board::TBoard& board = *level->GetMatch3Engine()->GetBoard();
  EXPECT_EQ(board.GetBackgroundName(), "bk_forest");
  EXPECT_EQ(board.GetLevelStartTickCount(), 0);
  // The game object of these tests has no translation table: the banners show their tags.
  EXPECT_EQ(level->GetLevelMessage()->GetText(), "levelstart");
  EXPECT_EQ(level->GetLevelMessageStart()->GetText(), "start");
  EXPECT_EQ(GuiEngineEX, level->GetGuiEngine());
  EXPECT_TRUE(NeedResetTimer);
  EXPECT_FALSE(UsouElemental);
  EXPECT_EQ(level->GetGuiEngine()->GetSonsATocar().size(), 3u) << "the level-start sound and two rolls wait";
  EXPECT_TRUE(std::filesystem::exists(SaveGameFolder + player().GetFileName())) << "the game is saved";
}

// The engine runs twice a frame: the level-start sound asked for after 6.5 s plays at about 3.25 s
// of frames, while the music still waits its 8 s of frames.
TEST_F(LevelScreenTest, EngineRunsTwiceAFrameAndTheMusicWaitsEightSeconds) {
  manager().ShowScreen(GameScreens::ScreenLevel);
  Frames(2.8f);
  EXPECT_EQ(sound.Count("sfx_levelstart"), 0);
  EXPECT_EQ(sound.Count("sfx_roll"), 1) << "the first roll, asked for after 2 s, came at 1 s";
  Frames(0.6f);
  EXPECT_EQ(sound.Count("sfx_levelstart"), 1);
  EXPECT_EQ(sound.Count("sfx_roll"), 2);
  EXPECT_NE(level->GetMusicTickCount(), -1);
  Frames(4.4f);
  EXPECT_NE(level->GetMusicTickCount(), -1);
  Frames(0.3f);
  EXPECT_EQ(level->GetMusicTickCount(), -1) << "the music started after 8 s";
  EXPECT_EQ(game->GameSave.MusicaTocando, 1);
  EXPECT_NEAR(level->GetMatch3Engine()->GetBoard()->GetLevelStartTickCount(), 8.1f, 0.11f)
      << "the board's level-start time counts each frame once";
}

TEST_F(LevelScreenTest, AnOpenWindowStopsTheBoard) {
  Show();
  Board::TBoard& board = *level->GetMatch3Engine()->GetBoard();
  const int32_t before = board.GetTickCountVelocidade();
  Frames(0.5f);
  const int32_t running = board.GetTickCountVelocidade();
  EXPECT_GT(running, before) << "the board runs";
  Call("LevelMenuShow");
  Frames(0.5f);
  EXPECT_EQ(board.GetTickCountVelocidade(), running) << "the level's menu is modal";
  Call("LevelMenuClose");
  Frames(0.5f);
  EXPECT_GT(board.GetTickCountVelocidade(), running);
}

// However often the level-completed window calls it, a win raises the level once and awards once.
TEST_F(LevelScreenTest, LevelCompletedActsOncePerWin) {
  player().SetActiveLevel(5);
  player().GetStatistics()->SetLevelsWithOutElementalPower(9);
  Show();
  Call("LevelCompleted");
  Call("LevelCompleted");
  Frames(0.2f);
  Call("LevelCompleted");
  EXPECT_EQ(player().GetActiveLevel(), 6);
  EXPECT_EQ(player().GetStatistics()->GetLevelsWithOutElementalPower(), 10);
  EXPECT_TRUE(player().GetAchievementsSave()->Flags[achievements::akPowerofMind]);
  EXPECT_EQ(sound.Count("achievement"), 1);
  EXPECT_EQ(Game_Main::FAchievements->GetList().size(), 1u) << "one pop-up";
  Frames(1.2f);
  EXPECT_EQ(Top(), int32_t(GameScreens::ScreenMap));
  EXPECT_EQ(standIns[GameScreens::ScreenMap]->Shown, 1);

  // The next showing is a new level: its win counts again.
  WriteLevel(6, "");
  manager().ShowScreen(GameScreens::ScreenLevel);
  Call("LevelCompleted");
  EXPECT_EQ(player().GetActiveLevel(), 7);
}

// The stop keeps a win whose last goal is broken while the board still settles, before the board
// declares it, whatever screen covers the level (the credits opened from its options stand over
// it); a level the player left for the menu meanwhile was kept as the player left it, once.
enum class Meanwhile { Nothing, CreditsOpened, LeftForTheMenu };
struct StopCase {
  const char* what;
  Meanwhile meanwhile;
  int32_t levelAfterTheStop;
};

void PrintTo(const StopCase& Case, std::ostream* Out) { *Out << Case.what; }

class TheStop : public LevelScreenTest, public testing::WithParamInterface<StopCase> {};

TEST_P(TheStop, KeepsAWinTheBoardHasNotDeclaredYet) {
  player().SetActiveLevel(1);
  Show();
  Board::TBoard& board = *level->GetMatch3Engine()->GetBoard();
  for (int frame = 0; frame < 400 && board.GetLevelStatus() != Board::lsPlaying; ++frame) Frames(Frame);
  ASSERT_EQ(board.GetLevelStatus(), Board::lsPlaying);
  board.SetSpecialTokenAEncontrar(0);
  switch (GetParam().meanwhile) {
    case Meanwhile::Nothing:
      break;
    case Meanwhile::CreditsOpened:
      Call("Credits");
      Frames(0.5f);
      ASSERT_EQ(Top(), int32_t(GameScreens::ScreenCredits));
      break;
    case Meanwhile::LeftForTheMenu:
      QuitToTheMenu();
      break;
  }
  GameScreens::KeepProgressAtStop();
  EXPECT_FALSE(board.GetLevelCompleted()) << "not declared";
  EXPECT_EQ(player().GetActiveLevel(), GetParam().levelAfterTheStop);
}

INSTANTIATE_TEST_SUITE_P(LevelScreenTest, TheStop,
                         testing::Values(StopCase{"OnTheLevel", Meanwhile::Nothing, 2},
                                         StopCase{"UnderTheCredits", Meanwhile::CreditsOpened, 2},
                                         StopCase{"LeftForTheMenu", Meanwhile::LeftForTheMenu, 2}),
                         [](const testing::TestParamInfo<StopCase>& Info) { return Info.param.what; });

// The pop-up of an achievement the win gives stands over "Level completed!" centred as it is, and
// covers neither its title nor its rows.
TEST_F(LevelScreenTest, TheWinsAchievementLeavesLevelCompletedToBeRead) {
  player().GetStatistics()->SetLevelsWithOutElementalPower(9);
  Show();
  Board::TBoard& board = *level->GetMatch3Engine()->GetBoard();
  for (int frame = 0; frame < 400 && board.GetLevelStatus() != Board::lsPlaying; ++frame) Frames(Frame);
  board.SetSpecialTokenAEncontrar(0);
  // The game's frame moves the pop-ups too.
  const auto framesWithPopUps = [this](float Seconds) {
    for (float t = 0; t < Seconds; t += Frame) {
      Frames(Frame);
      FAchievements->Update(Frame);
    }
  };
  framesWithPopUps(4.5f);  // the win, its window, and the pop-up slid in
  ASSERT_TRUE(player().GetAchievementsSave()->Flags[achievements::akPowerofMind]);
  ASSERT_TRUE(Shown("formLevelCompleted"));
  phxGuiEngine::TPHXControl* popUp = FAchievements->GetForm();
  ASSERT_TRUE(popUp->GetVisible());
  const float top = popUp->GetTop();
  framesWithPopUps(0.2f);
  ASSERT_EQ(popUp->GetTop(), top) << "at rest";
  const phxTypes::TRectf over = popUp->GetClientRect();
  const auto rect = [this](const char* Name) {
    return level->GetGuiEngine()->ComponentByName(Name)->GetClientRect();
  };
  const phxTypes::TRectf window = rect("formLevelCompleted");
  EXPECT_NEAR((over.Left + over.Right) / 2, (window.Left + window.Right) / 2, 1);
  for (const char* row : {"lbLevelCompletedTitle", "lbCaptionlbMatches", "lbMatches", "lbCaptionlbTimeLeft",
                          "lbTimeLeft", "lbCaptionlbBonus", "lbBonus"}) {
    const phxTypes::TRectf under = rect(row);
    EXPECT_TRUE(over.Bottom <= under.Top || over.Top >= under.Bottom || over.Right <= under.Left ||
                over.Left >= under.Right)
        << row << " covered: " << under.Top << " to " << under.Bottom << " under " << over.Top << " to "
        << over.Bottom;
  }
}

// The last goal broken as a timed level's clock is about to run out is a win, kept as the board
// settles: no time-over window, no life spent, and no game over for a player without lives.
class TheLastGoalAsTimeEnds : public LevelScreenTest, public testing::WithParamInterface<int32_t> {};

TEST_P(TheLastGoalAsTimeEnds, IsAWin) {
  manager().Add<StandIn>(GameScreens::ScreenGameOver);
  player().SetTipoJogo(Player::tjTimed);
  player().SetLives(GetParam());
  Show();
  Board::TBoard& board = *level->GetMatch3Engine()->GetBoard();
  for (int frame = 0; frame < 400 && board.GetLevelStatus() != Board::lsPlaying; ++frame) Frames(Frame);
  ASSERT_EQ(board.GetLevelStatus(), Board::lsPlaying);
  board.SetSpecialTokenAEncontrar(0);
  board.GetLevelStatistics()->Time = float(board.GetLevelTime()) - Frame;
  Frames(4.5f);
  EXPECT_TRUE(board.GetLevelCompleted());
  EXPECT_TRUE(Shown("formLevelCompleted"));
  EXPECT_FALSE(Shown("fmTimeOver"));
  EXPECT_EQ(Top(), int32_t(GameScreens::ScreenLevel));
  EXPECT_EQ(player().GetLives(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(LevelScreenTest, TheLastGoalAsTimeEnds, testing::Values(1, 0),
                         [](const testing::TestParamInfo<int32_t>& Info) {
                           return Info.param > 0 ? "ALifeLeft" : "NoLifeLeft";
                         });

// The win moves the player on at once; the board fading out still tells the level it holds.
TEST_F(LevelScreenTest, TheBoardKeepsTheNumberOfItsLevelWhileItFadesOut) {
  WriteLevel(2, "");
  player().SetActiveLevel(2);
  Show();
  ASSERT_TRUE(level->GetLevelCarregado());
  EXPECT_EQ(level->GetMatch3Engine()->GetBoard()->GetNumeroDoLevel(), 2);
  Call("LevelCompleted");
  Frames(0.2f);
  EXPECT_EQ(player().GetActiveLevel(), 3);
  EXPECT_EQ(level->GetMatch3Engine()->GetBoard()->GetNumeroDoLevel(), 2);
}

TEST_F(LevelScreenTest, TheLastLevelLeadsToTheEndingWithTheFinalAchievement) {
  struct Case {
    Player::TGameType type;
    achievements::TAchievementKind award;
  } cases[] = {{Player::tjRelaxed, achievements::akBookofQuorin},
               {Player::tjTimed, achievements::akMardukCrystal}};
  WriteLevel(109, "");
  WriteLevel(110, "");
  for (const Case& c : cases) {
    player().SetTipoJogo(c.type);
    player().SetActiveLevel(109);
    Show();
    Call("LevelCompleted");
    Frames(1.2f);
    EXPECT_EQ(Top(), int32_t(GameScreens::ScreenMap)) << "level 110 is still on the map";
    EXPECT_TRUE(player().GetAchievementsSave()->Flags[achievements::akPathtotheCastle]);
    Show();
    Call("LevelCompleted");
    Frames(1.2f);
    EXPECT_EQ(player().GetActiveLevel(), 111);
    EXPECT_EQ(Top(), int32_t(GameScreens::ScreenEnding));
    EXPECT_TRUE(player().GetAchievementsSave()->Flags[c.award]);
  }
}

// A level the map does not hold, a missing file, a file the reader refuses and one cut short are
// logged, the file named, and the screen goes back to the map instead of ending the game; the
// player is told over the map that the level could not be read.
TEST_F(LevelScreenTest, ALevelThatCannotBeReadLeadsBackToTheMap) {
  dir.write("data/levels/2.lvl", std::string("\x01garbage that is no level", 25));
  WriteLevel(3, "");
  std::filesystem::resize_file(DataFolder + "levels/3.lvl", 40);
  const std::string cannotRead = "The level cannot be played: Cannot read \"" + DataFolder + "levels/";
  struct Case {
    int32_t level;
    std::string logged;
  } cases[] = {{2, cannotRead + "2.lvl\": "},
               {3, cannotRead + "3.lvl\": Stream read error"},
               {4, "The level cannot be played: Cannot open file \"" + DataFolder + "levels/4.lvl\"."},
               {0, "There is no level 0 on the map"}};
  int shown = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    testing_support::LogCapture log;
    player().SetActiveLevel(c.level);
    manager().ShowScreen(GameScreens::ScreenLevel);
    EXPECT_FALSE(level->GetLevelCarregado());
    EXPECT_TRUE(log.Has(c.logged)) << testing::PrintToString(log.Lines());
    Frames(0.2f);
    level->Render();
    EXPECT_EQ(Top(), int32_t(GameScreens::ScreenMap));
    EXPECT_EQ(standIns[GameScreens::ScreenMap]->Shown, ++shown);
    EXPECT_EQ(game->GetSaveNotice().GetLine(),
              "Level " + std::to_string(c.level) + " could not be read: its file is missing or damaged.");
  }
}

// A player past the map's last level (its win is kept at once, before its Continue) has no level
// to play: the level screen shown again leads on to the ending, with nothing to tell.
TEST_F(LevelScreenTest, AGameWhoseLastLevelIsWonLeadsToTheEnding) {
  testing_support::LogCapture log;
  player().SetActiveLevel(111);
  manager().ShowScreen(GameScreens::ScreenLevel);
  EXPECT_FALSE(level->GetLevelCarregado());
  Frames(0.2f);
  level->Render();
  EXPECT_EQ(Top(), int32_t(GameScreens::ScreenEnding));
  EXPECT_EQ(standIns[GameScreens::ScreenEnding]->Shown, 1);
  EXPECT_EQ(standIns[GameScreens::ScreenMap]->Shown, 0);
  EXPECT_EQ(game->GetSaveNotice().GetLine(), "");
  EXPECT_FALSE(log.Has("The level cannot be played")) << testing::PrintToString(log.Lines());
  EXPECT_EQ(player().GetActiveLevel(), 111);
}

TEST_F(LevelScreenTest, RestartCostsALifeAndRelaxedPlayKeepsNinetyNine) {
  player().SetTipoJogo(Player::tjTimed);
  player().SetLives(3);
  Show();
  Call("RestartLevel");
  EXPECT_EQ(player().GetLives(), 2);
  Frames(1.2f);
  EXPECT_EQ(Top(), int32_t(GameScreens::ScreenLevel)) << "the level is shown again";
  EXPECT_TRUE(level->GetLevelCarregado());

  player().SetTipoJogo(Player::tjRelaxed);
  Call("RestartLevel");
  EXPECT_EQ(player().GetLives(), 1);
  Frames(Frame);
  EXPECT_EQ(player().GetLives(), 99);
}

// With no life left a restart is a lost game: the player starts anew on the game-over page, and
// the lives never fall below zero.
TEST_F(LevelScreenTest, ARestartWithNoLifeLeftEndsTheGame) {
  StandIn* over = manager().Add<StandIn>(GameScreens::ScreenGameOver);
  player().SetTipoJogo(Player::tjTimed);
  player().SetActiveLevel(4);
  WriteLevel(4, "");
  player().SetLives(0);
  Show();
  Call("RestartLevel");
  EXPECT_EQ(player().GetLives(), 5);
  EXPECT_EQ(player().GetActiveLevel(), 1);
  EXPECT_EQ(player().GetTipoJogo(), Player::tjMustDefine);
  Frames(1.2f);
  EXPECT_EQ(Top(), int32_t(GameScreens::ScreenGameOver));
  EXPECT_EQ(over->Shown, 1);
}

// The level's windows and its board take their pictures from the data folder's "images", where
// the tools write them, also when no screen loaded them before.
TEST_F(LevelScreenTest, ThePicturesOfTheLevelComeFromTheImagesFolder) {
  game_data::WriteLevelPanels(DataFolder);
  GameRoutines::DescarregaImagem(game->GetImages()->Find("gameobjects"));
  ASSERT_EQ(game->GetImages()->Find("gui"), nullptr);
  testing_support::LogCapture log;
  Show();
  for (const char* name : {"gui", "gameobjects"}) EXPECT_NE(game->GetImages()->Find(name), nullptr) << name;
  EXPECT_FALSE(log.Has("Cannot read"));
}

TEST_F(LevelScreenTest, QuitSaveLeavesToTheMenu) {
  Show();
  Call("LevelMenuShow");
  Call("QuitSave");
  EXPECT_EQ(level->GetGuiEngine()->GetModal(), nullptr);
  Frames(1.2f);
  EXPECT_EQ(Top(), int32_t(GameScreens::ScreenMainMenu));
}

TEST_F(LevelScreenTest, GameOverLeadsToTheMenuAndMarksTheIntroduction) {
  auto* over = manager().Add<GameOverScreen::TScreen_gameover>(GameScreens::ScreenGameOver, game.get());
  manager().ShowScreen(GameScreens::ScreenGameOver);
  ASSERT_NE(over->GetGuiEngine()->ComponentByName("btGameOverMenu"), nullptr);
  EXPECT_EQ(GuiEngineEX, over->GetGuiEngine());
  player().SetIntro(false);
  ASSERT_TRUE(over->GetGuiEngine()->GetScript()->RunString("StartGame()"));
  Frames(1.2f);
  EXPECT_EQ(Top(), int32_t(GameScreens::ScreenMainMenu));
  EXPECT_TRUE(player().GetIntro());
  EXPECT_TRUE(std::filesystem::exists(SaveGameFolder + player().GetFileName()));
  // Shown again, it loads its page anew.
  manager().ShowScreen(GameScreens::ScreenGameOver);
  EXPECT_NE(over->GetGuiEngine()->ComponentByName("btGameOverMenu"), nullptr);
}

}  // namespace
namespace {

// The tutorial window's button closes it: its click names the script function itself.
TEST_F(LevelScreenTest, TheHelpWindowsButtonClosesIt) {
  Show();
  phxHiddenObject::TPHXGuiEngineEX& gui = *level->GetGuiEngine();
  gui.CenterWindow("formHelp", true, 0.2f, phxHiddenObject::anMove, true);
  Frames(0.5f);
  ASSERT_NE(gui.GetModal(), nullptr);
  EXPECT_EQ(gui.GetModal()->GetName(), "formHelp");
  auto* close = dynamic_cast<phxGuiControls::TPHXButton*>(gui.ComponentByName("btCloseHelp"));
  ASSERT_NE(close, nullptr);
  gui.ExecuteEvent(close, close->GetOnClick());
  EXPECT_EQ(gui.GetModal(), nullptr) << gui.GetErrorMessage();
}

}  // namespace

namespace {

// A player leaves level 4 by its menu just before its tutorial is due: while the level fades out
// the board stands still, so the tutorial is neither opened nor spent, and the next player's
// level 1 starts without it.
TEST_F(LevelScreenTest, ATutorialDueAsTheLevelFadesOutWaitsForTheLevelItBelongsTo) {
  WriteLevel(4, "");
  player().SetActiveLevel(4);
  player().HelpInfo.helpmatch3 = player().HelpInfo.helpwood = false;
  Show();
  const Board::TBoard& board = *level->GetMatch3Engine()->GetBoard();
  for (int frame = 0; frame < 400 && board.GetLevelStatus() != Board::lsPlaying; ++frame) Frames(Frame);
  ASSERT_EQ(board.GetLevelStatus(), Board::lsPlaying);
  Frames(2.3f);
  ASSERT_FALSE(Shown("formHelp")) << "not yet due";
  QuitToTheMenu();
  EXPECT_FALSE(Shown("formHelp"));
  EXPECT_TRUE(player().HelpInfo.helpiron) << "still to be seen on level 4";

  game->SetPlayer(std::make_unique<Player::TPlayer>("Newcomer"));
  Show();
  EXPECT_FALSE(Shown("formHelp"));
  EXPECT_EQ(level->GetGuiEngine()->GetModal(), nullptr);
}

// The win's last match unlocks a power: its tutorial waits for its delay while the level-completed
// window opens over it, and goes with the level. It is not spent: the next level shows it after
// its three seconds of play, and it is spent once its window has faded in there.
TEST_F(LevelScreenTest, APowersTutorialTheWinCoveredIsShownInTheNextLevel) {
  WriteLevel(2, "");
  player().HelpInfo.helpmatch3 = player().HelpInfo.helpwood = false;
  const auto playing = [this] {
    const Board::TBoard& board = *level->GetMatch3Engine()->GetBoard();
    for (int frame = 0; frame < 400 && board.GetLevelStatus() != Board::lsPlaying; ++frame) Frames(Frame);
    ASSERT_EQ(board.GetLevelStatus(), Board::lsPlaying);
  };
  Show();
  playing();
  // As the orb of the winning match does: the power unlocks and its tutorial is asked for.
  player().GetPowers()->SetLocked(Player::elRed, false);
  Tutorials::MostraTutorialPoder(player(), Elements::Elemento(Player::elRed).Desbloqueado, Player::elRed,
                                 false);
  level->GetMatch3Engine()->GetBoard()->CompletouLevel();
  Frames(3);
  ASSERT_TRUE(Shown("formLevelCompleted"));
  Call("LevelCompleted");
  Frames(1.2f);
  ASSERT_EQ(Top(), int32_t(GameScreens::ScreenMap));
  EXPECT_TRUE(player().HelpInfo.helpmountainmana) << "never seen";

  Show();
  playing();
  Frames(2.5f);
  EXPECT_FALSE(Shown("fmUnlockPower")) << "after three seconds of play";
  Frames(2.5f);
  EXPECT_TRUE(Shown("fmUnlockPower"));
  EXPECT_EQ(level->GetGuiEngine()->ComponentByName("fmUnlockPower")->GetLeft(),
            float(Elements::Elemento(Player::elRed).Desbloqueado.Left));
  EXPECT_FALSE(player().HelpInfo.helpmountainmana) << "seen";
}

// Whatever opens as a level fades out, shown, fading in or still waiting to, the next level (even
// another player's) starts without it.
TEST_F(LevelScreenTest, ALevelStartsWithNothingOfTheLevelBefore) {
  using Opening = std::function<void(phxHiddenObject::TPHXGuiEngineEX&, Player::TPlayer&)>;
  struct Case {
    const char* window;
    Opening open;
  } cases[] = {
      {"formHelp",
       [](phxHiddenObject::TPHXGuiEngineEX& gui, Player::TPlayer&) {
         gui.CenterWindow("formHelp", true, 0.2f, phxHiddenObject::anMove, true);
       }},
      // A power's tutorial, which fades in after a delay.
      {"fmUnlockPower",
       [](phxHiddenObject::TPHXGuiEngineEX&, Player::TPlayer& p) {
         Tutorials::MostraTutorialPoder(p, Elements::Elemento(Player::elRed).Desbloqueado, Player::elRed,
                                        false);
       }},
      {"formOptions",
       [](phxHiddenObject::TPHXGuiEngineEX& gui, Player::TPlayer&) {
         gui.CenterWindow("formOptions", true, 0.2f, phxHiddenObject::anFade, true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    game->SetPlayer(std::make_unique<Player::TPlayer>("Player"));
    Show();
    level->ExitScreen(GameScreens::ScreenMainMenu);
    Frames(0.9f);
    c.open(*level->GetGuiEngine(), player());
    Frames(0.3f);
    ASSERT_EQ(Top(), int32_t(GameScreens::ScreenMainMenu));
    game->SetPlayer(std::make_unique<Player::TPlayer>("Newcomer"));
    manager().ShowScreen(GameScreens::ScreenLevel);
    for (int frame = 0; frame < 60; ++frame) {
      ASSERT_FALSE(Shown(c.window)) << "frame " << frame;
      Frames(Frame);
    }
    EXPECT_EQ(level->GetGuiEngine()->GetModal(), nullptr);
    level->ExitScreen(GameScreens::ScreenMainMenu);
    Frames(1.2f);
  }
}

// Leaving during the level's greeting and coming back greets the level once: its banner and the
// "Start" under it, not the ones left from the showing before.
TEST_F(LevelScreenTest, ComingBackDuringTheGreetingShowsOneBannerOfEach) {
  Show();
  Frames(0.5f);
  ASSERT_EQ(Banners(), 2);
  QuitToTheMenu();
  manager().ShowScreen(GameScreens::ScreenLevel);
  EXPECT_EQ(Banners(), 2);
  EXPECT_EQ(level->GetGuiEngine()->GetSonsATocar().size(), 3u) << "the greeting's sounds, once";
}

}  // namespace

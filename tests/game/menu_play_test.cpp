// The program played headless through its first screens as a person plays it, over a data folder
// written by the tools: the splash, the loading screen, the main menu with its windows, a player
// created by typing and a click, options changed and saved, the credits' roll; then choosing and
// deleting players. The frames the game presents are checked by pixels where the controls are,
// and the log must name nothing the data folder lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "DevuredLib/MusicSFX.h"
#include "DevuredLib/phxGuiControls.h"
#include "game/CreditsScreen.h"
#include "game/Game.h"
#include "game/GameScreens.h"
#include "game/MainMenu.h"
#include "game/Player.h"
#include "scene/phxHiddenObject_engine.h"
#include "tests/common/temp_dir.h"
#include "tests/game/frame_pixels.h"
#include "tests/game/game_paths.h"
#include "tests/game/play_test.h"
#include "tools/lib/game_data.h"
#include "tools/lib/game_data_names.h"
#include "tools/lib/game_driver.h"

namespace {

using namespace game_driver;
using testing_support::TempDir;
using namespace game_testing;

using play_test::Append;

MainMenu::TMainMenu* Menu() {
  phxTemplate::TPHXGameScreen* screen = nullptr;
  Game_Main::Game->GetScreenManager()->Find(GameScreens::ScreenMainMenu, screen);
  return dynamic_cast<MainMenu::TMainMenu*>(screen);
}

template <class T>
T* Control(const char* Name) {
  return dynamic_cast<T*>(Menu()->GetGuiEngine()->ComponentByName(Name));
}

std::vector<std::string> ListedPlayers() {
  return Control<phxGuiControls::TPHXListBox>("playerList")->GetItems().Items();
}

class MenuPlay : public testing::Test {
 protected:
  void SetUp() override {
    game_data::DataParts parts;
    parts.Sounds = false;
    game_data::WriteDataFolderAlone(dir.path() + "program/data", parts);
    options.ProgramFolder = dir.path() + "program";
    options.HomeFolder = dir.path() + "home";
  }
  // Without the splash pictures the game starts on the loading screen.
  void LeaveOutTheSplash() { std::filesystem::remove_all(dir.path() + "program/data/logos"); }
  std::string SaveFolder() const { return options.HomeFolder + "/Orvelle/Quorin - Velkaris/"; }
  std::string Log() const { return dir.read("program/log.txt"); }
  // Without the splash, at ten frames a second: from the loading screen, a click away, to the menu.
  std::vector<Step> ToTheMenu() {
    LeaveOutTheSplash();
    options.FrameMilliseconds = 100;
    std::vector<Step> s = {WaitForScreen(GameScreens::ScreenLoading), WaitFrames(2)};
    Append(s, Click(640, 600));
    s.push_back(WaitForScreen(GameScreens::ScreenMainMenu));
    return s;
  }

  TempDir dir;
  RunOptions options;
};

// The log names nothing the data folder lacks (the sounds are left out of the tests' folders: they
// take long to make).
void ExpectNothingMissingInTheLog(const std::string& Log) {
  std::istringstream log(Log);
  for (std::string line; std::getline(log, line);) {
    if (line.find("musicsfx") != std::string::npos) continue;
    for (const char* trouble : {"not found", "Could not load", "Cannot read", "ERROR"}) {
      EXPECT_EQ(line.find(trouble), std::string::npos) << line;
    }
  }
}

// The way a person first meets the game, checked in the frames the capture writes: the splash,
// the loading screen, the menu asking for a name, the menu itself, its options and the credits.
TEST_F(MenuPlay, CapturedFramesFromTheSplashToTheCredits) {
  // Every frame the game presents is written as a PNG, and the checks read those files; two
  // frames a second keep the files few.
  testing_support::ScopedEnv capture("TESSARY_CAPTURE", (dir.path() + "frames").c_str());
  options.FrameMilliseconds = 500;
  std::vector<Step> s;
  // The splash: the studio's gold name over the dark picture, black beside it.
  s.push_back(WaitSeconds(2.0));
  s.push_back(Do([](Driver& D) {
    const tools::SamplePicture F = Captured(D);
    EXPECT_EQ(D.TopScreen(), int32_t(GameScreens::ScreenSplash));
    const Rgb name = Mean(F, 640, 390);
    EXPECT_GT(name.r, 120) << "the gold name";
    EXPECT_GT(name.r, name.b + 40);
    EXPECT_LT(Brightness(Mean(F, 60, 300)), 8) << "black beside the picture";
  }));
  // A click makes the rest of the picture ten times faster.
  Append(s, Click(640, 360));
  // The second picture, hurried the same way.
  s.push_back(Do([](Driver& D) { EXPECT_EQ(D.TopScreen(), int32_t(GameScreens::ScreenSplash)); }));
  s.push_back(WaitSeconds(0.7));
  Append(s, Click(640, 360));
  s.push_back(WaitForScreen(GameScreens::ScreenLoading));
  s.push_back(WaitSeconds(0.2));
  s.push_back(Do([](Driver& D) {
    const tools::SamplePicture F = Captured(D);
    EXPECT_FALSE(Game_Main::Game->GetLoading()) << "everything is loaded behind the loading screen";
    const Rgb bar = Mean(F, 500, 402);
    EXPECT_GT(bar.b, bar.r + 60) << "the full blue bar";
    EXPECT_GT(Brightness(Mean(F, 640, 402)), 150) << "the white text on the bar";
  }));
  Append(s, Click(640, 600));
  s.push_back(WaitForScreen(GameScreens::ScreenMainMenu));
  s.push_back(WaitSeconds(1.3));
  // No profile yet: the menu asks for a new player's name.
  s.push_back(Do([](Driver& D) {
    const tools::SamplePicture F = Captured(D);
    EXPECT_TRUE(Control<phxGuiEngine::TPHXControl>("formCreatePlayer")->GetVisible());
    const Rgb parchment = Mean(F, 430, 240);
    EXPECT_GT(Brightness(parchment), 170) << "the parchment panel";
    const Rgb create = Mean(F, 500, 440);
    EXPECT_GT(create.b, create.r + 40) << "the blue Create button";
  }));
  Append(s, Click(640, 361));
  s.push_back(Type("Anna"));
  s.push_back(WaitSeconds(0.2));
  Append(s, Click(540, 440));
  s.push_back(WaitSeconds(1.0));
  s.push_back(Do([](Driver& D) {
    const tools::SamplePicture F = Captured(D);
    const Rgb play = Mean(F, 580, 332);
    EXPECT_GT(play.b, play.r + 40) << "the Play button";
    // The caption's strokes across its middle (its letters stand where the font's measure
    // centres them, a pixel or two either way).
    int caption = 0;
    for (int32_t x = 632; x <= 648; x += 2) caption = std::max(caption, Brightness(Mean(F, x, 336)));
    EXPECT_GT(caption, 180) << "its caption";
    const Rgb panel = Mean(F, 60, 120);
    EXPECT_GT(panel.b, panel.r) << "the player's corner";
  }));
  Append(s, Click(640, 402));
  s.push_back(WaitSeconds(0.7));
  s.push_back(Do([](Driver& D) {
    const tools::SamplePicture F = Captured(D);
    EXPECT_TRUE(Control<phxGuiEngine::TPHXControl>("formOptions")->GetVisible());
    const Rgb check = Mean(F, 448, 268);
    EXPECT_GT(check.g, check.b) << "the green tick of the cursor box";
    const Rgb ok = Mean(F, 482, 555);
    EXPECT_GT(ok.b, ok.r + 40) << "the blue OK button";
  }));
  // The options' Credits button: the roll comes up over the waving logo between two black bands.
  Append(s, Click(640, 555));
  s.push_back(WaitForScreen(GameScreens::ScreenCredits));
  s.push_back(WaitSeconds(2.2));
  s.push_back(Do([](Driver& D) {
    const tools::SamplePicture F = Captured(D);
    EXPECT_EQ(Brightness(Mean(F, 640, 60)), 0) << "the black band above";
    EXPECT_EQ(Brightness(Mean(F, 640, 660)), 0) << "the black band below";
    EXPECT_GT(Brightness(Mean(F, 640, 360)), 40) << "the logo in the middle";
  }));
  ASSERT_TRUE(Driver::Run(options, std::move(s)));
  ExpectNothingMissingInTheLog(Log());
}

// From the menu: a player created by typing and a click, options changed and kept or put back,
// the credits' roll and the way back to the menu.
TEST_F(MenuPlay, PlayerOptionsAndCreditsFromTheMenu) {
  std::vector<Step> s = ToTheMenu();
  Append(s, play_test::CreateAnna());
  s.push_back(Do([this](Driver&) {
    ASSERT_NE(Game_Main::Game->GetPlayer(), nullptr);
    EXPECT_EQ(Game_Main::Game->GetPlayer()->GetName(), "Anna");
    EXPECT_TRUE(std::filesystem::exists(SaveFolder() + Game_Main::Game->GetPlayer()->GetFileName()));
    EXPECT_NE(dir.read("home/Orvelle/Quorin - Velkaris/config.dat")
                  .find(Game_Main::Game->GetPlayer()->GetFileName()),
              std::string::npos);
  }));
  // Options: the cursor box is cleared, the music set to a quarter, and OK keeps both.
  Append(s, Click(640, 402));
  s.push_back(WaitSeconds(0.7));
  Append(s, Click(448, 268));
  Append(s, Click(430 + 16 + 97, 406));
  s.push_back(WaitFrames(2));
  s.push_back(Do([](Driver&) {
    EXPECT_FALSE(Game_Main::Game->GameSave.CustomCursor);
    EXPECT_NEAR(Game_Main::Game->GameSave.MusicVolume, 25, 3);
  }));
  Append(s, Click(482, 555));
  s.push_back(WaitSeconds(0.7));
  s.push_back(Do([this](Driver&) {
    const std::string settings = dir.read("home/Orvelle/Quorin - Velkaris/config.dat");
    EXPECT_NE(settings.find("CustomCursom = FALSE"), std::string::npos) << settings;
    EXPECT_NE(settings.find("MusicVolume = " + std::to_string(Game_Main::Game->GameSave.MusicVolume)),
              std::string::npos);
    EXPECT_FALSE(Control<phxGuiEngine::TPHXControl>("formOptions")->GetVisible());
  }));
  // Cancel puts the volumes back as they were when the window opened; the cursor stays as set.
  int savedMusicVolume = -1;
  Append(s, Click(640, 402));
  s.push_back(WaitSeconds(0.7));
  s.push_back(Do([&savedMusicVolume](Driver&) { savedMusicVolume = Game_Main::Game->GameSave.MusicVolume; }));
  Append(s, Click(448, 268));
  Append(s, Click(430 + 16 + 291, 406));
  s.push_back(Do([](Driver&) { EXPECT_NEAR(Game_Main::Game->GameSave.MusicVolume, 75, 3); }));
  Append(s, Click(799, 555));
  s.push_back(WaitSeconds(0.7));
  s.push_back(Do([&savedMusicVolume](Driver&) {
    EXPECT_EQ(Game_Main::Game->GameSave.MusicVolume, savedMusicVolume);
    EXPECT_TRUE(Game_Main::Game->GameSave.CustomCursor);
    EXPECT_FALSE(Control<phxGuiEngine::TPHXControl>("formOptions")->GetVisible());
  }));
  // The credits roll up, and a press goes back to the menu.
  Append(s, Click(640, 472));
  s.push_back(WaitForScreen(GameScreens::ScreenCredits));
  s.push_back(WaitSeconds(2.5));
  s.push_back(Do([](Driver&) { EXPECT_LT(CreditsScreen::CreditsY, -50) << "the roll moves up"; }));
  Append(s, Click(640, 360));
  s.push_back(WaitForScreen(GameScreens::ScreenMainMenu));
  s.push_back(Do([](Driver&) {
    phxScripting::TPHXStringList functions;
    Menu()->GetGuiEngine()->GetScript()->ListFunctions(functions);
    // The menu's own projects: the other screens' functions are registered on their engines.
    for (const game_data::GuiProjectNames& project : game_data::GuiProjects()) {
      if (project.File != "gui/MainMenu.phxgui" && project.File != "gui/formOptions.phxgui") continue;
      for (const std::string& name : project.Functions) EXPECT_GE(functions.IndexOf(name), 0) << name;
    }
  }));
  ASSERT_TRUE(Driver::Run(options, std::move(s)));
  ExpectNothingMissingInTheLog(Log());
}

// The new player's window takes typing as soon as it opens, whether the menu opens it for a first
// player or its New player button does; a name keeps the spaces inside it and loses those around.
TEST_F(MenuPlay, TheNameBoxTakesTypingAsItOpensAndKeepsInnerSpaces) {
  std::vector<Step> s = ToTheMenu();
  s.push_back(WaitSeconds(1.2));
  s.push_back(Type("  Ada Lovelace "));
  s.push_back(WaitSeconds(0.2));
  s.push_back(Do([](Driver&) {
    EXPECT_EQ(Control<phxGuiControls::TPHXEdit>("PlayerName")->GetText(), "  Ada Lovelace ");
  }));
  Append(s, ClickControl("btcpOk"));
  s.push_back(WaitSeconds(1.2));
  // No player yet when the name was lost: the steps after go on to fail instead of crashing.
  const auto playerName = [] {
    const Player::TPlayer* player = Game_Main::Game->GetPlayer();
    return player != nullptr ? player->GetName() : std::string("<no player>");
  };
  s.push_back(Do([playerName](Driver&) { EXPECT_EQ(playerName(), "Ada Lovelace"); }));
  Append(s, ClickControl("btChangePlayer"));
  s.push_back(WaitSeconds(0.5));
  Append(s, ClickControl("btspCreate"));
  s.push_back(WaitSeconds(0.5));
  s.push_back(Type("Grace  Hopper"));
  s.push_back(WaitSeconds(0.2));
  Append(s, ClickControl("btcpOk"));
  s.push_back(WaitSeconds(1.0));
  s.push_back(Do([playerName](Driver&) { EXPECT_EQ(playerName(), "Grace  Hopper"); }));
  ASSERT_TRUE(Driver::Run(options, std::move(s)));
}

// A player who must choose how to play meets the game-mode window as it first comes, whatever
// the player before ticked in it.
TEST_F(MenuPlay, ANewPlayerIsAskedTheGameModeAfresh) {
  // The name typed into the open new player's window, created, then Play: the game-mode window
  // asks, with relaxed play ticked as the menu's project has it.
  const auto createAndPlay = [](std::vector<Step>& S, const std::string& Name) {
    S.push_back(Type(Name));
    Append(S, ClickControl("btcpOk"));
    S.push_back(WaitSeconds(1.2));
    Append(S, ClickControl("btPlay"));
    S.push_back(WaitSeconds(0.5));
    S.push_back(Do([Name](Driver&) {
      ASSERT_EQ(Game_Main::Game->GetPlayer()->GetName(), Name);
      EXPECT_EQ(Game_Main::Game->GetPlayer()->GetTipoJogo(), Player::tjMustDefine);
      ASSERT_TRUE(Control<phxGuiEngine::TPHXControl>("formGameMode")->GetVisible());
      EXPECT_TRUE(Control<phxGuiControls::TPHXCheckbox>("cbRelaxed")->GetChecked());
      EXPECT_FALSE(Control<phxGuiControls::TPHXCheckbox>("cbTimed")->GetChecked()) << "the choice before";
    }));
  };
  std::vector<Step> s = ToTheMenu();
  s.push_back(WaitSeconds(1.2));
  createAndPlay(s, "Anna");
  Append(s, ClickControl("cbTimed"));
  s.push_back(WaitFrames(2));
  s.push_back(Do([](Driver&) {
    ASSERT_TRUE(Control<phxGuiControls::TPHXCheckbox>("cbTimed")->GetChecked()) << "Anna ticks timed play";
  }));
  Append(s, ClickControl("btGameModeCancel"));
  s.push_back(WaitSeconds(0.5));
  Append(s, ClickControl("btChangePlayer"));
  s.push_back(WaitSeconds(0.5));
  Append(s, ClickControl("btspCreate"));
  s.push_back(WaitSeconds(0.5));
  createAndPlay(s, "Bob");
  ASSERT_TRUE(Driver::Run(options, std::move(s)));
}

using game_paths::Resolved;

// Profiles made before the game starts; the first has the earlier file name.
std::vector<std::string> MakeProfiles(const std::string& Folder, const std::vector<std::string>& Names) {
  std::filesystem::create_directories(Resolved(Folder));
  Game_Main::SaveGameFolder = Folder;
  std::vector<std::string> files;
  for (const std::string& name : Names) {
    Player::TPlayer player(name);
    player.Save();
    files.push_back(player.GetFileName());
  }
  return files;
}

TEST_F(MenuPlay, ChoosingAndDeletingPlayersActOnlyOnTheirOwnFiles) {
  LeaveOutTheSplash();
  const std::vector<std::string> files = MakeProfiles(SaveFolder(), {"Anna", "Bob"});
  dir.write("home/Orvelle/Quorin - Velkaris/keep.txt", "not a profile");
  std::vector<Step> s;
  Append(s, {WaitForScreen(GameScreens::ScreenLoading), WaitFrames(2)});
  Append(s, Click(640, 600));
  s.push_back(WaitForScreen(GameScreens::ScreenMainMenu));
  s.push_back(Do([](Driver&) {
    EXPECT_EQ(Game_Main::Game->GetPlayer(), nullptr);
    EXPECT_TRUE(Control<phxGuiEngine::TPHXControl>("formSelectPlayer")->GetVisible());
    EXPECT_EQ(ListedPlayers(), (std::vector<std::string>{"Anna", "Bob"}));
  }));
  // Bob's row, then OK.
  Append(s, Click(640, 125 + 84 + 8 + 36 + 18));
  Append(s, Click(535, 510));
  s.push_back(WaitFrames(10));
  s.push_back(Do([this, files](Driver&) {
    ASSERT_NE(Game_Main::Game->GetPlayer(), nullptr);
    EXPECT_EQ(Game_Main::Game->GetPlayer()->GetName(), "Bob");
    EXPECT_EQ(Game_Main::Game->GetPlayer()->GetFileName(), files[1]);
    // Anna's file goes away behind the game's back: choosing her keeps Bob, and his file.
    std::filesystem::remove(SaveFolder() + files[0]);
    const std::string bob = dir.read("home/Orvelle/Quorin - Velkaris/" + files[1]);
    auto* list = Control<phxGuiControls::TPHXListBox>("playerList");
    list->SetItemIndex(0);
    Menu()->SelectPlayer();
    EXPECT_EQ(Game_Main::Game->GetPlayer()->GetName(), "Bob");
    EXPECT_EQ(dir.read("home/Orvelle/Quorin - Velkaris/" + files[1]), bob);
    EXPECT_EQ(ListedPlayers(), (std::vector<std::string>{"Bob"})) << "the list follows the files";
    // A name no file stands for deletes nothing, least of all the save folder.
    list->GetItems().Add("Ghost");
    list->SetItemIndex(1);
    Menu()->DeletePlayer();
    EXPECT_TRUE(std::filesystem::exists(SaveFolder() + files[1]));
    EXPECT_TRUE(std::filesystem::exists(SaveFolder() + "keep.txt"));
    EXPECT_EQ(Game_Main::Game->GetPlayer(), nullptr) << "deleting leaves no current player";
    // Deleting Bob takes his file only.
    list->SetItemIndex(0);
    Menu()->DeletePlayer();
    EXPECT_FALSE(std::filesystem::exists(SaveFolder() + files[1]));
    EXPECT_TRUE(std::filesystem::exists(SaveFolder() + "keep.txt"));
    EXPECT_TRUE(ListedPlayers().empty());
    EXPECT_FALSE(Control<phxGuiEngine::TPHXControl>("btspOk")->GetEnabled());
  }));
  // Seven profiles fill the list: no more can be created.
  s.push_back(Do([](Driver&) {
    MakeProfiles(Game_Main::SaveGameFolder, {"a", "b", "c", "d", "e", "f"});
    Menu()->LoadPlayers();
    EXPECT_TRUE(Control<phxGuiEngine::TPHXControl>("btspCreate")->GetEnabled());
    MakeProfiles(Game_Main::SaveGameFolder, {"g"});
    Menu()->LoadPlayers();
    EXPECT_EQ(ListedPlayers().size(), 7u);
    EXPECT_FALSE(Control<phxGuiEngine::TPHXControl>("btspCreate")->GetEnabled());
  }));
  ASSERT_TRUE(Driver::Run(options, std::move(s)));
}

// The player list slides off the screen as a player is chosen with its OK, and Change player showed
// it again where it stood: it came back off the screen, modal, and the menu lay locked under it
// with nothing to answer (until the engine's guard brought it to the middle a frame later). Opened
// again, time after time, the list stands in its place in the middle of the screen from the frame
// it shows; its Cancel closes it and the menu is the player's again.
TEST_F(MenuPlay, ThePlayerListChosenFromOpensOnTheScreenAgain) {
  const std::vector<std::string> files = MakeProfiles(SaveFolder(), {"Anna", "Bob"});
  dir.write("home/Orvelle/Quorin - Velkaris/config.dat", "[ Config ]\r\nPlayer = " + files[0] + "\r\n");
  auto list = [] { return Control<phxGuiEngine::TPHXControl>("formSelectPlayer"); };
  const auto changePlayer = [list](std::vector<Step>& S) {
    Append(S, ClickControl("btChangePlayer"));
    S.push_back(WaitUntil([list](Driver&) { return list()->GetVisible(); }));
    S.push_back(Do([list](Driver&) {
      EXPECT_EQ(list()->GetLeft(), 400.0f) << "the list's place as the menu's project has it";
      EXPECT_EQ(list()->GetTop(), 125.0f);
    }));
    S.push_back(WaitSeconds(0.5));
    S.push_back(Do([list](Driver&) {
      EXPECT_EQ(Menu()->GetGuiEngine()->GetModal(), list());
      EXPECT_EQ(list()->GetLeft(), 400.0f);
      EXPECT_EQ(list()->GetTop(), 125.0f);
    }));
  };
  std::vector<Step> s = ToTheMenu();
  s.push_back(WaitSeconds(1.2));
  // Anna is greeted; Change player, then Bob's row and OK, Anna's and OK, Bob's and OK: each OK
  // slides the list away.
  int round = 0;
  for (const char* name : {"Bob", "Anna", "Bob"}) {
    changePlayer(s);
    Append(s, Click(640, 125 + 84 + 8 + 18 + (std::string(name) == "Bob" ? 36 : 0)));
    Append(s, ClickControl("btspOk"));
    s.push_back(WaitSeconds(1.0));
    s.push_back(Do([list, name, round](Driver&) {
      SCOPED_TRACE(round);
      ASSERT_EQ(Game_Main::Game->GetPlayer()->GetName(), name);
      EXPECT_FALSE(list()->GetVisible());
    }));
    ++round;
  }
  changePlayer(s);
  // Its Cancel, where the list shows it in the middle of the screen.
  Append(s, Click(400 + 250 + 95, 125 + 362 + 23));
  s.push_back(WaitSeconds(1.0));
  s.push_back(Do([](Driver&) {
    EXPECT_EQ(Menu()->GetGuiEngine()->GetModal(), nullptr);
    play_test::ExpectTheMenuAsAReturningPlayerMeetsIt();
  }));
  ASSERT_TRUE(Driver::Run(options, std::move(s)));
}

// Deleting the current player leaves the menu with no one to greet: the corner goes instead of
// reading "Welcome," over an empty name, and comes back for the player chosen next, also when
// that player is chosen while the corner is still fading out.
TEST_F(MenuPlay, DeletingTheCurrentPlayerSendsTheGreetingAway) {
  const std::vector<std::string> files = MakeProfiles(SaveFolder(), {"Anna", "Bob", "Cleo"});
  dir.write("home/Orvelle/Quorin - Velkaris/config.dat", "[ Config ]\r\nPlayer = " + files[0] + "\r\n");
  auto corner = [] { return Control<phxGuiEngine::TPHXControl>("formPlayer"); };
  auto greeted = [] {
    return phxClasses::Utf16ToUtf8(Control<phxGuiControls::TPHXLabel>("lbPlayerName")->GetCaption());
  };
  auto list = [] { return Control<phxGuiControls::TPHXListBox>("playerList"); };
  std::vector<Step> s = ToTheMenu();
  s.push_back(WaitSeconds(1.2));
  s.push_back(Do([&](Driver&) {
    ASSERT_TRUE(corner()->GetVisible());
    EXPECT_EQ(greeted(), "Anna");
  }));
  // Change player: Anna, the current player, is selected; Delete, and Yes.
  Append(s, ClickControl("btChangePlayer"));
  s.push_back(WaitSeconds(0.5));
  Append(s, ClickControl("btspDelete"));
  s.push_back(WaitSeconds(0.5));
  Append(s, ClickControl("btConfirmYes"));
  s.push_back(WaitSeconds(0.5));
  s.push_back(Do([&](Driver&) {
    EXPECT_EQ(Game_Main::Game->GetPlayer(), nullptr);
    EXPECT_EQ(ListedPlayers(), (std::vector<std::string>{"Bob", "Cleo"}));
    EXPECT_FALSE(corner()->GetVisible()) << "no corner greets no one";
    EXPECT_EQ(greeted(), "");
  }));
  // Bob, the first left and selected, with OK: he is greeted.
  Append(s, ClickControl("btspOk"));
  s.push_back(WaitSeconds(0.5));
  s.push_back(Do([&](Driver&) {
    ASSERT_NE(Game_Main::Game->GetPlayer(), nullptr);
    EXPECT_TRUE(corner()->GetVisible());
    EXPECT_EQ(corner()->GetAlpha(), 1.0f);
    EXPECT_EQ(greeted(), "Bob");
  }));
  // Bob deleted in turn, and Cleo chosen while his corner still fades out.
  Append(s, ClickControl("btChangePlayer"));
  s.push_back(WaitSeconds(0.5));
  Append(s, ClickControl("btspDelete"));
  s.push_back(WaitSeconds(0.5));
  s.push_back(Do([&](Driver&) {
    ASSERT_EQ(list()->GetText(), "Bob");
    Menu()->DeletePlayer();
    ASSERT_TRUE(corner()->GetVisible() && corner()->GetAnimation().GetActive()) << "fading out";
    list()->SetItemIndex(0);
    Menu()->SelectPlayer();
  }));
  s.push_back(WaitSeconds(0.5));
  s.push_back(Do([&](Driver&) {
    ASSERT_NE(Game_Main::Game->GetPlayer(), nullptr);
    EXPECT_EQ(Game_Main::Game->GetPlayer()->GetName(), "Cleo");
    EXPECT_TRUE(corner()->GetVisible());
    EXPECT_EQ(corner()->GetAlpha(), 1.0f);
    EXPECT_EQ(greeted(), "Cleo");
  }));
  ASSERT_TRUE(Driver::Run(options, std::move(s)));
}

// Profiles that cannot be read whole are kept aside untouched, the log names each, and the menu
// tells the player in one line: the current player's, cut short, and one of random bytes.
TEST_F(MenuPlay, DamagedProfilesAreKeptAsideAndTheMenuSaysSo) {
  LeaveOutTheSplash();
  const std::vector<std::string> files = MakeProfiles(SaveFolder(), {"Anna", "Bob"});
  const std::string folder = "home/Orvelle/Quorin - Velkaris/";
  const std::string bob = dir.read(folder + files[1]).substr(0, 40);
  std::string noise(300, '\0');
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
  dir.write(folder + files[1], bob);
  dir.write(folder + "noise.sav", noise);
  dir.write(folder + "config.dat", "[ Config ]\r\nPlayer = " + files[1] + "\r\n");
  const std::string bobAside = files[1].substr(0, files[1].size() - 4) + ".damaged";
  std::vector<Step> s;
  Append(s, {WaitForScreen(GameScreens::ScreenLoading), WaitFrames(2)});
  Append(s, Click(640, 600));
  s.push_back(WaitForScreen(GameScreens::ScreenMainMenu));
  s.push_back(WaitSeconds(1.0));
  s.push_back(Do([&](Driver&) {
    EXPECT_EQ(Game_Main::Game->GetPlayer(), nullptr);
    EXPECT_EQ(ListedPlayers(), (std::vector<std::string>{"Anna"}));
    EXPECT_FALSE(Control<phxGuiEngine::TPHXControl>("formSelectPlayer")->GetVisible()) << "after the message";
    EXPECT_TRUE(Control<phxGuiEngine::TPHXControl>("formErrorDialog")->GetVisible());
    EXPECT_EQ(phxClasses::Utf16ToUtf8(Control<phxGuiControls::TPHXLabel>("ErrorLabel")->GetCaption()),
              "A damaged player file could not be loaded; it is kept as " + bobAside + ", noise.damaged.");
  }));
  Append(s, ClickControl("btErrorOk"));
  s.push_back(WaitSeconds(0.5));
  s.push_back(Do([](Driver&) {
    EXPECT_FALSE(Control<phxGuiEngine::TPHXControl>("formErrorDialog")->GetVisible());
    EXPECT_TRUE(Control<phxGuiEngine::TPHXControl>("formSelectPlayer")->GetVisible());
    Menu()->LoadPlayers();
    EXPECT_FALSE(Control<phxGuiEngine::TPHXControl>("formErrorDialog")->GetVisible()) << "told once";
  }));
  ASSERT_TRUE(Driver::Run(options, std::move(s)));
  EXPECT_EQ(dir.read(folder + bobAside), bob);
  EXPECT_EQ(dir.read(folder + "noise.damaged"), noise);
  EXPECT_FALSE(std::filesystem::exists(SaveFolder() + files[1]));
  EXPECT_FALSE(std::filesystem::exists(SaveFolder() + "noise.sav"));
  EXPECT_NE(Log().find(files[1] + " is damaged (it ends after 40 bytes"), std::string::npos) << Log();
  EXPECT_NE(Log().find("noise.sav is damaged (its name cannot be read"), std::string::npos) << Log();
}

// The only player's profile is damaged: the menu says so before it asks for a new player, so the
// message hides nothing; a click on its OK closes it, and the name box then takes what is typed.
// At a few milliseconds a frame, as the game runs, the message's quicker fade made it visible a
// frame before the new player's window, which then stood above it as the modal window: its OK
// took no click while the hidden name box took the typing.
TEST_F(MenuPlay, TheDamagedProfileMessageClosesAndTheNameBoxWorksAfterIt) {
  const std::vector<std::string> files = MakeProfiles(SaveFolder(), {"Anna"});
  const std::string folder = "home/Orvelle/Quorin - Velkaris/";
  dir.write(folder + files[0], dir.read(folder + files[0]).substr(0, 40));
  dir.write(folder + "config.dat", "[ Config ]\r\nPlayer = " + files[0] + "\r\n");
  const auto shown = [](const char* Window) {
    return Control<phxGuiEngine::TPHXControl>(Window)->GetVisible();
  };
  std::vector<Step> s = ToTheMenu();
  options.FrameMilliseconds = 4;
  s.push_back(WaitSeconds(1.2));
  s.push_back(Do([&](Driver&) {
    ASSERT_TRUE(shown("formErrorDialog"));
    EXPECT_FALSE(shown("formCreatePlayer")) << "nothing under the message";
    EXPECT_EQ(Menu()->GetGuiEngine()->GetModal(), Control<phxGuiEngine::TPHXControl>("formErrorDialog"));
  }));
  Append(s, ClickControl("btErrorOk"));
  s.push_back(WaitSeconds(1.5));
  s.push_back(Do([&](Driver&) {
    EXPECT_FALSE(shown("formErrorDialog")) << "closed by its OK";
    EXPECT_TRUE(shown("formCreatePlayer"));
  }));
  s.push_back(Type("Zoe"));
  s.push_back(WaitFrames(2));
  s.push_back(
      Do([](Driver&) { EXPECT_EQ(Control<phxGuiControls::TPHXEdit>("PlayerName")->GetText(), "Zoe"); }));
  Append(s, ClickControl("btcpOk"));
  s.push_back(WaitSeconds(1.0));
  s.push_back(Do([](Driver&) {
    ASSERT_NE(Game_Main::Game->GetPlayer(), nullptr);
    EXPECT_EQ(Game_Main::Game->GetPlayer()->GetName(), "Zoe");
  }));
  ASSERT_TRUE(Driver::Run(options, std::move(s)));
}

TEST_F(MenuPlay, NamesAreCheckedAndAFailedSaveIsLoggedOnTheWayOut) {
  LeaveOutTheSplash();
  MakeProfiles(SaveFolder(), {"anna"});
  std::vector<Step> s;
  Append(s, {WaitForScreen(GameScreens::ScreenLoading), WaitFrames(2)});
  Append(s, Click(640, 600));
  s.push_back(WaitForScreen(GameScreens::ScreenMainMenu));
  s.push_back(WaitFrames(35));
  s.push_back(Do([](Driver&) {
    MainMenu::TMainMenu* menu = Menu();
    auto* error = Control<phxGuiControls::TPHXLabel>("ErrorLabel");
    menu->CreateNewPlayer("   ");
    EXPECT_EQ(phxClasses::Utf16ToUtf8(error->GetCaption()), "Please type a name for your player.");
    error->SetCaption(u"");
    menu->CreateNewPlayer("Anna");
    EXPECT_EQ(phxClasses::Utf16ToUtf8(error->GetCaption()), "") << "at most one creation a second";
    menu->SetTickCountCreatePlayer(1);
    menu->CreateNewPlayer("Anna");
    EXPECT_EQ(phxClasses::Utf16ToUtf8(error->GetCaption()),
              "There is already a player called Anna. Please choose another name.");
    menu->SetTickCountCreatePlayer(1);
    menu->CreateNewPlayer("100% Zoe %d%n");
    ASSERT_NE(Game_Main::Game->GetPlayer(), nullptr);
    EXPECT_EQ(Game_Main::Game->GetPlayer()->GetName(), "100% Zoe %d%n");
    // Her profile cannot be written (a folder holds its name): the exit logs it and still leaves.
    const std::string blocker =
        Resolved(Game_Main::SaveGameFolder) + Game_Main::Game->GetPlayer()->GetFileName();
    std::filesystem::remove(blocker);
    std::filesystem::create_directories(blocker + "/inside");
    menu->ExitGame();
    EXPECT_TRUE(Game_Main::Game->GetSaiDoJogo());
    std::filesystem::remove_all(blocker);
  }));
  EXPECT_TRUE(Driver::Run(options, std::move(s)));
  EXPECT_NE(Log().find("could not be saved"), std::string::npos) << Log();
}

// Stored players and no current one: the menu opens the list of players, and its New player opens
// the name box in front of it, where its Create takes the click. The name box used to open behind
// the list, which the menu had brought to the front as it showed it: modal and covered, it left the
// player nothing to answer.
TEST_F(MenuPlay, NewPlayerOpensTheNameBoxInFrontOfTheList) {
  MakeProfiles(SaveFolder(), {"Anna"});
  std::vector<Step> s = ToTheMenu();
  s.push_back(WaitSeconds(1.5));
  s.push_back(
      Do([](Driver&) { ASSERT_TRUE(Control<phxGuiEngine::TPHXControl>("formSelectPlayer")->GetVisible()); }));
  Append(s, ClickControl("btspCreate"));
  s.push_back(WaitSeconds(0.5));
  s.push_back(Type("Zoe"));
  s.push_back(WaitFrames(2));
  Append(s, ClickControl("btcpOk"));
  s.push_back(WaitSeconds(1.0));
  s.push_back(Do([](Driver&) {
    ASSERT_NE(Game_Main::Game->GetPlayer(), nullptr) << "Create took the click";
    EXPECT_EQ(Game_Main::Game->GetPlayer()->GetName(), "Zoe");
    EXPECT_EQ(Menu()->GetGuiEngine()->GetModal(), nullptr);
  }));
  ASSERT_TRUE(Driver::Run(options, std::move(s)));
}

// The window that asks for a player closed with its Cancel leaves the menu without one: Play then
// asks again, with the new player's window when no profile is stored and with the list when some
// are, and the player made or chosen there is greeted.
TEST_F(MenuPlay, PlayWithoutAPlayerAsksForOneAgain) {
  struct Case {
    std::vector<std::string> stored;
    const char* window;
    const char* cancel;
  };
  for (const Case& c : {Case{{}, "formCreatePlayer", "btcpCancel"},
                        Case{{"Anna", "Bob"}, "formSelectPlayer", "btspCancel"}}) {
    SCOPED_TRACE(c.window);
    TempDir home;
    options.HomeFolder = home.path() + "home";
    if (!c.stored.empty()) MakeProfiles(SaveFolder(), c.stored);
    const auto shown = [](const char* Window) {
      return Control<phxGuiEngine::TPHXControl>(Window)->GetVisible();
    };
    std::vector<Step> s = ToTheMenu();
    s.push_back(WaitSeconds(1.5));
    s.push_back(Do([&](Driver&) { ASSERT_TRUE(shown(c.window)); }));
    Append(s, ClickControl(c.cancel));
    s.push_back(WaitSeconds(0.5));
    s.push_back(Do([&](Driver&) {
      EXPECT_FALSE(shown(c.window)) << "Cancel closes it";
      EXPECT_EQ(Game_Main::Game->GetPlayer(), nullptr);
      EXPECT_FALSE(shown("formPlayer")) << "no greeting without a player";
    }));
    Append(s, ClickControl("btPlay"));
    s.push_back(WaitSeconds(0.5));
    s.push_back(Do([&](Driver&) {
      EXPECT_TRUE(shown(c.window)) << "Play asks for a player";
      EXPECT_EQ(Menu()->GetGuiEngine()->GetModal(), Control<phxGuiEngine::TPHXControl>(c.window));
    }));
    if (c.stored.empty()) {
      s.push_back(Type("Zoe"));
      s.push_back(WaitFrames(2));
      Append(s, ClickControl("btcpOk"));
    } else {
      // The first name of the list, then OK.
      s.push_back(Do([](Driver& D) {
        const phxTypes::TRectf list = Control<phxGuiEngine::TPHXControl>("playerList")->GetClientRect();
        D.MoveTo(int32_t(list.Left) + 60, int32_t(list.Top) + 24);
      }));
      s.push_back(Do([](Driver& D) { D.SetLeftButton(true); }));
      s.push_back(WaitFrames(2));
      s.push_back(Do([](Driver& D) { D.SetLeftButton(false); }));
      s.push_back(WaitFrames(2));
      Append(s, ClickControl("btspOk"));
    }
    s.push_back(WaitSeconds(1.0));
    s.push_back(Do([&](Driver&) {
      ASSERT_NE(Game_Main::Game->GetPlayer(), nullptr);
      EXPECT_EQ(Game_Main::Game->GetPlayer()->GetName(), c.stored.empty() ? "Zoe" : c.stored.front());
      EXPECT_TRUE(shown("formPlayer")) << "the greeting";
    }));
    ASSERT_TRUE(Driver::Run(options, std::move(s)));
  }
}

}  // namespace

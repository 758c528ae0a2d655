/*
 * Holds the tables of names that the game-data tools share: font, picture and effect names, and
 * the lists of GUI projects, pictures, level backgrounds, fonts, text tags, particle files and
 * sounds. Each list except ParticleFiles is a function-local static built on first call and
 * returned by const reference, so callers get the same object every time. Pictures and CodeTags
 * build their lists from other lists once, inside a lambda. ParticleFiles builds a fresh vector on
 * every call from the particle effect names.
 */
#include "tools/lib/game_data_names.h"

#include "tools/lib/art_board.h"
#include "tools/lib/particle_samples.h"

namespace game_data {

// These three font names match the stems of the three .phxfnt files in FontFiles().
const char* const TitleFont = "quorin_title";
const char* const ButtonFont = "quorin_button";
const char* const TextFont = "quorin_text";
// Matches the stem of "images/gameover_background.jpg" in Pictures().
const char* const GameOverPicture = "gameover_background";
// Matches the "images/gui.png" entry of Pictures(), which holds the level-screen panels.
const char* const LevelPanelsFile = "images/gui.png";
const char* const MapBurstEffect = "mapexplode";

const std::vector<GuiProjectNames>& GuiProjects() {
  // Each entry pairs a project file path with the control names and then the script function names
  // tied to that project. The story and ending entries list no controls.
  static const std::vector<GuiProjectNames> projects = {
      {"gui/MainMenu.phxgui",
       {"formMenu_Down",
        "formPlayer",
        "lbPlayerName",
        "formSelectPlayer",
        "playerList",
        "btspOk",
        "btspCancel",
        "btspCreate",
        "btspDelete",
        "formCreatePlayer",
        "PlayerName",
        "btcpOk",
        "formConfirmation",
        "ConfirmationMessage",
        "formErrorDialog",
        "ErrorLabel",
        "formGameMode",
        "cbRelaxed",
        "ac1",
        "ac2",
        "ac3",
        "ac4",
        "ac5",
        "ac6",
        "ac7",
        "ac8",
        "ac9"},
       {"StartGame", "GameModeStartGame", "ExitGame", "CreateNewPlayer", "DeletePlayer", "LoadPlayers",
        "SelectPlayer", "DeletePlayerClick", "OptionsShow", "LoadOptions", "Credits"}},
      {"gui/formOptions.phxgui",
       {"formOptions", "cbFullScreen", "cbCustomCursor", "cbOptionsShowHints", "SfxVolume", "MusicVolume"},
       {"OptionsOk", "OptionsCancel", "ChangeMusicVolume", "ChangeSfxVolume", "ChangeCustomCursor",
        "Credits"}},
      {"gui/formachievement.phxgui", {"formAC", "lbacname", "acPattern"}, {}},
      {"gui/level.phxgui",
       {"formLevelCompleted", "lbMatches",    "lbTimeLeft",   "lbBonus",       "btContinue",
        "fmTimeOver",         "formHelp",     "lbHelp",       "imgHelp",       "cbShowHelp",
        "fmHintPower",        "manaLocked",   "lbPowerName",  "lbMana",        "lbUnlockWith",
        "fmUnlockPower",      "lbUnlockText", "manaUnLocked", "formLevelMenu", "lbTimeOverTitle",
        "lbTimeOverText"},
       {"LevelCompleted", "RestartLevel", "QuitSave", "CloseHelp", "OptionsShow", "LoadOptions"}},
      {"gui/gameover.phxgui", {"btGameOverMenu"}, {"StartGame"}},
      {"gui/map.phxgui",
       {"path", "levelparticle", "lbLevel", "lbLevelBack", "lbClickStart", "lbClickStartFundo"},
       {"QuitSave"}},
      {"gui/story.phxgui", {}, {"StartGame"}},
      {"gui/ending.phxgui", {}, {"StartGame"}},
  };
  return projects;
}

const std::vector<PictureNames>& Pictures() {
  // Each entry is an image path and its pattern names. An empty list means the image is used
  // whole.
  static const std::vector<PictureNames> pictures = {
      {"logos/splash1.jpg", {}},
      {"logos/splash2.jpg", {}},
      {"images/loading_background.jpg", {}},
      {"images/loading_bar.png", {"loading_bar"}},
      {"images/mainscreen_background.jpg", {}},
      {"images/bk11.jpg", {}},
      {"images/hud.png",
       {"gui", "green", "yellow", "red", "blue", "green_glow", "yellow_glow", "red_glow", "blue_glow",
        "locked", "timed_hud", "timed_bar", "map-point", "map-head", "cursor", "panel_hint", "panel_tutorial",
        "panel_popup", "panel_help"}},
      {"images/help.png", {"help1", "help2", "help3", "help4", "help5"}},
      {"images/gui.png",
       {"panel_levelside", "panel_levelmenu", "panel_levelcompleted", "panel_timeover", "map_banner"}},
      {"images/gameover_background.jpg", {}},
      {"images/map.jpg", {}},
      {"images/story/story.jpg", {}},
      {"images/story/ending.jpg", {}},
      {"images/menu.png",
       {"panel_menu", "panel_player", "panel_select", "panel_create", "panel_confirm", "panel_error",
        "panel_gamemode", "panel_options", "panel_achievement", "title", "badges"}},
      {"images/achievements.png",
       {"power_of_elements", "power_of_forest", "power_of_ocean", "power_of_mind", "path_to_castle",
        "power_of_fire", "power_of_mountains", "book_of_quorin", "marduk_crystal"}},
      {"images/gameobjects.png", art::BoardPatternNames()},
      {"images/particles.png", {}},
      {"images/particlesexplode.png", {}},
      {"images/particulasquebrando.png", {}},
      {"credits/logo.png", {}},
      {"credits/devuredlib.png", {}},
      {"credits/engine.png", {}},
      {"credits/LUA.png", {}},
      {"credits/openAL.png", {}},
      {"credits/TexturePacker.png", {}},
      {"credits/SDL.png", {}},
  };
  // Copies the fixed list once and appends "images/<name>.jpg" for each level background, for
  // example "images/bk_forest.jpg". Both statics live for the whole program.
  static const std::vector<PictureNames> withBackgrounds = [] {
    std::vector<PictureNames> list = pictures;
    for (const std::string& name : LevelBackgrounds()) list.push_back({"images/" + name + ".jpg", {}});
    return list;
  }();
  return withBackgrounds;
}

const std::vector<std::string>& LevelBackgrounds() {
  // Adding a name here also adds its .jpg to Pictures().
  static const std::vector<std::string> names = {"bk_forest", "bk_valley", "bk_lake", "bk_peaks",
                                                 "bk_castle"};
  return names;
}

const std::vector<std::string>& FontFiles() {
  // Three .zfi engine fonts followed by three .phxfnt fonts. WriteFonts writes each file in this
  // list.
  static const std::vector<std::string> files = {"fonts/impact20.zfi",         "fonts/impact20Color.zfi",
                                                 "fonts/foo_regular_65.zfi",   "fonts/quorin_title.phxfnt",
                                                 "fonts/quorin_button.phxfnt", "fonts/quorin_text.phxfnt"};
  return files;
}

const std::vector<std::string>& CodeTags() {
  static const std::vector<std::string> tags = [] {
    // Thirty-nine fixed tags. The loops below add credits1 to credits19 and achievement1title to
    // achievement9title, for 67 tags in all.
    std::vector<std::string> list = {"loading",
                                     "clicktocontinue",
                                     "playernameblank",
                                     "alreadyexista",
                                     "youmustselectplayer",
                                     "areyousuredeleteplayer",
                                     "damagedprofile",
                                     "gameversion",
                                     "thanksforplaying",
                                     "extralife",
                                     "helptreefull",
                                     "helpmountainfull",
                                     "helpfirefull",
                                     "helpwaterfull",
                                     "helptreemana",
                                     "helpmountainmana",
                                     "helpfiremana",
                                     "helpwatermana",
                                     "helpmatch3",
                                     "helpwood",
                                     "helpiron",
                                     "helpblueforcefield",
                                     "helporangeforcefield",
                                     "greenpower",
                                     "yellowpower",
                                     "redpower",
                                     "bluepower",
                                     "levelstart",
                                     "start",
                                     "relaxed",
                                     "time",
                                     "level",
                                     "lives",
                                     "score",
                                     "levelnumber",
                                     "timeover",
                                     "timeovertext",
                                     "nomoves",
                                     "nomovestext"};
    // Numbering starts at 1 and ends at 19 inclusive, so the credit tags run credits1 to
    // credits19.
    for (int i = 1; i <= 19; ++i) list.push_back("credits" + std::to_string(i));
    for (int i = 1; i <= 9; ++i) list.push_back("achievement" + std::to_string(i) + "title");
    return list;
  }();
  return tags;
}

std::vector<std::string> ParticleFiles() {
  std::vector<std::string> files;
  // Returns by value, so each call builds a new vector with "particles/" and ".phxpar" around
  // every effect name, in the source's order.
  for (const std::string& name : tools::GameParticleEffectNames())
    files.push_back("particles/" + name + ".phxpar");
  return files;
}

const std::vector<std::string>& SoundFiles() {
  static const std::vector<std::string> files = [] {
    std::vector<std::string> list = {"musicsfx/music/MainMenuMusic.ogg", "musicsfx/music/MapMusic.ogg",
                                     "musicsfx/music/GameHistoryMusic.ogg",
                                     "musicsfx/music/LevelCompleted.ogg"};
    // Seven level tracks, levelmusic1 to levelmusic7, after the four named tracks.
    for (int i = 1; i <= 7; ++i) list.push_back("musicsfx/music/levelmusic" + std::to_string(i) + ".ogg");
    for (const char* effect :
         {"sfx_click",      "sfx_extralife",  "sfx_swap",           "sfx_swap_back",   "sfx_match",
          "sfx_levelstart", "sfx_roll",       "sfx_break_wood",     "sfx_metal_break", "sfx_wrong",
          "sfx_break_map",  "sfx_powerfull",  "sfx_magicdust",      "sfx_use_magic",   "sfx_water",
          "sfx_fire",       "sfx_timeending", "sfx_levelcompleted", "sfx_points",      "sfx_forcefield",
          "achievement"}) {
      // Twenty-one effects, each placed under "musicsfx/sfx/" with ".ogg" appended, for 32 sound
      // files in all.
      list.push_back(std::string("musicsfx/sfx/") + effect + ".ogg");
    }
    return list;
  }();
  return files;
}

}  // namespace game_data

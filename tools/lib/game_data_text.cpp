/*
 * Builds the game's English tag table and writes it out as the translation file. Texts() holds
 * every tag with its text in one fixed, ordered list. TextOf and Caption look tags up in that
 * list. WriteTranslations feeds the list, in that order, to the scene engine's translation table,
 * which saves the file. Because Caption goes through TextOf, a GUI caption can only name a tag
 * that has a text here; any other tag raises an error while the data is being written, not later
 * in the game.
 */
#include "tools/lib/game_data_text.h"

#include <stdexcept>

#include "scene/phxHiddenObject_translations.h"

namespace game_data {

// Returns one list that stays alive for the whole program, so callers may keep references to its
// strings. TextOf and WriteTranslations both walk it, and its order is the order of the lines in
// the written file.
const std::vector<std::pair<std::string, std::string>>& Texts() {
  // A function-local static is built on the first call and then reused. Pairs are kept rather than
  // a map so the file keeps this grouping, and so nothing merges or reorders duplicate tags.
  static const std::vector<std::pair<std::string, std::string>> texts = {
      // Loading and the credits roll.
      {"loading", "Loading..."},
      {"clicktocontinue", "Click to continue"},
      {"gameversion", "Version 1.0"},
      {"credits1", "Game design and story*"},
      {"credits2", "The Quorin team"},
      {"credits3", "Programming*"},
      {"credits4", "The Tessary engine crew"},
      {"credits5", "Scene engine, tools and the board"},
      {"credits6", "Art and interface*"},
      {"credits7", "Every picture painted by our own tools"},
      {"credits8", "Music and sound*"},
      {"credits9", "Composed and synthesised note by note"},
      {"credits10", "Fonts*"},
      {"credits11", "URW base 35, DejaVu and Liberation"},
      {"credits12", "Built with*"},
      {"credits13", "SDL2, OpenAL, Ogg Vorbis, Lua, FreeType, cairo and libjpeg-turbo"},
      {"credits14", "Special thanks*"},
      {"credits15", "Everyone who played the early builds"},
      {"credits16", "and told us what was too hard,"},
      {"credits17", "too easy,"},
      {"credits18", "or simply too much fun to stop."},
      {"credits19", "Made with care for players everywhere"},
      {"thanksforplaying", "Thank you for playing!"},
      // The main menu's messages.
      {"playernameblank", "Please type a name for your player."},
      {"alreadyexista", "There is already a player called %s. Please choose another name."},
      {"youmustselectplayer", "Please choose a player from the list first."},
      {"areyousuredeleteplayer", "Delete %s? All of this player's progress will be lost."},
      {"damagedprofile", "A damaged player file could not be loaded; it is kept as %s."},
      // Play.
      {"extralife", "Extra life!"},
      {"helptreefull", "The forest gauge is full! Click it to call on the power of the forest."},
      {"helpmountainfull", "The mountain gauge is full! Click it to shake the board with an earthquake."},
      {"helpfirefull", "The fire gauge is full! Click it to rain fire on the board."},
      {"helpwaterfull", "The ocean gauge is full! Click it to wash the board with a great wave."},
      {"helptreemana", "The forest answers you! Match green gems to fill its gauge."},
      {"helpmountainmana", "The mountains wake! Match red gems to fill their gauge."},
      {"helpfiremana", "Fire is yours to call! Match yellow gems to fill its gauge."},
      {"helpwatermana", "The ocean listens! Match blue gems to fill its gauge."},
      {"helpmatch3",
       "Click a gem, then a gem beside it, to swap them. Line up three or more of one colour to "
       "clear them. Break every golden cell to win the level!"},
      {"helpwood",
       "Golden cells are what you must break. Clear a gem standing on one and its gold shatters. "
       "Break them all to win!"},
      {"helpiron",
       "Frosted golden cells take two matches: the first cracks the frost for 50 points, the "
       "second breaks the gold."},
      {"helpblueforcefield",
       "A blue force field holds its gem in place. Line up gems of its colour with it to break the "
       "field and set the gem free."},
      {"helporangeforcefield",
       "A yellow force field is stronger: your first match with its gem turns it blue, the second "
       "sets the gem free."},
      {"greenpower", "Power of the Forest"},
      {"yellowpower", "Rain of Fire"},
      {"redpower", "Earthquake"},
      {"bluepower", "Great Wave"},
      {"levelstart", "Level %s"},
      {"time", "Time"},
      {"level", "Level"},
      {"lives", "Lives"},
      {"score", "Score"},
      {"achievement1title", "Power of the Elements"},
      {"achievement2title", "Power of the Forest"},
      {"achievement3title", "Power of the Ocean"},
      {"achievement4title", "Power of the Mind"},
      {"achievement5title", "Path to the Castle"},
      {"achievement6title", "Power of Fire"},
      {"achievement7title", "Power of the Mountains"},
      {"achievement8title", "The Book of Quorin"},
      {"achievement9title", "The Marduk Crystal"},
      // Captions of the menu's windows.
      {"play", "Play"},
      {"options", "Options"},
      {"credits", "Credits"},
      {"exit", "Exit"},
      {"welcome", "Welcome,"},
      {"changeplayer", "Change player"},
      {"chooseplayer", "Choose your player"},
      {"ok", "OK"},
      {"cancel", "Cancel"},
      {"newplayer", "New player"},
      {"delete", "Delete"},
      {"createplayer", "A new player"},
      {"typename", "What is your name?"},
      {"create", "Create"},
      {"deleteplayer", "Delete player"},
      {"yes", "Yes"},
      {"no", "No"},
      {"oops", "Oops!"},
      {"gamemode", "How would you like to play?"},
      {"relaxedmode", "Relaxed: no clock, play at your own pace"},
      // What the level-completed window shows in place of the time left when no clock runs.
      {"relaxed", "Relaxed"},
      {"timed", "Timed: beat the clock and earn extra lives"},
      {"start", "Start"},
      {"fullscreen", "Full screen"},
      {"customcursor", "Game cursor"},
      {"showhints", "Hints and tutorials"},
      {"music", "Music"},
      {"sound", "Sound effects"},
      {"achievements", "Achievements"},
      {"newachievement", "New achievement!"},
      // The level screen's windows and the game-over page.
      {"levelmenu", "Quorin"},
      {"menu", "Menu"},
      {"paused", "Paused"},
      {"resume", "Resume"},
      {"restartlevel", "Restart level"},
      {"quittomenu", "Main menu"},
      {"levelcompleted", "Level completed!"},
      {"matches", "Matches"},
      {"timeleft", "Time left"},
      {"bonus", "Bonus"},
      {"continue", "Continue"},
      {"timeover", "Time is up!"},
      {"timeovertext", "The clock beat you this time. Try again for one of your lives?"},
      // The same window after a board that kept no move through its reshuffles.
      {"nomoves", "No moves left!"},
      {"nomovestext", "Not one match is left, even after three shuffles. Try the level again?"},
      {"tryagain", "Try again"},
      {"gameover", "Game over"},
      {"gameovertext", "Your lives are spent and your journey starts anew. Quorin still waits for you."},
      {"backtomenu", "Back to the menu"},
      // The map.
      {"levelnumber", "Level %s"},
      {"holdtostart", "Hold the mouse button down to set off"},
      // The story and the ending.
      {"storytitle", "The Tale of Velkaris"},
      {"story1", "For an age the four elements kept the kingdom of Velkaris in balance."},
      {"story2", "Then the Marduk Crystal was stolen; forest, ocean, fire and mountain fell silent."},
      {"story3", "Quorin, a young keeper of the old lore, sets out on the long road to the castle."},
      {"story4", "Match the gems of the elements, wake their powers and bring the crystal home!"},
      {"endingtitle", "Velkaris Restored"},
      {"ending1", "At the end of the road Quorin sets the Marduk Crystal back in its place."},
      {"ending2", "The forests sing, the oceans rise, the fires glow and the mountains stand firm."},
      {"ending3", "The four elements are one again, and the kingdom is whole."},
      {"ending4", "Thank you, keeper of Velkaris. Your road is written in the Book of Quorin."},
  };
  // Returned by reference. Every caller reads the same vector, so the lookups never copy it.
  return texts;
}

// A linear search through Texts() with exact, case-sensitive comparison. For example, "Play" does
// not find "play". If a tag were listed twice, the first entry would win.
const std::string& TextOf(const std::string& Tag) {
  // Structured bindings over each pair. The reference returned below points into the static list,
  // so it stays valid after this call.
  for (const auto& [tag, text] : Texts()) {
    if (tag == Tag) return text;
  }
  // Unknown tags fail loudly, and the message carries the tag itself, so a broken caption or code
  // tag can be seen in the writer's error.
  throw std::out_of_range("No text for the tag " + Tag);
}

// Gives the caption form a GUI project stores for a translated text. For example, Caption("ok")
// yields "<ok>".
std::string Caption(const std::string& Tag) {
  // Called only for its check. The text is thrown away, but a tag without an entry raises
  // std::out_of_range before any caption is produced.
  TextOf(Tag);
  return "<" + Tag + ">";
}

// Folder is joined to the file name with no separator, so it must end in "/". For example, "out/"
// gives "out/en.lng", while "out" would give "outen.lng".
void WriteTranslations(const std::string& Folder) {
  phxHiddenObject::TPHXGuiTranslations table;
  // Every pair is added in list order. How the table treats a repeated tag is up to the table's
  // Add.
  for (const auto& [tag, text] : Texts()) table.Add(tag, text);
  // The engine's own table writes the file, so the written format is the one the game reads back.
  table.SaveToFile(Folder + "en.lng");
}

}  // namespace game_data

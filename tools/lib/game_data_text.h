#pragma once
// The game's English texts: "en.lng", one line "<tag> text" per tag, written through the scene
// engine's own tag table. "|" in a text starts a new line.
#include <string>
#include <utility>
#include <vector>

namespace game_data {

// Every tag with its text: the tags the code translates and those the GUI projects' captions
// name.
const std::vector<std::pair<std::string, std::string>>& Texts();
// The text of a tag of Texts(); raises std::out_of_range for another.
const std::string& TextOf(const std::string& Tag);
// A GUI caption naming the tag: "<tag>".
std::string Caption(const std::string& Tag);

void WriteTranslations(const std::string& Folder);

}  // namespace game_data

#pragma once
// What the start requires of the data folder beyond the files it reads at once (those raise their
// own errors when missing or damaged): the board's picture, which the library reads without a word
// when its atlas is gone (the sheet taken whole as one picture, with none of the board's pieces),
// and the windows of screens shown only later in play. Each raises an error naming the file, so
// that a start that cannot run ends with it in a box before it has written anything, rather than
// crashing or spoiling play once a level is reached.
#include <string>

namespace phxImage {
class TPHXImage;
}

namespace DataFiles {

// The board's picture as loaded from Sheet (its ".png"; the atlas is the ".xml" beside it), or
// none: it must be there with the pieces the board draws every cell with.
void RequireBoardPicture(const phxImage::TPHXImage* Picture, const std::string& Sheet);
// The files of DataFolder the game reads only once it is played (a new player's story, the game
// over, the ending) must be there.
void RequireFiles(const std::string& DataFolder);

}  // namespace DataFiles

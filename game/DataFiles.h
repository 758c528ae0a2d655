#pragma once
// What the start requires of the data folder beyond the files it reads at once (those raise their
// own errors when missing or damaged): every window's GUI project read whole, with the pieces its
// pictures are cut from and the fonts it writes with, and the pictures and fonts the game draws its
// board and figures with. The library goes on without a missing atlas or font page, with no more
// than a log line (the sheet whole as one picture, letters that draw nothing), and a screen reads
// its window's project only when it is made or shown. Each check raises an error naming the file,
// so that a start that cannot run ends with it in a box before it has written anything, rather
// than crashing or spoiling play once the window comes. A picture drawn whole (a background, an
// illustration) is left to the log.
#include <string>

namespace phxFont {
class TPHXFont;
class TPHXFontList;
}  // namespace phxFont

namespace phxImage {
class TPHXImage;
class TPHXImageList;
}  // namespace phxImage

namespace DataFiles {

// The picture as loaded from Sheet (its ".png"; the atlas is the ".xml" beside it), or none: it
// must be there, drawn, with Piece among the pieces of its atlas.
void RequirePiece(const phxImage::TPHXImage* Picture, const std::string& Sheet, const std::string& Piece);
// The font as loaded from FileName, or none: read, with every page of its letters drawn.
void RequireFont(const phxFont::TPHXFont* Font, const std::string& FileName);
// Each window's project in DataFolder read whole; the fonts it names and the pictures it cuts pieces
// from loaded into Fonts and Images (kept there for the windows) and required as above.
void RequireWindows(const std::string& DataFolder, phxImage::TPHXImageList& Images,
                    phxFont::TPHXFontList& Fonts);

}  // namespace DataFiles

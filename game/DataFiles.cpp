#include "game/DataFiles.h"

#include <vector>

#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxGuiEngine.h"
#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxImage.h"
#include "engine/zgl_file.h"
#include "engine/zgl_font.h"
#include "engine/zgl_textures.h"
#include "platform/exception.h"
#include "platform/files.h"

namespace DataFiles {

namespace {

// The library's own words for a file it cannot open, so that every missing file reads alike.
[[noreturn]] void Missing(const std::string& FileName) {
  throw platform::Exception("Cannot open file \"" + platform::ResolveName(FileName) + "\".");
}

// A file that is there and yet gave nothing to draw: cut short or damaged.
[[noreturn]] void Unreadable(const std::string& FileName, const std::string& Why) {
  if (!zgl::file_Exists(FileName)) Missing(FileName);
  throw platform::Exception("Cannot read \"" + platform::ResolveName(FileName) + "\": " + Why);
}

// The windows of every screen, each read by its screen: the menu and its options, the pop-up of an
// achievement, the level, the map, and the story, the game over and the ending, which their
// screens read only when they are shown.
constexpr const char* WindowProjects[] = {
    "gui/MainMenu.phxgui", "gui/formOptions.phxgui", "gui/formachievement.phxgui", "gui/level.phxgui",
    "gui/map.phxgui",      "gui/story.phxgui",       "gui/gameover.phxgui",        "gui/ending.phxgui"};

// A picture that could not be read is the engine's empty texture, or none.
bool Drawn(const zgl::zglTTexture* Texture) {
  return Texture != nullptr && Texture != zgl::managerZeroTexture;
}

}  // namespace

void RequirePiece(const phxImage::TPHXImage* Picture, const std::string& Sheet, const std::string& Piece) {
  if (Picture == nullptr) Missing(Sheet);
  const std::string sheet = Picture->GetFileName().empty() ? Sheet : Picture->GetFileName();
  if (!Drawn(Picture->GetTexture())) Unreadable(sheet, "it is not a picture.");
  if (Picture->GetPatterns().IndexOf(Piece) >= 0) return;
  Unreadable(phxGuiProject::ChangeFileExt(sheet, ".xml"), "the piece \"" + Piece + "\" is not in it.");
}

void RequireFont(const phxFont::TPHXFont* Font, const std::string& FileName) {
  if (Font == nullptr) Missing(FileName);
  if (Font->GetFontType() == phxFont::ftDevured) {
    if (!Drawn(Font->GetTexture())) Unreadable(FileName, "its letters are not drawn.");
    return;
  }
  const zgl::zglTFont* letters = Font->GetEngineFont();
  if (letters == nullptr) Unreadable(FileName, "it is not a font.");
  for (size_t page = 0; page < letters->Pages.size(); ++page) {
    if (!Drawn(letters->Pages[page]))
      Unreadable(zgl::font_PageStem(platform::ResolveName(FileName), int(page)) + ".png",
                 "it is not a picture.");
  }
}

void RequireWindows(const std::string& DataFolder, phxImage::TPHXImageList& Images,
                    phxFont::TPHXFontList& Fonts) {
  // Every project first, then what they name: a damaged project is told before anything it names.
  std::vector<std::string> fonts;
  std::vector<phxGuiEngine::TPHXGuiEngine::TNamedPicture> pictures;
  for (const char* project : WindowProjects) {
    // An engine without lists only reads the project, loading nothing it names.
    phxGuiEngine::TPHXGuiEngine reader;
    reader.GetProject()->LoadFromFile(DataFolder + project, true, false);
    fonts.insert(fonts.end(), reader.GetNamedFonts().begin(), reader.GetNamedFonts().end());
    pictures.insert(pictures.end(), reader.GetNamedPictures().begin(), reader.GetNamedPictures().end());
  }
  // Loads as the windows' own engines do, into the lists they share: each file is read once.
  phxGuiEngine::TPHXGuiEngine loader;
  loader.SetImages(&Images);
  loader.SetFonts(&Fonts);
  loader.GetProject()->SetDiretorioBase(DataFolder);
  for (const std::string& font : fonts) {
    if (phxGuiEngine::TPHXGuiEngine::IsBuiltInFont(font)) continue;
    RequireFont(loader.SelectOrLoadFont(font), DataFolder + "fonts/" + font + ".phxfnt");
  }
  for (const phxGuiEngine::TPHXGuiEngine::TNamedPicture& picture : pictures) {
    if (picture.Piece.empty()) continue;
    RequirePiece(loader.SelectOrLoadImage(picture.Image), DataFolder + "images/" + picture.Image + ".png",
                 picture.Piece);
  }
}

}  // namespace DataFiles

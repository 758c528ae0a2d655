#include "game/DataFiles.h"

#include "DevuredLib/phxImage.h"
#include "engine/zgl_file.h"
#include "platform/exception.h"
#include "platform/files.h"

namespace DataFiles {

namespace {

// The library's own words for a file it cannot open, so that every missing file reads alike.
[[noreturn]] void Missing(const std::string& FileName) {
  throw platform::Exception("Cannot open file \"" + platform::ResolveName(FileName) + "\".");
}

std::string AtlasOf(const std::string& Sheet) {
  const size_t dot = Sheet.rfind('.');
  return (dot == std::string::npos ? Sheet : Sheet.substr(0, dot)) + ".xml";
}

// Every cell of the board is drawn with it.
constexpr const char* CellPiece = "tab";

}  // namespace

void RequireBoardPicture(const phxImage::TPHXImage* Picture, const std::string& Sheet) {
  if (Picture == nullptr) Missing(Sheet);
  if (Picture->GetPatterns().IndexOf(CellPiece) >= 0) return;
  const std::string atlas = AtlasOf(Sheet);
  if (!zgl::file_Exists(atlas)) Missing(atlas);
  throw platform::Exception("Cannot read \"" + platform::ResolveName(atlas) + "\": the board's piece \"" +
                            CellPiece + "\" is not in it.");
}

void RequireFiles(const std::string& DataFolder) {
  for (const char* file : {"gui/story.phxgui", "gui/gameover.phxgui", "gui/ending.phxgui"}) {
    if (!zgl::file_Exists(DataFolder + file)) Missing(DataFolder + file);
  }
}

}  // namespace DataFiles

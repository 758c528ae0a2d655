/*
 * Builds the files for the font-and-sprite sample scene and draws the scene from them.
 * WriteSpriteScene bakes a font from DejaVu Sans, paints the robot's 64 x 64 RGBA picture with
 * RobotPicture and writes the text from RobotSpriteText beside it. That text names robot.png by
 * bare file name as each part's texture, which is why both files are written into the same folder.
 * DrawSpriteScene takes the loaded font and sprite, wraps kSpriteSceneText inside kSceneTextRect
 * and draws the robot at kRobotX, kRobotY and kRobotScale.
 */
#include "tools/lib/sprite_scene.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "platform/png_writer.h"
#include "tools/lib/phxfnt_baker.h"

namespace tools {

// The escaped byte pairs are UTF-8 for accented letters whose code points lie in 0xA0..0xFF, the
// second range WriteSpriteScene bakes, so every character of the paragraph has a glyph.
const char* const kSpriteSceneText =
    "Wrapped text in a baked library font: the quick brown fox jumps over the lazy dog. "
    "Caf\xC3\xA9 cr\xC3\xA8me, d\xC3\xA9j\xC3\xA0 vu!";

namespace {

// A half-open pixel rectangle, left and top inclusive, right and bottom exclusive, with its colour
// packed as 0xRRGGBB.
struct Region {
  int left, top, right, bottom;
  uint32_t color;
};

// Body, arm and head side by side on a 64 x 64 picture; each part a shade darker at its rim.
const Region kRegions[] = {
    {0, 0, 32, 48, kBodyColor}, {32, 0, 64, 10, kArmColor}, {32, 16, 64, 48, kHeadColor}};

// Pixels outside every region stay all zero, that is transparent; the regions only fit when size
// is at least 64.
std::vector<uint8_t> RobotPicture(int size) {
  std::vector<uint8_t> rgba(static_cast<size_t>(size * size * 4), 0);
  for (const Region& r : kRegions) {
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        // The rim is two pixels wide, and dividing by 2 halves each channel there, so kBodyColor
        // 0x3070E0 becomes 0x183870 at the body's edge.
        const bool rim = x < r.left + 2 || x >= r.right - 2 || y < r.top + 2 || y >= r.bottom - 2;
        const int shade = rim ? 2 : 1;
        // Rows are stored top first, each 4 * size bytes long.
        uint8_t* p = &rgba[static_cast<size_t>((y * size + x) * 4)];
        p[0] = static_cast<uint8_t>(((r.color >> 16) & 255) / shade);
        p[1] = static_cast<uint8_t>(((r.color >> 8) & 255) / shade);
        p[2] = static_cast<uint8_t>((r.color & 255) / shade);
        p[3] = 255;
      }
    }
  }
  return rgba;
}

}  // namespace

// Lines end in CRLF. The polygon corners are pixel coordinates in robot.png and match kRegions:
// the body's 0 0 .. 32 48 square and the arm's 32 0 .. 64 10 strip. The body's centre 16 24 is its
// middle, while the arm's 32 5 is its left end halfway down.
std::string RobotSpriteText() {
  // Frame blocks: centre X, centre Y, point count, points. The head is a triangle standing on
  // the body; the arm hangs from the body's right shoulder by its left end.
  return "CoolSprite\r\n"
         "Frame=1\r\n"
         "StartFrame=1\r\n"
         "EndFrame=21\r\n"
         "FPS=24\r\n"
         "Sprite=\r\n"
         "Name=body\r\n"
         "ID=1\r\n"
         "Texture=robot.png\r\n"
         "Frames=1\r\n"
         "16\r\n24\r\n4\r\n0 0\r\n32 0\r\n32 48\r\n0 48\r\n"
         "Sprite=\r\n"
         "Name=head\r\n"
         "ID=2\r\n"
         "ParentID=1\r\n"
         "Texture=robot.png\r\n"
         "Y=-24\r\n"
         "Frames=1\r\n"
         "48\r\n48\r\n3\r\n32 48\r\n64 48\r\n48 16\r\n"
         "Sprite=\r\n"
         "Name=arm\r\n"
         "ID=3\r\n"
         "ParentID=1\r\n"
         "Texture=robot.png\r\n"
         "X=16\r\n"
         "Y=-16\r\n"
         "Frames=1\r\n"
         "32\r\n5\r\n4\r\n32 0\r\n64 0\r\n64 10\r\n32 10\r\n"
         "AngKeys=2\r\n"
         "1 1 0\r\n"
         "21 1 90\r\n";
}

// folder is joined to the file names as it stands, so it needs its trailing separator. The font is
// checked for first, so nothing is written when it is absent.
SpriteSceneFiles WriteSpriteScene(const std::string& folder) {
  const std::string dejaVu = FindDejaVuSans();
  if (dejaVu.empty()) throw std::runtime_error("DejaVu Sans is not installed (fonts-dejavu-core)");
  SpriteSceneFiles files{folder + "scene.phxfnt", folder + "robot.txt"};
  BakeOptions options;
  options.pixelSize = 18;
  // 95 printable ASCII codes plus the 96 codes 0xA0..0xFF, 191 glyphs in all.
  for (uint32_t c = 32; c < 127; ++c) options.codes.push_back(c);
  for (uint32_t c = 0xA0; c < 0x100; ++c) options.codes.push_back(c);
  if (!SavePhxFnt(dejaVu, "Scene Sans", options, files.font)) {
    throw std::runtime_error("cannot write " + files.font);
  }
  const int size = 64;
  const std::vector<uint8_t> picture = RobotPicture(size);
  // The row stride is size * 4, 256 bytes for the 64-pixel picture.
  if (!platform::SavePngRgba(folder + "robot.png", size, size, picture.data(), size * 4)) {
    throw std::runtime_error("cannot write " + folder + "robot.png");
  }
  const std::string text = RobotSpriteText();
  // Binary mode keeps the CRLF line ends exactly as written.
  std::ofstream out(files.sprite, std::ios::binary);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  // Testing the stream after close catches a failed open, write or final flush.
  if (!out) throw std::runtime_error("cannot write " + files.sprite);
  return files;
}

void DrawSpriteScene(phxFont::TPHXFont& font, CoolSprite::clTSprite* robot, float Frame) {
  const phxTypes::TColor4f yellow{1, 0.85f, 0.2f, 1};
  font.WrapText(kSceneTextRect, kSpriteSceneText, phxTypes::alLeft, phxTypes::clrWhite, yellow, -1, 1, false);
  CoolSprite::clSprite_Calculate(robot, kRobotX, kRobotY, kRobotScale, 0, Frame, false);
  CoolSprite::clSprite_Draw(robot);
}

}  // namespace tools

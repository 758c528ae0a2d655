/*
 * Makes and draws a test frame that uses the engine's picture readers, 2D primitives, a bent
 * sprite grid and wrapped text. WriteSceneFiles writes one quadrant picture three ways (TGA, PNG
 * with a transparent hole, progressive JPEG) and bakes a 13-pixel DejaVu Sans font into a folder.
 * LoadScene reads them back into a FrameScene and reports false when any of them is missing.
 * DrawScene draws every part over a filled background, in a fixed order, each frame. FreeScene
 * deletes the textures and the font and empties the grid.
 */
#include "tools/lib/frame_scene.h"

#include <cmath>
#include <fstream>
#include <vector>

#include "engine/zgl_fx.h"
#include "engine/zgl_main.h"
#include "engine/zgl_math_2d.h"
#include "engine/zgl_primitives_2d.h"
#include "engine/zgl_sprite_2d.h"
#include "engine/zgl_text.h"
#include "platform/png_writer.h"
#include "tools/lib/font_baker.h"
#include "tools/lib/jpeg_writer.h"
#include "tools/lib/tga_writer.h"

namespace tools {

// Long enough that text_DrawInRect must wrap it within kTextRect.
const char* const kSceneText =
    "Pictures from three readers, shapes of every kind and a bent grid; this text wraps to fit its "
    "frame.";

namespace {

constexpr float kPi = 3.14159265f;
// The order matters: slots 0, 1 and 2 of FrameScene::pictures and kPicturePlaces are the TGA, PNG
// and JPEG pictures.
const char* const kPictureFiles[3] = {"picture.tga", "picture.png", "picture.jpg"};

bool WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// The quadrant picture as RGBA, top row first; with a hole, the centre is transparent.
std::vector<uint8_t> QuadrantPicture(bool withHole) {
  std::vector<uint8_t> rgba;
  rgba.reserve(size_t{kPictureWidth} * kPictureHeight * 4);
  for (int32_t y = 0; y < kPictureHeight; ++y) {
    for (int32_t x = 0; x < kPictureWidth; ++x) {
      // Quadrants are numbered 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
      const int quadrant = (y >= kPictureHeight / 2 ? 2 : 0) + (x >= kPictureWidth / 2 ? 1 : 0);
      const uint32_t color = kQuadrantColors[quadrant];
      // Distances are measured from pixel centres, so the hole is symmetric about the picture's
      // middle.
      const float dx = x + 0.5f - kPictureWidth / 2.0f, dy = y + 0.5f - kPictureHeight / 2.0f;
      const bool hole = withHole && dx * dx + dy * dy < kPngHoleRadius * kPngHoleRadius;
      // Each colour is read as 0x..RRGGBB: red from bits 16 to 23, green from 8 to 15, blue from
      // the low byte, while the top byte is ignored.
      rgba.insert(rgba.end(), {static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8),
                               static_cast<uint8_t>(color), static_cast<uint8_t>(hole ? 0 : 255)});
    }
  }
  return rgba;
}

std::string TgaPicture() {
  TgaImage image;
  image.width = kPictureWidth;
  image.height = kPictureHeight;
  image.imageType = 10;  // run-length encoded true colour
  image.depth = 32;
  // The 32-bit depth keeps the alpha channel, here fully opaque.
  image.pixels = QuadrantPicture(false);
  return EncodeTga(image);
}

std::string PngPicture() {
  std::vector<uint8_t> rgba = QuadrantPicture(true);
  return platform::EncodePngRgba(kPictureWidth, kPictureHeight, rgba.data(), size_t{kPictureWidth} * 4);
}

std::string JpegPicture() {
  std::vector<uint8_t> rgba = QuadrantPicture(false);
  JpegImage image;
  image.width = kPictureWidth;
  image.height = kPictureHeight;
  // JPEG has no alpha, so every fourth byte is dropped and only RGB is kept.
  for (size_t i = 0; i < rgba.size(); i += 4)
    image.pixels.insert(image.pixels.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
  image.progressive = true;
  return EncodeJpeg(image);
}

// A wave: points move sideways with their row and up and down with their column.
void BuildGrid(zgl::zglTGrid2D& grid) {
  grid.Cols = kGridCols;
  grid.Rows = kGridRows;
  // The grid is indexed column first, then row.
  grid.Grid.assign(kGridCols, std::vector<zgl::zglTPoint2D>(kGridRows));
  for (int32_t c = 0; c < kGridCols; ++c) {
    for (int32_t r = 0; r < kGridRows; ++r) {
      const float x = kGridWidth * c / (kGridCols - 1), y = kGridHeight * r / (kGridRows - 1);
      const bool inner = c > 0 && c < kGridCols - 1 && r > 0 && r < kGridRows - 1;
      // Only inner points move sideways, so the left and right sides stay straight. Every point
      // moves up or down by 6 sin(c pi / 3): nothing in column 0, about 5.2 in column 1.
      grid.Grid[c][r] = {x + (inner ? 5 * std::sin(r * 1.3f) : 0), y + 6 * std::sin(c * kPi / 3)};
    }
  }
}

void DrawPictures(const FrameScene& scene) {
  const zgl::zglTPoint2D* at = kPicturePlaces;
  // Each picture goes through a different sprite call: the TGA and JPEG through asprite2d_Draw
  // with 1 and 0 as the frame argument, the PNG through csprite2d_Draw with its full rectangle.
  zgl::asprite2d_Draw(scene.pictures[0], at[0].X, at[0].Y, kPictureWidth, kPictureHeight, 0, 1);
  zgl::csprite2d_Draw(scene.pictures[1], at[1].X, at[1].Y, kPictureWidth, kPictureHeight, 0,
                      zgl::zglTRect{0, 0, kPictureWidth, kPictureHeight});
  zgl::asprite2d_Draw(scene.pictures[2], at[2].X, at[2].Y, kPictureWidth, kPictureHeight, 0, 0);
  // The TGA picture once more, smaller, half transparent and turned by 30 degrees.
  zgl::asprite2d_Draw(scene.pictures[0], 244, 14, 48, 36, 30, 1, 160);
}

// A filled ellipse as a fan of triangles.
void DrawEllipse() {
  // 48 triangles each join the centre to two neighbouring rim points; at(48) equals at(0) and
  // closes the fan.
  constexpr int kSegments = 48;
  std::vector<zgl::zglTPoint2D> points;
  auto at = [](int i) {
    const float a = 2 * kPi * i / kSegments;
    return zgl::zglTPoint2D{kEllipseCentre.X + kEllipseRadiusX * std::cos(a),
                            kEllipseCentre.Y + kEllipseRadiusY * std::sin(a)};
  };
  for (int i = 0; i < kSegments; ++i) points.insert(points.end(), {kEllipseCentre, at(i), at(i + 1)});
  // 48 triangles give 144 points, so the last index passed is 143.
  zgl::pr2d_TriList(nullptr, points.data(), nullptr, 0, static_cast<int32_t>(points.size()) - 1,
                    kEllipseColor, 255, zgl::PR2D_FILL | zgl::FX_BLEND);
}

// A five-pointed star, triangulated by the tessellator.
void DrawStar() {
  zgl::zglTPoint2D contour[10];
  for (int i = 0; i < 10; ++i) {
    // Points alternate between the outer and inner radius every 36 degrees, starting at -pi / 2,
    // straight up on a screen whose y grows downwards.
    const float a = -kPi / 2 + kPi * i / 5, radius = i % 2 ? kStarInner : kStarOuter;
    contour[i] = {kStarCentre.X + radius * std::cos(a), kStarCentre.Y + radius * std::sin(a)};
  }
  // Contour indices 0 to 9 are inclusive, all ten points.
  zgl::tess_Triangulate(contour, 0, 9);
  zgl::zglTPoint2D* triangles = nullptr;
  const int32_t count = zgl::tess_GetData(triangles);
  if (count > 0) {
    zgl::pr2d_TriList(nullptr, triangles, nullptr, 0, count - 1, kStarColor, 255,
                      zgl::PR2D_FILL | zgl::FX_BLEND);
    // The tessellator's block of triangles is handed back to zgl_FreeMem through a void* variable.
    void* block = triangles;
    zgl::zgl_FreeMem(block);
  }
}

void DrawPrimitives() {
  const zgl::zglTRect& r = kFilledRect;
  zgl::pr2d_Rect(r.X, r.Y, r.W, r.H, kFilledRectColor, 255, zgl::PR2D_FILL);
  // A white outline 3 pixels outside the filled rectangle.
  zgl::pr2d_Rect(r.X - 3, r.Y - 3, r.W + 6, r.H + 6, 0xFFFFFF);
  zgl::pr2d_Rect(r.X + 10, r.Y + 8, r.W, r.H, 0x0080FF, 128, zgl::PR2D_FILL);  // half transparent
  zgl::pr2d_Circle(kCircleCentre.X, kCircleCentre.Y, kCircleRadius, kCircleColor, 255, 32, zgl::PR2D_FILL);
  zgl::pr2d_Circle(kCircleCentre.X, kCircleCentre.Y, kCircleRadius + 4, 0xFFFFFF, 255, 32, zgl::PR2D_SMOOTH);
  DrawEllipse();
  zgl::pr2d_TriList(nullptr, kTriangle, nullptr, 0, 2, kTriangleColor, 255, zgl::PR2D_FILL | zgl::FX_BLEND);
  zgl::pr2d_TriList(nullptr, kTriangle, nullptr, 0, 2, 0xFFFFFF, 255, 0);  // its outline
  DrawStar();
  zgl::pr2d_Line(8, kLineY, kSceneWidth - 8, kLineY, kLineColor);
  for (int i = 0; i < 8; ++i)  // a fan of lines in changing colours
    zgl::pr2d_Line(300, 72, 276 + i * 4, 110, 0xFF0000 | (i * 32) << 8, 255, zgl::PR2D_SMOOTH);
}

void DrawText(const FrameScene& scene) {
  const zgl::zglTRect& r = kTextRect;
  zgl::pr2d_Rect(r.X, r.Y, r.W, r.H, 0xA0A0A0);
  // The text sits 4 pixels inside its grey frame on each side, justified and clipped to that
  // rectangle.
  zgl::text_DrawInRect(scene.font, zgl::zglTRect{r.X + 4, r.Y + 4, r.W - 8, r.H - 8}, kSceneText,
                       zgl::TEXT_HALIGN_JUSTIFY | zgl::TEXT_VALIGN_TOP | zgl::TEXT_CLIP_RECT);
}

}  // namespace

bool WriteSceneFiles(const std::string& folder) {
  const std::string pictures[3] = {TgaPicture(), PngPicture(), JpegPicture()};
  for (int i = 0; i < 3; ++i)
    if (pictures[i].empty() || !WriteFile(folder + kPictureFiles[i], pictures[i])) return false;
  const std::string trueType = FindDejaVuSans();
  // Without DejaVu Sans on the system, no font is written and the result is false.
  if (trueType.empty()) return false;
  BakeOptions options;
  options.pixelSize = 13;
  return SaveZfiFont(BakeFont(trueType, options), folder, "sample");
}

bool LoadScene(const std::string& folder, FrameScene& scene) {
  bool loaded = true;
  for (int i = 0; i < 3; ++i) {
    // All three are tried even after a failure, so every slot gets a texture; the zero texture
    // counts as a failure.
    scene.pictures[i] = zgl::tex_LoadFromFile(folder + kPictureFiles[i]);
    loaded = loaded && scene.pictures[i] != zgl::managerZeroTexture;
  }
  scene.font = zgl::font_LoadFromFile(folder + "sample.zfi");
  // The grid is built whether or not loading succeeded.
  BuildGrid(scene.grid);
  return loaded && scene.font;
}

void DrawScene(const FrameScene& scene) {
  zgl::pr2d_Rect(0, 0, kSceneWidth, kSceneHeight, kSceneBackground, 255, zgl::PR2D_FILL);
  DrawPictures(scene);
  DrawPrimitives();
  // The grid is drawn with the TGA picture as its texture, after the primitives and before the
  // text.
  zgl::sgrid2d_Draw(scene.pictures[0], kGridPlace.X, kGridPlace.Y, &scene.grid);
  DrawText(scene);
}

void FreeScene(FrameScene& scene) {
  for (zgl::zglPTexture& picture : scene.pictures) zgl::tex_Del(picture);
  zgl::font_Del(scene.font);
  // The grid is reset to an empty one, with no columns or rows.
  scene.grid = zgl::zglTGrid2D{};
}

}  // namespace tools

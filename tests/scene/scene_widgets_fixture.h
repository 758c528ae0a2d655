#pragma once
// What the scene widget tests share: a link to the engine that writes down every sprite drawn (the
// source rectangle tells the pieces apart), an image whose patterns lie 100 texels apart, an
// extended engine with the test font, a recorder of filled rectangles, and font button records
// of any version.
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "DevuredLib/phxEngineLink.h"
#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxImage.h"
#include "engine/zgl_textures.h"
#include "tests/DevuredLib/phxFont_fixture.h"
#include "tests/DevuredLib/phxGuiControls_fixture.h"

namespace scene_widgets_fixture {

using namespace phxguicontrols_fixture;
using phxGuiBytes::F32;
using phxGuiBytes::Le32;
using phxGuiBytes::Wide;

// A window's own picture block: its image name and its pattern name.
inline const std::string kPicture = Wide("img") + Wide("pat");

// Takes the sprites of the textures it made (its images'); others pass on (a font's glyphs, skins).
class SpriteRecorder : public phxEngineLink::TPHXRecordingLink {
 public:
  struct Sprite {
    float X, Y, W, H;
    zgl::zglTRect Cut;
    uint8_t Alpha;
    uint32_t FX;
    float ScaleX, ScaleY;  // the sprite scale set when it was drawn
  };
  zgl::zglTTexture* Make() {
    textures.push_back(std::make_unique<zgl::zglTTexture>());
    textures.back()->ID = uint32_t(textures.size());
    textures.back()->Width = 1024;
    textures.back()->Height = 64;
    return textures.back().get();
  }
  bool Owns(const zgl::zglTTexture* Texture) const override {
    for (const auto& texture : textures)
      if (texture.get() == Texture) return true;
    return false;
  }
  zgl::zglPTexture LoadTextureFromFile(const std::string&, uint32_t, uint32_t) override { return Make(); }
  zgl::zglPTexture LoadTextureFromMemory(const std::vector<uint8_t>&, const std::string&, uint32_t,
                                         uint32_t) override {
    return Make();
  }
  void DeleteTexture(zgl::zglPTexture& Texture) override { Texture = nullptr; }
  void DrawCutSprite(zgl::zglPTexture Texture, float X, float Y, float W, float H, float Angle,
                     const zgl::zglTRect& Cut, uint8_t Alpha, uint32_t FX) override {
    if (!Owns(Texture)) return TPHXRecordingLink::DrawCutSprite(Texture, X, Y, W, H, Angle, Cut, Alpha, FX);
    sprites.push_back({X, Y, W, H, Cut, Alpha, FX, scaleX, scaleY});
  }
  void SetScale(float X, float Y) override {
    scaleX = X;
    scaleY = Y;
  }
  void SetBlendMode(uint8_t Mode, bool) override { blends.push_back(Mode); }

  // An image over a recorder texture with the named patterns, pattern i at texel X = 100 i.
  std::unique_ptr<phxImage::TPHXImage> Image(
      const std::vector<std::tuple<std::string, int32_t, int32_t>>& Patterns) {
    auto image = std::make_unique<phxImage::TPHXImage>(Make());
    for (size_t i = 0; i < Patterns.size(); ++i)
      image->GetPatterns().Add(std::get<0>(Patterns[i]), int32_t(i) * 100, 0, std::get<1>(Patterns[i]),
                               std::get<2>(Patterns[i]));
    return image;
  }

  // Each sprite as "piece x,y wxh" (the piece named by its source X), and its source size when
  // that differs from the drawn size.
  std::vector<std::string> Drawn(const std::vector<std::string>& PieceNames) const {
    std::vector<std::string> out;
    for (const Sprite& s : sprites) {
      const size_t index = size_t(s.Cut.X) / 100;
      char line[160];
      std::snprintf(line, sizeof line, "%s %g,%g %gx%g",
                    index < PieceNames.size() ? PieceNames[index].c_str() : "?", s.X, s.Y, s.W, s.H);
      std::string text = line;
      if (s.Cut.W != s.W || s.Cut.H != s.H) {
        std::snprintf(line, sizeof line, " from %gx%g", s.Cut.W, s.Cut.H);
        text += line;
      }
      out.push_back(text);
    }
    return out;
  }

  std::vector<Sprite> sprites;
  float scaleX = 1, scaleY = 1;
  std::vector<int> blends;
  std::vector<std::unique_ptr<zgl::zglTTexture>> textures;
};

// An extended engine (sounds recorded, design mode switchable) with the fixture font, whose
// glyphs advance 10 pixels, as its only font.
struct WidgetEngine : phxguicontrols_fixture::SoundEngine {
  WidgetEngine() {
    auto* font = new phxFont::TPHXFont();
    phxStreams::TBytesStream s(phxfont_fixture::FontBytes());
    font->LoadFromStream(s);
    fonts.Add(font);
    SetFonts(&fonts);
  }
  bool GetDesignMode() const override { return design; }
  bool design = false;
  phxfont_fixture::TRecordingBackend backend;  // before the font, which loads through it
  phxFont::TPHXFontList fonts;
};

// Records the rectangles the debug signs and strike lines draw.
struct RectRecorder : phxEngineLink::TPHXRecordingLink {
  void DrawRect(float X, float Y, float W, float H, uint32_t Color, uint8_t Alpha, uint32_t FX) override {
    char line[128];
    std::snprintf(line, sizeof line, "%g,%g %gx%g c%06x a%u f%x", X, Y, W, H, Color, Alpha, FX);
    rects.push_back(line);
  }
  std::vector<std::string> rects;
};

// The record of a font button of version V: the base and button parts as that version lays them
// out, then the button's own fields up to that version.
inline std::string ButtonFontRecord(WidgetEngine& Engine, uint32_t V, int32_t MarginX) {
  std::unique_ptr<phxGuiControls::TPHXButton> plain(NewControl<phxGuiControls::TPHXButton>(&Engine, nullptr));
  std::string button = OwnBlock<TPHXControl>(*plain);
  if (V <= 80) button.resize(button.size() - Wide("sfx-mouse-hover").size());
  if (V <= 54) button.resize(button.size() - Wide("click").size());
  if (V <= 50) button.resize(button.size() - 1);
  std::string own = FontBlock() + FontBlock();
  if (V >= 14) own += Le32(MarginX) + Le32(6) + std::string(1, '\0');
  if (V >= 29) own += F32(0.5f);
  if (V >= 31) own += std::string(1, '\x01');
  if (V >= 59) own += std::string(1, '\0');
  if (V >= 66) own += Le32(99);
  if (V >= 71) own += std::string(1, '\x06');
  return BaseRecord(V, "B", 150) + button + own;
}

}  // namespace scene_widgets_fixture

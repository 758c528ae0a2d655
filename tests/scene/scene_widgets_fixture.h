#pragma once
// What the scene widget tests share: an image engine that writes down every sprite drawn (the
// source rectangle tells the pieces apart), and an image whose patterns lie 100 texels apart.
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "DevuredLib/phxImage.h"
#include "engine/zgl_textures.h"

namespace scene_widgets_fixture {

class SpriteRecorder : public phxImage::TPHXImageEngine {
 public:
  struct Sprite {
    float X, Y, W, H;
    zgl::zglTRect Cut;
    uint8_t Alpha;
    uint32_t FX;
  };
  SpriteRecorder() { phxImage::SetImageEngine(this); }
  ~SpriteRecorder() override { phxImage::SetImageEngine(nullptr); }

  zgl::zglTTexture* Make() {
    textures.push_back(std::make_unique<zgl::zglTTexture>());
    textures.back()->ID = uint32_t(textures.size());
    textures.back()->Width = 1024;
    textures.back()->Height = 64;
    return textures.back().get();
  }
  zgl::zglTTexture* LoadTextureFromFile(const std::string&) override { return Make(); }
  zgl::zglTTexture* LoadTextureFromMemory(const std::string&) override { return Make(); }
  void DeleteTexture(zgl::zglTTexture*& Texture) override { Texture = nullptr; }
  int32_t TextureID(const zgl::zglTTexture* T) override { return T ? int32_t(T->ID) : 0; }
  int32_t TextureWidth(const zgl::zglTTexture* T) override { return T ? T->Width : 0; }
  int32_t TextureHeight(const zgl::zglTTexture* T) override { return T ? T->Height : 0; }
  void SpriteDraw(zgl::zglTTexture*, float X, float Y, float W, float H, float, const zgl::zglTRect& Cut,
                  uint8_t Alpha, uint32_t FX) override {
    sprites.push_back({X, Y, W, H, Cut, Alpha, FX});
  }
  void SetScale(float, float) override {}
  void SetColor(uint32_t) override {}
  void SetVCA(uint32_t, uint32_t, uint32_t, uint32_t, uint8_t, uint8_t, uint8_t, uint8_t) override {}
  void SetBlendMode(uint8_t Mode, bool) override { blends.push_back(Mode); }
  void SetColorMode(uint8_t) override {}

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
  std::vector<int> blends;
  std::vector<std::unique_ptr<zgl::zglTTexture>> textures;
};

}  // namespace scene_widgets_fixture

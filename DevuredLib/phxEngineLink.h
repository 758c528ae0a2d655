#pragma once
// The library's one link to the engine: every texture, 2D drawing call, primitive and engine font
// that images, fonts, polygon sprites, particles, skins, GUI controls and their pictures use goes
// through the link bound here. The engine's own link serves unless another is bound; the library's
// start-up binds it. Tests bind the recording link, which records every call and loads nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/zgl_font.h"
#include "engine/zgl_textures.h"
#include "engine/zgl_types.h"

namespace phxImage {
class TPHXImage;
}

namespace phxEngineLink {

struct TPHXTextureInfo {
  uint32_t ID = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  float U = 1;  // texture coordinates of the picture's right and top edges
  float V = 1;
};

class TPHXEngineLink {
 public:
  virtual ~TPHXEngineLink() = default;

  // -- textures (a failed load gives the engine's shared white texture)
  virtual zgl::zglPTexture LoadTextureFromFile(const std::string& FileName, uint32_t TransparentColor,
                                               uint32_t Flags) = 0;
  // Data holds a whole file of the format Extension names ("PNG", ...).
  virtual zgl::zglPTexture LoadTextureFromMemory(const std::vector<uint8_t>& Data,
                                                 const std::string& Extension, uint32_t TransparentColor,
                                                 uint32_t Flags) = 0;
  // Clears the caller's pointer.
  virtual void DeleteTexture(zgl::zglPTexture& Texture) = 0;
  // All zero for no texture.
  virtual TPHXTextureInfo TextureInfo(const zgl::zglTTexture* Texture) = 0;

  // -- the 2D drawing state
  virtual void SetColor(uint32_t Color) = 0;
  // Colours 0xRRGGBB and alphas of the corners: top left, top right, bottom right, bottom left.
  virtual void SetVCA(uint32_t C1, uint32_t C2, uint32_t C3, uint32_t C4, uint8_t A1, uint8_t A2, uint8_t A3,
                      uint8_t A4) = 0;
  virtual void SetScale(float ScaleX, float ScaleY) = 0;
  virtual void SetBlendMode(uint8_t Mode, bool SeparateAlpha) = 0;
  virtual void SetColorMode(uint8_t Mode) = 0;
  virtual void Batch2DBegin() = 0;
  virtual void Batch2DEnd() = 0;
  virtual void Batch2DFlush() = 0;

  // -- drawing
  // The rectangle Cut of the texture (pixels, Y from the top) in a W x H quad at (X, Y).
  virtual void DrawCutSprite(zgl::zglPTexture Texture, float X, float Y, float W, float H, float Angle,
                             const zgl::zglTRect& Cut, uint8_t Alpha, uint32_t FX) = 0;
  // One frame of the texture's frame grid in a W x H quad at (X, Y).
  virtual void DrawFrameSprite(zgl::zglPTexture Texture, float X, float Y, float W, float H, float Angle,
                               uint16_t Frame, uint8_t Alpha, uint32_t FX) = 0;
  // Triangles of the corners iLo..iHi, three corners each.
  virtual void DrawTriList(zgl::zglPTexture Texture, const zgl::zglTPoint2D* Points,
                           const zgl::zglTPoint2D* TexCoords, int32_t iLo, int32_t iHi, uint32_t Color,
                           uint8_t Alpha, uint32_t FX) = 0;
  virtual void DrawLine(float X1, float Y1, float X2, float Y2, uint32_t Color, uint8_t Alpha,
                        uint32_t FX) = 0;
  virtual void DrawRect(float X, float Y, float W, float H, uint32_t Color, uint8_t Alpha, uint32_t FX) = 0;
  virtual void DrawCircle(float X, float Y, float Radius, uint32_t Color, uint8_t Alpha, uint16_t Quality,
                          uint32_t FX) = 0;
  // What GUI pictures and animations draw: one pattern of an image with (X, Y) as its centre, in
  // white and blended (the engine's own draws it through the image's drawing, and so through this
  // link's sprites).
  virtual void DrawPicture(phxImage::TPHXImage* Image, int32_t Pattern, float X, float Y, uint8_t Alpha,
                           float Scale, float Angle) = 0;

  // -- engine fonts and text
  // Nothing when the engine cannot load it (the engine logs why).
  virtual zgl::zglPFont LoadFont(const std::string& FileName) = 0;
  // The font's page textures, last first, then the font.
  virtual void DeleteFont(zgl::zglPFont Font) = 0;
  virtual void TextDrawEx(zgl::zglPFont Font, float X, float Y, float Scale, float Step,
                          const std::string& Text, uint8_t Alpha, uint32_t Color, uint32_t Flags) = 0;
  virtual void TextDrawInRectEx(zgl::zglPFont Font, const zgl::zglTRect& Rect, float Scale, float Step,
                                const std::string& Text, uint8_t Alpha, uint32_t Color, uint32_t Flags) = 0;
  virtual float TextGetWidth(zgl::zglPFont Font, const std::string& Text, float Step) = 0;
  virtual float TextGetHeight(zgl::zglPFont Font, float Width, const std::string& Text, float Scale,
                              float Step) = 0;
  // The typewriter length of the next text drawn, and where the engine reports the position of
  // the last character drawn (nothing: no report).
  virtual void TextFxSetLength(int32_t Length, zgl::zglTPoint2D* LastCoord) = 0;
};

// The engine's texture manager, 2D drawing, primitives and text.
class TPHXZglLink : public TPHXEngineLink {
 public:
  zgl::zglPTexture LoadTextureFromFile(const std::string& FileName, uint32_t TransparentColor,
                                       uint32_t Flags) override;
  zgl::zglPTexture LoadTextureFromMemory(const std::vector<uint8_t>& Data, const std::string& Extension,
                                         uint32_t TransparentColor, uint32_t Flags) override;
  void DeleteTexture(zgl::zglPTexture& Texture) override;
  TPHXTextureInfo TextureInfo(const zgl::zglTTexture* Texture) override;
  void SetColor(uint32_t Color) override;
  void SetVCA(uint32_t C1, uint32_t C2, uint32_t C3, uint32_t C4, uint8_t A1, uint8_t A2, uint8_t A3,
              uint8_t A4) override;
  void SetScale(float ScaleX, float ScaleY) override;
  void SetBlendMode(uint8_t Mode, bool SeparateAlpha) override;
  void SetColorMode(uint8_t Mode) override;
  void Batch2DBegin() override;
  void Batch2DEnd() override;
  void Batch2DFlush() override;
  void DrawCutSprite(zgl::zglPTexture Texture, float X, float Y, float W, float H, float Angle,
                     const zgl::zglTRect& Cut, uint8_t Alpha, uint32_t FX) override;
  void DrawFrameSprite(zgl::zglPTexture Texture, float X, float Y, float W, float H, float Angle,
                       uint16_t Frame, uint8_t Alpha, uint32_t FX) override;
  void DrawTriList(zgl::zglPTexture Texture, const zgl::zglTPoint2D* Points,
                   const zgl::zglTPoint2D* TexCoords, int32_t iLo, int32_t iHi, uint32_t Color, uint8_t Alpha,
                   uint32_t FX) override;
  void DrawLine(float X1, float Y1, float X2, float Y2, uint32_t Color, uint8_t Alpha, uint32_t FX) override;
  void DrawRect(float X, float Y, float W, float H, uint32_t Color, uint8_t Alpha, uint32_t FX) override;
  void DrawCircle(float X, float Y, float Radius, uint32_t Color, uint8_t Alpha, uint16_t Quality,
                  uint32_t FX) override;
  void DrawPicture(phxImage::TPHXImage* Image, int32_t Pattern, float X, float Y, uint8_t Alpha, float Scale,
                   float Angle) override;
  zgl::zglPFont LoadFont(const std::string& FileName) override;
  void DeleteFont(zgl::zglPFont Font) override;
  void TextDrawEx(zgl::zglPFont Font, float X, float Y, float Scale, float Step, const std::string& Text,
                  uint8_t Alpha, uint32_t Color, uint32_t Flags) override;
  void TextDrawInRectEx(zgl::zglPFont Font, const zgl::zglTRect& Rect, float Scale, float Step,
                        const std::string& Text, uint8_t Alpha, uint32_t Color, uint32_t Flags) override;
  float TextGetWidth(zgl::zglPFont Font, const std::string& Text, float Step) override;
  float TextGetHeight(zgl::zglPFont Font, float Width, const std::string& Text, float Scale,
                      float Step) override;
  void TextFxSetLength(int32_t Length, zgl::zglTPoint2D* LastCoord) override;
};

// The headless link for tests, bound while it lives (the link bound before comes back when it
// goes): it draws nothing and records every call it takes as a line of text in Calls (its name and
// arguments, numbers as "%g", text in quotes). Textures it loads are its own, sized by
// TextureSizes (file name or extension to width x height; 64 x 64 otherwise) and freed with it;
// engine fonts load as nothing and measure 0. Tests derive from it and override what they watch.
//
// Recording links stack: a call the link does not take itself (a texture load, one that names no
// texture of its own, or one that a derived link passes on by calling this class's version) goes to
// the recording link bound before it, so a test may watch sprites with one link and text with
// another. Only the first recording link of a stack records what no link takes.
class TPHXRecordingLink : public TPHXEngineLink {
 public:
  TPHXRecordingLink();
  ~TPHXRecordingLink() override;
  TPHXRecordingLink(const TPHXRecordingLink&) = delete;
  TPHXRecordingLink& operator=(const TPHXRecordingLink&) = delete;

  std::vector<std::string> Calls;
  std::vector<std::pair<std::string, std::pair<int32_t, int32_t>>> TextureSizes;
  // The calls whose line begins with Name (a whole word).
  std::vector<std::string> CallsOf(const std::string& Name) const;
  // Whether Texture was made by this link.
  virtual bool Owns(const zgl::zglTTexture* Texture) const;

  zgl::zglPTexture LoadTextureFromFile(const std::string& FileName, uint32_t TransparentColor,
                                       uint32_t Flags) override;
  zgl::zglPTexture LoadTextureFromMemory(const std::vector<uint8_t>& Data, const std::string& Extension,
                                         uint32_t TransparentColor, uint32_t Flags) override;
  void DeleteTexture(zgl::zglPTexture& Texture) override;
  TPHXTextureInfo TextureInfo(const zgl::zglTTexture* Texture) override;
  void SetColor(uint32_t Color) override;
  void SetVCA(uint32_t C1, uint32_t C2, uint32_t C3, uint32_t C4, uint8_t A1, uint8_t A2, uint8_t A3,
              uint8_t A4) override;
  void SetScale(float ScaleX, float ScaleY) override;
  void SetBlendMode(uint8_t Mode, bool SeparateAlpha) override;
  void SetColorMode(uint8_t Mode) override;
  void Batch2DBegin() override;
  void Batch2DEnd() override;
  void Batch2DFlush() override;
  void DrawCutSprite(zgl::zglPTexture Texture, float X, float Y, float W, float H, float Angle,
                     const zgl::zglTRect& Cut, uint8_t Alpha, uint32_t FX) override;
  void DrawFrameSprite(zgl::zglPTexture Texture, float X, float Y, float W, float H, float Angle,
                       uint16_t Frame, uint8_t Alpha, uint32_t FX) override;
  void DrawTriList(zgl::zglPTexture Texture, const zgl::zglTPoint2D* Points,
                   const zgl::zglTPoint2D* TexCoords, int32_t iLo, int32_t iHi, uint32_t Color, uint8_t Alpha,
                   uint32_t FX) override;
  void DrawLine(float X1, float Y1, float X2, float Y2, uint32_t Color, uint8_t Alpha, uint32_t FX) override;
  void DrawRect(float X, float Y, float W, float H, uint32_t Color, uint8_t Alpha, uint32_t FX) override;
  void DrawCircle(float X, float Y, float Radius, uint32_t Color, uint8_t Alpha, uint16_t Quality,
                  uint32_t FX) override;
  void DrawPicture(phxImage::TPHXImage* Image, int32_t Pattern, float X, float Y, uint8_t Alpha, float Scale,
                   float Angle) override;
  zgl::zglPFont LoadFont(const std::string& FileName) override;
  void DeleteFont(zgl::zglPFont Font) override;
  void TextDrawEx(zgl::zglPFont Font, float X, float Y, float Scale, float Step, const std::string& Text,
                  uint8_t Alpha, uint32_t Color, uint32_t Flags) override;
  void TextDrawInRectEx(zgl::zglPFont Font, const zgl::zglTRect& Rect, float Scale, float Step,
                        const std::string& Text, uint8_t Alpha, uint32_t Color, uint32_t Flags) override;
  float TextGetWidth(zgl::zglPFont Font, const std::string& Text, float Step) override;
  float TextGetHeight(zgl::zglPFont Font, float Width, const std::string& Text, float Scale,
                      float Step) override;
  void TextFxSetLength(int32_t Length, zgl::zglTPoint2D* LastCoord) override;

 protected:
  // The recording link bound before this one, nullptr when there is none.
  TPHXRecordingLink* Below() const { return FBelow; }
  // The link below when Texture is not this link's own, nullptr when this link takes the call.
  TPHXRecordingLink* BelowFor(const zgl::zglTTexture* Texture) const;
  // Appends "Name a b c ..." to Calls.
  void Record(const std::string& Name, std::initializer_list<double> Numbers, const std::string& Text = "");
  // A texture of the link's own, of the size TextureSizes gives Key.
  zgl::zglPTexture MakeTexture(const std::string& Key);

 private:
  std::vector<std::unique_ptr<zgl::zglTTexture>> FTextures;
  TPHXEngineLink* FPrevious;
  TPHXRecordingLink* FBelow;
};

// The link every part of the library uses: the engine's own unless another is bound.
TPHXEngineLink& EngineLink();
// nullptr binds the engine's own again. The library's start-up binds the engine's own.
void BindEngineLink(TPHXEngineLink* Link);

}  // namespace phxEngineLink

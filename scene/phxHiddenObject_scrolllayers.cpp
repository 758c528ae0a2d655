/*
 * Draws and runs two kinds of layer: a scrolling strip that repeats an image or one of its
 * patterns across the layer, and a sprite animation played from a file. For the strip, Update
 * first adds a steady scroll when active, then steps any pending one-off move, and after each
 * change keeps the offsets within one layer size either way. Render lays the pieces out from the
 * horizontal offset only. BeforeSave finishes a pending horizontal move before the state is
 * written. The sprite advances its frame by the file's frame rate and either loops or holds the
 * last frame and runs its end event.
 */
#include "scene/phxHiddenObject_scrolllayers.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "DevuredLib/phxEngineLink.h"
#include "DevuredLib/phxImage.h"
#include "engine/zgl_file.h"
#include "engine/zgl_fx.h"
#include "engine/zgl_log.h"
#include "platform/rounding.h"
#include "scene/phxHiddenObject_paths.h"
#include "scene/phxHiddenObject_stream.h"

namespace phxHiddenObject {

using phxClasses::ReadString;
using phxClasses::WriteWideString;
using platform::RoundToInt;

// ---- scroll layer -----------------------------------------------------------------------------

void TPHXLayerParallax::LoadFromStream(TStream& Stream) {
  TPHXLayer::LoadFromStream(Stream);
  FSpeedX = Stream.ReadValue<float>();
  FSpeedY = Stream.ReadValue<float>();
  FActive = ReadBool(Stream);
  // Streams older than version 39 carry no offsets, so the offsets already held are kept;
  // SaveToStream always writes them.
  if (Header.Version >= 39) {
    FPositionX = Stream.ReadValue<float>();
    FPositionY = Stream.ReadValue<float>();
  }
}

void TPHXLayerParallax::SaveToStream(TStream& Stream) {
  TPHXLayer::SaveToStream(Stream);
  Stream.WriteValue<float>(FSpeedX);
  Stream.WriteValue<float>(FSpeedY);
  WriteBool(Stream, FActive);
  Stream.WriteValue<float>(FPositionX);
  Stream.WriteValue<float>(FPositionY);
}

void TPHXLayerParallax::SetPositionX(float Value) {
  FPositionX = Value;
  AjustaPosicaoTamanho();
}

void TPHXLayerParallax::AjustaPosicaoTamanho() {
  const float w = static_cast<float>(GetLayerWidth());
  const float h = static_cast<float>(GetLayerHeight());
  // Only one width or height is added or removed per call: with w = 100, -130 becomes -30, but
  // -250 only becomes -150. A value exactly at -w or w is left as it is.
  if (FPositionX < -w)
    FPositionX += w;
  else if (FPositionX > w)
    FPositionX -= w;
  if (FPositionY < -h)
    FPositionY += h;
  else if (FPositionY > h)
    FPositionY -= h;
}

namespace {

// One axis of a one-off move: the offset follows the move until it changes sign, and then lands
// on a whole pixel.
void MoveAxis(float& Position, float& Move, float Step) {
  // Trace with Position 0, Move -5, Step 2: (2, -3), (4, -1), then (6, 1); the overshoot of 1 is
  // taken back and rounded, so Position = 5 and Move = 0. A positive Move mirrors this and ends at
  // -5.
  if (Move < 0) {
    Position += Step;
    Move += Step;
    if (Move > 0) {
      Position = static_cast<float>(RoundToInt(Position - Move));
      Move = 0;
    }
  } else if (Move > 0) {
    Position -= Step;
    Move -= Step;
    if (Move < 0) {
      Position = static_cast<float>(RoundToInt(Position - Move));
      Move = 0;
    }
  }
}

}  // namespace

void TPHXLayerParallax::Scroll(float FrameTime) {
  if (FActive) {
    FPositionX += FrameTime * FSpeedX;
    FPositionY += FrameTime * FSpeedY;
    AjustaPosicaoTamanho();
  }
  // A one-off move steps at the layer's own speed per second and runs in addition to any steady
  // scroll of the same frame.
  if (FMoveX != 0) {
    MoveAxis(FPositionX, FMoveX, FrameTime * FSpeedX);
    AjustaPosicaoTamanho();
  }
  if (FMoveY != 0) {
    MoveAxis(FPositionY, FMoveY, FrameTime * FSpeedY);
    AjustaPosicaoTamanho();
  }
}

void TPHXLayerParallax::Update(float FrameTime) {
  TPHXLayer::Update(FrameTime);
  try {
    Scroll(FrameTime);
  } catch (const std::exception& error) {
    // The layer stops scrolling for good and stands where it was.
    zgl::log_Add("Parallax layer " + GetName() + " stopped scrolling: " + error.what());
    FActive = false;
    FMoveX = 0;
    FMoveY = 0;
  }
}

bool TPHXLayerParallax::BeforeSave() {
  // Only a pending horizontal move triggers the catch-up, and true is returned only then; a
  // pending vertical move alone is left unfinished.
  if (FMoveX == 0) return false;
  // A frame time of 10000 finishes the move in one call, but it also advances any steady scroll
  // and the base layer update by the same amount.
  Update(10000);
  // The long catch-up can carry the offsets many widths away; one correction per call would
  // leave them there.
  const float w = static_cast<float>(GetLayerWidth());
  const float h = static_cast<float>(GetLayerHeight());
  // fmod keeps the sign: with w = 100, 1250 becomes 50 and -1250 becomes -50.
  if (w > 0 && std::isfinite(FPositionX)) FPositionX = std::fmod(FPositionX, w);
  if (h > 0 && std::isfinite(FPositionY)) FPositionY = std::fmod(FPositionY, h);
  return true;
}

void TPHXLayerParallax::Render(TPHXGuiRenderer*) {
  // While auto-blink is active and in its hidden phase, nothing is drawn.
  if (FAutoBlink->GetActive() && !FAutoBlink->GetVisible()) return;
  if (!GetVisible()) return;
  phxImage::TPHXImage* image = GetImage().GetphxImage();
  if (!image || !image->GetTexture()) return;
  const TRectf client = GetClientRect();
  const float l = client.Left, r = client.Right, t = client.Top;
  const float p = FPositionX;
  const float height = static_cast<float>(GetImage().GetHeight());
  // FAlpha 0 to 1 maps to 0 to 255, and the mask keeps it to one byte.
  const auto alpha = static_cast<uint8_t>(RoundToInt(FAlpha * 255) & 0xFF);
  phxEngineLink::TPHXEngineLink& engine = phxEngineLink::EngineLink();
  zgl::zglTTexture* texture = image->GetTexture();
  const int32_t count = image->GetPatterns().GetCount();
  const int32_t index = GetImage().GetphxPattern();
  // With one pattern or none the whole image is tiled; otherwise the chosen pattern must be a
  // valid index, or nothing is drawn.
  const bool whole = count <= 1;
  if (!whole && (index < 0 || index >= count)) return;
  // The drawn height is always the image height, even when a pattern supplies the horizontal cut.
  zgl::zglTRect source{0, 0, static_cast<float>(image->GetWidth()), height};
  if (!whole) {
    const phxImage::TPHXPattern& pattern = image->GetPatterns()[index];
    source = {static_cast<float>(pattern.X), static_cast<float>(pattern.Y), static_cast<float>(pattern.Width),
              height};
  }
  const float width = source.W;
  auto draw = [&](float X, zgl::zglTRect Cut) {
    if (Cut.W > 0) engine.DrawCutSprite(texture, X, t, Cut.W, height, 0, Cut, alpha, zgl::FX_BLEND);
  };
  // The piece that enters from the left.
  if (p != 0) {
    // With l = 0, width = 200, p = 50: s = -150, c = 150, so source columns 150 to 200 are drawn
    // at the left edge. A negative p gives a cut with no width, which draw skips.
    const float s = static_cast<float>(RoundToInt(l - width + p));
    const float c = static_cast<float>(RoundToInt(l - s));
    zgl::zglTRect cut = source;
    cut.X += c;
    cut.W = std::min(cut.W - c, r - l);
    draw(l, cut);
  }
  // The piece at the offset.
  if (p < static_cast<float>(GetLayerWidth())) {
    const float s = static_cast<float>(RoundToInt(l + p));
    // o is how far this piece would run past the right edge; only that much is trimmed, so with r
    // = 300, s = 50 and width = 200, o = -50 and the piece stays whole.
    const float o = static_cast<float>(RoundToInt(width + s - r));
    zgl::zglTRect cut = source;
    if (o > 0) cut.W -= o;
    draw(s, cut);
  }
  // The pieces that follow it up to the right edge (one for a whole image).
  float s = static_cast<float>(RoundToInt(l + p + width));
  while (s < r) {
    const float o = static_cast<float>(RoundToInt(width + s - r));
    zgl::zglTRect cut = source;
    if (o > 0) cut.W -= o;
    draw(s, cut);
    // A piece without width would never reach the edge.
    if (whole || !(width > 0)) break;
    s += width;
  }
}

// ---- sprite animation -------------------------------------------------------------------------

TCoolSprite::~TCoolSprite() { CoolSprite::clSprite_Free(Sprite); }

void TCoolSprite::LoadFromStream(TStream& Stream) {
  TPHXLayer::LoadFromStream(Stream);
  // The name is read first but applied last, so any loop flag and end event from the stream are in
  // place when the file loads.
  std::string name = ReadString(Stream);
  // Streams older than version 63 leave the current loop flag and end event unchanged.
  if (Header.Version >= 63) {
    FLooped = ReadBool(Stream);
    FOnAnimationEnded = ReadString(Stream);
  }
  SetFileName(name);
}

void TCoolSprite::SaveToStream(TStream& Stream) {
  TPHXLayer::SaveToStream(Stream);
  WriteWideString(Stream, FFileName);
  WriteBool(Stream, FLooped);
  WriteWideString(Stream, FOnAnimationEnded);
}

void TCoolSprite::SetFileName(const std::string& Value) {
  FFileName = Value;
  // A rejected or empty name is still stored, but the sprite already loaded stays.
  if (Value.empty() || !AcceptFolderName(Value)) return;
  const std::string file = FEngine->GetParentDirectory() + Value;
  if (!zgl::file_Exists(file)) return;
  // The old sprite is freed only once the new file is known to exist.
  CoolSprite::clSprite_Free(Sprite);
  Sprite = nullptr;
  Sprite = CoolSprite::clSprite_LoadFromFile(file);
}

void TCoolSprite::Update(float FrameTime) {
  TPHXLayer::Update(FrameTime);
  // Hiding or having no sprite sets the frame back to 0 rather than to StartFrame.
  if (!Sprite || !GetVisible()) {
    Frame = 0;
    return;
  }
  Frame += FrameTime * static_cast<float>(Sprite->AnimFPS);
  // Past EndFrame a looped sprite restarts at StartFrame; otherwise the frame is held at EndFrame
  // and the end event runs on each update that carries it past again.
  if (!(Frame > static_cast<float>(Sprite->EndFrame))) return;
  if (FLooped) {
    Frame = static_cast<float>(Sprite->StartFrame);
    return;
  }
  Frame = static_cast<float>(Sprite->EndFrame);
  FEngine->ExecuteEvent(this, FOnAnimationEnded);
}

void TCoolSprite::Render(TPHXGuiRenderer* Renderer) {
  TPHXLayer::Render(Renderer);
  if (!Sprite) return;
  const TRectf client = GetClientRect();
  // The sprite is placed at the client rectangle's top-left, with the horizontal scale and the
  // layer's rotation.
  CoolSprite::clSprite_Calculate(Sprite, client.Left, client.Top, FScaleX, FRotation, Frame, false);
  CoolSprite::clSprite_Draw(Sprite);
}

}  // namespace phxHiddenObject

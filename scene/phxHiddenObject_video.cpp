/*
 * Plays video files from the engine's data folder into GUI layers, decoding through the zgl video
 * stream held in GameVideo. Update drives each layer. It counts down a start delay and advances
 * the stream through the virtual UpdateEvent while the layer and its ancestors are visible and the
 * layer is active. It fires the completion event once for a non-looped video, and it opens or
 * closes the stream as visibility changes. The masked variant overrides LoadVideo and UpdateEvent
 * so that each decoded frame gets its alpha from the right half before upload; it renders only the
 * left half.
 */
#include "scene/phxHiddenObject_video.h"

#include "engine/zgl_file.h"
#include "engine/zgl_fx.h"
#include "engine/zgl_sprite_2d.h"
#include "engine/zgl_textures.h"
#include "platform/rounding.h"
#include "scene/phxHiddenObject_engine.h"
#include "scene/phxHiddenObject_paths.h"
#include "scene/phxHiddenObject_stream.h"

namespace phxHiddenObject {

using phxClasses::ReadString;
using phxClasses::WriteWideString;
using zgl::zglTVideoStream;

// Only "/" is replaced; every other character, including existing backslashes, is kept.
std::string AdjustPathDelim(const std::string& Path) {
  std::string out = Path;
  for (char& c : out)
    if (c == '/') c = '\\';
  return out;
}

namespace {

// The frame's alpha from the red channel of its right half, row by row.
void ComposeMask(zglTVideoStream& Stream) {
  // There is nothing to compose until a frame buffer and a texture exist.
  if (!Stream.Data || !Stream.Texture) return;
  const int32_t width = Stream.Texture->Width, height = Stream.Texture->Height;
  auto* pixels = static_cast<uint8_t*>(Stream.Data);
  const int32_t half = width / 2;
  for (int32_t y = 0; y < height; ++y) {
    // Each row is width * 4 bytes: four bytes per pixel, with red at offset 0 and alpha at offset
    // 3.
    uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
    // Example: width 640 gives half 320, so the alpha of pixel 10 takes the red byte of pixel 330
    // in the same row.
    for (int32_t x = 0; x < half; ++x) row[x * 4 + 3] = row[(x + half) * 4];
  }
}

void UploadMasked(zglTVideoStream& Stream) {
  ComposeMask(Stream);
  // The mask is composed in the CPU buffer before the buffer reaches the texture.
  zgl::tex_SetData(Stream.Texture, Stream.Data, 0, 0, Stream.Info.Width, Stream.Info.Height, 0);
}

}  // namespace

void video_Update_Mask(zglTVideoStream* Stream, double Milliseconds, bool Loop) {
  if (!Stream || !Stream->_private.Decoder) return;
  // Recorded before advancing, because advancing moves Time off 0.
  const bool atStart = Stream->Time == 0;
  // Uploads when the advance reports a new frame, and also on a call made at time 0, so a freshly
  // opened or rewound stream shows its masked first frame.
  if (zgl::video_Advance(Stream, Milliseconds, Loop) || atStart) UploadMasked(*Stream);
}

// ---- video layer ------------------------------------------------------------------------------

TPHXLayerVideo::~TPHXLayerVideo() { zgl::video_Del(GameVideo); }

void TPHXLayerVideo::LoadFromStream(TStream& Stream) {
  TPHXLayerBase::LoadFromStream(Stream);
  const uint32_t version = Header.Version;
  // Each field is read only from the file version that introduced it; older files keep the member
  // defaults.
  if (version >= 73) SetVideo(ReadString(Stream));
  if (version >= 74) FSpeed = Stream.ReadValue<float>();
  if (version >= 87) {
    FActive = ReadBool(Stream);
    FLooped = ReadBool(Stream);
  }
  if (version >= 88) FOnVideoCompleted = ReadString(Stream);
}

void TPHXLayerVideo::SaveToStream(TStream& Stream) {
  TPHXLayerBase::SaveToStream(Stream);
  // All fields are always written, in the order LoadFromStream reads them for the newest versions.
  WriteWideString(Stream, FVideo);
  Stream.WriteValue<float>(FSpeed);
  WriteBool(Stream, FActive);
  WriteBool(Stream, FLooped);
  WriteWideString(Stream, FOnVideoCompleted);
}

int32_t TPHXLayerVideo::GetVideoWidth() const {
  return GameVideo && GameVideo->Texture ? GameVideo->Texture->Width : 0;
}

int32_t TPHXLayerVideo::GetVideoHeight() const {
  return GameVideo && GameVideo->Texture ? GameVideo->Texture->Height : 0;
}

bool TPHXLayerVideo::Shown() const {
  // Only the parent and the grandparent are checked, not higher ancestors.
  if (!GetVisible()) return false;
  if (!FParent) return true;
  if (!FParent->GetVisible()) return false;
  return !FParent->GetParent() || FParent->GetParent()->GetVisible();
}

void TPHXLayerVideo::SetActive(bool Value) {
  FActive = Value;
  FCompleted = false;
  // Activating without an open stream only sets the flags; Update opens the stream later.
  if (Value && GameVideo) Rewind();
}

void TPHXLayerVideo::Rewind() {
  zgl::zglTVideoDecoder* decoder = GameVideo->_private.Decoder;
  // The decoder's Loop hook, when present, resets decoding before Time and Frame go back.
  if (decoder && decoder->Loop) decoder->Loop(*GameVideo);
  GameVideo->Time = 0;
  GameVideo->Frame = -1;
  // UpdateEvent is virtual, so the masked variant also decodes and composes the first frame here.
  UpdateEvent(0);
}

void TPHXLayerVideo::SetVideo(const std::string& Value) {
  FVideo = Value;
  zgl::video_Del(GameVideo);
  if (Shown()) LoadVideo();
  // Resets the frame bookkeeping for the new file.
  LastFrame = -1;
}

void TPHXLayerVideo::LoadVideo() {
  // Returns at once when a stream is already open; callers close it first to force a reopen.
  if (GameVideo || FVideo.empty() || !AcceptFolderName(FVideo)) return;
  const std::string file = zgl::GetDir(FEngine->GetDataFolder()) + FVideo;
  if (!zgl::file_Exists(file)) return;
  GameVideo = zgl::video_OpenFile(file);
  if (GameVideo && GameVideo->Texture) zgl::tex_Filter(GameVideo->Texture, 3106);
}

void TPHXLayerVideo::PlayVideoSound() {
  const std::string path = AdjustPathDelim(zgl::GetDir(FEngine->GetDataFolder()) + "\\" + FVideo);
  // With no backslash, find_last_of gives npos, and adding 1 wraps to 0, keeping the whole path.
  // Example: "videos/intro.ogv" gives a path ending in "\videos\intro.ogv" and the name "intro".
  std::string name = path.substr(path.find_last_of('\\') + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.resize(dot);
  // The sound plays only when the engine is the extended engine.
  if (auto* engine = EngineEX(FEngine)) engine->PlayStream(name, 0, 100, false);
}

void TPHXLayerVideo::Play(float ADelay) {
  FDelay = ADelay;
  // Only a positive delay is counted down in Update.
  FDelayPending = ADelay > 0;
  if (ADelay == 0) {
    SetActive(true);
    SetVisible(true);
    PlayVideoSound();
  }
  // Closing and then reopening restarts the picture from its first frame, even while a delay is
  // still pending.
  zgl::video_Del(GameVideo);
  LoadVideo();
}

void TPHXLayerVideo::UpdateEvent(float FrameTime) {
  // Seconds become milliseconds scaled by Speed: a 0.02 s frame at Speed 2 advances the stream by
  // 40 ms.
  zgl::video_Update(GameVideo, static_cast<double>(FrameTime) * 1000 * FSpeed, FLooped);
}

void TPHXLayerVideo::Update(float FrameTime) {
  TPHXLayerBase::Update(FrameTime);
  if (FDelayPending) {
    FDelay -= FrameTime;
    // The start fires only once the delay drops below zero: a 0.5 s delay with 0.25 s frames
    // starts on the third update.
    if (FDelay < 0) {
      FDelayPending = false;
      SetActive(true);
      SetVisible(true);
      PlayVideoSound();
      FDelay = 0;
    }
  }
  if (GameVideo && Shown() && FActive) {
    UpdateEvent(FrameTime);
    // Completion is the frame counter reaching the stream's frame count. FCompleted keeps the
    // event from firing twice, and clearing FActive stops further advancing.
    if (GameVideo && GameVideo->Frame == GameVideo->Info.Frames && !FLooped && !FCompleted) {
      FCompleted = true;
      FActive = false;
      if (!FOnVideoCompleted.empty()) FEngine->ExecuteEvent(this, FOnVideoCompleted);
    }
    return;
  }
  // Reopens a stream that was closed earlier, once the layer is shown and active again.
  if (!GameVideo && Shown() && FActive) SetVideo(FVideo);
  // A layer straight under the root has no grandparent: it keeps its video like any other.
  const TPHXContainer* grandparent = FParent ? FParent->GetParent() : nullptr;
  const bool parentVisible = !FParent || FParent->GetVisible();
  // The stream closes when the layer, its parent and its activity are all off, or when the
  // grandparent is hidden; the branch above reopens it later.
  if ((!GetVisible() && !parentVisible && !FActive) || (grandparent && !grandparent->GetVisible()))
    zgl::video_Del(GameVideo);
}

void TPHXLayerVideo::DrawFrame(float SourceWidth) {
  if (!GameVideo || !GameVideo->Texture) return;
  const TRectf client = GetClientRect();
  const float parentAlpha = FParent ? FParent->GetAlpha() : 1.0f;
  // Example: parent alpha 0.5 and layer alpha 1 give 127.5, rounded to 128.
  const auto alpha = static_cast<uint8_t>(platform::RoundToInt(parentAlpha * FAlpha * 255) & 0xFF);
  // The source rectangle takes the left SourceWidth columns over the full texture height. The
  // destination is the layer's size, so the picture is stretched to fit.
  const zgl::zglTRect cut{0, 0, SourceWidth, static_cast<float>(GameVideo->Texture->Height)};
  zgl::csprite2d_Draw(GameVideo->Texture, client.Left, client.Top, GetWidth(), GetHeight(), 0, cut, alpha,
                      zgl::FX_BLEND);
}

void TPHXLayerVideo::Render(TPHXGuiRenderer* Renderer) {
  TPHXLayerBase::Render(Renderer);
  // Drawn after the base picture, so the video sits on top of it.
  if (GameVideo && GameVideo->Texture && GetVisible())
    DrawFrame(static_cast<float>(GameVideo->Texture->Width));
}

// ---- masked video -----------------------------------------------------------------------------

void TPHXLayerVideoMask::Render(TPHXGuiRenderer*) {
  // The base Render is not called, so no picture is drawn underneath and visibility is not checked
  // here.
  if (GameVideo && GameVideo->Texture) DrawFrame(static_cast<float>(GameVideo->Texture->Width / 2));
}

void TPHXLayerVideoMask::LoadVideo() {
  TPHXLayerVideo::LoadVideo();
  // Decodes and composes the first frame right after opening, with no time advance.
  video_Update_Mask(GameVideo, 0, FLooped);
}

void TPHXLayerVideoMask::UpdateEvent(float FrameTime) {
  // Same time scaling as the base class, but through the update that composes the mask.
  video_Update_Mask(GameVideo, static_cast<double>(FrameTime) * 1000 * FSpeed, FLooped);
}

}  // namespace phxHiddenObject

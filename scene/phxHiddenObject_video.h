#pragma once
// Video layers: a Theora video of the data folder played into the layer with its companion sound
// stream, and a variant whose frames carry their own alpha mask in the right half of the picture.
#include <cstdint>
#include <string>

#include "engine/zgl_video.h"
#include "scene/phxHiddenObject_layer.h"

namespace phxHiddenObject {

// The text with every "/" turned into "\".
std::string AdjustPathDelim(const std::string& Path);

// Advances, loops and uploads the stream as the engine's video update does, composing the mask
// before every upload: the alpha of each pixel of the left half becomes the red of the pixel as
// far right in the right half. Without looping it also uploads while the stream's time is still
// 0, so the first frame shows masked at once.
void video_Update_Mask(zgl::zglTVideoStream* Stream, double Milliseconds, bool Loop);

class TPHXLayerVideo : public TPHXLayerBase {
  PHX_GUI_CLASS(TPHXLayerVideo, TPHXLayerBase)

 public:
  using TPHXLayerBase::TPHXLayerBase;
  ~TPHXLayerVideo() override;

  // "VideoWidth" and "VideoHeight" (read only); other names go to the picture's.
  const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const override;
  // After the layer base block: Video (v>=73), Speed (v>=74), Active and Looped (v>=87),
  // OnVideoCompleted (v>=88).
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  // The delayed start, playback while shown and active, the one completion of a non-looped
  // video, and the reopening and closing of the stream as the layer is shown and hidden.
  void Update(float FrameTime) override;
  // The picture, then the whole frame stretched over the layer while it is visible.
  void Render(TPHXGuiRenderer* Renderer) override;
  // Advances the video by the frame time at Speed.
  virtual void UpdateEvent(float FrameTime);
  // Opens the file of the data folder named Video when no video is open.
  virtual void LoadVideo();

  // Starts now (ADelay 0: active, shown, sound started) or once the delay has run out; the
  // picture restarts from its first frame at once either way.
  void Play(float ADelay);
  // Plays the sound stream named as the video file, without folders and extension.
  void PlayVideoSound();

  const std::string& GetVideo() const { return FVideo; }
  // Closes the open video; opens the new one when the layer is shown.
  void SetVideo(const std::string& Value);
  float GetSpeed() const { return FSpeed; }
  void SetSpeed(float Value) { FSpeed = Value; }
  bool GetActive() const { return FActive; }
  // Clears the completion; activating rewinds an open video to its first frame.
  void SetActive(bool Value);
  bool GetLooped() const { return FLooped; }
  void SetLooped(bool Value) { FLooped = Value; }
  const TPHXGuiEvent& GetOnVideoCompleted() const { return FOnVideoCompleted; }
  void SetOnVideoCompleted(const TPHXGuiEvent& Value) { FOnVideoCompleted = Value; }
  bool GetCompleted() const { return FCompleted; }
  float GetDelay() const { return FDelay; }
  int32_t GetVideoWidth() const;
  int32_t GetVideoHeight() const;

  zgl::zglTVideoStream* GameVideo = nullptr;
  int32_t LastFrame = -1;

 protected:
  // The layer, its parent and the parent's parent (when there is one) are visible.
  bool Shown() const;
  // Back to the first frame, decoded and uploaded through the layer's own update.
  void Rewind();
  // Draws the frame texture's columns [0, SourceWidth) over the layer.
  void DrawFrame(float SourceWidth);

  std::string FVideo;
  float FSpeed = 1.0f;
  bool FLooped = true;
  bool FActive = true;
  TPHXGuiEvent FOnVideoCompleted;
  bool FCompleted = false;
  float FDelay = 0;
  bool FDelayPending = false;
};

// A video whose frames are twice as wide as shown: the colour on the left, the mask on the right.
class TPHXLayerVideoMask : public TPHXLayerVideo {
  PHX_GUI_CLASS(TPHXLayerVideoMask, TPHXLayerVideo)

 public:
  using TPHXLayerVideo::TPHXLayerVideo;
  // Only the left half of the frame, whatever the visibility.
  void Render(TPHXGuiRenderer* Renderer) override;
  // Opens the video and composes its first frame.
  void LoadVideo() override;
  void UpdateEvent(float FrameTime) override;
};

}  // namespace phxHiddenObject

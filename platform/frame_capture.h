#pragma once
// Frame capture: with the environment variable TESSARY_CAPTURE naming a folder, every presented
// frame is also written there as a numbered PNG ("frame_000001.png", ...), so tests and people
// can look at what the program shows.
#include <cstdint>
#include <string>

namespace platform {

class FrameCapture {
 public:
  // The folder from TESSARY_CAPTURE; capturing is off when it is unset or empty.
  FrameCapture();
  explicit FrameCapture(std::string folder);

  bool Enabled() const { return !folder_.empty(); }
  // Writes the frame (0xAARRGGBB pixels, rows top first, pitch in pixels) as the next numbered
  // PNG, opaque; false when capturing is off or the file cannot be written.
  bool Write(const uint32_t* pixels, uint32_t width, uint32_t height, uint32_t pitch);
  uint32_t FramesWritten() const { return count_; }
  // The file name of frame number n (1-based).
  std::string FileName(uint32_t n) const;

 private:
  std::string folder_;
  uint32_t count_ = 0;
};

}  // namespace platform

#pragma once
// A frame handed from the drawing device to the window: 0xAARRGGBB pixels, rows top first, width
// apart. The pixels are shared, so that whoever is shown the frame can keep it without a copy.
// The device writes into pixels it has shared only once their keeper has let them go: a window
// withdraws a frame it has not begun to show (DevSurface::PixelSource::withdraw), and the next
// frame is drawn over it in place; a frame still kept is never written into.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace platform {

// 0xAARRGGBB pixels of a fixed count. They live in memory of their own, left unset when made (pixel
// memory written whole before anyone reads it is not cleared first), or in memory someone lends
// (the window's memory that its display reads frames from), handed back when the pixels go.
class Pixels32 {
 public:
  Pixels32() = default;
  explicit Pixels32(size_t count)
      : own_(count ? new uint32_t[count] : nullptr), data_(own_.get()), size_(count) {}
  Pixels32(uint32_t* lent, size_t count, std::function<void()> giveBack)
      : data_(lent), size_(count), giveBack_(std::move(giveBack)) {}
  ~Pixels32() {
    if (giveBack_) giveBack_();
  }
  Pixels32(const Pixels32&) = delete;
  Pixels32& operator=(const Pixels32&) = delete;

  uint32_t* data() { return data_; }
  const uint32_t* data() const { return data_; }
  size_t size() const { return size_; }
  uint32_t* begin() { return data_; }
  uint32_t* end() { return data_ + size_; }
  const uint32_t* begin() const { return data_; }
  const uint32_t* end() const { return data_ + size_; }
  uint32_t& operator[](size_t i) { return data_[i]; }
  const uint32_t& operator[](size_t i) const { return data_[i]; }
  // Whether the memory is lent.
  bool Lent() const { return static_cast<bool>(giveBack_); }

 private:
  std::unique_ptr<uint32_t[]> own_;
  uint32_t* data_ = nullptr;
  size_t size_ = 0;
  std::function<void()> giveBack_;
};

struct SharedFrame {
  std::shared_ptr<const Pixels32> pixels;
  uint32_t width = 0;
  uint32_t height = 0;

  const uint32_t* Data() const { return pixels ? pixels->data() : nullptr; }
};

}  // namespace platform

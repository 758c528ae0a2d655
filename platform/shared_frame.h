#pragma once
// A frame handed from the drawing device to the window: 0xAARRGGBB pixels, rows top first, width
// apart. The pixels are shared, so that whoever is shown the frame can keep it without a copy;
// the device never writes into pixels it has shared.
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace platform {

// An allocator whose elements made without a value are left as the memory holds them: pixel
// memory written whole before anyone reads it is not cleared first.
template <class T>
struct UninitializedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UninitializedAllocator<U>;
  };
  UninitializedAllocator() = default;
  template <class U>
  UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

// 0xAARRGGBB pixels; a size alone leaves them unset.
using Pixels32 = std::vector<uint32_t, UninitializedAllocator<uint32_t>>;

struct SharedFrame {
  std::shared_ptr<const Pixels32> pixels;
  uint32_t width = 0;
  uint32_t height = 0;

  const uint32_t* Data() const { return pixels ? pixels->data() : nullptr; }
};

}  // namespace platform

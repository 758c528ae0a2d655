#pragma once
// What the SDL window needs of X11 itself: to learn that the connection to the X server broke, and
// to show its frames through images in memory it shares with the server, and to cover its display
// where no window manager grants full screen.
#include <SDL.h>

#include <cstdint>
#include <memory>

#include "platform/shared_frame.h"

namespace platform {

// From now on a broken connection to the X server of the window (the server went away) calls
// OnLost and lets the program go on, where Xlib would end the process. Nothing for a window on
// another system.
void WatchX11Connection(SDL_Window* Window, void (*OnLost)());

// Frames shown on an X11 window through images in memory shared with the server (MIT-SHM), on the
// connection SDL opened. The server copies a frame into the window while the next one is drawn: a
// frame is waited for only when the next is put, instead of after each put as SDL's window surface
// waits. The memory is lent to whoever draws the frames, so that a frame is drawn where the server
// reads it; a frame in other memory is copied into memory of our own first. Used on the thread that
// presents.
class X11SharedFrames {
 public:
  // nullptr when the window is not on X11, the server shares no memory with this process, or the
  // window's pixels are not 32-bit xRGB in this machine's byte order.
  static std::unique_ptr<X11SharedFrames> Create(SDL_Window* Window);
  ~X11SharedFrames();
  X11SharedFrames(const X11SharedFrames&) = delete;
  X11SharedFrames& operator=(const X11SharedFrames&) = delete;

  // Memory for a frame of that size that Show puts on the window as it stands; nullptr when no
  // more can be had. It stays valid after this object goes.
  std::shared_ptr<Pixels32> Lend(uint32_t Width, uint32_t Height);
  // Puts the frame at the window's top left and returns without waiting for the server; the
  // frame's pixels are kept unchanged (held) until the server has read them. False when the frame
  // cannot be put.
  bool Show(const SharedFrame& Frame);
  bool Show(const uint32_t* Argb, int32_t Width, int32_t Height, int32_t Pitch);
  // Returns once the server has put every frame shown.
  void Settle();
  // The connection broke: nothing more is asked of the server.
  void Abandon();
  // Frames put since this object was made, and how many of them were copied first.
  uint64_t Shown() const { return shown_; }
  uint64_t Copied() const { return copied_; }

 private:
  struct Segment;
  struct Pool;
  X11SharedFrames() = default;
  // Waits (only when it must) until the server has read the frame last put, and lets it go.
  void Retire();
  bool Put(Segment& Image);

  std::shared_ptr<Pool> pool_;
  SharedFrame held_;                 // the lent frame the server may still be reading
  Segment* copyInFlight_ = nullptr;  // our own image the server may still be reading
  unsigned long putRequest_ = 0;     // the request that put the frame (0: none is in flight)
  uint64_t shown_ = 0, copied_ = 0;
};

// Full screen on X11 is asked of the window manager; with none running nobody grants it and the
// window keeps its size and place. There the window, already marked full screen for SDL, is laid
// over its display's bounds, as SDL lays a window it creates full screen. Nothing under a window
// manager or for a window on another system.
void CoverDisplayWithoutWindowManager(SDL_Window* Window);

}  // namespace platform

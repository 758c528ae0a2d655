#pragma once
// What the SDL window needs of X11 itself: to learn that the connection to the X server broke, and
// to show its frames through images in memory it shares with the server, and to cover its display
// where no window manager grants full screen.
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/shared_frame.h"

namespace platform {

// Names one watch over the errors Xlib reads, among the several a window may have.
using ErrorWatchId = std::uint64_t;

// The loss of a window: its server destroyed it under the program (another client asked, or the
// server dropped the connection that made it), or its frames can no longer be put on it. Told once,
// from whichever thread learns it first.
class WindowLoss {
 public:
  explicit WindowLoss(void (*OnLost)()) : onLost_(OnLost) {}
  void Lose() {
    if (!lost_.exchange(true) && onLost_) onLost_();
  }
  bool Lost() const { return lost_; }

 private:
  std::atomic<bool> lost_{false};
  void (*onLost_)();
};

// From now on a broken connection to the X server of the window (the server went away) calls
// OnLost and lets the program go on, where Xlib would end the process; and an error about the
// window on SDL's connection (BadWindow or BadDrawable: it was destroyed, and SDL or the program
// still asked about it) loses the window, where SDL would end the process. Every other error goes
// where it went before. Nothing for a window on another system.
// The watch's id, for UnwatchX11Window; 0 where no watch was set (no Loss, another system).
ErrorWatchId WatchX11Connection(SDL_Window* Window, void (*OnLost)(), std::shared_ptr<WindowLoss> Loss);
// The window is about to be destroyed in order: errors about it go where other errors go.
void UnwatchX11Window(ErrorWatchId Watch);
// Whether the event (SDL_SYSWMEVENT, which SDL sends only when asked) tells that the server
// destroyed the window.
bool X11WindowDestroyed(SDL_Window* Window, const SDL_Event& Event);
// Whether the server has the keyboard's focus on the window now (true for a window on another
// system, which is not asked).
bool X11WindowHasFocus(SDL_Window* Window);
// Whether the server has the keyboard's focus on another program's window now: on a window that a
// window manager keeps, or within one, other than this window. Not when the focus is on this
// window, on none, on the desktop or on the manager's own windows (a click on the desktop gives it
// there). True for a window on another system, which is not asked.
bool X11FocusOnAnotherWindow(SDL_Window* Window);
// Whether the event (SDL_SYSWMEVENT) tells that the state the window manager keeps of the window
// (_NET_WM_STATE: full screen, above, hidden, ...) changed.
bool X11WindowStateChanged(SDL_Window* Window, const SDL_Event& Event);
// Whether the window manager holds the window full screen now (_NET_WM_STATE_FULLSCREEN in its
// state); false where it cannot tell (a window on another system).
bool X11ManagerHoldsFullScreen(SDL_Window* Window);
// Asks the server to map the window, raised above its siblings, and returns at once: a window
// manager maps it in its own time, or never. False for a window on another system.
bool X11MapWindow(SDL_Window* Window);
// Whether the server has mapped the window (true for a window on another system, which is not
// asked).
bool X11WindowMapped(SDL_Window* Window);
// Where on the screen the pointer stood at the event (SDL_SYSWMEVENT) when it is one of the
// pointer's events on the window (a motion, a crossing, a button); false for any other event.
bool X11PointerOnScreen(SDL_Window* Window, const SDL_Event& Event, int& X, int& Y);

// Frames shown on an X11 window through images in memory shared with the server (MIT-SHM). A
// thread of its own puts them, on a connection of its own, so that handing a frame over never waits
// for the server: the frame waits for its turn and is put once the server has put the one before
// and the display's next refresh has come (one frame a refresh, on the display's beat: the display
// shows no more than that); a frame handed over while another waits takes its place, and the one it
// replaces is never put. Whoever draws the frames waits for that turn (WaitForSlot) so as to draw
// none that would be thrown away. The memory is lent to whoever draws the frames, so that a frame
// is drawn where the server reads it; a frame in other memory is copied into memory of our own
// first. A frame still waiting can be withdrawn, for its memory to take the next frame.
class X11SharedFrames {
 public:
  // Frames for a window on a display that refreshes once in that time. nullptr when the window is
  // not on X11, the server shares no memory with this process, or the window's pixels are not true
  // colour in 32 bits in this machine's byte order. Pixels other than xRGB of 8 bits a channel (a
  // depth of 30 bits) are converted to as frames are copied, and no memory is lent for them. An
  // error on the putting connection (the window is no more) loses the window through Loss, when
  // given, and no frame is put from then on. NoSharedMemory, when given, tells whether a nullptr
  // came of the server's sharing no memory with this process (it lacks MIT-SHM, or refuses ours).
  static std::unique_ptr<X11SharedFrames> Create(SDL_Window* Window,
                                                 std::chrono::steady_clock::duration Refresh,
                                                 std::shared_ptr<WindowLoss> Loss = nullptr,
                                                 bool* NoSharedMemory = nullptr);
  ~X11SharedFrames();
  X11SharedFrames(const X11SharedFrames&) = delete;
  X11SharedFrames& operator=(const X11SharedFrames&) = delete;

  // Memory for a frame of that size that Show puts on the window as it stands; nullptr when no
  // more can be had, or the window's pixels are converted to. It stays valid after this object goes.
  std::shared_ptr<Pixels32> Lend(uint32_t Width, uint32_t Height);
  // Hands the frame over to be put at the window's top left, and returns at once; the frame's
  // pixels are kept unchanged (held) until the server has read them or a later frame has taken
  // their turn. False when the frame cannot be put.
  bool Show(const SharedFrame& Frame);
  bool Show(const uint32_t* Argb, int32_t Width, int32_t Height, int32_t Pitch);
  // Lets go of the frame in that memory if it waits and is not yet being put: true when it did.
  bool Withdraw(const Pixels32& Pixels);
  // Returns once the frame handed over last is on the window.
  void Settle();
  // Waits, at most a refresh, until a frame handed over now would be put at once: none waits and
  // the display's next refresh has come. True then, or when nothing more can be put.
  bool WaitForSlot();
  // The connection broke, or the window is no more: nothing more is asked of the server, and a
  // wait for the frames to be put ends.
  void Abandon();
  // Frames put on the window since this object was made, and frames handed over that were copied
  // first.
  uint64_t Shown() const { return shown_; }
  uint64_t Copied() const { return copied_; }

 private:
  struct Segment;
  struct Pool;
  X11SharedFrames() = default;
  // Lend, for frames drawn there or copied there by Show.
  std::shared_ptr<Pixels32> LendImage(uint32_t Width, uint32_t Height);
  // Makes the frame the one that waits; the frame it replaces goes.
  void Hand(SharedFrame Frame);
  // The putting thread: one frame at a time, the newest, one a refresh on the display's beat.
  void PutFrames();
  // Puts the frame and waits until the server has read it.
  bool Put(const SharedFrame& Frame);

  std::shared_ptr<Pool> pool_;
  std::chrono::steady_clock::duration refresh_{};
  std::mutex mutex_;  // guards the four below
  std::condition_variable changed_;
  SharedFrame waiting_;    // handed over, not yet put
  bool wanted_ = false;    // the putting thread waits for a frame to put (its slot has come)
  bool putting_ = false;   // a frame is being put
  bool stopping_ = false;  // the putting thread is to end
  std::thread putter_;
  std::atomic<uint64_t> shown_{0}, copied_{0};
};

// The colours a message box SDL draws on X11 is given in. SDL makes each colour's pixel as
// 0xRRGGBB, which is that colour on a desktop of 8 bits a channel alone: on a palette it names a
// cell of some other colour, and on 10 bits a channel it moves each channel into its neighbour's
// bits. Here each colour goes to SDL as the one whose 0xRRGGBB is the desktop's pixel for it: the
// palette's cell for it, held while this object lives (on a connection of its own), or, for
// channels wider than 8 bits, the nearest that the 24 bits SDL writes reach (red, whose field
// starts highest, keeps only its lowest bits). The colours stay as wanted where the default
// display is not X11's or its pixels are of 8 bits a channel already.
class X11BoxColours {
 public:
  explicit X11BoxColours(const SDL_MessageBoxColorScheme& Wanted);
  ~X11BoxColours();
  X11BoxColours(const X11BoxColours&) = delete;
  X11BoxColours& operator=(const X11BoxColours&) = delete;

  const SDL_MessageBoxColorScheme& Scheme() const { return scheme_; }

 private:
  SDL_MessageBoxColorScheme scheme_;
  void* display_ = nullptr;  // Xlib's Display
  unsigned long colormap_ = 0;
  std::vector<unsigned long> cells_;  // the palette's cells held
};

// Full screen on X11 is asked of the window manager; with none running nobody grants it and the
// window keeps its size and place. There the window, already marked full screen for SDL, is laid
// over its display's bounds, as SDL lays a window it creates full screen. Nothing under a window
// manager or for a window on another system.
void CoverDisplayWithoutWindowManager(SDL_Window* Window);

}  // namespace platform

#pragma once
// The pointer, the buttons and the keyboard of an X server, worked through its test extension as
// remote desktops and input tools work them, and the pixels its screen shows. Xlib and the
// extension are loaded when the object is made; Ready() is false when either is missing or the
// display cannot be opened.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

class XTestInput {
 public:
  explicit XTestInput(const std::string& Display);
  // The libraries stay loaded: what Xlib keeps for the process must be traceable to it.
  ~XTestInput();
  XTestInput(const XTestInput&) = delete;
  XTestInput& operator=(const XTestInput&) = delete;

  bool Ready() const { return display_ != nullptr; }
  void Move(int32_t X, int32_t Y);
  // Puts the pointer there as input tools and remote desktops do (xdotool's move): the server
  // warps it, and no input device reports a motion.
  void Warp(int32_t X, int32_t Y);
  void Left(bool Held);
  // The key of that keysym (XK_Return, ...) pressed and let go; false when the server's keyboard
  // lacks it.
  bool Press(unsigned long Keysym);
  // Answers the box of that title as a person does (Enter) whenever it shows, until Done says so
  // or the time is up: a key the box does not listen for yet is lost, so it is pressed again.
  // Whether a box showed.
  bool AnswerBoxUntil(const std::string& Title, const std::function<bool()>& Done,
                      std::chrono::milliseconds Within);
  // Letters, digits and spaces pressed and let go one by one, capitals with the left Shift held; false
  // when the server's keyboard lacks a key.
  bool Type(const std::string& Text);
  // The pixels (0xRRGGBB, rows top first) the server shows in a rectangle of its screen, which
  // must lie on the screen, each channel rounded to 8 bits from the screen's depth (a true-colour
  // screen's) or taken from its colour map's cell (a palette's); empty when not Ready. What other connections
  // asked of the server before this call is shown only once they have waited for it.
  std::vector<uint32_t> Screen(int32_t X, int32_t Y, int32_t Width, int32_t Height);
  // While held, the server serves this connection alone: every other client's requests wait (the
  // server is grabbed).
  void HoldServer(bool Held);
  // Lets go of the connection without a word to the server, which has gone away. Its memory is
  // kept till the process ends: freeing it would ask the server first.
  void Abandon();
  // A top-level window with that name: on the root, or inside the frame a window manager put
  // around it; 0 when there is none.
  unsigned long TopWindowNamed(const std::string& Name);
  // Where the window stands in its parent (the screen, for a window on the root), and its size;
  // false when there is no such window.
  bool Place(unsigned long Window, int32_t& X, int32_t& Y, int32_t& Width, int32_t& Height);
  // What another client may do to a window: destroy it, or have the server drop the connection of
  // the client that made it (as xkill does).
  void DestroyWindow(unsigned long Window);
  // Where the pointer is relative to the window's top left corner, as the server tells it
  // (XQueryPointer); false when it cannot tell.
  bool PointerIn(unsigned long Window, int32_t& X, int32_t& Y);
  // Gives the keyboard's focus to the window, or to none (0), as another program taking it does;
  // nothing for a window that is gone.
  void Focus(unsigned long Window);
  void KillClientOf(unsigned long Window);
  // Asks the window's client to close it, as a window manager's close button does: the
  // WM_DELETE_WINDOW message of the desktop conventions.
  void AskToClose(unsigned long Window);
  // Asks the window manager to make the window full screen, or a window again, as a pager or the
  // manager's own shortcut asks it: the _NET_WM_STATE message of the desktop conventions, sent to
  // the root window.
  void AskFullScreen(unsigned long Window, bool FullScreen);
  // The 32-bit items of a window's property (the root's too), whatever their type; empty when it
  // has none.
  std::vector<unsigned long> Property(unsigned long Window, const char* Name);
  // Whether the window's _NET_WM_STATE, which a window manager keeps, holds that state
  // ("_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_ABOVE", ...).
  bool InState(unsigned long Window, const char* State);
  // Whether the window is minimised: its WM_STATE, which a window manager keeps, iconic.
  bool Iconic(unsigned long Window);
  // The window that has the keyboard's focus; 0 for none.
  unsigned long Focused();
  // Whether the server shows a cursor where the pointer is now (the XFixes extension tells the
  // image it draws): false in Shown for a hidden one. False when the server cannot tell.
  bool CursorShown(bool& Shown);
  // The keys (X key symbols) pressed in order, held together and let go in the opposite order, as
  // Alt+F4 is pressed; false when the server's keyboard lacks one.
  bool PressTogether(const std::vector<unsigned long>& KeySymbols);

 private:
  static constexpr unsigned long kShiftLeft = 0xFFE1;
  void* x11_ = nullptr;
  void* xtst_ = nullptr;
  void* xfixes_ = nullptr;
  void* display_ = nullptr;
  void* (*open_)(const char*) = nullptr;
  int (*close_)(void*) = nullptr;
  int (*sync_)(void*, int) = nullptr;
  int (*grab_)(void*) = nullptr;
  int (*ungrab_)(void*) = nullptr;
  unsigned char (*keycode_)(void*, unsigned long) = nullptr;
  int (*motion_)(void*, int, int, int, unsigned long) = nullptr;
  int (*button_)(void*, unsigned, int, unsigned long) = nullptr;
  int (*key_)(void*, unsigned, int, unsigned long) = nullptr;
  int (*warp_)(void*, unsigned long, unsigned long, int, int, unsigned, unsigned, int, int) = nullptr;
  unsigned long (*root_)(void*) = nullptr;
  void* (*getImage_)(void*, unsigned long, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
};

}  // namespace testing_support

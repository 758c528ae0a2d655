/*
 * Drives and inspects an X display through Xlib, the XTest extension and XFixes, all loaded at run
 * time: fake pointer, button and key events, lookup of windows by name, focus, close and
 * full-screen requests, window properties, cursor visibility and screen pixels. The constructor
 * resolves the core entry points and opens the display only when all of them are found; most
 * methods look up their rarer entry points at each call and do nothing, or report failure, while
 * the display is not open. Questions about windows that may vanish run inside AskingQuietly, which
 * swallows server errors until a sync. Abandon drops the connection without closing it.
 */
#include "tests/common/x_test_input.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>
#include <dlfcn.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <map>
#include <thread>

namespace testing_support {

namespace {

// A channel of the screen's pixel, under its mask, as a byte (rounded where the screen holds
// fewer bits of it, and more).
uint32_t ChannelByte(unsigned long pixel, unsigned long mask) {
  // A mask of 0 (a palette screen) has no channel to take; Screen then fills the colours from the
  // colour map.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const unsigned long top = mask >> shift;
  // Scales the channel's value to 0..255 with rounding: for mask 0xF800 the shift is 11 and top is
  // 31, so 31 gives (7905 + 15) / 31 = 255 and 16 gives (4080 + 15) / 31 = 132; for an 8-bit mask
  // (top 255) each value maps to itself.
  return uint32_t((((pixel & mask) >> shift) * 255 + top / 2) / top);
}

// Asks the questions with the server's errors taken as no failure of the test's: a window may go
// between the list and a question about it (a client's short-lived one). False when Xlib lacks
// what that takes.
template <typename Questions>
bool AskingQuietly(void* X11, ::Display* Display, Questions Ask) {
  // Looked up on each call, so a missing symbol makes the whole call report false without asking
  // anything.
  auto setErrorHandler = reinterpret_cast<XErrorHandler (*)(XErrorHandler)>(dlsym(X11, "XSetErrorHandler"));
  auto sync = reinterpret_cast<int (*)(::Display*, Bool)>(dlsym(X11, "XSync"));
  if (!setErrorHandler || !sync) return false;
  // A lambda without captures converts to the plain function pointer Xlib wants; returning 0
  // ignores the error.
  XErrorHandler previous = setErrorHandler([](::Display*, XErrorEvent*) { return 0; });
  Ask();
  // The sync makes the server answer Ask's requests while the quiet handler is in place; otherwise
  // their errors could arrive later under the previous handler, which by Xlib's default ends the
  // process.
  sync(Display, False);
  setErrorHandler(previous);
  return true;
}

}  // namespace

XTestInput::XTestInput(const std::string& Display) {
  // An empty display name leaves every pointer null, so nothing is loaded or opened.
  if (Display.empty()) return;
  x11_ = dlopen("libX11.so.6", RTLD_NOW);
  xtst_ = dlopen("libXtst.so.6", RTLD_NOW);
  if (!x11_ || !xtst_) return;
  open_ = reinterpret_cast<void* (*)(const char*)>(dlsym(x11_, "XOpenDisplay"));
  close_ = reinterpret_cast<int (*)(void*)>(dlsym(x11_, "XCloseDisplay"));
  sync_ = reinterpret_cast<int (*)(void*, int)>(dlsym(x11_, "XSync"));
  grab_ = reinterpret_cast<int (*)(void*)>(dlsym(x11_, "XGrabServer"));
  ungrab_ = reinterpret_cast<int (*)(void*)>(dlsym(x11_, "XUngrabServer"));
  keycode_ = reinterpret_cast<unsigned char (*)(void*, unsigned long)>(dlsym(x11_, "XKeysymToKeycode"));
  motion_ =
      reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(dlsym(xtst_, "XTestFakeMotionEvent"));
  button_ =
      reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(xtst_, "XTestFakeButtonEvent"));
  key_ = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(xtst_, "XTestFakeKeyEvent"));
  warp_ =
      reinterpret_cast<int (*)(void*, unsigned long, unsigned long, int, int, unsigned, unsigned, int, int)>(
          dlsym(x11_, "XWarpPointer"));
  root_ = reinterpret_cast<unsigned long (*)(void*)>(dlsym(x11_, "XDefaultRootWindow"));
  getImage_ =
      reinterpret_cast<void* (*)(void*, unsigned long, int, int, unsigned, unsigned, unsigned long, int)>(
          dlsym(x11_, "XGetImage"));
  // All twelve entry points must resolve; a single missing one leaves display_ null and the object
  // inert.
  if (open_ && close_ && sync_ && grab_ && ungrab_ && keycode_ && motion_ && button_ && key_ && warp_ &&
      root_ && getImage_)
    display_ = open_(Display.c_str());
}

void XTestInput::Abandon() {
  // Never destroyed, so that the leak check at the process's end still finds the connection held.
  static auto* abandoned = new std::vector<void*>();
  // From here the destructor closes nothing and the methods treat the object as unopened; a second
  // call finds display_ null and stores nothing more.
  if (display_) abandoned->push_back(display_);
  display_ = nullptr;
}

XTestInput::~XTestInput() {
  if (display_) close_(display_);
}

void XTestInput::Move(int32_t X, int32_t Y) {
  if (!display_) return;
  // Screen -1 is the current screen and delay 0 sends the motion at once, to absolute root
  // coordinates, as a real pointer would move.
  motion_(display_, -1, X, Y, 0);
  sync_(display_, 0);
}

void XTestInput::Warp(int32_t X, int32_t Y) {
  if (!display_) return;
  // A source window of 0 (None) with a zero rectangle warps unconditionally; relative to the root,
  // X and Y are absolute screen coordinates.
  warp_(display_, 0, root_(display_), 0, 0, 0, 0, X, Y);
  sync_(display_, 0);
}

void XTestInput::HoldServer(bool Held) {
  if (!display_) return;
  (Held ? grab_ : ungrab_)(display_);
  sync_(display_, 0);
}

unsigned long XTestInput::TopWindowNamed(const std::string& Name) {
  auto queryTree = reinterpret_cast<Status (*)(::Display*, Window, Window*, Window*, Window**, unsigned*)>(
      dlsym(x11_, "XQueryTree"));
  // The name as it is stored, in whatever encoding: a name in UTF-8 (SDL's boxes) is no plain
  // string to XFetchName.
  auto getName = reinterpret_cast<Status (*)(::Display*, Window, XTextProperty*)>(dlsym(x11_, "XGetWMName"));
  auto xFree = reinterpret_cast<int (*)(void*)>(dlsym(x11_, "XFree"));
  // Returns 0 when nothing matches or the display is not open; the first match found is returned.
  if (!display_ || !queryTree || !getName || !xFree) return 0;
  auto* display = static_cast<::Display*>(display_);
  // The windows on the root, then those one level down (a frame's client).
  const auto childrenOf = [&](Window Parent) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    std::vector<Window> list;
    // A failed query or a window without children gives an empty list; children is freed either
    // way.
    if (queryTree(display, Parent, &root, &parent, &children, &count) && children)
      list.assign(children, children + count);
    if (children) xFree(children);
    return list;
  };
  const auto named = [&](Window Candidate) {
    XTextProperty name{};
    bool same = false;
    if (getName(display, Candidate, &name) && name.value) {
      // Only 8-bit names are compared, byte for byte over nitems, so the stored name needs no
      // terminating zero and a longer or shorter name never matches.
      same = name.format == 8 && Name == std::string(reinterpret_cast<const char*>(name.value), name.nitems);
      xFree(name.value);
    }
    return same;
  };
  // A window may go between the list and the question about its name (a client's short-lived
  // one): the error the server answers with is no failure of the test's.
  Window found = 0;
  AskingQuietly(x11_, display, [&] {
    const std::vector<Window> top = childrenOf(root_(display_));
    // Every top-level window is checked before any is descended into, so a top-level window wins
    // over a frame's client of the same name.
    for (size_t i = 0; i < top.size() && !found; ++i)
      if (named(top[i])) found = top[i];
    for (size_t i = 0; i < top.size() && !found; ++i)
      for (const Window inner : childrenOf(top[i]))
        if (!found && named(inner)) found = inner;
  });
  return found;
}

void XTestInput::DestroyWindow(unsigned long Window) {
  auto destroy = reinterpret_cast<int (*)(void*, unsigned long)>(dlsym(x11_, "XDestroyWindow"));
  if (!display_ || !destroy) return;
  // An unknown window only raises a server error, reported under the handler then in place.
  destroy(display_, Window);
  sync_(display_, 0);
}

bool XTestInput::PointerIn(unsigned long Window, int32_t& X, int32_t& Y) {
  auto queryPointer = reinterpret_cast<Bool (*)(void*, unsigned long, ::Window*, ::Window*, int*, int*, int*,
                                                int*, unsigned*)>(dlsym(x11_, "XQueryPointer"));
  if (!display_ || !queryPointer) return false;
  ::Window root = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned buttons = 0;
  // False, with X and Y untouched, when the pointer is on another screen than Window; otherwise X
  // and Y are relative to Window's origin.
  if (!queryPointer(display_, Window, &root, &child, &rootX, &rootY, &x, &y, &buttons)) return false;
  X = x;
  Y = y;
  return true;
}

void XTestInput::Focus(unsigned long Window) {
  auto setFocus =
      reinterpret_cast<int (*)(void*, unsigned long, int, unsigned long)>(dlsym(x11_, "XSetInputFocus"));
  if (!display_ || !setFocus) return;
  // Setting focus on a window that has gone or is not viewable raises an error that is swallowed
  // here, so a failed focus goes unnoticed.
  AskingQuietly(x11_, static_cast<::Display*>(display_),
                [&] { setFocus(display_, Window, RevertToNone, CurrentTime); });
}

void XTestInput::KillClientOf(unsigned long Window) {
  auto kill = reinterpret_cast<int (*)(void*, unsigned long)>(dlsym(x11_, "XKillClient"));
  if (!display_ || !kill) return;
  // Ends the connection of the client that created Window, as a crash of that client would.
  kill(display_, Window);
  sync_(display_, 0);
}

// Sends WM_DELETE_WINDOW straight to the window, as a window manager's close button does; with an
// empty event mask the event goes to the window's owner.
void XTestInput::AskToClose(unsigned long Window) {
  auto internAtom = reinterpret_cast<Atom (*)(::Display*, const char*, int)>(dlsym(x11_, "XInternAtom"));
  auto sendEvent =
      reinterpret_cast<Status (*)(::Display*, ::Window, int, long, XEvent*)>(dlsym(x11_, "XSendEvent"));
  if (!display_ || !internAtom || !sendEvent) return;
  auto* display = static_cast<::Display*>(display_);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = Window;
  event.xclient.message_type = internAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(internAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  sendEvent(display, Window, False, NoEventMask, &event);
  sync_(display_, 0);
}

void XTestInput::AskFullScreen(unsigned long Window, bool FullScreen) {
  auto internAtom = reinterpret_cast<Atom (*)(::Display*, const char*, int)>(dlsym(x11_, "XInternAtom"));
  auto sendEvent =
      reinterpret_cast<Status (*)(::Display*, ::Window, int, long, XEvent*)>(dlsym(x11_, "XSendEvent"));
  if (!display_ || !internAtom || !sendEvent) return;
  auto* display = static_cast<::Display*>(display_);
  // The _NET_WM_STATE message's first item takes 0 to remove and 1 to add; the last item says
  // where the request comes from.
  constexpr long kRemove = 0, kAdd = 1, kFromAPager = 2;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = Window;
  event.xclient.message_type = internAtom(display, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = FullScreen ? kAdd : kRemove;
  event.xclient.data.l[1] = long(internAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
  event.xclient.data.l[3] = kFromAPager;
  // Sent to the root with the substructure masks so that the window manager, not the window,
  // receives it; with no manager on the display nothing changes.
  sendEvent(display, root_(display_), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  sync_(display_, 0);
}

std::vector<unsigned long> XTestInput::Property(unsigned long Window, const char* Name) {
  auto internAtom = reinterpret_cast<Atom (*)(::Display*, const char*, int)>(dlsym(x11_, "XInternAtom"));
  auto getProperty = reinterpret_cast<int (*)(::Display*, ::Window, Atom, long, long, Bool, Atom, Atom*, int*,
                                              unsigned long*, unsigned long*, unsigned char**)>(
      dlsym(x11_, "XGetWindowProperty"));
  auto xFree = reinterpret_cast<int (*)(void*)>(dlsym(x11_, "XFree"));
  std::vector<unsigned long> items;
  if (!display_ || !internAtom || !getProperty || !xFree) return items;
  auto* display = static_cast<::Display*>(display_);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* value = nullptr;
  // The window may be gone by the time it is asked about: then it has no property.
  AskingQuietly(x11_, display, [&] {
    // Asks for up to 1024 items of any type; only format-32 data is taken, which Xlib hands over
    // as one unsigned long per item.
    if (getProperty(display, Window, internAtom(display, Name, False), 0, 1024, False, AnyPropertyType, &type,
                    &format, &count, &after, &value) == Success &&
        format == 32 && value) {
      const auto* longs = reinterpret_cast<const unsigned long*>(value);
      items.assign(longs, longs + count);
    }
  });
  // value stays null when the request fails, so freeing it here after the quiet section is only
  // done for a real reply.
  if (value) xFree(value);
  return items;
}

bool XTestInput::InState(unsigned long Window, const char* State) {
  auto internAtom = reinterpret_cast<Atom (*)(::Display*, const char*, int)>(dlsym(x11_, "XInternAtom"));
  if (!display_ || !internAtom) return false;
  // Interning the state's name creates its atom when the server lacked one, which then simply
  // matches nothing.
  const std::vector<unsigned long> states = Property(Window, "_NET_WM_STATE");
  return std::find(states.begin(), states.end(),
                   internAtom(static_cast<::Display*>(display_), State, False)) != states.end();
}

bool XTestInput::Iconic(unsigned long Window) {
  const std::vector<unsigned long> state = Property(Window, "WM_STATE");
  // WM_STATE's first item is the window's state; a window without the property counts as not
  // iconic.
  return !state.empty() && state[0] == IconicState;
}

unsigned long XTestInput::Focused() {
  auto getInputFocus = reinterpret_cast<int (*)(::Display*, ::Window*, int*)>(dlsym(x11_, "XGetInputFocus"));
  ::Window focus = 0;
  int revert = 0;
  if (!display_ || !getInputFocus || !getInputFocus(static_cast<::Display*>(display_), &focus, &revert))
    return 0;
  // 0 when no window has focus or focus follows the pointer (PointerRoot); otherwise the focused
  // window.
  return focus == PointerRoot ? 0 : focus;
}

bool XTestInput::CursorShown(bool& Shown) {
  if (!display_) return false;
  // Loaded once and kept in xfixes_; a missing library makes every call report false.
  if (!xfixes_) xfixes_ = dlopen("libXfixes.so.3", RTLD_NOW);
  auto cursorImage =
      xfixes_ ? reinterpret_cast<XFixesCursorImage* (*)(::Display*)>(dlsym(xfixes_, "XFixesGetCursorImage"))
              : nullptr;
  auto xFree = reinterpret_cast<int (*)(void*)>(dlsym(x11_, "XFree"));
  XFixesCursorImage* image = cursorImage && xFree ? cursorImage(static_cast<::Display*>(display_)) : nullptr;
  if (!image) return false;
  // A hidden cursor is one of no pixel that covers anything (SDL's is a transparent one).
  const unsigned long* pixels = image->pixels;
  // Shown when any cursor pixel has a non-zero alpha, the top byte of its ARGB value.
  Shown = std::any_of(pixels, pixels + size_t(image->width) * image->height,
                      [](unsigned long argb) { return (argb >> 24) != 0; });
  xFree(image);
  return true;
}

bool XTestInput::PressTogether(const std::vector<unsigned long>& KeySymbols) {
  if (!display_) return false;
  std::vector<unsigned> keys;
  for (const unsigned long symbol : KeySymbols) {
    keys.push_back(keycode_(display_, symbol));
    // Every key is resolved before any is pressed, so an unknown key sends nothing at all.
    if (keys.back() == 0) return false;
  }
  for (const unsigned key : keys) key_(display_, key, 1, 0);
  // Released in reverse order: {Control_L, Alt_L, Delete} presses Control, Alt, Delete and lets go
  // of Delete, Alt, Control.
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) key_(display_, *key, 0, 0);
  sync_(display_, 0);
  return true;
}

void XTestInput::Left(bool Held) {
  if (!display_) return;
  // Button 1 pressed when Held is true, released when false.
  button_(display_, 1, Held ? 1 : 0, 0);
  sync_(display_, 0);
}

std::vector<uint32_t> XTestInput::Screen(int32_t X, int32_t Y, int32_t Width, int32_t Height) {
  std::vector<uint32_t> pixels;
  // Pixels come back row by row as 0xRRGGBB, Width * Height of them; a non-positive size gives
  // none.
  if (!display_ || Width <= 0 || Height <= 0) return pixels;
  auto* image = static_cast<XImage*>(
      getImage_(display_, root_(display_), X, Y, unsigned(Width), unsigned(Height), AllPlanes, ZPixmap));
  // A null image (the area could not be read) gives an empty result.
  if (!image) return pixels;
  pixels.resize(size_t(Width) * size_t(Height));
  // A screen of a palette gives its pixels no channels: each is its colour map's cell.
  std::map<unsigned long, uint32_t> cells;
  for (int32_t y = 0; y < Height; ++y)
    for (int32_t x = 0; x < Width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      // On a palette screen each distinct pixel value is noted once, to be coloured from the
      // colour map after the first pass.
      if (image->red_mask == 0) cells[pixel] = 0;
      pixels[size_t(y) * size_t(Width) + size_t(x)] = ChannelByte(pixel, image->red_mask) << 16 |
                                                      ChannelByte(pixel, image->green_mask) << 8 |
                                                      ChannelByte(pixel, image->blue_mask);
    }
  if (!cells.empty()) {
    auto* display = static_cast<::Display*>(display_);
    auto queryColors =
        reinterpret_cast<int (*)(::Display*, Colormap, XColor*, int)>(dlsym(x11_, "XQueryColors"));
    std::vector<XColor> colours;
    // One XColor per distinct pixel, its colours filled in by the query.
    for (const auto& [pixel, colour] : cells) colours.push_back(XColor{pixel, 0, 0, 0, 0, 0});
    if (queryColors)
      queryColors(display, DefaultColormap(display, DefaultScreen(display)), colours.data(),
                  int(colours.size()));
    // The colour map's 16-bit channels keep their top byte: red 0xFFFF becomes 0xFF; if
    // XQueryColors was missing they stay 0 and the pixels come out black.
    for (const XColor& c : colours)
      cells[c.pixel] = uint32_t(c.red >> 8) << 16 | uint32_t(c.green >> 8) << 8 | uint32_t(c.blue >> 8);
    for (int32_t y = 0; y < Height; ++y)
      for (int32_t x = 0; x < Width; ++x)
        pixels[size_t(y) * size_t(Width) + size_t(x)] = cells[XGetPixel(image, x, y)];
  }
  XDestroyImage(image);
  return pixels;
}

bool XTestInput::Place(unsigned long Window, int32_t& X, int32_t& Y, int32_t& Width, int32_t& Height) {
  auto attributesOf = reinterpret_cast<Status (*)(::Display*, ::Window, XWindowAttributes*)>(
      dlsym(x11_, "XGetWindowAttributes"));
  XWindowAttributes attributes{};
  // Stays 0 when the request fails, so a window gone before the question reports false with the
  // outputs untouched.
  Status asked = 0;
  if (!display_ || !attributesOf ||
      !AskingQuietly(x11_, static_cast<::Display*>(display_),
                     [&] { asked = attributesOf(static_cast<::Display*>(display_), Window, &attributes); }) ||
      !asked)
    return false;
  // X and Y are relative to the window's parent, which for a framed client is its frame.
  X = attributes.x;
  Y = attributes.y;
  Width = attributes.width;
  Height = attributes.height;
  return true;
}

bool XTestInput::Press(unsigned long Keysym) {
  // A key the server's keyboard lacks, or an unopened display, gives false and sends nothing.
  const unsigned key = display_ ? keycode_(display_, Keysym) : 0;
  if (key == 0) return false;
  key_(display_, key, 1, 0);
  key_(display_, key, 0, 0);
  sync_(display_, 0);
  return true;
}

bool XTestInput::AnswerBoxUntil(const std::string& Title, const std::function<bool()>& Done,
                                std::chrono::milliseconds Within) {
  const auto giveUp = std::chrono::steady_clock::now() + Within;
  bool showed = false;
  // Done is checked before every round, so when it is already true the box is never looked for and
  // the call returns false.
  while (!Done() && std::chrono::steady_clock::now() < giveUp) {
    // While the box stays it is focused and answered with Return again each round, every 50 ms.
    if (const unsigned long box = TopWindowNamed(Title)) {
      showed = true;
      Focus(box);
      Press(XK_Return);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // Whether the box was ever seen, not whether Done became true.
  return showed;
}

bool XTestInput::Type(const std::string& Text) {
  if (!display_) return false;
  // Shift_L's key, taken once; 0 when the keyboard has none, which fails only text with capitals.
  const unsigned shift = keycode_(display_, kShiftLeft);
  for (const char c : Text) {
    const bool capital = std::isupper(static_cast<unsigned char>(c)) != 0;
    // The keysyms of ASCII's printable characters are their codes.
    const unsigned key =
        keycode_(display_, static_cast<unsigned long>(std::tolower(static_cast<unsigned char>(c))));
    // Stops at the first character without a key; the characters before it were already queued.
    if (key == 0 || (capital && shift == 0)) return false;
    // "Ab" sends Shift down, a down, a up, Shift up, then b down and up.
    if (capital) key_(display_, shift, 1, 0);
    key_(display_, key, 1, 0);
    key_(display_, key, 0, 0);
    if (capital) key_(display_, shift, 0, 0);
  }
  sync_(display_, 0);
  return true;
}

}  // namespace testing_support

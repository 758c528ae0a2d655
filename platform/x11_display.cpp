#include "platform/x11_display.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <list>
#include <type_traits>
#include <vector>

#include <algorithm>

#include "platform/frame_pacing.h"

namespace platform {

namespace {

void (*onLost)() = nullptr;

// Xlib calls these once a connection has failed: the first for any connection, the second for
// the window's. Returning from both, instead of ending the process as Xlib's own do, leaves every
// later call on the window's connection failing at once.
int AnyConnectionLost(Display*) {
  if (onLost) onLost();
  return 0;
}

void ConnectionLost(Display*, void*) {
  if (onLost) onLost();
}

using SetExitHandler = void (*)(Display*, void (*)(Display*, void*), void*);

// The functions of Xlib, and of its shared-memory extension, that the window and its frames call.
// They are taken from the copy of Xlib that SDL loaded: Xlib keeps its handlers for the whole
// process, and only those set in the copy SDL calls are ever called.
struct Xlib {
  XErrorHandler (*setErrorHandler)(XErrorHandler) = nullptr;
  XIOErrorHandler (*setIOErrorHandler)(XIOErrorHandler) = nullptr;
  SetExitHandler setExitHandler = nullptr;  // Xlib 1.7 on; older ones keep their own way
  Display* (*openDisplay)(const char*) = nullptr;
  int (*closeDisplay)(Display*) = nullptr;
  char* (*displayString)(Display*) = nullptr;
  int (*flush)(Display*) = nullptr;
  int (*sync)(Display*, Bool) = nullptr;
  Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
  ::Window (*defaultRootWindow)(Display*) = nullptr;
  int (*getWindowProperty)(Display*, ::Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                           unsigned long*, unsigned char**) = nullptr;
  int (*xFree)(void*) = nullptr;
  int (*getInputFocus)(Display*, ::Window*, int*) = nullptr;
  Status (*queryTree)(Display*, ::Window, ::Window*, ::Window*, ::Window**, unsigned*) = nullptr;
  int (*mapRaised)(Display*, ::Window) = nullptr;
  int (*moveResizeWindow)(Display*, ::Window, int, int, unsigned, unsigned) = nullptr;
  Status (*getWindowAttributes)(Display*, ::Window, XWindowAttributes*) = nullptr;
  Bool (*queryExtension)(Display*, const char*, int*, int*, int*) = nullptr;
  Status (*allocColor)(Display*, Colormap, XColor*) = nullptr;
  int (*freeColors)(Display*, Colormap, unsigned long*, int, unsigned long) = nullptr;
  GC (*createGC)(Display*, Drawable, unsigned long, XGCValues*) = nullptr;
  int (*freeGC)(Display*, GC) = nullptr;
  // The shared-memory extension (libXext): all of them, or none where it cannot be loaded.
  bool sharedMemory = false;
  Bool (*shmQueryExtension)(Display*) = nullptr;
  XImage* (*shmCreateImage)(Display*, Visual*, unsigned, int, char*, XShmSegmentInfo*, unsigned,
                            unsigned) = nullptr;
  Bool (*shmAttach)(Display*, XShmSegmentInfo*) = nullptr;
  Bool (*shmDetach)(Display*, XShmSegmentInfo*) = nullptr;
  Bool (*shmPutImage)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned,
                      Bool) = nullptr;

  // The table of the copy of Xlib loaded in the process; nullptr when none is (SDL loads it as its
  // video, or a box of its own, starts on X11) or it lacks a function.
  static std::unique_ptr<const Xlib> Load() {
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!x11) return nullptr;
    auto get = [](void* library, auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
      return function != nullptr;
    };
    auto x = std::make_unique<Xlib>();
    get(x11, x->setExitHandler, "XSetIOErrorExitHandler");
    const bool complete =
        get(x11, x->setErrorHandler, "XSetErrorHandler") &&
        get(x11, x->setIOErrorHandler, "XSetIOErrorHandler") && get(x11, x->openDisplay, "XOpenDisplay") &&
        get(x11, x->closeDisplay, "XCloseDisplay") && get(x11, x->displayString, "XDisplayString") &&
        get(x11, x->flush, "XFlush") && get(x11, x->sync, "XSync") &&
        get(x11, x->internAtom, "XInternAtom") && get(x11, x->defaultRootWindow, "XDefaultRootWindow") &&
        get(x11, x->getWindowProperty, "XGetWindowProperty") && get(x11, x->xFree, "XFree") &&
        get(x11, x->getInputFocus, "XGetInputFocus") && get(x11, x->queryTree, "XQueryTree") &&
        get(x11, x->mapRaised, "XMapRaised") && get(x11, x->moveResizeWindow, "XMoveResizeWindow") &&
        get(x11, x->getWindowAttributes, "XGetWindowAttributes") &&
        get(x11, x->queryExtension, "XQueryExtension") && get(x11, x->allocColor, "XAllocColor") &&
        get(x11, x->freeColors, "XFreeColors") && get(x11, x->createGC, "XCreateGC") &&
        get(x11, x->freeGC, "XFreeGC");
    if (!complete) {
      dlclose(x11);
      return nullptr;
    }
    // Both libraries stay loaded from now on, the functions found in them with them, though SDL
    // unloads its own copy as its video ends.
    if (void* xext = dlopen("libXext.so.6", RTLD_NOW)) {
      x->sharedMemory = get(xext, x->shmQueryExtension, "XShmQueryExtension") &&
                        get(xext, x->shmCreateImage, "XShmCreateImage") &&
                        get(xext, x->shmAttach, "XShmAttach") && get(xext, x->shmDetach, "XShmDetach") &&
                        get(xext, x->shmPutImage, "XShmPutImage");
    }
    return x;
  }
};

// Xlib's table, looked up the first time it is asked for once SDL has loaded Xlib; nullptr before.
// It is kept to the process's very end, for connections closed as the process ends.
const Xlib* LoadedXlib() {
  static std::mutex loading;
  static const Xlib* loaded = nullptr;
  std::lock_guard<std::mutex> lock(loading);
  if (!loaded) loaded = Xlib::Load().release();
  return loaded;
}

// Xlib has one error handler for the whole process, called on the thread that reads the error,
// whichever connection it came on; its default one, and SDL's after it, end the process. Ours takes
// the errors of the connections and windows watched here and passes every other one on to the
// handler it replaced.
struct ErrorWatch {
  Display* display = nullptr;
  // Whether the error was taken; called with the watches locked, so it asks nothing of Xlib.
  std::function<bool(const XErrorEvent&)> take;
  ErrorWatchId id = 0;  // given as it is set
};

std::mutex errorWatchesMutex;  // guards the watches and the ids; never held while calling Xlib
std::vector<ErrorWatch> errorWatches;
ErrorWatchId lastErrorWatchId = 0;
std::atomic<XErrorHandler> passedOn{nullptr};

int TakeWatchedError(Display* display, XErrorEvent* error) {
  {
    std::lock_guard<std::mutex> lock(errorWatchesMutex);
    for (const ErrorWatch& watch : errorWatches)
      if (watch.display == display && watch.take(*error)) return 0;
  }
  XErrorHandler next = passedOn;
  return next ? next(display, error) : 0;
}

// Puts our handler in place, unless it is there already: SDL sets a handler of its own when its
// video starts and puts back the one it found when it ends.
// The watch's id, by which it alone is dropped: several watches may be about one window (the
// window's own loss, and a passing one while the program asks about whichever window holds the
// focus, which may be the same).
ErrorWatchId SetErrorWatch(const Xlib& x, ErrorWatch Watch) {
  ErrorWatchId id = 0;
  {
    std::lock_guard<std::mutex> lock(errorWatchesMutex);
    id = Watch.id = ++lastErrorWatchId;
    errorWatches.push_back(std::move(Watch));
  }
  XErrorHandler previous = x.setErrorHandler(TakeWatchedError);
  if (previous != TakeWatchedError) passedOn = previous;
  return id;
}

void DropErrorWatch(ErrorWatchId Id) {
  std::lock_guard<std::mutex> lock(errorWatchesMutex);
  std::erase_if(errorWatches, [&](const ErrorWatch& watch) { return watch.id == Id; });
}

// A watch for the length of a few calls.
class PassingErrorWatch {
 public:
  PassingErrorWatch(const Xlib& x, ErrorWatch Watch) : id_(SetErrorWatch(x, std::move(Watch))) {}
  ~PassingErrorWatch() { DropErrorWatch(id_); }
  PassingErrorWatch(const PassingErrorWatch&) = delete;
  PassingErrorWatch& operator=(const PassingErrorWatch&) = delete;

 private:
  ErrorWatchId id_;
};

// The window's connection and its id on it; false for a window on another system.
bool X11WindowOf(SDL_Window* Window, Display*& display, ::Window& window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!Window || !SDL_GetWindowWMInfo(Window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  window = info.info.x11.window;
  return true;
}

// The X event SDL hands over as an SDL_SYSWMEVENT (which it sends only when asked); nullptr for
// any other event.
const XEvent* X11EventOf(const SDL_Event& Event) {
  if (Event.type != SDL_SYSWMEVENT || !Event.syswm.msg || Event.syswm.msg->subsystem != SDL_SYSWM_X11)
    return nullptr;
  return &Event.syswm.msg->msg.x11.event;
}

// Xlib's table for a window on X11, with its connection and its id on it; nullptr for a window on
// another system.
const Xlib* XlibFor(SDL_Window* Window, Display*& display, ::Window& window) {
  return X11WindowOf(Window, display, window) ? LoadedXlib() : nullptr;
}

}  // namespace

ErrorWatchId WatchX11Connection(SDL_Window* Window, void (*OnLost)(), std::shared_ptr<WindowLoss> Loss) {
  Display* display = nullptr;
  ::Window window = 0;
  const Xlib* x = XlibFor(Window, display, window);
  if (!x) return 0;
  // Xlib before 1.7 has no handler for a broken connection of its own, and keeps its own way there.
  if (x->setExitHandler) {
    onLost = OnLost;
    x->setIOErrorHandler(AnyConnectionLost);
    x->setExitHandler(display, ConnectionLost, nullptr);
  }
  if (!Loss) return 0;
  // Once the window is lost, every error on its connection is taken: SDL goes on asking about the
  // window, and about what it reads of it (a call that failed leaves its answer unset), while the
  // program stops.
  return SetErrorWatch(*x, ErrorWatch{display, [Loss, window](const XErrorEvent& error) {
                                        const bool aboutTheWindow =
                                            error.resourceid == window && (error.error_code == BadWindow ||
                                                                           error.error_code == BadDrawable);
                                        if (!Loss->Lost() && !aboutTheWindow) return false;
                                        Loss->Lose();
                                        return true;
                                      }});
}

void UnwatchX11Window(ErrorWatchId Watch) {
  if (Watch) DropErrorWatch(Watch);
}

bool X11WindowDestroyed(SDL_Window* Window, const SDL_Event& Event) {
  const XEvent* event = X11EventOf(Event);
  Display* display = nullptr;
  ::Window window = 0;
  return event && event->type == DestroyNotify && X11WindowOf(Window, display, window) &&
         event->xdestroywindow.window == window;
}

bool X11WindowStateChanged(SDL_Window* Window, const SDL_Event& Event) {
  const XEvent* event = X11EventOf(Event);
  if (!event || event->type != PropertyNotify) return false;
  Display* display = nullptr;
  ::Window window = 0;
  const Xlib* x = XlibFor(Window, display, window);
  return x && event->xproperty.window == window &&
         event->xproperty.atom == x->internAtom(display, "_NET_WM_STATE", True);
}

bool X11ManagerHoldsFullScreen(SDL_Window* Window) {
  Display* display = nullptr;
  ::Window window = 0;
  const Xlib* x = XlibFor(Window, display, window);
  if (!x) return false;
  const Atom state = x->internAtom(display, "_NET_WM_STATE", False);
  const Atom fullScreen = x->internAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* value = nullptr;
  bool full = false;
  // The state is a list of atoms; a few dozen hold every state the conventions name.
  if (x->getWindowProperty(display, window, state, 0, 64, False, XA_ATOM, &type, &format, &items, &after,
                           &value) == Success &&
      type == XA_ATOM && format == 32 && value) {
    const auto* atoms = reinterpret_cast<const unsigned long*>(value);
    full = std::find(atoms, atoms + items, fullScreen) != atoms + items;
  }
  if (value) x->xFree(value);
  return full;
}

bool X11WindowHasFocus(SDL_Window* Window) {
  Display* display = nullptr;
  ::Window window = 0;
  const Xlib* x = XlibFor(Window, display, window);
  ::Window focus = 0;
  int revert = 0;
  return !x || !x->getInputFocus(display, &focus, &revert) || focus == window;
}

namespace {

// Whether the window carries the property.
bool HasProperty(const Xlib& x, Display* display, ::Window window, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* value = nullptr;
  const bool has = x.getWindowProperty(display, window, property, 0, 0, False, AnyPropertyType, &type,
                                       &format, &items, &after, &value) == Success &&
                   type != None;
  if (value) x.xFree(value);
  return has;
}

// The window's parent; 0 when it has none or is gone.
::Window ParentOf(const Xlib& x, Display* display, ::Window window) {
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!x.queryTree(display, window, &root, &parent, &children, &count)) return 0;
  if (children) x.xFree(children);
  return parent;
}

}  // namespace

bool X11FocusOnAnotherWindow(SDL_Window* Window) {
  Display* display = nullptr;
  ::Window window = 0;
  const Xlib* x = XlibFor(Window, display, window);
  ::Window focus = None;
  int revert = 0;
  // Not asked on another system: there every loss is taken for a switch away.
  if (!x) return true;
  if (!x->getInputFocus(display, &focus, &revert) || focus == None || focus == PointerRoot) return false;
  const ::Window root = x->defaultRootWindow(display);
  const Atom managed = x->internAtom(display, "WM_STATE", True);
  if (managed == None) return false;
  // The focus may be on a window another client destroys meanwhile: asking about it then fails,
  // which tells no more than that it is gone.
  const PassingErrorWatch focusMayGo(
      *x, ErrorWatch{display, [](const XErrorEvent& error) { return error.error_code == BadWindow; }});
  // A program's window is one the manager keeps a state of (WM_STATE), or lies within one; the
  // desktop and the manager's own windows (its frames, the window it gives the focus to when it
  // focuses nothing) are none.
  bool another = false;
  for (::Window at = focus; at != 0 && at != root && at != window; at = ParentOf(*x, display, at)) {
    if (HasProperty(*x, display, at, managed)) {
      another = true;
      break;
    }
  }
  return another;
}

bool X11MapWindow(SDL_Window* Window) {
  Display* display = nullptr;
  ::Window window = 0;
  const Xlib* x = XlibFor(Window, display, window);
  if (!x) return false;
  x->mapRaised(display, window);
  x->flush(display);
  return true;
}

bool X11WindowMapped(SDL_Window* Window) {
  Display* display = nullptr;
  ::Window window = 0;
  const Xlib* x = XlibFor(Window, display, window);
  XWindowAttributes attributes{};
  // Asking reads the server's events into the connection's queue, where SDL finds them: none is
  // taken away. A window mapped inside a parent not yet shown counts, as it does for SDL.
  return !x || !x->getWindowAttributes(display, window, &attributes) || attributes.map_state != IsUnmapped;
}

namespace {

// The XInput extension's major opcode on the connection, or -1. SDL reads the pointer's motion
// through XInput 2 where the server has it. Asked of the server once for each connection.
int XInputOpcode(Display* display) {
  static Display* asked = nullptr;
  static int opcode = -1;
  if (display == asked) return opcode;
  const Xlib* x = LoadedXlib();
  if (!x) return -1;
  int event = 0, error = 0;
  if (!x->queryExtension(display, "XInputExtension", &opcode, &event, &error)) opcode = -1;
  asked = display;
  return opcode;
}

// The window a core pointer event is on and where the pointer stood on the screen.
template <typename PointerEvent>
bool OnScreen(const PointerEvent& event, ::Window& on, double& x, double& y) {
  on = event.window;
  x = event.x_root;
  y = event.y_root;
  return true;
}

// The window the pointer's event is on and where the pointer stood on the screen; false for an
// event of another kind.
bool PointerEvent(Display* display, const XEvent& event, ::Window& on, double& x, double& y) {
  switch (event.type) {
    case MotionNotify:
      return OnScreen(event.xmotion, on, x, y);
    case EnterNotify:
    case LeaveNotify:
      return OnScreen(event.xcrossing, on, x, y);
    case ButtonPress:
    case ButtonRelease:
      return OnScreen(event.xbutton, on, x, y);
    case GenericEvent: {
      // Its data is there while SDL hands the event over.
      const XGenericEventCookie& cookie = event.xcookie;
      if (cookie.evtype != XI_Motion || !cookie.data || cookie.extension != XInputOpcode(display))
        return false;
      const auto* motion = static_cast<const XIDeviceEvent*>(cookie.data);
      on = motion->event;
      x = motion->root_x;
      y = motion->root_y;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

bool X11PointerOnScreen(SDL_Window* Window, const SDL_Event& Event, int& X, int& Y) {
  const XEvent* event = X11EventOf(Event);
  Display* display = nullptr;
  ::Window window = 0, on = 0;
  double x = 0, y = 0;
  if (!event || !X11WindowOf(Window, display, window) || !PointerEvent(display, *event, on, x, y) ||
      on != window)
    return false;
  X = int(std::lround(x));
  Y = int(std::lround(y));
  return true;
}

// ---- frames through shared memory ----

// An image whose pixels live in memory shared with the server.
struct X11SharedFrames::Segment {
  XShmSegmentInfo info{};
  XImage* image = nullptr;
  uint32_t width = 0, height = 0;
  bool lent = false;      // its pixels are out as a Pixels32
  bool attached = false;  // the server has it (every segment but one being made or freed)
};

// What lent memory outlives the frames object with: the segments and the connection.
struct X11SharedFrames::Pool {
  const Xlib* x = nullptr;
  Display* display = nullptr;  // a connection of our own to the window's server
  Window window = 0;
  Visual* visual = nullptr;
  unsigned depth = 0;
  // Where the window's pixels are not the frames' xRGB of 8 bits a channel (a depth of 30 bits),
  // each channel's byte as the window's pixel holds it: red's 256, then green's and blue's. Empty
  // where the frames go as they are.
  std::vector<uint32_t> channels;
  GC gc = nullptr;
  // Frames are put on the putting thread while memory is lent on the drawing one. Taken in this
  // order when both are.
  std::mutex segmentsMutex;  // guards the segments' list and their marks, and closed
  std::mutex displayMutex;   // one call on the connection at a time
  std::list<Segment> segments;
  bool closed = false;            // the frames object went: a segment given back goes
  std::atomic<bool> lost{false};  // the connection broke: nothing is asked of the server
  // The server sent an error: while attaching, its refusal; else the window is no more (another
  // client destroyed it, or the server with the connection that made it), and no frame is put.
  std::atomic<bool> attaching{false}, refused{false}, windowGone{false};
  std::shared_ptr<WindowLoss> loss;  // told when the window goes
  ErrorWatchId watch = 0;            // takes the errors of the connection

  ~Pool() {
    if (display && !lost) x->closeDisplay(display);
    // Errors still on their way were read by the close.
    if (watch) DropErrorWatch(watch);
  }

  // Every error on the connection is ours: Xlib's default handler would end the process on the
  // putting thread.
  bool TakeError() {
    if (attaching) {
      refused = true;
    } else if (!windowGone.exchange(true) && loss) {
      loss->Lose();
    }
    return true;
  }

  // A new image of that size that the server has attached, or nullptr.
  Segment* Make(uint32_t width, uint32_t height) {
    // Made where it stays: the image points at its segment's description.
    Segment& s = segments.emplace_back();
    s.width = width;
    s.height = height;
    s.image = x->shmCreateImage(display, visual, depth, ZPixmap, nullptr, &s.info, width, height);
    if (!s.image) {
      segments.pop_back();
      return nullptr;
    }
    const bool fits =
        s.image->bits_per_pixel == 32 && s.image->bytes_per_line == int(width * 4) &&
        s.image->byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
    s.info.shmid = fits ? shmget(IPC_PRIVATE, size_t(width) * height * 4, IPC_CREAT | 0600) : -1;
    void* memory = s.info.shmid >= 0 ? shmat(s.info.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
    if (memory == reinterpret_cast<void*>(-1)) {
      if (s.info.shmid >= 0) shmctl(s.info.shmid, IPC_RMID, nullptr);
      s.image->f.destroy_image(s.image);
      segments.pop_back();
      return nullptr;
    }
    s.info.shmaddr = s.image->data = static_cast<char*>(memory);
    s.info.readOnly = True;  // the server only reads frames
    {
      // A server on another machine, or one that may not reach this process's memory, refuses it.
      std::lock_guard<std::mutex> calls(displayMutex);
      refused = false;
      attaching = true;
      s.attached = !lost && x->shmAttach(display, &s.info) && x->sync(display, False) && !refused;
      attaching = false;
    }
    // The memory goes once both sides let it go.
    shmctl(s.info.shmid, IPC_RMID, nullptr);
    if (!s.attached) {
      Erase(&s);
      return nullptr;
    }
    return &s;
  }

  void Free(Segment& s) {
    if (s.attached && !lost) {
      std::lock_guard<std::mutex> calls(displayMutex);
      x->shmDetach(display, &s.info);
    }
    s.attached = false;
    shmdt(s.info.shmaddr);
    s.image->data = nullptr;
    s.image->f.destroy_image(s.image);
    s.image = nullptr;
  }

  void Erase(Segment* s) {
    Free(*s);
    segments.remove_if([s](const Segment& each) { return &each == s; });
  }

  Segment* Find(const uint32_t* pixels) {
    for (Segment& s : segments)
      if (reinterpret_cast<const uint32_t*>(s.info.shmaddr) == pixels) return &s;
    return nullptr;
  }
};

namespace {

// The putting connection broke (its server went away): the pool asks nothing more of it, and the
// program learns of it as of the window's own connection.
void PoolConnectionLost(Display*, void* pool) {
  static_cast<std::atomic<bool>*>(pool)->store(true);
  if (onLost) onLost();
}

// The table of Pool::channels for a visual of colour in fields whose masks are each one run of
// bits; false for any other visual. A byte goes to its channel's precision, rounded. (SDL gives
// its windows a direct-colour visual where the server has one, its colour map a straight ramp.)
bool ChannelsOf(const Visual& v, std::vector<uint32_t>& channels) {
  if (v.c_class != TrueColor && v.c_class != DirectColor) return false;
  channels.clear();
  for (const unsigned long mask : {v.red_mask, v.green_mask, v.blue_mask}) {
    if (mask == 0 || mask > 0xFFFFFFFFul) return false;
    const int shift = std::countr_zero(mask);
    const unsigned long top = mask >> shift;
    if ((top & (top + 1)) != 0) return false;
    for (unsigned long c = 0; c < 256; ++c) channels.push_back(uint32_t((c * top + 127) / 255) << shift);
  }
  return true;
}

}  // namespace

std::unique_ptr<X11SharedFrames> X11SharedFrames::Create(SDL_Window* Window,
                                                         std::chrono::steady_clock::duration Refresh,
                                                         std::shared_ptr<WindowLoss> Loss,
                                                         bool* NoSharedMemory) {
  bool unused = false;
  bool& noSharedMemory = NoSharedMemory ? *NoSharedMemory : unused;
  noSharedMemory = false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!Window || !SDL_GetWindowWMInfo(Window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  const Xlib* x = LoadedXlib();
  if (!x || !x->sharedMemory) return nullptr;
  auto pool = std::make_shared<Pool>();
  pool->x = x;
  // Frames are put on a connection of their own, so that waiting for the server to read one never
  // holds up SDL's connection, nor SDL's calls the putting.
  pool->display = x->openDisplay(x->displayString(info.info.x11.display));
  if (!pool->display) return nullptr;
  if (x->setExitHandler) x->setExitHandler(pool->display, PoolConnectionLost, &pool->lost);
  pool->loss = std::move(Loss);
  pool->watch = SetErrorWatch(
      *x, ErrorWatch{pool->display, [raw = pool.get()](const XErrorEvent&) { return raw->TakeError(); }});
  pool->window = info.info.x11.window;
  noSharedMemory = !x->shmQueryExtension(pool->display);
  if (noSharedMemory) return nullptr;
  XWindowAttributes attributes{};
  if (!x->getWindowAttributes(pool->display, pool->window, &attributes) || !attributes.visual) return nullptr;
  // The frame's pixels go as they are where the window's are 0xRRGGBB in 32 bits, the top byte not
  // shown; into other true-colour pixels of 32 bits they are converted on their way (then no
  // memory is lent to draw them in).
  const Visual* v = attributes.visual;
  if ((attributes.depth != 24 || v->red_mask != 0xFF0000 || v->green_mask != 0xFF00 ||
       v->blue_mask != 0xFF) &&
      !ChannelsOf(*v, pool->channels))
    return nullptr;
  pool->visual = attributes.visual;
  pool->depth = unsigned(attributes.depth);
  // One small image tells whether the server takes our memory at all.
  Segment* probe = pool->Make(1, 1);
  noSharedMemory = !probe && pool->refused;
  if (!probe) return nullptr;
  pool->Erase(probe);
  XGCValues values{};
  values.graphics_exposures = False;
  pool->gc = x->createGC(pool->display, pool->window, GCGraphicsExposures, &values);
  if (!pool->gc) return nullptr;
  std::unique_ptr<X11SharedFrames> frames(new X11SharedFrames());
  frames->pool_ = std::move(pool);
  frames->refresh_ = Refresh;
  frames->putter_ = std::thread([raw = frames.get()] { raw->PutFrames(); });
  return frames;
}

X11SharedFrames::~X11SharedFrames() {
  Pool& p = *pool_;
  Settle();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  putter_.join();
  waiting_ = SharedFrame{};
  std::lock_guard<std::mutex> segments(p.segmentsMutex);
  // A segment still lent is still drawn into: it goes when given back, the connection with the last.
  for (auto it = p.segments.begin(); it != p.segments.end();) {
    if (it->lent) {
      ++it;
    } else {
      p.Free(*it);
      it = p.segments.erase(it);
    }
  }
  if (!p.lost) {
    std::lock_guard<std::mutex> calls(p.displayMutex);
    p.x->freeGC(p.display, p.gc);
    p.x->flush(p.display);
  }
  p.closed = true;
}

void X11SharedFrames::Abandon() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pool_->lost = true;
  }
  changed_.notify_all();
}

std::shared_ptr<Pixels32> X11SharedFrames::Lend(uint32_t Width, uint32_t Height) {
  // Frames for pixels of another kind are converted into the images, never drawn there.
  return pool_->channels.empty() ? LendImage(Width, Height) : nullptr;
}

std::shared_ptr<Pixels32> X11SharedFrames::LendImage(uint32_t Width, uint32_t Height) {
  Pool& p = *pool_;
  if (p.lost || Width == 0 || Height == 0) return nullptr;
  std::lock_guard<std::mutex> segments(p.segmentsMutex);
  // Images of another size are of no more use (the window changed size), unless still lent.
  Segment* free = nullptr;
  size_t count = 0;
  for (auto it = p.segments.begin(); it != p.segments.end();) {
    Segment* s = &*it++;
    if (!s->lent && (s->width != Width || s->height != Height)) {
      p.Erase(s);
      continue;
    }
    ++count;
    if (!s->lent && !free) free = s;
  }
  // A frame drawn, one waiting, one read by the server and one spare are all a window needs.
  if (!free && count < 4) free = p.Make(Width, Height);
  if (!free) return nullptr;
  free->lent = true;
  std::shared_ptr<Pool> keep = pool_;
  return std::make_shared<Pixels32>(reinterpret_cast<uint32_t*>(free->info.shmaddr), size_t(Width) * Height,
                                    [keep, free] {
                                      std::lock_guard<std::mutex> segments(keep->segmentsMutex);
                                      free->lent = false;
                                      if (keep->closed) keep->Erase(free);
                                    });
}

void X11SharedFrames::Settle() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return pool_->lost || pool_->windowGone || (!waiting_.Data() && !putting_); });
}

void X11SharedFrames::Hand(SharedFrame Frame) {
  bool wanted = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    wanted = wanted_;
    std::swap(waiting_, Frame);
  }
  // Only a putting thread that waits for a frame is woken; else it takes whichever frame waits when
  // its turn comes: frames drawn many times a refresh do not wake it each time.
  if (wanted) changed_.notify_all();
  // The frame replaced goes here, outside the lock: its memory is given back.
}

bool X11SharedFrames::Withdraw(const Pixels32& Pixels) {
  SharedFrame withdrawn;  // let go of outside the lock
  std::lock_guard<std::mutex> lock(mutex_);
  if (!waiting_.Data() || waiting_.Data() != Pixels.data()) return false;
  std::swap(withdrawn, waiting_);
  return true;
}

bool X11SharedFrames::WaitForSlot() {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, refresh_, [this] {
    return pool_->lost || pool_->windowGone || stopping_ || (wanted_ && !waiting_.Data());
  });
}

void X11SharedFrames::PutFrames() {
  RefreshBeat beat(refresh_);
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // One frame a refresh: the display would not show a second. Then the frame that waits, or the
    // next handed over (a drawer waiting for its slot draws it now): frames drawn meanwhile took
    // each other's place, or were withdrawn to be drawn over.
    if (changed_.wait_until(lock, beat.Due(), [this] { return stopping_; })) return;
    wanted_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return stopping_ || waiting_.Data(); });
    wanted_ = false;
    if (stopping_) return;
    // On the display's beat, however long the frame took to come within its refresh and to put.
    beat.Shown(RefreshBeat::Clock::now());
    SharedFrame frame;
    std::swap(frame, waiting_);
    putting_ = true;
    lock.unlock();
    if (Put(frame)) ++shown_;
    frame = SharedFrame{};
    lock.lock();
    putting_ = false;
    changed_.notify_all();
  }
}

bool X11SharedFrames::Put(const SharedFrame& Frame) {
  Pool& p = *pool_;
  Segment* image = nullptr;
  {
    // Held by the frame, the segment stays while it is put.
    std::lock_guard<std::mutex> segments(p.segmentsMutex);
    image = p.Find(Frame.Data());
    if (!image) return false;
  }
  std::lock_guard<std::mutex> calls(p.displayMutex);
  if (p.lost || p.windowGone) return false;
  if (!p.x->shmPutImage(p.display, p.window, p.gc, image->image, 0, 0, 0, 0, image->width, image->height,
                        False))
    return false;
  // The frame's memory is held until the server has read it; an error it sends back (the window
  // is no more) is taken by the pool as it reads it.
  p.x->sync(p.display, False);
  return !p.windowGone;
}

bool X11SharedFrames::Show(const SharedFrame& Frame) {
  Pool& p = *pool_;
  if (p.lost || p.windowGone || !Frame.Data() || Frame.width == 0 || Frame.height == 0) return false;
  bool ours = false;
  {
    std::lock_guard<std::mutex> segments(p.segmentsMutex);
    const Segment* s = p.Find(Frame.Data());
    ours = s && s->width == Frame.width && s->height == Frame.height;
  }
  if (!ours) return Show(Frame.Data(), int32_t(Frame.width), int32_t(Frame.height), int32_t(Frame.width * 4));
  Hand(Frame);
  return true;
}

bool X11SharedFrames::Show(const uint32_t* Argb, int32_t Width, int32_t Height, int32_t Pitch) {
  if (pool_->lost || pool_->windowGone || !Argb || Width <= 0 || Height <= 0) return false;
  // Our own image of that size, lent to the frame until it is put or replaced.
  std::shared_ptr<Pixels32> own = LendImage(uint32_t(Width), uint32_t(Height));
  if (!own) return false;
  const auto* from = reinterpret_cast<const uint8_t*>(Argb);
  const std::vector<uint32_t>& c = pool_->channels;
  for (int32_t y = 0; y < Height; ++y, from += Pitch) {
    uint32_t* to = own->data() + size_t(y) * size_t(Width);
    if (c.empty()) {
      std::memcpy(to, from, size_t(Width) * 4);
      continue;
    }
    const auto* row = reinterpret_cast<const uint32_t*>(from);
    for (int32_t x = 0; x < Width; ++x)
      to[x] = c[(row[x] >> 16) & 0xFF] | c[256 + ((row[x] >> 8) & 0xFF)] | c[512 + (row[x] & 0xFF)];
  }
  ++copied_;
  Hand(SharedFrame{std::move(own), uint32_t(Width), uint32_t(Height)});
  return true;
}

namespace {

// The colour SDL writes as that pixel (0xRRGGBB).
SDL_MessageBoxColor FromSdlPixel(unsigned long Pixel) {
  return SDL_MessageBoxColor{Uint8(Pixel >> 16), Uint8(Pixel >> 8), Uint8(Pixel)};
}

// The pixel of a true-colour visual (its channels' tables as ChannelsOf makes them) for the colour,
// each field held to the bits below 24 that SDL writes.
unsigned long TrueColourPixel(const Visual& V, const std::vector<uint32_t>& Channels,
                              const SDL_MessageBoxColor& Colour) {
  const unsigned long masks[] = {V.red_mask, V.green_mask, V.blue_mask};
  const Uint8 values[] = {Colour.r, Colour.g, Colour.b};
  unsigned long pixel = 0;
  for (size_t c = 0; c < 3; ++c) {
    // A field's bits below 24 are its lowest ones, all set in the largest value SDL can write.
    const unsigned long reached = masks[c] & 0xFFFFFFul;
    pixel |= std::min<unsigned long>(Channels[c * 256 + values[c]], reached);
  }
  return pixel;
}

}  // namespace

X11BoxColours::X11BoxColours(const SDL_MessageBoxColorScheme& Wanted) : scheme_(Wanted) {
  const Xlib* x = LoadedXlib();
  if (!x) return;
  // SDL's box opens the default display too.
  Display* display = x->openDisplay(nullptr);
  display_ = display;
  if (!display) return;
  const int screen = DefaultScreen(display);
  const Visual& visual = *DefaultVisual(display, screen);
  colormap_ = DefaultColormap(display, screen);
  std::vector<uint32_t> channels;
  const bool trueColour = visual.c_class == TrueColor && ChannelsOf(visual, channels);
  for (SDL_MessageBoxColor& colour : scheme_.colors) {
    if (trueColour) {
      colour = FromSdlPixel(TrueColourPixel(visual, channels, colour));
      continue;
    }
    XColor asked{};
    asked.red = uint16_t(colour.r * 257);
    asked.green = uint16_t(colour.g * 257);
    asked.blue = uint16_t(colour.b * 257);
    asked.flags = DoRed | DoGreen | DoBlue;
    if (!x->allocColor(display, colormap_, &asked)) continue;
    cells_.push_back(asked.pixel);
    if (asked.pixel <= 0xFFFFFFul) colour = FromSdlPixel(asked.pixel);
  }
}

X11BoxColours::~X11BoxColours() {
  auto* display = static_cast<Display*>(display_);
  if (!display) return;
  // Made only once Xlib's table was had.
  const Xlib& x = *LoadedXlib();
  if (!cells_.empty()) x.freeColors(display, colormap_, cells_.data(), int(cells_.size()), 0);
  x.closeDisplay(display);
}

void CoverDisplayWithoutWindowManager(SDL_Window* Window) {
  Display* display = nullptr;
  ::Window window = 0;
  const Xlib* x = XlibFor(Window, display, window);
  SDL_Rect bounds;
  if (!x || SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(Window)), &bounds) != 0) return;
  // A window manager that follows the desktop conventions names its own window on the root.
  const Atom check = x->internAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* value = nullptr;
  const bool managed = check != None &&
                       x->getWindowProperty(display, x->defaultRootWindow(display), check, 0, 1, False,
                                            XA_WINDOW, &type, &format, &items, &after, &value) == Success &&
                       type == XA_WINDOW && items == 1;
  if (value) x->xFree(value);
  if (managed) return;
  x->moveResizeWindow(display, window, bounds.x, bounds.y, unsigned(bounds.w), unsigned(bounds.h));
  x->flush(display);
}

}  // namespace platform

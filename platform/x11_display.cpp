#include "platform/x11_display.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstring>
#include <list>
#include <type_traits>

#include <algorithm>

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

}  // namespace

void WatchX11Connection(SDL_Window* Window, void (*OnLost)()) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!Window || !SDL_GetWindowWMInfo(Window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // SDL loads Xlib for itself: the handler is set through the copy it uses. Xlib before 1.7 has no
  // such handler, and keeps its own way.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib) return;
  using SetExitHandler = void (*)(Display*, void (*)(Display*, void*), void*);
  auto setExitHandler = reinterpret_cast<SetExitHandler>(dlsym(xlib, "XSetIOErrorExitHandler"));
  using SetHandler = int (*(*)(int (*)(Display*)))(Display*);
  auto setHandler = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler"));
  if (setExitHandler && setHandler) {
    onLost = OnLost;
    setHandler(AnyConnectionLost);
    setExitHandler(info.info.x11.display, ConnectionLost, nullptr);
  }
  dlclose(xlib);
}

// ---- frames through shared memory ----

namespace {

// Xlib and its shared-memory extension, taken from the copies SDL loaded (they stay loaded while
// the pool holds them).
struct XlibCalls {
  void* x11 = nullptr;
  void* xext = nullptr;
  Bool (*shmQueryExtension)(Display*) = nullptr;
  XImage* (*shmCreateImage)(Display*, Visual*, unsigned, int, char*, XShmSegmentInfo*, unsigned,
                            unsigned) = nullptr;
  Bool (*shmAttach)(Display*, XShmSegmentInfo*) = nullptr;
  Bool (*shmDetach)(Display*, XShmSegmentInfo*) = nullptr;
  Bool (*shmPutImage)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned,
                      Bool) = nullptr;
  GC (*createGC)(Display*, Drawable, unsigned long, XGCValues*) = nullptr;
  int (*freeGC)(Display*, GC) = nullptr;
  int (*flush)(Display*) = nullptr;
  int (*sync)(Display*, Bool) = nullptr;
  int (*eventsQueued)(Display*, int) = nullptr;
  unsigned long (*nextRequest)(Display*) = nullptr;
  unsigned long (*lastRequestRead)(Display*) = nullptr;
  Status (*getWindowAttributes)(Display*, Window, XWindowAttributes*) = nullptr;
  XErrorHandler (*setErrorHandler)(XErrorHandler) = nullptr;

  bool Load() {
    x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    xext = dlopen("libXext.so.6", RTLD_NOW);
    if (!x11 || !xext) return false;
    auto get = [](void* library, auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
      return function != nullptr;
    };
    return get(xext, shmQueryExtension, "XShmQueryExtension") &&
           get(xext, shmCreateImage, "XShmCreateImage") && get(xext, shmAttach, "XShmAttach") &&
           get(xext, shmDetach, "XShmDetach") && get(xext, shmPutImage, "XShmPutImage") &&
           get(x11, createGC, "XCreateGC") && get(x11, freeGC, "XFreeGC") && get(x11, flush, "XFlush") &&
           get(x11, sync, "XSync") && get(x11, eventsQueued, "XEventsQueued") &&
           get(x11, nextRequest, "XNextRequest") && get(x11, lastRequestRead, "XLastKnownRequestProcessed") &&
           get(x11, getWindowAttributes, "XGetWindowAttributes") &&
           get(x11, setErrorHandler, "XSetErrorHandler");
  }
  ~XlibCalls() {
    if (xext) dlclose(xext);
    if (x11) dlclose(x11);
  }
};

// Set while a server's refusal to attach memory is awaited.
bool attachRefused = false;
int RefuseAttach(Display*, XErrorEvent*) {
  attachRefused = true;
  return 0;
}

}  // namespace

// An image whose pixels live in memory shared with the server.
struct X11SharedFrames::Segment {
  XShmSegmentInfo info{};
  XImage* image = nullptr;
  uint32_t width = 0, height = 0;
  bool lent = false;      // its pixels are out as a Pixels32
  bool attached = false;  // the server has it
};

// What lent memory outlives the frames object with: the segments and the libraries they need.
struct X11SharedFrames::Pool {
  XlibCalls x;
  Display* display = nullptr;
  Window window = 0;
  Visual* visual = nullptr;
  unsigned depth = 0;
  GC gc = nullptr;
  std::list<Segment> segments;
  bool closed = false;  // the frames object went: a segment given back goes
  bool lost = false;    // the connection broke: nothing is asked of the server

  // A new image of that size that the server has attached, or nullptr.
  Segment* Make(uint32_t width, uint32_t height) {
    // Made where it stays: the image points at its segment's description.
    Segment& s = segments.emplace_back();
    s.width = width;
    s.height = height;
    s.image = x.shmCreateImage(display, visual, depth, ZPixmap, nullptr, &s.info, width, height);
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
    // A server on another machine, or one that may not reach this process's memory, refuses it.
    attachRefused = false;
    XErrorHandler previous = x.setErrorHandler(RefuseAttach);
    s.attached = x.shmAttach(display, &s.info) && x.sync(display, False) && !attachRefused;
    x.setErrorHandler(previous);
    // The memory goes once both sides let it go.
    shmctl(s.info.shmid, IPC_RMID, nullptr);
    if (!s.attached) {
      Erase(&s);
      return nullptr;
    }
    return &s;
  }

  void Free(Segment& s) {
    if (s.attached && !lost) x.shmDetach(display, &s.info);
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

std::unique_ptr<X11SharedFrames> X11SharedFrames::Create(SDL_Window* Window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!Window || !SDL_GetWindowWMInfo(Window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  auto pool = std::make_shared<Pool>();
  if (!pool->x.Load()) return nullptr;
  pool->display = info.info.x11.display;
  pool->window = info.info.x11.window;
  if (!pool->x.shmQueryExtension(pool->display)) return nullptr;
  XWindowAttributes attributes{};
  if (!pool->x.getWindowAttributes(pool->display, pool->window, &attributes) || !attributes.visual)
    return nullptr;
  // The frame's pixels go as they are: 0xRRGGBB in 32 bits, the top byte not shown.
  const Visual* v = attributes.visual;
  if (attributes.depth != 24 || v->red_mask != 0xFF0000 || v->green_mask != 0xFF00 || v->blue_mask != 0xFF)
    return nullptr;
  pool->visual = attributes.visual;
  pool->depth = unsigned(attributes.depth);
  // One small image tells whether the server takes our memory at all.
  Segment* probe = pool->Make(1, 1);
  if (!probe) return nullptr;
  pool->Erase(probe);
  XGCValues values{};
  values.graphics_exposures = False;
  pool->gc = pool->x.createGC(pool->display, pool->window, GCGraphicsExposures, &values);
  if (!pool->gc) return nullptr;
  std::unique_ptr<X11SharedFrames> frames(new X11SharedFrames());
  frames->pool_ = std::move(pool);
  return frames;
}

X11SharedFrames::~X11SharedFrames() {
  Pool& p = *pool_;
  if (!p.lost) Settle();
  held_ = SharedFrame{};
  for (auto it = p.segments.begin(); it != p.segments.end();) {
    if (it->lent) {
      // Its memory is still drawn into: it goes when given back.
      if (!p.lost) p.x.shmDetach(p.display, &it->info);
      it->attached = false;
      ++it;
    } else {
      p.Free(*it);
      it = p.segments.erase(it);
    }
  }
  if (!p.lost) {
    p.x.freeGC(p.display, p.gc);
    p.x.flush(p.display);
  }
  p.closed = true;
}

void X11SharedFrames::Abandon() { pool_->lost = true; }

std::shared_ptr<Pixels32> X11SharedFrames::Lend(uint32_t Width, uint32_t Height) {
  Pool& p = *pool_;
  if (p.lost || Width == 0 || Height == 0) return nullptr;
  // Images of another size are of no more use (the window changed size), unless still lent.
  Segment* free = nullptr;
  size_t count = 0;
  for (auto it = p.segments.begin(); it != p.segments.end();) {
    Segment* s = &*it++;
    const bool busy = s->lent || s == copyInFlight_;
    if (!busy && (s->width != Width || s->height != Height)) {
      p.Erase(s);
      continue;
    }
    ++count;
    if (!busy && !free) free = s;
  }
  // A frame drawn, one shown, one read by the server and one spare are all a window needs.
  if (!free && count < 4) free = p.Make(Width, Height);
  if (!free) return nullptr;
  free->lent = true;
  std::shared_ptr<Pool> keep = pool_;
  return std::make_shared<Pixels32>(reinterpret_cast<uint32_t*>(free->info.shmaddr), size_t(Width) * Height,
                                    [keep, free] {
                                      free->lent = false;
                                      if (keep->closed) keep->Erase(free);
                                    });
}

void X11SharedFrames::Retire() {
  if (putRequest_ == 0) return;
  Pool& p = *pool_;
  if (!p.lost) {
    // The server answers a put with an event: whatever has been read since tells how far it got.
    p.x.eventsQueued(p.display, QueuedAfterReading);
    if (p.x.lastRequestRead(p.display) < putRequest_) p.x.sync(p.display, False);
  }
  putRequest_ = 0;
  copyInFlight_ = nullptr;
  held_ = SharedFrame{};
}

void X11SharedFrames::Settle() { Retire(); }

bool X11SharedFrames::Put(Segment& Image) {
  Pool& p = *pool_;
  const unsigned long request = p.x.nextRequest(p.display);
  if (!p.x.shmPutImage(p.display, p.window, p.gc, Image.image, 0, 0, 0, 0, Image.width, Image.height, True))
    return false;
  p.x.flush(p.display);
  putRequest_ = request;
  ++shown_;
  return true;
}

bool X11SharedFrames::Show(const SharedFrame& Frame) {
  Pool& p = *pool_;
  if (p.lost || !Frame.Data() || Frame.width == 0 || Frame.height == 0) return false;
  Segment* s = p.Find(Frame.Data());
  if (!s || !s->attached || s->width != Frame.width || s->height != Frame.height)
    return Show(Frame.Data(), int32_t(Frame.width), int32_t(Frame.height), int32_t(Frame.width * 4));
  Retire();
  if (!Put(*s)) return false;
  held_ = Frame;
  return true;
}

bool X11SharedFrames::Show(const uint32_t* Argb, int32_t Width, int32_t Height, int32_t Pitch) {
  Pool& p = *pool_;
  if (p.lost || !Argb || Width <= 0 || Height <= 0) return false;
  Retire();
  // Our own image of that size (lent for a moment, so that no one else takes it).
  std::shared_ptr<Pixels32> own = Lend(uint32_t(Width), uint32_t(Height));
  if (!own) return false;
  Segment* s = p.Find(own->data());
  const auto* from = reinterpret_cast<const uint8_t*>(Argb);
  for (int32_t y = 0; y < Height; ++y, from += Pitch)
    std::memcpy(own->data() + size_t(y) * size_t(Width), from, size_t(Width) * 4);
  own.reset();
  if (!Put(*s)) return false;
  copyInFlight_ = s;
  ++copied_;
  return true;
}

void CoverDisplayWithoutWindowManager(SDL_Window* Window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!Window || !SDL_GetWindowWMInfo(Window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(Window)), &bounds) != 0) return;
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib) return;
  auto internAtom = reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(dlsym(xlib, "XInternAtom"));
  auto rootOf = reinterpret_cast<::Window (*)(Display*)>(dlsym(xlib, "XDefaultRootWindow"));
  auto getProperty =
      reinterpret_cast<int (*)(Display*, ::Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                               unsigned long*, unsigned char**)>(dlsym(xlib, "XGetWindowProperty"));
  auto xFree = reinterpret_cast<int (*)(void*)>(dlsym(xlib, "XFree"));
  auto moveResize = reinterpret_cast<int (*)(Display*, ::Window, int, int, unsigned, unsigned)>(
      dlsym(xlib, "XMoveResizeWindow"));
  auto flush = reinterpret_cast<int (*)(Display*)>(dlsym(xlib, "XFlush"));
  if (internAtom && rootOf && getProperty && xFree && moveResize && flush) {
    Display* display = info.info.x11.display;
    // A window manager that follows the desktop conventions names its own window on the root.
    const Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    const bool managed = check != None &&
                         getProperty(display, rootOf(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                                     &items, &after, &value) == Success &&
                         type == XA_WINDOW && items == 1;
    if (value) xFree(value);
    if (!managed) {
      moveResize(display, info.info.x11.window, bounds.x, bounds.y, unsigned(bounds.w), unsigned(bounds.h));
      flush(display);
    }
  }
  dlclose(xlib);
}

}  // namespace platform

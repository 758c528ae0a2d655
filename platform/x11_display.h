#pragma once
// What the SDL window needs of X11 itself: to learn that the connection to the X server broke.
#include <SDL.h>

namespace platform {

// From now on a broken connection to the X server of the window (the server went away) calls
// OnLost and lets the program go on, where Xlib would end the process. Nothing for a window on
// another system.
void WatchX11Connection(SDL_Window* Window, void (*OnLost)());

}  // namespace platform

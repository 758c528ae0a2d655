#pragma once
// The library's start-up and shutdown. The program calls StartUp once before it uses anything of
// the library and ShutDown once at its end; nothing in the library sets itself up on its own.

namespace phxLibrary {

// In order: the library's link to the engine bound to the engine's own (every texture, drawing
// call and engine font of the library goes through it); the maths module's sine and cosine tables;
// the geometry module's epsilon, bounds and tables; the pixel routines and the empty graphic format
// registry; the device-texture list and the empty provider list; the control factory with the
// GUI's 18 standard control classes.
void StartUp();
// In the opposite order: the control factory, the device lists, the format registry, the
// geometry tables.
void ShutDown();

}  // namespace phxLibrary

#pragma once
// The library's start-up and shutdown. The program calls StartUp once before it uses anything of
// the library and ShutDown once at its end; nothing in the library sets itself up on its own.

namespace phxLibrary {

// In order: the maths module's sine and cosine tables; the geometry module's epsilon, bounds and
// tables; the pixel routines and the empty graphic format registry; the device-texture list and
// the empty provider list; the control factory with the GUI's 18 standard control classes; the
// skins' and the GUI's drawing bound to the engine.
void StartUp();
// In the opposite order: the control factory, the device lists, the format registry, the
// geometry tables.
void ShutDown();

}  // namespace phxLibrary

#pragma once
// Shared libraries loaded by name at run time (the decoders and sound output are optional: the
// program runs without them and says so in its log).
#include <string>

namespace platform {

using LibraryHandle = void*;

// Loads the library by its file name (searched the system's usual way); nullptr when it cannot.
LibraryHandle LibraryLoad(const std::string& name);
// The address of a symbol of a loaded library; nullptr when it has none.
void* LibrarySymbol(LibraryHandle library, const char* name);
// Releases a library; nullptr is ignored.
void LibraryFree(LibraryHandle library);
// The system's text for the last failed load or look-up ("" when none).
std::string LibraryLastError();

}  // namespace platform

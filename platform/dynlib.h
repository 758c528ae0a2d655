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

// A setting a library reads from the environment: set to `value` unless the environment has it
// already (the user's choice wins). True when it was set here, so that the caller can take it back
// with LibrarySettingClear once it releases the library.
bool LibrarySettingDefault(const char* name, const char* value);
void LibrarySettingClear(const char* name);

}  // namespace platform

#pragma once
// Filling a table of entry points from a library loaded by name. Entry points are taken without
// testing each one: only the load of the library itself is tested.
#include "platform/dynlib.h"

namespace zgl {

template <class TEntry>
void lib_Take(platform::LibraryHandle Library, TEntry& Entry, const char* Name) {
  Entry = reinterpret_cast<TEntry>(platform::LibrarySymbol(Library, Name));
}

}  // namespace zgl

/*
 * Wraps dlopen, dlsym and dlclose, copying dlerror's text into a per-thread string whenever a load
 * or look-up fails, so LibraryLastError reports that thread's latest failure.
 */
#include "platform/dynlib.h"

#include <dlfcn.h>

#include <cstdlib>

namespace platform {

namespace {
thread_local std::string lastError;

void KeepError() {
  const char* text = dlerror();
  lastError = text ? text : "";
}
}  // namespace

LibraryHandle LibraryLoad(const std::string& name) {
  LibraryHandle library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) KeepError();
  return library;
}

void* LibrarySymbol(LibraryHandle library, const char* name) {
  if (!library) return nullptr;
  // Clears any pending dlerror text so that a failed look-up below records its own message rather
  // than an older one.
  dlerror();
  void* address = dlsym(library, name);
  if (!address) KeepError();
  return address;
}

void LibraryFree(LibraryHandle library) {
  if (library) dlclose(library);
}

std::string LibraryLastError() { return lastError; }

bool LibrarySettingDefault(const char* name, const char* value) {
  return !std::getenv(name) && setenv(name, value, 0) == 0;
}

void LibrarySettingClear(const char* name) { unsetenv(name); }

}  // namespace platform

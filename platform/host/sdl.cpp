/*
 * Fills a table of function pointers from the shared library by name, so callers reach SDL only
 * through it.
 */
#include "platform/host/sdl.h"

#include <dlfcn.h>

namespace pc98 {
namespace {

SdlFunctions* Load() {
  void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!lib) return nullptr;
  static SdlFunctions functions;
  bool complete = true;
// One missing name leaves complete false for good, though the remaining names are still looked up.
#define PC98_SDL_LOAD(name)                                                \
  functions.name = reinterpret_cast<decltype(&::name)>(dlsym(lib, #name)); \
  complete = complete && functions.name != nullptr;
  PC98_SDL_FUNCTIONS(PC98_SDL_LOAD)
#undef PC98_SDL_LOAD
  return complete ? &functions : nullptr;
}

}  // namespace

const SdlFunctions* Sdl() {
  // A failed load is kept too: later calls return the same nullptr without retrying.
  static const SdlFunctions* functions = Load();
  return functions;
}

}  // namespace pc98

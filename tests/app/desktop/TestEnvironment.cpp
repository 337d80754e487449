// What every desktop test process needs before its first test: no display and
// no sound card (SDL's offscreen video through EGL, its dummy audio driver),
// unless the environment already names others, and leak checking that can
// tell the driver's lifetime allocations from the front end's own.
#include <dlfcn.h>

#include <cstdlib>
#include <initializer_list>

// Mesa, LLVM and SDL keep process-lifetime allocations that they free only at exit, or never.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libLLVM\n"
         "leak:swrast_dri.so\n"
         "leak:libEGL_mesa.so\n"
         "leak:libGLX_mesa.so\n"
         "leak:libglapi.so\n"
         "leak:libSDL2\n"
         "leak:libdbus\n";
}

namespace {

const bool kReady = [] {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // SDL and Mesa unload the driver's libraries when the last context goes; allocations they keep then
  // reach the leak check as coming from an unknown module, which no suppression can name. Kept mapped,
  // they are suppressed by name above, and leaks of the front end's own code still fail the tests.
  for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLESv2.so.2", "libGL.so.1",
                          "libGLX_mesa.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
  return true;
}();

}  // namespace

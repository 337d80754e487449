// Keeps the GL driver's libraries mapped until the test process ends. SDL and
// Mesa unload them when the last context goes; allocations they keep for the
// process's lifetime then reach the leak check as coming from an unknown
// module, which no suppression can name. Mapped, they are suppressed by name
// (lsan.supp), and leaks of the front end's own code still fail the tests.
#include <dlfcn.h>

#include <initializer_list>

namespace {

const bool kPinned = [] {
  for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLESv2.so.2", "libGL.so.1", "libGLX_mesa.so.0",
                          "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
  return true;
}();

}  // namespace

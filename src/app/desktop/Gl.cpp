/*
 * Fills a table of OpenGL function pointers through SDL, one lookup per name in
 * BARBER_GL_FUNCTIONS, and hands out one shared instance.
 */
#include "app/desktop/Gl.h"

#include <SDL.h>

namespace app::desktop {

// Stops at the first name not found, so the entries after it keep their old values.
bool Gl::load(const char** missing) {
#define BARBER_GL_LOAD(name, upper)                                               \
  name = reinterpret_cast<PFNGL##upper##PROC>(SDL_GL_GetProcAddress("gl" #name)); \
  if (!name) {                                                                    \
    if (missing) *missing = "gl" #name;                                           \
    return false;                                                                 \
  }
  BARBER_GL_FUNCTIONS(BARBER_GL_LOAD)
#undef BARBER_GL_LOAD
  return true;
}

Gl& gl() {
  static Gl functions;
  return functions;
}

}  // namespace app::desktop

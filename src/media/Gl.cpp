/*
 * Fills one shared table of GL function pointers through the caller's lookup; load it before
 * making GL calls.
 */
#include "media/Gl.h"

namespace app::media {

bool Gl::load(Lookup lookup, const char** missing) {
// Expanded for each listed function. The first one not found ends the load, with its name in
// `missing` if the caller asked.
#define BARBER_GL_LOAD(name, upper)                                \
  name = reinterpret_cast<PFNGL##upper##PROC>(lookup("gl" #name)); \
  if (!name) {                                                     \
    if (missing) *missing = "gl" #name;                            \
    return false;                                                  \
  }
  BARBER_GL_FUNCTIONS(BARBER_GL_LOAD)
#undef BARBER_GL_LOAD
  return true;
}

Gl& gl() {
  static Gl functions;
  return functions;
}

std::string describe_context() {
  auto text = [](GLenum what) {
    const GLubyte* s = gl().GetString(what);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return text(GL_VERSION) + " / " + text(GL_RENDERER);
}

}  // namespace app::media

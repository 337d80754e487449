/*
 * Makes an SDL window with an OpenGL context, trying ES 3.0 first and then core 3.3, and keeps the
 * first pair whose GL functions all load. Construction does all the work that can fail and leaves
 * the reason in error_, so the size, full-screen and swap calls are for a window that came up. The
 * destructor undoes just the steps that succeeded.
 */
#include "app/desktop/DesktopWindow.h"

#include <SDL.h>

#include "media/Gl.h"
#include "media/ShaderProgram.h"

namespace app::desktop {

DesktopWindow::DesktopWindow(const WindowSettings& settings) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("no video: ") + SDL_GetError();
    return;
  }
  video_started_ = true;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // The attributes are read when the window is made, so each context kind gets its own window.
  for (const bool es : {true, false}) {
    // With try_es off, only the core 3.3 attempt is made.
    if (es && !settings.try_es) continue;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               settings.width, settings.height, flags);
    if (!window_) {
      error_ = std::string("no window: ") + SDL_GetError();
      continue;
    }
    if (try_context(es)) break;
    SDL_DestroyWindow(window_);
    // Cleared so that the destructor does not destroy this window again if the next attempt makes
    // none.
    window_ = nullptr;
  }
  if (!ok()) return;
  // A failed ES attempt may have left its reason here although the core one then worked.
  error_.clear();
  // The swap interval belongs to the current context, so it can be set only once one exists.
  SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
}

bool DesktopWindow::try_context(bool es) {
  SDL_GLContext context = SDL_GL_CreateContext(window_);
  if (!context) {
    error_ = std::string("no OpenGL context: ") + SDL_GetError();
    return false;
  }
  const char* missing = nullptr;
  // Function addresses can be looked up because creating the context also made it current.
  if (!media::gl().load(&SDL_GL_GetProcAddress, &missing)) {
    error_ = std::string("the OpenGL context lacks ") + missing;
    SDL_GL_DeleteContext(context);
    return false;
  }
  // Stored only after loading succeeds; a rejected context is already deleted above and never
  // reaches the destructor.
  context_ = context;
  es_ = es;
  shader_header_ = es ? media::kEsShaderHeader : media::kCoreShaderHeader;
  return true;
}

DesktopWindow::~DesktopWindow() {
  // Reverse order of creation: the context goes before its window, and video last.
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string DesktopWindow::describe() const {
  return ok() ? media::describe_context() : error_;
}

engine::Vec2 DesktopWindow::drawable_size() const {
  int w = 0, h = 0;
  // Pixels, which on a high-DPI display can outnumber the points that window_size() returns.
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

engine::Vec2 DesktopWindow::window_size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void DesktopWindow::toggle_fullscreen() {
  // The desktop kind of full screen keeps the display's own resolution, and passing 0 goes back to
  // a window.
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void DesktopWindow::swap() {
  SDL_GL_SwapWindow(window_);
}

}  // namespace app::desktop

#pragma once
// The SDL window and its OpenGL context. An OpenGL ES 3.0 context is asked
// for first and a 3.3 core one after it, so the same drawing code runs on
// desktops, on GLES-only drivers and (by the same rules) in a browser.
#include <string>

#include "platform/base/Math.h"

struct SDL_Window;

namespace app::desktop {

struct WindowSettings {
  /// Size in window coordinates, and whether to start on the whole screen.
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  /// Never shown: screenshots, tests and benchmarks.
  bool hidden = false;
  /// Wait for the display between frames.
  bool vsync = true;
  /// Off: go straight to the desktop 3.3 core context (tests of that path).
  bool try_es = true;
  /// The window's caption.
  std::string title = "Barber Shop";
};

class DesktopWindow {
 public:
  /// Opens the window and makes its context current; see ok() and error().
  explicit DesktopWindow(const WindowSettings& settings);
  ~DesktopWindow();
  // One owner per window and context.
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  /// The window and a context with every GL function the front end uses exist.
  bool ok() const { return context_ != nullptr; }
  /// Why the window or context could not be made.
  const std::string& error() const { return error_; }

  /// The SDL window, for the front end's cursor and focus queries.
  SDL_Window* sdl() const { return window_; }
  /// The context is OpenGL ES (else desktop core).
  bool is_es() const { return es_; }
  /// First lines of every shader for this context: version and precision.
  const std::string& shader_header() const { return shader_header_; }
  /// "OpenGL ES 3.2 Mesa ... / llvmpipe ...", for the log.
  std::string describe() const;

  /// Size of the framebuffer in pixels (what is drawn and what the UI lays out on).
  engine::Vec2 drawable_size() const;
  /// Size in window coordinates, which mouse events use.
  engine::Vec2 window_size() const;
  /// Between a window and the desktop's full screen (F11).
  void toggle_fullscreen();
  /// Shows the frame drawn.
  void swap();

 private:
  bool try_context(bool es);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool es_ = false;
  bool video_started_ = false;
  std::string shader_header_;
  std::string error_;
};

}  // namespace app::desktop

/*
 * Opens a window with a renderer and sound, then has the frame driver run an engine until the game
 * stops, the player quits or a frame count is reached. The driver calls back through the private
 * host methods for the size, the input, the pointer and the hint, which share the focus and
 * mouse-lock state. There are two ways in: run_desktop() runs the frames itself, while
 * run_drawn_headless() hooks drawing and screenshots into a session that run_driven() drives.
 */
#include "app/desktop/DesktopApp.h"

#include <SDL.h>

#include <iostream>

#include "app/GameSession.h"
#include "app/desktop/AdPointer.h"
#include "app/headless/HeadlessRun.h"
#include "media/FrameCapture.h"
#include "platform/engine/Engine.h"
#include "platform/input/Cursor.h"
#include "platform/log/Printable.h"
#include "platform/services/AppServices.h"
#include "platform/ui/UiSystem.h"

namespace app {

namespace desktop {

DesktopApp::DesktopApp(const DesktopOptions& options) : options_(options) {
  WindowSettings settings;
  settings.width = options.width;
  settings.height = options.height;
  // A screenshot run is hidden even when the hidden option is unset. Hidden wins over full screen
  // and turns vsync off, so frames do not wait for a display.
  const bool hidden = options.hidden || !options.screenshot.empty();
  settings.fullscreen = options.fullscreen && !hidden;
  settings.hidden = hidden;
  settings.vsync = !hidden;
  window_ = std::make_unique<DesktopWindow>(settings);
  if (!window_->ok()) {
    error_ = window_->error();
    return;
  }
  // The window comes first because the renderer needs its GL context and the shader header for
  // that kind of context. If either fails, ok_ stays false and run() returns 1 at once.
  if (!driver_.renderer().init(window_->shader_header(), error_)) return;
  // Silence is fine: the game plays on without a sound card.
  audio_.open(audio_error_);
  ok_ = true;
}

engine::Vec2 DesktopApp::screen_size() {
  return window_->drawable_size();
}

bool DesktopApp::take_input(engine::Engine& engine, engine::Vec2 screen) {
  const engine::Vec2 points = window_->window_size();
  // Mouse positions come in window points but the game works in pixels: 2560 pixels across 1280
  // points gives 2. A window without width gets 1 rather than a division by zero.
  const float pixels_per_point = points.x > 0 ? screen.x / points.x : 1.0f;
  bool keep_going = true;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // A quit request bypasses the ad, so an ad over the app cannot swallow the closing of the
    // window.
    if (event.type != SDL_QUIT && AdPointer::handle(event, engine, pixels_per_point, screen)) continue;
    switch (input_.handle(event, engine, pixels_per_point, screen)) {
      case InputMapper::Action::Quit:
        keep_going = false;
        break;
      case InputMapper::Action::ToggleFullscreen:
        window_->toggle_fullscreen();
        break;
      case InputMapper::Action::None:
        break;
    }
  }
  return keep_going;
}

void DesktopApp::update_pointer(engine::Engine& engine) {
  // An ad over the app takes the pointer, so the cursor is free to press it.
  focused_ = (SDL_GetWindowFlags(window_->sdl()) & SDL_WINDOW_INPUT_FOCUS) != 0 && !engine.covered_by_ad();
  input_.update_look(engine, focused_);
  const bool look = input_.looking();
  // SDL is told only when the mode changes; relative_ holds the mode last set.
  if (look != relative_) {
    SDL_SetRelativeMouseMode(look ? SDL_TRUE : SDL_FALSE);
    relative_ = look;
  }
  SDL_ShowCursor(!look && (engine.cursor().visible() || engine.covered_by_ad()) ? SDL_ENABLE : SDL_DISABLE);
}

std::string DesktopApp::hint(engine::Engine& engine) const {
  return input_.hint(engine, focused_);
}

void DesktopApp::draw(engine::Engine& engine, double seconds) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }  // the window is hidden: nothing the player does reaches a driven run
  driver_.draw(engine, seconds);
}

bool DesktopApp::write_screenshot(const std::filesystem::path& file, std::string& error) {
  const engine::Vec2 size = window_->drawable_size();
  const media::Image shot = media::capture_frame(static_cast<int>(size.x), static_cast<int>(size.y));
  if (shot.write_png(file)) return true;
  error = "cannot write " + file.string();
  return false;
}

int DesktopApp::run(engine::Engine& engine, std::optional<std::uint64_t> frames, double fixed_step) {
  if (!ok_) return 1;
  engine.log().info("desktop: " + window_->describe() + (audio_.is_open() ? "" : "; " + audio_error_));
  // No count plays on until the game or the player quits; a screenshot alone takes one frame.
  const bool counted = frames.has_value() || !options_.screenshot.empty();
  // A screenshot without a count gives a limit of 1. With neither, counted is false and the limit
  // is never looked at; a count of 0 runs no frame and writes no picture.
  const std::uint64_t limit = frames.value_or(1);
  Uint64 last = SDL_GetPerformanceCounter();
  for (std::uint64_t n = 0; !counted || n < limit; ++n) {
    double seconds = fixed_step;
    if (!(fixed_step > 0)) {
      const Uint64 t = SDL_GetPerformanceCounter();
      seconds = static_cast<double>(t - last) / static_cast<double>(SDL_GetPerformanceFrequency());
      last = t;
    }
    const bool keep_going = driver_.frame(engine, seconds);
    const bool last_frame = !keep_going || (counted && n + 1 == limit);
    // Captured before swap(), because the back buffer's contents are undefined afterwards. With a
    // count of 3 this happens at n = 2, or sooner if the game quits.
    if (last_frame && !options_.screenshot.empty()) {
      std::string error;
      if (!write_screenshot(options_.screenshot, error)) {
        std::cerr << error << '\n';
        return 1;
      }
    }
    window_->swap();
    if (!keep_going) break;
  }
  driver_.stop_sound();
  SDL_SetRelativeMouseMode(SDL_FALSE);
  return 0;
}

}  // namespace desktop

int run_desktop(const AppOptions& options, const DesktopOptions& desktop) {
  desktop::DesktopApp app(desktop);
  if (!app.ok()) {
    std::cerr << "cannot open the game window: " << app.error() << '\n';
    return 1;
  }
  // A screenshot is a reproducible run: started as a headless run is (background work awaited, a still
  // clock) and stepped at the fixed frame time. Play steps with the time that really passes.
  AppOptions session_options = options;
  if (!desktop.screenshot.empty()) session_options.mode = AppOptions::Mode::Headless;
  // Declared after the app, so the session is destroyed first, while the window and its GL context
  // still exist.
  GameSession session(session_options);
  std::vector<std::string> errors;
  if (!session.launch(options.scene, errors)) {
    for (const auto& e : errors) std::cerr << engine::printable(e) << '\n';
    return 2;
  }
  // A given frame count also fixes the step, even in a visible window; 0.0 makes run() measure
  // real time.
  const bool fixed = !desktop.screenshot.empty() || options.frames.has_value();
  return app.run(*session.engine(), options.frames, fixed ? options.frame_time : 0.0);
}

int run_drawn_headless(const AppOptions& options, const DesktopOptions& desktop) {
  DesktopOptions hidden = desktop;
  hidden.hidden = true;
  desktop::DesktopApp app(hidden);
  if (!app.ok()) {
    std::cerr << "cannot draw: " << app.error() << '\n';
    return 1;
  }
  GameSession session(options);
  session.on_frame = [&](engine::Engine& engine) { app.draw(engine, options.frame_time); };
  session.screenshot = [&](const std::filesystem::path& file, std::string& error) {
    return app.write_screenshot(file, error);
  };
  return run_driven(session, options);
}

}  // namespace app

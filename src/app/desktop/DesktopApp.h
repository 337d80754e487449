#pragma once
// The desktop front end: a window whose frames the shared frame driver runs
// (app/window/FrameDriver.h), with SDL's events as the input, the mouse locked
// for mouse look, the sound card as the output and the frame presented by a
// swap, or written as a screenshot first.
//
// main() starts it with:
//   std::vector<std::string> args(argv, argv + argc);
//   app::DesktopOptions desktop;
//   if (!app::DesktopOptions::extract(args, desktop, error)) ... exit 2
//   ... AppOptions::parse on what is left of args ...
//   case Mode::Play: return app::run_desktop(options, desktop);
// (`barbershop` itself reaches these two functions through app::DesktopFrontEnd, as this front end
// sits in a module that it loads only when it draws.)
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/AppOptions.h"
#include "app/desktop/AudioOutput.h"
#include "app/desktop/DesktopOptions.h"
#include "app/desktop/DesktopWindow.h"
#include "app/desktop/InputMapper.h"
#include "app/window/FrameDriver.h"
#include "media/FrameRenderer.h"

namespace engine {
class Engine;
}

namespace app {

/// Plays the game in a window (or, with --screenshot, renders and writes a PNG); the process exit code.
int run_desktop(const AppOptions& options, const DesktopOptions& desktop);
/// Runs `options.script` or `options.autoplay` as a headless run does, drawing every frame in a hidden
/// window so that scripts can take screenshots; the process exit code.
int run_drawn_headless(const AppOptions& options, const DesktopOptions& desktop);

namespace desktop {

class DesktopApp : private window::FrameHost {
 public:
  /// Opens the window (hidden when it only takes a screenshot), the renderer and the sound output.
  explicit DesktopApp(const DesktopOptions& options);
  /// The window and renderer work (sound may still be missing: then the game is silent).
  bool ok() const { return ok_; }
  /// Why the window or renderer could not be made.
  const std::string& error() const { return error_; }

  /// Runs frames until the engine quits, the window closes or `frames` have run; each frame lasts
  /// `fixed_step` seconds when it is positive, else the time that really passed. Writes the screenshot
  /// after the last frame when one was asked for. Returns the exit code.
  int run(engine::Engine& engine, std::optional<std::uint64_t> frames, double fixed_step);
  /// Draws the engine's current frame without stepping it (a driver other than this app steps it).
  void draw(engine::Engine& engine, double seconds);
  /// Writes the last drawn frame as a PNG.
  bool write_screenshot(const std::filesystem::path& file, std::string& error);

  /// What draws the frames (tests read what was drawn).
  media::FrameRenderer& renderer() { return driver_.renderer(); }

 private:
  /// The window's drawable size in pixels.
  engine::Vec2 screen_size() override;
  /// SDL's queued events, to the ad over the app first, then to the input mapper.
  bool take_input(engine::Engine& engine, engine::Vec2 screen) override;
  /// Locks or frees the mouse for mouse look after the step, as the input mapper decides.
  void update_pointer(engine::Engine& engine) override;
  /// The input mapper's help line, which depends on whether the window has the focus.
  std::string hint(engine::Engine& engine) const override;

  DesktopOptions options_;
  std::unique_ptr<DesktopWindow> window_;
  window::FrameDriver driver_{*this};  // after the window: its renderer goes before the GL context
  AudioOutput audio_{driver_.mixer()};
  InputMapper input_;
  bool ok_ = false;
  bool relative_ = false;
  bool focused_ = false;
  std::string error_;
  std::string audio_error_;
};

}  // namespace desktop
}  // namespace app

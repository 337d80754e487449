#pragma once
// One run of the app: an engine configured from the command line, started on
// the build list. The headless runner, scripts and the desktop game all start
// the game through this, so they start it the same way.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppOptions.h"
#include "platform/engine/Engine.h"

namespace app {

class GameSession {
 public:
  explicit GameSession(AppOptions options) : options_(std::move(options)) {}

  /// (Re)starts the app with the data directory as it is: a fresh engine, the build list, and
  /// `scene` (a build-list name or a scene file; empty: build index 0). False with `errors` filled.
  bool launch(const std::string& scene, std::vector<std::string>& errors);

  /// Writes a stored key into the data directory's store while the game is not running, as a saved game
  /// would hold it; false with `error` set when the store refuses the key or cannot be written.
  bool store_pref(std::string_view key, std::int32_t value, std::string& error);
  /// Fixes the device's internet-reachability answer, for the running game and every later launch.
  void set_network(bool reachable);

  /// The running engine, or nullptr before the first launch.
  engine::Engine* engine() const { return engine_.get(); }
  /// The wall clock of a headless run, which scripts move; nullptr on the desktop.
  engine::ManualClock* manual_clock() const { return manual_clock_; }
  const AppOptions& options() const { return options_; }

  /// One frame of the configured frame time, then whatever the front end does with a frame.
  void step() {
    engine_->step(options_.frame_time);
    if (on_frame) on_frame(*engine_);
  }

  /// Runs after each step (the desktop front end draws the frame there).
  std::function<void(engine::Engine&)> on_frame;
  /// Writes the last drawn frame as a PNG; empty when nothing draws (a plain headless run).
  std::function<bool(const std::filesystem::path&, std::string& error)> screenshot;

 private:
  AppOptions options_;
  std::unique_ptr<engine::Engine> engine_;
  engine::ManualClock* manual_clock_ = nullptr;
  std::optional<bool> network_;  // the device's network as a script fixed it; unset asks the machine
};

}  // namespace app

/*
 * Reads the command line and either prints the usage, validates scene files or runs the game
 * without a window. Play and Headless end in the same run_headless, which picks a script, autoplay
 * or plain frames in that order. Wrong options, an unreadable script and a failed launch all exit
 * with 2.
 */
#include <cstdio>
#include <iostream>

#include "app/AppOptions.h"
#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "app/SceneValidator.h"

namespace {

// Starts the game and steps it without a window.
int run_headless(const app::AppOptions& options) {
  app::GameSession session(options);
  if (!options.script.empty()) {
    app::ScenarioScript script;
    std::string error;
    if (!script.read_file(options.script, error)) {
      std::cerr << error << '\n';
      return 2;
    }
    // Returns straight away, so autoplay is ignored when a script is given.
    return app::ScenarioRunner(session, std::cout, std::cerr, options.trace).run(script);
  }
  if (options.autoplay > 0) return app::Autoplay(session, std::cout, std::cerr, options.seed, options.trace).run(options.autoplay);
  std::vector<std::string> errors;
  if (!session.launch(options.scene, errors)) {
    for (const auto& e : errors) std::cerr << e << '\n';
    return 2;
  }
  // The engine is dereferenced unchecked, which is why a failed launch has to return before this
  // point.
  engine::Engine& engine = *session.engine();
  // The default applies only when no count was given: an explicit 0 launches the scene, steps
  // nothing and still prints the summary.
  const std::uint64_t frames = options.frames.value_or(600);
  for (std::uint64_t i = 0; i < frames && !engine.app().quit_requested(); ++i) session.step();
  std::printf("ran %llu frames (%.2f s of game time) in scene %s\n",
              static_cast<unsigned long long>(engine.time().frame()), engine.time().time(),
              engine.scenes().active_scene().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  app::AppOptions options;
  std::string error;
  if (!options.parse(argc, argv, error)) {
    std::cerr << error << '\n' << app::AppOptions::usage();
    return 2;
  }
  switch (options.mode) {
    case app::AppOptions::Mode::Help:
      std::cout << app::AppOptions::usage();
      return 0;
    case app::AppOptions::Mode::Validate:
      return app::SceneValidator::run(options.files, std::cout, std::cerr);
    case app::AppOptions::Mode::Play:
      std::cout << "No desktop window yet: running the headless demo.\n";
      return run_headless(options);
    case app::AppOptions::Mode::Headless:
      return run_headless(options);
  }
  return 0;
}

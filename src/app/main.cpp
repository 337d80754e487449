#include <cstdio>
#include <iostream>

#include "app/AppOptions.h"
#include "platform/core/Engine.h"

namespace {

// Starts the engine on the build list and steps it without a window.
int run_headless(const app::AppOptions& options) {
  engine::EngineSetup setup;
  setup.data_dir = options.data_dir;
  setup.seed = options.seed;
  setup.log_to_terminal = !options.quiet;
  engine::Engine engine(std::move(setup));
  std::vector<std::string> errors;
  if (!engine.scenes().read_build_list(options.scenes_dir / "build.json", errors)) {
    for (const auto& e : errors) std::cerr << e << '\n';
    return 2;
  }
  bool started;
  if (options.scene.empty()) {
    started = engine.scenes().load_file_now(engine.scenes().build_list().at(0), &errors);
  } else if (const int index = engine.scenes().build_index(options.scene); index >= 0) {
    started = engine.scenes().load_file_now(engine.scenes().build_list()[static_cast<std::size_t>(index)], &errors);
  } else {
    started = engine.scenes().load_file_now(options.scene, &errors);
  }
  if (!started) {
    for (const auto& e : errors) std::cerr << e << '\n';
    return 2;
  }
  const std::uint64_t frames = options.frames.value_or(600);
  for (std::uint64_t i = 0; i < frames && !engine.app().quit_requested(); ++i) engine.step(options.frame_time);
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
      std::cerr << "--validate: not available yet\n";
      return 2;
    case app::AppOptions::Mode::Play:
      std::cout << "No desktop window yet: running the headless demo.\n";
      return run_headless(options);
    case app::AppOptions::Mode::Headless:
      return run_headless(options);
  }
  return 0;
}

/*
 * Drives a session that already exists down one of three paths and turns the outcome into an exit
 * code. Only the plain frame path launches the scene here; the script and autoplay paths hand the
 * session to their runners and return what those report. A script that cannot be read and a scene
 * that fails to launch both give 2.
 */
#include "app/headless/HeadlessRun.h"

#include <cstdio>
#include <iostream>

#include "app/script/Autoplay.h"
#include "app/script/ScenarioRunner.h"
#include "platform/log/Printable.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AppServices.h"

namespace app {

int run_driven(GameSession& session, const AppOptions& options) {
  if (!options.script.empty()) {
    ScenarioScript script;
    std::string error;
    if (!script.read_file(options.script, error)) {
      std::cerr << error << '\n';
      return 2;
    }
    // A script that ends with anything but 0 decides the exit code, and autoplay is then skipped.
    const int result = ScenarioRunner(session, std::cout, std::cerr, options.trace).run(script);
    // With --autoplay too, the player plays on from where the script left the game.
    if (result != 0 || options.autoplay <= 0) return result;
    return Autoplay(session, std::cout, std::cerr, options.seed, options.trace).run(options.autoplay);
  }
  if (options.autoplay > 0)
    return Autoplay(session, std::cout, std::cerr, options.seed, options.trace).run(options.autoplay);
  std::vector<std::string> errors;
  if (!session.launch(options.scene, errors)) {
    for (const auto& e : errors) std::cerr << engine::printable(e) << '\n';
    return 2;
  }
  // Taken only after launch has succeeded, since the pointer is dereferenced without a check.
  engine::Engine& engine = *session.engine();
  const std::uint64_t frames = options.frames.value_or(600);
  // A quit request ends the loop early, so the line below prints the engine's own frame count and
  // not the number asked for.
  for (std::uint64_t i = 0; i < frames && !engine.app().quit_requested(); ++i) session.step();
  std::printf("ran %llu frames (%.2f s of game time) in scene %s\n",
              static_cast<unsigned long long>(engine.time().frame()), engine.time().time(),
              engine.scenes().active_scene().c_str());
  return 0;
}

}  // namespace app

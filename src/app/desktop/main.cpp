// The barbershop executable: reads the command line and starts the desktop game,
// a headless run (script, autoplay or plain frames) or the scene validator.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "app/desktop/DesktopFrontEnd.h"
#include "app/desktop/DesktopOptions.h"
#include "app/headless/HeadlessRun.h"
#include "app/headless/SceneValidator.h"
#include "app/script/Autoplay.h"
#include "app/script/ScenarioRunner.h"
#include "game/GameTypes.h"
#include "platform/reflect/ClassDescription.h"

namespace {

// The desktop front end, or null after saying why it cannot be had (`prefix` names the option).
const app::DesktopFrontEnd* desktop_front_end(const std::string& prefix) {
  std::string error;
  const app::DesktopFrontEnd* front_end = app::DesktopFrontEnd::load(error);
  if (!front_end) std::cerr << prefix << error << '\n';
  return front_end;
}

// Starts the game and steps it without a window (drawn offscreen with --draw).
int run_headless(const app::AppOptions& options, const app::DesktopOptions& desktop) {
  if (options.draw) {
    const app::DesktopFrontEnd* front_end = desktop_front_end("--draw: ");
    return front_end ? front_end->run_drawn_headless(options, desktop) : 2;
  }
  app::GameSession session(options);
  return app::run_driven(session, options);
}

// Without a display there is no window to play in: show the game playing itself instead, on a
// save of its own so that the player's real save is not touched.
int play_without_display(app::AppOptions options) {
  std::cout << "No display found: three customers are served headless below. On a machine with a\n"
               "display, `make play` opens the game in a window.\n";
  std::error_code ec;
  const std::filesystem::path demo = std::filesystem::temp_directory_path(ec) / "barbershop-demo";
  std::filesystem::remove_all(demo, ec);
  options.data_dir = demo;
  options.quiet = true;
  options.mode = app::AppOptions::Mode::Headless;
  app::GameSession session(options);
  const int result = app::Autoplay(session, std::cout, std::cerr, options.seed, false).run(3);
  std::filesystem::remove_all(demo, ec);
  return result;
}

}  // namespace

// A display the desktop front end can open a window on (SDL_VIDEODRIVER=offscreen counts).
bool has_display() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* v = std::getenv(name); v && *v) return true;
  return false;
}

int main(int argc, char** argv) {
  register_game_types();
  std::vector<std::string> args(argv, argv + argc);
  app::DesktopOptions desktop;
  std::string error;
  if (!app::DesktopOptions::extract(args, desktop, error)) {
    std::cerr << error << '\n' << app::AppOptions::usage() << app::DesktopOptions::usage();
    return 2;
  }
  std::vector<char*> rest;
  for (std::string& a : args) rest.push_back(a.data());
  app::AppOptions options;
  if (!options.parse(static_cast<int>(rest.size()), rest.data(), error)) {
    std::cerr << error << '\n' << app::AppOptions::usage() << app::DesktopOptions::usage();
    return 2;
  }
  switch (options.mode) {
    case app::AppOptions::Mode::Help:
      std::cout << app::AppOptions::usage() << app::DesktopOptions::usage();
      return 0;
    case app::AppOptions::Mode::Describe:
      std::cout << engine::ClassRegistry::instance().listing();
      return 0;
    case app::AppOptions::Mode::Validate:
      return app::SceneValidator::run(options.files, std::cout, std::cerr);
    case app::AppOptions::Mode::Play:
      if (!desktop.screenshot.empty() || has_display()) {
        const app::DesktopFrontEnd* front_end =
            desktop_front_end(desktop.screenshot.empty() ? "" : "--screenshot: ");
        return front_end ? front_end->run_desktop(options, desktop) : 2;
      }
      return play_without_display(options);
    case app::AppOptions::Mode::Headless:
      return run_headless(options, desktop);
  }
  return 0;
}

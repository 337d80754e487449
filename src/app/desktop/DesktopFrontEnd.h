#pragma once
// The desktop front end as the executable reaches it. The window, the drawing and the sound card
// pull in SDL2 and through it the audio servers and window systems; a headless run needs none of
// them, so `barbershop` loads that front end (the module barbershop-desktop.so beside it) only for a
// windowed or a drawn run. Programs that link the front end in (the tests, the benchmarks) get it
// without loading anything.
#include <string>

#include "app/AppOptions.h"
#include "app/desktop/DesktopOptions.h"

namespace app {

struct DesktopFrontEnd {
  /// As app::run_desktop: plays in a window, or writes a screenshot; the process exit code.
  int (*run_desktop)(const AppOptions& options, const DesktopOptions& desktop);
  /// As app::run_drawn_headless: a headless run drawn in a hidden window; the process exit code.
  int (*run_drawn_headless)(const AppOptions& options, const DesktopOptions& desktop);

  /// The front end linked into this program, else the module beside the executable, loaded on the
  /// first call; nullptr with `error` set ("the desktop front end (PATH) could not be loaded: WHY").
  static const DesktopFrontEnd* load(std::string& error);
};

}  // namespace app

/// The module's entry point, defined with the front end (app/desktop/DesktopEntry.cpp).
extern "C" const app::DesktopFrontEnd* barbershop_desktop_front_end();

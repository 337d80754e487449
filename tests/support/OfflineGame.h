#pragma once
// The options of a headless game run from the source tree's scenes and settings that reaches no
// service outside the machine, nor one a developer may be running: nothing listens on port 1.
// For a test program or benchmark that defines BARBER_SCENES and BARBER_CONFIG.
#include "app/AppOptions.h"

namespace app {

/// Headless, quiet, the source tree's scenes and settings, and every service address on a dead port.
inline app::AppOptions offline_game_options() {
  app::AppOptions options;
  options.mode = app::AppOptions::Mode::Headless;
  options.scenes_dir = BARBER_SCENES;
  options.config = BARBER_CONFIG;
  options.settings = {{"remote_config_url", "http://127.0.0.1:1/config"},
                      {"internet_check_url", "http://127.0.0.1:1/check"},
                      {"collector_url", "http://127.0.0.1:1/collect"}};
  options.quiet = true;
  return options;
}

}  // namespace app

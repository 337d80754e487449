#pragma once
// What a headless run does once its session exists: a scenario script, the
// autoplay player, or a number of plain frames.
#include "app/AppOptions.h"
#include "app/GameSession.h"

namespace app {

/// Runs `options.script` (and then `options.autoplay` customers from where it left the game), else
/// `options.autoplay` customers, else `options.frames` frames (600 by default); the process exit code.
int run_driven(GameSession& session, const AppOptions& options);

}  // namespace app

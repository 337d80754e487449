#pragma once
// The player's presses on ads, before the game sees them: while a full-screen
// ad covers the app every press is the ad's (the close control once it shows,
// anywhere else a click that opens the promoted game's page); a press on a
// banner or the rectangle is a click on it. Escape closes a full-screen ad once
// its close control shows.
#include <SDL.h>

#include "app/desktop/AdLayout.h"

namespace engine {
class Engine;
}

namespace app::desktop {

class AdPointer {
 public:
  /// True when the event belongs to an ad (and the game must not see it).
  static bool handle(const SDL_Event& event, engine::Engine& engine, float pixels_per_point,
                     engine::Vec2 screen);
  /// A press at `at` (pixels); true when an ad took it.
  static bool press(engine::Engine& engine, engine::Vec2 at, engine::Vec2 screen);
};

}  // namespace app::desktop

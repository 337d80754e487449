#pragma once
// The window's presses on ads, before the game sees them (AdLayout::press says
// what a press does); under a full-screen ad the game sees no pointer at all,
// and Escape closes the ad once its close control shows.
#include <SDL.h>

#include "platform/base/Math.h"

namespace engine {
class Engine;
}

namespace app::desktop {

class AdPointer {
 public:
  /// True when the event belongs to an ad (and the game must not see it).
  static bool handle(const SDL_Event& event, engine::Engine& engine, float pixels_per_point,
                     engine::Vec2 screen);
};

}  // namespace app::desktop

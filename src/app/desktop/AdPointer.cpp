#include "app/desktop/AdPointer.h"

#include "media/AdLayout.h"
#include "platform/engine/Engine.h"

namespace app::desktop {

using media::AdLayout;

bool AdPointer::handle(const SDL_Event& event, engine::Engine& engine, float pixels_per_point,
                       engine::Vec2 screen) {
  const bool covered = engine.services().ad_network().fullscreen() != nullptr;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return covered;  // fingers come as finger events
      // In mouse look the pointer is the crosshair at the centre.
      const engine::Vec2 at =
          SDL_GetRelativeMouseMode() && !covered
              ? screen * 0.5f
              : engine::Vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y)) *
                    pixels_per_point;
      return AdLayout::press(engine, at, screen) || covered;
    }
    case SDL_FINGERDOWN:
      return AdLayout::press(engine, {event.tfinger.x * screen.x, event.tfinger.y * screen.y}, screen) ||
             covered;
    case SDL_KEYDOWN:
      if (AdLayout::player_back(engine)) return true;
      // Escape is the ad's while it covers the app, and only a fresh press closes it: Escape held from
      // before its close control showed repeats, and a repeat closes nothing (nor reaches the game behind
      // once the ad is gone), so that one press never does two things.
      if (covered && event.key.keysym.sym == SDLK_ESCAPE) {
        if (!event.key.repeat) engine.services().ad_network().close_fullscreen();
        return true;
      }
      return false;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONUP:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      // Under an ad the game sees no pointer at all, so that it does not turn the view meanwhile.
      return covered;
    default:
      return false;
  }
}

}  // namespace app::desktop

#include "app/desktop/AdPointer.h"

#include "platform/core/Engine.h"

namespace app::desktop {

bool AdPointer::press(engine::Engine& engine, engine::Vec2 at, engine::Vec2 screen) {
  engine::SimulatedAdNetwork& network = engine.ad_network();
  const AdLayout layout = AdLayout::of(network, screen, engine.ui().scale());
  if (network.fullscreen()) {
    if (layout.close.contains(at) && network.fullscreen()->closable())
      network.close_fullscreen();
    else
      network.click_fullscreen();
    return true;
  }
  for (auto v = layout.views.rbegin(); v != layout.views.rend(); ++v)
    if (v->rect.contains(at)) return network.click_view(v->view->ad_unit_id);
  return false;
}

bool AdPointer::handle(const SDL_Event& event, engine::Engine& engine, float pixels_per_point,
                       engine::Vec2 screen) {
  const bool covered = engine.ad_network().fullscreen() != nullptr;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return covered;  // fingers come as finger events
      // In mouse look the pointer is the crosshair at the centre.
      const engine::Vec2 at =
          SDL_GetRelativeMouseMode() && !covered
              ? screen * 0.5f
              : engine::Vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y)) *
                    pixels_per_point;
      return press(engine, at, screen) || covered;
    }
    case SDL_FINGERDOWN:
      return press(engine, {event.tfinger.x * screen.x, event.tfinger.y * screen.y}, screen) || covered;
    case SDL_KEYDOWN:
      if (covered && event.key.keysym.sym == SDLK_ESCAPE) {
        engine.ad_network().close_fullscreen();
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

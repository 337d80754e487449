#include "media/AdLayout.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/UiSystem.h"

namespace app::media {

AdRect AdLayout::place(engine::AdViewPosition position, engine::Vec2 size, engine::Vec2 screen) {
  const int index = static_cast<int>(position);
  const int column = index % 3, row = index / 3;  // left, centre, right; top, centre, bottom
  const engine::Vec2 room = screen - size;
  return {{room.x * static_cast<float>(column) / 2, room.y * static_cast<float>(row) / 2}, size};
}

AdLayout AdLayout::of(const engine::SimulatedAdNetwork& network, engine::Vec2 screen, float ui_scale) {
  AdLayout layout;
  const float pixels_per_point = kReferenceUnitsPerPoint * ui_scale;
  for (const auto* v : network.views()) {
    // A view never grows past the screen.
    const engine::Vec2 size{std::min(v->shown_width() * pixels_per_point, screen.x),
                            std::min(v->shown_height() * pixels_per_point, screen.y)};
    layout.views.push_back({v, place(v->position, size, screen)});
  }
  if (network.fullscreen()) {
    layout.fullscreen = {{0, 0}, screen};
    const float side = std::max(32.0f, 84 * ui_scale);
    const float margin = side * 0.4f;
    layout.close = {{screen.x - side - margin, margin}, {side, side}};
  }
  return layout;
}

bool AdLayout::player_back(engine::Engine& engine) {
  if (!engine.in_background()) return false;
  engine.set_paused(false);
  return true;
}

bool AdLayout::press(engine::Engine& engine, engine::Vec2 at, engine::Vec2 screen) {
  if (player_back(engine)) return true;
  engine::SimulatedAdNetwork& network = engine.services().ad_network();
  const AdLayout layout = of(network, screen, engine.ui().scale());
  if (network.fullscreen()) {
    // A tap meant for what the ad replaced (Resume, Yes) lands in its first moments: it does nothing.
    if (network.fullscreen()->shown_for < kPressGuardSeconds) return true;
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

}  // namespace app::media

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
  // Widths of the views in each row (top, centre, bottom), and the columns they take in it.
  float row_width[3] = {0, 0, 0};
  int row_columns[3] = {0, 0, 0};
  for (const auto* v : network.views()) {
    const engine::Vec2 size{v->shown_width() * pixels_per_point, v->shown_height() * pixels_per_point};
    layout.views.push_back({v, {{0, 0}, size}});
    const int index = static_cast<int>(v->position);
    row_width[index / 3] += size.x;
    row_columns[index / 3] |= 1 << (index % 3);
  }
  for (View& v : layout.views) {
    // Views side by side in one row that the screen is too narrow for (two banners on a phone held
    // upright) shrink together until they fit beside each other, rather than one hiding the other.
    const int row = static_cast<int>(v.view->position) / 3;
    const bool side_by_side = (row_columns[row] & (row_columns[row] - 1)) != 0;
    if (side_by_side && row_width[row] > screen.x) v.rect.size *= screen.x / row_width[row];
    // A view never grows past the screen.
    v.rect.size = glm::min(v.rect.size, screen);
    v.rect = place(v.view->position, v.rect.size, screen);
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

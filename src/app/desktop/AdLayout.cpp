/*
 * Works out the pixel rectangles of the ads on the screen, with y growing downwards.
 */
#include "app/desktop/AdLayout.h"

#include <algorithm>

namespace app::desktop {

AdRect AdLayout::place(engine::AdViewPosition position, engine::Vec2 size, engine::Vec2 screen) {
  const int index = static_cast<int>(position);
  // The enum must count row by row. Index 7 gives column 1, row 2: a 400x100 ad on a 1000x600
  // screen leaves 600x500 of room and lands at (300, 500), bottom centre.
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
    // The close control scales with the UI but stays at least 32 pixels wide: a scale of 0.25
    // would give 21.
    const float side = std::max(32.0f, 84 * ui_scale);
    const float margin = side * 0.4f;
    layout.close = {{screen.x - side - margin, margin}, {side, side}};
  }
  return layout;
}

}  // namespace app::desktop

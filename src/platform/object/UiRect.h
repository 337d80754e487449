#pragma once
// Screen rectangle of a UI object, in reference-resolution units relative to
// its anchor on the parent's rectangle (the canvas for top-level UI). Scene
// objects carry it themselves, so that layout and taps need no component.
// A rectangle may name a second placement for a narrow upright canvas (a phone
// held upright), where the wide layout has no room.
#include <optional>

#include "platform/base/Math.h"

namespace engine {

struct UiRect {
  enum class Anchor { TopLeft, Top, TopRight, Left, Centre, Right, BottomLeft, Bottom, BottomRight };
  /// Where the rectangle hangs on its parent: the anchor, the offset and the size together.
  struct Placement {
    Anchor anchor = Anchor::TopLeft;
    Vec2 offset{0, 0};  // from the anchor point to the rectangle's matching corner, y down
    Vec2 size{0, 0};
  };
  UiRect() = default;
  /// A rectangle placed alike on every canvas, unless `upright_placement` is given.
  UiRect(Anchor a, Vec2 o, Vec2 s, std::optional<Placement> upright_placement = std::nullopt)
      : anchor(a), offset(o), size(s), upright(upright_placement) {}

  Anchor anchor = Anchor::TopLeft;
  Vec2 offset{0, 0};  // from the anchor point to the rectangle's matching corner, y down
  Vec2 size{0, 0};
  /// The placement on a narrow upright canvas (UiSystem::upright()), where the scene gives one.
  std::optional<Placement> upright;

  /// The placement in use: the upright one on an upright canvas, where there is one.
  Placement placement(bool upright_canvas) const {
    if (upright_canvas && upright) return *upright;
    return {anchor, offset, size};
  }
};

}  // namespace engine

#pragma once
// Screen rectangle of a UI object, in reference-resolution units relative to
// its anchor on the parent's rectangle (the canvas for top-level UI). Scene
// objects carry it themselves, so that layout and taps need no component.
#include "platform/base/Math.h"

namespace engine {

struct UiRect {
  enum class Anchor { TopLeft, Top, TopRight, Left, Centre, Right, BottomLeft, Bottom, BottomRight };
  Anchor anchor = Anchor::TopLeft;
  Vec2 offset{0, 0};  // from the anchor point to the rectangle's matching corner, y down
  Vec2 size{0, 0};
};

}  // namespace engine

#pragma once
// The UI canvas: screen size, the mapping of UI rectangles from the reference
// resolution to the screen, and pointer routing to buttons and joysticks.
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class SceneObject;
class UiElement;

class UiSystem {
 public:
  /// The UI is authored for this resolution and scaled to the screen's height.
  static constexpr Vec2 kReferenceResolution{1920, 1080};

  void set_screen_size(const Vec2& pixels) { screen_ = pixels; }
  const Vec2& screen_size() const { return screen_; }

  // Live UI elements register themselves while active and enabled.
  void add(UiElement& e);
  void remove(UiElement& e);
  const std::vector<UiElement*>& elements() const { return elements_; }

  /// Screen rectangle (pixels, top-left origin) of a UI object: {min corner, size}.
  struct ScreenRect {
    Vec2 min, size;
    bool contains(const Vec2& p) const {
      return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
    }
    Vec2 centre() const { return min + size * 0.5f; }
  };
  ScreenRect screen_rect(const SceneObject& o) const;

  /// A press at `position`: true when a UI element took it (then no tap reaches the 3D scene).
  bool pointer_pressed(const Vec2& position);
  void pointer_dragged(const Vec2& position);
  void pointer_released(const Vec2& position);

 private:
  Vec2 screen_{1280, 720};
  std::vector<UiElement*> elements_;
  UiElement* captured_ = nullptr;  // the element that took the press, until release
};

}  // namespace engine

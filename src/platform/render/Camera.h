#pragma once
// A perspective camera looking along its object's forward axis. The main
// camera is the one taps are cast from and the front ends draw with.
//
// Its field of view is vertical, so a wider screen sees more at the sides. A
// screen narrower than 3:4 (a phone held upright) would see the shop through a
// slit; there the view keeps the width it has at 3:4 and gains height instead.
#include "platform/base/Math.h"
#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"

namespace engine {

class Camera : public Component {
 public:
  static void describe(ClassBuilder<Camera>& c) {
    c.field("field_of_view", &Camera::field_of_view)
        .field("near_clip", &Camera::near_clip)
        .field("far_clip", &Camera::far_clip)
        .field("main", &Camera::main);
  }

  /// The narrowest shape (width / height) whose width the view keeps on narrower screens.
  static constexpr float kNarrowestAspect = 3.0f / 4.0f;

  /// Vertical field of view, in degrees (on screens at least as wide as kNarrowestAspect).
  float field_of_view = 60;
  float near_clip = 0.05f;
  float far_clip = 100;
  bool main = true;

  struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
  };
  /// The vertical field of view, in degrees, on a screen of that shape (width / height).
  float vertical_fov(float aspect) const;
  /// The ray from the camera through a screen point (pixels, top-left origin) of a screen of that size.
  Ray screen_ray(const Vec2& point, const Vec2& screen) const;
  /// Where a world point lands on the screen (pixels); false when it is behind the camera.
  bool world_to_screen(const Vec3& world, const Vec2& screen, Vec2& point) const;
};

}  // namespace engine

#pragma once
// A perspective camera looking along its object's forward axis. The main
// camera is the one taps are cast from and the desktop front end draws with.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/reflect/ClassBuilder.h"

namespace engine {

class Camera : public Component {
 public:
  static void describe(ClassBuilder<Camera>& c) {
    c.field("field_of_view", &Camera::field_of_view)
        .field("near_clip", &Camera::near_clip)
        .field("far_clip", &Camera::far_clip)
        .field("main", &Camera::main);
  }

  /// Vertical field of view, in degrees.
  float field_of_view = 60;
  float near_clip = 0.05f;
  float far_clip = 100;
  bool main = true;

  struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
  };
  /// The ray from the camera through a screen point (pixels, top-left origin) of a screen of that size.
  Ray screen_ray(const Vec2& point, const Vec2& screen) const;
  /// Where a world point lands on the screen (pixels); false when it is behind the camera.
  bool world_to_screen(const Vec3& world, const Vec2& screen, Vec2& point) const;
};

}  // namespace engine

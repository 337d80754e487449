#pragma once
// Where the 3D scene is seen from: view and projection matrices from a pose
// and lens. The engine reads axes as Y up, Z forward, X right; GL's eye space
// looks down -Z, so the view mirrors Z, which keeps +X on the right of the
// screen (and turns triangle winding around, see SceneRenderer).
#include "platform/base/Math.h"

namespace engine {
class Camera;
}

namespace app::media {

struct CameraView {
  /// World to eye space, and eye to clip space.
  engine::Mat4 view{1.0f};
  engine::Mat4 projection{1.0f};
  /// Where the eye is (for fog), and its right and up axes in the world (for particles facing it).
  engine::Vec3 eye{0, 0, 0};
  engine::Vec3 right{1, 0, 0};
  engine::Vec3 up{0, 1, 0};
  /// Pixels drawn into, from `origin` (pixels from the lower left of the target).
  engine::Vec2 viewport{1280, 720};
  engine::Vec2 origin{0, 0};
  /// The framebuffer's own pixels when it is drawn at another resolution than `viewport` (0: the same); the
  /// picture is the same, in fewer or more pixels.
  engine::Vec2 pixels{0, 0};
  float far_clip = 100;
  /// Seen in a mirror: the picture is the world turned inside out, so faces wind the other way round.
  bool mirrored = false;

  /// World to clip space.
  engine::Mat4 view_projection() const { return projection * view; }

  /// A view from a world pose; `fov` is the vertical field of view in degrees.
  static CameraView look(const engine::Vec3& position, const engine::Quat& rotation, float fov,
                         float near_clip, float far_clip, const engine::Vec2& viewport);
  /// The view through an engine camera.
  static CameraView of(const engine::Camera& camera, const engine::Vec2& viewport);
  /// This view as seen in a mirror through the plane at `point` with `normal` towards the eye, for a picture
  /// of `size` pixels laid over this view's screen; only the part of the screen from `from` to `to`
  /// (pixels of that picture, lower left first) is drawn, into that part of the picture. What lies behind
  /// the mirror is clipped away by the near plane.
  CameraView reflected(const engine::Vec3& point, const engine::Vec3& normal, const engine::Vec2& size,
                       const engine::Vec2& from, const engine::Vec2& to) const;
  /// The view with the eye moved and rolled a little (the vibration shake).
  CameraView shaken(const engine::Vec3& offset, float roll_degrees) const;
};

}  // namespace app::media

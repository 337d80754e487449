#pragma once
// The one head every customer has, as a distance field in metres about the
// head's centre (face towards +Z, +Y up, +X the customer's right): skull,
// jaw, chin, cheeks, nose, ears and eye sockets. The face, hair, beards,
// masks and glasses are all built on this field, so each of them sits on the
// head it is made for.
#include "platform/base/Math.h"

namespace app::media {

class HeadShape {
 public:
  /// Signed distance to the head's skin (negative inside).
  static float distance(const engine::Vec3& p);
  /// The outward direction of the skin at (or near) `p`.
  static engine::Vec3 normal(const engine::Vec3& p);
  /// The skin seen from the front at (x, y): the frontmost point of the head there (z falls back to 0 when
  /// the head is not there at all).
  static engine::Vec3 front_point(float x, float y);
  /// The skin straight out from the centre along `direction`.
  static engine::Vec3 surface_along(const engine::Vec3& direction);

  /// Where the eyes sit and how big they are.
  static constexpr engine::Vec3 kLeftEye{-0.034f, 0.014f, 0.079f};
  static constexpr engine::Vec3 kRightEye{0.034f, 0.014f, 0.079f};
  static constexpr float kEyeRadius = 0.0155f;
  /// The middle of the mouth, on the skin.
  static constexpr float kMouthY = -0.05f;
  /// Half-extents of the box the head fits in.
  static constexpr engine::Vec3 kHalfSize{0.115f, 0.14f, 0.13f};
};

}  // namespace app::media

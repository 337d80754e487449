/*
 * Builds the matrices for drawing the 3D scene from a pose and lens, and derives a shaken copy
 * from a finished view without changing the original.
 */
#include "app/media/CameraView.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

namespace app::media {

using engine::Mat4;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

CameraView CameraView::look(const Vec3& position, const Quat& rotation, float fov, float near_clip,
                            float far_clip, const Vec2& viewport) {
  CameraView v;
  const Mat4 pose = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation);
  v.view = glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(pose);
  const float aspect = viewport.y > 0 ? viewport.x / viewport.y : 1.0f;
  // The lens is forced into a range the projection can take: near 0.3 with far 0.1 gives far 0.6,
  // and a viewport of no height gets aspect 1 instead of a division by zero.
  const float n = std::max(near_clip, 0.001f);
  const float f = std::max(far_clip, n * 2);
  v.projection = glm::perspective(glm::radians(std::clamp(fov, 1.0f, 179.0f)), aspect, n, f);
  v.eye = position;
  v.right = rotation * engine::kRight;
  v.up = rotation * engine::kUp;
  v.viewport = viewport;
  v.far_clip = f;
  return v;
}

CameraView CameraView::of(const engine::Camera& camera, const Vec2& viewport) {
  const engine::Transform& t = camera.transform();
  return look(t.position(), t.rotation(), camera.field_of_view, camera.near_clip, camera.far_clip, viewport);
}

// The offset is in the camera's own axes with z forward, hence its flipped sign: 0.1 forward
// brings a point at eye z -5 to -4.9.
CameraView CameraView::shaken(const Vec3& offset, float roll_degrees) const {
  CameraView v = *this;
  // In eye space: move the world opposite to the eye, then roll about the line of sight.
  v.view = glm::rotate(Mat4(1.0f), glm::radians(roll_degrees), Vec3(0, 0, 1)) *
           glm::translate(Mat4(1.0f), -Vec3(offset.x, offset.y, -offset.z)) * view;
  const Mat4 inverse = glm::inverse(v.view);
  v.eye = Vec3(inverse[3]);
  return v;
}

}  // namespace app::media

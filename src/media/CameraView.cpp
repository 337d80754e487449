#include "media/CameraView.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/object/SceneObject.h"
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
  const float aspect = viewport.y > 0 ? viewport.x / viewport.y : 1.0f;
  return look(t.position(), t.rotation(), camera.vertical_fov(aspect), camera.near_clip, camera.far_clip,
              viewport);
}

CameraView CameraView::reflected(const Vec3& point, const Vec3& normal, const Vec2& size, const Vec2& from,
                                 const Vec2& to) const {
  const Vec3 n = glm::normalize(normal);
  const float d = glm::dot(n, point);
  // The reflection through the plane n.p = d.
  Mat4 r(1.0f);
  for (int c = 0; c < 3; ++c)
    for (int row = 0; row < 3; ++row) r[c][row] -= 2 * n[c] * n[row];
  r[3] = glm::vec4(2 * d * n, 1);
  CameraView v = *this;
  v.view = view * r;
  v.eye = Vec3(r * glm::vec4(eye, 1));
  v.right = Vec3(r * glm::vec4(right, 0));
  v.up = Vec3(r * glm::vec4(up, 0));
  v.origin = from;
  v.viewport = glm::max(to - from, Vec2(1));
  v.pixels = Vec2(0);  // the mirror's picture has a size of its own
  v.mirrored = !mirrored;
  // The near plane moved onto the mirror (an oblique frustum), so that the wall behind it, reflected in
  // front, hides nothing: the plane in eye space, kept side towards the room.
  // Tilting the near plane tilts the far one too, which then cuts into the room; a far plane pushed well
  // out first keeps the room whole.
  {
    Mat4& p = v.projection;
    const float n0 = p[3][2] / (p[2][2] - 1), f0 = p[3][2] / (p[2][2] + 1) * 50;
    p[2][2] = -(f0 + n0) / (f0 - n0);
    p[3][2] = -2 * f0 * n0 / (f0 - n0);
  }
  // Only the part of the screen asked for fills the drawing: what lies outside it is not even gathered.
  {
    const Vec2 lo = from / size * 2.0f - 1.0f, hi = glm::max(to, from + 1.0f) / size * 2.0f - 1.0f;
    Mat4 window(1.0f);
    window[0][0] = 2 / (hi.x - lo.x);
    window[1][1] = 2 / (hi.y - lo.y);
    window[3][0] = -(hi.x + lo.x) / (hi.x - lo.x);
    window[3][1] = -(hi.y + lo.y) / (hi.y - lo.y);
    v.projection = window * v.projection;
  }
  const glm::vec4 plane = glm::transpose(glm::inverse(v.view)) * glm::vec4(n, -d);
  auto sign = [](float x) { return x > 0 ? 1.0f : x < 0 ? -1.0f : 0.0f; };
  const glm::vec4 q = glm::inverse(v.projection) * glm::vec4(sign(plane.x), sign(plane.y), 1, 1);
  const glm::vec4 c = plane * (2.0f / glm::dot(plane, q));
  for (int col = 0; col < 4; ++col) v.projection[col][2] = c[col] - v.projection[col][3];
  return v;
}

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

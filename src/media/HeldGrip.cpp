/*
 * Works out where to draw the hand from the shape of the item it holds. Each update() takes the
 * hand and the item from the game view, grip_of() measures the item's drawn box in its own space
 * and picks one of two poses, and the item's world matrix carries that pose into the world.
 */
#include "media/HeldGrip.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "media/GameViewReader.h"
#include "media/MeshLibrary.h"
#include "platform/animation/AnimationController.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"

namespace app::media {

using engine::Mat4;
using engine::SceneObject;
using engine::Vec3;

namespace {

// The box the meshes and shapes drawn under `root` fill, in root's own space.
void extend(const SceneObject& o, const Mat4& to_root, Vec3& lo, Vec3& hi) {
  o.each_component<engine::Renderer>([&](const engine::Renderer* r) {
    if (!r->visible || r->shape == engine::RenderShape::None) return;
    // Scales by the renderer's size first, then goes to the world and back into root's space, so
    // the item's own pose in the world cancels out.
    const Mat4 m = to_root * o.transform().world_matrix() * glm::scale(Mat4(1.0f), r->size);
    const std::uint16_t id = MeshLibrary::id_of(r->mesh);
    if (id != 0) {
      for (const MeshVertex& v : MeshLibrary::mesh(id).vertices) {
        const Vec3 p(m * glm::vec4(v.position, 1));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
    } else {
      // Without a library mesh, the corners of a unit cube are measured, one bit of the index per
      // axis: corner 5 is (0.5, -0.5, 0.5).
      for (int corner = 0; corner < 8; ++corner) {
        const Vec3 c((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
        const Vec3 p(m * glm::vec4(c, 1));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
    }
  });
  for (std::size_t i = 0; i < o.child_count(); ++i)
    if (const SceneObject* c = o.child(i); c && c->active_self()) extend(*c, to_root, lo, hi);
}

}  // namespace

Mat4 HeldGrip::grip_of(const SceneObject& item) {
  // The box starts inside out; if nothing is drawn it stays so and the grip is the identity.
  Vec3 lo(1e9f), hi(-1e9f);
  extend(item, glm::inverse(item.transform().world_matrix()), lo, hi);
  Mat4 grip(1.0f);
  if (lo.x <= hi.x) {
    const Vec3 size = hi - lo, mid = (lo + hi) * 0.5f;
    if (size.y > size.z) {
      // A can: the palm upright behind its body, fingers round it.
      grip = glm::translate(Mat4(1.0f), Vec3(mid.x + 0.01f, mid.y - 0.15f * size.y, lo.z - 0.012f)) *
             glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(0, 0, 1));
    } else {
      // A long tool: the palm under the back of its handle, fingers along it.
      grip = glm::translate(Mat4(1.0f), Vec3(mid.x, lo.y - 0.014f, lo.z));
    }
  }
  return grip;
}

void HeldGrip::update(const engine::Engine& engine) {
  const GameView view = read_game_view(engine);
  hand_ = view.hand;
  // With no hand the matrix keeps its last value, so hand() has to be checked first.
  if (!hand_) return;
  hand_world_ = view.held->transform().world_matrix() * grip_of(*view.held);
}

}  // namespace app::media

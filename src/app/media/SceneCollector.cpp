/*
 * Flattens the live scene into a DrawList once a frame. collect first gathers what the walk
 * depends on, the pose offsets and the outlined renderers, and then visit goes down from each
 * root, multiplying transforms and adding draw items and particles. The maps are refilled on each
 * call, and only the start times of playing particle systems carry over from one frame to the
 * next.
 */
#include "app/media/SceneCollector.h"

#include <glm/gtc/matrix_transform.hpp>

#include "app/media/ParticleEmitter.h"
#include "platform/animation/StringHash.h"
#include "platform/core/Engine.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/render/Outline.h"
#include "platform/render/Renderer.h"

namespace app::media {

using engine::Mat4;
using engine::Vec3;

namespace {

// Stands in for the colour of a renderer that has no material to draw with.
constexpr engine::Colour kNoMaterial{0.75f, 0.75f, 0.75f, 1};

// None shares the Box result only to complete the switch; visit skips such renderers before
// asking.
PrimitiveShape shape_of(engine::RenderShape s) {
  switch (s) {
    case engine::RenderShape::Sphere:
      return PrimitiveShape::Sphere;
    case engine::RenderShape::Cylinder:
      return PrimitiveShape::Cylinder;
    case engine::RenderShape::Capsule:
      return PrimitiveShape::Capsule;
    case engine::RenderShape::Plane:
      return PrimitiveShape::Plane;
    case engine::RenderShape::Box:
    case engine::RenderShape::None:
      break;
  }
  return PrimitiveShape::Box;
}

}  // namespace

void SceneCollector::collect(engine::Engine& engine, double now, float screen_height, DrawList& list) {
  list.clear();
  poser_.update(engine, now);
  outlined_.clear();
  // Outline widths are given in UI reference units. On a screen twice the reference height, a
  // width of 3 becomes 6 pixels, and thin outlines are kept to at least 1 pixel below. If two
  // outlines name the same renderer, the later one wins.
  const float px_per_unit = screen_height / engine::UiSystem::kReferenceResolution.y;
  for (engine::Component* c : engine.find_all(*engine::ClassRegistry::instance().of<engine::Outline>())) {
    const auto* outline = static_cast<const engine::Outline*>(c);
    if (!outline->is_active_and_enabled()) continue;
    for (const engine::Ref<engine::Renderer>& r : outline->renderers())
      if (const engine::Renderer* renderer = r.get())
        outlined_[renderer] = {outline->colour, std::max(1.0f, outline->width * px_per_unit)};
  }
  // Filled again by the walk and then swapped in, so a system that has stopped or gone drops out,
  // and one that starts again counts from zero.
  still_playing_.clear();
  for (const engine::SceneObject* root : engine.roots()) visit(*root, Mat4(1.0f), now, list);
  playing_.swap(still_playing_);
}

// An inactive or UI object ends the walk for everything beneath it too.
void SceneCollector::visit(const engine::SceneObject& o, const Mat4& parent, double now, DrawList& list) {
  if (!o.active_in_hierarchy() || o.rect()) return;  // UI objects are the canvas's
  const engine::Transform& t = o.transform();
  Mat4 local = glm::translate(Mat4(1.0f), t.local_position()) * glm::mat4_cast(t.local_rotation());
  // The pose goes between the object's own rotation and its scale: the offset turns with the
  // object but is not stretched by its scale. Children are built on world, so they follow the
  // posed parent.
  if (const PoseOffset* pose = poser_.offset(o))
    local = local * glm::translate(Mat4(1.0f), pose->translation) * glm::mat4_cast(pose->rotation);
  const Mat4 world = parent * local * glm::scale(Mat4(1.0f), t.local_scale());

  for (const engine::Renderer* r : o.get_components<engine::Renderer>()) {
    if (!r->is_active_and_enabled() || !r->visible || r->shape == engine::RenderShape::None) continue;
    DrawItem item;
    item.shape = shape_of(r->shape);
    Vec3 size = r->size;
    if (item.shape == PrimitiveShape::Capsule) {
      // The mesh is one unit across; its height over its width keeps the caps round.
      const float across = std::max(std::max(std::abs(size.x), std::abs(size.z)), 1e-4f);
      // A size of (0.5, 2, 0.5) has 0.5 across and a ratio of 4, which leaves size.y at 0.5: an
      // even scale, so the caps stay round. A capsule shorter than it is wide keeps a ratio of 1
      // and is squashed instead. The 1e-4 floor avoids dividing by zero.
      item.capsule_height = std::max(1.0f, std::abs(size.y) / across);
      size.y = size.y / item.capsule_height;
    }
    item.model = world * glm::scale(Mat4(1.0f), size);
    const engine::Material* m = r->material_count() > 0 ? r->material_for_drawing(0) : nullptr;
    item.colour = m ? m->colour() : kNoMaterial;
    if (auto it = outlined_.find(r); it != outlined_.end()) {
      item.outlined = true;
      item.outline_colour = it->second.colour;
      item.outline_pixels = it->second.pixels;
    }
    list.items.push_back(item);
  }

  for (const engine::ParticleSystem* ps : o.get_components<engine::ParticleSystem>()) {
    if (!ps->is_active_and_enabled() || !ps->playing()) continue;
    auto it = playing_.find(ps);
    // The start time is kept only if the system was playing last frame and the stored Ref still
    // gives this same object, not just the same key. One first seen at 10.0 is emitted with an age
    // of 2.5 when now is 12.5.
    const double since = it != playing_.end() && it->second.system.get() == ps ? it->second.since : now;
    still_playing_[ps] = {ps, since};
    Emitter e;
    e.origin = Vec3(world[3]);
    // The 0 in the fourth place leaves the object's position out of the direction.
    const Vec3 forward = Vec3(world * glm::vec4(engine::kForward, 0));
    // A zero scale can shrink the direction to nothing, and normalizing that would divide by zero,
    // so the engine's forward is used instead.
    e.forward = glm::length(forward) > 1e-6f ? glm::normalize(forward) : engine::kForward;
    e.cone_degrees = ps->cone_angle;
    e.range = ps->range;
    e.colour = ps->start_colour;
    e.look = ParticleEmitter::look_for(o.name());
    // Taken from the name, so the seed stays the same from frame to frame, and objects with the
    // same name share it.
    e.seed = static_cast<std::uint32_t>(engine::string_hash(o.name()));
    ParticleEmitter::emit(e, now - since, list.particles);
  }

  for (std::size_t i = 0; i < o.child_count(); ++i)
    if (const engine::SceneObject* c = o.child(i)) visit(*c, world, now, list);
}

}  // namespace app::media

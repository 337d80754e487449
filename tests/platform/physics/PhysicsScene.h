/*
 * Turns a few numbers into a live object in an engine's world. The object is placed first, then
 * given a shape by an add function, whose returned collider can be adjusted further.
 */
#pragma once
// Small builders for the physics tests: objects at a pose, with one collider.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"

namespace engine::physics_test {

struct Pose {
  Vec3 position{0, 0, 0};
  Vec3 euler{0, 0, 0};  // degrees
  Vec3 scale{1, 1, 1};
};

// The pose is local: a child at z = 2 under a parent scaled by 2 ends up 4 away from that parent.
inline SceneObject& place(Engine& engine, const std::string& name, const Pose& pose = {},
                          SceneObject* parent = nullptr) {
  SceneObject& o = engine.create_object(name, parent);
  o.transform().set_local_position(pose.position);
  o.transform().set_local_euler_angles(pose.euler);
  o.transform().set_local_scale(pose.scale);
  return o;
}

inline BoxCollider& add_box(SceneObject& o, const Vec3& size, bool trigger = false) {
  auto& c = o.add_component<BoxCollider>();
  c.set_size(size);
  c.set_trigger(trigger);
  return c;
}

inline SphereCollider& add_sphere(SceneObject& o, float radius, bool trigger = false) {
  auto& c = o.add_component<SphereCollider>();
  c.set_radius(radius);
  c.set_trigger(trigger);
  return c;
}

// Height includes both caps, so height 2 with radius 0.5 reaches 1 from the centre. Direction 0, 1
// or 2 picks x, y or z.
inline CapsuleCollider& add_capsule(SceneObject& o, float radius, float height, int direction,
                                    bool trigger = false) {
  auto& c = o.add_component<CapsuleCollider>();
  c.set_radius(radius);
  c.set_height(height);
  c.set_direction(direction);
  c.set_trigger(trigger);
  return c;
}

}  // namespace engine::physics_test

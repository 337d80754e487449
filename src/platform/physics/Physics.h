#pragma once
// Ray casts and trigger contacts over the live colliders.
//
// Colliders and particle systems register while active and enabled, in that
// order every call is made: contacts go pair by pair in the registration
// order of their colliders, particle hits system by system. An object whose
// destruction was asked for is out of the world at once, although it is
// freed only at the end of the frame.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {

class Collider;
class ParticleSystem;
class SceneObject;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  float distance = 0;
  SceneObject& object() const;
};

class Physics {
 public:
  /// Seconds of game time per physics step.
  static constexpr double kFixedStep = 0.02;

  Physics();
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // Live colliders and particle systems register themselves while active and enabled.
  void add(Collider& c);
  void remove(Collider& c);
  void add(ParticleSystem& p);
  void remove(ParticleSystem& p);

  /// The nearest collider the ray enters within `max_distance` (direction need not be unit length);
  /// colliders that contain the origin are not hit, and a zero direction or non-finite input hits nothing.
  std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float max_distance,
                                    bool hit_triggers = true) const;

  /// One physics step: trigger stay calls for every overlap involving a trigger,
  /// exit calls for overlaps that ended or whose other side left the world, particle hits.
  void step();

 private:
  /// Per registered collider, at the same index: its world bounds as of the last refresh.
  struct Entry {
    Vec3 lo, hi;
    bool usable;  // a finite shape on an object not being destroyed
    bool trigger;
  };
  struct Contact {
    Ref<Collider> a, b;  // a registered before b when the overlap was found
  };

  /// Brings every entry up to date with its collider (cheap for colliders that did not move).
  void refresh() const;
  /// Nearest hit of a unit-direction ray over the refreshed entries, skipping colliders under `exclude`.
  std::optional<RaycastHit> cast(const Vec3& origin, const Vec3& direction, float max_distance,
                                 bool hit_triggers, const Transform* exclude) const;
  /// Overlapping pairs with at least one trigger, in registration order.
  std::vector<Contact> find_contacts();
  void send_exits(const std::vector<Contact>& previous, const std::vector<Contact>& current);
  void send_stays(const std::vector<Contact>& current);
  void spray_particles();

  std::vector<Collider*> colliders_;
  mutable std::vector<Entry> entries_;
  std::vector<std::uint32_t> sweep_order_;  // entry indices by bounds' low x, kept between steps
  bool sweep_order_stale_ = true;
  std::vector<ParticleSystem*> particles_;
  std::vector<Contact> overlapping_;  // overlaps found by the previous step
};

}  // namespace engine

#pragma once
// Ray casts and trigger contacts over the live colliders.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class Collider;
class ParticleSystem;
class SceneObject;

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

  // Live colliders and particle systems register themselves while active and enabled.
  void add(Collider& c);
  void remove(Collider& c);
  void add(ParticleSystem& p);
  void remove(ParticleSystem& p);

  /// The nearest collider the ray enters within `max_distance` (direction need not be unit length);
  /// colliders that contain the origin are not hit.
  std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float max_distance,
                                    bool hit_triggers = true) const;

  /// One physics step: trigger stay calls for every overlap involving a trigger,
  /// exit calls for overlaps that ended or whose other side left the world, particle hits.
  void step();

 private:
  struct Pair {
    Collider* a;
    Collider* b;
    bool operator==(const Pair&) const = default;
  };
  std::vector<Collider*> colliders_;
  std::vector<ParticleSystem*> particles_;
  std::vector<Pair> overlapping_;  // overlaps found by the previous step
};

}  // namespace engine

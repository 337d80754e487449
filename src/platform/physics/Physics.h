#pragma once
// Ray casts and trigger contacts over the live colliders.
//
// Colliders and particle systems register while active and enabled, in that
// order every call is made: a step sends the exits of ended contacts, then the
// stays of current ones pair by pair in the registration order of their
// colliders (the earlier one's side first), then particle hits system by
// system. Shapes on one object are one body and never touch each other. An
// object whose destruction was asked for is out of the world at once,
// although it is freed only at the end of the frame.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {

class Collider;
class ParticleSystem;
class SceneObject;
class Transform;

/// Where a ray entered a collider first.
struct RaycastHit {
  /// Valid until the collider's object is destroyed; hold a Ref<Collider> to keep it longer.
  Collider* collider = nullptr;
  Vec3 point{0, 0, 0};
  /// Outward unit normal of the surface at `point`.
  Vec3 normal{0, 0, 0};
  /// From the ray's origin to `point`, in world units.
  float distance = 0;
  /// The object the hit collider sits on.
  SceneObject& object() const;
};

/// The engine's one collision world.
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
  struct Entry;
  /// Per registered collider, at the same index: what its entry was copied at, to skip unchanged ones.
  struct Stamped;
  struct Contact {
    Ref<Collider> a, b;
    std::uint32_t ia, ib;  // registration indices, ia < ib, as of `contacts_registrations_`
  };
  /// Bounds in sweep order, copied together so that the sweep reads memory in a row.
  struct SweepBox;

  /// Brings every entry up to date with its collider (cheap for colliders that did not move).
  void refresh() const;
  /// Nearest hit of a unit-direction ray over the refreshed entries, skipping colliders under `exclude`.
  std::optional<RaycastHit> cast(const Vec3& origin, const Vec3& direction, float max_distance,
                                 bool hit_triggers, const Transform* exclude) const;
  /// Fills `pairs_` with the overlapping pairs that involve a trigger, by registration index, in that order.
  void find_pairs();
  /// Brings the indices of contacts made under older registrations up to date, and sorts them by those.
  void reindex(std::vector<Contact>& contacts) const;
  void send_exit(const Contact& c);
  void send_stay(const Contact& c);
  void spray_particles();

  std::vector<Collider*> colliders_;
  std::uint64_t registrations_ = 0;  // counts changes to colliders_, which shift indices
  mutable std::vector<Entry> entries_;
  mutable std::vector<Stamped> stamps_;
  mutable std::uint64_t stamps_registrations_ = 0;
  std::vector<std::uint32_t> sweep_order_;  // entry indices by bounds' low x, kept between steps
  bool sweep_order_stale_ = true;
  // Working storage of the step, kept to reuse its memory.
  std::vector<SweepBox> sweep_;
  std::vector<std::uint32_t> triggers_in_sweep_;  // positions of triggers in sweep_
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs_;
  std::vector<ParticleSystem*> particles_;
  std::vector<Contact> overlapping_;  // overlaps found by the previous step
  std::vector<Contact> previous_;     // during a step: those of the step before
  std::vector<char> lasting_;         // per entry of previous_: found again
  std::vector<Ref<ParticleSystem>> sprays_;
  std::vector<Ref<Collider>> hits_;  // of the spray being cast
  std::uint64_t contacts_registrations_ = 0;
};

}  // namespace engine

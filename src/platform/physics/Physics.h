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
//
// What is kept between calls, and what makes it be looked at again:
//   - each live collider's box in a bounds tree (BoundsTree.h), slightly larger
//     than its shape: redone, roomier, for a collider whose pose or shape field
//     changed (its transform's watcher and its setters call changed()) once the
//     shape leaves the box, and dropped when the collider leaves the world;
//   - for each collider, the colliders whose tree boxes touch its own: found
//     again when its box is redone, and kept in step by theirs;
//   - the overlapping pairs that involve a trigger: a pair is tested again only
//     when one of its two colliders changed, came or left; whether either
//     object is being destroyed is asked at the steps while the engine has a
//     destruction pending (set_destruction_pending).
// So a cast or a step costs what changed and what it meets, not the whole world.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/base/Math.h"
#include "platform/object/Ref.h"
#include "platform/physics/BoundsTree.h"
#include "platform/physics/Geometry.h"

namespace engine {

class Collider;
class Component;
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
  /// Colliders of objects on this layer block movement but are never hit by rays (taps, aim, sprays).
  static constexpr int kIgnoreRaycastLayer = 2;
  /// How much larger than its shape a collider's box in the bounds tree is on each side at first, in world
  /// units: a shape that moves less than this within its box needs no change to the tree.
  static constexpr float kLeafMargin = 0.25f;
  /// A collider that leaves its box gets one twice as roomy each time, up to this: one that keeps moving
  /// (swaying, carried about) soon stops costing tree work, while those that stand still keep tight boxes
  /// and few neighbours.
  static constexpr float kMaxLeafMargin = 1.0f;
  /// Up to this many live colliders, a cast looks at each in turn: quicker than a walk through the tree.
  static constexpr std::size_t kSmallWorld = 96;

  Physics();
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // Live colliders and particle systems register themselves while active and enabled.
  void add(Collider& c);
  void remove(Collider& c);
  void add(ParticleSystem& p);
  void remove(ParticleSystem& p);
  /// A live collider's pose or shape field may have changed: it is looked at again before the next cast
  /// or step. Colliders call this themselves.
  void changed(Collider& c);
  /// The engine says whether some object's destruction was asked for and has not happened yet; while so,
  /// steps leave out the pairs of objects on their way out.
  void set_destruction_pending(bool pending) {
    destruction_pending_ = pending;
    if (pending) ++world_changes_;
  }
  /// A component was added to a live object: contact calls may have someone new to tell.
  void component_added(const SceneObject& object);

  /// The nearest collider the ray enters within `max_distance` (direction need not be unit length);
  /// colliders that contain the origin are not hit, nor those on the ignore-raycast layer, and a zero
  /// direction or non-finite input hits nothing.
  std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float max_distance,
                                    bool hit_triggers = true) const;

  /// The live solid colliders of other objects that `body` touches or overlaps where it stands now.
  std::vector<const Collider*> solid_overlaps(const Collider& body) const;

  /// One physics step: trigger stay calls for every overlap involving a trigger,
  /// exit calls for overlaps that ended or whose other side left the world, particle hits.
  void step();

 private:
  struct Contact {
    Ref<Collider> a, b;
    std::uint32_t ia, ib;  // registration slots, ia < ib, as of `contacts_registrations_`
  };
  /// A collider a ray enters, before the nearest one is chosen.
  struct Candidate {
    std::uint32_t slot;
    float distance;
    Vec3 normal;
  };
  using Pair = std::pair<std::uint32_t, std::uint32_t>;  // slots, first < second
  /// What casts and pair tests read of a live collider, at its slot, as of its last update: a copy of its
  /// world shape, so that they find everything side by side.
  struct Body {
    geometry::Shape shape;
    std::int32_t leaf = BoundsTree::kNone;  // none while its shape is not usable
    float margin = kLeafMargin;             // of its tree box, on each side
  };
  /// What every step reads of every pair's colliders, at their slots: kept small, apart from the shapes.
  struct Head {
    const SceneObject* object = nullptr;
    unsigned hooks = 0;  // its object's component_hooks()
    // Its object's one component that hears stays, when exactly one does (most objects): a stay is then one
    // call, without a walk through the object's components. An object's components only ever grow, and
    // every addition to a live object comes through component_added(), which finds it again.
    Component* stay_hearer = nullptr;
    bool trigger = false;
    bool stale = false;  // its pairs are to be found again
  };

  /// Brings the bounds tree up to date with every collider that changed since the last look.
  void refresh() const;
  void update(Collider& c, std::uint32_t slot) const;
  /// Finds the neighbours of the collider at `slot` again, after its tree box changed.
  void link(std::uint32_t slot) const;
  /// Takes the collider at `slot` out of its neighbours' lists, and empties its own.
  void unlink(std::uint32_t slot) const;
  /// Closes the gaps colliders that left have left in the registration order, keeping it.
  void compact() const;
  void drop_pairs_of(std::uint32_t slot) const { dropping_[slot / 64] |= std::uint64_t{1} << (slot % 64); }
  bool dropping(std::uint32_t slot) const { return dropping_[slot / 64] >> (slot % 64) & 1; }
  /// Nearest hit of a unit-direction ray, skipping colliders under `exclude`; the tree must be up to date.
  std::optional<RaycastHit> cast(const Vec3& origin, const Vec3& direction, float max_distance,
                                 bool hit_triggers, const Transform* exclude) const;
  /// The same among the colliders of `slots` only, in their order (registration order), each tested within
  /// the reach the ones before it left: every collider that could be hit must be among them.
  template <class Slots>
  std::optional<RaycastHit> nearest_among(const Slots& slots, const Vec3& origin, const Vec3& direction,
                                          float max_distance, bool hit_triggers,
                                          const Transform* exclude) const;
  /// Brings `pairs_` up to date; returns the pairs of this step: those whose objects are not being destroyed
  /// (`pairs_` itself while no destruction is pending, else `step_pairs_`).
  const std::vector<Pair>& find_pairs();
  /// Brings the slots of contacts made under older registrations up to date, and sorts them by those.
  void reindex(std::vector<Contact>& contacts) const;
  void send_exit(const Contact& c);
  /// `settled` is world_changes_ as of the pairs being found: while it has not moved, both sides are live.
  void send_stay(const Contact& c, std::uint64_t settled);
  /// One side of send_stay: `holder` at `slot` hears of `other` at `other_slot`.
  void stay_side(const Ref<Collider>& holder, std::uint32_t slot, const Ref<Collider>& other,
                 std::uint32_t other_slot, std::uint64_t settled);
  void spray_particles();

  // Live colliders by registration slot, in registration order; a collider that left leaves a null slot
  // until the slots are closed up again.
  mutable std::vector<Collider*> colliders_;
  mutable std::vector<Body> bodies_;                            // by slot
  mutable std::vector<Head> heads_;                             // by slot
  mutable std::vector<std::vector<std::uint32_t>> neighbours_;  // by slot: slots whose tree boxes touch its
  mutable std::size_t vacant_ = 0;
  bool destruction_pending_ = true;
  std::uint64_t registrations_ = 0;           // counts changes to colliders_
  mutable BoundsTree tree_;                   // leaves hold slots
  mutable std::vector<std::uint32_t> queue_;  // slots whose shapes may have changed
  mutable std::vector<std::uint32_t> stale_;  // slots whose pairs are to be found again
  // A bit per slot, set for those stale and those vacated since the last step: the pairs that go. Kept apart
  // from the heads so that a step's look at every pair reads no more than this.
  mutable std::vector<std::uint64_t> dropping_;
  mutable std::vector<std::uint32_t> remap_;  // scratch of compact()
  // Every overlapping pair that involves a trigger, sorted; kept from step to step.
  mutable std::vector<Pair> pairs_;
  std::vector<Pair> found_;   // scratch: pairs found again in this step
  std::vector<Pair> merged_;  // scratch
  std::vector<Pair> step_pairs_;
  mutable std::vector<Candidate> candidates_;
  mutable std::vector<std::uint32_t> near_solids_;  // scratch of solid_overlaps
  std::vector<std::uint32_t> near_;                 // colliders near the spray being cast
  std::vector<ParticleSystem*> particles_;          // registration order; empty places where one left
  std::size_t vacant_particles_ = 0;
  std::vector<Contact> overlapping_;  // overlaps found by the previous step
  std::vector<Contact> previous_;     // during a step: those of the step before
  std::vector<char> lasting_;         // per entry of previous_: found again
  std::vector<Ref<ParticleSystem>> sprays_;
  std::vector<Ref<Collider>> hits_;  // of the spray being cast
  std::uint64_t contacts_registrations_ = 0;
  // Counts whatever can take a collider out of contacts or give its object someone new to tell: colliders
  // coming and going, destructions asked for, components added to live objects.
  std::uint64_t world_changes_ = 0;
};

}  // namespace engine

#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/object/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ParticleSystem.h"

namespace engine {

namespace {

bool finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// Takes part in contacts and casts.
bool live(const Collider* c) {
  return c && c->is_active_and_enabled() && !c->object().is_destroyed();
}

/// Still something a contact call may name.
bool exists(const Collider* c) {
  return c && !c->is_destroyed() && !c->object().is_destroyed();
}

/// The object's one component that hears stays, or nullptr when none or several do.
Component* sole_stay_hearer(const SceneObject& object) {
  Component* found = nullptr;
  if (!(object.component_hooks() & kHookTriggerStay)) return nullptr;
  for (const auto& c : object.components()) {
    if (!(c->description().hooks & kHookTriggerStay)) continue;
    if (found) return nullptr;
    found = c.get();
  }
  return found;
}

bool live(const ParticleSystem* p) {
  return p && p->is_active_and_enabled() && !p->object().is_destroyed();
}

/// Calls `call` on each live component of the object that `holder` sits on that hears `hook`, in component
/// order, while `still()` holds. Both are asked again before every call, since any call may change the world.
template <class T, class Still, class Call>
void notify(const Ref<T>& holder, Hook hook, Still&& still, Call&& call, std::size_t first = 0,
            std::size_t count = SIZE_MAX) {
  const T* h = holder.get();
  if (!h || !(h->object().component_hooks() & hook)) return;
  count = std::min(count, h->object().components().size());
  for (std::size_t i = first; i < count; ++i) {
    h = holder.get();
    if (!h) return;
    const auto& components = h->object().components();
    if (i >= components.size()) return;
    Component& c = *components[i];
    if (!(c.description().hooks & hook)) continue;  // a call it would not hear
    if (!still()) return;
    if (c.is_active_and_enabled() && !c.is_destroyed()) call(c);
  }
}

/// A ray's way through boxes: where it enters one within a reach. The same arithmetic for the tree's boxes
/// and for a collider's own bounds, so that a box that holds another is never missed where the other is hit.
struct Slab {
  Vec3 origin;
  Vec3 inverse;
  bool parallel[3];

  /// Where the ray enters [lo, hi] within [0, reach]; infinity when it does not.
  float entry(const Vec3& lo, const Vec3& hi, float reach) const {
    float t0 = 0, t1 = reach;
    for (int k = 0; k < 3; ++k) {
      if (parallel[k]) {
        if (!(origin[k] >= lo[k] && origin[k] <= hi[k])) return INFINITY;
        continue;
      }
      float ta = (lo[k] - origin[k]) * inverse[k];
      float tb = (hi[k] - origin[k]) * inverse[k];
      if (ta > tb) std::swap(ta, tb);
      t0 = std::max(t0, ta);
      t1 = std::min(t1, tb);
      if (!(t0 <= t1)) return INFINITY;
    }
    return t0;
  }
};

}  // namespace

SceneObject& RaycastHit::object() const {
  return collider->object();
}

Physics::Physics() = default;
Physics::~Physics() = default;

void Physics::add(Collider& c) {
  if (c.physics_slot_ >= 0) return;
  const auto slot = static_cast<std::uint32_t>(colliders_.size());
  c.physics_slot_ = static_cast<std::int32_t>(slot);
  colliders_.push_back(&c);
  ++world_changes_;
  bodies_.push_back({});
  heads_.push_back({&c.object(), c.object().component_hooks(), sole_stay_hearer(c.object())});
  if (neighbours_.size() < colliders_.size()) neighbours_.emplace_back();
  dropping_.resize((colliders_.size() + 63) / 64);
  ++registrations_;
  c.physics_queued_ = true;
  queue_.push_back(slot);
}

void Physics::remove(Collider& c) {
  if (c.physics_slot_ < 0) return;
  // The slot stays empty until the slots are closed up; queued work and pairs for it are dropped then.
  const auto slot = static_cast<std::uint32_t>(c.physics_slot_);
  Body& b = bodies_[slot];
  if (b.leaf != BoundsTree::kNone) {
    unlink(slot);
    tree_.remove(b.leaf);
  }
  b = Body{};
  heads_[slot] = Head{};
  colliders_[slot] = nullptr;
  drop_pairs_of(slot);
  ++world_changes_;
  ++vacant_;
  ++registrations_;
  c.physics_slot_ = -1;
  c.physics_queued_ = false;
}

void Physics::changed(Collider& c) {
  if (c.physics_slot_ < 0 || c.physics_queued_) return;
  c.physics_queued_ = true;
  queue_.push_back(static_cast<std::uint32_t>(c.physics_slot_));
}

void Physics::component_added(const SceneObject& object) {
  ++world_changes_;
  Component* hearer = nullptr;
  bool hearer_found = false;
  for (const auto& component : object.components())
    if (const auto* c = dynamic_cast<const Collider*>(component.get()); c && c->physics_slot_ >= 0) {
      if (!hearer_found) {
        hearer = sole_stay_hearer(object);
        hearer_found = true;
      }
      Head& h = heads_[static_cast<std::size_t>(c->physics_slot_)];
      h.hooks = object.component_hooks();
      h.stay_hearer = hearer;
    }
}

void Physics::add(ParticleSystem& p) {
  if (p.physics_slot_ >= 0) return;
  p.physics_slot_ = static_cast<int>(particles_.size());
  particles_.push_back(&p);
}

void Physics::remove(ParticleSystem& p) {
  if (p.physics_slot_ < 0) return;
  particles_[static_cast<std::size_t>(p.physics_slot_)] = nullptr;
  p.physics_slot_ = -1;
  // Closed up once half the places are empty, keeping the order sprays are cast in.
  if (++vacant_particles_ * 2 > particles_.size()) {
    std::erase(particles_, nullptr);
    for (std::size_t i = 0; i < particles_.size(); ++i) particles_[i]->physics_slot_ = static_cast<int>(i);
    vacant_particles_ = 0;
  }
}

// ---------------------------------------------------------------- bookkeeping

void Physics::refresh() const {
  for (const std::uint32_t slot : queue_)
    if (Collider* c = colliders_[slot]) update(*c, slot);
  queue_.clear();
  // Closing up costs a pass over every slot: only once a quarter of them are empty.
  if (vacant_ > 0 && vacant_ * 4 >= colliders_.size()) compact();
}

void Physics::update(Collider& c, std::uint32_t slot) const {
  c.physics_queued_ = false;
  Body& b = bodies_[slot];
  Head& h = heads_[slot];
  const geometry::Shape& s = c.world_shape();
  h.trigger = c.trigger();
  b.shape = s;
  if (!s.valid) {
    // A shape with non-finite numbers is never hit and touches nothing: it leaves the tree.
    if (b.leaf != BoundsTree::kNone) {
      unlink(slot);
      tree_.remove(b.leaf);
      b.leaf = BoundsTree::kNone;
    }
  } else if (b.leaf == BoundsTree::kNone) {
    b.leaf = tree_.insert(s.lo - Vec3(b.margin), s.hi + Vec3(b.margin), slot);
    link(slot);
  } else if (!tree_.holds(b.leaf, s.lo, s.hi)) {
    b.margin = std::min(b.margin * 2, kMaxLeafMargin);
    unlink(slot);
    tree_.move(b.leaf, s.lo - Vec3(b.margin), s.hi + Vec3(b.margin));
    link(slot);
  }
  if (!h.stale) {
    h.stale = true;
    stale_.push_back(slot);
    drop_pairs_of(slot);
  }
}

void Physics::link(std::uint32_t slot) const {
  const Body& b = bodies_[slot];
  std::vector<std::uint32_t>& mine = neighbours_[slot];
  tree_.query(b.shape.lo - Vec3(b.margin), b.shape.hi + Vec3(b.margin), [&](std::uint32_t other) {
    if (other == slot) return;
    mine.push_back(other);
    neighbours_[other].push_back(slot);
  });
}

void Physics::unlink(std::uint32_t slot) const {
  for (const std::uint32_t other : neighbours_[slot]) {
    std::vector<std::uint32_t>& theirs = neighbours_[other];
    const auto it = std::find(theirs.begin(), theirs.end(), slot);
    if (it != theirs.end()) {
      *it = theirs.back();
      theirs.pop_back();
    }
  }
  neighbours_[slot].clear();
}

void Physics::compact() const {
  constexpr std::uint32_t kVacant = UINT32_MAX;
  remap_.assign(colliders_.size(), kVacant);
  std::uint32_t n = 0;
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    Collider* c = colliders_[i];
    if (!c) continue;
    remap_[i] = n;
    c->physics_slot_ = static_cast<std::int32_t>(n);
    if (bodies_[i].leaf != BoundsTree::kNone) tree_.set_payload(bodies_[i].leaf, n);
    colliders_[n] = c;
    bodies_[n] = bodies_[i];
    heads_[n] = heads_[i];
    std::swap(neighbours_[n], neighbours_[i]);  // the lists keep their memory for later colliders
    ++n;
  }
  colliders_.resize(n);
  bodies_.resize(n);
  heads_.resize(n);
  for (std::uint32_t i = 0; i < n; ++i)
    for (std::uint32_t& other : neighbours_[i]) other = remap_[other];  // neighbours are always live
  for (std::size_t i = n; i < neighbours_.size(); ++i) neighbours_[i].clear();
  vacant_ = 0;
  // Closing up keeps the order, so sorted pairs stay sorted.
  std::erase_if(pairs_, [&](Pair& p) {
    p = {remap_[p.first], remap_[p.second]};
    return p.first == kVacant || p.second == kVacant;
  });
  std::erase_if(stale_, [&](std::uint32_t& slot) {
    slot = remap_[slot];
    return slot == kVacant;
  });
  // The pairs of vacated slots are gone: those of the stale ones are left to drop.
  dropping_.assign((n + 63) / 64, 0);
  for (const std::uint32_t slot : stale_) drop_pairs_of(slot);
}

// ---------------------------------------------------------------- casts

std::optional<RaycastHit> Physics::raycast(const Vec3& origin, const Vec3& direction, float max_distance,
                                           bool hit_triggers) const {
  if (!finite(origin) || !finite(direction) || !std::isfinite(max_distance) || max_distance < 0)
    return std::nullopt;
  // Scaled by the largest component first, so that neither tiny nor huge directions lose their length.
  const float largest = std::max({std::abs(direction.x), std::abs(direction.y), std::abs(direction.z)});
  if (largest == 0) return std::nullopt;
  const Vec3 scaled = direction / largest;
  refresh();
  return cast(origin, scaled / std::sqrt(glm::dot(scaled, scaled)), max_distance, hit_triggers, nullptr);
}

namespace {

Slab slab_of(const Vec3& origin, const Vec3& direction) {
  return {origin, 1.0f / direction, {direction.x == 0, direction.y == 0, direction.z == 0}};
}

/// Whether box arithmetic orders boxes safely for this ray: no inverse is infinite but those of axes the ray
/// runs parallel to, which are tested by containment instead.
bool orders_boxes(const Slab& slab) {
  for (int k = 0; k < 3; ++k)
    if (!slab.parallel[k] && !std::isfinite(slab.inverse[k])) return false;
  return true;
}

/// The slots 0 to count - 1 in turn (std::views::iota, missing from the browser build's library).
struct EverySlot {
  struct Iterator {
    std::uint32_t slot;
    std::uint32_t operator*() const { return slot; }
    Iterator& operator++() {
      ++slot;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return slot != other.slot; }
  };
  std::uint32_t count;
  Iterator begin() const { return {0}; }
  Iterator end() const { return {count}; }
};

}  // namespace

template <class Slots>
std::optional<RaycastHit> Physics::nearest_among(const Slots& slots, const Vec3& origin,
                                                 const Vec3& direction, float max_distance, bool hit_triggers,
                                                 const Transform* exclude) const {
  const Slab slab = slab_of(origin, direction);
  std::optional<RaycastHit> best;
  float reach = max_distance;
  for (const std::uint32_t slot : slots) {
    Collider* c = colliders_[slot];
    const Body& b = bodies_[slot];
    if (!c || b.leaf == BoundsTree::kNone) continue;  // left, or a shape that is never hit
    const Head& h = heads_[slot];
    if ((h.trigger && !hit_triggers) || h.object->layer() == kIgnoreRaycastLayer) continue;
    // Slab test of the bounds over [0, reach]: most colliders stop here.
    if (slab.entry(b.shape.lo, b.shape.hi, reach) == INFINITY) continue;
    if (heads_[slot].object->is_destroyed() || (exclude && c->transform().is_descendant_of(*exclude)))
      continue;
    float distance;
    Vec3 normal;
    if (!geometry::raycast(b.shape, origin, direction, reach, distance, normal)) continue;
    if (best && distance >= best->distance) continue;  // equal distances keep the earlier registration
    best = RaycastHit{c, origin + direction * distance, normal, distance};
    reach = distance;
  }
  return best;
}

std::optional<RaycastHit> Physics::cast(const Vec3& origin, const Vec3& direction, float max_distance,
                                        bool hit_triggers, const Transform* exclude) const {
  const Slab slab = slab_of(origin, direction);
  candidates_.clear();
  auto consider = [&](std::uint32_t slot) -> float {
    const Body& b = bodies_[slot];
    const Head& h = heads_[slot];
    if ((h.trigger && !hit_triggers) || h.object->layer() == kIgnoreRaycastLayer) return INFINITY;
    if (slab.entry(b.shape.lo, b.shape.hi, max_distance) == INFINITY) return INFINITY;
    if (h.object->is_destroyed() || (exclude && colliders_[slot]->transform().is_descendant_of(*exclude)))
      return INFINITY;
    float distance;
    Vec3 normal;
    if (!geometry::raycast(b.shape, origin, direction, max_distance, distance, normal)) return INFINITY;
    candidates_.push_back({slot, distance, normal});
    return distance;
  };

  if (!orders_boxes(slab) || colliders_.size() - vacant_ <= kSmallWorld) {
    // A small world, or a direction component so small that its inverse is infinite (box arithmetic cannot
    // order the tree's boxes safely): every collider is looked at in turn.
    return nearest_among(EverySlot{static_cast<std::uint32_t>(colliders_.size())}, origin, direction,
                         max_distance, hit_triggers, exclude);
  }
  // Through the tree, nearest boxes first, no further than a little beyond the nearest hit so far: every
  // collider that could be the answer below is collected, and little else.
  float loose = max_distance;
  tree_.walk_nearest([&](const Vec3& lo, const Vec3& hi) { return slab.entry(lo, hi, loose); },
                     [&](float entry) { return entry <= loose; },
                     [&](std::int32_t leaf) {
                       const float d = consider(tree_.payload(leaf));
                       if (d != INFINITY) loose = std::min(loose, d + (d + 1) * 1e-3f);
                     });

  // The answer is the one the colliders give in registration order, each tested within the reach that the
  // ones before it left: ties at equal distance keep the earlier registration.
  std::sort(candidates_.begin(), candidates_.end(),
            [](const Candidate& x, const Candidate& y) { return x.slot < y.slot; });
  std::optional<RaycastHit> best;
  float reach = max_distance;
  for (const Candidate& k : candidates_) {
    const geometry::Shape& s = bodies_[k.slot].shape;
    if (slab.entry(s.lo, s.hi, reach) == INFINITY || k.distance > reach) continue;
    if (best && k.distance >= best->distance) continue;
    best = RaycastHit{colliders_[k.slot], origin + direction * k.distance, k.normal, k.distance};
    reach = k.distance;
  }
  return best;
}

std::vector<const Collider*> Physics::solid_overlaps(const Collider& body) const {
  std::vector<const Collider*> out;
  const geometry::Shape& shape = body.world_shape();
  if (!shape.valid) return out;
  refresh();
  // The tree's boxes hold their shapes' bounds: those the body's bounds touch, then the exact test, in the
  // registration order.
  near_solids_.clear();
  tree_.query(shape.lo, shape.hi, [&](std::uint32_t slot) { near_solids_.push_back(slot); });
  std::sort(near_solids_.begin(), near_solids_.end());
  for (const std::uint32_t slot : near_solids_) {
    const Head& h = heads_[slot];
    const geometry::Shape& s = bodies_[slot].shape;
    if (h.trigger || h.object == &body.object() || h.object->is_destroyed()) continue;
    if (!BoundsTree::touches(s.lo, s.hi, shape.lo, shape.hi)) continue;
    if (body.overlaps(*colliders_[slot])) out.push_back(colliders_[slot]);
  }
  return out;
}

// ---------------------------------------------------------------- contacts

const std::vector<Physics::Pair>& Physics::find_pairs() {
  refresh();
  // The pairs of the colliders that changed are found again.
  found_.clear();
  for (const std::uint32_t s : stale_) {
    if (!colliders_[s] || bodies_[s].leaf == BoundsTree::kNone) continue;
    const Head& hs = heads_[s];
    for (const std::uint32_t t : neighbours_[s]) {
      const Head& ht = heads_[t];
      if (ht.stale && t < s) continue;  // found from its own side
      if (!hs.trigger && !ht.trigger) continue;
      // Shapes on one object make one body: they do not touch each other.
      if (hs.object == ht.object) continue;
      const geometry::Shape& a = bodies_[s].shape;
      const geometry::Shape& b = bodies_[t].shape;
      if (!BoundsTree::touches(a.lo, a.hi, b.lo, b.hi)) continue;
      // Tested from the side whose bounds start first along x, as a sweep along x meets them.
      const bool s_first = a.lo.x < b.lo.x || (a.lo.x == b.lo.x && s < t);
      if (s_first ? geometry::overlap(a, b) : geometry::overlap(b, a))
        found_.emplace_back(std::min(s, t), std::max(s, t));
    }
  }
  for (const std::uint32_t s : stale_) heads_[s].stale = false;
  stale_.clear();
  // Those of colliders that left or changed go, and those found again come in their place, in one pass that
  // keeps the order.
  std::sort(found_.begin(), found_.end());
  merged_.resize(pairs_.size() + found_.size());
  auto out = merged_.begin();
  auto next = found_.cbegin();
  for (const Pair& p : pairs_) {
    if (dropping(p.first) || dropping(p.second)) continue;
    for (; next != found_.cend() && *next < p; ++next) *out++ = *next;
    *out++ = p;
  }
  out = std::copy(next, found_.cend(), out);
  merged_.erase(out, merged_.end());
  std::swap(pairs_, merged_);
  std::fill(dropping_.begin(), dropping_.end(), 0);
  // An object whose destruction was asked for is out of the world, although its colliders are still live.
  if (!destruction_pending_) return pairs_;
  step_pairs_.clear();
  for (const Pair& p : pairs_)
    if (!heads_[p.first].object->is_destroyed() && !heads_[p.second].object->is_destroyed())
      step_pairs_.push_back(p);
  return step_pairs_;
}

void Physics::reindex(std::vector<Contact>& contacts) const {
  constexpr std::uint32_t kGone = UINT32_MAX;  // sorts last and matches no pair
  auto slot_of = [](const Collider* c) {
    return c && c->physics_slot_ >= 0 ? static_cast<std::uint32_t>(c->physics_slot_) : kGone;
  };
  for (Contact& c : contacts) {
    c.ia = slot_of(c.a.get());
    c.ib = slot_of(c.b.get());
    if (c.ia == kGone || c.ib == kGone) {
      c.ia = c.ib = kGone;
    } else if (c.ia > c.ib) {
      std::swap(c.ia, c.ib);
      std::swap(c.a, c.b);
    }
  }
  std::stable_sort(contacts.begin(), contacts.end(), [](const Contact& x, const Contact& y) {
    return std::pair{x.ia, x.ib} < std::pair{y.ia, y.ib};
  });
}

void Physics::send_exit(const Contact& p) {
  // Each side hears of the end while it is live itself, and only about a collider that still exists.
  notify(
      p.a, kHookTriggerExit, [&] { return live(p.a.get()) && exists(p.b.get()); },
      [&](Component& c) { c.on_trigger_exit(*p.b.get()); });
  notify(
      p.b, kHookTriggerExit, [&] { return live(p.b.get()) && exists(p.a.get()); },
      [&](Component& c) { c.on_trigger_exit(*p.a.get()); });
}

void Physics::send_stay(const Contact& p, std::uint64_t settled) {
  stay_side(p.a, p.ia, p.b, p.ib, settled);
  stay_side(p.b, p.ib, p.a, p.ia, settled);
}

void Physics::stay_side(const Ref<Collider>& holder, std::uint32_t slot, const Ref<Collider>& other,
                        std::uint32_t other_slot, std::uint64_t settled) {
  auto both_live = [&] { return live(holder.get()) && live(other.get()); };
  auto call = [&](Component& c) { c.on_trigger_stay(*other.get()); };
  // Both sides were live when the pairs were found, and that holds for as long as nothing has come into or
  // left the world since: until then neither the references nor the liveness need asking, and the slots and
  // their heads are as they were then (only colliders coming and going and components being added change
  // them, and each of those counts as a change of the world).
  if (world_changes_ != settled) return notify(holder, kHookTriggerStay, both_live, call);
  const Head& head = heads_[slot];
  if (!(head.hooks & kHookTriggerStay)) return;
  if (Component* hearer = head.stay_hearer) {
    // The same call the walk below would make: no other component of the object hears stays.
    if (hearer->is_active_and_enabled() && !hearer->is_destroyed())
      hearer->on_trigger_stay(*colliders_[other_slot]);
    return;
  }
  const auto& components = head.object->components();
  const std::size_t count = components.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (world_changes_ != settled) return notify(holder, kHookTriggerStay, both_live, call, i, count);
    Component& c = *components[i];
    if (!(c.description().hooks & kHookTriggerStay)) continue;
    if (c.is_active_and_enabled() && !c.is_destroyed()) c.on_trigger_stay(*colliders_[other_slot]);
  }
}

void Physics::step() {
  const std::vector<Pair>& pairs = find_pairs();
  const std::uint64_t registrations = registrations_;
  const std::uint64_t settled = world_changes_;
  if (contacts_registrations_ != registrations) reindex(overlapping_);
  contacts_registrations_ = registrations;

  // Mostly the pairs are the contacts of the step before, and these stay as they are.
  const bool unchanged =
      pairs.size() == overlapping_.size() &&
      std::equal(pairs.begin(), pairs.end(), overlapping_.begin(), [](const Pair& pair, const Contact& c) {
        return pair.first == c.ia && pair.second == c.ib;
      });
  if (!unchanged) {
    // Lasting contacts carry their references over; the previous contacts left unclaimed have ended. Both
    // lists are sorted by registration slots, so one walk matches them. Contact calls cannot reach either
    // list: only a step changes them.
    std::swap(previous_, overlapping_);
    overlapping_.clear();
    lasting_.assign(previous_.size(), 0);
    std::size_t p = 0;
    for (const auto& [i, j] : pairs) {
      while (p < previous_.size() && std::pair{previous_[p].ia, previous_[p].ib} < std::pair{i, j}) ++p;
      if (p < previous_.size() && previous_[p].ia == i && previous_[p].ib == j) {
        lasting_[p] = 1;
        overlapping_.push_back(std::move(previous_[p++]));
      } else {
        overlapping_.push_back({colliders_[i], colliders_[j], i, j});
      }
    }
    for (std::size_t k = 0; k < previous_.size(); ++k)
      if (!lasting_[k]) send_exit(previous_[k]);
    previous_.clear();
  }
  for (const Contact& c : overlapping_) send_stay(c, settled);
  spray_particles();
}

// ---------------------------------------------------------------- particles

void Physics::spray_particles() {
  // Hit calls may switch systems and colliders on and off: the step works on references of its own.
  sprays_.clear();
  for (ParticleSystem* p : particles_)
    if (p) sprays_.emplace_back(p);
  for (const Ref<ParticleSystem>& system : sprays_) {
    const ParticleSystem* p = system.get();
    if (!live(p) || !p->playing()) continue;
    const ParticleSystem::Rays directions = p->ray_directions();
    if (directions.empty()) continue;
    refresh();  // earlier calls of this step may have moved things
    const Vec3 origin = p->transform().position();
    // Every ray of the spray stays within its range of the nozzle: the colliders whose bounds come that near
    // are found once, without those no ray of a spray hits (triggers, the ignore-raycast layer, objects on
    // their way out, the spray's own object and what it carries), and each ray tests the rest in
    // registration order.
    const float near = p->range * (1 + 1e-3f) + 1e-3f;
    near_.clear();
    tree_.query(origin - Vec3(near), origin + Vec3(near), [&](std::uint32_t slot) {
      const Head& h = heads_[slot];
      if (h.trigger || h.object->layer() == kIgnoreRaycastLayer || h.object->is_destroyed() ||
          colliders_[slot]->transform().is_descendant_of(p->transform()))
        return;
      near_.push_back(slot);
    });
    std::sort(near_.begin(), near_.end());
    hits_.clear();
    for (const Vec3& d : directions) {
      const auto hit = nearest_among(near_, origin, d, p->range, true, nullptr);
      if (hit && std::find(hits_.begin(), hits_.end(), hit->collider) == hits_.end())
        hits_.emplace_back(hit->collider);
    }
    for (const Ref<Collider>& hit : hits_) {
      auto both_live = [&] { return live(system.get()) && live(hit.get()); };
      notify(hit, kHookParticleHit, both_live, [&](Component& c) { c.on_particle_hit(system->object()); });
      notify(system, kHookParticleHit, both_live, [&](Component& c) { c.on_particle_hit(hit->object()); });
    }
  }
}

}  // namespace engine

#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "platform/core/SceneObject.h"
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

bool live(const ParticleSystem* p) {
  return p && p->is_active_and_enabled() && !p->object().is_destroyed();
}

/// Calls `call` on each live component of the object that `holder` sits on, in component order, while
/// `still()` holds. Both are asked again before every call, since any call may change the world.
template <class T, class Still, class Call>
void notify(const Ref<T>& holder, Still&& still, Call&& call) {
  const T* h = holder.get();
  if (!h) return;
  const std::size_t count = h->object().components().size();
  for (std::size_t i = 0; i < count; ++i) {
    h = holder.get();
    if (!h || !still()) return;
    const auto& components = h->object().components();
    if (i >= components.size()) return;
    Component& c = *components[i];
    if (c.is_active_and_enabled() && !c.is_destroyed()) call(c);
  }
}

}  // namespace

struct Physics::Entry {
  Vec3 lo, hi;
  bool usable;  // a finite shape; objects being destroyed are skipped where they would be hit
  bool trigger;
};

struct Physics::SweepBox {
  float lo_x, hi_x, lo_y, hi_y, lo_z, hi_z;
  std::uint32_t index;
  bool trigger;
};

struct Physics::Stamped {
  const Collider* collider;
  const Transform* pose;
  Collider::Stamp stamp;
};

SceneObject& RaycastHit::object() const {
  return collider->object();
}

Physics::Physics() = default;
Physics::~Physics() = default;

void Physics::add(Collider& c) {
  if (std::find(colliders_.begin(), colliders_.end(), &c) != colliders_.end()) return;
  colliders_.push_back(&c);
  ++registrations_;
  sweep_order_stale_ = true;
}

void Physics::remove(Collider& c) {
  if (std::erase(colliders_, &c) == 0) return;
  ++registrations_;
  sweep_order_stale_ = true;
}

void Physics::add(ParticleSystem& p) {
  if (std::find(particles_.begin(), particles_.end(), &p) == particles_.end()) particles_.push_back(&p);
}

void Physics::remove(ParticleSystem& p) {
  std::erase(particles_, &p);
}

// ---------------------------------------------------------------- casts

void Physics::refresh() const {
  const std::size_t n = colliders_.size();
  entries_.resize(n);
  stamps_.resize(n);
  if (stamps_registrations_ != registrations_) {
    // A new collider may sit where a freed one did, even with an equal stamp: check every one afresh.
    for (Stamped& st : stamps_) st.collider = nullptr;
    stamps_registrations_ = registrations_;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const Collider& c = *colliders_[i];
    Entry& e = entries_[i];
    Stamped& st = stamps_[i];
    e.trigger = c.trigger;
    const bool known = st.collider == &c;
    if (!known) st = {&c, &c.object().transform(), {}};
    // Most colliders did not change: the check reads only their fields and their pose's version.
    if (known && c.matches(*st.pose, st.stamp)) continue;
    const geometry::Shape& s = c.world_shape();
    st.stamp = c.stamp(*st.pose);
    e.usable = s.valid;
    // Unusable entries get empty bounds far out on +x: the sweep finds them last and pairs them with nothing.
    e.lo = e.usable ? s.lo : Vec3(INFINITY);
    e.hi = e.usable ? s.hi : Vec3(INFINITY);
  }
}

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

std::optional<RaycastHit> Physics::cast(const Vec3& origin, const Vec3& direction, float max_distance,
                                        bool hit_triggers, const Transform* exclude) const {
  const Vec3 inverse = 1.0f / direction;
  const bool parallel[3] = {direction.x == 0, direction.y == 0, direction.z == 0};
  std::optional<RaycastHit> best;
  float reach = max_distance;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (!e.usable || (e.trigger && !hit_triggers)) continue;
    // Slab test of the bounds over [0, reach]: most colliders stop here.
    float t0 = 0, t1 = reach;
    bool inside = true;
    for (int k = 0; k < 3 && inside; ++k) {
      if (parallel[k]) {
        inside = origin[k] >= e.lo[k] && origin[k] <= e.hi[k];
        continue;
      }
      float ta = (e.lo[k] - origin[k]) * inverse[k];
      float tb = (e.hi[k] - origin[k]) * inverse[k];
      if (ta > tb) std::swap(ta, tb);
      t0 = std::max(t0, ta);
      t1 = std::min(t1, tb);
      inside = t0 <= t1;
    }
    if (!inside) continue;
    Collider* c = colliders_[i];
    if (c->object().is_destroyed() || (exclude && c->transform().is_descendant_of(*exclude))) continue;
    float distance;
    Vec3 normal;
    if (!c->raycast(origin, direction, reach, distance, normal)) continue;
    if (best && distance >= best->distance) continue;  // equal distances keep the earlier registration
    best = RaycastHit{c, origin + direction * distance, normal, distance};
    reach = distance;
  }
  return best;
}

// ---------------------------------------------------------------- contacts

void Physics::find_pairs() {
  refresh();
  const std::size_t n = entries_.size();
  if (sweep_order_stale_ || sweep_order_.size() != n) {
    sweep_order_.resize(n);
    std::iota(sweep_order_.begin(), sweep_order_.end(), 0u);
    sweep_order_stale_ = false;
  }
  // Insertion sort: poses change little between steps, so the previous order is nearly sorted already.
  for (std::size_t k = 1; k < n; ++k) {
    const std::uint32_t moving = sweep_order_[k];
    const float x = entries_[moving].lo.x;
    std::size_t m = k;
    for (; m > 0 && entries_[sweep_order_[m - 1]].lo.x > x; --m) sweep_order_[m] = sweep_order_[m - 1];
    sweep_order_[m] = moving;
  }
  sweep_.clear();
  triggers_in_sweep_.clear();
  for (const std::uint32_t i : sweep_order_) {
    const Entry& e = entries_[i];
    if (!e.usable) break;  // unusable entries sort last
    if (e.trigger) triggers_in_sweep_.push_back(static_cast<std::uint32_t>(sweep_.size()));
    sweep_.push_back({e.lo.x, e.hi.x, e.lo.y, e.hi.y, e.lo.z, e.hi.z, i, e.trigger});
  }

  pairs_.clear();
  auto consider = [&](const SweepBox& a, const SweepBox& b) {
    if (a.lo_y > b.hi_y || b.lo_y > a.hi_y || a.lo_z > b.hi_z || b.lo_z > a.hi_z) return;
    const Collider& ca = *colliders_[a.index];
    const Collider& cb = *colliders_[b.index];
    // Shapes on one object make one body: they do not touch each other.
    if (&ca.object() == &cb.object() || ca.object().is_destroyed() || cb.object().is_destroyed()) return;
    if (ca.overlaps(cb)) pairs_.emplace_back(std::min(a.index, b.index), std::max(a.index, b.index));
  };
  // Each pair is found from the one of its two that comes first along x, while the other one starts before
  // the first one ends: a trigger looks at everything after it, anything else only at the triggers after it.
  const std::size_t count = sweep_.size();
  std::size_t next_trigger = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const SweepBox& a = sweep_[k];
    while (next_trigger < triggers_in_sweep_.size() && triggers_in_sweep_[next_trigger] <= k) ++next_trigger;
    if (a.trigger) {
      for (std::size_t m = k + 1; m < count && sweep_[m].lo_x <= a.hi_x; ++m) consider(a, sweep_[m]);
    } else {
      for (std::size_t t = next_trigger; t < triggers_in_sweep_.size(); ++t) {
        const SweepBox& b = sweep_[triggers_in_sweep_[t]];
        if (b.lo_x > a.hi_x) break;
        consider(a, b);
      }
    }
  }
  std::sort(pairs_.begin(), pairs_.end());
}

void Physics::reindex(std::vector<Contact>& contacts) const {
  constexpr std::uint32_t kGone = UINT32_MAX;  // sorts last and matches no pair
  auto index_of = [&](const Collider* c) {
    const auto it = std::find(colliders_.begin(), colliders_.end(), c);
    return c && it != colliders_.end() ? static_cast<std::uint32_t>(it - colliders_.begin()) : kGone;
  };
  for (Contact& c : contacts) {
    c.ia = index_of(c.a.get());
    c.ib = index_of(c.b.get());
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
      p.a, [&] { return live(p.a.get()) && exists(p.b.get()); },
      [&](Component& c) { c.on_trigger_exit(*p.b.get()); });
  notify(
      p.b, [&] { return live(p.b.get()) && exists(p.a.get()); },
      [&](Component& c) { c.on_trigger_exit(*p.a.get()); });
}

void Physics::send_stay(const Contact& p) {
  auto both_live = [&] { return live(p.a.get()) && live(p.b.get()); };
  notify(p.a, both_live, [&](Component& c) { c.on_trigger_stay(*p.b.get()); });
  notify(p.b, both_live, [&](Component& c) { c.on_trigger_stay(*p.a.get()); });
}

void Physics::step() {
  find_pairs();
  const std::uint64_t registrations = registrations_;

  // Lasting contacts carry their references over; the previous contacts left unclaimed have ended. Both
  // lists are sorted by registration indices, so one walk matches them. Contact calls cannot reach either
  // list: only a step changes them.
  std::swap(previous_, overlapping_);
  overlapping_.clear();
  if (contacts_registrations_ != registrations) reindex(previous_);
  lasting_.assign(previous_.size(), 0);
  std::size_t p = 0;
  for (const auto& [i, j] : pairs_) {
    while (p < previous_.size() && std::pair{previous_[p].ia, previous_[p].ib} < std::pair{i, j}) ++p;
    if (p < previous_.size() && previous_[p].ia == i && previous_[p].ib == j) {
      lasting_[p] = 1;
      overlapping_.push_back(std::move(previous_[p++]));
    } else {
      overlapping_.push_back({colliders_[i], colliders_[j], i, j});
    }
  }
  contacts_registrations_ = registrations;

  for (std::size_t k = 0; k < previous_.size(); ++k)
    if (!lasting_[k]) send_exit(previous_[k]);
  for (const Contact& c : overlapping_) send_stay(c);
  previous_.clear();
  spray_particles();
}

// ---------------------------------------------------------------- particles

void Physics::spray_particles() {
  // Hit calls may switch systems and colliders on and off: the step works on references of its own.
  sprays_.assign(particles_.begin(), particles_.end());
  for (const Ref<ParticleSystem>& system : sprays_) {
    const ParticleSystem* p = system.get();
    if (!live(p) || !p->playing()) continue;
    const ParticleSystem::Rays directions = p->ray_directions();
    if (directions.empty()) continue;
    refresh();  // earlier calls of this step may have moved things
    const Vec3 origin = p->transform().position();
    hits_.clear();
    for (const Vec3& d : directions) {
      const auto hit = cast(origin, d, p->range, false, &p->transform());
      if (hit && std::find(hits_.begin(), hits_.end(), hit->collider) == hits_.end())
        hits_.emplace_back(hit->collider);
    }
    for (const Ref<Collider>& hit : hits_) {
      auto both_live = [&] { return live(system.get()) && live(hit.get()); };
      notify(hit, both_live, [&](Component& c) { c.on_particle_hit(system->object()); });
      notify(system, both_live, [&](Component& c) { c.on_particle_hit(hit->object()); });
    }
  }
}

}  // namespace engine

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

using PairKey = std::pair<const Collider*, const Collider*>;

PairKey key_of(const Collider* a, const Collider* b) {
  return std::less<const Collider*>()(a, b) ? PairKey{a, b} : PairKey{b, a};
}

}  // namespace

SceneObject& RaycastHit::object() const {
  return collider->object();
}

Physics::Physics() = default;
Physics::~Physics() = default;

void Physics::add(Collider& c) {
  if (std::find(colliders_.begin(), colliders_.end(), &c) != colliders_.end()) return;
  colliders_.push_back(&c);
  sweep_order_stale_ = true;
}

void Physics::remove(Collider& c) {
  if (std::erase(colliders_, &c) > 0) sweep_order_stale_ = true;
}

void Physics::add(ParticleSystem& p) {
  if (std::find(particles_.begin(), particles_.end(), &p) == particles_.end()) particles_.push_back(&p);
}

void Physics::remove(ParticleSystem& p) {
  std::erase(particles_, &p);
}

// ---------------------------------------------------------------- casts

void Physics::refresh() const {
  entries_.resize(colliders_.size());
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    const Collider& c = *colliders_[i];
    const geometry::Shape& s = c.world_shape();
    Entry& e = entries_[i];
    e.usable = s.valid && !c.object().is_destroyed();
    e.trigger = c.trigger;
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
    const Collider* c = colliders_[i];
    if (exclude && c->transform().is_descendant_of(*exclude)) continue;
    float distance;
    Vec3 normal;
    if (!c->raycast(origin, direction, reach, distance, normal)) continue;
    if (best && distance >= best->distance) continue;  // equal distances keep the earlier registration
    best = RaycastHit{const_cast<Collider*>(c), origin + direction * distance, normal, distance};
    reach = distance;
  }
  return best;
}

// ---------------------------------------------------------------- contacts

std::vector<Physics::Contact> Physics::find_contacts() {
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

  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
  for (std::size_t k = 0; k < n; ++k) {
    const std::uint32_t i = sweep_order_[k];
    const Entry& a = entries_[i];
    if (!a.usable) break;  // unusable entries sort last
    for (std::size_t m = k + 1; m < n; ++m) {
      const std::uint32_t j = sweep_order_[m];
      const Entry& b = entries_[j];
      if (b.lo.x > a.hi.x) break;
      if (!b.usable || !(a.trigger || b.trigger)) continue;
      if (a.lo.y > b.hi.y || b.lo.y > a.hi.y || a.lo.z > b.hi.z || b.lo.z > a.hi.z) continue;
      const Collider& ca = *colliders_[i];
      const Collider& cb = *colliders_[j];
      // Shapes on one object make one body: they do not touch each other.
      if (&ca.object() == &cb.object() || !ca.overlaps(cb)) continue;
      pairs.emplace_back(std::min(i, j), std::max(i, j));
    }
  }
  std::sort(pairs.begin(), pairs.end());

  std::vector<Contact> contacts;
  contacts.reserve(pairs.size());
  for (const auto& [i, j] : pairs) contacts.push_back({colliders_[i], colliders_[j]});
  return contacts;
}

void Physics::send_exits(const std::vector<Contact>& previous, const std::vector<Contact>& current) {
  std::vector<PairKey> still;
  still.reserve(current.size());
  for (const Contact& c : current) still.push_back(key_of(c.a.get(), c.b.get()));
  std::sort(still.begin(), still.end());
  for (const Contact& p : previous) {
    const Collider* a = p.a.get();
    const Collider* b = p.b.get();
    if (a && b && std::binary_search(still.begin(), still.end(), key_of(a, b))) continue;
    // Each side hears of the end while it is live itself, and only about a collider that still exists.
    notify(
        p.a, [&] { return live(p.a.get()) && exists(p.b.get()); },
        [&](Component& c) { c.on_trigger_exit(*p.b.get()); });
    notify(
        p.b, [&] { return live(p.b.get()) && exists(p.a.get()); },
        [&](Component& c) { c.on_trigger_exit(*p.a.get()); });
  }
}

void Physics::send_stays(const std::vector<Contact>& current) {
  for (const Contact& p : current) {
    auto both_live = [&] { return live(p.a.get()) && live(p.b.get()); };
    notify(p.a, both_live, [&](Component& c) { c.on_trigger_stay(*p.b.get()); });
    notify(p.b, both_live, [&](Component& c) { c.on_trigger_stay(*p.a.get()); });
  }
}

void Physics::step() {
  std::vector<Contact> current = find_contacts();
  const std::vector<Contact> previous = std::exchange(overlapping_, current);
  send_exits(previous, current);
  send_stays(current);
  spray_particles();
}

// ---------------------------------------------------------------- particles

void Physics::spray_particles() {
  const std::vector<Ref<ParticleSystem>> systems(particles_.begin(), particles_.end());
  for (const Ref<ParticleSystem>& system : systems) {
    const ParticleSystem* p = system.get();
    if (!live(p) || !p->playing()) continue;
    const std::vector<Vec3> directions = p->ray_directions();
    if (directions.empty()) continue;
    refresh();  // earlier calls of this step may have moved things
    const Vec3 origin = p->transform().position();
    std::vector<Ref<Collider>> hits;
    for (const Vec3& d : directions) {
      const auto hit = cast(origin, d, p->range, false, &p->transform());
      if (hit && std::find(hits.begin(), hits.end(), hit->collider) == hits.end())
        hits.emplace_back(hit->collider);
    }
    for (const Ref<Collider>& hit : hits) {
      auto both_live = [&] { return live(system.get()) && live(hit.get()); };
      notify(hit, both_live, [&](Component& c) { c.on_particle_hit(system->object()); });
      notify(system, both_live, [&](Component& c) { c.on_particle_hit(hit->object()); });
    }
  }
}

}  // namespace engine

// Physics keeps a bounds tree and the overlapping pairs from call to call, and
// looks again only at what changed. Here a world is changed at random in every
// way that can move a shape or take it out (moves of an object or a parent,
// reparenting, shape fields, triggers, components and objects switched off and
// on, objects destroyed and made), and after each round every ray and every
// contact is what a look at every collider says it must be.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "PhysicsScene.h"
#include "platform/object/ClassBuilder.h"
#include "platform/physics/Physics.h"

namespace engine::physics_test {
namespace {

using Pair = std::pair<const Collider*, const Collider*>;

Pair pair_of(const Collider* a, const Collider* b) {
  return a < b ? Pair{a, b} : Pair{b, a};
}

/// Writes down the pairs it hears of; its object has one collider.
class PairRecorder : public Component {
 public:
  static void describe(ClassBuilder<PairRecorder>&) {}
  std::set<Pair>* heard = nullptr;
  void on_trigger_stay(Collider& other) override {
    if (heard) heard->insert(pair_of(object().get_component<Collider>(), &other));
  }
};
BARBER_REGISTER(PairRecorder);

class BroadPhaseTest : public ::testing::Test {
 protected:
  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); }

  /// A new object with one collider of a random kind and size, at a random pose, maybe under another.
  void make_object() {
    SceneObject* parent = !objects.empty() && pick(3) == 0 ? objects[pick(objects.size())] : nullptr;
    SceneObject& o = place(engine, "o",
                           {{uniform(-10, 10), uniform(-2, 2), uniform(-10, 10)},
                            {0, uniform(0, 360), uniform(-20, 20)},
                            {1, 1, 1}},
                           parent);
    const bool trigger = pick(4) == 0;
    switch (pick(3)) {
      case 0:
        add_box(o, {uniform(0.2f, 2), uniform(0.2f, 2), uniform(0.2f, 2)}, trigger);
        break;
      case 1:
        add_sphere(o, uniform(0.2f, 1.5f), trigger);
        break;
      default:
        add_capsule(o, uniform(0.1f, 0.6f), uniform(0.5f, 3), static_cast<int>(pick(3)), trigger);
    }
    o.add_component<PairRecorder>().heard = &heard;
    objects.push_back(&o);
  }

  /// One random change of the world.
  void change() {
    SceneObject& o = *objects[pick(objects.size())];
    Collider& c = *o.get_component<Collider>();
    switch (pick(9)) {
      case 0:
        o.transform().set_local_position(o.transform().local_position() +
                                         Vec3(uniform(-1, 1), 0, uniform(-1, 1)));
        break;
      case 1:
        o.transform().set_local_euler_angles({uniform(-30, 30), uniform(0, 360), 0});
        break;
      case 2:
        o.transform().set_local_scale(Vec3(uniform(0.5f, 2)));
        break;
      case 3:
        o.set_parent(pick(2) ? nullptr : objects[pick(objects.size())]);
        break;
      case 4:
        c.set_center({uniform(-0.5f, 0.5f), uniform(-0.5f, 0.5f), 0});
        if (auto* box = dynamic_cast<BoxCollider*>(&c))
          box->set_size({uniform(0.2f, 3), 1, uniform(0.2f, 3)});
        if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) sphere->set_radius(uniform(0.2f, 2));
        if (auto* capsule = dynamic_cast<CapsuleCollider*>(&c)) capsule->set_height(uniform(0.5f, 4));
        break;
      case 5:
        c.set_trigger(!c.trigger());
        break;
      case 6:
        c.set_enabled(!c.enabled());
        break;
      case 7:
        o.set_active(!o.active_self());
        break;
      default:
        if (o.child_count() == 0) {
          engine.destroy(o);  // out of the world at once, freed at the end of the frame
          std::erase(objects, &o);
          make_object();
        }
    }
  }

  static bool live(const Collider& c) { return c.is_active_and_enabled() && !c.object().is_destroyed(); }

  /// The nearest hit by a look at every collider: the exact test of each, nearest first.
  std::optional<std::pair<const Collider*, float>> nearest(const Vec3& origin, const Vec3& direction) {
    std::optional<std::pair<const Collider*, float>> best;
    for (SceneObject* o : objects) {
      const Collider& c = *o->get_component<Collider>();
      float d;
      Vec3 n;
      if (live(c) && c.raycast(origin, direction, 100, d, n) && (!best || d < best->second)) best = {{&c, d}};
    }
    return best;
  }

  /// Every pair a step must hear of, by a look at every pair of colliders.
  std::set<Pair> overlapping() {
    std::set<Pair> out;
    for (std::size_t i = 0; i < objects.size(); ++i) {
      for (std::size_t j = i + 1; j < objects.size(); ++j) {
        const Collider& a = *objects[i]->get_component<Collider>();
        const Collider& b = *objects[j]->get_component<Collider>();
        if (!live(a) || !live(b) || (!a.trigger() && !b.trigger())) continue;
        const auto ba = a.world_bounds(), bb = b.world_bounds();
        const bool touch = ba.min.x <= bb.max.x && bb.min.x <= ba.max.x && ba.min.y <= bb.max.y &&
                           bb.min.y <= ba.max.y && ba.min.z <= bb.max.z && bb.min.z <= ba.max.z;
        if (touch && a.overlaps(b)) out.insert(pair_of(&a, &b));
      }
    }
    return out;
  }

  std::mt19937 rng{12345};
  Engine engine;
  std::vector<SceneObject*> objects;
  std::set<Pair> heard;
};

TEST_F(BroadPhaseTest, RaysAndContactsAreWhatEveryColliderSaysAfterEachRoundOfChanges) {
  for (int i = 0; i < 150; ++i) make_object();
  int hits = 0, pairs = 0;
  for (int round = 0; round < 120; ++round) {
    const int changes = 1 + static_cast<int>(pick(12));
    for (int k = 0; k < changes; ++k) change();
    for (int r = 0; r < 25; ++r) {
      const Vec3 origin{uniform(-12, 12), uniform(-3, 3), uniform(-12, 12)};
      // Made unit length as a cast makes its direction, so that both measure along the same ray.
      const Vec3 raw{uniform(-1, 1), uniform(-0.3f, 0.3f), uniform(-1, 1)};
      const Vec3 scaled = raw / std::max({std::abs(raw.x), std::abs(raw.y), std::abs(raw.z)});
      const Vec3 direction = scaled / std::sqrt(glm::dot(scaled, scaled));
      const auto expected = nearest(origin, direction);
      const auto hit = engine.physics().raycast(origin, raw, 100);
      ASSERT_EQ(hit.has_value(), expected.has_value()) << "round " << round << " ray " << r;
      if (!hit) continue;
      ++hits;
      EXPECT_EQ(hit->collider, expected->first) << "round " << round << " ray " << r;
      EXPECT_EQ(hit->distance, expected->second);
    }
    const std::set<Pair> expected = overlapping();
    heard.clear();
    engine.step(Physics::kFixedStep);
    EXPECT_EQ(heard, expected) << "round " << round;
    pairs += static_cast<int>(expected.size());
    if (HasFailure()) return;
  }
  EXPECT_GT(hits, 500) << "the rays meet something often enough to test";
  EXPECT_GT(pairs, 200) << "and contacts are common enough";
}

}  // namespace
}  // namespace engine::physics_test

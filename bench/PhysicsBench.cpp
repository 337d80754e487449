// Physics cost in a scene of the game's size: 1,000 objects in 100 groups, 200
// colliders (boxes, spheres, capsules) of which 20 are triggers that overlap
// their group's other collider, and 100 behaviours.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/ClassBuilder.h"

namespace engine {
namespace {

constexpr int kGroups = 100;
constexpr int kObjectsPerGroup = 10;
constexpr float kSpacing = 4;

/// Counts its contact calls; one in ten also sways its object every frame, so that some shapes move.
class BenchBehaviour : public Component {
 public:
  static void describe(ClassBuilder<BenchBehaviour>&) {}
  void on_update() override {
    if (!sways) return;
    phase += 0.1f;
    Vec3 p = transform().local_position();
    p.x = home_x + 0.3f * std::sin(phase);
    transform().set_local_position(p);
  }
  void on_trigger_stay(Collider&) override { ++contacts; }
  void on_trigger_exit(Collider&) override { ++contacts; }
  bool sways = false;
  float home_x = 0;
  float phase = 0;
  long contacts = 0;
};
BARBER_REGISTER(BenchBehaviour);

struct Scene {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  std::vector<SceneObject*> objects;
  std::vector<Collider*> colliders;
};

Scene build_scene() {
  Scene s;
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> offset(-1.5f, 1.5f);
  std::uniform_real_distribution<float> turn(0, 360);
  for (int g = 0; g < kGroups; ++g) {
    SceneObject& root = s.engine->create_object("Group" + std::to_string(g));
    root.transform().set_local_position(
        {kSpacing * static_cast<float>(g % 10), 0, kSpacing * static_cast<float>(g / 10)});
    s.objects.push_back(&root);
    for (int i = 1; i < kObjectsPerGroup; ++i) {
      SceneObject& o = s.engine->create_object("Item" + std::to_string(i), &root);
      o.transform().set_local_position({offset(rng), std::abs(offset(rng)) * 0.5f, offset(rng)});
      o.transform().set_local_euler_angles({0, turn(rng), 0});
      s.objects.push_back(&o);
    }
    // Two colliders per group: on its first and second items.
    for (int k = 0; k < 2; ++k) {
      SceneObject& o = *s.objects[static_cast<std::size_t>(g * kObjectsPerGroup + 1 + k)];
      const bool trigger = k == 0 && g % 5 == 0;
      Collider* c = nullptr;
      if (trigger) {
        auto& sphere = o.add_component<SphereCollider>();
        sphere.radius = 2.5f;  // reaches the group's other collider
        c = &sphere;
      } else {
        switch (static_cast<int>(s.colliders.size()) % 3) {
          case 0:
            c = &o.add_component<BoxCollider>();
            static_cast<BoxCollider*>(c)->size = {0.8f, 1.2f, 0.6f};
            break;
          case 1:
            c = &o.add_component<SphereCollider>();
            break;
          default:
            c = &o.add_component<CapsuleCollider>();
            static_cast<CapsuleCollider*>(c)->radius = 0.3f;
            static_cast<CapsuleCollider*>(c)->height = 1.8f;
            break;
        }
      }
      c->trigger = trigger;
      s.colliders.push_back(c);
    }
    // One behaviour per group, on the collider-carrying item; every tenth one sways.
    auto& b = s.objects[static_cast<std::size_t>(g * kObjectsPerGroup + 2)]->add_component<BenchBehaviour>();
    b.sways = g % 10 == 3;
    b.home_x = b.transform().local_position().x;
  }
  return s;
}

/// Rays from a camera at the edge of the scene towards points spread over it.
std::vector<std::pair<Vec3, Vec3>> rays() {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> x(0, kSpacing * 10), y(0, 1);
  std::vector<std::pair<Vec3, Vec3>> out;
  const Vec3 eye{-3, 1.6f, -3};
  for (int i = 0; i < 64; ++i) out.emplace_back(eye, Vec3(x(rng), y(rng), x(rng)) - eye);
  return out;
}

void BM_Raycast(benchmark::State& state) {
  Scene s = build_scene();
  const auto cast = rays();
  std::size_t i = 0;
  long hits = 0;
  for (auto _ : state) {
    const auto& [origin, direction] = cast[i++ % cast.size()];
    const auto hit = s.engine->physics().raycast(origin, direction, 100);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast);

void BM_PhysicsStep(benchmark::State& state) {
  Scene s = build_scene();
  const bool moving = state.range(0) != 0;
  Physics& physics = s.engine->physics();
  float phase = 0;
  for (auto _ : state) {
    if (moving) {
      // Ten colliders move between steps, as swaying behaviours would move them.
      phase += 0.1f;
      for (std::size_t k = 0; k < s.colliders.size(); k += 20) {
        Transform& t = s.colliders[k]->transform();
        Vec3 p = t.local_position();
        p.y = 0.3f + 0.2f * std::sin(phase);
        t.set_local_position(p);
      }
    }
    physics.step();
  }
  long contacts = 0;
  for (SceneObject* o : s.objects)
    if (auto* b = o->get_component<BenchBehaviour>()) contacts += b->contacts;
  state.counters["contacts_per_step"] =
      static_cast<double>(contacts) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsStep)->Arg(0)->Arg(1)->ArgName("moving");

void BM_Frame(benchmark::State& state) {
  Scene s = build_scene();
  for (auto _ : state) s.engine->step(Physics::kFixedStep);
}
BENCHMARK(BM_Frame);

}  // namespace
}  // namespace engine

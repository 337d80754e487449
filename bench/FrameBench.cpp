// The engine's frame step for a scene of 1,000 objects with 100 behaviours and
// 200 colliders (20 of them triggers, some overlapping), as the game's frame
// budget sees it. Goal: under 20 microseconds per frame.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/ClassBuilder.h"

namespace engine {
namespace {

// A behaviour with the kind of per-frame work the game's behaviours do: read a
// pose, compare, write a field.
class Spinner : public Component {
 public:
  static void describe(ClassBuilder<Spinner>& c) { c.field("speed", &Spinner::speed); }
  float speed = 10;
  float turned = 0;
  void on_update() override { turned += speed * static_cast<float>(engine().time().delta()); }
};
BARBER_REGISTER(Spinner);

class Toucher : public Component {
 public:
  static void describe(ClassBuilder<Toucher>&) {}
  int touches = 0;
  void on_trigger_stay(Collider&) override { ++touches; }
};
BARBER_REGISTER(Toucher);

void build_scene(Engine& engine) {
  int colliders = 0, behaviours = 0;
  for (int group = 0; group < 100; ++group) {
    SceneObject& root = engine.create_object("group" + std::to_string(group));
    root.transform().set_position(
        {static_cast<float>(group % 10) * 3, 0, static_cast<float>(group / 10) * 3});
    for (int i = 0; i < 9; ++i) {
      SceneObject& o = engine.create_object("item" + std::to_string(i), &root);
      o.transform().set_local_position(
          {static_cast<float>(i % 3) * 0.8f, static_cast<float>(i / 3) * 0.8f, 0});
      if (colliders < 200 && i < 2) {
        auto& box = o.add_component<BoxCollider>();
        box.size = {0.5f, 0.5f, 0.5f};
        // One trigger in every fifth group, overlapping its neighbour.
        if (group % 5 == 0 && i == 0) {
          box.trigger = true;
          box.size = {1.2f, 0.5f, 0.5f};
          o.add_component<Toucher>();
        }
        ++colliders;
      }
    }
    if (behaviours < 100) {
      root.add_component<Spinner>();
      ++behaviours;
    }
  }
}

void BM_FrameStep(benchmark::State& state) {
  Engine engine;
  build_scene(engine);
  for (int i = 0; i < 10; ++i) engine.step(1.0 / 60);  // first frames out of the way
  for (auto _ : state) engine.step(1.0 / 60);
  state.counters["objects"] = 1000;
}
BENCHMARK(BM_FrameStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

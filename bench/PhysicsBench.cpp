// Physics in generated scenes (see SyntheticScene.h): ray casts at 200 and
// 10,000 colliders, and trigger contact steps while one collider in a hundred
// moves between steps.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "SyntheticScene.h"
#include "platform/physics/Physics.h"

namespace bench {
namespace {

/// Rays from an eye at a corner of the scene towards points spread over it.
std::vector<std::pair<engine::Vec3, engine::Vec3>> rays(float extent) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> x(0, extent), y(0, 1);
  std::vector<std::pair<engine::Vec3, engine::Vec3>> out;
  const engine::Vec3 eye{-3, 1.6f, -3};
  for (int i = 0; i < 64; ++i) out.emplace_back(eye, engine::Vec3(x(rng), y(rng), x(rng)) - eye);
  return out;
}

void BM_Raycast(benchmark::State& state) {
  SyntheticScene s(static_cast<int>(state.range(0)) / 2);
  const auto cast = rays(s.extent());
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
BENCHMARK(BM_Raycast)->ArgName("colliders")->Arg(200)->Arg(10000);

void BM_TriggerStep(benchmark::State& state) {
  SyntheticScene s(static_cast<int>(state.range(0)) / 2);
  engine::Physics& physics = s.engine->physics();
  const std::size_t stride = 100;  // one collider in a hundred moves between steps
  float phase = 0;
  for (auto _ : state) {
    phase += 0.1f;
    for (std::size_t k = 0; k < s.colliders.size(); k += stride) {
      engine::Transform& t = s.colliders[k]->transform();
      engine::Vec3 p = t.local_position();
      p.y = 0.3f + 0.2f * std::sin(phase);
      t.set_local_position(p);
    }
    physics.step();
  }
  state.counters["moving"] = static_cast<double>((s.colliders.size() + stride - 1) / stride);
  state.counters["contacts_per_step"] =
      static_cast<double>(s.contacts()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TriggerStep)->ArgName("colliders")->Arg(200)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench

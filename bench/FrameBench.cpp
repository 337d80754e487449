// The engine's frame step for a generated scene (see SyntheticScene.h), at the
// game's size (1,000 objects, 100 behaviours, 200 colliders) and ten times it.
// Frames are 1/50 s, so that each one runs a physics step.
#include <benchmark/benchmark.h>

#include "SyntheticScene.h"
#include "platform/physics/Physics.h"

namespace bench {
namespace {

void BM_Frame(benchmark::State& state) {
  SyntheticScene s(static_cast<int>(state.range(0)));
  for (int i = 0; i < 10; ++i) s.engine->step(engine::Physics::kFixedStep);  // first frames out of the way
  for (auto _ : state) s.engine->step(engine::Physics::kFixedStep);
  state.counters["objects"] = static_cast<double>(s.objects.size());
  state.counters["colliders"] = static_cast<double>(s.colliders.size());
}
BENCHMARK(BM_Frame)->ArgName("groups")->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench

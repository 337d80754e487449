// The real gameplay scene (scenes/ShaveGamePlay.json), driven by the script
// lines a tester writes: a headless frame in play with the heap allocations it
// makes, a reload for the next customer (MissionManager.Next), and a first
// load of the scene file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>
#include <string>

#include "../tests/support/AllocationCounter.h"
#include "../tests/support/OfflineGame.h"
#include "app/GameSession.h"
#include "app/script/ScenarioRunner.h"
#include "app/script/ScenarioScript.h"
#include "gameplay/MissionManager.h"
#include "gameplay/ShaveSystem.h"
#include "platform/scene/SceneCache.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UiImage.h"

namespace {

/// A headless session of the game brought to the state of tests/data/gameplay/razor-at-work.scn.
struct InPlay {
  app::GameSession session{app::offline_game_options()};
  std::string failure;

  InPlay() {
    std::ostringstream out;
    app::ScenarioRunner runner(session, out, out, false);
    app::ScenarioScript script;
    if (!script.read_file(BARBER_IN_PLAY_SCRIPT, failure)) return;
    if (runner.run(script) != 0) failure = "the game did not reach the working state:\n" + out.str();
  }
  engine::Engine& engine() { return *session.engine(); }
};

void BM_GameplayFrame(benchmark::State& state) {
  InPlay game;
  if (!game.failure.empty()) return state.SkipWithError(game.failure.c_str());
  engine::UiImage& bar = *game.engine().find_single<ShaveSystem>()->TaskFillImage;
  // Ten seconds of play first: the objective has finished typing itself out, and what fills up once
  // (records, working lists) has done so. The bar fills in ten seconds: it is kept below full, so that
  // every frame is a working one.
  int frame = 0;
  for (; frame < 600; ++frame) {
    if (frame % 300 == 0) bar.set_fill_amount(0.1f);
    game.session.step();
  }
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    if (frame++ % 300 == 0) {
      state.PauseTiming();
      bar.set_fill_amount(0.1f);
      state.ResumeTiming();
    }
    const std::uint64_t before = allocation::count();
    game.session.step();
    allocations += allocation::count() - before;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMicrosecond);

// MissionManager.Next and the frames until the new scene has run its first frame, minus as many frames
// of the scene without a reload.
void BM_GameplayReload(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  InPlay game;
  if (!game.failure.empty()) return state.SkipWithError(game.failure.c_str());
  long frames_per_reload = 0;
  for (auto _ : state) {
    const engine::Ref<MissionManager> old = game.engine().find_single<MissionManager>();
    if (!old) return state.SkipWithError("no MissionManager");
    const Clock::time_point start = Clock::now();
    old->Next();
    int frames = 0;
    while (old && frames < 600) {
      game.session.step();
      ++frames;
    }
    game.session.step();  // the new scene's first frame
    ++frames;
    const Clock::time_point reloaded = Clock::now();
    for (int i = 0; i < frames; ++i) game.session.step();
    const Clock::time_point plain = Clock::now();
    if (frames >= 600) return state.SkipWithError("the scene was never reloaded");
    frames_per_reload = frames;
    state.SetIterationTime(std::chrono::duration<double>((reloaded - start) - (plain - reloaded)).count());
  }
  state.counters["frames"] = static_cast<double>(frames_per_reload);
}
BENCHMARK(BM_GameplayReload)->UseManualTime()->Unit(benchmark::kMillisecond);

// Reading, checking and building the scene file, as when the game starts in it: nothing is kept from an
// earlier load.
void BM_LoadGameplayScene(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    engine::SceneCache::instance().clear();
    state.ResumeTiming();
    engine::SceneLoadResult r = engine::SceneLoader::load_file(BARBER_SCENES "/ShaveGamePlay.json");
    if (!r.ok()) return state.SkipWithError(r.errors.front().c_str());
    benchmark::DoNotOptimize(r.scene);
  }
}
BENCHMARK(BM_LoadGameplayScene)->Unit(benchmark::kMillisecond);

}  // namespace

// `make bench`: every benchmark, then the game's peak memory over a headless
// autoplay, then a table of each goal beside its figure (medians when the runs
// are repeated, as `make bench` repeats them).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "GoalTable.h"
#include "PeakMemory.h"
#include "game/GameTypes.h"

namespace {

/// Peak memory of `barbershop --headless --autoplay N` on a fresh save, in MB.
std::optional<double> autoplay_memory_once(int customers) {
  std::string dir = (std::filesystem::temp_directory_path() / "barber-memory-XXXXXX").string();
  if (!mkdtemp(dir.data())) return std::nullopt;
  const auto mb = bench::peak_memory_mb({BARBER_GAME, "--headless", "--quiet", "--seed", "1", "--autoplay",
                                         std::to_string(customers), "--data-dir", dir});
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return mb;
}

/// The median of three runs: where the threads of background work happen to run moves the figure a little.
std::optional<double> autoplay_memory(int customers) {
  std::vector<double> runs;
  for (int i = 0; i < 3; ++i)
    if (const auto mb = autoplay_memory_once(customers)) runs.push_back(*mb);
  if (runs.size() < 3) return std::nullopt;
  std::sort(runs.begin(), runs.end());
  return runs[1];
}

}  // namespace

int main(int argc, char** argv) {
  register_game_types();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::GoalTable table;
  benchmark::RunSpecifiedBenchmarks(&table);

  const auto memory_10 = autoplay_memory(10);
  const auto memory_100 = autoplay_memory(100);
  std::optional<double> growth;
  if (memory_10 && memory_100) growth = *memory_100 - *memory_10;

  const auto frame_1000 = table.time("BM_Frame/groups:100");
  const auto frame_10000 = table.time("BM_Frame/groups:1000");
  table.add({"Headless frame of the gameplay scene in play (customer seated, tool working, UI up)", "us", 2,
             table.time("BM_GameplayFrame")});
  table.add({"Heap allocations per frame in that state", "", 0,
             table.counter("BM_GameplayFrame", "allocs_per_frame")});
  table.add({"Synthetic frame, 1,000 objects / 100 behaviours / 200 colliders", "us", 2, frame_1000});
  table.add({"The same at 10,000 objects / 1,000 behaviours / 2,000 colliders, as a multiple of it", "x", 10,
             frame_1000 && frame_10000 ? std::optional<double>(*frame_10000 / *frame_1000) : std::nullopt});
  table.add({"Ray cast, 200 colliders", "ns", 500, table.time("BM_Raycast/colliders:200")});
  table.add({"Ray cast, 10,000 colliders", "ns", 2000, table.time("BM_Raycast/colliders:10000")});
  table.add({"Trigger pairs, 10,000 colliders of which 100 move each step", "us", 50,
             table.time("BM_TriggerStep/colliders:10000")});
  table.add({"Reloading the gameplay scene in the same process (Next), beyond the frames themselves", "ms",
             0.3, table.time("BM_GameplayReload/manual_time")});
  table.add(
      {"First load of the gameplay scene from its file", "ms", 1.5, table.time("BM_LoadGameplayScene")});
  const auto catch_up_10000 = table.time("BM_CatchUp/records:10000/iterations:1/manual_time");
  const auto catch_up_100000 = table.time("BM_CatchUp/records:100000/iterations:1/manual_time");
  table.add({"Catching up 100,000 records left in an outbox (to the development server's collector)", "ms",
             2000, catch_up_100000});
  table.add({"The same as a multiple of 10,000 records (linear: 10x)", "x", 12,
             catch_up_10000 && catch_up_100000 ? std::optional<double>(*catch_up_100000 / *catch_up_10000)
                                               : std::nullopt});
  table.add({"Peak resident memory, headless autoplay of 100 customers", "MB", 20, memory_100});
  table.add({"Growth of that peak from 10 to 100 customers", "MB", 0.25, growth});
  // Figures move with the machine's load: a missed goal is reported, not treated as a failure of the run.
  std::cout << (table.print(std::cout) ? "\nEvery goal met.\n" : "\nSome goals missed (MISSED above).\n");
  benchmark::Shutdown();
  return 0;
}

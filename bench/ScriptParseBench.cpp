// Reading a scenario script: a line with a mebibyte of leading blanks (the edge that was once quadratic)
// and a script of ten thousand ordinary lines.
#include <benchmark/benchmark.h>

#include "app/script/ScenarioScript.h"

namespace {

void read_script(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    app::ScenarioScript script;
    std::string error;
    benchmark::DoNotOptimize(script.read_text(text, "bench.scn", error));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ScriptLineWithAMebibyteOfBlanks(benchmark::State& state) {
  read_script(state, std::string(1 << 20, ' ') + "frames 30\n");
}
BENCHMARK(BM_ScriptLineWithAMebibyteOfBlanks)->Unit(benchmark::kMillisecond);

void BM_ScriptOfTenThousandLines(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 10000; ++i) text += "  expect text ShaveSystem.cointtext == \"100\"  # coins\n";
  read_script(state, text);
}
BENCHMARK(BM_ScriptOfTenThousandLines)->Unit(benchmark::kMillisecond);

}  // namespace

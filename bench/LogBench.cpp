// What a log line and a frame's stamp cost now that the log takes a lock: a line into the in-memory
// record alone, the same with a second thread logging at once (the delivery thread on a refusing disk),
// and the stamp every frame sets.
#include <benchmark/benchmark.h>

#include "platform/log/Log.h"

namespace {

engine::Log& shared_log() {
  static engine::Log log;
  return log;
}

void BM_LogLine(benchmark::State& state) {
  engine::Log& log = shared_log();
  for (auto _ : state) log.info("MissionComplete");
}
BENCHMARK(BM_LogLine);
// Both threads write lines as fast as they can: the worst the lock can do.
BENCHMARK(BM_LogLine)->Threads(2)->UseRealTime();

void BM_LogFrameStamp(benchmark::State& state) {
  engine::Log& log = shared_log();
  std::uint64_t frame = 0;
  for (auto _ : state) {
    ++frame;
    log.set_frame(frame, static_cast<double>(frame) / 60);
  }
}
BENCHMARK(BM_LogFrameStamp);

}  // namespace

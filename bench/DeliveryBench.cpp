// Catching up a backlog: records an earlier run left in the outbox, from opening it to the
// collector's answer to its last batch, delivered to the development server's collector (in-process,
// on loopback) with the delivery's default batches. Linear in the backlog is the goal: the cost of a
// batch must not grow with what waits behind it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "devserver/DevServer.h"
#include "platform/log/Log.h"
#include "platform/services/Clock.h"
#include "platform/services/Outbox.h"
#include "platform/services/ReportDelivery.h"

namespace {

namespace fs = std::filesystem;

void BM_CatchUp(benchmark::State& state) {
  const auto records = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::string dir = (fs::temp_directory_path() / "barber-catch-up-XXXXXX").string();
    if (!::mkdtemp(dir.data())) {
      state.SkipWithError("no scratch directory");
      return;
    }
    const fs::path file = fs::path(dir) / "outbox" / "analytics.jsonl";
    fs::create_directories(file.parent_path());
    {
      // Records as the analytics client writes them, about 130 bytes each.
      std::ofstream out(file, std::ios::binary);
      for (int n = 0; n < records; ++n)
        out << "{\"id\":\"0123456789abcdef-" << n
            << "\",\"time\":\"2026-01-01T00:00:00.000Z\",\"event\":\"ad_impression\",\"params\":{\"value\":0."
               "0025,"
               "\"currency\":\"USD\"}}\n";
    }
    devserver::DevServerOptions options;
    options.collect = fs::path(dir) / "collected";
    devserver::DevServer server(options);
    std::string error;
    if (!server.start(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    engine::Log log;
    engine::SystemClock clock;
    const auto start = std::chrono::steady_clock::now();
    {
      engine::Outbox outbox(log, clock);
      outbox.open(file);
      engine::ReportDelivery delivery(log, server.address() + "/collect", engine::ReportDelivery::Limits{},
                                      {{"analytics", &outbox}});
      delivery.flush();  // the last batch that is not full goes too
      while (outbox.size() > 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
      state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      state.counters["posts"] = static_cast<double>(delivery.status().posts);
    }
    server.stop();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_CatchUp)
    ->ArgName("records")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

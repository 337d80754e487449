// The game's reports delivered to the development server's collector: queued
// through a whole autoplay while the collector is down and all delivered once it
// is up, and nothing lost or doubled when the game is killed over and over while
// it delivers. The game runs as its own process, as a player's would.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "../support/ChildProcess.h"
#include "../support/LocalDevServer.h"
#include "../support/ScratchDirectory.h"
#include "platform/services/Outbox.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using engine::ChildProcess;
using engine::LocalDevServer;

constexpr const char* kOutboxes[] = {"analytics", "attribution"};

/// The ids of a file of JSON lines, in order; a damaged last line (a kill mid-write) is left out.
std::vector<std::string> ids_in(const fs::path& file) {
  std::vector<std::string> ids;
  std::istringstream lines(engine::read_bytes(file));
  for (std::string line; std::getline(lines, line);)
    if (engine::is_outbox_line(line)) ids.push_back(nlohmann::json::parse(line)["id"]);
  return ids;
}

/// "PREFIX-N" split into the run's prefix and the record's number.
std::pair<std::string, long> id_parts(const std::string& id) {
  const std::size_t dash = id.rfind('-');
  return {id.substr(0, dash), std::stol(id.substr(dash + 1))};
}

class GameDeliveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    devserver::DevServerOptions options;
    options.config = BARBER_SOURCE "/config/remote-config.json";  // "adson" true: the game shows ads
    options.collect = dir / "config-server";
    config_server.emplace(options);
  }
  /// The game's command line on the test's data directory, ads on and filled, reports sent to `collector`.
  std::vector<std::string> game(const std::string& collector, std::vector<std::string> more) {
    std::vector<std::string> args = {BARBERSHOP,
                                     "--headless",
                                     "--quiet",
                                     "--data-dir",
                                     (dir / "data").string(),
                                     "--setting",
                                     "remote_config_url=" + config_server->url("/config"),
                                     "--setting",
                                     "internet_check_url=" + config_server->url("/check"),
                                     "--setting",
                                     "collector_url=" + collector,
                                     "--setting",
                                     R"(ad_network={"fill_rate":1,"startup_seconds":0.5})",
                                     "--setting",
                                     "collector_first_retry_seconds=0.01",
                                     "--setting",
                                     "collector_retry_limit_seconds=0.1",
                                     "--setting",
                                     "collector_poll_seconds=0.005",
                                     "--setting",
                                     "collector_linger_seconds=0",
                                     "--setting",
                                     "collector_batch_size=5"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  /// A run that only delivers what is queued, then ends; its exit status.
  int deliver_all(const std::string& collector) {
    engine::write_bytes(dir / "deliver.scn", "launch\nframes 1\ndeliver 60\n");
    ChildProcess run(game(collector, {"--script", (dir / "deliver.scn").string()}));
    return run.wait();
  }
  fs::path outbox(const std::string& name) { return dir / "data" / "outbox" / (name + ".jsonl"); }
  /// Bytes in both outboxes: grows with every record the game writes (and shrinks as they are sent).
  std::uintmax_t on_disk() {
    std::uintmax_t bytes = 0;
    for (const char* name : kOutboxes) {
      std::error_code ec;
      const std::uintmax_t size = fs::file_size(outbox(name), ec);
      if (!ec) bytes += size;
    }
    return bytes;
  }
  fs::path collected(const std::string& name) { return dir / "collector" / (name + ".jsonl"); }
  devserver::DevServerOptions collector_options(int port) {
    devserver::DevServerOptions options;
    options.port = port;
    options.collect = dir / "collector";
    return options;
  }

  engine::ScratchDirectory dir;
  std::optional<LocalDevServer> config_server;
};

TEST_F(GameDeliveryTest, RecordsQueuedWhileTheCollectorIsDownAllArriveOnceInOrderWhenItIsUp) {
  // A port where nothing listens now, and where the collector will listen later.
  int port = 0;
  {
    LocalDevServer probe(collector_options(0));
    port = probe.port();
  }
  const std::string collector = "http://127.0.0.1:" + std::to_string(port) + "/collect";
  ChildProcess autoplay(game(collector, {"--autoplay", "5"}));
  const int played = autoplay.wait();
  ASSERT_TRUE(WIFEXITED(played) && WEXITSTATUS(played) == 0) << autoplay.output();
  std::map<std::string, std::vector<std::string>> queued;
  for (const char* name : kOutboxes) {
    queued[name] = ids_in(outbox(name));
    EXPECT_FALSE(queued[name].empty()) << name << ": the autoplay reported nothing";
  }

  devserver::DevServer up(collector_options(port));
  std::string error;
  ASSERT_TRUE(up.start(error)) << error;
  const int status = deliver_all(collector);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the outboxes were not emptied";
  for (const char* name : kOutboxes) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ids_in(collected(name)), queued[name]);
    EXPECT_TRUE(ids_in(outbox(name)).empty());
  }
}

TEST_F(GameDeliveryTest, AGameKilledTwoHundredTimesWhileItDeliversLosesAndDoublesNothing) {
  LocalDevServer collector_server(collector_options(0));
  const std::string collector = collector_server.url("/collect");
  const unsigned seed = 0xde11u;
  std::mt19937 random(seed);
  // Every record seen on disk after a kill (a record the game had reported), by outbox.
  std::map<std::string, std::set<std::string>> reported;
  constexpr int kKills = 200;
  for (int round = 0; round < kKills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
    {
      const std::uintmax_t before = on_disk();
      ChildProcess run(game(collector, {"--autoplay", "50"}));
      // Killed while it reports and delivers: once this run has written a record, at a random moment.
      const auto give_up = std::chrono::steady_clock::now() + 30s;
      while (on_disk() == before && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(1ms);
      std::this_thread::sleep_for(
          std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 100)(random)));
      const int status = run.kill_and_reap();
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
          << "the game stopped by itself: " << status;
    }
    for (const char* name : kOutboxes) {
      // Only the line being written at the kill may be damaged, and only as the last one.
      std::istringstream lines(engine::read_bytes(outbox(name)));
      std::vector<std::string> all;
      for (std::string line; std::getline(lines, line);) all.push_back(line);
      for (std::size_t i = 0; i + 1 < all.size(); ++i) ASSERT_TRUE(engine::is_outbox_line(all[i])) << all[i];
      for (const std::string& id : ids_in(outbox(name))) reported[name].insert(id);
    }
  }
  const int status = deliver_all(collector);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the outboxes were not emptied";

  std::size_t total = 0;
  for (const char* name : kOutboxes) {
    SCOPED_TRACE(name);
    const std::vector<std::string> got = ids_in(collected(name));
    total += got.size();
    const std::set<std::string> unique(got.begin(), got.end());
    EXPECT_EQ(unique.size(), got.size()) << "a record arrived twice";
    for (const std::string& id : reported[name]) EXPECT_TRUE(unique.contains(id)) << id << " never arrived";
    // In order: each run's records together, numbered upwards.
    std::set<std::string> finished_runs;
    std::pair<std::string, long> previous;
    for (const std::string& id : got) {
      const auto parts = id_parts(id);
      if (parts.first != previous.first) {
        EXPECT_FALSE(finished_runs.contains(parts.first)) << id << " came after a later run's records";
        if (!previous.first.empty()) finished_runs.insert(previous.first);
      } else {
        EXPECT_GT(parts.second, previous.second) << id << " came after a later record of its run";
      }
      previous = parts;
    }
  }
  EXPECT_GT(total, static_cast<std::size_t>(kKills)) << "the runs reported and delivered records";
}

}  // namespace

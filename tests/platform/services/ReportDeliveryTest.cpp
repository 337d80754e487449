// Delivery of the outboxes to the development server's collector: everything in
// order, removal only after a 2xx answer, back-off while the collector is away,
// at least once when answers are lost, and nothing lost or doubled when the
// sender is killed over and over.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "../../support/ChildProcess.h"
#include "../../support/Eventually.h"
#include "../../support/LocalDevServer.h"
#include "../../support/ScratchDirectory.h"
#include "OutboxIds.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/AppServices.h"
#include "platform/services/Clock.h"
#include "platform/services/Outbox.h"
#include "platform/services/ReportDelivery.h"
#include "platform/services/Settings.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

/// The ids of a file of JSON lines, in order.
std::vector<std::string> ids_in(const fs::path& file) {
  std::vector<std::string> ids;
  std::istringstream lines(read_bytes(file));
  // A line cut short makes the parser throw, so a torn file fails the test instead of giving fewer
  // ids.
  for (std::string line; std::getline(lines, line);) ids.push_back(nlohmann::json::parse(line)["id"]);
  return ids;
}

/// A port on which nothing listens now (a server was bound there and let go), for a collector
/// that is down and comes up later at the same address.
int free_port() {
  devserver::DevServerOptions options;
  options.collect = fs::temp_directory_path() / "unused-collector";
  LocalDevServer probe(options);
  // The number is read while the probe is still bound; leaving the function then lets the port go.
  return probe.port();
}

class ReportDeliveryTest : public ::testing::Test {
 protected:
  devserver::DevServerOptions collector_options(int port = 0) {
    devserver::DevServerOptions options;
    options.port = port;
    options.collect = dir / "collected";
    return options;
  }
  std::unique_ptr<devserver::DevServer> start_collector(devserver::DevServerOptions options) {
    auto server = std::make_unique<devserver::DevServer>(options);
    std::string error;
    EXPECT_TRUE(server->start(error)) << error;
    return server;
  }
  fs::path collected(const std::string& outbox) { return dir / "collected" / (outbox + ".jsonl"); }
  void fill(Outbox& outbox, int count) {
    for (int n = 0; n < count; ++n) outbox.append({{"n", n}});
  }
  static ReportDelivery::Limits fast() {
    ReportDelivery::Limits limits;
    limits.batch_size = 4;
    limits.first_retry_seconds = 0.01;
    limits.retry_limit_seconds = 0.08;
    limits.timeout_seconds = 2;
    limits.idle_seconds = 0.005;
    limits.linger_seconds = 0;
    return limits;
  }

  ScratchDirectory dir;
  Log log;
  ManualClock clock;
  // Until a test opens them, the outboxes live in memory. As members they outlast a delivery local
  // to a test, which is handed plain pointers to them.
  Outbox analytics{log, clock};
  Outbox attribution{log, clock};
};

TEST_F(ReportDeliveryTest, EveryRecordOfEachOutboxArrivesInOrderAndLeavesTheOutbox) {
  analytics.open(dir / "analytics.jsonl");
  attribution.open(dir / "attribution.jsonl");
  fill(analytics, 10);
  fill(attribution, 3);
  const std::vector<std::string> expected_analytics = ids_of(analytics.records());
  const std::vector<std::string> expected_attribution = ids_of(attribution.records());
  LocalDevServer server(collector_options());
  ReportDelivery delivery(log, server.url("/collect"), fast(),
                          {{"analytics", &analytics}, {"attribution", &attribution}});
  ASSERT_TRUE(eventually([&] { return analytics.size() + attribution.size() == 0; }));
  fill(analytics, 2);  // later records follow
  const std::vector<std::string> later = ids_of(analytics.records());
  ASSERT_TRUE(eventually([&] { return analytics.size() == 0; }));
  std::vector<std::string> all = expected_analytics;
  all.insert(all.end(), later.begin(), later.end());
  EXPECT_EQ(ids_in(collected("analytics")), all);
  EXPECT_EQ(ids_in(collected("attribution")), expected_attribution);
  // The count follows the removal from the outbox.
  EXPECT_TRUE(eventually([&] { return delivery.status().delivered == 15u; }));
}

TEST_F(ReportDeliveryTest, WhileTheCollectorIsAwayRecordsStayAndTriesBackOffThenAllArriveOnce) {
  fill(analytics, 9);
  const std::vector<std::string> expected = ids_of(analytics.records());
  const int port = free_port();
  ReportDelivery delivery(log, "http://127.0.0.1:" + std::to_string(port) + "/collect", fast(),
                          {{"analytics", &analytics}});
  // Each failed try doubles the limit of the wait, up to the retry limit, the wait itself is drawn
  // at random under it, and nothing leaves the outbox.
  std::vector<double> limits;
  ASSERT_TRUE(eventually([&] {
    const ReportDelivery::Status s = delivery.status();
    if (s.failures_in_a_row > 0 && (limits.empty() || limits.back() != s.backoff_seconds)) {
      limits.push_back(s.backoff_seconds);
      EXPECT_GE(s.retry_in_seconds, 0);
      EXPECT_LE(s.retry_in_seconds, s.backoff_seconds);
    }
    return s.failures_in_a_row >= 6;
  }));
  EXPECT_THAT(limits, ::testing::Each(::testing::AnyOf(0.01, 0.02, 0.04, 0.08)));
  EXPECT_TRUE(std::is_sorted(limits.begin(), limits.end()));
  EXPECT_EQ(limits.back(), 0.08) << "the limit stops growing at the retry limit";
  EXPECT_EQ(analytics.size(), 9u);
  EXPECT_THAT(delivery.status().last_error, ::testing::HasSubstr("port " + std::to_string(port)));

  // A collector that answers with an error status takes nothing away either.
  {
    auto failing_options = collector_options(port);
    failing_options.fail_status = 503;
    auto failing = start_collector(failing_options);
    const int before = delivery.status().failures_in_a_row;
    ASSERT_TRUE(eventually([&] { return delivery.status().failures_in_a_row >= before + 2; }));
    EXPECT_EQ(delivery.status().last_error, "the collector answered HTTP 503");
    EXPECT_EQ(analytics.size(), 9u);
  }
  auto up = start_collector(collector_options(port));
  ASSERT_TRUE(eventually([&] { return analytics.size() == 0; }));
  EXPECT_EQ(ids_in(collected("analytics")), expected);
  EXPECT_TRUE(eventually([&] { return delivery.status().failures_in_a_row == 0; }));
}

TEST_F(ReportDeliveryTest, AnswersLostAfterTheCollectorTookTheBatchMeanItIsSentAgainAndKeptOnce) {
  fill(analytics, 6);
  const std::vector<std::string> expected = ids_of(analytics.records());
  const int port = free_port();
  ReportDelivery::Limits limits = fast();
  limits.timeout_seconds = 0.1;
  auto slow_options = collector_options(port);
  slow_options.slow_seconds = 0.3;  // keeps each batch, but answers after the sender gave up
  {
    auto slow = start_collector(slow_options);
    ReportDelivery delivery(log, "http://127.0.0.1:" + std::to_string(port) + "/collect", limits,
                            {{"analytics", &analytics}});
    ASSERT_TRUE(eventually([&] { return delivery.status().failures_in_a_row >= 2; }));
    EXPECT_EQ(analytics.size(), 6u);
  }
  EXPECT_THAT(ids_in(collected("analytics")), ::testing::Not(::testing::IsEmpty()));
  auto up = start_collector(collector_options(port));
  ReportDelivery delivery(log, "http://127.0.0.1:" + std::to_string(port) + "/collect", limits,
                          {{"analytics", &analytics}});
  ASSERT_TRUE(eventually([&] { return analytics.size() == 0; }));
  EXPECT_EQ(ids_in(collected("analytics")), expected);
}

// Off the network (as a script's "network off" leaves the device) the collector is never reached: the
// tries fail as a failed connection and back off, and the records wait until the device is back on.
TEST_F(ReportDeliveryTest, WhileTheDeviceIsOffNothingReachesTheCollectorAndTheRecordsWait) {
  LocalDevServer server(collector_options());
  EngineSetup setup;
  setup.data_dir = dir.path() / "game";
  Engine engine(std::move(setup));
  engine.settings().set("collector_url", server.url("/collect"));
  engine.settings().set("collector_first_retry_seconds", 0.01);
  engine.settings().set("collector_retry_limit_seconds", 0.02);
  engine.app().override_reachability(false);
  engine.analytics().log_event("ad_impression", {{"value", 0.0025}});
  engine.step(1.0 / 60);
  ASSERT_NE(engine.services().delivery(), nullptr);
  ASSERT_TRUE(eventually([&] { return engine.services().delivery()->status().failures_in_a_row >= 3; }));
  EXPECT_EQ(engine.services().delivery()->status().last_error, "no connection: the device is offline");
  EXPECT_EQ(engine.services().outbox("analytics")->size(), 1u);
  EXPECT_FALSE(fs::exists(collected("analytics")));

  engine.app().override_reachability(true);
  ASSERT_TRUE(eventually([&] { return engine.services().outbox("analytics")->size() == 0; }));
  EXPECT_EQ(ids_in(collected("analytics")).size(), 1u);
}

TEST_F(ReportDeliveryTest, TheEngineDeliversWhenTheSettingsNameACollectorAndOtherwiseKeepsTheRecords) {
  LocalDevServer server(collector_options());
  for (const bool with_collector : {false, true}) {
    SCOPED_TRACE(with_collector ? "collector set" : "no collector");
    EngineSetup setup;
    setup.data_dir = dir.path() / (with_collector ? "with" : "without");
    Engine engine(std::move(setup));
    if (with_collector) engine.settings().set("collector_url", server.url("/collect"));
    engine.settings().set("collector_linger_seconds", 0);
    engine.analytics().log_event("ad_impression", {{"value", 0.0025}});
    engine.step(1.0 / 60);
    EXPECT_EQ(engine.services().delivery() != nullptr, with_collector);
    if (with_collector) {
      ASSERT_TRUE(eventually([&] { return engine.services().outbox("analytics")->size() == 0; }));
      ASSERT_EQ(ids_in(collected("analytics")).size(), 1u);
    } else {
      std::this_thread::sleep_for(50ms);
      EXPECT_EQ(engine.services().outbox("analytics")->size(), 1u);
    }
  }
}

TEST_F(ReportDeliveryTest, WhatLingersGoesWhenTheAppGoesToTheBackgroundAndWhenTheGameEnds) {
  LocalDevServer server(collector_options());
  EngineSetup setup;
  setup.data_dir = dir.path() / "data";
  {
    Engine engine(std::move(setup));
    engine.settings().set("collector_url", server.url("/collect"));
    engine.settings().set("collector_linger_seconds", 600);
    engine.analytics().log_event("ad_impression", {{"value", 0.0025}});
    engine.step(1.0 / 60);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(engine.services().outbox("analytics")->size(), 1u)
        << "a batch that is not full lingers while the game plays";
    engine.set_paused(true);
    ASSERT_TRUE(eventually([&] { return engine.services().outbox("analytics")->size() == 0; }));
    engine.set_paused(false);
    engine.analytics().log_event("ad_impression", {{"value", 0.005}});
  }
  // The game ended with a record waiting: it went before the delivery stopped.
  EXPECT_EQ(ids_in(collected("analytics")).size(), 2u);
}

TEST_F(ReportDeliveryTest, ASenderKilledTwoHundredTimesLosesAndDoublesNothing) {
  LocalDevServer server(collector_options());
  const std::string outboxes = (dir / "outbox").string();
  fs::create_directories(outboxes);
  // The seed fixes the delays before the kills, though not what the child is doing when one lands.
  const unsigned seed = 0x5e7du;
  std::mt19937 random(seed);
  std::map<std::string, std::vector<std::string>> acknowledged;  // by outbox, in order
  constexpr int kKills = 200;
  for (int round = 0; round < kKills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
    ChildProcess child({REPORT_DELIVERY_LOOP, outboxes, server.url("/collect"), "append"});
    // The delay is counted from the child's first output, so each round gets past start-up and
    // acknowledges something.
    ASSERT_TRUE(child.wait_for_output(1, 30s));
    // Up to 20 ms, while the child pauses 0.3 ms between appends, so kills land at many points of
    // appending, sending and removing.
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
    const int status = child.kill_and_reap();
    // A child that ended by itself would have met an error, and the round would have tested no
    // kill.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child stopped by itself: " << status;
    std::istringstream lines(child.output());
    // Rounds add to the same lists, so the order checked below runs across all the children.
    for (std::string outbox, id; lines >> outbox >> id;) acknowledged[outbox].push_back(id);
  }
  // Appends nothing and sends what the last kill left in the files.
  ChildProcess drain({REPORT_DELIVERY_LOOP, outboxes, server.url("/collect"), "drain"});
  const int status = drain.wait();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the outboxes were not emptied";

  for (const std::string outbox : {"analytics", "attribution"}) {
    SCOPED_TRACE(outbox);
    const std::vector<std::string> got = ids_in(collected(outbox));
    const std::vector<std::string>& sent = acknowledged[outbox];
    // With nothing acknowledged, the checks below would pass without testing anything.
    ASSERT_FALSE(sent.empty()) << "the children stored records";
    // Every acknowledged record arrived, in order; the only others are those a kill caught
    // after they reached the disk and before they were acknowledged (at most one a round).
    std::size_t next = 0;
    // Walks both lists at once: with a, b acknowledged and a, x, b received, x is passed over and
    // next ends at 2. A missing or misplaced id stops it short.
    for (const std::string& id : got)
      if (next < sent.size() && id == sent[next]) ++next;
    EXPECT_EQ(next, sent.size()) << "missing from the collector: " << (next < sent.size() ? sent[next] : "");
    EXPECT_LE(got.size(), sent.size() + kKills);
    EXPECT_EQ(std::set<std::string>(got.begin(), got.end()).size(), got.size()) << "a record arrived twice";
  }
}

}  // namespace
}  // namespace engine

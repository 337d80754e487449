// Delivery from an outbox whose disk fails it: a folder that takes no new file
// (read-only), a file that cannot change (immutable), a full disk. Each batch
// still reaches the collector once, in order, with no storm of POSTs; every
// record stored before the fault is on disk or delivered; the game's records
// made during it wait in memory and are delivered too; nothing crashes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "../../support/ChildProcess.h"
#include "../../support/Eventually.h"
#include "../../support/LocalDevServer.h"
#include "../../support/LogLines.h"
#include "../../support/ScratchDirectory.h"
#include "ImmutableFlag.h"
#include "OutboxIds.h"
#include "ScriptedCollector.h"
#include "SmallDisk.h"
#include "platform/log/Log.h"
#include "platform/services/Clock.h"
#include "platform/services/Outbox.h"
#include "platform/services/ReportDelivery.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(DeliveryDiskFaultsTest, EachBatchReachesTheCollectorOnceAndNothingStoredIsLost) {
  enum class Fault { ReadOnlyFolder, ImmutableFile, FullDisk };
  for (const Fault fault : {Fault::ReadOnlyFolder, Fault::ImmutableFile, Fault::FullDisk}) {
    SCOPED_TRACE(fault == Fault::ReadOnlyFolder  ? "a read-only folder"
                 : fault == Fault::ImmutableFile ? "an immutable file"
                                                 : "a full disk");
    ScratchDirectory dir;
    const fs::path folder = dir / "outbox", file = folder / "analytics.jsonl";
    std::unique_ptr<SmallDisk> disk;
    if (fault == Fault::FullDisk) {
      disk = std::make_unique<SmallDisk>(folder, 128 * 1024);
      if (!disk->ok()) GTEST_SKIP() << "no tmpfs can be mounted here (not root?)";
    }
    Log log;
    ManualClock clock;
    auto outbox = std::make_unique<Outbox>(log, clock);
    outbox->open(file);
    for (int n = 0; n < 40; ++n) outbox->append({{"n", n}});

    std::unique_ptr<ImmutableFlag> flag;
    if (fault == Fault::FullDisk) {
      disk->fill();
    } else {
      flag = std::make_unique<ImmutableFlag>(fault == Fault::ReadOnlyFolder ? folder : file);
      if (!flag->ok()) GTEST_SKIP() << "this file system has no immutable flag";
    }
    // The game goes on reporting: into the file, or into memory where the file takes nothing.
    for (int n = 40; n < 50; ++n) outbox->append({{"n", n}});
    const std::vector<std::string> all = ids_of(outbox->records());
    ASSERT_EQ(all.size(), 50u);

    ScriptedCollector collector;
    ReportDelivery::Limits limits;
    limits.batch_size = 4;
    limits.first_retry_seconds = 0.01;
    limits.retry_limit_seconds = 0.05;
    limits.idle_seconds = 0.005;
    limits.linger_seconds = 0;
    {
      ReportDelivery delivery(log, collector.url(), limits, {{"analytics", outbox.get()}});
      ASSERT_TRUE(eventually([&] { return outbox->size() == 0; }));
      std::this_thread::sleep_for(300ms);  // time for a storm, were there one
      EXPECT_EQ(collector.posts().size(), 13u) << "each batch of four once";
      EXPECT_EQ(collector.taken("analytics"), all) << "every record once, in order";
    }
    // Taken batches that could not leave the folder counted as failures: said once, not for each.
    if (fault != Fault::ImmutableFile) {
      EXPECT_THAT(log_lines(log, LogLevel::Warning),
                  ::testing::ElementsAre(::testing::HasSubstr("report delivery of analytics is failing: the "
                                                              "collector took 4 records but cannot")));
    }
    // The fault goes; a new run finds only whole records, each of them one the collector already has.
    flag.reset();
    if (disk) disk->empty();
    outbox = std::make_unique<Outbox>(log, clock);
    outbox->open(file);
    const std::set<std::string> sent(all.begin(), all.end());
    for (const OutboxRecord& r : outbox->records()) {
      EXPECT_TRUE(is_outbox_line(r.line)) << r.line;
      EXPECT_TRUE(sent.contains(r.id)) << r.id;
    }
    outbox.reset();
  }
}

TEST(DeliveryDiskFaultsTest, AGameKilledOverAndOverAsItsDiskFillsAndEmptiesLosesNoStoredRecord) {
  ScratchDirectory dir;
  SmallDisk disk(dir / "outbox", 256 * 1024);
  if (!disk.ok()) GTEST_SKIP() << "no tmpfs can be mounted here (not root?)";
  devserver::DevServerOptions options;
  options.collect = dir / "collected";
  LocalDevServer server(options);
  const unsigned seed = 0xd15cu;
  std::mt19937 random(seed);
  std::map<std::string, std::vector<std::string>> stored;  // by outbox, in order, as the children said
  constexpr int kRounds = 30;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
    // The middle third of the rounds runs on a full disk.
    if (round == kRounds / 3) disk.fill();
    if (round == 2 * kRounds / 3) disk.empty();
    ChildProcess child({REPORT_DELIVERY_LOOP, (dir / "outbox").string(), server.url("/collect"), "append"});
    if (round < kRounds / 3) {
      ASSERT_TRUE(child.wait_for_output(1, 30s));
    }
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(2000, 30000)(random)));
    const int status = child.kill_and_reap();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child stopped by itself: " << status;
    std::istringstream lines(child.output());
    for (std::string outbox, id; lines >> outbox >> id;) stored[outbox].push_back(id);
  }
  ChildProcess drain({REPORT_DELIVERY_LOOP, (dir / "outbox").string(), server.url("/collect"), "drain"});
  const int status = drain.wait();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the outboxes were not emptied";
  for (const std::string outbox : {"analytics", "attribution"}) {
    SCOPED_TRACE(outbox);
    std::vector<std::string> got;
    std::istringstream lines(read_bytes(dir / "collected" / (outbox + ".jsonl")));
    for (std::string line; std::getline(lines, line);) got.push_back(nlohmann::json::parse(line)["id"]);
    const std::vector<std::string>& sent = stored[outbox];
    ASSERT_FALSE(sent.empty());
    // Every record that reached the disk arrived, in order; a record said while the disk was full
    // was written by a later append, so it reached the disk too.
    std::size_t next = 0;
    for (const std::string& id : got)
      if (next < sent.size() && id == sent[next]) ++next;
    EXPECT_EQ(next, sent.size()) << "missing from the collector: " << (next < sent.size() ? sent[next] : "");
  }
}

}  // namespace
}  // namespace engine

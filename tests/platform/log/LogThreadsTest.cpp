// The log written from several threads at once: the HTTP worker and the delivery thread log while the
// main thread logs, stamps frames and reads the in-memory record. Every line must arrive once, whole,
// with its own sequence number, in the file and in memory. The ThreadSanitizer build (tsan preset)
// runs these and fails at the first race.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../../support/LogLines.h"
#include "../../support/ScratchDirectory.h"
#include "platform/engine/Engine.h"
#include "platform/log/FileLog.h"
#include "platform/services/AppServices.h"
#include "platform/services/HttpClient.h"

namespace engine {
namespace {

/// Every sequence number from 0 to `count` - 1 once, in the order the record keeps them.
void expect_each_sequence_once(const Log& log, std::size_t count) {
  log.memory().read([&](const RingBuffer<LogRecord>& records) {
    ASSERT_EQ(records.size(), count);
    for (std::size_t i = 0; i < records.size(); ++i) ASSERT_EQ(records[i].sequence, i);
  });
}

/// The lines of the file, each checked to be one whole line of one writer ("NAME line N").
std::multiset<std::string> file_lines(const std::filesystem::path& file) {
  std::multiset<std::string> lines;
  std::istringstream in(read_bytes(file));
  for (std::string line; std::getline(in, line);) {
    const std::size_t text = line.find("] ");
    EXPECT_NE(text, std::string::npos) << "a line without its stamp: " << line;
    if (text != std::string::npos) lines.insert(line.substr(text + 2));
  }
  return lines;
}

TEST(LogThreadsTest, TwoThreadsLoggingAtOnceWriteEveryLineOnceAndWhole) {
  ScratchDirectory dir;
  const auto file = dir / "log.txt";
  Log log;
  log.add_sink(std::make_unique<FileLog>(file));
  constexpr int kLines = 2000;
  std::atomic<bool> go{false};
  auto writer = [&](const std::string& name, LogLevel level) {
    while (!go) std::this_thread::yield();
    for (int i = 0; i < kLines; ++i) log.write(level, name + " line " + std::to_string(i));
  };
  std::thread first(writer, "first", LogLevel::Info);
  std::thread second(writer, "second", LogLevel::Error);
  go = true;
  // Meanwhile the main thread does what a frame does: stamps the lines and reads the record.
  for (std::uint64_t frame = 1; frame <= 500; ++frame) {
    log.set_frame(frame, static_cast<double>(frame) / 60);
    log.memory().contains("first line 0");
    log.next_sequence();
  }
  first.join();
  second.join();

  expect_each_sequence_once(log, 2 * kLines);
  std::multiset<std::string> expected;
  for (int i = 0; i < kLines; ++i) {
    expected.insert("first line " + std::to_string(i));
    expected.insert("error: second line " + std::to_string(i));
  }
  EXPECT_EQ(file_lines(file), expected);
  const std::vector<std::string> kept = log_lines(log);
  EXPECT_EQ(
      std::count_if(kept.begin(), kept.end(), [](const std::string& l) { return l.starts_with("second"); }),
      kLines);
}

TEST(LogThreadsTest, TheHttpWorkerLogsWhileFramesRun) {
  ScratchDirectory dir;
  EngineSetup setup;
  setup.data_dir = dir.path();
  setup.log_to_terminal = false;
  Engine engine(std::move(setup));
  Log& log = engine.log();
  constexpr int kExchanges = 5;
  constexpr int kLinesEach = 200;
  // Counted before the first exchange starts: a refused connection can answer before the next line.
  const std::uint64_t before = log.next_sequence();
  for (int n = 0; n < kExchanges; ++n) {
    HttpRequest request;
    request.url = "http://127.0.0.1:1/nothing-listens";  // refused at once; the worker's work still runs
    request.timeout_seconds = 5;
    engine.app().http().send(std::move(request),
                             [&log, n](HttpResponse&) {
                               for (int i = 0; i < kLinesEach; ++i)
                                 log.warning("worker " + std::to_string(n) + " line " + std::to_string(i));
                             },
                             {});
  }
  int frames = 0;
  while (engine.app().http().in_flight() > 0 || frames < 30) {
    engine.step(1.0 / 60);
    log.info("frame " + std::to_string(++frames));
    log.memory().contains("worker 0 line 0");
  }
  engine.app().http().wait_idle();

  const std::vector<std::string> lines = log_lines(log, LogLevel::Warning);
  for (int n = 0; n < kExchanges; ++n)
    for (int i = 0; i < kLinesEach; ++i)
      EXPECT_EQ(std::count(lines.begin(), lines.end(),
                           "worker " + std::to_string(n) + " line " + std::to_string(i)),
                1);
  const std::multiset<std::string> in_file = file_lines(dir / "log.txt");
  EXPECT_EQ(in_file.count("frame " + std::to_string(frames)), 1u);
  EXPECT_EQ(in_file.count("warning: worker " + std::to_string(kExchanges - 1) + " line " +
                          std::to_string(kLinesEach - 1)),
            1u);
  EXPECT_GE(log.next_sequence() - before, static_cast<std::uint64_t>(kExchanges * kLinesEach + frames));
}

}  // namespace
}  // namespace engine

// The debug log: the global switch, the in-memory record and the file sink.
#include "platform/log/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../state/ScratchDirectory.h"
#include "LogLines.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class KeepingSink : public LogSink {
 public:
  explicit KeepingSink(std::vector<std::string>& lines) : lines_(lines) {}
  void write(const LogRecord& record) override { lines_.push_back(record.text); }

 private:
  std::vector<std::string>& lines_;
};

TEST(LogTest, TheGlobalSwitchSilencesEverySink) {
  ScratchDirectory dir;
  const auto file = dir / "log.txt";
  std::vector<std::string> kept;
  Log log;
  log.add_sink(std::make_unique<KeepingSink>(kept));
  log.add_sink(std::make_unique<FileLog>(file));

  log.set_enabled(false);
  log.info("quiet info");
  log.warning("quiet warning");
  log.error("quiet error");
  log.write(LogLevel::Error, "quiet write");
  EXPECT_THAT(log_lines(log), IsEmpty());
  EXPECT_THAT(kept, IsEmpty());
  EXPECT_EQ(read_bytes(file), "");
  EXPECT_EQ(log.next_sequence(), 0u) << "silenced lines are not written, so they are not counted";

  log.set_enabled(true);
  log.warning("heard");
  EXPECT_THAT(log_lines(log), ElementsAre("heard"));
  EXPECT_THAT(kept, ElementsAre("heard"));
  EXPECT_EQ(read_bytes(file), "[       0     0.0000] warning: heard\n");
  EXPECT_EQ(log.memory().records().back().sequence, 0u);
}

TEST(LogTest, MemoryContainsMatchesWholeLinesFromASequenceOn) {
  Log log;
  for (const char* text : {"shave", "trim", "shave", "hot towel"}) log.info(text);  // sequences 0..3
  struct Case {
    std::string text;
    std::uint64_t from;
    bool found;
  };
  const Case cases[] = {
      {"shave", 0, true},       {"shave", 2, true},     {"shave", 3, false},     {"trim", 1, true},
      {"trim", 2, false},       {"hot towel", 3, true}, {"hot towel", 4, false}, {"hot", 0, false},
      {"hot towel ", 0, false}, {"Shave", 0, false},    {"", 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(log.memory().contains(c.text, c.from), c.found) << '"' << c.text << "\" from " << c.from;

  log.memory().clear();
  EXPECT_FALSE(log.memory().contains("shave"));
  log.info("shave");
  EXPECT_TRUE(log.memory().contains("shave", 4)) << "sequences go on counting after a clear";
}

TEST(LogTest, MemoryKeepsOnlyTheLastLinesItHasRoomFor) {
  MemoryLog memory(2);
  for (std::uint64_t i = 0; i < 4; ++i) memory.write({i, 0, 0, LogLevel::Info, "line " + std::to_string(i)});
  EXPECT_FALSE(memory.contains("line 0"));
  EXPECT_FALSE(memory.contains("line 1"));
  EXPECT_TRUE(memory.contains("line 2"));
  EXPECT_TRUE(memory.contains("line 3", 3));
  EXPECT_EQ(memory.records().size(), 2u);
}

TEST(LogTest, TheFileSinkAppendsLinesStampedWithFrameAndGameTimeOnly) {
  ScratchDirectory dir;
  const auto file = dir / "logs" / "log.txt";
  std::filesystem::create_directories(file.parent_path());
  write_bytes(file, "an earlier run\n");
  for (int run = 0; run < 2; ++run) {
    Log log;
    log.add_sink(std::make_unique<FileLog>(file));
    log.info("doors open");
    log.set_frame(120, 2.0);
    log.warning("no chair free");
    log.set_frame(98765432, 1646090.125);
    log.error("razor \"dull\"");
  }
  // Two runs of the same script write the same lines: nothing in them comes from the wall clock.
  const std::string run =
      "[       0     0.0000] doors open\n"
      "[     120     2.0000] warning: no chair free\n"
      "[98765432 1646090.1250] error: razor \"dull\"\n";
  EXPECT_EQ(read_bytes(file), "an earlier run\n" + run + run);
}

TEST(LogTest, AFileThatCannotBeOpenedIsSkipped) {
  ScratchDirectory dir;
  std::vector<std::string> kept;
  Log log;
  auto unopenable = std::make_unique<FileLog>(dir.path());  // a directory
  EXPECT_FALSE(unopenable->is_open());
  log.add_sink(std::move(unopenable));
  log.add_sink(std::make_unique<KeepingSink>(kept));
  log.error("still heard");
  EXPECT_THAT(kept, ElementsAre("still heard"));
  EXPECT_TRUE(log.memory().contains("still heard"));
}

}  // namespace
}  // namespace engine

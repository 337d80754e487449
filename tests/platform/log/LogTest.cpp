// The debug log: the global switch, the in-memory record and the file sink.
#include "platform/log/FileLog.h"

#include <sys/stat.h>

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../../support/LogLines.h"
#include "../../support/ScratchDirectory.h"

namespace engine {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Collects the text of the lines a log hands to its sinks. The log owns the sink, so the lines go
// into a vector of the test's, which can still be read afterwards and has to outlive the sink.
class KeepingSink : public LogSink {
 public:
  explicit KeepingSink(std::vector<std::string>& lines) : lines_(lines) {}
  // Only the text is kept, without stamp or level, so a warning shows up here as "heard" and not
  // as "warning: heard".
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
  // The four silenced lines took no sequence number, so the first one heard gets 0.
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
  // "shave" has sequences 0 and 2, so a search from 2 still finds it and one from 3 does not. A
  // part of a line, a trailing space or another case is no match.
  const Case cases[] = {
      {"shave", 0, true},       {"shave", 2, true},     {"shave", 3, false},     {"trim", 1, true},
      {"trim", 2, false},       {"hot towel", 3, true}, {"hot towel", 4, false}, {"hot", 0, false},
      {"hot towel ", 0, false}, {"Shave", 0, false},    {"", 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(log.memory().contains(c.text, c.from), c.found) << '"' << c.text << "\" from " << c.from;

  log.memory().clear();
  EXPECT_FALSE(log.memory().contains("shave"));
  // Four lines came before the clear, so this one gets sequence 4, which a restarted count would
  // not give it.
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
  // Each run has its own log and sink, so the second one opens a file that already holds the first
  // one's lines and must add to them.
  for (int run = 0; run < 2; ++run) {
    Log log;
    log.add_sink(std::make_unique<FileLog>(file));
    log.info("doors open");
    log.set_frame(120, 2.0);
    log.warning("no chair free");
    // The frame fills its eight columns, and the time needs 12 characters where the shorter ones
    // are padded to 10: the stamp grows and no digit is cut.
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
  // The sink is added although it is not open, and ahead of the working one, to show that it does
  // not keep the line from those after it.
  log.add_sink(std::move(unopenable));
  log.add_sink(std::make_unique<KeepingSink>(kept));
  log.error("still heard");
  EXPECT_THAT(kept, ElementsAre("still heard"));
  EXPECT_TRUE(log.memory().contains("still heard"));
}

TEST(LogTest, AFifoOrADirectoryAtThePathIsNeverWaitedOnOrWritten) {
  ScratchDirectory dir;
  const auto fifo = dir / "log.txt";
  // This has to succeed: without a FIFO at the path, the sink would have an ordinary file name to
  // open and the test would prove nothing.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  ::testing::internal::CaptureStderr();
  FileLog at_fifo(fifo);  // opening a FIFO to write waits for a reader: this would never return
  FileLog at_directory(dir.path());
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(at_fifo.is_open());
  EXPECT_FALSE(at_directory.is_open());
  EXPECT_THAT(said, AllOf(HasSubstr("cannot open log file " + fifo.string()), HasSubstr("terminal only")));
}

TEST(LogTest, TheFileIsCappedAndThePreviousOneKeptOnce) {
  ScratchDirectory dir;
  const auto file = dir / "log.txt";
  FileLog::Limits limits;
  // 31 lines are 992 bytes and a 32nd would make 1024, so a file is full at 31 lines.
  limits.max_bytes = 1000;
  Log log;
  auto sink = std::make_unique<FileLog>(file, limits);
  // Asked for before the sink is moved into the log, which leaves this pointer null.
  const auto previous = sink->previous_file();
  EXPECT_EQ(previous, dir / "log.txt.1");
  log.add_sink(std::move(sink));
  // Each line is 22 bytes of stamp, 9 of text and a newline: 32 bytes, 31 lines to a file.
  for (int i = 0; i < 100; ++i) {
    // Zeros pad the number to four digits (7 becomes 0007), as the sums below need every line to
    // be the same length.
    log.info("line " + std::string(4 - std::to_string(i).size(), '0') + std::to_string(i));
    ASSERT_LE(std::filesystem::file_size(file), 1000u) << "after line " << i;
  }
  const std::string now = read_bytes(file), before = read_bytes(previous);
  EXPECT_EQ(now.size(), 7u * 32) << "lines 93 to 99";
  EXPECT_EQ(before.size(), 31u * 32) << "lines 62 to 92";
  EXPECT_THAT(now, AllOf(StartsWith("[       0     0.0000] line 0093\n"), EndsWith("line 0099\n")));
  EXPECT_THAT(before, AllOf(StartsWith("[       0     0.0000] line 0062\n"), EndsWith("line 0092\n")));
  EXPECT_FALSE(std::filesystem::exists(dir / "log.txt.2")) << "one previous file, no more";
}

TEST(LogTest, ANearlyFullDiskIsLeftToTheSaveUntilThereIsRoomAgain) {
  ScratchDirectory dir;
  const auto file = dir / "log.txt";
  std::uintmax_t free = 10 << 20;
  FileLog::Limits limits;
  limits.reserve_bytes = 1 << 20;
  // The lambda holds a reference to the variable, so assigning to it below changes what the sink
  // is told at its next check.
  limits.free_space = [&free](int) { return std::optional<std::uintmax_t>(free); };
  Log log;
  auto owned = std::make_unique<FileLog>(file, limits);
  // The log owns the sink from the next line on. This reference, good for as long as the log
  // lives, is how the test still reads the dropped count.
  FileLog& sink = *owned;
  log.add_sink(std::move(owned));
  const std::string text(100, 'x');  // 123 bytes a line: the space is asked about every 533 lines

  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 1000; ++i) log.info(text);
  EXPECT_EQ(sink.dropped_lines(), 0u);
  free = 900 << 10;  // under the reserve
  for (int i = 0; i < 2000; ++i) log.info(text);
  const std::uintmax_t size_when_full = std::filesystem::file_size(file);
  // The first 1000 lines were all written. After the space shrinks, up to 533 more can follow
  // before the sink asks again.
  EXPECT_LE(size_when_full, (1000u + 533) * 123)
      << "at most one check's worth past the moment the disk filled";
  // At least 2000 - 533 = 1467 lines must have been dropped.
  EXPECT_GT(sink.dropped_lines(), 1000u);
  // 1500 KiB lies between the reserve of 1024 KiB and its double, 2048 KiB. The gap keeps the log
  // from stopping and resuming over and over when the free space hovers around the reserve.
  free = 1500 << 10;  // over the reserve, not yet twice: still paused
  for (int i = 0; i < 1000; ++i) log.info(text);
  EXPECT_EQ(std::filesystem::file_size(file), size_when_full);
  free = 5 << 20;
  for (int i = 0; i < 1000; ++i) log.info(text);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(said, AllOf(HasSubstr(file.string()), HasSubstr("nearly full (900 KiB free)"),
                          HasSubstr("so that the save can still be written")));
  const std::string written = read_bytes(file);
  // The total can stand in for the number in the message because the log pauses just once in this
  // test.
  const std::string resumed = "log resumed: " + std::to_string(sink.dropped_lines()) +
                              " lines were left out while the disk was nearly full\n";
  EXPECT_THAT(written, HasSubstr(resumed));
  // 1000 + 2000 + 1000 + 1000 lines were logged. The text holds no newline itself, so newlines
  // count lines.
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 5000 - sink.dropped_lines() + 1)
      << "every line not left out, and the one that says how many were";
}

TEST(LogTest, ATerminalSinkLeavesLinesBelowItsLevelToTheOthers) {
  Log log;
  // The level is the lowest one printed, so warnings themselves still appear.
  log.add_sink(std::make_unique<TerminalLog>(LogLevel::Warning));
  ::testing::internal::CaptureStderr();
  log.info("percentage");
  log.warning("a tool with no hand copy");
  log.error("cannot save preferences");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[       0     0.0000] warning: a tool with no hand copy\n"
            "[       0     0.0000] error: cannot save preferences\n");
  EXPECT_TRUE(log.memory().contains("percentage")) << "kept everywhere else";
}

}  // namespace
}  // namespace engine

// The outbox keeps every record it was given, on disk before append returns,
// sets damaged lines aside without losing the whole records around them, and
// gives a sender its oldest records and drops them once sent.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "../../support/LogLines.h"
#include "../../support/ScratchDirectory.h"
#include "ImmutableFlag.h"
#include "OutboxIds.h"
#include "platform/log/Log.h"
#include "platform/services/Clock.h"
#include "platform/services/Outbox.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::vector<std::string> lines_of(const fs::path& file) {
  std::vector<std::string> lines;
  std::istringstream in(read_bytes(file));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each test has its own directory, log and clock, which outlive the outboxes built on them. The
// "outbox" folder is not made here, so opening has to create it. Calling open() again on the same
// file plays a new run of the program; a test that wants to see only what is on disk resets the
// first outbox before that.
class OutboxTest : public ::testing::Test {
 protected:
  fs::path file() const { return dir_ / "outbox" / "events.jsonl"; }
  std::unique_ptr<Outbox> open() {
    auto outbox = std::make_unique<Outbox>(log_, clock_);
    outbox->open(file());
    return outbox;
  }
  std::string add(Outbox& outbox, int n) { return outbox.append({{"n", n}}); }

  ScratchDirectory dir_;
  Log log_;
  ManualClock clock_{Clock::TimePoint(1'767'225'600s) + 1234ms};  // 2026-01-01 00:00:01.234 UTC
};

TEST_F(OutboxTest, EachRecordIsOneLineOnDiskWithItsIdAndTimeFirstBeforeAppendReturns) {
  auto outbox = open();
  // The caller's own id, "mine", does not reach the file: the outbox puts its generated id first
  // and leaves the other out.
  const std::string first = outbox->append({{"event", "ad_impression"}, {"id", "mine"}, {"value", 0.0025}});
  clock_.advance(2s);
  const std::string second = add(*outbox, 2);
  EXPECT_NE(first, second);

  // Read through the file system, as another process would, while the outbox is still open.
  const std::vector<std::string> lines = lines_of(file());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "{\"id\":\"" + first +
                "\",\"time\":\"2026-01-01T00:00:01.234Z\",\"event\":\"ad_impression\",\"value\":0.0025}");
  EXPECT_EQ(lines[1], "{\"id\":\"" + second + "\",\"time\":\"2026-01-01T00:00:03.234Z\",\"n\":2}");
  EXPECT_EQ(outbox->size(), 2u);
  EXPECT_THAT(log_lines(log_), IsEmpty());
}

// The clock stands still and every run appends the same five values, so neither time nor content
// can tell the ids apart. Three runs of five must leave 15 entries in the set, which would swallow
// a repeat.
TEST_F(OutboxTest, IdsNeverRepeatAcrossRunsOnTheSameFile) {
  std::set<std::string> ids;
  for (int run = 0; run < 3; ++run) {
    auto outbox = open();
    for (int i = 0; i < 5; ++i) ids.insert(add(*outbox, i));
  }
  EXPECT_EQ(ids.size(), 15u);
  EXPECT_EQ(open()->size(), 15u);
}

TEST_F(OutboxTest, DamagedLinesAreSetAsideAndEveryWholeRecordIsKept) {
  std::vector<std::string> kept;
  {
    auto outbox = open();
    for (int i = 0; i < 3; ++i) kept.push_back(add(*outbox, i));
  }
  struct Case {
    const char* name;
    std::string tail;       // bytes after the three whole records
    bool keeps_a_fourth;    // the tail is a whole record that only lacks its newline
    std::string set_aside;  // what the damaged copy holds
  };
  // Each tail goes after three whole records. A cut line gets a newline when it is copied, so the
  // set aside text ends in one even where the tail does not. The zero bytes are built with a count
  // because a literal would end at the first of them.
  const std::vector<Case> cases = {
      {"a line cut by a kill", "{\"id\":\"x-9\",\"time\":\"2026-01-0", false,
       "{\"id\":\"x-9\",\"time\":\"2026-01-0\n"},
      {"a whole record without its newline", "{\"id\":\"x-10\",\"n\":3}", true, ""},
      {"a line that is not a record, then a record", "[1,2]\n{\"id\":\"x-11\",\"n\":4}\n", true, "[1,2]\n"},
      {"zero bytes of a torn page", std::string(6, '\0'), false, std::string(6, '\0') + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes;
    for (const std::string& id : kept) bytes += "{\"id\":\"" + id + "\"}\n";
    write_bytes(file(), bytes + c.tail);
    // Copies left by an earlier case are removed, so that each case finds its own under the number
    // 1.
    for (const auto& entry : fs::directory_iterator(file().parent_path()))
      if (entry.path() != file()) fs::remove(entry.path());
    log_.memory().clear();

    auto outbox = open();
    std::vector<std::string> ids = ids_of(outbox->records());
    ASSERT_GE(ids.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(ids.begin(), ids.begin() + 3), kept);
    EXPECT_EQ(ids.size(), c.keeps_a_fourth ? 4u : 3u);
    // New records follow on a line of their own.
    const std::string next = add(*outbox, 99);
    ids = ids_of(outbox->records());
    EXPECT_EQ(ids.back(), next);
    for (const std::string& line : lines_of(file())) EXPECT_TRUE(is_outbox_line(line)) << line;

    const fs::path copy = file().string() + ".damaged-1";
    if (c.set_aside.empty()) {
      EXPECT_FALSE(fs::exists(copy));
      EXPECT_THAT(log_lines(log_), IsEmpty());
    } else {
      EXPECT_EQ(read_bytes(copy), c.set_aside);
      EXPECT_THAT(log_lines(log_, LogLevel::Warning), ElementsAre(HasSubstr("1 damaged line set aside in")));
    }
  }
}

TEST_F(OutboxTest, ASenderTakesTheOldestAndDropsThemOnlyWhileTheyAreStillTheOldest) {
  auto outbox = open();
  std::vector<std::string> ids;
  for (int i = 0; i < 5; ++i) ids.push_back(add(*outbox, i));

  const std::vector<OutboxRecord> batch = outbox->oldest(2);
  EXPECT_EQ(ids_of(batch), (std::vector<std::string>{ids[0], ids[1]}));
  EXPECT_EQ(batch[1].fields["n"], 1);
  EXPECT_EQ(batch[1].line, lines_of(file())[1]);

  // The ids must start at the oldest record. ids[1] alone does not, so nothing is dropped, even
  // though that record is there.
  EXPECT_EQ(outbox->remove_sent({ids[1]}), 0u) << "not the oldest";
  EXPECT_EQ(outbox->remove_sent({"someone-else"}), 0u);
  EXPECT_EQ(outbox->remove_sent(ids_of(batch)), 2u);
  EXPECT_EQ(outbox->remove_sent(ids_of(batch)), 0u) << "already gone";
  EXPECT_EQ(outbox->size(), 3u);

  // Appending goes on into the rewritten file, and a new run sees the same records.
  const std::string later = add(*outbox, 5);
  const std::vector<std::string> expected = {ids[2], ids[3], ids[4], later};
  EXPECT_EQ(ids_of(outbox->records()), expected);
  outbox.reset();
  EXPECT_EQ(ids_of(open()->records()), expected);
  EXPECT_THAT(log_lines(log_), IsEmpty());
}

TEST_F(OutboxTest, AppendsFromTheGameAndSendsFromAnotherThreadLoseNothing) {
  auto outbox = open();
  std::atomic<bool> done{false};
  std::vector<std::string> sent;
  std::thread sender([&] {
    // done is set after the last append and read here before the size, so once it is seen true an
    // empty outbox stays empty and nothing is left behind.
    while (!done || outbox->size() > 0) {
      const std::vector<OutboxRecord> batch = outbox->oldest(7);
      if (batch.empty()) continue;
      const std::vector<std::string> ids = ids_of(batch);
      // No other thread removes, so the batch is still the oldest and leaves whole. A failed
      // ASSERT ends just this lambda; sent then stays short and the comparison after join fails
      // too.
      ASSERT_EQ(outbox->remove_sent(ids), ids.size());
      sent.insert(sent.end(), ids.begin(), ids.end());
    }
  });
  std::vector<std::string> made;
  for (int i = 0; i < 200; ++i) made.push_back(add(*outbox, i));
  done = true;
  sender.join();
  EXPECT_EQ(sent, made);
  EXPECT_EQ(lines_of(file()).size(), 0u);
}

// A file size limit makes the disk refuse, for root as for anyone: the write is cut short.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it leaves
    // write to return a short count or an error, which is what the tests need. This comes before
    // the limit is set, and the destructor lifts the limit before it restores the handler.
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    // The soft limit alone is lowered; the hard one stays as saved, so the destructor can raise
    // the soft one again without privileges. The limit holds for the whole process, hence the
    // short scopes around it.
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_handler_);
  }

 private:
  rlimit saved_{};
  void (*previous_handler_)(int) = nullptr;
};

TEST_F(OutboxTest, ADiskThatRefusesLeavesNoPartLineAndTheRecordIsWrittenLater) {
  auto outbox = open();
  const std::string a = add(*outbox, 1);
  const std::string good = read_bytes(file());
  std::string b;
  {
    // Room for ten more bytes, less than a record line takes, so the write of the second record
    // stops part way.
    FileSizeLimit limit(good.size() + 10);
    b = add(*outbox, 2);
    EXPECT_EQ(read_bytes(file()), good) << "the cut line was taken back";
    EXPECT_EQ(ids_of(outbox->records()), (std::vector<std::string>{a, b})) << "still waiting in memory";
    add(*outbox, 3);
  }
  EXPECT_THAT(log_lines(log_, LogLevel::Error), ElementsAre(HasSubstr("records stay in memory")))
      << "reported once";
  // With the limit gone, this append also writes the two that waited, ahead of itself: on disk the
  // order is a, b, the third, d, hence b at 1 and d at 3.
  const std::string d = add(*outbox, 4);
  const std::vector<OutboxRecord> on_disk = [&] {
    outbox.reset();
    return open()->records();
  }();
  ASSERT_EQ(on_disk.size(), 4u);
  EXPECT_EQ(on_disk[1].id, b);
  EXPECT_EQ(on_disk[3].id, d);
  EXPECT_THAT(log_lines(log_, LogLevel::Info), ElementsAre(HasSubstr("is written again")));
}

TEST_F(OutboxTest, WithoutAFileTheRecordsLiveInMemory) {
  Outbox outbox(log_, clock_);
  const std::string a = add(outbox, 1), b = add(outbox, 2);
  EXPECT_EQ(outbox.size(), 2u);
  EXPECT_EQ(outbox.remove_sent({a}), 1u);
  EXPECT_EQ(ids_of(outbox.records()), std::vector<std::string>{b});
  EXPECT_TRUE(outbox.file().empty());
}

TEST_F(OutboxTest, PastItsLimitTheOldestWholeRecordsAreDroppedSaidOnceAndCountedInARecord) {
  for (const bool on_disk : {true, false}) {
    SCOPED_TRACE(on_disk ? "on disk" : "in memory");
    log_.memory().clear();
    fs::remove_all(file().parent_path());
    Outbox outbox(log_, clock_);
    outbox.set_limit_bytes(4096);
    if (on_disk) outbox.open(file());
    // With its padding, id and time a line takes over 100 bytes, so 200 of them come to more than
    // 20,000, several times the limit, and records must be dropped again and again.
    const std::string padding(60, 'p');
    for (int n = 0; n < 200; ++n) outbox.append({{"n", n}, {"padding", padding}});

    std::size_t bytes = 0, dropped = 0, kept = 0, notes = 0;
    int last = -1;
    for (const OutboxRecord& r : outbox.records()) {
      bytes += r.line.size() + 1;
      // A note of dropped records has a count instead of n, so it must be handled before n is
      // read. If a note is itself dropped, a later one has to carry its count, or kept plus
      // dropped would fall short of 200.
      if (r.fields.contains("dropped_records")) {
        dropped += r.fields["dropped_records"].get<std::size_t>();
        ++notes;
        continue;
      }
      EXPECT_GT(r.fields["n"].get<int>(), last) << "order kept";
      last = r.fields["n"];
      ++kept;
    }
    EXPECT_LE(bytes, 4096u);
    EXPECT_EQ(last, 199) << "the newest stays";
    EXPECT_EQ(kept + dropped, 200u) << "every record is kept or counted";
    EXPECT_GT(notes, 0u);
    const std::vector<std::string> warnings = log_lines(log_, LogLevel::Warning);
    EXPECT_LT(warnings.size(), 200u / 5) << "one warning for each drop of many, not one a record";
    EXPECT_THAT(warnings, ::testing::Each(HasSubstr("records were dropped")));
    if (on_disk) {
      // The file may hold more than its live records, since removed lines can stay until a
      // rewrite; the bound allows 4096 + 65536 + 4096 = 73728 bytes.
      EXPECT_LE(fs::file_size(file()), 4096u + 64 * 1024 + 4096) << "the file stays bounded too";
      const std::vector<std::string> ids = ids_of(outbox.records());
      EXPECT_EQ(ids_of(open()->records()), ids) << "a new run sees what this one kept";
    }
  }
}

TEST_F(OutboxTest, AFileFarPastTheLimitOpensOnItsNewestRecords) {
  std::string bytes;
  // Each line takes 108 to 111 bytes, so these come to about 332,000, some twenty times the limit
  // of 16,384.
  for (int n = 0; n < 3000; ++n)
    bytes += "{\"id\":\"old-" + std::to_string(n) + "\",\"padding\":\"" + std::string(80, 'x') + "\"}\n";
  // A line without an end, longer than the whole outbox, among them.
  bytes += std::string(100'000, 'g') + "\n{\"id\":\"old-last\"}\n";
  fs::create_directories(file().parent_path());
  write_bytes(file(), bytes);
  Outbox outbox(log_, clock_);
  outbox.set_limit_bytes(16 * 1024);
  outbox.open(file());
  const std::vector<OutboxRecord> records = outbox.records();
  // The note, old-last and at least one more: that third record lies before the 100,000 byte line,
  // so opening got past that line and did not stop at it.
  ASSERT_GE(records.size(), 3u);
  EXPECT_EQ(records[records.size() - 2].id, "old-last");
  EXPECT_TRUE(records.back().fields.contains("dropped_records"));
  EXPECT_LE(fs::file_size(file()), 16u * 1024) << "the dropped records left the file";
  EXPECT_THAT(log_lines(log_, LogLevel::Warning),
              ElementsAre(HasSubstr("1 damaged line"), HasSubstr("records were dropped")));
  EXPECT_EQ(ids_of(open()->records()), ids_of(records));
}

TEST_F(OutboxTest, ASenderNeverReadsPastWhatIsOnDiskAndInMemoryWhateverHappensToTheFile) {
  auto outbox = open();
  std::vector<std::string> ids;
  for (int i = 0; i < 3; ++i) ids.push_back(add(*outbox, i));
  {
    // Ten bytes of room, so none of the next three records fits in the file; oldest must then give
    // the disk's records first and these after them.
    FileSizeLimit limit(fs::file_size(file()) + 10);
    for (int i = 3; i < 6; ++i) ids.push_back(add(*outbox, i));  // these wait in memory
  }
  EXPECT_EQ(ids_of(outbox->oldest(100)), ids);
  // A batch across the disk and memory leaves from both.
  EXPECT_EQ(outbox->remove_sent({ids[0], ids[1], ids[2], ids[3]}), 4u);
  EXPECT_EQ(ids_of(outbox->records()), (std::vector<std::string>{ids[4], ids[5]}));
  // Removal goes as far as the ids match, so the two records leave and the unknown third id
  // changes nothing; an unknown first id would have removed none.
  EXPECT_EQ(outbox->remove_sent({ids[4], ids[5], "more than there are"}), 2u);
  EXPECT_EQ(outbox->size(), 0u);

  // Someone else cuts the file: what is gone is not read, what is left is.
  for (int i = 0; i < 4; ++i) add(*outbox, i);
  const std::vector<std::string> before = ids_of(outbox->records());
  fs::resize_file(file(), fs::file_size(file()) / 2);
  const std::vector<std::string> after = ids_of(outbox->oldest(10));
  ASSERT_LT(after.size(), before.size());
  EXPECT_EQ(after, std::vector<std::string>(before.begin(),
                                            before.begin() + static_cast<std::ptrdiff_t>(after.size())));
  EXPECT_EQ(outbox->remove_sent(before), after.size());
}

TEST_F(OutboxTest, AppendsGoOnWhileTheSenderRewritesTheFile) {
  auto outbox = open();
  std::vector<std::string> ids;
  const std::string padding(200, 'p');
  for (int i = 0; i < 1000; ++i) ids.push_back(outbox->append({{"n", i}, {"padding", padding}}));
  std::mutex mutex;
  std::condition_variable changed;
  bool in_rewrite = false, appended = false;
  // Runs on the sender's thread in the middle of the rewrite. Waiting releases the mutex, so the
  // test can set appended; the 20 s limit ends a wait that nobody answers.
  outbox->set_rewrite_hook([&] {
    std::unique_lock lock(mutex);
    in_rewrite = true;
    changed.notify_all();
    // Held here until the game's appends are done; were they waiting for this rewrite, they never would be.
    changed.wait_for(lock, 20s, [&] { return appended; });
  });
  // Taking the first 900 leaves them outweighing the rest: the sender rewrites the file.
  std::thread sender([&] { outbox->remove_sent(std::vector<std::string>(ids.begin(), ids.begin() + 900)); });
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, 20s, [&] { return in_rewrite; }));
  }
  // These twenty arrive while the rewrite is held open, and must still reach the new file behind
  // the hundred kept: 100 + 20 = 120 lines, in that order.
  std::vector<std::string> later;
  for (int i = 0; i < 20; ++i) later.push_back(add(*outbox, 1000 + i));
  {
    std::lock_guard lock(mutex);
    EXPECT_TRUE(in_rewrite);
    appended = true;
  }
  changed.notify_all();
  sender.join();
  std::vector<std::string> expected(ids.begin() + 900, ids.end());
  expected.insert(expected.end(), later.begin(), later.end());
  EXPECT_EQ(ids_of(outbox->records()), expected);
  EXPECT_EQ(lines_of(file()).size(), expected.size()) << "the taken records left the file";
  outbox.reset();
  EXPECT_EQ(ids_of(open()->records()), expected);
  EXPECT_THAT(log_lines(log_), IsEmpty());
}

TEST_F(OutboxTest, ARemovalTheFolderCannotKeepIsAnErrorButTheRecordsAreNotGivenAgainInThisRun) {
  auto outbox = open();
  std::vector<std::string> ids;
  for (int i = 0; i < 5; ++i) ids.push_back(add(*outbox, i));
  std::string error;
  {
    // An immutable folder takes no new files, but the file in it can still be written. So
    // remove_sent cannot make the file for its rewrite, while append works.
    ImmutableFlag read_only(file().parent_path());
    if (!read_only.ok()) GTEST_SKIP() << "this file system has no immutable flag";
    // The count is 2 despite the error: the records are gone for this run, and just the file still
    // has them.
    EXPECT_EQ(outbox->remove_sent({ids[0], ids[1]}, &error), 2u);
    EXPECT_THAT(error, HasSubstr("cannot create"));
    EXPECT_EQ(ids_of(outbox->oldest(10)), (std::vector<std::string>{ids[2], ids[3], ids[4]}));
    const std::string later = add(*outbox, 5);  // the file itself still takes records
    ids.push_back(later);
  }
  EXPECT_THAT(log_lines(log_, LogLevel::Error), ElementsAre(HasSubstr("cannot create")));
  outbox.reset();
  // Nothing on disk was lost: the next run sends the two again, and the collector drops them.
  EXPECT_EQ(ids_of(open()->records()), ids);
}

}  // namespace
}  // namespace engine

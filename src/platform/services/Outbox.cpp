/*
 * Keeps JSON records in a line-per-record file, or in memory_ when there is no path. Opening sorts
 * the existing lines into good and damaged ones and rewrites the file if needed; appending puts
 * each record in the unwritten_ queue and drains that queue to disk from the front. A sender reads
 * from the front with oldest() and drops what was delivered with remove_sent(), which goes through
 * rewrite(). The public calls that touch the records take mutex_, and the private helpers rely on
 * their caller holding it.
 */
#include "platform/services/Outbox.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>

#include "platform/log/Log.h"
#include "platform/services/Clock.h"
#include "platform/io/RegularFile.h"
#include "platform/state/DurableFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// An outbox that nobody sends grows; past this it is no longer read whole, and new records stay in memory.
constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;
constexpr int kMaxDamagedCopies = 1000;

// Division truncates toward zero, so times before the epoch need a borrow: -1 ms splits into 0 s
// and -1 ms, which becomes -1 s and 999 ms and prints as 1969-12-31T23:59:59.999Z. gmtime_r fills
// a local struct instead of one shared between threads.
std::string utc_text(Clock::TimePoint t) {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
  std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  long long millis = ms % 1000;
  if (millis < 0) {
    millis += 1000;
    --seconds;
  }
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03lldZ", parts.tm_year + 1900,
                parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, millis);
  return text;
}

// Ids must differ between runs too (a collector drops a batch whose ids it has seen), so the
// prefix comes from the system's random source, never from the game's seed.
std::string random_prefix() {
  std::random_device source;
  const unsigned long long high = source(), low = source();
  char text[24];
  std::snprintf(text, sizeof text, "%016llx", (high << 32) ^ low);
  return text;
}

// Text after the last newline goes to `unfinished`, which is left untouched if there is none:
// "a\nb\nc" gives the lines a and b and leaves c unfinished.
std::vector<std::string> split_lines(const std::string& bytes, std::string& unfinished) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) {
      unfinished = bytes.substr(start);
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// With exceptions off, text that does not parse gives a discarded value, which is not an object,
// so the record keeps its line and an empty id.
OutboxRecord parse_record(const std::string& line) {
  OutboxRecord record;
  record.line = line;
  record.fields = nlohmann::ordered_json::parse(line, nullptr, false);
  if (record.fields.is_object()) {
    const auto id = record.fields.find("id");
    if (id != record.fields.end() && id->is_string()) record.id = id->get<std::string>();
  }
  return record;
}
}  // namespace

bool is_outbox_line(const std::string& line) {
  const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
  if (!parsed.is_object()) return false;
  const auto id = parsed.find("id");
  return id != parsed.end() && id->is_string() && !id->get<std::string>().empty();
}

Outbox::Outbox(Log& log, const Clock& clock) : log_(log), clock_(clock), id_prefix_(random_prefix()) {}

void Outbox::open(fs::path file) {
  std::lock_guard lock(mutex_);
  file_ = std::move(file);
  if (!file_.empty()) open_file();
}

Outbox::~Outbox() {
  if (fd_ >= 0) ::close(fd_);
  if (!unwritten_.empty())
    log_.error("outbox " + file_.string() + ": " + std::to_string(unwritten_.size()) +
               " records could not be written to disk and are lost with this run");
}

// Each early return leaves usable_ false, so write_line() refuses from then on and new records
// wait in unwritten_ without touching the file.
void Outbox::open_file() {
  std::error_code ec;
  fs::create_directories(file_.parent_path(), ec);
  if (ec) {
    report_failure("cannot create " + file_.parent_path().string() + ": " + ec.message());
    return;
  }
  // Left by a rewrite that was killed half-way; the file it was replacing is still whole.
  ::unlink(with_suffix(file_, ".tmp").c_str());

  const FileText read = read_regular_file(file_, kMaxFileBytes);
  // A missing file is an ordinary first run; other read errors stop here, before anything could
  // overwrite the file.
  if (!read.ok() && !read.missing) {
    report_failure("cannot read " + file_.string() + ": " + read.error);
    return;
  }
  std::string unfinished;
  std::vector<std::string> lines = split_lines(read.bytes, unfinished);
  std::vector<std::string> good;
  std::string damaged;
  for (std::string& line : lines) {
    if (is_outbox_line(line))
      good.push_back(std::move(line));
    else
      damaged += line + '\n';
  }
  // A whole record that only lacks its newline lost nothing; a cut one is damage.
  bool rewrite_needed = !damaged.empty();
  if (!unfinished.empty()) {
    // Even a whole last record forces the rewrite, which gives it its newline; otherwise the next
    // append would land on the same line.
    rewrite_needed = true;
    if (is_outbox_line(unfinished))
      good.push_back(std::move(unfinished));
    else
      damaged += unfinished + '\n';
  }
  if (!damaged.empty()) {
    // Each damaged piece was added with one newline and holds none inside, so counting newlines
    // counts lines.
    const std::size_t count = static_cast<std::size_t>(std::count(damaged.begin(), damaged.end(), '\n'));
    // set_aside() runs while this message is built, and so before the rewrite below drops the
    // damaged lines from the main file.
    log_.warning("outbox " + file_.string() + ": " + std::to_string(count) + " damaged line" +
                 (count == 1 ? "" : "s") + " " + set_aside(damaged) + "; " + std::to_string(good.size()) +
                 " records kept");
  }
  if (rewrite_needed) {
    std::string error;
    if (!rewrite(good, error)) {
      report_failure(error);
      return;
    }
  }
  on_disk_ = good.size();
  usable_ = true;
  // A successful rewrite() has already opened the new file.
  if (fd_ < 0) {
    // A file that cannot be opened now is tried again at the next record.
    fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) report_failure("cannot open " + file_.string() + ": " + error_text(errno));
    // A newly created file also needs its directory entry flushed, or a power cut could lose the
    // name along with the records.
    if (fd_ >= 0 && read.missing) sync_directory(file_.parent_path());
  }
}

// Returns a phrase for the log on success and failure alike. Numbers already taken are skipped:
// with copies 1 and 2 present, the text goes to .damaged-3.
std::string Outbox::set_aside(const std::string& damaged) const {
  for (int n = 1; n <= kMaxDamagedCopies; ++n) {
    const fs::path target = with_suffix(file_, ".damaged-" + std::to_string(n));
    // O_EXCL never replaces an earlier damaged copy.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return "could not be set aside: " + error_text(errno);
    std::string error = write_all(fd, damaged);
    if (error.empty() && ::fsync(fd) != 0) error = error_text(errno);
    ::close(fd);
    if (!error.empty()) return "could not be set aside in " + target.string() + ": " + error;
    return "set aside in " + target.string();
  }
  return "could not be set aside: " + std::to_string(kMaxDamagedCopies) + " damaged copies are already kept";
}

// Builds the new content beside the old file and swaps it in with a rename, so a kill leaves
// either the old records or the new ones, not a mixture. On success fd_ is open on the new file.
bool Outbox::rewrite(const std::vector<std::string>& lines, std::string& error) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + '\n';
  const fs::path temporary = with_suffix(file_, ".tmp");
  error = write_synced(temporary, bytes);
  if (error.empty() && ::rename(temporary.c_str(), file_.c_str()) != 0)
    error = "cannot rename " + temporary.string() + " to " + file_.string() + ": " + error_text(errno);
  if (!error.empty()) {
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename itself lives in the directory, so that is flushed as well.
  sync_directory(file_.parent_path());
  // The old descriptor names the file that was replaced.
  if (fd_ >= 0) ::close(fd_);
  fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd_ < 0) {
    error = "cannot open " + file_.string() + ": " + error_text(errno);
    return false;
  }
  return true;
}

std::string Outbox::next_id() {
  return id_prefix_ + "-" + std::to_string(next_number_++);
}

void Outbox::report_failure(const std::string& error) {
  // A disk that keeps refusing is reported once, not for every record.
  if (error != last_error_)
    log_.error("outbox " + file_.string() + ": " + error +
               "; records stay in memory until it can be written");
  // write_line() clears this after a success, so the same error is logged again if it returns
  // after a recovery.
  last_error_ = error;
}

// On false the line is still the caller's to keep and retry.
bool Outbox::write_line(const std::string& line) {
  // A file that could not be read at the start is left as it is for a person to look at.
  if (!usable_) return false;
  if (fd_ < 0) {
    fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
      report_failure("cannot open " + file_.string() + ": " + error_text(errno));
      return false;
    }
  }
  // Remembers where the line starts, so that a failed write can be cut off: if the file had 200
  // bytes and the write stopped at 230, it goes back to 200.
  const off_t before = ::lseek(fd_, 0, SEEK_END);
  std::string error = write_all(fd_, line + '\n');
  // A failed flush counts as a failed write, since the line may not have reached the disk; cutting
  // it off below keeps the retry from storing it twice.
  if (error.empty() && ::fdatasync(fd_) != 0) error = "cannot flush to disk: " + error_text(errno);
  if (!error.empty()) {
    // A part of a line must not stay in front of the next record.
    if (before >= 0 && ::ftruncate(fd_, before) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
    report_failure("cannot write " + file_.string() + ": " + error);
    return false;
  }
  if (!last_error_.empty()) log_.info("outbox " + file_.string() + " is written again");
  last_error_.clear();
  ++on_disk_;
  return true;
}

// The listener runs after store() has released the mutex, so it may call back into the outbox;
// under the lock that would deadlock. If two records were waiting and the disk works again, it is
// told three ids, oldest first.
std::string Outbox::append(const nlohmann::ordered_json& fields) {
  std::vector<std::string> stored;
  const std::string id = store(fields, stored);
  if (on_stored_)
    for (const std::string& s : stored) on_stored_(s);
  return id;
}

std::string Outbox::store(const nlohmann::ordered_json& fields, std::vector<std::string>& stored) {
  std::lock_guard lock(mutex_);
  const std::string id = next_id();
  nlohmann::ordered_json record;
  record["id"] = id;
  record["time"] = utc_text(clock_.now());
  if (fields.is_object())
    for (const auto& [key, value] : fields.items())
      if (key != "id" && key != "time") record[key] = value;
  // Compact output escapes line breaks inside texts, which keeps a record on one line. The replace
  // handler substitutes invalid UTF-8, where the default would throw.
  std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (file_.empty()) {
    memory_.push_back(std::move(line));
    stored.push_back(id);
    return id;
  }
  // Even when the disk works, the record goes through the queue, behind those still waiting.
  // Draining stops at the first refusal, so the file keeps the order in which records were made.
  unwritten_.push_back({id, std::move(line)});
  while (!unwritten_.empty() && write_line(unwritten_.front().second)) {
    stored.push_back(unwritten_.front().first);
    unwritten_.pop_front();
  }
  return id;
}

// Disk lines come before the unwritten ones, which are newer; remove_sent() relies on this order
// to split its matches between the two.
std::vector<std::string> Outbox::read_lines() const {
  if (file_.empty()) return memory_;
  std::vector<std::string> lines;
  const FileText read = usable_ ? read_regular_file(file_, kMaxFileBytes) : FileText{};
  if (usable_ && read.ok()) {
    std::string unfinished;
    lines = split_lines(read.bytes, unfinished);
  }
  for (const auto& [id, line] : unwritten_) lines.push_back(line);
  return lines;
}

std::size_t Outbox::size() const {
  std::lock_guard lock(mutex_);
  return file_.empty() ? memory_.size() : on_disk_ + unwritten_.size();
}

// Reads the whole file whatever `count` is; only the parsing stops early.
std::vector<OutboxRecord> Outbox::oldest(std::size_t count) const {
  std::lock_guard lock(mutex_);
  std::vector<OutboxRecord> out;
  for (const std::string& line : read_lines()) {
    if (out.size() == count) break;
    out.push_back(parse_record(line));
  }
  return out;
}

std::vector<OutboxRecord> Outbox::records() const {
  // The cast gives the largest size_t, a count that is not reached.
  return oldest(static_cast<std::size_t>(-1));
}

std::size_t Outbox::remove_sent(const std::vector<std::string>& ids) {
  std::lock_guard lock(mutex_);
  std::vector<std::string> lines = read_lines();
  std::size_t matched = 0;
  // Only an unbroken match from the front counts: with records 1, 2, 3 and ids 1, 3 just record 1
  // is dropped.
  while (matched < ids.size() && matched < lines.size() && parse_record(lines[matched]).id == ids[matched])
    ++matched;
  if (matched == 0) return 0;
  if (file_.empty()) {
    memory_.erase(memory_.begin(), memory_.begin() + static_cast<std::ptrdiff_t>(matched));
    return matched;
  }
  // Splits the matches between file and queue. With 3 records on disk, 2 waiting and 4 matched,
  // from_disk is 3, `rest` is empty and one record leaves the queue.
  const std::size_t from_disk = std::min(matched, on_disk_);
  const std::vector<std::string> rest(lines.begin() + static_cast<std::ptrdiff_t>(from_disk),
                                      lines.begin() + static_cast<std::ptrdiff_t>(on_disk_));
  if (from_disk > 0) {
    std::string error;
    if (!rewrite(rest, error)) {
      report_failure(error);
      return 0;
    }
    on_disk_ = rest.size();
  }
  // The queue is trimmed only after the disk part has succeeded.
  for (std::size_t i = from_disk; i < matched; ++i) unwritten_.pop_front();
  return matched;
}

}  // namespace engine

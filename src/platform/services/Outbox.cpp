#include "platform/services/Outbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>

#include "platform/io/RegularFile.h"
#include "platform/log/Log.h"
#include "platform/log/Printable.h"
#include "platform/services/Clock.h"
#include "platform/state/DurableFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
constexpr int kMaxCopies = 1000;
constexpr const char* kKeptInMemory = "; records stay in memory until it can be written";
// Opening reads the file in pieces of this size, so a file of any size opens in bounded memory.
constexpr std::size_t kReadChunk = std::size_t{1} << 20;
// Taken lines at the front of the file are left there, behind FILE.sent, until they are at least this
// many bytes and outweigh the waiting ones: a rewrite then costs no more than the batches it follows.
constexpr std::uint64_t kMinRewriteBytes = 64 * 1024;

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

// The id of a record line; empty when the line is not a record. The outbox writes the id first, so
// its own lines need no parse; a line that might name "id" again (the last one counts) is parsed.
std::string id_of_line(const std::string& line) {
  constexpr std::string_view kStart = "{\"id\":\"";
  if (line.starts_with(kStart)) {
    const std::size_t end = line.find('"', kStart.size());
    if (end != std::string::npos && line.find('\\', kStart.size()) > end && end > kStart.size() &&
        line.find("\"id\"", end) == std::string::npos)
      return line.substr(kStart.size(), end - kStart.size());
  }
  const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
  if (!parsed.is_object()) return {};
  const auto id = parsed.find("id");
  return id != parsed.end() && id->is_string() ? id->get<std::string>() : std::string{};
}

OutboxRecord parse_record(std::string line) {
  OutboxRecord record;
  record.fields = nlohmann::ordered_json::parse(line, nullptr, false);
  if (record.fields.is_object()) {
    const auto id = record.fields.find("id");
    if (id != record.fields.end() && id->is_string()) record.id = id->get<std::string>();
  }
  record.line = std::move(line);
  return record;
}

// Reads `size` bytes at `offset`; fewer when the file is shorter.
std::string read_at(int fd, std::uint64_t offset, std::size_t size) {
  std::string bytes(size, '\0');
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd, bytes.data() + got, size - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

// A new file beside `file` named by `name(n)` for the first n from 1 that is free; -1 when none is.
int create_numbered(const std::function<fs::path(int)>& name, fs::path& created, std::string& error) {
  for (int n = 1; n <= kMaxCopies; ++n) {
    created = name(n);
    // O_EXCL never replaces an earlier copy.
    const int fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    if (errno != EEXIST) {
      error = "cannot create " + created.string() + ": " + error_text(errno);
      return -1;
    }
  }
  error = std::to_string(kMaxCopies) + " copies are already kept";
  return -1;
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
  std::unique_lock lock(mutex_);
  file_ = std::move(file);
  if (!file_.empty()) open_file(lock);
  keep_limit(0, lock);
  while (!unwritten_.empty() && write_line(unwritten_.front().second)) unwritten_.pop_front();
}

Outbox::~Outbox() {
  if (fd_ >= 0) ::close(fd_);
  if (marker_fd_ >= 0) ::close(marker_fd_);
  if (read_fd_ >= 0) ::close(read_fd_);
  if (!unwritten_.empty())
    log_.error("outbox " + printable(file_.string()) + ": " + std::to_string(unwritten_.size()) +
               " records could not be written to disk and are lost with this run");
}

void Outbox::open_file(std::unique_lock<std::mutex>& lock) {
  std::error_code ec;
  fs::create_directories(file_.parent_path(), ec);
  if (ec) {
    report_failure("cannot create " + file_.parent_path().string() + ": " + ec.message() + kKeptInMemory,
                   last_error_);
    return;
  }
  // Left by a rewrite that was killed half-way; the file it was replacing is still whole.
  ::unlink(with_suffix(file_, ".tmp").c_str());

  const std::string problem = regular_file_problem(file_);
  const bool missing = !problem.empty() && !fs::exists(fs::symlink_status(file_, ec));
  if (!problem.empty() && !missing) {
    report_failure("cannot read " + file_.string() + ": " + problem + kKeptInMemory, last_error_);
    return;
  }
  if (missing) {
    fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
      report_failure("cannot create " + file_.string() + ": " + error_text(errno) + kKeptInMemory,
                     last_error_);
      return;
    }
    sync_directory(file_.parent_path());
  }
  read_fd_ = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (read_fd_ < 0) {
    report_failure("cannot read " + file_.string() + ": " + error_text(errno) + kKeptInMemory, last_error_);
    return;
  }

  // The last record a sender had taken; it and everything before it are gone.
  const FileText marker = read_regular_file(with_suffix(file_, ".sent"), 4096);
  std::string taken = marker.ok() ? marker.bytes.substr(0, marker.bytes.find('\n')) : std::string{};

  std::string damaged;
  std::size_t damaged_lines = 0, taken_count = 0;
  bool rewrite_needed = false, skipping = false;
  std::string carry;
  std::uint64_t carry_offset = 0, offset = 0;
  const auto take_line = [&](std::string& line, std::uint64_t at) {
    const std::string id = is_outbox_line(line) ? id_of_line(line) : std::string{};
    if (id.empty()) {
      ++damaged_lines;
      rewrite_needed = true;
      // Damage beyond the outbox's own size is counted, not kept.
      if (damaged.size() < limit_bytes_) damaged += line + '\n';
      return;
    }
    disk_.push_back({at, static_cast<std::uint32_t>(line.size())});
    // The first line with that id: should others share it, sending some again beats losing them.
    if (id == taken && taken_count == 0) taken_count = disk_.size();
  };
  for (;;) {
    const std::string chunk = read_at(read_fd_, offset, kReadChunk);
    if (chunk.empty()) break;
    std::size_t start = 0;
    while (start < chunk.size()) {
      const std::size_t end = chunk.find('\n', start);
      const std::size_t stop = end == std::string::npos ? chunk.size() : end;
      if (!skipping) {
        if (carry.empty()) carry_offset = offset + start;
        carry.append(chunk, start, stop - start);
        // No record is longer than the whole outbox: the rest of such a line is passed over.
        if (carry.size() > limit_bytes_ || carry.size() > UINT32_MAX) {
          ++damaged_lines;
          rewrite_needed = skipping = true;
          carry.clear();
        }
      }
      if (end == std::string::npos) break;
      if (!skipping) take_line(carry, carry_offset);
      carry.clear();
      skipping = false;
      start = end + 1;
    }
    offset += chunk.size();
  }
  // A whole record that only lacks its newline lost nothing; a cut one is damage.
  if (!carry.empty()) {
    rewrite_needed = true;
    take_line(carry, carry_offset);
  }
  end_ = offset;
  for (const Span& span : disk_) bytes_ += span.length + 1;
  if (taken_count > 0) {
    for (std::size_t i = 0; i < taken_count; ++i) bytes_ -= disk_[i].length + 1;
    disk_.erase(disk_.begin(), disk_.begin() + static_cast<std::ptrdiff_t>(taken_count));
    last_taken_ = taken;
  }
  if (damaged_lines > 0) {
    log_.warning("outbox " + printable(file_.string()) + ": " + std::to_string(damaged_lines) +
                 " damaged line" + (damaged_lines == 1 ? "" : "s") + " " + set_damaged_aside(damaged) + "; " +
                 std::to_string(disk_.size()) + " records kept");
  }
  if (fd_ < 0) {
    // A file that cannot be opened now is tried again at the next record.
    fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd_ < 0)
      report_failure("cannot open " + file_.string() + ": " + error_text(errno) + kKeptInMemory, last_error_);
  }
  const std::uint64_t dead = (disk_.empty() ? end_ : disk_.front().offset) - base_;
  if (rewrite_needed || (dead >= kMinRewriteBytes && dead >= file_bytes() - dead)) {
    const std::string error = rewrite(lock);
    // Appending after a line that is not a record, or one without its newline, would damage the next.
    if (!error.empty() && rewrite_needed) {
      report_failure(error + kKeptInMemory, last_error_);
      disk_.clear();
      bytes_ = 0;
      return;
    }
  }
  usable_ = true;
}

std::string Outbox::set_damaged_aside(const std::string& damaged) const {
  fs::path target;
  std::string error;
  const int fd = create_numbered([&](int n) { return with_suffix(file_, ".damaged-" + std::to_string(n)); },
                                 target, error);
  if (fd < 0) return "could not be set aside: " + error;
  error = write_all(fd, damaged);
  if (error.empty() && ::fsync(fd) != 0) error = error_text(errno);
  ::close(fd);
  if (!error.empty()) return "could not be set aside in " + target.string() + ": " + error;
  return "set aside in " + target.string();
}

std::string Outbox::rewrite(std::unique_lock<std::mutex>& lock) {
  rewriting_ = true;
  const std::vector<Span> copied(disk_.begin(), disk_.end());
  const std::uint64_t copied_end = end_, base = base_;
  const int from = read_fd_;
  const fs::path temporary = with_suffix(file_, ".tmp");
  // Copies spans of the old file to `to`, a piece at a time.
  const auto copy = [&](int to, auto first, auto last) -> std::string {
    std::string piece;
    for (auto span = first; span != last; ++span) {
      std::string line = read_at(from, span->offset - base, span->length);
      if (line.size() != span->length)
        return "cannot read " + file_.string() + ": it changed under the outbox";
      piece += line;
      piece += '\n';
      if (piece.size() >= kReadChunk || std::next(span) == last) {
        if (std::string error = write_all(to, piece); !error.empty())
          return "cannot write " + temporary.string() + ": " + error;
        piece.clear();
      }
    }
    return {};
  };

  // The bulk is copied and flushed without the lock: appends go on into the old file meanwhile.
  lock.unlock();
  int to = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  std::string error = to < 0 ? "cannot create " + temporary.string() + ": " + error_text(errno)
                             : copy(to, copied.begin(), copied.end());
  if (error.empty() && ::fdatasync(to) != 0)
    error = "cannot flush " + temporary.string() + ": " + error_text(errno);
  if (rewrite_hook_) rewrite_hook_();
  lock.lock();

  // Records appended meanwhile follow; records taken meanwhile stay at the new file's front, behind
  // FILE.sent.
  std::size_t still_copied = 0;
  while (still_copied < disk_.size() && disk_[still_copied].offset < copied_end) ++still_copied;
  if (error.empty()) error = copy(to, disk_.begin() + static_cast<std::ptrdiff_t>(still_copied), disk_.end());
  if (error.empty() && ::fdatasync(to) != 0)
    error = "cannot flush " + temporary.string() + ": " + error_text(errno);
  if (to >= 0) ::close(to);
  if (error.empty() && ::rename(temporary.c_str(), file_.c_str()) != 0)
    error = "cannot rename " + temporary.string() + " to " + file_.string() + ": " + error_text(errno);
  if (!error.empty()) {
    ::unlink(temporary.c_str());
    rewriting_ = false;
    return error;
  }
  sync_directory(file_.parent_path());

  std::uint64_t at = 0;
  std::vector<std::uint64_t> new_offsets;
  new_offsets.reserve(copied.size());
  for (const Span& span : copied) {
    new_offsets.push_back(at);
    at += span.length + 1;
  }
  const std::size_t taken_meanwhile = copied.size() - still_copied;
  for (std::size_t i = 0; i < disk_.size(); ++i) {
    if (i < still_copied) {
      disk_[i].offset = new_offsets[taken_meanwhile + i];
    } else {
      disk_[i].offset = at;
      at += disk_[i].length + 1;
    }
  }
  base_ = 0;
  end_ = at;
  // The old descriptors name the file that was replaced.
  if (fd_ >= 0) ::close(fd_);
  if (read_fd_ >= 0) ::close(read_fd_);
  fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  read_fd_ = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
  rewriting_ = false;
  if (fd_ < 0 || read_fd_ < 0) return "cannot open " + file_.string() + ": " + error_text(errno);
  return taken_meanwhile > 0 ? write_taken_marker() : std::string{};
}

std::string Outbox::write_taken_marker() {
  // Written in place, padded to its size so far, and not flushed: a rename or a change of size each
  // batch would cost the file system a journal commit, and a marker lost to a power cut only means
  // those records are sent again.
  const fs::path marker = with_suffix(file_, ".sent");
  if (marker_fd_ < 0) {
    marker_fd_ = ::open(marker.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (marker_fd_ < 0) return "cannot create " + marker.string() + ": " + error_text(errno);
  }
  std::string text = last_taken_ + '\n';
  marker_bytes_ = std::max({marker_bytes_, text.size(), std::size_t{64}});
  text.resize(marker_bytes_, ' ');
  const ssize_t written = ::pwrite(marker_fd_, text.data(), text.size(), 0);
  if (written != static_cast<ssize_t>(text.size()))
    return "cannot write " + marker.string() + ": " + (written < 0 ? error_text(errno) : "the disk is full");
  return {};
}

std::string Outbox::forget_taken(std::unique_lock<std::mutex>& lock) {
  if (disk_.empty() && !rewriting_ && fd_ >= 0 && ::ftruncate(fd_, 0) == 0) {
    // FILE.sent may stay: the id it names is in no file any more.
    base_ = end_;
    return {};
  }
  const std::uint64_t dead = (disk_.empty() ? end_ : disk_.front().offset) - base_;
  if (!rewriting_ && dead >= kMinRewriteBytes && dead >= file_bytes() - dead && rewrite(lock).empty())
    return {};
  return write_taken_marker();
}

std::string Outbox::next_id() {
  return id_prefix_ + "-" + std::to_string(next_number_++);
}

void Outbox::report_failure(const std::string& error, std::string& last) {
  // A disk that keeps refusing is reported once, not for every record.
  if (error != last) log_.error("outbox " + printable(file_.string()) + ": " + error);
  last = error;
}

bool Outbox::write_line(const std::string& line) {
  // A file that could not be read at the start is left as it is for a person to look at.
  if (!usable_) return false;
  if (fd_ < 0) {
    fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
      report_failure("cannot open " + file_.string() + ": " + error_text(errno) + kKeptInMemory, last_error_);
      return false;
    }
  }
  std::string error = write_all(fd_, line + '\n');
  if (error.empty() && ::fdatasync(fd_) != 0) error = "cannot flush to disk: " + error_text(errno);
  if (!error.empty()) {
    // A part of a line must not stay in front of the next record.
    if (::ftruncate(fd_, static_cast<off_t>(file_bytes())) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
    report_failure("cannot write " + file_.string() + ": " + error + kKeptInMemory, last_error_);
    return false;
  }
  if (!last_error_.empty()) log_.info("outbox " + printable(file_.string()) + " is written again");
  last_error_.clear();
  disk_.push_back({end_, static_cast<std::uint32_t>(line.size())});
  end_ += line.size() + 1;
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

std::string Outbox::make_line(const nlohmann::ordered_json& fields) {
  nlohmann::ordered_json record;
  record["id"] = next_id();
  record["time"] = utc_text(clock_.now());
  if (fields.is_object())
    for (const auto& [key, value] : fields.items())
      if (key != "id" && key != "time") record[key] = value;
  return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Outbox::store(const nlohmann::ordered_json& fields, std::vector<std::string>& stored) {
  std::unique_lock lock(mutex_);
  std::string line = make_line(fields);
  const std::string id = id_of_line(line);
  keep_limit(line.size() + 1, lock);
  bytes_ += line.size() + 1;
  if (file_.empty()) {
    memory_.push_back(std::move(line));
    stored.push_back(id);
    return id;
  }
  unwritten_.push_back({id, std::move(line)});
  while (!unwritten_.empty() && write_line(unwritten_.front().second)) {
    stored.push_back(unwritten_.front().first);
    unwritten_.pop_front();
  }
  return id;
}

void Outbox::keep_limit(std::size_t incoming, std::unique_lock<std::mutex>& lock) {
  if (bytes_ + incoming <= limit_bytes_) return;
  // Down to three quarters, so that an outbox at its limit drops a share now and then, not a record
  // with every append; the record saying so takes a line of its own.
  constexpr std::size_t kNoteBytes = 128;
  const std::size_t target = limit_bytes_ / 4 * 3;
  std::size_t count = 0, kept = bytes_;
  const std::size_t waiting = file_.empty() ? memory_.size() : disk_.size() + unwritten_.size();
  for (; count < waiting && kept + incoming + kNoteBytes > target; ++count) {
    if (file_.empty())
      kept -= memory_[count].size() + 1;
    else if (count < disk_.size())
      kept -= disk_[count].length + 1;
    else
      kept -= unwritten_[count - disk_.size()].second.size() + 1;
  }
  if (count == 0) return;
  // A note of an earlier drop that goes now passes its count on to the new one.
  const std::vector<std::string> lines = front_lines(count);
  std::size_t dropped = count;
  for (const std::string& line : lines) {
    if (line.find("\"dropped_records\":") == std::string::npos) continue;
    const nlohmann::json note = nlohmann::json::parse(line, nullptr, false);
    if (note.is_object() && note.contains("dropped_records") && note["dropped_records"].is_number_unsigned())
      dropped += note["dropped_records"].get<std::size_t>() - 1;
  }
  const std::size_t from_disk = file_.empty() ? 0 : std::min(count, disk_.size());
  if (from_disk > 0 && lines.size() >= from_disk) last_taken_ = id_of_line(lines[from_disk - 1]);
  if (const std::string error = drop_front(count, lock); !error.empty())
    report_failure(error, last_removal_error_);
  log_.warning("outbox " + printable(file_.string()) + ": over its limit of " + std::to_string(limit_bytes_) +
               " bytes; the oldest " + std::to_string(count) + " records were dropped");
  std::string note = make_line({{"dropped_records", dropped}});
  bytes_ += note.size() + 1;
  if (file_.empty())
    memory_.push_back(std::move(note));
  else
    unwritten_.push_back({id_of_line(note), std::move(note)});
}

std::vector<std::string> Outbox::front_lines(std::size_t count) const {
  std::vector<std::string> lines;
  if (file_.empty()) {
    for (std::size_t i = 0; i < memory_.size() && i < count; ++i) lines.push_back(memory_[i]);
    return lines;
  }
  const std::size_t from_disk = std::min(count, disk_.size());
  if (from_disk > 0) {
    const std::uint64_t first = disk_.front().offset;
    const Span& last = disk_[from_disk - 1];
    const std::string bytes = read_at(read_fd_, first - base_, last.offset + last.length - first);
    for (std::size_t i = 0; i < from_disk; ++i) {
      const std::uint64_t at = disk_[i].offset - first;
      // The file is ours; a shorter one was cut by someone else, and what is missing is not invented.
      if (at + disk_[i].length > bytes.size()) return lines;
      lines.push_back(bytes.substr(at, disk_[i].length));
    }
  }
  for (std::size_t i = 0; i < unwritten_.size() && lines.size() < count; ++i)
    lines.push_back(unwritten_[i].second);
  return lines;
}

std::size_t Outbox::size() const {
  std::lock_guard lock(mutex_);
  return file_.empty() ? memory_.size() : disk_.size() + unwritten_.size();
}

std::vector<OutboxRecord> Outbox::oldest(std::size_t count) const {
  std::vector<std::string> lines;
  {
    std::lock_guard lock(mutex_);
    lines = front_lines(count);
  }
  std::vector<OutboxRecord> out;
  out.reserve(lines.size());
  for (std::string& line : lines) out.push_back(parse_record(std::move(line)));
  return out;
}

std::vector<OutboxRecord> Outbox::records() const {
  // The cast gives the largest size_t, a count that is not reached.
  return oldest(static_cast<std::size_t>(-1));
}

std::size_t Outbox::matching_front(const std::vector<std::string>& ids) const {
  const std::vector<std::string> lines = front_lines(ids.size());
  std::size_t matched = 0;
  while (matched < lines.size() && id_of_line(lines[matched]) == ids[matched]) ++matched;
  return matched;
}

std::string Outbox::drop_front(std::size_t count, std::unique_lock<std::mutex>& lock) {
  if (file_.empty()) {
    for (std::size_t i = 0; i < count; ++i) bytes_ -= memory_[i].size() + 1;
    memory_.erase(memory_.begin(), memory_.begin() + static_cast<std::ptrdiff_t>(count));
    return {};
  }
  const std::size_t from_disk = std::min(count, disk_.size());
  for (std::size_t i = 0; i < from_disk; ++i) bytes_ -= disk_[i].length + 1;
  for (std::size_t i = from_disk; i < count; ++i) bytes_ -= unwritten_[i - from_disk].second.size() + 1;
  disk_.erase(disk_.begin(), disk_.begin() + static_cast<std::ptrdiff_t>(from_disk));
  unwritten_.erase(unwritten_.begin(), unwritten_.begin() + static_cast<std::ptrdiff_t>(count - from_disk));
  return from_disk > 0 ? forget_taken(lock) : std::string{};
}

std::size_t Outbox::remove_sent(const std::vector<std::string>& ids, std::string* error) {
  std::unique_lock lock(mutex_);
  const std::size_t matched = matching_front(ids);
  if (matched == 0) return 0;
  if (!file_.empty() && !disk_.empty()) last_taken_ = ids[std::min(matched, disk_.size()) - 1];
  const std::string failure = drop_front(matched, lock);
  if (!failure.empty()) {
    report_failure(failure, last_removal_error_);
    if (error) *error = failure;
  } else {
    last_removal_error_.clear();
  }
  return matched;
}

fs::path Outbox::set_aside(const std::vector<std::string>& ids, std::string& error) {
  std::unique_lock lock(mutex_);
  const std::size_t matched = matching_front(ids);
  if (matched == 0) {
    error = "the records are no longer waiting";
    return {};
  }
  if (file_.empty()) {
    error = "an outbox in memory has nowhere to set them aside";
    return {};
  }
  std::string bytes;
  for (const std::string& line : front_lines(matched)) bytes += line + '\n';
  fs::path target;
  const std::string stem = file_.stem().string();
  const int fd = create_numbered(
      [&](int n) { return file_.parent_path() / (stem + ".refused-" + std::to_string(n) + ".jsonl"); },
      target, error);
  if (fd < 0) return {};
  error = write_all(fd, bytes);
  if (error.empty() && ::fsync(fd) != 0) error = error_text(errno);
  ::close(fd);
  if (!error.empty()) {
    ::unlink(target.c_str());
    error = "cannot write " + target.string() + ": " + error;
    return {};
  }
  sync_directory(file_.parent_path());
  if (!disk_.empty()) last_taken_ = ids[std::min(matched, disk_.size()) - 1];
  if (const std::string failure = drop_front(matched, lock); !failure.empty())
    report_failure(failure, last_removal_error_);
  return target;
}

}  // namespace engine

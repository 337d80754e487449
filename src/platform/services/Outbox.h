#pragma once
// An append-only file of reports waiting to be sent: one JSON object per line,
// each with a unique "id" and the wall-clock "time" it was made.
//
// append() writes the whole line with one write and flushes it to disk before
// it returns, so a game killed at any moment keeps everything it had reported.
// A kill in the middle of a write can leave a damaged last line; opening the
// outbox again sets such lines aside (in FILE.damaged-N) and keeps every whole
// record before them. Nothing here throws or crashes on a bad disk or a bad file.
//
// The outbox is bounded: past its limit (16 MiB unless set) the oldest whole
// records are dropped, down to three quarters of it, with one warning and a
// record of its own ("dropped_records") saying how many went. A file of any
// size opens this way, so an outbox never becomes one that cannot be read.
//
// The reading side is for a sender: oldest(n) gives the first records in the
// order they were made; after the collector has taken them, remove_sent() drops
// them from the front. The outbox keeps only where each waiting line starts, so
// a sender's round costs the size of its batch, not of the backlog: a removal
// writes the last id taken to FILE.sent, and the taken lines leave the file
// when it empties or when they outweigh the rest (a rewrite, copied without
// holding up appends). A kill part-way through either leaves the taken records
// in place, so they are sent again and never lost. Every call is safe from any
// thread.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Log;
class Clock;

struct OutboxRecord {
  std::string id;
  /// The whole line as stored, without its newline: what a sender sends.
  std::string line;
  /// The line parsed, fields in their stored order.
  nlohmann::ordered_json fields;
};

class Outbox {
 public:
  /// Bytes of records an outbox keeps unless told otherwise.
  static constexpr std::size_t kDefaultLimitBytes = std::size_t{16} << 20;

  /// An outbox in memory until open() is called.
  Outbox(Log& log, const Clock& clock);
  ~Outbox();
  Outbox(const Outbox&) = delete;
  Outbox& operator=(const Outbox&) = delete;

  /// Stores a record: "id" and "time" first, then `fields` (an object) in their order.
  /// Returns the new record's id. A disk that refuses is logged; the record is kept in
  /// memory and written ahead of the next one.
  std::string append(const nlohmann::ordered_json& fields);

  /// Opens (or creates) the outbox at `file`, setting damaged lines aside; call it once,
  /// before the first record. An empty path keeps the records in memory only.
  void open(std::filesystem::path file);
  /// Bytes of records kept at most, on disk and in memory together; call it before open().
  void set_limit_bytes(std::size_t bytes) { limit_bytes_ = bytes; }

  /// Records waiting, on disk and in memory.
  std::size_t size() const;
  /// The first `count` records, oldest first.
  std::vector<OutboxRecord> oldest(std::size_t count) const;
  /// Every record, oldest first (scripts and tests look at them).
  std::vector<OutboxRecord> records() const;
  /// Drops the records with these ids from the front of the outbox, as long as they
  /// are still its oldest, in this order; returns how many were dropped. When the drop
  /// cannot be kept on disk, `error` (if given) says why: the records are gone for this
  /// run, and a later run sends them again.
  std::size_t remove_sent(const std::vector<std::string>& ids, std::string* error = nullptr);
  /// Moves the records with these ids, from the front as remove_sent() does, to a file
  /// of their own beside the outbox (DIR/NAME.refused-N.jsonl for DIR/NAME.jsonl), for a
  /// person to look at. Returns that file, or empty with `error` set when it could not be
  /// written: the records then stay on disk and are only dropped for this run.
  std::filesystem::path set_aside(const std::vector<std::string>& ids, std::string& error);

  /// Told the id of each record once it is on disk (in memory for an outbox without a file), on the
  /// appending thread; a record the disk refused is told when a later append writes it.
  void set_on_stored(std::function<void(const std::string& id)> listener) {
    on_stored_ = std::move(listener);
  }
  /// Run by a rewrite once it has copied the waiting records, before it replaces the file, without
  /// the outbox's lock: tests hold a rewrite there to show that appends go on.
  void set_rewrite_hook(std::function<void()> hook) { rewrite_hook_ = std::move(hook); }

  /// Where the records live; empty in memory.
  const std::filesystem::path& file() const { return file_; }

 private:
  /// Where a waiting line sits: its offset counted from the first byte the file ever had,
  /// so that dropping the front of the file moves `base_` and no entry.
  struct Span {
    std::uint64_t offset;
    std::uint32_t length;  // without the newline
  };

  /// Stores a record; `stored` gets the ids of every record now on disk (waiting ones included).
  std::string store(const nlohmann::ordered_json& fields, std::vector<std::string>& stored);
  std::string make_line(const nlohmann::ordered_json& fields);
  void open_file(std::unique_lock<std::mutex>& lock);
  bool write_line(const std::string& line);
  /// The lines of the first `count` waiting records, on disk and then in memory.
  std::vector<std::string> front_lines(std::size_t count) const;
  /// How many of `ids` are the outbox's oldest records, in order.
  std::size_t matching_front(const std::vector<std::string>& ids) const;
  /// Drops the first `count` records; the dropped ones on disk are made lasting, and what went
  /// wrong doing it is returned. `lock` is released while a rewrite copies.
  std::string drop_front(std::size_t count, std::unique_lock<std::mutex>& lock);
  /// Keeps the outbox under its limit, for a new line of `incoming` bytes.
  void keep_limit(std::size_t incoming, std::unique_lock<std::mutex>& lock);
  /// Makes the drop of the front lasting: the file emptied, rewritten or FILE.sent written.
  std::string forget_taken(std::unique_lock<std::mutex>& lock);
  /// Copies the waiting lines to a new file and renames it over the old one.
  std::string rewrite(std::unique_lock<std::mutex>& lock);
  std::string write_taken_marker();
  std::string set_damaged_aside(const std::string& damaged) const;
  std::string next_id();
  /// Logs `error` unless it is `last`, the one said before.
  void report_failure(const std::string& error, std::string& last);
  std::uint64_t file_bytes() const { return end_ - base_; }

  Log& log_;
  const Clock& clock_;
  std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::size_t limit_bytes_ = kDefaultLimitBytes;
  int fd_ = -1;         // appends
  int read_fd_ = -1;    // the sender's reads
  int marker_fd_ = -1;  // FILE.sent
  std::size_t marker_bytes_ = 0;
  bool usable_ = false;  // the file was read whole at the start, so appending to it is safe
  bool rewriting_ = false;
  std::deque<Span> disk_;           // the waiting records on disk, oldest first
  std::uint64_t base_ = 0;          // the offset of the file's first byte
  std::uint64_t end_ = 0;           // the offset after its last whole line
  std::string last_taken_;          // the id of the last record dropped from the front of the file
  std::size_t bytes_ = 0;           // of every waiting line, newlines included
  std::deque<std::string> memory_;  // the records when there is no file
  std::deque<std::pair<std::string, std::string>>
      unwritten_;  // ids and lines the disk refused, written ahead of the next one
  std::string id_prefix_;
  unsigned long long next_number_ = 1;
  std::string last_error_;          // of appending
  std::string last_removal_error_;  // of dropping taken records from the file
  std::function<void(const std::string&)> on_stored_;
  std::function<void()> rewrite_hook_;
};

/// A record line is a JSON object with a text "id".
bool is_outbox_line(const std::string& line);

}  // namespace engine

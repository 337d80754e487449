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
// The reading side is for a sender: oldest(n) gives the first records in the
// order they were made; after the collector has taken them, remove_sent() drops
// them from the front (by rewriting the file: a kill part-way leaves them all
// in place, so they are sent again and never lost). Every call is safe from any
// thread.
#include <cstddef>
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

  /// Records waiting, on disk and in memory.
  std::size_t size() const;
  /// The first `count` records, oldest first.
  std::vector<OutboxRecord> oldest(std::size_t count) const;
  /// Every record, oldest first (scripts and tests look at them).
  std::vector<OutboxRecord> records() const;
  /// Drops the records with these ids from the front of the outbox, as long as they
  /// are still its oldest, in this order; returns how many were dropped.
  std::size_t remove_sent(const std::vector<std::string>& ids);

  /// Told the id of each record once it is on disk (in memory for an outbox without a file), on the
  /// appending thread; a record the disk refused is told when a later append writes it.
  void set_on_stored(std::function<void(const std::string& id)> listener) {
    on_stored_ = std::move(listener);
  }

  /// Where the records live; empty in memory.
  const std::filesystem::path& file() const { return file_; }

 private:
  /// Stores a record; `stored` gets the ids of every record now on disk (waiting ones included).
  std::string store(const nlohmann::ordered_json& fields, std::vector<std::string>& stored);
  void open_file();
  std::vector<std::string> read_lines() const;
  bool write_line(const std::string& line);
  bool rewrite(const std::vector<std::string>& lines, std::string& error);
  std::string set_aside(const std::string& damaged) const;
  std::string next_id();
  void report_failure(const std::string& error);

  Log& log_;
  const Clock& clock_;
  std::filesystem::path file_;
  mutable std::mutex mutex_;
  int fd_ = -1;
  bool usable_ = false;  // the file was read whole at the start, so appending to it is safe
  std::size_t on_disk_ = 0;
  std::vector<std::string> memory_;  // the records when there is no file
  std::deque<std::pair<std::string, std::string>>
      unwritten_;  // ids and lines the disk refused, written ahead of the next one
  std::string id_prefix_;
  unsigned long long next_number_ = 1;
  std::string last_error_;
  std::function<void(const std::string&)> on_stored_;
};

/// A record line is a JSON object with a text "id".
bool is_outbox_line(const std::string& line);

}  // namespace engine

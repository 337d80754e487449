#pragma once
// The debug log: info, warning and error lines, one global switch, and sinks
// for the terminal, a file (FileLog.h) and an in-memory record that tests and
// scripts read.
// Lines carry the frame and game time, never the wall clock, so that two
// reproducible runs write the same log.
// Every call of Log is safe from any thread (the HTTP worker and the delivery
// thread log too): a line is written whole to every sink under one short lock,
// so sinks see one line at a time and lines never interleave.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/RingBuffer.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };
std::string_view level_name(LogLevel level);

struct LogRecord {
  std::uint64_t sequence;  // counts every line ever written, from 0
  std::uint64_t frame;
  double time;
  LogLevel level;
  std::string text;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  /// Called under the log's lock, one line at a time, from whichever thread logs.
  virtual void write(const LogRecord& record) = 0;
};

/// The last lines written, with their sequence numbers, for tests and scripts. Its memory is taken whole
/// when it is made, so that neither a long run nor a line written in a frame makes it grow. Writing,
/// `read`, `contains` and `clear` are safe from any thread.
class MemoryLog : public LogSink {
 public:
  explicit MemoryLog(std::size_t capacity = 20000);
  void write(const LogRecord& record) override;
  /// Calls `reader` with the records, oldest first, held still meanwhile: lines other threads write
  /// wait until it returns, so it must not log.
  template <class Reader>
  decltype(auto) read(Reader&& reader) const {
    std::lock_guard lock(mutex_);
    return reader(static_cast<const RingBuffer<LogRecord>&>(records_));
  }
  /// Oldest first, unguarded: only for a log that no other thread writes to; `read` everywhere else.
  const RingBuffer<LogRecord>& records() const { return records_; }
  /// True when a line with exactly this text was written at or after `from_sequence`.
  bool contains(std::string_view text, std::uint64_t from_sequence = 0) const;
  void clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
  }

 private:
  mutable std::mutex mutex_;
  RingBuffer<LogRecord> records_;
};

/// Standard error: warnings and errors always stand out with their level. Lines below `minimum` are left
/// to the other sinks (a desktop game's terminal shows warnings and errors only).
class TerminalLog : public LogSink {
 public:
  explicit TerminalLog(LogLevel minimum = LogLevel::Info) : minimum_(minimum) {}
  void write(const LogRecord& record) override;

 private:
  LogLevel minimum_;
};

/// The formatted line the terminal and file sinks write.
std::string format_record(const LogRecord& record);
/// The same line added to `out`, whose memory is reused when it has room.
void append_record(const LogRecord& record, std::string& out);

class Log {
 public:
  Log();

  void info(std::string_view text) { write(LogLevel::Info, text); }
  void warning(std::string_view text) { write(LogLevel::Warning, text); }
  void error(std::string_view text) { write(LogLevel::Error, text); }
  void write(LogLevel level, std::string_view text);

  /// The global switch: while off, nothing is written anywhere.
  void set_enabled(bool enabled) { enabled_.store(enabled, std::memory_order_relaxed); }
  bool enabled() const { return enabled_.load(std::memory_order_relaxed); }

  void add_sink(std::unique_ptr<LogSink> sink) {
    std::lock_guard lock(mutex_);
    sinks_.push_back(std::move(sink));
  }
  /// The in-memory record, always present.
  MemoryLog& memory() { return memory_; }
  const MemoryLog& memory() const { return memory_; }
  std::uint64_t next_sequence() const {
    std::lock_guard lock(mutex_);
    return sequence_;
  }

  /// Stamps the lines that follow, from every thread, with this frame and game time.
  void set_frame(std::uint64_t frame, double time) {
    std::lock_guard lock(mutex_);
    frame_ = frame;
    time_ = time;
  }

 private:
  std::atomic<bool> enabled_{true};
  // Guards everything below but the memory record, which has a lock of its own for its readers. Sinks
  // are called with it held.
  mutable std::mutex mutex_;
  std::uint64_t sequence_ = 0;
  std::uint64_t frame_ = 0;
  double time_ = 0;
  MemoryLog memory_;
  std::vector<std::unique_ptr<LogSink>> sinks_;
  LogRecord line_{};  // the line being written, kept so that its text reuses its memory
};

}  // namespace engine

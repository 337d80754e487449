#pragma once
// The debug log: info, warning and error lines, one global switch, and sinks
// for the terminal, a file (FileLog.h) and an in-memory record that tests and
// scripts read.
// Lines carry the frame and game time, never the wall clock, so that two
// reproducible runs write the same log.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/RingBuffer.h"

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
  virtual void write(const LogRecord& record) = 0;
};

/// The last lines written, with their sequence numbers, for tests and scripts. Its memory is taken whole
/// when it is made, so that neither a long run nor a line written in a frame makes it grow.
class MemoryLog : public LogSink {
 public:
  explicit MemoryLog(std::size_t capacity = 20000);
  void write(const LogRecord& record) override;
  /// Oldest first.
  const RingBuffer<LogRecord>& records() const { return records_; }
  /// True when a line with exactly this text was written at or after `from_sequence`.
  bool contains(std::string_view text, std::uint64_t from_sequence = 0) const;
  void clear() { records_.clear(); }

 private:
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
  void set_enabled(bool enabled) { enabled_ = enabled; }
  bool enabled() const { return enabled_; }

  void add_sink(std::unique_ptr<LogSink> sink) { sinks_.push_back(std::move(sink)); }
  /// The in-memory record, always present.
  MemoryLog& memory() { return memory_; }
  const MemoryLog& memory() const { return memory_; }
  std::uint64_t next_sequence() const { return sequence_; }

  /// Stamps the lines that follow with this frame and game time.
  void set_frame(std::uint64_t frame, double time) {
    frame_ = frame;
    time_ = time;
  }

 private:
  bool enabled_ = true;
  std::uint64_t sequence_ = 0;
  std::uint64_t frame_ = 0;
  double time_ = 0;
  MemoryLog memory_;
  std::vector<std::unique_ptr<LogSink>> sinks_;
  LogRecord line_{};  // the line being written, kept so that its text reuses its memory
};

}  // namespace engine

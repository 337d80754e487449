/*
 * Turns each logged line into one stamped record and hands it first to the memory ring, then to
 * the sinks in the order they were added. The ring keeps the raw fields, while append_record makes
 * the text form for output. The log's lock is taken before the ring's.
 */
#include "platform/log/Log.h"

#include <cstdio>
#include <iostream>

namespace engine {

std::string_view level_name(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

std::string format_record(const LogRecord& r) {
  std::string line;
  append_record(r, line);
  return line;
}

void append_record(const LogRecord& r, std::string& out) {
  char stamp[64];
  // The widths are minimums: frame 7 at time 1.5 gives "[       7     1.5000] ".
  std::snprintf(stamp, sizeof stamp, "[%8llu %10.4f] ", static_cast<unsigned long long>(r.frame), r.time);
  out += stamp;
  if (r.level != LogLevel::Info) {
    out += level_name(r.level);
    out += ": ";
  }
  out += r.text;
}

MemoryLog::MemoryLog(std::size_t capacity) : records_(capacity) {
  records_.fill_slots();
}

void MemoryLog::write(const LogRecord& record) {
  std::lock_guard lock(mutex_);
  LogRecord& slot = records_.push_slot();
  slot.sequence = record.sequence;
  slot.frame = record.frame;
  slot.time = record.time;
  slot.level = record.level;
  slot.text.assign(record.text);
}

bool MemoryLog::contains(std::string_view text, std::uint64_t from_sequence) const {
  std::lock_guard lock(mutex_);
  for (const LogRecord& r : records_)
    if (r.sequence >= from_sequence && r.text == text) return true;
  return false;
}

void TerminalLog::write(const LogRecord& record) {
  // Relies on LogLevel being declared from mildest to most severe.
  if (record.level < minimum_) return;
  std::cerr << format_record(record) << '\n';
}

Log::Log() = default;

void Log::write(LogLevel level, std::string_view text) {
  // Tested before the lock, so a line refused here uses up no sequence number.
  if (!enabled()) return;
  std::lock_guard lock(mutex_);
  line_.sequence = sequence_++;
  line_.frame = frame_;
  line_.time = time_;
  line_.level = level;
  line_.text.assign(text);
  memory_.write(line_);
  // A sink must not log to this Log: mutex_ is still held and is not recursive.
  for (auto& sink : sinks_) sink->write(line_);
}

}  // namespace engine

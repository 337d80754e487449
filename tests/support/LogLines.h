#pragma once
// The text of the lines a log kept, so that test failures print readable lines.
#include <optional>
#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace engine {

/// Every kept line, or only those of `level`, oldest first.
inline std::vector<std::string> log_lines(const Log& log, std::optional<LogLevel> level = std::nullopt) {
  std::vector<std::string> lines;
  log.memory().read([&](const RingBuffer<LogRecord>& records) {
    for (const LogRecord& r : records)
      if (!level || r.level == *level) lines.push_back(r.text);
  });
  return lines;
}

}  // namespace engine

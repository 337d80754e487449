#pragma once
// The peak resident memory of a whole process, as GNU time reports it
// (`/usr/bin/time -v`: "Maximum resident set size"). The process is started
// by time itself: a child forked straight from the benchmark would count the
// benchmark's own memory, which it shares until it starts the program.
#include <optional>
#include <string>
#include <vector>

namespace bench {

/// Runs `argv` under /usr/bin/time with its output discarded, and returns its peak resident memory in MB;
/// empty when it could not run or did not exit with 0.
std::optional<double> peak_memory_mb(const std::vector<std::string>& argv);

}  // namespace bench

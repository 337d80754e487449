#pragma once
// The peak resident memory of a whole process, as `/usr/bin/time -v` reports it
// ("Maximum resident set size").
#include <optional>
#include <string>
#include <vector>

namespace bench {

/// Runs `argv` (argv[0] is the program's path) with its output discarded, and returns its peak resident
/// memory in MB; empty when it could not run or did not exit with 0.
std::optional<double> peak_memory_mb(const std::vector<std::string>& argv);

}  // namespace bench

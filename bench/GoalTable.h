#pragma once
// Prints the benchmarks as the console does and keeps the figure of each run
// (the median when runs are repeated), so that the goals can be printed beside
// them at the end.
#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

class GoalTable : public benchmark::ConsoleReporter {
 public:
  /// One line of the table: what is measured, its goal (at most `limit`) and where its figure comes from.
  struct Goal {
    std::string what;
    std::string unit;
    double limit;
    /// The figure; empty when the run it needs did not happen (filtered out or skipped).
    std::optional<double> figure;
  };

  void ReportRuns(const std::vector<Run>& runs) override;

  /// A run's time per iteration in its own unit, by name ("BM_Frame/groups:100").
  std::optional<double> time(const std::string& run) const;
  /// A run's user counter.
  std::optional<double> counter(const std::string& run, const std::string& name) const;

  void add(Goal goal) { goals_.push_back(std::move(goal)); }
  /// The goals with their figures, as a Markdown table; false when a figure misses its goal.
  bool print(std::ostream& out) const;

 private:
  struct Figure {
    double time;
    std::map<std::string, double> counters;
  };
  std::map<std::string, Figure> figures_;
  std::vector<Goal> goals_;
};

}  // namespace bench

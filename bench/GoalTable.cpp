/*
 * Collects one figure per run name as results arrive, then sets goals against them. ReportRuns
 * fills the map that time and counter look up, so both are empty until the benchmarks have run. A
 * goal carries its own figure, so print never consults the map.
 */
#include "GoalTable.h"

#include <cstdio>
#include <ostream>

namespace bench {

namespace {

/// Three significant digits, never in exponent form, with the unit after a space when there is one.
std::string shown(double value, const std::string& unit) {
  char text[64];
  const double size = value < 0 ? -value : value;
  // The range is picked before rounding and from the magnitude, so -12.34 gives "-12.3", while
  // 99.96 gives "100.0".
  std::snprintf(text, sizeof text,
                size >= 100              ? "%.0f"
                : size >= 10             ? "%.1f"
                : size >= 1 || size == 0 ? "%.2f"
                                         : "%.3f",
                value);
  return unit.empty() ? text : std::string(text) + " " + unit;
}

}  // namespace

void GoalTable::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    // Mean and deviation rows share the median's run name and would overwrite its entry.
    if (run.run_type == Run::RT_Aggregate && !median) continue;
    const std::string name = run.run_name.str();
    // Repeated runs report each repetition, then the median, which replaces them.
    if (!median && run.repetitions > 1) continue;
    // The time is in the unit the benchmark was registered with, so a goal's limit must use that
    // unit too.
    Figure f{run.GetAdjustedRealTime(), {}};
    for (const auto& [counter, value] : run.counters) f.counters[counter] = value.value;
    figures_[name] = std::move(f);
  }
}

std::optional<double> GoalTable::time(const std::string& run) const {
  const auto it = figures_.find(run);
  if (it == figures_.end()) return std::nullopt;
  return it->second.time;
}

std::optional<double> GoalTable::counter(const std::string& run, const std::string& name) const {
  const auto it = figures_.find(run);
  if (it == figures_.end()) return std::nullopt;
  const auto c = it->second.counters.find(name);
  if (c == it->second.counters.end()) return std::nullopt;
  return c->second;
}

bool GoalTable::print(std::ostream& out) const {
  bool all_met = true;
  out << "\n| What | Goal | Measured | |\n|---|---|---|---|\n";
  for (const Goal& g : goals_) {
    const std::string goal = shown(g.limit, g.unit) + " or less";
    const std::string figure = g.figure ? shown(*g.figure, g.unit) : "not run";
    // Compares the unrounded figure: 2.004 against 2 shows as "2.00" yet is missed. A goal without
    // a figure also counts as missed.
    const bool met = g.figure && *g.figure <= g.limit;
    all_met = all_met && met;
    out << "| " << g.what << " | " << goal << " | " << figure << " | " << (met ? "met" : "MISSED") << " |\n";
  }
  return all_met;
}

}  // namespace bench

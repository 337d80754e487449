#pragma once
// The errors of one scene load, as "file: path: message" lines, each once (a
// prefab built for several instances finds its faults again in each). The
// count kept is capped so that a file with millions of faults cannot exhaust
// memory; the last line then says how many more there were.
#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class LoadErrors {
 public:
  /// At most this many lines are kept.
  static constexpr std::size_t kMaxLines = 1000;

  /// Records a problem at `path` inside `file`; an empty path stands for the whole file.
  void add(const std::string& file, const std::string& path, const std::string& message);
  bool empty() const { return lines_.empty(); }
  /// Every line kept, then a note of those dropped; leaves the list empty.
  std::vector<std::string> take();

 private:
  std::vector<std::string> lines_;
  std::unordered_set<std::string> seen_;
  std::size_t dropped_ = 0;
  std::string dropped_file_;
};

}  // namespace engine

/*
 * Collects distinct error lines in order of arrival until take() hands them over and resets the
 * state for reuse.
 */
#include "platform/scene/LoadErrors.h"

namespace engine {

void LoadErrors::add(const std::string& file, const std::string& path, const std::string& message) {
  std::string line = path.empty() ? file + ": " + message : file + ": " + path + ": " + message;
  if (seen_.count(line)) return;
  if (lines_.size() >= kMaxLines) {
    // A dropped line is not put in seen_, so its repeats are counted again.
    if (dropped_++ == 0) dropped_file_ = file;
    return;
  }
  seen_.insert(line);
  lines_.push_back(std::move(line));
}

std::vector<std::string> LoadErrors::take() {
  std::vector<std::string> out = std::move(lines_);
  lines_.clear();
  seen_.clear();
  if (dropped_ > 0) out.push_back(dropped_file_ + ": " + std::to_string(dropped_) + " more errors not shown");
  dropped_ = 0;
  return out;
}

}  // namespace engine

#pragma once
// A map keyed by name that a string_view finds without building a string, for
// what a drawn frame looks up by name every frame; and what a name is read as,
// read once per name for the run.
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace app::media {

/// Hashes a name whether held as a string or a view, alike.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

/// Values by name, found by any string-like key.
template <class V>
using NameMap = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;

/// What `parse` makes of `name`, made the first time a name is asked for and kept for the run (the
/// answer stays where it is); any thread may ask.
template <class R>
const R& read_once(std::string_view name, R (*parse)(std::string_view)) {
  static std::mutex mutex;
  static NameMap<R> read;
  const std::lock_guard<std::mutex> lock(mutex);
  if (auto it = read.find(name); it != read.end()) return it->second;
  return read.emplace(std::string(name), parse(name)).first->second;
}

}  // namespace app::media

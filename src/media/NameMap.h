#pragma once
// A map keyed by name that a string_view finds without building a string, for
// what a drawn frame looks up by name every frame.
#include <cstddef>
#include <functional>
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

}  // namespace app::media

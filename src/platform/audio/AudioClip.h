#pragma once
// A sound by name; the front end owns the samples behind the name.
#include <string>
#include <string_view>

namespace engine {

struct AudioClip {
  static constexpr std::string_view kAssetKind = "audio clip";
  std::string name;
  bool empty() const { return name.empty(); }
  bool operator==(const AudioClip&) const = default;
};

}  // namespace engine

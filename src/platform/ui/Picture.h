#pragma once
// A picture (sprite) by name; the front end owns the pixels behind the name.
#include <string>
#include <string_view>

namespace engine {

struct Picture {
  static constexpr std::string_view kAssetKind = "picture";
  std::string name;
  bool empty() const { return name.empty(); }
  bool operator==(const Picture&) const = default;
};

}  // namespace engine

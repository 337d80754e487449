#pragma once
// A stable hash of a name, so that generated sounds and pictures come out the
// same on every run and machine.
#include <cstdint>
#include <string_view>

namespace app::desktop {

/// FNV-1a over the bytes of the name.
constexpr std::uint32_t name_hash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<std::uint8_t>(c);
    h *= 16777619u;
  }
  return h;
}

}  // namespace app::desktop

#pragma once
// A stable 32-bit hash of parameter names (FNV-1a over the UTF-8 bytes). Game
// code may keep the number of a name instead of the name; the same name gives
// the same number on every machine and in every build.
#include <cstdint>
#include <string_view>

namespace engine {

/// FNV-1a, 32 bits, of the bytes of `text`, read as a signed 32-bit number.
constexpr std::int32_t string_hash(std::string_view text) {
  std::uint32_t h = 2166136261u;
  for (const char c : text) {
    h ^= static_cast<std::uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<std::int32_t>(h);
}

}  // namespace engine

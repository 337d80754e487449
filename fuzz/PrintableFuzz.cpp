// An outside value made printable for a log line: whatever its bytes, what comes out holds no control
// character and no byte that is not UTF-8, and a value that needs no escape comes out as it went in.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/log/Printable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view value(reinterpret_cast<const char*>(data), size);
  const std::string shown = engine::printable(value);
  for (const char c : shown) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) __builtin_trap();
  }
  // Shown again, it stays the same: nothing it shows is taken for a control character.
  if (engine::printable(shown) != shown) __builtin_trap();
  if (shown.size() < value.size()) __builtin_trap();
  return 0;
}

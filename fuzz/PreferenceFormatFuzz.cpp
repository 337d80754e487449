// Preference file bytes in: damage reported or values read, never a crash; whatever is read writes back to
// bytes that read as the same values.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/state/PreferenceFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const engine::DecodedPreferences decoded = engine::decode_preferences(bytes);
  if (!decoded.damage.empty()) {
    if (!decoded.values.empty()) __builtin_trap();  // a damaged file gives nothing
    return 0;
  }
  for (const auto& [key, value] : decoded.values)
    if (!engine::is_storable_key(key)) __builtin_trap();
  const engine::DecodedPreferences again =
      engine::decode_preferences(engine::encode_preferences(decoded.values));
  if (!again.damage.empty() || again.values != decoded.values || !again.skipped.empty()) __builtin_trap();
  return 0;
}

#pragma once
// The bytes of the preference file. A header line carries a magic word, the
// format version, the body length and the CRC-32 of the body; the body is a
// JSON object of keys to 32-bit integers. The length and checksum make a
// truncated or overwritten file certain to be noticed instead of half read.
//
//   barber-prefs 1 <body length> <crc-32, 8 lowercase hex digits>\n
//   {"key": 1, ...}
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Values by exact key; ordered, so that the same values always give the same bytes.
using PreferenceValues = std::map<std::string, std::int32_t, std::less<>>;

/// What reading a preference file found.
struct DecodedPreferences {
  /// Empty for a good file; otherwise what is wrong with it, for the log.
  std::string damage;
  PreferenceValues values;
  /// Keys (JSON-quoted, so that the log stays one line) whose value is not a 32-bit integer.
  std::vector<std::string> skipped;
};

/// The whole file for these values; every key must be storable (see is_storable_key).
std::string encode_preferences(const PreferenceValues& values);
/// The header line for `body`, followed by the body; lets a caller frame a body it wrote itself.
std::string frame_preference_body(std::string_view body);
/// Reads bytes written by encode_preferences; any damage is reported, nothing throws.
DecodedPreferences decode_preferences(std::string_view bytes);
/// True when the key can be written as a JSON string, which needs valid UTF-8.
bool is_storable_key(std::string_view key);
/// The key as a JSON string, for messages; bytes that are not UTF-8 show as U+FFFD.
std::string quoted_key(std::string_view key);

}  // namespace engine

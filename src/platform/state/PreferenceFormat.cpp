/*
 * Turns preference values into a framed file and back. Encoding dumps the map as JSON and puts a
 * header with its length and checksum in front; decoding checks the header, the version, the
 * length and the checksum in that order, and only then parses the JSON. The first check that fails
 * sets the damage text and returns no values, while an entry of the wrong type is only listed as
 * skipped and the others are kept.
 */
#include "platform/state/PreferenceFormat.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/state/Crc32.h"

namespace engine {

namespace {
constexpr std::string_view kMagic = "barber-prefs";
constexpr std::uint64_t kVersion = 1;
// Long enough for the magic, the version, a 20-digit length and the checksum.
constexpr std::size_t kMaxHeaderLength = 64;

// Strict decimal: digits only, no sign, no leading zero, so that any changed
// byte in the header changes its meaning or breaks it.
bool parse_decimal(std::string_view text, std::uint64_t& out) {
  if (text.empty() || (text.size() > 1 && text[0] == '0')) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // A number above 18446744073709551615 is out of range and fails here.
  return ec == std::errc() && end == text.data() + text.size();
}

// Exactly eight lowercase hex digits, for the same reason.
bool parse_checksum(std::string_view text, std::uint32_t& out) {
  if (text.size() != 8) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, 16);
  return ec == std::errc() && end == text.data() + text.size();
}

// Splits at single spaces; an empty field (two spaces in a row) stays empty and fails its parse.
std::vector<std::string_view> split_fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    std::size_t space = line.find(' ', start);
    // At the last field space is npos, and substr cuts the oversized count to what is left; "a  b"
    // gives "a", "" and "b".
    fields.push_back(line.substr(start, space - start));
    if (space == std::string_view::npos) return fields;
    start = space + 1;
  }
}

bool to_int32(const nlohmann::json& value, std::int32_t& out) {
  // is_number_integer() is also true for unsigned values, so these go first: read as int64,
  // 18446744073709551615 would turn into -1 and pass the range check.
  if (value.is_number_unsigned()) {
    auto u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
    out = static_cast<std::int32_t>(u);
    return true;
  }
  if (value.is_number_integer()) {
    auto i = value.get<std::int64_t>();
    if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
      return false;
    out = static_cast<std::int32_t>(i);
    return true;
  }
  return false;
}
}  // namespace

std::string frame_preference_body(std::string_view body) {
  // The longest header is 12 + 1 + 1 + 1 + 20 + 1 + 8 + 1 = 45 characters, so snprintf does not
  // cut it.
  char header[kMaxHeaderLength + 1];
  std::snprintf(header, sizeof header, "%.*s %llu %zu %08x\n", static_cast<int>(kMagic.size()), kMagic.data(),
                static_cast<unsigned long long>(kVersion), body.size(), static_cast<unsigned>(crc32(body)));
  std::string file = header;
  file += body;
  return file;
}

// The closing newline belongs to the body and counts in its length and checksum: no values give
// "{}" and a newline, 3 bytes. A key that is not valid UTF-8 makes dump() throw.
std::string encode_preferences(const PreferenceValues& values) {
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [key, value] : values) object[key] = value;
  // One entry a line keeps the file readable by a person looking into it.
  return frame_preference_body(object.dump(1) + "\n");
}

DecodedPreferences decode_preferences(std::string_view bytes) {
  DecodedPreferences result;
  if (bytes.empty()) {
    result.damage = "the file is empty";
    return result;
  }
  // Takes one byte more than the header limit, so that the newline after a full-length header is
  // still found.
  std::string_view head = bytes.substr(0, kMaxHeaderLength + 1);
  std::size_t newline = head.find('\n');
  if (newline == std::string_view::npos) {
    // The second test catches a file cut inside the magic word itself, such as "barb".
    const bool cut_header = head.starts_with(kMagic) || kMagic.starts_with(head);
    result.damage = cut_header ? "truncated in the header line" : "not a preferences file";
    return result;
  }
  std::vector<std::string_view> fields = split_fields(head.substr(0, newline));
  if (fields[0] != kMagic) {
    result.damage = "not a preferences file";
    return result;
  }
  std::uint64_t version = 0;
  std::uint64_t length = 0;
  std::uint32_t checksum = 0;
  if (fields.size() < 2 || !parse_decimal(fields[1], version)) {
    result.damage = "the header line is malformed";
    return result;
  }
  // Checked before the number of fields, so that another version with a different header is
  // reported as unsupported, not malformed.
  if (version != kVersion) {
    result.damage = "unsupported format version " + std::string(fields[1]);
    return result;
  }
  if (fields.size() != 4 || !parse_decimal(fields[2], length) || !parse_checksum(fields[3], checksum)) {
    result.damage = "the header line is malformed";
    return result;
  }
  std::string_view body = bytes.substr(newline + 1);
  if (body.size() < length) {
    result.damage =
        "truncated: " + std::to_string(body.size()) + " of " + std::to_string(length) + " body bytes";
    return result;
  }
  if (body.size() > length) {
    result.damage = std::to_string(body.size() - length) + " unexpected bytes after the body";
    return result;
  }
  if (crc32(body) != checksum) {
    result.damage = "checksum mismatch";
    return result;
  }
  // With exceptions off, bad JSON gives a discarded value, which is no object either, so one test
  // catches both.
  nlohmann::json object = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (!object.is_object()) {
    result.damage = object.is_discarded() ? "the body is not valid JSON" : "the body is not a JSON object";
    return result;
  }
  for (const auto& [key, value] : object.items()) {
    std::int32_t number = 0;
    if (to_int32(value, number))
      result.values.emplace(key, number);
    else
      result.skipped.push_back(quoted_key(key));
  }
  return result;
}

bool is_storable_key(std::string_view key) {
  // A trial dump: the default strict handling throws on bytes that are not UTF-8.
  try {
    (void)nlohmann::json(key).dump();
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

std::string quoted_key(std::string_view key) {
  return nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine

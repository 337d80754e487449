/*
 * Turns text into either a checked set of configuration values or a one-line reason for refusing
 * it. The checks go from cheap to costly: the size, then the syntax, then the entries one by one,
 * and the first failure ends the reading. `values` is filled after the last entry has passed, so a
 * refused document still holds the empty object it began with and a caller sees no half-read
 * configuration.
 */
#include "platform/services/RemoteConfigDocument.h"

namespace engine {

namespace {

// Keys come from outside: they reach the log only as short, printable text.
std::string printable(std::string_view key) {
  constexpr std::size_t kMaxShown = 64;
  std::string out;
  for (char c : key.substr(0, kMaxShown)) {
    const auto u = static_cast<unsigned char>(c);
    out += (u >= 0x20 && u < 0x7f) ? c : '?';
  }
  if (key.size() > kMaxShown) out += "...";
  return out;
}

const char* type_name(const nlohmann::json& value) {
  if (value.is_boolean()) return "a bool";
  if (value.is_number()) return "a number";
  if (value.is_string()) return "text";
  if (value.is_null()) return "null";
  if (value.is_array()) return "a list";
  return "an object";
}

const char* type_name(RemoteValueType type) {
  switch (type) {
    case RemoteValueType::Bool:
      return "a bool";
    case RemoteValueType::String:
      return "text";
    case RemoteValueType::Number:
      return "a number";
  }
  return "?";
}

bool has_type(const nlohmann::json& value, RemoteValueType type) {
  switch (type) {
    case RemoteValueType::Bool:
      return value.is_boolean();
    case RemoteValueType::String:
      return value.is_string();
    case RemoteValueType::Number:
      return value.is_number();
  }
  return false;
}

}  // namespace

RemoteConfigDocument RemoteConfigDocument::parse(std::string_view text, const RemoteConfigKeys& keys) {
  RemoteConfigDocument document;
  if (text.size() > kMaxBytes) {
    document.refusal = "larger than " + std::to_string(kMaxBytes) + " bytes";
    return document;
  }
  // With exceptions turned off by `false`, broken text comes back as a discarded value, which the
  // next check catches.
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    document.refusal = "not a JSON object";
    return document;
  }
  for (const auto& [key, value] : parsed.items()) {
    if (!value.is_primitive() || value.is_null()) {
      document.refusal = "'" + printable(key) + "' is " + type_name(value) + ", not a plain value";
      return document;
    }
    // A key that `keys` does not list passes with any plain type.
    const auto expected = keys.find(key);
    if (expected != keys.end() && !has_type(value, expected->second)) {
      document.refusal =
          "'" + printable(key) + "' is " + type_name(value) + ", not " + type_name(expected->second);
      return document;
    }
  }
  document.values = std::move(parsed);
  return document;
}

}  // namespace engine

#pragma once
// The remote-configuration document: a JSON object of keys and plain values
// (bool, number or text), read with the types the game expects of its keys.
// Fetched answers and the cached copy are read the same way.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/services/RemoteConfigClient.h"

namespace engine {

struct RemoteConfigDocument {
  /// Larger answers are refused before they are read whole.
  static constexpr std::size_t kMaxBytes = 64 * 1024;

  nlohmann::json values = nlohmann::json::object();
  /// Why the text was refused; empty when it was read.
  std::string refusal;

  bool ok() const { return refusal.empty(); }
  /// Reads `text`; refused when it is not a JSON object, is larger than kMaxBytes, holds a
  /// value that is not plain, or gives one of `keys` a value of another type.
  static RemoteConfigDocument parse(std::string_view text, const RemoteConfigKeys& keys);
};

}  // namespace engine

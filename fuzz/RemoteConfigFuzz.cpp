// Remote-configuration payload in (a fetched answer or the cached copy): values of the types the game
// expects, or a refusal, never a crash; what is accepted reads back the same from its own text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/services/RemoteConfigDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const engine::RemoteConfigKeys keys = {{"adson", engine::RemoteValueType::Bool},
                                         {"someKey", engine::RemoteValueType::String}};
  const engine::RemoteConfigDocument document = engine::RemoteConfigDocument::parse(text, keys);
  if (!document.ok()) {
    if (!document.values.empty()) __builtin_trap();
    return 0;
  }
  if (!document.values.is_object()) __builtin_trap();
  // The cache is written as the values' own text: it must read back as the same values.
  const engine::RemoteConfigDocument cached =
      engine::RemoteConfigDocument::parse(document.values.dump(), keys);
  if (!cached.ok() || cached.values != document.values) __builtin_trap();
  return 0;
}

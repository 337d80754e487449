// Settings file text in: a JSON object whose lookups answer their defaults for anything missing or of
// another type, or an error that names the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/services/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::Settings settings;
  std::string error;
  if (!settings.parse(text, "fuzz.json", error)) {
    if (error.rfind("fuzz.json: ", 0) != 0 || settings.has("store_pages")) __builtin_trap();
    return 0;
  }
  for (const char* key : {"store_pages", "developer_page", "privacy_page", "ad_sdk_key",
                          "attribution_app_key", "remote_config_url", "remote_config_timeout_seconds"}) {
    (void)settings.text(key, "fallback");
    (void)settings.number(key, -1);
    (void)settings.texts(key);
  }
  return 0;
}

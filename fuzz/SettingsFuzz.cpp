// Settings file text in: a JSON object whose lookups answer their defaults for anything missing or of
// another type, or an error that names the file; its ad network section read whole into values the
// network can draw from, or refused with errors.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/AdNetworkSettings.h"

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
  engine::AdNetworkSettings ads;
  std::vector<std::string> errors;
  const bool good = ads.read(settings, "fuzz.json", errors);
  if (good != errors.empty()) __builtin_trap();
  if (good) {
    for (const engine::AdFailureSettings& f : ads.failures) {
      const double errors_share = f.network_error + f.timeout + f.internal_error;
      if (!(errors_share >= 0 && errors_share <= 1 + 1e-9) ||
          !(f.show_failure_rate >= 0 && f.show_failure_rate <= 1) || !(f.expire_seconds >= 0) ||
          f.cap_impressions < 0 || (f.cap_impressions > 0 && !(f.cap_seconds >= 1)))
        __builtin_trap();
    }
  }
  return 0;
}

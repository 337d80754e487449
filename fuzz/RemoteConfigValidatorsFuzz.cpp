// The validators kept beside the cached remote configuration (whatever a disk or a person left in
// remote-config.validators.json): what goes back to the server as If-None-Match and If-Modified-Since
// is short printable text or nothing, so no stored byte can add a header line of its own.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzScratch.h"
#include "platform/log/Log.h"
#include "platform/services/HttpClient.h"
#include "platform/services/HttpRemoteConfig.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/Settings.h"
#include "platform/state/DurableFile.h"

namespace {

void check_header_value(const std::string& value) {
  if (value.size() > 256) __builtin_trap();
  for (char c : value) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7f) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzScratch scratch("validators-fuzz");
  // A cached copy of the configuration that reads well, written once.
  static const bool cached =
      engine::write_synced(scratch.dir() / engine::HttpRemoteConfig::kCacheFile, R"({"adson":true})").empty();
  if (!cached) __builtin_trap();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!engine::write_synced(scratch.dir() / engine::HttpRemoteConfig::kValidatorsFile, bytes).empty())
    return 0;
  engine::Log log;
  engine::Settings settings;
  engine::MainThreadQueue queue;
  engine::HttpClient http(queue);
  const engine::HttpRemoteConfig config(settings, http, queue, log, scratch.dir(), "barbershop/0 (headless)");
  check_header_value(config.validators().etag);
  check_header_value(config.validators().last_modified);
  return 0;
}

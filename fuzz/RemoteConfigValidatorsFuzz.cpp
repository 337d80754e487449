// The validators kept beside the cached remote configuration (whatever a disk or a person left in
// remote-config.validators.json): what goes back to the server as If-None-Match and If-Modified-Since
// is short printable text or nothing, so no stored byte can add a header line of its own.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/log/Log.h"
#include "platform/services/HttpClient.h"
#include "platform/services/HttpRemoteConfig.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/Settings.h"
#include "platform/state/DurableFile.h"

namespace {

// A data directory of its own for the run, with a cached copy that reads well, removed when it ends.
class Scratch {
 public:
  Scratch() {
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "validators-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) __builtin_trap();
    dir_ = pattern;
    if (!engine::write_synced(dir_ / engine::HttpRemoteConfig::kCacheFile, R"({"adson":true})").empty())
      __builtin_trap();
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

void check_header_value(const std::string& value) {
  if (value.size() > 256) __builtin_trap();
  for (char c : value) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7f) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Scratch scratch;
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

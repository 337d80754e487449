#pragma once
// The remote-configuration client the game calls: a service-initialisation
// step, a fetch whose every end is reported once, on the main thread, with the
// origin of the values now in use, and typed reads of those values.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

/// The type a key's value must have; a fetched document that gives a key another type is refused.
enum class RemoteValueType { Bool, String, Number };
using RemoteConfigKeys = std::map<std::string, RemoteValueType, std::less<>>;
/// User or app attributes sent with a fetch, for the service to choose values by.
using RemoteConfigAttributes = std::map<std::string, std::string>;

/// Where the values in use after a fetch came from.
enum RemoteConfigOrigin : int {
  kRemoteConfigDefault = 0,  // nothing fetched and nothing cached: every read answers its default
  kRemoteConfigCached = 1,   // the fetch failed; the values of an earlier fetch
  kRemoteConfigRemote = 2,   // freshly fetched
};

struct RemoteConfigFetchResponse {
  int origin = kRemoteConfigDefault;
};

class RemoteConfigClient {
 public:
  virtual ~RemoteConfigClient() = default;

  /// Starts the service layer with the keys the game reads and their types. `done` runs once, on
  /// the main thread and never inside this call, with an empty text on success, else what failed.
  virtual void initialize_services(RemoteConfigKeys keys,
                                   std::function<void(const std::string& failure)> done) = 0;
  /// Adds a handler that runs, on the main thread, at the end of every fetch from now on.
  virtual void on_fetch_completed(std::function<void(const RemoteConfigFetchResponse&)> handler) = 0;
  /// Fetches the configuration; every fetch ends in exactly one completion, never inside this call.
  virtual void fetch(const RemoteConfigAttributes& user, const RemoteConfigAttributes& app) = 0;

  /// The value of `key` in the values in use, or `fallback` when it is absent or not a bool.
  virtual bool get_bool(std::string_view key, bool fallback) const = 0;
  /// The value of `key` in the values in use, or `fallback` when it is absent or not text.
  virtual std::string get_string(std::string_view key, std::string_view fallback) const = 0;
};

}  // namespace engine

#pragma once
// The remote-configuration client over HTTP: GETs a JSON document from the
// address in the settings ("remote_config_url") within bounded connect and total
// times ("remote_config_connect_timeout_seconds", "remote_config_timeout_seconds"),
// keeps each accepted document in the data directory, and falls back to that
// copy (origin 1), else to the defaults (origin 0), whenever a fetch fails.
// Reading, checking and storing happen on the HTTP worker, never in a frame.
//
// It fetches as web servers and caches expect: the kept copy's ETag and
// Last-Modified go back as If-None-Match and If-Modified-Since, and a 304 answer
// means the kept copy is current (fresh values, origin 2, the copy kept); the
// answer may come gzipped; the User-Agent names the game, its version and platform.
// The validators live beside the copy (`remote-config.validators.json`), removed
// before a new copy is written and written after it, so that they never name a
// copy that is not there.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/RemoteConfigClient.h"

namespace engine {

class HttpClient;
class Log;
class MainThreadQueue;
class Settings;

class HttpRemoteConfig : public RemoteConfigClient {
 public:
  static constexpr const char* kCacheFile = "remote-config.json";
  /// The kept copy's ETag and Last-Modified, beside it in the data directory.
  static constexpr const char* kValidatorsFile = "remote-config.validators.json";

  /// `data_dir` holds the cached document; empty keeps nothing between runs. Every fetch names the
  /// game as `user_agent` (none when empty).
  HttpRemoteConfig(const Settings& settings, HttpClient& http, MainThreadQueue& main_thread, Log& log,
                   std::filesystem::path data_dir, std::string user_agent = {});

  /// What a server said identifies the kept copy; empty when it said nothing.
  struct Validators {
    std::string etag;
    std::string last_modified;
    bool empty() const { return etag.empty() && last_modified.empty(); }
  };
  /// The validators kept with the copy, when the copy itself is there and readable.
  const Validators& validators() const { return validators_; }
  ~HttpRemoteConfig() override;

  void initialize_services(RemoteConfigKeys keys,
                           std::function<void(const std::string& failure)> done) override;
  void on_fetch_completed(std::function<void(const RemoteConfigFetchResponse&)> handler) override;
  void fetch(const RemoteConfigAttributes& user, const RemoteConfigAttributes& app) override;
  bool get_bool(std::string_view key, bool fallback) const override;
  std::string get_string(std::string_view key, std::string_view fallback) const override;

  /// The address of a fetch: the setting, with the attributes as query parameters.
  static std::string fetch_address(const std::string& base, const RemoteConfigAttributes& user,
                                   const RemoteConfigAttributes& app);

 private:
  struct Outcome;
  void complete(const Outcome& outcome);

  const Settings& settings_;
  HttpClient& http_;
  MainThreadQueue& main_thread_;
  Log& log_;
  std::filesystem::path cache_file_;
  std::string user_agent_;
  Validators validators_;
  RemoteConfigKeys keys_;
  nlohmann::json values_ = nlohmann::json::object();
  std::vector<std::function<void(const RemoteConfigFetchResponse&)>> handlers_;
  // Work posted to the main thread holds a weak copy and does nothing once this client is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine

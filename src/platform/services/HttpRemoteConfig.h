#pragma once
// The remote-configuration client over HTTP: GETs a JSON document from the
// address in the settings ("remote_config_url") within bounded connect and total
// times ("remote_config_connect_timeout_seconds", "remote_config_timeout_seconds"),
// keeps each accepted document in the data directory, and falls back to that
// copy (origin 1), else to the defaults (origin 0), whenever a fetch fails.
// Reading, checking and storing happen on the HTTP worker, never in a frame.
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

  /// `data_dir` holds the cached document; empty keeps nothing between runs.
  HttpRemoteConfig(const Settings& settings, HttpClient& http, MainThreadQueue& main_thread, Log& log,
                   std::filesystem::path data_dir);
  ~HttpRemoteConfig() override;

  void initialize_services(RemoteConfigKeys keys, std::function<void(const std::string& failure)> done) override;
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
  RemoteConfigKeys keys_;
  nlohmann::json values_ = nlohmann::json::object();
  std::vector<std::function<void(const RemoteConfigFetchResponse&)>> handlers_;
  // Work posted to the main thread holds a weak copy and does nothing once this client is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine

#pragma once
// What the game asks of the device: quit, open a web address, internet
// reachability, vibrate once, HTTP GET.
#include <optional>
#include <string>
#include <vector>

#include "platform/services/HttpClient.h"

namespace engine {

class Log;
class MainThreadQueue;

class AppServices {
 public:
  AppServices(Log& log, MainThreadQueue& main_thread);

  void quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }

  /// Opens a web address in the user's browser: the opener program is started
  /// directly with the address as its one argument, never through a shell.
  /// Returns false (and logs why) when the address is not http(s) or the opener cannot start.
  bool open_url(const std::string& url);
  /// The opener command (default {"xdg-open"}); the address is appended as the last argument.
  /// An empty command only records the address (tests, headless runs).
  void set_url_opener(std::vector<std::string> command) { opener_ = std::move(command); }
  const std::vector<std::string>& opened_urls() const { return opened_urls_; }

  /// Whether the machine has a network interface that is up, not loopback and has an address;
  /// an override answers instead when set.
  bool internet_reachable() const;
  void override_reachability(std::optional<bool> reachable) { reachability_override_ = reachable; }

  /// Vibrates once; a desktop has nothing to vibrate, so this is counted (and the
  /// desktop front end shakes the camera).
  void vibrate() { ++vibrations_; }
  int vibrations() const { return vibrations_; }

  HttpClient& http() { return http_; }

 private:
  Log& log_;
  bool quit_requested_ = false;
  std::vector<std::string> opener_{"xdg-open"};
  std::vector<std::string> opened_urls_;
  std::optional<bool> reachability_override_;
  int vibrations_ = 0;
  HttpClient http_;
};

}  // namespace engine

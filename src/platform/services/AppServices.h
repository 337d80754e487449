#pragma once
// What the game asks of the device: quit, open a web address, internet
// reachability (and, in tests and scripts, the device taken off the network),
// vibrate once, HTTP GET.
#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/HttpClient.h"

struct sockaddr;

namespace engine {

class Log;
class MainThreadQueue;

class AppServices {
 public:
  AppServices(Log& log, MainThreadQueue& main_thread);

  /// Asks the front end to stop after this frame.
  void quit() { quit_requested_ = true; }
  /// Whether quit() was called.
  bool quit_requested() const { return quit_requested_; }

  /// Opens a web address in the user's browser: the opener program is started
  /// directly with the address as its last argument, never through a shell, so
  /// nothing in the address is ever interpreted. Returns false (and logs why)
  /// when the address is not absolute http(s), holds spaces or control
  /// characters, or the opener cannot start.
  bool open_url(const std::string& url);
  /// Whether open_url would take the address; false with `why` naming what is wrong with it.
  static bool openable(std::string_view url, std::string& why);
  /// The opener command (default {"xdg-open"}); the address is appended as the last argument.
  /// An empty command only records the address (tests, headless runs). In the browser build any
  /// other command opens the address in a new tab of the browser.
  void set_url_opener(std::vector<std::string> command) { opener_ = std::move(command); }
  /// Every address accepted by open_url, in order, so tests and scripts can see what the game opened.
  const std::vector<std::string>& opened_urls() const { return opened_urls_; }

  /// Whether the machine has a network interface that is up and running, not
  /// loopback and has an IPv4 or IPv6 address (in a browser: whether the browser
  /// says it is online); an override answers instead when set.
  bool internet_reachable() const;
  /// Fixes the answer of internet_reachable (tests, scripted runs); nullopt asks the machine again.
  /// False also takes the device off as flight mode does: every exchange of the game (this client's,
  /// the delivery's) then fails at once as a failed connection, without reaching its server.
  void override_reachability(std::optional<bool> reachable) {
    reachability_override_ = reachable;
    connections_off_ = reachable == false;
  }
  /// Set while the device is off (override_reachability(false)); read by every exchange when it starts.
  /// Without an override the machine's own interfaces decide, and a connection that cannot be made
  /// fails by itself.
  const std::atomic<bool>& connections_off() const { return connections_off_; }
  /// Whether one interface entry, with its flags and address, counts as a way out
  /// to the internet; link-local addresses do not, since every interface has one.
  static bool interface_reaches_out(unsigned flags, const sockaddr* address);

  /// Vibrates once; a desktop has nothing to vibrate, so this is counted (and the
  /// desktop front end shakes the camera).
  void vibrate() { ++vibrations_; }
  /// How often vibrate() was called.
  int vibrations() const { return vibrations_; }

  /// The HTTP client whose completions arrive through the main-thread queue.
  HttpClient& http() { return http_; }

 private:
  bool start_opener(const std::string& url);

  Log& log_;
  bool quit_requested_ = false;
  std::vector<std::string> opener_{"xdg-open"};
  std::vector<std::string> opened_urls_;
  std::optional<bool> reachability_override_;
  std::atomic<bool> connections_off_{false};  // before the client, which keeps its address
  int vibrations_ = 0;
  HttpClient http_;
};

}  // namespace engine

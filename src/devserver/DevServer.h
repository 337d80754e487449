#pragma once
// The development server: the game's remote configuration, its internet check
// and the collector of its reports, on 127.0.0.1, with faults to order (slow,
// failing, garbage, dropped connections) so that every case can be tried.
#include <memory>
#include <string>
#include <thread>

#include "devserver/Collector.h"
#include "devserver/DevServerOptions.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace devserver {

class DevServer {
 public:
  explicit DevServer(DevServerOptions options);
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  /// Binds 127.0.0.1 at the configured port and serves on a thread of its own; false with `error`.
  bool start(std::string& error);
  /// The port bound by start().
  int port() const { return port_; }
  /// "http://127.0.0.1:PORT".
  std::string address() const;
  /// Stops serving and waits for the thread.
  void stop();

 private:
  /// Applies the faults of the route; true when the answer is already decided.
  bool fault(const std::string& route, httplib::Response& res) const;
  void serve_config(httplib::Response& res) const;

  DevServerOptions options_;
  Collector collector_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace devserver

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
class ContentReader;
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

  /// Binds the configured host and port and serves on a thread of its own; false with `error`.
  bool start(std::string& error);
  /// The port bound by start().
  int port() const { return port_; }
  /// "http://HOST:PORT" ("http://127.0.0.1:8765").
  std::string address() const;
  /// Stops serving and waits for the thread.
  void stop();

 private:
  /// Applies the faults of the route; true when the answer is already decided.
  bool fault(const std::string& route, httplib::Response& res) const;
  void serve_config(httplib::Response& res) const;
  /// The body of a request, read within the size and time limits; false with the refusal in `res`.
  bool read_body(const httplib::Request& req, const httplib::ContentReader& content, httplib::Response& res,
                 std::string& body) const;
  /// The request declares a body longer than the limit (or a length that is no number).
  bool declared_too_large(const httplib::Request& req) const;
  void refuse_too_large(httplib::Response& res) const;

  DevServerOptions options_;
  Collector collector_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace devserver

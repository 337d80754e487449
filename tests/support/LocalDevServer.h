#pragma once
// The development server run inside a test, on a free loopback port.
#include <csignal>
#include <stdexcept>
#include <string>

#include "devserver/DevServer.h"

namespace engine {

class LocalDevServer {
 public:
  explicit LocalDevServer(devserver::DevServerOptions options) : server_(with_free_port(std::move(options))) {
    // The server may write to a connection the client has already dropped.
    std::signal(SIGPIPE, SIG_IGN);
    std::string error;
    if (!server_.start(error)) throw std::runtime_error("development server: " + error);
  }
  std::string url(const std::string& path) const { return server_.address() + path; }
  int port() const { return server_.port(); }

 private:
  static devserver::DevServerOptions with_free_port(devserver::DevServerOptions options) {
    options.port = 0;
    return options;
  }
  devserver::DevServer server_;
};

}  // namespace engine

#include "devserver/DevServer.h"

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>
#include <iostream>

#include "platform/io/RegularFile.h"
#include "platform/state/DurableFile.h"

namespace devserver {

namespace {

constexpr const char* kGarbage = "<html><body>502 Bad Gateway</body></html";
// The remote-configuration client refuses larger documents; the server serves them, so that
// the refusal can be tried.
constexpr std::size_t kMaxConfigBytes = 16 << 20;

}  // namespace

DevServer::DevServer(DevServerOptions options)
    : options_(std::move(options)),
      collector_(options_.collect),
      server_(std::make_unique<httplib::Server>()) {}

DevServer::~DevServer() {
  stop();
}

std::string DevServer::address() const {
  return "http://" + options_.host + ":" + std::to_string(port_);
}

bool DevServer::fault(const std::string& route, httplib::Response& res) const {
  if (!options_.only.empty() && options_.only != route) return false;
  if (options_.slow_seconds > 0)
    std::this_thread::sleep_for(std::chrono::duration<double>(options_.slow_seconds));
  if (options_.drop) {
    // The headers promise a body that never comes: the client sees the connection close mid-answer.
    res.set_content_provider(1024, "application/json",
                             [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
    return true;
  }
  if (options_.fail_status != 0) {
    res.status = options_.fail_status;
    res.set_content("failing on purpose (--fail)\n", "text/plain");
    return true;
  }
  return false;
}

void DevServer::serve_config(httplib::Response& res) const {
  const engine::FileText read = engine::read_regular_file(options_.config, kMaxConfigBytes);
  if (!read.ok()) {
    res.status = 404;
    res.set_content("no remote-configuration document at " + options_.config.string() + "\n", "text/plain");
    return;
  }
  res.set_content(options_.garbage ? kGarbage : read.bytes, "application/json");
}

bool DevServer::start(std::string& error) {
  if (!collector_.open(error)) return false;
  const bool garbage = options_.garbage;
  server_->Get("/config", [this](const httplib::Request&, httplib::Response& res) {
    if (!fault("config", res)) serve_config(res);
  });
  server_->Get("/check", [this, garbage](const httplib::Request&, httplib::Response& res) {
    if (!fault("check", res)) res.set_content(garbage ? kGarbage : "ok\n", "text/plain");
  });
  server_->Post(R"(/collect/([^/]+))", [this, garbage](const httplib::Request& req, httplib::Response& res) {
    if (fault("collect", res)) return;
    const Collector::Answer answer = collector_.accept(req.matches[1].str(), req.body);
    res.status = answer.status;
    res.set_content(garbage && answer.status == 200 ? kGarbage : answer.body, "application/json");
  });
  if (!options_.web.empty()) {
    // The browser compiles the game while it downloads it only when it is served as WebAssembly.
    server_->set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
    server_->set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
    server_->set_file_extension_and_mimetype_mapping("js", "text/javascript");
    server_->set_file_extension_and_mimetype_mapping("html", "text/html");
    if (!server_->set_mount_point("/", options_.web.string())) {
      error = "cannot serve " + options_.web.string() + ": not a folder";
      return false;
    }
  }
  if (options_.log_requests) {
    // Paths only: a query may carry what the game sends about its player.
    server_->set_logger([](const httplib::Request& req, const httplib::Response& res) {
      std::cout << req.method << ' ' << req.path << ' ' << res.status << std::endl;
    });
  }
  // The library's default shares the port with any other server bound to it (SO_REUSEPORT), so that
  // a second development server would seem to start and then answer every other request.
  server_->set_socket_options([](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // An answer's header and body go in separate writes: without this, a kept connection waits for the
  // client's delayed acknowledgement (40 ms) between them at every exchange.
  server_->set_tcp_nodelay(true);
  const std::string& host = options_.host;
  port_ = options_.port == 0 ? server_->bind_to_any_port(host)
                             : (server_->bind_to_port(host, options_.port) ? options_.port : -1);
  if (port_ <= 0) {
    error = "cannot listen on " + host + ":" + std::to_string(options_.port);
    return false;
  }
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() does nothing until the accept loop runs, so wait for it.
  for (int i = 0; i < 5000 && !server_->is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void DevServer::stop() {
  if (!thread_.joinable()) return;
  server_->stop();
  thread_.join();
}

}  // namespace devserver

#include "devserver/DevServer.h"

#include <httplib.h>

#include <sys/socket.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <iostream>

#include "devserver/StaticFiles.h"
#include "devserver/WorkerPool.h"
#include "platform/io/RegularFile.h"
#include "platform/state/DurableFile.h"

namespace devserver {

namespace {

constexpr const char* kGarbage = "<html><body>502 Bad Gateway</body></html";
// The remote-configuration client refuses larger documents; the server serves them, so that
// the refusal can be tried.
constexpr std::size_t kMaxConfigBytes = 16 << 20;
// Connections the system holds for the server before it accepts them.
constexpr int kConnectionQueue = 1024;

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

bool DevServer::declared_too_large(const httplib::Request& req) const {
  if (!req.has_header("Content-Length")) return false;
  const std::string declared = req.get_header_value("Content-Length");
  std::size_t length = 0;
  const auto [end, ec] = std::from_chars(declared.data(), declared.data() + declared.size(), length);
  // A length that is not a number, or too large to be one, is refused as too large too.
  return ec != std::errc() || end != declared.data() + declared.size() || length > options_.max_body_bytes;
}

void DevServer::refuse_too_large(httplib::Response& res) const {
  res.status = 413;
  res.set_header("Connection", "close");
  res.set_content("a request body may have at most " + std::to_string(options_.max_body_bytes) + " bytes\n",
                  "text/plain");
}

bool DevServer::read_body(const httplib::Request& req, const httplib::ContentReader& content,
                          httplib::Response& res, std::string& body) const {
  if (declared_too_large(req)) {
    refuse_too_large(res);
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options_.body_seconds);
  bool too_large = false;
  bool too_slow = false;
  const bool whole = content([&](const char* data, std::size_t size) {
    if (std::chrono::steady_clock::now() > deadline) {
      too_slow = true;
      return false;
    }
    // Past the limit the rest is still read, and dropped, so that the client is not cut off before it
    // can read the answer; the deadline ends a body that never stops.
    if (too_large || body.size() + size > options_.max_body_bytes) {
      too_large = true;
      return true;
    }
    body.append(data, size);
    return true;
  });
  if (too_large || (!whole && res.status == 413)) {
    refuse_too_large(res);
    return false;
  }
  if (too_slow) {
    res.status = 408;
    res.set_header("Connection", "close");
    res.set_content("the request body took over " + std::to_string(options_.body_seconds) + " s to arrive\n",
                    "text/plain");
    return false;
  }
  if (!whole) {
    // A body the library could not read: cut short, badly chunked, or an encoding it cannot inflate.
    if (res.status != 415) res.status = 400;
    res.set_header("Connection", "close");
    res.set_content("the request body could not be read\n", "text/plain");
    return false;
  }
  return true;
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
  // The body is read here, not by the library, so that its size (inflated, for a gzip body) and the
  // time it takes are bounded while it arrives.
  server_->Post(R"(/collect/([^/]+))", [this, garbage](const httplib::Request& req, httplib::Response& res,
                                                       const httplib::ContentReader& content) {
    std::string body;
    if (!read_body(req, content, res, body)) return;
    if (fault("collect", res)) return;
    const Collector::Answer answer = collector_.accept(req.matches[1].str(), body);
    res.status = answer.status;
    res.set_content(garbage && answer.status == 200 ? kGarbage : answer.body, "application/json");
  });
  if (!options_.web.empty()) {
    if (!std::filesystem::is_directory(options_.web)) {
      error = "cannot serve " + options_.web.string() + ": not a folder";
      return false;
    }
    server_->Get(R"(/[^/]*)",
                 [files = StaticFiles(options_.web)](const httplib::Request& req, httplib::Response& res) {
                   if (!files.serve(req, res)) {
                     res.status = 404;
                     res.set_content("no such file\n", "text/plain");
                   }
                 });
  }
  if (options_.log_requests) {
    // Paths only: a query may carry what the game sends about its player.
    server_->set_logger([](const httplib::Request& req, const httplib::Response& res) {
      std::cout << req.method << ' ' << req.path << ' ' << res.status << std::endl;
    });
  }
  // Idle, silent and slow clients let go of their worker, and there are enough workers that a crowd of
  // idle connections leaves room for the next real request.
  server_->set_payload_max_length(options_.max_body_bytes);
  server_->set_read_timeout(options_.read_seconds, 0);
  server_->set_write_timeout(options_.read_seconds, 0);
  server_->set_keep_alive_timeout(options_.idle_seconds);
  server_->set_keep_alive_max_count(options_.requests_per_connection);
  const auto workers = static_cast<std::size_t>(std::max(1, options_.workers));
  server_->new_task_queue = [workers] { return new WorkerPool(workers); };
  // A client that asks before sending a body it declares too large is told at once.
  server_->set_expect_100_continue_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (!declared_too_large(req)) return 100;
    refuse_too_large(res);
    return 413;
  });
  // The library's default shares the port with any other server bound to it (SO_REUSEPORT), so that
  // a second development server would seem to start and then answer every other request.
  int listening = -1;
  server_->set_socket_options([&listening](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listening = sock;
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
  // The library listens with a queue of 5 connections: a burst of clients beyond that has its
  // connections dropped and waits a second or more to try again. Listening again sets a longer queue.
  if (listening >= 0) ::listen(listening, kConnectionQueue);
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

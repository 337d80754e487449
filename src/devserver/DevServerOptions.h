#pragma once
// Command-line options of the development server.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace devserver {

struct DevServerOptions {
  /// Port on 127.0.0.1; 0 lets the system choose a free one.
  int port = 8765;
  /// The remote-configuration document served at GET /config, read afresh for every request.
  std::filesystem::path config = "config/remote-config.json";
  /// Where POST /collect/NAME appends every record of outbox NAME it has not seen before (NAME.jsonl).
  std::filesystem::path collect = "collected";
  /// The browser build's files (build/web/dist), served at / beside the routes, so that the page and the
  /// services it calls share one origin; empty serves no page.
  std::filesystem::path web;
  /// The address to listen on: loopback unless a person asks for more (a phone on the same network).
  std::string host = "127.0.0.1";
  /// Faults, applied to every route or only to `only` ("config", "check" or "collect").
  double slow_seconds = 0;
  int fail_status = 0;
  bool garbage = false;
  bool drop = false;
  std::string only;
  /// Print a line for every answer ("GET /config 200"), so that a person or a test sees what the game asked.
  bool log_requests = false;
  /// Limits that keep a broken or hostile client from taking the server. A request body past
  /// `max_body_bytes` (a gzip body once inflated) gets 413: when its length is declared, before a byte
  /// of it is read.
  std::size_t max_body_bytes = std::size_t{8} << 20;
  /// Seconds a connection may stay open waiting for its next request, and a single read or write may
  /// wait for the other side.
  int idle_seconds = 2;
  int read_seconds = 5;
  /// Seconds a request body may take to arrive in full: a client that drips it gets 408.
  int body_seconds = 30;
  /// Connections served at once, and requests on one connection before it is closed.
  int workers = 256;
  int requests_per_connection = 100;
  bool help = false;

  /// Parses the arguments after the program name; false with `error` set on a bad command line.
  bool parse(const std::vector<std::string>& args, std::string& error);
  static std::string usage();
};

}  // namespace devserver

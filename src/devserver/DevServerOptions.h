#pragma once
// Command-line options of the development server.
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
  /// Faults, applied to every route or only to `only` ("config", "check" or "collect").
  double slow_seconds = 0;
  int fail_status = 0;
  bool garbage = false;
  bool drop = false;
  std::string only;
  bool help = false;

  /// Parses the arguments after the program name; false with `error` set on a bad command line.
  bool parse(const std::vector<std::string>& args, std::string& error);
  static std::string usage();
};

}  // namespace devserver

#pragma once
// The page's files as a phone should get them: a request names a file under
// the served folder by its path alone (nothing outside it, no hidden names);
// a browser that accepts Brotli or gzip gets the copy the build compressed
// beside the file (NAME.br, NAME.gz) with its Content-Encoding, and the
// original otherwise. A name that carries its content's hash
// ("barbershop.3f2a9c01de.wasm") never changes, so it may be kept for a year;
// everything else (the page, its service worker, its manifest) is asked for
// again on every visit, answered with 304 when the browser's copy is current.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace devserver {

class StaticFiles {
 public:
  /// Serves the files under `root`.
  explicit StaticFiles(std::filesystem::path root) : root_(std::move(root)) {}

  /// The file a request path names ("/" is index.html), or nothing for a path that leaves the folder, names
  /// a hidden or compressed copy, or is not plain text.
  static std::optional<std::string> file_name(std::string_view request_path);
  /// Whether a file name carries a content hash (a run of at least 8 hexadecimal digits between dots).
  static bool versioned(std::string_view name);
  /// The Cache-Control answer for a file of that name.
  static const char* cache_control(std::string_view name);
  /// The encoding to send for an Accept-Encoding header when both copies exist: "br", "gzip" or "".
  static std::string pick_encoding(std::string_view accept_encoding, bool has_br, bool has_gzip);

  /// Answers a GET for a file; false (and `res` untouched) when there is no such file.
  bool serve(const httplib::Request& req, httplib::Response& res) const;

 private:
  std::filesystem::path root_;
};

}  // namespace devserver

#include "devserver/StaticFiles.h"

#include <httplib.h>

#include <cctype>
#include <memory>

#include "platform/io/RegularFile.h"

namespace devserver {

namespace {

// No file of the page comes near this.
constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

const char* content_type(std::string_view name) {
  const auto ends = [&](std::string_view ext) { return name.ends_with(ext); };
  if (ends(".html")) return "text/html; charset=utf-8";
  if (ends(".js")) return "text/javascript; charset=utf-8";
  // The browser compiles the game while it downloads it only when it is served as WebAssembly.
  if (ends(".wasm")) return "application/wasm";
  if (ends(".webmanifest")) return "application/manifest+json";
  if (ends(".json")) return "application/json";
  if (ends(".png")) return "image/png";
  return "application/octet-stream";
}

// Whether an Accept-Encoding list takes `coding` (a q of 0 refuses it).
bool accepts(std::string_view header, std::string_view coding) {
  std::size_t at = 0;
  while (at <= header.size()) {
    std::size_t end = header.find(',', at);
    if (end == std::string_view::npos) end = header.size();
    std::string_view item = header.substr(at, end - at);
    at = end + 1;
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    const std::size_t semi = item.find(';');
    std::string_view token = item.substr(0, semi);
    while (!token.empty() && token.back() == ' ') token.remove_suffix(1);
    if (token != coding && token != "*") continue;
    if (semi == std::string_view::npos) return true;
    const std::string_view params = item.substr(semi + 1);
    const std::size_t q = params.find("q=");
    if (q == std::string_view::npos) return true;
    const std::string_view value = params.substr(q + 2);
    // "q=0", "q=0.0", "q=0.000" refuse; anything else takes it.
    bool zero = !value.empty() && value.front() == '0';
    for (std::size_t i = 1; zero && i < value.size() && value[i] != ' ' && value[i] != ';'; ++i)
      zero = value[i] == '.' || value[i] == '0';
    return !zero;
  }
  return false;
}

}  // namespace

std::optional<std::string> StaticFiles::file_name(std::string_view request_path) {
  if (request_path.empty() || request_path.front() != '/') return std::nullopt;
  std::string_view name = request_path.substr(1);
  if (name.empty()) return std::string("index.html");
  // One level of plain names: the page's folder has no subfolders, so nothing can climb out of it.
  if (name.size() > 200 || name.front() == '.') return std::nullopt;
  for (const char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_'))
      return std::nullopt;
  if (name.ends_with(".gz") || name.ends_with(".br")) return std::nullopt;
  return std::string(name);
}

bool StaticFiles::versioned(std::string_view name) {
  std::size_t run = 0;
  bool after_dot = false;
  for (const char c : name) {
    if (c == '.') {
      if (after_dot && run >= 8) return true;
      after_dot = true;
      run = 0;
    } else if (after_dot && std::isxdigit(static_cast<unsigned char>(c))) {
      ++run;
    } else {
      after_dot = false;
      run = 0;
    }
  }
  return false;
}

const char* StaticFiles::cache_control(std::string_view name) {
  return versioned(name) ? "public, max-age=31536000, immutable" : "no-cache";
}

std::string StaticFiles::pick_encoding(std::string_view accept_encoding, bool has_br, bool has_gzip) {
  if (has_br && accepts(accept_encoding, "br")) return "br";
  if (has_gzip && accepts(accept_encoding, "gzip")) return "gzip";
  return "";
}

bool StaticFiles::serve(const httplib::Request& req, httplib::Response& res) const {
  const std::optional<std::string> name = file_name(req.path);
  if (!name) return false;
  const std::filesystem::path file = root_ / *name;
  if (!engine::regular_file_problem(file).empty()) return false;
  const std::string encoding = pick_encoding(req.get_header_value("Accept-Encoding"),
                                             engine::regular_file_problem(file.string() + ".br").empty(),
                                             engine::regular_file_problem(file.string() + ".gz").empty());
  const std::filesystem::path sent =
      encoding.empty() ? file : std::filesystem::path(file.string() + (encoding == "br" ? ".br" : ".gz"));
  const engine::FileText read = engine::read_regular_file(sent, kMaxFileBytes);
  if (!read.ok()) return false;
  // The copy's own stamp, so each encoding has its own tag.
  const std::string tag = "\"" + std::to_string(read.stamp.size) + "-" +
                          std::to_string(read.stamp.modified_ns) + (encoding.empty() ? "" : "-" + encoding) +
                          "\"";
  res.set_header("Cache-Control", cache_control(*name));
  res.set_header("Vary", "Accept-Encoding");
  res.set_header("ETag", tag);
  if (req.get_header_value("If-None-Match") == tag) {
    res.status = 304;
    return true;
  }
  if (!encoding.empty()) res.set_header("Content-Encoding", encoding);
  // A body of known length goes out as it is: the library compresses only the answers it sets itself, and
  // a copy compressed already must not be compressed again.
  auto body = std::make_shared<std::string>(read.bytes);
  res.set_content_provider(body->size(), content_type(*name),
                           [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                             return sink.write(body->data() + offset, length);
                           });
  return true;
}

}  // namespace devserver

/*
 * Carries out one HTTP exchange with libcurl and blocks the calling thread until it ends. Each run
 * resets the handle, sets the options from the request, performs the exchange and turns the result
 * into either a response or an error text. Meanwhile libcurl calls back to store the body, collect
 * the header fields and ask whether to stop. http_transfer uses a handle for one exchange; an
 * HttpTransfer that is kept can reuse its connection.
 */
#include "platform/services/HttpTransfer.h"

#include <curl/curl.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>

namespace engine {

namespace {

constexpr long kMaxRedirects = 5;
// Loopback never goes through a proxy, whatever the environment names as one.
constexpr const char* kLoopback = "localhost,127.0.0.0/8,::1";

// The global setup must come before the first handle; call_once makes threads that arrive together
// wait until it is done.
void init_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The body never grows past limit, which keeps the subtraction in write_body from wrapping round.
struct BodySink {
  std::string body;
  std::size_t limit;
  bool too_large = false;
};

std::size_t write_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& sink = *static_cast<BodySink*>(user);
  const std::size_t bytes = size * count;
  // Comparing with the room left avoids an overflowing sum. With a limit of 10 and 8 bytes held,
  // an offer of 5 keeps 2 and stops the transfer.
  if (bytes > sink.limit - sink.body.size()) {
    sink.body.append(data, sink.limit - sink.body.size());
    sink.too_large = true;
    return 0;  // fewer bytes than offered: the transfer stops
  }
  sink.body.append(data, bytes);
  return bytes;
}

std::size_t take_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto& headers = *static_cast<std::vector<std::pair<std::string, std::string>>*>(user);
  const std::string_view line(data, size * count);
  // A new status line (after a redirect or an interim answer) starts a new set of fields.
  if (line.starts_with("HTTP/")) headers.clear();
  const std::size_t colon = line.find(':');
  // The blank line that ends the fields has no colon, and fields past the hundredth are dropped.
  // The full count is returned even so, since libcurl takes any other for a failure.
  if (colon == std::string_view::npos || headers.size() >= 100) return size * count;
  std::string name(line.substr(0, colon));
  // Field names ignore case in HTTP, so they are stored in one form: "ETag" becomes "etag".
  for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  std::string_view value = line.substr(colon + 1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
    value.remove_suffix(1);
  headers.emplace_back(std::move(name), std::string(value));
  return size * count;
}

// A non-zero return makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK.
int check_abort(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

// The stream drops trailing zeros: 5.0 gives "5", where std::to_string would give "5.000000".
std::string seconds_text(double seconds) {
  std::ostringstream out;
  out << seconds;
  return out.str();
}

long milliseconds(double seconds) {
  return std::max(1L, static_cast<long>(seconds * 1000));
}

}  // namespace

std::string proxy_bypass_list() {
  const char* env = std::getenv("no_proxy");
  if (!env || !*env) env = std::getenv("NO_PROXY");
  if (env && std::strcmp(env, "*") == 0) return "*";
  if (!env || !*env) return kLoopback;
  return std::string(env) + "," + kLoopback;
}

// Returns an empty string on failure, which run takes as a reason to send the body uncompressed.
std::string gzip_bytes(std::string_view body) {
  z_stream stream{};
  // 15 bits of window, plus 16: a gzip wrapper rather than zlib's own.
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return {};
  // deflateBound gives the worst-case size, so one deflate call with Z_FINISH can complete the
  // stream.
  std::string out(deflateBound(&stream, static_cast<uLong>(body.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
  stream.avail_in = static_cast<uInt>(body.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return result == Z_STREAM_END ? out : std::string{};
}

HttpTransfer::HttpTransfer() {
  init_curl_once();
  // This may give null; run then answers with an error.
  curl_ = curl_easy_init();
}

HttpTransfer::~HttpTransfer() {
  if (curl_) curl_easy_cleanup(curl_);
}

HttpResponse http_transfer(const HttpRequest& request, const std::atomic<bool>& abort) {
  HttpTransfer transfer;
  return transfer.run(request, abort);
}

HttpResponse HttpTransfer::run(const HttpRequest& request, const std::atomic<bool>& abort) {
  if (request.refused_by_device()) return device_off_response();
  HttpResponse response;
  CURL* curl = curl_;
  if (!curl) {
    response.error = true;
    response.error_text = "could not start a transfer";
    return response;
  }
  BodySink sink{{}, request.max_body_bytes};
  char error_buffer[CURL_ERROR_SIZE] = {};
  const std::string no_proxy = request.no_proxy.empty() ? proxy_bypass_list() : request.no_proxy;
  curl_slist* headers = nullptr;
  // A handle keeps its connection for the next exchange, and nothing else of the last one.
  curl_easy_reset(curl);

  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  // Declared out here because libcurl does not copy the POST body: the bytes must live until the
  // transfer has ended.
  std::string compressed;
  if (request.post) {
    if (request.gzip) compressed = gzip_bytes(request.body);
    const std::string& body = compressed.empty() ? request.body : compressed;
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    response.sent_bytes = body.size();
    if (!compressed.empty()) headers = curl_slist_append(headers, "Content-Encoding: gzip");
    if (!request.content_type.empty()) {
      const std::string header = "Content-Type: " + request.content_type;
      headers = curl_slist_append(headers, header.c_str());
    }
    headers = curl_slist_append(headers, "Expect:");  // no wait for a "100 Continue" that may never come
  } else {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  }
  for (const auto& [name, value] : request.headers) {
    const std::string header = name + ": " + value;
    headers = curl_slist_append(headers, header.c_str());
  }
  if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // libcurl unpacks the answer itself, so write_body counts unpacked bytes against the limit.
  if (request.accept_gzip) curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "gzip");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals would hit whichever thread runs
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // A redirected POST would be resent as a GET or resent whole; neither is what was asked.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.post ? 0L : 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, milliseconds(request.timeout_seconds));
  if (request.connect_timeout_seconds > 0)
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(request.connect_timeout_seconds));
  curl_easy_setopt(curl, CURLOPT_NOPROXY, no_proxy.c_str());
  // An announced length past the cap ends the exchange before the body; a caller that keeps the status
  // reads up to the cap instead.
  if (!request.keep_status_past_cap)
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.max_body_bytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, take_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response.headers);
  // Without this libcurl would not call the progress function, and abort would go unnoticed.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, check_abort);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &abort);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_buffer);

  const CURLcode result = curl_easy_perform(curl);
  // write_body stopping at the limit looks like a write error to libcurl; for a caller that keeps
  // the status it counts as an answer with a shortened body.
  const bool cut = result == CURLE_WRITE_ERROR && sink.too_large && request.keep_status_past_cap;
  if (result == CURLE_OK || cut) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.code);
    response.body = std::move(sink.body);
    response.body_cut = cut;
  } else {
    response.error = true;
    // A connect time still at zero means that the time ran out before a connection stood. With a
    // connect limit set, that is reported apart and timed_out stays false.
    curl_off_t connected_after = 0;
    curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connected_after);
    if (result == CURLE_OPERATION_TIMEDOUT && connected_after == 0 && request.connect_timeout_seconds > 0) {
      response.error_text = "no connection within " + seconds_text(request.connect_timeout_seconds) + " s";
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
      response.timed_out = true;
      response.error_text = "no answer within " + seconds_text(request.timeout_seconds) + " s";
    } else if (result == CURLE_FILESIZE_EXCEEDED || sink.too_large) {
      // Reached when the announced length is past the limit, or when write_body stopped an answer
      // that proved too long.
      response.error_text = "answer larger than " + std::to_string(request.max_body_bytes) + " bytes";
    } else if (result == CURLE_ABORTED_BY_CALLBACK) {
      response.error_text = "stopped";
    } else {
      // libcurl does not fill the buffer for every failure, hence the general text as a second
      // choice.
      response.error_text = error_buffer[0] ? error_buffer : curl_easy_strerror(result);
    }
  }
  // libcurl uses the list without copying it, so it is freed only after the transfer.
  curl_slist_free_all(headers);
  return response;
}

}  // namespace engine

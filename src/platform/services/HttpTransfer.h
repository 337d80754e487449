#pragma once
// HTTP exchanges through libcurl, each run to its end on the calling thread. The
// HTTP client runs these on its worker; the outbox delivery runs its own, one
// transfer per outbox, so that its connection stays open between batches.
#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

typedef void CURL;

namespace engine {

/// How an exchange ended: either no answer (`error`) or an answer with any status code.
struct HttpResponse {
  bool error = false;      // no answer at all (no connection, timeout, bad address, too large)
  std::string error_text;  // what went wrong when `error`
  bool timed_out = false;  // the connection was made, but the answer did not come in time
  long code = 0;           // HTTP status code when an answer came; 404 and 500 are answers
  std::string body;
  // The body went past the cap and holds only its first bytes (see keep_status_past_cap).
  bool body_cut = false;
  /// Bytes of the request's body as they went (compressed or not).
  std::size_t sent_bytes = 0;
  /// The answer's header fields, names in lower case, in the order they came (of the last answer
  /// when redirected).
  std::vector<std::pair<std::string, std::string>> headers;
  /// The value of the first header named `name` (lower case), empty when there is none.
  std::string header(std::string_view name) const {
    for (const auto& [key, value] : headers)
      if (key == name) return value;
    return {};
  }
};

struct HttpRequest {
  std::string url;
  /// POST when true (with `body` and `content_type`), else GET.
  bool post = false;
  std::string body;
  std::string content_type;
  /// More request headers, name and value (a browser keeps some for itself, such as User-Agent).
  std::vector<std::pair<std::string, std::string>> headers;
  /// Asks for a gzip answer and hands back the body decoded.
  bool accept_gzip = false;
  /// The body may go compressed with gzip (said in "Content-Encoding"); the browser sends it as it is.
  bool gzip = false;
  /// Seconds for the whole exchange, and for the connection alone (0: the whole exchange's bound).
  double timeout_seconds = 10;
  double connect_timeout_seconds = 0;
  /// Bytes of answer above which the exchange ends as an error.
  std::size_t max_body_bytes = std::size_t{1} << 20;
  /// A body past `max_body_bytes` ends the read but keeps the status: the exchange is an answer, its
  /// body cut at the cap (`body_cut`). For a caller that needs only the status.
  bool keep_status_past_cap = false;
  /// Hosts that bypass a proxy; `proxy_bypass_list()` when empty. Read from the environment
  /// on the thread that builds the request, since the environment is not safe to read while
  /// another thread may change it.
  std::string no_proxy;
  /// The device's switch of every connection (`AppServices::connections_off`): while it is set, the
  /// exchange fails at once as a failed connection and nothing reaches the server.
  const std::atomic<bool>* device_off = nullptr;
  /// Whether the device is off now, so that the exchange must not start.
  bool refused_by_device() const { return device_off && device_off->load(); }
};

/// The answer to an exchange asked for while the device is off: no connection, as a phone in
/// flight mode gets.
inline HttpResponse device_off_response() {
  HttpResponse response;
  response.error = true;
  response.error_text = "no connection: the device is offline";
  return response;
}

/// The environment's list of hosts that bypass the proxy, plus loopback.
std::string proxy_bypass_list();

/// A libcurl handle kept from one exchange to the next, with its connection.
class HttpTransfer {
 public:
  HttpTransfer();
  ~HttpTransfer();
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;
  /// Runs the exchange; it stops early as "stopped" once `abort` becomes true.
  HttpResponse run(const HttpRequest& request, const std::atomic<bool>& abort);

 private:
  CURL* curl_ = nullptr;
};

/// Runs one exchange on a handle of its own.
HttpResponse http_transfer(const HttpRequest& request, const std::atomic<bool>& abort);

/// `body` compressed with gzip (zlib's deflate with a gzip wrapper); empty when zlib fails.
std::string gzip_bytes(std::string_view body);

}  // namespace engine

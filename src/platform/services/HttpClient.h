#pragma once
// Plain HTTP GET through libcurl on a background thread; the result is handed
// back on the main thread through the MainThreadQueue.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class MainThreadQueue;

/// How a GET ended: either no answer (`error`) or an answer with any status code.
struct HttpResponse {
  bool error = false;      // no answer at all (no connection, timeout, bad address, too large)
  std::string error_text;  // what went wrong when `error`
  long code = 0;           // HTTP status code when an answer came; 404 and 500 are answers
  std::string body;
};

class HttpClient {
 public:
  explicit HttpClient(MainThreadQueue& main_thread);
  /// Aborts the request in flight, drops every completion not yet delivered and joins the worker.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// Starts a GET; `done` runs on the main thread, when the queue is drained, after it ends.
  void get(const std::string& url, std::function<void(const HttpResponse&)> done);
  /// Seconds before a request started from now on gives up (default 10); values that are
  /// not a positive number below a million seconds are ignored.
  void set_timeout(double seconds) {
    if (seconds > 0 && seconds < 1e6) timeout_seconds_ = seconds;
  }
  /// Bytes of body above which a request started from now on ends as an error (default 1 MiB).
  void set_max_body_bytes(std::size_t bytes) { max_body_bytes_ = bytes; }
  /// Blocks until every request started so far has finished and its result is posted.
  /// Reproducible runs call this at a fixed point of the frame.
  void wait_idle();
  /// Requests started and not yet posted back.
  std::size_t in_flight() const;

 private:
  struct Request {
    std::string url;
    double timeout_seconds = 10;
    std::size_t max_body_bytes = 0;
    std::string no_proxy;
    std::function<void(const HttpResponse&)> done;
  };
  void worker();
  HttpResponse perform(const Request& request) const;

  MainThreadQueue& main_thread_;
  double timeout_seconds_ = 10;
  std::size_t max_body_bytes_ = std::size_t{1} << 20;
  // Completions posted to the queue hold a weak copy; they do nothing once this is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::atomic<bool> aborting_{false};  // read by the transfer's progress callback
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Request> queue_;
  std::size_t pending_ = 0;  // started and not yet posted
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace engine

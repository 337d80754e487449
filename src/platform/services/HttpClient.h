#pragma once
// Plain HTTP GET through libcurl on a background thread; the result is handed
// back on the main thread through the MainThreadQueue.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class MainThreadQueue;

struct HttpResponse {
  bool error = false;        // no answer at all (no connection, timeout, bad address)
  std::string error_text;    // what went wrong when `error`
  long code = 0;             // HTTP status code when an answer came
  std::string body;
};

class HttpClient {
 public:
  explicit HttpClient(MainThreadQueue& main_thread);
  ~HttpClient();  // waits for the request in flight; callbacks of unfinished requests are dropped

  /// Starts a GET; `done` runs on the main thread when it ends.
  void get(const std::string& url, std::function<void(const HttpResponse&)> done);
  /// Seconds before a request gives up (default 10).
  void set_timeout(double seconds) { timeout_seconds_ = seconds; }
  /// Blocks until every request started so far has finished and its result is posted.
  /// Reproducible runs call this at a fixed point of the frame.
  void wait_idle();
  /// Requests started and not yet posted back.
  std::size_t in_flight() const;

 private:
  struct Request {
    std::string url;
    std::function<void(const HttpResponse&)> done;
  };
  void worker();
  HttpResponse perform(const std::string& url) const;

  MainThreadQueue& main_thread_;
  double timeout_seconds_ = 10;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Request> queue_;
  std::size_t busy_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace engine

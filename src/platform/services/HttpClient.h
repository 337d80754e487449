#pragma once
// HTTP exchanges through libcurl on a background thread; the result is handed
// back on the main thread through the MainThreadQueue. In the browser build the
// exchanges go through the browser's fetch instead (platform/web/HttpClient.cpp),
// which completes on the main thread between frames; the result comes back
// through the same queue, so game code sees no difference.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/services/HttpTransfer.h"

namespace engine {

class MainThreadQueue;

class HttpClient {
 public:
  /// `device_off` (may be null) is the device's switch of every connection, which each request
  /// started here follows (`HttpRequest::device_off`).
  explicit HttpClient(MainThreadQueue& main_thread, const std::atomic<bool>* device_off = nullptr);
  /// Aborts the request in flight, drops every completion not yet delivered and joins the worker.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// Starts a GET with the client's timeout and size limit; `done` runs on the main thread,
  /// when the queue is drained, after it ends.
  void get(const std::string& url, std::function<void(const HttpResponse&)> done) {
    HttpRequest request;
    request.url = url;
    request.timeout_seconds = timeout_seconds_;
    request.max_body_bytes = max_body_bytes_;
    send(std::move(request), {}, std::move(done));
  }
  /// Starts an exchange with limits of its own. `on_worker` (may be empty) runs on the
  /// worker thread right after the exchange, before `done` is posted, for work that must
  /// not hold up a frame (parsing, writing files); it touches nothing of the main thread's.
  void send(HttpRequest request, std::function<void(HttpResponse&)> on_worker,
            std::function<void(const HttpResponse&)> done);
  /// Seconds before a request started from now on gives up (default 10); values that are
  /// not a positive number below a million seconds are ignored.
  void set_timeout(double seconds) {
    if (seconds > 0 && seconds < 1e6) timeout_seconds_ = seconds;
  }
  /// Bytes of body above which a request started from now on ends as an error (default 1 MiB).
  void set_max_body_bytes(std::size_t bytes) { max_body_bytes_ = bytes; }
  /// Blocks until every request started so far has finished and its result is posted.
  /// Reproducible runs call this at a fixed point of the frame. A page cannot block (the
  /// browser runs the exchanges only between frames), so in the browser it returns at once.
  void wait_idle();
  /// Requests started and not yet posted back.
  std::size_t in_flight() const;

 private:
  struct Job {
    HttpRequest request;
    std::function<void(HttpResponse&)> on_worker;
    std::function<void(const HttpResponse&)> done;
  };

  MainThreadQueue& main_thread_;
  const std::atomic<bool>* device_off_;
  double timeout_seconds_ = 10;
  std::size_t max_body_bytes_ = std::size_t{1} << 20;
  // Completions posted to the queue hold a weak copy; they do nothing once this is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
#ifdef __EMSCRIPTEN__
 public:
  /// The browser's answer to exchange `id` (platform/web/HttpClient.cpp); unknown ids are ignored.
  static void fetch_finished(int id, HttpResponse response);

 private:
  void finish(Job job, HttpResponse response);
  std::map<int, Job> fetching_;  // exchanges the browser runs, by their id
#else
  void worker();

  std::atomic<bool> aborting_{false};  // read by the transfer's progress callback
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> queue_;
  std::size_t pending_ = 0;  // started and not yet posted
  bool stopping_ = false;
  std::thread thread_;
#endif
};

}  // namespace engine

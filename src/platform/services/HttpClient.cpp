/*
 * Runs queued HTTP exchanges one after another on a single worker thread, which the first send
 * starts. A job goes from the queue through the transfer and its worker step, and its completion
 * is then posted to the main thread's queue. The mutex guards the queue, the pending count and the
 * stopping flag; the transfer runs outside it, so send does not wait for the network.
 */
#include "platform/services/HttpClient.h"

#include "platform/services/MainThreadQueue.h"

namespace engine {

HttpClient::HttpClient(MainThreadQueue& main_thread, const std::atomic<bool>* device_off)
    : main_thread_(main_thread), device_off_(device_off) {}

HttpClient::~HttpClient() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  // The running transfer polls this flag, so the join below need not wait for its timeout.
  aborting_ = true;
  wake_.notify_all();
  idle_.notify_all();
  if (thread_.joinable()) thread_.join();
  alive_.reset();
}

void HttpClient::send(HttpRequest request, std::function<void(HttpResponse&)> on_worker,
                      std::function<void(const HttpResponse&)> done) {
  if (request.no_proxy.empty()) request.no_proxy = proxy_bypass_list();
  // Read when the exchange starts, on the worker: the device as it is then decides.
  if (!request.device_off) request.device_off = device_off_;
  {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable()) thread_ = std::thread([this] { worker(); });
    queue_.push_back({std::move(request), std::move(on_worker), std::move(done)});
    ++pending_;
  }
  wake_.notify_one();
}

void HttpClient::wait_idle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return pending_ == 0 || stopping_; });
}

std::size_t HttpClient::in_flight() const {
  std::lock_guard lock(mutex_);
  return pending_;
}

void HttpClient::worker() {
  const std::weak_ptr<bool> alive = alive_;
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    HttpResponse response = http_transfer(job.request, aborting_);
    if (job.on_worker && !aborting_) job.on_worker(response);
    {
      // Posting and counting down happen under one lock, so wait_idle sees zero only once the
      // result is in the queue.
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      if (job.done) {
        main_thread_.post([alive, done = std::move(job.done), response = std::move(response)] {
          if (!alive.expired()) done(response);
        });
      }
      --pending_;
    }
    idle_.notify_all();
  }
}

}  // namespace engine

/*
 * Runs queued jobs on threads started on demand. One mutex guards the queue, the idle count, the
 * thread list and the stop flag, while jobs run outside it.
 */
#include "devserver/WorkerPool.h"

#include <algorithm>
#include <utility>

namespace devserver {

WorkerPool::WorkerPool(std::size_t most) : most_(std::max<std::size_t>(most, 1)) {}

WorkerPool::~WorkerPool() {
  shutdown();
}

void WorkerPool::enqueue(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.push_back(std::move(job));
    // With one idle thread and two queued jobs, 1 < 2 starts another.
    if (idle_ < jobs_.size() && threads_.size() < most_) threads_.emplace_back([this] { work(); });
  }
  wake_.notify_one();
}

void WorkerPool::shutdown() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Joining under the lock would deadlock with workers that need it; a second call finds no
    // threads.
    threads.swap(threads_);
  }
  wake_.notify_all();
  for (std::thread& thread : threads) thread.join();
}

void WorkerPool::work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      ++idle_;
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      --idle_;
      if (jobs_.empty()) return;  // stopping, with nothing left to run
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

}  // namespace devserver

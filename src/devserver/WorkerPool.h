#pragma once
// The development server's workers: a thread is started when a connection finds none free, up to a
// limit, and kept for the connections that follow. A crowd of idle clients then leaves room for real
// requests, and a server that is barely used starts only the few threads it needs.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <httplib.h>

namespace devserver {

class WorkerPool : public httplib::TaskQueue {
 public:
  /// At most `most` threads (at least one).
  explicit WorkerPool(std::size_t most);
  /// Shuts down as shutdown() does.
  ~WorkerPool() override;
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  /// Runs `job` on a free thread, a new one when none is free and the limit allows, else on the first
  /// thread that becomes free. Jobs given after shutdown() are dropped.
  void enqueue(std::function<void()> job) override;
  /// Runs the jobs already given, then ends every thread and waits for them.
  void shutdown() override;

 private:
  void work();

  const std::size_t most_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;  // threads waiting for a job
  bool stopping_ = false;
};

}  // namespace devserver

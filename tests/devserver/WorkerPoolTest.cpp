// The development server's workers: threads only as jobs need them, never past the limit, and every job
// given before the shutdown run.
#include "devserver/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace devserver {
namespace {

TEST(WorkerPoolTest, RunsEveryJobOnAtMostItsLimitOfThreadsAndFinishesThemAtShutdown) {
  std::atomic<int> running{0}, most_at_once{0}, done{0};
  {
    WorkerPool pool(3);
    for (int i = 0; i < 20; ++i) {
      pool.enqueue([&] {
        const int now = ++running;
        for (int seen = most_at_once; now > seen && !most_at_once.compare_exchange_weak(seen, now);) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        --running;
        ++done;
      });
    }
    pool.shutdown();
    EXPECT_EQ(done, 20) << "jobs given before the shutdown are run";
    pool.enqueue([&] { ++done; });  // after the shutdown: dropped
  }
  EXPECT_EQ(done, 20);
  EXPECT_LE(most_at_once, 3);
  EXPECT_GE(most_at_once, 2) << "a busy pool starts more than one thread";
}

}  // namespace
}  // namespace devserver

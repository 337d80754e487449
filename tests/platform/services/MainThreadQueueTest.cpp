// Work posted from any thread runs in order when drained; work posted during a
// drain waits for the next one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "platform/services/MainThreadQueue.h"

namespace engine {
namespace {

TEST(MainThreadQueueTest, DrainRunsPostsInOrderAndLeavesNewPostsForTheNextDrain) {
  MainThreadQueue queue;
  std::vector<int> ran;
  std::thread poster([&] {
    for (int i = 0; i < 3; ++i) queue.post([&ran, i] { ran.push_back(i); });
  });
  poster.join();
  queue.post([&] {
    ran.push_back(3);
    queue.post([&] { ran.push_back(4); });
  });
  queue.drain();
  EXPECT_THAT(ran, ::testing::ElementsAre(0, 1, 2, 3));
  EXPECT_FALSE(queue.empty());
  queue.drain();
  EXPECT_THAT(ran, ::testing::ElementsAre(0, 1, 2, 3, 4));
  EXPECT_TRUE(queue.empty());
}

}  // namespace
}  // namespace engine

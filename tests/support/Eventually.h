#pragma once
// Waiting in a test for what another thread does, bounded so that a fault fails the test instead of
// hanging it.
#include <chrono>
#include <functional>
#include <thread>

namespace engine {

/// True once `condition` holds; false when `limit` passes first.
inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace engine

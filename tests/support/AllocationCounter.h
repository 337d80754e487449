#pragma once
// Counts heap allocations made by the calling thread, at the level of malloc,
// so that C++ allocations and those of C libraries both count. Linking
// AllocationCounter.cpp into an executable replaces its allocator entry points
// (or, under AddressSanitizer, installs the sanitizer's allocation hooks).
#include <cstdint>

namespace allocation {

/// Heap allocations (malloc, calloc, realloc, aligned forms) the calling thread has made so far.
std::uint64_t count();

/// While one lives, the calling thread's allocations are not counted: for calls into code that is not
/// ours (a GL driver), whose allocations a test of our own code must not see.
class Uncounted {
 public:
  Uncounted();
  ~Uncounted();
  Uncounted(const Uncounted&) = delete;
  Uncounted& operator=(const Uncounted&) = delete;
};

}  // namespace allocation

#pragma once
// Counts heap allocations made by the calling thread, at the level of malloc,
// so that C++ allocations and those of C libraries both count. Linking
// AllocationCounter.cpp into an executable replaces its allocator entry points
// (or, under AddressSanitizer, installs the sanitizer's allocation hooks).
#include <cstdint>

namespace allocation {

/// Heap allocations (malloc, calloc, realloc, aligned forms) the calling thread has made so far.
std::uint64_t count();

}  // namespace allocation

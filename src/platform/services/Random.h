#pragma once
// The seedable source of every random number the game draws, so that a run
// with the same seed makes the same choices.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0) : generator_(seed) {}
  void reseed(std::uint64_t seed) { generator_.seed(seed); }

  /// A uniform integer in [min, max_exclusive); min when the range is empty.
  int range(int min, int max_exclusive);
  /// A uniform float in [0, 1).
  float value();

 private:
  std::mt19937_64 generator_;
};

}  // namespace engine

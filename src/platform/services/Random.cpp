#include "platform/services/Random.h"

namespace engine {

int Random::range(int min, int max_exclusive) {
  if (max_exclusive <= min) return min;
  // Own rejection sampling rather than std::uniform_int_distribution, whose
  // results differ between standard libraries: a seed must mean the same game.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max_exclusive) - min);
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t x;
  do {
    x = generator_();
  } while (x >= limit);
  return static_cast<int>(min + static_cast<std::int64_t>(x % span));
}

float Random::value() {
  return static_cast<float>(generator_() >> 40) / static_cast<float>(1u << 24);
}

}  // namespace engine

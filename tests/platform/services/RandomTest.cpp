// The seeded random source: the same seed makes the same draws, and ranges
// stay within their bounds.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "platform/services/Random.h"

namespace engine {
namespace {

// Checks properties of Random's draws, such as bounds, reach and repeatability, without writing
// down any expected sequence. Fixed seeds make each run the same, so the checks that rest on
// chance do not come and go. Both kinds of draw are mixed into one list here, so two sources
// compare equal only if range and value agree at each step.
std::vector<double> draws(Random& random, int count) {
  std::vector<double> out;
  for (int i = 0; i < count; ++i) {
    out.push_back(random.range(-1000, 1000));
    out.push_back(random.value());
  }
  return out;
}

TEST(RandomTest, SeedDecidesTheDraws) {
  Random a(42);
  Random b(42);
  Random other(43);
  const std::vector<double> first = draws(a, 200);
  EXPECT_EQ(first, draws(b, 200));
  EXPECT_NE(first, draws(other, 200));
  // By now a has made 400 draws; reseeding must take it back to the first one.
  a.reseed(42);
  EXPECT_EQ(draws(a, 200), first);
}

TEST(RandomTest, RangeStaysWithinItsBoundsAndReachesBothEnds) {
  struct Case {
    int min;
    int max_exclusive;
  };
  for (const Case c : {Case{0, 1}, Case{-3, 4}, Case{10, 12}, Case{INT_MAX - 2, INT_MAX},
                       Case{INT_MIN, INT_MIN + 3}, Case{-1'000'000, 1'000'000}, Case{INT_MIN, INT_MAX}}) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max_exclusive));
    Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 4000; ++i) {
      const int x = random.range(c.min, c.max_exclusive);
      ASSERT_GE(x, c.min);
      ASSERT_LT(x, c.max_exclusive);
      seen.insert(x);
    }
    // Widened before the subtraction: INT_MIN to INT_MAX spans 4,294,967,295, which an int cannot
    // hold.
    const long long span = static_cast<long long>(c.max_exclusive) - c.min;
    if (span <= 8) {
      EXPECT_EQ(static_cast<long long>(seen.size()), span) << "some value of a small range never came";
    } else {
      // Wide ranges: draws fall in both halves, so no bits of the span are lost.
      const long long middle = c.min + span / 2;
      // The set is sorted, so its ends are the smallest and largest draws. For -1,000,000 to
      // 1,000,000 the middle is 0.
      EXPECT_LT(*seen.begin(), middle);
      EXPECT_GE(*seen.rbegin(), middle);
    }
  }
}

TEST(RandomTest, EmptyOrInvertedRangeGivesItsMinimum) {
  Random random(3);
  for (auto [min, max_exclusive] :
       {std::pair{5, 5}, std::pair{5, 2}, std::pair{INT_MAX, INT_MIN}, std::pair{0, 0}}) {
    // For INT_MAX and INT_MIN the difference overflows an int, so the bounds have to be compared
    // before a span is worked out.
    EXPECT_EQ(random.range(min, max_exclusive), min);
  }
}

TEST(RandomTest, ValueLiesInTheUnitIntervalAndSpreadsOverIt) {
  Random random(11);
  int low = 0;
  for (int i = 0; i < 4000; ++i) {
    const float v = random.value();
    ASSERT_GE(v, 0.0f);
    // Rounding to float can turn a number just below 1 into 1.0, which this rules out.
    ASSERT_LT(v, 1.0f);
    if (v < 0.5f) ++low;
  }
  // About 2000 of 4000 should fall in the lower half, with a standard deviation near 32, so a miss
  // by 500 means a skewed source.
  EXPECT_GT(low, 1500);
  EXPECT_LT(low, 2500);
}

}  // namespace
}  // namespace engine

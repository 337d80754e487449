// The bounds tree stays balanced however its leaves come and go (a row of
// boxes inserted in order is the worst case for a tree that does not
// rebalance), and a query finds exactly the leaves whose boxes it touches.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "platform/physics/BoundsTree.h"

namespace engine {
namespace {

struct Box {
  Vec3 lo, hi;
};

TEST(BoundsTreeTest, ARowInsertedInOrderStaysBalancedAndQueriesFindWhatTheyTouch) {
  BoundsTree tree;
  std::vector<Box> boxes;
  std::vector<std::int32_t> leaves;
  constexpr int kLeaves = 10000;
  for (int i = 0; i < kLeaves; ++i) {
    const Vec3 lo{static_cast<float>(i), 0, 0};
    boxes.push_back({lo, lo + Vec3(0.5f)});
    leaves.push_back(tree.insert(boxes.back().lo, boxes.back().hi, static_cast<std::uint32_t>(i)));
  }
  EXPECT_LE(tree.height(), 2 * static_cast<int>(std::ceil(std::log2(kLeaves))));

  std::mt19937 rng(3);
  std::uniform_real_distribution<float> at(-5, kLeaves + 5), size(0, 30);
  std::vector<bool> present(kLeaves, true);
  for (int round = 0; round < 200; ++round) {
    // Some leaves move far away, some leave; the rest stay where they are.
    for (int k = 0; k < 50; ++k) {
      const std::size_t i = rng() % kLeaves;
      if (!present[i]) continue;
      if (rng() % 3 == 0) {
        tree.remove(leaves[i]);
        present[i] = false;
      } else {
        const Vec3 lo{at(rng), static_cast<float>(rng() % 3), 0};
        boxes[i] = {lo, lo + Vec3(0.5f)};
        tree.move(leaves[i], boxes[i].lo, boxes[i].hi);
      }
    }
    const Vec3 lo{at(rng), 0, 0};
    const Vec3 hi = lo + Vec3(size(rng), 0.25f, 0.25f);
    std::set<std::uint32_t> found, expected;
    tree.query(lo, hi, [&](std::uint32_t payload) { found.insert(payload); });
    for (std::uint32_t i = 0; i < kLeaves; ++i)
      if (present[i] && BoundsTree::touches(boxes[i].lo, boxes[i].hi, lo, hi)) expected.insert(i);
    ASSERT_EQ(found, expected) << "round " << round;
  }
  EXPECT_LE(tree.height(), 2 * static_cast<int>(std::ceil(std::log2(kLeaves))));
}

}  // namespace
}  // namespace engine

#pragma once
// Vectors compared component by component within a tolerance, as poses and sizes read back from
// scene data and transforms are.
#include <gtest/gtest.h>

#include "platform/base/Math.h"

namespace engine {

/// Each component of `a` within `tolerance` of that of `b`.
inline void expect_near(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace engine

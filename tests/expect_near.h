#pragma once
// A position checked coordinate by coordinate, within a tolerance.

#include "engine/math.h"

#include <gtest/gtest.h>

namespace tapfall::testing {

inline void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace tapfall::testing

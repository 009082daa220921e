#pragma once
// Component-wise near comparisons for the math tests, with messages that print both sides.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace kelmo::test {

inline testing::AssertionResult Near(platform::Vector3 actual, platform::Vector3 expected, float tolerance = 1e-5f) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
                                       << tolerance << " of (" << expected.x << ", " << expected.y << ", "
                                       << expected.z << ")";
}

/// The same rotation (q or -q) to within `degrees`.
inline testing::AssertionResult SameRotation(platform::Quaternion actual, platform::Quaternion expected,
                                             float degrees = 0.01f) {
    const float dot = std::fabs(platform::Quaternion::Dot(actual.normalized(), expected.normalized()));
    const float angle = 2.0f * std::acos(std::fmin(dot, 1.0f)) * 57.29578f;
    if (angle <= degrees) return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual.ToString() << " and " << expected.ToString() << " differ by "
                                       << angle << " degrees";
}

}  // namespace kelmo::test

#pragma once
// Component-wise near comparisons for the math tests, with messages that print both sides.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace kelmo::test {

inline testing::AssertionResult Near(platform::Vector3 actual, platform::Vector3 expected,
                                     float tolerance = 1e-5f) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within " << tolerance
           << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

/// The same rotation (q or -q) to within `degrees`.
inline testing::AssertionResult SameRotation(platform::Quaternion actual, platform::Quaternion expected,
                                             float degrees = 0.01f) {
    // In double, from the difference and the sum (acos of a dot near 1 cannot resolve small angles).
    const platform::Quaternion p = actual.normalized();
    platform::Quaternion q = expected.normalized();
    if (platform::Quaternion::Dot(p, q) < 0.0f)
        q = {-q.x, -q.y, -q.z, -q.w};
    const double dx = double(p.x) - q.x, dy = double(p.y) - q.y, dz = double(p.z) - q.z,
                 dw = double(p.w) - q.w;
    const double sx = double(p.x) + q.x, sy = double(p.y) + q.y, sz = double(p.z) + q.z,
                 sw = double(p.w) + q.w;
    const double difference = std::sqrt(dx * dx + dy * dy + dz * dz + dw * dw);
    const double sum = std::sqrt(sx * sx + sy * sy + sz * sz + sw * sw);
    const double angle = 4.0 * std::atan2(difference, sum) * 57.29577951308232;
    if (angle <= degrees)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << actual.ToString() << " and " << expected.ToString() << " differ by " << angle << " degrees";
}

}  // namespace kelmo::test

/*
 * Checks vectors one component at a time with EXPECT_NEAR, so a failure shows which component is
 * off, prints the source text of the checked expression and lets the test go on.
 */
#pragma once
// Component-wise comparison of math vectors within a tolerance, for tests where float
// rounding rules out exact equality.

#include <gtest/gtest.h>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

// Both vectors are copied first, so an argument with side effects runs once; `tolerance` is
// evaluated again for each component. The do/while makes the macro a single statement that ends
// with the caller's semicolon, even in an if without braces.
#define EXPECT_VECTOR3_NEAR(actual, expected, tolerance)                     \
    do {                                                                     \
        const ::platform::Vector3 kelmoActual = (actual);                    \
        const ::platform::Vector3 kelmoExpected = (expected);                \
        EXPECT_NEAR(kelmoActual.x, kelmoExpected.x, (tolerance)) << #actual; \
        EXPECT_NEAR(kelmoActual.y, kelmoExpected.y, (tolerance)) << #actual; \
        EXPECT_NEAR(kelmoActual.z, kelmoExpected.z, (tolerance)) << #actual; \
    } while (0)

#define EXPECT_VECTOR2_NEAR(actual, expected, tolerance)                     \
    do {                                                                     \
        const ::platform::Vector2 kelmoActual = (actual);                    \
        const ::platform::Vector2 kelmoExpected = (expected);                \
        EXPECT_NEAR(kelmoActual.x, kelmoExpected.x, (tolerance)) << #actual; \
        EXPECT_NEAR(kelmoActual.y, kelmoExpected.y, (tolerance)) << #actual; \
    } while (0)

#pragma once
// The engine's one shared random generator (xoshiro128**), seeded by the host or a test.
// Integer ranges exclude max, float ranges include both ends.

#include <cstdint>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {

class RandomGenerator {
public:
    explicit RandomGenerator(std::uint32_t seed = 0x4B656C6Du);
    void Seed(std::uint32_t seed);
    std::uint32_t NextUInt();
    /// [min, max); returns min when max <= min.
    int Range(int min, int max);
    /// [min, max], both ends included (also when max < min: the result lies between them).
    float Range(float min, float max);
    /// [0, 1], both ends included.
    float Value();
    /// [0, 1), for doubles.
    double NextDouble();
    /// A uniformly random point inside (or on) the unit sphere.
    Vector3 PointInsideUnitSphere();
    Vector3 PointOnUnitSphere();
    Vector2 InsideUnitCircle();
    /// A uniformly random rotation.
    Quaternion Rotation();

private:
    std::uint32_t s_[4];
};

class Random {
public:
    static int Range(int min, int max);
    static float Range(float min, float max);
    static float value();
    static Vector3 PointInsideUnitSphere();
    static Vector3 PointOnUnitSphere();
    static Vector2 insideUnitCircle();
    static Quaternion rotation();
    static void InitState(std::uint32_t seed);

    static RandomGenerator& Generator();
    static void Install(RandomGenerator* generator);
};

}  // namespace platform

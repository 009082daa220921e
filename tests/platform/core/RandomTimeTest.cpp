/*
 * Checks the random generator's bounds and repeatability, then the engine clocks under a fixed
 * frame step. The time tests drive an EngineHarness, where each step is one frame of 1/60 s, so
 * the expected times follow from the number of steps. StepProbe samples the same clocks from
 * inside physics steps.
 */
#include <gtest/gtest.h>

#include "platform/math/Random.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

namespace {

TEST(Random, RangesHonourTheirEnds) {
    RandomGenerator g(7);
    bool sawMin = false, sawMaxMinusOne = false;
    // Only five integers are possible, -2 to 2, so in 20000 draws both ends are practically
    // certain to appear.
    for (int i = 0; i < 20000; ++i) {
        const int v = g.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        sawMin |= v == -2;
        sawMaxMinusOne |= v == 2;
        const float f = g.Range(0.25f, 0.75f);
        ASSERT_GE(f, 0.25f);
        // The upper end is allowed for floats but excluded for ints.
        ASSERT_LE(f, 0.75f);
        const float u = g.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        ASSERT_LE(g.PointInsideUnitSphere().magnitudeSquared(), 1.0f);
        const Quaternion q = g.Rotation();
        // A rotation must be a unit quaternion, so its dot product with itself is 1.
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawMaxMinusOne);
    EXPECT_EQ(g.Range(5, 5), 5);
    // An empty or reversed integer range gives back its first argument.
    EXPECT_EQ(g.Range(5, 1), 5);
    // The width of this range, 4294967295, doesn't fit in an int, so it covers overflow in the
    // range arithmetic.
    EXPECT_EQ(g.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()) < std::numeric_limits<int>::max(),
              true);
}

TEST(Random, SeedingRepeatsTheSequence) {
    RandomGenerator a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 16; ++i) {
        const std::uint32_t x = a.NextUInt();
        EXPECT_EQ(x, b.NextUInt());
        // One mismatch in 16 is enough, since different seeds may still agree on a single draw.
        differs |= x != c.NextUInt();
    }
    EXPECT_TRUE(differs);
}

TEST(Time, FixedStepClockAdvancesScaledUnscaledAndRealTime) {
    kelmo::test::EngineHarness h;
    h.Step(60);
    EXPECT_EQ(Time::frameCount(), 60);
    EXPECT_NEAR(Time::timeAsDouble(), 1.0, 1e-9);
    EXPECT_NEAR(Time::realTimeAsDouble(), 1.0, 1e-9);
    EXPECT_NEAR(Time::fixedTime(), 1.0f, 1e-4f);
    // At scale 0 the scaled time stays at 1.0 through the next 60 frames while unscaled and real
    // time reach 2.0.
    Time::SetTimeScale(0.0f);
    h.Step(60);
    EXPECT_NEAR(Time::timeAsDouble(), 1.0, 1e-9);
    EXPECT_NEAR(Time::unscaledTimeAsDouble(), 2.0, 1e-9);
    EXPECT_NEAR(Time::realTimeAsDouble(), 2.0, 1e-9);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 60.0f, 1e-6f);
    // A negative scale is reported as an error and the scale still reads 0.
    Time::SetTimeScale(-1.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(h.log().Contains(LogType::Error, "Time scale"));
    // The device clock follows real time: two seconds of frames.
    const Ticks start = SettableDeviceClock().UtcNowTicks();
    EXPECT_EQ(Clock::UtcNowTicks() - start, 2 * DeviceClock::kTicksPerSecond);
}

class StepProbe : public Component {
    KELMO_OBJECT(StepProbe, Component, "Tests.StepProbe")
public:
    std::vector<float> physicsTimes;
    std::vector<float> physicsDeltas;
protected:
    void OnPhysicsStep() override {
        // Inside a physics step, time and deltaTime give the physics clock, not the frame's.
        physicsTimes.push_back(Time::time());
        physicsDeltas.push_back(Time::deltaTime());
    }
};

TEST(Time, PhysicsStepsReadTheFixedTimeAndStep) {
    kelmo::test::EngineHarness h;
    auto probe = SceneObject::Create("P")->AddComponent<StepProbe>();
    h.Step(6);  // 0.1 s: five 0.02 s steps
    ASSERT_EQ(probe->physicsTimes.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        // The first step reads 0.02 s and the fifth 0.10 s; frame times would go up by about
        // 0.0167 s.
        EXPECT_NEAR(probe->physicsTimes[i], 0.02f * static_cast<float>(i + 1), 1e-5f);
        EXPECT_NEAR(probe->physicsDeltas[i], 0.02f, 1e-7f);
    }
}

}  // namespace

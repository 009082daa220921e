#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/Water.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class WaterTest : public testing::Test {
protected:
    kelmo::test::EngineHarness h;
};

TEST_F(WaterTest, WithoutWavesTheHeightIsExactlyTheLevel) {
    auto bare = Material::Create("Bare");
    auto flat = Material::Create("Flat");
    flat->properties().SetFloatProperty(Water::kLevelProperty, 0.75f);
    // Waves that cannot be drawn add nothing.
    flat->properties().SetVectorProperty("_Wave1", {0, 0.5f, 0, 1});   // wavelength 0
    flat->properties().SetVectorProperty("_Wave2", {0, 0.5f, -3, 1});  // negative wavelength
    flat->properties().SetVectorProperty("_Wave3", {0, kInf, 4, 1});   // amplitude not finite
    flat->properties().SetVectorProperty("_Wave4", {0, 0.5f, 4, 1});   // not one of the four
    auto gone = Material::Create("Gone");
    Ref<Material> dead = gone;
    DestroyNow(gone);

    h.Step(37);
    for (Vector3 at : {Vector3(0, 0, 0), Vector3(12.3f, -4, 99), Vector3(-1e6f, 3, 1e6f)}) {
        EXPECT_EQ(Water::SurfaceHeight(flat, at), 0.75f);
        EXPECT_EQ(Water::SurfaceHeight(bare, at), 0.0f);
        EXPECT_EQ(Water::SurfaceHeight(Ref<Material>(), at), 0.0f);
        EXPECT_EQ(Water::SurfaceHeight(dead, at), 0.0f);
    }
}

TEST_F(WaterTest, OneWaveAtKnownPointsAndTimesAndNanPositionsGiveTheLevel) {
    auto sea = Material::Create("Sea");
    sea->properties().SetFloatProperty(Water::kLevelProperty, 1.0f);
    // Crests travel along +X: amplitude 0.5, wavelength 4, speed 2.
    sea->properties().SetVectorProperty("_Wave0", {0, 0.5f, 4, 2});
    struct Case {
        int frames;  // 60 a second
        Vector3 at;
        float expected;
    };
    // h = 1 + 0.5 sin(pi / 2 (x - 2t)); z does not matter for a wave along X.
    const Case cases[] = {
        {0, {1, 0, 0}, 1.5f},  {0, {2, 5, 7}, 1.0f},     {0, {3, 0, -40}, 0.5f},
        {30, {0, 0, 0}, 0.5f}, {60, {3, 0, 0}, 1.5f},    {60, {1, 0, 0}, 0.5f},
        {90, {4, 0, 9}, 1.5f}, {90, {kNaN, 0, 0}, 1.0f}, {90, {0, 0, kInf}, 1.0f},
    };
    int frames = 0;
    for (const Case& c : cases) {
        h.Step(c.frames - frames);
        frames = c.frames;
        EXPECT_NEAR(Water::SurfaceHeight(sea, c.at), c.expected, 1e-4f)
            << "frames " << c.frames << " at " << c.at.ToString();
    }

    // Turned to travel along +Z, the same wave reads z instead of x.
    sea->properties().SetVectorProperty("_Wave0", {90, 0.5f, 4, 2});
    EXPECT_NEAR(Water::SurfaceHeight(sea, {0, 0, 4}), 1.5f, 1e-4f);  // t = 1.5
    EXPECT_NEAR(Water::SurfaceHeight(sea, {4, 0, 2}), 0.5f, 1e-4f);
}

}  // namespace

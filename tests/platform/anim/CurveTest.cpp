#include <gtest/gtest.h>

#include "platform/anim/Curve.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/ContentBuilder.h"
#include "platform/json/JsonNode.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

namespace {

constexpr float kEps = 1e-5f;

// A straight line from (1, 0) to (3, 2): tangents equal to the slope make the Hermite segment
// exactly linear, so wrapped times read off directly as value = time' - 1.
Curve Ramp(CurveWrap pre, CurveWrap post) {
    Curve curve({{1.0f, 0.0f, 1.0f, 1.0f}, {3.0f, 2.0f, 1.0f, 1.0f}});
    curve.SetPreWrap(pre);
    curve.SetPostWrap(post);
    return curve;
}

TEST(Curve, HermiteSegmentsMatchHandComputedValues) {
    // dt = 2, out-tangent 2 at (0, 0), in-tangent -1 at (2, 1):
    // v(s) = h10·dt·2 + h01·1 + h11·dt·(-1).
    const Curve tangents({{0.0f, 0.0f, 0.0f, 2.0f}, {2.0f, 1.0f, -1.0f, 0.0f}});
    EXPECT_NEAR(tangents.Evaluate(0.5f), 0.8125f, kEps);  // s = 0.25
    EXPECT_NEAR(tangents.Evaluate(1.0f), 1.25f, kEps);    // s = 0.5: overshoots the end value
    EXPECT_NEAR(tangents.Evaluate(0.0f), 0.0f, kEps);
    EXPECT_NEAR(tangents.Evaluate(2.0f), 1.0f, kEps);

    // Flat keys: smoothstep between them; each segment uses its own pair of keys.
    const Curve hill({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f, 0.0f}});
    EXPECT_NEAR(hill.Evaluate(0.25f), 0.15625f, kEps);  // 3s² - 2s³ at s = 0.25
    EXPECT_NEAR(hill.Evaluate(1.0f), 1.0f, kEps);
    EXPECT_NEAR(hill.Evaluate(2.0f), 0.5f, kEps);
    EXPECT_NEAR(hill.Evaluate(2.5f), 0.15625f, kEps);
}

TEST(Curve, WrapModesPlaceTimesOutsideTheKeys) {
    struct Case {
        CurveWrap pre, post;
        float time, value;
    };
    const Case cases[] = {
        {CurveWrap::Clamp, CurveWrap::Clamp, -5.0f, 0.0f},
        {CurveWrap::Clamp, CurveWrap::Clamp, 4.0f, 2.0f},
        {CurveWrap::Loop, CurveWrap::Loop, 4.0f, 1.0f},
        {CurveWrap::Loop, CurveWrap::Loop, 4.5f, 1.5f},
        {CurveWrap::Loop, CurveWrap::Loop, 5.0f, 0.0f},  // a whole span on: the first key again
        {CurveWrap::Loop, CurveWrap::Loop, 0.0f, 1.0f},
        {CurveWrap::Loop, CurveWrap::Loop, -2.5f, 0.5f},
        {CurveWrap::PingPong, CurveWrap::PingPong, 3.5f, 1.5f},
        {CurveWrap::PingPong, CurveWrap::PingPong, 4.5f, 0.5f},
        {CurveWrap::PingPong, CurveWrap::PingPong, 5.5f, 0.5f},
        {CurveWrap::PingPong, CurveWrap::PingPong, 0.0f, 1.0f},
        {CurveWrap::PingPong, CurveWrap::PingPong, -1.5f, 1.5f},
        // Each side follows its own mode.
        {CurveWrap::Clamp, CurveWrap::Loop, 0.0f, 0.0f},
        {CurveWrap::Clamp, CurveWrap::Loop, 3.5f, 0.5f},
        {CurveWrap::PingPong, CurveWrap::Clamp, 3.5f, 2.0f},
        {CurveWrap::PingPong, CurveWrap::Clamp, 0.5f, 0.5f},
        // Inside the keys no mode applies; the last key's time is inside.
        {CurveWrap::Loop, CurveWrap::Loop, 3.0f, 2.0f},
        {CurveWrap::PingPong, CurveWrap::Loop, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Ramp(c.pre, c.post).Evaluate(c.time), c.value, kEps)
            << "pre " << static_cast<int>(c.pre) << ", post " << static_cast<int>(c.post) << ", t " << c.time;
    }
}

TEST(Curve, EmptyIsZeroAndOneKeyIsConstant) {
    const Curve empty;
    EXPECT_EQ(empty.Evaluate(-3.0f), 0.0f);
    EXPECT_EQ(empty.Evaluate(7.0f), 0.0f);

    Curve single({{2.0f, 4.5f, 1.0f, 1.0f}});
    single.SetPostWrap(CurveWrap::Loop);
    EXPECT_EQ(single.Evaluate(-10.0f), 4.5f);
    EXPECT_EQ(single.Evaluate(10.0f), 4.5f);
}

TEST(Curve, KeysAreReadInTimeOrderReplacedAndCopiedByValue) {
    Curve curve({{3.0f, 2.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 1.0f, 1.0f}});
    ASSERT_EQ(curve.keyCount(), 2u);
    EXPECT_EQ(curve.keys()[0].time, 1.0f);
    EXPECT_NEAR(curve.Evaluate(2.0f), 1.0f, kEps);

    Curve copy = curve;
    curve.SetKeys({{0.0f, 5.0f, 0.0f, 0.0f}});
    EXPECT_EQ(curve.keyCount(), 1u);
    EXPECT_EQ(curve.Evaluate(2.0f), 5.0f);
    // The copy kept its own keys.
    EXPECT_EQ(copy.keyCount(), 2u);
    EXPECT_NEAR(copy.Evaluate(2.0f), 1.0f, kEps);
    EXPECT_FALSE(copy == curve);
    curve = copy;
    EXPECT_TRUE(copy == curve);
}

TEST(Curve, ContentReadsKeysAndWrapModes) {
    kelmo::test::EngineHarness h;
    ContentBuilder builder(AssetDatabase::Current());
    // Keys listed out of time order still evaluate in order.
    const JsonNodePtr json = JsonNode::Parse(R"({
        "keys": [{"time": 3, "value": 2, "inTangent": 1, "outTangent": 1},
                 {"time": 1, "value": 0, "inTangent": 1, "outTangent": 1}],
        "preWrap": "Clamp", "postWrap": "PingPong"})");
    Curve curve;
    builder.ReadValue(json, ValueTypeOf<Curve>(), &curve, "curve");
    EXPECT_EQ(curve.postWrap(), CurveWrap::PingPong);
    EXPECT_NEAR(curve.Evaluate(2.0f), 1.0f, kEps);
    EXPECT_NEAR(curve.Evaluate(4.5f), 0.5f, kEps);
    EXPECT_EQ(curve.keys().front().time, 1.0f);

    EXPECT_THROW(builder.ReadValue(JsonNode::Parse(R"({"keys": [{"time": 0, "slope": 1}]})"),
                                   ValueTypeOf<Curve>(), &curve, "curve"),
                 ContentError);
}

}  // namespace

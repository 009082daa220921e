/*
 * Checks how axis and button input becomes pressed states, events and ramped values. The dpad
 * tests feed axis values through the engine's input driver and update the dpad by hand. The button
 * tests cover the ramp arithmetic on a bare core first, then the component driven by engine frames
 * of 1/60 s, where the expected numbers follow from the frame count and the ramp times.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/InputDriver.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/EngineHarness.h"
#include "ui/input/AnalogButton.h"
#include "ui/input/AnalogDpad.h"

using namespace platform;
using VeskaEngine::AnalogButton;
using VeskaEngine::AnalogButtonCore;
using VeskaEngine::AnalogButtonParams;

namespace {

class AnalogDpadTest : public testing::Test {
public:
    kelmo::test::EngineHarness h;
    AnalogDpad dpad;
    std::vector<std::string> events;

    void SetUp() override {
        Record(dpad._pOnJustPressedUp, "up+");
        Record(dpad._pOnJustReleasedUp, "up-");
        Record(dpad._pOnJustPressedDown, "down+");
        Record(dpad._pOnJustReleasedDown, "down-");
        Record(dpad._pOnJustPressedLeft, "left+");
        Record(dpad._pOnJustReleasedLeft, "left-");
        Record(dpad._pOnJustPressedRight, "right+");
        Record(dpad._pOnJustReleasedRight, "right-");
    }
    void Record(Event<>& event, const char* name) {
        // The address of the name literal is the subscription key, so the eight different names
        // give eight different keys.
        event.Subscribe(Delegate<void()>::Keyed(reinterpret_cast<std::uintptr_t>(name),
                                                [this, name] { events.push_back(name); }));
    }
    // One call is one dpad update: the axes are set, a frame runs with them, and only then does
    // the dpad read them. The "just pressed" and "just released" states can therefore be checked
    // call by call.
    void Axes(float horizontal, float vertical) {
        h.engine().inputDriver().SetAxis("Horizontal", horizontal);
        h.engine().inputDriver().SetAxis("Vertical", vertical);
        h.Step();
        dpad.OnUpdate();
    }
};

TEST_F(AnalogDpadTest, ThresholdsAreInclusive) {
    struct Case {
        float h, v;
        bool up, down, left, right;
    } cases[] = {
        {0.0f, 0.9f, true, false, false, false},    {0.0f, -0.9f, false, true, false, false},
        {-0.9f, 0.0f, false, false, true, false},   {0.9f, 0.0f, false, false, false, true},
        {0.89f, 0.89f, false, false, false, false}, {1.0f, -1.0f, false, true, false, true},
    };
    for (const Case& c : cases) {
        // Back to the centre first, so that no direction is still held from the case before.
        Axes(0, 0);
        Axes(c.h, c.v);
        EXPECT_EQ(dpad._pIsPressedUp(), c.up) << c.h << ", " << c.v;
        EXPECT_EQ(dpad._pIsPressedDown(), c.down) << c.h << ", " << c.v;
        EXPECT_EQ(dpad._pIsPressedLeft(), c.left) << c.h << ", " << c.v;
        EXPECT_EQ(dpad._pIsPressedRight(), c.right) << c.h << ", " << c.v;
    }
}

TEST_F(AnalogDpadTest, AHoldRaisesOnePressAndOneRelease) {
    Axes(0, 1);
    EXPECT_TRUE(dpad._pIsJustPressedUp());
    // Three more updates above the 0.9 threshold keep the direction pressed, but the "just
    // pressed" state has ended and no further event is raised.
    for (int i = 0; i < 3; ++i)
        Axes(0, 0.95f);
    EXPECT_TRUE(dpad._pIsPressedUp());
    EXPECT_FALSE(dpad._pIsJustPressedUp());
    // 0.5 is under the threshold, so the release comes here although the axis is not back at 0;
    // the next update must not report it again.
    Axes(0, 0.5f);
    EXPECT_TRUE(dpad._pIsJustReleasedUp());
    Axes(0, 0);
    EXPECT_FALSE(dpad._pIsJustReleasedUp());
    EXPECT_EQ(events, (std::vector<std::string>{"up+", "up-"}));
}

// Value equals time from 0 to 1, so a test can read the expected value straight from the ramp
// position.
Curve Linear() {
    return Curve({{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}});
}

TEST(AnalogButtonCoreTest, RampsUpOverTheDownTimeAndDropsWithoutAnUpTime) {
    AnalogButtonParams params;
    params.Set_pDownTime(0.5f);
    params.Set_pUpTime(0.0f);
    params._pDownCurve() = Linear();
    params._pUpCurve() = Linear();
    AnalogButtonCore core;
    core.SetParams(params);
    params._pDownCurve().SetKeys({});  // the core holds its own copy
    // 0.25 s of a 0.5 s down time moves the ramp by 0.25 / 0.5 = 0.5.
    core.Update(true, 0.25f);
    EXPECT_FLOAT_EQ(core._pCurrTime(), 0.5f);
    EXPECT_FLOAT_EQ(core._pValue(), 0.5f);
    // This step alone would add 1.0 / 0.5 = 2, so it shows that the ramp stops at 1.
    core.Update(true, 1.0f);
    EXPECT_FLOAT_EQ(core._pCurrTime(), 1.0f);
    // With an up time of 0 the ramp falls to 0 in one update, however short the frame, and there
    // is no division by that zero to spoil the result.
    core.Update(false, 0.01f);
    EXPECT_FLOAT_EQ(core._pCurrTime(), 0.0f);
    EXPECT_FLOAT_EQ(core._pValue(), 0.0f);
}

class AnalogButtonTest : public testing::Test {
public:
    kelmo::test::EngineHarness h;

    // Both ramps take 0.5 s, or 30 frames. The two curves differ by 0.25 at each position, so a
    // value also tells which curve it was read from.
    Ref<AnalogButton> Make(const std::string& name, bool toggle = false) {
        return SceneObject::Create(name)->AddComponent<AnalogButton>([toggle](AnalogButton& b) {
            b.params().Set_pDownTime(0.5f);
            b.params().Set_pUpTime(0.5f);
            b.params()._pDownCurve() = Linear();
            // Released values read 0.25 lower, so "the up curve at 0" is visible.
            b.params()._pUpCurve() = Curve({{0.0f, -0.25f, 1.0f, 1.0f}, {1.0f, 0.75f, 1.0f, 1.0f}});
            b.SetIsToggle(toggle);
        });
    }
};

TEST_F(AnalogButtonTest, RampsWithTheFrameTime) {
    auto button = Make("Button");
    h.Step();
    button->OnPressed();
    h.Step(15);  // 0.25 s
    EXPECT_NEAR(button->core()->_pCurrTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(button->_pValue(), 0.5f, 1e-4f);
    button->OnReleased();
    // The position is still 0.5, but the release switches curves without waiting for a frame:
    // -0.25 + 0.5 = 0.25.
    EXPECT_NEAR(button->_pValue(), 0.25f, 1e-4f);  // back along the up curve from where it was
    h.Step(6);                                     // 0.1 s
    // 0.1 s of a 0.5 s up time takes off 0.2, which leaves 0.5 - 0.2 = 0.3.
    EXPECT_NEAR(button->core()->_pCurrTime(), 0.3f, 1e-4f);
}

TEST_F(AnalogButtonTest, AnOppositeButtonHeldKeepsThisOneUp) {
    auto left = Make("Left");
    auto right = Make("Right");
    // Only the left button is given a link; the right one is its opposite but is not linked back.
    left->SetOppositeButton(right);
    h.Step();
    left->OnPressed();
    h.Step(15);
    right->OnPressed();
    left->OnReleased();
    for (int i = 0; i < 3; ++i) {
        h.Step();
        // The left ramp had reached 0.5, and an ordinary release would still leave about 0.47
        // after one frame. With the opposite held it is at 0 from the first frame, and the value
        // is the up curve's -0.25.
        EXPECT_FLOAT_EQ(left->core()->_pCurrTime(), 0.0f);
        EXPECT_FLOAT_EQ(left->_pValue(), -0.25f);
    }
    right->OnReleased();
    left->OnPressed();  // this one held: the opposite's link no longer applies
    h.Step(3);
    EXPECT_GT(left->core()->_pCurrTime(), 0.0f);
}

TEST_F(AnalogButtonTest, AToggleFlipsOnPressAndIgnoresRelease) {
    auto button = Make("Toggle", true);
    h.Step();
    button->OnPressed();
    button->OnReleased();
    // The release right after the press must leave the toggle on. The ramp needs 30 frames; one
    // more makes sure that rounding cannot leave it just short of 1.
    h.Step(31);
    EXPECT_FLOAT_EQ(button->core()->_pCurrTime(), 1.0f);
    // The down curve ends at 1.0 and the up curve at 0.75, so this also proves that the toggle
    // still reads the down curve.
    EXPECT_FLOAT_EQ(button->_pValue(), 1.0f);
    button->OnPressed();
    h.Step(31);
    EXPECT_FLOAT_EQ(button->core()->_pCurrTime(), 0.0f);
}

}  // namespace

/*
 * Checks that input posted through the InputDriver shows up in DeviceInput frame by frame. The
 * driver's key, touch, mouse and text events are queued, and a step of the harness samples them,
 * so most tests post, step and then read. Edges such as a key going down, and typed text, last one
 * frame, while held keys, axis values and the mouse position stay until changed. Events that
 * cannot share a frame for one key or finger are spread over the following frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/ProjectSettings.h"
#include "platform/core/Errors.h"
#include "platform/input/DeviceInput.h"
#include "platform/input/InputDriver.h"
#include "platform/input/InputState.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/MathExpect.h"

using namespace platform;

namespace {

// The test framework builds a new fixture for each test, so each starts with its own engine and no
// input left from the one before.
class DeviceInputTest : public ::testing::Test {
protected:
    kelmo::test::EngineHarness h;
    InputDriver& driver() { return h.engine().inputDriver(); }

    // One frame of touches as text: "finger:phase@x,y+dx,dy#taps", in the order reported.
    static std::string Touches() {
        std::string out;
        for (int i = 0; i < DeviceInput::touchCount(); ++i) {
            const TouchRecord t = DeviceInput::GetTouch(i);
            // Indexed by the numeric value of the phase, so the names must stay in the order of
            // TouchPhase.
            static const char* phases[] = {"began", "moved", "stationary", "ended", "cancelled"};
            // Cuts off the fraction, so the tests use whole coordinates and drag steps to keep the
            // text exact.
            auto n = [](float v) { return std::to_string(static_cast<int>(v)); };
            out += (i ? " " : "") + std::to_string(t.fingerId) + ":" + phases[static_cast<int>(t.phase)] +
                   "@" + n(t.position.x) + "," + n(t.position.y) + "+" + n(t.deltaPosition.x) + "," +
                   n(t.deltaPosition.y) + "#" + std::to_string(t.tapCount);
        }
        return out;
    }
    std::vector<std::string> TouchFrames(int frames) {
        std::vector<std::string> out;
        for (int i = 0; i < frames; ++i) {
            // Steps before reading, so the first entry is the first frame that can see what was
            // just posted.
            h.Step();
            out.push_back(Touches());
        }
        return out;
    }
};

}  // namespace

TEST_F(DeviceInputTest, KeyEdgesLastOneFrameAndHeldLastsUntilUp) {
    driver().KeyDown(Key::Escape);
    EXPECT_FALSE(DeviceInput::IsKeyHeld(Key::Escape));  // seen from the next frame
    struct Frame {
        bool held, down, up;
    };
    std::vector<Frame> seen;
    for (int i = 0; i < 4; ++i) {
        // Posted before the third step, so the release is seen in frame 2: the key is already not
        // held there and its up edge is set.
        if (i == 2)
            driver().KeyUp(Key::Escape);
        h.Step();
        seen.push_back({DeviceInput::IsKeyHeld(Key::Escape), DeviceInput::KeyWentDown(Key::Escape),
                        DeviceInput::KeyWentUp(Key::Escape)});
    }
    const Frame expected[] = {
        {true, true, false}, {true, false, false}, {false, false, true}, {false, false, false}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(seen[i].held, expected[i].held);
        EXPECT_EQ(seen[i].down, expected[i].down);
        EXPECT_EQ(seen[i].up, expected[i].up);
    }
    EXPECT_FALSE(DeviceInput::IsKeyHeld(Key::A));
}

TEST_F(DeviceInputTest, APressGoesDownInOneFrameAndUpInTheNextAndPressesQueue) {
    // A press needs one frame for down and one for up, and the second press waits for the first,
    // so two presses take four frames.
    driver().PressKey(Key::Space);
    driver().PressKey(Key::Space);
    driver().KeyDown(Key::A);  // another key is not held back by Space's queue
    std::vector<std::string> frames;
    for (int i = 0; i < 5; ++i) {
        h.Step();
        frames.push_back(std::string(DeviceInput::KeyWentDown(Key::Space) ? "down" : "") +
                         (DeviceInput::KeyWentUp(Key::Space) ? "up" : "") +
                         (DeviceInput::KeyWentDown(Key::A) ? "+A" : ""));
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"down+A", "up", "down", "up", ""}));
}

TEST_F(DeviceInputTest, TouchPhasesOverFrames) {
    // The 3 is the finger's id. GetTouch takes an index into the current touches instead, which is
    // why both checks at the end throw although finger 4 is still down.
    driver().TouchDown(3, {100, 200});
    h.Step();
    EXPECT_EQ(Touches(), "3:began@100,200+0,0#1");
    h.Step();
    EXPECT_EQ(Touches(), "3:stationary@100,200+0,0#1");
    driver().TouchMove(3, {130, 180});
    h.Step();
    // The delta is the way since the last frame: 130 - 100 = 30 and 180 - 200 = -20. It is back at
    // zero in the next frame.
    EXPECT_EQ(Touches(), "3:moved@130,180+30,-20#1");
    driver().TouchDown(4, {500, 500});  // a second finger, reported after the first
    h.Step();
    EXPECT_EQ(Touches(), "3:stationary@130,180+0,0#1 4:began@500,500+0,0#1");
    driver().TouchUp(3);
    h.Step();
    // A lifted finger is reported once more as ended at its last position, and is gone a frame
    // later.
    EXPECT_EQ(Touches(), "3:ended@130,180+0,0#1 4:stationary@500,500+0,0#1");
    h.Step();
    EXPECT_EQ(Touches(), "4:stationary@500,500+0,0#1");
    EXPECT_THROW(DeviceInput::GetTouch(1), IndexOutOfRangeError);
    EXPECT_THROW(DeviceInput::GetTouch(-1), IndexOutOfRangeError);
}

TEST_F(DeviceInputTest, TapsAndDragsOverFrames) {
    struct Case {
        const char* what;
        std::function<void(InputDriver&)> act;
        std::vector<std::string> frames;
    };
    // A drag takes its frame count plus two: one to go down, the moves, one to lift. The way is
    // split evenly, so 30,60 over 3 frames moves 10,20 at a time. A count of 0 is treated as 1.
    // Each finger has its own queue, so a tap and a drag on different fingers run side by side.
    // The empty last entry shows that no touch remains.
    const Case cases[] = {
        {"tap",
         [](InputDriver& d) {
             d.Tap(0, {10, 20});
         },
         {"0:began@10,20+0,0#1", "0:ended@10,20+0,0#1", ""}},
        {"drag over 3 frames",
         [](InputDriver& d) {
             d.Drag(1, {0, 0}, {30, 60}, 3);
         },
         {"1:began@0,0+0,0#1", "1:moved@10,20+10,20#1", "1:moved@20,40+10,20#1", "1:moved@30,60+10,20#1",
          "1:ended@30,60+0,0#1", ""}},
        {"drag of no frames moves once",
         [](InputDriver& d) {
             d.Drag(0, {0, 0}, {5, 5}, 0);
         },
         {"0:began@0,0+0,0#1", "0:moved@5,5+5,5#1", "0:ended@5,5+0,0#1"}},
        {"two fingers at once",
         [](InputDriver& d) {
             d.Tap(0, {1, 1});
             d.Drag(1, {100, 100}, {100, 120}, 1);
         },
         {"0:began@1,1+0,0#1 1:began@100,100+0,0#1", "0:ended@1,1+0,0#1 1:moved@100,120+0,20#1",
          "1:ended@100,120+0,0#1", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act(driver());
        // Plays exactly as many frames as the case lists, so the list must cover the whole gesture
        // or its rest runs on into the pause below.
        EXPECT_EQ(TouchFrames(static_cast<int>(c.frames.size())), c.frames);
        h.Step(30);  // apart, so the next case's taps count from one
    }
}

TEST_F(DeviceInputTest, QuickTapsAtOnePlaceCountUp) {
    driver().Tap(0, {100, 100});
    driver().Tap(0, {110, 100});  // within the distance
    // The first tap fills frames 1 and 2, so the third step lands on the start of the second tap,
    // which carries the count 2.
    h.Step(3);
    EXPECT_EQ(Touches(), "0:began@110,100+0,0#2");
    h.Step();
    driver().Tap(0, {300, 100});  // too far away
    // 190 pixels from the last tap, so the count starts over at 1.
    h.Step();
    EXPECT_EQ(Touches(), "0:began@300,100+0,0#1");
    // One second at 60 steps a second. The next tap is at the same place, so time alone resets the
    // count.
    h.Step(60);  // too late
    driver().Tap(0, {300, 100});
    h.Step();
    EXPECT_EQ(Touches(), "0:began@300,100+0,0#1");
}

TEST_F(DeviceInputTest, TouchEventsOutOfOrderAreWarnedAndDropped) {
    kelmo::test::LogCapture log;
    // A move or a lift needs a finger that is down. Without one it creates no touch, only a
    // warning naming the finger.
    driver().TouchMove(2, {1, 1});
    driver().TouchUp(5);
    h.Step();
    EXPECT_EQ(Touches(), "");
    EXPECT_TRUE(log.Contains(LogType::Warning, "Input: finger 2 is not down"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "Input: finger 5 is not down"));
    driver().TouchDown(1, {0, 0});
    driver().TouchDown(1, {9, 9});
    h.Step(2);
    // The second TouchDown changed nothing: the finger stays at 0,0 and does not jump to 9,9 or
    // begin again.
    EXPECT_EQ(Touches(), "1:stationary@0,0+0,0#1");
    EXPECT_TRUE(log.Contains(LogType::Warning, "Input: finger 1 is already down"));
}

TEST_F(DeviceInputTest, MouseAndTypedText) {
    driver().MoveMouse({40, 50});
    driver().MouseDown(MouseButton::Left);
    driver().TypeText("hé");
    // Text typed before the same step is joined in order, and the next frame starts empty again.
    driver().TypeText("y");
    h.Step();
    EXPECT_VECTOR2_NEAR(DeviceInput::mousePosition(), Vector2(40, 50), 1e-5f);
    EXPECT_TRUE(DeviceInput::MouseButtonWentDown(MouseButton::Left));
    EXPECT_TRUE(DeviceInput::IsMouseButtonHeld(MouseButton::Left));
    EXPECT_FALSE(DeviceInput::IsMouseButtonHeld(MouseButton::Right));
    EXPECT_EQ(DeviceInput::typedText(), "héy");
    driver().MouseUp(MouseButton::Left);
    h.Step();
    EXPECT_FALSE(DeviceInput::MouseButtonWentDown(MouseButton::Left));
    EXPECT_TRUE(DeviceInput::MouseButtonWentUp(MouseButton::Left));
    EXPECT_EQ(DeviceInput::typedText(), "");
    EXPECT_VECTOR2_NEAR(DeviceInput::mousePosition(), Vector2(40, 50), 1e-5f);
}

TEST_F(DeviceInputTest, AxesFromKeysWithTheDriversValueWinning) {
    kelmo::test::LogCapture log;
    struct Case {
        const char* what;
        std::function<void(InputDriver&)> act;
        float horizontal, vertical;
    };
    // The rows build on each other, because keys and driver values stay in force until changed.
    // Opposite keys cancel: Right gives 1 and A gives -1, together 0. A driver value replaces the
    // keys' sum, so 0.25 wins over the -1 of A, and -3 is clamped to -1 although W is held.
    // Clearing Horizontal returns it to A, while Vertical keeps the driver's value.
    const Case cases[] = {
        {"nothing held", [](InputDriver&) {}, 0, 0},
        {"right arrow", [](InputDriver& d) { d.KeyDown(Key::Right); }, 1, 0},
        {"and A: both sides", [](InputDriver& d) { d.KeyDown(Key::A); }, 0, 0},
        {"right let go", [](InputDriver& d) { d.KeyUp(Key::Right); }, -1, 0},
        {"W", [](InputDriver& d) { d.KeyDown(Key::W); }, -1, 1},
        {"driver value wins", [](InputDriver& d) { EXPECT_TRUE(d.SetAxis("Horizontal", 0.25f)); }, 0.25f, 1},
        {"clamped", [](InputDriver& d) { EXPECT_TRUE(d.SetAxis("Vertical", -3.0f)); }, 0.25f, -1},
        {"cleared: keys again", [](InputDriver& d) { d.ClearAxis("Horizontal"); }, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act(driver());
        h.Step();
        EXPECT_FLOAT_EQ(DeviceInput::AxisValue("Horizontal"), c.horizontal);
        EXPECT_FLOAT_EQ(DeviceInput::AxisValue("Vertical"), c.vertical);
    }
    EXPECT_EQ(log.Count(LogType::Error), 0u) << log.Dump();
    // An unknown axis reads as 0 and logs an error instead of throwing.
    EXPECT_EQ(DeviceInput::AxisValue("Sideways"), 0.0f);
    EXPECT_TRUE(
        log.Contains(LogType::Error, "Input axis \"Sideways\" is not defined in the project settings"));
    // Cleared because SetAxis logs the same message, which must be shown to come from that call.
    log.Clear();
    EXPECT_FALSE(driver().SetAxis("Sideways", 1.0f));
    EXPECT_TRUE(
        log.Contains(LogType::Error, "Input axis \"Sideways\" is not defined in the project settings"));
}

TEST(InputAxes, ComeFromTheProjectSettingsAndUnknownKeysAreReported) {
    kelmo::test::LogCapture log;
    ProjectSettings settings;
    // One valid key and one unknown key on the same side: the bad one is reported by its place in
    // the file, and "Up" still works below.
    ASSERT_TRUE(
        settings.LoadText(R"({"axes": [{"name": "Throttle", "negative": ["S"], "positive": ["Up", "Upp"]}]})",
                          "assets/project.json"));
    // Used here without an engine, so the test does by hand what a step does: post events, then
    // sample them.
    InputState state;
    state.SetAxes(settings);
    EXPECT_TRUE(
        log.Contains(LogType::Error, "assets/project.json: axes[0].positive[1]: unknown key \"Upp\""));
    state.Post(InputState::EventKind::KeyDown, static_cast<int>(Key::Up));
    state.Sample(0.0);
    EXPECT_FLOAT_EQ(state.AxisValue("Throttle"), 1.0f);
    EXPECT_FALSE(state.HasAxis("Horizontal"));  // the project's list replaces the default one
}

TEST_F(DeviceInputTest, GyroscopeReadingsOnlyWhileSupportedAndEnabled) {
    const Vector3 gravity(0, -1, 0.5f);
    // A rotation of unit length, since 0.6 * 0.6 + 0.8 * 0.8 = 1.
    const Quaternion attitude(0, 0.6f, 0, 0.8f);
    driver().SetGravity(gravity);
    driver().SetAttitude(attitude);
    // Ignored while there is no gyroscope, and not remembered either: once support arrives it is
    // still off and must be enabled again.
    DeviceInput::SetGyroscopeEnabled(true);
    h.Step();
    EXPECT_FALSE(DeviceInput::gyroscopeSupported());  // none until the driver says so
    EXPECT_FALSE(DeviceInput::gyroscopeEnabled());
    // Without an enabled gyroscope the readings are neutral, a zero vector and the identity
    // rotation, not what the driver set.
    EXPECT_VECTOR3_NEAR(DeviceInput::gyroscopeGravity(), Vector3(), 1e-5f);
    EXPECT_TRUE(DeviceInput::gyroscopeAttitude() == Quaternion::identity());

    driver().SetGyroscopeSupported(true);
    h.Step();
    EXPECT_TRUE(DeviceInput::gyroscopeSupported());
    EXPECT_FALSE(DeviceInput::gyroscopeEnabled());
    DeviceInput::SetGyroscopeEnabled(true);  // at once
    EXPECT_TRUE(DeviceInput::gyroscopeEnabled());
    // The driver's values from before support were kept, so they show as soon as the gyroscope is
    // enabled.
    EXPECT_VECTOR3_NEAR(DeviceInput::gyroscopeGravity(), gravity, 1e-5f);
    EXPECT_TRUE(DeviceInput::gyroscopeAttitude() == attitude);

    // Taking support away also switches the gyroscope off.
    driver().SetGyroscopeSupported(false);
    h.Step();
    EXPECT_FALSE(DeviceInput::gyroscopeEnabled());
    EXPECT_VECTOR3_NEAR(DeviceInput::gyroscopeGravity(), Vector3(), 1e-5f);
}

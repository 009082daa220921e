/*
 * Checks the text format of input scripts and how they are played. Parse turns each line, a time
 * in seconds followed by an action and its values, into an action that remembers its place and
 * source text; on a bad line it returns nothing and fills the error with file, line and reason.
 * The InputDriver then takes the parsed script and applies each action on the first frame whose
 * time has reached it. From there the input goes the same way as input posted directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/input/DeviceInput.h"
#include "platform/input/InputDriver.h"
#include "platform/input/InputScript.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

TEST(InputScript, ReadsEveryActionWithItsValues) {
    // Mixes in a comment, a blank line, a Windows line end and extra spaces, none of which may
    // change the values read.
    const std::string text =
        "# the default session\n"
        "\n"
        "0 down 0 10 20\n"
        "0.5 move 0 11.5 -2\r\n"
        "  0.5   up   0  \n"
        "1 tap 2 540 960\n"
        "1 drag 1 0 0 100 50 12\n"
        "2 key-down Escape\n"
        "2 key-up Escape\n"
        "2 key-press F12\n"
        "3 text hello  there\n"
        "3 axis Horizontal -0.5\n"
        "3 axis-clear Horizontal\n"
        "4 mouse-move 5 6\n"
        "4 mouse-down Right\n"
        "4 mouse-up Right\n"
        "5 gyro-supported true\n"
        "5 gyro-gravity 0 -1 0\n"
        "5 gyro-attitude 0 0 0.6 0.8\n";
    std::string error;
    const auto script = InputScript::Parse(text, "s.txt", error);
    ASSERT_TRUE(script) << error;
    const auto& a = script->actions();
    // Asserted, because the checks below index into the list up to 16.
    ASSERT_EQ(a.size(), 17u);
    EXPECT_EQ(a[0].kind, InputActionKind::TouchDown);
    // The comment and the blank line make no action but still count, so places match the line
    // numbers an editor shows.
    EXPECT_EQ(a[0].place, "s.txt:3");
    EXPECT_EQ(a[0].source, "down 0 10 20");
    EXPECT_EQ(a[1].position, Vector2(11.5f, -2.0f));
    EXPECT_DOUBLE_EQ(a[1].time, 0.5);
    EXPECT_EQ(a[2].kind, InputActionKind::TouchUp);
    // The source drops spaces at the ends but keeps those between the words.
    EXPECT_EQ(a[2].source, "up   0");
    EXPECT_EQ(a[3].finger, 2);
    EXPECT_EQ(a[4].to, Vector2(100, 50));
    EXPECT_EQ(a[4].frames, 12);
    EXPECT_EQ(a[5].key, Key::Escape);
    EXPECT_EQ(a[7].kind, InputActionKind::KeyPress);
    EXPECT_EQ(a[7].key, Key::F12);
    // Text runs to the end of the line with its inner spaces, unlike other values, which are split
    // at spaces.
    EXPECT_EQ(a[8].text, "hello  there");
    EXPECT_EQ(a[9].text, "Horizontal");
    EXPECT_FLOAT_EQ(a[9].value, -0.5f);
    EXPECT_EQ(a[10].kind, InputActionKind::AxisClear);
    EXPECT_EQ(a[12].button, MouseButton::Right);
    EXPECT_TRUE(a[14].flag);
    EXPECT_EQ(a[15].gravity, Vector3(0, -1, 0));
    EXPECT_TRUE(a[16].attitude == Quaternion(0, 0, 0.6f, 0.8f));
}

TEST(InputScript, EachKindOfBadLineIsRefusedWithItsPlace) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Numbers must be finite, key names match by exact case, and each action has a fixed number of
    // values, with text the exception. An axis value outside -1 to 1 is an error here, although
    // the driver itself clamps it.
    const Case cases[] = {
        {"soon tap 0 1 1", "'soon' is not a time in seconds"},
        {"NaN tap 0 1 1", "'NaN' is not a time in seconds"},
        {"-1 tap 0 1 1", "a time is 0 or more seconds, not '-1'"},
        {"0.5", "a time needs an action after it"},
        {"1 tapp 0 1 1", "unknown action 'tapp'"},
        {"1 tap 0 1", "'tap' takes 3 values (finger x y), found 2"},
        {"1 up", "'up' takes 1 value (finger), found 0"},
        {"1 tap 0 1 1 1", "'tap' takes 3 values (finger x y), found 4"},
        {"1 tap 0 x 1", "'tap': 'x' is not a number"},
        {"1 move 0 1 Infinity", "'move': 'Infinity' is not a number"},
        {"1 tap -1 1 1", "'tap': a finger is a whole number from 0, not '-1'"},
        {"1 tap 1.5 1 1", "'tap': a finger is a whole number from 0, not '1.5'"},
        {"1 drag 0 0 0 1 1 0", "'drag': the frame count is a whole number from 1, not '0'"},
        {"1 key-down escape", "'key-down': unknown key 'escape'"},
        {"1 mouse-down Back", "'mouse-down': unknown mouse button 'Back' (Left, Right, Middle)"},
        {"1 text   ", "'text' needs the text to type"},
        {"1 axis Horizontal 2", "'axis': the value is from -1 to 1, not '2'"},
        {"1 gyro-supported yes", "'gyro-supported': 'yes' is not true or false"},
        {"1 gyro-gravity 0 1", "'gyro-gravity' takes 3 values (x y z), found 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        // A good line first, so the bad one is line 2.
        EXPECT_FALSE(InputScript::Parse(std::string("0 key-press A\n") + c.line + "\n", "bad.txt", error));
        EXPECT_EQ(error, std::string("bad.txt:2: ") + c.error);
    }
    std::string error;
    // Times may repeat, as in the script above, but not go back.
    EXPECT_FALSE(InputScript::Parse("2 key-press A\n1 key-press B\n", "bad.txt", error));
    EXPECT_EQ(error, "bad.txt:2: the time '1' is earlier than the line before");
    EXPECT_FALSE(InputScript::Load("/nonexistent/kelmo/input.txt", error));
    // A file that cannot be read is reported by its path alone, as there is no line to name.
    EXPECT_EQ(error, "/nonexistent/kelmo/input.txt: cannot be read");
}

TEST(InputScript, PlaysOnTheFramesWhoseTimeReachesEachActionAndLogsIt) {
    kelmo::test::EngineHarness h;
    std::string error;
    auto script = InputScript::Parse(
        "0 key-down Escape\n"
        "0.05 key-up Escape\n"
        "0.5 tap 0 540 960\n"
        "0.5 axis Sideways 1\n",
        "play.txt", error);
    ASSERT_TRUE(script) << error;
    // The script is moved into the driver, so the local one must not be used afterwards. Nothing
    // is applied yet: all four actions are still left, even the one at time 0.
    h.engine().inputDriver().Play(std::move(*script));
    EXPECT_EQ(h.engine().inputDriver().scriptActionsLeft(), 4u);

    h.Step();  // 1/60 s
    EXPECT_TRUE(DeviceInput::KeyWentDown(Key::Escape));
    EXPECT_TRUE(h.log().Contains(LogType::Log, "input: 0.00 s: key-down Escape (play.txt:1)"));
    h.Step(2);  // 3/60 s = 0.05 s
    EXPECT_TRUE(DeviceInput::KeyWentUp(Key::Escape));
    EXPECT_TRUE(h.log().Contains(LogType::Log, "input: 0.05 s: key-up Escape (play.txt:2)"));
    // The frame just before the action time: 29/60 is about 0.483, still below 0.5, so the last
    // two actions wait.
    h.Step(26);  // 29/60 s
    EXPECT_EQ(DeviceInput::touchCount(), 0);
    EXPECT_EQ(h.engine().inputDriver().scriptActionsLeft(), 2u);
    h.Step();  // 30/60 s
    ASSERT_EQ(DeviceInput::touchCount(), 1);
    // The tap begins in the very frame in which it is applied, not one frame later.
    EXPECT_EQ(DeviceInput::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(h.log().Contains(LogType::Log, "input: 0.50 s: tap 0 540 960 (play.txt:3)"));
    // An action the engine refuses is logged as applied, then reported.
    EXPECT_TRUE(h.log().Contains(LogType::Error, "Input axis \"Sideways\" is not defined"));
    // Both actions at 0.5 ran in this frame, and the refused one is used up as well, not tried
    // again.
    EXPECT_EQ(h.engine().inputDriver().scriptActionsLeft(), 0u);
}

/*
 * Reads an input script from text, one timed action per line, into the list that InputDriver
 * plays. Load reads the file and passes its text to Parse, which cuts it into lines, takes the
 * time and action name off each, finds the name in kActions and lets ParseAction check and convert
 * the remaining words. The helpers report a bad line by throwing LineError, which Parse catches
 * and turns into its error text, so the exception does not leave this code.
 */
#include "platform/input/InputScript.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/text/NumberParse.h"

namespace platform {

namespace {

// One row of the action table: how an action is written and how many values must follow its name.
struct ActionShape {
    std::string_view name;
    InputActionKind kind;
    /// The values it takes, for messages; empty for the free text.
    std::string_view values;
    // The exact number of words after the name; negative means the rest of the line is taken as it
    // is.
    int count;
};

// A new action needs a row here and a case in ParseAction whose indexes stay below the row's
// count.
constexpr ActionShape kActions[] = {
    {"down", InputActionKind::TouchDown, "finger x y", 3},
    {"move", InputActionKind::TouchMove, "finger x y", 3},
    {"up", InputActionKind::TouchUp, "finger", 1},
    {"tap", InputActionKind::Tap, "finger x y", 3},
    {"drag", InputActionKind::Drag, "finger x1 y1 x2 y2 frames", 6},
    {"key-down", InputActionKind::KeyDown, "key", 1},
    {"key-up", InputActionKind::KeyUp, "key", 1},
    {"key-press", InputActionKind::KeyPress, "key", 1},
    {"text", InputActionKind::Text, "", -1},
    {"axis", InputActionKind::Axis, "name value", 2},
    {"axis-clear", InputActionKind::AxisClear, "name", 1},
    {"mouse-move", InputActionKind::MouseMove, "x y", 2},
    {"mouse-down", InputActionKind::MouseDown, "button", 1},
    {"mouse-up", InputActionKind::MouseUp, "button", 1},
    {"gyro-supported", InputActionKind::GyroscopeSupported, "true or false", 1},
    {"gyro-gravity", InputActionKind::Gravity, "x y z", 3},
    {"gyro-attitude", InputActionKind::Attitude, "x y z w", 4},
};

// Counting "\r" as a space lets files with "\r\n" line ends parse like those with "\n". The "\n"
// itself is cut off before.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

/// The next space-separated word of `rest`, which moves past it.
std::string_view NextWord(std::string_view& rest) {
    // Leading spaces go first, so an empty word can only mean that nothing is left; the loop in
    // ParseAction ends on that.
    rest = Trim(rest);
    std::size_t end = 0;
    while (end < rest.size() && !IsSpace(rest[end]))
        ++end;
    std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

// Carries the message without the place in the file, which Parse puts in front.
struct LineError {
    std::string message;
};

float Number(std::string_view action, std::string_view word) {
    const std::optional<float> v = TryParseFloat(word);
    // A word that parses to infinity or NaN is refused too, so positions and axis values are
    // finite.
    if (!v || !std::isfinite(*v))
        throw LineError{"'" + std::string(action) + "': '" + std::string(word) + "' is not a number"};
    return *v;
}

int WholeFrom(std::string_view action, std::string_view what, int least, std::string_view word) {
    const std::optional<std::int32_t> v = TryParseInt32(word);
    // The character test limits the word to digits and plus signs whatever the parser accepts:
    // "-0" is refused although it is not below a `least` of 0.
    if (!v || *v < least || word.find_first_not_of("+0123456789") != std::string_view::npos) {
        throw LineError{"'" + std::string(action) + "': " + std::string(what) + " is a whole number from " +
                        std::to_string(least) + ", not '" + std::string(word) + "'"};
    }
    return *v;
}

// Converts the words after the action name. Time, source and place are left for Parse to fill in.
InputAction ParseAction(const ActionShape& shape, std::string_view rest) {
    InputAction a;
    a.kind = shape.kind;
    const std::string action(shape.name);
    // Free text is not split into words, so blanks inside it stay: "text a  b" types both blanks.
    if (shape.count < 0) {
        a.text = std::string(Trim(rest));
        if (a.text.empty())
            throw LineError{"'" + action + "' needs the text to type"};
        return a;
    }
    std::vector<std::string_view> v;
    for (std::string_view word = NextWord(rest); !word.empty(); word = NextWord(rest))
        v.push_back(word);
    // The count is checked before any word is read by index, so each v[i] below is in range.
    if (static_cast<int>(v.size()) != shape.count) {
        throw LineError{"'" + action + "' takes " + std::to_string(shape.count) +
                        (shape.count == 1 ? " value (" : " values (") + std::string(shape.values) +
                        "), found " + std::to_string(v.size())};
    }
    const auto key = [&](std::string_view word) {
        const std::optional<Key> k = ParseKey(word);
        if (!k)
            throw LineError{"'" + action + "': unknown key '" + std::string(word) + "'"};
        return *k;
    };
    const auto button = [&](std::string_view word) {
        const std::optional<MouseButton> b = ParseMouseButton(word);
        if (!b)
            throw LineError{"'" + action + "': unknown mouse button '" + std::string(word) +
                            "' (Left, Right, Middle)"};
        return *b;
    };
    const auto number = [&](std::size_t i) { return Number(action, v[i]); };
    switch (shape.kind) {
        case InputActionKind::TouchDown:
        case InputActionKind::TouchMove:
        case InputActionKind::Tap:
            a.finger = WholeFrom(action, "a finger", 0, v[0]);
            a.position = Vector2(number(1), number(2));
            break;
        case InputActionKind::TouchUp:
            a.finger = WholeFrom(action, "a finger", 0, v[0]);
            break;
        // "drag 0 10 20 30 40 5" gives finger 0, from (10, 20) to (30, 40), in 5 frames.
        case InputActionKind::Drag:
            a.finger = WholeFrom(action, "a finger", 0, v[0]);
            a.position = Vector2(number(1), number(2));
            a.to = Vector2(number(3), number(4));
            a.frames = WholeFrom(action, "the frame count", 1, v[5]);
            break;
        case InputActionKind::KeyDown:
        case InputActionKind::KeyUp:
        case InputActionKind::KeyPress:
            a.key = key(v[0]);
            break;
        case InputActionKind::Axis:
            a.text = std::string(v[0]);
            a.value = number(1);
            // Out of range is an error here, while InputDriver::SetAxis clamps. Whether the axis
            // exists is only found out when the action is applied.
            if (a.value < -1.0f || a.value > 1.0f)
                throw LineError{"'axis': the value is from -1 to 1, not '" + std::string(v[1]) + "'"};
            break;
        case InputActionKind::AxisClear:
            a.text = std::string(v[0]);
            break;
        case InputActionKind::MouseMove:
            a.position = Vector2(number(0), number(1));
            break;
        case InputActionKind::MouseDown:
        case InputActionKind::MouseUp:
            a.button = button(v[0]);
            break;
        case InputActionKind::GyroscopeSupported:
            // "false" leaves the flag at its default; other spellings, such as "True", are errors.
            if (v[0] == "true")
                a.flag = true;
            else if (v[0] != "false")
                throw LineError{"'" + action + "': '" + std::string(v[0]) + "' is not true or false"};
            break;
        case InputActionKind::Gravity:
            a.gravity = Vector3(number(0), number(1), number(2));
            break;
        case InputActionKind::Attitude:
            a.attitude = Quaternion(number(0), number(1), number(2), number(3));
            break;
        // Free text has already returned above.
        case InputActionKind::Text:
            break;
    }
    return a;
}

}  // namespace

// Stops at the first bad line and returns nothing, not even the good lines before it; `error` is
// written only then. Empty text gives an empty script.
std::optional<InputScript> InputScript::Parse(std::string_view text, const std::string& fileForMessages,
                                              std::string& error) {
    InputScript script;
    double previous = 0.0;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack its "\n": then all that is left is removed, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before blank and comment lines are skipped, so the place matches the line in the
        // file.
        ++lineNumber;
        const std::string place = fileForMessages + ":" + std::to_string(lineNumber);
        line = Trim(line);
        // "#" starts a comment only at the front of a line. In "1 tap 0 5 5 # x" it counts as a
        // value, and the line fails with 5 found instead of 3.
        if (line.empty() || line.front() == '#')
            continue;
        try {
            std::string_view rest = line;
            const std::string_view timeWord = NextWord(rest);
            const std::optional<double> time = TryParseDouble(timeWord);
            if (!time || !std::isfinite(*time))
                throw LineError{"'" + std::string(timeWord) + "' is not a time in seconds"};
            if (*time < 0.0)
                throw LineError{"a time is 0 or more seconds, not '" + std::string(timeWord) + "'"};
            // Equal times pass, and such actions are applied in file order. InputDriver::RunDue
            // needs this order, as it looks no further than the first action not due.
            if (*time < previous) {
                throw LineError{"the time '" + std::string(timeWord) + "' is earlier than the line before"};
            }
            rest = Trim(rest);
            // Kept before NextWord moves `rest`, so the log can show the whole action, such as
            // "tap 0 540 960".
            std::string_view actionText = rest;
            const std::string_view name = NextWord(rest);
            if (name.empty())
                throw LineError{"a time needs an action after it"};
            const ActionShape* shape = nullptr;
            for (const ActionShape& s : kActions) {
                // The match is exact, so "Tap" is an unknown action.
                if (s.name == name)
                    shape = &s;
            }
            if (!shape)
                throw LineError{"unknown action '" + std::string(name) + "'"};
            InputAction action = ParseAction(*shape, rest);
            action.time = *time;
            action.source = std::string(actionText);
            action.place = place;
            previous = *time;
            script.actions_.push_back(std::move(action));
        } catch (const LineError& e) {
            error = place + ": " + e.message;
            return std::nullopt;
        }
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // An empty file is not an error: it sets a fail flag on `text`, which is not tested, and gives
    // an empty script.
    if (in.bad()) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    // The temporary string lives until Parse returns, which is as long as Parse's views into it
    // are used.
    return Parse(text.str(), path, error);
}

}  // namespace platform

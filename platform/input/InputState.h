#pragma once
// InputState: the device input of the running engine, owned by the engine. What the input
// driver posts is taken in the next frame's input phase (Sample); what a frame reports stays
// until the next sample, and its edges (a key that went down or up, a touch that began or
// ended, typed text) last that one frame. DeviceInput is the static facade that reads it.
//
// Sampling takes, per finger, key and mouse button, the first event posted for it and keeps
// the rest for the following frames, so a touch posted down and up at once begins in one frame
// and ends in the next, and a drag of n moves takes n frames between its begin and its end.

#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Key.h"
#include "platform/input/TouchRecord.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {

class ProjectSettings;

class InputState {
public:
    /// A touch counts one more tap than the previous one when it begins within this many
    /// seconds of the previous touch's end and this many pixels of where it ended; else 1.
    static constexpr double kMultiTapSeconds = 0.3;
    static constexpr float kMultiTapPixels = 40.0f;

    struct Axis {
        std::string name;
        std::vector<Key> negative;
        std::vector<Key> positive;
    };

    /// Takes the axes of the project settings. A key name that the input does not know is
    /// logged as an error naming the settings file and the place, and left out.
    void SetAxes(const ProjectSettings& settings);
    const std::vector<Axis>& axes() const { return axes_; }
    bool HasAxis(std::string_view name) const { return FindAxis(name) != nullptr; }

    // ---- this frame ----------------------------------------------------------------------
    /// The touches of this frame, in the order they began (ended ones for their last frame).
    const std::vector<TouchRecord>& touches() const { return touches_; }
    bool IsKeyHeld(Key key) const { return held_.test(KeyIndex(key)); }
    bool KeyWentDown(Key key) const { return wentDown_.test(KeyIndex(key)); }
    bool KeyWentUp(Key key) const { return wentUp_.test(KeyIndex(key)); }
    Vector2 mousePosition() const { return mousePosition_; }
    bool IsMouseButtonHeld(MouseButton b) const { return buttonsHeld_.test(ButtonIndex(b)); }
    bool MouseButtonWentDown(MouseButton b) const { return buttonsDown_.test(ButtonIndex(b)); }
    bool MouseButtonWentUp(MouseButton b) const { return buttonsUp_.test(ButtonIndex(b)); }
    const std::string& typedText() const { return typedText_; }
    /// The driver's value when it set one, else +1 / -1 / 0 from the axis's keys held. An
    /// unknown name logs an error and gives 0.
    float AxisValue(std::string_view name) const;
    bool gyroscopeSupported() const { return gyroSupported_; }
    bool gyroscopeEnabled() const { return gyroEnabled_; }
    /// Enabling takes effect at once, and only where a gyroscope is supported.
    void SetGyroscopeEnabled(bool enabled) { gyroEnabled_ = enabled && gyroSupported_; }
    /// The readings while the gyroscope is enabled; zero gravity and the identity otherwise.
    Vector3 gyroscopeGravity() const { return gyroEnabled_ ? gravity_ : Vector3(); }
    Quaternion gyroscopeAttitude() const { return gyroEnabled_ ? attitude_ : Quaternion::identity(); }

    // ---- posted for the next sample (the input driver) -------------------------------------
    enum class EventKind { TouchDown, TouchMove, TouchUp, KeyDown, KeyUp, ButtonDown, ButtonUp };
    /// `id` is the finger, the Key or the MouseButton; `position` is a touch's.
    void Post(EventKind kind, int id, Vector2 position = {});
    void PostMousePosition(Vector2 position) { pendingMouse_ = position; }
    void PostText(std::string_view text) { pendingText_ += text; }
    /// Sets (or with nothing, clears) the driver's value of a defined axis.
    void PostAxis(std::string name, std::optional<float> value);
    /// Support off also disables the gyroscope.
    void PostGyroscopeSupported(bool supported) { pendingGyroSupported_ = supported; }
    void PostGravity(Vector3 gravity) { pendingGravity_ = gravity; }
    void PostAttitude(Quaternion attitude) { pendingAttitude_ = attitude; }
    /// Events posted and not yet taken.
    std::size_t pendingEventCount() const { return pending_.size(); }

    /// The input phase: builds this frame's input from the last one and what was posted;
    /// `realTime` (seconds) times taps.
    void Sample(double realTime);

private:
    struct Event {
        EventKind kind;
        int id;
        Vector2 position;
    };
    struct AxisOverride {
        std::string name;
        float value;
    };

    static std::size_t KeyIndex(Key key) { return static_cast<std::size_t>(key); }
    static std::size_t ButtonIndex(MouseButton b) { return static_cast<std::size_t>(b); }
    const Axis* FindAxis(std::string_view name) const;
    /// True when an earlier event of this sample changed the event's finger, key or button
    /// (it waits for the next sample); otherwise marks it changed.
    bool Taken(const Event& event);
    void Apply(const Event& event, double realTime);
    TouchRecord* FindTouch(int finger);

    std::vector<Axis> axes_;
    std::vector<TouchRecord> touches_;
    std::bitset<kKeyCount> held_, wentDown_, wentUp_;
    std::bitset<kMouseButtonCount> buttonsHeld_, buttonsDown_, buttonsUp_;
    Vector2 mousePosition_;
    std::string typedText_;
    std::vector<AxisOverride> overrides_;
    bool gyroSupported_ = false;
    bool gyroEnabled_ = false;
    Vector3 gravity_;
    Quaternion attitude_ = Quaternion::identity();

    // The last touch to end, for tap counts.
    bool hadTouch_ = false;
    double lastEndTime_ = 0.0;
    Vector2 lastEndPosition_;
    int lastTapCount_ = 0;

    std::vector<Event> pending_;
    std::vector<Event> kept_;
    std::vector<int> touchedFingers_;
    std::bitset<kKeyCount> touchedKeys_;
    std::bitset<kMouseButtonCount> touchedButtons_;
    std::optional<Vector2> pendingMouse_;
    std::string pendingText_;
    std::vector<std::pair<std::string, std::optional<float>>> pendingAxes_;
    std::optional<bool> pendingGyroSupported_;
    std::optional<Vector3> pendingGravity_;
    std::optional<Quaternion> pendingAttitude_;
};

}  // namespace platform

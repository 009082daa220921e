/*
 * Builds one frame's input from the previous frame's state and the changes posted since. The Post
 * methods only store; Sample first drops the last frame's edges, then passes each queued event
 * through Taken, which decides whether Apply runs now or the event waits in kept_ for the next
 * call. Text, mouse position, axis overrides and gyroscope values skip that test and take effect
 * at the next sample. AxisValue combines the overrides and held keys that Sample left with the key
 * lists resolved by SetAxes.
 */
#include "platform/input/InputState.h"

#include <algorithm>

#include "platform/content/ProjectSettings.h"
#include "platform/core/Log.h"

namespace platform {

// Replaces the whole axis list. An axis stays defined even when none of its key names resolve, and
// then reads 0 unless the driver overrides it.
void InputState::SetAxes(const ProjectSettings& settings) {
    const std::string file = settings.source().empty() ? std::string("project settings") : settings.source();
    axes_.clear();
    for (std::size_t i = 0; i < settings.axes().size(); ++i) {
        const InputAxisSettings& given = settings.axes()[i];
        Axis axis;
        axis.name = given.name;
        const auto resolve = [&](const std::vector<std::string>& names, const char* side,
                                 std::vector<Key>& out) {
            for (std::size_t k = 0; k < names.size(); ++k) {
                if (std::optional<Key> key = ParseKey(names[k])) {
                    out.push_back(*key);
                } else {
                    Log::Error(file + ": axes[" + std::to_string(i) + "]." + side + "[" + std::to_string(k) +
                               "]: unknown key \"" + names[k] + "\"");
                }
            }
        };
        resolve(given.negative, "negative", axis.negative);
        resolve(given.positive, "positive", axis.positive);
        axes_.push_back(std::move(axis));
    }
}

const InputState::Axis* InputState::FindAxis(std::string_view name) const {
    for (const Axis& axis : axes_) {
        if (axis.name == name)
            return &axis;
    }
    return nullptr;
}

float InputState::AxisValue(std::string_view name) const {
    // Overrides are searched before the axis definitions, so a driver's value wins over held keys
    // until PostAxis clears it.
    for (const AxisOverride& o : overrides_) {
        if (o.name == name)
            return o.value;
    }
    const Axis* axis = FindAxis(name);
    if (!axis) {
        Log::Error("Input axis \"" + std::string(name) + "\" is not defined in the project settings");
        return 0.0f;
    }
    const auto any = [this](const std::vector<Key>& keys) {
        return std::any_of(keys.begin(), keys.end(), [this](Key k) { return IsKeyHeld(k); });
    };
    // Several keys held on one side count once, and keys held on both sides cancel out: 1 - 1 = 0.
    return (any(axis->positive) ? 1.0f : 0.0f) - (any(axis->negative) ? 1.0f : 0.0f);
}

void InputState::Post(EventKind kind, int id, Vector2 position) {
    pending_.push_back({kind, id, position});
}

void InputState::PostAxis(std::string name, std::optional<float> value) {
    pendingAxes_.emplace_back(std::move(name), value);
}

TouchRecord* InputState::FindTouch(int finger) {
    for (TouchRecord& t : touches_) {
        if (t.fingerId == finger)
            return &t;
    }
    return nullptr;
}

// Marks as well as tests, so Sample must ask only once per event. Down, move and up share one mark
// per finger, and the mark stands even if Apply then ignores the event.
bool InputState::Taken(const Event& event) {
    switch (event.kind) {
        case EventKind::TouchDown:
        case EventKind::TouchMove:
        case EventKind::TouchUp:
            if (std::find(touchedFingers_.begin(), touchedFingers_.end(), event.id) != touchedFingers_.end())
                return true;
            touchedFingers_.push_back(event.id);
            return false;
        case EventKind::KeyDown:
        case EventKind::KeyUp:
            if (touchedKeys_.test(static_cast<std::size_t>(event.id)))
                return true;
            touchedKeys_.set(static_cast<std::size_t>(event.id));
            return false;
        case EventKind::ButtonDown:
        case EventKind::ButtonUp:
            if (touchedButtons_.test(static_cast<std::size_t>(event.id)))
                return true;
            touchedButtons_.set(static_cast<std::size_t>(event.id));
            return false;
    }
    return false;
}

void InputState::Apply(const Event& event, double realTime) {
    const auto key = static_cast<std::size_t>(event.id);
    switch (event.kind) {
        case EventKind::TouchDown: {
            if (FindTouch(event.id)) {
                Log::Warning("Input: finger " + std::to_string(event.id) + " is already down");
                return;
            }
            TouchRecord touch;
            touch.fingerId = event.id;
            touch.position = event.position;
            touch.phase = TouchPhase::Began;
            // In floating point 1.3 - 1.0 comes out slightly above 0.3, and the 1e-9 lets such a
            // boundary case still count. If the last touch ended at 1.0 s with tapCount 1, one
            // beginning at 1.3 s and 10 pixels away gets 2.
            const bool again = hadTouch_ && realTime - lastEndTime_ <= kMultiTapSeconds + 1e-9 &&
                               Vector2::Distance(event.position, lastEndPosition_) <= kMultiTapPixels;
            touch.tapCount = again ? lastTapCount_ + 1 : 1;
            touches_.push_back(touch);
            return;
        }
        case EventKind::TouchMove:
        case EventKind::TouchUp: {
            TouchRecord* touch = FindTouch(event.id);
            if (!touch) {
                Log::Warning("Input: finger " + std::to_string(event.id) + " is not down");
                return;
            }
            if (event.kind == EventKind::TouchMove) {
                touch->deltaPosition = event.position - touch->position;
                touch->position = event.position;
                touch->phase = TouchPhase::Moved;
            } else {
                // The record stays in the list so that this frame can report the end; the next
                // Sample removes it. The values saved below outlive it for the next TouchDown's
                // tap count.
                touch->phase = TouchPhase::Ended;
                hadTouch_ = true;
                lastEndTime_ = realTime;
                lastEndPosition_ = touch->position;
                lastTapCount_ = touch->tapCount;
            }
            return;
        }
        case EventKind::KeyDown:
            // A repeated down for a key already held raises no second edge.
            if (!held_.test(key)) {
                held_.set(key);
                wentDown_.set(key);
            }
            return;
        case EventKind::KeyUp:
            if (held_.test(key)) {
                held_.reset(key);
                wentUp_.set(key);
            }
            return;
        case EventKind::ButtonDown:
            if (!buttonsHeld_.test(key)) {
                buttonsHeld_.set(key);
                buttonsDown_.set(key);
            }
            return;
        case EventKind::ButtonUp:
            if (buttonsHeld_.test(key)) {
                buttonsHeld_.reset(key);
                buttonsUp_.set(key);
            }
            return;
    }
}

void InputState::Sample(double realTime) {
    // Touches that ended last frame are gone; the others stand still unless an event moves them.
    std::erase_if(touches_, [](const TouchRecord& t) {
        // This has to happen before the events are applied: a finger that lifted last frame may
        // come down again in this one, and TouchDown is refused while FindTouch still finds a
        // record for that finger.
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
    });
    for (TouchRecord& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2();
    }
    wentDown_.reset();
    wentUp_.reset();
    buttonsDown_.reset();
    buttonsUp_.reset();
    typedText_.swap(pendingText_);
    pendingText_.clear();
    if (pendingMouse_) {
        mousePosition_ = *pendingMouse_;
        pendingMouse_.reset();
    }

    touchedFingers_.clear();
    touchedKeys_.reset();
    touchedButtons_.reset();
    kept_.clear();
    // If finger 0 is posted as down, move, up, this sample applies the down and keeps the other
    // two in order; the next applies the move, and the one after that the up. Events for other
    // fingers or keys queued between them are not held back.
    for (const Event& event : pending_) {
        if (Taken(event))
            kept_.push_back(event);
        else
            Apply(event, realTime);
    }
    pending_.swap(kept_);

    // All posted axis changes are applied now, in posting order, so the last one for a name wins.
    // Clearing an axis that has no override does nothing.
    for (auto& [name, value] : pendingAxes_) {
        const std::string& axis = name;
        auto it = std::find_if(overrides_.begin(), overrides_.end(),
                               [&](const AxisOverride& o) { return o.name == axis; });
        if (!value) {
            if (it != overrides_.end())
                overrides_.erase(it);
        } else if (it != overrides_.end()) {
            it->value = *value;
        } else {
            overrides_.push_back({std::move(name), *value});
        }
    }
    pendingAxes_.clear();

    if (pendingGyroSupported_) {
        gyroSupported_ = *pendingGyroSupported_;
        // Support coming back does not enable the gyroscope again; that takes a new
        // SetGyroscopeEnabled call.
        gyroEnabled_ = gyroEnabled_ && gyroSupported_;
        pendingGyroSupported_.reset();
    }
    if (pendingGravity_) {
        gravity_ = *pendingGravity_;
        pendingGravity_.reset();
    }
    if (pendingAttitude_) {
        attitude_ = *pendingAttitude_;
        pendingAttitude_.reset();
    }
}

}  // namespace platform

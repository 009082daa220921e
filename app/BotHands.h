#pragma once
// BotHands: how the autoplay bot touches the screen. Everything goes through the engine's
// scriptable input driver, as a player's fingers would: one finger holds the on-screen joystick,
// another taps buttons. What is posted before a frame is seen by the game from that frame on;
// each finger takes one posted action per frame, so the hands post at most one per frame.

#include <optional>

#include "platform/input/InputDriver.h"
#include "platform/math/Vector2.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiButton.h"

namespace kelmo::app {

/// A rectangle on screen, in pixels from the bottom left corner.
struct ScreenRect {
    platform::Vector2 min;
    platform::Vector2 max;
    platform::Vector2 center() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
    platform::Vector2 size() const { return {max.x - min.x, max.y - min.y}; }
};

/// Where `rect` lies on screen, through the event camera of its canvas; nothing when it is not
/// under a canvas or not active.
std::optional<ScreenRect> ScreenRectOf(const platform::RectTransform& rect);

class BotHands {
public:
    static constexpr int kStickFinger = 0;
    static constexpr int kButtonFinger = 1;

    explicit BotHands(platform::InputDriver& driver) : driver_(driver) {}

    /// Holds the joystick towards `direction` (with the follow camera unyawed: x along world x,
    /// y along world z), pressing it first; a zero direction lets go. Call it every frame the
    /// stick should stay held: it watches the stick's input and moves the finger again when the
    /// game has not taken the wanted direction (a press made while the stick was hidden).
    void Push(platform::Vector2 direction);
    /// Lifts the stick finger.
    void Release();
    /// Taps the centre of the button's rectangle (down in one frame, up in the next); false
    /// (nothing tapped) when the button is not on screen.
    bool Click(const platform::UiButton& button);

    /// A joystick whose touch area and base are on screen, so the stick can be pressed.
    static bool StickAvailable();
    bool holdingStick() const { return down_; }

private:
    platform::InputDriver& driver_;
    bool down_ = false;
    platform::Vector2 pressAt_;
    platform::Vector2 target_;
    int framesSinceMove_ = 0;
    int missedFrames_ = 0;
    bool jitter_ = false;
    int framesWithoutStick_ = 0;
};

}  // namespace kelmo::app

#pragma once
// SwimBounds: a trigger volume whose inside counts as too far from the boat. While the game
// screen shows, the player's collider entering it shows the screen's too-far hint and leaving it
// hides the hint.

#include "platform/physics/Collider.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

class SwimBounds : public platform::Component {
    KELMO_OBJECT(SwimBounds, platform::Component, "SwimBounds")
public:
    SwimBounds() = default;

protected:
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

private:
    static void ToggleHint(platform::Collider& other, bool isActive);
};

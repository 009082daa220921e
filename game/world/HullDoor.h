#pragma once
// HullDoor: the hull's door, which swings open and shut whenever a fish is caught or sold: it
// slides to its open x, waits a second and slides back to 0. A new opening stops the running one
// where the door stands and starts from there.

#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

class HullDoor : public platform::Component {
    KELMO_OBJECT(HullDoor, platform::Component, "HullDoor")
public:
    HullDoor() = default;

    static void Reflect(platform::TypeBuilder<HullDoor>& t);

    // Designer fields.
    /// Local x of the open door.
    float _openXPosition = 0.0f;
    /// Seconds of each slide.
    float _duration = 0.0f;

protected:
    /// Listens to the catches of the rods and the sales of the merchant.
    void OnWake() override;
    void OnDestroy() override;

private:
    void Open();

    platform::Sequence _sequence;
};

#pragma once
// SoundListener: the ear in the world, where sound is heard from (its object's placement).
// One should be active at a time: when a second one becomes active (enabled, its object
// active in the hierarchy) a warning names both, and the one that was active first stays the
// ear. A disabled listener hears nothing.

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {

class SoundListener : public Component {
    KELMO_OBJECT(SoundListener, Component, "platform.SoundListener")
public:
    SoundListener() = default;

    /// The listener sound is heard from: the earliest active one; empty when none is active.
    static Ref<SoundListener> current();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform

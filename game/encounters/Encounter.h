#pragma once
// Encounter: the base of the components on the roots of the encounter templates (the merchant,
// a garbage island, a sunken boat), which the level data names and draws from. The game manager
// creates one at a time ahead of the boat, moves it towards the boat and ends it.

#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

class Encounter : public platform::Component {
    KELMO_OBJECT(Encounter, platform::Component, "Encounter")
public:
    Encounter() = default;

    /// Called by the game manager when the encounter ends; the encounter leaves and destroys
    /// itself in its own way. Empty here.
    virtual void OnEndEncounter() {}

    /// Where the player lands when it jumps over to the encounter; may be unset.
    const platform::Ref<platform::Transform>& _pJumpLandPoint() const { return _jumpLandPoint; }

    static void Reflect(platform::TypeBuilder<Encounter>& t);

    // Designer fields.
    platform::Ref<platform::Transform> _jumpLandPoint;
};

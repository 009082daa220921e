#pragma once
// Encounter: the base of the components on the roots of the encounter templates (the merchant,
// a garbage island, a sunken boat), which the level data names and draws from. The game manager
// creates one at a time ahead of the boat, moves it towards the boat and ends it.

#include <vector>

#include "game/world/GameDefines.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

class Encounter : public platform::Component {
    KELMO_OBJECT(Encounter, platform::Component, "Encounter")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[ObstructionBase] ";

    Encounter() = default;

    /// The kind of encounter: the stored type here; each kind answers its own constant.
    virtual GameDefines::EEncounterType _pType() const { return _type; }
    virtual void _pType(GameDefines::EEncounterType type) { _type = type; }
    /// Where the player lands when jumping over to the encounter.
    const platform::Ref<platform::Transform>& _pJumpLandPoint() const { return _jumpLandPoint; }

    /// Called by the game manager when the encounter ends; the encounter leaves and destroys
    /// itself in its own way. Empty here.
    virtual void OnEndEncounter() {}

    static void Reflect(platform::TypeBuilder<Encounter>& t);

    // Designer fields.
    platform::Ref<platform::Transform> _jumpLandPoint;

protected:
    /// Every collider on the object and its active descendants.
    std::vector<platform::Ref<platform::Collider>> CollectColliders() const;
    /// The ending of the island and the wreck: `colliders` are disabled; the object sinks to a
    /// world y of −10 over 15 s and is destroyed then, and drifts 30 back along −Z over the first
    /// 5 s.
    /// One frame of bobbing: the first phase grows by dt · speed, the second by dt · speed / 3, and
    /// `visual` takes the local Euler angles (sin(first) · intensity, sin(second) · intensity, its
    /// own local z).
    static void Bob(platform::Transform& visual, platform::Vector2& phases, float speed, float intensity);
    void SinkAndDrift(const std::vector<platform::Ref<platform::Collider>>& colliders);

private:
    GameDefines::EEncounterType _type = GameDefines::EEncounterType::SUNKEN_BOAT;
};
